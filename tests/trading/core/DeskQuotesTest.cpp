/*
 * Checks how FactsOf turns a stock_hq into the facts an order is built on, and how TestQuotes
 * answers Facts and LimitState by code and market. The cases start from the quote that Share
 * builds and overwrite a few fields of a copy, so an expectation that moves can be traced to the
 * fields set beside it.
 */
#include "trading/core/api/DeskQuotes.h"
#include "support/trading/TestQuotes.h"

#include <gtest/gtest.h>

namespace tt::trading {
namespace {

/// A share of 600000 at 10.50, up from 10.00, within limits of 11.00 and 9.00, at 10:00.
stock_hq Share()
{
    stock_hq quote{};
    quote.code = "600000";
    quote.market = "SH";
    quote.name = "浦发银行";
    quote.date = 20260302;
    quote.time = 10 * 3600;
    quote.decimals = 2;
    quote.lotSize = 100;
    quote[Field::Last] = 10.5;
    quote[Field::PreviousClose] = 10.0;
    quote.lastClose = 10.0;
    quote[Field::UpperLimit] = 11.0;
    quote[Field::LowerLimit] = 9.0;
    return quote;
}

TEST(DeskQuotes, TheFactsOfAQuoteAreWhatItsOrdersNeed)
{
    const QuoteFacts share = FactsOf(Share());
    EXPECT_EQ(share.tradingDate, 20260302);
    EXPECT_EQ(share.name, "浦发银行");
    EXPECT_EQ(share.decimals, 2);
    EXPECT_EQ(share.lotSize, 100);
    EXPECT_EQ(share.multiplier, 1);
    EXPECT_DOUBLE_EQ(share.lastPrice, 10.5);
    EXPECT_DOUBLE_EQ(share.upperLimit, 11.0);
    EXPECT_FALSE(share.halted);
    EXPECT_EQ(share.limitState, orderpricing::LIMIT_STATE_NONE);

    // A future measures its day from the previous settlement; its close stays beside it.
    stock_hq contract = Share();
    // Zero stands for a quote that carries neither figure: the facts then fall back to 4 decimals
    // and a lot of 1.
    contract.decimals = 0;
    contract.lotSize = 0;
    contract.contract = OPTION_CONTRACT_INFO{.contractUnit = 300};
    contract[Field::PreviousClose] = 3490;
    // Set 10 below the previous close, so facts that took one for the other would show: 3490 must
    // come out as previousClose, 3480 as lastClose.
    contract.lastClose = 3480;
    contract[Field::PreviousSettlement] = 3490;
    contract[Field::OpenInterest] = 1200;
    const QuoteFacts future = FactsOf(contract);
    EXPECT_EQ(future.decimals, 4) << "a quote without decimals is written with four";
    EXPECT_EQ(future.lotSize, 1);
    EXPECT_EQ(future.multiplier, 300);
    EXPECT_DOUBLE_EQ(future.previousClose, 3490);
    EXPECT_DOUBLE_EQ(future.lastClose, 3480);
    EXPECT_DOUBLE_EQ(future.previousSettlement, 3490);
    EXPECT_DOUBLE_EQ(future.openInterest, 1200);
}

TEST(DeskQuotes, AHaltOrALimitIsReadFromTheQuote)
{
    stock_hq byName = Share();
    // The word inside the name is enough, and so is the status text by itself.
    byName.name = "浦发停牌";
    stock_hq byStatus = Share();
    byStatus.statusText = "停牌";
    EXPECT_TRUE(FactsOf(byName).halted);
    EXPECT_TRUE(FactsOf(byStatus).halted);

    stock_hq atUpper = Share();
    // A last price equal to the upper limit already counts as up.
    atUpper[Field::Last] = 11.0;
    TestQuotes quotes;
    quotes.quotes["600000"] = atUpper;
    EXPECT_EQ(quotes.LimitState("600000", "SH"), orderpricing::LIMIT_STATE_UP);
    EXPECT_EQ(quotes.Facts("600000", "SH")->limitState, orderpricing::LIMIT_STATE_UP);
    EXPECT_FALSE(quotes.Facts("600001", "SH")) << "an unknown security has no facts";
    // NONE also answers for a code without a quote; Facts is what tells that apart from a price
    // between the limits.
    EXPECT_EQ(quotes.LimitState("600001", "SH"), orderpricing::LIMIT_STATE_NONE);
}

}  // namespace
}  // namespace tt::trading
