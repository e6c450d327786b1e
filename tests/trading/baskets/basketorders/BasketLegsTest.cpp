#include "trading/baskets/basketorders/BasketLegs.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

baskets::VQCOMBDETAIL Member(std::string_view code, std::int32_t quantity, double weightRatio)
{
    baskets::VQCOMBDETAIL member;
    member.code = code;
    member.market = "SH";
    member.quantity = quantity;
    member.weightRatio = weightRatio;
    return member;
}

/// Every member at 10 yuan; 600001 halted.
MemberMarket Market(std::string_view code, std::string_view, char, int, int)
{
    return {10, 10, code == "600001" ? LIMIT_STATE_HALTED : LIMIT_STATE_NONE, 100000};
}

TEST(BasketLegsTest, AQuantityBasketIsSizedInUnitsAndAWeightBasketInTenThousandYuan)
{
    const std::vector members = {Member("600000", 250, 0.6), Member("600001", 100, 0.4),
                                 Member(baskets::kCashCode, 0, 0)};
    baskets::VQCOMBHEAD quantities;
    quantities.kind = baskets::COMB_KIND_QUANTITY;
    auto legs = MakeBasketLegs(quantities, members, 2, SIDE_BUY, {}, {}, Market);
    ASSERT_EQ(legs.size(), 2u);  // no leg for the cash
    EXPECT_EQ(legs[0].target, 250);
    EXPECT_EQ(legs[0].orderQty, 500);
    EXPECT_EQ(legs[0].orderPrice, 100000);
    EXPECT_EQ(legs[1].orderPrice, 0);  // halted: not sent
    EXPECT_EQ(legs[1].side, SIDE_BUY);

    baskets::VQCOMBHEAD weights;
    weights.kind = baskets::COMB_KIND_WEIGHT;
    legs = MakeBasketLegs(weights, members, 1, SIDE_SELL, {}, {}, Market);  // 10,000 yuan
    EXPECT_EQ(legs[0].target, 600);
    EXPECT_EQ(legs[0].orderQty, 600);
    EXPECT_EQ(legs[1].target, 400);

    EXPECT_FALSE(CheckOrderSize(weights, 10000));
    EXPECT_EQ(CheckOrderSize(weights, 10000.01), "组合交易委托金额限制为10000万，请重新输入！");
    EXPECT_FALSE(CheckOrderSize(quantities, 100));
    EXPECT_TRUE(CheckOrderSize(quantities, 101));
}

}  // namespace
}  // namespace tt::trading::basketorders
