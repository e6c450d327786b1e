/*
 * Turns the current state of a security or a market summary into the next block that a receiver
 * needs, judged by what was last sent to it. SentQuote carries that memory between calls: the last
 * value of each quote field, the reference, the minute, and how far the statistics have got.
 * BlockWriter tries one kind of block at a time, while PartWriter gathers the mask, nibbles and
 * value bytes that the field lists produce. Comparing a value also marks it as sent, so a walk
 * must not be run for a block that may then be dropped with changes in it. Each call appends at
 * most one block and returns its length, or 0.
 */
#include "quotes/feedwire/api/Level1Blocks.h"
#include "quotes/feedwire/api/Positions.h"
#include "quotes/feedwire/level1/Fields.h"

namespace tt::feed {

using namespace level1;

namespace {

/// Collects one part of a block: the mask, a nibble for each field in it, and the value bytes.
class PartWriter {
public:
    std::int32_t scale = 1;
    std::int32_t reference = 0;
    const CVQTradeData* moversFrom = nullptr;  // null leaves an index's movers out
    std::span<std::optional<std::int64_t>> slots;
    ByteWriter values;

    bool Empty() const { return m_mask.Empty(); }

    void WriteTo(ByteWriter& out, unsigned maskBytes) const
    {
        m_mask.Write(out, maskBytes);
        out.WriteBytes(ByteView(m_nibbles).first((m_count + 1) / 2));
        out.WriteBytes(values.View());
    }

    template <class T>
    bool Scaled(std::size_t bit, T value)
    {
        // A negative word goes as its 32 bits, of which the reader makes the same word again.
        return Changed(bit, value) &&
               Present(bit, EncodeScaledNibble(values,
                                               value < T{} ? static_cast<std::uint32_t>(value) : std::int64_t{value}));
    }

    template <class T>
    void UnlessZero(std::size_t bit, T value)
    {
        // Zero is noted but not sent, so a figure that goes 7, 0, 7 is sent twice.
        if (value != 0)
            Scaled(bit, value);
        slots[bit] = value;
    }

    void Delta(std::size_t bit, std::int32_t value, std::int32_t base, std::int32_t unit)
    {
        // The full value decides whether to send, not its distance from the base: an unchanged
        // price stays out even when the reference has moved.
        if (Changed(bit, value))
            Present(bit, EncodeSmallDelta(values, value / unit, base));
    }

    void Price(std::size_t bit, std::int32_t value) { Delta(bit, value, reference, scale); }

    // Must be called in rising order of bits, because the nibble goes to the next free place while
    // the reader finds it by counting the lower bits. It returns true so that the conditions in
    // the field lists let the writer through.
    bool Present(std::size_t bit, unsigned nibble = 0)
    {
        m_mask.Set(bit);
        m_nibbles[m_count / 2] |= static_cast<std::uint8_t>(m_count % 2 ? nibble : nibble << 4);
        ++m_count;
        return true;
    }

    template <class Wire, class T>
    void Raw(T value)
    {
        values.Write(static_cast<Wire>(value));
    }

    void SessionTimes(const exchange_time& sessions)
    {
        for (int n = 0; n < std::min<int>(sessions.count, std::ssize(sessions.starts)); ++n)
            values.Write(std::array{sessions.starts[n], sessions.ends[n]});
    }

    void Mover(std::size_t bit, const IndexMover& mover)
    {
        if (!moversFrom)
            return;
        const StockPosition position =
            mover.code.empty() ? kNoPosition
                               : moversFrom->SearchStockCode(mover.code, moversFrom->GetExchangeFileFlag(mover.market));
        // Has to be taken before Changed overwrites the slot, which holds the position in its
        // upper half and the change in its lower.
        const std::optional<std::int64_t> held = slots[bit];
        if (!Changed(bit, std::int64_t{position} << 32 | static_cast<std::uint32_t>(mover.change)))
            return;
        Present(bit);
        // The length includes its own byte, so 0, 2 or 4 bytes of the pair below follow it:
        // nothing for no security, the change alone for the one sent before, or both.
        const std::uint8_t length = position == kNoPosition ? 1 : held && *held >> 32 == position ? 3 : 5;
        values.Write(length);
        values.WriteBytes(BytesOf(std::array{static_cast<std::uint16_t>(mover.change), ToPlainPosition(position)})
                              .first(length - 1u));
    }

