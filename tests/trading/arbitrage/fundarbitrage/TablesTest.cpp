/*
 * Pins the texts a leg shows and the order and done counts of a head by calling the table
 * functions on plain values, with no desk, account or quote behind them.
 */
#include "trading/arbitrage/fundarbitrage/Tables.h"

#include "trading/arbitrage/fundarbitrage/Records.h"

#include <gtest/gtest.h>

#include <array>

namespace tt::trading::fundarbitrage {
namespace {

TEST(LegTexts, StatusShowsOnlyInTheBasketStep)
{
    // The basket step is index 0 for a premium and 2 for a discount, so the last two calls, with
    // the steps swapped, come out empty. The share is the filled quantity over the target, 300 of
    // 1000 giving 30%; a target of 0 shows 0% instead of being divided by.
    EXPECT_EQ(GetLegStatusText(DIRECTION_PREMIUM, 0, LEG_ORDERING, 1000, 300), "正在买入(30%)");
    EXPECT_EQ(GetLegStatusText(DIRECTION_DISCOUNT, 2, LEG_CHASING, 0, 300), "正在追卖(0%)");
    EXPECT_EQ(GetLegStatusText(DIRECTION_PREMIUM, 0, LEG_COMPLETE, 1000, 1000), "OK");
    EXPECT_EQ(GetLegStatusText(DIRECTION_PREMIUM, 2, LEG_ORDERING, 1000, 300), "");
    EXPECT_EQ(GetLegStatusText(DIRECTION_DISCOUNT, 0, LEG_ORDERING, 1000, 300), "");
}

TEST(LegTexts, CashFlags)
{
    EXPECT_EQ(GetCashSubstText(CASH_FORBIDDEN), "不允许");
    EXPECT_EQ(GetCashSubstText(CASH_SHENZHEN_REQUIRED), "深市股票-必须");
    EXPECT_EQ(GetCashSubstText(static_cast<CashFlag>('9')), "9") << "as a file may hold it";
    EXPECT_EQ(GetCashFlagClass(CASH_ALLOWED), 1);
    EXPECT_EQ(GetCashFlagClass(CASH_ABROAD_REQUIRED), 2);
    EXPECT_EQ(GetCashFlagClass(static_cast<CashFlag>('x')), -1);
}

TEST(HeadCounts, TheOrdersAndDealsOfEveryStepCountAndTheMembersPaidInCashAreNoDeals)
{
    struct Case {
        const char* what;
        int direction;
        std::array<int, 3> withOrders, completed;
        int substituted, orders, done;
    };
    for (const Case& c : {
             // Orders add up over the three steps. Done leaves out the cash members once the
             // basket step holds them: 32 - 2 = 30, and 52 + 1 + 1 - 2 = 52. While a discount is
             // still redeeming, its basket step stands at 0 and there is nothing to take off, so 1
             // + 1 stays 2.
             Case{"premium, in the basket step", DIRECTION_PREMIUM, {50, 0, 0}, {32, 0, 0}, 2, 50, 30},
             Case{"premium, selling the ETF", DIRECTION_PREMIUM, {50, 1, 1}, {52, 1, 1}, 2, 52, 52},
             Case{"discount, redeeming", DIRECTION_DISCOUNT, {1, 1, 0}, {1, 1, 0}, 2, 2, 2},
             Case{"discount, selling the basket", DIRECTION_DISCOUNT, {1, 1, 48}, {1, 1, 50}, 2, 50, 50},
         }) {
        SCOPED_TRACE(c.what);
        ETFTLHEAD head;
        head.direction = c.direction;
        for (int step = 0; step < 3; ++step) {
            head.legsWithOrders[step] = c.withOrders[step];
            head.completedLegs[step] = c.completed[step];
        }
        head.substitutedLegs = c.substituted;
        EXPECT_EQ(OrderCount(head), c.orders);
        EXPECT_EQ(DoneCount(head), c.done);
    }
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
