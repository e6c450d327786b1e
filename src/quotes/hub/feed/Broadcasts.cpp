/*
 * Keeps one day's broadcast items in an unbroken sequence under a mutex, and hands out copies so
 * that readers need no lock.
 */
#include "quotes/hub/feed/Broadcasts.h"

namespace tt::quotes {

void ReceivedBroadcasts::Add(int version, int next, ByteView item)
{
    const std::scoped_lock held(m_mutex);
    if (version != m_version) {
        m_version = version;
        m_items.clear();
    }
    // An item's index is next - 1. With two items held only next = 3 is appended; a repeated 2 or
    // an early 4 is dropped.
    if (next == std::ssize(m_items) + 1)
        m_items.push_back(ToBytes(item));
}

int ReceivedBroadcasts::Version() const
{
    const std::scoped_lock held(m_mutex);
    return m_version;
}

int ReceivedBroadcasts::Count() const
{
    const std::scoped_lock held(m_mutex);
    return static_cast<int>(m_items.size());
}

std::optional<Bytes> ReceivedBroadcasts::ItemAt(int version, int index) const
{
    const std::scoped_lock held(m_mutex);
    if (version != m_version || index < 0 || index >= std::ssize(m_items))
        return std::nullopt;
    return m_items[static_cast<std::size_t>(index)];
}

ReceivedBroadcasts& Broadcasts()
{
    static ReceivedBroadcasts broadcasts;
    return broadcasts;
}

}  // namespace tt::quotes
