#pragma once

#include <chrono>
#include <functional>

namespace tt::linkframe {

/// Runs `work` on the process's one timer thread once `delay` has passed. Nothing waits in a transport callback.
void RunLater(std::chrono::milliseconds delay, std::function<void()> work);

}  // namespace tt::linkframe
