#include "quotes/hub/feed/client/StoreQueue.h"

namespace tt::quotes {

StoreQueue::~StoreQueue()
{
    // Asked to stop, the worker still does what it was given.
    m_worker.request_stop();
}

void StoreQueue::Add(std::function<void()> job)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_jobs.push_back(std::move(job));
        if (!m_worker.joinable())
            m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    m_wake.notify_one();
}

void StoreQueue::Finish()
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_jobs.empty() && !m_working; });
}

void StoreQueue::Run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); }) || !m_jobs.empty()) {
        const std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_working = true;
        lock.unlock();
        job();
        lock.lock();
        m_working = false;
        m_done.notify_all();
    }
}

}  // namespace tt::quotes
