#include "net/linkframe/Deadlines.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace tt::linkframe {
namespace {

class TimerThread {
public:
    void Add(std::chrono::steady_clock::time_point due, std::function<void()> work)
    {
        const std::lock_guard lock(m_lock);
        m_due.emplace(due, std::move(work));
        ++m_additions;
        if (!m_thread.joinable())
            m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
        m_changed.notify_all();
    }

private:
    void Run(std::stop_token stop)
    {
        std::unique_lock lock(m_lock);
        while (!stop.stop_requested()) {
            if (m_due.empty()) {
                m_changed.wait(lock, stop, [this] { return !m_due.empty(); });
                continue;
            }
            const auto next = m_due.begin();
            if (next->first > std::chrono::steady_clock::now()) {
                // An earlier deadline may come meanwhile.
                const std::uint64_t seen = m_additions;
                m_changed.wait_until(lock, stop, next->first, [&] { return m_additions != seen; });
                continue;
            }
            std::function<void()> work = std::move(next->second);
            m_due.erase(next);
            lock.unlock();
            work();
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::uint64_t m_additions = 0;
    std::condition_variable_any m_changed;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> m_due;
    std::jthread m_thread;  // last, so that it stops before the rest goes
};

}  // namespace

void RunLater(std::chrono::milliseconds delay, std::function<void()> work)
{
    static TimerThread timer;
    timer.Add(std::chrono::steady_clock::now() + delay, std::move(work));
}

}  // namespace tt::linkframe
