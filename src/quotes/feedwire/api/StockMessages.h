#pragma once

// The bodies that concern one security: today's streams, past days and bars. Older peers send shorter heads that hold
// only the short code; read answers with ReadHeaded() and take the code with CodeOf().

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "quotes/feedwire/api/Packet.h"

#include <array>

namespace tt::feed {

/// The security's code in any head of this file.
template <class Head>
std::string_view CodeOf(const Head& head)
{
    return head.code.empty() ? head.shortCode.view() : head.code.view();
}

/// Fills both code fields and the market.
template <class Head>
void SetCode(Head& head, std::string_view code, std::string_view market)
{
    head.code = code;
    head.shortCode = code;
    head.market = market;
}

/// The piece of a stream that an answer carries.
struct StreamPiece {
    StreamMark start;
    StreamMark size;
    StreamMark total;  ///< what the server holds

    bool IsLast() const { return std::int64_t{start.records} + size.records == total.records; }
};

/// A block of the latest steps or trades: the two counts that the engine's decompressor needs, and its length.
struct LatestBlock {
    std::int32_t count = 0;
    std::int32_t sequence = 0;
    std::int32_t length = 0;
};

/// What a Level-2 request wants besides the quote and its stream.
enum Section : std::uint8_t {
    ExtendedQuotes = 0x01,
    DeepBook = 0x08,  ///< the 200-level book in place of the 50-order queues
    BrokerQueue = 0x10,
    LinkedCodes = 0x20,  ///< Hong Kong; in a minutes request of another market, the 50-order queues
    LastTrades = 0x40,
    LastSteps = 0x80,
};

#pragma pack(push, 1)

/// TELEPACKET_STOCK_DATA, _RELOAD, _UPLOAD and _TICK, the request.
struct TickRequest {
    std::uint32_t headLength = 128;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::int32_t reserved[2] = {};
    StreamMark known;  ///< the counters of the client's quote record
    std::int32_t checkValue = 0;
    std::int32_t lastPrice = 0;
    std::int32_t volume = 0;
    StreamMark held;
    std::int32_t reserved2 = 0;
    std::uint8_t headWanted = 0;  ///< answer even when there is nothing new
    std::uint8_t omitExtensions = 0;
    std::uint8_t checkMode = 0;
    std::uint8_t reserved3[37] = {};
    FixedText<32> code;
};
static_assert(sizeof(TickRequest) == 128 && offsetof(TickRequest, held) == 44 && offsetof(TickRequest, code) == 96);

/// The answer to it; a Level-1 record block, the Hong Kong extras and the ticks follow.
struct TickAnswer {
    std::uint8_t headLength = 80;
    std::uint8_t reserved = 0;
    std::uint8_t type = 0;
    std::uint8_t form = 0xC0;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::int32_t date = 0;
    std::uint16_t quoteLength = 0;
    std::uint16_t shortFirstRecord = 0;
    std::uint16_t records = 0;
    std::uint16_t bytes = 0;
    std::int32_t totalRecords = 0;
    std::int32_t byteOffset = 0;
    std::int32_t totalBytes = 0;
    std::int32_t hongKongLength = 0;
    std::int32_t firstRecord = 0;
    FixedText<16> code;
    std::uint8_t reserved2[16] = {};

