#include "practice/quotes/Session.h"

#include "quotes/feedwire/api/LinkMessages.h"

namespace tt::practice {

using namespace feed;

Session::Session(TradingDay& day, PracticeFolder& folder, std::uint32_t markets)
    : m_day(day), m_engine(day.Engine()), m_folder(folder), m_markets(markets), m_cache(m_engine, DecoderVersion, Form)
{
}

bool Session::Receive(ByteView bytes)
{
    m_splitter.Append(bytes);
    while (const auto request = m_splitter.Next())
        Dispatch(*request);
    return !m_splitter.Broken();
}

void Session::Dispatch(const Packet& request)
{
    const MessageType type = request.head.type;
    // A release that names no request of the client's has no id.
    if (!request.head.HasValidId() && type != TELEPACKET_RELEASE_REQUESTS)
        return;
    switch (type) {
    case TELEPACKET_LOGIN_RESULT: return m_out.WriteBytes(AnswerLogin(request.head));
    case TELEPACKET_LEVEL2_RESYNC: return OnResync(request);
    case TELEPACKET_CANCEL:
    case TELEPACKET_RELEASE_REQUESTS: return OnRelease(request);
    case TELEPACKET_SYSTEM_SETTINGS: return OnMarketStatus(request);
    case TELEPACKET_CODE_TABLE_L2: return OnLevel2Codes(request);
    case TELEPACKET_CODE_TABLE_PLAIN: return OnMarketCodesEx(request);
    case TELEPACKET_MARKET_STATISTICS: return AnswerFullPush(request);
    case TELEPACKET_MARKET_REFRESH:
    case TELEPACKET_MARKET_UPDATE: return OnMarketPush(request);
    case TELEPACKET_PRICE_TABLE: return OnPriceTable(request);
    case TELEPACKET_INDEX_COMPONENTS: return OnIndexComponents(request);
    case TELEPACKET_LEVEL2_STATISTICS: return AnswerRanking(request);
    case TELEPACKET_SYSTEM_ALARMS: return AnswerSystemAlarms(request);
    case TELEPACKET_HK_BROKER_INDEX: return AnswerBrokerIndex(request);
    case TELEPACKET_HK_BROKER_DATA: return AnswerBrokerDetails(request);
    case TELEPACKET_STOCK_DATA:
    case TELEPACKET_STOCK_DATA_RELOAD:
    case TELEPACKET_STOCK_TICK: return AnswerStockData(request);
    case TELEPACKET_L2_STOCK_DATA:
    case TELEPACKET_L2_STOCK_DATA_DEMAND: return AnswerL2StockData(request);
    case TELEPACKET_LEVEL2_DYN_DATA: return AnswerLevel2DynData(request);
    case TELEPACKET_HISTORY_DATA: return AnswerHistoryData(request);
    case TELEPACKET_MULTI_DAY_DATA:
    case TELEPACKET_MULTI_DAY_DATA_L2: return AnswerKLineByDates(request);
    case TELEPACKET_FILE_WHOLE:
    case TELEPACKET_FILE_IF_NEWER:
    case TELEPACKET_SERVER_FILE:
    case TELEPACKET_FILE_APPEND:
    case TELEPACKET_FILE_IF_SAME:
    case TELEPACKET_MARKET_FILE:
    case TELEPACKET_COMPANY_FILE: return AnswerFile(request);
    case TELEPACKET_TITLE_FILE: return AnswerTitleFile(request);
    case TELEPACKET_TITLE_LIST: return AnswerTitleList(request);
    default: return;  // subscriptions among them: every quote is pushed anyway
    }
}

Bytes Session::Poll()
{
    std::erase_if(m_open, [](const auto& request) { return !request.second(); });
    return std::exchange(m_out, {}).Take();
}

Bytes Session::AnnounceNewDay(int date)
{
    m_open.clear();
    const MarketVersion version{static_cast<std::uint32_t>(std::countr_zero(m_markets)),
                                static_cast<std::uint32_t>(date)};
    Answer({.requestId = LinkRequestId, .type = TELEPACKET_MARKET_VERSION}, BytesOf(version));
    return Poll();
}

void Session::Answer(const Head& request, ByteView body)
{
    m_out.WriteBytes(MakePacket(request, body));
}

// Clients name only the last of the ids that they release, so a new request must replace the one that had its id.
void Session::Open(const Head& request, Step step)
{
    m_open[{request.requestId, request.channel}] = std::move(step);
}

Session::Stock Session::Find(std::string_view code, std::string_view market) const
{
    const StockPosition position = m_engine.SearchStockCode(code, market);
    return Serves(MarketOf(position)) ? Stock{m_day.IdAt(position), position} : Stock{};
}

Bytes Session::AnswerLogin(const Head& request)
{
    return MakePacket(request, WriteLoginAnswer({LoginAnswer::Result::Accepted, Form, DecoderVersion}));
}

void Session::OnResync(const Packet& request)
{
    m_periods = ReadRecord<MinuteOptions>(request.body);
    m_cache.ResetSentMarkers(m_periods);
    ++m_restarts;
}

void Session::OnRelease(const Packet& request)
{
    const ReleasedRequest released =
        ReadRelease(request.body).value_or(ReleasedRequest{0, request.head.requestId, request.head.channel});
    m_open.erase({released.requestId, static_cast<int>(released.channel)});
    m_explicitLists.erase(released.requestId);
}

}  // namespace tt::practice
