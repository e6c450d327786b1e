#include "formula/indicators/Routines.h"

#include <algorithm>
#include <numeric>

namespace tt::formula {
namespace {

using Bar = const analysisdata&;

/// Index kinds above this carry no counts of their members' moves.
constexpr int kLastCountedIndexKind = 10;

int Traded(Bar bar)
{
    return bar.advancers + bar.decliners + bar.unchanged;
}

/// Advancers less decliners, in percent of the members traded.
double NetAdvance(Bar bar)
{
    // 30 up, 10 down and 10 unchanged give 40. A bar in which no member traded gives 0.
    return Divide((bar.advancers - bar.decliners) * 100.0, Traded(bar)).value_or(0);
}

void AdvanceDeclineLine(Calculation& calc)
{
    // Starting at bar 1 leaves the first step 0, so the running total starts from 0. A bar in
    // which all members advance adds 1.
    const Series steps = calc.Each([&](int i) { return NetAdvance(calc.bars[i]) / 100; }, 1);
    std::partial_sum(steps.begin(), steps.end(), calc.Line(0).begin());
    calc.Begin(0) = 1;
}

void AdvanceDeclineRatio(Calculation& calc)
{
    const int n = calc.Begin(0) = calc.Repair(0, 1, 999, 10);
    const Series up = Over(MovingSum, calc.Column(&analysisdata::advancers), n);
    const Series down = Over(MovingSum, calc.Column(&analysisdata::decliners), n);
    const Series level = Over(MovingSum, calc.Column(&analysisdata::unchanged), n);
    // An odd count of unchanged members gives its spare half to the advancers: sums of 20 up, 10
    // down and 5 unchanged make 22.5 / 12 = 1.875. Without a divisor the line repeats its last
    // value.
    calc.Write(0, 0, [&](int i) { return Divide(up[i] + level[i] / 2, down[i] + std::floor(level[i] / 2)); });
    calc.Averages(1);
}

void Counts(Calculation& calc)
{
    calc.Copy(0, calc.Column(&analysisdata::memberCount));
    calc.Copy(1, calc.Column(&analysisdata::advancers));
    calc.Copy(2, calc.Column(&analysisdata::decliners));
    calc.Copy(3, calc.Column(&analysisdata::unchanged));
}

void OverboughtOversold(Calculation& calc)
{
    const int n = calc.Repair(0, 1, 999, 10);
    MovingAverage(calc.Column(NetAdvance), n, calc.Line(0));
    calc.Begin(0) = n - 1;
    calc.Averages(1);
}

void Stix(Calculation& calc)
{
    const int n = calc.Parameter(0);
    if (n < 1)
        return;
    // Carried from bar to bar by the lambda below, which relies on Write calling it in bar order.
    double stix = 50;
    calc.Write(0, 0, [&](int i) {
        Bar bar = calc.bars[i];
        // The first bar shows the neutral 50, and a bar without trades keeps the last value. 30 up
        // and 10 unchanged of 50 traded make 70, so from 50 the line moves by ExponentialFactor(n)
        // times 20.
        if (i > 0 && Traded(bar) > 0)
            stix += ((bar.advancers + bar.unchanged / 2.0) * 100 / Traded(bar) - stix) * ExponentialFactor(n);
        return stix;
    });
    calc.Begin(0) = 0;
    calc.Averages(1);
}

void Trin(Calculation& calc)
{
    const int n = std::max(calc.Parameter(0), 1);
    // Unchanged members count half to each side. The first window rounds its halves down, and the later
    // ones carry that difference on.
    double rounding = 0;
    // With n = 3 and 3, 4 and 5 unchanged, the running value is 0.5, 0.5 and 1. The halves sum to
    // 6, less 1 makes 5, which is 1 + 2 + 2 rounded down. From then on the 1 is taken off at each
    // bar.
    const Series roundings = calc.Each([&](int i) { return rounding += i < n ? calc.bars[i].unchanged % 2 / 2.0 : 0; });
    const auto members = [&](auto side) {
        const Series sums = Over(MovingSum, calc.Column([&](Bar bar) { return bar.*side + bar.unchanged / 2.0; }), n);
        return calc.Each([&](int i) { return sums[i] - roundings[i]; });
    };
    const auto amounts = [&](auto side) {
        const auto amount = [&](Bar bar) {
            // The amount that belongs to neither side is split evenly, as the unchanged members
            // are.
            return bar.*side + (bar.amount - bar.advancersAmount - bar.declinersAmount) / 2;
        };
        return Over(MovingSum, calc.Column(amount), n);
    };
    const Series up = members(&analysisdata::advancers);
    const Series down = members(&analysisdata::decliners);
    const Series upAmount = amounts(&analysisdata::advancersAmount);
    const Series downAmount = amounts(&analysisdata::declinersAmount);
    // The ratio of the members over the ratio of their amounts, as one quotient. 30 up and 10 down
    // with amounts of 60 and 10 give 300 / 600 = 0.5. A divisor that is not positive repeats the
    // last value.
    calc.Write(0, 0, [&](int i) { return DividePositive(up[i] * downAmount[i], down[i] * upAmount[i]); });
    calc.Begin(0) = n - 1;
    for (int k = 1; k <= 5; ++k)
        calc.Average(k, calc.Parameter(k), n - 1);
}

/// The oscillator MCO, or its running total MSI.
void McClellan(Calculation& calc)
{
    const int n = calc.ParameterOr(0, 1, kLongestWindow, 19);
    const int m = calc.ParameterOr(1, 2, kLongestWindow, 39);
    const Series net = calc.Column(NetAdvance);
    const Series fast = Over(ExponentialAverage, net, n);
    const Series slow = Over(ExponentialAverage, net, m);
    calc.Write(0, 0, [&](int i) { return fast[i] - slow[i]; });
    // The total is summed in place from bar 0, so it includes the bars before the line's
    // beginning.
    if (const std::span line = calc.Line(0); calc.data.key == IndicatorKey::MSI)
        std::partial_sum(line.begin(), line.end(), line.begin());
    calc.Begin(0) = std::max(n, m) - 1;
    calc.Averages(2, 3);
}

void AbsoluteBreadth(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kLongestWindow, 10);
    // Only the size of the imbalance counts: 30 up against 10 down gives the same as the reverse.
    // Bars with fewer than two members traded count as 0.
    const Series gaps = calc.Column([](Bar bar) { return Traded(bar) < 2 ? 0 : std::abs(NetAdvance(bar)); });
    const Series mean = Over(MovingAverage, gaps, n);
    calc.Write(0, 0, [&](int i) { return i == 0 ? 50 : mean[i]; });
    calc.Begin(0) = n - 1;
    calc.Averages(1);
}

void MarketAveragePrice(Calculation& calc)
{
    calc.Copy(0, calc.Column([](Bar bar) { return Divide(bar.amount * 100, bar.volume).value_or(0); }));
}

void MemberAveragePrice(Calculation& calc)
{
    calc.Copy(0, calc.Column(&analysisdata::indexAverage));
}

struct BreadthIndicator {
    int key;
    void (*compute)(Calculation&);
    bool needsCounts;
};

// MCO and MSI share a function, which tells them apart by the key. Rows with false run for any
// index, the others only up to kLastCountedIndexKind.
constexpr BreadthIndicator kIndicators[] = {
    {IndicatorKey::ADL, AdvanceDeclineLine, true},
    {IndicatorKey::ADR, AdvanceDeclineRatio, true},
    {IndicatorKey::OBOS, OverboughtOversold, true},
    {IndicatorKey::STIX, Stix, true},
    {IndicatorKey::MCO, McClellan, true},
    {IndicatorKey::MSI, McClellan, true},
    {IndicatorKey::ABI, AbsoluteBreadth, true},
    {IndicatorKey::TRIN, Trin, false},
    {IndicatorKey::AdvanceDeclineCounts, Counts, false},
    {IndicatorKey::MarketAveragePrice, MarketAveragePrice, false},
    {IndicatorKey::MemberAveragePrice, MemberAveragePrice, false},
};

}  // namespace

void MarketBreadth(Calculation& calc)
{
    const int key = calc.data.key;
    const auto* indicator = std::ranges::find(kIndicators, key, &BreadthIndicator::key);
    if (indicator != std::end(kIndicators) && calc.IsIndex() &&
        (!indicator->needsCounts || calc.data.securityType <= kLastCountedIndexKind))
        indicator->compute(calc);

    // These have no parameter of their own: their averages start at the first.
    if (key == IndicatorKey::ADL || key >= IndicatorKey::MarketAveragePrice)
        calc.Averages(0);
}

}  // namespace tt::formula
