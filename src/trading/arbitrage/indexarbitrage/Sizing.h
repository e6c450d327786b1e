#pragma once

// How a basket's stocks are sized against the futures: the arithmetic of the basket manager, over rows whose prices
// it has read.

#include "trading/arbitrage/indexarbitrage/api/Records.h"

#include <optional>
#include <span>
#include <vector>

namespace tt::trading::indexarbitrage {

/// Basket units whose value at the basis price meets a notional (万 yuan); nothing while the stocks have no value.
std::optional<double> UnitsForNotional(std::span<const COMBSTOCK> stocks, const std::vector<bool>& quoted,
                                       double notional, int basis);
/// A quantity basket: sample quantities times the units; matched to the futures, each to the nearest lot (at least
/// one), else each ordered in whole lots up from its target.
void SizeQuantityBasket(std::span<COMBSTOCK> stocks, double units, bool matched);
/// A weight basket: an amount (万 yuan) spread by weight at the basis price, in whole lots, what a row's rounding
/// leaves over or takes carried to the rows that follow at the last price. Rows without a quote keep their values.
void SizeWeightBasket(std::span<COMBSTOCK> stocks, const std::vector<bool>& quoted, double amount, int basis);

}  // namespace tt::trading::indexarbitrage
