#pragma once

#include "base/Export.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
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
/// Two smoothings at once, each as `Smooth` gives it.
TT_API void SmoothTwo(Values x, double factorX, double seedX, std::span<double> outX, Values y, double factorY,
                      double seedY, std::span<double> outY);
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

/// The block of `ForEachSum` from `start` to `end`, whose first bar is 0: the sum is made 0 wherever the last n bars
/// are. Gives the sum at the block's end.
template <class At, class Leaving, class Store>
[[gnu::noinline]] double SumCountingZeros(At at, std::size_t n, std::size_t start, std::size_t end, double sum,
                                          Leaving leaving, Store& store)
{
    std::size_t zeros = 0;
    while (zeros < n && zeros < start && at(start - zeros - 1) == 0)
        ++zeros;
    for (std::size_t i = start; i < end; ++i) {
        const double x = at(i);
        sum += x - leaving(i);
        zeros = x == 0 ? zeros + 1 : 0;
        if (zeros >= n)
            sum = 0;
        store(i, sum);
    }
    return sum;
}

/// Calls `store(i, sum)` with the running sum of every window.
template <class At, class Store>
void ForEachSum(std::size_t count, At at, std::size_t n, Store store)
{
    // Callers divide by the sum: a rounding residue must not pass for a quantity, so a window of zeros sums to exactly
    // 0. The series goes in blocks of n, and every window that ends in a block holds the block's first bar: where that
    // is not 0, no window of the block is zeros. The blocks up to the next one that begins with 0 are summed in one run
    // with no test at all, and that block with its zeros counted.
    const auto leaving = [at, n](std::size_t i) { return i < n ? 0.0 : at(i - n); };
    double sum = 0;
    for (std::size_t i = 0; i < count;) {
        std::size_t end = i;
        while (end < count && at(end) != 0)
            end += n;
        end = std::min(end, count);
        // The window fills, then moves.
        for (; i < std::min(end, n); ++i)
            store(i, sum += at(i));
        for (; i < end; ++i)
            store(i, sum += at(i) - at(i - n));
        if (i < count) {
            const std::size_t blockEnd = std::min(i + n, count);
            sum = SumCountingZeros(at, n, i, blockEnd, sum, leaving, store);
            i = blockEnd;
        }
    }
}

/// As `Highest` with `pick` max, as `Lowest` with min. The series is cut into blocks of n: a window is the tail of one
/// block and the head of the next.
template <class At, class Pick>
void ExtremeEach(std::size_t count, At at, std::size_t n, std::span<double> out, Pick pick)
{
    for (std::size_t start = 0; start < count; start += n) {
        const std::size_t end = std::min(start + n, count);
        double head = at(start);
        for (std::size_t i = start; i < end; ++i)
            out[i] = head = pick(head, at(i));
        if (start == 0)
            continue;
        double tail = at(start - 1);
        for (std::size_t first = start - 1; first > start - n; --first) {
            tail = pick(tail, at(first));
            if (const std::size_t last = first + n - 1; last < end)
                out[last] = pick(out[last], tail);
        }
    }
}

/// As `MovingAverage`.
template <class At>
void MovingAverageEach(std::size_t count, At at, int n, std::span<double> out)
{
    // Times the reciprocal, as a division takes several times as long.
    const double perBar = 1.0 / n;
    ForEachSum(count, at, n, [out, perBar](std::size_t i, double sum) { out[i] = sum * perBar; });
}

