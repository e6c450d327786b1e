#pragma once

// The language editor's view: the groups of the language store at the left, the texts of the chosen one at the right.

#include "frameworkapi/framework/View.h"
#include "tools/phraseeditor/PhraseLists.h"

namespace tt::phraseeditor {

class CVQFCLanguageEditFrame : public CVQView {
public:
    CVQFCLanguageEditFrame() : m_groups(m_mode, m_strings), m_strings(m_mode) {}

    CVQWndGroupList& Groups() { return m_groups; }
    CVQWndStringList& Strings() { return m_strings; }

private:
    int OnCreate() override;
    bool OnCommand(UINT id, LPARAM argument) override;
    void Show(DisplayMode mode);

    DisplayMode m_mode = DisplayMode::Stored;
    CVQWndGroupList m_groups;
    CVQWndStringList m_strings;
};

}  // namespace tt::phraseeditor
