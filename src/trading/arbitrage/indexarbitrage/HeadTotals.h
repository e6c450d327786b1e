#pragma once

// What the list of positions shows of one: its totals, bases, exposure, profit and progress, from its rows.

#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/core/api/DeskQuotes.h"

#include <span>

namespace tt::trading::indexarbitrage {

/// Sums a position's rows into its head, at the index's and each stock's current price; the progress text follows the
/// head's state, the stock and futures sides weighted by their value. Rows not `known` yet (a position read back
/// before it took up its orders of the day) give no progress: the state reads "状态未知". With none of its orders
/// `underWay`, a position that is not complete is no longer opening or closing: it reads "开仓未完成(…)".
void SumUpPosition(const DeskQuotes& quotes, ARBHEAD& head, std::span<const ARBDETAIL> rows, bool known = true,
                   bool underWay = true);

}  // namespace tt::trading::indexarbitrage
