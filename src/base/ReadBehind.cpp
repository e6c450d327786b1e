/*
 * One thread takes its reads from a slot that holds a single task, so a burst of requests costs
 * the read under way and the newest one.
 */
#include "base/ReadBehind.h"

#include "base/Workers.h"

namespace tt {

ReadBehind::ReadBehind() : m_worker([this](const std::stop_token& stop) { Work(stop); }) {}

ReadBehind::~ReadBehind()
{
    StopAndJoin(m_worker, m_wake);
}

void ReadBehind::Run(std::function<void()> read)
{
    {
        const std::lock_guard lock(m_mutex);
        m_next = std::move(read);
    }
    m_wake.notify_one();
}

void ReadBehind::Work(const std::stop_token& stop)
{
    for (;;) {
        std::function<void()> read;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [&] { return m_next.has_value(); }))
                return;
            // The slot is emptied under the lock but the read runs outside it, so Run() never
            // waits for a read.
            read = std::move(*std::exchange(m_next, std::nullopt));
        }
        read();
    }
}

}  // namespace tt
