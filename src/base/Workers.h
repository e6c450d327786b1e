#pragma once

// Ending the program's worker threads, which sleep on a condition between their passes.

#include <condition_variable>
#include <thread>

namespace tt {

/// Asks the worker to stop, wakes it where it sleeps on `wake`, and waits for its end; nothing when none runs.
inline void StopAndJoin(std::jthread& worker, std::condition_variable_any& wake)
{
    if (!worker.joinable())
        return;
    worker.request_stop();
    wake.notify_all();
    worker.join();
}

}  // namespace tt
