/*
 * Draws a small candlestick chart with an optional volume pane, moving averages, value axes and a
 * date strip. OnDraw reloads the data when its key has changed, then builds a Painter that lives
 * for one paint. The Painter fixes the layout and the range of visible bars as it is constructed.
 * Its Draw method first computes the averages, then the price and volume scales that must make
 * room for them, and only then paints from back to front. The drawing methods share those two
 * scales and the horizontal bar positions, so grid, candles and average lines agree.
 */
#include "charts/analysis/api/KChartMini.h"
#include "charts/analysis/kline/PriceText.h"
#include "frameworkapi/ui/VQDraw.h"

#include <cmath>

namespace tt::charts {

using namespace chartkernel;

namespace {

constexpr int kGridSpacing = 30;
constexpr int kVolumeRows = 4;
constexpr int kBarsBeforeFirstDate = 5;

/// Maps the values from `bottom` to `top` onto a pane.
struct Scale {
    CRect pane;
    double bottom = 0;
    double top = 1;

    // The top value lands on the first pixel row of the pane and the bottom value on the last,
    // hence Height() - 1. In a pane 101 pixels high with a scale from 9 to 10, the value 9.5 lies
    // 50 pixels down. Top and bottom must differ, or this divides by zero.
    int Y(double value) const { return ToPixel(pane.top + (top - value) * (pane.Height() - 1) / (top - bottom)); }
};

}  // namespace

std::pair<double, double> RoundPriceScale(double low, double high)
{
    // A flat range is widened first. A price of 10 throughout becomes 9.99 to 10.01 and ends as
    // the scale 9.5 to 10.5. With no bars both values are 0, and the result is 0 to 0.05.
    if (high == low) {
        low -= 0.01;
        high += 0.01;
    }
    const auto digit = [](double value, int scale) { return static_cast<std::int64_t>(value * scale) % 10; };
    double bottom = 0, top = 0;
    if (high > 1 && low > 1) {
        // The first decimal picks the step of one half: a high of 12.34 gives 12.5 and a high of
        // 12.7 gives 13.
        top = std::trunc(high) + (digit(high, 10) <= 5 ? 0.5 : 1);
        bottom = std::trunc(low) + (digit(low, 10) >= 5 ? 0.5 : 0);
    } else {
        top = (std::trunc(10 * high) + (std::trunc(100 * high) > 50 ? 1 : 0.5)) / 10;
        // Small prices use steps of 0.05 instead of 0.5, so a low of 0.87 gives 0.85.
        bottom = (std::trunc(10 * low) + (digit(low, 100) >= 5 ? 0.5 : 0)) / 10;
    }
    // Both ends can round to the same value: 12.52 and 12.55 each give 12.5. The extra 0.1 then
    // keeps Scale::Y from dividing by zero.
    return {bottom, top == bottom ? top + 0.1 : top};
}

// Each cut takes a strip off what the earlier ones left, so the order of the cuts is the layout.
// Parts that are switched off get a strip of size 0, which lets the painter use every rectangle
// without asking.
CVQWndKChart_Mini::Layout CVQWndKChart_Mini::RecalcLayout() const
{
    const VQPRICE_KCHARTPARAMSET& set = m_set.paramSet;
    Layout layout;
    CRect rest = GetClientRect().Deflated(1, 1);
    layout.title = rest.CutTop(set.dataRectInside == 1 ? m_set.fonts.title.Font().Height() + 3 : 0);
    layout.dates = rest.CutBottom(set.ctrlLabelOn ? m_set.fonts.timeAxis.Font().Height() + 4 : 0);
    // Taken before the panes and axes are split off, so it spans both panes; the vertical date
    // lines use its height.
    layout.chart = rest;
    // Without a volume pane the price pane takes the whole height, and the second pane is left
    // with none.
    layout.panes[0] = rest.CutTop(HasVolumePane() ? ToPixel(set.proportions[2][0] * rest.Height()) : rest.Height());
    layout.panes[1] = rest;
    // One sample text sets the width for both axes, so the left edges of the two panes line up.
    const int axisWidth = set.showLeftScale ? m_set.fonts.valueAxis.Font().TextWidth("99999.99") + 4 : 0;
    layout.axes = {layout.panes[0].CutLeft(axisWidth), layout.panes[1].CutLeft(axisWidth)};
    return layout;
}

class CVQWndKChart_Mini::Painter {
public:
    Painter(CVQWndKChart_Mini& window, CDC& dc) : m_window(window), m_dc(dc) {}

