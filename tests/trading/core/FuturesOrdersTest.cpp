/*
 * Checks the futures helpers: prices snapped to the tick and written in ten-thousandths, the risk
 * degree, the matching of exchange reports to the orders of a batch, and the texts for single
 * characters. The tracker case is one sequence, in which each Settle call depends on what the
 * earlier ones have used up.
 */
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/TradeValues.h"

#include <gtest/gtest.h>

namespace tt::trading {
namespace {

TEST(FutPriceToTicks, SnapsToTheTwoTenthTick)
{
    // A tick of 0.2 is 2000, and a half rounds up: 3500.3 is 17501.5 ticks, taken as 17502, which
    // is 3500.4 or 35004000. 3001.29 is 15006.45 ticks and goes down to 3001.2.
    const std::pair<double, int> cases[] = {
        {3500.3, 35004000}, {3500.25, 35002000}, {3500.1, 35002000}, {3001.29, 30012000},
        {3001.0, 30010000}, {3001.3, 30014000},  {3500.4, 35004000}, {0, 0},
    };
    for (const auto& [price, ticks] : cases)
        EXPECT_EQ(FutPriceToTicks(price), ticks) << price;
    // Beyond what a record carries there is no price, as for any price of the family.
    EXPECT_EQ(FutPriceToTicks(2 * kLargestPrice), 0);
}

TEST(FuturesRiskDegree, FallsBackToTheSecondEquity)
{
    tagAns_Fun1115_0 funds{.dEquity2 = 200000, .dEquity = 0, .dMargin = 50000};
    // 50000 of 200000 is 25 percent. dEquity is 0 here, so dEquity2 divides; with both at zero
    // there is no value instead of a division by zero.
    EXPECT_DOUBLE_EQ(FuturesRiskDegree(funds).value(), 25.0);
    funds.dEquity2 = 0;
    EXPECT_FALSE(FuturesRiskDegree(funds));
}

struExchangeOrderInfo Report(int serial, std::string_view group, std::string_view code, std::string_view result)
{
    return {.nSerial = serial,
            .szResult = result,
            .szCode = code,
            .szOrderGroup = group,
            .szErrorText = "资金不足",
            .szContractNo = std::to_string(serial)};
}

TEST(OrderReportTracker, SettlesEachOrderOnItsFirstResult)
{
    OrderReportTracker tracker;
    // The repeated code means two orders, which need two reports with different serials.
    tracker.Track("003093000", {"IF2406", "IF2406", "IH2406"});
    // An empty result is still unknown; another batch's report is not ours.
    auto settled =
        tracker.Settle(std::vector{Report(1, "003093000", "IF2406", ""), Report(2, "003092959", "IH2406", "000")});
    EXPECT_TRUE(settled.empty());
    EXPECT_TRUE(tracker.IsTracking());

    // Two orders on one contract take two reports, not one twice.
    settled =
        tracker.Settle(std::vector{Report(1, "003093000", "IF2406", "000"), Report(3, "003093000", "IF2406", "001"),
                                   Report(4, "003093000", "IH2406", "")});
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_TRUE(settled[0].accepted);
    EXPECT_EQ(settled[0].contractNo, "1");
    EXPECT_FALSE(settled[1].accepted);
    // Report puts this text into accepted reports too, so accepted has to be judged by the result.
    EXPECT_EQ(settled[1].text, "资金不足");
    EXPECT_TRUE(tracker.IsTracking());

    // Serial 1 was used up by the call before and settles nothing again. Serial 4 came with no
    // result then, so it still counts now.
    settled =
        tracker.Settle(std::vector{Report(1, "003093000", "IF2406", "000"), Report(4, "003093000", "IH2406", "000")});
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].code, "IH2406");
    EXPECT_FALSE(tracker.IsTracking());
}

TEST(FuturesTexts, NameTheCharactersOfTheRows)
{
    EXPECT_EQ(GetOpenCloseText('p'), "平今仓");
    EXPECT_EQ(GetHedgeText('1'), "保值");
    EXPECT_EQ(GetCoveredText('2'), "备兑优先平仓");
    EXPECT_EQ(GetHedgeText('9'), "");
}

}  // namespace
}  // namespace tt::trading
