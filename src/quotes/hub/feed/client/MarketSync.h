#pragma once

#include "frameworkapi/quoteengine/Codecs.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/Packet.h"

#include <map>

namespace tt::quotes {

class CVQNetFrameProcessor_HQClient;

/// The markets of a mask, in order.
std::vector<int> MarketsOf(std::uint32_t mask);

/// Hands received code tables to the engine and tells the other plug-ins. Call it without the feed's lock.
void ApplyMarketCodeTables(std::map<int, Level2CodeTable> tables);

/// Brings a connection's markets up to date: their settings, then their code tables, then the push of their quotes.
class MarketSync {
public:
    explicit MarketSync(CVQNetFrameProcessor_HQClient& client) : m_client(client) {}

    /// The markets that the server serves to this connection.
    std::uint32_t Served() const { return m_served; }
    void SetServed(std::uint32_t markets);
    /// Only these markets take their settings, tables and records from here: a relay's receive connection takes the
    /// others from their kept streams.
    void SetPlainMarkets(std::uint32_t markets) { m_plain = markets; }

    void RequestSystemSettings();
    bool IsSettingsReceived() const { return m_settingsReceived; }
    /// Asks for the code table of every market whose local one is not the server's; false when there is none.
    bool RequestStaleTables();
    /// From here on the connection takes the windows' requests.
    bool IsCodeTablesComplete() const { return m_tablesComplete; }
    void SetCodeTablesComplete() { m_tablesComplete = true; }

    /// Starts the push of all markets, in the form that their level has.
    void RequestQuotes(bool updatesOnly);
    /// Whether it was started: subscriptions mean nothing before.
    bool IsPushing() const { return m_pushing; }
    /// Level 0: asks for all of a market's records, or only for their changes.
    void RequestMarketRefresh(int market);
    void RequestMarketUpdate(int market);
    /// Marks the tables of these markets as stale, and reconnects if there was one. Window thread only.
    void ReloadMarkets(std::uint32_t markets);

    void OnSystemSettings(ByteView body);
    void OnCodeTableChunk(const feed::Packet& packet);
    void OnLevel2CodeTableChunk(ByteView body);
    /// The pushes of quote records, handed to the connection's worker to be decoded.
    void OnDynRecords(const feed::Packet& packet);
    void OnMarketStatistics(ByteView body);

private:
    /// A code table on its way.
    struct Download {
        Bytes packed;
        Level2CodeTable table;
        int attempts = 0;
    };

    std::uint32_t GrantedMarkets(const feed::SystemSettings& settings) const;
    void SetUpMarket(const feed::SystemSettings::Market& market);
    void RequestMarketSync(int market);
    void CompleteTable(int market, std::optional<Level2CodeTable> table);
    void OnReceiveStockCodeOver();

    CVQNetFrameProcessor_HQClient& m_client;
    std::uint32_t m_served = 0;
    std::uint32_t m_plain = ~0u;
    std::uint32_t m_stale = 0;
    bool m_settingsReceived = false;
    bool m_tablesComplete = false;
    bool m_pushing = false;
    std::map<int, Download> m_downloads;
    std::map<int, Level2CodeTable> m_tables;
};

}  // namespace tt::quotes
