#pragma once

#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/feedwire/api/Positions.h"
#include "quotes/feedwire/api/StockMessages.h"

#include <functional>

namespace tt::feed {

/// Turns the Level-2 blocks of one connection back into the engine's records. A block carries only what changed since
/// the last one, so make a new decoder whenever the server is told to start afresh.
///
/// Each Decode...() takes the bytes from the start of a block on and returns how many it used: 0 for a block that is
/// damaged or not meant for a known security.
class TT_API CVQLevel2Decoder {
public:
    /// The next block of each security of these markets is taken as complete. `version` is the login answer's.
    CVQLevel2Decoder(CVQTradeData& engine, std::uint32_t markets, int version);

    /// The periods that the server was given with TELEPACKET_LEVEL2_RESYNC.
    void SetPeriods(const MinuteOptions& periods) { m_periods = periods; }

    /// Lets others have the engine's lock, which a long decoding holds once, now and then; false when it is to stop.
    using Turn = std::function<bool(std::unique_lock<std::recursive_mutex>& lock)>;

    /// The body of a TELEPACKET_MARKET_STATISTICS answer. Returns the number of blocks taken. With a `turn`, that is
    /// asked before the first block and every few after it.
    int DecodePush(ByteView body, const Turn& turn = {});
    /// Applies the blocks and the stream piece of an answer about one security, and returns its head. Nothing when it
    /// is malformed or the security unknown. The head's piece is all zero when there was none or it left a gap.
    std::optional<Level2StockAnswer> DecodeStockAnswer(ByteView body);
    std::optional<MinutesAnswer> DecodeMinutesAnswer(ByteView body);

    /// A quote record, a market's summary, or one of a security's secondary blocks.
    std::size_t DecodeRecordBlock(ByteView block, PositionForm form);
    /// The queues at the best prices, and those of five levels.
    std::size_t DecodeAB50Block(ByteView block, PositionForm form);
    std::size_t DecodeAB200Block(ByteView block, PositionForm form);
    /// The latest steps and trades; `block` is exactly the block.
    std::size_t DecodeLastSteps(StockPosition position, ByteView block);
    std::size_t DecodeLastMatches(StockPosition position, ByteView block);
    /// Hong Kong: a security's warrants, and its broker queue.
    std::size_t DecodeLinkedCodes(StockPosition position, ByteView block);
    std::size_t DecodeBrokerQueue(StockPosition position, ByteView block);
    /// The body of a TELEPACKET_LEVEL2_STATISTICS answer. False when it is damaged or about a market not served.
    bool DecodeDynStatistics(ByteView body);

private:
    /// A market's records as the engine gave them, which stand while its lock is held without a turn between.
    struct MarketRecords {
        int market = -1;
        std::span<const KrvDynamicData_Packet> records;
    };

    const KrvDynamicData_Packet* FindRecord(StockPosition position, int leastLevel = 1) const;
    /// DecodeRecordBlock() with the engine locked, as for each block of a push, whose market's records are looked up
    /// only where they are not `known` already.
    std::size_t DecodeLockedRecordBlock(ByteView block, PositionForm form, MarketRecords& known);
    void DecodeQuote(ByteReader& in, unsigned kind, StockPosition position, const KrvDynamicData_Packet& live);
    void DecodeSecondary(ByteReader& in, unsigned kind, StockPosition position, KrvDynamicData_Packet& live);
    void DecodeBlocks(StockPosition position, ByteView blocks, const BlockLengths& lengths, std::int32_t deepBookLength,
                      PositionForm form);
    template <class Answer>
    std::optional<Answer> DecodeAnswer(ByteView body);

    CVQTradeData& m_engine;
    std::uint32_t m_markets;
    int m_version;
    MinuteOptions m_periods;
    KrvDynamicData_Packet m_working;
};

/// Rebuilds a market from the code table of a saved Level-2 day, which also clears what the market held.
TT_API void RestoreLevel2DataHead(CVQTradeData& engine, int market, const Level2CodeTable& table);

}  // namespace tt::feed
