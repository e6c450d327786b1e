// How the program's memory goes back to the system.
#pragma once

#include "base/Export.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace tt {

/// Hands the free memory that the allocator holds back to the system, on a worker, after much has been freed at once:
/// the allocator keeps what is freed for later, and would keep the most that the program ever needed.
TT_API void ReturnFreeMemory();

/// How often, from the end of a program's start (LargeHeapSteps), the free pages between the heaps' blocks go back to
/// the system on that worker, without being asked: every 30 seconds, or as a test sets it.
TT_API void ReturnFreePagesEvery(std::chrono::milliseconds period);

/// Frees `held`, which nobody uses any more, on the same worker: a day's worth of small blocks takes longer to free
/// than the window thread should wait.
TT_API void FreeAside(std::shared_ptr<void> held);

/// For the end of a program, once it has nothing left to do but free: what it frees from then on goes back to the
/// system when the process ends, all at once, so that whatever hands back memory or disk room piece by piece as it is
/// freed may leave that. Nothing undoes it.
TT_API void LeaveFreeingToTheEnd();
TT_API bool IsFreeingLeftToTheEnd();

/// For the start of a program, while its workers take in files beside the libraries that it opens: every step by which
/// the allocator grows a heap takes the lock of the address space, which opening a library takes too, and a worker's
/// heap would grow a page at a time. Within this scope heaps grow, and are first made, some megabytes at once; after
/// it, by the allocator's usual step again. From then on only blocks of 4 MB and more are mapped on their own, and a
/// heap gives its top back once 8 MB of it are free (and whenever ReturnFreeMemory trims): the blocks that a window
/// makes afresh at each refresh come from the heaps' free room, so that the window thread seldom maps or unmaps
/// memory, which takes the address space's lock for writing; the free pages between the blocks go back now and then
/// (ReturnFreePagesEvery), and the free room at a heap's top stays.
class TT_API LargeHeapSteps {
public:
    LargeHeapSteps();
    ~LargeHeapSteps();
    LargeHeapSteps(const LargeHeapSteps&) = delete;
    LargeHeapSteps& operator=(const LargeHeapSteps&) = delete;
};

namespace detail {
template <int ForWriting>
inline void PrefetchLines(const void* start, std::size_t size)
{
    constexpr std::uintptr_t kCacheLine = 64;
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    for (std::uintptr_t line = from & ~(kCacheLine - 1); line < from + size; line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line), ForWriting);
    // The compiler takes a function that only reads and prefetches to have no effect, and drops the calls of it.
    asm volatile("");
}
}  // namespace detail

/// Asks for the cache lines of so many bytes, so that they are on their way in while other work is done. For records
/// that come in a known order, the next of them.
inline void Prefetch(const void* start, std::size_t size)
{
    detail::PrefetchLines<0>(start, size);
}
/// The same for bytes that are about to be written over, whose lines are asked for as this processor's own.
inline void PrefetchToWrite(void* start, std::size_t size)
{
    detail::PrefetchLines<1>(start, size);
}

/// Copies and clears some hundred bytes a cache line at a time. For such sizes the compiler chooses string
/// instructions, whose start costs more than the work: a push of quotes made several for each security.
inline void CopyByLines(void* to, const void* from, std::size_t size)
{
    constexpr std::size_t kCacheLine = 64;
    auto* target = static_cast<std::byte*>(to);
    const auto* source = static_cast<const std::byte*>(from);
    std::size_t done = 0;
    for (; done + kCacheLine <= size; done += kCacheLine)
        std::memcpy(target + done, source + done, kCacheLine);
    std::memcpy(target + done, source + done, size - done);
}
inline void ClearByLines(void* to, std::size_t size)
{
    constexpr std::size_t kCacheLine = 64;
    auto* target = static_cast<std::byte*>(to);
    std::size_t done = 0;
    for (; done + kCacheLine <= size; done += kCacheLine)
        std::memset(target + done, 0, kCacheLine);
    std::memset(target + done, 0, size - done);
}
template <class T>
requires std::is_trivially_copyable_v<T>
void CopyByLines(T& to, const T& from)
{
    CopyByLines(&to, &from, sizeof(T));
}
/// For a record whose fields are all zero when cleared.
template <class T>
requires std::is_trivially_copyable_v<T>
void ClearByLines(T& record)
{
    ClearByLines(&record, sizeof(T));
}

}  // namespace tt
