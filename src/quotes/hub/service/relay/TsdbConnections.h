#pragma once

// The relay's connections to time-series (TSDB) servers, "TSDB服务器连接": up to eight, kept in "connection2.set" of
// the user's folder. Each logs in with its account as a user of the time-series service, and then takes quotes.

#include "base/FixedText.h"
#include "quotes/hub/feed/servers/ServerEntry.h"
#include "quotes/hub/service/relay/ConnectionProxy.h"

#include <memory>
#include <vector>

namespace tt::quotes {

#pragma pack(push, 1)
/// One connection as the file keeps it.
struct TsdbConnectionRecord {
    /// In the password's place: that the connection has one. The login carries the password as it is, so the file
    /// cannot keep even a digest of it: it is asked for once a run.
    static constexpr std::uint8_t kPasswordMark = 1;

    FixedText<48> description;
    FixedText<16> account;
    std::array<std::uint8_t, 16> password{};
    FixedText<48> address;
    std::int32_t port = 0;
    StoredProxy proxy;
    std::uint8_t reserved[16] = {};

    bool HasPassword() const { return password[0] != 0; }
    /// Whether the list shows it: an account, a password and a server.
    bool IsComplete() const { return !account.empty() && HasPassword() && !address.empty(); }
};
#pragma pack(pop)
static_assert(sizeof(TsdbConnectionRecord) == 304 && offsetof(TsdbConnectionRecord, port) == 128 &&
              offsetof(TsdbConnectionRecord, proxy) == 132);

/// A connection of the list: what the file keeps, the password typed in this run, and its link.
struct TsdbConnection {
    explicit TsdbConnection(const TsdbConnectionRecord& kept);

    TsdbConnectionRecord record;
    std::string password;       ///< empty until it is typed; never written
    std::string proxyPassword;  ///< likewise
    CVQHqServerEntry entry;
    std::uint64_t sent = 0, received = 0;  ///< the totals of the last second
    std::int64_t sentRate = 0, receivedRate = 0;
};

class TsdbConnections {
public:
    static constexpr std::size_t kMostConnections = 8;

    /// The file of the user's document.
    static std::string FileName();
    /// Takes the complete records of the file; none when it cannot be read. A password that an older file holds in
    /// clear is taken for this run, and the file no longer holds it once it is written.
    void Read(std::string_view fileName = FileName());
    /// Writes all eight records, those not in use empty, behind the window; a failure is logged.
    bool Save(std::string_view fileName = FileName()) const;

    const std::vector<std::unique_ptr<TsdbConnection>>& Connections() const { return m_connections; }
    TsdbConnection* At(std::size_t index) const
    {
        return index < m_connections.size() ? m_connections[index].get() : nullptr;
    }
    /// The passwords typed for a connection and its proxy in this run.
    struct Typed {
        std::string_view password, proxyPassword = {};
    };
    /// False when all eight are in use or the record is not complete.
    bool Add(const TsdbConnectionRecord& record, Typed typed);
    /// An empty password keeps the one of this run.
    void Change(std::size_t index, const TsdbConnectionRecord& record, Typed typed);
    /// The record of that connection as the file keeps it; null for none.
    const TsdbConnectionRecord* Record(int index) const;
    /// Whether that connection is connected: 1, 0, or -1 when there is none.
    int IsConnected(int index) const;
    void Remove(std::size_t index);
    /// Connects it; false while its password has not been typed in this run.
    bool Connect(std::size_t index);
    void Disconnect(std::size_t index);
    /// One second: every connection runs its check and counts its traffic.
    void Supervise();

private:
    std::vector<std::unique_ptr<TsdbConnection>> m_connections;
};

}  // namespace tt::quotes
