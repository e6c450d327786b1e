#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartResource.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "support/chart/SampleBars.h"

#include <stdexcept>

namespace tt::chartkernel {
namespace {

constexpr int kFewDrawings = 200, kManyDrawings = 600;
constexpr UINT kSegmentTool = 36113;
constexpr CRect kScreen{0, 0, 1400, 860};

void Open(CVQWndPLXBaseChart& chart, CWnd& parent, int id, const stock_hq& quote)
{
    chart.Create("", &parent, id, kScreen);
    chart.Show();
    chart.SetKChartStockCode(quote);
    chart.SetWndKChartLinePos(true);
    PumpMessages();
}

void Drag(CWnd& pane, CPoint from, CPoint to)
{
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(from));
    pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PackPoint(to));
    pane.SendMessage(WM_LBUTTONUP, 0, PackPoint(to));
}

/// A press beside the drawings tests every one of them.
void PaintAndHitTest(CVQWndPLXBaseChart& chart)
{
    chart.Pane(0)->Redraw();
    Drag(*chart.Pane(0), {100, 20}, {100, 20});
}

/// Segments `first` to `last` (less one), side by side, 200 to a row.
void AddDrawings(CVQWndPLXBaseChart& chart, int first, int last)
{
    for (int i = first; i < last; ++i) {
        const int column = i % kFewDrawings * 3, row = i / kFewDrawings * 20;
        chart.SetNewToolLine(kSegmentTool);
        Drag(*chart.Pane(0), {200 + column, 300 + row}, {500 + column, 100 + row});
    }
}

const bench::Benchmark drawingsGrowth("drawings-growth", [] {
    const bench::WindowApplication application;
    CVQMainFrame frame;
    frame.InitilizeVQMainFrame("TradeTerm");
    test::SampleBars& market = test::SampleBars::Install(6000);
    CVQPLXBaseChart::Instance();
    StartResources();
    frame.OpenUserDocument({"bench"});
    CWnd screen;
    screen.Create(nullptr, kScreen, WS_POPUP | WS_VISIBLE);

    // A chart keeps the drawings of a security in one scheme, so one chart is timed with 200 and then with 600: the
    // time per drawing, which should not grow with their number.
    CVQWndPLXBaseChart chart;
    Open(chart, screen, 1, market.Quote());
    if (chart.m_KChartCtrl.count != 6000)
        throw std::runtime_error("the chart does not hold its bars");
    AddDrawings(chart, 0, kFewDrawings);
    bench::Measurement measured;
    measured.floor = bench::Time([&] { PaintAndHitTest(chart); }) / kFewDrawings;
    AddDrawings(chart, kFewDrawings, kManyDrawings);
    measured.ours = bench::Time([&] { PaintAndHitTest(chart); }) / kManyDrawings;
    return measured;
});

}  // namespace
}  // namespace tt::chartkernel
