/*
 * Maps market texts to trade market numbers and answers price and quote questions from the
 * DeskQuotes that the caller passes in. The lookup of facts may try several markets, while a mode
 * price is asked for on the given market as it stands. The time helpers read the clock anew at
 * each call, and nothing here keeps state between calls.
 */
#include "trading/accounts/groupaccounts/Market.h"

#include "base/Clock.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"

#include <cmath>
#include <vector>

namespace tt::trading::groupaccounts {

double PriceTick(std::string_view code, int decimals)
{
    constexpr double kIndexFutureTick = 0.2;
    return IsIndexFutureCode(code) ? kIndexFutureTick : std::pow(0.1, decimals);
}

int GetMarketNumber(std::string_view market)
{
    static constexpr std::pair<std::string_view, int> kMarkets[] = {
        {"SZ", TRADE_MARKET_SZ}, {"SH", TRADE_MARKET_SH}, {"SP", TRADE_MARKET_COMMODITY}, {"CF", TRADE_MARKET_FUTURES}};
    // Tested before the prefixes, because "SZT" also starts with "SZ" and would come out as
    // TRADE_MARKET_SZ.
    if (market == "SZT")
        return TRADE_MARKET_TRANSFER;
    for (const auto& [prefix, number] : kMarkets)
        if (market.starts_with(prefix))
            return number;
    return 0;
}
namespace {

/// Where to look a security up: a commodity contract on each exchange in turn, else on its own market. Without its
/// quote a contract would count as one unit of its price.
std::vector<std::string_view> QuoteMarketsOf(std::string_view market)
{
    if (market != GetMarketCode(TRADE_MARKET_COMMODITY))
        return {market};
    std::vector<std::string_view> markets;
    for (const char exchange : {EXCHANGE_KIND_SHANGHAI, EXCHANGE_KIND_DALIAN, EXCHANGE_KIND_ZHENGZHOU})
        markets.push_back(FuturesExchangeOfRow(TRADE_MARKET_COMMODITY, exchange).quoteMarket);
    // The row's own market comes last, so a quote kept under an exchange wins over one under the
    // common market.
    markets.push_back(market);
    return markets;
}

}  // namespace

std::optional<QuoteFacts> QuoteOf(const DeskQuotes& quotes, std::string_view code, std::string_view market)
{
    for (const std::string_view quoted : QuoteMarketsOf(market))
        if (auto facts = quotes.Facts(code, quoted))
            return facts;
    return std::nullopt;
}

int ModePrice(const DeskQuotes& quotes, std::string_view code, std::string_view market, char side, int mode,
              std::int64_t volume)
{
    return quotes.ModePrice(code, market, {.side = side, .mode = mode, .quantity = volume});
}

int LocalDate()
{
    return Clock::Today();
}

int LocalTime()
{
    return Clock::TimeOfDay();
}

int LocalTimeWithMilliseconds()
{
    const DateTime now = Clock::Now();
    // Both parts come from one reading, so they belong to the same moment: 93015 and 250 give
    // 93015250. The largest, 235959999, still fits a 32-bit int.
    return now.time * 1000 + now.millisecond;
}

}  // namespace tt::trading::groupaccounts
