// How an analysis view keeps its windows up to date: its timers, its refresh, its activation and its queries.

#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

/// The ticks that the windows keep refreshing after the data last changed.
constexpr int kRefreshesAfterChange = 12;

/// One view refreshes at a time: its windows may send commands that refresh another.
bool s_refreshing = false;
/// The tool box of the drawing tools, as the chart kernel names it.
constexpr std::string_view kDrawingToolBox = "工具";
/// Set when a view is shown; the next activation takes the security that another view left.
bool s_firstShow = false;

std::array<double, 3> QuoteWords(const stock_hq& quote)
{
    return {static_cast<double>(quote.tickCount), static_cast<double>(quote.matchCount),
            static_cast<double>(quote.stepCount)};
}

}  // namespace

void CVQPLXChartView::SetReflashTimer()
{
    m_nRefreshInterval = m_nTimerInterval = kRefreshInterval;
    SetTimer(kRefreshTimer, kRefreshInterval);
}

void CVQPLXChartView::OnShowWindow(bool show)
{
    m_updateKnown = false;
    if (show) {
        s_firstShow = true;
        SetReflashTimer();
        SetTimer(kPageTimer, 1000);
    } else {
        KillTimer(kRefreshTimer);
        KillTimer(kPageTimer);
    }
}

void CVQPLXChartView::OnTimer(UINT id)
{
    if (m_bInTimer || (id != kRefreshTimer && id != kPageTimer))
        return;
    m_bInTimer = true;
    if (m_nTimerInterval != m_nRefreshInterval) {
        SetReflashTimer();
    } else if (IsWindowVisible()) {
        const PageTurns turns = GetPageTurns();
        if (id == kPageTimer && *turns.enabled && *turns.seconds > 0 && ++m_nAutoPageTick >= *turns.seconds) {
            m_nAutoPageTick = 0;
            RelayToMainWindow(chartkernel::ChartCmd::NextStock, {});
        } else if (id == kRefreshTimer && !m_bReading) {
            ReflashView();
        }
    }
    m_bInTimer = false;
}

void CVQPLXChartView::ReflashView(int reason, CWnd* except)
{
    if (m_WinInfo.listKind < 0 || m_WinInfo.listKind > 1)
        m_WinInfo.listKind = ListKind::Today;
    if (s_refreshing || m_bSimpleLayout)
        return;
    s_refreshing = true;
    const WndRef alive(this);
    const std::uint32_t update = quotes::GetUpdateCount();
    if (IsSelfSelectStockCodeChanged())
        m_updateKnown = false;
    const bool same = m_updateKnown && update == m_nLastUpdate && m_StockHQ.position == m_nLastPosition &&
                      QuoteWords(m_StockHQ) == m_nLastQuote;
    if (!same || m_nSameCount <= kRefreshesAfterChange || reason == -1) {
        const bool moved = m_StockHQ.position != m_nLastPosition;
        // The other screens show today's quote, whatever day the list shows.
        const std::int8_t listKind = std::exchange(
            m_WinInfo.listKind, GetMainMode() == ViewMode::List ? m_WinInfo.listKind : std::int8_t{ListKind::Today});
        GetStockHQPriceData(std::string(m_StockHQ.code), std::string(m_StockHQ.market));
        m_WinInfo.listKind = listKind;
        const bool changed = !m_updateKnown || update != m_nLastUpdate || moved;
        m_nSameCount = changed ? 0 : m_nSameCount + 1;
        m_nLastUpdate = update;
        m_updateKnown = true;
        for (CVQWnd* window : GetVQWnds()) {
            if (window == except || (reason != -1 && !window->IsWindowVisible()))
                continue;
            if (auto* list = dynamic_cast<CVQWndPriceList*>(window); list && except)
                list->SearchStock(std::string(m_StockHQ.code), std::string(m_StockHQ.market));
            else
                window->TimerReflash();
            if (!alive)
                return;
            if (moved)
                window->Invalidate();
        }
        OnReflashView(reason, except);
        m_nLastPosition = m_StockHQ.position;
        m_nLastQuote = QuoteWords(m_StockHQ);
    }
    m_nReflash = 0;
    s_refreshing = false;
}

void CVQPLXChartView::ReflashMainWnd()
{
    CVQWnd* main = GetMainVQWnd();
    if (!main)
        return;
    if (auto* list = dynamic_cast<CVQWndPriceList*>(main))
        list->Reload();
    else
        main->TimerReflash();
    if (!main->IsWindowVisible())
        main->ShowWindow(true);
}

void CVQPLXChartView::OnActivateVQView(bool active)
{
    if (active == static_cast<bool>(m_bActive))
        return;
    m_bActive = active;
    if (!GetMainVQWnd())
        return;
    CWnd* frame = GetParentFrame();
    const HWND owner = frame ? frame->GetSafeHwnd() : GetSafeHwnd();
    if (active && std::exchange(s_firstShow, false) && !m_bLockStock) {
        // The security that the user last worked on in another view.
        if (const ParkedQuote parked = GetParkedQuote(); parked.quote && parked.owner != owner) {
            m_StockHQ = *parked.quote;
            ParkQuote(nullptr, 0);
            FollowDroppedSecurity(m_StockHQ);
            if (auto* chart = MainWindow<CVQWndKChart>())
                chart->OnVQProcessor(chartkernel::ChartCmd::ShowLocator, 1);
            ReflashView();
        }
    }
    if (!active)
        ParkQuote(&m_StockHQ, owner);
    // The drawing tools act on the chart of the active analysis view; without one they are greyed.
    if (CVQArchivesView* archives = GetArchivesView())
        archives->EnableToolsBox(kDrawingToolBox, active);
    ShowDrawingTools(active);
}

CommandValue CVQPLXChartView::GetVQData(std::string_view key, CommandValue out2, CommandValue out)
{
    if (key == "获取图表设置")
        return &m_WinInfo;
    if (key == "当前品种")
        return &m_StockHQ;
    if (key == "获取当前图表类型") {
        int gridMode = -1;
        const UINT mode = GetCurrentChartMode(&gridMode);
        if (auto* written = out.As<int*>())
            *written = gridMode;
        if (auto* window = out2.As<CVQWnd**>())
            *window = GetMainVQWnd();
        return mode;
    }
    return 0;
}

CommandValue CVQPLXChartView::SetVQData(int kind, CommandValue data, CommandValue)
{
    if (kind == 0)
        m_nReflash = data.As<int>();
    return 0;
}

}  // namespace tt::charts
