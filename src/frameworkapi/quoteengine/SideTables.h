// What the feed delivers beside the quotes, kept in memory for the windows that show it.
#pragma once

#include "base/Export.h"
#include "base/Paths.h"
#include "frameworkapi/quoteengine/HongKong.h"
#include "frameworkapi/quoteengine/Level2Statistics.h"

#include <map>
#include <mutex>

namespace tt {

/// Hong Kong tables, Level-2 rankings, index components and server streams. Safe on any thread; readers get copies.
class TT_API SideTables {
public:
    explicit SideTables(Path root);

    /// Reads "basedata\HKBroker.dbf": seat code and name in its first two fields.
    void LoadBrokerTable();
    std::vector<HKBroker> GetHKBrokerTable() const;
    /// Grows with each load.
    int GetHKBrokerUpdates() const;
    /// Nothing for an unknown seat.
    std::optional<std::string> GetHKBrokerName(std::string_view code) const;

    /// Replaces the index of brokers in queues; the versions of their details are kept.
    void _PutHKBrokerIndex(std::span<const VQHQHKBrokerDebug_Index> brokers);
    /// The index, busiest broker first, and a stamp that moves with each change.
    std::vector<VQHQHKBrokerDebug_Index> GetHKBrokerHot(int* stamp = nullptr) const;
    std::optional<VQHQHKBrokerDebug_Index> GetHKBrokerIndex(int broker) const;
    /// The queues of one broker.
    void _PutHKBrokerDebugInfo(int broker, int version, std::span<const VQHQHKBrokerDebug_Packet> queues);
    std::vector<VQHQHKBrokerDebug_Packet> GetHKBrokerDebugInfo(int broker) const;

    /// Sets which pages exist; those already held keep their text.
    void _PutHKPageTextIndex(std::span<const std::int16_t> pages);
    /// Replaces a page that the index names.
    void _PutHKPageText(const VQHQHKPageText_Packet& page);
    std::vector<VQHQHKPageText_Packet> GetHKPageTextIndex() const;
    std::optional<VQHQHKPageText_Packet> GetHKPageText(int page) const;

    /// Sets side 0 or 1 of a series' strike.
    void SetHKOptionsData(const VQHQHKOptions_Packet& option, int side);
    std::vector<VQHQHKOptions_Packet> GetHKOptionsData() const;

    /// Reads "basedata\AHList.ini": section "AH" with lines such as SH600028=HK00386, and "Rate" of section "Set".
    AHCodeTable ReadAHCodeTable() const;

    /// The latest ranking under its head; an empty one when none came.
    void SetLevel2Ranking(Level2Ranking ranking);
    Level2Ranking GetLevel2Ranking(const KrvLevel2DynStatData_Head& head) const;
    /// All rankings of a market in one block for a snapshot answer, and back.
    Bytes CompressSnapshotMarketStaticsData(int market) const;
    bool DecompressSnapshotMarketStaticsData(ByteView bytes);

    /// The members of an index, by its market and code ("SH000300").
    void SetLevel2_CSIIndexComponent(std::string_view index,
                                     std::span<const KrvDynamicData_CSIIndexComponent_Stock> members);
    std::vector<KrvDynamicData_CSIIndexComponent_Stock> GetLevel2_CSIIndexComponent(std::string_view index) const;

    /// Begins a market's kept server stream anew, behind its code table.
    void InitilizeServerDataSave(int market, ByteView codeTable);
    /// Adds bytes at a stream position. False when the stream was not begun or they would leave a gap.
    bool WriteLevel2DataSaveToBuffer(int market, int position, ByteView bytes);
    std::optional<KrvLevel2SaveData_Head> GetLevel2SaveDataHead(int market) const;
    /// Up to `length` bytes from an offset that counts the code table too.
    Bytes GetLevel2SaveData(int market, int offset, int length) const;

private:
    struct BrokerQueues {
        int version = 0;
        std::vector<VQHQHKBrokerDebug_Packet> queues;
    };
    struct ServerStream {
        std::size_t baseOffset = 0;
        Bytes bytes;
    };

    Path m_root;
    mutable std::mutex m_mutex;
    std::vector<HKBroker> m_brokers;
    int m_brokerUpdates = 0;
    std::vector<VQHQHKBrokerDebug_Index> m_brokerIndex;
    int m_brokerStamp = 0;
    std::map<int, BrokerQueues> m_brokerQueues;
    std::vector<VQHQHKPageText_Packet> m_pages;
    std::vector<VQHQHKOptions_Packet> m_options;
    std::map<KrvLevel2DynStatData_Head, Level2Ranking> m_rankings;
    std::map<std::string, std::vector<KrvDynamicData_CSIIndexComponent_Stock>, std::less<>> m_components;
    std::map<int, ServerStream> m_serverStreams;
};

}  // namespace tt
