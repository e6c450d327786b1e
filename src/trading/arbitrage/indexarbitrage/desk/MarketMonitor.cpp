// "行情走势": the viewed contract's intraday and tick charts, and its basis against the index.

#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/IntradayCommands.h"
#include "charts/analysis/api/PanelLook.h"
#include "frameworkapi/ui/DC.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::indexarbitrage {
namespace {

// This is the timer's id, not its period; the period is given where the timer is set.
constexpr UINT kRefreshTimer = 1000;
constexpr int kMonitorTabHeight = 20;
/// What the chart shows while no contract is bound.
constexpr std::string_view kDefaultCode = "510050", kDefaultMarket = "SH";

enum MonitorPage : int { PAGE_INTRADAY = 4000, PAGE_TICKS = 4001, PAGE_BASIS = 4002 };

struct MonitorTab {
    MonitorPage page;
    std::string_view text;
    std::string_view usage;  ///< the usage point's name and id
    std::string_view usageId;
};
// Each id must be unique, as ShowPage finds the row by it and logs the usage texts of that row.
constexpr MonitorTab kMonitorTabs[] = {
    {PAGE_INTRADAY, "分时图", "期指套利分时图", "922600640010"},
    {PAGE_TICKS, "Tick图", "期指套利Tick图", "922600640011"},
    {PAGE_BASIS, "基差图", "期指套利基差图", "922600640012"},
};

/// The index of each futures family, by the prefix of its contracts.
struct FamilyIndex {
    std::string_view prefix, index;
};
// IC has no row of its own and is served by kOtherIndex, as is a code with any other prefix.
constexpr FamilyIndex kFamilyIndexes[] = {{"IF", "000300"}, {"IH", "999987"}};
constexpr std::string_view kOtherIndex = "990905";
constexpr std::string_view kIndexMarket = "SH";

// The search has three steps: the asked code, then the default security, then an empty record. An
// empty code skips the first step, and the caller gets a record in every case, so it needs no
// failure path.
stock_hq QuoteOrDefault(const DeskQuotes& quotes, std::string_view code, std::string_view market)
{
    if (!code.empty())
        if (auto quote = quotes.Quote(code, market))
            return *quote;
    return quotes.Quote(kDefaultCode, kDefaultMarket).value_or(stock_hq{});
}

}  // namespace

// The base class is built before m_quotes is set, so the parameter has to be used for the first
// quote.
CVQWnd_FSZS::CVQWnd_FSZS(const DeskQuotes& quotes) : CVQWnd_PanelChart(QuoteOrDefault(quotes, {}, {})), m_quotes(quotes)
{
}

int CVQWnd_FSZS::OnCreate()
{
    if (CVQWnd_PanelChart::OnCreate() < 0)
        return -1;
    // The desk's chart of a contract or its basis is a figure beside the legs, with no menu: the news and links of a
    // security are browsed from the analysis charts.
    UnregisterAccelerator(chartkernel::ChartCmd::BrowseInfo);
    UnregisterAccelerator(chartkernel::ChartCmd::InfoLink);
    return 0;
}

void CVQWnd_FSZS::Bind(std::string_view code, std::string_view market)
{
    Show(QuoteOrDefault(m_quotes, code, market));
}

int CVQWnd_RealChart::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    SetDockSize(320, -1);
    m_chart.Create("分时图", this);
    // The empty code puts the default security on the chart until the monitor binds a contract.
    m_chart.Bind({}, {});
    m_chart.ShowWindow(true);
    // The timer fires every 500 milliseconds and keeps running while the pane is hidden; OnTimer
    // decides whether a tick does any work.
    SetTimer(kRefreshTimer, 500);
    return 0;
}

void CVQWnd_RealChart::SetMode(int mode)
{
    m_mode = mode;
    // Any value other than MODE_TICKS gives the minutes chart, while m_mode keeps the value as it
    // was passed.
    m_chart.SetMode(mode == MODE_TICKS ? charts::IntradayMode::Ticks : charts::IntradayMode::Minutes);
    if (IsWindowVisible())
        m_chart.Invalidate();
}

void CVQWnd_RealChart::Bind(std::string_view code, std::string_view market)
{
    m_code = code;
    m_market = market;
    m_chart.Bind(code, market);
    Invalidate();
}

void CVQWnd_RealChart::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    if (m_chart.GetSafeHwnd())
        m_chart.MoveWindow(GetClientRect());
}

