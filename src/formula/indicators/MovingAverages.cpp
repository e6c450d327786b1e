/*
 * Draws averages of the price, one line for each parameter in most routines and a single blend of
 * up to four in another. A parameter below 1 generally switches its line off. Simple averages also
 * produce trading signals: once all lines are drawn, the visible ones are sorted by length and
 * searched for bars where they have changed sides. The search reads the finished lines and their
 * starting bars, so it has to come last.
 */
#include "formula/api/Signals.h"
#include "formula/indicators/Routines.h"

#include <algorithm>
#include <map>

namespace tt::formula {
namespace {

/// The average indicators draw one line for each of their first eight parameters.
constexpr int kAverageLines = 8;

/// The shown averages from slowest to fastest, one for each length.
std::vector<int> SignalLines(const Calculation& calc)
{
    // The map sorts by falling length, and emplace keeps the first line of equal length. Visible
    // lines with the parameters 5, 10, 10 and 20 give 3, 1, 0. A duplicate would never lie
    // strictly beyond its twin and would block every crossing.
    std::map<int, int, std::greater<>> byLength;
    for (int k = 0; k < kAverageLines; ++k) {
        if (calc.Parameter(k) > 0 && calc.data.lineShown[k])
            byLength.emplace(calc.Parameter(k), k);
    }
    std::vector<int> lines;
    for (const auto& entry : byLength)
        lines.push_back(entry.second);
    return lines;
}

/// The bars at which, within `within` bars, every line has moved to the side `beyond` of its slower neighbour.
template <class Compare>
std::vector<int> Crossings(Calculation& calc, std::span<const int> lines, double within, Compare beyond)
{
    // A limit below 1 gives a span of 0. The two strict comparisons in the test then contradict
    // each other on the same bar, so no signal is found.
    const int span = within >= 1 ? static_cast<int>(std::min<double>(within, kUnbounded)) : 0;
    const auto crossed = [&](int bar) {
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const Values slower = calc.Line(lines[k - 1]);
            const Values faster = calc.Line(lines[k]);
            if (!beyond(faster[bar], slower[bar]) || !beyond(slower[bar - span], faster[bar - span]))
                return false;
        }
        return true;
    };
    // Before the slowest line exists there is nothing to cross.
    std::vector<int> bars;
    // Adding the span keeps the look-back inside the slowest line. The list must not be empty,
    // which the caller ensures by requiring two lines.
    for (int bar = std::max(calc.Parameter(0), calc.Begin(lines.front())) + span; bar < calc.count; ++bar) {
        if (crossed(bar)) {
            bars.push_back(bar);
            // Together with the loop's own step, this makes the next look-back start after the
            // signal: with a span of 3, a hit at bar 30 is followed by a test of bar 34 against
            // bar 31.
            bar += span;
        }
    }
    return bars;
}

/// The `m`-bar sums of price times volume, and of volume.
struct VolumeWeights {
    VolumeWeights(const Calculation& calc, Values prices, int m)
        : value(Over(MovingSum, calc.Each([&](int i) { return prices[i] * calc.bars[i].volume; }), m)),
          volume(Over(MovingSum, calc.Volumes(), m))
    {
    }

    Series value;
    Series volume;
};

}  // namespace

void calc_analysis_Line_MAV(originalData& data)
{
    Calculation calc(data);
    if (calc.count < 1)
        return;
    calc.WithPrices([&](auto prices) {
        for (int k = 0; k < kAverageLines; ++k) {
            const int m = calc.Parameter(k);
            calc.Begin(k) = m - 1;
            if (m < 1)
                continue;
            // Straight from the bars into the line; the bars before a full window show nothing.
            const std::span<double> line = calc.Line(k);
            MovingAverageEach(calc.count, prices, m, line);
            // With m = 5 this clears bars 0 to 3. The checks above keep both m and the count at 1
            // or more, so the length cannot turn negative.
            std::ranges::fill(line.first(std::min(m, calc.count) - 1), 0.0);
        }
    });

    const std::vector<int> lines = SignalLines(calc);
    if (lines.size() < 2)
        return;
    // Crossings uses parameter 0 as a lower limit for its first bar, so it is brought to 0 or more
    // beforehand.
    calc.Repair(0, 0, kUnbounded, 0);
    for (const int bar : Crossings(calc, lines, data.signalValues[0], std::greater{}))
        set_analysisSignal_Buy(data, bar, lines[0]);
    for (const int bar : Crossings(calc, lines, data.signalValues[1], std::less{}))
        set_analysisSignal_Sale(data, bar, lines[1]);
}

