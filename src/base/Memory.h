// How the program's memory goes back to the system.
#pragma once

#include "base/Export.h"

namespace tt {

/// Gives each large block pages of its own, which go back to the system as soon as the block is freed. Otherwise the
/// allocator keeps freed blocks for later, and a program whose large buffers grow and go all day keeps the most that
/// it ever needed. Called once, at the start.
TT_API void ReturnLargeBlocksAtOnce();
/// Hands the free memory that the allocator holds back to the system, after much has been freed at once.
TT_API void ReturnFreeMemory();

}  // namespace tt
