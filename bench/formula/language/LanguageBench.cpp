#include "base/Format.h"
#include "formula/api/FormulaEngine.h"
#include "harness/Bench.h"

#include <algorithm>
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

// The three averages in one loop, each moving toward its input, `average += a * (x - average)`: the limit was set
// against that form.
std::function<void()> PlainMacd()
{
    return [bars = Chart().bars, dif = std::vector<double>(kBars), dea = std::vector<double>(kBars),
            macd = std::vector<double>(kBars)]() mutable {
        const double fast = 2.0 / 13, slow = 2.0 / 27, signal = 2.0 / 10;
        double fastEma = bars[0].close, slowEma = fastEma, signalEma = 0;
        for (int i = 0; i < kBars; ++i) {
            fastEma += fast * (bars[i].close - fastEma);
            slowEma += slow * (bars[i].close - slowEma);
            dif[i] = fastEma - slowEma;
            dea[i] = signalEma += signal * (dif[i] - signalEma);
            macd[i] = 2 * (dif[i] - dea[i]);
        }
        bench::Keep(macd.data());
    };
}

// Wilder's RSI(14): the average gain and loss, smoothed by 1/14 in the same form, in one loop.
std::function<void()> PlainRsi()
{
    return [bars = Chart().bars, rsi = std::vector<double>(kBars)]() mutable {
        const double alpha = 1.0 / 14;
        double gain = 0, loss = 0;
        for (int i = 1; i < kBars; ++i) {
            const double change = bars[i].close - bars[i - 1].close;
            gain += alpha * (std::max(change, 0.0) - gain);
            loss += alpha * (std::max(-change, 0.0) - loss);
            rsi[i] = gain + loss > 0 ? 100 * gain / (gain + loss) : 50;
        }
        bench::Keep(rsi.data());
    };
}

// The price below which half the chips lie, with one distribution carried from bar to bar: each bar's turnover
// takes its share from every price step and spreads it evenly between the bar's low and high.
std::function<void()> PlainCost()
{
    return [block = Chart(), cost = std::vector<double>(kBars)]() mutable {
        constexpr double kStep = 0.01;
        const auto lowest = std::ranges::min(block.bars, {}, &analysisdata::low).low;
        const auto highest = std::ranges::max(block.bars, {}, &analysisdata::high).high;
        std::vector<double> chips(static_cast<std::size_t>((highest - lowest) / kStep) + 2);
        const auto step = [&](double price) { return static_cast<std::size_t>((price - lowest) / kStep); };
        double total = 0;
        for (int i = 0; i < kBars; ++i) {
            const analysisdata& bar = block.bars[i];
            const double turnover = block.barsGb[i].turnoverBase / 100;
            for (double& held : chips)
                held *= 1 - turnover;
            const std::size_t low = step(bar.low), high = step(bar.high);
            for (std::size_t price = low; price <= high; ++price)
                chips[price] += turnover / static_cast<double>(high - low + 1);
            total = total * (1 - turnover) + turnover;
            double below = 0;
            std::size_t price = 0;
            while (price + 1 < chips.size() && (below += chips[price]) < total / 2)
                ++price;
            cost[i] = lowest + static_cast<double>(price) * kStep;
        }
        bench::Keep(cost.data());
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

const bench::Benchmark cost("formula-cost", [] { return bench::Compare(Formula("COST(50)"), PlainCost()); });

}  // namespace
}  // namespace tt::formula
