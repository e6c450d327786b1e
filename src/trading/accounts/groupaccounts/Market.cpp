#include "trading/accounts/groupaccounts/Market.h"

#include "base/Clock.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"

#include <cmath>
#include <mutex>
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
    if (market == "SZT")
        return TRADE_MARKET_TRANSFER;
    for (const auto& [prefix, number] : kMarkets)
        if (market.starts_with(prefix))
            return number;
    return 0;
}
namespace {

/// Where to look a security up. The brokers' rows give a commodity contract the market of all commodities ("SP"),
/// which the quotes keep by exchange; without its quote a contract would count as one unit of its price.
std::vector<std::string_view> QuoteMarketsOf(std::string_view market)
{
    if (market != GetMarketCode(TRADE_MARKET_COMMODITY))
        return {market};
    std::vector<std::string_view> markets;
    for (const char exchange : {EXCHANGE_KIND_SHANGHAI, EXCHANGE_KIND_DALIAN, EXCHANGE_KIND_ZHENGZHOU})
        markets.push_back(FuturesExchangeOfRow(TRADE_MARKET_COMMODITY, exchange).quoteMarket);
    markets.push_back(market);
    return markets;
}

std::optional<QuoteFacts> LiveQuote(std::string_view code, std::string_view market)
{
    std::optional<stock_hq> quote;
    for (const std::string_view quoted : QuoteMarketsOf(market))
        if ((quote = quotes::GetQuoteByCode(code, quoted)))
            break;
    if (!quote)
        return std::nullopt;
    return QuoteFacts{.tradingDate = quote->date,
                      .name = quote->name.str(),
                      .decimals = quote->decimals > 0 ? quote->decimals : 4,
                      .lotSize = quote->lotSize > 0 ? quote->lotSize : 1,
                      .multiplier =
                          quote->contract && quote->contract->contractUnit > 0 ? quote->contract->contractUnit : 1,
                      .lastPrice = quote->price(Field::Last),
                      .previousClose = quote->price(Field::PreviousClose),
                      .halted = quote->name.view().find("停牌") != std::string_view::npos ||
                                quote->statusText.view().find("停牌") != std::string_view::npos,
                      .upperLimit = quote->price(Field::UpperLimit),
                      .lowerLimit = quote->price(Field::LowerLimit),
                      .limitState = GetLimitState(code, market)};
}

int LiveModePrice(std::string_view code, std::string_view market, char side, int mode, std::int64_t volume)
{
    return CalcOrderPriceByMode(code, market, {.side = side, .mode = mode, .quantity = volume});
}

struct Source {
    std::mutex mutex;
    QuoteSource read = LiveQuote;
    ModePriceSource price = LiveModePrice;
};

Source& TheSource()
{
    static Source source;
    return source;
}

}  // namespace

std::optional<QuoteFacts> QuoteOf(std::string_view code, std::string_view market)
{
    QuoteSource read;
    {
        std::scoped_lock guard(TheSource().mutex);
        read = TheSource().read;
    }
    return read ? read(code, market) : std::nullopt;
}

void SetQuoteSource(QuoteSource source)
{
    std::scoped_lock guard(TheSource().mutex);
    TheSource().read = source ? std::move(source) : QuoteSource(LiveQuote);
}

int ModePrice(std::string_view code, std::string_view market, char side, int mode, std::int64_t volume)
{
    ModePriceSource price;
    {
        std::scoped_lock guard(TheSource().mutex);
        price = TheSource().price;
    }
    return price ? price(code, market, side, mode, volume) : 0;
}

void SetModePriceSource(ModePriceSource source)
{
    std::scoped_lock guard(TheSource().mutex);
    TheSource().price = source ? std::move(source) : ModePriceSource(LiveModePrice);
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
    return now.time * 1000 + now.millisecond;
}

}  // namespace tt::trading::groupaccounts