    void Draw()
    {
        // The order matters: CalcScales reads the averages, and everything from the grid on reads
        // the scales. Bars cover the grid lines, and the averages lie over the bars.
        DrawBackgrounds();
        DrawTitleBar();
        CalcAverages();
        CalcScales();
        // The grid needs this font selected beforehand, as DrawVolumeGrid measures its text height
        // on m_dc itself.
        m_dc.SelectObject(m_set.fonts.lineData.Font());
        DrawPriceGrid();
        if (m_window.HasVolumePane())
            DrawVolumeGrid();
        DrawDates();
        DrawBars();
        DrawAverages();
    }

private:
    // With a step of 8 and a gap of 2, the fourth visible bar starts 27 pixels from the pane's
    // left edge and ends before 33, so its centre is 29. Each position is computed from the first
    // bar, so rounding errors don't add up.
    int Left(int item) const { return ToPixel(m_step * (item - m_first) + m_prices.pane.left + 1 + m_gap); }
    // However narrow the step, a bar stays at least one pixel wide.
    int Right(int item) const { return std::max(ToPixel(Left(item) + m_step - m_gap), Left(item) + 1); }
    int Centre(int item) const { return (Left(item) + Right(item) - 1) / 2; }
    const Scale& ScaleOf(int average) const
    {
        return average < MiniKChartSettings::kPriceAverages ? m_prices : m_volumes;
    }

    void Fill(const CRect& rect, const ChartGradient& back)
    {
        CVQDraw::draw_GradientFillNS(m_dc, rect, back.top, back.bottom);
    }

    void DrawBackgrounds()
    {
        Fill(m_layout.dates, m_colors.tipBack);
        for (int pane = 0; pane < m_set.paramSet.chartLineCount; ++pane) {
            Fill(m_layout.axes[pane], m_colors.axisBack);
            Fill(m_layout.panes[pane], m_colors.back);
            m_dc.FrameRect(m_layout.panes[pane], m_colors.frame);
        }
        m_dc.FrameRect(m_window.GetClientRect(), m_colors.frame);
    }

    void DrawTitleBar()
    {
        const CRect& rect = m_layout.title;
        CVQDraw::draw_GradientFillWE(m_dc, rect, m_colors.titleBack.top, m_colors.titleBack.bottom);
        CDC dc = m_dc.Clipped(rect);
        dc.SelectObject(m_set.fonts.title.Font());
        dc.TextOut(rect.left + 2, rect.top + 2, Format("%s %s", m_quote.code.view(), m_quote.name.view()),
                   m_colors.titleText);
    }

    /// Only for the bars in view; 0 where there is no average yet.
    void CalcAverages()
    {
        const int count = m_window.HasVolumePane() ? MiniKChartSettings::kAverages : MiniKChartSettings::kPriceAverages;
        for (int average = 0; average < count; ++average) {
            // An average that is off or has no valid length keeps an empty vector, which
            // CalcScales and DrawAverages pass over.
            const int length = m_set.AverageLength(average);
            if (m_set.AverageOn(average) != 1 || length < 1)
                continue;
            const auto field =
                average < MiniKChartSettings::kPriceAverages ? &analysisdata::close : &analysisdata::volume;
            double sum = 0;
            // Seeds the sum with the bars just before the view. With length 5 and first bar 10 it
            // holds bars 5 to 9; the loop below then adds bar 10 and drops bar 5, leaving 6 to 10.
            for (int item = std::max(m_first - length, 0); item < m_first; ++item)
                sum += m_data.Bar(item).*field;
            for (int item = m_first; item < m_end; ++item) {
                sum += m_data.Bar(item).*field - m_data.Bar(item - length).*field;
                // One value is stored per visible bar, zeros included, because DrawAverages finds
                // the bar by counting the values.
                m_averages[average].push_back(item >= length ? sum / length : 0);
            }
        }
    }

