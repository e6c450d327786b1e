// Rulers, shapes and regression channels.

#include "base/Format.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/tools/ToolFigure.h"
#include "chartkernel/tools/ToolKinds.h"

#include <cmath>
#include <numbers>

namespace tt::chartkernel {

using namespace DrawingFlag;

// Draws a level at each anchor's value and an upright between them on the middle bar, with the
// labels from ChangeLabels beside it. RangeSymmetry adds a third level that mirrors the move on
// the other side of the first anchor. The shown parts then divide the range between the anchors.
void ToolFigure::RangeRuler()
{
    const auto level = [&](double value, const tagDRAWSTYLE& style) {
        Segment({m_first.item, value}, {m_second.item, value}, style);
    };
    const int middle = (m_first.item + m_second.item) / 2;
    // Without a mirrored level the upright starts at the first anchor; RangeSymmetry moves this
    // end out to the mirrored value.
    double far = m_first.value;
    Guide(m_first, m_second);
    level(m_first.value, m_style);
    level(m_second.value, m_style);
    if (m_kind == Tool::RangeSymmetry && m_first.value > 0 && m_second.value > 0) {
        // The mirror is by ratio, not by difference: 10 and 12.5 give 100 / 12.5 = 8, so 10 is
        // 1.25 times 8 just as 12.5 is 1.25 times 10. Both values must be positive for that, which
        // also rules out a division by zero.
        far = m_first.value * m_first.value / m_second.value;
        level(far, m_style);
    }
    Segment({middle, far}, {middle, m_second.value}, m_style);
    ChangeLabels(m_second.value, m_style.color, m_first.value < m_second.value ? TA_TOP : TA_BOTTOM);
    // With equal values there is no range to divide, and the parts would fall on the one level.
    if (m_first.value == m_second.value)
        return;
    for (const Part& part : ShownParts()) {
        const double value = m_sketch.Between(m_first.value, m_second.value, part.ratio);
        level(value, part.style);
        ChangeLabels(value, part.style.color, TA_BOTTOM);
    }
}

/// How far a level lies from the first anchor, on either side of the ruler's upright.
void ToolFigure::ChangeLabels(double value, COLORREF color, UINT verticalAlign)
{
    // This must be the same middle bar as in RangeRuler, so that the two texts stand left and
    // right of its upright.
    const CPoint at = m_sketch.At({(m_first.item + m_second.item) / 2, value});
    const double change = value - m_first.value;
    m_sketch.Text({at.x - 2, at.y}, Format("%4.3f", change), color, TA_RIGHT | verticalAlign);
    // From a first value of 10, a level at 12.5 reads 2.500 on the left and 25.00% on the right. A
    // zero or negative base has no useful percentage, so only the amount is shown.
    if (m_first.value > 0)
        m_sketch.Text({at.x + 3, at.y}, Format("%4.2f%%", change * 100 / m_first.value), color, verticalAlign);
}

// Measures the number of bars between the anchors: uprights run from the bars to a horizontal
// ruler near the second anchor's value, and the count stands at its middle. TimeSymmetry carries
// the ruler one span further back, before the first anchor.
void ToolFigure::TimeRuler()
{
    constexpr int kInset = 6;
    const VQPRICE_KCHARTCTRL& ctrl = m_sketch.Ctrl();
    // Picks the end of the bar that faces the ruler: the low if the ruler's value is below it,
    // otherwise the high. An item without a bar borrows the close of the bar that ClampItem gives.
    const auto barEnd = [&](int item) {
        const analysisdata& bar = ctrl.Bar(ctrl.ClampItem(item));
        return m_sketch.Y(!ctrl.HasBar(item) ? bar.close : m_second.value < bar.low ? bar.low : bar.high);
    };
    const int level = m_sketch.Y(m_second.value);
    // Screen y grows downwards, so a larger y for the bar's end means that the ruler is above the
    // bar. The inset then moves the ruler towards the bars, and the count goes on the far side.
    const bool aboveBars = barEnd(m_second.item) > level;
    const int y = level + (aboveBars ? kInset : -kInset);
    // With anchors at bars 20 and 30 the span is 10, and the symmetric ruler starts at bar 10,
    // leaving equal stretches on both sides of bar 20.
    const int start = m_kind == Tool::TimeSymmetry ? m_first.item - m_span : m_first.item;
    for (const int item : {start, m_first.item, m_second.item})
        m_sketch.Line(m_style, {m_sketch.X(item), barEnd(item)}, {m_sketch.X(item), y});
    const tagDRAWSTYLE ruler = PartStyle(0);
    m_sketch.Line(ruler, {m_sketch.X(start), y}, {m_sketch.X(m_second.item), y});
    m_sketch.Text({m_sketch.X(m_first.item + m_span / 2), y}, Format("%4d", std::abs(m_span)), ruler.color,
                  TA_CENTER | (aboveBars ? TA_BOTTOM : TA_TOP));
}

// Boxes the two anchors as opposite corners, with the bar count at the first anchor's height and
// the change in value just right of the box, halfway up.
void ToolFigure::TimeSpaceRuler()
{
    const CPoint from = m_sketch.At(m_first), to = m_sketch.At(m_second);
    const CPoint side{std::max(from.x, to.x) + 2, (from.y + to.y) / 2};
    const double change = m_second.value - m_first.value;
    m_sketch.Rectangle(m_style, from, to);
    m_sketch.Text({(from.x + to.x) / 2, from.y}, std::to_string(std::abs(m_span)), m_style.color,
                  TA_CENTER | TA_BOTTOM);
    m_sketch.Text(side, Format("%4.3f", change), m_style.color);
    if (m_first.value > 0)
        m_sketch.Text(side, Format("%4.2f%%", change * 100 / m_first.value), m_style.color, TA_TOP);
}

/// The anchors already lie on the range's lowest low and highest high.
void ToolFigure::RangeStatistics()
{
    const VQPRICE_KCHARTCTRL& ctrl = m_sketch.Ctrl();
    // The braces matter: minmax over a list returns copies, while its two-argument form returns
    // references, which would dangle if ClampItem returns by value. Clamping keeps the loop on
    // existing bars.
    const auto [first, last] = std::minmax({ctrl.ClampItem(m_first.item), ctrl.ClampItem(m_second.item)});
    double volume = 0, turnover = 0;
    for (int item = first; item <= last; ++item) {
        volume += ctrl.Bar(item).volume;
        turnover += ctrl.Capital(item).turnoverBase;
    }
    // The change counts from the close before the range, so the first bar's own move is included.
    // Only when the range starts at the very first bar is there no earlier close, and its open
    // stands in.
    const double reference = first > 0 ? ctrl.Bar(first - 1).close : ctrl.Bar(first).open;
    const double change = ctrl.Bar(last).close - reference;
    const auto percent = [](double part, double whole) { return whole > 0 ? part * 100 / whole : 0; };

    const CPoint from = m_sketch.At(m_first), to = m_sketch.At(m_second);
    m_sketch.Rectangle(m_style, from, to);
    const int left = std::min(from.x, to.x) + 2, limit = std::max(from.x, to.x) + 8;
    CPoint at{left, std::min(from.y, to.y) + 2};
    // The bar count includes both ends, so bars 20 to 29 give 10. The second percentage is the
    // swing from lowest low to highest high: 8 to 10 gives 25%.
    for (const std::string& text :
         {std::to_string(std::abs(m_span) + 1), Format("涨%4.2f%%", percent(change, reference)),
          Format("振%4.2f%%", percent(m_second.value - m_first.value, m_first.value)), Format("升跌%4.2f", change),
          Format("换%4.2f", turnover), Format("量%1.0f", volume)}) {
        // Wraps to a new row when the text would pass the limit. The first text of a row is
        // exempt, so a box narrower than one text still gets one per row instead of an empty row
        // first.
        if (at.x > left && at.x + m_sketch.DC().TextWidth(text) > limit)
            at = {left, at.y + m_sketch.DC().TextHeight()};
        at.x += m_sketch.Text(at, text, m_style.color, TA_TOP) + 6;
    }
}

// Draws two lines from the first anchor to the second anchor's value, one to its bar and one to
// the bar equally far on the other side: anchors at 20 and 30 mirror to 10. The guide between them
// is the axis.
void ToolFigure::AngleSymmetry()
{
    Guide(m_first, {m_first.item, m_second.value});
    for (const int item : {m_second.item, m_first.item - m_span})
        Line(m_first, {item, m_second.value}, m_style, m_record.dwFlags & Intersection);
}

// Draws the line through both anchors and, for each part, the point on it that lies the part's
// ratio of the span from the first anchor. A point is shown either by an ellipse around the first
// anchor or by two legs that complete a box with it.
void ToolFigure::TimeSpacePoints()
{
    Line(m_first, m_second, m_style, ExtendEnd | (m_record.dwFlags & Intersection));
    std::vector<Part> parts = ShownParts(1);
    // The second anchor itself comes first, as ratio 1 in the style of part 0. ShownParts is
    // therefore asked to start at 1, and the ratio stored for part 0 is not used.
    parts.insert(parts.begin(), {0, 1, PartStyle(0)});
    const CPoint origin = m_sketch.At(m_first);
    for (const Part& part : parts) {
        // The cast drops the fraction, so a span of 7 at ratio 0.618 gives 4 bars, and the value
        // is taken on the line at that whole bar.
        const Anchor point = m_sketch.Along(m_first, m_second, m_first.item + static_cast<int>(part.ratio * m_span));
        const CPoint at = m_sketch.At(point);
        if (m_kind == Tool::TimeSpaceCircles) {
            // The ellipse through the corners of a box is this much larger than the box.
            const auto radius = [](int half) { return static_cast<int>(half * std::numbers::sqrt2); };
            // A corner 100 pixels across and 50 down gives radii of 141 and 70.
            m_sketch.Ellipse(part.style, origin, {radius(at.x - origin.x), radius(at.y - origin.y)});
            continue;
        }
        m_sketch.Lines(part.style, std::array{CPoint{at.x, origin.y}, at, CPoint{origin.x, at.y}});
        if (Has(Values))
            m_sketch.Text({origin.x, at.y + 1}, m_sketch.Indicator().FormatValue(point.value), part.style.color);
    }
}

// Draws the volume-weighted average price from the anchor's bar to the last one, each point
// averaging the bars since the anchor. Resolve has already clamped the anchor to a bar.
void ToolFigure::AnchoredAverage()
{
    const VQPRICE_KCHARTCTRL& ctrl = m_sketch.Ctrl();
    UprightGuide(m_first.item);
    std::vector<CPoint> points;
    // Until a bar with volume arrives, the line stays at the anchor's value instead of dividing by
    // zero.
    double paid = 0, volume = 0, average = m_first.value;
    for (int item = m_first.item; item < ctrl.count; ++item) {
        // Averages of 10 and 13 with volumes of 100 and 200 make 3600 / 300 = 12 at the second
        // bar.
        paid += ctrl.Bar(item).average * ctrl.Bar(item).volume;
        volume += ctrl.Bar(item).volume;
        if (volume > 0)
            average = paid / volume;
        points.push_back(m_sketch.At({item, average}));
    }
    m_sketch.Lines(m_style, points);
    if (Has(Intersection) && !points.empty())
        m_sketch.Text({points.back().x + 3, points.back().y - 6}, Format("%4.3f", average), m_style.color, TA_TOP);
}

// Marks on the line through the anchors where the value has moved by each part's percentage of the
// first value, in the direction of the second anchor.
void ToolFigure::PercentRuler()
{
    Line(m_first, m_second, m_style, ExtendEnd);
    const double rise = m_second.value - m_first.value;
    if (rise == 0)
        return;
    for (const Part& part : ShownParts()) {
        // The sign comes from the rise: a first value of 20 with a falling line puts 10 percent at
        // a change of -2, so at level 18. If the rise is -4, the notch sits halfway between the
        // anchors.
        const double change = std::copysign(part.ratio * m_first.value / 100, rise), level = m_first.value + change;
        const double x = std::lerp(m_sketch.X(m_first.item), m_sketch.X(m_second.item), change / rise);
        // Tested while x is still a double: a nearly flat line can put the notch so far out that
        // the cast to int below would overflow.
        if (x < m_sketch.Area().left || x > m_sketch.Area().right)
            continue;
        const CPoint at{static_cast<int>(x), m_sketch.Y(level)};
        const std::string text =
            (Has(Parameters) ? Format("%3.2f%% ", part.ratio) : "") + (Has(Values) ? Format("%4.3f", level) : "");
        const int left = std::min(Notch(at, part.style) + 3, m_sketch.Area().right - m_sketch.DC().TextWidth(text));
        m_sketch.Text({left, at.y - 12}, text, m_style.color, TA_TOP);
    }
}

/// A shape's line with the drawing's fill.
tagDRAWSTYLE ToolFigure::Outline(tagDRAWSTYLE style) const
{
    // The style is a copy, so the part that it came from keeps its own fill.
    style.fill = m_style.fill;
    style.fillColor = m_style.fillColor;
    style.fillOpacity = m_style.fillOpacity;
    return style;
}

// The centre takes its bar from the first anchor and its value from the second. The first anchor
// thus sets the vertical radius and the second the horizontal one, and both lie on the base
// ellipse. The parts scale both radii alike.
void ToolFigure::Circles()
{
    const Anchor middle{m_first.item, m_second.value};
    const CPoint centre = m_sketch.At(middle);
    const CSize radii{m_sketch.X(m_second.item) - centre.x, m_sketch.Y(m_first.value) - centre.y};
    Guide(m_first, middle);
    Guide(middle, m_second);
    m_sketch.Ellipse(Outline(PartStyle(0)), centre, radii);
    for (const Part& part : ShownParts(1)) {
        m_sketch.Ellipse(Outline(part.style), centre,
                         {static_cast<int>(radii.cx * part.ratio), static_cast<int>(radii.cy * part.ratio)});
    }
}

void ToolFigure::Rectangles()
{
    Guide(m_first, m_second);
    // Rounded corners depend on the order of the enum: RoundRectangle and RoundArea follow
    // Rectangle and Rectangles.
    m_sketch.Rectangle(Outline(PartStyle(0)), m_sketch.At(m_first), m_sketch.At(m_second),
                       m_kind >= Tool::RoundRectangle);
    if (m_kind != Tool::Rectangles)
        return;
    for (const Part& part : ShownParts()) {
        // Each part grows the rectangle outwards by its ratio of half the size per side, so ratio
        // 1 doubles it. The halved span is a whole number: 7 gives 3, and ratio 2 adds 6 bars on
        // each side. A negative span or rise turns the signs, so growth is still outwards.
        const int bars = static_cast<int>(part.ratio * (m_span / 2));
        const double rise = part.ratio * (m_second.value - m_first.value) / 2;
        m_sketch.Rectangle(part.style, m_sketch.At({m_first.item - bars, m_first.value - rise}),
                           m_sketch.At({m_second.item + bars, m_second.value + rise}));
    }
}

void ToolFigure::Polygon()
{
    // While the third anchor is still to be placed, the side that exists is shown as a plain
    // segment.
    if (!m_third)
        return Segment(m_first, m_second, m_style);
    std::vector<CPoint> corners{m_sketch.At(m_first), m_sketch.At(m_second), m_sketch.At(*m_third)};
    if (m_kind == Tool::Parallelogram) {
        // The fourth corner follows the third, so that the outline closes back to the first
        // without crossing itself. With bars 10, 20 and 25 it lies at 15.
        corners.push_back(
            m_sketch.At({m_third->item - m_span, m_sketch.Shifted(m_first.value, m_second.value, m_third->value)}));
    }
    m_sketch.Polygon(m_style, corners);
}

// Draws the line through the anchors and, parallel to it, the channel's edges and dividing lines.
// It first finds how far the highs and lows reach from the line, then places each part as a share
// of that width.
void ToolFigure::Regression()
{
    Extended(m_first, m_second, PartStyle(0));
    UprightGuide(m_first.item);
    UprightGuide(m_second.item);
    const VQPRICE_KCHARTCTRL& ctrl = m_sketch.Ctrl();
    const auto [first, last] = std::minmax({ctrl.ClampItem(m_first.item), ctrl.ClampItem(m_second.item)});
    // Fewer than four bars get the base line and its guides only.
    if (last - first < 3)
        return;
    // Where the parallels through the outermost high and low start.
    const double start = m_sketch.Along(m_first, m_second, first).value;
    double upper = std::numeric_limits<double>::lowest(), lower = std::numeric_limits<double>::max();
    for (int item = first; item <= last; ++item) {
        const double base = m_sketch.Along(m_first, m_second, item).value;
        // Each high and low is carried along the slope to the first bar before comparing, so the
        // extremes are those furthest from the line and not the highest or lowest prices.
        upper = std::max(upper, m_sketch.Shifted(ctrl.Bar(item).high, base, start));
        lower = std::min(lower, m_sketch.Shifted(ctrl.Bar(item).low, base, start));
    }
    const bool bothEdges = IsFitted(m_kind);
    for (const Part& part : ShownParts(1)) {
        // Share 0 is the lower edge and 1 the upper. Part 1 is the upper edge, except in a falling
        // channel, where it is the lower. Fitted kinds have the lower edge as part 2; other parts
        // use their ratio, so 0.5 runs midway. PartOf names the parts by the same scheme.
        const double share = part.index == 1                ? m_kind != Tool::FallingChannel
                             : part.index == 2 && bothEdges ? 0
                                                            : part.ratio;
        Parallel(m_first, m_second, {first, std::lerp(lower, upper, share)}, part.style);
    }
}

}  // namespace tt::chartkernel
