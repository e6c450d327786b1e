#pragma once

#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/feedwire/api/Positions.h"
#include "quotes/feedwire/api/StockMessages.h"
#include "quotes/feedwire/api/SystemAlarms.h"

namespace tt::feed {

/// What CompressStockData() may send.
namespace Send {
enum : unsigned {
    Record = 0x01,
    InfoFields = 0x02,
    Book = 0x04,
    PeriodStatistics = 0x10,  ///< also lets the record go
    HistoryStatistics = 0x20,
    ExtendedValues = 0x40,
    StaticValues = 0x80,
    LevelCounts = 0x100,
    Sessions = 0x200,

    Usual = 0xFF,
};
}

struct SentStock;

/// A server's memory of what one client was last sent of each security, and the writers of the Level-2 blocks that
/// bring it up to date. Each writer appends to `out` and returns the number of bytes: 0 when there is nothing to send.
/// Use it on the thread that feeds the engine, or under the engine's lock.
class TT_API CVQSendCache {
public:
    /// `version` and `form` are those of the login answer.
    CVQSendCache(const CVQTradeData& engine, int version, PositionForm form);
    ~CVQSendCache();

    /// The client starts afresh with these periods: every security is sent whole again.
    void ResetSentMarkers(const MinuteOptions& periods);
    /// Whether the quote records and summaries that this client holds of the markets are those that `other`'s
    /// holds, with the same periods: from then on, the two are sent the same record blocks.
    bool SameRecords(const CVQSendCache& other, std::uint32_t markets) const;
    /// Takes over what `other`'s client holds of the markets' records.
    void CopyRecords(const CVQSendCache& other, std::uint32_t markets);
    /// The client is known to hold nothing of the markets' records: each is sent whole again.
    void ForgetRecords(std::uint32_t markets);
    /// The client asks for one stream from its start.
    void ResetStockKind(StockPosition position, StreamKind kind);
    /// For a client entitled to delayed Hong Kong quotes only: the state to send in place of the live one.
    void SetDelayedHongKong(std::shared_ptr<const DelayedMarket> market) { m_delayed = std::move(market); }
    /// For a relay: of each stream only the records that its own server sent are served. Those that it derived from
    /// the quotes while it waited are replaced when the server's come, and as each record is packed against the one
    /// before it, a client that held them would read every later record wrongly.
    void ServeReceivedStreamsOnly() { m_receivedOnly = true; }
    /// How far a stream is served, and the stream so far.
    StreamMark ServedMark(StreamKind kind, StockPosition position) const;
    PackedStream ServedStream(StreamKind kind, StockPosition position) const;

    /// The quote record when it changed; else the first secondary block that is due. Index 1 is the market's summary.
    std::size_t CompressStockData(StockPosition position, unsigned send, bool full, ByteWriter& out);
    /// The queues at the best prices, or those of five levels, when they moved.
    std::size_t EncodeOrderQueue(StockPosition position, bool full, ByteWriter& out);
    std::size_t EncodeAB200(StockPosition position, bool full, ByteWriter& out);
    /// The steps, or the trades, since the last call. A request that is itself fetching that stream gets them only
    /// while it is far behind.
    LatestBlock EncodeLastSteps(StockPosition position, StreamKind requested, ByteWriter& out);
    LatestBlock EncodeLastStepsEx(StockPosition position, StreamKind requested, ByteWriter& out);
    /// Hong Kong: the linked codes, once, and the broker queue whenever the security has traded.
    std::size_t MarkStockSent(StockPosition position, ByteWriter& out);
    std::size_t EncodeQueues(StockPosition position, ByteWriter& out);

    /// The next whole records of a stream that fit `capacity` bytes. `held` is what the client holds, and is moved on;
    /// where it does not fit the stream, the stream starts again.
    StreamPiece EncodeTicks(StreamKind kind, StockPosition position, StreamMark& held, std::size_t capacity,
                            ByteWriter& out);
    /// The same for the minutes.
    StreamPiece EncodeMinuteData(StockPosition position, StreamMark& held, std::size_t capacity, ByteWriter& out);
    /// A ranking that the engine holds.
    std::size_t CompressDynStatistics(const KrvLevel2DynStatData_Head& head, ByteWriter& out) const;

    /// The first alarm that fires for a security that changed since the last call. `classes` has a bit for each kind of
    /// security that takes part; `alarms` is by SysAlarmType.
    std::optional<SysAlarmType> ComputeSystemAlarms(std::uint32_t classes, std::span<const SysAlarmParameter> alarms,
                                                    StockPosition position);

private:
    /// A security's record with what was sent of it; false when there is no such security.
    struct Stock {
        const KrvDynamicData_Packet* record = nullptr;
        SentStock* sent = nullptr;

        explicit operator bool() const { return record != nullptr; }
    };

    Stock GetStockItem(StockPosition position, int leastLevel = 1);
    /// How far the stream of the stock's record reaches.
    StreamMark HeldMark(StreamKind kind, StockPosition position, const KrvDynamicData_Packet& record) const;
    std::size_t EncodeSummary(int market, bool full, ByteWriter& out);
    std::size_t EncodeQuote(StockPosition position, Stock stock, unsigned send, ByteWriter& out) const;
    std::size_t EncodeSecondary(StockPosition position, Stock stock, unsigned send, ByteWriter& out) const;
    LatestBlock EncodeLatest(StreamKind kind, StockPosition position, StreamKind requested, ByteWriter& out);

    const CVQTradeData& m_engine;
    int m_version;
    PositionForm m_form;
    std::optional<MinuteOptions> m_periods;
    std::shared_ptr<const DelayedMarket> m_delayed;
    bool m_receivedOnly = false;
    std::array<std::vector<SentStock>, kMarketCount> m_stocks;
    std::array<VQIndexSumRecord_Packet, kMarketCount> m_summaries;
};

/// The first records of a stream, as far as `end`.
TT_API PackedStream StreamThrough(PackedStream stream, StreamMark end);
/// The next whole records of a stream behind `held`, which is moved on, as EncodeTicks() sends them.
TT_API StreamPiece CutStreamPiece(const PackedStream& stream, StreamMark& held, std::size_t capacity, ByteWriter& out);

}  // namespace tt::feed
