#include "formula/indicators/Routines.h"

#include <algorithm>
#include <numeric>

namespace tt::formula {
namespace {

/// Makes line 0 the running total of `start` and the `step(i)` of every later bar.
template <class Step>
void Accumulate(Calculation& calc, double start, Step step)
{
    // Bar 0 takes the start value and never calls the step, so a step may read bar i - 1 freely.
    const Series steps = calc.Each([&](int i) { return i == 0 ? start : step(i); });
    std::partial_sum(steps.begin(), steps.end(), calc.Line(0).begin());
}

// The start value is worked out before Accumulate looks at any bar, so an empty history has to be
// caught here.
double FirstVolume(const Calculation& calc)
{
    return calc.bars.empty() ? 0 : calc.bars[0].volume;
}

/// The bar's volume, weighted from -1 for a close at `low` to +1 for a close at `high`.
double VolumeFlow(const analysisdata& bar, double low, double high)
{
    // For a range of 8 to 12, a close at 11 and a volume of 100, this is (22 - 20) * 100 / 4 = 50.
    // A bar without any range gives 0.
    return DividePositive((2 * bar.close - high - low) * bar.volume, high - low).value_or(0);
}

Series VolumeFlows(const Calculation& calc)
{
    return calc.Column([](const analysisdata& bar) { return VolumeFlow(bar, bar.low, bar.high); });
}

/// The `n`-bar sums of a quantity on rising and on falling bars; a level bar gives half to each.
struct SidedSums {
    SidedSums(const Calculation& calc, Values prices, Values quantity, int n)
    {
        // The down side takes 1 minus this share, so both sums together hold the whole quantity: a
        // level bar with a volume of 100 adds 50 to each.
        const auto upShare = [&](int i) {
            return prices[i] == prices[i - 1] ? 0.5 : prices[i] > prices[i - 1] ? 1.0 : 0.0;
        };
        up = Over(MovingSum, calc.Each([&](int i) { return quantity[i] * upShare(i); }, 1), n);
        down = Over(MovingSum, calc.Each([&](int i) { return quantity[i] * (1 - upShare(i)); }, 1), n);
    }

