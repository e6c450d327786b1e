#pragma once

// One strategy engine: its managers, which know one another by reference, over the quotes that it reads. The process
// has one, the live engine, whose managers the view hands to its windows; a test makes an engine of its own, so that no
// two tests share one.

#include "trading/core/api/DeskQuotes.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"
#include "trading/strategy/engine/api/StrategyMgr.h"
#include "trading/strategy/engine/api/StrategyPositionBook.h"
#include "trading/strategy/engine/api/TradeSetMgr.h"

namespace tt::strategy {

struct TT_API Engine {
    /// Over the process's quotes unless told otherwise.
    explicit Engine(trading::DeskQuotes& quotes = trading::LiveQuotes());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    trading::DeskQuotes& quotes;
    // Made in this order and ended in the reverse: the strategy server's link first, as it tells the positions, then
    // the positions' workers, which trade through the accounts' managers.
    StrategyAccounts accounts;
    StrategyPositionBook positions;
    StrategyMgr strategies;
    StrategyTradeSets settings;
};

/// The process's engine, made on first use: the one that the view of the strategy desk works with.
TT_API Engine& LiveEngine();

}  // namespace tt::strategy
