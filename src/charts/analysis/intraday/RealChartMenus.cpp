// The menus of an intraday chart.

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/PaneCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

using namespace chartkernel;
using formula::IndicatorKey;
namespace Menu = IntradayMenuCmd;

// A mode number indexes this table directly, both in CreateRChartMapTypeMenu and in
// SetAppCommandMenuStatus, so the rows must stay in the order of the mode values: a mode of 2
// picks the third row, Menu::Trades.
constexpr MenuRow kModes[kIntradayModes] = {{Menu::Minutes, "分时"},
                                            {Menu::Ticks, "Tick"},
                                            {Menu::Trades, "明细"},
                                            {Menu::BigTrades, "大单"},
                                            {Menu::PriceVolume, "价量表"}};
// Position decides the command: CreateMenuPanInfo numbers these pages consecutively from
// IntradayCmd::FirstTradePage. Inserting or moving a page here shifts the command of the pages
// after it, so the command constants must move with it.
constexpr std::string_view kBoardPages[] = {"分笔成交",   "成交价量表", "成交价量图", "竞价明细",
                                            "叫卖叫买表", "叫卖叫买图", "基本资料",   "多日统计",
                                            "分时走势图", "K线走势图",  "大盘统计"};
// Third page of the lower group. CreateMenuPanInfo uses this number twice, to place a separator
// and to end the list in history mode.
constexpr UINT kFirstReferencePage = IntradayCmd::FirstLowerPage + 2;

void Translate(CMenu& menu, int group)
{
    menu.MapTexts([group](std::string_view text) { return Tr(text, group); });
}

}  // namespace

// Builds the menu from the outside in: the host's items, the chart's own items, then properties
// and refresh. Translation comes after these, and the AfterCreatePopupRMenu_Chart hook runs last
// before the menu opens, so it receives a finished and translated menu.
void CVQWndRealChart::OnPopupRMenu_Chart(CWnd* source, UINT, CPoint point)
{
    CMenu menu;
    // The analysis view's screens, locks and lists come first, for the security shown.
    if (auto* host = FindAncestor<KChartHost>()) {
        SetOperateStockCode(m_pStockHQ);
        SetSelfCodeStockFromRecord(m_pStockHQ);
        host->CreatePLXChartMainRMenu(menu);
    }
    // This flag drops just the chart's own block. The host's items, the properties item and the
    // refresh item are still offered.
    if (!m_bNoRightMenu)
        AddChartItems(menu, source);
    menu.Add(IntradayCmd::Properties, "属性(&R)").Image(StockIcon::Properties);
    if (quotes::CanRefresh()) {
        menu.AddSeparator();
        menu.Add(ChartCmd::Reload, "刷新数据(&F)").Image(StockIcon::Refresh);
    }
    Translate(menu, TextGroup::AnalysisMenu);
    AfterCreatePopupRMenu_Chart(menu);
    // The point is in the client coordinates of the window that was clicked, or of the chart
    // itself when source is null, so the same window has to do the conversion to the screen.
    menu.TrackPopupMenu((source ? source : this)->ClientToScreen(point), *this);
}

