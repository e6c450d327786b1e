#pragma once

// The section tree beside the pages of the browser, with the bar that closes it.

#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/VQWnd.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/Sections.h"

#include <functional>
#include <span>

namespace tt::profile {

/// The tree of sections.
class SectionTree : public CVQWnd {
public:
    CTreeCtrl& Tree() { return m_tree; }
    /// Shows these sections, in their order, on the row of `shown`, unless the user has just chosen another that is
    /// still among them.
    void Fill(std::span<const Section> sections, int shown);
    /// Selects the section's row without telling anyone.
    void Select(int section);
    std::function<void(int section)> onSection;
    /// Gives the tree its font, colours and line height.
    void ApplyLooks(const TreeLooks& looks);
    /// The user closed the tree with its bar's "关闭".
    std::function<void()> onClose;

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    HTREEITEM Row(int section) const;

    CVQToolBar m_bar;
    CTreeCtrl m_tree;
    /// The section last selected or told of: a selected row of another is a choice that is still to be told.
    int m_told = 0;
    /// Whether a row was chosen since the last click: by the press of the click that follows, or by a key.
    bool m_chosenSinceClick = false;
};

}  // namespace tt::profile
