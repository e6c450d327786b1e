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

// The lines of a plain loop: each from its first valid bar, where the formula's must begin too.
struct PlainLines {
    std::vector<int> first;
    std::vector<std::vector<double>> values;

    explicit PlainLines(std::vector<int> firsts)
        : first(std::move(firsts)), values(first.size(), std::vector<double>(kBars))
    {
    }
};
using Plain = void (*)(std::span<const analysisdata> bars, PlainLines& lines);

// Each line the formula shows must begin where the plain loop's does and hold its values from there, to the rounding
// of a different order of the same operations.
void CheckSameLines(std::string_view text, const originalData& block, const PlainLines& plain)
{
    for (std::size_t k = 0; k < plain.first.size(); ++k) {
        const OutputSeries& line = block.series[k];
        if (line.begin != plain.first[k] || line.end != kBars - 1)
            throw std::runtime_error(Format("%s: line %d is valid from bar %d to %d, the plain loop's from %d",
                                            std::string(text), int(k), line.begin, line.end, plain.first[k]));
        for (int bar = line.begin; bar <= line.end; ++bar) {
            const double ours = line.values[bar], floor = plain.values[k][bar];
            if (!(std::abs(ours - floor) <= 1e-9 * std::max(1.0, std::abs(floor))))
                throw std::runtime_error(Format("%s: line %d at bar %d is %.17g, the plain loop's %.17g",
                                                std::string(text), int(k), bar, ours, floor));
        }
    }
}

// The formula against the plain loop over the same bars, once both are seen to give the same lines.
bench::Measurement Versus(std::string_view text, Plain plain, std::vector<int> firsts)
{
    analysis_LineProperty definition;
    FormulaError error;
    const ByteCode code = CompilerExpression(text, definition, error).value();
    originalData block = Chart();
    block.parameters = definition.parameters;
    PlainLines lines(std::move(firsts));
    RunExpression(block, code);
    plain(block.bars, lines);
    CheckSameLines(text, block, lines);
    return bench::Compare([&] { bench::Keep(RunExpression(block, code)); },
                          [&] {
                              plain(block.bars, lines);
                              bench::Keep(lines.values.back().data());
                          });
}

// The three averages in one loop, each written `a * x + (1 - a) * average` with both factors worked out before: one
// multiply and one add on each average's loop-carried chain, the fastest form that indicator libraries use. Seeded as
// the formula's: both price averages at the first close, valid from the bar after it; the signal at that bar's
// difference, valid from the bar after.
void PlainMacd(std::span<const analysisdata> bars, PlainLines& lines)
{
    double* const dif = lines.values[0].data();
    double* const dea = lines.values[1].data();
    double* const macd = lines.values[2].data();
    const double fast = 2.0 / 13, slow = 2.0 / 27, signal = 2.0 / 10;
    const double keepFast = 1 - fast, keepSlow = 1 - slow, keepSignal = 1 - signal;
    double fastEma = bars[0].close, slowEma = fastEma;
    fastEma = fast * bars[1].close + keepFast * fastEma;
    slowEma = slow * bars[1].close + keepSlow * slowEma;
    double signalEma = dif[1] = fastEma - slowEma;
    for (int i = 2; i < kBars; ++i) {
        const double close = bars[i].close;
        fastEma = fast * close + keepFast * fastEma;
        slowEma = slow * close + keepSlow * slowEma;
        const double difference = fastEma - slowEma;
        signalEma = signal * difference + keepSignal * signalEma;
        dif[i] = difference;
        dea[i] = signalEma;
        macd[i] = 2 * (difference - signalEma);
    }
}
const std::vector<int> kMacdFirsts = {1, 2, 2};

// Wilder's RSI(14) as the formula gives it: the average gain and the average absolute change, each smoothed by 1/14
// in the same form, seeded at the first change and valid from the change after it, in one loop.
void PlainRsi(std::span<const analysisdata> bars, PlainLines& lines)
{
    double* const rsi = lines.values[0].data();
    const double alpha = 1.0 / 14, keep = 1 - alpha;
    const double firstChange = bars[1].close - bars[0].close;
    double gain = std::max(firstChange, 0.0), absolute = std::abs(firstChange);
    double last = 0;
    for (int i = 2; i < kBars; ++i) {
        const double change = bars[i].close - bars[i - 1].close;
        gain = alpha * std::max(change, 0.0) + keep * gain;
        absolute = alpha * std::abs(change) + keep * absolute;
        rsi[i] = last = absolute != 0 ? gain / absolute * 100 : last;
    }
}
const std::vector<int> kRsiFirsts = {2};

