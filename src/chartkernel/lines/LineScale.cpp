/*
 * Converts between items and x and between values and y for a chart line, and moves or stretches
 * its value range. Heights go through ScaleOf, which joins the line's range with its rectangle, or
 * borrows the main line's scale for foreign bars. Across the pane, a point-and-figure line goes by
 * columns, a price-volume line by traded volume, and the rest by the common item axis. A range
 * comes in through SetValueRange; once the user has scrolled or stretched it, a main line refuses
 * new ones while m_bRangeAdjusted is set.
 */
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/lines/LineState.h"

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;

/// The price-volume path keeps this far from the pane's sides.
constexpr int kLoopMargin = 5;

// Items past either end take the column of the nearest step; without any steps the column is 0.
int FigureColumn(const LineState& state, int item)
{
    const int last = static_cast<int>(state.figures.size()) - 1;
    return last < 0 ? 0 : state.figures[std::clamp(item, 0, last)].column;
}

// Takes the value of the nearest item that has one: if values run from 10 to 50, item 3 gives that
// of item 10. Nothing comes back for an output without values, which also keeps the clamp from
// getting reversed bounds.
std::optional<double> ValueAt(const formula::OutputSeries& series, int item)
{
    const ItemRange valid = ValidItems(series);
    if (valid.last < valid.first)
        return {};
    return series.values[std::clamp(item, valid.first, valid.last)];
}

bool HasPriceScale(const CVQChartLine& line)
{
    return line.Definition().placement != formula::Placement::OwnPane && line.Kind() != IndicatorKey::VolumeComparison;
}

}  // namespace

ValueScale ScaleOf(const CVQChartLine& line)
{
    if (line.State().foreign.kind != ForeignBars::Kind::None) {
        const CVQChartLine* main = line.Pane() ? line.Pane()->GetMainLine() : line.Chart().m_pMainKLine;
        // The main line itself must not be asked again, or the call would never end. If there is
        // no other main line, the line's own range serves.
        if (main && main != &line)
            return ScaleOf(*main);
    }
    const CRect area = line.ValueRect();
    return {line.State().range, area.top, area.bottom, {line.IsLogScale(), line.IsReversed(), line.IsPercentScale()}};
}

ItemRange VisibleItems(const CVQChartLine& line)
{
    const LineState& state = line.State();
    const bool ownAxis = line.Kind() == IndicatorKey::PointAndFigure || line.Kind() == IndicatorKey::PriceVolume;
    // These two kinds do not place their items by bar position, so the axis gets an empty
    // rectangle instead of the line's.
    const ItemAxis axis(state.data, ownAxis ? CRect{} : state.rect);
    return {axis.First(), axis.Last()};
}

void CVQChartLine::SetDrawRect(const CRect& rect)
{
    m_state->rect = rect;
}

const CRect& CVQChartLine::DrawRect() const
{
    return m_state->rect;
}

CRect CVQChartLine::ValueRect() const
{
    // Room for a row of axis text is kept above and below: a font size of 12 gives 18 pixels on
    // each side.
    if (Kind() == IndicatorKey::PriceVolume)
        return DrawRect().Deflated(0, Store().m_fonts.valueAxis.size + 6);
    return DrawRect().Deflated(0, m_cTopMargin, 0, m_cBottomMargin);
}

ValueRange CVQChartLine::GetValueRange() const
{
    return m_state->range;
}

void CVQChartLine::SetValueRange(const ValueRange& range)
{
    const bool isMain = m_nLineNo == 0;
    // A main line keeps a range that is fixed or was adjusted by hand. Any other line takes one
    // only while it follows the main line.
    if (isMain ? m_bRangeAdjusted || m_cRangeMode == RangeMode::Fixed : !m_state->followsMain)
        return;
    m_state->range.top = range.top;
    m_state->range.bottom = range.bottom;
    // The main line and a price comparison take just the two ends and keep the rest of their
    // range, such as the base for percentages. Other lines take it whole.
    if (!isMain && Kind() != IndicatorKey::PriceComparison)
        m_state->range = range;
}

