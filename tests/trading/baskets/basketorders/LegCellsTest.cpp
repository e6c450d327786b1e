#include "trading/baskets/basketorders/LegCells.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

TEST(LegCellsTest, APriceShowsItsDecimalsTheRestCut)
{
    struct Case {
        double price;
        int decimals;
        std::string_view shown;
    };
    const Case cases[] = {
        {10.13, 2, "10.13"},  // held in binary as 10.129999...
        {2.7456, 3, "2.745"},
        {12.3456, 0, "12"},
        {12.3456, 4, "12.3456"},
        {12.3456, 5, "12.3456"},
        {0.0005, 3, "0.000"},
        {214748.3647, 2, "214748.36"},
        {0, 2, " "},
        {-1.5, 2, " "},  // no price
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceCellText(c.price, c.decimals), c.shown) << c.price << " at " << c.decimals;
}

TEST(LegCellsTest, ADirectionNamesItsCreditKindOnlyOnACreditAccount)
{
    struct Case {
        char side;
        char creditDirection;
        bool credit;
        std::string_view shown;
    };
    const Case cases[] = {
        {SIDE_BUY, 0, false, "买入"},
        {SIDE_SELL, 0, false, "卖出"},
        // A stock account's legs carry no credit direction; one that has it shows its side.
        {SIDE_BUY, '2', false, "买入"},
        {SIDE_BUY, '0', true, "融资买入"},
        {SIDE_SELL, '1', true, "融券卖出"},
        {SIDE_BUY, '2', true, "买券还券"},
        {SIDE_SELL, '3', true, "卖券还款"},
        // An ordinary buy or sell on a credit account.
        {SIDE_SELL, 0, true, "卖出"},
        {SIDE_BUY, SIDE_BUY, true, "买入"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectionText(c.side, c.creditDirection, c.credit), c.shown)
            << c.side << " " << int{c.creditDirection} << " " << c.credit;
}

TEST(LegCellsTest, TheTradeButtonsNameTheCreditDirectionOfTheOpenRules)
{
    struct Case {
        bool buys;
        int direction;
        bool credit;
        std::string_view shown;
    };
    const Case cases[] = {
        {true, 0, false, "买入组合"}, {false, 0, false, "卖出组合"},
        {true, 1, false, "买入组合"},  // a stock account has no credit direction, whatever the rules hold
        {true, 0, true, "买入组合"},  {true, 1, true, "融资买入"},
        {true, 2, true, "买券还券"},  {false, 1, true, "融券卖出"},
        {false, 2, true, "卖券还款"}, {false, 7, true, "卖出组合"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SideButtonText(c.buys, c.direction, c.credit), c.shown) << c.buys << c.direction << c.credit;
}

}  // namespace
}  // namespace tt::trading::basketorders
