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
    case TELEPACKET_LOGIN_RESULT: Answer(request.head, LoginAnswerBody()); break;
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

Bytes Session::LoginAnswerBody()
{
    return WriteLoginAnswer({LoginAnswer::Result::Accepted, PositionForm::Compact, DecoderVersion});
}

}  // namespace tt::practice
