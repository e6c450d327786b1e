/*
 * Draws one output of a chart line in the style stored for it. DrawLineStyle builds a StylePainter
 * for a single pass: the constructor settles pens, scale and base line, then Draw either joins the
 * values in DrawPolyline or hands them one by one to DrawItem. Sticks and columns share the base
 * row m_zero. The pen of coloured sticks is carried from item to item, so the items must be
 * visited in order.
 */
#include "chartkernel/lines/SubSeries.h"
#include "chartkernel/lines/painters/Canvas.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using namespace formula;

/// Sticks coloured by the close against the previous close. No formula keyword asks for it.
constexpr DrawStyle kTrendStick{17};
// Both are in pixels: the arm limits the plus and the cross on wide bars, while a ball keeps its
// size at any bar width.
constexpr int kLongestArm = 4, kBallSize = 10;
/// A compared instrument's line is not joined across more missing bars.
constexpr int kLongestGap = 1;

/// Draws one output in its style.
class StylePainter {
public:
    // The initialisers depend on the order of the members: m_stickPen copies m_pen, and Y(0) reads
    // m_canvas and m_ownScale, so these must be declared before m_zero.
    StylePainter(Canvas& canvas, int output)
        : m_canvas(canvas), m_dc(canvas.dc), m_output(output), m_series(canvas.calc.series[output]),
          m_bars(canvas.line.Bars()), m_style(static_cast<DrawStyle>(canvas.line.m_nLineStyle[output])),
          m_pen(canvas.OutputPen(output)), m_stickPen(m_pen), m_isComparison(IsComparison(canvas.line)),
          m_ownScale(output == canvas.line.SubScaleLine()), m_zero(Y(0))
    {
        // A logarithmic scale has no zero: sticks stand on its low end.
        if (canvas.line.IsLogScale())
            m_zero = canvas.line.IsReversed() ? canvas.pane.top : canvas.pane.bottom;
    }

    void Draw()
    {
        // Style numbers above kTrendStick are unknown here and fall back to a joined line instead
        // of vanishing.
        if (m_style <= DrawStyle::DashDotDot || m_style > kTrendStick)
            return DrawPolyline();
        for (const int item : m_canvas.view.Within(ValidItems(m_series)).Items()) {
            if (HasValue(item))
                DrawItem(item, m_canvas.axis.Span(item), Y(m_series.values[item]));
        }
    }

private:
    int Y(double value) const
    {
        // The sub-scale line is converted to scale units first and so bypasses the mapping the
        // other outputs share.
        if (m_ownScale)
            return m_canvas.scale.Y(m_canvas.line.ConvertScaleValue(false, value), ValueUnits::Scale);
        return m_canvas.Y(value);
    }
    // A compared instrument can have fewer bars than the chart, or bars with a negative slot where
    // it has no data. For other lines nothing counts as missing.
    bool IsMissing(int item) const { return m_isComparison && (item >= std::ssize(m_bars) || m_bars[item].slot < 0); }
    bool HasValue(int item) const { return IsDrawable(m_series.values[item]) && !IsMissing(item); }

    /// The bars at which an adjusted moving average jumps.
    std::vector<int> Breaks() const
    {
        std::vector<int> items;
        // Applies to moving averages that are adjusted while the chart's own ex-rights setting is
        // 0. In other cases the list stays empty and the line has no breaks.
        if (m_canvas.line.Kind() == IndicatorKey::MA && m_canvas.switches.adjustAverages &&
            !m_canvas.data.paramSet->exRights) {
            for (const BaseData_FP& event : m_canvas.data.events | std::views::filter(IsExRights))
                items.push_back(FirstBarFrom(m_bars, event.date));
        }
        return items;
    }

