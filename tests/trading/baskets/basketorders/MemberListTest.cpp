// The trade window's member list: prices with as many decimals as each member's own.

#include "trading/baskets/basketorders/MemberList.h"

#include "ListColumns.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// Puts a real list control into the driver's host window. As a member, the list is destroyed
// before the UiDriver base it depends on.
class MemberListTest : public test::UiDriver, public testing::Test {
protected:
    MemberListTest()
    {
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(list.Create({}, &Host(), 1, {0, 0, 1200, 300}));
        list.Show();
    }

    CVQList_CombStockHQ list;
};

// The latest price is a double, the order prices are whole ten-thousandths: 27460 is 2.746, and
// 129999 cut to no decimals is 12. A missing latest price shows a single space, a missing order
// price an empty cell.
TEST_F(MemberListTest, PricesShowTheMembersOwnDecimalsTheRestCut)
{
    struct Case {
        int decimals;
        double latest;
        std::int32_t buyPrice, sellPrice;
        std::string_view latestShown, buyShown, sellShown;
    };
    const Case cases[] = {
        {3, 2.7456, 27460, 0, "2.745", "2.746", ""},  // a fund's third decimal
        {2, 20.219, 202100, 202200, "20.21", "20.21", "20.22"},
        {2, 0, 0, 0, " ", "", ""},
        {0, 12.9, 129999, 5, "12", "12", "0"},
        {4, 1.2345, 12345, 5, "1.2345", "1.2345", "0.0005"},
    };
    std::vector<MemberLine> lines;
    for (const Case& c : cases) {
        MemberLine line{.decimals = c.decimals};
        line.buy.code = "510300";
        line.buy.latest = c.latest;
        line.buy.previousClose = c.latest;
        line.buy.orderPrice = c.buyPrice;
        line.sell.orderPrice = c.sellPrice;
        lines.push_back(line);
    }
    list.ShowLines(lines, {}, false, {});
    // Lets the pending window messages run before the cells are read.
    Pump();
    // Columns are looked up by their heads, so reordering them does not break the test.
    const int latest = ColumnTitled(list, "现价"), buy = ColumnTitled(list, "买入组合\n委托价格"),
              sell = ColumnTitled(list, "卖出组合\n委托价格");
    for (int line = 0; line < static_cast<int>(std::size(cases)); ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(list.GetItemText(line, latest), cases[line].latestShown);
        EXPECT_EQ(list.GetItemText(line, buy), cases[line].buyShown);
        EXPECT_EQ(list.GetItemText(line, sell), cases[line].sellShown);
    }
}

}  // namespace
}  // namespace tt::trading::basketorders
