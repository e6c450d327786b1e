// Today's streams of one security.

#include "quotes/hub/feed/client/StockRequests.h"

#include "base/Format.h"
#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/feedwire/api/Level1Blocks.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

/// How much of a stream the server need not send again.
StreamMark HeldMark(StreamKind kind, StockPosition position)
{
    const StreamMark confirmed = Engine().GetStreamCounters(kind, position).confirmed;
    return confirmed.records > 0 && Engine().CheckVQDynTickData(kind, position, confirmed) > 0 ? confirmed
                                                                                               : StreamMark{};
}

std::uint8_t SectionsOf(StreamKind kind, StockPosition position, bool whole, bool once)
{
    const int market = MarketOf(position);
    std::uint8_t sections = 0;
    if (!once && (Engine().GetDynDataHead(market)->flags & VQHQDynamic_Head::kQueuePerLevel))
        sections |= DeepBook;
    if (kind == StreamKind::Steps || kind == StreamKind::Orders)
        sections |= LastSteps;
    if (kind == StreamKind::Matches)
        sections |= LastTrades;
    if (market == Market::HK)
        sections |= BrokerQueue | (whole || Engine().GetStockLinkedCode(position).empty() ? LinkedCodes : 0);
    return sections;
}

template <class Head>
AnswerNotice StreamNotice(const Head& head, const StreamPiece& piece)
{
    AnswerNotice notice = NoticeOf(head);
    notice.period = notice.date = -1;
    notice.total = piece.total.records;
    notice.first = piece.start.records;
    return notice;
}

void StoreHongKongExtras(StockPosition position, const HongKongExtras& extras)
{
    VQHQHKData_Packet data = Engine().GetHKDataPacket(position);
    if (extras.linked) {
        VQStockLinkedSecurity codes;
        for (const std::uint16_t code : extras.linked->codes)
            codes.emplace_back(Format("HK%05d", code));
        Engine().SetStockLinkedCode(position, std::move(codes));
        data.figures = extras.linked->values;
    }
    const auto fill = [](BrokerQueueSide& side, const std::vector<std::uint16_t>& brokers) {
        side = {.count = static_cast<std::int32_t>(std::min(brokers.size(), side.entries.size()))};
        std::copy_n(brokers.begin(), side.count, side.entries.begin());
    };
    if (extras.brokers) {
        fill(data.brokerQueue.ask, extras.brokers->front());
        fill(data.brokerQueue.bid, extras.brokers->back());
    }
    Engine()._PutDynHKData(position, data);
}

/// Whether the link still takes what it receives, asked under the engine's lock as a push asks it: a link closed for
/// a market's clearing stores nothing more.
bool IsStillTaken(const CVQLevel2Decoder::Turn& turn)
{
    auto lock = Engine().Lock();
    return turn(lock);
}

/// Stores what a tick answer brings; none when its security is not listed, else whether the stream is whole now.
std::optional<bool> StoreTicks(ByteView body)
{
    const auto answer = ReadHeaded<TickAnswer>(body);
    if (!answer)
        return std::nullopt;
    const TickAnswer& head = answer->head;
    const StockPosition position = Engine().SearchStockCode(CodeOf(head), head.market);
    const StreamPiece piece = head.Piece();
    ByteReader in(answer->data);
    const ByteView quote = in.ReadBytes(head.quoteLength);
    const ByteView extras = in.ReadBytes(static_cast<std::uint32_t>(head.hongKongLength));
    const ByteView ticks = in.ReadBytes(head.bytes);
    if (!in.Ok() || position == kNoPosition)
        return std::nullopt;

    if (!quote.empty())
        DecodeDynRecordBlock(Engine(), quote, MarketOf(position));
    if (!extras.empty() && MarketOf(position) == Market::HK)
        StoreHongKongExtras(position, ReadHongKongExtras(extras));
    const bool fitted = ticks.empty() ||
                        Engine().SaveDynVQTickData(StreamKind::Ticks, position, piece.start, piece.size.records, ticks);
    const bool done = !fitted || ticks.empty() || piece.IsLast();
    // This level has no minutes of its own.
    if (done && !ticks.empty())
        Engine().SaveDynMinuteAndMatchData(position);
    ++DataService().Counters().updates;
    return done;
}

}  // namespace

