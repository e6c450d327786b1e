// Qt's keywords would rename members of the engine's records.
#undef signals
#undef slots

#include "charts/analysis/star/StarChart.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "quotelist/QuoteService.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace tt::charts {
namespace {

using quotebench::InstallService;
using quotebench::QuoteService;

constexpr CSize kScreen{1920, 1080};
constexpr int kVolumeAgainstPrice = 3;  // "量价图", of the chart's own definitions
constexpr int kStarRadius = 3;

/// A screen with a star chart of the whole market, volume against price, without the names beside the stars.
struct StarScreen {
    StarScreen()
    {
        screen.Create(nullptr, CRect::At({}, kScreen), WS_POPUP | WS_VISIBLE);
        chart->Create("星空图", &screen, -1, CRect::At({}, kScreen));
        chart->Show();
        chart->SelectDefine(kVolumeAgainstPrice);
        Plot().OnVQProcessor(CVQWndStar::ShowNames, {});
        // The chart places the plot as it paints, and the plot its scales.
        chart->RedrawWindow();
        Plot().Reload(true);
        Plot().RedrawWindow();
    }

    CVQWndStar& Plot() { return chart->Scatter(); }

    CWnd screen;
    OwnedWnd<CVQWndStarChart> chart = MakeWnd<CVQWndStarChart>();
};

/// The floor's plot: the stars' pixels from the volumes and prices of the live records, as dots of the day's colour.
void DrawPlainStars(std::span<const KrvDynamicData_Packet> records, const CRect& plot, QImage& image)
{
    struct Point {
        float x, y;
        int change;
    };
    std::vector<Point> points;
    points.reserve(records.size());
    for (const KrvDynamicData_Packet& record : records)
        points.push_back({static_cast<float>(record.volume), static_cast<float>(record.last) / 1000,
                          record.last > record.previousClose   ? 1
                          : record.last < record.previousClose ? -1
                                                               : 0});
    const auto [xLow, xHigh] = std::ranges::minmax(points, {}, &Point::x);
    const auto [yLow, yHigh] = std::ranges::minmax(points, {}, &Point::y);
    const float xScale = plot.Width() / std::max(1.0f, xHigh.x - xLow.x);
    const float yScale = plot.Height() / std::max(1.0f, yHigh.y - yLow.y);

    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    painter.setPen(Qt::NoPen);
    const QColor colors[] = {Qt::green, Qt::blue, Qt::red};
    for (const Point& point : points) {
        painter.setBrush(colors[point.change + 1]);
        painter.drawEllipse(QPoint(plot.left + static_cast<int>((point.x - xLow.x) * xScale),
                                   plot.top + static_cast<int>((yHigh.y - point.y) * yScale)),
                            kStarRadius, kStarRadius);
    }
}

const bench::Benchmark repaint("star-repaint", [] {
    const bench::WindowApplication application;
    QuoteService& service = InstallService();
    StarScreen star;
    QImage image(kScreen.cx, kScreen.cy, QImage::Format_RGB32);
    const CRect plot = star.Plot().PlotRect();
    if (star.Plot().Stars().size() != quotebench::kSecurities)
        std::fprintf(stderr, "star-repaint: %zu stars of %d shares\n", star.Plot().Stars().size(),
                     quotebench::kSecurities);

    // The chart reads its class again, as the host's refresh does every eighth tick, and paints.
    const auto ours = [&] {
        service.Push();
        star.Plot().Reload(true);
        star.Plot().RedrawWindow();
    };
    const auto floor = [&] {
        service.Push();
        DrawPlainStars(service.Records(), plot, image);
    };
    return bench::Compare(ours, floor);
});

}  // namespace
}  // namespace tt::charts
