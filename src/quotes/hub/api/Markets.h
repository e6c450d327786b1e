#pragma once

// The markets, their calendars, and the state of the service. A market is named by its number or its flag text.

#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/DataCommands.h"

#include <string>
#include <vector>

namespace tt::quotes {

/// Which of a market's names.
enum class MarketNameKind : int { Short, Full, Internal };

/// The market's name; empty when it is not in use.
inline constexpr DataCommand<std::string(int market, MarketNameKind)> GetMarketName{DATA_GET_MARKET_NAME};
/// The market's flag text; empty when it is not in use.
inline constexpr DataCommand<std::string(int market)> GetMarketFlag{DATA_GET_MARKET_FLAG};
/// The market's number, or -1.
inline constexpr DataCommand<int(MarketText)> GetMarketByFlag{DATA_GET_MARKET_BY_FLAG, -1};
/// The market's status word; 0 when it is not in use or has no data.
inline constexpr DataCommand<int(int market)> GetMarketStatus{DATA_GET_MARKET_STATUS};
/// The head of the market's live records; null until it has a trading day.
inline constexpr DataCommand<const VQHQDynamic_Head*(int market)> GetDynHead{DATA_GET_DYN_ARRAY};
/// The market's kind byte: the number of book levels that it publishes.
inline constexpr DataCommand<int(int market)> GetMarketKind{DATA_GET_MARKET_KIND};
/// 0 for Level-1 data only, above 0 with Level-2 data, above 1 with order queues.
inline constexpr DataCommand<int(MarketText)> GetDataLevel{DATA_GET_DATA_LEVEL};
/// The market's turnover by security type.
inline constexpr DataCommand<index_sum(int market)> GetMarketSum{DATA_GET_MARKET_SUM};
/// Whether the market (-1: any) is being cleared for a new day.
inline constexpr DataCommand<bool(int market)> IsClearing{DATA_GET_CLEAR_FLAG};

/// The trading date of the market with this flag, with "??" that of market `number`, and with an empty flag that of
/// the first market with data; 0 when there is none.
inline constexpr DataCommand<int(MarketText, int number)> FindMarketDate{DATA_GET_MARKET_DATE};

/// The market's trading date; without a market, that of the first one with data.
inline int GetMarketDate(MarketText market = {})
{
    return FindMarketDate(market, 0);
}

/// The market's trading date; 0 when it has no data.
inline int GetMarketDate(int market)
{
    return FindMarketDate("??", market);
}

/// The days on which the market traded, oldest first.
inline constexpr DataCommand<std::vector<std::int32_t>(int market)> GetTradeDates{DATA_GET_TRADE_DATES};
/// Fills the security's sessions, and returns the engine's count of minute slots in its day: its rows plus 10.
inline constexpr DataCommand<int(int market, const stock_hq&, exchange_time& sessions)> GetExchangeTime{
    DATA_GET_EXCH_TIME};
/// The security's sessions; none for an unknown code.
inline constexpr DataCommand<exchange_time(Code, MarketText)> GetExchangeTimeByCode{DATA_GET_EXCH_TIME_BY_CODE};
/// The part of the trading day that has passed at the quote's time, x 10000.
inline constexpr DataCommand<int(int market, const stock_hq&)> GetVolumeRatioTime{DATA_GET_VOLUME_RATIO_TIME};

/// Whether a quote server is connected, so that a menu may offer to fetch data again.
inline constexpr DataCommand<bool()> CanRefresh{DATA_CAN_REFRESH};
/// Whether quotes come in at all, from a server or the local network.
inline constexpr DataCommand<bool()> IsFeedOpen{DATA_IS_FEED_OPEN};
/// Whether the quotes shown are live: the least live standing of the markets in use. They are old while no server is
/// connected after one turned the user away, or after the link to the server was lost.
using FeedStanding = QuoteStanding;
inline constexpr DataCommand<FeedStanding()> GetFeedStanding{DATA_GET_FEED_STANDING};
/// Whether the quotes of a market, named by its flag ("SZ"), are live, as the engine keeps it for every view that
/// shows them.
inline constexpr DataCommand<QuoteStanding(MarketText)> GetQuoteStanding{DATA_GET_QUOTE_STANDING};
/// What a view that shows a quote adds to its title while the quote is not live; empty while it is.
inline std::string StaleQuoteMark(QuoteStanding standing)
{
    switch (standing) {
    case QuoteStanding::TurnedAway: return "(错误用户,行情未更新)";
    case QuoteStanding::LinkLost: return "(行情未更新)";
    case QuoteStanding::Live: break;
    }
    return {};
}
/// Whether quotes come from broadcasts on the local network.
inline constexpr DataCommand<bool()> IsLanReceive{DATA_IS_LAN_RECEIVE};
/// The stored path of the folder of the market data, without a trailing separator.
inline constexpr DataCommand<std::string()> GetDataRoot{DATA_GET_DATA_ROOT};
/// Turns what the markets received today into history; with `automatic` only once the day is over, and without
/// asking. `kind` 5 converts the own indexes alone. Returns the date converted by a conversion of the markets (by
/// hand: once the user confirmed it), negated when the user stopped it, else 0.
inline constexpr DataCommand<int(bool automatic, int kind)> TranslateToHistory{DATA_TRANSLATE};

/// The title of news set 0 to 19; empty when it has none.
inline constexpr DataCommand<std::string(int set)> GetNewsSetTitle{DATA_GET_NEWS_SET_TITLE};
/// The name of match set 0 to 9.
inline constexpr DataCommand<std::string(int set)> GetMatchName{DATA_GET_MATCH_NAME};
/// The name of a Hong Kong broker ("0517", "HK"); empty when it is unknown.
inline constexpr DataCommand<std::string(std::string_view broker, MarketText)> GetHKBrokerName{DATA_GET_HK_BROKER_NAME};

}  // namespace tt::quotes
