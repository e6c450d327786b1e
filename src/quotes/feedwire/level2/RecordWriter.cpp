// The send cache's record blocks.

#include "quotes/feedwire/level2/Blocks.h"
#include "quotes/feedwire/level2/SentStock.h"

namespace tt::feed {

namespace {

using Record = KrvDynamicData_Packet;

/// Values that are sent only when they changed, and the mask that says which.
struct MaskedValues {
    ItemMask mask;
    ByteWriter values;

    // Marks the item and hands out the writer for its value. Items must be added in rising order,
    // because the reader matches values to bits by order alone.
    ByteWriter& Add(std::size_t item)
    {
        mask.Set(item);
        return values;
    }

    Bytes Body(unsigned maskBytes) const
    {
        // Without values there is no body, even if bits were set in the mask, as EncodeLevelCounts
        // does for its form.
        if (values.Size() == 0)
            return {};
        ByteWriter body;
        mask.Write(body, maskBytes);
        body.WriteBytes(values.View());
        return body.Take();
    }
};

/// Code, kind, length and body; nothing without a body.
std::size_t WriteBlock(ByteWriter& out, StockPosition position, PositionForm form, unsigned kind, ByteView body)
{
    if (body.empty())
        return 0;
    const std::size_t start = out.Size();
    EncodeBlockCode(out, position, form);
    // The statistics count the code as two bytes however long it was written, which
    // DecodeSecondary makes up for when it reads them.
    const std::size_t code = (kind & 0xF0) == BlockKind::HistoryStatistics ? sizeof(std::uint16_t) : out.Size() - start;
    // The 2 stands for the kind and the length byte: a two-byte code and a body of 10 give 14. The
    // sum has to fit the one byte it is written in.
    out.Write(std::array{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(code + 2 + body.size())});
    out.WriteBytes(body);
    return out.Size() - start;
}

// The counterpart of ReadTime. In the complete-book version the flag is always set, because each
// book there is sent whole, so the sign moves into the form: a change of -3 goes out as form 3
// with two further bytes. In other versions the flag is the sign.
void WriteTime(ByteWriter& out, std::int32_t change, int version)
{
    const bool completeBook = version == CompleteBookVersion;
    const std::uint64_t magnitude = integers::Magnitude(change);
    const unsigned form = completeBook && change < 0 ? 3 : integers::ExtraBytes(magnitude, 4, 2);
    integers::Write(out, form << 6 | (completeBook || change < 0 ? TimeFlag : 0), magnitude, 4, std::min(form, 2u));
}

/// The place in PriceScales of the largest unit in which every price change can be told.
unsigned ChooseScale(const SentRecord& sent, const Record& record)
{
    unsigned scale = 0;
    // Price items are looked for in these two groups only, so a price in another group would not
    // be sure to divide by the chosen unit.
    for (const std::size_t group : {GroupA, GroupB}) {
        ForEachGroupItem(group, record.type, sent, record,
                         [&](std::size_t, Coding coding, std::int64_t held, std::int64_t value) {
                             // The search only moves on to later scales and never tests earlier
                             // items again. So each scale must be a multiple of the one after it,
                             // and the last must divide every change.
                             while (coding == Coding::Price && (value - held) % PriceScales[scale] != 0)
                                 ++scale;
                         });
    }
    return scale;
}

/// Returns what the reader will hold, which for a very large change is a little less than the value.
std::int64_t WriteItem(ByteWriter& out, Coding coding, std::int64_t held, std::int64_t value, std::int32_t scale)
{
    const std::int64_t change = WrappingSubtract(value, held);
    switch (coding) {
    // ChooseScale has made sure that this division leaves no remainder.
    case Coding::Price: EncodeVarInt32(out, static_cast<std::int32_t>(change / scale)); return value;
    case Coding::Plain:
    case Coding::Date: EncodeVarInt32(out, static_cast<std::int32_t>(change)); return value;
    case Coding::Byte: out.Write(static_cast<std::uint8_t>(value)); return value;
    // The change goes out as an unsigned 32-bit number and comes right when the reader cuts its
    // sum to the field's size: held 5 and value 4 send 4294967295, and the sum cut to 32 bits is
    // 4.
    case Coding::Wrapped: EncodeScaledInt64(out, static_cast<std::uint32_t>(change)); return value;
    // What the coding could not carry stays in the difference between the held value and the true
    // one, so it goes out with a later change.
    default: return WrappingAdd(held, EncodeScaledInt64(out, change));
    }
}

Bytes EncodePeriodShorts(SentRecord& sent, const Record& record, const MinuteOptions& periods)
{
    MaskedValues shorts;
    for (std::size_t slot = FirstPeriodSlot; slot <= LastPeriodSlot; ++slot) {
        const int minutes = MinutesOfSlot(periods, slot);
        // The sent values are kept by slot, the record's by minutes. A slot with no minutes is not
        // in use and is passed over.
        if (const std::int16_t value = record.periodShorts[minutes]; minutes > 0 && value != sent.periodShorts[slot])
            EncodeVarDelta(shorts.Add(slot - 1), value, std::exchange(sent.periodShorts[slot], value));
    }
    return shorts.Body(1);
}

bool EncodeGroupSection(SentRecord& sent, const Record& record, std::int32_t scale,
                        const std::optional<MinuteOptions>& periods, ByteWriter& out)
{
    std::array<ItemMask, GroupCount> masks;
    ByteWriter values;
    for (std::size_t group = GroupA; group < GroupCount; ++group) {
        ForEachGroupItem(group, record.type, sent, record,
                         [&]<class T>(std::size_t item, Coding coding, T& held, const T& value) {
                             // What was sent is compared with the record item by item, and the
                             // held value becomes what the reader will have, so both sides count
                             // the next change from the same number.
                             if (held != value) {
                                 masks[group].Set(item);
                                 held = static_cast<T>(WriteItem(values, coding, held, value, scale));
                             }
                         });
    }
    // Must stay behind the loop: the reader expects the shorts after the values of all the groups.
    // Without chosen periods they are left out.
    if (const Bytes shorts = periods ? EncodePeriodShorts(sent, record, *periods) : Bytes{}; !shorts.empty()) {
        masks[GroupD].Set(PeriodShortsItem);
        values.WriteBytes(shorts);
    }
    // No value, no section. The status marks travel in the head of a section and do not cause one
    // by themselves.
    if (values.Size() == 0)
        return false;

    unsigned head = StatusMarks(record.status);
    for (std::size_t group = GroupA; group < GroupCount; ++group)
        head |= unsigned{!masks[group].Empty()} << (GroupD - group);
    // The length counts itself, the head, one byte for each mask present and the values: two
    // groups and 9 bytes of values give 13. The low four bits of the head are the groups, so
    // counting them counts the masks.
    out.Write(std::array{static_cast<std::uint8_t>(2 + std::popcount(head & 0x0F) + values.Size()),
                         static_cast<std::uint8_t>(head)});
    for (const ItemMask& mask : masks)
        mask.Write(out, !mask.Empty());
    out.WriteBytes(values.View());
    return true;
}

bool EncodeBookSection(SentRecord& sent, const Record& record, bool complete, ByteWriter& out)
{
    // Forgetting what was sent makes the whole book go out as changes from nothing. This has to
    // agree with the flag in WriteTime, which tells the reader to empty its own book first.
    if (complete) {
        sent.book = {};
        sent.breadth = {};
    }
    if (IsIndex(record.type))
        return CompressKrvDynTickData_Index(sent.breadth, record.breadth, out) > 0;
    return CompressKrvDynTickData_ABData(sent.book, record.book, out) > 0;
}

bool EncodeLevelCounts(const OrderBook& book, int depth, ByteWriter& out)
{
    // Depths up to 3 take form 0, a depth of 5 form 1, and others, such as 4 or 10, form 2.
    const std::size_t code = depth <= 3 ? 0 : depth == 5 ? 1 : 2;
    const LevelCountForm form = LevelCountForms[code];
    MaskedValues counts;
    // The form travels in the mask: code 1 marks the item just before the first level, code 2 the
    // one before that. The reader finds them as the top two bits.
    if (code > 0)
        counts.mask.Set(FirstLevelItem - code);
    std::size_t item = FirstLevelItem;
    for (const BookSide* side : {&book.ask, &book.bid}) {
        for (const std::int32_t orders : std::span(side->orders).first(form.levels)) {
            // Counts are sent whole and zeros are left out, since the reader sets a level without
            // its bit to zero.
            if (orders != 0)
                EncodeVarInt32(counts.Add(item), orders);
            ++item;
        }
    }
    out.WriteBytes(counts.Body(form.maskBytes));
    // With every count at zero nothing was written, and the caller must not set the section's bit.
    return counts.values.Size() > 0;
}

int SessionCount(const exchange_time& sessions)
{
    return std::clamp<int>(sessions.count, 0, std::ssize(sessions.starts));
}

void EncodeSessionSection(const exchange_time& sessions, ByteWriter& out)
{
    const int count = SessionCount(sessions);
    // The length covers everything after the mark, itself included: two sessions give 11, which is
    // length, count, market and eight bytes of times.
    for (const int byte : {int{SessionMark}, 3 + 4 * count, count, int{sessions.market}})
        out.Write(static_cast<std::uint8_t>(byte));
    for (int n = 0; n < count; ++n)
        out.Write(std::array{sessions.starts[n], sessions.ends[n]});
}

Bytes EncodeExtendedValues(SentRecord& sent, const Record& record, const VQHQExData_Packet* extraData)
{
    MaskedValues changes;
    for (std::size_t n = 0; n < sent.extended.size(); ++n)
        if (sent.extended[n] != record.extended[n])
            EncodeScaledInt64(changes.Add(n),
                              std::int64_t{record.extended[n]} - std::exchange(sent.extended[n], record.extended[n]));
    const std::int16_t word = extraData ? extraData->value : 0;
    // The word has no bit in the mask and is written last, so the reader knows it by the bytes
    // left over. If it alone has changed, the body is an empty mask and the word. A held -1
    // followed by 0 is not sent, though the held value moves on.
    if (const std::int16_t held = std::exchange(sent.extraData, word); held != word && !(held == -1 && word == 0))
        changes.values.Write(word);
    return changes.Body(2);
}

// Stands in for a copy of the figures that were sent. A figure that is not added here can change
// without the parts being sent again.
std::uint64_t DigestOf(const HistoryStatistics& h)
{
    return Digest()
        .Add(h.streak, h.volatility, h.allTimeHigh, h.allTimeLow, h.allTimeVolume, h.largestVolume, h.smallestVolume)
        .Add(h.high, h.low, h.baseClose, h.average, h.days, h.buyShare, h.trades, h.averageAmount, h.averageVolume)
        .Add(h.firstClose, h.highestClose, h.risingDays, h.fallingDays)
        .Value();
}

// Covers what EncodeStaticValues writes; the two have to be kept in step, or a change would go
// unnoticed.
std::uint64_t StaticDigestOf(const Record& record)
{
    const exchange_time& sessions = record.sessions;
    return Digest()
        .Add(std::bit_cast<StaticWords>(record.contract), sessions.count, sessions.market, sessions.starts,
             sessions.ends)
        .Value();
}

Bytes EncodeStaticValues(const Record& record)
{
    MaskedValues block;
    for (std::size_t item = 0; const std::int32_t word : std::bit_cast<StaticWords>(record.contract)) {
        // Only words other than zero are written. The reader leaves a word without its bit as it
        // was and does not clear it.
        if (word != 0)
            EncodeScaledInt64(block.Add(item), word);
        ++item;
    }
    const exchange_time& sessions = record.sessions;
    // A table the reader would refuse for its count or its market is not sent. The reader tells
    // that sessions follow by the block not being at its end.
    if (sessions.count > 0 && sessions.count == SessionCount(sessions) && IsMarket(sessions.market)) {
        block.values.Write(
            std::array{static_cast<std::uint8_t>(sessions.count), static_cast<std::uint8_t>(sessions.market)});
        for (int n = 0; n < sessions.count; ++n) {
            EncodeScaledInt64(block.values, sessions.starts[n]);
            EncodeScaledInt64(block.values, sessions.ends[n]);
        }
    }
    return block.Body(2);
}

Bytes EncodePeriodStats(const Record& record, const MinuteOptions& periods)
{
    // The reader takes three masks of one byte each; here they are one mask of 24 items. Slot 1
    // has item 1 for its level, 9 for its totals and 17 for its trades.
    constexpr std::size_t Levels = 0, Totals = 8, Trades = 16;  // the first items of the three masks
    MaskedValues block;
    PeriodMark running{.level = record.previousClose / PriceStep(record.decimals)};
    for (std::size_t slot = FirstPeriodSlot; slot <= LastPeriodSlot; ++slot) {
        const int minutes = MinutesOfSlot(periods, slot);
        const PeriodMark& mark = record.periods.ago[minutes];
        // A period left out does not move `running`, so the next one is told against the last
        // period that was sent.
        if (minutes == 0 || mark.level <= 0)
            continue;
        if (mark.level != running.level)
            EncodeVarDelta(block.Add(Levels + slot), mark.level, running.level);
        // One bit stands for both figures, so both are written even if only one of them differs.
        if (mark.volume != running.volume || mark.amount != running.amount) {
            EncodeScaledInt64(block.Add(Totals + slot), std::int64_t{mark.volume} - running.volume);
            EncodeScaledInt64(block.values, std::int64_t{mark.amount} - running.amount);
        }
        if (mark.trades != running.trades)
            EncodeScaledInt64(block.Add(Trades + slot), std::int64_t{mark.trades} - running.trades);
        running = mark;
    }
    return block.Body(3);
}

Bytes EncodeInfoFields(SentRecord& sent, const Record& record)
{
    MaskedValues block;
    ForEachInfoItem(sent, record, [&](std::size_t item, auto& held, const auto& value) {
        if (held != value)
            block.Add(item).Write(held = value);
    });
    // The text is compared by its version and not by its characters. The exchange returns the old
    // version and keeps the new one in the same step.
    if (std::exchange(sent.textVersion, record.textVersion) != record.textVersion) {
        // Cut to one less than the capacity, so that the length written, which is one more than
        // the characters, is never above the capacity that ReadInfoFields allows.
        const std::string_view text = CutText(record.text, record.text.capacity() - 1);
        block.Add(InfoTextItem).Write(static_cast<std::uint8_t>(text.size() + 1));
        block.values.WriteArray(text);
    }
    return block.Body(1);
}

}  // namespace

// Writes at most one block a call and returns its length, or 0 when there is nothing to tell. A
// quote goes before any secondary block. A caller who wants everything out has to call again until
// it gets 0.
std::size_t CVQSendCache::CompressStockData(StockPosition position, unsigned send, bool full, ByteWriter& out)
{
    if (IndexOf(position) == SummaryIndex)
        return EncodeSummary(MarketOf(position), full, out);
    const Stock stock = GetStockItem(position);
    if (!stock)
        return 0;
    SentRecord& sent = stock.sent->record;
    // A new state has nothing sent, so the next quote goes out as a full record and the other
    // blocks become due again.
    if (full || !sent.started)
        sent = {};

    // The number of ticks is compared as well, so a new tick within the same time still counts as
    // a change.
    const std::int32_t tickCount = stock.record->stream(StreamKind::Ticks).held.records;
    const bool changed = !sent.started || stock.record->time != sent.time || tickCount != sent.tickCount ||
                         (send & Send::Book && sent.bookPending);
    if (changed && send & (Send::Record | Send::PeriodStatistics)) {
        sent.tickCount = tickCount;
        if (const std::size_t length = EncodeQuote(position, stock, send, out))
            return length;
    }
    // Secondary blocks wait until a quote has gone out, since a full record clears the extended
    // values on the reader's side.
    return sent.started ? EncodeSecondary(position, stock, send, out) : 0;
}

std::size_t CVQSendCache::EncodeSummary(int market, bool full, ByteWriter& out)
{
    if (m_engine.GetDynDataL2Packet(market).empty())
        return 0;
    const VQIndexSumRecord_Packet& summary = *m_engine.GetDynSumPacket(market);
    VQIndexSumRecord_Packet& sent = m_summaries[market];
    // The time and the first entry's amount stand for the whole summary; a change elsewhere goes
    // out when one of these moves.
    if (sent.time == summary.time && sent.entries[0].amount == summary.entries[0].amount)
        return 0;
    full = full || sent.time <= 0;
    if (full)
        sent = {};

    const auto entries = UsedEntries(summary, market);
    ByteWriter body;
    integers::WriteLittleEndian(body, static_cast<std::uint32_t>(sent.time = summary.time), 3);
    body.Write(static_cast<std::uint8_t>(entries.size()));
    for (std::size_t n = 0; const MarketSummaryEntry& entry : entries) {
        // Takes out the entry sent before and stores the new one, so the changes below are counted
        // from what the reader has.
        const MarketSummaryEntry held = std::exchange(sent.entries[n++], entry);
        body.Write(entry.kind);
        for (std::size_t count = 0; count < entry.counts.size(); ++count)
            EncodeScaledInt64(body, entry.counts[count] - held.counts[count]);
        EncodeScaledInt64(body, static_cast<std::uint32_t>(WrappingSubtract(entry.amount, held.amount)));
    }
    return WriteBlock(out, MakePosition(market, SummaryIndex), m_form, full ? BlockKind::Full : 0, body.View());
}

// The sections are written aside first, because the kind byte in front of them has to say which of
// them there are.
std::size_t CVQSendCache::EncodeQuote(StockPosition position, Stock stock, unsigned send, ByteWriter& out) const
{
    const Record& record = *stock.record;
    SentRecord& sent = stock.sent->record;
    // Chosen before the group section is written, because that overwrites the sent prices from
    // which the changes are measured.
    const unsigned scale = ChooseScale(sent, record);
    ByteWriter sections;
    unsigned kind = 0;

    if (EncodeGroupSection(sent, record, PriceScales[scale], m_periods, sections))
        kind |= BlockKind::GroupSection;
    // A quote sent without the book leaves it owing, and CompressStockData then tries again when
    // the book is asked for, even if the time has not moved.
    sent.bookPending = !(send & Send::Book);
    if (send & Send::Book && EncodeBookSection(sent, record, m_version == CompleteBookVersion, sections)) {
        kind |= BlockKind::BookSection;
        if (send & Send::LevelCounts && !IsIndex(record.type) &&
            EncodeLevelCounts(record.book, m_engine.MarketSet(MarketOf(position)).kind, sections))
            kind |= BlockKind::LevelCounts;
    }
    // The exchange stands last, so the sessions count as sent only when they are really written.
    if (send & Send::Sessions && record.sessions.count > 0 && !std::exchange(sent.sessionsSent, true)) {
        EncodeSessionSection(record.sessions, sections);
        kind |= BlockKind::SessionSection;
    }
    // The sent time is not moved in this case, so the change of time goes into the next block that
    // has something to say.
    if (kind == 0)
        return 0;

    const std::size_t start = out.Size();
    EncodeBlockCode(out, position, m_form);
    // The first block of a state is marked full. The scale goes into the two bits from which
    // DecodeQuote reads it.
    out.Write(static_cast<std::uint8_t>(kind | scale << 5 | (std::exchange(sent.started, true) ? 0 : BlockKind::Full)));
    // The reader takes the first time as whole, so the sent time must be zero in a new state.
    WriteTime(out, WrappingSubtract(record.time, std::exchange(sent.time, record.time)), m_version);
    out.WriteBytes(sections.View());
    return out.Size() - start;
}

// Tries the kinds in a fixed order and stops at the first that has something to send. The later
// ones are not looked at then, so their changes are still due at the next call.
std::size_t CVQSendCache::EncodeSecondary(StockPosition position, Stock stock, unsigned send, ByteWriter& out) const
{
    constexpr unsigned TwoMaskBytes = 1;
    const Record& record = *stock.record;
    SentRecord& sent = stock.sent->record;
    const int market = MarketOf(position);
    const int minute = m_engine.GetDynSumPacket(market)->time / 60;
    const auto write = [&](unsigned kind, const Bytes& body) { return WriteBlock(out, position, m_form, kind, body); };

    std::size_t length = 0;
    if (send & Send::ExtendedValues)
        length = write(BlockKind::ExtendedValues | TwoMaskBytes,
                       EncodeExtendedValues(sent, record, RecordAt(m_engine.GetExDataPacket(market), position)));
    if (length == 0 && send & Send::StaticValues) {
        const std::uint64_t terms = StaticDigestOf(record);
        // The digest is kept even if the body turns out empty, so the terms are not worked through
        // again until they change.
        if (std::exchange(sent.staticDigest, terms) != terms)
            length = write(BlockKind::StaticValues | TwoMaskBytes, EncodeStaticValues(record));
    }
    // Goes out once for each minute of the market summary's time, and as a whole table, so it does
    // not depend on the one before. The exchange stands last, so the minute is used up only when
    // the rest holds.
    if (length == 0 && send & Send::PeriodStatistics && m_periods &&
        std::exchange(sent.periodMinute, minute) != minute) {
        constexpr unsigned Table = BlockKind::PeriodStatistics | BlockKind::PeriodsCleared | BlockKind::PeriodTable;
        length = write(Table | (record.periods.mode & BlockKind::PeriodMode), EncodePeriodStats(record, *m_periods));
    }
    if (length == 0 && send & Send::InfoFields)
        length = write(BlockKind::InfoFields, EncodeInfoFields(sent, record));
    // The four parts go one after the other, and again once the figures are no longer those that went.
    if (length == 0 && send & Send::HistoryStatistics && sent.historyParts >= kHistoryStatisticsParts &&
        sent.historyDigest != DigestOf(record.history))
        sent.historyParts = 0;
    if (length == 0 && send & Send::HistoryStatistics && sent.historyParts < kHistoryStatisticsParts) {
        // Taken with the first part. If the figures change while the parts are going out, the
        // comparison above fails after the last one and all of them are sent again.
        if (sent.historyParts == 0)
            sent.historyDigest = DigestOf(record.history);
        // The part counts as done even if its body is empty, so an empty part cannot hold up those
        // after it.
        const int part = sent.historyParts++;
        length = write(BlockKind::HistoryStatistics + part, CompressKrvData_HisStat(record.history, part));
    }
    return length;
}

}  // namespace tt::feed
