#pragma once

// The thread of a manager that refreshes on a clock: it waits out its period, runs a pass, and again, until it is
// stopped. Header only, so the strategy engine, which does not link the core, has it too. A worker woken for a pass
// before its period is out is `PositionWorker`'s kind: each such loop keeps its own wait.

#include "base/Workers.h"

#include <chrono>
#include <concepts>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tt::trading {

/// Started once; stopped by asking the loop to stop and waking it where it waits, so that it ends at once between
/// passes, or when the pass under way is done. A worker that is destroyed stops so first.
class PeriodicWorker {
public:
    PeriodicWorker() = default;
    ~PeriodicWorker() { Stop(); }
    PeriodicWorker(const PeriodicWorker&) = delete;
    PeriodicWorker& operator=(const PeriodicWorker&) = delete;

    /// Runs `pass` each time `period` has gone by, unless the worker runs already. The first pass comes after one
    /// period.
    template <std::invocable Pass>
    void Start(std::chrono::milliseconds period, Pass pass)
    {
        if (m_thread.joinable())
            return;
        m_thread = std::jthread([this, period, pass = std::move(pass)](std::stop_token stop) mutable {
            while (WaitOut(stop, period))
                pass();
        });
    }
    /// Returns once the loop has ended; at once when none runs.
    void Stop() { StopAndJoin(m_thread, m_wake); }
    bool IsRunning() const { return m_thread.joinable(); }
    /// For a long pass, which stops between its pieces once the worker is asked to stop.
    bool StopRequested() const { return m_thread.get_stop_token().stop_requested(); }

private:
    /// True when the period ran out, false when the worker is to stop.
    bool WaitOut(const std::stop_token& stop, std::chrono::milliseconds period)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, stop, period, [] { return false; });
        return !stop.stop_requested();
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

}  // namespace tt::trading