    void OrderCounts(OrderBook& book)
    {
        std::array<std::uint8_t, 3> codes{};
        ByteWriter counts;
        for (std::size_t n = 0; const std::int32_t* count : OrderCountsOf(book)) {
            // A count of 0 or 1 is told by its code alone, 2 to 255 take one more byte, and 300
            // takes two.
            const OrderCountCode code = *count == 0      ? NoOrders
                                        : *count == 1    ? OneOrder
                                        : *count <= 0xFF ? OneByte
                                                         : TwoBytes;
            codes[n / 4] |= static_cast<std::uint8_t>(code << (6 - 2 * (n % 4)));
            integers::WriteLittleEndian(counts, static_cast<std::uint32_t>(*count),
                                        code == TwoBytes ? 2 : code == OneByte);
            ++n;
        }
        // The codes are complete only after the loop but travel first, which is why the counts
        // were gathered apart.
        values.Write(codes);
        values.WriteBytes(counts.View());
    }

    void Chained(std::int32_t value, std::int32_t& running, std::int32_t unit)
    {
        // The running value becomes this one in scale units, just as the reader keeps it, so
        // digits lost in the division do not add up along the chain.
        EncodeVarDelta(values, value / unit, std::exchange(running, value / unit));
    }

private:
    // An empty slot differs from every value, zero included, so after the slots are cleared each
    // compared field counts as changed.
    bool Changed(std::size_t bit, std::int64_t value) { return std::exchange(slots[bit], value) != value; }

    ItemMask m_mask;
    std::array<std::uint8_t, 4 * FirstMaskBytes> m_nibbles{};
    std::size_t m_count = 0;
};

std::size_t WriteBlock(ByteWriter& out, int index, ByteView body)
{
    // The length covers the three header bytes and is written as one byte, so a body must not
    // exceed 252 bytes.
    const std::size_t length = sizeof(std::uint8_t) + sizeof(std::uint16_t) + body.size();
    out.Write(static_cast<std::uint8_t>(length));
    out.Write(static_cast<std::uint16_t>(index));
    out.WriteBytes(body);
    return length;
}

/// Makes the next block of one security, from its head byte on.
class BlockWriter {
public:
    // Keeps references only, so the record, the statistics and the sent state must outlive it. One
    // object serves for one block, as the body is only ever appended to.
    BlockWriter(int market, const VQHQDynamic_Packet& record, const VQHQStatistic_Packet& statistics, SentQuote& sent)
        : m_market(market), m_record(record), m_statistics(statistics), m_sent(sent)
    {
        // Two decimals give code 1, a unit of 100, so a last price of 123400 goes as 1234.
        // PriceScales has no unit of 1000, so one decimal uses the unit 1, as do indices and
        // decimals out of range.
        constexpr unsigned ScaleByDecimals[] = {0, 3, 1, 2};
        m_scaleCode =
            IsIndex(record.type) || record.decimals < 0 || record.decimals > 3 ? 3 : ScaleByDecimals[record.decimals];
    }

    ByteView Body() const { return m_body.View(); }

