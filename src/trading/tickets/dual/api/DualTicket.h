/*
 * Derives the module's view id from its name at compile time.
 */
#pragma once

#include "trading/core/api/ViewIds.h"

namespace tt::trading::dual {

inline constexpr int kViewId = TradingModuleIdOf("DualTicket");

}  // namespace tt::trading::dual
