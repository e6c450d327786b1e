/*
 * Drives a worker thread through start, pause, stop and destruction. The passes run on the
 * worker's thread and report through atomics, which the test thread polls. Where a pass has to be
 * caught half way, it is held inside its body, by the stop flag or by a mutex, until the test lets
 * it go on.
 */
#include "trading/core/api/PeriodicWorker.h"

#include <atomic>
#include <gmock/gmock.h>
#include <mutex>

namespace tt::trading {
namespace {

using namespace std::chrono_literals;

TEST(PeriodicWorker, RunsAPassEachPeriodAndStartsOnce)
{
    std::atomic<int> passes = 0, second = 0;
    PeriodicWorker worker;
    worker.Start(5ms, [&] { ++passes; });
    // Started while already running: the call must change nothing, so this second callback never
    // runs.
    worker.Start(5ms, [&] { ++second; });
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (passes < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    worker.Stop();
    EXPECT_GE(passes, 3);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(worker.IsRunning());
}

TEST(PeriodicWorker, StopsAtOnceInsideALongPeriodWithoutAPass)
{
    std::atomic<int> passes = 0;
    const auto started = std::chrono::steady_clock::now();
    {
        PeriodicWorker worker;
        worker.Start(1h, [&] { ++passes; });
        EXPECT_TRUE(worker.IsRunning());
    }  // destroyed: stops first
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    // Zero also shows that the first pass comes after a whole period, not at the start.
    EXPECT_EQ(passes, 0);
}

TEST(PeriodicWorker, ALongPassSeesTheStopAndTheWorkerEndsAfterIt)
{
    std::atomic<bool> inPass = false, sawStop = false;
    PeriodicWorker worker;
    worker.Start(1ms, [&] {
        inPass = true;
        // The pass ends only once it sees the request, so Stop() has to raise it before waiting
        // for the pass; the other way round both threads would hang.
        while (!worker.StopRequested())
            std::this_thread::sleep_for(1ms);
        sawStop = true;
    });
    while (!inPass)
        std::this_thread::sleep_for(1ms);
    worker.Stop();
    EXPECT_TRUE(sawStop);
}

/// Waits until `done` holds, a few seconds at the most on a loaded machine.
template <class Done>
bool Eventually(Done done)
{
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    // Asked once more, so that a condition that came true just as the time ran out still counts.
    return done();
}

TEST(PeriodicWorker, StartsAgainAfterItsStop)
{
    std::atomic<int> passes = 0;
    // Declared after the counter and so destroyed before it: no pass can write to a counter that
    // is gone.
    PeriodicWorker worker;
    worker.Start(5ms, [] {});
    worker.Stop();
    worker.Start(5ms, [&] { ++passes; });
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_TRUE(Eventually([&] { return passes >= 1; }));
}

TEST(PeriodicWorker, PausedItWaitsWithoutPassing)
{
    std::atomic<int> passes = 0;
    PeriodicWorker worker;
    worker.Start(5ms, [&] { ++passes; });
    ASSERT_TRUE(Eventually([&] { return passes >= 1; }));
    worker.Pause(true);
    const int paused = passes;
    std::this_thread::sleep_for(100ms);
    // A pass already under way when the pause came may still end; no other begins.
    EXPECT_LE(passes, paused + 1);
    EXPECT_TRUE(worker.IsRunning());
    worker.Pause(false);
    // Past paused + 1, since one late pass alone could reach that: with 4 at the pause, 5 proves
    // nothing and 6 does.
    EXPECT_TRUE(Eventually([&] { return passes > paused + 1; }));
}

TEST(PeriodicWorker, AskedToStopWithoutWaitingItRunsUntilItsPassEnds)
{
    std::mutex gate;
    // Locked before the worker starts, so its first pass blocks on the gate until the unlock
    // below.
    std::unique_lock held(gate);
    std::atomic<bool> inPass = false;
    PeriodicWorker worker;
    worker.Start(1ms, [&] {
        inPass = true;
        const std::scoped_lock wait(gate);
    });
    ASSERT_TRUE(Eventually([&] { return inPass.load(); }));
    worker.RequestStop();
    // Not started again while the pass that was asked to end still runs.
    worker.Start(1ms, [] {});
    EXPECT_TRUE(worker.IsRunning());
    held.unlock();
    EXPECT_TRUE(Eventually([&] { return !worker.IsRunning(); }));
}

}  // namespace
}  // namespace tt::trading