/// A stream that is open is not asked for again, neither by its own window nor by one that turns to it.
RequestId StockRequests::SendStreamRequest(RequestSlot& slot, std::string subject, ByteView body, bool force)
{
    RequestSlots& slots = m_client.Slots();
    if (!force && subject == slot.subject)
        return slot.Id();
    slots.SetSubject(slot, std::move(subject));
    const bool isFirst = std::exchange(slot.sent, ToBytes(body)).empty();
    return !force && !isFirst && slots.FindSameRequest(slot) ? slot.Id() : slots.SendRequest(slot, body);
}

RequestId StockRequests::RequestStockTicks(Requester requester, const SecurityKey& stock, MessageType type)
{
    const StockPosition position = Engine().SearchStockCode(stock.code, stock.market);
    const auto record = Engine().GetFilePriceData(position);
    if (!record)
        return kNoRequest;
    TickRequest request;
    SetCode(request, stock.code, stock.market);
    request.known = record->ticks.held;
    request.lastPrice = record->last;
    request.volume = static_cast<std::int32_t>(record->volumeLow);
    request.headWanted = type == TELEPACKET_STOCK_DATA_RELOAD || type == TELEPACKET_STOCK_TICK;
    if (type != TELEPACKET_STOCK_DATA_RELOAD)
        request.held = HeldMark(StreamKind::Ticks, position);
    return SendStreamRequest(m_client.Slots().GetRequestSlot(type, requester), std::to_string(position),
                             BytesOf(request), request.headWanted);
}

RequestId StockRequests::RequestStockDynData(Requester requester, const SecurityKey& stock, StreamKind kind, bool whole,
                                             bool once)
{
    const StockPosition position = Engine().SearchStockCode(stock.code, stock.market);
    const auto record = Engine().GetDynRecord(position);
    if (!record)
        return kNoRequest;
    if (Engine().GetDataLevel(MarketOf(position)) == 0) {
        const MessageType type = whole  ? TELEPACKET_STOCK_DATA_RELOAD
                                 : once ? TELEPACKET_STOCK_TICK
                                        : TELEPACKET_STOCK_DATA;
        return RequestStockTicks(requester, stock, type);
    }

    Level2StockRequest request;
    SetCode(request, stock.code, stock.market);
    request.kind = kind;
    request.sections = SectionsOf(kind, position, whole, once);
    request.reset = whole;
    request.headWanted = once;
    request.lastPrice = record->last;
    request.volume = record->volume;
    if (!whole) {
        request.known = record->stream(kind).held;
        request.held = HeldMark(kind, position);
    }
    if (request.sections & LastSteps)
        request.stepSequence = record->stream(StreamKind::Steps).held.records;
    if (request.sections & LastTrades)
        request.tradeSequence = record->stream(StreamKind::Matches).held.records;
    RequestSlot& slot =
        m_client.Slots().GetRequestSlot(once ? TELEPACKET_L2_STOCK_DATA_DEMAND : TELEPACKET_L2_STOCK_DATA, requester);
    return SendStreamRequest(slot, Format("%d/%d", position, kind), BytesOf(request), whole || once);
}

