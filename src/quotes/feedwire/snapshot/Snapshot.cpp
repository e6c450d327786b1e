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

// The writing side: each part mirrors its reader above.

/// Fields behind a mask, each written, with its item set, only when it is present.
class OptionalWriter {
public:
    template <class Encode, class... Fields>
    void Write(Encode encode, const Fields&... fields)
    {
        (Put(fields != Fields{}, [&](ByteWriter& out) { encode(out, fields); }), ...);
    }

    template <class... Fields>
    void WriteRaw(const Fields&... fields)
    {
        (Put(fields != Fields{}, [&](ByteWriter& out) { out.Write(fields); }), ...);
    }

    /// The next item, written by `write` when `present` holds.
    template <class Writer>
    void Put(bool present, Writer write)
    {
        if (present) {
            m_mask.Set(m_item);
            write(m_fields);
        }
        ++m_item;
    }

    void WriteMask(ByteWriter& out, unsigned bytes) const { m_mask.Write(out, bytes); }
    void WriteFields(ByteWriter& out) const { out.WriteBytes(m_fields.View()); }

private:
    ItemMask m_mask;
    ByteWriter m_fields;
    std::size_t m_item = 0;
};

/// A writer of prices as their distance from a base.
auto To(std::int32_t base, int direction = 1)
{
    return [=](ByteWriter& out, std::int32_t price) {
        EncodeScaledInt(out, static_cast<std::int32_t>(direction * std::int64_t{WrappingSubtract(price, base)}));
    };
}
void WriteVarInt32(ByteWriter& out, std::int32_t value)
{
    EncodeVarInt32(out, value);
}
void WriteVarInt64(ByteWriter& out, std::int64_t value)
{
    EncodeVarInt64(out, value);
}
void WriteCNString(ByteWriter& out, const FixedText<25>& text)
{
    CFAST::Encode_CNString(out, text.view());
}
void WriteShortCNString(ByteWriter& out, const FixedText<17>& text)
{
    CFAST::Encode_CNString(out, text.view());
}

void EncodeStaticPart(ByteWriter& out, const Record& record)
{
    OptionalWriter fields;
    fields.Write(WriteCNString, record.name);
    fields.Write(WriteShortCNString, record.secondName, record.thirdName);
    fields.Put(record.identity != decltype(record.identity){}, [&](ByteWriter& to) {
        const auto& identity = record.identity;
        CFAST::Encode_UINT32(to, identity[0]);
        CFAST::Encode_UINT16(to, static_cast<std::uint16_t>(identity[1]));
        CFAST::Encode_UINT16(to, static_cast<std::uint16_t>(identity[1] >> 16));
        to.Write(identity[2]);
        to.Write(identity[3]);
        CFAST::Encode_INT32(to, static_cast<std::int32_t>(identity[4]));
    });
    fields.Put(record.lotSize != 0,
               [&](ByteWriter& to) { CFAST::Encode_UINT32(to, static_cast<std::uint32_t>(record.lotSize)); });
    fields.Put(!record.market.empty(), [&](ByteWriter& to) { CFAST::Encode_ASCIIString(to, record.market.view()); });
    fields.Put(record.date != 0,
               [&](ByteWriter& to) { CFAST::Encode_UINT32(to, static_cast<std::uint32_t>(record.date)); });
    fields.Put(record.sessions.count > 0, [&](ByteWriter& to) {
        const exchange_time& sessions = record.sessions;
        to.Write(static_cast<std::uint8_t>(sessions.count));
        to.Write(static_cast<std::uint8_t>(sessions.market));
        for (std::size_t n = 0; n < sessions.starts.size(); ++n) {
            CFAST::Encode_INT16(to, sessions.starts[n]);
            CFAST::Encode_INT16(to, sessions.ends[n]);
        }
    });
    fields.WriteMask(out, 1);
    CFAST::Encode_ASCIIString(out, record.code.view());
    CFAST::Encode_UINT32(out, record.type);
    out.Write(record.decimals);
    out.Write(std::uint8_t{0});
    fields.WriteFields(out);
}

