#pragma once

// What the service works out from day bars, on the caller's thread.

#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/api/Statistics.h"

namespace tt::quotes {

/// Lists the members of the class that count for its period; false when the class is unknown.
bool GetVQIndexStocks(VQINDEX_StatisticClass& statistic);

/// Lists the members of the classes, and works out their figures. Returns the number of classes.
int StatisticVQIndexClass(std::span<VQINDEX_StatisticClass* const> classes, StatisticProgress& progress);

/// Fills the outcomes of the test's signals; see `TestFilterResult`.
void CalcFilterResultTest(tagFilterResultTest& test, int holding);

/// Dates below this one stand for something else: today, or a number of bars.
inline constexpr int kEarliestDate = 19800102;

/// `part` as a percentage of `whole`; 0 when that is 0.
constexpr double PercentOf(double part, double whole)
{
    return whole != 0 ? 100 * part / whole : 0;
}

}  // namespace tt::quotes