/// As `MovingVariance`.
template <class At>
void MovingVarianceEach(std::size_t count, At at, int n, std::span<double> out)
{
    // Sums are taken about a value of the window, renewed every n bars, so that large prices with small moves keep
    // their digits. The series goes in blocks of n: the sums about a block's first value gather over the block beside
    // those that serve it, and take over at its end, when the window is the block.
    const auto length = static_cast<std::size_t>(n);
    // Divisions by the window's size are multiplications by its reciprocal once the window is full.
    const double perValue = 1.0 / static_cast<double>(length);
    double anchor = count == 0 ? 0 : at(0), sum = 0, squares = 0;
    std::size_t equalRun = 0;
    const auto store = [&](std::size_t i, std::size_t held, double perHeld) {
        equalRun = i > 0 && at(i) == at(i - 1) ? equalRun + 1 : 1;
        out[i] = equalRun >= held ? 0 : std::max(0.0, (squares - sum * sum * perHeld) * perHeld);
    };
    // The window fills: the first block's sums are the window's.
    const std::size_t filled = std::min(length, count);
    for (std::size_t i = 0; i < filled; ++i) {
        const double entering = at(i) - anchor;
        sum += entering;
        squares += entering * entering;
        const std::size_t held = i + 1;
        store(i, held, held < length ? 1.0 / static_cast<double>(held) : perValue);
    }
    for (std::size_t start = filled; start < count; start += length) {
        const std::size_t end = std::min(start + length, count);
        const double nextAnchor = at(start);
        double nextSum = 0, nextSquares = 0;
        for (std::size_t i = start; i < end; ++i) {
            const double value = at(i), entering = value - anchor, leaving = at(i - length) - anchor;
            const double next = value - nextAnchor;
            sum += entering - leaving;
            squares += entering * entering - leaving * leaving;
            nextSum += next;
            nextSquares += next * next;
            store(i, length, perValue);
        }
        anchor = nextAnchor;
        sum = nextSum;
        squares = nextSquares;
    }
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

/// Two smoothings of the same inputs in one pass, joined: `out[i] = join(a, b)` of bar i's pair, where `join` takes two
/// doubles and two vectors of two (as `std::minus()` does). Each smoothed value is the one that `Smooth` gives with
/// that factor and seed: the same four chains, the same operations in the same order.
template <class At, class Join>
void SmoothBothEach(std::size_t count, At at, double factorA, double factorB, double seed, Join join, double* out)
{
    constexpr std::size_t kLanes = 4;
    // The four chains go in two vectors of two, the first two bars of a block and the last two. What a block reads, its
    // own bars and the three before each, is then those halves of the block and the one before it, or one shuffle of
    // two of them.
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));
    struct Half {
        Pair newest, back1, back2, back3;
    };
    struct Chains {
        double factor, keep = 1 - factor, keep2 = keep * keep, keep3 = keep2 * keep, keep4 = keep2 * keep2;
        double last;
        Pair first{}, second{};

        double Step(double x) { return last = factor * x + keep * last; }
        Pair Next(Pair lanes, const Half& x) const
        {
            return keep4 * lanes + factor * (x.newest + keep * x.back1 + keep2 * x.back2 + keep3 * x.back3);
        }
        void Block(const Half& firstHalf, const Half& secondHalf)
        {
            first = Next(first, firstHalf);
            second = Next(second, secondHalf);
        }
    };
    Chains a{.factor = factorA, .last = seed}, b{.factor = factorB, .last = seed};
    std::size_t i = 0;
    double startA[kLanes], startB[kLanes];
    for (; i < std::min(kLanes, count); ++i) {
        const double x = at(i);
        out[i] = join(startA[i] = a.Step(x), startB[i] = b.Step(x));
    }
    if (i + kLanes <= count) {
        a.first = Pair{startA[0], startA[1]};
        a.second = Pair{startA[2], startA[3]};
        b.first = Pair{startB[0], startB[1]};
        b.second = Pair{startB[2], startB[3]};
        Pair before0 = {at(0), at(1)}, before1 = {at(2), at(3)};
        for (; i + kLanes <= count; i += kLanes) {
            const Pair newest0 = {at(i), at(i + 1)}, newest1 = {at(i + 2), at(i + 3)};
            const Pair across = __builtin_shufflevector(before1, newest0, 1, 2);
            const Half firstHalf = {newest0, across, before1, __builtin_shufflevector(before0, before1, 1, 2)};
            const Half secondHalf = {newest1, __builtin_shufflevector(newest0, newest1, 1, 2), newest0, across};
            a.Block(firstHalf, secondHalf);
            b.Block(firstHalf, secondHalf);
            const Pair joined0 = join(a.first, b.first), joined1 = join(a.second, b.second);
            std::memcpy(out + i, &joined0, sizeof joined0);
            std::memcpy(out + i + 2, &joined1, sizeof joined1);
            before0 = newest0;
            before1 = newest1;
        }
        a.last = a.second[1];
        b.last = b.second[1];
    }
    for (; i < count; ++i) {
        const double x = at(i);
        out[i] = join(a.Step(x), b.Step(x));
    }
}

/// The result of one of the functions above as a new series: `Over(Highest, highs, 9)`.
inline Series Over(void (*window)(Values, int, std::span<double>), Values x, int n)
{
    Series out(x.size());
    window(x, n, out);
    return out;
}

}  // namespace tt::formula
