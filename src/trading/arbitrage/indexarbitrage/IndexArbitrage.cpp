// "期现套利": index futures against stock baskets, for a stock or credit account and a futures account.

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Requests.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/MainView.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/core/api/DeskResource.h"

namespace tt::trading::indexarbitrage {
namespace {

/// The panes: their titles, and where each docks against one made before it.
struct PaneLayout {
    // Counts from 1; the pane and its maker are both found at id - 1.
    int id;
    std::string_view title;
    int nextTo;  ///< 0 for the first
    DockSide side;
    float ratio;
};
// The order is binding: OnCreate docks while it goes down the table, so nextTo must name a pane
// from a line above.
constexpr PaneLayout kPanes[] = {
    {PANE_COMB_DETAIL, "组合明细", 0, DockSide::Floating, 0},
    {PANE_COMB_HEAD, "组合头信息", PANE_COMB_DETAIL, DockSide::Right, 0.35f},
    {PANE_HQ_MONITOR, "行情走势", PANE_COMB_HEAD, DockSide::Bottom, 0.6f},
    {PANE_FUT_INFO, "期货信息", PANE_HQ_MONITOR, DockSide::Top, 0.65f},
    {PANE_ARB_HEAD, "套利头信息", PANE_COMB_DETAIL, DockSide::Bottom, 0.6f},
    {PANE_CLOSE_POS, "平仓功能界面", PANE_ARB_HEAD, DockSide::Left, 0.3f},
    {PANE_ARB_DETAIL, "套利明细", PANE_ARB_HEAD, DockSide::Bottom, 0.6f},
};

std::array<PaneMaker, kPaneCount>& Makers()
{
    // Made at the first call, so a maker can be registered before any view exists and whatever the
    // order of static initialization.
    static std::array<PaneMaker, kPaneCount> makers;
    return makers;
}

}  // namespace

CVQView_IndexArbitrage::CVQView_IndexArbitrage() = default;
CVQView_IndexArbitrage::~CVQView_IndexArbitrage() = default;

void CVQWnd_ArbPane::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, kPaneBackground);
    dc.SetTextColor(0x404040);
    dc.DrawText(m_title, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// An id outside 1 to kPaneCount is ignored, and a later maker replaces the earlier one. OnCreate
// reads the makers, so one set afterwards takes effect with the next view.
void SetPaneMaker(int id, PaneMaker maker)
{
    if (id >= 1 && id <= kPaneCount)
        Makers()[id - 1] = std::move(maker);
}

// Null for an id out of range and for a pane that has not been created or has been let go.
CVQWnd* CVQView_IndexArbitrage::Pane(int id) const
{
    return id >= 1 && id <= kPaneCount ? m_panes[id - 1].get() : nullptr;
}

bool CVQView_IndexArbitrage::ShowCancellableTab()
{
    return onShowCancellable && onShowCancellable();
}

// The desk comes first, because the accounts, the threads and the pane makers all work with its
// services. The positions are not read here but at the first showing of the window.
int CVQView_IndexArbitrage::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    m_desk = std::make_unique<LiveDesk>();
    const DeskServices& desk = m_desk->Services();
    desk.accounts.Init(this, LEG_STOCK | LEG_FUTURES | LEG_CREDIT);
    desk.futures.Init();
    desk.baskets.StartThread();
    for (const PaneLayout& layout : kPanes) {
        OwnedWnd<CVQWnd>& pane = m_panes[layout.id - 1];
        const PaneMaker& maker = Makers()[layout.id - 1];
        // The unique pointer to the derived pane is released into one of the base type, which
        // takes over the ownership.
        pane = maker ? maker(desk) : OwnedWnd<CVQWnd>(MakeWnd<CVQWnd_ArbPane>(std::string(layout.title)).release());
        pane->CreateDocked(layout.title, *this, layout.id);
        if (layout.nextTo != 0)
            DockVQWnd(*pane, m_panes[layout.nextTo - 1].get(), layout.side, layout.ratio);
    }
    m_panes[PANE_FUT_INFO - 1]->SetDockSize(-1, 165);
    m_panes[PANE_CLOSE_POS - 1]->SetDockSize(200, -1);
    return 0;
}

