#pragma once

#include "quotes/hub/api/Markets.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/feed/client/StoreQueue.h"
#include "quotes/hub/feed/servers/ServerList.h"
#include "quotes/hub/feed/status/FeedJobs.h"
#include "quotes/hub/feed/status/WndHQStatus.h"
#include "quotes/hub/service/ServicePart.h"

#include <mutex>

namespace tt::quotes {

/// The feed's share of the data service: the quote servers, the connections to them, and the commands that those
/// carry out.
class FeedService : public ServicePart {
public:
    static constexpr std::size_t kMostConnections = 4;

    FeedService();
    ~FeedService() override;

    /// The user's quote servers; null while no user is logged in, and under LAN receive.
    ServerList* GetServerList() const { return m_servers.get(); }
    /// Whether any server has accepted the login.
    bool IsConnected() const;
    /// Whether the quotes come in: none while a server has turned the user away, or since the link was lost, until a
    /// server lets the user in again. Each market's own is the engine's (`UpdateStandings`).
    FeedStanding Standing() const;
    /// Tells the engine which markets' quotes are live, as the connections and their servers stand now.
    void UpdateStandings();
    /// The connections that take requests. Hold `LockFeed()` while using them.
    std::vector<HQClient*> ReadyClients() const;
    /// The bytes of all connections since the last login.
    Traffic& GetTraffic() { return m_traffic; }
    /// Where the connections store the history that they receive.
    StoreQueue& Stores() { return m_stores; }
    /// The icon of the connections; null without a main frame.
    CVQWndHQStatus* GetStatusWindow() const { return m_status.get(); }
    void ShowStatusWindow(bool show);

    // What the connections report.

    void OnHqClientStart(HQClient& client);
    /// False for a client that had not started.
    bool OnHqClientClose(const HQClient& client, CloseReason reason);
    void OnReceiveStockCodeOver(std::uint32_t markets);
    /// A server turned the user away.
    void OnTurnedAway();
    void ShowServerNotice(const feed::ServerNotice& notice, std::string text,
                          std::weak_ptr<CVQNetFrameProcessor> source);
    /// The Hong Kong services that the Hong Kong server granted at its last login: a relay grants them to the Hong
    /// Kong connections of its terminals in turn. Any thread.
    std::vector<feed::ServiceItem> HongKongServices() const;
    void KeepHongKongServices(std::vector<feed::ServiceItem> services);
    /// Grows with each change of them.
    int HongKongServicesVersion() const { return m_servicesVersion; }

    void AddCommands(CommandTable& commands) override;
    void OnCreate() override;
    void OnVQKrvServerSet(const CKrvNode* loginAnswer) override;
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;

private:
    std::vector<HQClient*> m_clients;
    /// A server has let the user in since the user's document opened.
    bool m_hadLink = false;
    bool m_turnedAway = false;  ///< by a server, since a connection last started
    Traffic m_traffic;
    std::vector<VQTELEPACKET_HQSERVER> m_offered;
    mutable std::mutex m_servicesMutex;
    std::vector<feed::ServiceItem> m_hongKongServices;
    std::atomic<int> m_servicesVersion = 0;
    FeedJobs m_jobs;
    OwnedWnd<CVQWndHQStatus> m_status;
    std::unique_ptr<ServerList> m_servers;
    /// Last, so that it stores what it was given before the rest of the feed goes.
    StoreQueue m_stores;
};

/// The one feed of the process.
FeedService& Feed();

/// Adds the commands that go to the connections.
void AddRequestCommands(CommandTable& commands);

}  // namespace tt::quotes
