// The decoder's record blocks.

#include "quotes/feedwire/api/Level2Decoder.h"

#include "base/Memory.h"
#include "quotes/feedwire/level2/Blocks.h"

namespace tt::feed {

namespace {

using Record = KrvDynamicData_Packet;
using PeriodShorts = decltype(Record::periodShorts);

/// Bits of a record's decoderFlags: what the next block's changes are added to.
constexpr std::uint32_t TimeHeld = 1u << 31, GroupsHeld = 1u << 30, BookHeld = 1u << 29;
constexpr std::int32_t EarliestWholeDate = 20110102;
constexpr int MinutesPerDay = 1440;

/// What is left of a block whose next byte is its whole length.
ByteReader RestOfBlock(ByteReader& in, std::size_t uncounted = 0)
{
    // The length counts from the start of the block, itself included. With a two-byte code, the
    // kind and this byte read, the position is 4, and a length of 10 leaves 6 bytes. So the length
    // has to be read before the position is taken.
    const std::size_t length = in.Read<std::uint8_t>() + uncounted;
    return ByteReader(in.ReadBytes(length - in.Position()));
}

// Builds the summary in a copy and replaces the live one only after a complete read. The inner
// reader's failure has to be passed on by hand, or the caller would count the block as taken.
void ReadSummary(ByteReader& in, unsigned kind, VQIndexSumRecord_Packet& live)
{
    ByteReader block = RestOfBlock(in);
    VQIndexSumRecord_Packet summary = kind & BlockKind::Full ? VQIndexSumRecord_Packet{.date = live.date} : live;
    summary.time = static_cast<std::int32_t>(integers::ReadLittleEndian(block, 3));
    // The count is a signed byte, so one of 200 reads as -56 and gives no entries. Entries beyond
    // the count keep what the copy started with.
    const int count = std::clamp<int>(block.Read<std::int8_t>(), 0, std::ssize(summary.entries));
    for (MarketSummaryEntry& entry : std::span(summary.entries).first(count)) {
        entry.kind = block.Read<std::uint8_t>();
        for (std::int16_t& value : entry.counts)
            value = WrappingAdd(value, DecodeScaledInt64(block));
        entry.amount = WrappingAdd(entry.amount, DecodeScaledInt64(block));
    }
    if (block.Ok())
        live = summary;
    else
        in.Fail();
}

void ReadTime(ByteReader& in, int version, Record& record)
{
    const unsigned head = in.Read<std::uint8_t>();
    // The top two bits give the number of further bytes, 0 to 2; form 3 means two further bytes
    // and a negative change.
    const unsigned form = head >> 6;
    auto change = static_cast<std::int32_t>(integers::Read(in, head, 4, std::min(form, 2u)));
    if (form == 3)
        change = -change;
    // One bit with two meanings. In the complete-book version it says that the book no longer
    // builds on the held one, so ReadBook will empty it first; in other versions it is the minus
    // sign. That is why the complete-book version needs form 3 for negative changes.
    if (head & TimeFlag && version == CompleteBookVersion)
        record.decoderFlags &= ~BookHeld;
    else if (head & TimeFlag)
        change = -change;
    // The first time after a reset is whole, later ones are changes: 34200 and then 3 give 34203.
    record.time = record.decoderFlags & TimeHeld ? WrappingAdd(record.time, change) : change;
    record.decoderFlags |= TimeHeld;
}

void ClearGroups(Record& record)
{
    for (std::size_t group = GroupA; group < GroupCount; ++group) {
        ForEachGroupItem(group, record.type, record, record, [](std::size_t, Coding coding, auto& field, auto&) {
            // Dates stay, because a small date value is added to the held date in ReadItem.
            if (coding != Coding::Date)
                field = 0;
        });
    }
}

std::int64_t ReadItem(ByteReader& in, Coding coding, std::int64_t held, std::int32_t scale)
{
    switch (coding) {
    // Prices come in units of the block's scale: held 1000, a change of 5 and a scale of 10 give
    // 1050. The change is widened before it is multiplied, so the product cannot overflow 32 bits.
    case Coding::Price: return held + std::int64_t{DecodeVarInt32(in)} * scale;
    case Coding::Plain: return held + DecodeVarInt32(in);
    case Coding::Byte: return in.Read<std::uint8_t>();
    case Coding::Date: {
        const std::int32_t value = DecodeVarInt32(in);
        // A large value is a date by itself, a smaller one is a change: held 20240105 and a value
        // of 3 give 20240108.
        return value >= EarliestWholeDate ? value : held + value;
    }
    default: return WrappingAdd(held, DecodeScaledInt64(in));
    }
}

void ReadPeriodShorts(ByteReader& in, const MinuteOptions& periods, PeriodShorts& shorts)
{
    const ItemMask slots(in, 1);
    for (std::size_t slot = FirstPeriodSlot; slot <= LastPeriodSlot; ++slot) {
        std::int16_t& value = shorts[MinutesOfSlot(periods, slot)];
        // The first slot has the mask's first bit, hence the minus one. A marked slot is read
        // whatever its minutes are, because the next value follows right behind it.
        if (slots.Has(slot - 1))
            value = WrappingAdd(value, DecodeVarInt32(in));
    }
}

/// Also sets `shorts` to `held` with the changes of the period shorts, if the section carries them, and tells whether
/// it does.
bool ReadGroups(ByteReader& block, std::int32_t scale, const MinuteOptions& periods, Record& record,
                const PeriodShorts& held, PeriodShorts& shorts)
{
    // The length byte counts itself, so one is taken off to get what is left of the section.
    ByteReader in(block.ReadBytes(block.Read<std::uint8_t>() - std::size_t{1}));
    const unsigned head = in.Read<std::uint8_t>();
    // The low four bits of the status are not the section's to change; only the marks are
    // replaced.
    record.status = static_cast<std::uint8_t>((record.status & 0x0F) | StatusMarks(head));
    std::array<ItemMask, GroupCount> masks;
    // All the masks come before the first value. The low four bits of the head say which groups
    // have one, group D having the lowest; a group without one takes no byte and gets an empty
    // mask.
    for (std::size_t group = GroupA; group < GroupCount; ++group)
        masks[group] = ItemMask(in, head >> (GroupD - group) & 1);

    for (std::size_t group = GroupA; group < GroupCount; ++group) {
        if (masks[group].Empty())
            continue;
        ForEachGroupItem(group, record.type, record, record,
                         [&]<class T>(std::size_t item, Coding coding, T& field, T&) {
                             // Values have no labels and are found by order alone, so the items
                             // must be visited in the same order as in EncodeGroupSection.
                             if (masks[group].Has(item))
                                 field = static_cast<T>(ReadItem(in, coding, field, scale));
                         });
    }
    const bool carriesShorts = masks[GroupD].Has(PeriodShortsItem);
    // The shorts lie behind the values of all four groups, though their bit is in the mask of
    // group D. They start from `held`, as they too are told as changes.
    if (carriesShorts) {
        shorts = held;
        ReadPeriodShorts(in, periods, shorts);
    }
    if (!in.Ok())
        block.Fail();
    return carriesShorts;
}

void ClearBook(Record& record)
{
    // The order counts come in a section of their own.
    const std::pair orders(record.book.ask.orders, record.book.bid.orders);
    ClearByLines(record.book);
    // Clearing takes in the whole book, so the counts are put back afterwards. ReadLevelCounts
    // replaces them when their section comes.
    std::tie(record.book.ask.orders, record.book.bid.orders) = orders;
    ClearByLines(record.breadth);
}

void ReadBook(ByteReader& in, Record& record)
{
    // Without a held book the changes count from zero. The mark is set only after the clearing, so
    // the next block adds to this one.
    if (!(record.decoderFlags & BookHeld))
        ClearBook(record);
    record.decoderFlags |= BookHeld;
    if (IsIndex(record.type))
        DecompressKrvDynTickData_Index(in, record.breadth);
    else
        DecompressKrvDynTickData_ABData(in, record.book);
}

void ReadLevelCounts(ByteReader& in, OrderBook& book)
{
    // The form is in the top two bits of the mask's first byte. It is looked at without moving the
    // reader, because the mask itself is read from that same byte.
    const LevelCountForm form = LevelCountForms[ReadRecord<std::uint8_t>(in.Rest()) >> 6];
    const ItemMask mask(in, form.maskBytes);
    // The items before this one are the form's bits. The counts follow, all of the ask side and
    // then the bid side; they are whole numbers, and a level without its bit has none.
    std::size_t item = FirstLevelItem;
    for (BookSide* side : {&book.ask, &book.bid})
        for (std::int32_t& orders : std::span(side->orders).first(form.levels))
            orders = mask.Has(item++) ? DecodeVarInt32(in) : 0;
}

bool IsSessionCount(int count)
{
    return count >= 1 && count <= std::ssize(exchange_time{}.starts);
}

void ReadSessionSection(ByteReader& block, exchange_time& held)
{
    // Looked at without moving the reader, so a section that does not begin with the mark takes no
    // bytes.
    if (!(ReadRecord<std::uint8_t>(block.Rest()) & SessionMark))
        return;
    block.Skip(2);  // the mark, and a length that follows from the count
    if (!IsSessionCount(ReadRecord<std::uint8_t>(block.Rest())))
        return;
    exchange_time sessions{block.Read<std::uint8_t>(), block.Read<std::uint8_t>()};
    for (int n = 0; n < sessions.count; ++n) {
        sessions.starts[n] = block.Read<std::int16_t>();
        sessions.ends[n] = block.Read<std::int16_t>();
    }
    // The target is DecodeQuote's working record, which is given up if the reader failed, so no
    // test is needed here.
    held = sessions;
}

/// Calls `take(item, value)` for the masked values that a block starts with.
template <class Take>
void ReadMaskedValues(ByteReader& in, unsigned kind, Take take)
{
    // The low three bits of the kind hold the mask's size less one: 1 means two bytes, which is 16
    // items.
    const unsigned maskBytes = (kind & 7) + 1;
    const ItemMask mask(in, maskBytes);
    for (std::size_t item = 0; item < 8 * maskBytes; ++item)
        if (mask.Has(item))
            take(item, DecodeScaledInt64(in));
}

void ReadExtendedValues(ByteReader& in, unsigned kind, Record& record, VQHQExData_Packet* extraData)
{
    ReadMaskedValues(in, kind, [&](std::size_t item, std::int64_t change) {
        // Items beyond the array are read and dropped, so the values behind them stay in step.
        if (item < record.extended.size())
            record.extended[item] = WrappingAdd(record.extended[item], change);
    });
    // The word has no bit in the mask; it is there if enough bytes are left. Unlike the values
    // before it, it replaces the held one.
    if (extraData && in.Remaining() >= sizeof extraData->value)
        extraData->value = in.Read<std::int16_t>();
}

void ReadStaticValues(ByteReader& in, unsigned kind, Record& record)
{
    // The contract is handled as a row of 32-bit words. A sent word replaces the old one, and a
    // word without its bit keeps its value.
    auto words = std::bit_cast<StaticWords>(record.contract);
    ReadMaskedValues(in, kind, [&](std::size_t item, std::int64_t value) {
        if (item < words.size())
            words[item] = static_cast<std::int32_t>(value);
    });
    // Stored before the sessions are looked at, so sessions that are refused do not cost the
    // contract's terms.
    record.contract = std::bit_cast<OPTION_CONTRACT_INFO>(words);
    if (in.AtEnd())
        return;

    exchange_time sessions{in.Read<std::uint8_t>(), in.Read<std::uint8_t>()};
    if (!IsSessionCount(sessions.count) || !IsMarket(sessions.market))
        return;
    for (int n = 0; n < sessions.count; ++n) {
        const std::int64_t start = DecodeScaledInt64(in), end = DecodeScaledInt64(in);
        // Sessions must be in order, must not touch and must end within the day: 570 to 690 and
        // then 780 to 900 pass, but a second start at 690 does not. One bad session drops the
        // whole table, and the held one stays. The bounds also make the values fit 16 bits.
        if (start <= (n > 0 ? sessions.ends[n - 1] : -1) || start >= end || end > MinutesPerDay)
            return;
        sessions.starts[n] = static_cast<std::int16_t>(start);
        sessions.ends[n] = static_cast<std::int16_t>(end);
    }
    record.sessions = sessions;
}

void ReadPeriodStatistics(ByteReader& in, unsigned kind, const MinuteOptions& periods, Record& record)
{
    record.periods.mode = kind & BlockKind::PeriodMode;
    if (kind & BlockKind::PeriodsCleared)
        record.periods.ago = {};
    const ItemMask levels(in, 1), totals(in, 1), trades(in, 1);

    // In a table each period is told against the one before; otherwise against what it held.
    PeriodMark running{.level = record.previousClose / PriceStep(record.decimals)};
    for (std::size_t slot = FirstPeriodSlot; slot <= LastPeriodSlot; ++slot) {
        const int minutes = MinutesOfSlot(periods, slot);
        if (minutes == 0)
            continue;
        // In a table the mark is `running` itself, so volume changes of 300 and 200 give 300 for
        // the first period and 500 for the second. A slot without any bits then gets the figures
        // of the slot before it.
        PeriodMark& mark = kind & BlockKind::PeriodTable ? running : record.periods.ago[minutes];
        if (levels.Has(slot))
            mark.level = DecodeVarDelta(in, mark.level);
        if (totals.Has(slot)) {
            mark.volume = WrappingAdd(mark.volume, DecodeScaledInt64(in));
            mark.amount = WrappingAdd(mark.amount, DecodeScaledInt64(in));
        }
        if (trades.Has(slot))
            mark.trades = WrappingAdd(mark.trades, DecodeScaledInt64(in));
        record.periods.ago[minutes] = mark;
    }
}

void ReadInfoFields(ByteReader& in, Record& record)
{
    const ItemMask mask(in, 1);
    ForEachInfoItem(record, record, [&]<class T>(std::size_t item, T& field, T&) {
        if (mask.Has(item))
            field = in.Read<T>();
    });
    // Nothing keeps this item, but its four bytes have to be passed to reach the text.
    if (mask.Has(ReservedInfoItem))
        in.Skip(sizeof(std::int32_t));
    // The length is one more than the number of characters, so 6 means five of them, and 0 leaves
    // the old text. The new text version is what makes EncodeInfoFields send the text on.
    if (const std::size_t length = mask.Has(InfoTextItem) ? in.Read<std::uint8_t>() : 0; length > 0) {
        record.text = in.ReadText(std::min(length, record.text.capacity()) - 1);
        ++record.textVersion;
    }
}

bool IsQuoteRecord(unsigned kind)
{
    // The families share the high four bits with the quote's own flags. Whatever is not named here
    // and lies below Skipped is a quote; the rest goes to DecodeSecondary.
    const unsigned family = kind & 0xF0;
    return family != BlockKind::ExtendedValues && family != BlockKind::PeriodStatistics &&
           family != BlockKind::HistoryStatistics && family < BlockKind::Skipped;
}

/// What a quote record can change lies in front of the queues; the larger rest need not be copied for each block.
void CopyQuote(Record& to, const Record& from)
{
    CopyByLines(&to, &from, offsetof(Record, askChanges));
}

void PrefetchQuote(const Record& record)
{
    Prefetch(&record, offsetof(Record, askChanges));
}

/// The totals of a full record are where the day stands, not a trade: the engine must not make a tick of them.
void TakeTotals(Record& live, const Record& full)
{
    ForEachGroupItem(GroupA, live.type, live, full,
                     [](std::size_t, Coding, auto& field, const auto& value) { field = value; });
}

/// The next block's changes count from the server's values, also where the engine works out its own.
void KeepServerValues(Record& live, const Record& received)
{
    // Without the flags the next block would find none set and be taken as a full record.
    live.decoderFlags = received.decoderFlags;
    live.updateCounter = received.updateCounter;
    live.time = received.time;
    live.sessions = received.sessions;
    live.tradingPhase = received.tradingPhase;
    live.volumeRatioBase = received.volumeRatioBase;
    live.largestTrade = received.largestTrade;
    live.tradeFigures = received.tradeFigures;
}

}  // namespace

// For a block that comes alone. It starts with no known table, so the records are fetched from the
// engine under this lock.
std::size_t CVQLevel2Decoder::DecodeRecordBlock(ByteView block, PositionForm form)
{
    const auto lock = m_engine.Lock();
    MarketRecords known;
    return DecodeLockedRecordBlock(block, form, known);
}

// Reads one block at the front of the bytes and returns its length, or 0 if it cannot be used. The
// caller must hold the engine's lock. `known` saves asking for the table again while blocks of the
// same market follow each other.
std::size_t CVQLevel2Decoder::DecodeLockedRecordBlock(ByteView block, PositionForm form, MarketRecords& known)
{
    ByteReader in(block);
    const StockPosition position = DecodeBlockCode(in, form);
    const unsigned kind = in.Read<std::uint8_t>();
    if (known.market != MarketOf(position))
        known = {MarketOf(position), m_engine.GetDynDataL2Packet(MarketOf(position))};
    const std::span<const Record> records = known.records;
    const Record* live = RecordAt(records, position);

    // A position without a record is accepted only for the market's summary, which is kept
    // elsewhere.
    if (!in.Ok() || records.empty() || (!live && IndexOf(position) != SummaryIndex))
        return 0;
    // A push goes through its securities in order, and a record that comes two blocks on is on its way in while this
    // one is read: the next one's, asked for only now, would not all be in by the time its block comes.
    if (live && live + 2 < records.data() + records.size())
        PrefetchQuote(live[2]);
    if (!live)
        ReadSummary(in, kind, *m_engine.GetDynSumPacket(MarketOf(position)));
    else if (IsQuoteRecord(kind))
        DecodeQuote(in, kind, position, *live);
    else if (const auto record = m_engine.ChangeDynRecord(position))
        DecodeSecondary(in, kind, position, *record);

    return in.Ok() ? in.Position() : 0;
}

// Works on a copy, section by section, in the order in which EncodeQuote writes them. The live
// record is touched only once the whole block has been read, so a block that breaks off changes
// nothing.
void CVQLevel2Decoder::DecodeQuote(ByteReader& in, unsigned kind, StockPosition position, const Record& live)
{
    const bool full = kind & BlockKind::Full || live.decoderFlags == 0;
    CopyQuote(m_working, live);
    if (full) {
        // Clearing the flags makes ReadTime take the time as whole and makes the group section
        // start from zero.
        m_working.decoderFlags = m_working.updateCounter = 0;
        ClearBook(m_working);
        // The extended values come in blocks of their own, which count from zero again after a full record.
        m_working.extended = {};
    }
    ++m_working.updateCounter;

    // Has to come before the book, because the time's head can withdraw the mark that ReadBook
    // tests.
    ReadTime(in, m_version, m_working);
    // The period shorts lie far from the rest of the quote, so they are read and written only when they change.
    PeriodShorts shorts;
    bool shortsChanged = false;
    if (kind & BlockKind::GroupSection) {
        const bool cleared = !(m_working.decoderFlags & GroupsHeld);
        if (cleared) {
            ClearGroups(m_working);
            ClearByLines(shorts);
        }
        m_working.decoderFlags |= GroupsHeld;
        // Two bits of the kind choose the price unit. After a clearing the shorts start from zero
        // and must be written even when the section brings none, or the old ones would stay in the
        // live record.
        shortsChanged = ReadGroups(in, PriceScales[kind >> 5 & 3], m_periods, m_working,
                                   cleared ? shorts : live.periodShorts, shorts) ||
                        cleared;
    }
    if (kind & BlockKind::BookSection)
        ReadBook(in, m_working);
    if (kind & BlockKind::LevelCounts)
        ReadLevelCounts(in, m_working.book);
    if (kind & BlockKind::SessionSection)
        ReadSessionSection(in, m_working.sessions);
    if (!in.Ok())
        return;

    // The order matters. A full record's totals go in first, so the engine sees no jump; then the
    // engine takes the working record; last, the server's values replace what the engine may have
    // worked out.
    const auto written = m_engine.ChangeDynRecord(position);
    if (full)
        TakeTotals(*written, m_working);
    m_engine.OnProcessorKrvDynamicData(position, m_working);
    KeepServerValues(*written, m_working);
    if (shortsChanged)
        written->periodShorts = shorts;
    if (full)
        written->status = m_working.status;
}

// Changes the live record directly. The outer reader is past the whole block before its body is
// read, so a body that ends early does not lose the place of the next block.
void CVQLevel2Decoder::DecodeSecondary(ByteReader& in, unsigned kind, StockPosition position, Record& live)
{
    const unsigned family = kind & 0xF0;
    if (family == BlockKind::Skipped) {
        // This length is a two-byte word that does not count itself. After a two-byte code, the
        // kind and the word the position is 5; a length of 13 puts the end at 15, so 10 bytes are
        // skipped.
        const std::size_t end = in.Read<std::uint16_t>() + sizeof(std::uint16_t);
        in.Skip(end - in.Position());
        return;
    }
    // The statistics count their length as if the code were always short.
    constexpr std::size_t ShortCodeAndKind = 3;
    // With a code of four bytes the position here is 5, which is 2 more than the length knows of.
    // A length of 20 then means that the block ends at 22.
    ByteReader block = RestOfBlock(in, family == BlockKind::HistoryStatistics ? in.Position() - ShortCodeAndKind : 0);
    if (!in.Ok())
        return;

    const int market = MarketOf(position);
    if (family == BlockKind::ExtendedValues) {
        const auto extraData = m_engine.ChangeExRecord(position);
        ReadExtendedValues(block, kind, live, extraData ? &*extraData : nullptr);
    } else if (family == BlockKind::PeriodStatistics) {
        ReadPeriodStatistics(block, kind, m_periods, live);
        // The minute comes from the market summary's time and not from the record's: 34230 gives
        // 570.
        live.periods.minute = m_engine.GetDynSumPacket(market)->time / 60;
    } else if (family == BlockKind::HistoryStatistics) {
        // The low four bits of the kind say which part of the statistics this is.
        DecompressKrvData_HisStat(block.Rest(), kind & 0x0F, live.history);
    } else if (kind < BlockKind::StaticValues) {
        ReadInfoFields(block, live);
    } else {
        ReadStaticValues(block, kind, live);
    }
}

}  // namespace tt::feed
