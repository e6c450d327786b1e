#pragma once

// What orders need to know from the live quotes. The calculations live in their own library, `OrderPricing`, which
// the core and the strategy engine both link; the core's callers know them here.

#include "trading/core/api/PriceModes.h"
#include "trading/orderpricing/api/OrderPrice.h"

namespace tt::trading {

using enum orderpricing::LimitState;
using orderpricing::CalcFixedOrderPrice;
using orderpricing::CalcOrderPriceByMode;
using orderpricing::GetBookQtyByMode;
using orderpricing::GetLimitState;
using orderpricing::GetTradeMarketKind;
using orderpricing::IsIndexFutureCode;
using orderpricing::LimitState;
using orderpricing::OrderPriceText;
using orderpricing::PriceChoice;
using orderpricing::PriceFromInt;
using orderpricing::PriceToInt;
using orderpricing::ShortSaleFloor;
using orderpricing::TradeMarketOfCode;

}  // namespace tt::trading
