/*
 * Gives the desk its quotes through one interface, whose live form forwards to the quote hub.
 * FactsOf reduces a raw quote to plain values, with fallbacks for figures that are not above zero.
 * Facts builds on the virtual Quote and LimitState on Facts, so both work unchanged over another
 * source of quotes.
 */
#include "trading/core/api/DeskQuotes.h"

#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::trading {
namespace {

// A halt is read from text: the word may stand anywhere in the name or in the status text, and one
// of them is enough.
bool Halted(const stock_hq& quote)
{
    constexpr std::string_view kHalted = "停牌";
    return quote.name.view().find(kHalted) != std::string_view::npos ||
           quote.statusText.view().find(kHalted) != std::string_view::npos;
}

/// The quote hub's.
class HubQuotes final : public DeskQuotes {
public:
    std::optional<stock_hq> Quote(std::string_view code, std::string_view market) const override
    {
        return quotes::GetQuoteByCode(code, market);
    }

    bool FillQuoteAt(StockPosition position, stock_hq& quote) const override
    {
        return quotes::FillQuoteByIndex(position, nullptr, quote, false) != kNoPosition;
    }

    std::optional<KrvDynamicData_Packet> Record(std::string_view code, std::string_view market) const override
    {
        // While the hub is clearing, no record is looked up and the caller gets nothing.
        if (quotes::IsClearing(0))
            return std::nullopt;
        return quotes::GetLevel2Record(code, market);
    }

    int ModePrice(std::string_view code, std::string_view market,
                  const orderpricing::PriceChoice& choice) const override
    {
        return orderpricing::CalcOrderPriceByMode(code, market, choice);
    }

    std::uint32_t Subscribe(const GUID& subscriber, std::span<const SecurityKey> securities) override
    {
        // Always with nothing served: the feed would pass over a connection that serves the markets of an answer.
        return quotes::SubscribeQuotes(securities, subscriber, 0);
    }
};

}  // namespace

QuoteFacts FactsOf(const stock_hq& quote)
{
    return {.tradingDate = quote.date,
            .name = quote.name.str(),
            .decimals = quote.decimals > 0 ? quote.decimals : 4,
            .lotSize = quote.lotSize > 0 ? quote.lotSize : 1,
            .multiplier = quote.contract && quote.contract->contractUnit > 0 ? quote.contract->contractUnit : 1,
            .lastPrice = quote.price(Field::Last),
            .previousClose = quote.price(Field::PreviousClose),
            .lastClose = quote.lastClose,
            .previousSettlement = quote.price(Field::PreviousSettlement),
            .openInterest = quote[Field::OpenInterest],
            .upperLimit = quote.price(Field::UpperLimit),
            .lowerLimit = quote.price(Field::LowerLimit),
            .halted = Halted(quote),
            .limitState = orderpricing::GetLimitState(quote)};
}

std::optional<QuoteFacts> DeskQuotes::Facts(std::string_view code, std::string_view market) const
{
    const auto quote = Quote(code, market);
    return quote ? std::optional(FactsOf(*quote)) : std::nullopt;
}

orderpricing::LimitState DeskQuotes::LimitState(std::string_view code, std::string_view market) const
{
    // An unknown security answers LIMIT_STATE_NONE; a caller that must tell it apart has to ask
    // Facts.
    const auto facts = Facts(code, market);
    return facts ? facts->limitState : orderpricing::LIMIT_STATE_NONE;
}

DeskQuotes& LiveQuotes()
{
    // Built at the first call and kept until the program ends, so the returned reference may be
    // held.
    static HubQuotes quotes;
    return quotes;
}

}  // namespace tt::trading
