// How the program's memory goes back to the system.
#pragma once

#include "base/Export.h"

namespace tt {

/// Hands the free memory that the allocator holds back to the system, on a worker, after much has been freed at once:
/// the allocator keeps what is freed for later, and would keep the most that the program ever needed.
TT_API void ReturnFreeMemory();

}  // namespace tt
