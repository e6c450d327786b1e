// The menus and the property page of the K-line window.

#include "base/Format.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "chartkernel/api/PaneCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "formula/api/IndicatorDefinition.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {

using namespace chartkernel;

namespace {

// Looks a text up in the AnalysisMenu group. FunctionText does the same in FunctionMenu, so moving
// an item from one helper to the other changes where its translation is sought.
std::string MenuText(std::string_view text)
{
    return Tr(text, TextGroup::AnalysisMenu);
}

std::string FunctionText(std::string_view text)
{
    return Tr(text, TextGroup::FunctionMenu);
}

// The marker item depends on time synchronisation and is left out entirely, not greyed, while
// SynFlag::Time is off.
void AddTimeSync(CMenu& menu, int flags)
{
    menu.Add(ChartCmd::TimeSync, FunctionText("时间同步")).Check(flags & SynFlag::Time);
    if (flags & SynFlag::Time)
        menu.Add(ChartCmd::TimeSyncMarker, FunctionText("时间同步标记")).Check(flags & SynFlag::Marker);
}

}  // namespace

// Commands are numbered by list position, so the third entry gets MyLineFirst + 2. Entries whose
// number would pass MyLineLast get no item, which keeps the ids out of the neighbouring command
// ranges.
void CVQWndKChart::CreatePopupMenu_MyLines(CMenu& menu)
{
    UINT command = ChartCmd::MyLineFirst;
    for (const VQEZPROGRAM_LIST& entry : GetMyLine())
        if (command <= ChartCmd::MyLineLast)
            menu.Add(command++, entry.name.view());
}

// Builds the menu from the state at the moment of the click. The security is made current first,
// because the items act on it. The host, the main-chart role and the synchronised role each add
// their own items.
void CVQWndKChart::OnPopupRMenu_Chart(CWnd* source, UINT, CPoint point)
{
    SetOperateStockCode(m_pStockHQ);
    // The view's self-selected items act on the security shown here, not on the one last picked in a list.
    SetSelfCodeStockFromRecord(m_pStockHQ);
    // The host may be absent, so each use of it below is conditional.
    auto* host = FindAncestor<KChartHost>();
    CMenu menu;
    if (host)
        host->CreatePLXChartMainRMenu(menu);
    menu.Add(PaneCommand::SelectIndicator, MenuText("选择分析指标(&S)"));
    CreatePopupMenu_MyLines(menu.AddPopup(MenuText("我的自用指标(用+/-键切换)")));
    menu.AddSeparator();
    CreatePopupMenu_ToolLine(menu.AddPopup(MenuText("划线(&T)")), m_SchemeGuid[Scheme::ToolLine]);
    CreatePopupMenu_Scheme(menu.AddPopup(MenuText("分析方案")));
    CVQPLXBaseChart::Instance().FillTemplateMenu(menu.AddPopup(MenuText("分析画面模版")), m_TemplateGuid);
    menu.AddSeparator();
    menu.Add(ChartCmd::ToggleRangeLock, MenuText("锁定数据时间段(&L)")).Check(m_KChartStatus.rangeLock == 1);
    menu.AddSeparator();
    CreatePopupMenu_CQCL(menu.AddPopup(MenuText("除权处理(&Q)")));
    CreatePopupMenu_SJZQ(menu.AddPopup(MenuText("数据周期")));
    // The submenu is built into a local menu first and attached only when CreateDataScaleMenu
    // reports success, so no empty popup appears.
    if (CMenu scales; CreateDataScaleMenu(source, scales))
        menu.AddPopup(MenuText("坐标类型"), std::move(scales));
    CreatePopupMenu_ZBGS(menu.AddPopup(MenuText("指标个数")));
    CreatePopupMenu_KXTZ(menu.AddPopup(MenuText("K线图形调整")));
    AddPastePatternItem(menu);
    menu.AddSeparator();

    if (IsMainChart()) {
        // The dock control is tested before it is asked for the assist windows, and the popup is
        // added only if it delivers a menu.
        if (CMenu assist; GetMiniDockCtrl() && GetMiniDockCtrl()->CreateAssistWndsSelectMenu(assist))
            menu.AddPopup(MenuText("辅助信息窗口"), std::move(assist));
        menu.Add(ChartCmd::ShowExternData, MenuText("显示信息地雷")).Check(m_bExternData);
        menu.Add(ChartCmd::ShowLineTabs, MenuText("自用指标标签")).Check(m_labelShown);
    }
    if (IsSynchronisedChart())
        AddTimeSync(menu, m_nSynFlags);
    menu.AddSeparator();
    if (host && IsMainVQWnd()) {
        host->SetSynStockMenu(menu);
        menu.Add(ChartCmd::ShowKDataView, MenuText("数据分析(&K)"));
        menu.Add(IntradayMenuCmd::Playback, FunctionText("走势回放\tShift+F4"));
    }
    // With the same pictures as in the intraday chart's menu.
    menu.Add(KChartCmd::Properties, FunctionText("属性(&R)")).Image(StockIcon::Properties);
    if (quotes::CanRefresh()) {
        menu.AddSeparator();
        menu.Add(ChartCmd::Reload, FunctionText("刷新数据(&F)")).Image(StockIcon::Refresh);
    }
    // Called after the last built-in item and before tracking, so whatever this step adds or
    // changes is part of the menu shown.
    AfterCreatePopupRMenu_Chart(menu);
    // The point is in the client coordinates of the window that was clicked, or of this one when
    // no source is given. Commands go to this window in both cases.
    menu.TrackPopupMenu((source ? source : this)->ClientToScreen(point), *this);
}

