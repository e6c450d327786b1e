/*
 * Runs the registered benchmarks one after another and prints a line for each. Benchmark objects
 * at namespace scope fill a shared table before main begins, and main walks it in name order, or
 * runs just the entry named by the first argument. A run usually hands its two pieces of work to
 * Compare, which keeps the lowest batch average of each.
 */
#include "harness/Bench.h"

#include "base/Format.h"
#include "base/Paths.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <unistd.h>

namespace tt::bench {
namespace {

constexpr int Batches = 15;
constexpr std::chrono::milliseconds BatchLength(20);

std::map<std::string, std::function<Measurement()>>& Registered()
{
    // Built on first use, so a Benchmark in another source file can register whatever the order of
    // static initialisation.
    static std::map<std::string, std::function<Measurement()>> benchmarks;
    return benchmarks;
}

double TimeBatch(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double, std::micro> elapsed{};
    int calls = 0;
    // The clock is read after ever longer runs, so that it costs a short piece of work nothing.
    for (int run = 1; elapsed < BatchLength; run = calls / 2 + 1) {
        // Runs go 1, 1, 2, 3, 4, 6 as the total reaches 1, 2, 4, 7, 11, 17.
        for (int i = 0; i < run; ++i)
            work();
        calls += run;
        elapsed = std::chrono::steady_clock::now() - start;
    }
    return elapsed.count() / calls;
}

}  // namespace

double Time(const std::function<void()>& work)
{
    double best = std::numeric_limits<double>::max();
    for (int batch = 0; batch < Batches; ++batch)
        best = std::min(best, TimeBatch(work));
    return best;
}

Measurement Compare(const std::function<void()>& ours, const std::function<void()>& floor)
{
    Measurement best{TimeBatch(ours), TimeBatch(floor)};
    // The first batch is already in best. Alternating the two exposes both to the same slow
    // spells.
    for (int batch = 1; batch < Batches; ++batch)
        best = {std::min(best.ours, TimeBatch(ours)), std::min(best.floor, TimeBatch(floor))};
    return best;
}

double Once(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

Measurement BestOf(int rounds, const std::function<Measurement()>& round)
{
    Measurement best = round();
    for (int turn = 1; turn < rounds; ++turn) {
        const Measurement next = round();
        // The two minima may come from different rounds; the unit stays that of the first.
        best.ours = std::min(best.ours, next.ours);
        best.floor = std::min(best.floor, next.floor);
    }
    return best;
}

Benchmark::Benchmark(std::string name, std::function<Measurement()> run)
{
    // A name already in the table keeps its first entry.
    Registered().emplace(std::move(name), std::move(run));
}

}  // namespace tt::bench

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    const tt::Path scratch = std::filesystem::temp_directory_path() / tt::Format("tradeterm-bench-%d", getpid());
    for (const auto& [name, run] : tt::bench::Registered()) {
        if (argc > 1 && name != argv[1])
            continue;
        tt::SetDataRoot(scratch / name);
        setenv("TRADETERM_HOME", tt::DataRoot().c_str(), 1);
        const auto [ours, floor, unit] = run();
        // The first figure is the ratio: 30 against a floor of 20 prints 1.50.
        std::printf("%-20s %8.2f %12.2f%s %12.2f%s\n", name.c_str(), ours / floor, ours, unit.c_str(), floor,
                    unit.c_str());
        std::fflush(stdout);
    }
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}
