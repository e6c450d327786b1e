#pragma once

// The orders that quote windows hand to the trading module for the securities that the user picked: "个股买入",
// "组合买入" and "多账号买入". The module is reached by name and may be absent.

#include "frameworkapi/framework/Resource.h"
#include "quotes/hub/api/Codes.h"

#include <span>

namespace tt::quotes {

inline constexpr std::string_view kTradingResource = "DEDAdiru";

/// Its commands, and the menu ids that give them.
enum BuyOrder : std::uint32_t {
    BuyOne = 0x4001011,
    BuyCombination = 0x4001013,
    BuyManyAccounts = 0x4001015,
};

/// Hands the securities to the trading module: the one of "个股买入" and "多账号买入", all of "组合买入".
inline void SendBuyOrder(BuyOrder order, std::span<const VQLPARAM_STOCKCODE> securities)
{
    if (securities.empty())
        return;
    const std::size_t count = order == BuyCombination ? securities.size() : 1;
    GetResourceData(kTradingResource, order, static_cast<std::intptr_t>(count), securities.data());
}

}  // namespace tt::quotes
