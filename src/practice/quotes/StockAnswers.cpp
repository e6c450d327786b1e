// A session's answers about one security's day.

#include "practice/quotes/Session.h"
#include "quotes/feedwire/api/HongKongMessages.h"

namespace tt::practice {

using namespace feed;

namespace {

Bytes ExtrasOf(const HKSecDetailQueue_Information& queue)
{
    const auto seats = [](const BrokerQueueSide& side) {
        // Only a side's first count entries are sent; count must not exceed the array's length.
        // Asks go before bids.
        return std::vector(side.entries.begin(), side.entries.begin() + side.count);
    };
    return WriteHongKongExtras({.brokers = std::array{seats(queue.ask), seats(queue.bid)}});
}

}  // namespace

// Sends nothing when the body cannot be read or names no known security. Otherwise the step handed
// to Open keeps held and first from one call to the next, and returns true while there is more to
// send or to wait for.
void Session::AnswerStockData(const Packet& request)
{
    const auto parts = ReadHeaded<TickRequest>(request.body);
    const Stock stock = parts ? Find(CodeOf(parts->head), parts->head.market) : Stock{};
    if (!stock)
        return;
    // Must precede any reading of the stream: AdvanceTo drops an unwatched security's streams as
    // the minutes pass, and Watch replays the day to restore them. If it is already watched, this
    // returns at once.
    m_day.Watch(stock.id);
    TickAnswer answer{.type = static_cast<std::uint8_t>(TypeWord(m_day.TickerOf(stock.id).Listed())),
                      .date = m_day.Now().date};
    SetCode(answer, CodeOf(parts->head), parts->head.market);

    Open(request.head, [this, head = request.head, stock, answer, held = parts->head.held, first = true]() mutable {
        // The first call answers even when nothing is new; later ones stay silent while the
        // client's mark equals the engine's.
        if (!std::exchange(first, false) && held == m_engine.GetStreamCounters(StreamKind::Ticks, stock.position).held)
            return true;
        ByteWriter data;
        // Only at data level 0 does the quote record go in front of the extras; otherwise
        // quoteLength keeps its default.
        if (m_day.Settings().level == 0)
            answer.quoteLength = static_cast<std::uint16_t>(WriteRecordBlock(stock.position, data));
        const Bytes extras = MarketOf(stock.position) == tt::Market::HK
                                 ? ExtrasOf(m_engine.GetHKDataPacket(stock.position).brokerQueue)
                                 : Bytes{};
        data.WriteBytes(extras);
        answer.hongKongLength = static_cast<std::int32_t>(extras.size());
        const StreamPiece piece =
            CutStreamPiece(m_engine.GetVQDynStream(StreamKind::Ticks, stock.position), held, PieceSize, data);
        answer.SetPiece(piece);
        Answer(head, MakeBody(answer, data.View()));
        // A plain tick request ends with the last piece, while other types stay open for ticks
        // still to come.
        return head.type != TELEPACKET_STOCK_TICK || !piece.IsLast();
    });
}

// The calls stand in a braced list, which C++ evaluates from left to right, so the blocks are
// written in the order of their lengths. A block left out counts 0.
BlockLengths Session::WriteBlocks(StockPosition position, unsigned sections, StreamKind kind, bool first,
                                  ByteWriter& out)
{
    const auto length = [](std::size_t bytes) { return static_cast<std::int32_t>(bytes); };
    const bool hongKong = MarketOf(position) == tt::Market::HK;
    // Minutes carry order queues only when linked codes are asked for too: with sections of
    // LastTrades alone, Minutes gives 0 where Ticks encodes them.
    const bool queues = !hongKong && (kind != StreamKind::Minutes || sections & LinkedCodes);
    return {length(WriteRecordBlock(position, out)),
            queues ? length(m_cache.EncodeOrderQueue(position, first, out)) : 0,
            sections & LastSteps ? m_cache.EncodeLastSteps(position, kind, out) : LatestBlock{},
            sections & LastTrades ? m_cache.EncodeLastStepsEx(position, kind, out) : LatestBlock{},
            sections & LinkedCodes ? length(m_cache.MarkStockSent(position, out)) : 0,
            sections & BrokerQueue ? length(m_cache.EncodeQueues(position, out)) : 0};
}

// Sends what the client lacks of a stream, and then whatever is added to it. The first answer goes even when it is
// empty.
template <class Reply>
void Session::Stream(const Head& request, Stock stock, Reply reply, StreamKind kind, StreamMark held)
{
    m_day.Watch(stock.id);
    // A client without records starts from nothing, so the cache's state for this stream is reset
    // before the first encoding.
    if (held.records <= 0)
        m_cache.ResetStockKind(stock.position, kind);
    const Security& security = m_day.TickerOf(stock.id).Listed();
    SetCode(reply, security.code, m_engine.GetExchangeFileFlag(MarketNumber(security)));
    reply.type = TypeWord(security);
    reply.longCodes = 1;

    Open(request, [this, request, position = stock.position, reply, kind, held, first = true]() mutable {
        ByteWriter data;
        reply.blocks = WriteBlocks(position, reply.sections, kind, first, data);
        // Measured before EncodeTicks gets the writer, so that it counts the blocks alone.
        reply.blocksLength = static_cast<std::int32_t>(data.Size());
        reply.piece = m_cache.EncodeTicks(kind, position, held, PieceSize, data);
        if (std::exchange(first, false) || data.Size() > 0)
            Answer(request, MakeBody(reply, data.View()));
        return true;
    });
}

void Session::AnswerL2StockData(const Packet& request)
{
    const auto parts = ReadHeaded<Level2StockRequest>(request.body);
    // The kind comes from the client, so its upper bound is checked before it selects a stream.
    // Data level 0 gets no answer.
    if (!parts || static_cast<int>(parts->head.kind) >= kStreamKindCount || m_day.Settings().level == 0)
        return;
    const Level2StockRequest& asked = parts->head;
    if (const Stock stock = Find(CodeOf(asked), asked.market))
        Stream(request.head, stock, Level2StockAnswer{.kind = asked.kind, .sections = asked.sections}, asked.kind,
               asked.held);
}

void Session::AnswerLevel2DynData(const Packet& request)
{
    const auto parts = ReadHeaded<MinutesRequest>(request.body);
    if (!parts || m_day.Settings().level == 0)
        return;
    const MinutesRequest& asked = parts->head;
    if (const Stock stock = Find(CodeOf(asked), asked.market))
        Stream(request.head, stock, MinutesAnswer{.sections = asked.sections}, StreamKind::Minutes, asked.held);
}

}  // namespace tt::practice
