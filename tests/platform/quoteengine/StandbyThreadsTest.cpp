#include "platform/quoteengine/market/StandbyThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>

namespace tt::engine {
namespace {

std::ptrdiff_t ThreadsOfThisProcess()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

TEST(StandbyThreads, WorkTakesAThreadMadeBeforeItAndJoiningWaitsForItsEnd)
{
    StandbyThreads threads;
    threads.Make(2);
    const std::ptrdiff_t before = ThreadsOfThisProcess();
    std::latch started(2);
    std::latch release(1);
    std::atomic<int> finished = 0;
    const auto work = [&] {
        started.count_down();
        release.wait();
        ++finished;
    };
    StandbyThreads::Job first = threads.Run(work);
    StandbyThreads::Job second = threads.Run(work);
    // Both run at once, on the threads that were waiting.
    started.wait();
    EXPECT_EQ(ThreadsOfThisProcess(), before);
    release.count_down();
    first.Join();
    second.Join();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(first.Joinable());
}

TEST(StandbyThreads, WorkBeyondTheMadeThreadsRunsOnNewOnesAndOutlivesThePool)
{
    std::latch together(3);
    std::atomic<int> finished = 0;
    std::vector<StandbyThreads::Job> jobs;
    {
        StandbyThreads threads;
        threads.Make(2);
        // Three at once, each waiting for the others: the third must not wait for a made thread to be free.
        for (int n = 0; n < 3; ++n)
            jobs.push_back(threads.Run([&] {
                together.arrive_and_wait();
                ++finished;
            }));
        // Threads that are given nothing end with their pool.
        StandbyThreads idle;
        idle.Make(3);
    }
    jobs.clear();
    EXPECT_EQ(finished, 3);
}

}  // namespace
}  // namespace tt::engine
