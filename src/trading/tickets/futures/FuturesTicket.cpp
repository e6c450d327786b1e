/*
 * Registers the futures ticket as a plugin and joins its parts: the resource reads the settings
 * and offers the view, the view links the settings pages to the ticket window, and the window
 * holds the order side and six pages. The window also subscribes to the quotes of the index
 * futures contracts, on creation and again whenever the feed reports a reload, and ends that
 * subscription when it is destroyed.
 */
#include "trading/tickets/futures/api/FuturesTicket.h"

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Plugin.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/SettingsPages.h"
#include "trading/tickets/futures/FundPages.h"
#include "trading/tickets/futures/Lists.h"
#include "trading/tickets/futures/Settings.h"
#include "trading/tickets/futures/SingleTrade.h"

namespace tt::trading::futures {
namespace {

constexpr const char* kCaption = "快速交易(期货账户)";

class CVQView_FuturesTicket : public TicketView<CVQWnd_FuturesTicket, ACCT_TYPE_FUTURES> {
public:
    CVQView_FuturesTicket() : TicketView({LOG_FROM_FUTURES_TICKET, "股指期货交易", "922600620004"}) {}

private:
    int OnCreate() override
    {
        GetFuturesTicketSetMgr().Init(this);
        Ticket().onSettings = [this] { ActivePropertyPage(); };
        return TicketView::OnCreate();
    }

    bool OnSetPropertyInfo(PropertyPages& pages) override
    {
        return OfferSettingsPages(GetFuturesTicketSetMgr(), pages);
    }

    void OnChangePropertyItemInfo(const PropertyChange& change) override
    {
        SaveSettingsEdit(GetFuturesTicketSetMgr(), change);
        // After the save, so that the lists filter by the new values.
        Ticket().ReloadLists();
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command != quotes::DATA_NOTIFY_RELOAD)
            return TicketView::OnVQProcessor(command, argument);
        Ticket().ReUpLoadStock();
        // The reload notice is consumed here; all other commands go on to the base class.
        return true;
    }
};

class CVQResource_FuturesTicket : public TicketResource<CVQView_FuturesTicket, kViewId> {
public:
    void OnOpenUserDocument() override
    {
        GetFuturesTicketSetMgr().ReadSettings();
        OfferTicketView<CVQView_FuturesTicket>(kViewId, "股指期货", "股指期货交易", {1000, 330});
    }
};

}  // namespace

CVQWnd_FuturesTicket::CVQWnd_FuturesTicket() : TicketWindow(ACCT_TYPE_FUTURES, PAGE_CANCEL)
{
    m_pages.AddPage<FuturesCancelList>(PAGE_CANCEL, " 撤 单 ");
    m_pages.AddPage<FuturesPositionList>(PAGE_POSITIONS, "持仓");
    m_pages.AddPage<FuturesFillList>(PAGE_DEALS, "成交");
    m_pages.AddPage<FuturesOrderList>(PAGE_ORDERS, "委托");
    m_pages.AddPage<FuturesFundsPage>(PAGE_FUNDS, "资金");
    m_pages.AddPage<CVQWnd_Settle>(PAGE_SETTLEMENT, "结算单");
}

int CVQWnd_FuturesTicket::OnCreate()
{
    const int created = TicketWindow::OnCreate();
    ReUpLoadStock();
    return created;
}

OwnedWnd<OrderSide> CVQWnd_FuturesTicket::MakeOrderWindow()
{
    auto side = MakeWnd<CVQWnd_TradeInfo>(m_account);
    // Looks up the window's handler when it is called instead of copying it now, so a handler that
    // the view assigns later still takes effect.
    side->onSettings = [this] { onSettings(); };
    return side;
}

long CVQWnd_FuturesTicket::ReUpLoadStock()
{
    std::vector<SecurityKey> contracts;
    for (const std::string& code : IndexFuturesContracts())
        contracts.push_back({"CF", code});
    // With no contracts nothing is sent, and a former subscription and its m_served stay as they
    // are.
    if (contracts.empty())
        return -1;
    // Sent anew each time: the feed passes over a connection that already serves the markets of the last answer, and
    // the list of today's contracts may have changed since.
    m_served = quotes::SubscribeQuotes(contracts, m_subscriber, 0);
    return static_cast<long>(m_served);
}

void CVQWnd_FuturesTicket::OnDestroy()
{
    // The feed keeps pushing a subscription until it is replaced or ended, also for a window that is gone.
    if (std::exchange(m_served, 0) != 0)
        quotes::SubscribeQuotes({}, m_subscriber, 0);
    TicketWindow::OnDestroy();
}

void CVQWnd_FuturesTicket::ReloadLists()
{
    // The pages whose rows depend on the local-orders settings. The position list has no such
    // filter and is left out.
    for (const int page : {PAGE_CANCEL, PAGE_ORDERS, PAGE_DEALS}) {
        if (CVQWnd* list = m_pages.Page(page))
            list->SendMessage(WM_TRADE_NOTIFY, ACCTNOTIFY_WPARAM, 0);
    }
}

}  // namespace tt::trading::futures

TT_CONVENTION_PLUGIN(tt::trading::futures::kViewId, "FuturesTicket", tt::trading::futures::kCaption,
                     tt::trading::futures::CVQResource_FuturesTicket)
