/*
 * Checks the calculations behind the order window and the order list's state text, without opening
 * a window. MeasureProgress condenses the legs into counts and a filled share, and ProgressHint
 * turns that into the line the user reads. UnfinishedLegs picks the legs still worth showing after
 * sending. The remaining tests cover the limit on the basket's size, the price offset buttons and
 * the percentage beside an order's state.
 */
#include "trading/baskets/basketorders/OrderWindow.h"
#include "trading/baskets/basketorders/OrderCentre.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// The filled amount goes into closedQty for a closing leg and filledQty for an opening one,
// matching the field that progress is measured by in that round.
COMBLEG Leg(char state, std::int64_t ordered, std::int64_t filled, char round = COMB_ROUND_OPEN)
{
    COMBLEG leg;
    leg.state = state;
    leg.round = round;
    leg.orderQty = ordered;
    (round == COMB_ROUND_CLOSE ? leg.closedQty : leg.filledQty) = filled;
    return leg;
}

TEST(OrderWindowTest, ProgressCountsDoneAndOpenLegsAndTheFilledShare)
{
    // The share is 300 filled of 1000 ordered. The refused leg's 500 stay in the total, but it
    // counts as neither done nor open.
    const std::vector<COMBLEG> legs = {Leg(COMB_STATE_OPENED, 200, 200), Leg(COMB_STATE_OPENING, 300, 100),
                                       Leg(COMB_STATE_REFUSED, 500, 0)};
    const OrderProgress progress = MeasureProgress(legs);
    EXPECT_EQ(progress.done, 1);
    EXPECT_EQ(progress.open, 1);
    EXPECT_DOUBLE_EQ(progress.Share(), 0.3);
    EXPECT_FALSE(progress.Complete(legs.size()));

    // A closing order measures what its legs closed; every leg closed completes it.
    const std::vector<COMBLEG> closed = {Leg(COMB_STATE_CLOSED, 200, 200, COMB_ROUND_CLOSE),
                                         Leg(COMB_STATE_CLOSED, 100, 100, COMB_ROUND_CLOSE)};
    EXPECT_TRUE(MeasureProgress(closed).Complete(closed.size()));
    EXPECT_DOUBLE_EQ(MeasureProgress(closed).Share(), 1);
    // Half of a leg closed: it stays closing, but what the close ordered has filled.
    COMBLEG half = Leg(COMB_STATE_CLOSING, 200, 200, COMB_ROUND_CLOSE);
    // The state alone would leave this leg unfinished; its status is what completes it, as the
    // part-filled status below shows.
    half.status = kLegFilled;
    EXPECT_TRUE(MeasureProgress(std::vector{half}).Complete(1));
    half.status = kLegPartFilled;
    EXPECT_FALSE(MeasureProgress(std::vector{half}).Complete(1));
    // Nothing ordered is 0 %, and no legs is never complete.
    EXPECT_DOUBLE_EQ(MeasureProgress(std::vector{Leg(COMB_STATE_OPENING, 0, 0)}).Share(), 0);
    EXPECT_FALSE(MeasureProgress({}).Complete(0));
}

TEST(OrderWindowTest, TheProgressLineSaysWhetherALegStillWorksAndNamesTheLegsThatStayedOut)
{
    const COMBLEG opened = Leg(COMB_STATE_OPENED, 200, 200), refused = Leg(COMB_STATE_REFUSED, 500, 0);
    COMBLEG opening = Leg(COMB_STATE_OPENING, 300, 100);
    // As legs, this one and the cancelled one differ only in tracking: both are opening with 100
    // of 300 filled.
    opening.tracking = LEG_TRACK_WORKING;
    COMBLEG cancelled = Leg(COMB_STATE_OPENING, 300, 100);
    struct Case {
        const char* what;
        std::vector<COMBLEG> legs;
        int cancellable;
        std::string_view hint;
    };
    // The percentage is rounded: 200 of 700 is 28.57 and shows 29. A refused leg adds the error
    // count, and a cancelled one still counts as unfinished although execution has ended.
    const Case cases[] = {
        {"a leg works", {opened, opening}, 1, "正在执行(60%), 未完成：1 可撤单：1 已完成：1"},
        {"a leg works beside one that stayed out",
         {opened, opening, refused},
         1,
         "正在执行(30%), 未完成：1 可撤单：1 已完成：1 错误：1"},
        {"nothing works, one stayed out", {opened, refused}, 0, "执行结束(29%), 未完成：0 可撤单：0 已完成：1 错误：1"},
        {"a leg cancelled, nothing works",
         {opened, cancelled, refused},
         0,
         "执行结束(30%), 未完成：1 可撤单：0 已完成：1 错误：1"},
        {"every leg done", {opened}, 0, "执行完成(100%), 未完成：0 可撤单：0 已完成：1"},
        {"no legs", {}, 0, "正在执行(0%), 可撤单：0 已完成：0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressHint(MeasureProgress(c.legs), c.legs.size(), c.cancellable), c.hint) << c.what;
}

TEST(OrderWindowTest, AfterSendingOnlyLegsWithSomethingLeftToFillAreShown)
{
    // The full leg and the one that ordered nothing drop out; the other two have 200 and 300 left
    // and keep their order.
    const std::vector<COMBLEG> shown =
        UnfinishedLegs({Leg(COMB_STATE_OPENED, 200, 200), Leg(COMB_STATE_OPENING, 300, 100),
                        Leg(COMB_STATE_OPENING, 0, 0), Leg(COMB_STATE_CLOSING, 400, 100, COMB_ROUND_CLOSE)});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(+shown[0].orderQty, 300);
    EXPECT_EQ(+shown[1].orderQty, 400);
}

TEST(OrderWindowTest, AfterSendingARefusedLegIsShownThoughItOrderedNothing)
{
    // Left out before anything went: nothing ordered, and nothing of its target filled.
    COMBLEG leftOut = Leg(COMB_STATE_REFUSED, 0, 0);
    leftOut.target = 200;
    leftOut.status = kLegError;
    // With 0 ordered and 0 filled it would drop out like the empty leg in the test above; the
    // refusal is what keeps it, so the user sees the error.
    const std::vector<COMBLEG> shown = UnfinishedLegs({Leg(COMB_STATE_OPENED, 200, 200), leftOut});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].state, COMB_STATE_REFUSED);
    EXPECT_EQ(ProgressHint(MeasureProgress(shown), shown.size(), 0),
              "执行结束(0%), 未完成：0 可撤单：0 已完成：0 错误：1");
}

