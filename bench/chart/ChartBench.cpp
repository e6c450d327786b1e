/*
 * Times a full-screen chart control against the least drawing that gives a comparable picture,
 * once for scrolling and once for moving the cross-hair. Scene builds the application, the window
 * and the chart over sample bars; its step methods change the chart's state, then paint what has
 * become due. The plain side works on a QImage with the same bars and the same screen size. Both
 * cursor sides derive their position from a step counter in the same way, so they follow one path.
 */
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartPane.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "harness/PlainChart.h"
#include "support/chart/SampleBars.h"

#include <QImage>
#include <QPainter>

namespace tt::chartkernel {
namespace {

using bench::DrawPlainly;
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
        // Switches between bars 3001 and 3000, so every call has a changed view to paint and the
        // chart never reaches an end of the data.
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
    // Order matters here: the application is built from the argument array above it and must exist
    // before the first window. Destruction runs backwards, so the chart goes before its parent and
    // the application after both.
    int m_argc = 1;
    char m_name[6] = "bench";
    char* m_argv[2] = {m_name, nullptr};
    CWinApp m_application{m_argc, m_argv};
    test::SampleBars& m_market = test::SampleBars::Install(kLoaded);
    CWnd m_screen;
    CVQWndPLXBaseChart m_chart;
    int m_step = 0;
};

const bench::Benchmark chartPaint("chart-paint", [] {
    Scene scene;
    QImage image(kScreen.cx, kScreen.cy, QImage::Format_RGB32);
    return bench::Compare([&] { scene.Scroll(); }, [&] { DrawPlainly(image, scene.ShownBars()); });
});

// A cross-hair over a drawn chart: the strips under the old one put back, two lines, and the bar's date, price and
// values written on the axes and in the title.
class PlainCursor {
public:
    explicit PlainCursor(std::span<const analysisdata> bars) : m_bars(bars)
    {
        DrawPlainly(m_chart, bars);
        // A deep copy: cursors are drawn on this one, while m_chart stays as the source for
        // putting strips back.
        m_shown = m_chart.copy();
    }

    void Move()
    {
        const int step = ++m_step % 200;
        const QPoint at(300 + step * 5, 100 + step);
        QPainter painter(&m_shown);
        painter.drawImage(QPoint(m_last.x(), 0), m_chart, QRect(m_last.x(), 0, 1, kScreen.cy));
        painter.drawImage(QPoint(0, m_last.y()), m_chart, QRect(0, m_last.y(), kScreen.cx, 1));
        painter.drawImage(QPoint(0, 0), m_chart, QRect(0, 0, kScreen.cx, 20));
        painter.drawImage(QPoint(0, kScreen.cy - 20), m_chart, QRect(0, kScreen.cy - 20, kScreen.cx, 20));
        painter.setPen(Qt::white);
        painter.drawLine(at.x(), 0, at.x(), kScreen.cy);
        painter.drawLine(0, at.y(), kScreen.cx, at.y());
        // Turns the pixel into a bar: with 1000 bars, x = 300 gives 240 * 1000 / 1850 = 129 and
        // the largest x, 1295, gives 667. Multiplying first keeps the integer division from
        // yielding 0.
        const analysisdata& bar = m_bars[static_cast<std::size_t>(at.x() - 60) * m_bars.size() / 1850];
        painter.drawText(QRect(at.x() - 40, kScreen.cy - 20, 80, 20), Qt::AlignCenter, QString::number(bar.date));
        painter.drawText(QRect(0, at.y() - 10, 60, 20), Qt::AlignRight, QString::number(bar.close, 'f', 2));
        painter.drawText(QRect(0, 0, kScreen.cx, 20), Qt::AlignLeft,
                         QString("%1 %2 %3 %4")
                             .arg(bar.open, 0, 'f', 2)
                             .arg(bar.high, 0, 'f', 2)
                             .arg(bar.low, 0, 'f', 2)
                             .arg(bar.close, 0, 'f', 2));
        m_last = at;
    }

private:
    std::span<const analysisdata> m_bars;
    QImage m_chart{kScreen.cx, kScreen.cy, QImage::Format_RGB32};
    QImage m_shown;
    QPoint m_last{0, 0};
    int m_step = 0;
};

const bench::Benchmark chartCursor("chart-cursor", [] {
    Scene scene;
    PlainCursor plain(scene.ShownBars());
    return bench::Compare([&] { scene.MoveCursor(); }, [&] { plain.Move(); });
});

}  // namespace
}  // namespace tt::chartkernel
