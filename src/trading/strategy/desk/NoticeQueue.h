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
/// notice counts as read once it is asked for, so a content that comes late is still shown, once. Nothing is asked for
/// while the link is down: the server would never hear of it, and the notice, read by then, would never come again.
/// New notices are asked for while the desk is shown; one whose request went down with the link is asked for again
/// whether it is shown or not, since the server has marked it read and would not push it again.
class NoticeQueue {
public:
    using Id = strategyfetch::Rqt_stra_id;

    /// A content that has not come by then is given up, and the queue moves on.
    static constexpr std::int64_t kWaitMilliseconds = 30'000;

    /// Queues the unread notices that are neither queued nor asked for.
    void Take(std::span<const STRATEGYHEAD> notifications);
    /// The notice to ask for now, at `ticks` (`Clock::Ticks`), if any: none while the link is down, nor while a content
    /// is awaited, unless it has waited too long. A notice whose content was awaited when the link went down is asked
    /// for again, first, once the link is up.
    std::optional<Id> Next(std::int64_t ticks, bool linkUp);
    /// What `Next` gives while the desk is hidden: the link is followed, and only a notice whose request went down with
    /// it is asked for again.
    std::optional<Id> Resume(std::int64_t ticks, bool linkUp);
    /// Whether a content that has come is to be shown: true once for each notice asked for, however late it comes. One
    /// that is to be asked for again waits for the answer to that.
    bool Arrived(const Id& id);

private:
    struct Awaited {
        Id id;
        std::int64_t since = 0;
    };

    std::optional<Id> Ask(std::int64_t ticks, bool linkUp, bool onlyAgain);

    std::deque<Id> m_queued;
    std::vector<Id> m_asked;  ///< whose contents have not been shown
    std::optional<Awaited> m_awaited;
    bool m_askAgain = false;  ///< the first queued one went down with the link
};

}  // namespace tt::strategy::desk
