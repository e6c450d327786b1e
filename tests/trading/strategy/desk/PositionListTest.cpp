// The positions list: a position's money, figures and moments, each in its own column.

#include "support/trading/TradingTest.h"
#include "support/ui/ShownCells.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tt::strategy::desk {
namespace {

// Gives hand-made heads and legs to the desk's list windows and compares the text of their cells.
// A field under the wrong column, a wrong scale or a figure shown while its orders are unread
// fails here. SetListData brings the rows in, and Pump has to run before the cells are read back.
class PositionList : public test::TradingTest {
protected:
    PositionList()
    {
        list.Create({}, &Host(), 1, {0, 0, 1800, 300});
        list.Show();
        Pump();
    }

    /// The text of the first line under the head titled `caption`.
    std::string Cell(std::string_view caption) { return test::FirstLineCell(list, caption); }

    // The order of these three members matters: desk is made from engine and list from desk, and
    // they are destroyed in reverse, so the window goes before what it uses.
    Engine engine;
    const DeskServices desk = ServicesOf(engine);
    CVQList_TLHead list{desk};
};

TEST_F(PositionList, EachColumnShowsItsOwnFieldOfThePosition)
{
    STRATEGYTLHEAD head;
    head.openScale = 1000000;
    head.longValue = 512345;
    head.longProfit = -12.5;
    head.openAmount = 20000;
    // Dates are year, month, day in one number and times are hour, minute, second: 93005 is
    // 09:30:05, its leading zero lost.
    head.openDate = 20261231;
    head.openTime = 93005;
    head.closeDate = 0;
    head.strategyDate = 20261230;
    head.strategyTime = 150000;
    list.SetListData(std::vector{head});
    Pump();
    // Columns in 万 divide by 10000: 1000000 shows as 100.00 and 512345 as 51.23. Figures left
    // unset show one space, while a closeDate of 0 leaves its cell empty, so the two blanks are
    // not interchangeable.
    const struct {
        std::string_view column, shown;
    } cases[] = {
        {"开仓规模(万)", "100.00"}, {"多头市值(万)", "51.23"},
        {"空头市值(万)", " "},      {"多头盈亏", "-12.50"},
        {"空头盈亏", " "},          {"开仓金额(万)", "2.00"},
        {"平仓金额(万)", " "},      {"开仓时间", "2026/12/31 09:30:05"},
        {"平仓时间", ""},           {"策略更新时间", "2026/12/30 15:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cell(c.column), c.shown) << c.column;
}

TEST_F(PositionList, APositionReadBackShowsNoFigureOfItsOrdersUntilItTakesThemUp)
{
    STRATEGYTLHEAD head;
    head.openScale = 1000000;
    head.longValue = 512345;
    head.shortValue = 498000;
    head.profit = 345.5;
    head.longProfit = -12.5;
    head.shortProfit = 358;
    head.openAmount = 20000;
    head.closeAmount = 10000;
    // The head gives each of these columns something to show. A figure left unset is blank as
    // well, and the pass with unread 0 would then fail.
    const std::string_view figures[] = {"多头市值(万)", "空头市值(万)", "浮动盈亏",     "盈亏比(%)",
                                        "多头盈亏",     "空头盈亏",     "开仓金额(万)", "平仓金额(万)"};
    // Known first, then unread on the same row, so the second pass also proves that the earlier
    // text is taken away.
    for (const int unread : {0, 1}) {
        head.ordersUnread = unread;
        list.SetListData(std::vector{head});
        Pump();
        for (const std::string_view column : figures)
            EXPECT_EQ(Cell(column) == " ", unread == 1) << column << " unread " << unread << ": " << Cell(column);
        EXPECT_EQ(Cell("开仓规模(万)"), "100.00") << "what was asked is known";
    }
    // A head made again from the legs does not know what was asked.
    head.openScale = 0;
    // An unknown scale shows as dashes, so that it is not read as an amount of zero.
    head.scaleUnknown = 1;
    list.SetListData(std::vector{head});
    Pump();
    EXPECT_EQ(Cell("开仓规模(万)"), "-.--");
}

TEST_F(PositionList, ALegOfAPositionReadBackShowsNoFigureOfItsOrders)
{
    CVQList_StrategyStatus legs{desk};
    legs.Create({}, &Host(), 2, {0, 300, 1800, 500});
    legs.Show();
    Pump();
    STRATEGYTLLEG leg;
    leg.targetQty = 2000;
    leg.openedQty = 1500;
    leg.toOpenQty = 500;
    leg.holdingQty = 1500;
    leg.profit = 42;
    leg.openAmount = 15000;
    leg.openAvgPrice = 10;
    // Only the status changes between the passes, so it alone decides whether the figures show.
    for (const std::string_view status : {"正在开仓", "状态未知"}) {
        leg.status = status;
        legs.SetListData(std::vector{leg});
        Pump();
        std::vector<std::string> shown;
        // The row is gathered whole and searched by value, so the test does not depend on where a
        // column stands.
        for (int column = 0; column < 32; ++column)
            shown.push_back(legs.GetItemText(0, column));
        const bool known = status != "状态未知";
        // Opened and holding quantity are both 1500, so a figure may show more than once: the
        // check asks whether it is there, not how often.
        for (const std::string_view figure : {"1500", "500", "42.00", "15000.000", "10.000"})
            EXPECT_EQ(std::ranges::count(shown, figure) > 0, known) << figure << " " << status;
        // No other field holds 2000, so exactly one cell has it, under either status.
        EXPECT_EQ(std::ranges::count(shown, "2000"), 1) << "the sample quantity is what was asked";
    }
}

}  // namespace
}  // namespace tt::strategy::desk
