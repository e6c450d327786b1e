/*
 * Runs the window for the range marked in a chart: it follows the marked ends, runs a formula over
 * them and asks a server for their money flow. CurrentSelection reads the range afresh from the
 * chart, and the timer compares it with m_seen, m_calculated and m_requested to decide what is
 * due. Clearing one of the last two is how other methods have a result fetched again on a later
 * tick. Results arrive in m_outputs and m_flow, followed by a redraw.
 */
#include "charts/analysis/kline/companions/Statistics.h"

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "chartkernel/api/PaneCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/kline/PriceText.h"
#include "formula/api/OriginalData.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::charts {

using namespace chartkernel;
namespace server = formula::server;

namespace {

constexpr UINT kTimer = 1000;
constexpr int kTimerPeriod = 500;
constexpr int kExtendedBlock = 1, kProgramBlock = 2;
constexpr int kFewestBarsToZoom = 5;

// Gives null unless the drag carries a formula item, so hovering and dropping apply the same test.
const VQEZPROGRAM_LIST* DraggedProgram(const DragData& data)
{
    const auto* entry = data.As<VQEZPROGRAM_LIST>(EntryCmd::DragColumn);
    return entry && entry->kind == EntryKind::FormulaDataItem ? entry : nullptr;
}

}  // namespace

int CVQWndKChartStatistics::OnCreate()
{
    for (auto& spin : m_spins) {
        spin = MakeWnd<CVQSpinButtonCtrl>();
        spin->Create(this);
    }
    // The first spin button moves only the start of the range, the second only its end.
    m_spins[0]->onSpin = [this](int delta) { MoveEnds(delta, 0); };
    m_spins[1]->onSpin = [this](int delta) { MoveEnds(0, delta); };
    RegisterSaveData(kExtendedBlock, m_showExtended);
    RegisterSaveData(kProgramBlock, m_programId);
    // The two fields are registered before the read, which fills them. The formula's description
    // is not saved, so it is looked up again from the restored id.
    if (ReadRegistSaveDataFromFrame())
        OpenEzProgram(m_programId);
    SetTimer(kTimer, kTimerPeriod);
    return 0;
}

void CVQWndKChartStatistics::OnDestroy()
{
    // The pending answer holds a pointer to this window, so the request is released before the
    // window goes.
    CancelMoneyFlow();
    CVQWndChartRelated::OnDestroy();
}

void CVQWndKChartStatistics::OnShowWindow(bool shown)
{
    if (!shown)
        CancelMoneyFlow();
}

void CVQWndKChartStatistics::OpenEzProgram(const GUID& id)
{
    m_programId = id;
    m_program = formula::store::DescribeColumns(id);
    // Forgetting the last calculated range makes the timer run the new formula even though the
    // range is the same.
    m_calculated = {};
    Invalidate();
}

CVQWndKChartStatistics::Selection CVQWndKChartStatistics::CurrentSelection() const
{
    // Without bars the result keeps first at -1, which callers test before they use the chart.
    if (!m_pChart || m_pChart->m_KChartCtrl.Bars().empty())
        return {};
    const VQPRICE_KCHARTCTRL& data = m_pChart->m_KChartCtrl;
    const auto [first, last] =
        std::minmax({data.ClampItem(data.paramSet->statBeginItem), data.ClampItem(data.paramSet->statEndItem)});
    return {Format("%s%s", data.quote->market.view(), data.quote->code.view()), data.paramSet->period, first, last};
}

bool CVQWndKChartStatistics::HasMoneyFlow() const
{
    // Reads the chart without a test, so call it only with a valid selection.
    const SecurityClass kind = SecurityClassOf(*m_pChart->m_pStockHQ);
    return kind != SecurityClass::Futures && kind != SecurityClass::Forex;
}

void CVQWndKChartStatistics::MoveEnds(int firstBy, int lastBy)
{
    const Selection selection = CurrentSelection();
    if (selection.first < 0)
        return;
    const int first = m_pChart->m_KChartCtrl.ClampItem(selection.first + firstBy);
    const int last = m_pChart->m_KChartCtrl.ClampItem(selection.last + lastBy);
    // At least two bars stay marked. With 10 to 11 marked, moving the start up by one is refused.
    if (first >= last)
        return;
    m_pChart->SetStatisticsRange(first, last);
    m_pChart->ReDrawStatisticsBox();
    Invalidate();
}