void calc_analysis_Line_AVPrice(originalData& data)
{
    Calculation calc(data);
    if (calc.count < 1)
        return;
    const Series prices = calc.Column(&analysisdata::average);
    for (int k = 0; k < kAverageLines; ++k) {
        const int m = calc.Parameter(k);
        calc.Begin(k) = m - 1;
        if (m < 1)
            continue;
        const VolumeWeights sums(calc, prices, m);
        calc.Write(k, 0, [&](int i) -> std::optional<double> {
            // Prices of 10 and 12 with volumes of 100 and 300 average 4600 / 400 = 11.5. For m = 1
            // the price is returned directly, without a detour through the sums. Where nothing was
            // traded, bar 0 falls back on its price and later bars yield no value.
            if (sums.value[i] > 0 && sums.volume[i] > 0)
                return m == 1 ? prices[i] : sums.value[i] / sums.volume[i];
            return i == 0 ? std::optional(prices[0]) : std::nullopt;
        });
    }
}

void calc_analysis_Line_DIV(originalData& data)
{
    Calculation calc(data);
    const Series prices = calc.Prices();
    std::vector<Series> averages;
    int longest = 0;
    for (int k = 0; k < 4; ++k) {
        // A result of 0 means that the average is switched off, and it then counts neither in the
        // sum nor in the divisor. The fallback lengths are 5, 10, 15 and 20.
        if (const int m = calc.RepairUnlessOff(k, 3, kUnbounded, 5 * (k + 1))) {
            averages.push_back(Over(MovingAverage, prices, m));
            longest = std::max(longest, m);
        }
    }
    if (averages.empty())
        return;
    calc.Begin(0) = longest;
    // From this bar on even the longest average has a full window, so the blend never mixes in an
    // incomplete one.
    calc.Write(0, longest - 1, [&](int i) {
        double sum = 0;
        for (const Series& average : averages)
            sum += average[i];
        return sum / static_cast<double>(averages.size());
    });
}

void ExponentialAverages(Calculation& calc)
{
    if (calc.count < 1)
        return;
    calc.WithPrices([&](auto prices) {
        for (int k = 0; k < kAverageLines; ++k) {
            // The smoothing starts from the first price, which is why an empty history returns
            // before this point.
            if (const int m = calc.Parameter(k); m > 0)
                SmoothEach(calc.count, prices, ExponentialFactor(m), prices(0), calc.Line(k));
        }
    });
}

void WeightedAverages(Calculation& calc)
{
    constexpr int fallbacks[kAverageLines] = {10, 20, 30, 40, 50, 90, 120, 240};
    const Series prices = calc.Prices();
    for (int k = 0; k < kAverageLines; ++k) {
        // 0 lies within the allowed range, so it survives the repair and leaves the line undrawn.
        const int m = calc.Begin(k) = calc.Repair(k, 0, 30000, fallbacks[k]);
        if (m > 0)
            calc.Copy(k, Over(WeightedAverage, prices, m), m);
    }
}

void VolumeWeightedAverages(Calculation& calc)
{
    const Series prices = calc.Prices();
    for (int k = 0; k < kAverageLines; ++k) {
        const int m = calc.Begin(k) = calc.Parameter(k);
        if (m < 1)
            continue;
        const VolumeWeights sums(calc, prices, m);
        // A window without volume has no weights to divide by and yields no value.
        calc.Write(k, m, [&](int i) { return DividePositive(sums.value[i], sums.volume[i]); });
    }
}

}  // namespace tt::formula