void CVQChartLine::SynScaleFromMainLine(bool follow, const CVQChartLine& main)
{
    m_state->followsMain = follow;
    // The range mode passes only between two lines with price scales, so a volume or indicator
    // pane keeps its own. The remaining settings are copied in each case, even when the line does
    // not follow.
    if (HasPriceScale(*this) && HasPriceScale(main))
        m_cRangeMode = main.m_cRangeMode;
    m_cScaleFlags = main.m_cScaleFlags;
    m_cLogScale = main.m_cLogScale;
    m_cTopMargin = main.m_cTopMargin;
    m_cBottomMargin = main.m_cBottomMargin;
    m_cSymmetric = main.m_cSymmetric;
    m_cMinuteBase = main.m_cMinuteBase;
    m_ScaleSet = main.m_ScaleSet;
}

bool CVQChartLine::ScrollValueRange(int dy)
{
    if (dy == 0)
        return true;
    // The difference between two heights turns pixels into units of the range. If 10 to 20 covers
    // 200 pixels upwards on a plain scale, 20 pixels down give -1, and the range becomes 9 to 19.
    const double shift = GetValueFromY(dy, ValueUnits::Scale) - GetValueFromY(0, ValueUnits::Scale);
    ValueRange& range = m_state->range;
    // A logarithm needs values above 0, so a move that would bring the bottom to 0 or lower is
    // refused. The range then stays, but still counts as adjusted, and false tells the caller that
    // the end is reached.
    const bool possible = !IsLogScale() || IsPercentScale() || range.bottom + shift > 0;
    if (possible) {
        range.top += shift;
        range.bottom += shift;
    }
    m_bRangeAdjusted = true;
    RedrawPane();
    return possible;
}

void CVQChartLine::ScaleValueRange(int dy, bool topOnly)
{
    if (dy == 0)
        return;
    const double shift = GetValueFromY(dy, ValueUnits::Scale) - GetValueFromY(0, ValueUnits::Scale);
    ValueRange& range = m_state->range;
    const double top = range.top + shift;
    const double bottom = topOnly ? range.bottom : range.bottom - shift;
    // A stretch that would make the ends meet or cross is dropped. From 10 to 20, a shift of -6
    // would give a top of 14 and a bottom of 16, so nothing changes; with topOnly it gives 10 to
    // 14 and is accepted.
    if ((top > bottom) == (range.top > range.bottom))
        std::tie(range.top, range.bottom) = std::pair(top, bottom);
    m_bRangeAdjusted = true;
    RedrawPane();
}

bool CVQChartLine::IsLogScale() const
{
    return m_cLogScale == 1 && HasPriceScale(*this);
}

bool CVQChartLine::IsPercentScale() const
{
    return m_ScaleSet.m_cCoordMode == CoordMode::Percentage && HasPriceScale(*this) &&
           Kind() != IndicatorKey::PointAndFigure && Kind() != IndicatorKey::PriceVolume;
}

double CVQChartLine::GetBasePrice() const
{
    return m_state->range.base;
}

const ValueGrid& CVQChartLine::Grid() const
{
    return m_state->grid;
}

int CVQChartLine::SubScaleLine() const
{
    return m_state->subScaleLine;
}

// Maps between the pane's range and the extremes of the one output with a scale of its own. With
// extremes of 0 and 100 in a pane from 10 to 20 the ratio is 0.1, so 50 is drawn at 15, and 15
// reads back as 50.
double CVQChartLine::ConvertScaleValue(bool toLine, double value) const
{
    if (SubScaleLine() < 0)
        return value;
    const Extremes& own = m_state->extremes[SubScaleLine()];
    const ValueRange& pane = m_state->range;
    // With a flat output or an empty pane range the ratio would be zero or undefined. The low is
    // used only if a value was found, as it is infinite before that.
    if (own.high <= own.low || pane.top == pane.bottom)
        return toLine && own.Found() ? own.low : pane.bottom;
    const double ratio = (pane.top - pane.bottom) / (own.high - own.low);
    return toLine ? own.low + (value - pane.bottom) / ratio : pane.bottom + (value - own.low) * ratio;
}

