#pragma once

#include "support/ui/UiTest.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/Module.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"

#include <memory>

namespace tt::trading::indexarbitrage {

/// A desk of the test's own: the managers that the view takes from the process and those that live with it, made for
/// one test, so that no test sees what another left in them.
struct TestDesk {
    TestDesk() { settings.Load(); }

    CVQUploadStocks subscriptions{LiveQuotes()};
    CFut2StockUserInfoMgr accounts;
    CTradeSetMgr settings;
    CFutMgr futures{LiveQuotes(), subscriptions};
    CCombMgr baskets{accounts, settings, futures, LiveQuotes()};
    BuildSlot builds{accounts, settings, LiveQuotes()};
    std::unique_ptr<CArbSystemMgr> positions = NewPositions();
    CReplaceStopStockMgr replacement{builds, subscriptions, LiveQuotes()};

    /// The managers as the view hands them to its windows.
    DeskServices Services()
    {
        return {.accounts = accounts,
                .settings = settings,
                .futures = futures,
                .baskets = baskets,
                .subscriptions = subscriptions,
                .positions = *positions,
                .builds = builds,
                .replacement = replacement,
                .quotes = LiveQuotes()};
    }
    CArbSystemMgr& Positions() { return *positions; }
    CArbBuildInfo& Build() { return builds.Order(); }

    /// The positions as a new run finds them: the former write what changed and go.
    CArbSystemMgr& RestartPositions()
    {
        positions.reset();
        positions = NewPositions();
        return *positions;
    }

    /// Takes the accounts of every leg and the futures families, as the desk does when it opens.
    void Open(test::UiDriver& ui)
    {
        accounts.Init(&ui.Host(), LEG_STOCK | LEG_FUTURES | LEG_CREDIT);
        accounts.InitUserInfo();
        futures.InitFamilies();
        futures.Refresh();
        ui.Pump();
    }

private:
    std::unique_ptr<CArbSystemMgr> NewPositions()
    {
        return std::make_unique<CArbSystemMgr>(accounts, settings, baskets, futures, LiveQuotes());
    }
};

}  // namespace tt::trading::indexarbitrage
