#pragma once

// What the list of positions shows of one: its totals, bases, exposure, profit and progress, from its rows.

#include "trading/arbitrage/indexarbitrage/api/Records.h"

#include <span>

namespace tt::trading::indexarbitrage {

/// Sums a position's rows into its head, at the index's and each stock's current price; the progress text follows the
/// head's state, the stock and futures sides weighted by their value.
void SumUpPosition(ARBHEAD& head, std::span<const ARBDETAIL> rows);

}  // namespace tt::trading::indexarbitrage
