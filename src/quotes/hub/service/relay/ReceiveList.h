#pragma once

// The relay's receive connections, "动态行情接收": the upstream servers that it takes its quotes from, kept in
// "HqReceive.set" of the user's folder. Only one of them runs at a time; when it gives up, the next one takes over.

#include "base/FixedText.h"
#include "quotes/hub/feed/relay/ReceiveService.h"
#include "quotes/hub/feed/servers/ServerRecords.h"
#include "quotes/hub/service/relay/ConnectionProxy.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tt::quotes {

/// One connection as the settings file keeps it, field by field.
struct StoredConnection {
    LoginMode loginMode = LoginMode::Automatic;
    std::int32_t startAtTime = 1, startTime = 84000, stopAtTime = 1, stopTime = 170000;
    std::array<std::int32_t, 3> unused{1, 150500, 1};  ///< kept as they are
    std::int32_t alwaysReconnect = 1, bell = 1, isolated = 0;
    std::uint32_t markets = 0x8F;
    FixedText<64> name{"动态行情服务"};
    FixedText<32> address{"192.168.0.1"};
    std::int32_t port = 702;
    FixedText<32> user;
    /// Never the password itself: a mark and the digest that logins carry, or nothing.
    std::array<std::uint8_t, 32> password{};
    StoredProxy proxy;
    std::int32_t retries = 9999, nextServerAfterRetries = 1;
    std::int32_t resumeFromNow = 0, resumeKilobytes = 1024;
    std::int32_t reconnectWhenSilent = 0, silenceLimit = 10;
    /// The proxy's password for this run, which no file keeps.
    std::string proxyPassword = {};

    /// Keeps the digest of a password that the user typed; an empty one keeps what is there.
    void SetPassword(std::string_view typed);
    /// A file of an older build may hold the password in clear: from now on only its digest is kept. One that holds
    /// the proxy's password in clear: it is kept for this run only.
    void ProtectPassword();
    bool HasPassword() const;
    /// The digest that the login carries. A file of an older build may hold a password in clear: its digest.
    std::string PasswordDigest() const;
    /// What the connection runs with; `etfMarkets` are those whose ETF lists it fetches besides its own markets'.
    ReceiveSettings Settings(std::uint32_t etfMarkets = 0) const;

private:
    void KeepDigest(std::string_view digest);
};

/// The connections of a settings file, with no password in clear; none when it cannot be read.
std::vector<StoredConnection> ReadConnections(std::string_view fileName);
bool SaveConnections(std::string_view fileName, std::vector<StoredConnection> connections);

/// A connection of the list: what is kept of it, and its link.
struct ReceiveConnection {
    explicit ReceiveConnection(StoredConnection settings)
        : stored(std::move(settings)), service(std::make_unique<CVQHqReceiveService>(stored.Settings()))
    {
    }

    StoredConnection stored;
    bool automatic = true;  ///< "自动状态": the supervision may start it
    std::unique_ptr<CVQHqReceiveService> service;
};

class ReceiveList {
public:
    static constexpr std::size_t kMostConnections = 128;

    /// The file of the user's document.
    static std::string FileName();
    /// Replaces the connections with those of the file; none when it cannot be read.
    void Read(std::string_view fileName = FileName());
    /// Hands the file to the writer behind the window; a failure is reported.
    bool Save(std::string_view fileName = FileName()) const;

    const std::vector<std::unique_ptr<ReceiveConnection>>& Connections() const { return m_connections; }
    ReceiveConnection* At(std::size_t index) const
    {
        return index < m_connections.size() ? m_connections[index].get() : nullptr;
    }
    std::size_t Current() const { return m_current; }
    /// The markets whose ETF lists every connection fetches, from its next start.
    void SetEtfMarkets(std::uint32_t markets);

    /// One second of supervision: the current connection runs its check, and one that gives up hands over to the next
    /// that may start on its own. Whether the relay is connected upstream, when that has changed.
    std::optional<bool> Supervise();

    /// "启动": the connection becomes the current one and connects.
    void Start(std::size_t index);
    /// "停止": it is set to be started by hand, and stops.
    void Stop(std::size_t index);
    void StopAll();
    /// Its settings change; a running link keeps the old ones until it is started again.
    void Change(std::size_t index, const StoredConnection& settings);
    bool Add(const StoredConnection& settings);
    void Remove(std::size_t index);
    /// The index of the connection that has a link now, if any.
    std::optional<std::size_t> Running() const;

private:
    /// Whether the supervision may start the connection on its own.
    bool StartsOnItsOwn(std::size_t index) const;
    /// From `from` on, the first connection that starts on its own, past the end from the first.
    std::size_t NextOnItsOwn(std::size_t from) const;

    std::vector<std::unique_ptr<ReceiveConnection>> m_connections;
    std::size_t m_current = 0;
    std::uint32_t m_etfMarkets = 0;
    bool m_reported = true;  ///< the upstream link as last told
};

}  // namespace tt::quotes
