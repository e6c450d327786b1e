#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartPane.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "support/chart/SampleBars.h"

#include <QImage>
#include <QPainter>

namespace tt::chartkernel {
namespace {

using bench::PaintWhatIsDue;
using formula::IndicatorKey;

constexpr int kLoaded = 6000;
constexpr int kShown = 1000;
constexpr CSize kScreen{1920, 1080};

/// A full-screen chart with moving averages, volume and MACD.
class Scene {
public:
    Scene()
    {
        m_screen.Create(nullptr, CRect::At({}, kScreen), WS_POPUP | WS_VISIBLE);
        m_chart.m_KChartParamSet.paneLines[2].kind = IndicatorKey::MACD;
        m_chart.Create("", &m_screen, 1, CRect::At({}, kScreen));
        m_chart.ShowDataRect(true);
        m_chart.Show();
        m_chart.m_KChartStatus.showItems = kShown;
        m_chart.SetKChartStockCode(m_market.Quote());
        m_chart.SetWndKChartLinePos(true);
        if (!m_chart.IsKChartLineShow(1, {IndicatorKey::MA}))
            m_chart.OnDoKChartHotKey(ChartCmd::OverlayMA);
        PumpMessages();
    }

    void Scroll()
    {
        m_chart.m_KChartStatus.firstItem = kLoaded / 2 + ++m_step % 2;
        m_chart.Reflash();
        PaintWhatIsDue(m_chart);
    }

    void MoveCursor()
    {
        const int step = ++m_step % 200;
        m_chart.m_KChartStatus.cursorShown = CursorState::Shown;
        m_chart.DrawCursor(0, {300 + step * 5, 100 + step});
        PaintWhatIsDue(m_chart);
    }

    std::span<const analysisdata> ShownBars() const { return std::span(m_market.bars).subspan(kLoaded / 2, kShown); }

private:
    int m_argc = 1;
    char m_name[6] = "bench";
    char* m_argv[2] = {m_name, nullptr};
    CWinApp m_application{m_argc, m_argv};
    test::SampleBars& m_market = test::SampleBars::Install(kLoaded);
    CWnd m_screen;
    CVQWndPLXBaseChart m_chart;
    int m_step = 0;
};

// Candles, volume and MACD sticks, and the lines of the three panes.
void DrawPlainly(QImage& image, std::span<const analysisdata> bars)
{
    const auto x = [](std::size_t item) { return static_cast<int>(60 + item * 1.85); };
    const auto y = [](double price) { return static_cast<int>(630 - (price - 13) * 42); };
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    for (std::size_t item = 0; const analysisdata& bar : bars) {
        const int column = x(item++);
        painter.setPen(bar.close >= bar.open ? Qt::red : Qt::cyan);
        painter.drawLine(column, y(bar.high), column, y(bar.low));
        painter.drawLine(column, 850, column, static_cast<int>(850 - bar.volume / 500));
        painter.drawLine(column, 960, column, static_cast<int>(960 - (bar.close - bar.open) * 90));
    }
    QPolygon line;
    for (std::size_t item = 0; const analysisdata& bar : bars)
        line.append({x(item++), y(bar.close) / 3});
    for (int lineNumber = 0; lineNumber < 8; ++lineNumber)
        painter.drawPolyline(line.translated(0, lineNumber * 100));
}

const bench::Benchmark chartPaint("chart-paint", [] {
    Scene scene;
    QImage image(kScreen.cx, kScreen.cy, QImage::Format_RGB32);
    return bench::Compare([&] { scene.Scroll(); }, [&] { DrawPlainly(image, scene.ShownBars()); });
});

const bench::Benchmark chartCursor("chart-cursor", [] {
    Scene scene;
    return bench::Compare([&] { scene.MoveCursor(); }, [&] { scene.Scroll(); });
});

}  // namespace
}  // namespace tt::chartkernel
