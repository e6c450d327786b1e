#pragma once

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/Language.h"

namespace tt::phraseeditor {

/// How the texts are shown: as stored, or converted from simplified characters.
enum class DisplayMode { Stored = 0, Gbk = 1, Big5 = 2 };

std::string Shown(DisplayMode mode, std::string_view text);

struct GroupRow {
    std::int64_t key = 0;
    std::int32_t kind = 0;
    std::string className;
    std::string groupName;
};

struct StringRow {
    std::int32_t order = 0;
    std::string key;  ///< as stored, to find the item again
    std::string shownKey;
    std::string string;
};

class CVQWndStringList;

/// The groups of the language store.
class CVQWndGroupList : public CVQSelectList {
public:
    CVQWndGroupList(const DisplayMode& mode, CVQWndStringList& strings);
    void Fill();

private:
    void OnChangedSelectItem(int line) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    void CreateStrings(DisplayMode mode);

    const DisplayMode& m_mode;
    CVQWndStringList& m_strings;
};

/// The texts of one group.
class CVQWndStringList : public CVQSelectList {
public:
    explicit CVQWndStringList(const DisplayMode& mode);
    /// Shows the items of a group; one that is not in the store leaves the list empty.
    void Fill(std::int64_t group);
    std::int64_t Group() const { return m_group; }

private:
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    void Edit();
    void Clear(std::vector<StringRow> rows, std::string_view question);
    void CreateBig5(std::vector<StringRow> rows);
    void Delete();

    const DisplayMode& m_mode;
    std::int64_t m_group = -1;
};

/// Shows the store's present texts in the terminal's windows and menus.
void ApplyTexts();
/// Saves the store, and tells the user when that fails.
void SaveTexts(const CWnd& owner);

}  // namespace tt::phraseeditor
