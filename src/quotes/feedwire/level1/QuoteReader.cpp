/*
 * Decodes one length-prefixed block of a market into the engine's tables, holding the engine's
 * lock throughout. The index behind the length selects either the market summary or one security,
 * and for a security the head byte selects the kind of block. Quotes and summaries are built in a
 * copy and handed over only if the input held out, whereas period prices and statistics go
 * straight into the engine's record. Changes are applied to what the engine already holds, so
 * blocks have to be decoded in the order in which they were made.
 */
#include "quotes/feedwire/api/Level1Blocks.h"
#include "quotes/feedwire/api/Positions.h"
#include "quotes/feedwire/level1/Fields.h"

namespace tt::feed {

using namespace level1;

namespace {

/// Reads one part of a block: the mask, a nibble for each field in it, and the value bytes.
class PartReader {
public:
    std::int32_t scale = 1;
    std::int32_t reference = 0;

    PartReader(const CVQTradeData& engine, ByteReader& in) : m_engine(engine), m_in(in) {}

    void Start(unsigned maskBytes)
    {
        // The nibbles lie between the mask and the value bytes, two to a byte and rounded up:
        // seven fields take four bytes. A second call replaces the mask and nibbles of the first
        // part.
        m_mask = ItemMask(m_in, maskBytes);
        m_nibbles = m_in.ReadBytes((m_mask.CountBefore(8 * maskBytes) + 1) / 2);
    }

    bool Present(std::size_t bit) const { return m_mask.Has(bit) && m_in.Ok(); }

    template <class T>
    bool Scaled(std::size_t bit, T& field)
    {
        if (!Present(bit))
            return false;
        field = static_cast<T>(DecodeScaledNibble(m_in, Nibble(bit)));
        return true;
    }

    template <class T>
    void UnlessZero(std::size_t bit, T& field)
    {
        Scaled(bit, field);
    }

    void Delta(std::size_t bit, std::int32_t& field, std::int32_t base, std::int64_t unit)
    {
        // The 64-bit unit makes the product 64 bits wide, so it cannot overflow before it is
        // narrowed.
        if (Present(bit))
            field = static_cast<std::int32_t>(DecodeSmallDelta(m_in, Nibble(bit), base) * unit);
    }

    void Price(std::size_t bit, std::int32_t& field) { Delta(bit, field, reference, scale); }

    template <class Wire, class T>
    void Raw(T& field)
    {
        field = m_in.Read<Wire>();
    }

    void SessionTimes(exchange_time& sessions)
    {
        // The count comes from the wire, so it is cut to the size of the arrays before it steers
        // the loop.
        sessions.count = std::clamp<std::int16_t>(sessions.count, 0, std::ssize(sessions.starts));
        for (int n = 0; n < sessions.count; ++n) {
            sessions.starts[n] = m_in.Read<std::int16_t>();
            sessions.ends[n] = m_in.Read<std::int16_t>();
        }
    }

    void Mover(std::size_t bit, IndexMover& mover)
    {
        constexpr std::size_t LongestEntry = 20;
        if (!Present(bit))
            return;
        // The length counts its own byte: 1 clears the mover, 3 brings a new change for the same
        // security, and 5 brings the security too. Longer entries up to the limit are accepted and
        // their surplus is ignored.
        const std::size_t length = m_in.Read<std::uint8_t>();
        if (length > LongestEntry)
            return m_in.Fail();
        ByteReader entry(m_in.ReadBytes(length - 1));
        if (entry.AtEnd())
            mover = {};
        mover.change = entry.Read<std::int16_t>();
        if (entry.AtEnd())
            return;
        const StockPosition position = FromPlainPosition(entry.Read<std::uint16_t>());
        // Only the position travels, and the code is taken from the engine's own record. A
        // position without a record fails the block.
        const VQHQDynamic_Packet* member = RecordAt(m_engine.GetDynDataPacket(MarketOf(position)), position);
        if (!member || MarketOf(position) > Market::SHF)
            return m_in.Fail();
        mover.market = static_cast<std::uint8_t>(MarketOf(position));
        mover.code = member->code;
    }

    void OrderCounts(OrderBook& book)
    {
        const auto codes = m_in.Read<std::array<std::uint8_t, 3>>();
        for (std::size_t n = 0; std::int32_t * count : OrderCountsOf(book)) {
            // Four codes share a byte, the first in its top bits: count 5 has the second byte's
            // bits 4 and 5. Codes 0 and 1 serve directly as the number of bytes to read.
            const unsigned code = codes[n / 4] >> (6 - 2 * (n % 4)) & 3;
            *count = code == OneOrder
                         ? 1
                         : static_cast<std::int32_t>(integers::ReadLittleEndian(m_in, code == TwoBytes ? 2 : code));
            ++n;
        }
    }

    template <class T>
    void Chained(T& field, std::int32_t& running, std::int64_t unit)
    {
        running = DecodeVarDelta(m_in, running);
        field = static_cast<T>(running * unit);
    }

private:
    unsigned Nibble(std::size_t bit) const
    {
        // A nibble's place is the number of lower bits set, and even places are high halves. With
        // bits 0, 2 and 5 set, bit 5 has place 2, the high half of the second byte.
        const std::size_t place = m_mask.CountBefore(bit);
        return m_nibbles[place / 2] >> (place % 2 ? 0 : 4) & 0x0F;
    }

