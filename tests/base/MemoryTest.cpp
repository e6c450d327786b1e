#include "base/Memory.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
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

/// A block that the compiler cannot leave out: its first and last bytes are written.
void* Made(std::size_t size)
{
    auto* block = static_cast<volatile char*>(std::malloc(size));
    block[0] = 1;
    block[size - 1] = 1;
    return const_cast<char*>(block);
}

// The blocks that a window makes afresh at each refresh: a list's table, a chart's series, a window's image.
// Mapping and unmapping them, or growing and shrinking the heap for them, takes the address space's lock for writing.
TEST(Memory, AfterTheStartAWindowsLargeBlocksComeFromTheHeapAndStayThereWhenFreed)
{
    {
        const LargeHeapSteps starting;
    }
    for (const std::size_t size : {std::size_t{256} << 10, std::size_t{1} << 20, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        const std::size_t mappedBefore = mallinfo2().hblks;
        void* first = Made(size);
        EXPECT_EQ(mallinfo2().hblks, mappedBefore) << "mapped on its own";
        std::free(first);
        const void* heapTop = sbrk(0);
        void* again = Made(size);
        EXPECT_EQ(sbrk(0), heapTop) << "the heap shrank as the block was freed, and grew again for the next";
        std::free(again);
    }
}

}  // namespace
}  // namespace tt
