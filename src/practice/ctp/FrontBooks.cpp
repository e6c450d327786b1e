/*
 * Answers the paper broker's lookups by converting the futures market's quotes on each call; no
 * price is kept here, so a returned book is a snapshot.
 */
#include "practice/ctp/FrontBooks.h"

namespace tt::practice::ctp {
namespace {

Instrument InstrumentOf(const ContractQuote& quote)
{
    return {.id = {quote.market, quote.code},
            .name = quote.name,
            .kind = InstrumentKind::Future,
            .lot = 1,
            .tick = quote.tick,
            .multiplier = quote.multiplier,
            .expiry = quote.expiry};
}

Levels LevelsOf(const std::array<ContractQuote::Level, 5>& levels)
{
    Levels side;
    // Runs to the size of Levels, which must not exceed the five levels of a quote.
    for (std::size_t n = 0; n < side.size(); ++n)
        side[n] = {levels[n].price, levels[n].volume};
    return side;
}

}  // namespace

std::optional<Book> FrontBooks::Find(const SecurityId& id)
{
    const auto quote = m_market.Quote(id.code);
    // The market is asked by code alone, so a code that exists under another market is turned away
    // here.
    if (!quote || quote->market != id.market)
        return std::nullopt;
    // A paused or closed contract still yields a book, marked by its flags.
    return Book{.instrument = InstrumentOf(*quote),
                .last = quote->last,
                .upperLimit = quote->upperLimit,
                .lowerLimit = quote->lowerLimit,
                .bids = LevelsOf(quote->bids),
                .asks = LevelsOf(quote->asks),
                .traded = quote->volume,
                .paused = quote->paused,
                .closed = quote->closed};
}

std::vector<Instrument> FrontBooks::List(InstrumentKind kind)
{
    std::vector<Instrument> listed;
    // Other kinds get an empty list.
    if (kind == InstrumentKind::Future)
        for (const ContractQuote& quote : m_market.Quotes())
            listed.push_back(InstrumentOf(quote));
    return listed;
}

char ExchangeKindOf(std::string_view venue)
{
    // The match is exact: "DCE" gives '2', while "dce" or an unknown venue falls through to '0'.
    return venue == "CZCE" ? '1' : venue == "DCE" ? '2' : venue == "SHFE" ? '3' : '0';
}

}  // namespace tt::practice::ctp