// Runs in the reverse sense of OnCreate: desk, threads, panes, and the base window last.
void CVQView_IndexArbitrage::OnDestroy()
{
    // The positions write what changed as they are let go. The process's managers stay with their data; their threads
    // end with the view, before the plug-in can be unloaded.
    m_desk.reset();
    const ProcessManagers live = LiveManagers();
    live.baskets.StopThread();
    live.futures.StopThread();
    // The panes go from the highest id to the lowest.
    for (auto pane = m_panes.rbegin(); pane != m_panes.rend(); ++pane)
        pane->reset();
    CVQView::OnDestroy();
}

void CVQView_IndexArbitrage::OnShowWindow(bool shown)
{
    CVQView::OnShowWindow(shown);
    if (!shown)
        return;
    // The exchange clears the flag as it reads it, so this branch runs once for a view. The
    // accounts are filled before the positions start.
    if (std::exchange(m_firstShow, false)) {
        m_desk->Services().accounts.InitUserInfo();
        m_desk->Services().positions.Init();
        return;
    }
    // On later showings the current basket is selected again by its own keys; without a current
    // basket nothing happens.
    CCombMgr& baskets = m_desk->Services().baskets;
    if (const auto current = baskets.GetCurComb())
        baskets.SelectComb(current->key1, current->key2);
}

// Keeps the accounts in step with logins and logouts, one event at a time under the link lock. It
// goes to the process's managers, not to m_desk, so it does not depend on the desk being there.
void CVQView_IndexArbitrage::OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link)
{
    const std::scoped_lock lock(m_linkLock);
    CFut2StockUserInfoMgr& accounts = LiveManagers().accounts;
    if (event == LINK_EVENT_LOGIN) {
        accounts.AddUserInfo(link);
        return;
    }
    if (event != LINK_EVENT_LOGOUT && event != LINK_EVENT_REMOVED)
        return;
    // The account is taken out before the counting, so that the counts are of those that remain.
    accounts.DelUserInfo(link);
    // Stock and credit accounts count as one side. With one of each and a futures account, losing
    // the credit account leaves the view open; losing the futures account closes it.
    const std::size_t stocks =
        accounts.GetAcctInfoByType(LEG_STOCK).size() + accounts.GetAcctInfoByType(LEG_CREDIT).size();
    const std::size_t futures = accounts.GetAcctInfoByType(LEG_FUTURES).size();
    // The screen needs both sides.
    if (!accounts.IsExistAcct() || stocks == 0 || futures == 0)
        DestoryVQView(*this);
}

bool CVQView_IndexArbitrage::OnVQProcessor(UINT command, CommandValue argument)
{
    // After a reload of the quotes the kept list is sent again as a whole, so the rows go on
    // getting prices.
    if (command == quotes::DATA_NOTIFY_RELOAD) {
        LiveManagers().subscriptions.Resubscribe();
        return false;
    }
    return CVQView::OnVQProcessor(command, argument);
}

/// The resource: it offers the view and serves no command.
class CVQResource_IndexArbitrage : public DeskResource {
public:
    CVQResource_IndexArbitrage()
        : DeskResource(FloatingView<CVQView_IndexArbitrage>(kViewId, "期现套利  ", {1400, 760}), kCaption,
                       {.logSource = LOG_FROM_INDEX_ARBITRAGE, .logName = "期现套利"})
    {
    }

    // The base class opens the document last, when nothing of the one before is left in these
    // managers.
    void OnOpenUserDocument() override
    {
        // The managers live as long as the process; what they hold of the document before is not this one's.
        const ProcessManagers live = LiveManagers();
        // The futures come before the subscriptions: their worker adds contracts to that list, and
        // Forget stops it first. The other way round, a cycle in between could put old entries
        // back.
        live.futures.Forget();
        live.baskets.Forget();
        live.subscriptions.Forget();
        live.settings.Load();
        live.accounts.SetStockAccountType(LEG_STOCK);
        DeskResource::OnOpenUserDocument();
    }
};

}  // namespace tt::trading::indexarbitrage

TT_CONVENTION_PLUGIN(tt::trading::indexarbitrage::kViewId, "IndexArbitrage", "期现套利",
                     tt::trading::indexarbitrage::CVQResource_IndexArbitrage)
