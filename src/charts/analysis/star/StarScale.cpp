/*
 * Converts between the values of an axis and its pixels, and chooses the ticks and the text of
 * their labels. StarAxis::Make settles range, shift and scale once; ToPixel and FromPixel then
 * apply them in opposite directions. CalcAxisTicks tries step widths by measuring them through
 * ToPixel, so it works alike for linear and logarithmic axes.
 */
#include "charts/analysis/star/StarScale.h"

#include "base/Format.h"
#include "frameworkapi/ui/Types.h"

#include <cmath>
#include <utility>

namespace tt::charts {

// The ends may come in either order.
StarAxis StarAxis::Make(float min, float max, bool logarithmic, int first, int last, bool vertical)
{
    StarAxis axis;
    if (min > max)
        std::swap(min, max);
    axis.m_logarithmic = logarithmic;
    axis.m_vertical = vertical;
    axis.m_first = first;
    axis.m_last = last;
    // Scaled from the range as given: the shift below never feeds back into the next paint.
    if (logarithmic && min < 1) {
        // Moves the low end to 1, whose logarithm is 0. A range of -9 to 90 gets the offset 10 and
        // becomes 1 to 100. The offset has to be taken before min is replaced.
        axis.m_offset = 1 - min;
        max += axis.m_offset;
        min = 1;
    }
    // A range of one value is widened by 1, so 8 to 8 becomes 8 to 9, because the scale below
    // divides by the span.
    if (max <= min)
        max = min + 1;
    axis.m_min = min;
    axis.m_max = max;
    axis.m_scale = (last - first) / axis.Span();
    return axis;
}

double StarAxis::Span() const
{
    return m_logarithmic ? std::log(double(m_max)) - std::log(double(m_min)) : double(m_max) - m_min;
}

// Range and offset grow together, so a value times the factor lands on the pixel that the value
// had before.
StarAxis StarAxis::Scaled(float factor) const
{
    StarAxis axis = *this;
    axis.m_min *= factor;
    axis.m_max *= factor;
    axis.m_offset *= factor;
    if (const double span = axis.Span(); span > 0)
        axis.m_scale = (m_last - m_first) / span;
    return axis;
}

int StarAxis::ToPixel(float value) const
{
    // The lower limit keeps the logarithm defined for values at or below the shifted zero. These
    // land far before the low end, and nothing is clamped to the plot.
    double units = m_logarithmic ? std::log(std::max(double(value) + m_offset, 1e-30)) - std::log(double(m_min))
                                 : double(value) - m_min;
    // Pixels grow downwards, so the largest value belongs at the first one. For 0 to 100 on pixels
    // 10 to 560 the scale is 5.5, and 20 gives 80 * 5.5 + 10 = 450.
    if (m_vertical)
        units = Span() - units;
    return tt::ToPixel(units * m_scale) + m_first;
}

// Undoes ToPixel step by step, up to the rounding to whole pixels: in the same example 450 gives
// 80 units from the top, hence 20.
float StarAxis::FromPixel(int pixel) const
{
    double units = (pixel - m_first) / m_scale;
    if (m_vertical)
        units = Span() - units;
    if (m_logarithmic)
        return static_cast<float>(std::exp(std::log(double(m_min)) + units) - m_offset);
    return static_cast<float>(m_min + units);
}

namespace {

/// A factor that brings the range into a few thousand units.
double ScaleFactor(double max, double min)
{
    // Both ends have to fit between -limit and limit. A maximum of 5000 passes at 21000, after two
    // rounds, with a factor of 10000.
    double limit = 210, factor = 1e6;
    while (factor > 0.001 && !(max < limit && min > -limit)) {
        limit *= 10;
        factor /= 10;
    }
    return factor;
}

// The largest power of ten that fits into the units, but at least 1 and at most 1000000: 4200
// gives 1000.
double BaseStep(double units)
{
    double step = 1;
    while (step < 1e6 && units >= step * 10)
        step *= 10;
    return step;
}

// Shortens large labels to about five digits: 250000 is divided by 10 and 2500000 by 100, and both
// show as 25000.
int LabelDivisor(double first, double anchor)
{
    if (first <= 99999)
        return 1;
    if (first <= 999999)
        return 10;
    if (first <= 9999999)
        return 100;
    return anchor <= 99999999 ? 1000 : 10000;
}

}  // namespace

StarTicks CalcAxisTicks(const StarAxis& given, int minimumGap)
{
    StarAxis axis = given;
    // The ticks run from the top (or right) end of the shown range, which is that of the values before any shift.
    double max = axis.max() - axis.offset(), min = axis.min() - axis.offset();
    const double factor = ScaleFactor(max, min);
    double magnified = 1;
    // A range this narrow is multiplied by 1000 for the search. The tick values are divided by the
    // same number before they are stored.
    if (std::abs(factor * max - factor * min) < 5) {
        magnified = 1000;
        axis = axis.Scaled(1000);
        max *= 1000;
        min *= 1000;
    }
    double step = BaseStep(std::trunc(std::abs(factor * max - factor * min)));

    const auto pixelOf = [&](double scaled) { return axis.ToPixel(static_cast<float>(scaled / factor)); };
    double width = step, anchor = 0;
    int align = 0;
    for (int pass = 0; pass < 128; ++pass) {
        // Gaps are measured near half of the top value, since on a logarithmic axis the same step
        // covers different numbers of pixels along the way.
        anchor = step * std::trunc(factor * max * 0.5 / step);
        const int edge = pixelOf(anchor);
        const auto gap = [&](double k) { return std::abs(edge - pixelOf(anchor + k)); };
        bool again = false;
        // With a minimum of 48, a step of 80 pixels is kept, as its half has only 40. A step of
        // 120 is halved to 60, and one of 300 is cut to a fifth, again 60.
        if (gap(step) > minimumGap) {
            if (gap(step / 2) <= minimumGap)
                width = step, align = 0;
            else if (gap(step / 5) <= minimumGap)
                width = step / 2, align = 5;
            else {
                width = step / 5, align = 2;
                // A tenth that still has room to spare starts another pass with the smaller step.
                // The pass limit ends the search should the step swing up and down.
                again = gap(step / 10) > minimumGap + 3 && step > 1;
                if (again)
                    step /= 10;
            }
        } else {
            if (gap(2 * step) >= minimumGap)
                width = step, align = 0;
            else if (gap(5 * step) >= minimumGap)
                width = 2 * step, align = 5;
            else {
                width = 5 * step, align = 2;
                again = gap(10 * step) < minimumGap - 3 && step > 1;
                if (again)
                    step *= 10;
            }
        }
        if (!again)
            break;
    }
    if (width <= 0)
        width = 1;

    // The first tick lies beyond the top value: 42 with a width of 10 starts at 50.
    double first = std::trunc((factor * max + width) / width) * width;
    if (align != 0)
        first = std::trunc(first / align) * align;

    StarTicks ticks;
    ticks.divisor = LabelDivisor(first / factor, anchor / factor);
    const double direction = min > max ? -width : width;
    double previous = 0;
    for (int j = 0; j < StarTicks::kMost; ++j) {
        // Multiplied from the first tick instead of summed, so rounding errors do not pile up.
        const double scaled = first - j * direction;
        const float value = static_cast<float>(scaled / factor);
        const int pixel = axis.ToPixel(value);
        if (!axis.vertical() && pixel < axis.firstPixel())
            break;
        if (axis.vertical() && ((j > 0 && scaled > previous) || pixel > axis.lastPixel()))
            break;
        previous = scaled;
        // Labels show the values as the user knows them, also on an axis that was multiplied for its ticks.
        ticks.values[ticks.count] = static_cast<float>(value / magnified);
        ticks.pixels[ticks.count] = pixel;
        ++ticks.count;
    }
    return ticks;
}

// The kinds 0, 3 and 4 equal their number of decimals, and any other kind gets two: 12.34 reads
// 12, 12.340, 12.3400 or 12.34.
std::string FormatStarValue(int formatKind, double value)
{
    switch (formatKind) {
    case 0: return Format("%1.0f", value);
    case 3: return Format("%5.3f", value);
    case 4: return Format("%6.4f", value);
    default: return Format("%4.2f", value);
    }
}

}  // namespace tt::charts