// Texts are added untranslated here because OnPopupRMenu_Chart translates the menu once it is
// complete. The source window matters for one item alone, the scale submenu.
void CVQWndRealChart::AddChartItems(CMenu& menu, CWnd* source)
{
    menu.Add(PaneCommand::SelectIndicator, "选择分析指标(&S)");
    CreatePopupMenu_MyLines(menu.AddPopup("我的自用指标(用+/-键切换)"));
    menu.AddSeparator();
    CreatePopupMenu_ToolLine(menu.AddPopup("划线(&T)"), m_SchemeGuid[Scheme::ToolLine], true);
    menu.AddSeparator();
    CreateRChartTagMenu(menu.AddPopup("走势叠加对比"));
    CreateRChartDaysMenu(menu.AddPopup("分时图天数"));
    // The scale submenu is built first and attached if CreateDataScaleMenu reports success, which
    // keeps an empty entry out of the menu. It gets a null window when the click came from the
    // chart itself or while the list is shown.
    if (CMenu scale; CreateDataScaleMenu(source == this || ShowsList() ? nullptr : source, scale))
        menu.AddPopup("分时图坐标", std::move(scale));
    CreateMenuPanInfo(menu.AddPopup("报价板信息(用*键切换)"));
    CreatePopupMenu_ZBGS(menu.AddPopup("指标个数"));
    menu.AddSeparator();
    if (IsMainIntraday()) {
        // GetParentView() is tested before the call on it, so a chart without a parent view goes
        // without this submenu.
        if (CMenu windows; GetParentView() && GetParentView()->CreateAssistWndsSelectMenu(windows))
            menu.AddPopup("辅助信息窗口", std::move(windows));
        menu.Add(ChartCmd::ShowExternData, "显示信息地雷").Check(m_bExternData);
        menu.Add(ChartCmd::ShowLineTabs, "自用指标标签").Check(m_bShowCtrlLabel);
    }
    // Time synchronisation is offered to window ids from FirstSynchronised to LastSynchronised,
    // both ends included. The marker item depends on it and appears once the Time flag is set.
    if (GetVQWndID() >= IntradayWnd::FirstSynchronised && GetVQWndID() <= IntradayWnd::LastSynchronised) {
        menu.Add(ChartCmd::TimeSync, "时间同步").Check(m_nSynFlags & SynFlag::Time);
        if (m_nSynFlags & SynFlag::Time)
            menu.Add(ChartCmd::TimeSyncMarker, "时间同步标记").Check(m_nSynFlags & SynFlag::Marker);
    }
    menu.AddSeparator();
    if (IsMainVQWnd()) {
        menu.Add(ChartCmd::ShowKDataView, "数据分析(&K)");
        if (!m_bHistoryMode)
            menu.Add(Menu::Playback, "走势回放\tShift+F4");
    }
}

// A null source means no menu at all, since the point could not be converted to the screen. A
// position above 0 is passed on as an overlaid line, and position 0 as the pane's own.
void CVQWndRealChart::OnPopupRMenu_ChartLine(CWnd* source, UINT, CPoint point,
                                             const formula::analysis_LineProperty* line, bool hasOutput, int position)
{
    if (source && !m_bNoRightMenu)
        OnGetRMenu_ChartLine(line, hasOutput, position > 0).TrackPopupMenu(source->ClientToScreen(point), *source);
}

// Returns the menu by value, already translated, for the caller to show. The line may be null:
// kind is then 0 and the first item falls back to a general caption.
CMenu CVQWndRealChart::OnGetRMenu_ChartLine(const formula::analysis_LineProperty* line, bool hasProgram,
                                            bool overlaid) const
{
    const int kind = line ? line->key : 0;
    // These three kinds have a program or a condition to edit. The edit item further down is added
    // for other lines too, but is enabled when the kind is one of these and hasProgram is set.
    const bool isProgram = kind == IndicatorKey::UserFormula || kind == IndicatorKey::FormulaCondition ||
                           kind == IndicatorKey::ConditionGroup;
    CMenu menu;
    // The pattern is translated here, before the title is put in, because the pass at the end sees
    // the finished text, where the title would spoil the lookup. The fallback caption has no title
    // and can wait for that pass.
    menu.Add(ChartCmd::Properties,
             line ? Format(Tr("修改“%s”参数", TextGroup::AnalysisMenu), line->title.view()) : "修改指标参数");
    menu.Add(ChartCmd::ShowArrows, "指标涨跌箭头").Check(m_KChartParamSet.showArrows);
    menu.Add(ChartCmd::VerticalValues, "指标数据垂直排列").Check(m_KChartParamSet.verticalValues);
    menu.Add(ChartCmd::ToggleLineSignals, "显示指标信号(&X)");
    menu.AddSeparator();
    // Both captions send the same command, DeletePane; just the wording follows whether the line
    // is an overlay.
    menu.Add(ChartCmd::DeletePane, overlaid ? "取消叠加(&D)" : "删除指标(&D)");
    menu.AddSeparator();
    menu.Add(ChartCmd::AddMyLine, "放入自用指标中(&C)");
    menu.Add(PaneCommand::SelectIndicator, "选择分析指标(&S)");
    menu.Add(ChartCmd::EditLineProgram, kind == IndicatorKey::FormulaCondition ? "修改筛选条件"
                                        : kind == IndicatorKey::ConditionGroup ? "修改筛选方案"
                                                                               : "修改指标程序")
        .Enable(isProgram && hasProgram);
    menu.AddSeparator();
    CreateKChartLineMenu(PaneCommand::ReplaceIndicator, menu.AddPopup("替换"));
    CreateKChartLineMenu(PaneCommand::OverlayIndicator, menu.AddPopup("叠加"));
    CreateKChartLineMenu(ChartCmd::InsertLineFirst, menu.AddPopup("插入"));
    menu.AddSeparator();
    CreatePopupMenu_ZBGS(menu.AddPopup("指标个数"));
    menu.AddSeparator();
    // An m_nMaxChartLine of -1 means that no pane is enlarged, so the item offers to enlarge; with
    // another value it offers to restore.
    menu.Add(PaneCommand::MaximizeFromMenu, m_nMaxChartLine == -1 ? "放大" : "还原");
    Translate(menu, TextGroup::AnalysisMenu);
    return menu;
}

