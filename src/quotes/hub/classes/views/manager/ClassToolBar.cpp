/*
 * Builds one strip that holds the whole set of class commands and afterwards only changes which of
 * them can be seen. OnCreate adds the buttons of kButtons once and hides them. Each public Show
 * method picks the ids that fit one kind of content and hands them to ShowButtons, which hides the
 * bar's buttons before it shows the new ones, so nothing is left over from the set before.
 */
#include "quotes/hub/classes/views/manager/ClassToolBar.h"

#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/classes/views/lists/IndexList.h"
#include "quotes/hub/classes/views/manager/CalcIndexWnd.h"

namespace tt::quotes {
namespace {

struct ToolBarButton {
    UINT id;
    std::string_view text;
};

/// Every button, in the bar's order.
constexpr ToolBarButton kButtons[] = {
    {ClassToolBarCommand::NewSubClass, "新建子分类"},
    {ClassToolBarCommand::DeleteSubClass, "删除"},
    {ClassToolBarCommand::ModifySubClass, "修改"},
    {IndexListCommand::SetStocks, "设置品种"},
    {IndexListCommand::DeleteRows, "删除"},
    {IndexListCommand::Paste, "粘贴"},
    {IndexListCommand::AdjustCombination, "调整组合"},
    {IndexListCommand::AddInvestment, "增加品种"},
    {IndexListCommand::DeleteInvestment, "删除"},
    {IndexListCommand::EditInvestment, "修改"},
    {IndexListCommand::AddChange, "增加变更"},
    {IndexListCommand::DeleteChange, "删除变更"},
    {IndexListCommand::AdjustChange, "调整变更"},
    {CalcIndexCommand::Calculate, "重新计算指数"},
    {CalcIndexCommand::EditParameters, "设置指数参数"},
    {IndexListCommand::Copy, "拷贝"},
    {ClassToolBarCommand::Import, "导入"},
    {ClassToolBarCommand::Export, "导出"},
};

}  // namespace

int CVQWndToolBar::OnCreate()
{
    const int created = CVQWnd::OnCreate();
    SetDockSize(-1, kHeight);
    if (!m_bar.Create(this, ClassText("分类工具")))
        return -1;
    std::vector<ToolButton> buttons;
    for (const ToolBarButton& button : kButtons)
        buttons.push_back({.id = button.id, .caption = ClassText(button.text)});
    m_bar.AddButtons(buttons);
    m_bar.SetToolBarTitleSet({.size = 16}, 0xFF0000);
    // The buttons stay hidden until one of the Show methods is called.
    m_bar.ShowAllButtons(false);
    return created;
}

void CVQWndToolBar::OnSize(CSize size)
{
    // The inner bar has no window until OnCreate has made it, and a size may arrive before that.
    if (m_bar.GetSafeHwnd())
        m_bar.MoveWindow({0, 0, size.cx, size.cy});
}

void CVQWndToolBar::OnDraw(CDC& dc)
{
    CVQDraw::draw_GradientFillNS(dc, GetClientRect(), 0xFFFFFF, 0xC8C8C8);
}

void CVQWndToolBar::ShowButtons(std::initializer_list<UINT> ids)
{
    m_bar.ShowAllButtons(false);
    for (const UINT id : ids)
        m_bar.ShowButton(id, true);
    // These three do not depend on the ids passed in, so ShowButtons({}) leaves exactly Copy,
    // Import and Export on the bar.
    for (const UINT id :
         std::initializer_list<UINT>{IndexListCommand::Copy, ClassToolBarCommand::Import, ClassToolBarCommand::Export})
        m_bar.ShowButton(id, true);
}

void CVQWndToolBar::ShowClassButtons(const VQINDEX_ClassInfo* info)
{
    // Without a class Import is enabled; a delivered class turns it off. The other Show methods
    // leave this state as it was set here.
    m_bar.EnableButton(ClassToolBarCommand::Import, !info || !info->system);
    // This return also lets the switch below read info without a null check.
    if (!info || info->system) {
        ShowButtons({});
        return;
    }
    switch (info->kind) {
    case ClassKind::Combination:
    case ClassKind::ClassIndex: ShowButtons({IndexListCommand::AdjustCombination}); break;
    case ClassKind::Investment:
        ShowButtons(
            {IndexListCommand::AddInvestment, IndexListCommand::DeleteInvestment, IndexListCommand::EditInvestment});
        break;
    case ClassKind::SampleIndex:
    case ClassKind::DatedSamples: ShowButtons({}); break;
    case ClassKind::BlockIndex: ShowButtons({IndexListCommand::SetStocks}); break;
    // A kind that is not named above, such as Industry or Region, gets the buttons that set,
    // delete and paste rows.
    default: ShowButtons({IndexListCommand::SetStocks, IndexListCommand::DeleteRows, IndexListCommand::Paste}); break;
    }
}

void CVQWndToolBar::ShowSubClassButtons()
{
    ShowButtons(
        {ClassToolBarCommand::NewSubClass, ClassToolBarCommand::DeleteSubClass, ClassToolBarCommand::ModifySubClass});
}

void CVQWndToolBar::ShowChangeButtons()
{
    ShowButtons({IndexListCommand::AddChange, IndexListCommand::DeleteChange, IndexListCommand::AdjustChange});
}

void CVQWndToolBar::ShowCalcButtons()
{
    ShowButtons({CalcIndexCommand::Calculate, CalcIndexCommand::EditParameters});
}

}  // namespace tt::quotes