    StreamPiece Piece() const
    {
        const bool longForm = headLength == 0 || headLength > offsetof(TickAnswer, firstRecord);
        return {{longForm ? firstRecord : shortFirstRecord, byteOffset}, {records, bytes}, {totalRecords, totalBytes}};
    }
    void SetPiece(const StreamPiece& piece)
    {
        firstRecord = piece.start.records;
        shortFirstRecord = static_cast<std::uint16_t>(firstRecord);
        byteOffset = piece.start.bytes;
        records = static_cast<std::uint16_t>(piece.size.records);
        bytes = static_cast<std::uint16_t>(piece.size.bytes);
        totalRecords = piece.total.records;
        totalBytes = piece.total.bytes;
    }
};
static_assert(sizeof(TickAnswer) == 80 && offsetof(TickAnswer, firstRecord) == 44);

/// TELEPACKET_L2_STOCK_DATA and _DEMAND, the request.
struct Level2StockRequest {
    std::uint8_t headLength = 120;
    StreamKind kind = StreamKind::Ticks;  ///< of the stream
    std::uint8_t sections = 0;            ///< Section bits
    std::uint8_t reset = 0;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::int32_t reserved[5] = {};
    StreamMark known;  ///< the counters of the client's quote record
    std::int32_t reserved2 = 0;
    std::int32_t lastPrice = 0;
    std::int32_t headWanted = 0;  ///< answer even when there is nothing new
    std::int64_t volume = 0;
    StreamMark held;
    std::int32_t reserved3 = 0;
    std::int32_t stepSequence = 0;
    std::int32_t tradeSequence = 0;
    FixedText<16> code;
    std::uint8_t reserved4[20] = {};
};
static_assert(sizeof(Level2StockRequest) == 120 && offsetof(Level2StockRequest, held) == 64 &&
              offsetof(Level2StockRequest, code) == 84);

/// The lengths of the blocks of a Level-2 answer, in the order in which they follow its head.
struct BlockLengths {
    std::int32_t quote = 0;
    std::int32_t queue = 0;
    LatestBlock steps;
    LatestBlock trades;
    std::int32_t linkedCodes = 0;
    std::int32_t brokerQueue = 0;
};

/// The answer to it; the blocks and then the piece of the stream follow.
struct Level2StockAnswer {
    std::uint8_t headLength = 132;
    StreamKind kind = StreamKind::Ticks;
    std::uint8_t sections = 0;
    std::uint8_t longCodes = 0;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::uint32_t type = 0;
    std::int32_t reserved[2] = {};
    std::int32_t blocksLength = 0;
    StreamPiece piece;
    BlockLengths blocks;
    std::int32_t deepBookLength = 0;  ///< this block stands in the place of the queue
    FixedText<32> code;
};
static_assert(sizeof(Level2StockAnswer) == 132 && offsetof(Level2StockAnswer, blocks) == 56 &&
              offsetof(Level2StockAnswer, code) == 100);

/// TELEPACKET_LEVEL2_DYN_DATA, the request for today's minutes.
struct MinutesRequest {
    std::uint8_t headLength = 88;
    std::uint8_t reserved = 0;
    std::uint8_t sections = 0;
    std::uint8_t reset = 0;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::int32_t reserved2 = 0;
    std::int32_t days = 0;
    std::int32_t knownBytes = 0;  ///< the counters of the client's quote record
    std::int32_t knownRecords = 0;
    std::int32_t dayValue = 0;
    StreamMark held;
    std::uint8_t reserved3[12] = {};
    FixedText<32> code;
};
static_assert(sizeof(MinutesRequest) == 88 && offsetof(MinutesRequest, held) == 36);

/// The state of the minute that is being built, which goes with the minutes.
struct MinuteState {
    std::array<std::uint16_t, 2> shorts{};
    std::array<std::int32_t, 4> words{};
};

/// The answer to it; the blocks and then the minutes follow.
struct MinutesAnswer {
    std::uint8_t headLength = 156;
    std::uint8_t reserved = 0;
    std::uint8_t sections = 0;
    std::uint8_t longCodes = 0;
    std::uint32_t type = 0;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::uint8_t reserved2[8] = {};
    StreamPiece piece;
    std::int32_t blocksLength = 0;
    MinuteState state;
    BlockLengths blocks;
    std::int32_t extendedLength = 0;
    std::int32_t extendedValue = 0;
    FixedText<32> code;
};
static_assert(sizeof(MinutesAnswer) == 156 && offsetof(MinutesAnswer, piece) == 28 &&
              offsetof(MinutesAnswer, blocks) == 76);

/// The most dates that a request may list as held.
constexpr int MostListedDates = 250;

/// TELEPACKET_HISTORY_DATA, the request for one past day; the held dates follow as the engine compressed them.
struct HistoryRequest {
    std::uint32_t headLength = 72;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::int32_t kind = 0;   ///< of the stream: 0 ticks, 1 minutes
    std::int32_t date = -1;  ///< -1: the newest of the last `days` that is not held
    std::int32_t days = 1;
    std::int32_t headWanted = 1;
    std::int16_t dateCount = 0;
    std::uint8_t reserved[6] = {};
    FixedText<32> code;
};
static_assert(sizeof(HistoryRequest) == 72 && offsetof(HistoryRequest, code) == 40);

/// The answer to it; a piece of the day's stream follows. No records means that nothing is left to send.
struct HistoryAnswer {
    static constexpr std::uint8_t UnknownStock = 255;

