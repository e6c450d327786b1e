// The pane of opened positions shows one of them from the start, not only once a row was clicked.

#include "OneLegPosition.h"
#include "OwnPositions.h"
#include "base/Format.h"
#include "support/ui/ShownCells.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/desk/ClosePos.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"

#include <filesystem>
#include <ranges>

namespace tt::trading::optionarbitrage {
namespace {

// The tests open positions through an engine of their own, or hand made-up figures straight to the
// lists, and then read the cells as the windows draw them. The first test creates its positions
// before the pane, so the pane has to find them by itself. The second leaves the engine's
// positions aside and feeds one head and one leg to the two lists, changing a flag or a status
// between reads. The panes are locals of the test bodies, so they are gone before the base fixture
// stops the engine.
class PositionPane : public OwnPositionsTest {
protected:
    PositionPane() : OwnPositionsTest("PositionPane") {}

    /// A position of one bought stock leg.
    std::int64_t Opened(std::string_view name)
    {
        auto position = StockLegPosition(name, Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand
        // in a function that returns the id.
        EXPECT_EQ(desk.positions.OpenTL(position.head, {&position.leg, 1}), 1);
        return position.head.id;
    }
};

TEST_F(PositionPane, PositionsFoundAtStartShowTheirAmountsBeforeAnyClick)
{
    const std::int64_t first = Opened("头寸甲");
    // The second id is not kept: this position just has to be there, so that choosing the first
    // row is a real choice.
    Opened("头寸乙");
    // The desk comes after its positions, as after a restart: none of them is current yet.
    desk.positions.SetCurTL(-1);
    Pump();
    desk.positions.RefreshTLHeads();

    OptionClosePane pane(desk.Services());
    ASSERT_TRUE(pane.Create(&Host(), {0, 0, 900, 300}));
    Pump();
    // Between creating the pane and the checks come messages and timers but no click, so whatever
    // is chosen was chosen by the pane.
    StepTimers(2000);
    Pump();
    ASSERT_EQ(desk.positions.GetCurTLId(), first) << "the first row is chosen and its position made current";
    const OPSTRATEGYTLHEAD head = *desk.positions.GetCurTLHead();
    // The amount is shown in units of ten thousand: 28048 would read 2.80.
    EXPECT_TRUE(Shows(pane, Format("持多 %0.2f万元", head.longValue / 10000)));
    const auto shown = Texts(pane);
    EXPECT_EQ(std::ranges::count(shown, std::string("头寸甲"), &test::ShownText::text), 2)
        << "its name beside the list as well as in it";
}

TEST_F(PositionPane, APositionReadBackShowsNoFigureOfItsOrdersUntilItTakesThemUp)
{
    OptionHeadList positions(desk.Services());
    ASSERT_TRUE(positions.Create(&Host(), {0, 0, 1800, 200}, WS_CHILD | WS_VISIBLE, 0));
    OptionLegList legs(desk.Services());
    ASSERT_TRUE(legs.Create(&Host(), {0, 200, 1800, 400}, WS_CHILD | WS_VISIBLE, 0));
    Pump();
    OPSTRATEGYTLHEAD head;
    head.state = TL_STATE_OPENING;
    head.scale = 100000;
    // The figures agree with each other: 28048 long and 1000 short make the opened 29048, and -100
    // and -23.45 make the profit of -123.45. None is zero, so a blank cell cannot stem from an
    // empty amount.
    head.longOpenAmount = head.longValue = 28048;
    head.shortValue = 1000;
    head.floatProfit = -123.45;
    head.longProfit = -100;
    head.shortProfit = -23.45;
    head.openAmount = 29048;
    head.closeAmount = 5000;
    OPENPOSPARAM leg;
    leg.targetQty = 20000;
    leg.openedQty = leg.heldQty = leg.positionQty = 10000;
    leg.toOpenQty = 10000;
    leg.profit = -100;
    leg.openedAmount = 28048;
    leg.closedQty = 300;
    // Both rounds use the same figures. Comparing "is blank" with "is unread" checks both ways at
    // once: a figure missing in round 0 fails just as one shown in round 1 does. Blank means a
    // single space here, not an empty string.
    for (const int unread : {0, 1}) {
        head.ordersUnread = unread;
        positions.SetListData(std::vector{head});
        // The leg gets no flag of its own in this loop; its status text is all that differs
        // between the rounds.
        leg.statusText = unread ? "状态未知" : "正在开仓";
        legs.SetListData(std::vector{leg});
        Pump();
        for (const std::string_view column : {"开仓价差(元)", "当前价差(元)", "浮动盈亏", "持仓市值", "盈亏比(%)",
                                              "多头盈亏", "空头盈亏", "开仓金额(万)", "平仓金额(万)"})
            EXPECT_EQ(test::FirstLineCell(positions, column) == " ", unread == 1)
                << column << " unread " << unread << ": " << test::FirstLineCell(positions, column);
        EXPECT_EQ(test::FirstLineCell(positions, "开仓规模"), "100000.00") << "what was asked is known";
        for (const std::string_view column :
             {"开仓数量", "待开仓", "待平仓", "浮动盈亏", "账户持仓", "开仓金额", "平仓数量"})
            EXPECT_EQ(test::FirstLineCell(legs, column) == " ", unread == 1)
                << column << " unread " << unread << ": " << test::FirstLineCell(legs, column);
        EXPECT_EQ(test::FirstLineCell(legs, "样本数量"), "20000");
    }
    // A head made again from the legs does not know the sets that were opened.
    head.scale = 0;
    // ordersUnread is still 1 from the last round, so the unknown scale has to show its dashes
    // even then.
    head.scaleUnknown = 1;
    positions.SetListData(std::vector{head});
    Pump();
    EXPECT_EQ(test::FirstLineCell(positions, "开仓规模"), "-.--");
    // One made again from its head on a later day never knows what its fills cost; a leg that its account does not
    // bear out knows neither what it holds.
    head.scale = 1;
    head.scaleUnknown = 0;
    head.ordersUnread = 0;
    head.amountsUnknown = 1;
    positions.SetListData(std::vector{head});
    for (const std::string_view column : {"开仓价差(元)", "当前价差(元)", "浮动盈亏", "持仓市值", "盈亏比(%)",
                                          "多头盈亏", "空头盈亏", "开仓金额(万)", "平仓金额(万)"})
        EXPECT_EQ(test::FirstLineCell(positions, column), "-.--") << column;
    // The last round left the status as unknown, which blanks the cells; a known one is needed for
    // the dashes to show.
    leg.statusText = "开仓完成";
    // With LEG_QUANTITIES_SET the costs are dashes but the quantities stay figures; with
    // LEG_NOT_KNOWN both are dashes.
    for (const LegRebuilt rebuilt : {LEG_QUANTITIES_SET, LEG_NOT_KNOWN}) {
        leg.rebuilt = rebuilt;
        legs.SetListData(std::vector{leg});
        Pump();
        for (const std::string_view column : {"浮动盈亏", "开仓金额", "开仓均价"})
            EXPECT_EQ(test::FirstLineCell(legs, column), "-.--") << column;
        for (const std::string_view column : {"开仓数量", "待开仓", "待平仓", "平仓数量"})
            EXPECT_EQ(test::FirstLineCell(legs, column) == "-.--", rebuilt == LEG_NOT_KNOWN)
                << column << ": " << test::FirstLineCell(legs, column);
    }
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
