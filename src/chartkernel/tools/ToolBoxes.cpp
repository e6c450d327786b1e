// The tool bar and the archives pages from which the user picks drawing tools.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/resource/IndicatorTrees.h"
#include "chartkernel/schemes/SchemeTrees.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

constexpr int kToolBarId = 24014;

/// A group's button drops the menu of its tools.
constexpr MenuRow kToolBarButtons[] = {{36101, "指针"},     {36102, "区域统计"},     {},
                                       {36110, "趋势线"},   {36130, "江恩角度线"},   {36150, "平行分割线"},
                                       {36140, "时间分割"}, {36160, "黄金分割"},     {36240, "回归线"},
                                       {36220, "形状"},     {36170, "3点线段/曲线"}, {36260, "上箭头"},
                                       {36180, "形态八卦"}, {36200, "测量工具"},     {},
                                       {36105, "划线列表"}, {32810, "模拟数据"}};

}  // namespace

CVQToolBar* CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame()
{
    static WndRef<CVQToolBar> filled;
    CVQToolBar* bar = LoadToolBarToFrame(kToolBarId, "划线工具栏");
    if (bar && !filled) {
        std::vector<ToolButton> buttons;
        for (const MenuRow& row : kToolBarButtons)
            buttons.push_back({.id = row.id, .caption = std::string(row.text)});
        bar->AddButtons(buttons);
        filled = bar;
    }
    return bar;
}

void CVQWndPLXBaseChart::LoadChartToolsBox()
{
    CVQArchivesView* archives = GetArchivesView();
    if (!archives)
        return;
    std::vector<VQTOOLSBOX_BUTTON> buttons{{"指针", ChartCmd::NoToolMode}};
    for (int group = 0; group < kToolGroupCount; ++group) {
        for (const MenuItem& tool : ToolLineGroupMenu(group).items) {
            if (!tool.IsSeparator())
                buttons.push_back({tool.text, tool.id});
        }
    }
    archives->AddToolsBox_Buttons("工具", std::move(buttons));
    LoadSchemeTrees();
}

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
