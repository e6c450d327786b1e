// A K-line repaint with the information marks, against the same repaint without them plus the plainest loop that
// places the same items on the visible bars and plain painter calls that draw the same marks.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartPane.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/DC.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "info/infocenter/diary/DiaryIndex.h"
#include "info/infocenter/overlays/ChartInfo.h"
#include "support/chart/SampleBars.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tt::info {
namespace {

constexpr int kLoaded = 2000;
constexpr int kShown = 300;
constexpr int kItems = 1500;
constexpr CSize kScreen{1600, 900};

/// Diary entries of the sample bank, spread over the loaded bars' dates; their dates, which the chart marks.
std::vector<std::int32_t> WriteDiaryItems(std::span<const analysisdata> bars)
{
    std::vector<DiaryIndexRecord> records;
    std::vector<std::int32_t> dates;
    for (int n = 0; n < kItems; ++n) {
        const analysisdata& bar = bars[static_cast<std::size_t>(n) * bars.size() / kItems];
        records.push_back({.date = bar.date,
                           .fileNumber = 0,
                           .relatedSecurities = "SZ000001|",
                           .title = "日志",
                           .time = 150000,
                           .fileName = std::to_string(n)});
        dates.push_back(bar.date);
    }
    DiaryIndex::Shared().Replace(std::move(records));
    return dates;
}

class Scene {
public:
    explicit Scene(bool marks)
    {
        m_screen.Create(nullptr, CRect::At({}, kScreen), WS_POPUP | WS_VISIBLE);
        m_chart.Create("", &m_screen, 1, CRect::At({}, kScreen));
        // After `Create`, which shows the marks on every main chart.
        m_chart.m_bExternData = marks;
        m_chart.Show();
        m_chart.m_KChartStatus.showItems = kShown;
        m_chart.SetKChartStockCode(m_market.Quote());
        m_chart.SetWndKChartLinePos(true);
        PumpMessages();
    }

    void Repaint()
    {
        ++m_step;
        CWnd& prices = *m_chart.Panes().front();
        CClientDC(prices).SetPixel(prices.GetClientRect().CenterPoint(), kUnpainted);
        m_chart.m_KChartStatus.firstItem = FirstShown();
        m_chart.Reflash();
        bench::PaintWhatIsDue(m_chart);
        if (m_step == 1)
            m_barsHeld = m_chart.m_KChartCtrl.bars.size();
    }

    /// Whether the last repaint painted the price pane again, over a pixel marked before it.
    bool PaintedPrices() const
    {
        CWnd& prices = *m_chart.Panes().front();
        return CClientDC(prices).GetPixel(prices.GetClientRect().CenterPoint()) != kUnpainted;
    }

    std::span<const analysisdata> Bars() const { return m_market.bars; }
    /// Whether the last repaint drew the bars asked for: a chart whose bars were let go paints little more than its
    /// frame.
    bool ShowsItsBars() const
    {
        return !m_chart.m_KChartCtrl.bars.empty() && m_chart.m_KChartCtrl.bars.size() == m_barsHeld &&
               m_chart.m_KChartStatus.firstItem == FirstShown();
    }
    /// The marks drawn by the last repaint.
    std::span<const ChartMarkHit> Hits() const
    {
        const auto* overlay = dynamic_cast<const CVQKChartInfo*>(m_chart.m_pExternDraw.get());
        return overlay ? std::span(overlay->Hits()) : std::span<const ChartMarkHit>();
    }
    std::size_t Marks() const { return Hits().size(); }

private:
    test::SampleBars& m_market = test::SampleBars::Install(kLoaded);
    CWnd m_screen;
    chartkernel::CVQWndPLXBaseChart m_chart;
    /// A colour that no chart paints.
    static constexpr COLORREF kUnpainted = RGB(1, 2, 3);

    int m_step = 0;
    std::size_t m_barsHeld = 0;

    int FirstShown() const { return kLoaded - kShown - 20 + m_step % 2; }
};

/// The marks drawn the plainest way: one painter on a picture of the screen, and for each mark a diamond filled and
/// outlined in its colour, where the overlay draws the same marks, a hit's stacked boxes as wide as they are high.
class PlainMarks {
public:
    explicit PlainMarks(std::span<const ChartMarkHit> hits) : m_pixels(kScreen.cx, kScreen.cy, QImage::Format_RGB32)
    {
        for (const ChartMarkHit& hit : hits) {
            const int size = hit.area.Width();
            for (int bottom = hit.area.bottom; bottom - size >= hit.area.top; bottom -= size) {
                const int top = bottom - size + 1, middle = (top + bottom) / 2,
                          centre = (hit.area.left + hit.area.right) / 2;
                m_diamonds.push_back(QPolygon({QPoint(centre, top), QPoint(hit.area.right - 1, middle),
                                               QPoint(centre, bottom - 1), QPoint(hit.area.left, middle)}));
            }
        }
    }

    std::size_t Count() const { return m_diamonds.size(); }

    void Draw()
    {
        QPainter painter(&m_pixels);
        painter.setPen(QColor(255, 128, 0));
        painter.setBrush(QColor(255, 128, 0));
        for (const QPolygon& diamond : m_diamonds)
            painter.drawPolygon(diamond);
    }

private:
    QImage m_pixels;
    std::vector<QPolygon> m_diamonds;
};

/// For each item's date, the x of the first bar of that date or after it, by a search per item.
int PlainPlacement(std::span<const analysisdata> bars, std::span<const std::int32_t> dates)
{
    int sum = 0;
    for (const std::int32_t date : dates) {
        const auto bar = std::ranges::lower_bound(bars, date, {}, &analysisdata::date);
        if (bar != bars.end())
            sum += static_cast<int>(bar - bars.begin()) * 5;
    }
    return sum;
}

const bench::Benchmark chartOverlays("chart-overlays", [] {
    const bench::WindowApplication application;
    chartkernel::RegistExternDrawTemplate(chartkernel::kKLineOverlayTemplate,
                                          [] { return std::make_unique<CVQKChartInfo>(false, [] { return ~0u; }); });
    Scene marked(true), plain(false);
    const auto items = WriteDiaryItems(marked.Bars());
    const auto shown = marked.Bars().subspan(kLoaded - kShown - 20, kShown);
    marked.Repaint();
    plain.Repaint();
    // A repaint that drew no marks would time nothing of them.
    if (marked.Marks() == 0)
        throw std::logic_error("chart-overlays: no marks were drawn");
    // Each timed call is checked to have done its work: a batch of repaints that drew less would read as the best.
    const auto check = [](const Scene& scene, std::size_t marks) {
        if (!scene.PaintedPrices() || !scene.ShowsItsBars() || scene.Marks() != marks)
            throw std::logic_error("chart-overlays: a timed repaint did not draw its bars and marks");
    };
    const std::size_t marks = marked.Marks();
    PlainMarks plainMarks(marked.Hits());
    const bench::Measurement measured = bench::Compare(
        [&] {
            marked.Repaint();
            check(marked, marks);
        },
        [&] {
            plain.Repaint();
            check(plain, 0);
            bench::Keep(PlainPlacement(shown, items));
            plainMarks.Draw();
        });
    chartkernel::UnregistExternDrawTemplate(chartkernel::kKLineOverlayTemplate);
    return measured;
});

}  // namespace
}  // namespace tt::info
