/*
 * Registers the stock ticket as a plug-in and opens its views. The resource offers the first view
 * when it is initialised and a further one on command 6002; the window's constructor sets up the
 * pages, and MakeOrderWindow supplies the order side. Opening a user's document resets the order
 * options, which all order windows share.
 */
#include "trading/tickets/stock/api/StockTicket.h"

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/tickets/stock/BuySale.h"

namespace tt::trading::stock {
namespace {

constexpr const char* kCaption = "快速交易(证券账户)";
constexpr int kFirstExtraViewId = 40001;

class CVQView_StockTicket : public TicketView<CVQWnd_StockTicket, ACCT_TYPE_STOCK> {
public:
    CVQView_StockTicket() : TicketView({LOG_FROM_STOCK_TICKET, "证券交易", "922600620002"}) {}
};

/// The first view, or a further one: each hears the logins.
void OfferView(int id)
{
    // Further views share title, class and size with the first, but are not listed.
    LoadDockView({.id = id,
                  .title = "证券交易",
                  .viewClass = RuntimeClassOf<CVQView_StockTicket>(),
                  .size = {1060, 338},
                  .listed = id == kViewId});
    HearLinkEvents<CVQView_StockTicket>(id);
}

class CVQResource_StockTicket : public TicketResource<CVQView_StockTicket, kViewId> {
public:
    void OnInitResource() override { OfferView(kViewId); }
    void OnOpenUserDocument() override
    {
        ForgetOrderChoices();
        tradechannel::RegisterModule(kViewId, kCaption);
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        if (command.id != RESCMD_TICKET_6002)
            return TicketResource::ResourceData(command);
        OpenAnotherView();
        return 0;
    }

private:
    void OpenAnotherView()
    {
        // The first view's id is used again if that view is not found; otherwise the ids run
        // 40001, 40002 and so on, and none of these is given twice by this resource.
        const int id = FindVQView(kViewId) ? m_nextViewId++ : kViewId;
        // The view has to be offered under its id before it can be activated by that id.
        OfferView(id);
        ActiveVQView(id);
    }

    int m_nextViewId = kFirstExtraViewId;
};

}  // namespace

CVQWnd_StockTicket::CVQWnd_StockTicket() : TicketWindow(ACCT_TYPE_STOCK, PAGE_CANCEL)
{
    m_pages.AddStockOrderPages(
        {.cancel = "撤单(F3)", .positions = "资金持仓(F5)", .deals = "成交(F4)", .orders = "委托(F6)"});
    m_pages.AddPage<CVQList_HisMade>(PAGE_HISTORY, "历史成交(F7)");
}

OwnedWnd<OrderSide> CVQWnd_StockTicket::MakeOrderWindow()
{
    return MakeWnd<StockOrderWindow>(m_account);
}

}  // namespace tt::trading::stock

TT_CONVENTION_PLUGIN(tt::trading::stock::kViewId, "StockTicket", tt::trading::stock::kCaption,
                     tt::trading::stock::CVQResource_StockTicket)
