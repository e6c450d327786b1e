#pragma once

// Market pushes that clients share. Clients whose pushes have the same form and who hold the same of every pushed
// security are sent the same bytes: a group encodes what changed once, from one memory of what its clients hold, and
// hands the bytes to each of them as they are.

#include "quotes/feedwire/api/Packet.h"
#include "quotes/feedwire/api/SendCache.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tt::feed {

/// What decides the bytes of a client's pushes, apart from what the client holds.
struct PushForm {
    VQTELEPACKET_HEAD request;                  ///< its id, channel and argument go back in every answer
    std::uint32_t markets = 0;                  ///< those pushed
    std::array<unsigned, kMarketCount> send{};  ///< what CompressStockData() sends of each market
    int version = 0;                            ///< of the login answer, like the form of positions
    PositionForm positions = PositionForm::Plain;
    std::optional<MinuteOptions> periods;  ///< those of the client's last restart, if any

    bool operator==(const PushForm& other) const;
};

class TT_API SharedPushes {
public:
    /// Hands the bytes of one or more answers to a client's link; false once the client is too far behind to be
    /// given more. Every member of the group is handed the same bytes.
    using Deliver = std::function<bool(const std::shared_ptr<const Bytes>& answers)>;
    class Member;

    explicit SharedPushes(const CVQTradeData& engine);
    ~SharedPushes();
    SharedPushes(const SharedPushes&) = delete;
    SharedPushes& operator=(const SharedPushes&) = delete;

    /// Under the engine's lock, once the client's own push of `positions` has sent everything up to `changes`: from
    /// now on it is sent the pushes of the group of its form, when it holds what that group's clients hold. A form
    /// that has no group yet starts one with what this client holds. Null when the client differs from its group.
    std::shared_ptr<Member> Join(const PushForm& form, const CVQSendCache& held,
                                 std::span<const StockPosition> positions, int changes, Deliver deliver);
    /// Under the engine's lock: each group encodes what changed since it last did, once, and hands the bytes to its
    /// members.
    void Publish(int changes);
    std::size_t Groups() const;

private:
    struct Group;
    void Bring(Group& group, int changes);

    const CVQTradeData& m_engine;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Group>> m_groups;
};

/// A client's place in its group, which it leaves when this goes. It must not outlive the SharedPushes.
class TT_API SharedPushes::Member {
public:
    Member(SharedPushes& owner, Group& group, Deliver deliver)
        : m_owner(owner), m_group(&group), m_deliver(std::move(deliver))
    {
    }
    ~Member();
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    /// The client fell behind and was given no more: what it holds is what the group held when it was dropped.
    bool Dropped() const { return m_dropped; }

private:
    friend class SharedPushes;

    SharedPushes& m_owner;
    Group* m_group;  ///< null once dropped; guarded by the owner's mutex
    Deliver m_deliver;
    std::atomic<bool> m_dropped = false;
};

}  // namespace tt::feed
