#include "base/Memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <malloc.h>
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

TEST(Memory, AfterTheStartOnlyBlocksOfMegabytesAreMappedOnTheirOwn)
{
    {
        const LargeHeapSteps starting;
    }
    struct Case {
        std::size_t bytes;
        bool mappedOnItsOwn;
    };
    // A chart's bars and ticks, which each refresh takes and frees; a day's streams of a security.
    for (const Case& block : {Case{256 << 10, false}, Case{3 << 20, false}, Case{16 << 20, true}}) {
        const std::size_t before = mallinfo2().hblks;
        auto* taken = static_cast<volatile char*>(std::malloc(block.bytes));
        ASSERT_NE(taken, nullptr);
        taken[block.bytes - 1] = 1;
        const std::size_t mapped = mallinfo2().hblks - before;
        std::free(const_cast<char*>(taken));
        EXPECT_EQ(mapped, block.mappedOnItsOwn ? 1u : 0u) << block.bytes << " bytes";
    }
}

}  // namespace
}  // namespace tt
