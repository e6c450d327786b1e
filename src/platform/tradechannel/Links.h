#pragma once

#include "frameworkapi/tradechannel/Broker.h"
#include "frameworkapi/tradechannel/TradeChannel.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tt::platform {

/// The links to one broker: it numbers them, passes requests on, and hands answers and pushes to windows.
///
/// Everything reaches the windows through the window thread's queue, in the order in which the broker said it.
/// The broker is never called under this object's lock, because it calls back under its own.
class Links final : public IBrokerListener, public std::enable_shared_from_this<Links> {
public:
    explicit Links(std::shared_ptr<IBroker> broker);
    ~Links();

    const IBroker& Broker() const { return *m_broker; }

    /// Gives the new link; -1 when the account is unknown, refused or already logged in.
    int Login(const TRADELINKINFO& settings);
    /// Logs in the first account of these types that has no link.
    int LoginAny(int typeMask);
    void Disconnect(int link);
    /// Forgets a link with all that it holds.
    void Release(int link);

    LinkStatus Status(int link) const;
    std::optional<TRADELINKINFO> Settings(int link) const;
    BrokerSession Session(int link) const;
    std::vector<struExchangeOrderInfo> Reports(int link) const;

    void Register(const TRADEREGINFO& registration);
    bool Send(const tagREQ_HEAD& head, const void* records);
    /// The latest answer to a query; of an order, the one whose message is being handled. Null for none.
    std::shared_ptr<const BrokerAnswer> Answer(int link, QueryId id) const;

    void OnAccountChanged(std::string_view account) override;
    void OnConnection(std::string_view account, bool up) override;

private:
    using SharedAnswer = std::shared_ptr<const BrokerAnswer>;

    struct Link {
        TRADELINKINFO settings;
        int type = 0;
        LinkStatus status = LINK_STATUS_LOGGED_IN;
        bool pushDue = false;
        std::map<QueryId, SharedAnswer> answers;
    };

    struct Listener {
        std::uint32_t window = 0;
        std::uint32_t statusMessage = 0;
        std::uint32_t pushMessage = 0;
    };

    template <class Action>
    void Later(Action action);
    /// The fund account of a link; empty for an unknown one.
    std::string AccountOf(int link) const;
    /// Under the lock; 0 for none.
    int LinkOf(std::string_view account) const;
    /// Gives what was held before; nothing when the link has gone.
    std::optional<SharedAnswer> Hold(int link, QueryId id, SharedAnswer answer);
    void Deliver(const tagREQ_HEAD& request, SharedAnswer answer);
    void AskForPushes(int link);
    void Push(int link, unsigned function, SharedAnswer answer);
    std::vector<Listener> Listeners();

    const std::shared_ptr<IBroker> m_broker;
    mutable std::mutex m_mutex;
    std::map<int, Link> m_links;
    int m_lastLink = 0;
    std::vector<Listener> m_listeners;
};

}  // namespace tt::platform
