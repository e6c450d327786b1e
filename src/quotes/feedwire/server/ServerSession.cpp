#include "quotes/feedwire/api/ServerSession.h"

#include "quotes/feedwire/api/LinkMessages.h"

namespace tt::feed {

ServerSession::ServerSession(const CVQTradeData& engine, std::uint32_t markets, int decoderVersion, PositionForm form)
    : m_engine(engine), m_markets(markets), m_decoderVersion(decoderVersion), m_form(form),
      m_cache(std::make_unique<CVQSendCache>(engine, decoderVersion, form))
{
}

ServerSession::~ServerSession()
{
    EndRequests();
}

// What the client holds does not matter any more.
void ServerSession::EndRequests()
{
    m_pushMember.reset();
    m_groupMarkets = 0;
    m_open.clear();
}

void ServerSession::SetPositionForm(PositionForm form)
{
    m_form = form;
    m_cache = std::make_unique<CVQSendCache>(m_engine, m_decoderVersion, form);
    m_cache->SetDelayedHongKong(m_delayed);
    if (m_receivedStreamsOnly)
        m_cache->ServeReceivedStreamsOnly();
    m_sentQuotes.clear();
}

void ServerSession::ServeReceivedStreamsOnly()
{
    m_receivedStreamsOnly = true;
    m_cache->ServeReceivedStreamsOnly();
}

void ServerSession::ShowDelayedHongKong(std::shared_ptr<const DelayedMarket> copy)
{
    m_cache->SetDelayedHongKong(copy);
    m_delayed = std::move(copy);
}

bool ServerSession::Receive(ByteView bytes)
{
    m_splitter.Append(bytes);
    while (const auto request = m_splitter.Next())
        Dispatch(*request);
    return !m_splitter.Broken();
}

void ServerSession::Dispatch(const Packet& request)
{
    const MessageType type = request.head.type;
    // A release that names no request of the client's has no id.
    if (!request.head.HasValidId() && type != TELEPACKET_RELEASE_REQUESTS)
        return;
    if (DispatchOwn(request))
        return;
    switch (type) {
    case TELEPACKET_LEVEL2_RESYNC: return OnResync(request);
    case TELEPACKET_CANCEL:
    case TELEPACKET_RELEASE_REQUESTS: return OnRelease(request);
    case TELEPACKET_SYSTEM_SETTINGS: return OnMarketStatus(request);
    case TELEPACKET_SERVER_INFO: return OnServerInfo(request);
    case TELEPACKET_CODE_TABLE_L2: return OnLevel2Codes(request);
    case TELEPACKET_CODE_TABLE_PLAIN: return OnMarketCodesEx(request);
    case TELEPACKET_MARKET_STATISTICS: return AnswerFullPush(request);
    case TELEPACKET_MARKET_REFRESH:
    case TELEPACKET_MARKET_UPDATE: return OnMarketPush(request);
    case TELEPACKET_PRICE_TABLE: return OnPriceTable(request);
    case TELEPACKET_SYSTEM_ALARMS: return AnswerSystemAlarms(request);
    case TELEPACKET_STOCK_DATA:
    case TELEPACKET_STOCK_DATA_RELOAD:
    case TELEPACKET_STOCK_TICK: return AnswerStockData(request);
    case TELEPACKET_L2_STOCK_DATA:
    case TELEPACKET_L2_STOCK_DATA_DEMAND: return AnswerL2StockData(request);
    case TELEPACKET_LEVEL2_DYN_DATA: return AnswerLevel2DynData(request);
    case TELEPACKET_FILE_WHOLE:
    case TELEPACKET_FILE_IF_NEWER:
    case TELEPACKET_SERVER_FILE:
    case TELEPACKET_FILE_APPEND:
    case TELEPACKET_FILE_IF_SAME:
    case TELEPACKET_MARKET_FILE:
    case TELEPACKET_COMPANY_FILE: return AnswerFile(request);
    case TELEPACKET_TITLE_FILE: return AnswerTitleFile(request);
    case TELEPACKET_LAST_RECORDS: return AnswerLastRecords(request);
    default: return;  // subscriptions among them: every quote is pushed anyway
    }
}

Bytes ServerSession::Poll()
{
    m_making = false;
    std::erase_if(m_open, [](const auto& request) { return !request.second(); });
    return std::exchange(m_out, {}).Take();
}

Bytes ServerSession::AnnounceNewDay(int market, int date)
{
    m_open.clear();
    const MarketVersion version{static_cast<std::uint32_t>(market), static_cast<std::uint32_t>(date)};
    Answer({.requestId = LinkRequestId, .type = TELEPACKET_MARKET_VERSION}, BytesOf(version));
    return Poll();
}

void ServerSession::Answer(const Head& request, ByteView body)
{
    m_out.WriteBytes(MakePacket(request, body));
}

// Clients name only the last of the ids that they release, so a new request must replace the one that had its id.
void ServerSession::Open(const Head& request, Step step)
{
    m_open[{request.requestId, request.channel}] = std::move(step);
}

void ServerSession::Renew(const Head& request, int seconds, std::function<Bytes()> answer)
{
    Open(request, [this, request, seconds, answer = std::move(answer), sentAt = -seconds, sent = Bytes()]() mutable {
        if (Seconds() - sentAt < seconds)
            return true;
        sentAt = Seconds();
        if (Bytes body = answer(); body != sent) {
            Answer(request, body);
            sent = std::move(body);
        }
        return true;
    });
}

StockPosition ServerSession::Find(std::string_view code, std::string_view market) const
{
    const StockPosition position = m_engine.SearchStockCode(code, market);
    return position != kNoPosition && Serves(MarketOf(position)) && Knows(position) ? position : kNoPosition;
}

const VQStockCode_Packet* ServerSession::CodeAt(StockPosition position) const
{
    const auto codes = m_engine.GetDynStockCode(MarketOf(position));
    const int row = RowOf(position);
    return row >= 0 && row < std::ssize(codes) ? &codes[static_cast<std::size_t>(row)] : nullptr;
}

std::uint32_t ServerSession::TypeWordOf(StockPosition position) const
{
    const VQStockCode_Packet* code = CodeAt(position);
    return code ? code->type : 0;
}

void ServerSession::OnResync(const Packet& request)
{
    m_periods = ReadRecord<MinuteOptions>(request.body);
    LeavePushGroup();
    m_cache->ResetSentMarkers(m_periods);
    ++m_restarts;
}

void ServerSession::OnRelease(const Packet& request)
{
    const ReleasedRequest released =
        ReadRelease(request.body).value_or(ReleasedRequest{0, request.head.requestId, request.head.channel});
    m_open.erase({+released.requestId, static_cast<int>(released.channel)});
    m_explicitLists.erase(+released.requestId);
}

}  // namespace tt::feed
