#include "formula/api/Catalogue.h"
#include "formula/api/Indicators.h"
#include "harness/Bench.h"

#include <algorithm>
#include <random>

// Each built-in indicator runs as a chart asks for it: the catalogue's row and defaults, one length set, the lines
// prepared, through `calc_analysis_Line_System`. Its floor is one plain loop over the bars, written out here. The
// floors' averages move toward each value, `average += a * (x - average)`: the limits were set against that form.

namespace tt::formula {
namespace {

constexpr int kBars = 6000;

// A wandering daily price.
std::vector<analysisdata> Bars()
{
    std::mt19937 random(7);
    std::normal_distribution<double> move(0, 0.02);
    std::vector<analysisdata> bars;
    for (double price = 20; std::ssize(bars) < kBars; price *= 1 + move(random) + (20 - price) / 4000)
        bars.push_back({.open = price, .high = price * 1.02, .low = price * 0.98, .close = price});
    return bars;
}

/// A chart's request for an indicator whose numeric parameters are `lengths`, the rest switched off.
originalData Request(int key, std::initializer_list<int> lengths)
{
    originalData data;
    data.key = key;
    data.definition = get_KChartLineSysProperty(key);
    data.parameters = data.definition->parameters;
    for (int k = 0; k < kMaxParameters; ++k)
        data.parameters[k].value.SysTableCellInt(k < std::ssize(lengths) ? std::data(lengths)[k] : 0);
    data.bars = Bars();
    data.PrepareLines(data.definition->lineCount);
    return data;
}

/// Runs the indicator against `plain`, which writes its lines into the spans it is given.
template <class Plain>
bench::Measurement Versus(originalData& data, Plain plain)
{
    std::vector<std::vector<double>> lines(3, std::vector<double>(kBars));
    return bench::Compare([&] { calc_analysis_Line_System(data); },
                          [&] {
                              plain(data.bars, lines[0].data(), lines[1].data(), lines[2].data());
                              bench::Keep(lines[0].back());
                          });
}

const bench::Benchmark macd("indicator-macd", [] {
    originalData data = Request(IndicatorKey::MACD, {12, 26, 9});
    return Versus(data, [](const std::vector<analysisdata>& bars, double* dif, double* dea, double* histogram) {
        const double fast = 2.0 / 13, slow = 2.0 / 27, signal = 2.0 / 10;
        double fastEma = bars[0].close, slowEma = bars[0].close, signalEma = 0;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            fastEma += fast * (bars[i].close - fastEma);
            slowEma += slow * (bars[i].close - slowEma);
            dif[i] = fastEma - slowEma;
            signalEma += signal * (dif[i] - signalEma);
            dea[i] = signalEma;
            histogram[i] = 2 * (dif[i] - dea[i]);
        }
    });
});

// Wilder's: the average gain and loss of 14 bars, smoothed by 1/14.
const bench::Benchmark rsi("indicator-rsi", [] {
    originalData data = Request(IndicatorKey::RSI, {14});
    return Versus(data, [](const std::vector<analysisdata>& bars, double* out, double*, double*) {
        const double alpha = 1.0 / 14;
        double gain = 0, loss = 0;
        out[0] = 50;
        for (std::size_t i = 1; i < bars.size(); ++i) {
            const double change = bars[i].close - bars[i - 1].close;
            gain += alpha * (std::max(change, 0.0) - gain);
            loss += alpha * (std::max(-change, 0.0) - loss);
            out[i] = gain + loss > 0 ? 100 * gain / (gain + loss) : 50;
        }
    });
});

const bench::Benchmark ema("indicator-ema", [] {
    originalData data = Request(IndicatorKey::EMA, {20});
    return Versus(data, [](const std::vector<analysisdata>& bars, double* out, double*, double*) {
        const double alpha = 2.0 / 21;
        double average = bars[0].close;
        for (std::size_t i = 0; i < bars.size(); ++i)
            out[i] = average += alpha * (bars[i].close - average);
    });
});

// The same running sum over a plain array of the closes, made before.
const bench::Benchmark maCloses("indicator-ma-closes", [] {
    originalData data = Request(IndicatorKey::MA, {20});
    std::vector<double> closes(kBars);
    std::ranges::transform(data.bars, closes.begin(), &analysisdata::close);
    std::vector<double> line(kBars);
    return bench::Compare([&] { calc_analysis_Line_System(data); },
                          [&] {
                              // The fastest plain form: the window filled, then moved, times the reciprocal.
                              constexpr int n = 20;
                              constexpr double perBar = 1.0 / n;
                              double sum = 0;
                              for (int i = 0; i < n; ++i) {
                                  sum += closes[i];
                                  line[i] = 0;
                              }
                              line[n - 1] = sum * perBar;
                              for (int i = n; i < kBars; ++i) {
                                  sum += closes[i] - closes[i - n];
                                  line[i] = sum * perBar;
                              }
                              bench::Keep(line.back());
                          });
});

const bench::Benchmark ma("indicator-ma", [] {
    originalData data = Request(IndicatorKey::MA, {20});
    return Versus(data, [](const std::vector<analysisdata>& bars, double* out, double*, double*) {
        const int n = 20;
        double sum = 0;
        for (int i = 0; i < std::ssize(bars); ++i) {
            sum += bars[i].close;
            if (i >= n)
                sum -= bars[i - n].close;
            out[i] = i >= n - 1 ? sum / n : 0;
        }
    });
});

}  // namespace
}  // namespace tt::formula
