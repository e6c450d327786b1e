#include "quotes/hub/feed/client/StoreQueue.h"

#include <gmock/gmock.h>

namespace tt::quotes {
namespace {

using namespace std::chrono_literals;

TEST(StoreQueue, RunsItsJobsInOrderOffTheCallersThreadAndFinishesThemBeforeItGoes)
{
    std::mutex mutex;
    std::vector<int> done;
    bool onCaller = false;
    const std::thread::id caller = std::this_thread::get_id();
    const auto job = [&](int number, std::chrono::milliseconds takes = {}) {
        return [&, number, takes] {
            std::this_thread::sleep_for(takes);
            const std::scoped_lock lock(mutex);
            done.push_back(number);
        };
    };
    {
        StoreQueue queue;
        queue.Add([&] { onCaller |= std::this_thread::get_id() == caller; });
        for (int number = 0; number < 50; ++number)
            queue.Add(job(number, number == 0 ? 20ms : 0ms));
        queue.Finish();
        {
            const std::scoped_lock lock(mutex);
            // The first takes longest.
            EXPECT_EQ(done.size(), 50u);
            EXPECT_TRUE(std::ranges::is_sorted(done));
            done.clear();
        }
        queue.Add(job(50, 20ms));
        queue.Add(job(51));
    }
    EXPECT_THAT(done, testing::ElementsAre(50, 51));
    EXPECT_FALSE(onCaller);
}

}  // namespace
}  // namespace tt::quotes
