#pragma once

#include "trading/core/api/ViewIds.h"

namespace tt::trading::etfdesk {

/// The resource "EtfDesk" and its view "ETF自助交易".
inline constexpr int kViewId = TradingModuleIdOf("EtfDesk");

}  // namespace tt::trading::etfdesk
