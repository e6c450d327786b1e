#pragma once

// The shares of the money that changed hands by order size: of one day, and of the span of that day and the 30
// trading days before it.

#include "formula/api/ServerAnalysis.h"

#include <span>

namespace tt::info {

/// The days before the cursor's that the span takes in.
inline constexpr int kFundSpanDays = 30;

/// Shares by order size: small, medium, large, extra-large.
struct FundShareGroup {
    std::array<float, 4> bought{}, sold{};  ///< of all that was traded
    std::array<float, 4> inflow{};          ///< net buying, of all net flow; 0 where the size sold more
    std::array<float, 4> outflow{};         ///< net selling, likewise
    float total = 0;                        ///< yuan traded
    float net = 0;                          ///< the sum of every size's net flow, bought or sold
};

struct FundShareBlock {
    FundShareGroup day, span;
};

/// The shares of one flow; false, with `group` left alone, when nothing was bought or nothing sold.
bool ComputeDayShares(const formula::server::MoneyFlow& flow, FundShareGroup& group);

/// The shares of the day `last` of `days` and of the 30 before it together; false when nothing was bought or sold.
bool ComputeSpanShares(std::span<const formula::server::DayMoneyFlow> days, std::size_t last, FundShareGroup& group);

/// The shares of the day `date` and of the span that ends with it. Without a record of the day, the day's shares are
/// 0 and the span's stay as they were.
void UpdateFundShares(std::span<const formula::server::DayMoneyFlow> days, int date, FundShareBlock& shares);

}  // namespace tt::info
