#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/KChart.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "harness/PlainChart.h"
#include "support/chart/ListedBars.h"

namespace tt::charts {
namespace {

constexpr int kLoaded = 6000;
constexpr int kShown = 250;
constexpr CRect kScreen{0, 0, 1920, 1080};

using bench::DrawPlainly;
using bench::PaintWhatIsDue;

/// What a switch does, plainly: the averages of the next security's held bars, in one loop, then its chart drawn.
void SwitchPlainly(QImage& image, std::span<const analysisdata> bars, std::vector<double>& lines)
{
    constexpr int kAverages[] = {5, 10, 20, 60};
    const int count = static_cast<int>(bars.size());
    lines.resize(bars.size() * 7);
    double sums[4] = {}, volumes[2] = {};
    double fast = bars[0].close, slow = fast, signal = 0;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 4; ++k) {
            sums[k] += bars[i].close - (i >= kAverages[k] ? bars[i - kAverages[k]].close : 0);
            lines[k * count + i] = sums[k] / kAverages[k];
        }
        for (int k = 0; k < 2; ++k) {
            volumes[k] += bars[i].volume - (i >= kAverages[k] ? bars[i - kAverages[k]].volume : 0);
            lines[(4 + k) * count + i] = volumes[k] / kAverages[k];
        }
        fast = 2.0 / 13 * bars[i].close + 11.0 / 13 * fast;
        slow = 2.0 / 27 * bars[i].close + 25.0 / 27 * slow;
        signal = 0.2 * (fast - slow) + 0.8 * signal;
        lines[6 * count + i] = 2 * (fast - slow - signal);
    }
    DrawPlainly(image, bars.last(std::min<std::size_t>(kShown, bars.size())));
}

const bench::Benchmark chartSwitch("chart-switch", [] {
    const bench::WindowApplication application;
    const test::SampleBars& market = test::ListedBars::Install(kLoaded);
    winInformation list;
    CWnd screen;
    screen.Create(nullptr, kScreen, WS_POPUP | WS_VISIBLE);
    const auto chart = MakeWnd<CVQWndKChart>();
    chart->Create("", &screen, 1, kScreen);
    chart->SetKData(nullptr);
    chart->Show();
    chart->m_KChartStatus.showItems = kShown;
    chart->SetWinInformation(&list);
    chart->SetKChartStockCode(market.Quote());
    PumpMessages();

    QImage image(kScreen.Width(), kScreen.Height(), QImage::Format_RGB32);
    std::vector<double> lines;
    return bench::Compare(
        [&] {
            chart->SendCommand(chartkernel::ChartCmd::NextStock);
            PaintWhatIsDue(*chart);
        },
        [&] { SwitchPlainly(image, market.bars, lines); });
});

}  // namespace
}  // namespace tt::charts
