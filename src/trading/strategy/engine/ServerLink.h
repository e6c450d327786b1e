#pragma once

// The link to the strategy server, with its reconnection: a failed or lost connection is tried again after a wait
// that doubles from 1 s to 60 s, alternating main and backup servers every five tries, and a refused login stops
// the tries until the address changes. The tries run on a worker, never inside the link's own callbacks.

#include "net/strategyfetch/api/StrategyFetcher.h"
#include "trading/strategy/engine/Rules.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tt::strategy {

/// Where to connect and how to log in, asked again before every try.
struct ServerAddress {
    std::string host, backupHost;
    unsigned port = 0, backupPort = 0;
    strategyfetch::Rqt_sps_login_req login;
};

/// What the link tells its owner; all may run on the link's threads.
struct ServerLinkEvents {
    std::function<void(std::string_view kinds)> pushed;
    std::function<void(std::span<const strategyfetch::Rqt_stra_id>)> downloaded;
    std::function<void()> loggedIn;
    std::function<void(LinkState)> stateChanged;
};

class PublishStrategyInfo;

class ServerLink {
public:
    ServerLink(std::function<std::optional<ServerAddress>()> address, ServerLinkEvents events);
    ~ServerLink();

    /// Ends the tries and the processor's callbacks: none runs once it returns, and the owner may then let go of
    /// what the events use. The destructor ends them too.
    void Close();

    /// Tries now; later tries follow by themselves.
    void Connect();
    /// Leaves the link and tries the addresses now held, from the shortest wait: a new address takes effect.
    void Reconnect();
    LinkState State() const;
    /// The processor, for downloads and reports; null after the end.
    PublishStrategyInfo* Fetcher() const { return m_fetcher; }
    /// The number of connection tries so far.
    int Attempts() const;

    // From the processor.
    void OnConnected(bool ok);
    void OnDisconnected();
    void OnLoginAnswer(bool accepted);

private:
    void Run(std::stop_token stop);
    void ScheduleRetry();

    std::function<std::optional<ServerAddress>()> m_address;
    ServerLinkEvents m_events;
    PublishStrategyInfo* m_fetcher = nullptr;

    mutable std::mutex m_lock;
    std::condition_variable_any m_wake;
    ReconnectBackoff m_backoff;
    std::optional<std::chrono::steady_clock::time_point> m_due;
    LinkState m_state = LINK_LOST;
    int m_attempts = 0, m_switches = 0, m_tries = 0;
    bool m_leaving = false;
    std::jthread m_worker;
};

/// The strategy server's client, telling its link of every answer.
class PublishStrategyInfo : public strategyfetch::CStrategyFetcher {
public:
    void Attach(ServerLink* link, const ServerLinkEvents* events);
    /// Tells the link of nothing more, and waits for a callback that is telling it now, unless called from inside
    /// one: the link may go once it returns.
    void Detach();

protected:
    void OnConnected(bool ok) override;
    void OnDisconnected() override;
    void OnLoginRes(const strategyfetch::Rqt_sps_login_res& answer) override;
    void OnUpdateStraInfo(std::string_view kinds) override;
    void OnDownloadCompleted(std::span<const strategyfetch::Rqt_stra_id> ids) override;

private:
    /// Runs the callback with the link and its events unless the link has gone; the link is kept until it is done.
    template <class Callback>
    void WithLink(Callback&& callback);

    std::mutex m_ownerLock;  ///< over the owner and the threads that run its callbacks
    std::condition_variable m_ownerFree;
    ServerLink* m_link = nullptr;
    const ServerLinkEvents* m_events = nullptr;
    std::vector<std::thread::id> m_runners;
};

}  // namespace tt::strategy
