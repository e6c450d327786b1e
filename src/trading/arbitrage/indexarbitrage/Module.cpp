#include "trading/arbitrage/indexarbitrage/api/Module.h"

#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"

namespace tt::trading::indexarbitrage {
namespace {

// The managers that live as long as the process. A view starts and stops their threads; each document opened has
// them forget what they held of the one before.

CVQUploadStocks& Subscriptions()
{
    static CVQUploadStocks list(LiveQuotes());
    return list;
}

CFut2StockUserInfoMgr& Accounts()
{
    static CFut2StockUserInfoMgr accounts;
    return accounts;
}

CTradeSetMgr& Settings()
{
    static CTradeSetMgr* settings = [] {
        auto* made = new CTradeSetMgr;
        made->Load();
        return made;
    }();
    return *settings;
}

CFutMgr& Futures()
{
    // Its thread lives as long as the process, like the manager.
    static CFutMgr* manager = new CFutMgr(LiveQuotes(), Subscriptions());
    return *manager;
}

CCombMgr& Baskets()
{
    static CCombMgr* manager = new CCombMgr(Accounts(), Settings(), Futures(), LiveQuotes());
    return *manager;
}

}  // namespace

ProcessManagers LiveManagers()
{
    return {.subscriptions = Subscriptions(),
            .futures = Futures(),
            .accounts = Accounts(),
            .settings = Settings(),
            .baskets = Baskets()};
}

struct LiveDesk::ViewManagers {
    BuildSlot builds{Accounts(), Settings(), LiveQuotes()};
    CArbSystemMgr positions{Accounts(), Settings(), Baskets(), Futures(), LiveQuotes()};
    CReplaceStopStockMgr replacement{builds, Subscriptions(), LiveQuotes()};
};

LiveDesk::LiveDesk()
    : m_view(std::make_unique<ViewManagers>()), m_services{.accounts = Accounts(),
                                                           .settings = Settings(),
                                                           .futures = Futures(),
                                                           .baskets = Baskets(),
                                                           .subscriptions = Subscriptions(),
                                                           .positions = m_view->positions,
                                                           .builds = m_view->builds,
                                                           .replacement = m_view->replacement,
                                                           .quotes = LiveQuotes()}
{
}

LiveDesk::~LiveDesk() = default;

}  // namespace tt::trading::indexarbitrage
