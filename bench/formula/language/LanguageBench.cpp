#include "base/Format.h"
#include "formula/api/FormulaEngine.h"
#include "harness/Bench.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

namespace tt::formula {
namespace {

constexpr int kBars = 6000;

// A wandering price, with a turnover of 1% a day.
originalData Chart()
{
    std::mt19937 random(1);
    std::normal_distribution<double> move(0, 0.02);
    originalData block;
    block.period = Period::Day;
    block.chartMarker = kChartMarker;
    for (double price = 20; block.barCount() < kBars; price *= 1 + move(random) + (20 - price) / 4000) {
        block.bars.push_back(
            {.open = price, .high = price * 1.02, .low = price * 0.98, .close = price * (1 + move(random) / 4)});
        block.barsGb.push_back({.turnoverBase = 1});
    }
    return block;
}

std::function<void()> Formula(std::string_view text)
{
    analysis_LineProperty definition;
    FormulaError error;
    return [code = CompilerExpression(text, definition, error).value(), block = Chart()]() mutable {
        bench::Keep(RunExpression(block, code));
    };
}

// The three averages in one loop, each written `a * x + (1 - a) * average` with both factors worked out before: one
// multiply and one add on each average's loop-carried chain, the fastest form that indicator libraries use.
std::function<void()> PlainMacd()
{
    return [bars = Chart().bars, dif = std::vector<double>(kBars), dea = std::vector<double>(kBars),
            macd = std::vector<double>(kBars)]() mutable {
        const double fast = 2.0 / 13, slow = 2.0 / 27, signal = 2.0 / 10;
        const double keepFast = 1 - fast, keepSlow = 1 - slow, keepSignal = 1 - signal;
        double fastEma = bars[0].close, slowEma = fastEma, signalEma = 0;
        for (int i = 0; i < kBars; ++i) {
            const double close = bars[i].close;
            fastEma = fast * close + keepFast * fastEma;
            slowEma = slow * close + keepSlow * slowEma;
            const double difference = fastEma - slowEma;
            signalEma = signal * difference + keepSignal * signalEma;
            dif[i] = difference;
            dea[i] = signalEma;
            macd[i] = 2 * (difference - signalEma);
        }
        bench::Keep(macd.data());
    };
}

// Wilder's RSI(14): the average gain and loss, smoothed by 1/14 in the same form, in one loop.
std::function<void()> PlainRsi()
{
    return [bars = Chart().bars, rsi = std::vector<double>(kBars)]() mutable {
        const double alpha = 1.0 / 14, keep = 1 - alpha;
        double gain = 0, loss = 0;
        for (int i = 1; i < kBars; ++i) {
            const double change = bars[i].close - bars[i - 1].close;
            gain = alpha * std::max(change, 0.0) + keep * gain;
            loss = alpha * std::max(-change, 0.0) + keep * loss;
            rsi[i] = gain + loss > 0 ? 100 * gain / (gain + loss) : 50;
        }
        bench::Keep(rsi.data());
    };
}

// The price below which half the chips lie, with one distribution carried from bar to bar in the best plain way: one
// factor for the decay of all holdings, two Fenwick trees (of the changes from step to step, and of the changes times
// their step) for adding a bar's purchases over its range and summing the holdings below a step, and a walk down the
// trees for the half. A bar's purchases leave once the shares have changed hands four times since, or less than 1% of
// them is left; the steps are as fine as the range allows.
std::function<const std::vector<double>&()> PlainCost()
{
    return [block = Chart(), cost = std::vector<double>(kBars)]() mutable -> const std::vector<double>& {
        const double lowest = std::ranges::min(block.bars, {}, &analysisdata::low).low;
        const double range = std::trunc(std::ranges::max(block.bars, {}, &analysisdata::high).high - lowest + 1);
        const double stepsPerUnit = range < 5 ? 1000 : range < 50 ? 100 : range < 100 ? 10 : 1;
        const std::size_t nodes = static_cast<std::size_t>(range * stepsPerUnit) + 5;
        std::vector<double> changes(nodes), weighted(nodes);
        double scale = 1, total = 0;
        int firstUsed = static_cast<int>(nodes), lastUsed = -1;
        const auto add = [&](int step, double change) {
            for (std::size_t node = step + 1; node < nodes; node += node & -node) {
                changes[node] += change;
                weighted[node] += change * step;
            }
        };
        const auto turnover = [&](int bar) { return double(block.barsGb[bar].turnoverBase); };
        const auto kept = [&](int bar) { return (100 - turnover(bar)) / 100; };
        const auto spread = [&](int bar, double amount) {
            const int first = static_cast<int>((block.bars[bar].low - lowest) * stepsPerUnit);
            const int last = static_cast<int>(std::max((block.bars[bar].high - lowest) * stepsPerUnit, 1.0));
            const double share = amount / (last - first + 1) / scale;
            add(first, share);
            add(last + 1, -share);
            firstUsed = std::min(firstUsed, first);
            lastUsed = std::max(lastUsed, last);
            total += amount;
        };
        int oldest = 0;
        double tradedSince = 0, heldSince = 1;
        for (int i = 0; i < kBars; ++i) {
            scale *= kept(i);
            total *= kept(i);
            spread(i, turnover(i));
            if (i > oldest)
                tradedSince += turnover(i);
            if (i > oldest + 1)
                heldSince *= kept(i);
            while (oldest < i && !(tradedSince < 400 && 100 * heldSince >= 1)) {
                spread(oldest, -turnover(oldest) * kept(oldest + 1) * heldSince);
                ++oldest;
                tradedSince -= turnover(oldest);
                heldSince = oldest + 1 < i ? heldSince / kept(oldest + 1) : 1;
            }
            const double wanted = total * (0.5 - 1e-12) / scale;
            std::size_t below = 0;
            double changesBelow = 0, weightedBelow = 0;
            for (std::size_t span = std::bit_floor(nodes - 1); span > 0; span /= 2) {
                const std::size_t node = below + span;
                if (node < nodes &&
                    double(node) * (changesBelow + changes[node]) - (weightedBelow + weighted[node]) < wanted) {
                    below = node;
                    changesBelow += changes[node];
                    weightedBelow += weighted[node];
                }
            }
            cost[i] = lowest + std::clamp(static_cast<int>(below), firstUsed, lastUsed) / stepsPerUnit;
        }
        return cost;
    };
}

const bench::Benchmark macd("formula-macd", [] {
    return bench::Compare(Formula("DIF:EMA(C,12)-EMA(C,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA),COLORSTICK;"),
                          PlainMacd());
});

const bench::Benchmark rsi("formula-rsi", [] {
    return bench::Compare(Formula("LC:=REF(CLOSE,1); RSI:SMA(MAX(CLOSE-LC,0),14,1)/SMA(ABS(CLOSE-LC),14,1)*100;"),
                          PlainRsi());
});

const bench::Benchmark window("formula-window", [] {
    bench::Measurement worst{0, 1};
    for (const char* function : {"MA", "SUM", "COUNT", "HHV", "LLV"}) {
        const auto times = bench::Compare(Formula(Format("%s(C,250)", function)), Formula(Format("%s(C,5)", function)));
        if (times.ours / times.floor > worst.ours / worst.floor)
            worst = times;
    }
    return worst;
});

const bench::Benchmark cost("formula-cost", [] {
    analysis_LineProperty definition;
    FormulaError error;
    const ByteCode code = CompilerExpression("COST(50)", definition, error).value();
    originalData block = Chart();
    RunExpression(block, code);
    auto plain = PlainCost();
    const std::vector<double> floor = plain();
    if (!std::ranges::equal(std::span(block.series[0].values).first(kBars), floor))
        throw std::runtime_error("the plain distribution does not give the formula's prices");
    return bench::Compare([&] { bench::Keep(RunExpression(block, code)); }, [&] { bench::Keep(plain()); });
});

}  // namespace
}  // namespace tt::formula