    const CVQTradeData& m_engine;
    ByteReader& m_in;
    ItemMask m_mask;
    ByteView m_nibbles;
};

void ReadSummary(ByteReader& in, VQIndexSumRecord_Packet& live, int date)
{
    // The date is not on the wire and comes from the engine. Entries that were not sent stay empty
    // instead of keeping older values.
    VQIndexSumRecord_Packet summary{in.Read<std::int32_t>(), date};
    const std::size_t count = std::min<std::size_t>(in.Read<std::uint8_t>(), summary.entries.size());
    std::ranges::transform(in.ReadArray<SummaryEntry>(count), summary.entries.begin(), [](const SummaryEntry& entry) {
        return MarketSummaryEntry{entry.kind, entry.counts, entry.amount};
    });
    if (in.Ok())
        live = summary;
}

void ReadQuote(CVQTradeData& engine, ByteReader& in, unsigned head, StockPosition position, VQHQProcess_Packet record,
               HistoryStatistics& history)
{
    const int market = MarketOf(position);
    PartReader part(engine, in);
    part.scale = PriceScales[head >> ScaleShift];
    part.reference = static_cast<std::int32_t>(integers::ReadLittleEndian(in, head & WideReference ? 4 : 2));
    // With scale 100 a reference of 1234 makes a last price of 123400.
    record.last = static_cast<std::int32_t>(std::int64_t{part.reference} * part.scale);
    part.Start(FirstMaskBytes);
    // The time is the first of the value bytes, so it is read after the mask and nibbles but
    // before any field.
    record.timeWord = in.Read<std::uint32_t>();
    // The depth must equal the writer's: a level that is sent but not walked would leave its bytes
    // to be taken for the next field.
    WalkQuote(part, record, history, engine.MarketSet(market).kind);
    // No flag announces the second part; bytes left over mean that it is there.
    if (!in.AtEnd()) {
        part.Start(SecondMaskBytes);
        WalkSecondPart(part, record, market);
    }
    if (!in.Ok())
        return;
    std::int32_t& marketTime = engine.GetDynSumPacket(market)->time;
    // The market's time only moves forward, even if a security's quote is older.
    marketTime = std::max(marketTime, record.seconds());
    engine.ProcessSourcePriceData_Client(position, record);
}

void ReadPeriodPrices(ByteReader& in, const VQHQDynamic_Packet& record, std::int32_t scale, PeriodStatistics& periods)
{
    const ItemMask mask(in, 1);
    PeriodMark running = PeriodBase(record, scale);
    for (std::size_t item = 0; const int minutes : Periods) {
        // A period that is left out stands where the one before it does.
        if (mask.Has(item++)) {
            const unsigned codes = in.Read<std::uint8_t>();
            running.level = DecodeSmallDelta(in, codes >> 4, running.level);
            // Volumes are told as the amount to take off: from 5000, a value of 800 leads to 4200
            // at the earlier time.
            running.volume = WrappingSubtract(running.volume, DecodeScaledNibble(in, codes & 0x0F));
            if (mask.Has(SecondValuesItem))
                running.trades = DecodeVarDelta(in, running.trades);
        }
        periods.ago[minutes] = running;
    }
    periods.minute = record.seconds() / 60;
}

DecodedBlock::Content ReadSecurityBlock(CVQTradeData& engine, ByteReader& in, StockPosition position)
{
    using enum DecodedBlock::Content;
    const int market = MarketOf(position);
    const VQHQDynamic_Packet* record = RecordAt(engine.GetDynDataPacket(market), position);
    const auto statistics = engine.ChangeStaRecord(position);
    if (!record || !statistics)
        return Nothing;

    const unsigned head = in.Read<std::uint8_t>();
    const std::int32_t scale = PriceScales[head >> ScaleShift];
    switch (const auto kind = static_cast<Kind>(head & KindBits)) {
    case Kind::Quote: ReadQuote(engine, in, head, position, *record, statistics->history); return Quote;
    case Kind::PeriodPrices: ReadPeriodPrices(in, *record, scale, statistics->periods); return Statistics;
    case Kind::ExtraData:
        // The value is stored here although the block reports Nothing as its content.
        if (const auto extraData = engine.ChangeExRecord(position))
            extraData->value = in.Read<std::int16_t>();
        return Nothing;
    case Kind::PriceStatistics:
    case Kind::VolumeStatistics:
    case Kind::Streaks:
    case Kind::HongKong: {
        PartReader part(engine, in);
        WalkStatistics(part, kind, *record, *statistics, market, scale);
        return Statistics;
    }
    }
    return Nothing;
}

}  // namespace

DecodedBlock DecodeDynRecordBlock(CVQTradeData& engine, ByteView bytes, int market)
{
    // The length byte counts itself and bounds the reader below, so a damaged block cannot run
    // into the next one.
    const std::size_t length = bytes.empty() ? 0 : bytes.front();
    if (length > bytes.size() || !IsMarket(market))
        return {};
    const auto lock = engine.Lock();
    ByteReader in(bytes.first(length));
    in.Skip(1);
    // The braces fix the order of evaluation, and the remainder keeps the index within the
    // market's plain positions.
    DecodedBlock block{length, MakePosition(market, in.Read<std::uint16_t>() % PlainPositionsPerMarket)};
    VQIndexSumRecord_Packet* summary = engine.GetDynSumPacket(market);
    if (summary && IndexOf(block.position) == SummaryIndex) {
        ReadSummary(in, *summary, engine.GetDataDate(market));
        block.content = DecodedBlock::Content::Summary;
    } else if (summary) {
        block.content = ReadSecurityBlock(engine, in, block.position);
    }
    return in.Ok() ? block : DecodedBlock{};
}

}  // namespace tt::feed
