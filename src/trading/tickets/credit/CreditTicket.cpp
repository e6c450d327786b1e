/*
 * Assembles the margin account's ticket from a dock view, a set of pages and an order window. The
 * plug-in macro at the end names the resource class, which loads the view and, when a user's
 * document opens, resets the shared order choice and registers the module. The ticket window adds
 * its pages when constructed and gets its order window from a factory function.
 */
#include "trading/tickets/credit/api/CreditTicket.h"

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/tickets/credit/BuySale.h"
#include "trading/tickets/credit/api/CreditPages.h"

namespace tt::trading::credit {
namespace {

constexpr const char* kTitle = "信用账户快速交易";

using CVQView_CreditTicket = TicketView<CVQWnd_CreditTicket, ACCT_TYPE_CREDIT>;

class CVQResource_CreditTicket : public TicketResource<CVQView_CreditTicket, kViewId> {
public:
    void OnInitResource() override
    {
        LoadDockView(
            {.id = kViewId, .title = kTitle, .viewClass = RuntimeClassOf<CVQView_CreditTicket>(), .size = {1100, 338}});
        HearLinkEvents<CVQView_CreditTicket>(kViewId);
    }

    void OnOpenUserDocument() override
    {
        // The choice to skip confirmation is one variable for all tickets of the plug-in and
        // outlives their windows; without this reset an earlier choice would carry over.
        ForgetOrderChoices();
        tradechannel::RegisterModule(kViewId, kTitle);
    }
};

}  // namespace

CVQWnd_CreditTicket::CVQWnd_CreditTicket() : TicketWindow(ACCT_TYPE_CREDIT, PAGE_POSITIONS)
{
    m_pages.AddStockOrderPages(
        {.cancel = "撤单(F3)", .positions = "持仓(F5)", .deals = "成交(F4)", .orders = "委托(F6)"});
    m_pages.AddPage<CVQWnd_FundInfo>(PAGE_ASSETS, "资产负债");
    m_pages.AddPage<CVQList_FinancingInfo>(PAGE_FINANCING, "融资合约");
    m_pages.AddPage<CVQList_LiabilitiesInfo>(PAGE_LENDING, "融券合约");
    m_pages.AddPage<CVQList_ObjectCoupon>(PAGE_ELIGIBLE, "标的券");
    m_pages.AddPage<CVQList_HisMade>(PAGE_HISTORY, "历史成交(F7)");
}

OwnedWnd<OrderSide> CVQWnd_CreditTicket::MakeOrderWindow()
{
    return MakeCreditOrderWindow(m_account);
}

// Callers get the window as an OrderSide and need not know its class. The use decides whether it
// shows debts and keeps its own confirmation choice.
OwnedWnd<OrderSide> MakeCreditOrderWindow(TicketAccount& account, CreditOrderWindowUse use)
{
    return MakeWnd<CreditOrderWindow>(account, use);
}

}  // namespace tt::trading::credit

TT_CONVENTION_PLUGIN(tt::trading::credit::kViewId, "CreditTicket", "快速交易(信用账户)",
                     tt::trading::credit::CVQResource_CreditTicket)