/// The formula and the server are asked only once the range has rested for a tick, so that dragging it stays fluent.
void CVQWndKChartStatistics::OnTimer(UINT id)
{
    if (id != kTimer || !IsWindowVisible())
        return;
    const Selection selection = CurrentSelection();
    // The exchange stores the current range and yields the one of the previous tick, so work goes
    // on only if both agree.
    if (std::exchange(m_seen, selection) != selection || selection.first < 0)
        return;
    // Each range is calculated once. RunProgram notes it even when the run fails, so a failing
    // formula is not repeated on every tick.
    if (m_program && m_showExtended && selection != m_calculated)
        RunProgram(selection);
    if (selection != m_requested && HasMoneyFlow())
        RequestMoneyFlow(selection);
}

void CVQWndKChartStatistics::RunProgram(const Selection& selection)
{
    const VQPRICE_KCHARTCTRL& data = m_pChart->m_KChartCtrl;
    formula::originalData block;
    block.code = data.quote->code.view();
    block.market = data.quote->market.view();
    block.securityName = data.quote->name.view();
    block.securityType = static_cast<std::uint8_t>(data.quote->type);
    block.priceDecimals = static_cast<std::uint8_t>(data.decimals);
    block.period = selection.period;
    block.periodCount = data.paramSet->Multiple();
    // The formula gets all the chart's bars, not just the marked ones, so that it can look back
    // before the range. The three lists grow together and share one index.
    for (int item = 0; data.HasBar(item); ++item) {
        block.bars.push_back(data.Bar(item));
        block.barsGb.push_back(data.Capital(item));
        block.barsBb.push_back(data.Report(item));
    }
    m_outputs = formula::store::CalcColumns(m_programId, block, {selection.first, selection.last});
    m_calculated = selection;
    Invalidate();
}

void CVQWndKChartStatistics::RequestMoneyFlow(const Selection& selection)
{
    const VQPRICE_KCHARTCTRL& data = m_pChart->m_KChartCtrl;
    // Noted before the answer comes, so that later ticks do not ask again. The old figures are
    // dropped at once, as they belong to another range.
    m_requested = selection;
    m_flow.reset();
    server::MoneyFlowRequest request;
    request.window = GetSafeHwnd();
    request.security = {data.quote->market, data.quote->code};
    // The bars' own stamps bound the range, so that it is the same for every period: what traded after the bar
    // before the first, and by the end of the last.
    const auto stampOf = [&](int item) {
        const analysisdata& bar = data.Bar(item);
        // Day-based bars are stamped with the end of their day. For daily bars of the 3rd to the
        // 5th, with the 2nd before them, the range runs from the end of the 2nd to the end of the
        // 5th.
        return std::pair{bar.date, IsDayBased(selection.period) ? SecondsPerDay : bar.time};
    };
    // The chart's first bar has none before it, so the start of the request keeps its default.
    if (selection.first > 0)
        std::tie(request.firstDate, request.afterTime) = stampOf(selection.first - 1);
    std::tie(request.lastDate, request.untilTime) = stampOf(selection.last);
    request.answer = [this, selection](const server::MoneyFlow& flow) {
        // An answer that arrives after the range has changed or the request was cancelled no
        // longer matches and is ignored.
        if (selection == m_requested)
            m_flow = flow;
        Invalidate();
    };
    m_request = server::RequestRangeFlow(m_request, request);
}

void CVQWndKChartStatistics::CancelMoneyFlow()
{
    // Clearing the range makes the timer ask again once the window is visible. Hiding and then
    // destroying the window calls this twice; the exchange ensures that a handle is released only
    // once.
    m_requested = {};
    if (m_request != server::kNoRequest)
        server::Release(std::exchange(m_request, server::kNoRequest));
}

