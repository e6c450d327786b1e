/*
 * Computes the oscillators that rate how strong a move is: stochastics, relative strength,
 * directional movement, the share of rising bars, position in the range, reach ratios and a
 * combined price and volume score. The public entry points wrap the data in a Calculation, read
 * the lengths, and write the result lines through it; some also pass on to a family member chosen
 * by key. Helpers return whole series, so later steps can look back at any bar. Ratios without a
 * usable divisor mostly fall back to a neutral middle value, which keeps flat stretches from
 * breaking the smoothing that follows.
 */
#include "formula/api/Signals.h"
#include "formula/indicators/Routines.h"

#include <algorithm>

namespace tt::formula {
namespace {

/// A plain total up to bar `lastPlain`; after it the total loses an n-th with every bar.
Series DecayingSum(Series x, int n, int lastPlain)
{
    // Works in place, so `x[i - 1]` is already a total. With n = 4 a total of 40 and a new value
    // of 10 give 40 * 3 / 4 + 10 = 40: steady input keeps the total at n times its value.
    for (int i = 1; i < std::ssize(x); ++i)
        x[i] += i <= lastPlain ? x[i - 1] : x[i - 1] * (n - 1) / n;
    return x;
}

// `first` must be at least 1, since each test looks at the bar before.
void StochasticSignals(Calculation& calc, int first)
{
    const Values k = calc.Line(0);
    const Values d = calc.Line(1);
    const double buyBelow = calc.data.signalValues[0];
    const double sellAbove = calc.data.signalValues[1];
    for (int i = first; i < calc.count; ++i) {
        // With a limit of 20, K going from 14 to 18 while D goes from 16 to 17 is a buy: both are
        // below 20 and K has crossed above D.
        if (k[i] < buyBelow && d[i] < buyBelow) {
            if (k[i] > d[i] && d[i - 1] > k[i - 1])
                set_analysisSignal_Buy(calc.data, i, 1);
        } else if (k[i] > sellAbove && k[i] < d[i] && d[i - 1] < k[i - 1]) {
            // K is above the limit and D above K, so D needs no test of its own. The signal is
            // tied to K, the lower line here, as the buy is tied to D.
            set_analysisSignal_Sale(calc.data, i, 0);
        }
    }
}

void Stochastic(Calculation& calc)
{
    const bool fast = calc.data.key == IndicatorKey::FastKD;
    const int n = calc.Repair(0, 1, kUnbounded, fast ? 3 : 9);
    const int kLength = calc.Repair(1, 1, kUnbounded, 3);
    // The fast variant leaves K unsmoothed, so its second parameter smooths D instead.
    const int dLength = fast ? kLength : calc.Repair(2, 1, kUnbounded, 3);

    const Series prices = calc.Prices();
    const PriceRange range(calc, n);
    // The price's place in the n-bar range, 0 to 100: a price of 13 between 10 and 14 gives 75.
    // The 50 for bar 0 and for ranges without a quotient gives the smoothing a neutral start.
    const Series rsv = calc.Each(
        [&](int i) { return i == 0 ? 50 : Divide((prices[i] - range.low[i]) * 100, range.Width(i)).value_or(50); });
    Series k = fast ? rsv : Over(WilderAverage, rsv, kLength);
    Series d = Over(WilderAverage, k, dLength);
    // The slow variant takes the finished D as its K and averages that again for a new D.
    // Parameter 1 serves twice, as the smoothing length above and, within narrower limits, as the
    // length here.
    if (calc.data.key == IndicatorKey::SlowKD) {
        const int m = calc.Repair(1, 2, 100, 3);
        k = d;
        const Series sums = Over(MovingSum, k, m);
        // Early bars have fewer than m values, so bar 1 divides its sum by 2 even when m is 3.
        d = calc.Each([&](int i) { return sums[i] / std::min(i + 1, m); });
    }
    calc.Copy(0, k);
    calc.Copy(1, d);
    // This line can leave the 0 to 100 range: K at 90 and D at 70 give 130.
    calc.Write(2, n, [&](int i) { return 3 * k[i] - 2 * d[i]; });
    calc.Begin(0) = calc.Begin(1) = calc.Begin(2) = n;
    // One bar after the lines begin, so that the earlier bar of the first crossing is also a shown
    // one.
    StochasticSignals(calc, n + 1);
}

/// 100 times the rises' share of all moves; 50 where nothing moved.
double RiseShare(double rises, double falls)
{
    return DividePositive(100 * rises, rises + falls).value_or(50);
}

/// RSI and VRSI: rises and falls are plain totals up to bar `lastPlain`, after which each loses an n-th a bar.
/// One loop with the totals side by side and no division on their way: most charts show this line.
void DecayingStrength(Calculation& calc, int n, bool byVolume)
{
    // The first change belongs to bar 1, so bar n is the first with n changes behind it; the
    // volume variant starts to decay one bar sooner.
    const int lastPlain = byVolume ? n - 1 : n;
    const double kept = (n - 1.0) / n;
    const std::span<double> line = calc.Line(0);
    double rises = 0;
    double falls = 0;
    if (calc.count > 0)
        line[0] = RiseShare(rises, falls);
    calc.WithPrices([&](auto price) {
        for (int i = 1; i < calc.count; ++i) {
            const double change = price(i) - price(i - 1);
            const double size = byVolume ? calc.bars[i].volume : std::abs(change);
            // For n = 5 the totals keep 0.8 of themselves per bar once the plain stretch is over.
            const double decay = i <= lastPlain ? 1 : kept;
            // An unchanged price counts as a rise. That adds nothing to RSI, but for VRSI the
            // bar's whole volume goes to the rises.
            rises = rises * decay + (change >= 0 ? size : 0);
            falls = falls * decay + (change < 0 ? size : 0);
            line[i] = RiseShare(rises, falls);
        }
    });
}

/// RSIs: rises and falls over the last n bars.
void WindowStrength(Calculation& calc, int n)
{
    const Series prices = calc.Prices();
    // Builds one side's window total: moves of the other direction enter as 0, so both totals
    // cover the same n bars.
    const auto total = [&](bool rises) {
        return Over(MovingSum,
                    calc.Each(
                        [&](int i) {
                            const double change = prices[i] - prices[i - 1];
                            return (change >= 0) == rises ? std::abs(change) : 0.0;
                        },
                        1),
                    n);
    };
    const Series up = total(true);
    const Series down = total(false);
    calc.Write(0, 0, [&](int i) { return RiseShare(up[i], down[i]); });
}

void RelativeStrength(Calculation& calc)
{
    // The length is also the first bar shown, for all three variants.
    const int n = calc.Begin(0) = calc.Repair(0, 1, kUnbounded, 9);
    if (calc.data.key == IndicatorKey::RSIs)
        WindowStrength(calc, n);
    else
        DecayingStrength(calc, n, calc.data.key == IndicatorKey::VRSI);
    calc.Averages(1);
}

/// Lines 2 and 3: +DI and -DI.
void DirectionalIndexes(Calculation& calc, int n)
{
    const auto bars = calc.bars;
    const Series prices = calc.Prices();
    // DMIs drops old terms at the window's edge, while the other variant lets them fade after bar
    // n. Terms start at bar 1 because they compare with the bar before.
    const auto total = [&](auto term) {
        Series terms = calc.Each(term, 1);
        return calc.data.key == IndicatorKey::DMIs ? Over(MovingSum, terms, n) : DecayingSum(std::move(terms), n, n);
    };
    const auto up = [&](int i) { return bars[i].high - bars[i - 1].high; };
    const auto down = [&](int i) { return bars[i - 1].low - bars[i].low; };
    // The previous price widens the bar's range across a gap: after 10, a bar from 11 to 12 counts
    // 2, not 1.
    const Series range =
        total([&](int i) { return std::max(bars[i].high, prices[i - 1]) - std::min(bars[i].low, prices[i - 1]); });
    // Only the larger move counts, and only if positive: up 3 and down 1 adds 3 here and 0 to the
    // other side. Equal moves add to neither.
    const Series plus = total([&](int i) { return up(i) > std::max(down(i), 0.0) ? up(i) : 0; });
    const Series minus = total([&](int i) { return down(i) > std::max(up(i), 0.0) ? down(i) : 0; });
    // Bars up to n get fixed placeholders, 100 here and 50 on the next line; the index built from
    // these lines starts at n + 1 and does not read them.
    calc.Write(2, 1, [&](int i) { return i <= n ? 100 : DividePositive(plus[i] * 100, range[i]).value_or(100); });
    calc.Write(3, 1, [&](int i) { return i <= n ? 50 : DividePositive(minus[i] * 100, range[i]).value_or(100); });
}

void DirectionalMovement(Calculation& calc)
{
    const int n = calc.Repair(0, 3, kLongestWindow, 14);
    const int adxLength = calc.RepairUnlessOff(1, 3, kLongestWindow, 14);
    const int adxrLength = calc.Store(3, calc.RepairUnlessOff(2, 3, kLongestWindow, 5));
    calc.Begin(0) = calc.Begin(1) = n;
    calc.Begin(2) = calc.Begin(3) = n + adxLength + adxrLength;
    DirectionalIndexes(calc, n);
    // Without an ADX length only the two DI lines are filled, and the division by that length
    // below is not reached.
    if (adxLength == 0)
        return;

    const Values plus = calc.Line(2);
    const Values minus = calc.Line(3);
    Series dx = calc.Each(
        [&](int i) { return Divide(std::abs(plus[i] - minus[i]) * 100, plus[i] + minus[i]).value_or(0); }, n + 1);
    const Series sums = DecayingSum(std::move(dx), adxLength, n + adxLength - 1);
    // Dividing the decaying total by its length turns it into a smoothed average.
    calc.Write(0, n + 1, [&](int i) { return sums[i] / adxLength; });
    if (adxrLength > 0)
        calc.Copy(1, Over(MovingAverage, calc.Line(0), adxrLength), std::max(n + 1, adxrLength - 1));
}

/// One of the AR and BR lines: how far the bars reach above `pivots` for each 100 that they reach below.
void ReachRatio(Calculation& calc, int line, Values pivots, int n)
{
    // Set even for a length of 0, where the line itself stays unwritten.
    calc.Begin(line) = n;
    if (n == 0)
        return;
    // The differences are not cut off at 0: a bar wholly below its pivot lowers this sum. Sums of
    // 6 above and 4 below give a ratio of 150.
    const Series up = Over(MovingSum, calc.Each([&](int i) { return calc.bars[i].high - pivots[i]; }), n);
    const Series down = Over(MovingSum, calc.Each([&](int i) { return pivots[i] - calc.bars[i].low; }), n);
    calc.Write(line, n - 1, [&](int i) { return Divide(up[i] * 100, down[i]); });
}

/// Where `value` lies between `low` (0) and `high` (1).
double Position(double value, double low, double high)
{
    // A range without width puts the value in the middle, at 0.5.
    return DividePositive(value - low, high - low).value_or(0.5);
}

/// The position of each value within its window of `n`.
Series Positions(Values x, int n)
{
    // Holds the lows at first; each is read once and then replaced by the position, which saves a
    // third series.
    Series positions = Over(Lowest, x, n);
    const Series high = Over(Highest, x, n);
    for (std::size_t i = 0; i < x.size(); ++i)
        positions[i] = Position(x[i], positions[i], high[i]);
    return positions;
}

constexpr int kWeek = 5;

/// Where the weekly volume stands among the last `n` weeks', and how fast it grows: 0 to 1.
Series VolumeStrength(const Calculation& calc, int n)
{
    // A week is the last five bars up to each bar, not a calendar week.
    const Series weekly = Over(MovingSum, calc.Volumes(), kWeek);
    const Series growth = calc.Each([&](int i) { return weekly[i] - weekly[i - kWeek]; }, kWeek);
    // The first five bars have no growth and would distort the windows, so they are left out.
    // Entry 0 therefore belongs to bar 5, and readers must subtract a week from the bar. The `min`
    // keeps the offset valid for very short data.
    const Series growthPosition = Positions(Values(growth).subspan(std::min(kWeek, calc.count)), n);
    return calc.Each([&](int i) {
        double low = weekly[i];
        double high = weekly[i];
        // Steps a whole week at a time so that the sums do not overlap. For n = 3 and bar 40 it
        // visits 35 and 30, which with the bar's own week makes three.
        for (int k = i - kWeek; k > std::max(0, i - n * kWeek); k -= kWeek) {
            low = std::min(low, weekly[k]);
            high = std::max(high, weekly[k]);
        }
        // Growth is a bonus of at most 0.15: a position of 0.6 with growth at 0.8 gives 0.72. The
        // cap keeps the score within 1.
        return std::min(Position(weekly[i], low, high) + 0.15 * (i < kWeek ? 0.5 : growthPosition[i - kWeek]), 1.0);
    });
}

/// Where the close stands in the last `n` bars' range, and how fast it rises: 0 to 1.
Series PriceStrength(const Calculation& calc, int n)
{
    const auto bars = calc.bars;
    const PriceRange range(calc, n);
    // Bars 1 to 4 have no bar a week back and compare with the previous one.
    const Series rise = calc.Each([&](int i) { return bars[i].close - bars[i - (i < kWeek ? 1 : kWeek)].close; }, 1);
    const Series risePosition = Positions(rise, n);
    return calc.Each([&](int i) {
        return std::min(Position(bars[i].close, range.low[i], range.high[i]) + 0.1 * risePosition[i], 1.0);
    });
}

}  // namespace

// A key outside these families leaves the lines as they are.
void calc_analysis_Line_KD(originalData& data)
{
    Calculation calc(data);
    switch (data.key) {
    case IndicatorKey::FastKD:
    case IndicatorKey::KD:
    case IndicatorKey::SlowKD: return Stochastic(calc);
    case IndicatorKey::RSI:
    case IndicatorKey::RSIs:
    case IndicatorKey::VRSI: return RelativeStrength(calc);
    case IndicatorKey::DMI:
    case IndicatorKey::DMIs: return DirectionalMovement(calc);
    default: return;
    }
}

void calc_analysis_Line_PSY(originalData& data)
{
    Calculation calc(data);
    if (const int n = calc.Parameter(0); n > 0) {
        const Series prices = calc.Prices();
        // An unchanged price is not a rise. Averaging 100s and 0s gives a percentage: 6 rises in
        // 12 bars make 50.
        const Series rises = calc.Each([&](int i) { return prices[i - 1] < prices[i] ? 100.0 : 0.0; }, 1);
        calc.Copy(0, Over(MovingAverage, rises, n), n);
        calc.Begin(0) = n;
    }
    calc.Averages(1);
}

void calc_analysis_Line_WMS(originalData& data)
{
    Calculation calc(data);
    const int n = calc.Begin(0) = calc.Repair(0, 3, kUnbounded, 3);
    calc.RepairUnlessOff(1, 3, kLongestWindow, 5);
    const Series prices = calc.Prices();
    const PriceRange range(calc, n);
    // The scale is upside down: a price at the top of its range gives 0, at the bottom 100, and a
    // flat range 50.
    calc.Write(0, n - 1, [&](int i) { return 100 - 100 * Position(prices[i], range.low[i], range.high[i]); });
    calc.Averages(1);
}

void calc_analysis_Line_ARBR(originalData& data)
{
    Calculation calc(data);
    int arLength = calc.RepairUnlessOff(0, 3, kLongestWindow, 14);
    const int brLength = calc.RepairUnlessOff(1, 3, kLongestWindow, 14);
    // With both lengths off there would be no line at all, so the first one is switched on with
    // 14.
    if (arLength == 0 && brLength == 0)
        arLength = calc.Store(0, 14);
    // The two lines share their formula and differ in the pivot: the bar's own open here, the
    // calculation's price for the other.
    ReachRatio(calc, 0, calc.Column(&analysisdata::open), arLength);
    ReachRatio(calc, 1, calc.Prices(), brLength);
}

void calc_analysis_Line_Macro(originalData& data)
{
    Calculation calc(data);
    const int n = calc.Repair(0, 1, kLongestWindow, 15);
    const int smoothing = calc.Repair(1, 1, kLongestWindow, 3);
    calc.Begin(0) = calc.Begin(1) = n - 1;
    const Series price = PriceStrength(calc, n);
    const Series volume = VolumeStrength(calc, n);
    WilderAverage(calc.Each([&](int i) { return i < n ? 50 : price[i] * volume[i] * 100; }), smoothing, calc.Line(0));
    WilderAverage(calc.Line(0), smoothing, calc.Line(1));
}

void CommodityChannel(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kLongestWindow, 10);
    const Series prices = calc.Prices();
    const Series mean = Over(MovingAverage, prices, n);
    // Each bar is measured against the mean at that bar, not against the current bar's mean.
    const Series deviations = Over(MovingSum, calc.Each([&](int i) { return std::abs(prices[i] - mean[i]); }), n);
    // Multiplying by n turns the sum of deviations into their mean: with n = 10, a distance of 3
    // and a sum of 20, the result is 3 / (0.015 * 2) = 100.
    calc.Write(0, 0, [&](int i) { return DividePositive(n * (prices[i] - mean[i]) / 0.015, deviations[i]); });
    calc.Begin(0) = n - 1;
    calc.Averages(1);
}

}  // namespace tt::formula
