/*
 * Checks the texts and classes that the arbitrage tables derive from a leg's state and from its
 * cash substitution flag.
 */
#include "trading/arbitrage/fundarbitrage/Tables.h"

#include "trading/arbitrage/fundarbitrage/Records.h"

#include <gtest/gtest.h>

namespace tt::trading::fundarbitrage {
namespace {

TEST(LegTexts, StatusShowsOnlyInTheBasketStep)
{
    EXPECT_EQ(GetLegStatusText(DIRECTION_PREMIUM, 0, LEG_ORDERING, 1000, 300), "正在买入(30%)");
    // Selling belongs to step 2 here, and a total of 0 gives 0% without a division by zero.
    EXPECT_EQ(GetLegStatusText(DIRECTION_DISCOUNT, 2, LEG_CHASING, 0, 300), "正在追卖(0%)");
    EXPECT_EQ(GetLegStatusText(DIRECTION_PREMIUM, 0, LEG_COMPLETE, 1000, 1000), "OK");
    EXPECT_EQ(GetLegStatusText(DIRECTION_PREMIUM, 2, LEG_ORDERING, 1000, 300), "");
    EXPECT_EQ(GetLegStatusText(DIRECTION_DISCOUNT, 0, LEG_ORDERING, 1000, 300), "");
}

TEST(LegTexts, CashFlags)
{
    EXPECT_EQ(GetCashSubstText('0'), "不允许");
    EXPECT_EQ(GetCashSubstText('4'), "深市股票-必须");
    // An unknown flag is shown as it is, and its class is -1.
    EXPECT_EQ(GetCashSubstText('9'), "9");
    EXPECT_EQ(GetCashFlagClass('1'), 1);
    EXPECT_EQ(GetCashFlagClass('6'), 2);
    EXPECT_EQ(GetCashFlagClass('x'), -1);
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
