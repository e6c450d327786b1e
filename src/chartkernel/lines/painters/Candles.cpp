#include "chartkernel/lines/painters/Canvas.h"

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;

constexpr int kMarkedPen = 3;
constexpr float kNarrowestBody = 2;

/// Draws the chart's bars, or foreign ones, one by one.
class BarPainter {
public:
    explicit BarPainter(Canvas& canvas)
        : m_canvas(canvas), m_line(canvas.line), m_foreign(canvas.state.foreign),
          m_bars(IsForeign() ? std::span<const analysisdata>(m_foreign.bars) : canvas.data.Bars()),
          m_factor(m_foreign.Factor()), m_isPattern(m_line.Definition().category == formula::Category::Pattern),
          m_colors(ChooseColors()), m_style(canvas.switches.candleStyle)
    {
        if (m_style == CandleStyle::AveragePrice && IsIndex(SecurityTypeOf(m_line)))
            m_style = CandleStyle::Hollow;
        if (m_line.Kind() == IndicatorKey::KLine && m_line.m_Param[candle_parameter::WidthByVolume].Int())
            m_averageVolume = AverageVolume(AllOf(m_bars));
    }

    void Draw()
    {
        const ItemRange view{m_canvas.view.first - m_foreign.shift, m_canvas.view.last - m_foreign.shift};
        const bool onlyMarked = m_isPattern && m_line.m_nLineNo != 0;
        for (const int item : view.Within(AllOf(m_bars)).Items()) {
            if (m_bars[item].slot < 0 || (onlyMarked && !IsMarked(item)))
                continue;
            const ItemSpan span = SpanOf(item);
            if (m_line.Kind() == IndicatorKey::Tower && !IsForeign())
                DrawTower(item, span);
            else if (m_line.Kind() == IndicatorKey::PostLine)
                DrawPost(item, span);
            else
                DrawCandle(item, span);
        }
    }

private:
    bool IsForeign() const { return m_foreign.kind != ForeignBars::Kind::None; }
    bool IsSimulated(int item) const
    {
        return IsForeign() ? m_foreign.kind == ForeignBars::Kind::Simulated : m_canvas.IsSimulated(item);
    }
    bool IsMarked(int item) const
    {
        const std::vector<std::uint8_t>& marks = m_canvas.calc.patternMarks;
        return item < std::ssize(marks) && marks[item];
    }
    int Y(double price) const { return m_canvas.Y(price * m_factor); }

    CandleColors ChooseColors() const
    {
        const auto& own = m_line.m_crLine;
        if (m_foreign.kind == ForeignBars::Kind::Pattern)
            return {Color::Blue, Color::Blue, Color::Blue, Color::Blue, Color::Blue, Color::Blue};
        return m_isPattern ? CandleColors{own[0], own[0], own[1], own[1], own[2], own[2]} : m_canvas.Candles();
    }

    /// On a reversed scale a rise points down, and is coloured so.
    Trend Shown(Trend trend) const
    {
        if (!m_line.IsReversed() || trend == Trend::Flat)
            return trend;
        return trend == Trend::Rise ? Trend::Fall : Trend::Rise;
    }

    double AverageVolume(ItemRange items) const
    {
        double sum = 0;
        for (const int item : items.Items())
            sum += m_bars[item].volume;
        return sum / std::max(items.last - items.first + 1, 1);
    }

    /// Candles can be as wide as their volume is large.
    ItemSpan SpanOf(int item) const
    {
        const ItemSpan span = m_canvas.axis.Span(item + m_foreign.shift);
        const VQPRICE_KCHARTCTRL& data = m_canvas.data;
        if (m_line.Kind() != IndicatorKey::KLine || data.paramSet->barSpacing >= BarSpacing::ByVolume)
            return span;
        double width = span.width;
        if (m_averageVolume > 0) {
            width = std::max(width,
                             m_bars[item].volume / m_averageVolume * (data.barWidth + data.barGap) - data.barGap / 2);
        } else if (m_line.m_Param[candle_parameter::WidthByVolumeRatio].Int()) {
            const int count = std::clamp(m_line.m_Param[candle_parameter::RatioBars].Int(), 1, 999);
            const double usual = AverageVolume({std::max(item - count, 0), item - 1});
            width *= usual > 0 ? m_bars[item].volume / usual : 1;
        }
        return {span.center, ToPixel(span.center - width / 2 + 1), ToPixel(span.center + width / 2 + 1),
                static_cast<float>(width)};
    }

