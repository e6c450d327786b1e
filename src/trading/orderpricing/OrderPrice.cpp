/*
 * Turns a price mode or a fixed price, with an offset in steps, into an order price in 1/10000,
 * and answers related questions on book volume, price limits, trade market and decimals. Pricing
 * by mode has two stages: BasePrice picks a price from the book, the last trade or a limit, then
 * MovedWithinLimits shifts it and holds it within the day's limits. A fixed price enters at the
 * second stage. Overloads that take a code and a market look up the quote or record and pass it to
 * the overload that holds the rules. No state is kept between calls.
 */
#include "trading/orderpricing/api/OrderPrice.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "quotes/hub/api/Quotes.h"

#include <algorithm>
#include <limits>

namespace tt::orderpricing {
namespace {

constexpr int kPricedLevels = 5;
// 0.2 in units of 1/10000.
constexpr int kIndexFutureStep = 2000;

/// An empty level is priced from the nearest better one, or from the last price; `step` leads away from them.
int LevelPrice(const BookSide& side, int level, int last, int step)
{
    // The search starts at the wanted level itself, so a filled level gives its own price. With
    // asks of 100000 and 100100, nothing behind them and a step of 100, level index 3 gives 100100
    // + 2 * 100 = 100300.
    for (int priced = level; priced >= 0; --priced) {
        if (side.prices[priced] > 0)
            return side.prices[priced] + (level - priced) * step;
    }
    // With no better level either, index 0 lies two steps from the last price and index 4 six
    // steps. A last price of 0 or less goes back unmoved, so it still reads as no price.
    return last > 0 ? last + (level + 2) * step : last;
}

/// The price of the level at which the quantity is covered; 0 when the book ends before that and before level 5.
int SweepPrice(const BookSide& side, std::int64_t quantity, int last)
{
    if (side.prices[0] <= 0)
        return last;
    for (int level = 0; level < kPricedLevels; ++level) {
        if (side.prices[level] <= 0)
            return 0;
        // A quantity of 1500 against volumes of 1000 and 800 leaves 500, then -300, and takes the
        // second level's price. A quantity of 0, the default in PriceChoice, stops at the best
        // level.
        quantity -= side.volumes[level];
        if (quantity <= 0)
            return side.prices[level];
    }
    return side.prices[kPricedLevels - 1];
}

int BasePrice(const KrvDynamicData_Packet& record, const PriceChoice& choice)
{
    // A lending sale arrives as its own direction or as a plain sale with a flag; after the split
    // both look the same to the tests below.
    const auto [side, creditFlag] = SplitCreditDirection(choice.side, choice.creditFlag);
    const bool sells = side == SIDE_SELL;
    const OrderBook& book = record.book;
    const int step = PriceStep(record.decimals);

    // The codes of a side's five levels are consecutive, so the distance from the first is the
    // level's index. Any other mode goes on to the next test.
    if (const int level = choice.mode - PRICE_MODE_ASK1; level >= 0 && level < kPricedLevels)
        return LevelPrice(book.ask, level, record.last, step);
    // Bids get worse downwards, hence the negative step.
    if (const int level = choice.mode - PRICE_MODE_BID1; level >= 0 && level < kPricedLevels)
        return LevelPrice(book.bid, level, record.last, -step);
    switch (choice.mode) {
    case PRICE_MODE_LIMIT_UP: return record.upperLimit;
    case PRICE_MODE_LIMIT_DOWN: return record.lowerLimit;
    case PRICE_MODE_LAST:
    // Before the first trade the order joins the best price of its own side: the ask for a sale,
    // the bid for a purchase.
    case PRICE_MODE_LAST_ALIAS: return record.last > 0 ? record.last : (sells ? book.ask : book.bid).prices[0];
    case PRICE_MODE_AUTO:
    case PRICE_MODE_MARKET:
        // A lending sale may not be offered below the market.
        if (sells && creditFlag == CREDIT_LENDING_SELL)
            return book.ask.prices[0];
        // Other orders are priced against the side they would trade with, deep enough to cover the
        // quantity.
        return SweepPrice(sells ? book.bid : book.ask, choice.quantity, record.last);
    default: return 0;
    }
}

}  // namespace

// A direction that names a credit kind overrides the flag passed in. A result split again stays
// the same.
CreditDirection SplitCreditDirection(char direction, char creditFlag)
{
    switch (direction) {
    case SIDE_FINANCING_BUY: return {SIDE_BUY, CREDIT_FINANCING_BUY};
    case SIDE_LENDING_SELL: return {SIDE_SELL, CREDIT_LENDING_SELL};
    case SIDE_BUY_TO_RETURN: return {SIDE_BUY, CREDIT_BUY_TO_RETURN};
    case SIDE_SELL_TO_REPAY: return {SIDE_SELL, CREDIT_SELL_TO_REPAY};
    default: return {direction, creditFlag};
    }
}

int PriceToInt(double price)
{
    return ScaledPrice(price);
}

bool IsIndexFutureCode(std::string_view code)
{
    return code.starts_with("IF") || code.starts_with("IH") || code.starts_with("IC");
}

/// A price moved by so many of the security's steps and held within its limits.
int MovedWithinLimits(const KrvDynamicData_Packet& record, int base, int offsetSteps)
{
    // The sign of the offset means up or down in price, for purchases and sales alike.
    int price = base + offsetSteps * (IsIndexFutureCode(record.code) ? kIndexFutureStep : PriceStep(record.decimals));
    if (record.upperLimit > 0)  // some securities have no limits
        price = std::min(price, record.upperLimit);
    // Applied without a test for 0: a lower limit of 0 then merely keeps a large negative offset
    // from giving a price below 0.
    return std::max(price, record.lowerLimit);
}

int CalcOrderPriceByMode(const KrvDynamicData_Packet& record, const PriceChoice& choice)
{
    const int base = BasePrice(record, choice);
    // A missing price must not reach the limits, where the lower limit would turn 0 into a price
    // that looks valid.
    return base <= 0 ? base : MovedWithinLimits(record, base, choice.offsetSteps);
}

int ShortSaleFloor(std::string_view code, std::string_view market)
{
    const auto record = quotes::GetLevel2Record(code, market);
    if (!record)
        return 0;
    return record->last > 0 ? record->last : record->previousClose;
}

int CalcFixedOrderPrice(const KrvDynamicData_Packet& record, int offsetSteps, double price)
{
    return MovedWithinLimits(record, PriceToInt(price), offsetSteps);
}

int CalcFixedOrderPrice(std::string_view code, std::string_view market, int offsetSteps, double price)
{
    const auto record = quotes::GetLevel2Record(code, market);
    // Without a record neither the step nor the limits are known, so the offset is dropped as
    // well.
    return record ? CalcFixedOrderPrice(*record, offsetSteps, price) : PriceToInt(price);
}

int CalcOrderPriceByMode(std::string_view code, std::string_view market, const PriceChoice& choice)
{
    const auto record = quotes::GetLevel2Record(code, market);
    return record ? CalcOrderPriceByMode(*record, choice) : 0;
}

std::int64_t GetBookQtyByMode(const KrvDynamicData_Packet& record, std::int64_t quantity, char side, int mode)
{
    // Sums the volumes of a side from the best level while the levels have prices.
    const auto reach = [](const BookSide& book, int levels, std::int64_t enough) {
        // The level that reaches the quantity counts in full: 1500 wanted against volumes of 1000
        // and 800 gives 1800.
        std::int64_t sum = 0;
        for (int level = 0; level < levels && book.prices[level] > 0; ++level) {
            sum += book.volumes[level];
            if (sum >= enough)
                break;
        }
        return sum;
    };
    // A quantity too large to be reached, so that the sum runs over all the levels asked for.
    constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
    if (mode == PRICE_MODE_AUTO) {
        // Only the plain sides match here; a caller with a credit direction has to split it first.
        if (side != SIDE_SELL && side != SIDE_BUY)
            return 0;
        return reach(side == SIDE_SELL ? record.book.bid : record.book.ask, kPricedLevels, quantity);
    }
    if (mode == PRICE_MODE_LAST_ALIAS)
        return record.book.bid.volumes[0];
    if (const int level = mode - PRICE_MODE_BID1; level >= 0 && level < kPricedLevels)
        return reach(record.book.bid, level + 1, kAll);
    if (const int level = mode - PRICE_MODE_ASK1; level >= 0 && level < kPricedLevels)
        return reach(record.book.ask, level + 1, kAll);
    return 0;
}

LimitState GetLimitState(std::string_view code, std::string_view market)
{
    const auto found = quotes::GetQuoteByCode(code, market);
    return found ? GetLimitState(*found) : LIMIT_STATE_NONE;
}

LimitState GetLimitState(const stock_hq& quote)
{
    constexpr double kTolerance = 5e-7, kLeastLimit = 5e-6, kLeastPrice = 0.00005;
    if (quote.time <= TimeToSeconds(90000))
        return LIMIT_STATE_NONE;
    const double last = quote[Field::Last], upper = quote[Field::UpperLimit], lower = quote[Field::LowerLimit];
    // Without a usable upper limit, or with both limits equal, there is no band to compare with.
    // Leaving here also keeps an upper limit of 0 from making every price count as limit up.
    if (upper <= kLeastLimit || upper == lower)
        return LIMIT_STATE_NONE;
    if (last > kLeastPrice && upper - last <= kTolerance)
        return LIMIT_STATE_UP;
    if (last > kLeastPrice && last - lower <= kTolerance)
        return LIMIT_STATE_DOWN;
    // Halted means that neither a last price, nor volume, nor a best bid or ask has appeared; one
    // of them is enough to rule it out.
    const double anySign = std::max({last, quote[Field::Volume], quote[Field::BidPrice1], quote[Field::AskPrice1]});
    return anySign <= kTolerance ? LIMIT_STATE_HALTED : LIMIT_STATE_NONE;
}

LimitState GetLimitState(const KrvDynamicData_Packet& record)
{
    if (record.time <= TimeToSeconds(90000) || record.upperLimit <= 0 || record.upperLimit == record.lowerLimit)
        return LIMIT_STATE_NONE;
    // The record's prices are integers, so they compare exactly, without the tolerance that the
    // quote's floating-point prices get.
    if (record.last > 0 && record.last >= record.upperLimit)
        return LIMIT_STATE_UP;
    if (record.last > 0 && record.last <= record.lowerLimit)
        return LIMIT_STATE_DOWN;
    const bool anySign =
        record.last > 0 || record.volume > 0 || record.book.bid.prices[0] > 0 || record.book.ask.prices[0] > 0;
    return anySign ? LIMIT_STATE_NONE : LIMIT_STATE_HALTED;
}

std::optional<TradeMarketOfCode> GetTradeMarketKind(std::string_view code, std::string_view market)
{
    const auto quote = quotes::GetQuoteByCode(code, market);
    if (!quote)
        return std::nullopt;
    return GetTradeMarketKind(*quote);
}

TradeMarketOfCode GetTradeMarketKind(const stock_hq& quote)
{
    const int number = MarketOf(quote.position);
    // The commodity exchanges share one market in the trade records.
    if (number == Market::SHF || number == Market::CZC || number == Market::DCE)
        return TradeMarketOfCode{TRADE_KIND_RMB, TRADE_MARKET_COMMODITY};
    // B shares, and the odd type numbers (ETFs among them), follow their market into another account.
    const bool followsMarket = (quote.type & SecurityType::BShare) == SecurityType::BShare || quote.type % 2 == 1;
    // The market number decides first: up to TRADE_MARKET_SH even a B share or an odd type keeps
    // its own market.
    if (number <= TRADE_MARKET_SH || !followsMarket)
        return TradeMarketOfCode{TRADE_KIND_RMB, number};
    return number == TRADE_MARKET_TRANSFER ? TradeMarketOfCode{TRADE_KIND_USD, number}
                                           : TradeMarketOfCode{TRADE_KIND_RMB, TRADE_MARKET_FUTURES};
}

int PriceDecimalsOf(std::string_view code, std::string_view market)
{
    // A listed quote wins over the rules by code. The clamp matches prices in 1/10000, which hold
    // no more than four decimals.
    if (const auto quote = quotes::GetQuoteByCode(code, market); quote)
        return std::clamp(int{quote->decimals}, 0, 4);
    // The length is tested before the first digit, since an eight-character code that begins with
    // 1 would otherwise get three decimals.
    constexpr std::size_t kOptionCodeLength = 8;
    if (code.size() == kOptionCodeLength)
        return 4;
    // Funds and ETFs begin with 5 in Shanghai and 1 in Shenzhen, as do the bonds of both.
    return !code.empty() && (code.front() == '5' || code.front() == '1') ? 3 : 2;
}

std::string OrderPriceText(std::int64_t price, std::string_view code, std::string_view market)
{
    return RoundedPriceText(price, PriceDecimalsOf(code, market));
}

}  // namespace tt::orderpricing