    void DrawPolyline()
    {
        const bool insideView = m_canvas.data.paramSet->linesInsideView;
        // In an overlay, or on a logarithmic scale, zero and negative values are not plotted.
        const bool positiveOnly =
            m_canvas.line.Definition().placement == Placement::Overlay || m_canvas.line.IsLogScale();
        const std::vector<int> breaks = Breaks();
        // One item beyond the view lets the line run in from the edge. A view of 100 to 199 reads
        // 99 to 200, or 99 to 199 when lines must stay inside.
        const ItemRange reach{m_canvas.view.first - 1, m_canvas.view.last + (insideView ? 0 : 1)};
        // Up to DashDotDot the style number doubles as the GDI pen style. Any other style that
        // lands here is drawn solid.
        m_dc.SelectObject(
            CPen{m_pen.color, m_pen.width, m_style <= DrawStyle::DashDotDot ? static_cast<int>(m_style) : PS_SOLID});

        // Points waiting to be joined. A run of one point has no line to draw and is dropped.
        std::vector<CPoint> run;
        const auto endRun = [&] {
            if (run.size() > 1)
                m_dc.Polyline(run);
            run.clear();
        };
        // Counts missing bars in a row. The first gives 1, which is not above kLongestGap, so the
        // run stays open and its neighbours are joined across the gap. The second ends it.
        int missing = 0;
        for (const int item : reach.Within(ValidItems(m_series)).Items()) {
            const double value = m_series.values[item];
            missing = IsMissing(item) ? missing + 1 : 0;
            const bool skipped = missing > 0 || (positiveOnly && value <= 0);
            // An undrawable value ends the run in any case, whereas a non-positive one is bridged
            // when insideView is set. A break must end the run before this item's point is added,
            // so that the jump gets no connecting line.
            if (!IsDrawable(value) || (missing ? missing > kLongestGap : skipped && !insideView) ||
                std::ranges::count(breaks, item))
                endRun();
            if (IsDrawable(value) && !skipped)
                run.push_back({m_canvas.X(item), Y(value)});
        }
        endRun();
    }

    void DrawItem(int item, const ItemSpan& span, int y)
    {
        const int x = span.center;
        const int arm = std::min(static_cast<int>(span.width / 2), kLongestArm);
        // GDI leaves out the last pixel of a line, so a thin pen goes one further: with an arm of
        // 4 it runs from x - 4 to x + 5 and covers nine pixels evenly about x.
        const int reach = m_pen.width <= 1 ? arm + 1 : arm;
        switch (m_style) {
        case DrawStyle::Dots: return m_dc.SetPixel({x, y}, m_pen.color);
        case DrawStyle::Plus:
            m_dc.Line({x - arm, y}, {x + reach, y}, m_pen);
            return m_dc.Line({x, y + arm}, {x, y - reach}, m_pen);
        case DrawStyle::Cross:
            m_dc.Line({x - arm, y - arm}, {x + reach, y + reach}, m_pen);
            return m_dc.Line({x - arm, y + arm}, {x + reach, y - reach}, m_pen);
        case DrawStyle::Stroke: return m_dc.Line({span.left, y}, {span.right + 1, y}, m_pen);
        case DrawStyle::Stick: return Stick(x, y, m_pen);
        case DrawStyle::ColorStick:
            // A value of 0 has no sign and keeps the pen of the stick before it, or m_pen if there
            // was none yet.
            if (const Trend sign = TrendOf(0, m_series.values[item]); sign != Trend::Flat)
                m_stickPen = TrendPen(item, sign);
            return Stick(x, y, m_stickPen);
        case DrawStyle::Bar: return Column(span, y, m_pen, true);
        case DrawStyle::HollowBar:
            return Column(span, y, m_canvas.IsSimulated(item) ? m_canvas.SimulatedPen(simulated_pen::Rise) : m_pen,
                          false);
        case DrawStyle::VolumeBar: return DrawVolume(item, span, y);
        case DrawStyle::Circle: {
            // The right and bottom edges of a GDI ellipse are exclusive, hence the + 1 below:
            // radius 3 gives 7 pixels, centred on x.
            const int radius = std::max(static_cast<int>(span.width / 2), 1);
            m_dc.SelectObject(m_pen);
            m_dc.SelectObject(NULL_BRUSH);
            return m_dc.Ellipse({x - radius, y - radius, x + radius + 1, y + radius + 1});
        }
        case DrawStyle::Ball:
            return CVQDraw::draw_Ball(m_dc, CRect::At({x - kBallSize / 2, y - kBallSize / 2}, {kBallSize, kBallSize}),
                                      m_pen.color);
        default:
            // kTrendStick is no named enumerator, so it is tested here. Other unknown styles
            // within the range draw nothing.
            if (m_style == kTrendStick)
                Stick(x, y, TrendPen(item, CloseTrend(item)));
        }
    }