TEST(OrderWindowTest, HeldStockThatALegUsedIsNeitherProgressNorAFinishedLeg)
{
    // 500 wanted, 300 of them held: 200 ordered and nothing dealt yet, while the filled quantity counts the 300.
    COMBLEG covered = Leg(COMB_STATE_OPENING, 200, 300);
    covered.inventoryUsed = 300;
    COMBLEG dealt = Leg(COMB_STATE_OPENING, 300, 300);
    dealt.inventoryUsed = 200;
    const std::vector<COMBLEG> legs = {covered, dealt};
    // Held stock is taken off first: 300 - 300 = 0 for one leg, 300 - 200 = 100 for the other.
    // Counting the raw 600 filled against 500 ordered would give more than 100%.
    EXPECT_DOUBLE_EQ(MeasureProgress(legs).Share(), 0.2) << "100 of the 500 ordered";
    // Both legs have filledQty at or above orderQty, so comparing those two directly would hide
    // them.
    const std::vector<COMBLEG> shown = UnfinishedLegs(legs);
    ASSERT_EQ(shown.size(), 2u);
}

TEST(OrderWindowTest, TheSizeIsSetBackToTheLimitOfItsBasket)
{
    struct Case {
        double size;
        bool weight;
        double taken;
        bool refused;
    };
    // The limit itself is accepted: 10000 for a basket by weight, 100 for one by units. Above it
    // the size is set to the limit and the refusal text is filled, a different one for each kind;
    // an empty text means accepted.
    for (const Case& each : {Case{10000, true, 10000, false}, Case{10000.01, true, 10000, true},
                             Case{100, false, 100, false}, Case{100.5, false, 100, true}}) {
        const SizeCheck checked = CheckWindowSize(each.size, each.weight);
        EXPECT_DOUBLE_EQ(checked.size, each.taken) << each.size;
        EXPECT_EQ(!checked.refusal.empty(), each.refused) << each.size;
        if (each.refused) {
            EXPECT_EQ(checked.refusal, each.weight ? kAmountLimit : kUnitsLimit);
        }
    }
}

// A lower index means a higher price, so plus counts down. At the ends, 0 and 14, the index stays
// where it is.
TEST(OrderWindowTest, PlusRaisesThePriceAStepAndMinusLowersItWithinTheTable)
{
    EXPECT_EQ(SteppedOffset(7, true), 6);
    EXPECT_EQ(SteppedOffset(7, false), 8);
    EXPECT_EQ(SteppedOffset(0, true), 0);
    EXPECT_EQ(SteppedOffset(14, false), 14);
}

TEST(OrderWindowTest, TheOrderListNamesEachStateWithItsProgress)
{
    struct Case {
        char state;
        double progress;
        std::string_view shown;
    };
    // Percentages are rounded, not cut: 0.57 * 100 is slightly below 57 in binary and would
    // otherwise show 56. Rounding stops at 99 while the order is unfinished, as 99.67 would become
    // 100. An order being adjusted shows no percentage.
    const Case cases[] = {
        {COMB_STATE_OPENING, 0.456, "正在开仓(46%)"},
        {COMB_STATE_ADJUSTING, 0.5, "正在调仓"},
        {COMB_STATE_OPENING, 0.57, "正在开仓(57%)"},
        // 299 of 300 members filled, the halted one left out: not done, so not 100%.
        {COMB_STATE_OPENING, 29900.0 / 30000, "正在开仓(99%)"},
        {COMB_STATE_OPENED, 1, "开仓OK(100%)"},
        {COMB_STATE_CLOSING, 0.25, "正在平仓(25%)"},
        {COMB_STATE_CLOSED, 1, "平仓OK(100%)"},
    };
    for (const Case& c : cases) {
        COMBORDERINFO record;
        record.head.state = c.state;
        record.head.progress = c.progress;
        EXPECT_EQ(OrderStateText(record), c.shown) << c.state;
    }
}

}  // namespace
}  // namespace tt::trading::basketorders
