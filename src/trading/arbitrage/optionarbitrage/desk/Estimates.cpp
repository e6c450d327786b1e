/*
 * Turns a strategy's legs into the estimated profit and yearly rate of one set. Both leg records
 * are first cut down to the same few fields, the quotes of the legs are sorted into underlying,
 * calls and puts, and the strategy's kind then picks the calculator that receives them. A kind
 * without a calculator gives no estimate and so dashes in the text, while a missing quote gives a
 * default Estimate, which is shown as figures.
 */
#include "trading/arbitrage/optionarbitrage/desk/Estimates.h"

#include "base/Clock.h"
#include "base/Format.h"

namespace tt::trading::optionarbitrage {
namespace {

/// The quotes of a strategy's legs, sorted into the places that the estimates take them from.
struct StrategyQuotes {
    std::optional<OptionLegQuote> underlying;
    ParityDirection direction = ParityDirection::Forward;
    std::vector<OptionLegQuote> calls, puts;
};

StrategyQuotes GatherQuotes(const DeskQuotes& quotes, std::span<const EstimatedLeg> legs)
{
    StrategyQuotes gathered;
    for (const EstimatedLeg& leg : legs) {
        if (leg.accountType == ACCT_TYPE_OPTION) {
            auto& slots = leg.callPut == 'C' ? gathered.calls : gathered.puts;
            // Leg order decides which call or put is first and which second; a third is dropped.
            // The letter is tested here because the line above sends whatever is not 'C' to the
            // puts.
            if ((leg.callPut == 'C' || leg.callPut == 'P') && slots.size() < 2)
                if (const auto quote = QuoteOf(quotes, leg.code, leg.market))
                    slots.push_back(*quote);
        } else if (leg.accountType == ACCT_TYPE_STOCK || leg.accountType == ACCT_TYPE_CREDIT) {
            gathered.underlying = QuoteOf(quotes, leg.code, leg.market);
            // Buying the underlying makes the parity Forward; with another side it is Reverse. Of
            // several stock or credit legs the last one counts.
            gathered.direction = leg.side == SIDE_BUY ? ParityDirection::Forward : ParityDirection::Reverse;
        }
    }
    return gathered;
}

/// A spread's underlying: the one of its first call, else of its first put.
std::optional<OptionLegQuote> SpreadUnderlying(const DeskQuotes& quotes, const StrategyQuotes& gathered)
{
    const OptionLegQuote* option = !gathered.calls.empty()  ? &gathered.calls.front()
                                   : !gathered.puts.empty() ? &gathered.puts.front()
                                                            : nullptr;
    if (!option || !option->contract)
        return std::nullopt;
    // The contract names only the underlying's code here, so the market is taken from the option
    // itself.
    return QuoteOf(quotes, option->contract->underlyingCode.view(), option->market.view());
}

const OptionLegQuote& At(const std::vector<OptionLegQuote>& quotes, std::size_t index)
{
    // Static because a reference to it is returned. A vertical of two calls, for example, passes
    // this empty quote in both put places.
    static const OptionLegQuote none;
    return index < quotes.size() ? quotes[index] : none;
}

}  // namespace

EstimatedLeg EstimatedLegOf(const OPSTRATEGYLEG& leg)
{
    return {leg.code.str(), leg.market.str(), leg.accountType, leg.callPut, leg.side};
}

EstimatedLeg EstimatedLegOf(const OPENPOSPARAM& leg)
{
    return {leg.code.str(), leg.market.str(), leg.securityType, leg.optionKind, leg.strategySide};
}

std::optional<OptionLegQuote> QuoteOf(const DeskQuotes& quotes, std::string_view code, std::string_view market)
{
    const auto quote = quotes.Quote(code, market);
    return quote ? std::optional(OptionLegQuote::Of(*quote)) : std::nullopt;
}

double ShortOptionMargin(const DeskQuotes& quotes, std::string_view code, std::string_view market, int sets,
                         const FEERATEALLDATA& fees)
{
    const auto option = QuoteOf(quotes, code, market);
    if (!option || !option->contract)
        return 0;
    const auto underlying = QuoteOf(quotes, option->contract->underlyingCode.view(), option->market.view());
    // 0 also when the underlying has no quote, so a 0 can mean that the margin is not known.
    return underlying ? CalcOptionMargin(*underlying, *option, fees, sets) : 0;
}

std::optional<Estimate> EstimateStrategy(const DeskQuotes& quotes, int kind, std::string_view name,
                                         std::span<const EstimatedLeg> legs, int stockAccountType,
                                         const FEERATEALLDATA& fees)
{
    if (kind != STRATEGY_PARITY && kind != STRATEGY_VERTICAL && kind != STRATEGY_BOX)
        return std::nullopt;
    const int today = Clock::Today();
    const StrategyQuotes gathered = GatherQuotes(quotes, legs);
    if (kind == STRATEGY_PARITY) {
        if (!gathered.underlying || gathered.calls.empty() || gathered.puts.empty())
            return Estimate{};
        return CalcParityValue(*gathered.underlying, gathered.calls.front(), gathered.puts.front(), fees,
                               gathered.direction, stockAccountType, today);
    }
    const auto underlying = SpreadUnderlying(quotes, gathered);
    if (!underlying)
        return Estimate{};
    // Each suffix counts for one kind only: "-P" for a vertical, "-R" for a box. A name with
    // another ending is taken as a call vertical or a plain box.
    const SpreadValuation valuation =
        kind == STRATEGY_VERTICAL
            ? (name.ends_with("-P") ? SpreadValuation::PutVertical : SpreadValuation::CallVertical)
            : (name.ends_with("-R") ? SpreadValuation::ReverseBox : SpreadValuation::Box);
    return CalcSpreadValue(*underlying, At(gathered.calls, 0), At(gathered.calls, 1), At(gathered.puts, 0),
                           At(gathered.puts, 1), fees, valuation, today);
}

std::string EstimateText(const std::optional<Estimate>& estimate, double sets)
{
    if (!estimate)
        return "预估收益;--.--元  年化R:--.-%";
    // The rate is a fraction: 0.043 is shown as 4.3%. A set's profit of 12.5 over 3 sets is shown
    // as 37.50.
    return Format("预估收益;%.2f元  年化R:%0.1f%%", estimate->profit * sets, estimate->annualised * 100);
}

}  // namespace tt::trading::optionarbitrage
