#include "trading/core/api/SteppingWorker.h"

#include <gmock/gmock.h>

namespace tt::trading {
namespace {

using namespace std::chrono_literals;

constexpr auto kPeriod = 5ms;

/// Waits until `done` holds, a few seconds at the most on a loaded machine.
template <class Done>
bool Eventually(Done done)
{
    for (int wait = 0; wait < 1000 && !done(); ++wait)
        std::this_thread::sleep_for(5ms);
    return done();
}

TEST(SteppingWorker, StepsUntilStoppedAndStartsAgain)
{
    std::atomic<int> steps = 0;
    SteppingWorker worker;
    EXPECT_FALSE(worker.IsRunning());
    worker.Start(kPeriod, [&] { ++steps; });
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_TRUE(Eventually([&] { return steps >= 3; }));
    // A second start while it runs leaves the one worker.
    std::atomic<int> other = 0;
    worker.Start(kPeriod, [&] { ++other; });
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    const int stopped = steps;
    std::this_thread::sleep_for(4 * kPeriod);
    EXPECT_EQ(steps, stopped);
    EXPECT_EQ(other, 0);

    worker.Start(kPeriod, [&] { ++other; });
    EXPECT_TRUE(Eventually([&] { return other >= 1; }));
}

TEST(SteppingWorker, PausedItWaitsWithoutStepping)
{
    std::atomic<int> steps = 0;
    SteppingWorker worker;
    worker.Start(kPeriod, [&] { ++steps; });
    EXPECT_TRUE(Eventually([&] { return steps >= 1; }));
    worker.Pause(true);
    const int paused = steps;
    std::this_thread::sleep_for(20 * kPeriod);
    // A step already under way when the pause came may still end; no other begins.
    EXPECT_LE(steps, paused + 1);
    EXPECT_TRUE(worker.IsRunning());
    worker.Pause(false);
    EXPECT_TRUE(Eventually([&] { return steps > paused; }));
}

TEST(SteppingWorker, AskedToStopItRunsUntilItsStepEnds)
{
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<bool> inStep = false;
    SteppingWorker worker;
    worker.Start(kPeriod, [&] {
        inStep = true;
        const std::scoped_lock wait(gate);
    });
    ASSERT_TRUE(Eventually([&] { return inStep.load(); }));
    worker.RequestStop();
    // Not started again while the step that was asked to end still runs.
    worker.Start(kPeriod, [] {});
    EXPECT_TRUE(worker.IsRunning());
    held.unlock();
    EXPECT_TRUE(Eventually([&] { return !worker.IsRunning(); }));
}

}  // namespace
}  // namespace tt::trading
