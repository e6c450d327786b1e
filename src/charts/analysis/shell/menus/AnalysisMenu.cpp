// The menu "分析".

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/Periods.h"
#include "charts/analysis/Editions.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/shell/menus/MenuParts.h"
#include "frameworkapi/framework/Environment.h"

namespace tt::charts {
namespace {

using namespace KLineMenuCmd;
using chartkernel::CVQWndPLXBaseChart;
namespace ChartCmd = chartkernel::ChartCmd;

// True for the K-line screen and the grid alike. The rows below that act on one chart alone use a
// narrower test, `Shows({Screen::KLine})`.
bool ShowsCharts(const MenuContext& context)
{
    return context.Shows({Screen::KLine, Screen::Grid});
}

// The check mark takes `continuousDrawing` as it stands at this moment, so a menu kept after a
// change of that state would show the old one. The tool groups get the same `ToolOffset` that
// AppendMeasureMenu passes, and TranslateKChartCommand expects the tools between `DrawingToolBar`
// and `LastTool`.
void CreateToolLineMenu(CMenu& menu)
{
    menu.Add(DrawingToolBar, "划线工具栏");
    menu.Add(ContinuousDrawing, "启用连续划线操作").Check(ModuleState().continuousDrawing);
    menu.AddSeparator();
    for (int group = 0; group < chartkernel::kToolGroupCount; ++group)
        chartkernel::FillToolLineGroupMenu(menu, group, ToolOffset);
}

void CreateSchemeMenu(CMenu& menu, const MenuContext& context)
{
    using namespace chartkernel;
    // The cast gives null when the main window is not a K-line chart. The four submenus are built
    // all the same, then with default GUIDs as the current schemes. `current` is a copy and holds
    // four entries, which the `Scheme` values index.
    const auto* chart = dynamic_cast<CVQWndPLXBaseChart*>(context.MainWindow());
    const auto current = chart ? chart->m_SchemeGuid : std::array<GUID, 4>{};
    FillToolLineSchemeMenu(menu.AddPopup("划线方案"), current[Scheme::ToolLine]);
    FillParamSchemeMenu(menu.AddPopup("通用参数方案"), current[Scheme::General]);
    FillPersonalParamSchemeMenu(menu.AddPopup("个性参数方案"), current[Scheme::Personal]);
    FillSimulateSchemeMenu(menu.AddPopup("模拟数据方案"), current[Scheme::Simulate]);
}

void AppendDisplayMenus(CMenu& menu, const MenuContext& context)
{
    using namespace ChartCmd;
    const bool charts = ShowsCharts(context);
    AddRows(menu.AddPopup("指标显示设置"),
            {{HideLineNames, "隐藏指标名称"},
             {HideLineValues, "隐藏指标数据"},
             {},
             {ShowArrows, "指标涨跌箭头"},
             {VerticalValues, "指标数据垂直排列"},
             {ShowValueTips, "显示指标数据Tip"},
             {},
             {ShowExtremes, "K线最高最低值指示\tAlt+D"},
             {ShowGrid, "显示坐标网格线\tAlt+Z"},
             {},
             {ShowLastPriceLine, "显示发行价指示线"},
             {ShowChangeLine, "显示配股价指示线"}},
            charts);

    CMenu& width = menu.AddPopup("K线宽度调整");
    AddRows(width, {{BarSpacingFirst, "系统自动调整"}, {}}, charts);
    // AddRun numbers its labels on from the given command. The two labels here take
    // `BarSpacingFirst` + 1 and + 2, so the next run has to start at + 3. A label put in or taken
    // out shifts the commands of those after it.
    AddRun(width, BarSpacingFirst + 1, {"等距调整(澄岚97方式)", "自定义(宽度/间距)"}, charts);
    width.AddSeparator();
    AddRun(width, BarSpacingFirst + 3, {"按成交量调整(等量图)", "按成交金额调整", "按换手率调整"}, charts);

    // The next two popups are enabled on the K-line screen alone. Their rows get the wider
    // `charts`, which also holds on the grid, so there it is the popup's own state that shuts them
    // off.
    const bool single = context.Shows({Screen::KLine});
    // With a second argument AddPopup gives back the menu item, so that its state can be set
    // before `.popup` is filled. With a caption alone it gives the submenu directly.
    AddRows(menu.AddPopup("数据查询设置", {}).Enable(single).popup,
            {{OpenCursor, "打开数据查询光标"},
             {CursorFollowsMouse, "查询光标跟随鼠标移动"},
             {},
             {ToggleRangeLock, "换品种时锁定K线图型时间段"}},
            charts);
    AddRows(menu.AddPopup("K线数据显示设置", {}).Enable(single).popup,
            {{DataFixed, "固定"},
             {DataDockable, "可停靠"},
             {},
             {DataShortNames, "项目简称"},
             {DataTwoLines, "项目和数据分行显示"},
             {DataDayFirst, "“日/月/年”格式"},
             {DataFixedWidth, "固定宽度"},
             {DataStressClose, "突出显示收盘价"},
             {},
             {DataAutoArranged, "自动排列"},
             {DataVertical, "垂直排列"}},
            charts);
    AddRows(menu,
            {{},
             {ShowTitle, "显示标题"},
             {ShowScrollBar, "显示滚动条"},
             {ShowExternData, "显示信息地雷"},
             {ShowLineTabs, "显示自用指标标签"},
             {}},
            single);
}

void CreateAnalysisSettingMenu(CMenu& menu, const MenuContext& context)
{
    // The four day types are one series of commands cut in two by a separator: the first run takes
    // `TradingDaysFirst` and + 1, the second goes on at + 2 and + 3.
    CMenu& days = menu.AddPopup("时间坐标类型");
    AddRun(days, ChartCmd::TradingDaysFirst, {"实际交易日", "市场交易日"}, ShowsCharts(context));
    days.AddSeparator();
    AddRun(days, ChartCmd::TradingDaysFirst + 2, {"周一到周五(分钟线无效)", "日历日(分钟线无效)"},
           ShowsCharts(context));
    AppendAxisMenu(menu.AddPopup("主图坐标类型"), context);
    menu.AddSeparator();
    AppendPaneCountMenu(menu.AddPopup("指标个数"), context);
    AppendDisplayMenus(menu, context);
    AppendGridMenu(menu.AddPopup("多股K线设置"), Grid2x2, context);
    menu.AddSeparator();
    AppendKLineRollMenu(menu.AddPopup(kRollCaption), context);
    menu.AddSeparator();
    menu.Add(ChartCmd::ScaleProperties, "属性(&R)").Image(StockIcon::Properties);
}

}  // namespace

// Each run gives the command of its first period and lets the labels count up from there, so their
// order must follow the order of the period commands. The label for 120 minutes has the command of
// `Period::NMinutes` and is therefore added by itself. The context is not used; the parameter
// keeps the signature like that of the other menu builders.
void CreatePeriodMenu(CMenu& menu, const MenuContext&)
{
    constexpr auto of = chartkernel::CommandOfPeriod;
    AddRun(menu, of(Period::Tick), {"Tick", "2分钟", "5分钟", "15分钟", "30分钟", "60分钟"});
    AddRows(menu, {{of(Period::NMinutes), "120分钟"}, {}});
    AddRun(menu, of(Period::Day), {"日线", "周线", "月线"});

    CMenu& others = menu.AddPopup("其他周期");
    AddRun(others, of(Period::Quarter), {"季线", "半年线", "年线"});
    others.AddSeparator();
    // Three labels counted on from `Period::NDays`: days, then weeks, then months.
    AddRun(others, of(Period::NDays), {"3日线", "3周线", "3月线"});
    AddRows(menu, {{}, {ChartCmd::PeriodSettings, "自设分析周期"}});
}

// The number of panes is the distance from `OnePane` plus one: the tenth label gets `OnePane` + 9,
// though the key beside it is Shift+0.
void AppendPaneCountMenu(CMenu& menu, const MenuContext& context)
{
    AddRun(menu, ChartCmd::OnePane,
           {"一个指标\tShift+1", "两个指标\tShift+2", "三个指标\tShift+3", "四个指标\tShift+4", "五个指标\tShift+5",
            "六个指标\tShift+6", "七个指标\tShift+7", "八个指标\tShift+8", "九个指标\tShift+9", "十个指标\tShift+0"},
           ShowsCharts(context));
    AddRows(menu, {{}, {ChartCmd::OneColumn, "上下排列指标"}, {ChartCmd::TwoColumns, "左右排列指标"}},
            ShowsCharts(context));
}

void AppendIndicatorMenu(CMenu& menu, const MenuContext&)
{
    CVQWndPLXBaseChart::CreateKChartLineMenu(FirstIndicator, menu);
}

// The group is found through one of its commands instead of by its index, so the menu still gets
// the right group if the groups are put in another order. The command has to remain a member of
// the measuring group.
void AppendMeasureMenu(CMenu& menu, const MenuContext&)
{
    constexpr UINT kMeasuringTools = 36200;
    menu.Append(chartkernel::ToolLineGroupMenu(chartkernel::ToolGroupOfCommand(kMeasuringTools), ToolOffset));
}

void AppendAxisMenu(CMenu& menu, const MenuContext& context)
{
    using namespace ChartCmd;
    const bool charts = ShowsCharts(context);
    AddRows(menu, {{StandardScale, "标准坐标"}, {LogScale, "对数坐标"}, {}}, charts);
    // The one run of this menu added without `charts`, so the choice of axis kind does not depend
    // on the screen shown, while the rows around it do.
    AddRun(menu, AxisKindFirst, {"等差坐标", "等比坐标", "等分坐标", "百分比坐标", "黄金分割坐标"});
    menu.AddSeparator();
    AddRun(menu, FirstScaleMode,
           {"系统缺省方式定坐标", "以视窗数据的高低值定坐标", "以全部数据的高低值定坐标", "自定义坐标"}, charts);
    AddRows(menu, {{}, {ReverseScale, "坐标高低值反转"}, {}, {LeftScale, "左边坐标"}, {RightScale, "右边坐标"}},
            charts);
}

// The set of hot keys changes just the key text after the tab. The commands are the same either
// way: the three labels of the run take `ExRightsNone` + 1 to + 3, after the raw data at
// `ExRightsNone` itself.
void CreateRightsMenu(CMenu& menu, const MenuContext& context)
{
    const bool charts = ShowsCharts(context), ct = UsesCtHotKeys();
    AddRows(menu, {{ChartCmd::ExRightsNone, "原始数据"}, {}}, charts);
    AddRun(menu, ChartCmd::ExRightsNone + 1,
           {ct ? "除权处理\tCtrl+R" : "除权处理\tAlt+Q", ct ? "定点含权处理\tCtrl+T" : "定点含权处理\tCtrl+Q",
            "全程含权处理"},
           charts);
    AddRows(menu,
            {{}, {ChartCmd::ToggleManualRights, "手工除权\tAlt+A"}, {}, {ChartCmd::CleanPrice, "债券使用全价数据"}},
            charts);
}

// `RollOff` and `RollCustom` are those of `KLineMenuCmd`. AppendIntradayRollMenu passes constants
// of the same names from `IntradayMenuCmd`, so moving this body to the other file would compile
// and yet send other commands.
void AppendKLineRollMenu(CMenu& menu, const MenuContext& context)
{
    AppendRollMenu(menu, RollOff, RollCustom, context, ShowsCharts(context));
}

// Puts the whole menu together from the builders above. Several of them are visible outside this
// file, so a change to their rows can show in other menus as well.
void CreateAnalysisMenu(CMenu& menu, const MenuContext& context)
{
    AddRows(menu, {{Chart, WithKey("技术分析", "F6")}, {Grid, "多股Ｋ线"}, {}});
    AppendIndicatorMenu(menu.AddPopup("指标"), context);
    CreatePeriodMenu(menu.AddPopup("周期"), context);
    CreateToolLineMenu(menu.AddPopup("划线", {}).Image(StockIcon::Edit).popup);
    CreateSchemeMenu(menu.AddPopup("分析方案"), context);
    // The commands from `Board` to `DataAnalysis` form the range for which TranslateKChartCommand
    // opens the K-line screen. A new row that should do the same needs a command within that
    // range, or a test of its own there.
    AddRows(menu, {{},
                   {Board, "报价板\tAlt+H"},
                   {Synchronised, "同步分析\tAlt+T"},
                   {PriceVolume, "价量分析\tAlt+Y"},
                   {RangeStatistics, "区域统计"},
                   {SmallChart, "K线小视窗\tAlt+K"},
                   {Radar, "K线雷达\tAlt+R"},
                   {DataAnalysis, "K线数据分析"},
                   {}});
    // The edition changes the caption alone; the contents come from CreateRightsMenu in both
    // cases.
    CreateRightsMenu(menu.AddPopup(GetKrvOEM_Information() == kPeriodWordsEdition ? "价格还权" : "除权处理"), context);
    AddRows(menu.AddPopup("模拟分析"),
            {{ChartCmd::ShowSimulateList, "设置模拟数据"}, {ChartCmd::ToggleSimulation, "显示模拟数据"}});
    menu.AddSeparator();
    CreateAnalysisSettingMenu(menu.AddPopup("分析设置"), context);
}

}  // namespace tt::charts