// Builds the menu without showing it; OnPopupRMenu_ChartLine tracks the result. The overlay
// argument is below 1 for a pane's own indicator and 1 or more for one laid over it.
CMenu CVQWndKChart::OnGetRMenu_ChartLine(const formula::analysis_LineProperty& line, bool hasProgram, int overlay)
{
    using formula::IndicatorKey;
    // Just these three kinds count as editable programs; the edit item below needs this as well as
    // hasProgram.
    const bool isProgram = line.key == IndicatorKey::UserFormula || line.key == IndicatorKey::FormulaCondition ||
                           line.key == IndicatorKey::ConditionGroup;
    CMenu menu;
    menu.Add(ChartCmd::Properties, Format(MenuText("修改“%s”参数"), line.title.view()));
    menu.Add(ChartCmd::ShowArrows, MenuText("指标涨跌箭头")).Check(m_KChartParamSet.showArrows);
    menu.Add(ChartCmd::VerticalValues, MenuText("指标数据垂直排列")).Check(m_KChartParamSet.verticalValues);
    menu.Add(ChartCmd::ToggleLineSignals, MenuText("显示指标信号(&X)"));
    menu.AddSeparator();
    // One command serves both cases and only the caption differs: overlay 0 reads as deleting the
    // indicator, overlay 1 as cancelling the overlay.
    menu.Add(ChartCmd::DeletePane, MenuText(overlay < 1 ? "删除指标(&D)" : "取消叠加(&D)")).Image(StockIcon::Delete);
    menu.AddSeparator();
    menu.Add(ChartCmd::AddMyLine, MenuText("放入自用指标中(&C)"));
    menu.Add(PaneCommand::SelectIndicator, MenuText("选择分析指标(&S)"));
    // The caption follows the kind of program: a condition, a condition group, or otherwise an
    // indicator program. The last wording also stands for built-in indicators, where the item is
    // disabled.
    menu.Add(ChartCmd::EditLineProgram, MenuText(line.key == IndicatorKey::FormulaCondition ? "修改筛选条件"
                                                 : line.key == IndicatorKey::ConditionGroup ? "修改筛选方案"
                                                                                            : "修改指标程序"))
        .Enable(isProgram && hasProgram);
    menu.AddSeparator();
    // The same indicator menu is built three times; the command passed in is what separates
    // replacing, overlaying and inserting.
    CreateKChartLineMenu(PaneCommand::ReplaceIndicator, menu.AddPopup(MenuText("替换")));
    CreateKChartLineMenu(PaneCommand::OverlayIndicator, menu.AddPopup(MenuText("叠加")));
    CreateKChartLineMenu(ChartCmd::InsertLineFirst, menu.AddPopup(MenuText("插入")));
    menu.AddSeparator();
    CreatePopupMenu_ZBGS(menu.AddPopup(MenuText("指标个数")));
    menu.AddSeparator();
    // A negative m_nMaxChartLine means that no pane is maximised, so the item offers to enlarge;
    // from 0 up it offers to restore.
    menu.Add(PaneCommand::MaximizeFromMenu, MenuText(m_nMaxChartLine < 0 ? "放大" : "还原"));
    return menu;
}

