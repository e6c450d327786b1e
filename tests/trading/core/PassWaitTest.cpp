/*
 * Checks a wait that can end by its period, by a wake or by a stop request. The result tells only
 * the stop apart: a period that ran out and a wake both give false, a stop gives true. The steady
 * clock shows which of them ended the wait.
 */
#include "trading/core/api/PassWait.h"

#include <atomic>
#include <gmock/gmock.h>

namespace tt::trading {
namespace {

using namespace std::chrono_literals;

TEST(PassWait, ThePeriodRunsOutAWakeEndsItAtOnceAndIsUsedOnce)
{
    PassWait pause;
    const std::stop_source stop;
    EXPECT_FALSE(pause.Wait(stop.get_token(), 1ms)) << "the period ran out";
    const auto start = std::chrono::steady_clock::now();
    pause.Wake();
    EXPECT_FALSE(pause.Wait(stop.get_token(), 1h)) << "woken before the wait";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    const auto next = std::chrono::steady_clock::now();
    EXPECT_FALSE(pause.Wait(stop.get_token(), 20ms));
    EXPECT_GE(std::chrono::steady_clock::now() - next, 20ms) << "the wake was spent by the wait before";
}

TEST(PassWait, AWorkerIsWokenForAPassAndStopsInsideALongWait)
{
    PassWait pause;
    std::atomic<int> passes = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        const std::jthread worker = pause.Repeat(1h, [&passes] { ++passes; });
        pause.Wake();
        while (passes == 0 && std::chrono::steady_clock::now() - start < 10s)
            std::this_thread::sleep_for(1ms);
    }  // asked to stop where it waits
    // The jthread was joined at the end of the block, so the count is final; another pass on the
    // way out would make it 2.
    EXPECT_EQ(passes, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(pause.Wait(stopped.get_token(), 1h));
}

}  // namespace
}  // namespace tt::trading
