#pragma once

// How a star chart turns axis values into pixels and back, and where it puts its ticks.

#include <array>
#include <string>

namespace tt::charts {

/// One axis of the plot. Values grow to the right, and upwards.
class StarAxis {
public:
    /// Spans [first, last] pixels with the shown range `min`..`max`. A logarithmic axis shifts a range that reaches
    /// below 1 so that it starts at 1; a range without width is widened by 1, so the scale stays finite.
    static StarAxis Make(float min, float max, bool logarithmic, int first, int last, bool vertical);

    int ToPixel(float value) const;
    float FromPixel(int pixel) const;

    float min() const { return m_min; }
    float max() const { return m_max; }
    /// What a logarithmic axis adds to every value before taking its logarithm.
    float offset() const { return m_offset; }
    bool vertical() const { return m_vertical; }
    int firstPixel() const { return m_first; }
    int lastPixel() const { return m_last; }
    /// Multiplies the range, for ticks of a very narrow one.
    StarAxis Scaled(float factor) const;

private:
    double Span() const;
    float m_min = 0, m_max = 1, m_offset = 0;
    double m_scale = 1;  ///< pixels per unit, or per unit of logarithm
    int m_first = 0, m_last = 1;
    bool m_logarithmic = false, m_vertical = false;
};

/// The ticks of an axis, at most 64, and the divisor by which their labels are shown.
struct StarTicks {
    static constexpr int kMost = 64;
    int count = 0;
    int divisor = 1;
    std::array<int, kMost> pixels{};
    std::array<float, kMost> values{};
};

/// Ticks at readable steps, at least `minimumGap` pixels apart, from the top or right end of the axis.
StarTicks CalcAxisTicks(const StarAxis& axis, int minimumGap);

/// The text of an axis value by the format kind of its field: 0 whole, 3 or 4 decimals, else 2.
std::string FormatStarValue(int formatKind, double value);

}  // namespace tt::charts