    void CalcScales()
    {
        // The low starts from a real bar, since a start of 0 would win every comparison.
        double high = 0, low = m_first < m_end ? m_data.Bar(m_first).low : 0, volume = 0;
        for (int item = m_first; item < m_end; ++item) {
            high = std::max(high, m_data.Bar(item).high);
            low = std::min(low, m_data.Bar(item).low);
            volume = std::max(volume, m_data.Bar(item).volume);
        }
        // Averages only raise the top. One that runs below the lowest price is cut off by the
        // clipping in DrawAverages.
        for (int average = 0; average < MiniKChartSettings::kAverages; ++average) {
            double& highest = average < MiniKChartSettings::kPriceAverages ? high : volume;
            for (const double value : m_averages[average])
                highest = std::max(highest, value);
        }
        std::tie(m_prices.bottom, m_prices.top) = RoundPriceScale(low, high);
        // Goes to the next full thousand, always above the volume: 12,345 gives 13,000 and 0 gives
        // 1,000, so the scale never has zero height.
        m_volumes.top = (std::trunc(volume / 1000) + 1) * 1000;
    }

    void DrawGridRow(const Scale& scale, const CRect& axis, double value, std::string_view label)
    {
        const int y = scale.Y(value);
        if (m_colors.horizontalGrid.shown)
            m_dc.Line({scale.pane.left + 1, y}, {scale.pane.right - 1, y}, m_colors.horizontalGrid.Pen());
        CDC dc = m_dc.Clipped(axis);
        dc.Line({axis.right - 3, y}, {axis.right, y}, {m_colors.axisText});
        dc.TextOut(axis.right - 3 - dc.TextWidth(label), y - dc.TextHeight() / 2, label, m_colors.axisText);
    }

    void DrawPriceGrid()
    {
        // A pane 150 pixels high gets 5 rows and so 4 lines, as the edges carry none. Below 60
        // pixels the loop doesn't run.
        const int rows = m_prices.pane.Height() / kGridSpacing;
        for (int row = 1; row < rows; ++row) {
            const double price = m_prices.top - row * (m_prices.top - m_prices.bottom) / rows;
            DrawGridRow(m_prices, m_layout.axes[0], price, PriceText(price, m_quote.decimals));
        }
    }

    void DrawVolumeGrid()
    {
        const double top = m_volumes.top;
        // Keeps labels short: a top of 2,500,000 gives the unit 100, so the first line, at
        // 1,875,000, reads 18750 and the corner shows x100.
        const int unit = top > 1e7 ? 1000 : top > 1e6 ? 100 : top > 1e5 ? 10 : 1;
        const CRect& axis = m_layout.axes[1];
        for (int row = 1; row < kVolumeRows; ++row) {
            const double volume = top - top / kVolumeRows * row;
            DrawGridRow(m_volumes, axis, volume, Format("%.0f", std::trunc(volume / unit)));
        }
        if (unit > 1)
            m_dc.Clipped(axis).TextOut(axis.left + 2, axis.bottom - m_dc.TextHeight(), Format("x%d", unit),
                                       m_colors.axisText);
    }

    void DrawDates()
    {
        const CRect& rect = m_layout.dates;
        CDC dc = m_dc.Clipped(rect);
        dc.SetTextColor(m_colors.text);
        dc.SelectObject(m_set.fonts.lineName.Font());
        // Holds the right end of the text written so far, so that later labels can keep clear of
        // it.
        int taken = rect.left + 2 + dc.TextOut(rect.left + 2, rect.top + 2, m_window.GetPeriodText());
        dc.SelectObject(m_set.fonts.lineData.Font());
        // Short periods are marked month by month, the others where the thousands of the date change.
        const int divisor = m_set.paramSet.period <= Period::Day ? 100 : 1000;
        for (int item = m_first; item < m_end; ++item) {
            const int date = m_data.Bar(item).date, x = Centre(item);
            // Dates are numbers such as 20240930. Divided by 100 they change with the month;
            // divided by 1000 they change at October and at the new year. The first bar is exempt,
            // as it has the full date.
            if (item > m_first && date / divisor == m_data.Bar(item - 1).date / divisor)
                continue;
            dc.Line({x, rect.top}, {x, rect.top + 2}, {m_colors.text});
            const std::string day = Format("%02d/%02d", date / 100 % 100, date % 100);
            if (item == m_first) {
                const int left = std::max(Left(item) - 20, taken + 4);
                taken = left + dc.TextOut(left, rect.top + 2, Format("%04d/%s", date / 10000, day));
                continue;
            }
            if (m_colors.timeGrid.shown)
                m_dc.Line({x, m_layout.chart.top + 1}, {x, m_layout.chart.bottom - 1}, m_colors.timeGrid.Pen());
            // Only the text is dropped when space is short; the tick and the grid line are already
            // drawn.
            if (item > m_first + kBarsBeforeFirstDate && Left(item) > taken)
                taken = Left(item) + dc.TextOut(Left(item), rect.top + 2, day);
        }
    }

