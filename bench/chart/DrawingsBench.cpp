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

constexpr int kDrawings = 200;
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

    CVQWndPLXBaseChart longHistory, shortHistory;
    Open(longHistory, screen, 1, market.Quote());
    for (int i = 0; i < kDrawings; ++i) {
        longHistory.SetNewToolLine(kSegmentTool);
        Drag(*longHistory.Pane(0), {200 + i * 3, 300}, {500 + i * 3, 100});
    }
    market.bars.erase(market.bars.begin(), market.bars.end() - 600);
    shortHistory.m_SchemeGuid = longHistory.m_SchemeGuid;
    Open(shortHistory, screen, 2, market.Quote());
    if (longHistory.m_KChartCtrl.count != 6000 || shortHistory.m_KChartCtrl.count != 600)
        throw std::runtime_error("the charts do not hold their bars");
    return bench::Compare([&] { PaintAndHitTest(longHistory); }, [&] { PaintAndHitTest(shortHistory); });
});

}  // namespace
}  // namespace tt::chartkernel
