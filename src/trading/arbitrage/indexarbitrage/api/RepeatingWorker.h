#pragma once

// A manager's refresh thread, on the core's `PassWait`.

#include "frameworkapi/ui/WinThread.h"
#include "trading/core/api/PassWait.h"

#include <chrono>
#include <thread>

namespace tt::trading::indexarbitrage {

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
