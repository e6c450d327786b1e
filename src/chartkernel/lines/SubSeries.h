#pragma once

#include "formula/api/OriginalData.h"
#include "frameworkapi/quoteengine/Security.h"

#include <span>

// What a line computes beside the indicator library.
namespace tt::chartkernel {

/// What the last output of an intraday volume line shows.
enum class SubSeries { VolumePerTrade, VolumeRatio, BuyShare, OrderRatio, AdvanceDecline, RiseShare, OpenInterest };

/// Their names, in that order.
inline constexpr std::array<std::string_view, 7> kSubSeriesNames{"每笔手", "量比", "买比", "委比",
                                                                 "腾落",   "涨比", "持仓"};

/// The minutes of one security.
struct MinuteData {
    std::span<const analysisdata> bars;
    std::span<const analysisdata_ex> days;
    exchange_time sessions;
    std::uint32_t type = 0;
};

/// Writes one value for each bar; a series that the security does not have stays 0.
void ComputeSubSeries(SubSeries series, const MinuteData& minutes, std::span<double> values);

/// Works the moving averages out again where they reach back over an ex-rights day, and their signals with them.
void AdjustMovingAverages(formula::originalData& calc, std::span<const BaseData_FP> events);

/// Whether an event moved the price, rather than only the capital.
bool IsExRights(const BaseData_FP& event);

}  // namespace tt::chartkernel
