// "组合交易": the baskets, the members of the chosen one as they would be ordered, and the combination orders sent.

#include "trading/baskets/basketorders/api/BasketOrders.h"

#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/baskets/basketorders/DetailTabs.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/OrderCentre.h"
#include "trading/baskets/basketorders/OrderWindow.h"
#include "trading/baskets/basketorders/SideBar.h"
#include "trading/baskets/basketorders/TradePane.h"
#include "trading/core/api/DeskResource.h"

namespace tt::trading::basketorders {
namespace {

constexpr const char* kCaption = "组合交易";
/// Posted by the orders' worker: their records have changed.
constexpr UINT WM_BASKET_ORDERS_CHANGED = 0x80E;
/// Posted to itself once the view is made: the panes are docked again at the size that it then has.
constexpr UINT WM_BASKET_VIEW_LAYOUT = 0x6101;
constexpr std::string_view kTooManyViews = "最多只能开4个组合交易窗口！";
constexpr CSize kViewSize{1400, 700};

/// Opens one more view, "组合交易1" to "组合交易3"; four views in all.
void OpenFurtherView();

/// It hears the logins of every account type, as "组合交易" does.
class CVQView_BasketOrders : public LinkEventView<CVQView, kEveryAccountType> {
private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        BasketHub& hub = m_desk.hub;
        hub.Init(this);
        hub.accounts.RegObserver(GetSafeHwnd());
        const HWND self = GetSafeHwnd();
        hub.orders.SetListener(
            this, [self](std::vector<COMBORDERINFO>) { tt::PostMessage(self, WM_BASKET_ORDERS_CHANGED, 0, 0); });
        m_baskets->CreateDocked("组合列表", *this, 1);
        m_trade->CreateDocked("组合交易", *this, 2);
        m_orders->CreateDocked("已执行组合单", *this, 3);
        m_details->CreateDocked("组合明细", *this, 4);
        DockPanes();
        tt::PostMessage(self, WM_BASKET_VIEW_LAYOUT, 0, 0);
        m_baskets->onFolded = [this] { DockPanes(); };
        m_orders->OnChosen([this](std::int64_t orderId) { m_details->ShowOrder(orderId); });
        m_orders->OnReorder([this](const COMBORDERINFO& record) {
            const char state = record.head.state;
            if (state != COMB_STATE_OPENING && state != COMB_STATE_ADJUSTING && state != COMB_STATE_CLOSING)
                VQMessageBox(this, "组合已完成！", "提示", MB_ICONINFORMATION);
            else if (OpenReorderWindow(this, m_desk, record.head.orderId))
                ShowOrder(record.head.orderId);
        });
        // The same refusals as the details' own "组合平仓", on the order just chosen.
        m_orders->OnCloseOrder([this](const COMBORDERINFO& record) {
            m_details->ShowOrder(record.head.orderId);
            m_details->CloseOrder();
        });
        m_trade->onAccountChosen = [this] { ShowOrders(); };
        m_trade->onOrderSent = [this](std::int64_t orderId) { ShowOrder(orderId); };
        m_details->onCloseOrder = [this](std::int64_t orderId) {
            if (OpenCloseWindow(this, m_desk, orderId))
                ShowOrder(orderId);
        };
        m_details->onCloseHeld = [this](const baskets::VQCOMBHEAD& basket) { m_trade->SellHeld(basket); };
        m_baskets->List().onChosen = [this](const baskets::VQCOMBHEAD& head) { m_trade->Choose(head); };
        m_trade->onBasketChosen = [this](const baskets::VQCOMBHEAD& head) { m_baskets->List().SelectBasket(head.id); };
        m_desk.baskets.RegObserver(self);
        return 0;
    }

    /// The order centre under the trade window and the details under that, across the whole view, so that a narrow
    /// view still shows the orders' columns up to their batch numbers; the side bar beside the trade window alone, at
    /// its own width (or folded to a column), which shows its baskets' names and figures whole.
    void DockPanes()
    {
        DockVQWnd(*m_orders, m_trade.get(), DockSide::Bottom, 0.55f);
        DockVQWnd(*m_details, m_orders.get(), DockSide::Bottom, 0.5f);
        DockVQWnd(*m_baskets, m_trade.get(), DockSide::Left, SideRatio());
    }

    /// The side bar's width as a share of the view's, which the user may then drag.
    float SideRatio() const
    {
        const int width = GetClientRect().Width() > 0 ? GetClientRect().Width() : kViewSize.cx;
        const int side = m_baskets->IsFolded() ? CVQWnd_CombBuildAndDisplayMgr::kFoldedWidth
                                               : CVQWnd_CombBuildAndDisplayMgr::kOpenWidth;
        return std::min(static_cast<float>(side) / static_cast<float>(width), 0.5f);
    }

    /// A view fitted to the screen after it was made keeps the side bar at its own width.
    void OnSize(CSize size) override
    {
        CVQView::OnSize(size);
        if (std::exchange(m_dockedWidth, size.cx) != size.cx)
            DockPanes();
    }

