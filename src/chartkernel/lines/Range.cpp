/*
 * Works out the value range that a line's pane shows. ComputeRange finds the base, asks
 * WantedRange for the extremes in prices, then chooses between an adjusted, a fixed and a computed
 * range, and converts the latter two to percent where the scale asks for it. On the way the
 * helpers leave results in LineState, such as the extremes of each output, the volume extremes and
 * the size of a figure cell, so they run even when their range is not used. Related lines can
 * widen the result last, once it is stored in the state.
 */
#include "chartkernel/lines/LineState.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

constexpr int kTextRows = 12, kIconRows = 20, kMarkRows = 16;
constexpr int kLargestFigureCell = 24;
/// An indicator that stays at one value is shown this far about it.
constexpr double kFlatHalfSpan = 50;

// Takes the low end first, whereas Extremes is filled with the high end first.
Extremes Between(double low, double high)
{
    return {high, low};
}

/// An overlay leaves 0 on the bars where it has no value.
Extremes SeriesExtremes(const CVQChartLine& line, int output, ItemRange items)
{
    const OutputSeries& series = line.Results().series[output];
    const bool positiveOnly = line.Definition().placement == Placement::Overlay;
    const std::span<const analysisdata> compared = line.State().compared.bars;
    Extremes extremes;
    for (const int item : ValidItems(series).Within(items).Items()) {
        // A bar of a comparison with a negative slot has no counterpart, so its value is left out.
        // Without a comparison the span is empty and no bar is missing.
        const bool missing = item < std::ssize(compared) && compared[item].slot < 0;
        if (!missing && (!positiveOnly || series.values[item] > 0))
            extremes.Take(series.values[item], item);
    }
    return extremes;
}

void TakeShapes(const originalData& calc, ItemRange view, Extremes& range)
{
    // A point out of view is passed on as InvalidValue instead of its price, so that it has no say
    // in the range.
    const auto take = [&](int bar, std::initializer_list<double> values) {
        for (const double value : values)
            range.Take(view.Contains(bar) ? value : InvalidValue);
    };
    const auto takeSticks = [&](const auto& groups) {
        for (const auto& group : groups) {
            for (const StickItem& stick : group.sticks)
                take(stick.bar, {stick.price1, stick.price2});
        }
    };
    takeSticks(calc.stickLines);
    takeSticks(calc.stickBars);
    takeSticks(calc.polySticks);
    for (const std::vector<FillCell>& band : calc.fillBands) {
        // A band is indexed by bar and may be shorter than the view, so the view is cut to its
        // size.
        for (const int bar : view.Within({0, static_cast<int>(band.size()) - 1}).Items()) {
            if (band[bar].Filled())
                take(bar, {band[bar].low, band[bar].high});
        }
    }
    for (const DrawLineSegment& segment : calc.segments) {
        // Each end counts by itself, and only when its own bar is in view.
        take(segment.startBar, {segment.startPrice});
        take(segment.endBar, {segment.endPrice});
    }
    for (const PartLineItem& part : calc.partLines) {
        // The prices belong to consecutive bars from firstBar on.
        for (int bar = part.firstBar; const float price : part.prices)
            take(bar++, {price});
    }
    for (const PolylineItem& polyline : calc.polyLines) {
        for (const auto& [bar, price] : polyline.vertices)
            take(bar, {price});
    }
    // A mark's value counts only when the definition has a painter for marks.
    for (const UserMark& mark : calc.userMarks)
        take(mark.bar, {calc.definition && calc.definition->markPainter ? mark.value : InvalidValue});
}

