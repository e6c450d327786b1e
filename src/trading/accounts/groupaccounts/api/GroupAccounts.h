#pragma once

#include "trading/core/api/ViewIds.h"

namespace tt::trading::groupaccounts {

/// The resource "VQKVSGroupAccounts" and its view "多账户交易".
inline constexpr int kViewId = TradingModuleIdOf("GroupAccounts");

}  // namespace tt::trading::groupaccounts
