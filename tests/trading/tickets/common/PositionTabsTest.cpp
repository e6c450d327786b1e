// The tabs of a desk's current position: the filters of its legs, and the ticks of its cancellable orders across the
// position's refreshes and cancels.

#include "trading/tickets/common/api/PositionTabs.h"
#include "base/Format.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::trading {
namespace {

struct TestOrder {
    FixedText<16> contract;
    char side = 0;
};

/// A desk's cancellable orders: a buy is 'B', a sell 'S'.
class TestOrders : public CVQList_PositionOrders {
public:
    // The rule decides whether a chosen filter goes on ticking orders that later refreshes bring.
    explicit TestOrders(PositionOrdersRule rule) : CVQList_PositionOrders(rule)
    {
        SetHeadDef<TestOrder>({{"合同号", 56, &TestOrder::contract}});
    }

    using CVQList_PositionOrders::ShowOrders;
    std::vector<std::string> cancelled;

    // Turns the checked record numbers into contract numbers, which stay comparable when a refresh
    // changes the number of rows.
    std::vector<std::string> Ticked() const
    {
        std::vector<std::string> ticked;
        for (const TestOrder& order : Rows<TestOrder>(GetCheckedRecords()))
            ticked.push_back(order.contract.str());
        return ticked;
    }

private:
    // Tells the list which filter a row falls under, which gives the counts on the filter
    // captions. A side that is neither 'B' nor 'S' goes to Other.
    OrderFilter FilterOfRecord(int record) const override
    {
        const char side = GetRecordData<TestOrder>(record)->side;
        return side == 'B' ? OrderFilter::Buy : side == 'S' ? OrderFilter::Sell : OrderFilter::Other;
    }
    std::string ContractOfRecord(int record) const override { return GetRecordData<TestOrder>(record)->contract.str(); }
    // Copies the ticks at the moment of the cancel. The list unticks its rows afterwards, so
    // reading them later would give nothing.
    void CancelTicked(bool) override { cancelled = Ticked(); }
};

// Makes one order per letter and numbers it by its place: "BSB" gives B1, S2 and B3. A longer
// string with the same beginning keeps those contracts, so "BSBB" is the same position with B4
// added.
std::vector<TestOrder> Orders(std::string_view sides)
{
    std::vector<TestOrder> orders;
    for (const char side : sides)
        orders.push_back({.contract = Format("%c%d", side, orders.size() + 1), .side = side});
    return orders;
}

using PositionTabs = test::UiTest;

TEST_F(PositionTabs, AFilterThatStandsTicksTheOrdersOfItsSideThatARefreshBringsAndOutlivesACancel)
{
    using Ticks = std::vector<std::string>;
    // Without a standing filter a refresh keeps the ticks on B1 and B3 but leaves the new B4
    // alone, and after a cancel nothing is ticked again. With one, each refresh ticks all the buys
    // it finds.
    const struct {
        bool stands;
        Ticks afterRefresh, afterCancelAndRefresh;
    } cases[] = {
        {false, {"B1", "B3"}, {}},
        {true, {"B1", "B3", "B4"}, {"B1", "B3", "B4", "B5"}},
    };
    for (const auto& c : cases) {
        TestOrders orders({.filterStands = c.stands});
        ASSERT_TRUE(orders.Create(&Host(), {0, 0, 900, 300}, WS_CHILD | WS_VISIBLE, 0));
        // The flag is false for a position shown for the first time and true for a refresh of the
        // same one; only a refresh carries ticks and filter over.
        orders.ShowOrders(Orders("BSB"), false);
        Pump();
        ASSERT_TRUE(Shows(orders, "买单(2)") && Shows(orders, "卖单(1)")) << c.stands;
        ClickText(orders, "买单(2)");
        EXPECT_EQ(orders.Ticked(), (Ticks{"B1", "B3"})) << c.stands;

        orders.ShowOrders(Orders("BSBB"), true);
        EXPECT_EQ(orders.Ticked(), c.afterRefresh) << c.stands;
        ClickText(orders, "撤单");
        EXPECT_EQ(orders.cancelled, c.afterRefresh) << c.stands;
        // The cancel clears the ticks under both rules. What differs is whether the next refresh
        // sets them again.
        EXPECT_TRUE(orders.Ticked().empty()) << c.stands;
        orders.ShowOrders(Orders("BSBBB"), true);
        EXPECT_EQ(orders.Ticked(), c.afterCancelAndRefresh) << c.stands;

        // Another position starts with nothing ticked and no filter chosen.
        orders.ShowOrders(Orders("BB"), false);
        // The refresh is the real check here: a filter left over from the former position would
        // now tick B1, B2 and B3.
        orders.ShowOrders(Orders("BBB"), true);
        EXPECT_TRUE(orders.Ticked().empty()) << c.stands;
        // Takes the window down while the list object is still whole, before the next case creates
        // its own on the same host.
        orders.DestroyWindow();
    }
}

TEST_F(PositionTabs, ACancelWithNothingTickedIsTold)
{
    TestOrders orders({});
    ASSERT_TRUE(orders.Create(&Host(), {0, 0, 900, 300}, WS_CHILD | WS_VISIBLE, 0));
    orders.ShowOrders(Orders("BS"), false);
    Pump();
    // No row has been ticked since the list was filled, so the button has to answer with a message
    // box.
    ClickText(orders, "撤单追单");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "请勾选要进行撤单/追单的记录!");
    // Masks the flags, so the button bits that may be set beside the icon do not matter.
    EXPECT_EQ(Boxes().back().flags & MB_ICONINFORMATION, UINT(MB_ICONINFORMATION));
    EXPECT_TRUE(orders.cancelled.empty());
}

/// A desk's status tab over a list that is only a window.
class TestStatusTab : public CVQWnd_StatusTab {
public:
    using CVQWnd_StatusTab::ShowCounts;
    CWnd legs;
    std::vector<LegFilter> chosen;

private:
    // The tab asks for its list through this hook and then places it itself, which is why no
    // rectangle is given here. The window stays a member of the test class, where its place can be
    // read.
    CWnd& CreateLegs() override
    {
        legs.Create(this);
        return legs;
    }
    // Keeps every call in order, so a repeated choice of the same filter remains visible.
    void FilterLegs(LegFilter filter) override { chosen.push_back(filter); }
};

TEST_F(PositionTabs, TheStatusTabsBoxesChooseOneFilterAndCountTheLegs)
{
    TestStatusTab tab;
    ASSERT_TRUE(tab.Create(&Host(), {0, 0, 900, 300}));
    // The first number is the count of all legs, the second that of the unfinished ones, as the
    // captions 全部(5) and 未完成(2) show.
    tab.ShowCounts("龙头多空：正在开仓(60.00%)", 5, 2);
    Pump();
    EXPECT_TRUE(Shows(tab, "龙头多空：正在开仓(60.00%)"));
    // In a tab of 900 by 300 the list keeps one pixel free at the left, right and bottom, and
    // starts at 21 below the status line.
    EXPECT_EQ(tab.legs.GetRectInParent(), (CRect{1, 21, 899, 299})) << "under the line, the width of the tab";
    ClickText(tab, "未完成(2)");
    ClickText(tab, "未完成(2)");
    ClickText(tab, "全部(5)");
    EXPECT_EQ(tab.chosen, (std::vector{LegFilter::Unfinished, LegFilter::Unfinished, LegFilter::All}))
        << "a box clicked again keeps its filter, as a radio button does";
}

}  // namespace
}  // namespace tt::trading