    std::uint8_t headLength = 72;
    std::uint8_t last = 0;
    std::uint8_t type = 0;  ///< or UnknownStock
    std::uint8_t reserved = 0;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::int32_t date = -1;
    std::int32_t kind = 0;
    std::int32_t offset = 0;
    std::int32_t length = 0;
    StreamMark total;
    FixedText<32> code;
};
static_assert(sizeof(HistoryAnswer) == 72 && offsetof(HistoryAnswer, total) == 32);

/// TELEPACKET_MULTI_DAY_DATA and _L2, the request for bars; the held dates follow as the engine compressed them.
struct BarsRequest {
    std::uint32_t headLength = 76;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::int32_t period = Period::Day;
    std::int32_t oldestHeld = 0;
    std::int32_t newestHeld = 0;
    std::int32_t heldCount = 0;
    std::int32_t headWanted = 1;
    std::int16_t dateCount = 0;
    std::int16_t dateListLength = 0;
    FixedText<32> code;
    std::int32_t newestComplete = 0;  ///< the last date whose index bars came from a server
};
static_assert(sizeof(BarsRequest) == 76 && offsetof(BarsRequest, code) == 40);

/// The answer to it; the bars follow as the engine compressed them.
struct BarsAnswer {
    std::uint8_t headLength = 64;
    std::uint8_t last = 0;
    std::uint8_t type = 0;
    std::uint8_t reserved = 0;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::int32_t period = Period::Day;
    std::int32_t length = 0;
    std::uint16_t count = 0;
    std::uint16_t totalCount = 0;
    std::int32_t dateLimit = 0;
    FixedText<32> code;
};
static_assert(sizeof(BarsAnswer) == 64 && offsetof(BarsAnswer, code) == 32);

/// TELEPACKET_FINANCE_DATA and TELEPACKET_KLINE_COMPACT_DEC, the request for a security's bars of any period of a day
/// or longer in the compact form (BarSeries.h). Peers send 52 to 212 bytes; the short form holds only `shortCode`.
struct CompactBarsRequest {
    static constexpr std::uint32_t ShortForm = 52, Longest = 212;
    /// `flags`: the ex-rights records are wanted in front of the bars.
    static constexpr std::uint32_t WithExRights = 1;

    std::uint32_t headLength = sizeof(CompactBarsRequest);
    FixedText<8> shortCode;
    FixedText<4> market;
    std::uint32_t reserved = 0;
    std::uint32_t flags = 0;
    std::int32_t period = Period::Day;
    std::int32_t periodCount = 1;  ///< of the N-minute, N-day, N-week and N-month periods
    std::int32_t exRights = 0;     ///< an ExRightsMode
    std::int32_t exRightsDate = 0;
    std::int32_t sent = 0;    ///< the bars written so far, newest first
    std::int32_t wanted = 0;  ///< the bars still wanted; nothing is sent for 0 or less
    std::int32_t polls = 0;   ///< the server's
    FixedText<32> code;
};
static_assert(sizeof(CompactBarsRequest) == 84 && offsetof(CompactBarsRequest, code) == 52);

/// TELEPACKET_FINANCE_DATA, an answer; the ex-rights records follow as the engine compressed them, and in an answer
/// to a CompactBarsRequest the bars after them.
struct FinanceAnswer {
    std::uint32_t headLength = 96;
    FixedText<8> shortCode;
    FixedText<4> market;
    std::uint32_t reserved = 0;
    std::uint32_t flags = 0;
    std::int32_t period = Period::Day;
    std::int32_t periodCount = 0;
    std::int32_t modes[2] = {};
    std::int32_t barsRead = 0;
    std::int32_t barsSent = 0;
    std::int32_t barsLength = 0;
    std::int32_t barsOffset = 0;
    std::int32_t exRightsCount = 0;
    std::int32_t exRightsLength = 0;
    FixedText<32> code;
};
static_assert(sizeof(FinanceAnswer) == 96 && offsetof(FinanceAnswer, exRightsCount) == 56);

#pragma pack(pop)

}  // namespace tt::feed
