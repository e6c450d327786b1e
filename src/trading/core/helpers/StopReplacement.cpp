/*
 * Divides a sum of money over a set of stocks by weight and turns each part into a number of
 * shares. SpreadReplacement takes the fractions from FractionsOf and passes them to
 * SpreadByFractions, whose callback sets weight, quantity and amount. Results are written into the
 * caller's stocks. TakeOverMember sets one quantity by hand and marks the stock fixed, which a
 * later spread respects in REPLACE_CHOSEN mode.
 */
#include "trading/core/api/StopReplacement.h"

#include "trading/core/api/Apportion.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"

#include <vector>

namespace tt::trading {
namespace {

/// Which stocks take part and their fractions of the value; below 0 a stock keeps what it has. Empty while the
/// weights sum to nothing.
std::vector<double> FractionsOf(std::span<ReplacingStock> stocks, const ReplaceRule& rule,
                                const std::function<double(ReplacingStock&)>& priceOf)
{
    std::vector<double> fractions(stocks.size(), -1);
    const double count = static_cast<double>(stocks.size());
    // Equal weight comes before the mode and disregards fixed: four stocks get 25 percent and a
    // fraction of 0.25 each.
    if (rule.equalWeight) {
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            stocks[i].weightPercent = 100 / count;
            fractions[i] = 1 / count;
        }
        return fractions;
    }
    double sum = 0;
    if (rule.mode == REPLACE_CHOSEN) {
        // Fixed stocks count in the sum though they get no fraction. With weights 50, 30 and 20
        // and the first one fixed, the others get 0.3 and 0.2 of the value, not 0.6 and 0.4.
        for (const ReplacingStock& stock : stocks)
            sum += stock.weightPercent;
        if (sum <= kNothing)
            return {};
        for (std::size_t i = 0; i < stocks.size(); ++i)
            if (!stocks[i].fixed)
                fractions[i] = stocks[i].weightPercent / sum;
        return fractions;
    }
    // Otherwise the weights follow the value held: 100 and 300 shares at the same price give 0.25
    // and 0.75.
    for (ReplacingStock& stock : stocks)
        sum += stock.held * priceOf(stock);
    if (sum <= kNothing)
        return {};
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        fractions[i] = stocks[i].held * priceOf(stocks[i]) / sum;
        stocks[i].weightPercent = fractions[i] * 100;
    }
    return fractions;
}

}  // namespace

// The cast cuts off the fraction before the lot rounding: 10000 at a price of 33 is 303 shares,
// then rounded to a lot. The price check also keeps the division from zero.
std::int32_t ReplacementShares(double value, double price)
{
    if (price <= kNothing)
        return 0;
    return RoundToNearestLot(static_cast<std::int32_t>(value / price));
}

double ReplacedValue(std::int32_t quantity, int limitState, double latest, double previousClose)
{
    return quantity * (limitState == LIMIT_STATE_HALTED || latest <= kNothing ? previousClose : latest);
}

double SpreadReplacement(double value, std::span<ReplacingStock> stocks, const ReplaceRule& rule,
                         const ReplacingQuotes& quotes)
{
    if (stocks.empty())
        return 0;
    const auto priceOf = [&](ReplacingStock& stock) {
        // The index comes from the element's address, so priceOf must be given a reference into
        // this span, never a copy.
        const auto index = static_cast<std::size_t>(&stock - stocks.data());
        if (const auto prices = quotes ? quotes(index) : std::nullopt) {
            stock.latest = prices->latest;
            stock.previousClose = prices->previousClose;
        }
        return rule.basedOnLatest && stock.latest > kNothing ? stock.latest : stock.previousClose;
    };
    const std::vector<double> fractions = FractionsOf(stocks, rule, priceOf);
    if (fractions.empty())
        return 0;
    return SpreadByFractions(value, fractions, [&](std::size_t index, double allotment) {
        ReplacingStock& stock = stocks[index];
        stock.weight = fractions[index];
        const double price = priceOf(stock);
        // Without a price the quantity stays what it was.
        if (price > kNothing)
            stock.quantity = ReplacementShares(allotment, price);
        stock.amount = stock.quantity * price;
        return stock.amount;
    });
}

void TakeOverMember(std::span<ReplacingStock> stocks, std::size_t index, std::int32_t quantity)
{
    if (index >= stocks.size())
        return;
    ReplacingStock& stock = stocks[index];
    stock.quantity = quantity;
    stock.amount = quantity * (stock.latest > kNothing ? stock.latest : stock.previousClose);
    stock.fixed = true;
    // The amount has to be set before this, as the fraction is taken from the amounts. The weights
    // of the other stocks are left alone.
    if (const auto weight = FractionOfSum(stock, stocks, &ReplacingStock::amount)) {
        stock.weight = *weight;
        stock.weightPercent = *weight * 100;
    }
}

}  // namespace tt::trading
