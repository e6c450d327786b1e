// The side bar's basket list: the value columns in ten-thousand yuan, blank at nothing, and coloured by their sign.

#include "trading/baskets/basketorders/BasketList.h"

#include "ListColumns.h"
#include "TestDesk.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

class BasketListTest : public test::UiDriver, public testing::Test {
protected:
    BasketListTest()
    {
        EXPECT_TRUE(list.Create({}, &Host(), 1, {0, 0, 900, 300}));
        list.Show();
    }

    int Column(std::string_view caption) { return ColumnTitled(list, caption); }

    TestDesk desk;
    CVQList_CombList list{desk.services};
};

TEST_F(BasketListTest, TheChangeIsShownInTenThousandYuanAndPercentAndBlankWithoutOne)
{
    struct Case {
        double changeAmount;
        std::string_view shown;
        std::string_view ratioShown;
    };
    const Case cases[] = {{123456, "12.35", "1.00%"}, {-5000, "-0.50", "-0.04%"}, {0, " ", " "}, {0.00004, " ", " "}};
    std::vector<baskets::VQCOMBHEAD> heads;
    for (const Case& c : cases) {
        baskets::VQCOMBHEAD head;
        head.id = static_cast<std::int64_t>(heads.size()) + 1;
        head.name = "组合";
        head.memberCount = 2;
        head.marketValue = 12345678;
        head.changeAmount = c.changeAmount;
        head.changeRatio = c.changeAmount / head.marketValue;
        heads.push_back(head);
    }
    list.SetListData(heads);
    Pump();
    const int column = Column("升跌(万)");
    ASSERT_GE(column, 0);
    const int ratio = Column("涨幅%");
    ASSERT_GE(ratio, 0);
    for (int line = 0; line < static_cast<int>(std::size(cases)); ++line) {
        EXPECT_EQ(list.GetItemText(line, column), cases[line].shown) << cases[line].changeAmount;
        EXPECT_EQ(list.GetItemText(line, ratio), cases[line].ratioShown) << cases[line].changeAmount;
    }
    EXPECT_EQ(list.GetItemText(0, Column("市值(万)")), "1234.57");
}

TEST_F(BasketListTest, TheKindColumnNamesTheSystemsBasketsAsSuch)
{
    struct Case {
        baskets::CombKind kind;
        std::string_view shown;
    };
    const Case cases[] = {{baskets::COMB_KIND_QUANTITY, "数量"},
                          {baskets::COMB_KIND_WEIGHT, "权重"},
                          {baskets::COMB_KIND_SYSTEM_QUANTITY, "系统"},
                          {baskets::COMB_KIND_SYSTEM_WEIGHT, "系统"},
                          {baskets::COMB_KIND_LONG_SHORT_WEIGHT, "多空"}};
    std::vector<baskets::VQCOMBHEAD> heads;
    for (const Case& c : cases) {
        baskets::VQCOMBHEAD head;
        head.id = static_cast<std::int64_t>(heads.size()) + 1;
        head.kind = c.kind;
        heads.push_back(head);
    }
    list.SetListData(heads);
    Pump();
    for (int line = 0; line < static_cast<int>(std::size(cases)); ++line)
        EXPECT_EQ(list.GetItemText(line, Column("类别")), cases[line].shown) << cases[line].kind;
}

}  // namespace
}  // namespace tt::trading::basketorders
