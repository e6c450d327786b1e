// The user's own indexes and baskets.
#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Classes.h"

namespace tt {

/// One day of an index: sums over its members. The five values are sums of weight x price, not points.
struct Mb1900_KDataIndex {
    std::int32_t date = 0;
    std::int32_t time = 0;
    double previousValue = 0;
    double openValue = 0;
    double highValue = 0;
    double lowValue = 0;
    double closeValue = 0;
    double circulatingValue = 0;
    double issuedValue = 0;
    double totalValue = 0;
    double volume = 0;  ///< lots
    double amount = 0;  ///< 10,000 yuan
    std::int32_t trades = 0;
    std::array<double, 4> shares{};  ///< the four counts of analysisdata_gb
    double buyVolume = 0;
    double sellVolume = 0;
    std::array<double, 6> reportSums{};
    std::int16_t members = 0;
    std::int16_t advancers = 0;
    std::int16_t decliners = 0;
    std::int16_t unchanged = 0;
    double closeSum = 0;  ///< unweighted
    bool traded = false;  ///< some member had a bar
};

/// The company figures of a basket's members, summed; shares in 10,000, money in 10,000 yuan.
struct BasketFundamentals {
    double totalShares = 0;
    double issuedShares = 0;
    double freeShares = 0;
    double circulatingShares = 0;
    double issuedValue = 0;  ///< Σ shares × price, like the next two
    double freeValue = 0;
    double circulatingValue = 0;
    double netProfit = 0;  ///< of the issued shares' part of each company, like the main income
    double mainIncome = 0;
    double shareholders = 0;
    double netAssets = 0;
    double totalAssets = 0;
    std::int32_t quarter = 0;      ///< 1 to 4: of the last completed calendar quarter
    std::int32_t reportCount = 0;  ///< members that have reported that quarter
    double earningsPerShare = 0;   ///< of those members, so far this year
    double priceEarnings = 0;      ///< of those members, on the year's earnings; 0 after a whole year's report
};

/// A basket at one moment of today.
struct BasketValues {
    std::int32_t time = 0;  ///< seconds of the day
    double index = 0;       ///< in points; of a slot: the sum of quantity x price
    double marketValue = 0;
    double volume = 0;  ///< so far, like the next four; all but the trades in hundreds
    double amount = 0;
    double buyVolume = 0;
    double sellVolume = 0;
    std::int32_t trades = 0;
    std::array<double, 5> askVolumes{};
    std::array<double, 5> bidVolumes{};
    IndexBreadth breadth;
    BasketFundamentals fundamentals;
};

/// The working data of an own index or basket, to which the caller's code record points.
struct CodeExtension {
    double previousClose = 0;  ///< in points; the engine sets it when it stores the history
    BasketValues live;
    VQTradeData_RecordTable table;  ///< with the calculation parameters
    std::vector<Mb1900_KDataIndex> days;
    std::vector<BasketValues> slots;  ///< today so far
};

/// The days on which a stock is a sample: from `from` up to the day before `to`. A `to` of today or later has no end.
struct SamplePeriod {
    std::int32_t from = 0;
    std::int32_t to = 0;
};

/// Adds one sample stock to an index's days, within its periods (none: always). The packet holds its day bars
/// in chart units without ex-rights adjustment, and its capital records.
TT_API void CalcVQMyIndexData(const Mb1900KDataPacket& stock, const VQINDEX_CalcSet& set,
                              std::vector<Mb1900_KDataIndex>& days, std::span<const SamplePeriod> periods = {});

/// The index bars of such days, in raw units. Each day moves the index by value / previousValue, which is what a
/// divisor corrected at every sample change and issue does; the last close up to `baseDate` is `baseValue`.
TT_API std::vector<analysisdata> ChainIndexBars(std::span<const Mb1900_KDataIndex> days, double baseValue,
                                                int baseDate);

}  // namespace tt
