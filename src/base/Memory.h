// How the program's memory goes back to the system.
#pragma once

#include "base/Export.h"

#include <memory>

namespace tt {

/// Hands the free memory that the allocator holds back to the system, on a worker, after much has been freed at once:
/// the allocator keeps what is freed for later, and would keep the most that the program ever needed.
TT_API void ReturnFreeMemory();

/// Frees `held`, which nobody uses any more, on the same worker: a day's worth of small blocks takes longer to free
/// than the window thread should wait.
TT_API void FreeAside(std::shared_ptr<void> held);

}  // namespace tt
