#include "base/Memory.h"

#include <malloc.h>

#include <mutex>
#include <thread>

namespace tt {

void ReturnFreeMemory()
{
    // A day's worth of pages takes a while, which the window thread need not wait for.
    static std::mutex mutex;
    static std::jthread worker;
    const std::scoped_lock lock(mutex);
    if (worker.joinable())
        worker.join();
    worker = std::jthread([] { malloc_trim(0); });
}

}  // namespace tt
