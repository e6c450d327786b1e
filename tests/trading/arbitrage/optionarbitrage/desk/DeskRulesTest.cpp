// The rules of the desk's lists and panels: bars, month heads, the rows of the spread lists, whole lots, price limits,
// the legs of a strategy for its sets, the texts of a position's progress, and the strategy description's tip.

#include "trading/arbitrage/optionarbitrage/desk/ClosePos.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"
#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"
#include "trading/arbitrage/optionarbitrage/desk/OpenPos.h"
#include "trading/arbitrage/optionarbitrage/desk/OpportunityLists.h"
#include "trading/arbitrage/optionarbitrage/desk/StrategyColumn.h"
#include "trading/arbitrage/optionarbitrage/desk/StrategyEditor.h"

#include "support/trading/TestQuotes.h"
#include "support/ui/UiTest.h"
#include "trading/core/api/QuoteHelpers.h"

#include <gtest/gtest.h>

namespace tt::trading::optionarbitrage {
namespace {

// The fraction is the yearly rate over 0.20, held between 0 and 1: 0.10 gives 0.5, 0.35 stops at 1
// and a negative rate draws no bar.
TEST(ParityTable, TheBarIsFullAtTwentyPercentAYear)
{
    EXPECT_DOUBLE_EQ(RateBarFraction(0.10), 0.5);
    EXPECT_DOUBLE_EQ(RateBarFraction(0.20), 1.0);
    EXPECT_DOUBLE_EQ(RateBarFraction(0.35), 1.0);
    EXPECT_DOUBLE_EQ(RateBarFraction(-0.05), 0.0);
}

// Makes a table row whose call expiries fill the months from the first on; months beyond the list
// keep their default. The strike key is the price in ten-thousandths, so 24500 stands for 2.45.
// The list may not be longer than a row has months.
OPSTRIKEROW Strike(int strike, std::initializer_list<int> expiries)
{
    OPSTRIKEROW row;
    row.strikeKey = strike;
    int month = 0;
    for (const int expiry : expiries)
        row.months[month++].callExpiry = expiry;
    return row;
}

TEST(ParityTable, MonthHeadsComeFromTheMiddleRowsAsYymm)
{
    // The middle row lacks the fourth month; the one after it has it.
    const std::vector<OPSTRIKEROW> rows{Strike(24000, {20270126}), Strike(24500, {20270126, 20270223, 20270326}),
                                        Strike(25000, {20270126, 20270223, 20270326, 20270625})};
    // Of three rows the middle one is 24500, which gives 2701, 2702 and 2703. Its fourth month is
    // empty, so 2706 is taken from the row of 25000. A head is the year's last two digits and the
    // month: 20270625 becomes 2706.
    const auto heads = ParityMonthHeads(rows);
    EXPECT_EQ(heads[0], "2701");
    EXPECT_EQ(heads[1], "2702");
    EXPECT_EQ(heads[2], "2703");
    EXPECT_EQ(heads[3], "2706");

    const std::vector<OPSTRIKEROW> one{Strike(24000, {20270126})};
    EXPECT_EQ(ParityMonthHeads(one)[0], "2701") << "a single row gives the heads alone";
    EXPECT_EQ(ParityMonthHeads(one)[1], "") << "a month that no row has keeps its head";
}

// Cutting 2.73499... x 10000 down to a whole number would give 27349 and put the strike of 27350
// above the price. The price has to be rounded before the two are compared, and the strike at the
// price then gets a third colour.
TEST(ParityTable, TheStrikeAtTheUnderlyingsPriceHasNeitherTheColourAboveNorBelow)
{
    stock_hq underlying;
    underlying[Field::Last] = 2.735;  // held in binary as 2.73499...
    const COLORREF at = StrikeColor(27350, underlying);
    EXPECT_NE(at, StrikeColor(27400, underlying));
    EXPECT_NE(at, StrikeColor(27300, underlying));
    EXPECT_NE(StrikeColor(27400, underlying), StrikeColor(27300, underlying));
}

/// An option of 50ETF at its place in today's code table, its price written with three decimals.
stock_hq PlacedOption(std::string_view code)
{
    stock_hq option;
    option.code = code;
    option.market = "SH";
    // The strike in a combination's name follows this number of decimals, hence 2.450 and not
    // 2.4500.
    option.decimals = 3;
    return option;
}

/// The cell of January at 2.45, whose call and put are at places 101 and 102, a forward parity of 10,000 shares.
OPSTRIKEROW JanuaryCell()
{
    OPSTRIKEROW row = Strike(24500, {20270126});
    row.months[0].putExpiry = 20270126;
    // The places are keys into TestQuotes::placed, so a test decides which of the two options has
    // a quote by filling 101, 102 or both.
    row.months[0].callIndex = 101;
    row.months[0].putIndex = 102;
    row.results[0] = {.direction = 1, .profit = 120, .annualised = 0.08, .unit = 10000};
    return row;
}

TEST(ParityTable, ACellBuysTheUnderlyingAndThePutSellsTheCallAndPaysTheStrike)
{
    stock_hq underlying;
    underlying.code = "510050";
    underlying.market = "SH";
    underlying.name = "50ETF";
    TestQuotes quotes;
    quotes.placed[101] = PlacedOption("10000101");
    quotes.placed[102] = PlacedOption("10000102");
    // Month 0 of the row is the chosen cell. The forward direction buys 10,000 shares and one put
    // and sells one call, each option covering 10,000 shares. The last leg is the strike in cash:
    // 24500 x 10000 = 245,000,000 ten-thousandths of a yuan, which is 24,500 yuan.
    const OPSELECTEDROW selected = BuildParityLegs(quotes, underlying, JanuaryCell(), 0);
    EXPECT_EQ(selected.name, "50ETF2701@2.450") << "the strike written as the call's prices are";
    EXPECT_EQ(selected.profit, 120);
    ASSERT_EQ(selected.legs.size(), 4u);
    const struct {
        std::string_view code;
        char side;
        std::int64_t quantity;
        int unit;
    } legs[] = {
        {"510050", SIDE_BUY, 10000, 1},
        {"10000101", SIDE_SELL, 1, 10000},
        {"10000102", SIDE_BUY, 1, 10000},
        {kCashCode, SIDE_SELL, 24500LL * 10000, 1},
    };
    for (std::size_t n = 0; n < std::size(legs); ++n) {
        EXPECT_EQ(selected.legs[n].code.view(), legs[n].code) << n;
        EXPECT_EQ(selected.legs[n].side, legs[n].side) << n;
        EXPECT_EQ(+selected.legs[n].quantity, legs[n].quantity) << n;
        EXPECT_EQ(+selected.legs[n].unit, legs[n].unit) << n;
    }
    // The cash leg is marked by its own flag as well as by its code.
    EXPECT_EQ(+selected.legs[3].cash, 1);
}

TEST(ParityTable, ACellWithoutOptionQuotesNamesTheCombinationOnly)
{
    stock_hq underlying;
    underlying.name = "50ETF";
    OPSTRIKEROW row = Strike(24500, {20270126});
    // A direction of 0 is stored to show that the selection replaces it with 1.
    row.results[0].direction = 0;
    TestQuotes quotes;
    const OPSELECTEDROW unlisted = BuildParityLegs(quotes, underlying, row, 0);
    EXPECT_EQ(unlisted.name, "50ETF2701@2.4500");
    EXPECT_TRUE(unlisted.legs.empty());
    EXPECT_EQ(unlisted.direction, 1) << "no direction is taken as forward";

    // The call alone has a quote here, with three decimals, yet the name keeps four and no legs
    // are made: both options must be found before either the legs or the shorter strike are used.
    quotes.placed[101] = PlacedOption("10000101");  // the put's place holds nothing
    const OPSELECTEDROW halfQuoted = BuildParityLegs(quotes, underlying, JanuaryCell(), 0);
    EXPECT_EQ(halfQuoted.name, "50ETF2701@2.4500");
    EXPECT_TRUE(halfQuoted.legs.empty());
}

TEST(SpreadLists, TheEmptyTailGoesAndAtMostTenShow)
{
    // Makes a table of full length in which the first `used` rows have a profit and the rest stay
    // as constructed. With 11 used rows the eleventh is dropped by the limit of ten, not for being
    // empty.
    const auto table = [](int used) {
        std::vector<OPSPREADROW> rows(OPMonitorStore::kRowsPerTable);
        for (int row = 0; row < used; ++row)
            rows[row].profit = 100 - row;
        return rows;
    };
    EXPECT_EQ(ShownSpreadRows(table(3)).size(), 3u);
    EXPECT_EQ(ShownSpreadRows(table(11)).size(), 10u);
    EXPECT_TRUE(ShownSpreadRows(table(0)).empty());
}

OPSTRATEGYLEG Leg(std::string_view code, int accountType, int quantity, char side = 'B')
{
    OPSTRATEGYLEG leg;
    leg.code = code;
    leg.accountType = accountType;
    leg.quantity = quantity;
    leg.side = side;
    return leg;
}

TEST(OpenPane, OnlyStockAndCreditLegsMustBeWholeLots)
{
    // A lot is 100 shares: 150 and 250 are odd, 200 is not. Three option contracts pass because
    // lots do not apply to them, and a negative quantity is not reported as odd.
    struct Case {
        int accountType, quantity;
        bool odd;
    } cases[] = {
        {ACCT_TYPE_STOCK, 150, true}, {ACCT_TYPE_STOCK, 200, false},  {ACCT_TYPE_CREDIT, 250, true},
        {ACCT_TYPE_OPTION, 3, false}, {ACCT_TYPE_STOCK, -150, false},
    };
    for (const Case& c : cases) {
        const std::vector<OPSTRATEGYLEG> legs{Leg("510050", c.accountType, c.quantity)};
        EXPECT_EQ(FindOddLotLeg(legs).has_value(), c.odd) << c.accountType << " " << c.quantity;
    }
}

TEST(OpenPane, TheLegsListShowsQuantitiesForTheSetsWithoutTheCashLeg)
{
    const std::vector<OPSTRATEGYLEG> legs{Leg("XCASH", 0, 24500), Leg("510050", ACCT_TYPE_STOCK, 100),
                                          Leg("10000001", ACCT_TYPE_OPTION, 1, 'B')};
    // The cash leg is left out, so index 0 is the ETF with 3 x 100 = 300 and index 1 the option
    // with 3 x 1 = 3. The number of sets may be a fraction: 1.5 sets make 150 shares.
    const auto three = OptionOpenLegList::LegsForSets(LiveQuotes(), legs, 3, FEERATEALLDATA{});
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(+three[0].quantityCopy, 300);
    EXPECT_EQ(+three[1].quantityCopy, 3);
    EXPECT_EQ(+three[1].margin, 0) << "a long option ties up no margin";
    EXPECT_EQ(+OptionOpenLegList::LegsForSets(LiveQuotes(), legs, 1.5, FEERATEALLDATA{})[0].quantityCopy, 150);
}

TEST(OrderPanels, LegsAtALimitAreOrderedOnlyWhenTheUserKeepsThem)
{
    // Each flag speaks for its own limit: a leg at the upper limit needs `up`, and `down` does not
    // help it. A halted leg is not ordered even with both flags set, while a leg at no limit needs
    // neither.
    struct Case {
        int state;
        bool up, down, ordered;
    } cases[] = {
        {LIMIT_STATE_NONE, false, false, true}, {LIMIT_STATE_UP, true, false, true},
        {LIMIT_STATE_UP, false, true, false},   {LIMIT_STATE_DOWN, false, true, true},
        {LIMIT_STATE_DOWN, true, false, false}, {LIMIT_STATE_HALTED, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrdersAtLimit(c.state, c.up, c.down), c.ordered) << c.state << c.up << c.down;

    // The fourth row keeps its default state and must count neither as up, down nor halted.
    std::vector<OPENPOSPARAM> rows(4);
    rows[0].limitState = LIMIT_STATE_UP;
    rows[1].limitState = LIMIT_STATE_HALTED;
    rows[2].limitState = LIMIT_STATE_HALTED;
    const LimitCounts counts = CountLimits(rows);
    EXPECT_EQ(counts.up, 1);
    EXPECT_EQ(counts.down, 0);
    EXPECT_EQ(counts.halted, 2);
}

TEST(OrderPanels, AnOptionLegAddsItsContractUnitToTheSidesAmount)
{
    OPENPOSPARAM row;
    row.side = 'S';
    row.orderQty = 3;
    row.orderPrice = 1234;  // 0.1234 yuan
    SideTotals totals;
    // Prices are in ten-thousandths of a yuan, so the amount is 3 x 0.1234 x 10000 = 3702 yuan.
    // The count of sells goes up by one for the leg, not by its three contracts.
    totals.Add(row, 10000);
    EXPECT_EQ(totals.sells, 1);
    EXPECT_NEAR(totals.sellAmount, 3702, 1e-6);
}

TEST(StrategyEditor, ALegOfTheSameCodeAndSideTakesTheNewQuantity)
{
    StrategyLegTable table;
    ASSERT_TRUE(table.Add(Leg("510050", ACCT_TYPE_STOCK, 100)));
    // The same code and side replaces the quantity, giving 300 and not 400. The sell of the same
    // code below is a leg of its own, so the table ends with two.
    ASSERT_TRUE(table.Add(Leg("510050", ACCT_TYPE_STOCK, 300)));
    ASSERT_TRUE(table.Add(Leg("510050", ACCT_TYPE_STOCK, 100, 'S')));
    ASSERT_EQ(table.Legs().size(), 2u);
    EXPECT_EQ(+table.Legs()[0].quantity, 300);

    EXPECT_FALSE(table.MoveUp(0)) << "the top leg cannot go higher";
    EXPECT_TRUE(table.MoveDown(0));
    // The buy has changed places with the sell and is now the last of two legs, so a further move
    // down is refused.
    EXPECT_EQ(table.Legs()[1].side, 'B');
    EXPECT_FALSE(table.MoveDown(1));
    EXPECT_FALSE(table.Remove(-1)) << "no leg chosen: nothing outside the table is touched";

    // The loop ends on the table's size, not on a count of calls, because two legs are there
    // already. The codes run from 600000 up and do not reach 601988, so the refusal below comes
    // from the full table; a code already present would merely have changed its quantity.
    for (int leg = 0; table.Legs().size() < kMostEditorLegs; ++leg)
        table.Add(Leg(std::to_string(600000 + leg), ACCT_TYPE_STOCK, 100));
    EXPECT_FALSE(table.Add(Leg("601988", ACCT_TYPE_STOCK, 100))) << "fifty legs at most";
}

std::string Repeat(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(StrategyDescription, ATextBeyondThreeLinesIsCutToTwoWholeLines)
{
    // At 200 px a line is 186 px: 15.5 Chinese characters of 12 px, so a line takes 16 and ends just past the box.
    const CFont font;
    // At 16 characters a line, 40 take three lines (16 + 16 + 8) and are shown whole. 60 would
    // take four, so two full lines, 32 characters, remain.
    const std::string forty = Repeat("策", 40), sixty = Repeat("策", 60);
    EXPECT_EQ(ShortenDescription(forty, font, 200).shown, forty);
    EXPECT_FALSE(ShortenDescription(forty, font, 200).shortened);

    const DescriptionText cut = ShortenDescription(sixty, font, 200);
    EXPECT_TRUE(cut.shortened);
    EXPECT_EQ(cut.shown, Repeat("策", 32));

    // One letter in front shifts every character by a byte: no character may be split.
    const DescriptionText shifted = ShortenDescription("a" + sixty, font, 200);
    // The letter takes the place of one Chinese character, so 31 whole ones follow it. A cut at a
    // fixed number of bytes would end inside one.
    EXPECT_EQ(shifted.shown, "a" + Repeat("策", 31));
    EXPECT_EQ(ShortenDescription("", font, 200).shown, "");
}

class DescriptionBox : public test::UiTest {};

TEST_F(DescriptionBox, OnlyAShortenedNoteShowsWholeAsATip)
{
    CVQMyWndDrawText box;
    ASSERT_TRUE(box.Create(&Host(), {0, 0, 200, 57}));
    const std::string note = Repeat("策", 60);
    box.SetShowText(note);
    // The box must have been drawn before its texts are looked up and the pointer is moved over
    // it.
    Pump();
    EXPECT_FALSE(Shows(box, note)) << "the box shows two lines' worth";
    MoveMouse(box, {20, 20});
    // The tip appears after a delay, which the stepped timers run through without real waiting.
    StepTimers(600);
    ASSERT_TRUE(ToolTip());
    EXPECT_TRUE(Shows(*ToolTip(), Repeat("策", 34))) << "the tip has it all, on lines of its own width";

    box.SetShowText("平价套利");
    // The pointer first goes out to the host, so that the next move enters the box anew and a tip
    // would get its chance to appear.
    MoveMouse(Host(), {400, 400});
    MoveMouse(box, {120, 20});
    StepTimers(600);
    EXPECT_TRUE(Shows(box, "平价套利"));
    EXPECT_FALSE(ToolTip()) << "a note that fits has no tip";
}

TEST(PositionList, ProgressTextsAndColoursFollowTheState)
{
    OPSTRATEGYTLHEAD head;
    head.state = TL_STATE_OPENING;
    head.legsOrdered = 2;
    head.openDoneLegs = 1;
    // Progress is the finished legs over the ordered ones: 1 of 2 is 50.00%, and 1 of 4 is 25.00%
    // when closing. A COLORREF holds blue, green and red from the high byte down, so 0x0000FF is
    // red and 0xFF0000 is blue.
    EXPECT_EQ(PositionStateCell(head), (std::pair<std::string, COLORREF>{"正在开仓(50.00%)", 0x0000FF}));
    // With no leg ordered there is nothing to divide by, and a plain 0% is written although one
    // leg counts as done.
    head.legsOrdered = 0;
    EXPECT_EQ(PositionStateCell(head).first, "正在开仓(0%)");
    head.state = TL_STATE_CLOSING;
    head.legsOrdered = 4;
    head.closeDoneLegs = 1;
    EXPECT_EQ(PositionStateCell(head), (std::pair<std::string, COLORREF>{"正在平仓(25.00%)", 0xFF0000}));
    head.state = TL_STATE_CLOSED;
    EXPECT_EQ(PositionStateCell(head).first, "平仓完成");
    // Read back and not yet matched against the accounts: no progress is known.
    head.state = TL_STATE_OPENING;
    // The flag goes before the state and the counts: they are still set, but neither a percentage
    // nor a phase colour is shown.
    head.ordersUnread = 1;
    EXPECT_EQ(PositionStateCell(head), (std::pair<std::string, COLORREF>{"状态未知", 0}));
}

TEST(PositionStatus, UnfinishedLegsFollowThePhase)
{
    OPENPOSPARAM leg;
    // Opening looks at what is still to be opened and closing at what is still held. The same leg,
    // with nothing to open and 4 held, is therefore finished in one phase and unfinished in the
    // other.
    leg.toOpenQty = 0;
    leg.heldQty = 4;
    EXPECT_FALSE(IsUnfinishedLeg(leg, TL_STATE_OPENING));
    EXPECT_TRUE(IsUnfinishedLeg(leg, TL_STATE_CLOSING));

    OPSTRATEGYTLHEAD head;
    head.legsOrdered = 3;
    head.openDoneLegs = 1;
    head.closeDoneLegs = 2;
    // The pair is the legs ordered and those still to be done in the phase. Before closing that is
    // 3 - 1 = 2 by the opened legs; while closing it is 3 - 2 = 1 by the closed legs.
    EXPECT_EQ(LegCounts(head), (std::pair{3, 2}));
    head.state = TL_STATE_CLOSING;
    EXPECT_EQ(LegCounts(head), (std::pair{3, 1}));
}

TEST(OrderDetail, BuysAndSellsIncludeTheCreditKinds)
{
    // The case of the letter matters: the credit kinds are lower case. A letter that is neither a
    // buy nor a sell falls under Other, so an order of an unlisted kind is not taken for one of
    // the two.
    struct Case {
        char side;
        OrderFilter expected;
    } cases[] = {{'B', OrderFilter::Buy},  {'o', OrderFilter::Buy},  {'q', OrderFilter::Buy},
                 {'S', OrderFilter::Sell}, {'p', OrderFilter::Sell}, {'t', OrderFilter::Other}};
    for (const Case& c : cases) {
        TLCANCELINFO order;
        order.side = c.side;
        EXPECT_EQ(FilterOf(order), c.expected) << c.side;
    }
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
