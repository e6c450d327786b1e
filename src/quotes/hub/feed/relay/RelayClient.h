#pragma once

#include "frameworkapi/ui/Application.h"
#include "quotes/feedwire/api/StatusLine.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/feed/relay/ServerStreams.h"

namespace tt::quotes {

/// How a relay takes its quotes from an upstream server. Times are hhmmss.
struct ReceiveSettings {
    NetAddress server{"192.168.0.1", 702, "动态行情服务"};
    std::string user = {};
    std::string password = {};
    /// The password's digest, which logins carry, for settings that keep no password; the password's own when empty.
    std::string passwordDigest = {};
    std::uint32_t markets = 0x8F;  ///< the first four and the commodity futures
    std::uint32_t etfMarkets = 0;  ///< those whose ETF lists are fetched although their quotes are not
    feed::SaveState::Snapshot snapshot = feed::SaveState::Never;
    int snapshotKilobytes = 1024;
    int silenceSeconds = 0;  ///< reconnects after so long without data; below 3 never
    bool keepsAlive = false;
    bool autoStart = true;
    int startTime = 84000;
    std::optional<int> stopTime = 170000;
    bool reconnects = true;
    std::optional<int> failureLimit = 9999;

    std::string PasswordDigest() const;
    /// Whether the time of day lies after its start and, when it has one, not after its stop.
    bool IsInItsHours() const;
};

/// A relay's link to its upstream server. Either it logs in there, or the other end registers with it; from then on
/// it looks after itself.
class RelayClient : public HQClient {
public:
    RelayClient(FeedOwner* owner, ReceiveSettings settings);

    const ReceiveSettings& Settings() const { return m_settings; }
    void SendReceiveLogin();
    /// The server's count of connections, and the markets with their levels: "[3/9] SZ2;SH2;".
    std::string GetSummary() const;
    /// What the server calls the user, once it has let the user in; empty before.
    std::string UserName() const;
    /// The whole seconds since the server last sent anything, while the settings watch for silence; else 0.
    int SilentSeconds() const;
    /// Shows a line about this link on the home page, once the lock is free.
    void PostStatusLine(std::string text, int kind = feed::FeedLine) const;

protected:
    void Dispatch(const feed::Packet& packet) override;

private:
    void OnReceiveLoginAnswer(ByteView body);
    void OnRelayRegistration(const feed::Packet& packet);
    void OnLevel2SaveRegistration(const feed::Packet& packet);
    /// Takes these markets from their kept streams and, when given, these others as a terminal takes them.
    void StartUpkeep(std::uint32_t streamMarkets, std::optional<std::uint32_t> plainMarkets = {});
    void OnTimerCheck();
    void FollowRegisteredRelay();
    void FollowPlainMarkets();
    void SendStartPageData();

    ReceiveSettings m_settings;
    std::optional<feed::VQTELEPACKET_HQRESOURCE_LOGIN> m_record;
    bool m_saves = false;
    bool m_registered = false;
    bool m_wantsPush = false;
    bool m_marketsChecked = false;
    bool m_takesPlain = false;
    std::uint32_t m_granted = 0;  ///< by a receive login
    std::atomic<std::int64_t> m_lastReceipt = 0;
    int m_checks = 0;
    ServerStreams m_streams{*this};
    Timer m_timer;
};

}  // namespace tt::quotes
