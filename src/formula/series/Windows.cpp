#include "formula/series/Windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tt::formula {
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
    ExtremeEach(
        x.size(), [x](std::size_t i) { return x[i]; }, n, out, [](double a, double b) { return std::max(a, b); });
}

void Lowest(Values x, int n, std::span<double> out)
{
    ExtremeEach(
        x.size(), [x](std::size_t i) { return x[i]; }, n, out, [](double a, double b) { return std::min(a, b); });
}

void MovingVariance(Values x, int n, std::span<double> out)
{
    MovingVarianceEach(
        x.size(), [x](std::size_t i) { return x[i]; }, n, out);
}

void MovingDeviation(Values x, int n, std::span<double> out)
{
    MovingVariance(x, n, out);
    for (double& value : out.first(x.size()))
        value = std::sqrt(value);
}

namespace {

// The four chains of SmoothEach in one vector: each bar takes the same operations in the same order, and so the same
// value. A step reads its four bars and the three before them where they lie, each a load of four from one bar on;
// it stores its result only after the next step has read them, so that `out` may be `x` itself. Each step waits on the
// one before, so that two smoothings run side by side take little longer than one.
class SmoothingChains {
public:
    static constexpr std::size_t kLanes = 4;

    SmoothingChains(Values x, double factor, double seed, std::span<double> out)
        : m_x(x), m_out(out), m_factor(factor), m_keep(1 - factor), m_keep2(m_keep * m_keep), m_keep3(m_keep2 * m_keep),
          m_keep4(m_keep2 * m_keep2)
    {
        std::array<double, kLanes> first;
        SmoothEach(
            kLanes, [x](std::size_t i) { return x[i]; }, factor, seed, first);
        std::memcpy(&m_chains, first.data(), sizeof m_chains);
    }

    /// Whether the series is long enough for the vector: a shorter one is smoothed by `SmoothShort`.
    static bool Fits(Values x) { return x.size() >= 2 * kLanes; }

    bool More() const { return m_i + kLanes <= m_x.size(); }

    void Step()
    {
        Lanes newest, back1, back2, back3;
        load(newest, &m_x[m_i]);
        load(back1, &m_x[m_i - 1]);
        load(back2, &m_x[m_i - 2]);
        load(back3, &m_x[m_i - 3]);
        std::memcpy(&m_out[m_i - kLanes], &m_chains, sizeof m_chains);
        m_chains = m_keep4 * m_chains + m_factor * (newest + m_keep * back1 + m_keep2 * back2 + m_keep3 * back3);
        m_i += kLanes;
    }

    void Finish()
    {
        while (More())
            Step();
        std::memcpy(&m_out[m_i - kLanes], &m_chains, sizeof m_chains);
        for (; m_i < m_x.size(); ++m_i)
            m_out[m_i] = m_factor * m_x[m_i] + m_keep * m_out[m_i - 1];
    }

private:
    using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
    // Filled in place: a function that returned the vector would pass it differently with AVX and without.
    static void load(Lanes& lanes, const double* from) { std::memcpy(&lanes, from, sizeof lanes); }

    Values m_x;
    std::span<double> m_out;
    double m_factor, m_keep, m_keep2, m_keep3, m_keep4;
    Lanes m_chains;
    std::size_t m_i = kLanes;
};

void SmoothShort(Values x, double factor, double seed, std::span<double> out)
{
    std::array<double, 2 * SmoothingChains::kLanes> inputs{};
    std::ranges::copy(x, inputs.begin());
    SmoothEach(
        x.size(), [&inputs](std::size_t i) { return inputs[i]; }, factor, seed, out);
}

}  // namespace

TT_WITH_AVX2 void Smooth(Values x, double factor, double seed, std::span<double> out)
{
    if (!SmoothingChains::Fits(x))
        return SmoothShort(x, factor, seed, out);
    SmoothingChains(x, factor, seed, out).Finish();
}

TT_WITH_AVX2 void SmoothTwo(Values x, double factorX, double seedX, std::span<double> outX, Values y, double factorY,
                            double seedY, std::span<double> outY)
{
    if (!SmoothingChains::Fits(x) || !SmoothingChains::Fits(y)) {
        Smooth(x, factorX, seedX, outX);
        return Smooth(y, factorY, seedY, outY);
    }
    SmoothingChains first(x, factorX, seedX, outX), second(y, factorY, seedY, outY);
    while (first.More() && second.More()) {
        first.Step();
        second.Step();
    }
    first.Finish();
    second.Finish();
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
