#pragma once

// A sum of money spread over stocks by their weights, in whole lots: how the stocks that replace the untradable
// members of a basket share the value that those members leave.

#include "trading/core/api/TradeValues.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>

namespace tt::trading {

/// Spreads `value` over rows by their fractions of it; a row whose fraction is below 0 takes no part and keeps what it
/// has. `place(index, allotment)` buys for a row what its allotment buys in its own units and returns the amount
/// bought. Each allotment also makes up what the rows before it missed or took too much by that rounding, spread over
/// the fraction still to come, so that the whole comes nearest the value. The amount placed in all.
template <std::invocable<std::size_t, double> Place>
double SpreadByFractions(double value, std::span<const double> fractions, Place&& place)
{
    double given = 0, placed = 0;
    for (std::size_t index = 0; index < fractions.size(); ++index) {
        const double fraction = fractions[index];
        if (fraction < 0)
            continue;
        const double allotment = fraction * value + (given < 1 ? (given * value - placed) * fraction / (1 - given) : 0);
        placed += place(index, allotment < kNothing ? 0 : allotment);
        given += fraction;
    }
    return placed;
}

/// A row's amount as a fraction of the sum of the amounts of all rows, its own among them: the weight of a stock
/// whose quantity was given rather than spread. Nothing while that sum is not positive.
template <class Rows, class Row>
std::optional<double> FractionOfSum(const Row& row, const Rows& rows, double Row::*amount)
{
    double sum = 0;
    for (const Row& each : rows)
        sum += each.*amount;
    if (sum <= 0)
        return std::nullopt;
    return row.*amount / sum;
}

}  // namespace tt::trading
