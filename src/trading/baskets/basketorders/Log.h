#pragma once

#include "trading/core/api/TradeTexts.h"

#include <cstdint>
#include <string_view>

namespace tt::trading::basketorders {

/// Writes a line to the system log under the plug-in's name, with the order group it concerns.
void LogBasket(std::string_view text, std::string_view orderGroup, bool failure = false);
/// The same for a line that is only kept in the log, never shown: the counts that every refresh reports.
void KeepBasketNote(std::string_view text, std::string_view orderGroup);

/// A use of one of the module's functions ("功能点"), as the usage statistics count it.
struct BasketUsagePoint {
    std::string_view name;
    std::string_view id;
    std::uint32_t source = LOG_FROM_BASKET_ORDERS;
};
inline constexpr BasketUsagePoint kUsageBuy{"组合买入", "922600610002"}, kUsageSell{"组合卖出", "922600610003"},
    kUsageClose{"组合平仓", "922600610004"}, kUsageSwitchAccount{"切换账户", "922600610005"},
    kUsageChase{"组合追单补单", "922600610007"}, kUsageReorder{"组合补单", "922600610008"},
    kUsageCancelReorder{"组合撤单补单", "922600610009"}, kUsageReplace{"替代停牌", "922600640008"};
void LogUsage(const BasketUsagePoint& point);

}  // namespace tt::trading::basketorders
