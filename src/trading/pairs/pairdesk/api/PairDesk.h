#pragma once

#include "trading/core/api/ViewIds.h"

namespace tt::trading::pairs {

/// The resource "PairDesk" and its view "期现配对交易".
inline constexpr int kViewId = TradingModuleIdOf("PairDesk");

}  // namespace tt::trading::pairs
