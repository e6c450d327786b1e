#pragma once

// The fund holding rankings: the records of a report kind by date, and their ratios to the circulating market value.

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/BaseData.h"
#include "info/companyprofile/api/FundFiles.h"

#include <functional>
#include <stop_token>
#include <vector>

namespace tt::profile {

/// A ranking as loaded, with its report dates newest first.
struct Ranking {
    int kind = HeaviestHoldings;
    std::vector<FundRankRecord> records;
    std::vector<int> dates;
};

/// The ranking's records, and the dates among them.
Ranking MakeRanking(int kind, std::vector<FundRankRecord> records);
/// The records of one date in the order of the kind: industries by code, the others by the value held, largest first.
std::vector<FundRankRecord> RecordsAt(const Ranking& ranking, int date);
/// The report date before `date`, or 0.
int DateBefore(const Ranking& ranking, int date);
/// Whether the kind has ratios to the circulating market value.
constexpr bool HasRatios(int kind)
{
    return kind >= FundHoldingStatistics && kind <= FundsSelling;
}

/// The history of one security that the ratios are worked out from, both oldest first.
struct SecurityHistory {
    std::vector<analysisdata> bars;
    std::vector<BaseData_BB> reports;
    std::uint32_t typeWord = 0;  ///< of its quote, which says whose circulating shares count
};
/// Told before each security is read: how many records are done, and the record.
using RatioProgress = std::function<void(std::size_t done, const FundRankRecord& record)>;

/// How far a calculation came.
struct RatioRun {
    bool complete = false;     ///< no stop was asked for before the end
    std::size_t computed = 0;  ///< records that got a ratio
};

/// Works out each record's ratio of the value held to the circulating market value at its date, and the shares that
/// the value stands for. A security's history is read once for all its records. A record whose date has no price
/// or no report keeps its figures.
RatioRun ComputeRatios(std::vector<FundRankRecord>& records,
                       const std::function<SecurityHistory(const FundRankRecord&)>& history, std::stop_token stop,
                       const RatioProgress& progress = {});

}  // namespace tt::profile
