#pragma once

// The records of a snapshot answer (TELEPACKET_DYN_DATA), each the whole state of one security.

#include "frameworkapi/quoteengine/TradeData.h"

namespace tt::feed {

/// One record. That of index 0 holds the market's rankings, which have gone straight to the engine.
struct SnapshotRecord {
    std::size_t length = 0;
    int index = 0;
    KrvDynamicData_Packet record;
    /// The queues of five levels, in a market that keeps them so; QueueLevels() reads them.
    KrvDynamicData_AB200data deepQueues;
};

/// The record of the security at that index, with its queues of five levels where the market keeps them so; empty
/// when it does not fit a record.
TT_API Bytes EncodeSnapshotRecord(int index, const KrvDynamicData_Packet& record,
                                  const KrvDynamicData_AB200data* deepQueues = nullptr);
/// A market's rankings, as the engine compresses them for a snapshot, in records of index 0 of at most `longest`
/// bytes each, a ranking never split; one that cannot fit a record alone is left out.
TT_API std::vector<Bytes> EncodeStatisticsRecords(ByteView statistics, std::size_t longest);
/// Reads the record at the start of `bytes`. Nothing when it is damaged or runs past them.
TT_API std::optional<SnapshotRecord> DecodeSnapshotRecord(CVQTradeData& engine, int market, ByteView bytes);

}  // namespace tt::feed
