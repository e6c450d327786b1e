#pragma once

// The desk's managers, made in one order for the running program and for a test's own desk: those that live as long
// as the process, and those that live with one view over them.

#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/Module.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"

namespace tt::trading::indexarbitrage {

/// The managers that live as long as the process, in the order in which each needs the one before. A view starts and
/// stops their threads; each document opened has them forget what they held of the one before.
struct DeskProcessManagers {
    DeskProcessManagers() { settings.Load(); }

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

/// The managers that live with one view, over the process's: the positions write what changed as they go.
struct ViewManagers {
    explicit ViewManagers(const ProcessManagers& process)
        : builds(process.accounts, process.settings, LiveQuotes()),
          positions(process.accounts, process.settings, process.baskets, process.futures, LiveQuotes()),
          replacement(builds, process.subscriptions, LiveQuotes())
    {
    }

    BuildSlot builds;
    CArbSystemMgr positions;
    CReplaceStopStockMgr replacement;
};

/// What the windows of a view work with.
inline DeskServices ServicesOf(const ProcessManagers& process, ViewManagers& view)
{
    return {.accounts = process.accounts,
            .settings = process.settings,
            .futures = process.futures,
            .baskets = process.baskets,
            .subscriptions = process.subscriptions,
            .positions = view.positions,
            .builds = view.builds,
            .replacement = view.replacement,
            .quotes = LiveQuotes()};
}

}  // namespace tt::trading::indexarbitrage
