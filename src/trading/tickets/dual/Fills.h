#pragma once

// The fills page of the panel: the day's deals one by one, or summed by security, market, direction and kind.

#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"

#include <span>
#include <string>
#include <vector>

namespace tt::trading::dual {

/// What tells the deals of one summary row from the others: the code, the market's name, the direction and the two
/// kind flags (a stock's credit kind; an option's open or close and its covered flag).
std::string FormatSummaryKey(const tagAns_Fun1027& deal);
std::string FormatSummaryKey(const tagAns_Fun1342& deal);

/// Adds a deal of the same group to its summary row: the quantities add up, and what only one deal can say (its time,
/// order and deal numbers and position, a text that the deals do not share) is cleared.
void MergeFillRow(tagAns_Fun1027& sum, const tagAns_Fun1027& deal);
void MergeFillRow(tagAns_Fun1342& sum, const tagAns_Fun1342& deal);

/// One row for each group of deals, in the order of their keys, at the average price of the group.
template <class Deal>
std::vector<Deal> BuildFillsSummary(std::span<const Deal> deals);

}  // namespace tt::trading::dual