void CVQWnd_RealChart::OnTimer(UINT id)
{
    // The exchange must stay last in the condition. It sets m_busy only once the other tests have
    // passed; placed first, a tick on a hidden pane would leave the flag set and no later tick
    // would refresh. A tick that arrives while TimerReflash is still running finds the flag set
    // and is dropped.
    if (id == kRefreshTimer && IsWindowVisible() && !std::exchange(m_busy, true)) {
        m_chart.TimerReflash();
        m_busy = false;
    }
    CVQWnd::OnTimer(id);
}

void CVQWnd_RealChart::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The message is posted, so the pane handles it after this handler has returned. It carries
    // neither flags nor position, and the receiver cannot tell where the click fell.
    if (CWnd* pane = GetParent())
        pane->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
    CVQWnd::OnLButtonDblClk(flags, point);
}

std::string_view CVQWnd_HQMonitor::IndexOf(std::string_view contract)
{
    // IF2403 gives 000300 and IH2403 gives 999987, while IC2403 runs through the table and gets
    // 990905.
    for (const FamilyIndex& family : kFamilyIndexes)
        if (contract.starts_with(family.prefix))
            return family.index;
    return kOtherIndex;
}

void CVQWnd_HQMonitor::CreateCtrl()
{
    m_holder.Create("", this, 0);
    m_holder.ShowWindow(true);
    m_compare.Create("", this, 1);
    m_compare.ShowWindow(false);
    for (const MonitorTab& tab : kMonitorTabs)
        m_tabBar.AddTabItem({.text = std::string(tab.text), .id = tab.page});
    m_holder.SetMode(CVQWnd_RealChart::MODE_INTRADAY);
    // Registration comes last, when both charts have been created and can take a contract from the
    // first notice.
    m_futures.RegObserver(GetSafeHwnd());
}

void CVQWnd_HQMonitor::ResetCtrlPos(const CRect&)
{
    const CRect client = GetClientRect();
    m_tabBar.SetTabPos({client.left, client.top + 1, client.right - 5, client.top + kMonitorTabHeight + 1});
    // The charts start one pixel below the tab bar, and both get the same rectangle because
    // ShowPage shows one and hides the other.
    const CRect charts{client.left, client.top + kMonitorTabHeight + 2, client.right - 5, client.bottom};
    for (CWnd* child : std::initializer_list<CWnd*>{&m_holder, &m_compare})
        if (child->GetSafeHwnd())
            child->MoveWindow(charts);
}

void CVQWnd_HQMonitor::ShowPage(int page)
{
    // An unknown id returns before the usage is logged and leaves the shown chart alone.
    const auto tab = std::ranges::find(kMonitorTabs, page, &MonitorTab::page);
    if (tab == std::end(kMonitorTabs))
        return;
    LogUsagePoint(LOG_FROM_INDEX_ARBITRAGE, tab->usage, tab->usageId);
    const bool basis = page == PAGE_BASIS;
    // Intraday and ticks share one window and differ by its mode. The basis page leaves that mode
    // untouched, since it only hides the window.
    if (!basis)
        m_holder.SetMode(page == PAGE_TICKS ? CVQWnd_RealChart::MODE_TICKS : CVQWnd_RealChart::MODE_INTRADAY);
    m_holder.ShowWindow(!basis);
    m_compare.ShowWindow(basis);
    if (basis)
        m_compare.Invalidate();
    Invalidate();
}

void CVQWnd_HQMonitor::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // The first refresh binds the charts to the contract viewed from the start; later ones leave them.
    if (wParam != NOTICE_FUT_CHANGED || !(lParam == FUT_SELECTED || (lParam == FUT_QUOTES && !m_bound)))
        return;
    const auto contract = m_futures.GetViewFuture();
    if (!contract)
        return;
    // The flag is set only once a contract was there. While GetViewFuture gives none, each
    // FUT_QUOTES notice tries again; after the first success only FUT_SELECTED rebinds, so quote
    // refreshes do not reset the charts.
    m_bound = true;
    const std::string code = contract->code.str(), market = contract->marketText.str();
    if (m_holder.GetSafeHwnd())
        m_holder.Bind(code, market);
    // Both charts are bound whichever is visible, so changing tabs needs no rebinding.
    if (m_compare.GetSafeHwnd())
        m_compare.SetStockCode(code, market, IndexOf(code), kIndexMarket);
}

void CVQWnd_HQMonitor::OnDraw(CDC& dc)
{
    PaintPaneGround(dc, GetClientRect());
    m_tabBar.OnDraw(dc);
}

}  // namespace tt::trading::indexarbitrage
