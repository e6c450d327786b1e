#include "formula/series/Windows.h"

#include <algorithm>
#include <cmath>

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

void Smooth(Values x, double factor, double seed, std::span<double> out)
{
    SmoothEach(
        x.size(), [x](std::size_t i) { return x[i]; }, factor, seed, out);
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
