#pragma once

// What a manager's worker sleeps on between its passes: the period runs out, the worker is woken for a pass now, or it
// is asked to stop.

#include "frameworkapi/ui/WinThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tt::trading::indexarbitrage {

class PassWait {
public:
    /// Ends the wait now; a wake that comes while no worker waits ends the next wait at once.
    void Wake()
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_woken = true;
        }
        m_wake.notify_all();
    }

    /// Waits until the period is out, a wake or a stop request; true when the worker is to stop.
    bool Wait(std::stop_token stop, std::chrono::milliseconds period)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, stop, period, [this] { return m_woken; });
        m_woken = false;
        return stop.stop_requested();
    }

    /// A worker that waits out the period, or a wake, before each pass, until it is asked to stop.
    template <class Pass>
    std::jthread Repeat(std::chrono::milliseconds period, Pass pass)
    {
        return std::jthread([this, period, pass](std::stop_token stop) {
            while (!Wait(stop, period))
                pass();
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_woken = false;
};

/// A manager's refresh thread: a pass each period, or at once when woken, from its start until it is stopped. Kept
/// apart from the core's PeriodicWorker: a pass can be asked for now, and the passes tell the windows by SendMessage,
/// so the stop, which the window thread calls, is the one that lets those sends return undelivered.
class RepeatingWorker {
public:
    RepeatingWorker() = default;
    ~RepeatingWorker() { Stop(); }
    RepeatingWorker(const RepeatingWorker&) = delete;
    RepeatingWorker& operator=(const RepeatingWorker&) = delete;

    /// Starts the passes, unless they run already.
    template <class Pass>
    void Start(std::chrono::milliseconds period, Pass pass)
    {
        if (!m_thread.joinable())
            m_thread = m_pause.Repeat(period, std::move(pass));
    }
    /// Returns once the thread has ended; at once when none runs.
    void Stop()
    {
        if (m_thread.joinable())
            StopAndJoin(m_thread);
    }
    void Wake() { m_pause.Wake(); }

private:
    PassWait m_pause;
    std::jthread m_thread;
};

}  // namespace tt::trading::indexarbitrage