    static CRect Body(const ItemSpan& span, int from, int to)
    {
        const bool narrow = span.width <= kNarrowestBody;
        return {narrow ? span.center : span.left, std::min(from, to), narrow ? span.center + 1 : span.right,
                std::max(from, to) + 1};
    }

    void Stroke(const ItemSpan& span, const analysisdata& bar, const CPen& pen)
    {
        const auto [top, bottom] = std::minmax({Y(bar.high), Y(bar.low)});
        m_canvas.dc.Line({span.center, top}, {span.center, bottom + 1}, pen);
    }

    void DrawCandle(int item, const ItemSpan& span)
    {
        const analysisdata& bar = m_bars[item];
        const Trend trend = Shown(TrendOfBar(m_bars, item, m_canvas.switches.flatByPreviousClose));
        const int pair = 2 * static_cast<int>(trend);
        const auto [bodyColor, strokeColor] = ColorsOf(m_colors, trend);
        const bool round = m_style == CandleStyle::ThreeD && !m_isPattern && !IsForeign() && !IsSimulated(item);
        CPen body{bodyColor, m_canvas.OutputPen(pair).width};
        CPen stroke{round ? bodyColor : strokeColor, m_canvas.OutputPen(pair + 1).width};
        bool filled = trend == Trend::Rise ? m_style == CandleStyle::Solid : m_style != CandleStyle::AveragePrice;
        if (IsSimulated(item)) {
            body = stroke = m_canvas.SimulatedPen(static_cast<int>(trend));
        } else if (IsMarked(item)) {
            body = stroke = m_canvas.OutputPen(kMarkedPen);
            filled = true;
        }

        Stroke(span, bar, stroke);
        const CRect rect = Body(span, Y(bar.open), Y(bar.close));
        if (round && rect.Width() > 1 && rect.Height() > 1)
            return m_canvas.RoundBox(rect, bodyColor, strokeColor);
        m_canvas.Box(rect, body, filled ? std::optional(body.color) : std::nullopt);
        if (m_style == CandleStyle::AveragePrice && bar.average > 0)
            MarkAverage(bar, span, body);
    }

    /// Fills the body from the open as far as the average price reaches.
    void MarkAverage(const analysisdata& bar, const ItemSpan& span, const CPen& pen)
    {
        const auto [low, high] = std::minmax(bar.open, bar.close);
        m_canvas.Box(Body(span, Y(bar.open), Y(std::clamp(bar.average, low, high))), pen, pen.color);
        m_canvas.dc.Line({span.left, Y(bar.average)}, {span.right, Y(bar.average)}, pen);
    }

    void DrawPost(int item, const ItemSpan& span)
    {
        const analysisdata& bar = m_bars[item];
        if (const Trend trend = Shown(TrendOf(bar.open, bar.close)); trend != Trend::Flat)
            m_tickPen = trend == Trend::Rise ? 1 : 2;
        const auto pen = [&](int own) {
            return IsSimulated(item) ? m_canvas.SimulatedPen(simulated_pen::Bar) : m_canvas.OutputPen(own);
        };
        m_canvas.dc.Line({span.left, Y(bar.open)}, {span.center, Y(bar.open)}, pen(m_tickPen));
        m_canvas.dc.Line({span.center, Y(bar.close)}, {span.right, Y(bar.close)}, pen(m_tickPen));
        Stroke(span, bar, pen(0));
    }

    void DrawTower(int item, const ItemSpan& span)
    {
        if (item >= m_canvas.calc.barCount())
            return;
        const auto block = [&](double from, double to, bool rising) {
            const CPen pen = IsSimulated(item)
                                 ? m_canvas.SimulatedPen(rising ? simulated_pen::TowerRise : simulated_pen::TowerFall)
                                 : m_canvas.OutputPen(rising ? 0 : 1);
            m_canvas.Box(Body(span, Y(from), Y(to)), pen, rising ? std::nullopt : std::optional(pen.color));
        };
        const double start = m_canvas.calc.series[tower::Start].values[item];
        const double turn = m_canvas.calc.series[tower::Turn].values[item];
        if (turn != 0)
            block(start, turn, !IsMarked(item));
        block(turn != 0 ? turn : start, m_bars[item].close, IsMarked(item));
    }

    Canvas& m_canvas;
    const CVQChartLine& m_line;
    const ForeignBars& m_foreign;
    const std::span<const analysisdata> m_bars;
    const double m_factor;
    const bool m_isPattern;
    const CandleColors m_colors;
    CandleStyle m_style;
    double m_averageVolume = 0;
    int m_tickPen = 1;
};

}  // namespace

void DrawKLines(Canvas& canvas)
{
    BarPainter(canvas).Draw();
}

}  // namespace tt::chartkernel