// KDJ(9,3,3): the close's place between the lowest low and the highest high of 9 bars, each extreme kept with its bar
// and looked for again only when that bar leaves the window, and its two averages by 1/3, seeded as the formula's.
void PlainKdj(std::span<const analysisdata> bars, PlainLines& lines)
{
    double* const k = lines.values[0].data();
    double* const d = lines.values[1].data();
    double* const j = lines.values[2].data();
    constexpr int n = 9;
    const double alpha = 1.0 / 3, keep = 1 - alpha;
    int highestAt = 0, lowestAt = 0;
    double rsv = 0, kAverage = 0, dAverage = 0;
    for (int i = 0; i < kBars; ++i) {
        const int oldest = std::max(i - n + 1, 0);
        if (highestAt < oldest) {
            highestAt = oldest;
            for (int bar = oldest + 1; bar <= i; ++bar)
                highestAt = bars[bar].high >= bars[highestAt].high ? bar : highestAt;
        } else if (bars[i].high >= bars[highestAt].high) {
            highestAt = i;
        }
        if (lowestAt < oldest) {
            lowestAt = oldest;
            for (int bar = oldest + 1; bar <= i; ++bar)
                lowestAt = bars[bar].low <= bars[lowestAt].low ? bar : lowestAt;
        } else if (bars[i].low <= bars[lowestAt].low) {
            lowestAt = i;
        }
        const double range = bars[highestAt].high - bars[lowestAt].low;
        rsv = range != 0 ? (bars[i].close - bars[lowestAt].low) / range * 100 : rsv;
        kAverage = i == 0 ? rsv : alpha * rsv + keep * kAverage;
        dAverage = i <= 1 ? kAverage : alpha * kAverage + keep * dAverage;
        k[i] = kAverage;
        d[i] = dAverage;
        j[i] = 3 * kAverage - 2 * dAverage;
    }
}
const std::vector<int> kKdjFirsts = {1, 2, 2};

// BOLL(20): the mean and the sample deviation of 20 closes, from running sums of the closes and of their squares
// about the first close, so that the squares keep their digits; both divisions made multiplications by the reciprocal,
// as good libraries write them.
void PlainBoll(std::span<const analysisdata> bars, PlainLines& lines)
{
    double* const mid = lines.values[0].data();
    double* const upper = lines.values[1].data();
    double* const lower = lines.values[2].data();
    constexpr int n = 20;
    constexpr double perBar = 1.0 / n, perDegree = 1.0 / (n - 1);
    const double anchor = bars[0].close;
    double sum = 0, squares = 0;
    for (int i = 0; i < kBars; ++i) {
        const double in = bars[i].close - anchor;
        sum += in;
        squares += in * in;
        if (i >= n) {
            const double out = bars[i - n].close - anchor;
            sum -= out;
            squares -= out * out;
        }
        if (i >= n - 1) {
            const double mean = sum * perBar;
            const double deviation = std::sqrt(std::max(squares - sum * mean, 0.0) * perDegree);
            mid[i] = anchor + mean;
            upper[i] = mid[i] + 2 * deviation;
            lower[i] = mid[i] - 2 * deviation;
        }
    }
}
const std::vector<int> kBollFirsts = {19, 19, 19};

// MA(20) of a price: a running sum, times the reciprocal of the length as good libraries write a moving average.
void PlainMaOf(std::span<const double> prices, PlainLines& lines)
{
    double* const ma = lines.values[0].data();
    constexpr int n = 20;
    constexpr double perBar = 1.0 / n;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += prices[i];
    ma[n - 1] = sum * perBar;
    for (int i = n; i < kBars; ++i) {
        sum += prices[i] - prices[i - n];
        ma[i] = sum * perBar;
    }
}

