#include "bridges/ctpbridge/PushSubject.h"

#include <chrono>
#include <condition_variable>

namespace tt::ctpbridge {

CPushSubject& CPushSubject::Get()
{
    static CPushSubject hub;
    return hub;
}

void CPushSubject::Subscribe(std::string key, MidPushCallback deliver, void* context, std::uint32_t tag)
{
    const std::scoped_lock lock(m_observerMutex);
    m_observers.emplace(std::move(key), Observer{deliver, context, tag});
}

void CPushSubject::Unsubscribe(const std::string& key)
{
    const std::scoped_lock lock(m_pendingMutex, m_observerMutex);
    m_observers.erase(key);
    m_pending.erase(key);
}

void CPushSubject::Add(const std::string& key, std::uint32_t function, const void* row, std::size_t rowSize)
{
    Pending item{.head = {.function = function, .rowSize = static_cast<std::uint32_t>(rowSize)}};
    const auto* bytes = static_cast<const std::uint8_t*>(row);
    item.row.assign(bytes, bytes + rowSize);
    const std::scoped_lock lock(m_pendingMutex);
    m_pending[key].push_back(std::move(item));
}

void CPushSubject::Deliver()
{
    const std::scoped_lock lock(m_pendingMutex);
    for (auto& [key, items] : m_pending) {
        if (items.empty())
            continue;
        {
            const std::scoped_lock observers(m_observerMutex);
            const auto [first, last] = m_observers.equal_range(key);
            for (auto observer = first; observer != last; ++observer)
                for (const Pending& item : items) {
                    const MidPushItem pushed{.head = item.head, .row = item.row.data()};
                    observer->second.deliver(observer->second.context, &pushed);
                }
        }
        items.clear();
    }
}

void CPushSubject::Start()
{
    m_thread = std::jthread([this](std::stop_token stop) {
        std::mutex idle;
        std::condition_variable_any never;
        while (!stop.stop_requested()) {
            Deliver();
            std::unique_lock lock(idle);
            never.wait_for(lock, stop, std::chrono::milliseconds(10), [] { return false; });
        }
    });
}

void CPushSubject::Stop()
{
    m_thread = {};
}

}  // namespace tt::ctpbridge
