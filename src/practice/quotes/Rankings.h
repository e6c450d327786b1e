#pragma once

// The exchange's Level-2 rankings, worked out from the practice market as it stands.

#include "frameworkapi/quoteengine/Level2Statistics.h"
#include "practice/quotes/TradingDay.h"

namespace tt::practice {

/// The most lines of an order ranking, and of the industry ranking.
constexpr std::size_t RankedOrders = 10, RankedIndustries = 36;

/// The ranking that the head names, of the shares of its market and type. Nothing for a market without shares.
Level2Ranking RankMarket(TradingDay& day, const KrvLevel2DynStatData_Head& head);

}  // namespace tt::practice
