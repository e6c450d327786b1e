#include "formula/api/Indicators.h"
#include "harness/Bench.h"

#include <cmath>

namespace tt::formula {
namespace {

void PlainMacd(const std::vector<analysisdata>& bars, double* diff, double* dea, double* macd)
{
    double fast = bars[0].close;
    double slow = fast;
    double signal = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        fast += (bars[i].close - fast) * (2.0 / 13);
        slow += (bars[i].close - slow) * (2.0 / 27);
        signal += (fast - slow - signal) * (2.0 / 10);
        diff[i] = fast - slow;
        dea[i] = signal;
        macd[i] = (fast - slow - signal) * 2;
    }
}

const bench::Benchmark macd("indicator-macd", [] {
    originalData data;
    data.key = IndicatorKey::MACD;
    for (int i = 0; i < 6000; ++i)
        data.bars.push_back({.close = 10 + std::sin(i / 20.0)});
    for (int k = 0; const int length : {12, 26, 9})
        data.parameters[k++].value.SysTableCellInt(length);
    data.PrepareLines(3);
    auto& lines = data.series;
    return bench::Compare([&] { calc_analysis_Line_System(data); },
                          [&] {
                              PlainMacd(data.bars, lines[0].values.data(), lines[1].values.data(),
                                        lines[2].values.data());
                              bench::Keep(lines[2].values.back());
                          });
});

}  // namespace
}  // namespace tt::formula
