#pragma once

// What a manager's worker sleeps on between its passes: the period runs out, the worker is woken for a pass now, or it
// is asked to stop. Header only, as `PeriodicWorker` is; a worker that is never woken early is that one's kind.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tt::trading {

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

}  // namespace tt::trading
