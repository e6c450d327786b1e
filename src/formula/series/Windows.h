#pragma once

#include "base/Export.h"

#include <span>
#include <vector>

// Moving windows and smoothing, shared by the indicators and the formula language. Each takes one pass.
//
// `out[i]` is computed from the `n` values that end at `x[i]`; at the start a window holds those there are.
// Preconditions: `n` is at least 1, `out` is at least as long as `x` and does not overlap it. To start at a
// later bar, pass subspans.

namespace tt::formula {

using Series = std::vector<double>;
using Values = std::span<const double>;

/// The window's sum; exactly 0 for a window of zeros.
TT_API void MovingSum(Values x, int n, std::span<double> out);
/// The window's sum / n, also while the window is not full.
TT_API void MovingAverage(Values x, int n, std::span<double> out);
/// The mean with weight n for the newest value down to 1; missing values count as 0.
TT_API void WeightedAverage(Values x, int n, std::span<double> out);
/// The window's largest value.
TT_API void Highest(Values x, int n, std::span<double> out);
/// The window's smallest value.
TT_API void Lowest(Values x, int n, std::span<double> out);
/// The population variance of the values in the window; exactly 0 when they are equal.
TT_API void MovingVariance(Values x, int n, std::span<double> out);
/// The square root of `MovingVariance`.
TT_API void MovingDeviation(Values x, int n, std::span<double> out);

/// out[i] = previous + (x[i] - previous) * factor, starting with `seed` as the previous value.
TT_API void Smooth(Values x, double factor, double seed, std::span<double> out);
/// Smoothing by 2 / (n + 1), starting at x[0].
TT_API void ExponentialAverage(Values x, int n, std::span<double> out);
/// Smoothing by 1 / n, starting at x[0].
TT_API void WilderAverage(Values x, int n, std::span<double> out);

/// The smoothing factor of an exponential average over `n` bars.
constexpr double ExponentialFactor(double n)
{
    return 2 / (n + 1);
}

/// The result of one of the functions above as a new series: `Over(Highest, highs, 9)`.
inline Series Over(void (*window)(Values, int, std::span<double>), Values x, int n)
{
    Series out(x.size());
    window(x, n, out);
    return out;
}

}  // namespace tt::formula