int CVQChartLine::GetYFromValue(double value, ValueUnits units) const
{
    return ScaleOf(*this).Y(value, units);
}

double CVQChartLine::GetValueFromY(int y, ValueUnits units) const
{
    return ScaleOf(*this).Value(y, units);
}

ItemSpan CVQChartLine::GetItemSpan(int item) const
{
    const LineState& state = *m_state;
    if (Kind() == IndicatorKey::PointAndFigure) {
        const int cell = state.figureCell;
        // Columns count from that of the first item in view, and items of one column share a span.
        // With cells of 10 pixels and a left edge at 0, the third column after the first spans 31
        // to 41.
        const int column = FigureColumn(state, item) - FigureColumn(state, state.data.status->firstItem);
        const int left = state.rect.left + 1 + cell * column;
        return {left + cell / 2, left, left + cell, static_cast<float>(cell)};
    }
    if (Kind() == IndicatorKey::PriceVolume) {
        const double span = state.volumes.high - state.volumes.low;
        const double volume = ValueAt(state.calc.series[price_volume::Volume], item).value_or(0);
        // The share runs from 0 at the lowest volume to 1 at the highest. For volumes from 100 to
        // 300, a volume of 150 gives 0.25. If they are all equal, or none was found, the point
        // goes to the middle.
        const double share = span > 0 ? (volume - state.volumes.low) / span : 0.5;
        const int x = ToPixel(state.rect.left + kLoopMargin + share * (state.rect.Width() - 2 * kLoopMargin));
        return {x, x, x, 1};
    }
    return ItemAxis(state.data, state.rect).Span(item);
}

int CVQChartLine::GetItemFromX(int x) const
{
    const LineState& state = *m_state;
    // Points beside the bars give the nearest slot, and an empty chart gives 0, so the result is
    // never negative.
    if (Kind() != IndicatorKey::PointAndFigure)
        return std::clamp(ItemAxis(state.data, state.rect).Item(x), 0, std::max(state.data.SlotCount() - 1, 0));
    if (state.figureCell <= 0)
        return 0;
    const int column = (x - state.rect.left - 1) / state.figureCell + FigureColumn(state, state.data.status->firstItem);
    // Finds the first item of the column under the point, which needs the steps sorted by column.
    // A point past the last column finds the end, and the clamp brings that back to an item.
    const auto found = std::ranges::lower_bound(state.figures, column, {}, &FigureStep::column);
    return state.data.ClampItem(static_cast<int>(found - state.figures.begin()));
}

int CVQChartLine::GetXFromDate(int date) const
{
    return GetXFromItem(FirstBarFrom(m_state->data.Bars(), date));
}

std::optional<double> CVQChartLine::GetItemValue(int item, formula::PriceField field) const
{
    const std::span<const analysisdata> bars = Bars();
    if (bars.empty())
        return {};
    item = std::clamp(item, 0, static_cast<int>(bars.size()) - 1);
    // The field matters only here; lines that show outputs ignore it.
    if (FollowsBars(*this))
        return bars[item].*formula::PriceMember(field);
    for (int output = 0; output < OutputCount(*this); ++output) {
        const std::optional<double> value = ValueAt(Results().series[output], item);
        // The first output that is drawn and has a usable value decides. The price-volume chart is
        // exempt from the style test.
        if (value && IsDrawable(*value) && (IsOutputDrawn(*this, output) || Kind() == IndicatorKey::PriceVolume))
            return value;
    }
    return {};
}

int CVQChartLine::GetItemY(int item) const
{
    const std::optional<double> value = GetItemValue(item);
    return value ? GetYFromValue(*value) : -1;
}

}  // namespace tt::chartkernel
