// The right-button menus of a chart, and the parts that other menus borrow from them.

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/api/TextGroups.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/QuoteFieldNames.h"

namespace tt::chartkernel {
namespace {

using namespace ChartCmd;
using Chart = CVQWndPLXBaseChart;
using formula::IndicatorKey::KLine;
using formula::IndicatorKey::MinuteMap;

constexpr UINT kFixedPanel = 2099760, kDockablePanel = 2099761, kDateLock = 2099754;
// Offset from the base command in CreateKChartLineMenu. Indicator offsets have to stay below it,
// or an indicator would share its command.
constexpr UINT kMoreIndicators = 499;
constexpr std::size_t kMaxIndicatorGroups = 20;

std::string Text(std::string_view text, int group = TextGroup::AnalysisMenu)
{
    return GetVFCLanguageString(group, text);
}

// A row without an id, written {}, becomes a separator.
void Add(CMenu& menu, std::initializer_list<MenuRow> rows, int group = TextGroup::AnalysisMenu)
{
    for (const MenuRow& row : rows) {
        if (row.id == 0)
            menu.AddSeparator();
        else
            menu.Add(row.id, Text(row.text, group));
    }
}

/// Items with consecutive commands.
void AddRun(CMenu& menu, UINT first, std::initializer_list<std::string_view> texts)
{
    // The position of a text decides its command, so inserting or reordering texts changes what
    // the later items do.
    for (const std::string_view text : texts)
        menu.Add(first++, Text(text));
}

bool IsBond(const stock_hq& quote)
{
    // Types 0x30 to 0x3F count as bonds; the low four bits do not matter.
    return (quote.type & 0xF0) == 0x30;
}

bool CountsInHours(const stock_hq& quote)
{
    return quote.market == "FE";
}

// Puts usable values in place of missing or impossible ones, directly in the settings passed in.
// Seconds of 90 become 30 while 60 stays; a multiple of 1 becomes 3, since one day, week or month
// is already a period of its own.
void RepairMultiples(VQPRICE_KCHARTPARAMSET& settings)
{
    if (settings.nMinutes < 1)
        settings.nMinutes = 120;
    if (settings.nSeconds < 1 || settings.nSeconds > 60)
        settings.nSeconds = 30;
    for (std::int16_t* multiple : {&settings.nDays, &settings.nWeeks, &settings.nMonths}) {
        if (*multiple < 2)
            *multiple = 3;
    }
}

std::string MinutesText(int minutes, const stock_hq& quote)
{
    // Whole hours are named as such for markets that count in them: 120 gives "2小时" there, but 90
    // stays "90分钟".
    const bool hours = CountsInHours(quote) && minutes % 60 == 0;
    return Format("%d%s", hours ? minutes / 60 : minutes, Text(hours ? "小时" : "分钟"));
}

void AddDataPanelOptions(CMenu& menu)
{
    using namespace DataPanelCommand;
    Add(menu, {{ShortLabels, "项目简称"},
               {SeparateRows, "项目和数据分行显示"},
               {MonthFirst, "“日/月/年”格式"},
               {FixedWidths, "固定宽度"},
               {LargeClose, "突出显示收盘价"},
               {}});
}

void AddScaleModes(CMenu& menu)
{
    Add(menu, {{ScaleDefault, "系统缺省方式定坐标"},
               {ScaleByView, "以视窗数据的高低值定坐标"},
               {ScaleByAll, "以全部数据的高低值定坐标"},
               {ScaleCustom, "自定义坐标"},
               {}});
}

void AddCandleItems(CMenu& menu)
{
    Add(menu, {{PaneCommand::ScaleByCandles, "用K线高低值定坐标"}});
    CMenu& looks = menu.AddPopup(Text("K线图形修饰"));
    // MarkLineSettings finds the item by adding the stored candle style to CandleHollow, so the
    // texts have to stay in the order of the styles.
    AddRun(looks, PaneCommand::CandleHollow, {"标准K线", "实心阳线", "均价指示", "立体K线"});
    looks.AddSeparator();
    AddRun(looks, PaneCommand::StandardWidth, {"标准宽度", "按量比调整", "按成交量调整"});
}

// The two captions are parameters because one of the calling menus gives them access keys and the
// other does not.
void AddPriceAxisKinds(CMenu& menu, std::string_view standard, std::string_view logarithmic)
{
    Add(menu, {{}, {StandardScale, standard}, {LogScale, logarithmic}, {}});
    // The order has to match CoordMode, whose value is added to AxisKindFirst when the current
    // kind is marked.
    AddRun(menu, AxisKindFirst, {"等差坐标", "等比坐标", "等分坐标", "百分比坐标", "黄金分割坐标"});
}

void AddAxisSides(CMenu& menu)
{
    Add(menu, {{}, {LeftScale, "左边坐标"}, {RightScale, "右边坐标"}, {}});
}

// Marks items by command, whichever menu they are in, so menus holding just some of these items
// can share it. Call it after the items have been added.
void MarkLineSettings(CMenu& menu, const CVQChartLine& line)
{
    menu.CheckMenuRadioItem(ScaleDefault + static_cast<UINT>(line.m_cRangeMode));
    menu.CheckMenuRadioItem(line.m_cLogScale ? LogScale : StandardScale);
    menu.CheckMenuRadioItem(AxisKindFirst + static_cast<UINT>(line.m_ScaleSet.m_cCoordMode));
    menu.CheckMenuItem(ReverseScale, line.IsReversed());
    menu.CheckMenuItem(PaneCommand::ScaleByCandles, line.m_cPriceBasis & price_basis::OwnRangeOnly);
    menu.CheckMenuItem(PaneCommand::CandlesInFront, line.m_cPriceBasis & price_basis::InFront);
    // A stored style beyond the last item marks the 3D candles instead of a command outside the
    // group.
    menu.CheckMenuRadioItem(std::min<UINT>(
        PaneCommand::CandleHollow + static_cast<UINT>(line.Store().m_switches.candleStyle), PaneCommand::Candle3D));
    // The volume ratio wins if both parameters are set; with neither set the standard width is
    // marked.
    menu.CheckMenuRadioItem(line.m_Param[candle_parameter::WidthByVolumeRatio].Int() ? PaneCommand::WidthByVolumeRatio
                            : line.m_Param[candle_parameter::WidthByVolume].Int()    ? PaneCommand::WidthByVolume
                                                                                     : PaneCommand::StandardWidth);
}

// Marks the items that depend on the chart and its stored parameters rather than on one line. Like
// MarkLineSettings it goes by command and has to run after the items are added.
void MarkChartSettings(CMenu& menu, const Chart& chart)
{
    const VQPRICE_KCHARTPARAMSET& settings = chart.m_KChartParamSet;
    const CVQChartParamete& store = *chart.m_pParamete;
    const std::uint32_t panel = chart.m_KDataSet.flags;
    // CleanPrice is entered the other way round, because most captions for it offer the full
    // price. CreatePopupMenu_ZBLX, whose caption offers the clean price, marks the item again
    // afterwards.
    const std::pair<UINT, bool> checks[] = {
        {LeftScale, settings.showLeftScale},
        {RightScale, settings.showRightScale},
        {CleanPrice, !settings.cleanPrice},
        {ShowScrollBar, settings.showScrollBar},
        {ShowTitle, settings.dataRectInside},
        {ShowLineTabs, settings.showLineTabs},
        {ShowFloatTitle, chart.m_bSaveBlock10},
        {ShowExternData, chart.m_bExternData},
        {HideLineNames, settings.hideLineNames},
        {HideLineValues, settings.hideLineValues},
        {ShowArrows, settings.showArrows},
        {VerticalValues, settings.verticalValues},
        {ShowValueTips, settings.showValueTips},
        {PaneCommand::ToggleCursor, chart.m_KChartStatus.cursorShown},
        {PaneCommand::ToggleCursorFollowsMouse, store.m_colors.cursor.shown},
        {kDateLock, chart.m_KChartStatus.dateLockSet},
        {ToggleRangeLock, chart.m_KChartStatus.rangeLock},
        {ShowGrid, store.m_switches.gridLines},
        {ShowExtremes, store.m_switches.extremeLabels},
        {ShowLastPriceLine, store.m_colors.priceLines[price_mark::Last].shown},
        {ShowChangeLine, store.m_colors.priceLines[price_mark::Change].shown},
        {DataPanelCommand::ShortLabels, panel & DataFlag::ShortLabels},
        {DataPanelCommand::SeparateRows, panel & DataFlag::SeparateRows},
        {DataPanelCommand::MonthFirst, panel & DataFlag::MonthFirst},
        {DataPanelCommand::FixedWidths, panel & DataFlag::FixedWidths},
        {DataPanelCommand::LargeClose, panel & DataFlag::LargeClose},
    };
    // Entries that are off are passed on too, which clears a mark left from an earlier state.
    for (const auto& [command, checked] : checks)
        menu.CheckMenuItem(command, checked);
    // The chart has its own data window just while the panel is fixed, so that window's existence
    // decides the mark.
    menu.CheckMenuRadioItem(chart.m_pWndDataRect ? kFixedPanel : kDockablePanel);
    menu.CheckMenuRadioItem(chart.m_KDataSet.vertical ? DataPanelCommand::Vertical : DataPanelCommand::Flowing);
}

// `point` is in the client coordinates of `source`, which is also the window handed to the menu.
void Track(const CMenu& menu, const CWnd& source, CPoint point)
{
    menu.TrackPopupMenu(source.ClientToScreen(point), source);
}

}  // namespace

// Names the current period for display. It may change the settings: bad multiples are repaired and
// a period without a name becomes the daily one, so the text and the settings agree afterwards.
std::string Chart::GetKChartDateTypeString()
{
    VQPRICE_KCHARTPARAMSET& settings = m_KChartParamSet;
    RepairMultiples(settings);
    if (GetPeriodName(settings.period).empty())
        settings.period = Period::Day;
    // Zero means that the period is not one of those that can be shown in hours.
    const int minutes = settings.period == Period::NMinutes   ? settings.nMinutes
                        : settings.period == Period::Minute60 ? 60
                                                              : 0;
    // In a market counting in hours, an N-minute period of 240 reads "4小时" and the 60-minute one
    // "1小时". Other periods take their usual name, with the multiple if they have one.
    const std::string name =
        minutes > 0 && CountsInHours(*m_pStockHQ)
            ? MinutesText(minutes, *m_pStockHQ)
            : GetPeriodName(settings.period, settings.MultipleOf(settings.period) ? settings.Multiple() : 0);
    return IsBond(*m_pStockHQ) && settings.cleanPrice ? name + Text("净价", 1000) : name;
}

void Chart::CreatePopupMenu_CQCL(CMenu& menu) const
{
    // The registry setting decides which keys the captions show; the commands are the same either
    // way.
    const bool controlKeys = GetRegisterInt(quotes::kChartModule, quotes::REGINT_CT_HOT_KEYS) != 0;
    Add(menu, {{ExRightsNone, "原始数据"}, {}});
    AddRun(menu, ExRightsNone + 1,
           {controlKeys ? "除权处理\tCtrl+R" : "除权处理\tAlt+Q",
            controlKeys ? "定点含权处理\tCtrl+T" : "定点含权处理\tCtrl+Q", "全程含权处理"});
    Add(menu, {{}, {ToggleManualRights, "手工除权\tAlt+A"}, {}, {CleanPrice, "债券使用全价数据"}});
    // The stored mode is an offset from ExRightsNone, so 0 marks the raw data. A mode past
    // ExRightsBackward marks the manual item.
    const UINT chosen = ExRightsNone + m_KChartParamSet.exRights;
    menu.CheckMenuRadioItem(chosen > ExRightsBackward ? ToggleManualRights : chosen);
    menu.CheckMenuItem(CleanPrice, !m_KChartParamSet.cleanPrice);
}

void Chart::CreatePopupMenu_SJZQ(CMenu& menu)
{
    CreateKChartCycle(menu);
}

// Offers the periods the chart may switch to. A chart locked to day, week and month gets just
// those three, without the popup of other periods and the settings item.
void Chart::CreateKChartCycle(CMenu& menu)
{
    VQPRICE_KCHARTPARAMSET& settings = m_KChartParamSet;
    // The captions below show the multiples, so these have to be valid before the first item is
    // built.
    RepairMultiples(settings);
    const bool all = m_nPeriodLock != kDayWeekMonthOnly;
    if (all) {
        Add(menu, {{PeriodTick, "Tick"}, {}});
        AddRun(menu, Period5Seconds, {"5秒", "15秒"});
        menu.Add(CommandOfPeriod(Period::NSeconds), Format("%d%s", settings.nSeconds, Text("秒")));
        menu.AddSeparator();
        // These commands follow directly on PeriodTick, although the menu shows the seconds in
        // between.
        AddRun(menu, PeriodTick + 1,
               {"2分钟", "5分钟", "15分钟", "30分钟", CountsInHours(*m_pStockHQ) ? "1小时" : "60分钟"});
        menu.Add(CommandOfPeriod(Period::NMinutes), MinutesText(settings.nMinutes, *m_pStockHQ));
        menu.AddSeparator();
    }
    AddRun(menu, CommandOfPeriod(Period::Day), {"日线", "周线", "月线"});
    if (all) {
        CMenu& others = menu.AddPopup(Text("其他周期"));
        AddRun(others, CommandOfPeriod(Period::Quarter), {"季线", "半年线", "年线"});
        others.AddSeparator();
        // MultipleOf is dereferenced unchecked, so it has to return a multiple for each period
        // listed here.
        for (const int period : {Period::NDays, Period::NWeeks, Period::NMonths})
            others.Add(CommandOfPeriod(period), GetPeriodName(period, *settings.MultipleOf(period)));
        Add(menu, {{}, {PeriodSettings, "自设分析周期"}});
    }
    menu.CheckMenuRadioItem(CommandOfPeriod(settings.period));
}

void Chart::CreatePopupMenu_ZBGS(CMenu& menu) const
{
    AddRun(menu, OnePane,
           {"一个指标\tShift+1", "两个指标\tShift+2", "三个指标\tShift+3", "四个指标\tShift+4", "五个指标\tShift+5",
            "六个指标\tShift+6", "七个指标\tShift+7", "八个指标\tShift+8", "九个指标\tShift+9", "十个指标\tShift+0"});
    Add(menu, {{}, {OneColumn, "上下排列指标"}, {TwoColumns, "左右排列指标"}});
    // The count starts at 1 and the commands at OnePane, hence the -1: three indicators mark
    // OnePane + 2.
    menu.CheckMenuRadioItem(OnePane - 1 + m_KChartParamSet.chartLineCount);
    menu.CheckMenuRadioItem(m_KChartParamSet.twoColumns ? TwoColumns : OneColumn);
}

void Chart::CreatePopupMenu_KXTZ(CMenu& menu) const
{
    const VQPRICE_KCHARTPARAMSET& settings = m_KChartParamSet;
    AddRun(menu, TradingDaysFirst, {"实际交易日", "市场交易日", "周一到周五(分钟线无效)", "日历日(分钟线无效)"});
    menu.AddSeparator();
    // The item order is that of the `barSpacing` values, as the mark below adds the value to
    // BarSpacingFirst: 2 marks the custom item. The formatted string is a temporary that lives
    // until AddRun returns, long enough for the view taken of it.
    AddRun(menu, BarSpacingFirst,
           {"系统自动调整", "等距调整(澄岚97方式)",
            Format("自定义（宽度/间距:%d/%d）", settings.barWidth, settings.barGap), "按成交量调整(等量图)",
            "按成交金额调整", "按换手率调整"});
    menu.AddSeparator();
    menu.Add(ShowScrollBar, Text("显示滚动条")).Check(settings.showScrollBar);
    menu.CheckMenuRadioItem(TradingDaysFirst + settings.tradingDays);
    menu.CheckMenuRadioItem(BarSpacingFirst + settings.barSpacing);
}

void Chart::CreatePopupMenu_KDataShow(CMenu& menu) const
{
    Add(menu, {{kFixedPanel, "固定"}, {kDockablePanel, "可停靠"}, {}});
    AddDataPanelOptions(menu);
    AddRun(menu, DataPanelCommand::Flowing, {"自动排列", "垂直排列"});
    // Marks can only land on items that are already there, so this comes last.
    MarkChartSettings(menu, *this);
}

void Chart::CreatePopupMenu_KDataCursor(CMenu& menu) const
{
    Add(menu, {{PaneCommand::ToggleCursor, "打开数据查询光标"},
               {PaneCommand::ToggleCursorFollowsMouse, "查询光标跟随鼠标移动"},
               {},
               {ToggleRangeLock, "换品种时锁定K线图型时间段"},
               {},
               {HideLineNames, "隐藏指标名称"},
               {HideLineValues, "隐藏指标数据"},
               {},
               {ShowArrows, "指标涨跌箭头"},
               {VerticalValues, "指标数据垂直排列"},
               {ShowValueTips, "显示指标数据Tip"}});
    MarkChartSettings(menu, *this);
}

void Chart::CreatePopupMenu_General(CMenu& menu) const
{
    Add(menu, {{ShowGrid, "显示坐标网格线\tAlt+Z"}, {ShowExtremes, "K线最高最低值指示\tAlt+D"}});
    MarkChartSettings(menu, *this);
}

// Each popup gets the GUID of the scheme the chart uses for that purpose, so that the filling
// function can tell the current one.
void Chart::CreatePopupMenu_Scheme(CMenu& menu) const
{
    FillToolLineSchemeMenu(menu.AddPopup(Text("划线方案", TextGroup::ToolMenu)), m_SchemeGuid[Scheme::ToolLine]);
    FillParamSchemeMenu(menu.AddPopup(Text("通用参数方案", TextGroup::ToolMenu)), m_SchemeGuid[Scheme::General]);
    FillPersonalParamSchemeMenu(menu.AddPopup(Text("个性参数方案", TextGroup::ToolMenu)),
                                m_SchemeGuid[Scheme::Personal]);
    FillSimulateSchemeMenu(menu.AddPopup(Text("模拟数据方案", TextGroup::ToolMenu)), m_SchemeGuid[Scheme::Simulate]);
}

// The scheme comes from the caller and need not be the chart's own. The tool groups are added
// straight to `menu`, between the drawing options and the commands for existing lines.
void Chart::CreatePopupMenu_ToolLine(CMenu& menu, const GUID& scheme, bool restricted)
{
    FillToolLineSchemeMenu(menu.AddPopup(Text("划线方案", TextGroup::ToolMenu)), scheme);
    Add(menu, {{DrawingToolBar, "划线工具栏"}, {RepeatDrawing, "启用连续划线操作(Esc终止)"}, {}}, TextGroup::ToolMenu);
    menu.CheckMenuItem(RepeatDrawing, KeepsDrawingTool());
    for (int group = 0; group < kToolGroupCount; ++group)
        FillToolLineGroupMenu(menu, group, 0, restricted);
    Add(menu, {{}, {ToolLineList, "划线列表"}, {ShowToolLines, "显示所有划线"}, {HideToolLines, "隐藏所有划线"}},
        TextGroup::ToolMenu);
    menu.Add(DeleteToolLines, Text("删除所有划线", TextGroup::ToolMenu)).Image(StockIcon::Delete);
}

// Builds the scale menu for a line that the caller has chosen, whereas CreateDataScaleMenu looks
// for the line under a clicked window. Items that make no sense for the line, such as candle looks
// or price axes, are left out.
void Chart::CreatePopupMenu_ZBLX(CMenu& menu, const CVQChartLine& line) const
{
    AddScaleModes(menu);
    if (line.Kind() == KLine)
        AddCandleItems(menu);
    Add(menu, {{ReverseScale, "坐标高低值反转"}});
    if (line.IsPriceLine())
        AddPriceAxisKinds(menu, "标准坐标", "对数坐标");
    if (IsBond(*m_pStockHQ))
        Add(menu, {{}, {CleanPrice, "使用净价数据(&B)"}});
    AddAxisSides(menu);
    // There is something to restore only after the value range has been adjusted.
    if (line.m_bRangeAdjusted)
        Add(menu, {{ResetScale, "坐标还原(&R)"}});
    MarkLineSettings(menu, line);
    MarkChartSettings(menu, *this);
    // The caption offers the clean price here, the opposite of what MarkChartSettings assumes, so
    // this mark must follow that call and replace its result.
    menu.CheckMenuItem(CleanPrice, m_KChartParamSet.cleanPrice);
}

// Fills `menu` for the main line of the pane that `clicked` is or lies in. Returns false and
// leaves the menu untouched if there is no such pane or it has no lines.
bool Chart::CreateDataScaleMenu(CWnd* clicked, CMenu& menu, bool withProperties) const
{
    // A click may hit a child such as a scale, so this climbs through the parents to the pane;
    // past the topmost window `clicked` is null.
    while (clicked && !dynamic_cast<CVQWndChartLine*>(clicked))
        clicked = clicked->GetParent();
    const CVQChartLine* line = clicked ? static_cast<CVQWndChartLine*>(clicked)->GetMainLine() : nullptr;
    if (!line)
        return false;

    const bool minuteMap = line->Kind() == MinuteMap, candles = line->Kind() == KLine;
    const bool hasScaleModes = m_pStockHQ->type != 0x7E && m_pStockHQ->type != 0x7F;
    // The security's type matters for minute maps alone: those of the two excluded types get no
    // scale modes, while other lines get the full set whatever the type.
    if (!minuteMap)
        AddScaleModes(menu);
    else if (hasScaleModes)
        Add(menu,
            {{ScaleDefault, "自动"}, {ScaleByView, "最高最低"}, {ScaleByAll, "停板"}, {ScaleCustom, "自定义"}, {}});
    if (candles)
        AddCandleItems(menu);
    Add(menu, {{ReverseScale, candles ? "坐标高低值反转(倒立K线)" : "坐标高低值反转"}});
    if (line->Definition().placement == formula::Placement::ChartType)
        Add(menu, {{PaneCommand::CandlesInFront, candles ? "K线图置顶(显示在最前面)" : "主图指标置顶(显示在最前面)"}});
    // A minute map offers two kinds of axis. The percentage item keeps its CoordMode offset, so
    // MarkLineSettings finds it as in the full list.
    if (minuteMap)
        Add(menu, {{},
                   {AxisKindFirst, "等差坐标"},
                   {AxisKindFirst + static_cast<UINT>(CoordMode::Percentage), "百分比坐标"}});
    else if (line->IsPriceLine())
        AddPriceAxisKinds(menu, "标准坐标(&N)", "对数坐标(&L)");
    if (IsBond(*m_pStockHQ))
        Add(menu, {{}, {CleanPrice, "债券使用全价数据(&B)"}});
    AddAxisSides(menu);
    if (withProperties && !(m_nChartStyle & ChartStyle::NoProperties))
        Add(menu, {{ScaleProperties, "属性(&R)"}, {}}, TextGroup::FunctionMenu);
    if (line->m_bRangeAdjusted)
        Add(menu, {{ResetScale, "坐标还原(&R)"}});
    MarkLineSettings(menu, *line);
    MarkChartSettings(menu, *this);
    return true;
}

// Sorts the system indicators into one popup per group, in the order in which the groups first
// appear. `base` is the command of the KLine indicator, and the others follow by the distance of
// their kinds.
void Chart::CreateKChartLineMenu(UINT base, CMenu& menu)
{
    std::vector<std::pair<std::string, CMenu>> groups;
    for (const VQEZPROGRAM_LIST& entry : GetChartLineClass(LineClass::System).entries) {
        const std::string name(entry.group);
        auto group = std::ranges::find(groups, name, &std::pair<std::string, CMenu>::first);
        if (group == groups.end()) {
            // Indicators without a group are left out, and so are those of new groups once the
            // limit is reached. Groups that exist by then still take further entries.
            if (name.empty() || groups.size() == kMaxIndicatorGroups)
                continue;
            group = groups.insert(group, {name, {}});
        }
        // An indicator whose kind is KLine + 5 gets the command base + 5.
        group->second.Add(base + entry.kind - KLine, entry.name);
    }
    for (int count = 0; auto& [name, items] : groups) {
        menu.AddPopup(name, std::move(items));
        // Sets the first three groups apart from the rest; with fewer than three no separator is
        // added here.
        if (++count == 3)
            menu.AddSeparator();
    }
    Add(menu, {{}, {base + kMoreIndicators, "更多指标(&M)..."}});
}

void Chart::SetAppCommandMenuStatus(CMenu& menu) const
{
    // Without a selected pane, or with an empty one, the line's marks are skipped and the chart's
    // are still set.
    if (const CVQWndChartLine* pane = Pane(m_nSelChartLine); pane && pane->GetMainLine())
        MarkLineSettings(menu, *pane->GetMainLine());
    MarkChartSettings(menu, *this);
}

void Chart::OnPopupRMenu_Chart(CWnd* source, UINT, CPoint point)
{
    CMenu menu;
    CreatePopupMenu_CQCL(menu.AddPopup(Text("除权处理(&Q)")));
    CreatePopupMenu_SJZQ(menu.AddPopup(Text("数据周期")));
    CreatePopupMenu_ZBGS(menu.AddPopup(Text("指标个数")));
    CreatePopupMenu_KXTZ(menu.AddPopup(Text("K线图形调整")));
    if (quotes::CanRefresh())
        Add(menu, {{}, {Reload, "刷新数据(&F)"}}, TextGroup::FunctionMenu);
    // The chart itself is passed as the menu's window here, not `source` as in Track; `source`
    // serves to convert the point.
    menu.TrackPopupMenu(source->ClientToScreen(point), *this);
}

void Chart::OnPopupRMenu_TimeScale(CWnd* source, UINT, CPoint point)
{
    CMenu menu;
    CreatePopupMenu_KXTZ(menu);
    Track(menu, *source, point);
}

void Chart::OnPopupTitleMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(TimeSync, Text("时间同步", TextGroup::FunctionMenu)).Check(m_nSynFlags & SynFlag::Time);
    // The marker item depends on time synchronisation and appears only while that is on. The point
    // is already in screen coordinates, so it is not converted.
    if (m_nSynFlags & SynFlag::Time)
        menu.Add(TimeSyncMarker, Text("时间同步标记", TextGroup::FunctionMenu)).Check(m_nSynFlags & SynFlag::Marker);
    menu.TrackPopupMenu(screenPoint, *this);
}

void Chart::OnPopupRMenu_DataScale(CWnd* source, UINT, CPoint point)
{
    // No menu opens if the click cannot be traced to a pane with a line.
    if (CMenu menu; CreateDataScaleMenu(source, menu))
        Track(menu, *source, point);
}

void Chart::OnPopupRMenu_DataRect(CWnd* source, UINT, CPoint point)
{
    if (m_bHosted)
        return;
    CMenu menu;
    if (!(m_nChartStyle & ChartStyle::NoDockItems))
        Add(menu, {{kFixedPanel, "固定"}, {kDockablePanel, "可停靠"}, {}});
    AddDataPanelOptions(menu);
    // The fixed panel is the chart's own data window, and clicked there the menu leaves out the
    // choice of arrangement.
    if (source != m_pWndDataRect.get())
        AddRun(menu, DataPanelCommand::Flowing, {"自动排列", "垂直排列"});
    Add(menu, {{}, {ShowKDataView, "K线数据分析"}, {}});
    if (!(m_nChartStyle & ChartStyle::NoProperties))
        Add(menu, {{Properties, "属性(&R)"}}, TextGroup::FunctionMenu);
    MarkChartSettings(menu, *this);
    Track(menu, *source, point);
}

}  // namespace tt::chartkernel
