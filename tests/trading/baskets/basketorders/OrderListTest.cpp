// The order centre's list: what its menu offers for an order that works and for one that is finished.

#include "trading/baskets/basketorders/OrderCentre.h"

#include "ListColumns.h"
#include "TestDesk.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// Feeds records to the order list and reads back its menu and cells. The chase callback only
// counts, so no order is sent from it.
class OrderListTest : public test::UiDriver, public testing::Test {
protected:
    OrderListTest()
    {
        EXPECT_TRUE(list.Create({}, &Host(), 1, {0, 0, 900, 300}));
        list.Show();
        list.onChase = [this](const COMBORDERINFO&) { ++chased; };
    }

    /// The menu's items, "-" for those greyed, after a right click on the only order.
    std::vector<std::string> MenuOf(char state)
    {
        COMBORDERINFO record;
        record.head.orderId = 20261231100000;
        record.head.state = state;
        record.head.name = "测试组合";
        list.SetListData(std::vector{record});
        Pump();
        // The menu is built for the clicked row, and the list holds just the one record.
        RightClick(list, list.GetItemRect(0).CenterPoint());
        std::vector<std::string> items;
        for (const MenuItem& item : LastMenu().items)
            items.push_back(item.enabled ? item.text : "-" + item.text);
        return items;
    }

    // Declared before the list, which is constructed from its services and must also be destroyed
    // first.
    TestDesk desk;
    CVQList_CombOrder list{desk.services};
    int chased = 0;
};

// Chase and reorder need an order that is still opening, while closing is greyed only once the
// order is closed. Cancel, delete and copy stay available in all three states.
TEST_F(OrderListTest, AFinishedOrderOffersNoChaseNorReorderAndAClosedOneNoClose)
{
    EXPECT_EQ(MenuOf(COMB_STATE_OPENING),
              (std::vector<std::string>{"追补", "撤单", "补单", "组合平仓", "删除", "复制至剪贴板"}));
    EXPECT_EQ(MenuOf(COMB_STATE_OPENED),
              (std::vector<std::string>{"-追补", "撤单", "-补单", "组合平仓", "删除", "复制至剪贴板"}));
    EXPECT_EQ(MenuOf(COMB_STATE_CLOSED),
              (std::vector<std::string>{"-追补", "撤单", "-补单", "-组合平仓", "删除", "复制至剪贴板"}));

    // The choice is made before MenuOf opens the menu; its right click on a working order then
    // leads to one call of onChase.
    ChooseMenu("追补");
    MenuOf(COMB_STATE_OPENING);
    EXPECT_EQ(chased, 1) << "a working order is chased";
}

TEST_F(OrderListTest, AnOrderJustSentBecomesTheChosenOne)
{
    std::vector<COMBORDERINFO> records(3);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].head.orderId = 20261231100000 + static_cast<std::int64_t>(i);
    list.SetListData(records);
    std::vector<std::int64_t> chosen;
    // Attached after the list is filled, so the vector records only what SelectOrder brings about.
    list.onChosen = [&](std::int64_t orderId) { chosen.push_back(orderId); };
    list.SelectOrder(20261231100002);
    list.SelectOrder(20261231100009);  // not in the list: the choice stays
    EXPECT_EQ(chosen, std::vector<std::int64_t>{20261231100002});
    EXPECT_EQ(list.GetCursorLine(), 2);
}

// The side field of an order holds either a plain side or a credit direction, and the list must
// read both. Profit is shown in units of 10,000 yuan, and its sign turns for sales: a basket sold
// short loses when its value rises, so 10000 becomes -1.00.
TEST_F(OrderListTest, AnOrderIsNamedByItsCreditDirectionAndAnOlderOneByItsSide)
{
    struct Case {
        char side;
        int acctType;
        std::string_view direction;
        std::string_view profit;  ///< a basket that gained 10,000 yuan in value
    } cases[] = {
        {SIDE_BUY, ACCT_TYPE_STOCK, "买入", "1.00"},
        {SIDE_SELL, ACCT_TYPE_STOCK, "卖出", "-1.00"},
        {SIDE_SELL, ACCT_TYPE_CREDIT, "卖出", "-1.00"},  // saved before its credit direction was kept
        {CREDIT_FINANCING_BUY, ACCT_TYPE_CREDIT, "融资买入", "1.00"},
        {CREDIT_LENDING_SELL, ACCT_TYPE_CREDIT, "融券卖出", "-1.00"},
        {CREDIT_SELL_TO_REPAY, ACCT_TYPE_CREDIT, "卖券还款", "-1.00"},
    };
    std::vector<COMBORDERINFO> records;
    // Records are added in the order of the cases, so a line's index is also that of its case.
    for (const Case& c : cases) {
        COMBORDERINFO record;
        record.head.orderId = 20261231100000 + static_cast<std::int64_t>(records.size());
        record.head.side = c.side;
        record.head.account.nAcctType = c.acctType;
        record.head.profit = 10000;
        records.push_back(record);
    }
    list.SetListData(records);
    Pump();
    const int direction = ColumnTitled(list, "开仓方式"), profit = ColumnTitled(list, "浮动盈亏");
    for (int line = 0; line < static_cast<int>(std::size(cases)); ++line) {
        EXPECT_EQ(list.GetItemText(line, direction), cases[line].direction) << cases[line].side;
        EXPECT_EQ(list.GetItemText(line, profit), cases[line].profit) << cases[line].side;
    }
}

// Amounts are divided by 10,000 and rounded to two decimals, unlike prices, which are cut: 123456
// gives 12.3456 and shows 12.35. The held value is not set in the record, so its cell shows a
// space and not 0.00.
TEST_F(OrderListTest, TheMoneyColumnsShowTenThousandYuanAndABlankForNone)
{
    COMBORDERINFO record;
    record.head.buyAmount = 123456;
    record.head.sellAmount = 5000;
    record.head.sellValue = 200000;
    list.SetListData(std::vector{record});
    Pump();
    const struct {
        std::string_view column, shown;
    } cases[] = {{"买入成交", "12.35"}, {"持买市值", " "}, {"卖出成交", "0.50"}, {"卖空市值", "20.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(list.GetItemText(0, ColumnTitled(list, c.column)), c.shown) << c.column;
}

}  // namespace
}  // namespace tt::trading::basketorders