// Does nothing without both a source and a line. Unlike the main chart's menu, this one sends its
// commands to the source window, whose client coordinates the point uses.
void CVQWndKChart::OnPopupRMenu_ChartLine(CWnd* source, UINT, CPoint point, const formula::analysis_LineProperty* line,
                                          bool hasProgram, int overlay)
{
    if (source && line)
        OnGetRMenu_ChartLine(*line, hasProgram, overlay).TrackPopupMenu(source->ClientToScreen(point), *source);
}

// Lets the base class set its marks first, then sets those for this window's companions, so for a
// command in both the state given here is the one that stays.
void CVQWndKChart::SetAppCommandMenuStatus(CMenu& menu)
{
    CVQWndPLXBaseChart::SetAppCommandMenuStatus(menu);
    // The states are read afresh on each call, so a companion closed by other means loses its mark
    // the next time this runs.
    const std::pair<UINT, bool> checks[] = {
        {KLineMenuCmd::Board, IsSiblingShown(KChartWnd::QuoteBoard)},
        {KLineMenuCmd::Synchronised, IsAnySynchronisedShown()},
        {KLineMenuCmd::PriceVolume, IsSiblingShown(KChartWnd::Cost)},
        {KLineMenuCmd::RangeStatistics, IsSiblingShown(KChartWnd::Statistics)},
        {KLineMenuCmd::SmallChart, IsSiblingShown(KChartWnd::SmallWindow)},
        {KLineMenuCmd::Radar, IsSiblingShown(KChartWnd::Radar)},
        {ChartCmd::ShowLineTabs, m_labelShown != 0},
    };
    for (const auto& [command, checked] : checks)
        menu.CheckMenuItem(command, checked);
}

// Adds the groups in the order in which they appear on the page. Code that opens a group by its
// index, as ActivePropertyGroup does, depends on this order matching each time the pages are
// built.
void CVQWndKChart::OnSetProperty_AssistWnds(PropertyPages& pages)
{
    PropertyPage& page = pages.AddPage("分析图选项");
    OnSetKDataPropertyInfo(page);
    // The check box is bound directly to m_labelShown. The change handler then lays the chart out
    // again, because the strip's height comes from that field. The handler captures this, so the
    // pages must not outlive the window.
    page.AddGroup("分析图选项").Row({prop::Check("显示功能操作标签", &m_labelShown).OnChange([this] {
        SetWndKChartLinePos(true);
    })});
    OnSetStatisticsPropertyInfo(page);
    auto* host = FindAncestor<KChartHost>();
    // Page turning belongs to the host, so its rows need a host and appear for the main chart
    // alone.
    if (host && IsMainChart())
        AddPageTurnRows(page, host->GetPageTurns());
    if (IsMainVQWnd())
        GetMiniDockCtrl()->SetPropertyAssistWnds(page.AddGroup("辅助信息"));
    // The quote properties receive the whole page set, not this page, and come after everything
    // above.
    if (host)
        host->AddQuoteProperties(pages);
}

}  // namespace tt::charts
