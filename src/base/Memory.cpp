#include "base/Memory.h"

#include <malloc.h>

namespace tt {
namespace {

/// A security's stream of the day passes this size within its first hour.
constexpr int kLargeBlock = 128 * 1024;

}  // namespace

void ReturnLargeBlocksAtOnce()
{
    // Setting it also stops the allocator from raising it each time that such a block is freed.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

void ReturnFreeMemory()
{
    malloc_trim(0);
}

}  // namespace tt
