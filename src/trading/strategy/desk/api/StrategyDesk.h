#pragma once

#include "trading/core/api/ViewIds.h"

namespace tt::strategy::desk {

/// The resource "StrategyDesk" and its view "策略交易".
inline constexpr int kViewId = trading::TradingModuleIdOf("StrategyDesk");

}  // namespace tt::strategy::desk
