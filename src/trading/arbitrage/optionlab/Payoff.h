#pragma once

// The profit and loss of a strategy at expiry, sampled over a range of the underlying's price, with the prices at
// which it breaks even. The payoff chart draws it.

#include "frameworkapi/quoteengine/Quote.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"

#include <vector>

namespace tt::optionlab {

struct PriceSpan {
    double lo = 0;
    double hi = 0;
};

/// The prices the chart spans around the underlying's price `U`: the strikes with room on both sides, and at least
/// 15 % of the strike when all legs share one.
PriceSpan PriceRange(const OptionStrategy& strategy, double U);

/// The premium of a leg as the payoff chart marks it, in 1/10000 yuan: the option's last price, else its previous close
/// before it trades.
int PriceMarkOf(const stock_hq& option);

/// The strategy's result at expiry at one price, in price units times quantity.
double PayoffAt(const OptionStrategy& strategy, double price);

/// The curve over a plot of `width` pixels: between 60 and 200 steps, and six points more than steps.
struct PayoffCurve {
    PriceSpan span;
    int steps = 0;
    double step = 0;  ///< price per step
    std::vector<double> values;
    double top = 0;     ///< the highest value shown, with a tenth of room
    double bottom = 0;  ///< the lowest
    std::vector<double> breakEvens;

    double PriceAt(int i) const { return span.lo + i * step; }
};
PayoffCurve SamplePayoff(const OptionStrategy& strategy, double U, int width);

}  // namespace tt::optionlab
