// The transport's callback workers.

#include "platform/sockets/NetWorkers.h"

#include <gtest/gtest.h>

namespace tt::net {
namespace {

/// Holds a strand, as a link does, and says when it goes.
struct Holder {
    Holder(CallbackPool& pool, bool& gone) : strand(std::make_shared<Strand>(pool)), gone(gone) {}
    ~Holder() { gone = true; }

    std::shared_ptr<Strand> strand;
    bool& gone;
};

TEST(CallbackPool, TasksThatNeverRanAreDroppedWithThePoolAndLetWhatTheyHeldGo)
{
    bool gone = false;
    {
        // No workers: what is posted stays queued, as it does when the pool ends before its turn.
        CallbackPool pool(0);
        auto holder = std::make_shared<Holder>(pool, gone);
        holder->strand->Post([holder] { FAIL() << "a task runs after the pool ended"; });
        holder.reset();
        EXPECT_FALSE(gone) << "the task holds the holder, which holds its strand";
    }
    EXPECT_TRUE(gone);
}

TEST(CallbackPool, EachStrandRunsItsTasksInTheOrderPosted)
{
    std::vector<int> ran;
    std::mutex mutex;
    {
        CallbackPool pool(2);
        const auto strand = std::make_shared<Strand>(pool);
        for (int task = 0; task < 100; ++task)
            strand->Post([&, task] {
                const std::lock_guard lock(mutex);
                ran.push_back(task);
            });
        for (int waits = 0; waits < 500; ++waits) {
            {
                const std::lock_guard lock(mutex);
                if (ran.size() == 100)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_TRUE(std::ranges::is_sorted(ran));
}

}  // namespace
}  // namespace tt::net
