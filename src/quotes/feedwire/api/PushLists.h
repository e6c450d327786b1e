#pragma once

// What a client tells its server that it shows, so that the server pushes those stocks first, or only them: the
// session's subscription lists and the count of the client's windows that show each stock. None of it is answered;
// a list replaces the session's earlier list with the same key.

#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/SystemAlarms.h"

#include <optional>
#include <ranges>
#include <vector>

namespace tt::feed {

/// Stocks as positions, with a bit for the market of each.
struct StockList {
    ListKey key{};  ///< the first 32 bytes of the message
    std::vector<StockPosition> positions;
    std::uint32_t markets = 0;

    /// The positions that lie in one market.
    auto In(int market) const
    {
        return positions | std::views::filter([market](StockPosition p) { return MarketOf(p) == market; });
    }
};

/// A list whose stocks are pushed in turn, a piece at a time; it goes on in each market where it stopped.
struct RotatingList : StockList {
    std::array<std::size_t, kMarketCount> cursors{};
};

/// The settings of the system alarms that the server scans for on the client's behalf.
struct AlarmList {
    ListKey key{};                         ///< the first 32 bytes as sent, with the second-key word cleared
    std::vector<SysAlarmParameter> items;  ///< one per alarm kind
    /// When set, only the stocks of the stock list with this key are scanned.
    std::optional<ListKey> secondKey;

    /// A bit per security type, as kSysAlarmScanTypes numbers them.
    std::uint32_t ScanTypes() const { return key[offsetof(NamedListHead, securityTypes) / sizeof(std::uint32_t)]; }
};

/// The stocks whose whole records the server sends every so often, whatever changed.
struct PushList {
    static constexpr int kShortest = 10, kLongest = 60;

    std::vector<StockPosition> positions;
    int seconds = kLongest;
    std::array<std::size_t, kMarketCount> cursors{};
};

/// Entries named by their code and market, such as the holdings of an investment list.
struct CodeList {
    /// The room that every entry is kept in.
    static constexpr std::size_t kEntrySize = 52;
    struct Entry {
        std::array<std::uint8_t, kEntrySize> bytes{};
        StockPosition position = kNoPosition;  ///< of a code that the engine knows
    };

    ListKey key{};
    std::vector<Entry> entries;  ///< each as it came, in the room of the longest
};

class TT_API PushLists {
public:
    /// The most stocks in one list.
    static constexpr std::uint32_t kLongestList = 8191;
    /// The most alarm kinds in an alarm list.
    static constexpr std::uint32_t kMostAlarmItems = 15;
    /// The bytes of a price table's class key that name a stored list.
    static constexpr std::size_t kPageKeyBytes = 20;

    explicit PushLists(const CVQTradeData& engine) : m_engine(engine) {}
    PushLists(const PushLists&) = delete;
    PushLists& operator=(const PushLists&) = delete;

    /// Keeps the list that a message carries; false for a message that carries none. Every read stays inside the
    /// message's body.
    bool Take(const Packet& message, PositionForm form);
    /// Forgets every list and count of one market's stocks, or of all markets (-1), as after a market was reset.
    void ResetSubscriptions(int market = -1);

    // What the pushes read.

    const std::vector<StockList>& StockLists() const { return m_stockLists; }
    const std::vector<StockList>& WatchedLists() const { return m_watchedLists; }
    const std::vector<StockList>& PriorityLists() const { return m_priorityLists; }
    std::vector<RotatingList>& RotatingLists() { return m_rotatingLists; }
    const std::vector<AlarmList>& AlarmLists() const { return m_alarmLists; }
    const std::vector<CodeList>& CodeLists() const { return m_codeLists; }
    PushList& Pushed() { return m_pushList; }
    /// The value that a code-value list gave the stock, 0 for none.
    std::int8_t ValueOf(StockPosition position) const;
    /// Grows whenever a list or a count of shown stocks changes, so that a push sees what it must look at again.
    int Version() const { return m_version; }

    // How many of the client's watched lists and price-table pages show a stock.

    int Watchers(StockPosition position) const;
    void Watch(StockPosition position);
    void Unwatch(StockPosition position);

    /// The stocks of the stored list that a price table's class names: a stock list, else a code list (the entries
    /// whose codes the engine knows). Nothing when no list has that key.
    std::optional<std::vector<StockPosition>> FindListByKey(const VQTradeData_StockClassType& type) const;

private:
    /// A window's stocks; a watched list also counts its stocks as shown.
    void OnStockList(ByteView body, PositionForm form, bool watched);
    void OnAlarmList(ByteView body);
    void OnPriorityList(ByteView body, PositionForm form);
    void OnRotatingList(ByteView body, PositionForm form);
    void OnCodeValueList(ByteView body);
    void OnPushList(ByteView body, PositionForm form);
    void OnCodeList(ByteView body);
    /// The watch count of a stock, null for a position outside the counted ones.
    std::int16_t* CounterOf(StockPosition position);
    /// The list of a message whose positions follow its head, or nothing when its count only unsubscribes. A count
    /// above `mostPositions` is cut to it.
    std::optional<StockList> ReadStockList(ByteView body, PositionForm form, std::uint32_t mostPositions = ~0u) const;

    const CVQTradeData& m_engine;
    std::vector<StockList> m_stockLists, m_watchedLists, m_priorityLists;
    std::vector<RotatingList> m_rotatingLists;
    std::vector<AlarmList> m_alarmLists;
    std::vector<CodeList> m_codeLists;
    PushList m_pushList;
    std::array<std::vector<std::int8_t>, kMarketCount> m_values;
    std::array<std::vector<std::int16_t>, kMarketCount> m_watchers;
    int m_version = 0;
};

}  // namespace tt::feed
