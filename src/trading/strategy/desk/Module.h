#pragma once

// The engine's managers that the desk's windows and dialogs work with.

#include "trading/core/api/DeskQuotes.h"

namespace tt::strategy {

struct Engine;
class StrategyMgr;
class StrategyPositionBook;
class StrategyAccounts;
class StrategyTradeSets;

namespace desk {

/// The view makes it once, over the process's engine, and hands it to every window it makes; a test makes it over an
/// engine of its own.
struct DeskServices {
    StrategyMgr& strategies;  ///< the strategy server's link, its strategies, messages and notices
    StrategyPositionBook& positions;
    StrategyAccounts& accounts;   ///< the credit accounts, the current one's queries, and the strategy server's address
    StrategyTradeSets& settings;  ///< how the last opening and the last close ordered
    trading::DeskQuotes& quotes;  ///< the legs' quotes and books
};

/// The desk's services over the managers and quotes of `engine`.
DeskServices ServicesOf(Engine& engine);
/// The desk's services over the process's engine (`LiveEngine()`): only the plug-in and view files call it.
DeskServices LiveServices();

}  // namespace desk
}  // namespace tt::strategy