bool CVQWndKChartStatistics::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case KChartCmd::Close:
        if (CVQWndPLXBaseChart* chart = m_pChart) {
            // The mode is switched off before the box is redrawn, so that the chart draws it in
            // its new state.
            chart->m_KChartParamSet.statActive = StatMode::None;
            chart->DrawStatisticsBox();
        }
        CloseCompanion(*this);
        return true;
    case ToggleExtended:
        m_showExtended = !m_showExtended;
        Invalidate();
        return true;
    case EditProgram:
        if (m_program)
            formula::store::EditFormula(m_programId);
        return true;
    case ChooseProgram:
        // The user drags a program onto the window from the indicator page, whatever page the box last showed.
        if (auto* archives = dynamic_cast<CVQArchivesView*>(ActiveVQView(kArchivesViewId)))
            archives->ShowArchivesWnd(chartkernel::kIndicatorPageId);
        return true;
    // The next ticks ask for the money flow again; the old figures stay until that request starts.
    case quotes::DATA_NOTIFY_RELOAD: m_requested = {}; return true;
    case KChartCmd::Properties: return m_pChart && m_pChart->OnVQProcessor(ChartCmd::StatDataProperties, {});
    case ChartCmd::CopyRange:
    case ChartCmd::RangeToSimulation:
    case ChartCmd::RangeProfile:
    case ChartCmd::RangeToMark:
    case ChartCmd::ZoomToRange:
    case ChartCmd::ZoomBack: return m_pChart && m_pChart->OnVQProcessor(command, argument);
    default: return false;
    }
}

void CVQWndKChartStatistics::OnContextMenu(CPoint screenPoint)
{
    if (!m_pChart)
        return;
    const CVQWndPLXBaseChart& chart = *m_pChart;
    const Selection selection = CurrentSelection();
    CMenu menu;
    if (chart.m_bKLineMode) {
        // The difference has to exceed 5, so items 10 to 16 can be zoomed and 10 to 15 cannot.
        menu.Add(ChartCmd::ZoomToRange, "放大显示此区域").Enable(selection.last - selection.first > kFewestBarsToZoom);
        menu.Add(ChartCmd::ZoomBack, "还原").Enable(!chart.m_ZoomStack.empty());
        menu.AddSeparator();
    }
    menu.Add(ToggleExtended,
             m_program ? Format(Tr("显示 %s", TextGroup::AnalysisMenu), m_program->name) : "显示扩展统计")
        .Check(m_showExtended)
        .Enable(m_program.has_value());
    menu.Add(EditProgram, "修改").Enable(m_program.has_value());
    menu.Add(ChooseProgram, "选择扩展统计栏目");
    menu.AddSeparator();
    menu.Add(ChartCmd::RangeProfile, "显示区域成交堆积").Check(chart.m_KChartParamSet.statProfile);
    if (!chart.m_bNoRangeRanking)
        menu.Add(PaneCommand::RangeRanking, "市场区域统计(时段涨幅排行)");
    menu.Add(ChartCmd::RangeToMark, "作“区域统计标记”");
    menu.AddSeparator();
    menu.Add(ChartCmd::CopyRange, "复制K线数据\tCtrl+C");
    if (!chart.m_bNoSimulatedData)
        menu.Add(ChartCmd::RangeToSimulation, "将数据复制为模拟数据");
    menu.AddSeparator();
    menu.Add(KChartCmd::Close, "关闭区域统计");
    // Translates the texts added so far. The properties item follows later because its text comes
    // from another group.
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::AnalysisMenu); });
    menu.AddSeparator();
    if (!(chart.m_nChartStyle & ChartStyle::NoProperties))
        menu.Add(KChartCmd::Properties, Tr("属性(&R)", TextGroup::FunctionMenu));
    menu.TrackPopupMenu(screenPoint, *this);
}

DropEffect CVQWndKChartStatistics::OnDragDropOver(const DragData& data, CPoint)
{
    return DraggedProgram(data) ? DropEffect::Move : DropEffect::None;
}

void CVQWndKChartStatistics::OnDragDrop(const DragData& data, CPoint)
{
    if (const VQEZPROGRAM_LIST* program = DraggedProgram(data)) {
        // Dropping a formula also turns the extended figures on, since the timer runs it only
        // while they are shown.
        m_showExtended = 1;
        OpenEzProgram(program->guid);
    }
}

}  // namespace tt::charts
