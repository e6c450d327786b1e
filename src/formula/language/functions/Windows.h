#pragma once

// Windows of bars as the formula functions count them, on top of series/Windows.h.

#include "formula/language/FunctionId.h"
#include "formula/language/Series.h"
#include "formula/series/Windows.h"

#include <optional>

namespace tt::formula {

/// 1 where the series is not 0, else 0.
inline SeriesData Truth(const SeriesData& x)
{
    SeriesData truth = x;
    truth.Fill([&](int bar) { return x[bar] != 0; });
    return truth;
}

/// A window length below 1 means all bars so far.
inline int WindowOrAll(int length, const SeriesData& x)
{
    return length >= 1 ? length : std::max(x.Length(), 1);
}

/// Clears the result's bars before `first` and starts its range there.
inline void StartAt(SeriesData& result, int first)
{
    std::fill_n(result.values.begin(), std::clamp(first, 0, result.Size()), 0.0);
    result.begin = first;
}

/// How a function of squared deviations (STD, STDP, VAR, VARP, DEVSQ) makes its value of the population variance of
/// n bars: times n / divisor, and its square root for a deviation.
struct VarianceScale {
    double divisor;
    bool root;
};
/// Nothing for any other function.
std::optional<VarianceScale> VarianceScaleOf(Fn id, int n);
/// Scales the population variances of n bars in place.
void ScaleVariances(std::span<double> values, int n, VarianceScale scale);

/// Fills the result with `combine` over a window whose length differs from bar to bar and that never
/// reaches before x's first bar. Where `lengthAt` gives nothing, the window is all bars so far.
template <class LengthAt, class Combine>
void FoldWindows(SeriesData& result, const SeriesData& x, LengthAt lengthAt, double initial, Combine combine)
{
    double running = initial;
    int next = x.begin;
    result.Fill([&](int bar) {
        const std::optional<int> length = lengthAt(bar);
        if (!length) {
            for (; next <= bar; ++next)
                running = combine(running, x[next]);
            return running;
        }
        double value = initial;
        for (int earlier = bar; earlier >= std::max(bar - *length + 1, x.begin); --earlier)
            value = combine(value, x[earlier]);
        return value;
    });
}

/// The `lengthAt` of a series of lengths: truncated, and all bars so far unless above 0.
inline auto WholeLengths(const SeriesData& lengths)
{
    return [&lengths](int bar) {
        const int length = Truncate(lengths[bar]);
        return length > 0 ? std::optional(length) : std::nullopt;
    };
}

}  // namespace tt::formula