    bool Quote(std::size_t depth, const CVQTradeData* moversFrom)
    {
        // Worked out before the sent state is updated below. The first quote with an opening price
        // or volume clears the slots, so that the receiver gets the fields anew.
        const bool opening = !m_sent.opened && (m_record.open != 0 || m_record.volumeLow != 0);
        // With the same time and the same first extension value nothing is compared at all, unless
        // an opening price has appeared since.
        if (m_sent.timeWord == m_record.timeWord && m_sent.extension == m_record.extension[0] &&
            (m_sent.opened || m_record.open == 0))
            return false;
        if (opening)
            m_sent.slots = {};
        m_sent.opened = m_record.open > 0;
        m_sent.timeWord = m_record.timeWord;
        m_sent.extension = m_record.extension[0];

        // The lists of fields also serve the reader, and so want something that they could write to.
        VQHQDynamic_Packet record = m_record;
        HistoryStatistics history = m_statistics.history;
        const std::int32_t reference = record.last / Scale();
        PartWriter first, second;
        first.scale = second.scale = Scale();
        first.reference = second.reference = reference;
        first.moversFrom = moversFrom;
        first.slots = m_sent.slots;
        // The second part's slots lie behind the 40 of the first, so bit 0 there is slot 40.
        second.slots = first.slots.subspan(8 * FirstMaskBytes);
        first.values.Write(record.timeWord);
        WalkQuote(first, record, history, depth);
        // A new time alone makes no block; the reference or a field of the first part has to
        // change. The exchange stands first so that the new reference is stored in either case.
        if (std::exchange(m_sent.reference, reference) == reference && first.Empty())
            return false;
        // Walked only now that the block is certain to go. Walking earlier would mark these values
        // as sent although the return above had dropped them.
        WalkSecondPart(second, record, m_market);

        // Two bytes hold 0 to 65535. A reference of 70000 or a negative one takes four, and the
        // reader's cast restores the sign.
        const bool wide = reference > 0xFFFF || reference < 0;
        WriteHead(Kind::Quote, QuoteMark | (wide ? WideReference : 0));
        integers::WriteLittleEndian(m_body, static_cast<std::uint32_t>(reference), wide ? 4 : 2);
        first.WriteTo(m_body, FirstMaskBytes);
        // Left out when empty, which the reader recognises by the block ending here.
        if (!second.Empty())
            second.WriteTo(m_body, SecondMaskBytes);
        return true;
    }

    bool ExtraData(std::int16_t value)
    {
        const std::int16_t held = std::exchange(m_sent.extraData, value);
        // A zero after a held -1 is remembered but not sent.
        if (held == value || (held == -1 && value == 0))
            return false;
        WriteHead(Kind::ExtraData);
        m_body.Write(value);
        return true;
    }

    bool PeriodPrices()
    {
        // The minute is stored at once, so there is one attempt a minute even if it yields no
        // block.
        if (std::exchange(m_sent.minute, m_record.seconds() / 60) == m_record.seconds() / 60)
            return false;
        const auto& ago = m_statistics.periods.ago;
        const bool secondValues = std::ranges::any_of(Periods, [&](int minutes) { return ago[minutes].trades != 0; });
        ItemMask mask;
        ByteWriter periods;
        PeriodMark running = PeriodBase(m_record, Scale());
        for (std::size_t item = 0; item < std::size(Periods); ++item) {
            const PeriodMark& mark = ago[Periods[item]];
            // The reader repeats the running mark for a period without a bit, so one with equal
            // level and volume can be left out.
            if (mark.level == running.level && mark.volume == running.volume)
                continue;
            mask.Set(item);
            ByteWriter values;
            const unsigned level = EncodeSmallDelta(values, mark.level, running.level);
            // Subtracted the other way round from the reader: 5000 now and 4200 then send 800. The
            // cast keeps a wrapped difference from turning negative.
            const unsigned volume =
                EncodeScaledNibble(values, static_cast<std::uint32_t>(WrappingSubtract(running.volume, mark.volume)));
            if (secondValues)
                EncodeVarDelta(values, mark.trades, running.trades);
            // Both nibbles are known only after encoding but stand before their values, hence the
            // separate buffer for each period.
            periods.Write(static_cast<std::uint8_t>(level << 4 | volume));
            periods.WriteBytes(values.View());
            running = mark;
        }
        if (mask.Empty())
            return false;
        if (secondValues)
            mask.Set(SecondValuesItem);
        WriteHead(Kind::PeriodPrices);
        mask.Write(m_body, 1);
        m_body.WriteBytes(periods.View());
        return true;
    }

