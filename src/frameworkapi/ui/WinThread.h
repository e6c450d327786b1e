#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Messages.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tt {

/// Asks a worker to stop and waits for it. Unlike a plain join this cannot deadlock on the window thread: from now on
/// the worker's `SendMessage` calls return 0 undelivered.
TT_API void StopAndJoin(std::jthread& worker);

/// A worker thread with a message queue. A derived class calls `CloseThread` in its destructor.
class TT_API CVQWinThread {
public:
    virtual ~CVQWinThread();

    /// Starts the thread, unless it runs. Messages posted before are kept.
    void CreateThread();
    /// Lets the current message finish, drops the others and waits for the thread.
    void CloseThread();
    bool IsRunning() const { return m_thread.joinable(); }
    /// Queues a message for `OnThreadMessage`.
    void PostThreadMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    /// Queues a job, in order with the messages.
    void Post(std::function<void()> job);
    /// Keeps the thread from starting on another message, after the current one, while the lock is held.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockThread() { return std::unique_lock(m_working); }

protected:
    /// Runs first on the thread; false ends it.
    virtual bool InitInstance() { return true; }
    virtual void OnThreadMessage(UINT /*message*/, WPARAM, LPARAM) {}
    /// Runs last on the thread.
    virtual void ExitInstance() {}
    /// Whether long work should end.
    bool IsStopping() const { return m_stop.stop_requested(); }
    /// Sleeps, and returns false at once when the thread is to stop.
    bool Wait(int milliseconds);

private:
    void Serve(std::stop_token stop);

    std::mutex m_queueMutex;
    std::condition_variable_any m_wake;
    std::deque<std::function<void()>> m_queue;
    std::recursive_mutex m_working;
    std::stop_token m_stop;
    std::jthread m_thread;
};

}  // namespace tt
