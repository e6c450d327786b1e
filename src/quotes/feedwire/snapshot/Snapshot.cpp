#include "quotes/feedwire/api/Snapshot.h"

#include "quotes/feedwire/api/Integers.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/feedwire/snapshot/Fast.h"

namespace tt::feed {

namespace {

using Record = KrvDynamicData_Packet;

/// The items of a record's two flag bytes.
enum Block : std::size_t {
    QuoteBlock,
    BookBlock,
    ExtraBlock,
    TradeBlock,
    FirstSkipped,
    AskQueue = 8,
    BidQueue,
    LongSkipped,
    QueueCounts
};

/// Fields that follow one another in a mask: each is read when its item is set.
class OptionalFields {
public:
    OptionalFields(ByteReader& in, unsigned maskBytes) : m_in(in), m_mask(in, maskBytes) {}

    /// Whether the next field is present.
    bool Next() { return m_mask.Has(m_item++); }

    template <class Decode, class... Fields>
    void Read(Decode decode, Fields&... fields)
    {
        ((Next() ? void(fields = static_cast<Fields>(decode(m_in))) : void()), ...);
    }

    template <class... Fields>
    void ReadRaw(Fields&... fields)
    {
        ((Next() ? void(fields = m_in.Read<Fields>()) : void()), ...);
    }

private:
    ByteReader& m_in;
    ItemMask m_mask;
    std::size_t m_item = 0;
};

/// A decoder of prices that are told as their distance from a base.
auto From(std::int32_t base, int direction = 1)
{
    return [=](ByteReader& in) { return WrappingAdd(base, std::int64_t{direction} * DecodeScaledInt(in)); };
}

void DecodeStaticPart(ByteReader& in, Record& record)
{
    OptionalFields fields(in, 1);
    record.code = CFAST::Decode_ASCIIString(in);
    record.type = CFAST::Decode_UINT32(in);
    record.decimals = in.Read<std::int8_t>();
    in.Skip(1);
    fields.Read(CFAST::Decode_CNString, record.name, record.secondName, record.thirdName);
    if (fields.Next()) {
        const std::uint32_t first = CFAST::Decode_UINT32(in), low = CFAST::Decode_UINT16(in),
                            high = CFAST::Decode_UINT16(in);
        record.identity = {first, low | high << 16, in.Read<std::uint32_t>(), in.Read<std::uint32_t>(),
                           static_cast<std::uint32_t>(CFAST::Decode_INT32(in))};
    }
    fields.Read(CFAST::Decode_UINT32, record.lotSize);
    fields.Read(CFAST::Decode_ASCIIString, record.market);
    fields.Read(CFAST::Decode_UINT32, record.date);
    if (fields.Next()) {
        exchange_time& sessions = record.sessions;
        sessions.count = std::min<std::int16_t>(in.Read<std::uint8_t>(), std::ssize(sessions.starts));
        sessions.market = in.Read<std::uint8_t>();
        for (std::size_t n = 0; sessions.count > 0 && n < sessions.starts.size(); ++n) {
            sessions.starts[n] = CFAST::Decode_INT16(in);
            sessions.ends[n] = CFAST::Decode_INT16(in);
        }
    }
}

void DecodeSnapshotQuote(ByteReader& in, Record& record)
{
    constexpr unsigned TextVersion = 0x80, Date = 0x40, TextLength = 0x1F;
    OptionalFields states(in, 1);
    const unsigned flags = in.Read<std::uint8_t>();
    OptionalFields prices(in, 1);

    auto& secondText = record.codeTexts[1];
    states.ReadRaw(record.tradingPhase, record.info[0], record.info[1], record.codeTexts[0], secondText[0],
                   secondText[1], secondText[2], secondText[3]);
    if (flags & TextVersion)
        record.textVersion = in.Read<std::uint8_t>();
    record.text = in.ReadText(flags & TextLength);
    if (flags & Date)
        record.date = DecodeVarInt32(in);
    record.time = DecodeVarInt32(in);
    record.previousClose = DecodeScaledInt(in);
    prices.Read(From(record.previousClose), record.last);
    prices.Read(From(record.last), record.open, record.high, record.low, record.upperLimit);
    prices.Read(From(record.last, -1), record.lowerLimit);
    prices.Read(DecodeVarInt32, record.trades);
    for (std::int64_t* total : {&record.volume, &record.amount, &record.buyVolume, &record.sellVolume})
        *total = DecodeVarInt64(in);
}

void DecodeStockBook(ByteReader& in, Record& record)
{
    constexpr unsigned OrderCounts = 0x80, FromPreviousClose = 0x40, LevelCount = 0x0F;
    OrderBook& book = record.book;
    OptionalFields fields(in, 1);
    const unsigned flags = in.Read<std::uint8_t>();
    fields.Read(DecodeScaledInt, book.settlement);
    fields.Read(DecodeVarInt64, book.openInterest);
    fields.Read(DecodeVarInt32, book.ask.cancelledOrders, book.bid.cancelledOrders);
    for (BookSide* side : {&book.ask, &book.bid}) {
        // The averages travel with one more decimal than the record keeps.
        fields.Read([&](ByteReader& from) { return (record.last * std::int64_t{10} + DecodeScaledInt(from)) / 10; },
                    side->averagePrice);
        fields.Read(DecodeVarInt64, side->totalVolume);
    }

    const unsigned levels = flags & LevelCount;
    if (levels > kBookLevels)
        return in.Fail();
    OptionalFields present(in, levels > 0 ? levels / 4 + 1 : 0);
    for (BookSide* side : {&book.ask, &book.bid}) {
        std::int32_t price = flags & FromPreviousClose ? record.previousClose : record.last;
        for (unsigned level = 0; level < levels; ++level) {
            if (!present.Next())
                continue;
            side->prices[level] = price = From(price)(in);
            side->volumes[level] = DecodeVarInt64(in);
            side->orders[level] = flags & OrderCounts ? DecodeVarInt32(in) : 0;
        }
    }
}

void DecodeIndexBook(ByteReader& in, IndexBreadth& breadth)
{
    constexpr int LeadingFigures = 11;
    std::int64_t unused = 0;  // figures that the engine does not keep
    OptionalFields fields(in, 5);
    for (int n = 0; n < LeadingFigures; ++n)
        fields.Read(DecodeVarInt64, unused);
    fields.Read(DecodeVarInt32, unused, unused, breadth.members, breadth.advancers, breadth.decliners,
                breadth.unchanged);
    fields.Read(DecodeVarInt64, breadth.advancersAmount, breadth.declinersAmount, unused, breadth.unweightedChange);
    fields.Read(DecodeVarInt32, unused, breadth.averagePrice, breadth.previousAveragePrice);
    fields.Read(DecodeVarInt64, unused, unused);
    const auto mover = [](ByteReader& from) {
        return IndexMover{from.Read<std::uint8_t>(), from.Read<FixedText<7>>(), DecodeVarInt32(from)};
    };
    for (std::size_t n = 0; n < breadth.leaders.size(); ++n)
        fields.Read(mover, breadth.leaders[n], breadth.laggers[n]);
}

void DecodeSnapshotBook(ByteReader& in, Record& record)
{
    if (IsIndex(record.type))
        DecodeIndexBook(in, record.breadth);
    else
        DecodeStockBook(in, record);
}

void DecodeSnapshotExtra(ByteReader& in, Record& record)
{
    OptionalFields(in, 1).Read(DecodeVarInt64, record.extension[0], record.extension[1], record.extension[2],
                               record.extension[3]);
}

void DecodeSnapshotTrade(ByteReader& in, Record& record)
{
    record.lastStep = {.timeWord = static_cast<std::uint32_t>(DecodeVarDelta(in, record.time)),
                       .price = From(record.last)(in),
                       .volume = static_cast<std::uint32_t>(DecodeVarInt32(in)),
                       .direction = in.Read<std::uint8_t>()};
}

void DecodeSnapshotQueue(ByteReader& in, const Record& record, OrderQueue& queue)
{
    const std::size_t count = std::min<std::size_t>(in.Read<std::uint8_t>(), queue.volumes.size());
    queue = {DecodeVarDelta(in, record.time), From(record.last)(in), DecodeVarInt32(in)};
    for (std::int32_t previous = 0; std::int32_t & volume : std::span(queue.volumes).first(count))
        volume = previous = DecodeVarDelta(in, previous);
}

void DecodeSnapshotQueueCounts(ByteReader& in, KrvDynamicData_AB200data& queues)
{
    const auto [askCount, bidCount] = in.Read<std::array<std::uint8_t, 2>>();
    if (std::max(askCount, bidCount) > queues.ask.size())
        return in.Fail();
    for (const auto words : {std::span(queues.ask).first(askCount), std::span(queues.bid).first(bidCount)})
        std::ranges::generate(words, [&] { return static_cast<std::int32_t>(DecodeScaledUInt(in)); });
}

/// Hands `decode` a block that starts with its own length, which counts itself.
template <class Length, class Decode>
void DecodeBlock(ByteReader& in, Decode decode)
{
    ByteReader block(in.ReadBytes(in.Read<Length>() - sizeof(Length)));
    decode(block);
    if (!block.Ok())
        in.Fail();
}

void DecodeBlocks(ByteReader& in, int market, SnapshotRecord& snapshot)
{
    Record& record = snapshot.record;
    const ItemMask blocks(in, 2);
    DecodeBlock<std::uint8_t>(in, [&](ByteReader& part) { DecodeStaticPart(part, record); });

    constexpr void (*Decoders[])(ByteReader&, Record&) = {DecodeSnapshotQuote, DecodeSnapshotBook, DecodeSnapshotExtra,
                                                          DecodeSnapshotTrade};
    const bool tradable = !IsIndex(record.type);
    for (std::size_t block = QuoteBlock; block < AskQueue; ++block) {
        if (blocks.Has(block))
            DecodeBlock<std::uint8_t>(in, [&](ByteReader& part) {
                if (block <= BookBlock || (block < FirstSkipped && tradable))
                    Decoders[block](part, record);
            });
    }
    if (!tradable)
        return;
    for (const Block side : {AskQueue, BidQueue})
        if (blocks.Has(side))
            DecodeBlock<std::uint16_t>(in, [&](ByteReader& part) {
                DecodeSnapshotQueue(part, record, side == AskQueue ? record.queues.ask : record.queues.bid);
            });
    constexpr std::size_t LongSkippedUnit = 257;
    if (blocks.Has(LongSkipped) && market != Market::HK)
        in.Skip(ReadRecord<std::uint8_t>(in.Rest()) * LongSkippedUnit);
    if (blocks.Has(QueueCounts))
        DecodeBlock<std::uint16_t>(in, [&](ByteReader& part) { DecodeSnapshotQueueCounts(part, snapshot.deepQueues); });
}

}  // namespace

std::optional<SnapshotRecord> DecodeSnapshotRecord(CVQTradeData& engine, int market, ByteView bytes)
{
    ByteReader in(bytes);
    SnapshotRecord snapshot;
    snapshot.index = in.Read<std::uint16_t>();
    snapshot.length = in.Read<std::uint16_t>();
    ByteReader body(in.ReadBytes(snapshot.length - in.Position()));
    if (!in.Ok())
        return std::nullopt;
    if (snapshot.index == 0)
        return engine.DecompressSnapshotMarketStaticsData(body.Rest()) ? std::optional(snapshot) : std::nullopt;
    DecodeBlocks(body, market, snapshot);
    return body.Ok() ? std::optional(snapshot) : std::nullopt;
}

}  // namespace tt::feed