    bool Statistics()
    {
        constexpr Kind Steps[] = {Kind::PriceStatistics, Kind::VolumeStatistics, Kind::Streaks, Kind::HongKong};
        const Kind kind = Steps[std::min<int>(m_sent.statisticsSteps, std::size(Steps) - 1)];
        // Steps 0 to 2 send prices, volumes and streaks once each, and every later step comes
        // here. Hong Kong gets this block once in any case and again whenever the auction price or
        // volume changes; other markets are finished.
        if (kind == Kind::HongKong) {
            const std::array auction{m_statistics.hongKong[HkStatistic::AuctionPrice],
                                     m_statistics.hongKong[HkStatistic::AuctionVolume]};
            if (m_market != Market::HK ||
                (std::exchange(m_sent.auction, auction) == auction && m_sent.statisticsSteps >= std::ssize(Steps)))
                return false;
        }
        ++m_sent.statisticsSteps;
        VQHQStatistic_Packet statistics = m_statistics;
        // Needs no slots, since the statistics lists use only Chained and Raw, which compare
        // nothing with earlier blocks.
        PartWriter part;
        WalkStatistics(part, kind, m_record, statistics, m_market, Scale());
        WriteHead(kind);
        m_body.WriteBytes(part.values.View());
        return true;
    }

private:
    std::int32_t Scale() const { return PriceScales[m_scaleCode]; }
    void WriteHead(Kind kind, unsigned flags = 0)
    {
        m_body.Write(static_cast<std::uint8_t>(m_scaleCode << ScaleShift | flags | static_cast<unsigned>(kind)));
    }

    int m_market;
    const VQHQDynamic_Packet& m_record;
    const VQHQStatistic_Packet& m_statistics;
    SentQuote& m_sent;
    unsigned m_scaleCode;
    ByteWriter m_body;
};

bool MayBeSent(std::uint32_t hongKongType, const Level1Options& options)
{
    // Delayed data covers no contracts, and here the two options for live Hong Kong data are not
    // consulted.
    if (options.delayedHongKong)
        return !IsContract(hongKongType);
    return IsContract(hongKongType) ? options.hongKongContracts : options.hongKongShares;
}

}  // namespace

std::size_t CompressDynQuoteRecord(const CVQTradeData& engine, StockPosition position, SentQuote& sent,
                                   const Level1Options& options, ByteWriter& out)
{
    const int market = MarketOf(position);
    const DelayedMarket* delayed = market == Market::HK ? options.delayedHongKong : nullptr;
    // Record and statistics are chosen by the same condition, so that delayed prices are not mixed
    // with live statistics.
    const VQHQDynamic_Packet* record =
        delayed ? RecordAt(std::span(delayed->level1), position) : RecordAt(engine.GetDynDataPacket(market), position);
    const VQHQStatistic_Packet* statistics = delayed ? RecordAt(std::span(delayed->statistics), position)
                                                     : RecordAt(engine.GetStaDataPacket(market), position);
    if (!record || !statistics || (market == Market::HK && !MayBeSent(record->type, options)))
        return 0;

    const VQHQExData_Packet* extraData =
        options.extraData ? RecordAt(engine.GetExDataPacket(market), position) : nullptr;
    BlockWriter block(market, *record, *statistics, sent);
    const auto secondary = [&] {
        return (extraData && block.ExtraData(extraData->value)) || (options.periodPrices && block.PeriodPrices()) ||
               (options.statistics && block.Statistics());
    };
    // The first kind with something to say ends the chain, so a quote goes before extra data,
    // period prices and statistics, and the others wait for a later call. This order also gives
    // the receiver the previous close and volumes that those blocks are told against.
    const bool written = block.Quote(engine.MarketSet(market).kind, options.extended ? &engine : nullptr) ||
                         (!options.quotesOnly && secondary());
    return written ? WriteBlock(out, IndexOf(position), block.Body()) : 0;
}

std::size_t CompressDynQuoteRecord(const CVQTradeData& engine, int market, VQIndexSumRecord_Packet& sent,
                                   ByteWriter& out)
{
    const VQIndexSumRecord_Packet* summary = engine.GetDynSumPacket(market);
    // Stores the new summary as sent while comparing it with the old one.
    if (!summary || std::exchange(sent, *summary) == *summary)
        return 0;
    const auto entries = UsedEntries(*summary, market);
    ByteWriter body;
    body.Write(summary->time);
    // The count tells the reader where to stop, as unused entries are not sent. Three entries make
    // a block of 3 + 5 + 33 = 41 bytes.
    body.Write(static_cast<std::uint8_t>(entries.size()));
    for (const MarketSummaryEntry& entry : entries)
        body.Write(SummaryEntry{entry.kind, entry.counts, entry.amount});
    return WriteBlock(out, SummaryIndex, body.View());
}

}  // namespace tt::feed
