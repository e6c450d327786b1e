#include "trading/core/api/PeriodicWorker.h"

#include <atomic>
#include <gmock/gmock.h>

namespace tt::trading {
namespace {

using namespace std::chrono_literals;

TEST(PeriodicWorker, RunsAPassEachPeriodAndStartsOnce)
{
    std::atomic<int> passes = 0, second = 0;
    PeriodicWorker worker;
    worker.Start(5ms, [&] { ++passes; });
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
    EXPECT_EQ(passes, 0);
}

TEST(PeriodicWorker, ALongPassSeesTheStopAndTheWorkerEndsAfterIt)
{
    std::atomic<bool> inPass = false, sawStop = false;
    PeriodicWorker worker;
    worker.Start(1ms, [&] {
        inPass = true;
        while (!worker.StopRequested())
            std::this_thread::sleep_for(1ms);
        sawStop = true;
    });
    while (!inPass)
        std::this_thread::sleep_for(1ms);
    worker.Stop();
    EXPECT_TRUE(sawStop);
}

}  // namespace
}  // namespace tt::trading
