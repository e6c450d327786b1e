/*
 * Takes received messages apart and writes what they hold into the engine's tables. A push is a
 * run of record blocks for many securities; an answer holds the blocks of one security and a piece
 * of its tick or minute stream. Reading goes through a ByteReader that remembers a failure, so a
 * decoder can read on and test it once at the end; it returns the bytes it used, or 0. Record
 * blocks tell changes to what is already held, so they must be decoded in the order they were
 * sent, and a new decoder first clears the marks that say what is held.
 */
#include "quotes/feedwire/api/Level2Decoder.h"

#include "base/Format.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/level2/Blocks.h"

namespace tt::feed {

namespace {

/// A push of a whole market's changes takes tens of milliseconds; so many of its blocks take some tenths of one.
constexpr int kBlocksPerTurn = 32;

PositionForm FormOf(std::uint8_t longCodes)
{
    return longCodes ? PositionForm::Compact : PositionForm::Plain;
}

std::size_t Used(const ByteReader& in)
{
    return in.Ok() ? in.Position() : 0;
}

QueueWords ReadQueueList(ByteReader& block)
{
    // The length word counts its own two bytes, so 10 leaves 8 for the list. A reader of its own
    // keeps the list from running into what follows it in the block.
    ByteReader in(block.ReadBytes(block.Read<std::uint16_t>() - sizeof(std::uint16_t)));
    std::vector<QueueLevel> levels;
    // The level lives through the whole loop, so times and prices add up from one level to the
    // next: price changes of 100 and 5 give 100 and 105. Levels beyond the array's size are
    // dropped, and the block stays in step because their bytes were already taken from it.
    for (QueueLevel level; !in.AtEnd() && levels.size() < QueueWords{}.size(); levels.push_back(level)) {
        level.time = DecodeVarDelta(in, level.time);
        level.price = WrappingAdd(level.price, DecodeScaledInt(in));
        level.orderCount = DecodeVarInt32(in);
        level.volumes.clear();
        // Testing the reader each time ends a count that promises more volumes than there are
        // bytes.
        for (int left = DecodeVarInt32(in); left > 0 && in.Ok(); --left)
            level.volumes.push_back(static_cast<std::int32_t>(DecodeScaledUInt(in)));
    }
    if (!in.Ok())
        block.Fail();
    return ToQueueWords(levels);
}

}  // namespace

CVQLevel2Decoder::CVQLevel2Decoder(CVQTradeData& engine, std::uint32_t markets, int version)
    : m_engine(engine), m_markets(markets), m_version(version)
{
    const auto lock = m_engine.Lock();
    for (int market = 0; market < kMarketCount; ++market) {
        if (!(markets & MarketBit(market)))
            continue;
        const int records = static_cast<int>(m_engine.GetDynDataL2Packet(market).size());
        for (int index = kFirstStockIndex; index < records; ++index) {
            // With no flags set, DecodeQuote takes the next block as a full record, so nothing is
            // added to values left by an earlier decoder.
            if (const auto record = m_engine.ChangeDynRecord(MakePosition(market, index)))
                record->decoderFlags = record->updateCounter = 0;
        }
    }
}

// Gives nothing when the market's data level is below the one asked for, even if the table has a
// record there.
const KrvDynamicData_Packet* CVQLevel2Decoder::FindRecord(StockPosition position, int leastLevel) const
{
    const int market = MarketOf(position);
    return m_engine.GetDataLevel(market) >= leastLevel ? RecordAt(m_engine.GetDynDataL2Packet(market), position)
                                                       : nullptr;
}

// Returns how many blocks were stored. That is fewer than the head's count when a turn is refused
// or a block cannot be decoded.
int CVQLevel2Decoder::DecodePush(ByteView body, const Turn& turn)
{
    const auto push = ReadHeaded<PushHead>(body);
    if (!push)
        return 0;
    auto lock = m_engine.Lock();
    int taken = 0;
    MarketRecords known;
    for (ByteView rest = push->data; taken < push->head.count; ++taken) {
        // The turn is offered before the first block too: a push of 70 blocks asks at 0, 32 and
        // 64. It gets the lock itself, so it can let others in between.
        if (turn && taken % kBlocksPerTurn == 0) {
            if (!turn(lock))
                break;
            // Others may have changed the tables meanwhile.
            known = {};
        }
        const std::size_t length = DecodeLockedRecordBlock(rest, FormOf(push->head.longCodes), known);
        // Blocks follow each other without a mark between them, so without this one's length the
        // next cannot be found.
        if (length == 0)
            break;
        rest = rest.subspan(length);
    }
    return taken;
}

// The data behind the head is two runs of bytes, the blocks and then the stream piece, with their
// lengths in the head. Both must fit and the code must be known before anything is stored. The
// returned head tells the caller what became of the piece.
template <class Answer>
std::optional<Answer> CVQLevel2Decoder::DecodeAnswer(ByteView body)
{
    auto answer = ReadHeaded<Answer>(body);
    if (!answer)
        return std::nullopt;
    Answer& head = answer->head;
    const StockPosition position = m_engine.SearchStockCode(CodeOf(head), head.market);
    ByteReader in(answer->data);
    const ByteView blocks = in.ReadBytes(static_cast<std::uint32_t>(head.blocksLength));
    const ByteView piece = in.ReadBytes(static_cast<std::uint32_t>(head.piece.size.bytes));
    if (!in.Ok() || position == kNoPosition)
        return std::nullopt;

    // A minutes answer has no kind of its own and no deep book, so these starting values stand for
    // it.
    StreamKind kind = StreamKind::Minutes;
    std::int32_t deepBookLength = 0;
    if constexpr (std::is_same_v<Answer, Level2StockAnswer>) {
        kind = head.kind;
        deepBookLength = head.sections & DeepBook ? head.deepBookLength : 0;
    }
    if (static_cast<int>(kind) >= kStreamKindCount)
        return std::nullopt;
    DecodeBlocks(position, blocks, head.blocks, deepBookLength, FormOf(head.longCodes));
    // An answer sent for a change of the quote or the book alone still says where the stream stands; only a piece
    // that could not be stored tells of nothing.
    if (piece.empty())
        head.piece.size = {};
    else if (!m_engine.SaveDynVQTickData(kind, position, head.piece.start, head.piece.size.records, piece))
        head.piece = {};
    return head;
}

std::optional<Level2StockAnswer> CVQLevel2Decoder::DecodeStockAnswer(ByteView body)
{
    return DecodeAnswer<Level2StockAnswer>(body);
}

std::optional<MinutesAnswer> CVQLevel2Decoder::DecodeMinutesAnswer(ByteView body)
{
    return DecodeAnswer<MinutesAnswer>(body);
}

// The parts lie one after another in this order, and each takes its full length from the reader
// whether or not it could be decoded, so one bad part does not shift the next. The quote goes
// first because DecodeBrokerQueue stamps its sides with the record's time.
void CVQLevel2Decoder::DecodeBlocks(StockPosition position, ByteView blocks, const BlockLengths& lengths,
                                    std::int32_t deepBookLength, PositionForm form)
{
    ByteReader in(blocks);
    // A negative length counts as none; cast as it is, it would turn into a huge size.
    const auto next = [&](std::int32_t length) { return in.ReadBytes(static_cast<std::size_t>(std::max(length, 0))); };
    DecodeRecordBlock(next(lengths.quote), form);
    if (lengths.queue > 0)
        DecodeAB50Block(next(lengths.queue), form);
    else
        DecodeAB200Block(next(deepBookLength), form);
    DecodeLastSteps(position, next(lengths.steps.length));
    DecodeLastMatches(position, next(lengths.trades.length));
    DecodeLinkedCodes(position, next(lengths.linkedCodes));
    DecodeBrokerQueue(position, next(lengths.brokerQueue));
}

std::size_t CVQLevel2Decoder::DecodeAB50Block(ByteView block, PositionForm form)
{
    // Held from finding the record to writing the queues, because the new queues are built from
    // the record's old ones.
    const auto lock = m_engine.Lock();
    ByteReader in(block);
    const StockPosition position = DecodeBlockCode(in, form);
    const KrvDynamicData_Packet* record = FindRecord(position, QueueLevelNeeded);
    if (!record)
        return 0;
    const auto flags = in.Read<std::uint8_t>();
    // A full block starts from empty queues, any other from the held ones, so a side whose bit is
    // not set is emptied or kept accordingly.
    KrvDynamicData_AB2data queues = flags & QueueFlag::Full ? KrvDynamicData_AB2data{} : record->queues;
    if (flags & QueueFlag::Bid)
        DecompressKrvDynTickData_AB50(in, queues.bid);
    if (flags & QueueFlag::Ask)
        DecompressKrvDynTickData_AB50(in, queues.ask);
    if (in.Ok())
        m_engine.OnWriteKrvDynOrderQueueDataAB50(position, queues);
    return Used(in);
}

std::size_t CVQLevel2Decoder::DecodeAB200Block(ByteView block, PositionForm form)
{
    ByteReader in(block);
    const StockPosition position = DecodeBlockCode(in, form);
    if (!FindRecord(position, QueueLevelNeeded))
        return 0;
    const auto flags = in.Read<std::uint8_t>();
    // Both sides start from a new object and not from held ones, since these lists carry no
    // changes to an earlier block.
    KrvDynamicData_AB200data queues;
    if (flags & QueueFlag::Bid)
        queues.bid = ReadQueueList(in);
    if (flags & QueueFlag::Ask)
        queues.ask = ReadQueueList(in);
    if (in.Ok())
        m_engine.SetVQStockDynData_AB200(position, queues);
    return Used(in);
}

// The engine tells only whether it took the block, so the result is the whole size or 0.
std::size_t CVQLevel2Decoder::DecodeLastSteps(StockPosition position, ByteView block)
{
    return !block.empty() && FindRecord(position, QueueLevelNeeded) &&
                   m_engine.DecompressKrvDynTickData_LastSteps(position, block)
               ? block.size()
               : 0;
}

std::size_t CVQLevel2Decoder::DecodeLastMatches(StockPosition position, ByteView block)
{
    return !block.empty() && FindRecord(position) && m_engine.DecompressKrvDynTickData_LastMatchs(position, block)
               ? block.size()
               : 0;
}

std::size_t CVQLevel2Decoder::DecodeLinkedCodes(StockPosition position, ByteView block)
{
    if (MarketOf(position) != Market::HK || !FindRecord(position))
        return 0;
    ByteReader in(block);
    // Each code is a number of three bytes, written with at least five digits: 700 becomes
    // HK00700. A count above the limit is cut, and the codes beyond it are not read.
    VQStockLinkedSecurity codes(std::min<std::size_t>(in.Read<std::uint16_t>(), kMaxLinkedSecurities));
    for (auto& code : codes)
        code = Format("HK%05d", integers::ReadLittleEndian(in, 3));
    if (in.Ok())
        m_engine.SetStockLinkedCode(position, std::move(codes));
    return Used(in);
}

std::size_t CVQLevel2Decoder::DecodeBrokerQueue(StockPosition position, ByteView block)
{
    const auto lock = m_engine.Lock();
    const KrvDynamicData_Packet* record = FindRecord(position);
    if (MarketOf(position) != Market::HK || !record)
        return 0;
    ByteReader in(block);
    const ItemMask mask(in, 1);
    // Changed as a copy, so a block that ends too early leaves the record's queue as it was.
    HKSecDetailQueue_Information queue = record->brokerQueue;
    for (std::size_t item = 0; BrokerQueueSide * side : {&queue.ask, &queue.bid}) {
        // The item moves on for a side that is left out as well; otherwise the bid side would be
        // tested with the ask side's bit.
        if (!mask.Has(item++))
            continue;
        *side = {record->time, std::min<std::int32_t>(in.Read<std::uint8_t>(), std::ssize(side->entries))};
        std::ranges::copy(in.ReadArray<std::uint16_t>(side->count), side->entries.begin());
    }
    if (in.Ok())
        m_engine.ChangeDynRecord(position)->brokerQueue = queue;
    return Used(in);
}

bool CVQLevel2Decoder::DecodeDynStatistics(ByteView body)
{
    const auto answer = ReadHeaded<RankingAnswer>(body);
    auto ranking = answer ? DecompressKrvData_DynStatData(answer->data) : std::nullopt;
    // The market comes from the message, so it is checked before a bit is made of it. A ranking
    // for a market this decoder was not given is refused.
    if (!ranking || !IsMarket(ranking->head.market) || !(m_markets & MarketBit(ranking->head.market)))
        return false;
    m_engine.SetLevel2Ranking(std::move(*ranking));
    return true;
}

void RestoreLevel2DataHead(CVQTradeData& engine, int market, const Level2CodeTable& table)
{
    if (table.codes.empty())
        return;
    // One lock covers both steps, so no other holder sees the head's date cleared while the old
    // code table still stands.
    const auto lock = engine.Lock();
    if (const auto head = engine.ChangeDynDataHead(market))
        head->date = 0;
    engine.ApplyCodeTable(market, table);
}

}  // namespace tt::feed
