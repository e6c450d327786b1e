#include "trading/arbitrage/fundarbitrage/Tables.h"

#include "trading/arbitrage/fundarbitrage/Records.h"

#include <gtest/gtest.h>

namespace tt::trading::fundarbitrage {
namespace {

TEST(LegTexts, StatusShowsOnlyInTheBasketStep)
{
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

}  // namespace
}  // namespace tt::trading::fundarbitrage
