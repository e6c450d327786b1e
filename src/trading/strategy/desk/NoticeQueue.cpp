/*
 * Passes notice ids from the waiting deque to the asked list and, one at a time, to the awaited
 * slot. Take fills the deque, Ask makes the moves for both Next and Resume, and Arrived takes an
 * id out again. Take may be given the same notices repeatedly, since an id in either list is
 * passed over. Next or Resume must be called regularly: a lost link or an expired wait is noticed
 * nowhere else.
 */
#include "trading/strategy/desk/NoticeQueue.h"

#include <algorithm>

namespace tt::strategy::desk {
namespace {

bool Same(const NoticeQueue::Id& a, const NoticeQueue::Id& b)
{
    return a.id.view() == b.id.view() && a.secondId.view() == b.secondId.view();
}

}  // namespace

void NoticeQueue::Take(std::span<const STRATEGYHEAD> notifications)
{
    for (const STRATEGYHEAD& notice : notifications) {
        const Id id{notice.id, notice.secondId};
        const auto isThis = [&](const Id& other) { return Same(other, id); };
        if (notice.unread && std::ranges::none_of(m_queued, isThis) && std::ranges::none_of(m_asked, isThis))
            m_queued.push_back(id);
    }
}

std::optional<NoticeQueue::Id> NoticeQueue::Next(std::int64_t ticks, bool linkUp)
{
    return Ask(ticks, linkUp, false);
}

std::optional<NoticeQueue::Id> NoticeQueue::Resume(std::int64_t ticks, bool linkUp)
{
    return Ask(ticks, linkUp, true);
}

std::optional<NoticeQueue::Id> NoticeQueue::Ask(std::int64_t ticks, bool linkUp, bool onlyAgain)
{
    if (!linkUp) {
        // The request went down with the link.
        if (m_awaited) {
            std::erase_if(m_asked, [&](const Id& asked) { return Same(asked, m_awaited->id); });
            m_queued.push_front(m_awaited->id);
            m_awaited.reset();
            m_askAgain = true;
        }
        return std::nullopt;
    }
    // With a request made at 1000, a call at 31000 still waits and one at 31001 gives up. The id
    // stays in m_asked, which is how Arrived still accepts its late content.
    if (m_awaited && ticks - m_awaited->since > kWaitMilliseconds)
        m_awaited.reset();
    if (m_awaited || m_queued.empty() || (onlyAgain && !m_askAgain))
        return std::nullopt;
    const Id id = m_queued.front();
    m_queued.pop_front();
    m_askAgain = false;
    m_asked.push_back(id);
    m_awaited = Awaited{id, ticks};
    return id;
}

bool NoticeQueue::Arrived(const Id& id)
{
    m_awaited.reset();
    return std::erase_if(m_asked, [&](const Id& asked) { return Same(asked, id); }) > 0;
}

}  // namespace tt::strategy::desk
