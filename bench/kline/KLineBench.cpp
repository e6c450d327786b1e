#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/KChart.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "support/chart/ListedBars.h"

namespace tt::charts {
namespace {

constexpr int kLoaded = 6000;
constexpr int kShown = 250;
constexpr CRect kScreen{0, 0, 1920, 1080};

using bench::PaintWhatIsDue;

const bench::Benchmark chartSwitch("chart-switch", [] {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    CWinApp application(argc, argv);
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

    int step = 0;
    return bench::Compare(
        [&] {
            chart->SendCommand(chartkernel::ChartCmd::NextStock);
            PaintWhatIsDue(*chart);
        },
        [&] {
            chart->m_KChartStatus.firstItem = kLoaded / 2 + ++step % 2;
            chart->Reflash();
            PaintWhatIsDue(*chart);
        });
});

}  // namespace
}  // namespace tt::charts
