#include "base/Memory.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace tt {
namespace {

TEST(Memory, WhatIsFreedAsideIsFreedOnTheWorkerInTheOrderGiven)
{
    std::promise<std::vector<std::thread::id>> freed;
    auto threads = std::make_shared<std::vector<std::thread::id>>();
    const auto noting = [&](bool last) {
        return std::shared_ptr<void>(new int(0), [threads, last, &freed](void* held) {
            delete static_cast<int*>(held);
            threads->push_back(std::this_thread::get_id());
            if (last)
                freed.set_value(*threads);
        });
    };
    FreeAside(noting(false));
    ReturnFreeMemory();
    FreeAside(noting(true));

    auto done = freed.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto seen = done.get();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], std::this_thread::get_id());
    EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace
}  // namespace tt
