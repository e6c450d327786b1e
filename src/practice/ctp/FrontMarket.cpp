/*
 * Turns the practice market's futures into plain quotes, as of the clock's present moment. State
 * holds one Market and a ticker for each future in it; Follow brings both up to the clock, and
 * QuoteOf copies one ticker's state into a ContractQuote. Quotes and Quote take the same path:
 * lock, Follow, then read, so that no ticker is read before it has been moved to the present.
 */
#include "practice/ctp/FrontMarket.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "practice/market/Ticker.h"

#include <mutex>

namespace tt::practice::ctp {
namespace {

constexpr std::uint8_t kIndexFuturesMarket = 10, kCommodityMarket = 7;

/// As of `seconds` after midnight.
ContractQuote QuoteOf(const Ticker& ticker, std::uint8_t market, int seconds)
{
    const Security& listed = ticker.Listed();
    const DayPlan& plan = ticker.Plan();
    const Bar& day = ticker.Day();
    const TradingHours hours = listed.HoursOn(day.date);
    // Until the first tick the last slot is negative and the time stays 0. While the day has no
    // close the last price falls back to the previous one: with a previous close of 380000 and
    // day.close 0, last is 380000.
    ContractQuote quote{.code = listed.code,
                        .name = listed.name,
                        .venue = listed.contract.venue,
                        .market = market,
                        .multiplier = listed.contract.multiplier,
                        .tick = listed.tick,
                        .expiry = listed.contract.expiry,
                        .date = day.date,
                        .time = ticker.Last().slot < 0 ? 0 : SecondsToTime(ticker.Last().time),
                        .previousClose = plan.previousClose,
                        .open = day.open,
                        .high = day.high,
                        .low = day.low,
                        .last = day.close ? day.close : plan.previousClose,
                        .upperLimit = plan.upperLimit,
                        .lowerLimit = plan.lowerLimit,
                        .volume = day.volume,
                        .turnover = day.amount,
                        .openInterest = ticker.OpenInterest(),
                        .paused = hours.QueuesOrders(seconds),
                        .closed = hours.HasClosed(seconds)};
    const Book book = ticker.CurrentBook();
    // The quote's five levels set the count, so the book must hold at least as many on each side.
    for (std::size_t level = 0; level < quote.bids.size(); ++level) {
        quote.bids[level] = {book.bids[level].price, book.bids[level].volume};
        quote.asks[level] = {book.asks[level].price, book.asks[level].volume};
    }
    return quote;
}

}  // namespace

struct FrontMarket::State {
    MarketSettings settings;
    std::mutex mutex;
    std::unique_ptr<Market> market;
    std::vector<std::pair<Ticker, std::uint8_t>> tickers;
    int seconds = 0;  ///< the clock's time of day that the tickers follow

    /// The market of the clock's day, with its tickers at the clock's time.
    void Follow()
    {
        const DateTime now = Clock::Now();
        // Compared with the latest trading date, not with today: on a day when neither calendar
        // trades, the market made before still fits and is kept.
        if (!market || market->Date() != LatestTradingDate(now.date, Calendar::Either)) {
            // The tickers are built on the old market, so they go before it does.
            tickers.clear();
            market = std::make_unique<Market>(settings, now.date);
            const auto securities = market->Securities();
            for (int id = 0; id < std::ssize(securities); ++id)
                if (securities[id].kind == Kind::Future && securities[id].exchange == Exchange::Futures)
                    tickers.emplace_back(Ticker(*market, id, market->Today(id)),
                                         securities[id].IsShanghaiCommodity() ? kCommodityMarket : kIndexFuturesMarket);
            // Commodities are numbered apart from the securities: n counts within Commodities(),
            // where id above counts within Securities().
            for (int n = 0; n < std::ssize(market->Commodities()); ++n)
                tickers.emplace_back(Ticker(*market, n), kCommodityMarket);
        }
        // On a holiday of the mainland alone its futures stand where they closed.
        seconds = market->DateOf(Calendar::Mainland) < now.date ? SecondsPerDay : TimeToSeconds(now.time);
        for (auto& [ticker, kind] : tickers)
            ticker.AdvanceTo(seconds);
    }
};

FrontMarket::FrontMarket(std::uint64_t seed, int stockCount) : m_state(std::make_unique<State>())
{
    m_state->settings = {.seed = seed, .stockCount = stockCount};
}

// Defined here, where State is complete; the header only declares it, and the unique_ptr needs the
// whole type to delete it.
FrontMarket::~FrontMarket() = default;

std::vector<ContractQuote> FrontMarket::Quotes()
{
    // Held until the quotes are copied out, as another caller's Follow could clear the tickers
    // meanwhile.
    const std::scoped_lock lock(m_state->mutex);
    m_state->Follow();
    std::vector<ContractQuote> quotes;
    for (const auto& [ticker, market] : m_state->tickers)
        quotes.push_back(QuoteOf(ticker, market, m_state->seconds));
    return quotes;
}

std::optional<ContractQuote> FrontMarket::Quote(std::string_view code)
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->Follow();
    for (const auto& [ticker, market] : m_state->tickers)
        if (ticker.Listed().code == code)
            return QuoteOf(ticker, market, m_state->seconds);
    return std::nullopt;
}

}  // namespace tt::practice::ctp