    void DrawBars()
    {
        const CandleColors& set = m_colors.candles;
        CDC prices = m_dc.Clipped(m_prices.pane.Deflated(1, 1)), volumes = m_dc.Clipped(m_volumes.pane.Deflated(1, 1));
        for (int item = m_first; item < m_end; ++item) {
            const analysisdata& bar = m_data.Bar(item);
            const bool rising = bar.close > bar.open, falling = bar.close < bar.open;
            const COLORREF body = rising ? set.rise : falling ? set.fall : set.flat;
            const COLORREF wick = rising ? set.riseStroke : falling ? set.fallStroke : set.flatStroke;
            // A rising bar is a hollow frame whose fill hides the wick behind it, so the wick must
            // be drawn first. The extra pixel at the bottom keeps a body visible when open and
            // close are equal.
            const auto drawBody = [&](CDC& dc, int top, int bottom) {
                const CRect rect{Left(item), top, Right(item), bottom + 1};
                if (rising) {
                    dc.FillSolidRect(rect, m_colors.axisBack.top);
                    dc.FrameRect(rect, body);
                } else {
                    CVQDraw::draw_GradientFillWE(dc, rect, body, wick);
                }
            };
            prices.Line({Centre(item), m_prices.Y(bar.high)}, {Centre(item), m_prices.Y(bar.low) + 1}, {wick});
            drawBody(prices, m_prices.Y(std::max(bar.open, bar.close)), m_prices.Y(std::min(bar.open, bar.close)));
            if (m_window.HasVolumePane())
                drawBody(volumes, m_volumes.Y(bar.volume), m_volumes.Y(0));
        }
    }

    void DrawAverages()
    {
        for (int average = 0; average < MiniKChartSettings::kAverages; ++average) {
            const Scale& scale = ScaleOf(average);
            std::vector<CPoint> points;
            // The item advances for skipped zeros too, or the line would shift to the left.
            for (int item = m_first; const double value : m_averages[average]) {
                if (value > 0)
                    points.push_back({Centre(item), scale.Y(value)});
                ++item;
            }
            CDC dc = m_dc.Clipped(scale.pane.Deflated(1, 1));
            dc.SelectObject(CPen{m_set.AverageColor(average)});
            if (points.size() > 1)
                dc.Polyline(points);
        }
    }

    CVQWndKChart_Mini& m_window;
    CDC& m_dc;
    // These members initialise one another in the order they are declared: the layout feeds the
    // step, and the step feeds the gap. Moving one up could make it read a value not yet set.
    MiniKChartSettings& m_set = m_window.m_set;
    const VQPRICE_KCHARTCOLOR& m_colors = m_set.colors;
    const VQPRICE_KCHARTCTRL& m_data = m_window.m_data;
    const stock_hq& m_quote = m_window.m_quote;
    const Layout m_layout = m_window.RecalcLayout();
    const int m_first = m_set.status.firstItem;
    // Fewer bars than fit may be loaded, so the loops stop at the data's end, while the step still
    // counts every slot.
    const int m_end = std::min(m_first + m_set.status.showItems, m_data.count);
    const double m_step = (m_layout.panes[0].Width() - 2.0) / m_set.status.showItems;
    const int m_gap = m_step > 6 ? 2 : m_step > 2 ? 1 : 0;
    Scale m_prices{m_layout.panes[0]};
    Scale m_volumes{m_layout.panes[1]};
    std::array<std::vector<double>, MiniKChartSettings::kAverages> m_averages;
};

void CVQWndKChart_Mini::OnDraw(CDC& dc)
{
    // Must come before the Painter is built, because that copies the first bar and the end of the
    // data.
    if (CurrentKey() != m_loaded)
        TimerReflash();
    Painter(*this, dc).Draw();
}

}  // namespace tt::charts
