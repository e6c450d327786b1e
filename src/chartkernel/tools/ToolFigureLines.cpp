// Straight lines, horizontal divisions, time cycles, angle fans and channels.

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/tools/ToolFigure.h"
#include "chartkernel/tools/ToolKinds.h"

#include <cmath>
#include <numbers>

namespace tt::chartkernel {
namespace {

using namespace DrawingFlag;

/// The spiral calendar in days; a lunar month of 30 stands for the distance between the anchors.
constexpr double kSpiral[] = {29.5,   41.8,   51.1,   66.0,   83.5,   106.5,  135.3,   172.2,   219.0,
                              278.6,  354.4,  450.8,  573.4,  729.4,  927.7,  1180.1,  1501.1,  1909.5,
                              2428.9, 3089.6, 3930.0, 4999.1, 6358.9, 8088.6, 10288.9, 13087.7, 16647.8};
constexpr double kGoldenRatio = 0.618;
/// The copies of a box or grid line on either side of it.
constexpr int kCopies = 16, kUprightCopies = 64;

}  // namespace

// The label depends on the kind: a vertical line shows the date of its bar, a horizontal one its
// value, and the others their slope.
void ToolFigure::StraightLine()
{
    Extended(m_first, m_second, m_style);
    if (m_kind != Tool::Horizontal && m_kind != Tool::Vertical)
        return SlopeLabel();
    if (!Has(Values))
        return;
    const CRect& area = m_sketch.Area();
    const CPoint at = m_sketch.At(m_second);
    if (m_kind == Tool::Vertical) {
        const int date = m_sketch.Ctrl().Bar(m_second.item).date;
        // LevelLabels pushes its text into the area, so a line wholly to one side must be skipped
        // here or its label would stick to the edge.
        m_sketch.Text({at.x + 2, at.y - 2}, DateText(date), m_style.color);
    } else if (const auto [left, right] = std::minmax({m_sketch.X(m_first.item), at.x});
               right >= area.left && left <= area.right) {
        LevelLabels({right, at.y}, true, m_second.value, {}, m_style.color);
    }
}

// Ratios are taken along the screen distance from the first anchor's value to the second's, so 0
// is the first and 1 the second. The three-anchor kinds measure the same distance from an origin
// near the third anchor instead.
void ToolFigure::Levels()
{
    const double from = m_first.value, to = m_second.value;
    if (m_kind == Tool::WaveLevels || m_kind == Tool::GoldenExtension) {
        Segment(m_first, m_second, m_style);
        // Levels need the three anchors in order from left to right; until then only the
        // connecting segments appear.
        if (m_span <= 0 || !m_third)
            return;
        Segment(m_second, *m_third, m_style);
        if (m_third->item <= m_second.item)
            return;
        double origin = m_third->value;
        // The inner shift repeats the move from second to third once more, and the outer adds
        // 0.618 of the first move. With anchors at 10, 20 and 15 on a linear scale: 15 - 5 = 10,
        // then 10 + 6.18 = 16.18, so ratio 1 lies at 26.18. GoldenExtension starts at 15 and has
        // it at 25.
        if (m_kind == Tool::WaveLevels)
            origin = m_sketch.Shifted(m_sketch.Shifted(origin, to, origin), from, to, kGoldenRatio);
        for (const Part& part : ShownParts())
            Level(m_sketch.Shifted(origin, from, to, part.ratio), part.style, part.ratio);
    } else if (m_kind == Tool::GoldenPoints) {
        Segment(m_first, m_second, m_style);
        for (const Part& part : ShownParts()) {
            const double value = m_sketch.Between(from, to, part.ratio);
            // Interpolated in pixels, not bars, so that the mark sits on the segment and does not
            // jump to the nearest bar.
            const double x = std::lerp(m_sketch.X(m_first.item), m_sketch.X(m_second.item), part.ratio);
            const CPoint at{static_cast<int>(x), m_sketch.Y(value)};
            // On a level segment the stroke is upright, as a level one would vanish in it. The
            // label starts at the right end that Notch returns.
            LevelLabels({Notch(at, part.style, from == to), at.y}, false, value, part.ratio, part.style.color);
        }
    } else if (m_kind == Tool::EqualLevels || m_kind == Tool::LogLevels) {
        Guide(m_first, m_second);
        constexpr double kTiny = 0.001;
        // Steps 0 and 1 are the anchors' own values. From 10 to 12, step 2 is 14 for equal levels
        // and 14.4 for log levels. Equal anchors would put all the levels in one place, so the
        // loop does not run.
        for (int step = -9; step < 9 && from != to; ++step) {
            // The anchors' levels skip the power, so they show even where values are too small or
            // negative for a ratio.
            if (m_kind == Tool::EqualLevels || step == 0 || step == 1)
                Level(std::lerp(from, to, step), m_style, {});
            else if (const double level = from * std::pow(to / from, step);
                     from > kTiny && to >= kTiny && level > kTiny)
                Level(level, m_style, {});
        }
    } else {
        Guide(m_first, m_second);
        for (const Part& part : ShownParts())
            Level(m_sketch.Between(from, to, part.ratio), part.style, part.ratio);
    }
}

void ToolFigure::Level(double value, const tagDRAWSTYLE& style, std::optional<double> ratio)
{
    const int last = m_third.value_or(m_second).item;
    // Extend treats two ends on one bar as an upright line, so a level of no width is made one bar
    // wide.
    const auto [start, end] = Extend({m_first.item, value}, {last + (last == m_first.item), value}, m_record.dwFlags);
    // Drawn as a plain segment because the extension has already been applied.
    Segment(start, end, style);
    const auto [left, right] = std::minmax({m_sketch.X(start.item), m_sketch.X(end.item)});
    if (right >= m_sketch.Area().left && left <= m_sketch.Area().right)
        LevelLabels({right, m_sketch.Y(value)}, true, value, ratio, style.color);
}

// `leftwards` ends the text 2 pixels left of the point, otherwise it begins 2 pixels right of it.
// In an area from 0 to 500, text 60 wide at x 600 moves from 538 to 438. Text wider than the area
// keeps its beginning visible, as the left limit is applied last.
void ToolFigure::LevelLabels(CPoint at, bool leftwards, double value, std::optional<double> ratio, COLORREF color)
{
    std::string text = Has(Values) ? m_sketch.Indicator().FormatValue(value) : "";
    if (ratio && Has(Parameters))
        text += Format("  %5.3f", *ratio);
    const int width = m_sketch.DC().TextWidth(text);
    const int left = std::min(leftwards ? at.x - 2 - width : at.x + 2, m_sketch.Area().right - 2 - width);
    m_sketch.Text({std::max(left, m_sketch.Area().left + 2), at.y + 1}, text, color);
}

void ToolFigure::Cycles()
{
    Guide(m_first, m_second);
    CycleLine(m_first.item, m_style);
    CycleLine(m_second.item, m_style);
    // With a span of 0 each step would land on the same bar and the open-ended loops below would
    // not stop.
    if (m_span == 0)
        return;
    const auto after = [&](double spans) { return m_first.item + static_cast<int>(spans * m_span); };
    switch (m_kind) {
    case Tool::FibonacciCycles:
        // Runs through 2, 3, 5, 8 and so on, as 1 is the second anchor's line. From bar 100 with a
        // span of 10 the lines fall on 120, 130, 150 and 180, until CycleLine returns false.
        for (int previous = 1, spans = 2; CycleLine(after(spans), m_style);)
            spans += std::exchange(previous, spans);
        break;
    case Tool::EqualCycles:
        for (int spans = 2; CycleLine(after(spans), m_style);)
            ++spans;
        break;
    case Tool::CustomCycles:
        // These ratios count from the second anchor: 0.5 with a first bar of 100 and a span of 10
        // gives bar 115.
        for (const Part& part : ShownParts())
            CycleLine(after(1 + part.ratio), part.style);
        break;
    case Tool::SpiralCycles:
        for (const double days : kSpiral)
            CycleLine(m_first.item + static_cast<int>(std::lround(days * m_span / 30)), m_style);
        break;
    case Tool::GoldenTime:
        for (int previous = m_first.item; const Part& part : ShownParts()) {
            const int item = after(part.ratio);
            // Close ratios can fall on one bar when the span is short. The exchange comes first so
            // that `previous` moves on even when a line is skipped; it catches repeats only
            // between neighbours in the list.
            if (item != std::exchange(previous, item) && item != m_first.item && item != m_second.item)
                CycleLine(item, part.style, part.ratio);
        }
    }
}

/// False once the lines have left the view on the side that they run to.
bool ToolFigure::CycleLine(int item, const tagDRAWSTYLE& style, std::optional<double> ratio)
{
    const VQPRICE_KCHARTSTATUS& view = *m_sketch.Ctrl().status;
    // With a positive span, a bar left of the view gives true because later lines may still enter
    // it, and one right of it gives false. A negative span mirrors this.
    if (item < view.firstItem || item > view.endItem)
        return (item < view.firstItem) == (m_span > 0);
    Extended({item, m_first.value}, {item, m_second.value}, style);
    const int height = m_sketch.DC().TextHeight();
    // Text is aligned by its bottom, so a label at the upper end is lowered by its height to stay
    // beside the line.
    const int y = m_sketch.Y(m_second.value) + (m_first.value < m_second.value ? height : 0) - 1;
    const CPoint at{m_sketch.X(item) + 2,
                    std::max(std::min(y, m_sketch.Area().bottom), m_sketch.Area().top + 2 * height)};
    m_sketch.Text(at, std::to_string(item - m_first.item), style.color);
    if (ratio)
        m_sketch.Text({at.x, at.y - height}, Format("%4.3f", *ratio), style.color);
    return true;
}

void ToolFigure::Sine()
{
    Guide(m_first, m_second);
    if (m_span <= 0)
        return Segment(m_first, m_second, m_style);
    const VQPRICE_KCHARTSTATUS& view = *m_sketch.Ctrl().status;
    std::vector<CPoint> turns;
    // Turning points alternate between the two anchors' values, one span apart; a remainder of -1
    // also counts as odd. Two extra turns on either side give the curve its shape at the edges:
    // from bar 100 with span 10 and a view of 150 to 200, they run from 130 to 220.
    for (int turn = (view.firstItem - m_first.item) / m_span - 2; m_first.item + (turn - 2) * m_span <= view.endItem;
         ++turn)
        turns.push_back(m_sketch.At({m_first.item + turn * m_span, turn % 2 ? m_second.value : m_first.value}));
    m_sketch.Lines(m_style, turns, true);
}

void ToolFigure::GannFan()
{
    // The rays spring from the first anchor, so an extension backwards is dropped.
    const std::uint32_t flags = m_record.dwFlags & ~ExtendStart;
    Line(m_first, m_second, m_style, flags);
    if (m_span <= 0)
        return;
    // The line between the anchors stands for 45 degrees.
    for (const Part& part : ShownParts()) {
        // At 45 degrees the factor is 1 and the ray meets the second anchor; at 30 it is about
        // 0.577, which for values 10 and 20 on a linear scale gives 15.77.
        const double steepness = std::tan(part.ratio * std::numbers::pi / 180);
        Line(m_first, {m_second.item, m_sketch.Between(m_first.value, m_second.value, steepness)}, part.style, flags);
    }
    const CPoint from = m_sketch.At(m_first), to = m_sketch.At(m_second);
    if (m_style.shown)
        m_sketch.Rectangle(m_style, from, to);
    if (!Has(Values))
        return;
    const auto [top, bottom] = std::minmax(from.y, to.y);
    const double rise = m_second.value - m_first.value;
    const bool named = Has(Names);
    m_sketch.Text({to.x + 2, top}, named ? Format("周期:%d", m_span) : std::to_string(m_span), m_style.color);
    m_sketch.Text({to.x + 2, bottom - m_sketch.DC().TextHeight()},
                  named ? Format("差值:%+4.3f", rise) : Format("%+4.3f", rise), m_style.color);
    // A first value of 0 gives no finite percentage, and the label is left out.
    if (const double percent = rise * 100 / m_first.value; std::isfinite(percent)) {
        m_sketch.Text({to.x + 2, bottom}, named ? Format("幅度:%4.2f%%", percent) : Format("%+4.2f%%", percent),
                      m_style.color);
    }
    SlopeLabel();
}

void ToolFigure::SpeedLines()
{
    Extended(m_first, m_second, m_style);
    if (m_span > 0) {
        for (const Part& part : ShownParts())
            Extended(m_first, {m_second.item, std::lerp(m_second.value, m_first.value, part.ratio)}, part.style);
    }
    SlopeLabel();
}

void ToolFigure::Channel()
{
    if (!m_third)
        return Extended(m_first, m_second, m_style);
    const Anchor third = *m_third, onBase = m_sketch.Along(m_first, m_second, third.item);
    // The base reaches at least as far as the third anchor.
    const Anchor from = (third.item - m_first.item) * m_span < 0 ? onBase : m_first;
    const Anchor to = (third.item - m_second.item) * m_span > 0 ? onBase : m_second;
    Extended(from, to, m_style);
    Guide(m_second, third);
    if (third == m_second)
        return;
    // Share 0 is the base and 1 the line through the third anchor. For an upright base Parallel
    // uses only the bar, so the share divides bars: 0.5 between 100 and 120 gives 110.
    const auto divide = [&](double share, const tagDRAWSTYLE& style) {
        const int item = m_span == 0 ? static_cast<int>(std::lerp(m_first.item, third.item, share)) : third.item;
        Parallel(from, to, {item, m_sketch.Between(onBase.value, third.value, share)}, style);
    };
    if (m_kind == Tool::ParallelChannel) {
        divide(1, m_style);
        for (const Part& part : ShownParts())
            divide(part.ratio, part.style);
        return;
    }
    for (int copy = 1; copy <= (m_span == 0 ? kUprightCopies : kCopies); ++copy) {
        divide(copy, m_style);
        divide(-copy, m_style);
    }
}

void ToolFigure::GannGrid()
{
    // A level or upright line spans no cell, so only the line itself is drawn.
    if (m_span == 0 || m_first.value == m_second.value)
        return Extended(m_first, m_second, m_style);
    const Anchor mirrored{m_first.item - m_span, m_second.value};
    for (int copy = -kCopies; copy <= kCopies; ++copy) {
        // Both families pass through the same points, two spans apart at the second anchor's
        // value. With anchors on bars 100 and 110 they cross there at 90, 110 and 130, which
        // closes the diamonds.
        const Anchor through{m_second.item + 2 * copy * m_span, m_second.value};
        Parallel(m_first, m_second, through, m_style);
        Parallel(m_first, mirrored, through, m_style);
    }
}

void ToolFigure::Pitchfork()
{
    Segment(m_first, m_second, m_style);
    if (!m_third)
        return;
    const auto onBar = [&](double share) {
        return Anchor{static_cast<int>(std::lerp(m_first.item, m_second.item, share)),
                      std::lerp(m_first.value, m_second.value, share)};
    };
    const Anchor middle = onBar(0.5);
    // The tines run on past their ends whatever the record's extension flags say; how far still
    // follows its end settings.
    const std::uint32_t flags = ExtendEnd | (m_record.dwFlags & Intersection);
    // Each tine copies the handle from the third anchor to the middle, in bars and in screen
    // height. On a linear scale, a handle from (0, 10) to (10, 20) takes a tine from (8, 25) to
    // (18, 35).
    const auto tine = [&](double share, const tagDRAWSTYLE& style) {
        const Anchor from = onBar(share);
        const Anchor to{from.item + middle.item - m_third->item,
                        m_sketch.Shifted(from.value, m_third->value, middle.value)};
        Line(from, to, style, flags);
    };
    Line(*m_third, middle, m_style, flags);
    tine(0, m_style);
    tine(1, m_style);
    for (const Part& part : ShownParts()) {
        // The ratio is the way from an outer tine to the middle line, which lies at share 0.5,
        // hence the halving: 0.5 gives tines at 0.25 and 0.75, and 1 puts both on the middle line.
        tine(part.ratio / 2, part.style);
        tine(1 - part.ratio / 2, part.style);
    }
}

}  // namespace tt::chartkernel
