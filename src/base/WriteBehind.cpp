#include "base/WriteBehind.h"

#include <algorithm>

namespace tt {

WriteBehind::WriteBehind() : m_writer([this](std::stop_token stop) { Serve(stop); }) {}

WriteBehind::~WriteBehind()
{
    Flush();
}

WriteBehind& WriteBehind::Shared()
{
    static WriteBehind writer;
    return writer;
}

void WriteBehind::Write(const Path& path, Bytes content, Durability durability, OnFailure failed)
{
    {
        const std::scoped_lock lock(m_mutex);
        // The newest content goes to the back of the line: whatever was handed over before it is written first.
        if (m_pending.contains(path))
            std::erase(m_order, path);
        m_pending.insert_or_assign(path, Pending{std::move(content), durability, std::move(failed)});
        m_order.push_back(path);
    }
    m_handed.notify_one();
}

bool WriteBehind::IsBusyWith(const Path& path) const
{
    return m_pending.contains(path) || m_writing == path;
}

void WriteBehind::WaitFor(const Path& path)
{
    std::unique_lock lock(m_mutex);
    m_written.wait(lock, [&] { return !IsBusyWith(path); });
}

void WriteBehind::Flush()
{
    std::unique_lock lock(m_mutex);
    m_written.wait(lock, [&] { return m_order.empty() && !m_writing; });
}

void WriteBehind::Serve(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_handed.wait(lock, stop, [&] { return !m_order.empty(); })) {
        const Path path = m_writing.emplace(std::move(m_order.front()));
        m_order.pop_front();
        const auto node = m_pending.extract(path);
        lock.unlock();
        const Pending& job = node.mapped();
        const Status written = ReplaceFile(path, job.content, job.durability);
        if (!written && job.failed)
            job.failed(Failure{written.Reason()});
        lock.lock();
        m_writing.reset();
        m_written.notify_all();
    }
}

}  // namespace tt