RequestId StockRequests::RequestLevel2DynData(Requester requester, const SecurityKey& stock, bool whole)
{
    const StockPosition position = Engine().SearchStockCode(stock.code, stock.market);
    if (position == kNoPosition || Engine().GetDataLevel(MarketOf(position)) == 0)
        return kNoRequest;
    MinutesRequest request;
    SetCode(request, stock.code, stock.market);
    request.reset = whole;
    if (!whole) {
        const StreamMark known = Engine().GetStreamCounters(StreamKind::Minutes, position).held;
        request.knownRecords = known.records;
        request.knownBytes = known.bytes;
        request.held = HeldMark(StreamKind::Minutes, position);
    }
    RequestSlot& slot = m_client.Slots().GetRequestSlot(TELEPACKET_LEVEL2_DYN_DATA, requester);
    return SendStreamRequest(slot, std::to_string(position), BytesOf(request), whole);
}

void StockRequests::OnStockTicks(const Packet& packet)
{
    const auto answer = ReadHeaded<TickAnswer>(packet.body);
    if (!answer || !m_client.ServesMarket(answer->head.market))
        return;
    const auto done = std::make_shared<std::optional<bool>>();
    m_client.StoreThenTell(
        [body = ToBytes(packet.body), done](const auto& turn) {
            if (IsStillTaken(turn))
                *done = StoreTicks(body);
        },
        [this, head = packet.head, answer = answer->head, done] {
            const RequestSlot* slot = m_client.Slots().FindAnswerSlot(head);
            if (*done && slot && (**done || head.type != TELEPACKET_STOCK_TICK))
                m_client.Slots().PostAnswerNotice(**done ? FEED_NOTICE_DONE : FEED_NOTICE_PARTIAL, *slot,
                                                  StreamNotice(answer, answer.Piece()));
        });
}

void StockRequests::OnLevel2StockData(const Packet& packet)
{
    const auto answer = std::make_shared<std::optional<Level2StockAnswer>>();
    m_client.StoreThenTell(
        [&decoder = m_client.Decoder(), body = ToBytes(packet.body), answer](const auto& turn) {
            if (IsStillTaken(turn) && (*answer = decoder.DecodeStockAnswer(body)))
                ++DataService().Counters().updates;
        },
        [this, head = packet.head, answer] {
            if (!*answer)
                return;
            const RequestSlot* slot = m_client.Slots().FindAnswerSlot(head);
            if (!slot)
                return;
            AnswerNotice notice = StreamNotice(**answer, (*answer)->piece);
            notice.complete = (*answer)->piece.IsLast();
            if (!notice.complete || (*answer)->kind != StreamKind::Ticks ||
                head.type != TELEPACKET_L2_STOCK_DATA_DEMAND)
                return m_client.Slots().PostAnswerNotice(notice.complete ? FEED_NOTICE_DONE : FEED_NOTICE_PARTIAL,
                                                         *slot, notice);
            // The day's trades are read again whole to make its minutes, behind the window as well.
            m_client.StoreThenTell(
                [position = Engine().SearchStockCode(notice.code, notice.market)](const auto& turn) {
                    if (IsStillTaken(turn))
                        Engine().SaveDynMinuteAndMatchData(position);
                },
                [this, head, notice] {
                    if (const RequestSlot* slot = m_client.Slots().FindAnswerSlot(head))
                        m_client.Slots().PostAnswerNotice(FEED_NOTICE_DONE, *slot, notice);
                });
        });
}

void StockRequests::OnLevel2DynData(const Packet& packet)
{
    const auto answer = std::make_shared<std::optional<MinutesAnswer>>();
    m_client.StoreThenTell(
        [&decoder = m_client.Decoder(), body = ToBytes(packet.body), answer](const auto& turn) {
            if (IsStillTaken(turn) && (*answer = decoder.DecodeMinutesAnswer(body)))
                ++DataService().Counters().updates;
        },
        [this, head = packet.head, answer] {
            if (!*answer)
                return;
            if (const RequestSlot* slot = m_client.Slots().FindAnswerSlot(head))
                m_client.Slots().PostAnswerNotice(FEED_NOTICE_DONE, *slot, StreamNotice(**answer, (*answer)->piece));
        });
}

}  // namespace tt::quotes
