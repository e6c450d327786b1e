/*
 * Hosts the opportunity lists in one window and drives the store behind them with timers. One
 * timer keeps the store's worker running, a slower one stops it while the option chains are
 * incomplete so that the first can start it again, and a third, which runs only while monitoring,
 * looks for an opportunity to open. SetMonitorState keeps the monitoring flag, the third timer and
 * the button and status texts in step. A match ends monitoring before its contracts are prepared,
 * so the user must start the monitor again for the next one.
 */
#include "trading/arbitrage/optionarbitrage/desk/Monitor.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/desk/AutoOpenSettings.h"

namespace tt::trading::optionarbitrage {
namespace {

enum : UINT { ID_OPMON_AUTOOPEN = 40000 };
enum : UINT { OPMON_TIMER_WORKER = 1000, OPMON_TIMER_CHAINS = 10001, OPMON_TIMER_AUTOOPEN = 10002 };
enum ListId : int { LIST_PARITY, LIST_UNDERLYINGS, LIST_VERTICAL, LIST_BOX };

constexpr int kBottomBlock = 305;
constexpr COLORREF kStatusRed = 0x0000FF, kMonitoringBlue = 0xFF0000;
constexpr std::string_view kIdleText = "设置自动开仓", kStopText = "停止监控";

}  // namespace

CVQWnd_OPMonitor::CVQWnd_OPMonitor(const DeskServices& desk)
    : m_desk(desk), m_store(std::make_unique<OPMonitorStore>(desk.quotes, desk.settings, desk.stockLeg)),
      m_underlyings(desk.quotes), m_parity(desk.strategies, desk.quotes), m_vertical(desk.strategies),
      m_box(desk.strategies)
{
    m_vertical.SetMode(SPREAD_VERTICAL);
    m_box.SetMode(SPREAD_BOX);
}

CVQWnd_OPMonitor::~CVQWnd_OPMonitor()
{
    // The row sources capture this window, while the result table belongs to the strategies and
    // stays. They are emptied before the lists that they read are destroyed.
    m_desk.strategies.GetResultTable().SetRowSources({}, {});
}

void CVQWnd_OPMonitor::CreateCtrl()
{
    const std::pair<CWnd*, ListId> lists[] = {
        {&m_underlyings, LIST_UNDERLYINGS}, {&m_parity, LIST_PARITY}, {&m_vertical, LIST_VERTICAL}, {&m_box, LIST_BOX}};
    for (const auto& [list, id] : lists)
        list->Create(this, {}, WS_CHILD | WS_VISIBLE, id);
    // The window handles exist once the loop above has created the lists, so this has to follow
    // it.
    m_store->SetTableWnds(m_vertical.GetSafeHwnd(), m_box.GetSafeHwnd());
    m_desk.strategies.GetResultTable().SetRowSources([this] { return m_vertical.Selected(); },
                                                     [this] { return m_box.Selected(); });
    m_status = &m_group.AddLabel("").SetTextColor(kStatusRed);
    m_button = &m_group.AddButton(kIdleText, ID_OPMON_AUTOOPEN);
    // The worker timer ticks about four times between two chain checks, so a worker stopped by
    // FollowChains is found by the next tick of KeepWorkerRunning.
    SetTimer(OPMON_TIMER_WORKER, 3000);
    SetTimer(OPMON_TIMER_CHAINS, 12000);
}

void CVQWnd_OPMonitor::ResetCtrlPos(const CRect&)
{
    const CRect client = GetClientRect();
    // 305 / 2 - 13 = 139 pixels for each of the two lower lists. The vertical list runs from 305
    // to 166 above the bottom edge, the box list from 166 to 27, which leaves the strip for the
    // status and the button.
    const int half = kBottomBlock / 2 - 13;
    m_underlyings.MoveWindow({client.left, client.top, client.right, client.top + 100});
    m_parity.MoveWindow({client.left, client.top + 100, client.right, client.bottom - kBottomBlock});
    m_vertical.MoveWindow(CRect::At({client.left, client.bottom - kBottomBlock}, {client.Width(), half}));
    m_box.MoveWindow(CRect::At({client.left, client.bottom - 152 - 14}, {client.Width(), half}));
    m_status->Place({5, client.bottom - 22, 205, client.bottom - 4});
    m_button->Place({215, client.bottom - 24, 315, client.bottom - 4});
}

void CVQWnd_OPMonitor::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, TradeColor::Background);
    CVQDraw::draw_GradientFillNS(dc, {client.left, client.bottom - 26, client.right, client.bottom}, 0xFFE8D7,
                                 0xFFF9F6);
    DrawCtrls(dc);
}

