/*
 * Packs what a client still lacks of a security: order and broker queues, linked codes, pieces of
 * the tick streams, the latest records and alarms. The encoders decide against the SentStock that
 * GetStockItem finds for a position and note there what has gone, so unchanged figures give 0 or
 * an empty result. EncodeTicks leaves the client's stream position there, and EncodeLatest reads
 * it to judge how far behind the client is. For Market::HK a delayed set of records, when there is
 * one, replaces the engine's. Record marks can also be compared, copied or forgotten for chosen
 * markets.
 */
#include "quotes/feedwire/api/SendCache.h"

#include "quotes/feedwire/level2/Blocks.h"
#include "quotes/feedwire/level2/SentStock.h"

namespace tt::feed {

namespace {

void EncodeAB200List(const QueueWords& words, ByteWriter& out)
{
    ByteWriter list;
    std::int32_t time = 0, price = 0;
    for (const QueueLevel& level : QueueLevels(words)) {
        // Times and prices go as differences from the level before, the first from 0: prices 1000,
        // 1005, 1003 are written as 1000, 5, -2.
        EncodeVarDelta(list, level.time, std::exchange(time, level.time));
        EncodeScaledInt(list, WrappingSubtract(level.price, std::exchange(price, level.price)));
        EncodeVarInt32(list, level.orderCount);
        EncodeVarInt32(list, static_cast<std::int32_t>(level.volumes.size()));
        for (const std::int32_t volume : level.volumes)
            EncodeScaledUInt(list, static_cast<std::uint32_t>(volume));
    }
    // The length counts its own two bytes, so an empty list is just the number 2.
    out.Write(static_cast<std::uint16_t>(list.Size() + sizeof(std::uint16_t)));
    out.WriteBytes(list.View());
}

/// Also notes the new count.
bool QueuesMoved(const KrvDynamicData_Packet& record, SentStock& sent)
{
    const std::int32_t count = record.stream(StreamKind::Queues).held.records;
    return std::exchange(sent.queueCount, count) != count;
}

bool TakesPart(std::uint32_t classes, std::uint32_t type)
{
    // Bit n of the mask names the n-th type here, and a type of the same class matches too: 0x1
    // lets in whatever shares the class of 0x10.
    constexpr std::uint32_t TypesByBit[] = {0x10, 0x16, 0x20, 0x21, 0x30, 0x40, 0x31, 0x33, 0x11, 0xF0, 0x61, 0x62};
    for (std::size_t bit = 0; bit < std::size(TypesByBit); ++bit)
        if (classes >> bit & 1 && ClassOf(TypesByBit[bit]) == ClassOf(type))
            return true;
    // A mask of all ones also lets in types whose class the table lacks; a mask of 0 lets in none.
    return classes == ~0u;
}

}  // namespace

CVQSendCache::CVQSendCache(const CVQTradeData& engine, int version, PositionForm form)
    : m_engine(engine), m_version(version), m_form(form)
{
}

CVQSendCache::~CVQSendCache() = default;

// The result points into the market's vector, which a later call may move when the records have
// grown, so finish with one security before asking for another. It is empty when the position has
// no record or the market's data level is below leastLevel.
CVQSendCache::Stock CVQSendCache::GetStockItem(StockPosition position, int leastLevel)
{
    const int market = MarketOf(position);
    std::span<const KrvDynamicData_Packet> records = m_engine.GetDynDataL2Packet(market);
    if (market == Market::HK && m_delayed)
        records = m_delayed->level2;
    const KrvDynamicData_Packet* record = RecordAt(records, position);
    if (!record || m_engine.GetDataLevel(market) < leastLevel)
        return {};
    if (m_stocks[market].size() < records.size())
        m_stocks[market].resize(records.size());
    return {record, &m_stocks[market][IndexOf(position)]};
}

StreamMark CVQSendCache::HeldMark(StreamKind kind, StockPosition position, const KrvDynamicData_Packet& record) const
{
    // A live record counts the ticks that wait to be packed, whose bytes only the engine knows.
    const bool delayed = MarketOf(position) == Market::HK && m_delayed;
    return delayed ? record.stream(kind).held : m_engine.GetStreamCounters(kind, position).held;
}

StreamMark CVQSendCache::ServedMark(StreamKind kind, StockPosition position) const
{
    const StreamCounters counters = m_engine.GetStreamCounters(kind, position);
    return m_receivedOnly ? counters.confirmed : counters.held;
}

PackedStream CVQSendCache::ServedStream(StreamKind kind, StockPosition position) const
{
    return StreamThrough(m_engine.GetVQDynStream(kind, position), ServedMark(kind, position));
}

// Drops whole SentStock entries, so queues, stream marks and alarm states go too, which
// ForgetRecords keeps.
void CVQSendCache::ResetSentMarkers(const MinuteOptions& periods)
{
    m_periods = periods;
    m_stocks = {};
    m_summaries = {};
}

// Only the record part of each security counts here; stream marks, queues and alarm states may
// differ.
bool CVQSendCache::SameRecords(const CVQSendCache& other, std::uint32_t markets) const
{
    if (m_version != other.m_version || m_form != other.m_form || m_delayed != other.m_delayed ||
        m_periods.has_value() != other.m_periods.has_value() ||
        (m_periods && !std::ranges::equal(BytesOf(*m_periods), BytesOf(*other.m_periods))))
        return false;
    static const SentRecord None;
    for (int market = 0; market < kMarketCount; ++market) {
        if (!(markets & MarketBit(market)))
            continue;
        if (!(m_summaries[market] == other.m_summaries[market]))
            return false;
        const std::vector<SentStock>&ours = m_stocks[market], &theirs = other.m_stocks[market];
        // A security without an entry on one side counts as never sent: with 3 entries against 5,
        // the last two must equal a default SentRecord.
        for (std::size_t index = 0; index < std::max(ours.size(), theirs.size()); ++index)
            if (!((index < ours.size() ? ours[index].record : None) ==
                  (index < theirs.size() ? theirs[index].record : None)))
                return false;
    }
    return true;
}

// Takes over m_periods whatever the markets, but not version, form or m_delayed, so SameRecords
// still fails afterwards if those differ.
void CVQSendCache::CopyRecords(const CVQSendCache& other, std::uint32_t markets)
{
    m_periods = other.m_periods;
    for (int market = 0; market < kMarketCount; ++market) {
        if (!(markets & MarketBit(market)))
            continue;
        m_summaries[market] = other.m_summaries[market];
        std::vector<SentStock>& ours = m_stocks[market];
        const std::vector<SentStock>& theirs = other.m_stocks[market];
        ours.resize(std::max(ours.size(), theirs.size()));
        // Only the record is copied: SentStock owns its queues through a unique_ptr and cannot be
        // copied whole, and the stream marks here must stay this client's own.
        for (std::size_t index = 0; index < ours.size(); ++index)
            ours[index].record = index < theirs.size() ? theirs[index].record : SentRecord{};
    }
}

void CVQSendCache::ForgetRecords(std::uint32_t markets)
{
    for (int market = 0; market < kMarketCount; ++market) {
        if (!(markets & MarketBit(market)))
            continue;
        m_summaries[market] = {};
        for (SentStock& stock : m_stocks[market])
            stock.record = {};
    }
}

// Both marks go back to 0 together: one makes EncodeLatest start over, the other makes the client
// count as lacking the whole stream. A kind out of range throws.
void CVQSendCache::ResetStockKind(StockPosition position, StreamKind kind)
{
    if (const Stock stock = GetStockItem(position))
        stock.sent->streamBytes.at(static_cast<int>(kind)) = stock.sent->latest.at(static_cast<int>(kind)) = 0;
}

std::size_t CVQSendCache::EncodeOrderQueue(StockPosition position, bool full, ByteWriter& out)
{
    constexpr std::array<std::uint8_t, 5> EmptySide = {0, 5, 0, 0, 0};
    const Stock stock = GetStockItem(position, QueueLevelNeeded);
    // QueuesMoved stands before full so that a full block notes the count too; the other way
    // round, the next call would take the same queues for moved.
    if (!stock || IsIndex(stock.record->type) || !(QueuesMoved(*stock.record, *stock.sent) || full))
        return 0;
    // A difference needs earlier queues to differ from; without them the block becomes full,
    // whatever was asked.
    full = full || !stock.sent->queues;
    if (full)
        stock.sent->queues = std::make_unique<KrvDynamicData_AB2data>();

    // The sides are packed apart from out because the flags before them depend on which side was
    // written, and because out must stay untouched when neither was.
    ByteWriter sides;
    // In a full block a side with nothing to write still goes, as EmptySide, and its flag is set;
    // otherwise it is left out and its flag stays clear.
    const auto writeSide = [&](OrderQueue& sent, const OrderQueue& queue) {
        const bool written = CompressKrvDynTickData_AB50(sent, queue, sides) > 0;
        if (!written && full)
            sides.Write(EmptySide);
        return written || full;
    };
    const bool bid = writeSide(stock.sent->queues->bid, stock.record->queues.bid);
    const bool ask = writeSide(stock.sent->queues->ask, stock.record->queues.ask);
    if (!bid && !ask)
        return 0;

    const std::size_t start = out.Size();
    EncodeBlockCode(out, position, m_form);
    out.Write(static_cast<std::uint8_t>((full ? QueueFlag::Full : 0) | (bid ? QueueFlag::Bid : 0) |
                                        (ask ? QueueFlag::Ask : 0)));
    out.WriteBytes(sides.View());
    return out.Size() - start;
}

// Both sides go whole each time; full only adds its flag and forces the block when the count has
// not moved.
std::size_t CVQSendCache::EncodeAB200(StockPosition position, bool full, ByteWriter& out)
{
    const Stock stock = GetStockItem(position, QueueLevelNeeded);
    if (!stock || !(QueuesMoved(*stock.record, *stock.sent) || full))
        return 0;
    // The client takes its best-price queues from these, so the next such block must be whole.
    stock.sent->queues.reset();
    const KrvDynamicData_AB200data queues = m_engine.GetVQStockDynData_AB200(position);
    const std::size_t start = out.Size();
    EncodeBlockCode(out, position, m_form);
    out.Write(static_cast<std::uint8_t>((full ? QueueFlag::Full : 0) | QueueFlag::Bid | QueueFlag::Ask));
    EncodeAB200List(queues.bid, out);
    EncodeAB200List(queues.ask, out);
    return out.Size() - start;
}

LatestBlock CVQSendCache::EncodeLatest(StreamKind kind, StockPosition position, StreamKind requested, ByteWriter& out)
{
    const bool steps = kind == StreamKind::Steps;
    const Stock stock = GetStockItem(position, steps ? QueueLevelNeeded : 1);
    if (!stock)
        return {};
    const StreamMark end = HeldMark(kind, position, *stock.record);
    // When requested is this same kind, the block goes only to a client far behind. For steps with
    // end.bytes at 20000, a client at 5000 lacks 15000 and gets nothing; one at 3000 lacks 17000
    // and gets the block.
    const std::int32_t farBehind = steps ? 16385 : 10241;
    int& sent = stock.sent->latest[static_cast<int>(kind)];
    if (sent >= end.records ||
        (requested == kind && end.bytes - stock.sent->streamBytes[static_cast<int>(kind)] < farBehind))
        return {};

    // The engine call moves sent, which refers into SentStock, so the old value is kept to count
    // the records covered.
    const int before = sent;
    const Bytes block = steps ? m_engine.CompressKrvDynTickData_LastSteps(position, sent)
                              : m_engine.CompressKrvDynTickData_LastMatchs(position, sent);
    out.WriteBytes(block);
    return {sent - before, sent, static_cast<std::int32_t>(block.size())};
}

LatestBlock CVQSendCache::EncodeLastSteps(StockPosition position, StreamKind requested, ByteWriter& out)
{
    return EncodeLatest(StreamKind::Steps, position, requested, out);
}

// Serves StreamKind::Matches, for which data level 1 is enough, while EncodeLastSteps needs
// QueueLevelNeeded.
LatestBlock CVQSendCache::EncodeLastStepsEx(StockPosition position, StreamKind requested, ByteWriter& out)
{
    return EncodeLatest(StreamKind::Matches, position, requested, out);
}

std::size_t CVQSendCache::MarkStockSent(StockPosition position, ByteWriter& out)
{
    const Stock stock = GetStockItem(position);
    if (!stock || MarketOf(position) != Market::HK)
        return 0;
    // Once, and again when they change: a relay asks its own server for them when a client first asks.
    const VQStockLinkedSecurity codes = m_engine.GetStockLinkedCode(position);
    Digest digest;
    for (const auto& code : codes)
        digest.Add(code.view());
    // A digest is never 0 and the kept one starts at 0, so the first call writes a block even
    // without linked codes, holding a count of 0.
    if (std::exchange(stock.sent->linkedCodesDigest, digest.Value()) == digest.Value())
        return 0;
    const std::size_t start = out.Size();
    out.Write(static_cast<std::uint16_t>(codes.size()));
    // The first two characters are dropped and the rest goes as a three-byte number: 00700 is 700,
    // written as BC 02 00. The min keeps substr from throwing on a shorter code.
    for (const std::string_view code : codes)
        integers::WriteLittleEndian(
            out, static_cast<std::uint32_t>(ToInt(code.substr(std::min<std::size_t>(code.size(), 2)))), 3);
    return out.Size() - start;
}

std::size_t CVQSendCache::EncodeQueues(StockPosition position, ByteWriter& out)
{
    constexpr std::uint8_t BothSides = 0xC0;
    const Stock stock = GetStockItem(position);
    if (!stock || MarketOf(position) != Market::HK)
        return 0;
    const std::int32_t tickCount = stock.record->stream(StreamKind::Ticks).held.records;
    // The tick count stands for a change of the broker queues. The kept count starts at -1, so the
    // first call writes them even before any tick.
    if (std::exchange(stock.sent->brokerTickCount, tickCount) == tickCount)
        return 0;
    const std::size_t start = out.Size();
    out.Write(BothSides);
    for (const BrokerQueueSide& side : {stock.record->brokerQueue.ask, stock.record->brokerQueue.bid}) {
        // Held to the size of the array, since first(count) must not reach past it.
        const auto count = static_cast<std::uint8_t>(std::clamp<int>(side.count, 0, std::ssize(side.entries)));
        out.Write(count);
        out.WriteArray(std::span(side.entries).first(count));
    }
    return out.Size() - start;
}

// Cuts records and bytes together on its own copy; a mark at or past the last record leaves the
// stream whole.
PackedStream StreamThrough(PackedStream stream, StreamMark end)
{
    if (end.records < stream.records) {
        stream.records = end.records;
        stream.bytes.resize(static_cast<std::size_t>(end.bytes));
    }
    return stream;
}

// Writes whole records only, at most capacity bytes, and moves held past them; the head goes with
// the first piece. With a head of 12 bytes, records of 30 and a capacity of 80, two records fit:
// 72 bytes go, held becomes {2, 72}, and the next call starts at byte 72. If not even one fits,
// nothing is written.
StreamPiece CutStreamPiece(const PackedStream& stream, StreamMark& held, std::size_t capacity, ByteWriter& out)
{
    if (stream.bytes.empty())
        return {};
    // A mark that does not fit this stream cannot be continued from, so the client starts again at
    // the head.
    if (held.records <= 0 || !CheckKrvDynTickData(stream, held))
        held = {};
    const auto start = static_cast<std::size_t>(held.bytes);
    std::size_t end = start > 0 ? start : stream.bytes.front();  // the head's first byte is its length
    std::int32_t records = 0;
    for (; held.records + records < stream.records; ++records) {
        const std::size_t length = StreamRecordLength(stream.bytes, end);
        if (length == 0 || end + length - start > capacity)
            break;
        end += length;
    }

    // Built before held moves, because it reports where the piece starts.
    StreamPiece piece{held, {}, {stream.records, static_cast<std::int32_t>(stream.bytes.size())}};
    if (records > 0) {
        out.WriteBytes(ByteView(stream.bytes).subspan(start, end - start));
        piece.size = {records, static_cast<std::int32_t>(end - start)};
        held = {held.records + records, static_cast<std::int32_t>(end)};
    }
    return piece;
}

StreamPiece CVQSendCache::EncodeTicks(StreamKind kind, StockPosition position, StreamMark& held, std::size_t capacity,
                                      ByteWriter& out)
{
    const Stock stock = GetStockItem(position);
    if (!stock)
        return {};
    // A delayed record's counters end before the live stream does.
    StreamMark end = HeldMark(kind, position, *stock.record);
    if (const StreamMark served = ServedMark(kind, position); m_receivedOnly && served.records < end.records)
        end = served;
    StreamPiece piece{held, {}, end};
    if (held != end)
        piece = CutStreamPiece(StreamThrough(m_engine.GetVQDynStream(kind, position), end), held, capacity, out);
    // Noted even when nothing went, because EncodeLatest measures from here how far the client is
    // behind.
    stock.sent->streamBytes[static_cast<int>(kind)] = held.bytes;
    return piece;
}

StreamPiece CVQSendCache::EncodeMinuteData(StockPosition position, StreamMark& held, std::size_t capacity,
                                           ByteWriter& out)
{
    return EncodeTicks(StreamKind::Minutes, position, held, capacity, out);
}

std::size_t CVQSendCache::CompressDynStatistics(const KrvLevel2DynStatData_Head& head, ByteWriter& out) const
{
    const Bytes ranking = CompressKrvData_DynStatData(m_engine.GetLevel2Ranking(head));
    out.WriteBytes(ranking);
    return ranking.size();
}

std::optional<SysAlarmType> CVQSendCache::ComputeSystemAlarms(std::uint32_t classes,
                                                              std::span<const SysAlarmParameter> alarms,
                                                              StockPosition position)
{
    const Stock stock = GetStockItem(position);
    // The time is noted before TakesPart is asked, so a second call for the same record time finds
    // nothing, even with another mask.
    if (!stock || std::exchange(stock.sent->alarmTime, stock.record->time) == stock.record->time ||
        !TakesPart(classes, stock.record->type))
        return std::nullopt;
    // The tests share a copy of the state, which is kept only when an alarm is raised. A
    // parameter's place in alarms is its type, and the first that holds ends the search.
    SysAlarmState state = stock.sent->alarms;
    const std::string_view market = m_engine.GetExchangeFileFlag(MarketOf(position));
    for (std::size_t n = 0; n < alarms.size(); ++n) {
        const auto type = static_cast<SysAlarmType>(n);
        if (EvaluateSysAlarmLevel2(market, *stock.record, nullptr, alarms[n], type, state,
                                   m_periods ? &*m_periods : nullptr)) {
            stock.sent->alarms = state;
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace tt::feed