/// Makes room for the texts, icons and marks in view, which hang down from their values.
void TakeLabels(const CVQChartLine& line, ItemRange view, Extremes& range)
{
    const originalData& calc = line.Results();
    // Measured once, from the range before labels, so room made for one label does not enlarge the
    // next. A range of 10 over 200 rows gives 0.05 per row, and a text of 12 rows then reaches 0.6
    // below its value. With no range yet, a label counts only by its value.
    const double perRow = range.Found() ? (range.high - range.low) / std::max(line.ValueRect().Height(), 1) : 0;
    const auto take = [&](int bar, double value, int rows) {
        if (view.Contains(bar)) {
            range.Take(value);
            range.Take(value - rows * perRow);
        }
    };
    constexpr int firstPaneAlignment = 3;
    for (const DrawIconItem& icon : calc.icons) {
        // Alignments from 3 on do not count, because those icons are placed by the pane and not by
        // a price.
        if (icon.align < firstPaneAlignment)
            take(icon.bar, icon.price, 0);
    }
    for (const DrawTextItem& text : calc.texts)
        take(text.bar, text.price, kTextRows);
    for (const DrawNumberItem& number : calc.numbers)
        take(number.bar, number.price, kTextRows);
    for (const Signal& mark : calc.signals) {
        // With an icon, a text and an offset of 4 the rows are 20 + 16 + 4 + 12 = 52. A signal
        // with neither icon nor text takes no room.
        const int rows =
            (mark.iconKind ? kIconRows : 0) + (mark.text.empty() ? 0 : kMarkRows + mark.offset + kTextRows);
        if (rows != 0)
            take(mark.bar, mark.price, rows);
    }
}

RangeMode ModeOf(const CVQChartLine& line)
{
    // The mode set on the line wins, and the definition's mode applies only while that is Default.
    if (line.m_cRangeMode != RangeMode::Default)
        return line.m_cRangeMode;
    return static_cast<RangeMode>(line.Definition().scaleMode);
}

/// Finds each output's extremes in view, and returns those of all that the line draws.
Extremes DataExtremes(CVQChartLine& line)
{
    LineState& state = line.State();
    const ItemRange view = VisibleItems(line);
    // The mode All counts bars outside the view too. Its far end is only a large number, which
    // SeriesExtremes and BarExtremes cut to the items that exist.
    const ItemRange counted = ModeOf(line) == RangeMode::All ? ItemRange{0, INT32_MAX - 1} : view;
    Extremes range;
    if (FollowsBars(line) || line.Kind() == K::PAV)
        range = BarExtremes(line.Bars(), counted);
    for (int output = 0; output < OutputCount(line) && !DrawsBars(line); ++output) {
        // Recorded for the view whatever the range mode, and before the skip below, so outputs
        // that do not shape the range still have their extremes.
        state.extremes[output] = line.m_cLineShown[output] ? SeriesExtremes(line, output, view) : Extremes{};
        const bool isSignal = output == 0 && line.Definition().placement == Placement::FormulaOverlay;
        if (!IsOutputDrawn(line, output) || output == state.subScaleLine || isSignal || FollowsBars(line))
            continue;
        // Equal ends mean that the counted items are the view, so the extremes just found are used
        // again.
        range.Take(counted.last == view.last ? state.extremes[output] : SeriesExtremes(line, output, counted));
        // Volume bars stand on 0, which must therefore be in the range.
        if (line.m_nLineStyle[output] == static_cast<int>(DrawStyle::VolumeBar))
            range.Take(0);
    }
    // Shapes come before labels, because the room for a label is measured on the range found so
    // far.
    TakeShapes(state.calc, view, range);
    TakeLabels(line, view, range);
    if (range.Found() && (line.Definition().axisFromZero || line.Kind() == K::VolumeComparison))
        range.Take(0);
    return range;
}

Extremes Centered(const CVQChartLine& line, const Extremes& range)
{
    if (line.m_cSymmetric == MiddleLine::None)
        return range;
    const double middle = MiddleValue(line);
    // The larger distance is used on both sides, so no value is cut off: -3 to 8 about 0 becomes
    // -8 to 8.
    const double half = std::max(std::abs(range.high - middle), std::abs(range.low - middle));
    return Between(middle - half, middle + half);
}

