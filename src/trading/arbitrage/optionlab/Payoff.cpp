#include "trading/arbitrage/optionlab/Payoff.h"

#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <set>

namespace tt::optionlab {
namespace {

constexpr int kFewestSteps = 60, kMostSteps = 200, kExtraPoints = 6;
/// With a single strike the range still spans this part of it on each side.
constexpr double kLeastRoom = 0.15;

}  // namespace

PriceSpan PriceRange(const OptionStrategy& strategy, double U)
{
    double lo0 = U, hi0 = U;
    const int legs = strategy.UsedLegs();
    std::set<int> strikes;
    // The strategy may lie packed in a larger record: each strike is copied before the set takes it.
    for (int n = 0; n < legs; ++n)
        strikes.insert(int{strategy.legs[n].strike});
    if (legs == 1) {
        const double K = trading::PriceFromInt(strategy.legs[0].strike);
        lo0 = std::min(U, K);
        hi0 = std::max(U, K);
    } else if (legs > 1) {
        lo0 = trading::PriceFromInt(*strikes.begin());
        hi0 = trading::PriceFromInt(*strikes.rbegin());
    }
    const double half = (hi0 - lo0) * 0.5;
    const double room = strikes.size() <= 1 ? std::max(half, kLeastRoom * hi0) : half;
    PriceSpan span{std::min(lo0 - room, U - half), std::max(hi0 + room, U + half)};
    if (U >= span.hi)
        span.hi = 1.1 * U;
    if (U <= span.lo)
        span.lo = 0.9 * U;
    if (span.lo == span.hi)
        span.hi += 1;
    return span;
}

int PriceMarkOf(const stock_hq& option)
{
    // Rounded to the unit: a quote's price is seldom exact in binary, and 1.005 is 10049.99... ten-thousandths.
    const int last = ScaledPrice(option[Field::Last]);
    return last >= 1 ? last : ScaledPrice(option[Field::PreviousClose]);
}

double PayoffAt(const OptionStrategy& strategy, double price)
{
    double value = 0;
    for (int n = 0; n < strategy.UsedLegs(); ++n) {
        const StrategyLeg& leg = strategy.legs[n];
        const double K = trading::PriceFromInt(leg.strike);
        const double inTheMoney = leg.callOrPut == 'C' ? price - K : K - price;
        value += leg.Sign() * static_cast<double>(leg.quantity) *
                 (std::max(inTheMoney, 0.0) - trading::PriceFromInt(leg.priceMark));
    }
    return value;
}

PayoffCurve SamplePayoff(const OptionStrategy& strategy, double U, int width)
{
    PayoffCurve curve;
    curve.span = PriceRange(strategy, U);
    curve.steps = std::clamp(width, kFewestSteps, kMostSteps);
    curve.step = (curve.span.hi - curve.span.lo) / curve.steps;
    double high = 0, low = 0;
    for (int i = 0; i < curve.steps + kExtraPoints; ++i) {
        curve.values.push_back(PayoffAt(strategy, curve.PriceAt(i)));
        high = std::max(high, curve.values.back());
        low = std::min(low, curve.values.back());
    }
    if (high == low) {
        low -= 0.5;
        high += 0.5;
    }
    curve.top = high + (high - low) * 0.1;
    curve.bottom = low - (curve.top - low) * 0.1;
    // A sign change between two points is a break-even price; a point exactly at zero is none.
    std::set<double> crossings;
    for (std::size_t i = 1; i < curve.values.size(); ++i) {
        const double before = curve.values[i - 1], after = curve.values[i];
        if (before * after < 0)
            crossings.insert(curve.PriceAt(static_cast<int>(i) - 1) - before * curve.step / (after - before));
    }
    curve.breakEvens.assign(crossings.begin(), crossings.end());
    return curve;
}

}  // namespace tt::optionlab
