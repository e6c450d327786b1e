// Which figure a kind of tool has, and the strokes that all figures share.

#include "chartkernel/tools/ToolFigure.h"

#include "base/Format.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/tools/ToolKinds.h"

#include <cmath>
#include <numbers>

namespace tt::chartkernel {
namespace {

using namespace DrawingFlag;

/// An unlimited line runs this many bars past the view.
constexpr int kOverhang = 10;

}  // namespace

// With a single anchor the index `anchors.size() > 1` is 0, so the second anchor equals the first
// and the span is 0. The style and record are held by reference and must outlive the figure.
// Members are initialised in the order the class declares them, so `m_span` has to stay declared
// after both anchors.
ToolFigure::ToolFigure(Sketch& sketch, const VQKChartToolLine_Set& record, std::span<const Anchor> anchors)
    : m_sketch(sketch), m_record(record), m_style(record.drawStyle), m_kind(record.nToolKind), m_first(anchors[0]),
      m_second(anchors[anchors.size() > 1]), m_third(anchors.size() > 2 ? std::optional(anchors[2]) : std::nullopt),
      m_span(m_second.item - m_first.item)
{
}

void ToolFigure::Draw()
{
    using namespace Tool;
    // Comes before the test for equal anchors because this kind can be drawn from one anchor.
    if (m_kind == Tool::AnchoredAverage)
        return AnchoredAverage();
    // Past this point the two anchors differ, though they may still share a bar or a value; each
    // figure has to cope with either case.
    if (m_first == m_second)
        return;
    switch (m_kind) {
    // The line runs through the first anchor, parallel to the one from the second to the third.
    // Until the third is placed the first stands in for it, which gives the plain line through the
    // first two.
    case Tool::Parallel: return Parallel(m_second, m_third.value_or(m_first), m_first, m_style);
    case StraightArrow: return StraightLine();
    case Tool::SpeedLines: return SpeedLines();
    case Tool::Sine: return Sine();
    case ParallelChannel:
    case StockBox: return Channel();
    case Tool::GannGrid: return GannGrid();
    case Tool::Pitchfork: return Pitchfork();
    case Tool::RangeRuler:
    case RangeSymmetry: return RangeRuler();
    case Tool::TimeRuler:
    case TimeSymmetry: return TimeRuler();
    case Tool::TimeSpaceRuler: return TimeSpaceRuler();
    case Tool::RangeStatistics: return RangeStatistics();
    case Tool::AngleSymmetry: return AngleSymmetry();
    case TimeSpaceRatios:
    case TimeSpaceCircles: return TimeSpacePoints();
    case Tool::PercentRuler: return PercentRuler();
    case Ellipse:
    case Tool::Circles: return Circles();
    case Triangle:
    case Parallelogram: return Polygon();
    }
    // The range tests depend on the order of the Tool constants. A kind that has its own case
    // above returns there, even if it also lies within one of these ranges.
    if (IsKind(m_kind, Tool::Line, SquareHead))
        StraightLine();
    else if (IsGann(m_kind))
        GannFan();
    else if (IsKind(m_kind, FibonacciCycles, GoldenTime))
        Cycles();
    else if (IsKind(m_kind, GoldenSection, GoldenPoints))
        Levels();
    else if (IsKind(m_kind, Rectangle, RoundArea))
        Rectangles();
    else if (IsKind(m_kind, RegressionChannel, FallingChannel))
        Regression();
}

// `index` remains the position in the record's items, not in the returned list, since hidden items
// are left out.
std::vector<ToolFigure::Part> ToolFigure::ShownParts(std::size_t from) const
{
    std::vector<Part> parts;
    for (std::size_t i = from; i < m_record.items.size(); ++i) {
        if (m_record.items[i].style.shown)
            parts.push_back({i, m_record.items[i].fRatio, PartStyle(i)});
    }
    return parts;
}

// An index past the record's items falls back to the main style.
tagDRAWSTYLE ToolFigure::PartStyle(std::size_t index) const
{
    return index < m_record.items.size() ? WithEffects(m_record.items[index].style, m_style) : m_style;
}

// Each end moves only if its flag is set, and both are worked out from the original pair, so one
// extension does not influence the other. A limited extension of 5 takes a right end at bar 50 to
// 55; an unlimited one, with the view ending at bar 200, takes it to 210.
std::pair<Anchor, Anchor> ToolFigure::Extend(Anchor from, Anchor to, std::uint32_t flags) const
{
    const VQPRICE_KCHARTSTATUS& view = *m_sketch.Ctrl().status;
    const auto beyond = [&](Anchor end, Anchor other, bool limited, int amount, bool tieUp) -> Anchor {
        if (end.item != other.item) {
            // An end already further out than the overhang stays where it is, so an extension
            // never shortens the line.
            const int reach = end.item > other.item
                                  ? (limited ? end.item + amount : std::max(end.item, view.endItem + kOverhang))
                                  : (limited ? end.item - amount : std::min(end.item, view.firstItem - kOverhang));
            // Leftward reach stops at bar 0 unless the end itself lies before it: an end at bar 3
            // that would reach -6 stops at 0.
            return m_sketch.Along(other, end, std::max(reach, std::min(end.item, 0)));
        }
        // An upright line grows by percent of its value.
        const bool up = end.value == other.value ? tieUp : end.value > other.value;
        // Here the amount is a percentage: 20 extended upwards by 10 becomes 22. The absolute
        // value keeps the direction right for negative values.
        if (limited)
            return {end.item, end.value + (up ? 1 : -1) * std::abs(end.value) * amount / 100};
        // Ordered by minmax because the value at the top of the area need not be the larger one.
        const auto [low, high] = std::minmax(
            {m_sketch.From(m_sketch.Area().TopLeft()).value, m_sketch.From({0, m_sketch.Area().bottom}).value});
        return {end.item, up ? high : low};
    };
    const LineAnchors& set = m_record.anchors;
    return {flags & ExtendStart ? beyond(from, to, set.cExtendStartMode, set.nExtendStart, true) : from,
            flags & ExtendEnd ? beyond(to, from, set.cExtendEndMode, set.nExtendEnd, false) : to};
}

// Flags of 0 give the bare segment. The Intersection label shows the line's value at the last bar;
// an upright line has no single value there and gets none.
void ToolFigure::Line(Anchor from, Anchor to, const tagDRAWSTYLE& style, std::uint32_t flags)
{
    const auto [start, end] = Extend(from, to, flags);
    m_sketch.Line(style, m_sketch.At(start), m_sketch.At(end));
    if ((flags & Intersection) && from.item != to.item) {
        const Anchor latest = m_sketch.Along(from, to, m_sketch.Ctrl().LastItem());
        // Comparing both directions makes the result independent of the order of the anchors. A
        // rising line has its label below and a falling one above, clear of the stroke that runs
        // on to the right.
        const bool rises = (to.value > from.value) == (to.item > from.item);
        m_sketch.Text(m_sketch.At(latest), m_sketch.Indicator().FormatValue(latest.value), style.color,
                      rises ? TA_TOP : TA_BOTTOM);
    }
}

// An upright line merely changes its bar. Otherwise both ends move by the screen distance between
// the line and `through`, which keeps them parallel on a log scale too. From (0, 10) to (10, 20)
// through (5, 18): the base is 15, so the ends become 13 and 23.
void ToolFigure::Parallel(Anchor from, Anchor to, Anchor through, const tagDRAWSTYLE& style)
{
    if (from.item == to.item)
        return Extended({through.item, from.value}, {through.item, to.value}, style);
    const double base = m_sketch.Along(from, to, through.item).value;
    const auto moved = [&](Anchor end) { return Anchor{end.item, m_sketch.Shifted(end.value, base, through.value)}; };
    Extended(moved(from), moved(to), style);
}

/// The positioning line, unless the user has switched it off.
void ToolFigure::Guide(Anchor from, Anchor to)
{
    if (m_style.shown)
        Segment(from, to, m_style);
}

void ToolFigure::UprightGuide(int item)
{
    if (m_style.shown)
        m_sketch.Line(m_style, {m_sketch.X(item), m_sketch.Area().top}, {m_sketch.X(item), m_sketch.Area().bottom});
}

/// Rings a point, strikes it through, and returns the stroke's right end.
int ToolFigure::Notch(CPoint at, const tagDRAWSTYLE& style, bool upright)
{
    const int bar = std::max(static_cast<int>(m_sketch.Ctrl().barWidth), 3);
    m_sketch.Ellipse(style, at, {2, 2});
    if (upright) {
        m_sketch.Line(style, {at.x, at.y - bar}, {at.x, at.y + bar});
        return at.x;
    }
    const LineAnchors& set = m_record.anchors;
    // A limited extension counts in half strokes: with `bar` 6, x 100 and an end extension of 2,
    // the right end is 100 + 6 + 12 = 118.
    int left = at.x - bar, right = at.x + bar;
    if (Has(ExtendStart))
        left = set.cExtendStartMode ? left - set.nExtendStart * bar : m_sketch.Area().left;
    if (Has(ExtendEnd))
        right = set.cExtendEndMode ? right + set.nExtendEnd * bar : m_sketch.Area().right;
    m_sketch.Line(style, {left, at.y}, {right, at.y});
    return right;
}

void ToolFigure::SlopeLabel()
{
    if (!Has(Values))
        return;
    const CPoint from = m_sketch.At(m_first), to = m_sketch.At(m_second);
    const double rise = m_second.value - m_first.value;
    // The angle is measured in pixels and changes with the zoom, while the rise per bar does not.
    // Screen y grows downwards, hence `from.y - to.y`. A line of 100 pixels up and 100 across
    // reads 45 when drawn rightwards and -45 leftwards.
    const double angle =
        std::atan2(from.y - to.y, std::abs(to.x - from.x)) * (m_span < 0 ? -180 : 180) / std::numbers::pi;
    // An upright line is named first, since its rise per bar would divide by zero.
    const std::string text = m_span == 0 ? (rise < 0 ? "270'" : "90'")
                             : rise == 0 ? (m_span > 0 ? "0'" : "180'")
                                         : Format("%4.3f /D,%3.2f' ", rise / m_span, angle);
    // Sits below the start of a line that goes up and above one that does not, so that the stroke
    // does not cross it.
    m_sketch.Text({from.x + 2, to.y < from.y ? from.y + 2 : from.y - 14}, text, m_style.color, TA_TOP);
}

}  // namespace tt::chartkernel
