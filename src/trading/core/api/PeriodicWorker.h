#pragma once

// The thread of a manager that refreshes on a clock, or of a scan that takes a step after each short wait: it waits out
// its period, runs a pass, and again, until it is stopped. Header only, so the option lab, which does not link the
// core, has it too. A worker woken for a pass before its period is out sleeps on `PassWait`, or is `PositionWorker`'s
// kind.

#include "base/Workers.h"

#include <atomic>
#include <chrono>
#include <concepts>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tt::trading {

/// Started once; stopped by asking the loop to stop and waking it where it waits, so that it ends at once between
/// passes, or when the pass under way is done. Paused, it waits on without its passes. A worker that is destroyed stops
/// so first.
class PeriodicWorker {
public:
    PeriodicWorker() = default;
    ~PeriodicWorker() { Stop(); }
    PeriodicWorker(const PeriodicWorker&) = delete;
    PeriodicWorker& operator=(const PeriodicWorker&) = delete;

    /// Runs `pass` each time `period` has gone by, unless the worker runs already; one whose loop has ended is joined
    /// first. The first pass comes after one period; a new worker is not paused.
    template <std::invocable Pass>
    void Start(std::chrono::milliseconds period, Pass pass)
    {
        if (IsRunning())
            return;
        if (m_thread.joinable())
            m_thread.join();
        m_ended = false;
        // Made under the lock that the loop's first wait takes: a pass that asks `StopRequested` reads the thread
        // only once it is in place.
        const std::scoped_lock lock(m_mutex);
        m_paused = false;
        m_thread = std::jthread([this, period, pass = std::move(pass)](std::stop_token stop) mutable {
            while (WaitOut(stop, period))
                pass();
            m_ended = true;
        });
    }
    /// Returns once the loop has ended; at once when none runs.
    void Stop() { StopAndJoin(m_thread, m_wake); }
    /// Asks the loop to end without waiting for it, for a caller that may hold what the pass under way needs. The
    /// worker runs until that pass is done.
    void RequestStop() { m_thread.request_stop(); }
    bool IsRunning() const { return m_thread.joinable() && !m_ended; }
    /// A pass under way when the pause comes is done; none begins while paused.
    void Pause(bool paused)
    {
        const std::scoped_lock lock(m_mutex);
        m_paused = paused;
    }
    /// For a long pass, which stops between its pieces once the worker is asked to stop.
    bool StopRequested() const { return m_thread.get_stop_token().stop_requested(); }

private:
    /// True when the period ran out unpaused, false when the worker is to stop.
    bool WaitOut(const std::stop_token& stop, std::chrono::milliseconds period)
    {
        std::unique_lock lock(m_mutex);
        do
            m_wake.wait_for(lock, stop, period, [] { return false; });
        while (m_paused && !stop.stop_requested());
        return !stop.stop_requested();
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_paused = false;
    std::atomic<bool> m_ended = false;
    std::jthread m_thread;
};

}  // namespace tt::trading
