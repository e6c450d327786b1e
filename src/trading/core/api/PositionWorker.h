#pragma once

// The thread that runs a position's passes, for the desks and the strategy engine alike. Each position keeps its own
// loop: what it waits for between passes differs from desk to desk.

#include "base/Workers.h"

#include <concepts>
#include <condition_variable>
#include <stop_token>
#include <thread>

namespace tt::trading {

/// Started once, and stopped by asking the loop to stop, waking it where it sleeps on the position's `wake`, and
/// waiting for its end; a worker that is destroyed stops so first.
class PositionWorker {
public:
    explicit PositionWorker(std::condition_variable_any& wake) : m_wake(wake) {}
    ~PositionWorker() { Stop(); }
    PositionWorker(const PositionWorker&) = delete;
    PositionWorker& operator=(const PositionWorker&) = delete;

    /// Runs `loop` on the worker's thread, unless a loop runs there already.
    template <std::invocable<std::stop_token> Loop>
    void Start(Loop loop)
    {
        if (!m_thread.joinable())
            m_thread = std::jthread(std::move(loop));
    }
    /// Returns once the loop has ended; at once when none runs.
    void Stop() { StopAndJoin(m_thread, m_wake); }
    bool IsRunning() const { return m_thread.joinable(); }

private:
    std::condition_variable_any& m_wake;
    std::jthread m_thread;
};

}  // namespace tt::trading