/// Room above and below the bars for a line of text.
Extremes WithLabelRoom(const CVQChartLine& line, const Extremes& range)
{
    const int rows = line.Store().m_fonts.lineData.size + 6;
    // A height of at least the text's rows keeps the room on either side to no more than one whole
    // range.
    const int height = std::max(line.ValueRect().Height(), rows);
    // Reading the scale outside its area gives the same number of rows above and below on a
    // logarithmic scale too. For 90 to 110 over 200 rows, 20 rows of room give 88 to 112.
    const ValueScale scale({range.high, range.low}, 0, height, {.logarithmic = line.IsLogScale()});
    return Between(scale.Value(height + rows), scale.Value(-rows));
}

Extremes FigureRange(CVQChartLine& line)
{
    LineState& state = line.State();
    const ItemRange view = VisibleItems(line).Within({0, static_cast<int>(state.figures.size()) - 1});
    Extremes levels;
    for (const int item : view.Items()) {
        // Both ends of a step count, as boxes run down from the level for O and up for X.
        levels.Take(state.figures[item].level);
        levels.Take(state.figures[item].level + state.figures[item].boxes);
    }
    // Reset first, so that a view without figures leaves a cell of 0 and not one from an earlier
    // call.
    state.figureCell = 0;
    if (!levels.Found())
        return {};
    const int columns = state.figures[view.last].column - state.figures[view.first].column + 1;
    const int boxes = std::max(static_cast<int>(levels.high - levels.low), 1);
    // Cells are square and must fit both ways. 20 boxes in 300 rows allow 15 and 50 columns in 600
    // pixels allow 12, so the cell is 12.
    state.figureCell = std::min({line.ValueRect().Height() / boxes, state.rect.Width() / columns, kLargestFigureCell});
    const FigureSettings settings(line.m_Param[0].Int(), line.m_Param[1].Int(), state.data.decimals);
    // One level is added at each end as a margin.
    return Between(settings.Price(static_cast<int>(levels.low) - 1), settings.Price(static_cast<int>(levels.high) + 1));
}

/// The range in prices, before room is made for labels; not found when there is nothing to show.
Extremes WantedRange(CVQChartLine& line, double base)
{
    LineState& state = line.State();
    if (line.Kind() == K::PointAndFigure)
        return FigureRange(line);
    // Price and volume have separate scales here, so only the price makes the range and the volume
    // extremes go into the state.
    if (line.Kind() == K::PriceVolume) {
        state.volumes = SeriesExtremes(line, price_volume::Volume, VisibleItems(line));
        return SeriesExtremes(line, price_volume::Price, VisibleItems(line));
    }
    // Needed for a minute scale as well: its range comes from CalcMinuteRange, but this call fills
    // the extremes of the outputs.
    const Extremes data = DataExtremes(line);
    if (IsMinuteScale(line))
        return CalcMinuteRange(line, base);
    return data.Found() ? Centered(line, data) : data;
}

/// The bounds that the user or the definition has fixed, top first.
std::optional<std::pair<double, double>> FixedBounds(const CVQChartLine& line)
{
    if (ModeOf(line) != RangeMode::Fixed || IsMinuteScale(line) || (line.m_nLineNo != 0 && line.State().followsMain))
        return {};
    const auto [top, bottom] = line.m_cRangeMode == RangeMode::Fixed
                                   ? std::pair(line.m_fFixedTop, line.m_fFixedBottom)
                                   : std::pair(line.Definition().scaleTop, line.Definition().scaleBottom);
    // Equal bounds would give a range without height, so they count as not set.
    if (top == bottom || !IsDrawable(top) || !IsDrawable(bottom))
        return {};
    return std::pair(top, bottom);
}

void TakeRelatedLines(CVQChartLine& line)
{
    BuildRelatedLines(line);
    // A reference, so each related line starts from the range as the state holds it at that
    // moment.
    ValueRange& range = line.State().range;
    for (const auto& related : line.State().related) {
        ValueRange other = range;
        if (related->Calculate(other))
            line.SetValueRange({std::max(range.top, other.top), std::min(range.bottom, other.bottom)});
    }
}

}  // namespace

