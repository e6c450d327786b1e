/*
 * Converts between values and rows, and between bars and columns, and finds round steps for an
 * axis. ValueScale settles its options once in the constructor, after which Y and Value are
 * inverses of each other apart from rounding to pixels. ItemAxis places bars either at an even
 * pitch or, when weighted, by their share of the cumulative volume. It keeps a reference to the
 * chart data, which must outlive it.
 */
#include "chartkernel/lines/Mapping.h"

namespace tt::chartkernel {
namespace {

// Decade brings the ratio to between 1 and 10. The 0.5 serves RoundStepBelow at a ratio of 1, and
// the 20 keeps RoundStepAbove inside the table should rounding give a ratio of 10.
constexpr double kRoundSteps[] = {0.5, 1, 2, 5, 10, 20};

double Decade(double value)
{
    return std::pow(10, std::floor(std::log10(value)));
}

}  // namespace

ValueScale::ValueScale(const ValueRange& range, int topRow, int bottomRow, Options options)
    : m_options(options), m_base(range.base), m_startRow(options.reversed ? bottomRow : topRow),
      m_rows(options.reversed ? topRow - bottomRow : bottomRow - topRow)
{
    // Percent is settled first because the price conversion below reads it. It needs a base other
    // than 0, as PercentOf divides by the base.
    m_options.percent &= m_base != 0;
    const auto price = [&](double value) { return m_options.percent ? m_base + value * m_base / 100 : value; };
    // Both ends must be positive to have a logarithm; otherwise the scale becomes linear.
    m_options.logarithmic &= price(range.top) > 0 && price(range.bottom) > 0;
    m_top = Position(price(range.top));
    m_span = m_top - Position(price(range.bottom));
}

int ValueScale::Y(double value, ValueUnits units) const
{
    if (m_options.percent && units == ValueUnits::Scale)
        value = m_base + value * m_base / 100;
    if (m_options.logarithmic && value <= 0)
        return kOffScaleRow;
    // A range without height puts its values on the middle row and avoids a division by 0.
    if (m_span == 0)
        return ToPixel(m_startRow + m_rows / 2);
    // A value that lies exactly on a row must not fall into the row above by a rounding error.
    constexpr double slack = 1e-7;
    return ToPixel(m_startRow + (m_top - Position(value)) * m_rows / m_span + slack);
}

double ValueScale::Value(double y, ValueUnits units) const
{
    // Rows outside the area are extrapolated. With 110 to 90 over rows 0 to 200, row 50 gives 105
    // and row -20 gives 112.
    const double position = m_rows == 0 ? m_top : m_top - (y - m_startRow) * m_span / m_rows;
    const double price = m_options.logarithmic ? std::exp(position) : position;
    return m_options.percent && units == ValueUnits::Scale ? PercentOf(price, m_base) : price;
}

ItemAxis::ItemAxis(const VQPRICE_KCHARTCTRL& data, const CRect& pane)
    : m_data(data), m_pane(pane), m_first(std::max(data.status->firstItem, 0)),
      m_pitch(std::max(data.barWidth + data.barGap, 0.001f)),
      m_weighted(data.paramSet->barSpacing >= BarSpacing::ByVolume && data.averageWidth > 0 && data.count > 0)
{
}

double ItemAxis::WeightUpTo(int item) const
{
    // Slots after the last bar weigh 1 each, so two slots past it the weight is that of the last
    // bar plus 2.
    if (item < 0)
        return 0;
    const int last = std::min(item, m_data.LastItem());
    return m_data.Bar(last).cumulativeVolume / m_data.averageWidth + (item - last);
}

ItemSpan ItemAxis::Span(int item) const
{
    float width = m_data.barWidth;
    double center = m_pane.left + 1 + m_data.barGap + width / 2.0 + (item - m_first) * m_pitch;
    if (m_weighted) {
        item = std::max(item, 0);
        width = static_cast<float>(m_pitch * (WeightUpTo(item) - WeightUpTo(item - 1)) - m_data.barGap / 2);
        // A bar with little volume can be narrower than its gap, and then gets a width of 1.
        width = width < 0 ? 1 : width;
        center = m_pane.left + 1 + m_pitch * (WeightUpTo(item) - WeightUpTo(m_first - 1)) - width / 2;
    }
    const int x = ToPixel(center);
    return {x, ToPixel(x - width / 2.0 + 1), ToPixel(x + width / 2.0 + 1), width};
}

int ItemAxis::Item(int x) const
{
    if (!m_weighted)
        return m_first + ToPixel((x - m_pane.left - 1) / m_pitch);
    // Weighted widths differ, so the column is found by binary search, which relies on right edges
    // that never decrease. If no slot reaches x, the result is the end of the sequence, one past
    // its last slot.
    const auto items = std::views::iota(m_first, std::max(m_first, m_data.SlotCount()));
    return *std::ranges::partition_point(items, [&](int item) { return Span(item).right < x; });
}

int ItemAxis::Last() const
{
    if (m_pane.IsRectEmpty())
        return m_first + m_data.status->showItems - 1;
    const int last = Item(m_pane.right - 1);
    // A bar whose center is cut off at the right edge does not count as in view.
    return Span(last).center < m_pane.right ? last : last - 1;
}

double RoundStepAbove(double least)
{
    if (!std::isnormal(least) || least < 0)
        return 1;
    // The step is strictly above: 0.03 has decade 0.01 and ratio 3, which gives 0.05, while 5
    // gives 10.
    const double decade = Decade(least);
    return decade * *std::ranges::upper_bound(kRoundSteps, least / decade);
}

double RoundStepBelow(double most)
{
    if (!std::isnormal(most) || most < 0)
        return 1;
    // The step is strictly below: 30 has decade 10 and ratio 3, which gives 20, while 1 gives 0.5.
    const double decade = Decade(most);
    return decade * std::ranges::lower_bound(kRoundSteps, most / decade)[-1];
}

int FirstBarFrom(std::span<const analysisdata> bars, int date)
{
    // The bars must be in ascending order of date. Of several bars on one date, the first is
    // found.
    return static_cast<int>(std::ranges::lower_bound(bars, date, {}, &analysisdata::date) - bars.begin());
}

}  // namespace tt::chartkernel
