/*
 * Turns a column of figures into a range for the diagram and maps single values onto pixels inside
 * it. RangeOf widens the raw minimum and maximum so that they differ; ValueScale divides by that
 * difference, so a range should pass through RangeOf first. The constructor settles the kind and
 * one factor, and Offset multiplies that factor by a value's distance from the top. Tick values
 * are spaced evenly in value, whatever the kind of scale.
 */
#include "info/companyprofile/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace tt::profile {

namespace {

constexpr double kEarliestDate = 19800101;
/// About three years, as dates yyyymmdd count them.
constexpr double kShortestDateRange = 30000;
constexpr int kTicks = 3;

}  // namespace

ChartRange RangeOf(std::span<const double> values, bool dates)
{
    if (values.empty())
        return {0, 1};
    const auto [low, high] = std::ranges::minmax(values);
    ChartRange range{low, high};
    if (dates) {
        range.minimum = std::max(range.minimum, kEarliestDate);
        // Dates are subtracted as plain numbers: 20220331 and 20231231 differ by 10900, cut to
        // 10000, so the minimum moves back by 19100 to 20201231.
        const double span = std::trunc((range.maximum - range.minimum) / 10000) * 10000;
        if (span < kShortestDateRange)
            range.minimum -= std::trunc(kShortestDateRange - (range.maximum - range.minimum));
    } else if (range.minimum > 0) {
        range.minimum = 0;
    }
    range.maximum = std::max(range.maximum, 0.0);
    if (range.maximum == range.minimum) {
        if (range.maximum != 0)
            range.maximum += 1;
        else
            range.minimum -= 1;
    }
    return range;
}

ValueScale::ValueScale(ChartRange range, ScaleKind kind, int height) : m_range(range), m_kind(kind)
{
    const double h = height;
    if (m_kind == ScaleKind::Logarithmic) {
        // Values that are all zero or below have no logarithmic scale: the factor would divide by a logarithm of 1
        // or less, and the offsets would run above the plot.
        if (range.maximum > 0 && range.minimum > 0)
            m_factor = h / (std::log(range.maximum) - std::log(range.minimum));
        else if (range.maximum > 0)
            m_factor = h / std::log(1 - range.minimum + range.maximum);
        if (!std::isfinite(m_factor) || m_factor <= 0)
            m_kind = ScaleKind::Standard;
    }
    if (m_kind == ScaleKind::Standard)
        m_factor = h / (range.maximum - range.minimum);
}

double ValueScale::Distance(double value) const
{
    if (m_kind == ScaleKind::Standard)
        return m_range.maximum - value;
    if (m_range.minimum > 0)
        return std::log(m_range.maximum) - std::log(std::max(value, m_range.minimum));
    // The shift puts the minimum at 1, whose logarithm is 0. In a range of 0 to 99 the value 9 has
    // the distance ln 100 - ln 10 and lands about half way down.
    const double shift = 1 - m_range.minimum;
    return std::log(m_range.maximum + shift) - std::log(std::max(value, m_range.minimum) + shift);
}

int ValueScale::Offset(double value) const
{
    const double offset = m_factor * Distance(value);
    // Converting a double beyond the range of int is undefined, hence the clamp.
    return std::isfinite(offset) ? static_cast<int>(std::clamp(offset, -1e6, 1e6)) : 0;
}

double TickValue(ChartRange range, int part)
{
    return range.minimum + part * (range.maximum - range.minimum) / kTicks;
}

}  // namespace tt::profile