// Command numbers follow the position in GetMyLine(), so the fifth entry gets MyLineFirst + 4. The
// list must keep its order between building the menu and handling the command.
void CVQWndRealChart::CreatePopupMenu_MyLines(CMenu& menu)
{
    UINT command = ChartCmd::MyLineFirst;
    for (const VQEZPROGRAM_LIST& entry : GetMyLine())
        menu.Add(command++, entry.name);
}

// Translates its own texts under the OperatorTabs group, and adds the shortcut hint afterwards so
// that the hint is not part of the text looked up.
void CVQWndRealChart::CreateRChartTagMenu(CMenu& menu) const
{
    const auto add = [&](UINT command, std::string_view text, std::string_view key, bool on) {
        // The hint is left out for items without a key, and for all items when UsesCtHotKeys()
        // holds.
        const std::string hint = key.empty() || UsesCtHotKeys() ? "" : Format("\t%s", key);
        menu.Add(command, Tr(text, TextGroup::OperatorTabs) + hint).Check(on);
    };
    add(Menu::OverlayDerived, "叠加衍生品种", "Ctrl+Y", m_RChartSet.overlayDerivative);
    add(Menu::OverlayUnderlying, "叠加标的品种", "Ctrl+T", m_RChartSet.overlayUnderlying);
    add(IntradayCmd::OverlayRelated, "叠加关联品种", "Ctrl+U", m_RChartSet.overlayRelated);
    menu.AddSeparator();
    add(Menu::ShowOverlays, "叠加指定品种", {}, m_bOverlay);
    add(IntradayCmd::ShowComparison, "显示对比品种", "Insert", m_bCompare);
    add(Menu::ChooseOverlays, "设置叠加和对比品种", {}, false);
}

// Day counts map to consecutive commands, OneDay + days - 1. For ten days that is OneDay + 9, the
// numeral at index 8 and the shortcut Ctrl+0, from 10 % 10. There are nine numerals, for two to
// ten days, so kMaxMapDays must not exceed 10 unless the table grows.
void CVQWndRealChart::CreateRChartDaysMenu(CMenu& menu) const
{
    constexpr std::string_view numerals[] = {"两", "三", "四", "五", "六", "七", "八", "九", "十"};
    menu.Add(Menu::OneDay, Tr("当日走势\tCtrl+1", TextGroup::IntradayMenu));
    for (int days = 2; days <= kMaxMapDays; ++days)
        menu.Add(Menu::OneDay + days - 1, Tr(Format("近%s日走势", numerals[days - 2]), TextGroup::IntradayMenu) +
                                              Format("\tCtrl+%d", days % 10));
    // The stored setting counts the days before the current one: 0 checks the one-day item and 2
    // checks the item for three days.
    menu.CheckMenuRadioItem(Menu::OneDay + m_KChartParamSet.intradayDays);
}

void CVQWndRealChart::CreateRChartMapTypeMenu(CMenu& menu) const
{
    menu.Add(kModes).CheckMenuRadioItem(kModes[m_RChartSet.mode].id);
}

