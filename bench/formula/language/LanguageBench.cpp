#include "base/Format.h"
#include "formula/api/FormulaEngine.h"
#include "harness/Bench.h"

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

std::function<void()> PlainMacd()
{
    return [bars = Chart().bars, dif = std::vector<double>(kBars), dea = std::vector<double>(kBars),
            macd = std::vector<double>(kBars)]() mutable {
        double fast = bars[0].close, slow = fast, signal = 0;
        for (int i = 0; i < kBars; ++i) {
            fast += (bars[i].close - fast) * (2.0 / 13);
            slow += (bars[i].close - slow) * (2.0 / 27);
            dif[i] = fast - slow;
            dea[i] = signal += (dif[i] - signal) * (2.0 / 10);
            macd[i] = 2 * (dif[i] - signal);
        }
        bench::Keep(macd.data());
    };
}

const bench::Benchmark macd("formula-macd", [] {
    return bench::Compare(Formula("DIF:EMA(C,12)-EMA(C,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA),COLORSTICK;"),
                          PlainMacd());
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

const bench::Benchmark cost("formula-cost", [] { return bench::Compare(Formula("COST(50)"), PlainMacd()); });

}  // namespace
}  // namespace tt::formula
