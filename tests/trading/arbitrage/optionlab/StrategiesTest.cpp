/*
 * Checks which strategies are built from an option chain and what premium, margin, delta and
 * expected profit they carry. Strikes and ChainOf make a chain with uniform quotes, Chain::Build
 * hands it to BuildStrategies, and the tests compare the resulting rows with counts and sums
 * worked out by hand. Recalc is tried on a row already built, and LegMargin directly on single
 * contracts.
 */
#include "trading/arbitrage/optionlab/Strategies.h"

#include <gtest/gtest.h>

namespace tt::optionlab {
namespace {

constexpr int kExpiry = 20240327;

ContractEntry Contract(char type, int strike, int expiry = kExpiry)
{
    // Each contract gets a stockIndex of its own, because the chain's quotes are keyed by it; a
    // repeated index would make two contracts share one quote.
    static int next = 1;
    ContractEntry contract;
    contract.stockIndex = next++;
    contract.code = std::to_string(10000000 + contract.stockIndex);
    contract.market = "SH";
    contract.callOrPut = type;
    contract.strike = strike;
    contract.expiry = expiry;
    contract.unit = 10000;
    contract.days = 25;
    contract.tradeCode = "510050C2403M02500";
    return contract;
}

/// An underlying and its quotes.
struct Chain {
    UnderlyingEntry underlying{.code = "510050", .market = "SH", .name = "50ETF"};
    ChainSnapshot quotes;

    // The default expected price of 0 stands for an underlying that ends worthless, so profits are
    // then reckoned at that price.
    std::vector<OptionStrategy> Build(int kind, double expected = 0, StrategyFilter filter = {}) const
    {
        std::vector<OptionStrategy> table;
        BuildStrategies(kind, table, underlying, filter, quotes, expected);
        return table;
    }
};

std::vector<int> Strikes(int count, int first = 20000, int step = 500)
{
    std::vector<int> strikes;
    for (int n = 0; n < count; ++n)
        strikes.push_back(first + n * step);
    return strikes;
}

/// Calls (and puts) at the given strikes x 10000, each quoted at bid 0.05 and ask 0.06.
Chain ChainOf(const std::vector<int>& strikes, bool puts = true)
{
    Chain chain;
    chain.quotes.underlying = {.last = 2.55, .bid = 2.549, .ask = 2.551, .previousClose = 2.5};
    chain.quotes.volatility = 0.2;
    for (const int strike : strikes) {
        chain.underlying.contracts.push_back(Contract('C', strike));
        if (puts)
            chain.underlying.contracts.push_back(Contract('P', strike));
    }
    // The quotes do not vary with the strike, which keeps premiums easy to work out but means that
    // some prices fit no volatility in the model.
    for (const ContractEntry& contract : chain.underlying.contracts)
        chain.quotes.options[+contract.stockIndex] = {
            .last = 0.055, .bid = 0.05, .ask = 0.06, .previousClose = 0.054, .settlement = 0.054};
    return chain;
}

TEST(Strategies, BullCallSpreadsPairEveryTwoCallsOfOneExpiry)
{
    Chain chain = ChainOf(Strikes(40), false);
    chain.underlying.contracts.push_back(Contract('C', 25000, 20240424));  // never paired across expiries
    const auto table = chain.Build(kBullCallSpread);
    // 40 calls of one expiry make 40 · 39 / 2 = 780 pairs; pairing the later call as well would
    // add 40 more.
    ASSERT_EQ(table.size(), 780u);
    const OptionStrategy& first = table[0];
    EXPECT_EQ(first.description.view(), "50ETF2403@2.000/2.050");
    EXPECT_EQ(+first.legCount, 2);
    EXPECT_EQ(first.legs[0].direction, 'B');
    EXPECT_EQ(first.legs[1].direction, 'S');
    EXPECT_LT(+first.legs[0].strike, +first.legs[1].strike);
    // The bought leg is taken at the ask and the sold leg at the bid, so the spread costs 0.01 a
    // share.
    EXPECT_NEAR(first.counterpartyTotal, 0.06 - 0.05, 1e-12);
    EXPECT_GT(+first.margin, 0);
    // Margin is asked for the sold leg alone; the bought one is paid for in full.
    EXPECT_EQ(+first.legs[0].margin, 0);
}

TEST(Strategies, WingsNeedEquallySpacedStrikes)
{
    // The gaps are 500 and 1000, so the middle strike is not halfway between the wings.
    EXPECT_TRUE(ChainOf({23000, 23500, 24500}).Build(kButterfly).empty());
    const auto butterflies = ChainOf({23000, 23500, 24000}).Build(kButterfly);
    ASSERT_EQ(butterflies.size(), 1u);
    EXPECT_EQ(butterflies[0].description.view(), "50ETF2403@2.300/2.350/2.400");
    EXPECT_EQ(+butterflies[0].legs[1].quantity, 2);
    // Four strikes need three equal gaps, and here they are 500, 500 and 1000. The six strikes
    // below run from 2.0 to 2.5 and hold three runs that fit, starting at 2.0, 2.1 and 2.2.
    EXPECT_TRUE(ChainOf({23000, 23500, 24000, 25000}).Build(kCondor).empty());
    // 2.0, 2.1, 2.2, 2.3 and 2.0, 2.2, 2.4, 2.6 from six strikes a tenth apart.
    EXPECT_EQ(ChainOf(Strikes(6, 20000, 1000)).Build(kCondor).size(), 3u);
}

TEST(Strategies, EachKindFindsItsLegs)
{
    const Chain chain = ChainOf(Strikes(5));
    struct Case {
        int kind;
        std::size_t count;  // out of 5 strikes with a call and a put each
        int legs;
    };
    // Kinds built on one strike give 5 rows, and kinds that join two strikes give 5 · 4 / 2 = 10.
    // The strangle also gives 10 rather than 20, so each pair of strikes is used in one order
    // only.
    for (const Case& c : {Case{kLongCall, 5, 1}, Case{kLongPut, 5, 1}, Case{kBearPutSpread, 10, 2},
                          Case{kBoxSpread, 10, 4}, Case{kStraddle, 5, 2}, Case{kStrangle, 10, 2},
                          Case{kRiskReversal, 5, 2}, Case{kStrip, 5, 2}, Case{kStrap, 5, 2}}) {
        const auto table = chain.Build(c.kind);
        EXPECT_EQ(table.size(), c.count) << c.kind;
        if (!table.empty()) {
            EXPECT_EQ(+table[0].legCount, c.legs) << c.kind;
        }
    }
    const auto filtered = chain.Build(kLongCall, 0, {.expiry = kExpiry, .strike = 21000});
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].description.view(), "50ETF购2403月2.100");
}

