#pragma once

// A benchmark sets our code against a floor, the plainest code that does the same work, timed in the same run:
//
//     const bench::Benchmark macd("indicator-macd", [] {
//         const auto bars = MakeBars(6000);
//         return bench::Compare([&] { bench::Keep(Ours(bars)); }, [&] { bench::Keep(PlainLoop(bars)); });
//     });
//
// Each runs without a display, on an empty data root.

#include <benchmark/benchmark.h>
#include <functional>
#include <string>

namespace tt::bench {

struct Measurement {
    double ours = 0;
    double floor = 0;
    std::string unit = "us";
};

/// Microseconds for one call: the best of several batches, which is what a busy machine disturbs least.
double Time(const std::function<void()>& work);
/// Times both, in turns.
Measurement Compare(const std::function<void()>& ours, const std::function<void()>& floor);

/// Microseconds for a single call, for work that can be done only once, or that takes too long to repeat in batches.
double Once(const std::function<void()>& work);
/// The best of so many rounds, each measured by `round`: for work that `Compare` cannot repeat, such as one that needs
/// fresh state before each call.
Measurement BestOf(int rounds, const std::function<Measurement()>& round);

/// Keeps the optimiser from dropping the work that made `value`.
template <class T>
void Keep(const T& value)
{
    benchmark::DoNotOptimize(value);
}

/// Registers a benchmark. Declare one at namespace scope.
struct Benchmark {
    Benchmark(std::string name, std::function<Measurement()> run);
};

}  // namespace tt::bench
