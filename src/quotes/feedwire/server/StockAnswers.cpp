// A session's answers about one security's day.

#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/feedwire/api/ServerSession.h"

namespace tt::feed {

namespace {

Bytes ExtrasOf(const HKSecDetailQueue_Information& queue)
{
    const auto seats = [](const BrokerQueueSide& side) {
        return std::vector(side.entries.begin(), side.entries.begin() + side.count);
    };
    return WriteHongKongExtras({.brokers = std::array{seats(queue.ask), seats(queue.bid)}});
}

}  // namespace

void ServerSession::AnswerStockData(const Packet& request)
{
    const auto parts = ReadHeaded<TickRequest>(request.body);
    const StockPosition position = parts ? Find(CodeOf(parts->head), parts->head.market) : kNoPosition;
    if (position == kNoPosition)
        return;
    Watch(position, StreamKind::Ticks);
    TickAnswer answer{.type = static_cast<std::uint8_t>(TypeWordOf(position)), .date = Today()};
    SetCode(answer, CodeOf(parts->head), parts->head.market);

    Open(request.head, [this, head = request.head, position, answer, held = parts->head.held, first = true]() mutable {
        if (!std::exchange(first, false) && held == m_cache->ServedMark(StreamKind::Ticks, position))
            return true;
        ByteWriter data;
        if (Level(MarketOf(position)) == 0)
            answer.quoteLength = static_cast<std::uint16_t>(WriteRecordBlock(position, data));
        const Bytes extras =
            MarketOf(position) == tt::Market::HK ? ExtrasOf(HongKongRecord(position).brokerQueue) : Bytes{};
        data.WriteBytes(extras);
        answer.hongKongLength = static_cast<std::int32_t>(extras.size());
        const StreamPiece piece =
            CutStreamPiece(m_cache->ServedStream(StreamKind::Ticks, position), held, PieceSize, data);
        answer.SetPiece(piece);
        Answer(head, MakeBody(answer, data.View()));
        return head.type != TELEPACKET_STOCK_TICK || !piece.IsLast();
    });
}

VQHQHKData_Packet ServerSession::HongKongRecord(StockPosition position) const
{
    if (m_delayed && IndexOf(position) >= 0 && IndexOf(position) < std::ssize(m_delayed->hongKong))
        return m_delayed->hongKong[static_cast<std::size_t>(IndexOf(position))];
    return m_engine.GetHKDataPacket(position);
}

BlockLengths ServerSession::WriteBlocks(StockPosition position, unsigned sections, StreamKind kind, bool first,
                                        ByteWriter& out)
{
    const auto length = [](std::size_t bytes) { return static_cast<std::int32_t>(bytes); };
    const bool hongKong = MarketOf(position) == tt::Market::HK;
    const bool queues = !hongKong && (kind != StreamKind::Minutes || sections & LinkedCodes);
    return {length(WriteRecordBlock(position, out)),
            queues ? length(m_cache->EncodeOrderQueue(position, first, out)) : 0,
            sections & LastSteps ? m_cache->EncodeLastSteps(position, kind, out) : LatestBlock{},
            sections & LastTrades ? m_cache->EncodeLastStepsEx(position, kind, out) : LatestBlock{},
            sections & LinkedCodes ? length(m_cache->MarkStockSent(position, out)) : 0,
            sections & BrokerQueue ? length(m_cache->EncodeQueues(position, out)) : 0};
}

// Sends what the client lacks of a stream, and then whatever is added to it. The first answer goes even when it is
// empty.
template <class Reply>
void ServerSession::Stream(const Head& request, StockPosition position, Reply reply, StreamKind kind, StreamMark held)
{
    const VQStockCode_Packet* code = CodeAt(position);
    if (!code)
        return;
    Watch(position, kind);
    if (held.records <= 0)
        m_cache->ResetStockKind(position, kind);
    SetCode(reply, code->code.view(), m_engine.GetExchangeFileFlag(MarketOf(position)));
    reply.type = code->type;
    reply.longCodes = LongCodesMark(m_form);

    Open(request, [this, request, position, reply, kind, held, first = true]() mutable {
        ByteWriter data;
        reply.blocks = WriteBlocks(position, reply.sections, kind, first, data);
        reply.blocksLength = static_cast<std::int32_t>(data.Size());
        reply.piece = m_cache->EncodeTicks(kind, position, held, PieceSize, data);
        if (std::exchange(first, false) || data.Size() > 0)
            Answer(request, MakeBody(reply, data.View()));
        return true;
    });
}

void ServerSession::AnswerL2StockData(const Packet& request)
{
    const auto parts = ReadHeaded<Level2StockRequest>(request.body);
    if (!parts || static_cast<int>(parts->head.kind) >= kStreamKindCount)
        return;
    const Level2StockRequest& asked = parts->head;
    if (const StockPosition position = Find(CodeOf(asked), asked.market);
        position != kNoPosition && Level(MarketOf(position)) > 0)
        Stream(request.head, position, Level2StockAnswer{.kind = asked.kind, .sections = asked.sections}, asked.kind,
               asked.held);
}

void ServerSession::AnswerLevel2DynData(const Packet& request)
{
    const auto parts = ReadHeaded<MinutesRequest>(request.body);
    if (!parts)
        return;
    const MinutesRequest& asked = parts->head;
    if (const StockPosition position = Find(CodeOf(asked), asked.market);
        position != kNoPosition && Level(MarketOf(position)) > 0)
        Stream(request.head, position, MinutesAnswer{.sections = asked.sections}, StreamKind::Minutes, asked.held);
}

}  // namespace tt::feed
