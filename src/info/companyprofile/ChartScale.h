#pragma once

// The value scale of the diagram of a report column: where a value stands between the top and the base of the plot.

#include <span>

namespace tt::profile {

enum class ScaleKind { Standard, Logarithmic };

/// The values' range as the diagram shows it: a positive minimum drops to 0 and a negative maximum rises to 0, so
/// that bars stand on the zero line; dates span at least about three years from 1980 on.
struct ChartRange {
    double minimum = 0, maximum = 0;
};
ChartRange RangeOf(std::span<const double> values, bool dates);

/// Maps values to pixels below the top of a plot of `height` pixels.
class ValueScale {
public:
    ValueScale(ChartRange range, ScaleKind kind, int height);
    /// Pixels below the top; the maximum is at 0, the minimum at the height.
    int Offset(double value) const;
    /// The scale used: a logarithmic scale that the range does not allow is standard.
    ScaleKind Kind() const { return m_kind; }

private:
    double Distance(double value) const;

    ChartRange m_range;
    ScaleKind m_kind;
    double m_factor = 0;
};

/// The value of a tick `part` thirds of the way up.
double TickValue(ChartRange range, int part);

}  // namespace tt::profile
