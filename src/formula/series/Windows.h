#pragma once

#include "base/Export.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

// Moving windows and smoothing, shared by the indicators and the formula language. Each takes one pass.
//
// `out[i]` is computed from the `n` values that end at `x[i]`; at the start a window holds those there are.
// Preconditions: `n` is at least 1, `out` is at least as long as `x` and does not overlap it. To start at a
// later bar, pass subspans.

/// For a function whose loops store a value for every bar: it is compiled, with all that it calls, once more for
/// processors with AVX2, whose stores carry twice as many values, and the loader picks the one for the processor. Both
/// compute the same values: AVX2 brings no fused multiply-add. Clang does not clone a function that inlines all it
/// calls, the thread checker starts after the loader has picked, and the fuzzing build's picker would call its
/// coverage before the loader has bound it, so none of them gets the second copy.
#if defined(__clang__) || defined(__SANITIZE_THREAD__) || defined(TT_COVERAGE_TRACED)
#define TT_WITH_AVX2
#else
#define TT_WITH_AVX2 __attribute__((flatten, target_clones("avx2", "default")))
#endif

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

/// out[i] = factor * x[i] + (1 - factor) * previous, starting with `seed` as the previous value. `out` may be `x`.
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

// The kernels of the moving sums and of smoothing, over inputs that `at(i)` reads for i below `count`: a member of
// each bar, for a routine that would otherwise copy the prices out first.

/// Calls `store(i, sum)` with the running sum of every window.
template <class At, class Store>
void ForEachSum(std::size_t count, At at, std::size_t n, Store store)
{
    double sum = 0;
    std::size_t zeros = 0;
    const auto step = [&](std::size_t i, double x, double change) {
        sum += change;
        // Callers divide by the sum: a rounding residue must not pass for a quantity.
        zeros = x == 0 ? zeros + 1 : 0;
        if (zeros >= n) [[unlikely]]
            sum = 0;
        store(i, sum);
    };
    // The window fills, then moves: two loops, so that no bar asks which.
    std::size_t i = 0;
    for (; i < std::min(n, count); ++i)
        step(i, at(i), at(i));
    for (; i < count; ++i) {
        const double x = at(i);
        step(i, x, x - at(i - n));
    }
}

/// As `MovingAverage`.
template <class At>
void MovingAverageEach(std::size_t count, At at, int n, std::span<double> out)
{
    ForEachSum(count, at, n, [out, n](std::size_t i, double sum) { out[i] = sum / n; });
}

/// As `Smooth`.
template <class At>
void SmoothEach(std::size_t count, At at, double factor, double seed, std::span<double> out)
{
    // out[i] = factor * x[i] + keep * out[i - 1]. Taken four bars ahead, out[i] = keep^4 * out[i - 4] plus the
    // last four inputs weighted: four chains run side by side, where one would wait on each bar's result.
    constexpr std::size_t kLanes = 4;
    const double keep = 1 - factor;
    const double keep2 = keep * keep, keep3 = keep2 * keep, keep4 = keep2 * keep2;
    std::size_t i = 0;
    for (; i < std::min(kLanes, count); ++i)
        out[i] = seed = factor * at(i) + keep * seed;
    if (i < kLanes)
        return;
    const auto step = [&](double& lane, std::size_t bar) {
        const double newest = at(bar) + keep * at(bar - 1) + keep2 * at(bar - 2) + keep3 * at(bar - 3);
        out[bar] = lane = keep4 * lane + factor * newest;
    };
    double lane0 = out[0], lane1 = out[1], lane2 = out[2], lane3 = out[3];
    for (; i + kLanes <= count; i += kLanes) {
        step(lane0, i);
        step(lane1, i + 1);
        step(lane2, i + 2);
        step(lane3, i + 3);
    }
    for (; i < count; ++i)
        out[i] = factor * at(i) + keep * out[i - 1];
}

/// The result of one of the functions above as a new series: `Over(Highest, highs, 9)`.
inline Series Over(void (*window)(Values, int, std::span<double>), Values x, int n)
{
    Series out(x.size());
    window(x, n, out);
    return out;
}

}  // namespace tt::formula
