// How the program's memory goes back to the system.
#pragma once

#include "base/Export.h"

#include <cstddef>
#include <cstdint>

namespace tt {

/// Hands the free memory that the allocator holds back to the system, on a worker, after much has been freed at once:
/// the allocator keeps what is freed for later, and would keep the most that the program ever needed.
TT_API void ReturnFreeMemory();

/// Asks for the cache lines of so many bytes, so that they are on their way in while other work is done. For records
/// that come in a known order, the next of them.
inline void Prefetch(const void* start, std::size_t size)
{
    constexpr std::uintptr_t kCacheLine = 64;
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    for (std::uintptr_t line = from & ~(kCacheLine - 1); line < from + size; line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace tt
