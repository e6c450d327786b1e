/*
 * Runs a worker thread that takes jobs one at a time, in the order they were posted. Posting from
 * another thread appends to the queue under its mutex and wakes the worker, and a thread message
 * is just a job that calls the handler there.
 */
#include "frameworkapi/ui/WinThread.h"

#include "base/Process.h"

namespace tt {

CVQWinThread::~CVQWinThread()
{
    CloseThread();
}

void CVQWinThread::CreateThread()
{
    if (!IsRunning())
        m_thread = std::jthread([this](std::stop_token stop) { Serve(std::move(stop)); });
}

void CVQWinThread::CloseThread()
{
    StopAndJoin(m_thread);
    // The join comes first, since the worker needs this mutex to finish; jobs it never reached are
    // dropped unrun.
    const std::scoped_lock lock(m_queueMutex);
    m_queue.clear();
}

void CVQWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    Post([=, this] { OnThreadMessage(message, wParam, lParam); });
}

void CVQWinThread::Post(std::function<void()> job)
{
    const std::scoped_lock lock(m_queueMutex);
    m_queue.push_back(std::move(job));
    m_wake.notify_all();
}

bool CVQWinThread::Wait(int milliseconds)
{
    std::unique_lock lock(m_queueMutex);
    // The predicate stays false, so a newly posted job does not cut the wait short; the time
    // running out or a stop request does.
    m_wake.wait_for(lock, m_stop, std::chrono::milliseconds(milliseconds), [] { return false; });
    return !IsStopping();
}

void CVQWinThread::Serve(std::stop_token stop)
{
    m_stop = std::move(stop);
    // The window thread posts to it, as the feed's frames come, many times a second.
    RunThisThreadBehind();
    for (const bool ready = InitInstance(); ready;) {
        std::unique_lock lock(m_queueMutex);
        m_wake.wait(lock, m_stop, [&] { return !m_queue.empty(); });
        if (IsStopping())
            break;
        const auto job = std::move(m_queue.front());
        m_queue.pop_front();
        // Unlocked before the job runs, so that the job itself may post without deadlock.
        lock.unlock();
        const auto working = LockThread();
        job();
    }
    ExitInstance();
}

}  // namespace tt
