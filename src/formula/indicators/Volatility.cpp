#include "formula/indicators/Routines.h"

#include <algorithm>

namespace tt::formula {
namespace {

Series BarRanges(const Calculation& calc)
{
    return calc.Column([](const analysisdata& bar) { return bar.high - bar.low; });
}

// `first` is both the first bar copied and the first bar shown, so the callers decide how much of
// the early window to leave out.
void Deviation(Calculation& calc, int n, int first)
{
    calc.Copy(0, Over(MovingDeviation, calc.Prices(), n), first);
    calc.Begin(0) = first;
    calc.Averages(1);
}

}  // namespace

void calc_analysis_Line_Volatility(Calculation& calc)
{
    // The first weeks after a listing say nothing about the usual volatility.
    constexpr int firstReturn = 20;
    constexpr int firstValue = 30;
    constexpr int tradingDaysPerYear = 252;
    // Short data leaves everything untouched, including the line's first bar.
    if (calc.count <= firstValue)
        return;
    const int n = calc.Repair(0, 1, kUnbounded, 120);
    const Series returns = calc.Each(
        [&](int i) {
            // A close of 0 or a missing quotient becomes a return of 0, because the logarithm
            // needs a positive ratio.
            const double ratio = Divide(calc.bars[i].close, calc.bars[i - 1].close).value_or(0);
            return ratio > 0 ? std::log(ratio) : 0;
        },
        firstReturn);
    // Dropping the first 20 entries keeps their filler out of the variance, and makes entry 0
    // belong to bar 20.
    const Series variance = Over(MovingVariance, Values(returns).subspan(firstReturn), n);
    // Bar 30 reads entry 9, which ends with the return of bar 29, so a bar's own return is not
    // part of its value. A daily variance of 0.0001 gives the root of 0.0252, about 15.9 percent a
    // year.
    calc.Write(0, firstValue,
               [&](int i) { return std::sqrt(variance[i - 1 - firstReturn] * tradingDaysPerYear) * 100; });
    calc.Begin(0) = firstValue;
}

void Dispersion(Calculation& calc)
{
    if (const int n = calc.Parameter(0); n > 0 && n < calc.count)
        Deviation(calc, n, n);
}

void StandardDeviation(Calculation& calc)
{
    if (const int n = calc.Parameter(0); n > 0)
        Deviation(calc, n, n - 1);
}

void RelativeVolatility(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kLongestWindow, 10);
    const int m = calc.Repair(1, 1, kLongestWindow, 14);
    const Series prices = calc.Prices();
    const Series deviation = Over(MovingDeviation, prices, n);
    // An unchanged price gives half of the deviation to the rising side.
    const auto upShare = [&](int i) {
        return prices[i] == prices[i - 1] ? 0.5 : prices[i] > prices[i - 1] ? 1.0 : 0.0;
    };
    const Series up = Over(WilderAverage, calc.Each([&](int i) { return deviation[i] * upShare(i); }, 1), m);
    const Series all = Over(WilderAverage, deviation, m);
    // With almost no deviation the share would be noise, so the line rests at 50.
    calc.Write(0, 1, [&](int i) { return all[i] < 0.00001 ? 50 : up[i] * 100 / all[i]; });
    calc.Begin(0) = n - 1;
    for (int k = 1; k <= 3; ++k)
        calc.Average(k, calc.Parameter(k + 1), n + m);
    calc.Begin(4) = calc.Begin(5) = 0;
}

void VerticalHorizontalFilter(Calculation& calc)
{
    const int n = calc.Begin(0) = calc.Repair(0, 1, 30000, 15);
    calc.Repair(1, 0, 30000, 5);
    const Series prices = calc.Prices();
    const Series high = Over(Highest, prices, n);
    const Series low = Over(Lowest, prices, n);
    const Series path = Over(MovingSum, calc.Each([&](int i) { return std::abs(prices[i] - prices[i - 1]); }, 1), n);
    // Compares the window's span with the distance travelled. For n = 3 and prices 10, 12, 11, 13
    // the last three span 2 and the three moves add up to 5, which gives 0.4.
    calc.Write(0, n, [&](int i) { return DividePositive(high[i] - low[i], path[i]).value_or(0); });
    calc.Averages(1);
}

void AverageTrueRange(Calculation& calc)
{
    const int n = calc.ParameterOr(0, 1, kLongestWindow, 20);
    WilderAverage(calc.TrueRanges(), n, calc.Line(0));
    calc.Begin(0) = n - 1;
    calc.Averages(1);
}

void VolatilityRatio(Calculation& calc)
{
    const int n = calc.Parameter(0);
    // A length of 1 or less writes no line and no averages.
    if (n <= 1)
        return;
    const Series ranges = calc.TrueRanges();
    const Series usual = Over(ExponentialAverage, ranges, n);
    // The average already includes the bar's own range, which dampens a sudden jump a little.
    calc.Write(0, 0, [&](int i) { return i == 0 ? 1 : DividePositive(ranges[i], usual[i]); });
    calc.Begin(0) = n - 1;
    calc.Averages(1);
}

void MassIndex(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kLongestWindow, 9);
    const int m = calc.Repair(1, 1, kLongestWindow, 25);
    const Series once = Over(ExponentialAverage, BarRanges(calc), n);
    const Series twice = Over(ExponentialAverage, once, n);
    // Steady ranges give ratios near 1, so the sum hovers around m. Tiny averages add 0 instead of
    // a huge quotient.
    MovingSum(calc.Each([&](int i) { return twice[i] >= 0.001 ? once[i] / twice[i] : 0; }), m, calc.Line(0));
    calc.Begin(0) = m - 1;
    calc.Averages(2, 3);
}

void ChaikinVolatility(Calculation& calc)
{
    const int n = calc.ParameterOr(0, 1, kLongestWindow, 10);
    const int m = calc.ParameterOr(1, 1, kLongestWindow, 10);
    const Series range = Over(ExponentialAverage, BarRanges(calc), n);
    // A fraction, not a percentage: a smoothed range going from 2 to 2.5 gives 0.25.
    calc.Write(0, m, [&](int i) { return Divide(range[i] - range[i - m], range[i - m]).value_or(0); });
    // Waits for both the smoothing and the look back.
    calc.Begin(0) = std::max(n, m);
    calc.Averages(2, 3);
}

}  // namespace tt::formula
