// The tool bar and the archives pages from which the user picks drawing tools.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/resource/IndicatorTrees.h"
#include "chartkernel/schemes/SchemeTrees.h"
#include "chartkernel/tools/ToolIcons.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

constexpr int kToolBarId = 24014;

/// The captions of the bar's buttons; the others show only their picture.
constexpr MenuRow kButtonTexts[] = {
    {36101, "指针"},         {36102, "区域统计"}, {36103, "放大"},       {36104, "缩小"},     {36105, "划线列表"},
    {32810, "模拟数据"},     {36110, "趋势线"},   {36130, "江恩角度线"}, {36260, "上箭头"},   {36140, "时间分割"},
    {36170, "3点线段/曲线"}, {36200, "测量工具"}, {36220, "形状"},       {36180, "形态八卦"}, {36160, "黄金分割"},
    {36150, "平行分割线"},   {36240, "回归线"},
};
// These commands have a row above, but their text serves only as the tip.
constexpr UINT kCaptionless[] = {36150, 36240};

/// The main frame's bar of drawing tools, once it has been made and given its buttons.
WndRef<CVQToolBar> madeBar;

// Texts are looked up on each call, so the captions follow the language in force when the buttons
// are built, not when the program starts.
std::vector<ToolButton> ToolBarButtons()
{
    std::vector<ToolButton> buttons;
    for (const UINT command : ToolBarCommands()) {
        // A zero in the command list becomes a default button, with no command, icon or text.
        if (command == 0) {
            buttons.push_back({});
            continue;
        }
        const auto* row = std::ranges::find(kButtonTexts, command, &MenuRow::id);
        // A command without a row gets an empty caption and an empty tip, and still shows its
        // icon.
        const std::string text = row == std::end(kButtonTexts) ? "" : GetVFCLanguageString(TextGroup::Words, row->text);
        const bool captioned = std::ranges::find(kCaptionless, command) == std::end(kCaptionless);
        buttons.push_back({.id = command, .icon = ToolIcon(command), .caption = captioned ? text : "", .tip = text});
    }
    return buttons;
}

}  // namespace

// May be called repeatedly: the buttons are handed over only while `madeBar` is empty, so a second
// call does not add them twice. If the frame gives no bar, nothing is recorded and a later call
// tries again.
CVQToolBar* CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame()
{
    CVQToolBar* bar = LoadToolBarToFrame(kToolBarId, "划线工具栏");
    if (bar && !madeBar) {
        // Hidden while the first screen shows a list, as a new user has it: its pictures wait until it is shown.
        bar->AddButtonsWhenShown(ToolBarButtons);
        madeBar = bar;
    }
    return bar;
}

// Never creates the bar; the result is null until the loader above has succeeded.
CVQToolBar* CVQWndPLXBaseChart::ChartToolLineToolBarIfMade()
{
    return madeBar;
}

// Unlike the main frame's bar, a view's bar gets its buttons at once and is not remembered in
// `madeBar`.
CVQToolBar& CVQWndPLXBaseChart::LoadChartToolLineToolBar(CVQView& view)
{
    CVQToolBar& bar = view.LoadToolBar();
    bar.SetToolBarTitle(GetVFCLanguageString(TextGroup::Words, "分析工具"));
    bar.AddButtons(ToolBarButtons());
    return bar;
}

// Without an archives view neither the buttons nor the scheme trees are loaded.
void CVQWndPLXBaseChart::LoadChartToolsBox()
{
    CVQArchivesView* archives = GetArchivesView();
    if (!archives)
        return;
    // Two fixed entries come first: the pointer, which leaves tool mode and borrows the icon of
    // the command after ToolFirst, and the deletion of lines. The tools follow group by group in
    // one flat list, so the menus' separators are dropped.
    std::vector<VQTOOLSBOX_BUTTON> buttons{
        {GetVFCLanguageString(TextGroup::ToolMenu, "指针"), ChartCmd::NoToolMode, ToolIcon(ChartCmd::ToolFirst + 1)},
        {GetVFCLanguageString(TextGroup::ToolMenu, "删除划线"), ChartCmd::ToolFirst, ToolIcon(ChartCmd::ToolFirst)}};
    for (int group = 0; group < kToolGroupCount; ++group) {
        for (const MenuItem& tool : ToolLineGroupMenu(group).items) {
            if (!tool.IsSeparator())
                buttons.push_back({tool.text, tool.id, tool.image});
        }
    }
    archives->AddToolsBox_Buttons("工具", std::move(buttons));
    LoadSchemeTrees();
}

// Returns null when there is no archives view. The tag reaches the page only if it really is a
// CVQChartLineTree; another kind of page, or a null one, is returned as it came.
CVQWnd* CVQWndPLXBaseChart::LoadPriceFieldsToolsBox(int id, std::string_view label, int tag)
{
    CVQArchivesView* archives = GetArchivesView();
    if (!archives)
        return nullptr;
    CVQWnd* page = archives->AddArchivesWnd({id, std::string(label), "栏目", RuntimeClassOf<CVQChartLineTree>(),
                                             "行情报价栏目和区域统计栏目\n双击所选项目可以看排行或统计"});
    if (auto* tree = dynamic_cast<CVQChartLineTree*>(page))
        tree->SetOwnListFlag(tag);
    return page;
}

}  // namespace tt::chartkernel
