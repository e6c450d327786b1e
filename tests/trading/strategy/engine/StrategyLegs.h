#pragma once

// The legs that the strategy engine's tests open positions with.

#include "trading/strategy/engine/api/StrategyRecords.h"

#include <string_view>

namespace tt::strategy {

/// A buy of `quantity` shares of a Shanghai security at `price` (in ten-thousandths).
inline STRATEGYLEG BuyLeg(std::string_view code, int quantity = 100, int price = 100000)
{
    STRATEGYLEG leg;
    leg.code = code;
    leg.market = "SH";
    leg.side = SIDE_BUY;
    leg.targetQty = leg.orderQty = quantity;
    leg.orderPrice = price;
    return leg;
}

}  // namespace tt::strategy
