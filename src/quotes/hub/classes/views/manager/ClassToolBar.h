#pragma once

#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The buttons that the manager carries out: those of the sub-class set, and the class files of every set.
namespace ClassToolBarCommand {
enum : UINT {
    Import = 32781,
    Export = 32782,
    NewSubClass = 32815,
    DeleteSubClass = 32816,
    ModifySubClass = 32840,
};
}

/// "分类工具", the strip above the manager's member list: the buttons that fit what the list shows. A click goes to
/// the window given by `SetCommandTarget`.
class CVQWndToolBar : public CVQWnd {
public:
    static constexpr int kHeight = 26;

    /// The buttons of a class's members: those that its kind can edit, none for a delivered class, into which
    /// nothing can be imported either.
    void ShowClassButtons(const VQINDEX_ClassInfo* info);
    /// Those of the classes below a class.
    void ShowSubClassButtons();
    /// Those of a sample index's changes.
    void ShowChangeButtons();
    /// Those of the index pane.
    void ShowCalcButtons();

    void SetCommandTarget(HWND target) { m_bar.SetCommandTarget(target); }
    void SetTitle(std::string_view title) { m_bar.SetToolBarTitle(title); }
    CVQToolBar& Bar() { return m_bar; }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;

private:
    /// Hides all, shows these and then the buttons that every set has.
    void ShowButtons(std::initializer_list<UINT> ids);

    CVQToolBar m_bar;
};

}  // namespace tt::quotes