    void OnDestroy() override
    {
        m_desk.hub.orders.SetListener(this, {});
        m_desk.hub.ViewShown(this, false);
        m_desk.baskets.UnRegObserver(GetSafeHwnd());
        CVQView::OnDestroy();
    }

    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        m_desk.hub.ViewShown(this, shown);
        if (!shown)
            return;
        if (!std::exchange(m_accountsLoaded, true)) {
            m_desk.hub.accounts.InitUserInfo();
            m_desk.hub.AccountsChanged();
        }
        m_baskets->List().Reload();
        m_trade->ReloadBaskets();
        m_trade->ReloadAccounts();
        ShowOrders();
    }

    /// The views share one current account: each click or key in a view makes its own account current first, so that
    /// what the user does there goes to the account that its bar shows.
    bool PreTranslateMessage(MSG& message) override
    {
        constexpr UINT kUserInput[] = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_KEYDOWN};
        if (std::ranges::find(kUserInput, message.message) != std::end(kUserInput))
            m_trade->TakeOwnAccount();
        return CVQView::PreTranslateMessage(message);
    }

    void ShowOrders()
    {
        // Told for all views at once: each shows its own account's orders.
        m_trade->TakeOwnAccount();
        const ACCTINFO* account = m_desk.hub.CurrentAccount();
        m_orders->Show(account ? m_desk.hub.orders.AccountOrders(account->szAcctNo.view())
                               : std::vector<COMBORDERINFO>{});
        m_details->Refresh();
    }

    /// The others first: this one handles the message that closes them.
    void CloseEveryView()
    {
        static_assert(kLastFurtherViewId - kFirstFurtherViewId == 2);
        constexpr int kViews[] = {kViewId, kFirstFurtherViewId, kFirstFurtherViewId + 1, kLastFurtherViewId};
        for (const int id : kViews)
            if (CVQView* view = FindVQView(id); view && view != this)
                DestoryVQView(*view);
        DestoryVQView(*this);
    }

    /// The orders again, with this one chosen: what was just sent, re-ordered or closed is what the details show.
    void ShowOrder(std::int64_t orderId)
    {
        ShowOrders();
        m_orders->SelectOrder(orderId);
    }

    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override
    {
        m_desk.hub.accounts.OnLinkEvent(event, reinterpret_cast<LPARAM>(&link));
        m_desk.hub.AccountsChanged();
        // Without a stock or credit account there is nothing to trade in any basket view.
        if (event != LINK_EVENT_LOGIN && !m_desk.hub.accounts.IsExistAcct()) {
            CloseEveryView();
            return;
        }
        m_trade->ReloadAccounts();
        ShowOrders();
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_BASKET_ORDERS_CHANGED: ShowOrders(); return 1;
        case WM_BASKET_VIEW_LAYOUT: DockPanes(); return 0;
        case WM_TRADE_NOTIFY:
            if (wParam == baskets::COMB_NOTIFY) {
                m_baskets->List().Reload();
                m_trade->ReloadBaskets();
            }
            return CVQView::OnMessage(message, wParam, lParam);
        default: return CVQView::OnMessage(message, wParam, lParam);
        }
    }

    // With the resource, the one place where the desk reaches the process's hub and baskets; its windows take them
    // from here.
    DeskServices m_desk = LiveServices();
    OwnedWnd<CVQWnd_CombBuildAndDisplayMgr> m_baskets = MakeWnd<CVQWnd_CombBuildAndDisplayMgr>(m_desk);
    OwnedWnd<CVQWnd_CombTradeMgr> m_trade = MakeWnd<CVQWnd_CombTradeMgr>(m_desk);
    OwnedWnd<CVQWnd_CombOrderMgr> m_orders = MakeWnd<CVQWnd_CombOrderMgr>(m_desk);
    OwnedWnd<BasketDetailTabs> m_details = MakeWnd<BasketDetailTabs>(m_desk);
    bool m_accountsLoaded = false;
    int m_dockedWidth = 0;
};

class CVQResource_BasketOrders : public DeskResource {
public:
    CVQResource_BasketOrders()
        : DeskResource(FloatingView<CVQView_BasketOrders>(kViewId, kCaption, kViewSize), kCaption,
                       {.logSource = LOG_FROM_BASKET_ORDERS, .logName = "组合交易"})
    {
    }

    // The hub that every view shares lets go of the user's orders and accounts: the next document starts from its
    // own files.
    void OnCloseUserDocument() override { LiveServices().hub.Release(); }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        if (command.id == RESCMD_BASKET_OPEN)
            OpenFurtherView();
        return -1;
    }
};

void OpenFurtherView()
{
    if (!FindVQView(kViewId)) {
        ActiveVQView(kViewId);
        return;
    }
    // A closed further view leaves its id free again.
    int free = 0;
    for (int id = kFirstFurtherViewId; id <= kLastFurtherViewId && free == 0; ++id)
        if (!FindVQView(id))
            free = id;
    if (free == 0) {
        VQMessageBox(nullptr, kTooManyViews, "新开窗口", MB_OK);
        return;
    }
    LoadDockView({.id = free,
                  .title = Format("%s%d", kCaption, free - kFirstFurtherViewId + 1),
                  .viewClass = RuntimeClassOf<CVQView_BasketOrders>(),
                  .size = kViewSize,
                  .listed = false});
    ActiveVQView(free);
}

}  // namespace
}  // namespace tt::trading::basketorders

TT_CONVENTION_PLUGIN(tt::trading::basketorders::kViewId, "BasketOrders", tt::trading::basketorders::kCaption,
                     tt::trading::basketorders::CVQResource_BasketOrders)