void EncodeSnapshotQuote(ByteWriter& out, const Record& record)
{
    constexpr unsigned TextVersion = 0x80, Date = 0x40, LongestText = 0x1F;
    OptionalWriter states, prices;
    const auto& secondText = record.codeTexts[1];
    states.WriteRaw(record.tradingPhase, record.info[0], record.info[1], record.codeTexts[0], secondText[0],
                    secondText[1], secondText[2], secondText[3]);
    const std::string_view text = record.text.view().substr(0, LongestText);
    const unsigned flags = (record.textVersion != 0 ? TextVersion : 0) | (record.date != 0 ? Date : 0) |
                           static_cast<unsigned>(text.size());
    prices.Write(To(record.previousClose), record.last);
    prices.Write(To(record.last), record.open, record.high, record.low, record.upperLimit);
    prices.Write(To(record.last, -1), record.lowerLimit);
    prices.Write(WriteVarInt32, record.trades);

    states.WriteMask(out, 1);
    out.Write(static_cast<std::uint8_t>(flags));
    prices.WriteMask(out, 1);
    states.WriteFields(out);
    if (flags & TextVersion)
        out.Write(record.textVersion);
    out.WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (flags & Date)
        EncodeVarInt32(out, record.date);
    EncodeVarInt32(out, record.time);
    EncodeScaledInt(out, record.previousClose);
    prices.WriteFields(out);
    for (const std::int64_t total : {record.volume, record.amount, record.buyVolume, record.sellVolume})
        EncodeVarInt64(out, total);
}

void EncodeStockBook(ByteWriter& out, const Record& record, int levels)
{
    constexpr unsigned OrderCounts = 0x80;
    const OrderBook& book = record.book;
    OptionalWriter fields;
    fields.Write(To(0), book.settlement);
    fields.Write(WriteVarInt64, std::int64_t{book.openInterest});
    fields.Write(WriteVarInt32, book.ask.cancelledOrders, book.bid.cancelledOrders);
    for (const BookSide* side : {&book.ask, &book.bid}) {
        fields.Put(side->averagePrice != 0, [&](ByteWriter& to) {
            EncodeScaledInt(to, static_cast<std::int32_t>(side->averagePrice * std::int64_t{10} - record.last * 10));
        });
        fields.Write(WriteVarInt64, side->totalVolume);
    }
    const auto counted = [&](const BookSide& side) {
        return std::ranges::any_of(std::span(side.orders).first(static_cast<std::size_t>(levels)),
                                   [](std::int32_t orders) { return orders != 0; });
    };
    const bool orderCounts = counted(book.ask) || counted(book.bid);
    OptionalWriter present;
    for (const BookSide* side : {&book.ask, &book.bid}) {
        std::int32_t price = record.last;
        for (std::size_t level = 0; level < static_cast<std::size_t>(levels); ++level)
            present.Put(side->prices[level] != 0, [&](ByteWriter& to) {
                To(price)(to, side->prices[level]);
                price = side->prices[level];
                EncodeVarInt64(to, side->volumes[level]);
                if (orderCounts)
                    EncodeVarInt32(to, side->orders[level]);
            });
    }
    fields.WriteMask(out, 1);
    out.Write(static_cast<std::uint8_t>((orderCounts ? OrderCounts : 0) | static_cast<unsigned>(levels)));
    fields.WriteFields(out);
    present.WriteMask(out, levels > 0 ? static_cast<unsigned>(levels) / 4 + 1 : 0);
    present.WriteFields(out);
}

