#include "formula/indicators/Routines.h"

#include <algorithm>

namespace tt::formula {
namespace {

/// The bound on the parameters of the younger oscillators.
constexpr int kLongestTrend = 30000;

/// The CR line: how far the bars reach above the previous middle price for each 100 that they reach below.
void Energy(Calculation& calc, int n)
{
    // Both sums begin at bar 1 because the middle price comes from the bar before. A previous bar
    // with close 10, high 12 and low 8 has the middle 10; a bar from 9 to 13 then adds 3 to the
    // upper sum and 1 to the lower, which for n = 1 gives 300.
    const auto bars = calc.bars;
    const auto middle = [&](int i) { return (2 * bars[i - 1].close + bars[i - 1].high + bars[i - 1].low) / 4; };
    const Series up = Over(MovingSum, calc.Each([&](int i) { return std::max(bars[i].high - middle(i), 0.0); }, 1), n);
    const Series down = Over(MovingSum, calc.Each([&](int i) { return std::max(middle(i) - bars[i].low, 0.0); }, 1), n);
    calc.Write(0, 0, [&](int i) -> std::optional<double> {
        if (i < n)
            return 100;
        // A lower sum of practically zero would blow the ratio up, so such a bar yields no value.
        return down[i] > 1e-6 ? std::optional(up[i] * 100 / down[i]) : std::nullopt;
    });
}

/// MTM, OSC, ROC and CR: the present against the last `n` bars.
void PlainMomentum(Calculation& calc)
{
    const int n = calc.Begin(0) = calc.Repair(0, 1, kLongestWindow, 10);
    calc.Repair(1, -kUnbounded, kLongestWindow, 10);
    const Series prices = calc.Prices();
    switch (calc.data.key) {
    case IndicatorKey::MTM: calc.Write(0, n, [&](int i) { return prices[i] - prices[i - n]; }); break;
    case IndicatorKey::ROC:
        // The price as a percentage of the one n bars ago: 105 after 100 gives 105. Bars without
        // such a partner get 100, which means no change.
        calc.Write(0, 0, [&](int i) { return i < n ? 100 : DividePositive(100 * prices[i], prices[i - n]); });
        break;
    case IndicatorKey::OSC: {
        const Series mean = Over(MovingAverage, prices, n);
        calc.Write(0, n, [&](int i) { return prices[i] - mean[i]; });
        break;
    }
    default: Energy(calc, n);
    }
    calc.Averages(1);
}

/// AMTM and VMTM: an `m`-bar average against itself `n` bars ago.
void AveragedMomentum(Calculation& calc)
{
    // The average's length is settled first because it is the lower bound for the distance n: with
    // m = 5, an n of 3 is out of range and becomes 10.
    const int m = calc.Repair(1, 1, kLongestWindow, 5);
    const int n = calc.Begin(0) = calc.Repair(0, m, kLongestWindow, 2 * m);
    calc.Repair(2, -kUnbounded, kLongestWindow, 10);
    const bool ofVolume = calc.data.key == IndicatorKey::VMTM;
    const Series sums = Over(MovingSum, ofVolume ? calc.Volumes() : calc.Prices(), m);
    // The first bar whose partner n bars back has a full sum: with m = 5 and n = 10 that is bar
    // 14, compared with bar 4. The volume ratio needs no division by m, since it cancels out.
    calc.Write(0, n + m - 1, [&](int i) {
        return ofVolume ? Divide(sums[i], sums[i - n]).value_or(1) : (sums[i] - sums[i - n]) / m;
    });
    calc.Averages(2, 4);
}

}  // namespace

void calc_analysis_Line_MACD(originalData& data)
{
    Calculation calc(data);
    const int shortLength = calc.Repair(0, 1, kLongestWindow, 12);
    int longLength = calc.Repair(1, 2, kLongestWindow, 26);
    const int signalLength = calc.Repair(2, 1, kLongestWindow, 9);
    // The long average has to be the slower one. Lengths 30 and 26 become 30 and 60, and the new
    // value is stored back as parameter 1.
    if (shortLength >= longLength)
        longLength = calc.Store(1, 2 * shortLength);
    if (calc.count < 1)
        return;

    // One loop for all three averages: most charts show this indicator and recompute it on every tick.
    const double shortFactor = ExponentialFactor(shortLength);
    const double longFactor = ExponentialFactor(longLength);
    const double signalFactor = ExponentialFactor(signalLength);
    const auto price = PriceMember(data.priceField);
    const std::span diff = calc.Line(0), dea = calc.Line(1), macd = calc.Line(2);
    // Starting both means at the first price makes the gap, and with it the signal, 0 on bar 0.
    // This read is why an empty history has to return earlier.
    double shortMean = calc.bars[0].*price;
    double longMean = shortMean;
    double signal = 0;
    for (int i = 0; i < calc.count; ++i) {
        shortMean += (calc.bars[i].*price - shortMean) * shortFactor;
        longMean += (calc.bars[i].*price - longMean) * longFactor;
        const double gap = shortMean - longMean;
        signal += (gap - signal) * signalFactor;
        diff[i] = gap;
        dea[i] = signal;
        macd[i] = (gap - signal) * 2;
    }
}

void calc_analysis_Line_CR(originalData& data)
{
    Calculation calc(data);
    switch (data.key) {
    case IndicatorKey::MTM:
    case IndicatorKey::OSC:
    case IndicatorKey::ROC:
    case IndicatorKey::CR: return PlainMomentum(calc);
    case IndicatorKey::AMTM:
    case IndicatorKey::VMTM: return AveragedMomentum(calc);
    default: return;
    }
}

void calc_analysis_Line_Bias(originalData& data)
{
    Calculation calc(data);
    const int n = calc.Repair(0, 1, kUnbounded, 6);
    if (calc.count < n)
        return;
    const Series prices = calc.Prices();
    const Series mean = Over(MovingAverage, prices, n);
    // The distance from the average in percent of the average: 11 against 10 gives 10.
    calc.Write(0, n - 1, [&](int i) { return Divide((prices[i] - mean[i]) * 100, mean[i]); });
    calc.Begin(0) = n;
    calc.Averages(1);
}

void calc_analysis_Line_BIAS2(originalData& data)
{
    Calculation calc(data);
    const int n1 = calc.Repair(0, 3, kUnbounded, 3);
    const int n2 = calc.Begin(0) = calc.Repair(1, 3, kUnbounded, 6);
    calc.RepairUnlessOff(2, 3, kLongestWindow, 9);
    if (calc.count < std::max(n1, n2))
        return;
    const Series prices = calc.Prices();
    const Series first = Over(MovingAverage, prices, n1);
    const Series second = Over(MovingAverage, prices, n2);
    // The gap is taken relative to the midpoint of both averages, so 11 and 9 give 200 / 10 = 20.
    // Writing starts where the longer window is first full.
    calc.Write(0, std::max(n1, n2) - 1,
               [&](int i) { return Divide((first[i] - second[i]) * 100, (first[i] + second[i]) / 2); });
    calc.Averages(2, 3);
}

void Coppock(Calculation& calc)
{
    const int n1 = calc.Repair(0, 1, kLongestTrend, 11);
    const int n2 = calc.Repair(1, 1, kLongestTrend, 14);
    const int window = calc.Repair(2, 1, kLongestTrend, 10);
    const int first = calc.Begin(0) = std::max(n1, n2);

    const Series prices = calc.Prices();
    const auto change = [&](int i, int n) {
        return Divide((prices[i] - prices[i - n]) * 100, prices[i - n]).value_or(0);
    };
    const Series changes = calc.Each([&](int i) { return change(i, n1) + change(i, n2); }, first);
    const Series curve = Over(WeightedAverage, changes, window);
    // Until the window is full the weights count up from its oldest bar, not down from the newest.
    const double weights = (window + 1.0) * window / 2;
    double opening = 0;
    // With a window of 10 the weights add up to 55. The first change counts 1/55, the next 2/55,
    // and the tenth 10/55, at which point the sum is the full weighted average and the curve takes
    // over. The running sum relies on the bars being visited in ascending order.
    calc.Write(0, first, [&](int i) {
        return i < first + window ? opening += changes[i] * (i - first + 1) / weights : curve[i];
    });

    for (int k = 1; k <= 5; ++k) {
        if (const int m = calc.Parameter(k + 2); m > 0) {
            MovingAverage(calc.Line(0), m, calc.Line(k));
            calc.Begin(k) = first + m - 1;
        }
    }
}

void DetrendedPrice(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kLongestTrend, 10);
    calc.Repair(1, 0, kLongestTrend, 10);
    const Series prices = calc.Prices();
    const Series trend = Over(MovingAverage, prices, 2 * n);
    // The price is set against a centred average from n + 1 bars earlier. With n = 10 the average
    // spans 20 bars, and bar 30 uses the one at bar 19, the first that is full; an earlier start
    // would reach incomplete averages.
    calc.Write(0, 3 * n, [&](int i) { return prices[i] - trend[i - n - 1]; });
    calc.Begin(0) = 3 * n;
    calc.Averages(1);
}

void PriceOscillator(Calculation& calc)
{
    const int n1 = calc.Repair(0, 1, kLongestTrend, 12);
    const int n2 = calc.Repair(1, 1, kLongestTrend, 26);
    calc.Repair(2, 0, kLongestTrend, 5);

    // Both averages grow from 0, not from the first price.
    Series prices = calc.Prices();
    if (!prices.empty())
        prices[0] = 0;
    const Series first = Over(ExponentialAverage, prices, n1);
    const Series second = Over(ExponentialAverage, prices, n2);
    // The gap in percent of the first average: 10 and 9 give 10. On bar 0 that average is still 0,
    // so there is nothing to divide by, and the line begins at bar 1.
    calc.Write(0, 0, [&](int i) { return DividePositive((first[i] - second[i]) * 100, first[i]); });
    calc.Begin(0) = 1;
    for (int k = 1; k <= 3; ++k) {
        if (const int m = calc.Begin(k) = calc.Parameter(k + 1); m > 0)
            ExponentialAverage(calc.Line(0), m, calc.Line(k));
    }
    calc.Begin(4) = calc.Begin(5) = 0;
}

}  // namespace tt::formula