Extremes BarExtremes(std::span<const analysisdata> bars, ItemRange items)
{
    Extremes extremes;
    for (const int item : items.Within(AllOf(bars)).Items()) {
        // A bar with a negative slot has no place on the chart and is passed over.
        if (bars[item].slot >= 0) {
            extremes.Take(bars[item].high, item);
            extremes.Take(bars[item].low, item);
        }
    }
    return extremes;
}

double MiddleValue(const CVQChartLine& line)
{
    const OutputSeries& first = line.Results().series[0];
    const ItemRange valid = ValidItems(first);
    // Only FirstValue looks at the data; other modes have their middle at 0. Without a valid value
    // the first bar's close stands in, or 0 when there are no bars.
    if (line.m_cSymmetric != MiddleLine::FirstValue)
        return 0;
    if (valid.first <= valid.last)
        return first.values[valid.first];
    return line.Bars().empty() ? 0 : line.Bars().front().close;
}

bool ComputeRange(CVQChartLine& line, const ValueRange& main)
{
    LineState& state = line.State();
    ValueRange range = main;
    // Other lines keep the base of the main range, so that their percentages agree with it.
    if (line.m_nLineNo == 0 || line.Kind() == K::PriceComparison)
        std::tie(range.base, range.baseDate) = FindBase(line);
    // Called before the choice below even if its range is not used, because it updates the state
    // and decides the return value.
    Extremes wanted = WantedRange(line, range.base);
    const bool found = wanted.Found();
    // With a base of 10, a price of 11 becomes 10 percent. A base of 0 leaves prices as they are,
    // in line with ValueScale.
    const auto inUnits = [&](double price) {
        return line.IsPercentScale() && range.base != 0 ? PercentOf(price, range.base) : price;
    };

    // An adjusted range keeps its top and bottom, while the base is still renewed.
    if (line.m_bRangeAdjusted) {
        range.top = state.range.top;
        range.bottom = state.range.bottom;
    } else if (const auto fixed = FixedBounds(line)) {
        range.top = inUnits(fixed->first);
        range.bottom = inUnits(fixed->second);
        // The fixed top may lie below the fixed bottom. The range keeps them in that order, but
        // the requested extremes are sorted.
        state.requested = Between(std::min(fixed->first, fixed->second), std::max(fixed->first, fixed->second));
    } else if (found && (wanted.high > wanted.low || line.m_nLineNo == 0 || !line.IsPriceLine())) {
        if (wanted.high == wanted.low) {
            // A flat price of 20 gets 1 percent either way and shows 19.8 to 20.2, while an
            // indicator flat at 0 shows -50 to 50. A flat price line other than the first does not
            // get here and keeps the main range.
            const double half = line.IsPriceLine() && wanted.high > 0 ? wanted.high / 100 : kFlatHalfSpan;
            wanted = Between(wanted.low - half, wanted.high + half);
        }
        state.requested = wanted;
        // A range that the user then fixes starts as the one in view.
        if (!IsMinuteScale(line)) {
            // Stored as prices and not in percent, because fixed bounds go through inUnits when
            // they are used.
            line.m_fFixedTop = static_cast<float>(wanted.high);
            line.m_fFixedBottom = static_cast<float>(wanted.low);
        }
        // The room for labels goes only into the range shown; the requested extremes and the fixed
        // bounds stay without it.
        const Extremes shown = FollowsBars(line) && !IsMinuteScale(line) ? WithLabelRoom(line, wanted) : wanted;
        range.top = inUnits(shown.high);
        range.bottom = inUnits(shown.low);
    } else if (line.m_nLineNo == 0 && line.Bars().empty()) {
        range.top = 10;
        range.bottom = 1;
    }
    // Must be stored before the related lines are taken, as they start from the range in the
    // state.
    state.range = range;
    if (FollowsBars(line) && !IsComparison(line))
        TakeRelatedLines(line);
    // Tells whether the line had something to show, not whether the range was set: an empty first
    // line returns false even when it shows 10 to 1.
    return found;
}

}  // namespace tt::chartkernel