void EncodeIndexBook(ByteWriter& out, const IndexBreadth& breadth)
{
    constexpr int LeadingFigures = 11;
    OptionalWriter fields;
    for (int n = 0; n < LeadingFigures; ++n)
        fields.Put(false, [](ByteWriter&) {});
    fields.Put(false, [](ByteWriter&) {});
    fields.Put(false, [](ByteWriter&) {});
    fields.Write(WriteVarInt32, breadth.members, breadth.advancers, breadth.decliners, breadth.unchanged);
    fields.Write(WriteVarInt64, std::int64_t{breadth.advancersAmount}, std::int64_t{breadth.declinersAmount});
    fields.Put(false, [](ByteWriter&) {});
    fields.Write(WriteVarInt64, std::int64_t{breadth.unweightedChange});
    fields.Put(false, [](ByteWriter&) {});
    fields.Write(WriteVarInt32, breadth.averagePrice, breadth.previousAveragePrice);
    fields.Put(false, [](ByteWriter&) {});
    fields.Put(false, [](ByteWriter&) {});
    const auto mover = [](ByteWriter& to, const IndexMover& moved) {
        to.Write(moved.market);
        to.Write(moved.code);
        EncodeVarInt32(to, moved.change);
    };
    for (std::size_t n = 0; n < breadth.leaders.size(); ++n)
        fields.Write(mover, breadth.leaders[n], breadth.laggers[n]);
    fields.WriteMask(out, 5);
    fields.WriteFields(out);
}

void EncodeSnapshotExtra(ByteWriter& out, const Record& record)
{
    OptionalWriter fields;
    fields.Write(WriteVarInt64, std::int64_t{record.extension[0]}, std::int64_t{record.extension[1]},
                 std::int64_t{record.extension[2]}, std::int64_t{record.extension[3]});
    fields.WriteMask(out, 1);
    fields.WriteFields(out);
}

void EncodeSnapshotTrade(ByteWriter& out, const Record& record)
{
    const VQStepData_Packet& step = record.lastStep;
    EncodeVarDelta(out, static_cast<std::int32_t>(step.timeWord), record.time);
    To(record.last)(out, step.price);
    EncodeVarInt32(out, static_cast<std::int32_t>(step.volume));
    out.Write(step.direction);
}

void EncodeSnapshotQueue(ByteWriter& out, const Record& record, const OrderQueue& queue)
{
    const auto volumes =
        std::span(queue.volumes)
            .first(static_cast<std::size_t>(std::ranges::find(queue.volumes, 0) - queue.volumes.begin()));
    out.Write(static_cast<std::uint8_t>(volumes.size()));
    EncodeVarDelta(out, queue.time, record.time);
    To(record.last)(out, queue.price);
    EncodeVarInt32(out, queue.orderCount);
    for (std::int32_t previous = 0; const std::int32_t volume : volumes)
        EncodeVarDelta(out, volume, std::exchange(previous, volume));
}

void EncodeSnapshotQueueCounts(ByteWriter& out, const KrvDynamicData_AB200data& queues)
{
    const auto leading = [](const auto& words) {
        return std::span(words).first(static_cast<std::size_t>(std::ranges::find(words, 0) - words.begin()));
    };
    const auto ask = leading(queues.ask), bid = leading(queues.bid);
    out.Write(std::array{static_cast<std::uint8_t>(ask.size()), static_cast<std::uint8_t>(bid.size())});
    for (const auto words : {ask, bid})
        for (const std::int32_t word : words)
            EncodeScaledUInt(out, static_cast<std::uint32_t>(word));
}

/// Writes a block that starts with its own length, which counts itself; false when it is too long for that.
template <class Length, class Encode>
bool EncodeBlock(ByteWriter& out, Encode encode)
{
    ByteWriter block;
    block.Write(Length{});
    encode(block);
    if (block.Size() > std::numeric_limits<Length>::max())
        return false;
    block.Patch(0, static_cast<Length>(block.Size()));
    out.WriteBytes(block.View());
    return true;
}

}  // namespace