// Walks the pages and the command numbers in step. The comparisons use the number of the page
// about to be added, so a separator lands just before the first page of a group.
void CVQWndRealChart::CreateMenuPanInfo(CMenu& menu) const
{
    UINT command = IntradayCmd::FirstTradePage;
    for (std::string_view page : kBoardPages) {
        // History mode leaves out the reference pages. The test stands before the separator, so
        // the shortened menu does not end in one.
        if (command == kFirstReferencePage && m_bHistoryMode)
            break;
        if (command == IntradayCmd::FirstLowerPage || command == kFirstReferencePage)
            menu.AddSeparator();
        menu.Add(command++, Tr(page, TextGroup::IntradayMenu));
    }
}

// The base class sets its states first, then this adds the intraday ones. Checks and radio marks
// are set by command number; the items that depend on the type of security are adjusted last.
void CVQWndRealChart::SetAppCommandMenuStatus(CMenu& menu)
{
    CVQWndPLXBaseChart::SetAppCommandMenuStatus(menu);
    const VQPRICE_RCHARTSET& set = m_RChartSet;
    const std::uint32_t type = Quote().type;
    const std::pair<UINT, bool> checks[] = {
        {Menu::Board, IsCompanionShown(IntradayWnd::Board)},
        {Menu::BookDetail, IsCompanionShown(IntradayWnd::TickList)},
        {Menu::OrderQueue, IsCompanionShown(IntradayWnd::AskBidList)},
        {Menu::ShowTitle, set.showTitle},
        {Menu::ShowBuySell, set.showBuySellStrip},
        {Menu::ShowQuote, set.showQuotes},
        {Menu::ShowLabels, set.showTabs},
        {Menu::OverlayDerived, set.overlayDerivative},
        {Menu::OverlayUnderlying, set.overlayUnderlying},
        {IntradayCmd::OverlayRelated, set.overlayRelated},
        {IntradayCmd::ShowComparison, m_bCompare},
        {Menu::ShowOverlays, m_bOverlay},
        {Menu::LeftScale, m_KChartParamSet.showLeftScale},
        {Menu::RightScale, m_KChartParamSet.showRightScale},
        {Menu::AverageLine, set.showAverage},
        {Menu::MovingAverage, set.showMovingAverage},
        {Menu::NetValue, set.showNetValue},
        {Menu::Leading, set.showLead && IsIndex(type)},
        {Menu::VolumeProfile, set.priceVolumeMap.shown},
    };
    for (const auto& [command, on] : checks)
        menu.CheckMenuItem(command, on);
    // Four separate radio groups: display mode, number of days, scale and sub chart. Three of them
    // add the stored value to the first command of the group, so the commands must be consecutive
    // and in the order of the values.
    for (UINT chosen : {kModes[set.mode].id, Menu::OneDay + static_cast<UINT>(m_KChartParamSet.intradayDays),
                        Menu::ScaleAuto + static_cast<UINT>(set.scale), Menu::Volume + static_cast<UINT>(set.subChart)})
        menu.CheckMenuRadioItem(chosen);

    menu.EnableMenuItem(Menu::Leading, IsIndex(type));
    // A menu without this item yields null and is left alone. Listed funds get the item enabled
    // under the IOPV caption; for other securities it is greyed under the general caption.
    if (MenuItem* netValue = menu.Find(Menu::NetValue)) {
        const bool listedFund = TypeOf(type) == SecurityType::Lof || TypeOf(type) == SecurityType::Etf;
        netValue->Enable(listedFund).text = Tr(listedFund ? "参考净值线(IOPV)" : "动态净值线", TextGroup::IntradayMenu);
    }
    // A future has no advancing and declining members, so the item is turned into open interest
    // and the rise ratio is removed.
    if (MenuItem* breadth = menu.Find(Menu::AdvanceDecline); breadth && ClassOf(type) == SecurityClass::Future) {
        breadth->id = IntradayCmd::OpenInterest;
        breadth->text = Tr("持仓线", TextGroup::IntradayMenu);
        // The radio pass above ran while the item still had its old command, so the mark has to be
        // worked out again for the new one.
        breadth->Radio(Menu::Volume + static_cast<UINT>(set.subChart) == breadth->id);
        menu.DeleteMenu(Menu::RiseRatio);
    }
}

}  // namespace tt::charts