TEST(Strategies, TotalsAndExpectedProfit)
{
    const Chain chain = ChainOf({25000});
    // The row is copied out, since the table that Build returns is gone at the end of this
    // statement.
    const OptionStrategy call = chain.Build(kLongCall)[0];
    // Nothing left at a price of 0: the premium paid is lost.
    EXPECT_NEAR(call.expectedProfit, -10000 * 0.06, 1e-9);
    EXPECT_NEAR(call.returnPercent, -100, 1e-9);
    OptionStrategy strip = chain.Build(kStrip)[0];
    // A strip is one call and two puts, so three premiums of 0.06 on 10000 shares come to 1800
    // yuan.
    EXPECT_NEAR(strip.premium, 3 * 0.06 * 10000, 1e-9);
    EXPECT_NEAR(strip.delta, strip.legs[0].delta + 2 * strip.legs[1].delta, 1e-12);
    // Recomputed at an expected price of 2.7: the call pays 0.2.
    Recalc(strip, chain.quotes, 2.7, true);
    // At 2.7 the call of strike 2.5 pays 0.2 and the puts nothing; less 0.18 of premium, 0.02 a
    // share or 200 yuan is left.
    EXPECT_NEAR(strip.expectedProfit, 10000 * (0.2 - 3 * 0.06), 1e-9);
    // The call is quoted below its lower bound S − K·e^(−rT), which no volatility reaches; the put has one.
    EXPECT_EQ(+strip.legs[0].impliedVolatility, 0);
    EXPECT_GT(+strip.legs[1].impliedVolatility, 0);
}

TEST(Strategies, MarginOfSoldOptions)
{
    ContractEntry call = Contract('C', 20000);
    const MarketQuote option{.settlement = 0.6};
    const MarketQuote underlying{.last = 2.6};
    // Deep in the money: no out-of-the-money amount.
    EXPECT_NEAR(LegMargin(call, option, underlying), (0.6 + 0.25 * 2.6) * 10000, 1e-9);
    // Class 1 takes 15% of the underlying's price in place of 25%, which brings the margin from
    // 12500 down to 9900 yuan.
    call.marginClass = 1;
    EXPECT_NEAR(LegMargin(call, option, underlying), (0.6 + 0.15 * 2.6) * 10000, 1e-9);
    // This put is 0.6 out of the money, which leaves 0.65 - 0.6 = 0.05. That is below the floor of
    // 10% of the strike, 0.2, so the floor applies and the margin is 2100 yuan.
    const ContractEntry put = Contract('P', 20000);
    EXPECT_NEAR(LegMargin(put, {.settlement = 0.01}, underlying),
                (0.01 + std::max(0.25 * 2.6 - 0.6, 0.1 * 2.0)) * 10000, 1e-9);
}

TEST(Strategies, ListsAtMost4999)
{
    // 120 strikes would make 120 · 119 / 2 = 7140 spreads, well past the cap, so the list has to
    // be cut.
    EXPECT_EQ(ChainOf(Strikes(120), false).Build(kBullCallSpread).size(), std::size_t(kMostStrategiesShown));
}

}  // namespace
}  // namespace tt::optionlab