Bytes EncodeSnapshotRecord(int index, const KrvDynamicData_Packet& record, const KrvDynamicData_AB200data* deepQueues)
{
    ItemMask blocks;
    ByteWriter parts;
    EncodeBlock<std::uint8_t>(parts, [&](ByteWriter& to) { EncodeStaticPart(to, record); });
    const bool tradable = !IsIndex(record.type);
    const auto add = [&](Block block, bool present, auto encode) {
        if (present && encode(parts))
            blocks.Set(block);
    };
    add(QuoteBlock, true, [&](ByteWriter& to) {
        return EncodeBlock<std::uint8_t>(to, [&](ByteWriter& in) { EncodeSnapshotQuote(in, record); });
    });
    add(BookBlock, true, [&](ByteWriter& to) {
        if (!tradable)
            return EncodeBlock<std::uint8_t>(to, [&](ByteWriter& in) { EncodeIndexBook(in, record.breadth); });
        // A book too long for its length byte is sent with fewer levels.
        for (int levels = kBookLevels; levels >= 0; --levels)
            if (EncodeBlock<std::uint8_t>(to, [&](ByteWriter& in) { EncodeStockBook(in, record, levels); }))
                return true;
        return false;
    });
    add(ExtraBlock, tradable && std::ranges::any_of(std::span(record.extension).first(4), std::identity{}),
        [&](ByteWriter& to) {
            return EncodeBlock<std::uint8_t>(to, [&](ByteWriter& in) { EncodeSnapshotExtra(in, record); });
        });
    add(TradeBlock, tradable && record.lastStep.price != 0, [&](ByteWriter& to) {
        return EncodeBlock<std::uint8_t>(to, [&](ByteWriter& in) { EncodeSnapshotTrade(in, record); });
    });
    for (const Block side : {AskQueue, BidQueue}) {
        const OrderQueue& queue = side == AskQueue ? record.queues.ask : record.queues.bid;
        add(side, tradable && queue != OrderQueue{}, [&](ByteWriter& to) {
            return EncodeBlock<std::uint16_t>(to, [&](ByteWriter& in) { EncodeSnapshotQueue(in, record, queue); });
        });
    }
    add(QueueCounts, tradable && deepQueues && (deepQueues->ask[0] != 0 || deepQueues->bid[0] != 0),
        [&](ByteWriter& to) {
            return EncodeBlock<std::uint16_t>(to, [&](ByteWriter& in) { EncodeSnapshotQueueCounts(in, *deepQueues); });
        });

    ByteWriter out;
    out.Write(static_cast<std::uint16_t>(index));
    out.Write(std::uint16_t{0});
    blocks.Write(out, 2);
    out.WriteBytes(parts.View());
    if (out.Size() > std::numeric_limits<std::uint16_t>::max())
        return {};
    out.Patch(2, static_cast<std::uint16_t>(out.Size()));
    return out.Take();
}

std::vector<Bytes> EncodeStatisticsRecords(ByteView statistics, std::size_t longest)
{
    constexpr std::size_t kRecordHead = 2 * sizeof(std::uint16_t);
    const std::size_t most = std::min<std::size_t>(longest, std::numeric_limits<std::uint16_t>::max());
    std::vector<Bytes> records;
    ByteWriter record;
    const auto close = [&] {
        if (record.Size() > kRecordHead) {
            record.Patch(sizeof(std::uint16_t), static_cast<std::uint16_t>(record.Size()));
            records.push_back(record.Take());
        }
        record = ByteWriter();
    };
    for (ByteReader in(statistics); in.Ok() && !in.AtEnd();) {
        const ByteView ranking = in.ReadSized();
        const std::size_t size = sizeof(std::uint32_t) + ranking.size();
        if (!in.Ok() || kRecordHead + size > most)
            continue;
        if (record.Size() + size > most)
            close();
        if (record.Size() == 0)
            record.Write(std::array<std::uint16_t, 2>{});
        record.WriteSized(ranking);
    }
    close();
    return records;
}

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
