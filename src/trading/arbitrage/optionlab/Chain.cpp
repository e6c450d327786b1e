/*
 * Turns quotes into the plain figures that option calculations use, reads those for an underlying
 * and its contracts in one pass, and does the calendar arithmetic for time to expiry. Missing
 * quotes are left out of the snapshot, whose lookup then answers with zeros, so callers need no
 * separate error path. Dates are integers of the form yyyymmdd.
 */
#include "trading/arbitrage/optionlab/Chain.h"

#include "base/Clock.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/optionlab/api/Pricing.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace tt::optionlab {

MarketQuote FiguresOf(const stock_hq& quote)
{
    MarketQuote figures{.last = quote[Field::Last],
                        .bid = quote[Field::BidPrice1],
                        .ask = quote[Field::AskPrice1],
                        .previousClose = quote[Field::PreviousClose],
                        .settlement = quote[Field::PreviousSettlement],
                        .change = quote[Field::ChangePercent],
                        .volume = quote[Field::Volume],
                        .openInterest = quote[Field::OpenInterest],
                        .bidVolume = static_cast<std::int64_t>(quote[Field::BidVolume1]),
                        .askVolume = static_cast<std::int64_t>(quote[Field::AskVolume1]),
                        .decimals = quote.decimals};
    // The margin needs a settlement price, so a missing one is replaced by the previous close.
    if (figures.settlement <= 0)
        figures.settlement = figures.previousClose;
    return figures;
}

ChainSnapshot ReadChain(std::string_view code, std::string_view market, std::span<const ContractEntry> contracts)
{
    ChainSnapshot chain;
    if (const auto quote = quotes::GetQuoteByCode(code, market))
        chain.underlying = FiguresOf(*quote);
    chain.volatility = HistoricalVolatility(code, market).value_or(0);
    std::vector<StockPosition> positions;
    std::unordered_set<StockPosition> asked;
    for (const ContractEntry& contract : contracts) {
        // Contracts may repeat across legs; only the first occurrence is asked for. Stock indices
        // 7, 9, 7 give the request 7, 9.
        if (asked.insert(+contract.stockIndex).second)
            positions.push_back(+contract.stockIndex);
    }
    const auto quotes = quotes::GetQuotesByIndex(positions);
    // Answers are matched to requests by position, so the order of positions must not change
    // between the request and this loop.
    for (std::size_t n = 0; n < quotes.size() && n < positions.size(); ++n) {
        if (quotes[n])
            chain.options.emplace(positions[n], FiguresOf(*quotes[n]));
    }
    return chain;
}

ChainSnapshot ReadChain(const UnderlyingEntry& underlying)
{
    return ReadChain(underlying.code, underlying.market, underlying.contracts);
}

double YearsToExpiry(int days)
{
    // The clock only matters on the expiry day.
    return YearsToExpiry(days, days == 0 ? Clock::TimeOfDay() : 0);
}

int PrevCalendarDay(int date)
{
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    // Within a month the integer can simply be lowered; only the first day needs the calendar.
    if (day > 1)
        return date - 1;
    if (month == 1)
        return (year - 1) * 10000 + 1231;
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int previous = month - 1;
    // 20240301 gives 20240229 and 20230301 gives 20230228; the table is indexed from 0, hence the
    // second subtraction.
    const int last = previous == 2 && leap ? 29 : kMonthDays[previous - 1];
    return year * 10000 + previous * 100 + last;
}

int DaysToExpiry(int today, int expiry)
{
    // Dates in this form compare in calendar order as integers. An expired date gives -1, distinct
    // from 0 on the expiry day itself.
    if (expiry < today)
        return -1;
    // By day numbers rather than a walk back over the calendar: the arbitrage monitor asks for every leg of every pair.
    const auto day = [](int date) {
        return std::chrono::sys_days{std::chrono::year{date / 10000} / (date / 100 % 100) / (date % 100)};
    };
    // Month lengths and leap days are taken care of: from 20240228 to 20240301 is 2. The cap is
    // applied in 64 bits, before the result is narrowed.
    const auto days = (day(expiry) - day(today)).count();
    return static_cast<int>(std::min<std::int64_t>(days, kMostDaysToExpiry));
}

}  // namespace tt::optionlab
