#include "trading/arbitrage/indexarbitrage/api/Module.h"

#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/core/api/ProcessDesk.h"

namespace tt::trading::indexarbitrage {
namespace {

/// The managers that live as long as the process, in the order of their making. A view starts and stops their
/// threads; each document opened has them forget what they held of the one before.
struct LiveProcess {
    LiveProcess() { settings.Load(); }

    CVQUploadStocks subscriptions{LiveQuotes()};
    CFut2StockUserInfoMgr accounts;
    CTradeSetMgr settings;
    CFutMgr futures{LiveQuotes(), subscriptions};
    CCombMgr baskets{accounts, settings, futures, LiveQuotes()};

    ProcessManagers Managers()
    {
        return {.subscriptions = subscriptions,
                .futures = futures,
                .accounts = accounts,
                .settings = settings,
                .baskets = baskets};
    }
};

}  // namespace

ProcessManagers LiveManagers()
{
    return ProcessDesk<LiveProcess>().Managers();
}

struct LiveDesk::ViewManagers {
    explicit ViewManagers(const ProcessManagers& live)
        : builds(live.accounts, live.settings, LiveQuotes()),
          positions(live.accounts, live.settings, live.baskets, live.futures, LiveQuotes()),
          replacement(builds, live.subscriptions, LiveQuotes())
    {
    }

    BuildSlot builds;
    CArbSystemMgr positions;
    CReplaceStopStockMgr replacement;
};

LiveDesk::LiveDesk() : LiveDesk(LiveManagers()) {}

LiveDesk::LiveDesk(const ProcessManagers& live)
    : m_view(std::make_unique<ViewManagers>(live)), m_services{.accounts = live.accounts,
                                                               .settings = live.settings,
                                                               .futures = live.futures,
                                                               .baskets = live.baskets,
                                                               .subscriptions = live.subscriptions,
                                                               .positions = m_view->positions,
                                                               .builds = m_view->builds,
                                                               .replacement = m_view->replacement,
                                                               .quotes = LiveQuotes()}
{
}

LiveDesk::~LiveDesk() = default;

}  // namespace tt::trading::indexarbitrage