void CVQWnd_OPMonitor::OnTimer(UINT id)
{
    switch (id) {
    case OPMON_TIMER_WORKER: KeepWorkerRunning(); break;
    case OPMON_TIMER_CHAINS: FollowChains(); break;
    case OPMON_TIMER_AUTOOPEN:
        // A check can show a message box, whose modal loop goes on dispatching timer messages. A
        // tick that arrives in the meantime finds the flag set and does nothing.
        if (!std::exchange(m_checkBusy, true)) {
            CheckOpportunities();
            m_checkBusy = false;
        }
        break;
    default: break;
    }
    CVQWnd_Base::OnTimer(id);
}

void CVQWnd_OPMonitor::KeepWorkerRunning()
{
    // FollowChains uses the same flag, so a start and a stop of the worker cannot run inside each
    // other.
    if (std::exchange(m_workerBusy, true))
        return;
    // Started at the first tick, and again after every stop; the underlying list may have built the chains before.
    if (!m_store->IsRunning() && (!std::exchange(m_started, true) || m_store->IsStopped() || !m_store->ChainsBuilt()))
        m_store->Start();
    m_workerBusy = false;
}

void CVQWnd_OPMonitor::FollowChains()
{
    // While the chains are incomplete the worker is stopped now and then, and started again on chains built anew.
    if (std::exchange(m_workerBusy, true))
        return;
    if (!m_store->IsChainComplete() && m_store->IsRunning())
        m_store->Stop();
    m_workerBusy = false;
}

void CVQWnd_OPMonitor::OnQuotesReloaded()
{
    m_store->Stop();
}

void CVQWnd_OPMonitor::OnCtrlGroupCommand(UINT id)
{
    if (id != ID_OPMON_AUTOOPEN)
        return;
    if (m_monitoring)
        SetMonitorState(true);
    else if (RunAutoOpenSettings(this, m_desk))
        SetMonitorState(false);
    Invalidate();
}

void CVQWnd_OPMonitor::SetMonitorState(bool stop, std::string_view prepared)
{
    m_monitoring = !stop;
    if (stop) {
        KillTimer(OPMON_TIMER_AUTOOPEN);
        m_button->SetText(kIdleText).SetTextColor(0);
        m_status->SetText(prepared);
    } else {
        // Read when monitoring starts, so a later change of the setting shows in the status text
        // at the next start.
        const bool direct = m_desk.autoOpen.GetMonitorSet().openWithoutConfirm != 0;
        m_button->SetText(kStopText).SetTextColor(kMonitoringBlue);
        m_status->SetText(direct ? "监控中(自动开仓)......" : "监控中(开仓需确认)......");
        SetTimer(OPMON_TIMER_AUTOOPEN, 1000);
    }
    Invalidate();
}

void CVQWnd_OPMonitor::CheckOpportunities()
{
    CAutoOpenPosSetMgr& autoOpen = m_desk.autoOpen;
    const auto match = autoOpen.FindMatch(*m_store);
    if (!match)
        return;
    bool prepared = false;
    std::string name;
    if (match->kind == AutoOpenMatch::Kind::Spread) {
        name = match->spread.name.str();
        // The monitor stops first: the manager's notice may open the confirmation, which runs a modal loop.
        SetMonitorState(true, name);
        prepared = autoOpen.MakeSpreadContracts(match->spread);
    } else {
        const auto underlyings = m_store->GetUnderlyings();
        // A parity match names its underlying, strike and month; the full records come from the
        // store. If either is gone by now, the return below leaves monitoring on and the next tick
        // tries again.
        const auto underlying = std::ranges::find(underlyings, match->underlying, &OPUNDERLYINGINFO::code);
        const auto row = m_store->GetRow(match->underlying, match->strikeKey);
        if (underlying == underlyings.end() || !row)
            return;
        SetMonitorState(true);
        prepared = autoOpen.MakeParityContracts(*underlying, *row, match->month);
        // The name is taken from the prepared head, so it can be read only after the contracts
        // were made.
        name = autoOpen.GetOpenHead().name.str();
    }
    if (!prepared) {
        // For a spread, SetMonitorState has already put the name into the status, where it would
        // read as a prepared position.
        m_status->SetText("");
        VQMessageBox(this, Format("组合[%s]有合约缺少行情、账号或委托方式，没有开仓。", name), "自动开仓",
                     MB_OK | MB_ICONWARNING);
        return;
    }
    m_status->SetText(name);
    Invalidate();
}

}  // namespace tt::trading::optionarbitrage
