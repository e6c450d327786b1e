#pragma once

#include "trading/core/api/ViewIds.h"

#include <cstdint>

namespace tt::trading::basketorders {

/// The resource "BasketOrders" and its view "组合交易".
inline constexpr int kViewId = TradingModuleIdOf("BasketOrders");

/// The resource's command that opens one more view, "组合交易1" to "组合交易3", as the view's "  +  " does.
inline constexpr std::uint32_t RESCMD_BASKET_OPEN = 6003;
/// The ids of those further views.
inline constexpr int kFirstFurtherViewId = 60001, kLastFurtherViewId = 60003;

}  // namespace tt::trading::basketorders
