#include "formula/series/Windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tt::formula {
namespace {

/// Cuts the series into blocks of n: a window is the tail of one block and the head of the next.
template <class Pick>
void Extreme(Values x, std::size_t n, std::span<double> out, Pick pick)
{
    for (std::size_t start = 0; start < x.size(); start += n) {
        const std::size_t end = std::min(start + n, x.size());
        double head = x[start];
        for (std::size_t i = start; i < end; ++i)
            out[i] = head = pick(head, x[i]);
        if (start == 0)
            continue;
        double tail = x[start - 1];
        for (std::size_t first = start - 1; first > start - n; --first) {
            tail = pick(tail, x[first]);
            if (const std::size_t last = first + n - 1; last < end)
                out[last] = pick(out[last], tail);
        }
    }
}

}  // namespace

void MovingSum(Values x, int n, std::span<double> out)
{
    ForEachSum(
        x.size(), [x](std::size_t i) { return x[i]; }, n, [out](std::size_t i, double sum) { out[i] = sum; });
}

void MovingAverage(Values x, int n, std::span<double> out)
{
    MovingAverageEach(
        x.size(), [x](std::size_t i) { return x[i]; }, n, out);
}

void WeightedAverage(Values x, int n, std::span<double> out)
{
    const double weights = (n + 1.0) * n / 2;
    double weighted = 0;
    double previousSum = 0;
    ForEachSum(
        x.size(), [x](std::size_t i) { return x[i]; }, n,
        [&](std::size_t i, double sum) {
            weighted += n * x[i] - previousSum;
            previousSum = sum;
            out[i] = weighted / weights;
        });
}

void Highest(Values x, int n, std::span<double> out)
{
    Extreme(x, n, out, [](double a, double b) { return std::max(a, b); });
}

void Lowest(Values x, int n, std::span<double> out)
{
    Extreme(x, n, out, [](double a, double b) { return std::min(a, b); });
}

void MovingVariance(Values x, int n, std::span<double> out)
{
    // Sums are taken about a value of the window, renewed every n bars, so that large prices with small
    // moves keep their digits.
    const auto length = static_cast<std::size_t>(n);
    double anchor = 0;
    double sum = 0;
    double squares = 0;
    const auto add = [&](double value, double sign) {
        sum += sign * (value - anchor);
        squares += sign * (value - anchor) * (value - anchor);
    };
    std::size_t equalRun = 0;
    for (std::size_t i = 0, renewAt = 0; i < x.size(); ++i) {
        const std::size_t count = std::min(i + 1, length);
        if (i == renewAt) {
            renewAt += length;
            anchor = x[i];
            sum = squares = 0;
            for (const double value : x.subspan(i + 1 - count, count))
                add(value, 1);
        } else {
            add(x[i], 1);
            if (i >= length)
                add(x[i - length], -1);
        }
        equalRun = i > 0 && x[i] == x[i - 1] ? equalRun + 1 : 1;
        const auto size = static_cast<double>(count);
        out[i] = equalRun >= count ? 0 : std::max(0.0, (squares - sum * sum / size) / size);
    }
}

void MovingDeviation(Values x, int n, std::span<double> out)
{
    MovingVariance(x, n, out);
    for (double& value : out.first(x.size()))
        value = std::sqrt(value);
}

// The four chains of SmoothEach in one vector: each bar takes the same operations in the same order, and so the same
// value. A step reads its four bars and the three before them where they lie, each a load of four from one bar on;
// it stores its result only after the next step has read them, so that `out` may be `x` itself.
TT_WITH_AVX2 void Smooth(Values x, double factor, double seed, std::span<double> out)
{
    constexpr std::size_t kLanes = 4;
    if (x.size() < 2 * kLanes) {
        std::array<double, 2 * kLanes> inputs{};
        std::ranges::copy(x, inputs.begin());
        return SmoothEach(
            x.size(), [&inputs](std::size_t i) { return inputs[i]; }, factor, seed, out);
    }
    using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
    // Filled in place: a function that returned the vector would pass it differently with AVX and without.
    const auto load = [](Lanes& lanes, const double* from) { std::memcpy(&lanes, from, sizeof lanes); };
    const double keep = 1 - factor;
    const double keep2 = keep * keep, keep3 = keep2 * keep, keep4 = keep2 * keep2;
    std::array<double, kLanes> first;
    SmoothEach(
        kLanes, [x](std::size_t i) { return x[i]; }, factor, seed, first);
    Lanes chains, newest, back1, back2, back3;
    std::memcpy(&chains, first.data(), sizeof chains);
    std::size_t i = kLanes;
    for (; i + kLanes <= x.size(); i += kLanes) {
        load(newest, &x[i]);
        load(back1, &x[i - 1]);
        load(back2, &x[i - 2]);
        load(back3, &x[i - 3]);
        std::memcpy(&out[i - kLanes], &chains, sizeof chains);
        chains = keep4 * chains + factor * (newest + keep * back1 + keep2 * back2 + keep3 * back3);
    }
    std::memcpy(&out[i - kLanes], &chains, sizeof chains);
    for (; i < x.size(); ++i)
        out[i] = factor * x[i] + keep * out[i - 1];
}

void ExponentialAverage(Values x, int n, std::span<double> out)
{
    if (!x.empty())
        Smooth(x, ExponentialFactor(n), x[0], out);
}

void WilderAverage(Values x, int n, std::span<double> out)
{
    if (!x.empty())
        Smooth(x, 1.0 / n, x[0], out);
}

}  // namespace tt::formula
