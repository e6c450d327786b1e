#pragma once

// The published notices that wait to be shown, one asked for at a time.

#include "net/strategyfetch/api/StrategyMessages.h"
#include "trading/strategy/engine/api/StrategyRecords.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace tt::strategy::desk {

/// Each unread notice is asked for once, the next only when the last one's content has come or has been given up. A
/// notice counts as read once it is asked for, so a content that comes late is still shown, once.
class NoticeQueue {
public:
    using Id = strategyfetch::Rqt_stra_id;

    /// A content that has not come by then is given up, and the queue moves on.
    static constexpr std::int64_t kWaitMilliseconds = 30'000;

    /// Queues the unread notices that are neither queued nor asked for.
    void Take(std::span<const STRATEGYHEAD> notifications);
    /// The notice to ask for now, at `ticks` (`Clock::Ticks`), if any: none while a content is awaited, unless it has
    /// waited too long or the link that was to bring it has gone down.
    std::optional<Id> Next(std::int64_t ticks, bool linkUp);
    /// Whether a content that has come is to be shown: true once for each notice asked for, however late it comes.
    bool Arrived(const Id& id);

private:
    std::deque<Id> m_queued;
    std::vector<Id> m_asked;  ///< whose contents have not been shown
    std::optional<std::int64_t> m_waitingSince;
};

}  // namespace tt::strategy::desk
