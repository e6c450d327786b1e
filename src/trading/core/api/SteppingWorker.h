#pragma once

// The thread of a scan that takes one step after each short wait, as the option monitor and the option lab value one
// underlying a step. Header only, so the option lab, which does not link the core, has it too.

#include "base/Workers.h"

#include <atomic>
#include <chrono>
#include <concepts>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tt::trading {

/// Steps until it is asked to stop, and skips its steps while paused. A worker that is destroyed stops first.
class SteppingWorker {
public:
    SteppingWorker() = default;
    ~SteppingWorker() { Stop(); }
    SteppingWorker(const SteppingWorker&) = delete;
    SteppingWorker& operator=(const SteppingWorker&) = delete;

    /// Runs `step` after each wait of `period`, unless a worker runs already; one that has ended is joined first. A
    /// new worker is not paused.
    template <std::invocable Step>
    void Start(std::chrono::milliseconds period, Step step)
    {
        if (IsRunning())
            return;
        if (m_thread.joinable())
            m_thread.join();
        {
            const std::scoped_lock lock(m_mutex);
            m_paused = false;
        }
        m_ended = false;
        m_thread = std::jthread([this, period, step = std::move(step)](std::stop_token stop) mutable {
            while (WaitForStep(stop, period))
                step();
            m_ended = true;
        });
    }
    /// Asks the worker to end once its step is done; it is running until then.
    void RequestStop() { m_thread.request_stop(); }
    /// Asks the worker to end, and waits for it; at once when none runs.
    void Stop() { StopAndJoin(m_thread, m_wake); }
    bool IsRunning() const { return m_thread.joinable() && !m_ended; }
    /// The waits go on while paused; only the steps are left out.
    void Pause(bool paused)
    {
        const std::scoped_lock lock(m_mutex);
        m_paused = paused;
    }

private:
    /// Waits out the period; true when a step is to follow, false when the worker is to end.
    bool WaitForStep(std::stop_token stop, std::chrono::milliseconds period)
    {
        while (true) {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, stop, period, [] { return false; });
            if (stop.stop_requested())
                return false;
            if (!m_paused)
                return true;
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_paused = false;
    std::atomic<bool> m_ended = false;
    std::jthread m_thread;  ///< last: it ends before the rest goes
};

}  // namespace tt::trading
