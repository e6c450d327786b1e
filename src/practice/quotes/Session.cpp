#include "practice/quotes/Session.h"

#include "quotes/feedwire/api/LinkMessages.h"

namespace tt::practice {

using namespace feed;

Session::Session(TradingDay& day, PracticeFolder& folder, std::uint32_t markets)
    : ServerSession(day.Engine(), markets, DecoderVersion, PositionForm::Compact), m_day(day), m_folder(folder)
{
}

bool Session::DispatchOwn(const Packet& request)
{
    switch (request.head.type) {
    case TELEPACKET_LOGIN_RESULT: Answer(request.head, LoginAnswerBody(ServedMarkets())); break;
    case TELEPACKET_LOGIN: Answer(request.head, ReceiveLoginRefusal(request.body)); break;
    case TELEPACKET_INDEX_COMPONENTS: OnIndexComponents(request); break;
    case TELEPACKET_LEVEL2_STATISTICS: AnswerRanking(request); break;
    case TELEPACKET_HK_BROKER_INDEX: AnswerBrokerIndex(request); break;
    case TELEPACKET_HK_BROKER_DATA: AnswerBrokerDetails(request); break;
    case TELEPACKET_HK_PAGE_TEXT_INDEX: AnswerPageIndex(request); break;
    case TELEPACKET_HK_PAGE_TEXT: AnswerPageText(request); break;
    case TELEPACKET_HK_MARKET_INFO: AnswerMarketInfo(request); break;
    case TELEPACKET_HK_OPTIONS: AnswerOptions(request); break;
    case TELEPACKET_HISTORY_DATA: AnswerHistoryData(request); break;
    case TELEPACKET_MULTI_DAY_DATA:
    case TELEPACKET_MULTI_DAY_DATA_L2: AnswerKLineByDates(request); break;
    case TELEPACKET_TITLE_LIST: AnswerTitleList(request); break;
    default: return false;
    }
    return true;
}

Session::Stock Session::FindStock(std::string_view code, std::string_view market) const
{
    const StockPosition position = Find(code, market);
    return position != kNoPosition ? Stock{m_day.IdAt(position), position} : Stock{};
}

/// A relay's receive connection takes the Level-2 streams of its server, which the practice market does not keep: it
/// is turned away at once, with a word to its user, rather than left to wait for an answer that never comes. A relay
/// takes the practice quotes through the server list, as a terminal does, and passes them on from its own ports.
Bytes Session::ReceiveLoginRefusal(ByteView body)
{
    auto answer = ReadRecord<VQTELEPACKET_HQRESOURCE_LOGIN>(body);
    answer.headLength = sizeof answer;
    answer.result = ReceiveLoginResult::Refused;
    answer.markets = 0;
    answer.loginText = "不提供行情接收!";
    return ToBytes(BytesOf(answer));
}

/// A Hong Kong server names the services that the user has in place of an upgrade: the practice user has them all.
Bytes Session::LoginAnswerBody(std::uint32_t markets)
{
    LoginAnswer answer{LoginAnswer::Result::Accepted, PositionForm::Compact, DecoderVersion};
    if (markets & MarketBit(tt::Market::HK)) {
        for (const std::string_view service : {"HKVER1", "HKSTOCK", "HKRPS", "HKFOREX", "HKSYS"})
            answer.services.push_back({service, 1});
    }
    return WriteLoginAnswer(answer);
}

}  // namespace tt::practice
