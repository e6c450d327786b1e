#include "base/Memory.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace tt {
namespace {

// The worker also takes no processor from the window thread as the window thread wakes it.
TEST(Memory, WhatIsFreedAsideIsFreedOnTheWorkerInTheOrderGivenBehindTheWindowThread)
{
    struct Freeing {
        std::thread::id thread;
        int policy;
    };
    std::promise<std::vector<Freeing>> freed;
    auto seen = std::make_shared<std::vector<Freeing>>();
    const auto noting = [&](bool last) {
        return std::shared_ptr<void>(new int(0), [seen, last, &freed](void* held) {
            delete static_cast<int*>(held);
            seen->push_back({std::this_thread::get_id(), sched_getscheduler(0)});
            if (last)
                freed.set_value(*seen);
        });
    };
    FreeAside(noting(false));
    ReturnFreeMemory();
    FreeAside(noting(true));

    auto done = freed.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto freeings = done.get();
    ASSERT_EQ(freeings.size(), 2u);
    EXPECT_NE(freeings[0].thread, std::this_thread::get_id());
    EXPECT_EQ(freeings[0].thread, freeings[1].thread);
    EXPECT_EQ(freeings[0].policy, SCHED_BATCH);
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

/// A block all of whose pages are in memory.
void* Filled(std::size_t size)
{
    void* block = std::malloc(size);
    std::memset(block, 1, size);
    return block;
}

/// How many of the whole pages inside `size` bytes from `block` are in memory.
std::size_t PagesInMemory(const void* block, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) / page * page;
    std::vector<unsigned char> pages((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, pages.data()) != 0)
        return pages.size();
    return static_cast<std::size_t>(std::ranges::count_if(pages, [](unsigned char in) { return (in & 1) != 0; }));
}

// Blocks of a few megabytes, freed between blocks that stay, leave room in a heap that it keeps for later. Those pages
// go back to the system after a while, the window thread's heap and the workers' alike; a heap's top stays, which the
// window thread would take the address space's lock to grow again.
TEST(Memory, TheFreePagesBetweenAHeapsBlocksGoBackWithoutBeingAskedAndItsTopStays)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring allocators of their own, which keep no heaps of this kind";
#endif
    {
        const LargeHeapSteps starting;
    }
    // What earlier tests freed may lie at the top: small blocks join it as a large one is asked for, and a free of more
    // than 8 MB there gives it back as the next block is freed into it. Here it holds only what this test frees.
    malloc_trim(0);
    ReturnFreePagesEvery(std::chrono::milliseconds(50));
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    const auto onThread = [&](bool windowThread) {
        std::vector<void*> kept;
        std::vector<void*> freed;
        for (int block = 0; block < 16; ++block)
            (block % 2 != 0 ? kept : freed).push_back(Filled(kBlock));
        // The top's own free room, which stays.
        void* top = Filled(3 * kBlock);
        const void* heapTop = sbrk(0);
        std::free(top);
        for (void* block : freed)
            std::free(block);
        std::size_t inMemory = 0;
        for (int wait = 0; wait < 200; ++wait) {
            inMemory = 0;
            for (void* block : freed)
                inMemory += PagesInMemory(block, kBlock);
            if (inMemory == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A small block of another's may have taken a page of one.
        EXPECT_LE(inMemory, 8u) << "of " << freed.size() * kBlock / 4096 << " pages freed, still in memory";
        if (windowThread) {
            EXPECT_EQ(sbrk(0), heapTop) << "the heap's top was given back";
        }
        for (void* block : kept)
            std::free(block);
    };
    {
        SCOPED_TRACE("the window thread's heap");
        onThread(true);
    }
    {
        SCOPED_TRACE("a worker's heap");
        std::thread([&] { onThread(false); }).join();
    }
    ReturnFreePagesEvery(std::chrono::seconds(30));
}

}  // namespace
}  // namespace tt
