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
    /// Shows these sections, in their order.
    void Fill(std::span<const Section> sections);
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
    CVQToolBar m_bar;
    CTreeCtrl m_tree;
};

}  // namespace tt::profile