    Trend CloseTrend(int item) const
    {
        // The first bar has no previous close, and an item past the last bar has no close at all,
        // so both are Flat.
        return item > 0 && item < std::ssize(m_bars) ? TrendOf(m_bars[item - 1].close, m_bars[item].close)
                                                     : Trend::Flat;
    }

    CPen TrendPen(int item, Trend trend) const
    {
        // Simulated bars use their own pens, picked by the number of the trend, and ignore the
        // candle colours and the line width.
        if (m_canvas.IsSimulated(item))
            return m_canvas.SimulatedPen(static_cast<int>(trend));
        return {ColorsOf(m_canvas.Candles(), trend).first, m_pen.width};
    }

    // A line from a point to itself would draw nothing, so a value on the base row gets one pixel.
    void Stick(int x, int y, const CPen& pen) { m_dc.Line({x, y}, {x, y == m_zero ? y + 1 : m_zero}, pen); }

    void Column(const ItemSpan& span, int y, const CPen& pen, bool filled)
    {
        // Two pixels leave no room for a frame with an inside, so a narrow column becomes a stick.
        if (span.width <= 2)
            return Stick(span.center, y, pen);
        m_canvas.Box({span.left, y, span.right, m_zero}, pen, filled ? std::optional(pen.color) : std::nullopt);
    }

    void DrawVolume(int item, const ItemSpan& span, int y)
    {
        // A tick or a minute of the minute map has no body to take a colour from.
        const bool hasBody = m_canvas.calc.period > Period::Tick && item < std::ssize(m_bars);
        // With a body the bar's own trend gives the colour, otherwise the step from the previous
        // close.
        const Trend trend =
            hasBody ? TrendOfBar(m_bars, item, m_canvas.switches.flatByPreviousClose) : CloseTrend(item);
        const CandleStyle style = m_canvas.switches.candleStyle;
        const bool simulated = m_canvas.IsSimulated(item);
        if (m_canvas.calc.period <= Period::MinuteMap)
            return Stick(span.center, y, TrendPen(item, trend));
        if (style == CandleStyle::ThreeD && span.width > 2 && !simulated) {
            const auto [edge, light] = ColorsOf(m_canvas.Candles(), trend);
            return m_canvas.RoundBox({span.left, y, span.right, m_zero}, edge, light);
        }
        // Today's scaled volume is drawn twice: a hollow column for the projected day, then the
        // traded part over it. With a value of 800 and a share of 0.25 the outline reaches 800 and
        // the second column 200.
        if (const double passed = PassedShareOfDay(item); passed < 1) {
            Column(span, y, m_canvas.SimulatedPen(simulated_pen::Rise), false);
            y = Y(m_series.values[item] * passed);
        }
        // Falling and flat bars are filled. Rising ones are hollow unless the candle style is
        // Solid, and a simulated rise is hollow even then.
        Column(span, y, TrendPen(item, trend), trend != Trend::Rise || (style == CandleStyle::Solid && !simulated));
    }

    /// Where today's volume is scaled to a whole day: how much of it has really been traded.
    double PassedShareOfDay(int item) const
    {
        const VQPRICE_KCHARTCTRL& data = m_canvas.data;
        // All of these must hold: the adjustment is on, it is output 0 of the volume indicator in
        // the day period, and the bar has the date the factor was made for.
        const bool scaled = data.adjustTodayVolume && m_canvas.line.Kind() == IndicatorKey::Volume && m_output == 0 &&
                            m_canvas.calc.period == Period::Day && data.Bar(item).date == data.volumeTimeDate;
        // A share of 1 means nothing is projected and makes DrawVolume skip the outline. A factor
        // of 0 or less counts as unknown and gives 1 as well.
        return scaled && data.volumeTimeFactor > 0 ? data.volumeTimeFactor : 1;
    }

    Canvas& m_canvas;
    CDC& m_dc;
    const int m_output;
    const OutputSeries& m_series;
    // Taken from the line, not from canvas.data. It may be shorter than the series, so an index
    // has to be checked before use.
    const std::span<const analysisdata> m_bars;
    const DrawStyle m_style;
    const CPen m_pen;
    // Not const, because DrawItem stores the last coloured pen here for later zero values.
    CPen m_stickPen;
    const bool m_isComparison;
    const bool m_ownScale;
    int m_zero;
};

}  // namespace

void DrawLineStyle(Canvas& canvas, int output)
{
    StylePainter(canvas, output).Draw();
}

}  // namespace tt::chartkernel