    Series up;
    Series down;
};

void OnBalanceVolume(Calculation& calc)
{
    calc.Repair(0, -kUnbounded, kLongestWindow, 5);
    calc.Repair(1, -kUnbounded, kLongestWindow, 5);
    const Series prices = calc.Prices();
    Accumulate(calc, FirstVolume(calc), [&](int i) {
        // The level case needs its own branch: copysign takes the sign of a zero difference as
        // well, and would add the full volume for +0.
        return prices[i] == prices[i - 1] ? 0 : std::copysign(calc.bars[i].volume, prices[i] - prices[i - 1]);
    });
    calc.Begin(0) = 1;
    calc.Averages(0);
}

void VolumeAccumulation(Calculation& calc)
{
    calc.Repair(0, 0, kLongestWindow, 5);
    calc.Repair(1, 0, kLongestWindow, 10);
    Accumulate(calc, FirstVolume(calc), [&](int i) {
        const analysisdata& bar = calc.bars[i];
        const double previous = calc.bars[i - 1].close;
        // The range is stretched to include the previous close, so a gap counts. After a close of
        // 13, a bar from 10 to 12 closing at 11 is weighted -1/3, although its own range alone
        // would give 0.
        return VolumeFlow(bar, std::min(bar.low, previous), std::max(bar.high, previous));
    });
    calc.Averages(0);
}

void VolumeRatio(Calculation& calc)
{
    const int n = calc.Begin(0) = calc.Repair(0, 1, 999, 10);
    const SidedSums volume(calc, calc.Prices(), calc.Volumes(), n);
    // 100 stands for balance. It also fills the bars before a full window and those where no
    // volume fell; 300 up against 200 down gives 150.
    calc.Write(0, 0,
               [&](int i) { return i < n ? 100 : DividePositive(volume.up[i] * 100, volume.down[i]).value_or(100); });
    calc.Averages(1);
}

/// Line 0 compounds the price changes of the bars whose volume `counts` against the bar before.
template <class Compare>
void VolumeIndex(Calculation& calc, Compare counts)
{
    const Series prices = calc.Prices();
    double index = 1;
    calc.Write(0, 0, [&](int i) {
        // The index is carried from bar to bar, so the order of visits matters. A counted move
        // from 10 to 11 multiplies it by 1.1; a bar that does not count, or has no usable price
        // ratio, leaves it as it was.
        if (i > 0 && counts(calc.bars[i].volume, calc.bars[i - 1].volume))
            index *= DividePositive(prices[i], prices[i - 1]).value_or(1);
        return index;
    });
    calc.Begin(0) = 0;
}

}  // namespace

void calc_analysis_Line_OBV(originalData& data)
{
    Calculation calc(data);
    switch (data.key) {
    case IndicatorKey::OBV: return OnBalanceVolume(calc);
    case IndicatorKey::VA: return VolumeAccumulation(calc);
    case IndicatorKey::VR: return VolumeRatio(calc);
    default: return;
    }
}

void AccumulationDistribution(Calculation& calc)
{
    Accumulate(calc, 0, [&](int i) {
        const analysisdata& bar = calc.bars[i];
        // A range this small would make the quotient meaningless, so the bar adds nothing to the
        // total.
        return bar.high - bar.low < 0.0001 ? 0 : VolumeFlow(bar, bar.low, bar.high);
    });
    calc.Begin(0) = 0;
    calc.Averages(0);
}

void WilliamsAccumulation(Calculation& calc)
{
    Accumulate(calc, 0, [&](int i) {
        const analysisdata& bar = calc.bars[i];
        const double previous = calc.bars[i - 1].close;
        if (bar.close == previous)
            return 0.0;
        // A rise is measured from the lower of previous close and low, a fall from the higher of
        // previous close and high. After a close of 10, a low of 9 and a close of 11 add 2; a high
        // of 10.5 and a close of 9 take away 1.5.
        return bar.close - (bar.close > previous ? std::min(previous, bar.low) : std::max(previous, bar.high));
    });
    calc.Begin(0) = std::max(calc.Parameter(0) - 1, 0);
    calc.Averages(0);
}

void MoneyFlowIndex(Calculation& calc)
{
    const int n = calc.ParameterOr(0, 1, kLongestWindow, 10);
    const Series prices = calc.Prices();
    const SidedSums flow(calc, prices, calc.Each([&](int i) { return prices[i] * calc.bars[i].volume; }), n);
    // The rising part of all money traded in the window, in percent: 300 up and 100 down give 75.
    // Bar 0 has no predecessor to rise or fall from and gets the neutral 50.
    calc.Write(0, 0, [&](int i) { return i == 0 ? 50 : Divide(flow.up[i] * 100, flow.up[i] + flow.down[i]); });
    calc.Begin(0) = n - 1;
    calc.Averages(1);
}

void EaseOfMovement(Calculation& calc)
{
    if (calc.Parameter(0) < 1)
        return;
    const Series ranges = calc.TrueRanges();
    const Series middle = calc.Column([](const analysisdata& bar) { return (bar.high + bar.low) / 2; });
    calc.Write(0, 0, [&](int i) {
        const double volume = calc.bars[i].volume;
        // The volume is scaled by the part of the true range that the middle price travelled: 100
        // traded, a move of 1 and a range of 2 give 50.
        return i == 0 ? volume / 2 : DividePositive(volume * (middle[i] - middle[i - 1]), ranges[i]);
    });
    calc.Begin(0) = 1;
    calc.Averages(0);
}

void ChaikinOscillator(Calculation& calc)
{
    const int n = calc.ParameterOr(0, 1, kLongestWindow, 3);
    const int m = calc.ParameterOr(1, 1, kLongestWindow, 10);
    const Series flows = VolumeFlows(calc);
    Series fast(calc.count);
    Series slow(calc.count);
    // Both averages grow from 0, so their early difference reflects their speeds more than the
    // flow; the line is marked to begin once the longer length has passed, at bar 9 for lengths 3
    // and 10.
    Smooth(flows, ExponentialFactor(n), 0, fast);
    Smooth(flows, ExponentialFactor(m), 0, slow);
    calc.Write(0, 0, [&](int i) { return fast[i] - slow[i]; });
    calc.Begin(0) = std::max(n, m) - 1;
    calc.Averages(2, 3);
}

void ChaikinMoneyFlow(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kLongestWindow, 21);
    const Series flow = Over(MovingSum, VolumeFlows(calc), n);
    const Series volume = Over(MovingSum, calc.Volumes(), n);
    calc.Write(0, 0, [&](int i) { return Divide(flow[i], volume[i]); });
    calc.Begin(0) = n - 1;
    calc.Averages(1);
}

void VolumeOscillator(Calculation& calc)
{
    const int n = calc.ParameterOr(0, 1, kLongestWindow, 12);
    const int m = calc.ParameterOr(1, 1, kLongestWindow, 26);
    const Series volumes = calc.Volumes();
    const Series fast = Over(ExponentialAverage, volumes, n);
    const Series slow = Over(ExponentialAverage, volumes, m);
    // The difference in percent of the fast average, so 200 and 150 give 25. Below an average
    // volume of 1 the line rests at 0, which also avoids dividing by zero.
    calc.Write(0, 0, [&](int i) { return fast[i] >= 1 ? (fast[i] - slow[i]) * 100 / fast[i] : 0; });
    calc.Begin(0) = std::max(n, m) - 1;
    for (int k = 1; k <= 3; ++k) {
        const int length = calc.Parameter(k + 1);
        calc.Begin(k) = calc.Begin(0) + length - 1;
        if (length > 0)
            ExponentialAverage(calc.Line(0), length, calc.Line(k));
    }
}

void PositiveVolumeIndex(Calculation& calc)
{
    VolumeIndex(calc, std::greater{});
    const Values index = calc.Line(0);
    // The averages run over the index as it stood one bar earlier, so on any bar they can be
    // compared with an index value they do not yet contain. Bar 0 has no earlier value and uses
    // its own.
    const Series previous = calc.Each([&](int i) { return index[std::max(i - 1, 0)]; });
    for (int k = 1; k <= 5; ++k) {
        if (const int m = calc.Begin(k) = calc.Parameter(k - 1); m > 0)
            ExponentialAverage(previous, m, calc.Line(k));
    }
}

// The comparison is strict here and in PositiveVolumeIndex, so a bar with unchanged volume moves
// neither index.
void NegativeVolumeIndex(Calculation& calc)
{
    VolumeIndex(calc, std::less{});
    calc.Averages(0);
}

}  // namespace tt::formula