// The same over the closes where the bars hold them.
void PlainMa(std::span<const analysisdata> bars, PlainLines& lines)
{
    double* const ma = lines.values[0].data();
    constexpr int n = 20;
    constexpr double perBar = 1.0 / n;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += bars[i].close;
    ma[n - 1] = sum * perBar;
    for (int i = n; i < kBars; ++i) {
        sum += bars[i].close - bars[i - n].close;
        ma[i] = sum * perBar;
    }
}
const std::vector<int> kMaFirsts = {19};

// The formula against the running sum over a plain array of the closes, made before: what a moving average costs where
// the prices are a column already.
bench::Measurement VersusCloses(std::string_view text)
{
    analysis_LineProperty definition;
    FormulaError error;
    const ByteCode code = CompilerExpression(text, definition, error).value();
    originalData block = Chart();
    std::vector<double> closes(kBars);
    std::ranges::transform(block.bars, closes.begin(), &analysisdata::close);
    PlainLines lines(kMaFirsts);
    RunExpression(block, code);
    PlainMaOf(closes, lines);
    CheckSameLines(text, block, lines);
    return bench::Compare([&] { bench::Keep(RunExpression(block, code)); },
                          [&] {
                              PlainMaOf(closes, lines);
                              bench::Keep(lines.values.back().data());
                          });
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

// The common indicators as users write them: the benchmark's own spelling first, then with variables, parameters or
// neither.
const bench::Benchmark macd("formula-macd", [] {
    return Versus("DIF:EMA(C,12)-EMA(C,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA),COLORSTICK;", PlainMacd, kMacdFirsts);
});
const bench::Benchmark macdVariables("formula-macd-variables", [] {
    return Versus("E1:=EMA(CLOSE,12); E2:=EMA(CLOSE,26); DIF:E1-E2; DEA:EMA(DIF,9); MACD:(DIF-DEA)*2;", PlainMacd,
                  kMacdFirsts);
});
const bench::Benchmark macdInputs("formula-macd-inputs", [] {
    return Versus("INPUT:SHORT(12),LONG(26),MID(9); DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG); DEA:EMA(DIF,MID); "
                  "MACD:(DIF-DEA)*2,COLORSTICK;",
                  PlainMacd, kMacdFirsts);
});

const bench::Benchmark rsi("formula-rsi", [] {
    return Versus("LC:=REF(CLOSE,1); RSI:SMA(MAX(CLOSE-LC,0),14,1)/SMA(ABS(CLOSE-LC),14,1)*100;", PlainRsi, kRsiFirsts);
});
const bench::Benchmark rsiInline("formula-rsi-inline", [] {
    return Versus("RSI:SMA(MAX(C-REF(C,1),0),14,1)/SMA(ABS(C-REF(C,1)),14,1)*100;", PlainRsi, kRsiFirsts);
});

const bench::Benchmark kdj("formula-kdj", [] {
    return Versus("RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100; K:SMA(RSV,3,1); D:SMA(K,3,1); J:3*K-2*D;",
                  PlainKdj, kKdjFirsts);
});
const bench::Benchmark kdjInline("formula-kdj-inline", [] {
    return Versus("K:SMA((C-LLV(L,9))/(HHV(H,9)-LLV(L,9))*100,3,1); D:SMA(K,3,1); J:3*K-2*D;", PlainKdj, kKdjFirsts);
});

const bench::Benchmark boll("formula-boll", [] {
    return Versus("BOLL:MA(CLOSE,20); UB:BOLL+2*STD(CLOSE,20); LB:BOLL-2*STD(CLOSE,20);", PlainBoll, kBollFirsts);
});
const bench::Benchmark bollVariables("formula-boll-variables", [] {
    return Versus("MID:=MA(C,20); SD:=STD(C,20); BOLL:MID; UB:MID+2*SD; LB:MID-2*SD;", PlainBoll, kBollFirsts);
});

const bench::Benchmark ma("formula-ma", [] { return Versus("M:MA(C,20);", PlainMa, kMaFirsts); });
const bench::Benchmark maCloses("formula-ma-closes", [] { return VersusCloses("M:MA(C,20);"); });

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
