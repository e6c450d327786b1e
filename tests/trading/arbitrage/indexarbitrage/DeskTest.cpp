// The desk's own rules: the legs that "期现委托" makes, its figures, the entries that the position panel hands to the
// cancel service, the number and code boxes, the texts of the order lists, and the keys of its chart.

#include "TestDesk.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "support/ui/UiTest.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/desk/ArbLists.h"
#include "trading/arbitrage/indexarbitrage/desk/EditBoxes.h"
#include "trading/arbitrage/indexarbitrage/desk/PanelOrders.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"
#include "trading/arbitrage/indexarbitrage/desk/ReplaceWindow.h"
#include "trading/arbitrage/indexarbitrage/desk/TradeLegs.h"
#include "trading/core/api/RecordTimes.h"

#include <gtest/gtest.h>

namespace tt::trading::indexarbitrage {
namespace {

// A basket row as the leg maker reads it. The sign of the target sets the side, a negative one
// being a sale, and the sample quantity is made equal to the target, so a test that needs the two
// to differ must set one itself.
COMBSTOCK BasketRow(std::string_view code, int accountType, int target, int order)
{
    COMBSTOCK row;
    row.code = code;
    row.market = accountType == LEG_FUTURES ? "CF" : "SH";
    row.accountType = accountType;
    row.targetQty = target;
    row.sampleQty = target;
    row.orderQty = order;
    row.tradeSide = target < 0 ? 'S' : 'B';
    return row;
}

// A leg of a held position, in the opening state. Quantities are signed: a sold contract has
// negative sample, opened and left figures. Futures get the open flag 'K' and other legs no flag,
// so a test of a financed or closed leg changes kind or state afterwards.
ARBDETAIL PositionRow(std::string_view code, int accountType, int sample, int opened, int left)
{
    ARBDETAIL row;
    row.code = code;
    row.accountType = accountType;
    row.sampleQty = sample;
    row.openedQty = opened;
    row.leftQty = left;
    row.state = LEG_OPENING;
    row.side = sample < 0 ? 'S' : 'B';
    row.kind = accountType == LEG_FUTURES ? 'K' : 0;
    return row;
}

TEST(TradeLegs, OpeningPutsTheFuturesFirstAndRoundsOnlyStocksToLots)
{
    // The contract stands second among the rows, so finding it at legs[0] shows that it was moved
    // to the front. The row of 600519 has a target of 0 and must drop out, which leaves three legs
    // of four rows.
    const COMBSTOCK rows[] = {BasketRow("600000", LEG_STOCK, 150, 150), BasketRow("IF2603", LEG_FUTURES, -3, -3),
                              BasketRow("600036", LEG_STOCK, 200, 200), BasketRow("600519", LEG_STOCK, 0, 0)};
    FUTROW index;
    index.code = "000300";
    const auto legs = MakeOpenLegs(rows, ARB_FORWARD, index);
    ASSERT_EQ(legs.size(), 3u) << "a row without a target makes no leg";
    EXPECT_EQ(legs[0].code.view(), "IF2603");
    // The row carried -3: the side holds the direction, and the leg's order quantity is unsigned.
    EXPECT_EQ(+legs[0].orderQty, 3) << "futures lots are never rounded";
    EXPECT_EQ(+legs[0].fullQty, 3);
    EXPECT_EQ(legs[0].indexRow.code.view(), "000300");
    EXPECT_EQ(+legs[1].orderQty, 200) << "150 shares go as two lots";
    EXPECT_EQ(+legs[2].orderQty, 200);
    for (const ARBLEG& leg : legs)
        EXPECT_EQ(+leg.sendFlag, 1);
}

TEST(TradeLegs, ReorderTakesWhatIsNotOpenedAndCloseReversesEachSide)
{
    // What a re-order has left is sample less opened: -2 - (-2) = 0 for the contract, 500 - 350 =
    // 150 for the credit leg and 300 - 300 = 0 for the last. One leg remains of the three.
    ARBDETAIL futures = PositionRow("IF2603", LEG_FUTURES, -2, -2, -2);
    ARBDETAIL credit = PositionRow("600000", LEG_CREDIT, 500, 350, 350);
    credit.kind = '0';
    ARBDETAIL closed = PositionRow("600036", LEG_STOCK, 300, 300, 0);
    closed.state = LEG_CLOSED;
    const ARBDETAIL rows[] = {futures, credit, closed};

    const auto reorder = MakeReorderLegs(rows, {});
    ASSERT_EQ(reorder.size(), 1u) << "the futures and the third stock are fully opened";
    // The target keeps the exact 150 shares that are missing, while the order quantity is rounded
    // up to two lots of 100.
    EXPECT_EQ(+reorder[0].targetQty, 150);
    EXPECT_EQ(+reorder[0].orderQty, 200);

    // Closing works from the quantity left, not from the sample. The sold contract is bought back
    // with the close flag 'P', its -2 becoming an order for 2; the 350 financed shares are sold,
    // rounded up to 400.
    const auto close = MakeCloseLegs(rows, {});
    ASSERT_EQ(close.size(), 2u) << "a closed row has nothing left";
    EXPECT_EQ(close[0].side, 'B');
    EXPECT_EQ(close[0].kind, 'P');
    EXPECT_EQ(+close[0].orderQty, 2);
    EXPECT_EQ(close[1].side, 'S');
    EXPECT_EQ(close[1].kind, '1') << "a financed buy is closed by a sale that repays";
    EXPECT_EQ(+close[1].orderQty, 400);
}

TEST(TradeLegs, FiguresCoverTheCheckedLinesUntilTheWaveRuns)
{
    // The contract's last price of 4000 is set apart from the index at 3990, so that each figure
    // below shows which of the two it is worked out from.
    ARBLEG futures;
    futures.accountType = LEG_FUTURES;
    futures.targetQty = -1;
    futures.orderQty = 1;
    futures.last = 4000;
    ARBLEG stock;
    stock.accountType = LEG_STOCK;
    stock.targetQty = 1000;
    stock.orderQty = 1000;
    stock.last = 10;
    stock.referencePrice = 10;
    const std::vector<ARBLEG> legs{futures, stock};
    const FigureInputs inputs{.mode = WAVE_OPEN, .indexPrice = 3990, .multiplier = 300};

    // The flags run parallel to the legs: the contract is unchecked, the stock checked. The stock
    // amount is 1000 * 10 = 10000, and with no hedge counted the exposure is the whole of it,
    // 10000 / 10000 = 1.
    const WaveFigures onlyStock = ComputeFigures(legs, {false, true}, inputs);
    EXPECT_EQ(onlyStock.futLines, 0);
    EXPECT_EQ(onlyStock.stockLines, 1);
    EXPECT_DOUBLE_EQ(onlyStock.stockAmount, 10000);
    EXPECT_DOUBLE_EQ(onlyStock.plannedExposure, 10000) << "a hedge that is not sent hedges nothing";
    EXPECT_DOUBLE_EQ(onlyStock.exposure, 1);
    // With the contract alone the exposure is one lot short at the index price, -300 * 3990 =
    // -1197000, and not at the contract's own 4000.
    EXPECT_DOUBLE_EQ(ComputeFigures(legs, {true, false}, inputs).plannedExposure, -300 * 3990);

    // The futures amount uses the contract's price, 300 * 4000 = 1200000, but its exposure uses
    // the index. The basis is 4000 - 3990 = 10, and the exposure ratio is taken against the stock
    // amount: (10000 - 1197000) / 10000 = -118.7.
    const WaveFigures both = ComputeFigures(legs, {true, true}, inputs);
    EXPECT_DOUBLE_EQ(both.futAmount, 300 * 4000);
    EXPECT_DOUBLE_EQ(both.indexBasis, 10);
    EXPECT_DOUBLE_EQ(both.exposure, (10000 - 300 * 3990) / 10000.0);

    // Once the wave runs, the check flags no longer choose the lines; the send flag of each leg
    // does. Hence both checks can be false below and the contract is still counted.
    FigureInputs running = inputs;
    running.running = true;
    std::vector<ARBLEG> sent = legs;
    for (ARBLEG& leg : sent)
        leg.sendFlag = 1;
    EXPECT_EQ(ComputeFigures(sent, {false, false}, running).futLines, 1) << "a running wave covers all it sent";
    // The contract was unticked: the wave sent the stocks alone, and the contract is neither a line nor unfinished.
    sent[0].sendFlag = 0;
    // The stock is filled in full, 1000 of 1000, and is the one finished line. Were the unsent
    // contract still counted, it would show up as unfinished, since it has no fill.
    sent[1].filledQty = 1000;
    sent[1].avgFillPrice = 10;
    const WaveFigures stocksAlone = ComputeFigures(sent, {}, running);
    EXPECT_EQ(stocksAlone.futLines, 0);
    EXPECT_DOUBLE_EQ(stocksAlone.futAmount, 0);
    EXPECT_EQ(stocksAlone.unfinished, 0);
    EXPECT_EQ(stocksAlone.finished, 1);
}

TEST(TradeLegs, ARunningWaveSaysWhatIsSoOfItsPositionAndCountsItsLines)
{
    ARBHEAD unfinished;
    unfinished.statusText = "开仓未完成(50.0%)";
    // This text stands in for the status kept with the position. The last case shows it taking the
    // place of the wave's own progress, which is at 100 there.
    const struct {
        int mode;
        WaveFigures figures;
        const ARBHEAD* position;
        bool underWay;
        std::string_view text;
    } cases[] = {
        {WAVE_OPEN,
         {.futLines = 1, .stockLines = 50, .progress = 97.94, .finished = 50, .unfinished = 1},
         nullptr,
         true,
         "正在开仓(97.9%) 未完成：1 可撤：2 已完成：50"},
        {WAVE_OPEN,
         {.futLines = 1, .stockLines = 50, .progress = 100, .finished = 51},
         nullptr,
         false,
         "开仓OK 未完成：0 可撤：2 已完成：51"},
        {WAVE_OPEN,
         {.futLines = 1, .stockLines = 50, .progress = 99.96, .finished = 50},
         nullptr,
         false,
         "开仓未完成(99.9%) 未完成：0 可撤：2 已完成：50"},
        {WAVE_CLOSE,
         {.futLines = 1, .stockLines = 2, .progress = 45.56, .finished = 1, .unfinished = 2},
         nullptr,
         true,
         "正在平仓(45.6%) 未完成：2 可撤：2 已完成：1"},
        // The wave sent the contract alone and it filled: the position, whose stocks never went, is not opened.
        {WAVE_OPEN,
         {.futLines = 1, .progress = 100, .finished = 1},
         &unfinished,
         false,
         "开仓未完成(50.0%) 未完成：0 可撤：2 已完成：1"},
    };
    // The progress is shown to one decimal, 97.94 as 97.9 and 45.56 as 45.6, but 99.96 is held at
    // 99.9 because 100.0 would read as finished. The closing 2 is the count printed after "可撤",
    // and the other two counts come from the figures.
    for (const auto& [mode, figures, position, underWay, text] : cases)
        EXPECT_EQ(WaveStatusText(figures, mode, position, underWay, 2), text) << text;
}

TEST(TradeLegs, ARunningOpenShowsItsFillsAgainstThePositionsIndexAsTheListDoes)
{
    // The fill price differs from the last price so that the basis shows its source: 3999.61 -
    // 3990 = 9.61 from the fill, where the last price would give 10.
    ARBLEG futures;
    futures.accountType = LEG_FUTURES;
    futures.targetQty = futures.filledQty = -1;
    futures.orderQty = 1;
    futures.last = 4000;
    futures.avgFillPrice = 3999.61;
    futures.sendFlag = 1;
    ARBLEG stock;
    stock.accountType = LEG_STOCK;
    stock.sendFlag = 1;
    // All 100000 shares are filled at 12, worth 1200000. Less the contract at the open index, 300
    // * 3990 = 1197000, the filled exposure is 3000.
    stock.targetQty = stock.filledQty = stock.orderQty = 100000;
    stock.last = stock.avgFillPrice = 12;
    std::vector<ARBLEG> legs{futures, stock};
    std::optional<ARBHEAD> created{ARBHEAD{}};
    created->openIndex = 3990;
    FigureInputs inputs{.mode = WAVE_OPEN, .running = true, .indexPrice = 3990, .multiplier = 300};
    // FiguresHead gives back a pointer to the head inside the optional, as the comparison with
    // &*created further down shows, so created has to outlive the inputs that hold it.
    inputs.head = FiguresHead(WAVE_OPEN, true, created);
    const WaveFigures filled = ComputeFigures(legs, {}, inputs);
    ASSERT_TRUE(filled.bookBasis);
    EXPECT_NEAR(*filled.bookBasis, 9.61, 1e-9) << "as the list of positions shows it";
    EXPECT_DOUBLE_EQ(filled.filledExposure, 1'200'000 - 300 * 3990.0) << "the contract at the open index, as the list";
    // The book basis is optional: without a futures fill it is absent, not 0, since 0 would be a
    // real basis.
    legs[0].filledQty = 0;
    EXPECT_FALSE(ComputeFigures(legs, {}, inputs).bookBasis) << "no contract opened, no basis";
    // An open wave takes the head once it is running, while a close wave takes it before it
    // starts, because the selected position is the one it closes. With no head at all the answer
    // is null, even for a running wave.
    EXPECT_FALSE(FiguresHead(WAVE_OPEN, false, created)) << "before the wave, the selected one is another position";
    EXPECT_EQ(FiguresHead(WAVE_CLOSE, false, created), &*created);
    EXPECT_FALSE(FiguresHead(WAVE_REORDER, true, std::nullopt));
}

TEST(TradeLegs, CloseRatios)
{
    // The first three pairs follow index plus one, but index 5 gives 10 and not 6, so the divisor
    // can't be worked out from the index by adding one throughout.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {4, 5}, {5, 10}};
    for (const auto& [index, divisor] : cases)
        EXPECT_EQ(CloseRatioDivisor(index), divisor) << index;
}

TEST(NumberEdit, RefusesWhatWouldNotBeANumber)
{
    struct Case {
        std::string_view text;
        int decimals;
        bool accepted;
    };
    // The 20 passed below is the greatest length: the text of 20 digits is taken and the one of 21
    // is refused. A single leading sign is allowed, a point needs a digit before it, and the
    // decimals typed may not exceed the count given.
    const Case cases[] = {
        {"1.234", 3, true},
        {"1.2345", 3, false},
        {"1.23", 2, true},
        {"1.2.3", 3, false},
        {"--1", 2, false},
        {"-1", 2, true},
        {".5", 2, false},
        {"1.", 0, true},  // a cell of whole numbers keeps a fraction as typed, for its reader to refuse
        {"12a", 2, false},
        {"+1", 2, true},
        {"12345678901234567890", 2, true},
        {"123456789012345678901", 2, false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(IsAcceptedNumberText(entry.text, 20, entry.decimals), entry.accepted) << entry.text;
}

// A row of the working orders. The flag tells the rows apart: 'K' marks a futures opening, '0' a
// financed trade and 0 a plain stock order. The contract number stays empty until a test sets it.
ARBTRADEROW WorkingRow(std::string_view code, char side, char flag, int quantity, int dealt = 0)
{
    ARBTRADEROW row;
    row.code = code;
    row.side = side;
    row.flag = flag;
    row.orderQty = quantity;
    row.dealQty = dealt;
    return row;
}

// A leg as the snapshot holds it. Every leg made here shares one batch number, which the chase
// test expects to find again as the order group of the entry sent.
ARBLEG PositionLeg(std::string_view code, int accountType)
{
    ARBLEG leg;
    leg.code = code;
    leg.market = accountType == LEG_FUTURES ? "CF" : "SH";
    leg.accountType = accountType;
    leg.batchNo = "00D0001A0B1";
    return leg;
}

TEST(PanelOrders, CountsTheSidesOfTheCheckedRowsOrOfTheCursor)
{
    const ARBLEG legs[] = {PositionLeg("IF2603", LEG_FUTURES), PositionLeg("600000", LEG_STOCK)};
    const ARBTRADEROW futures = WorkingRow("IF2603", 'S', 'K', 1), stock = WorkingRow("600000", 'B', 0, 100);
    // The stock row is listed twice on purpose: rows are counted, not distinct codes, so the
    // result is one futures row and two stock rows. With no row checked, the cursor's row is
    // counted instead.
    const ARBTRADEROW checked[] = {futures, stock, stock};
    const ChaseCounts both = CountChaseSides(checked, nullptr, legs);
    EXPECT_EQ(both.futures, 1);
    EXPECT_EQ(both.stocks, 2);
    const ChaseCounts cursor = CountChaseSides({}, &futures, legs);
    EXPECT_EQ(cursor.futures, 1) << "an open or close flag marks a futures row";
    EXPECT_EQ(cursor.stocks, 0);
}

TEST(PanelOrders, ChasesWhatIsLeftInWholeLotsWhenOpening)
{
    ArbSnapshot order;
    order.legs = {PositionLeg("IF2603", LEG_FUTURES), PositionLeg("600000", LEG_STOCK),
                  PositionLeg("600036", LEG_STOCK)};
    // Prices are whole numbers in ten-thousandths, so this is 3456.7. That lies off the contract's
    // 0.2 grid, between 3456.6 and 3456.8, and the entry below is expected at 3456.8.
    order.legs[0].orderPrice = 34567000;
    // The details match the legs by code: the contract has opened nothing of 1, 600000 has opened
    // 350 of 500, and 600036 all of its 300. These three states decide which rows opening and
    // closing take from the same ticks.
    order.details = {PositionRow("IF2603", LEG_FUTURES, -1, 0, 0), PositionRow("600000", LEG_STOCK, 500, 350, 350),
                     PositionRow("600036", LEG_STOCK, 300, 300, 300)};
    const ARBTRADEROW checked[] = {WorkingRow("IF2603", 'S', 'K', 1), WorkingRow("600000", 'B', 0, 150),
                                   WorkingRow("600036", 'B', 0, 100)};
    // The first number is the futures link and the second the stock link. They differ so that an
    // entry sent through the wrong account would show below.
    const WaveLinks accounts{7, 8, LEG_STOCK};
    const ChasePrices prices = ChasePricesOf(PanelChasePreset(WAVE_SIDE_OPEN));

    // 600000 still lacks 500 - 350 = 150 shares, chased as 200. 600036 lacks 300 - 300 = 0, so its
    // row yields no entry although it is ticked and its order shows 100.
    const ChaseBatch opening =
        CollectChaseEntries(LiveQuotes(), checked, order, WAVE_SIDE_OPEN, accounts, prices, true);
    ASSERT_EQ(opening.futures.size(), 1u);
    ASSERT_EQ(opening.stocks.size(), 1u) << "a fully opened leg is not chased while opening";
    EXPECT_EQ(opening.stocks[0].nFixQty, 200) << "150 shares are chased as two lots";
    EXPECT_EQ(opening.stocks[0].nLinkId, 8);
    EXPECT_EQ(opening.futures[0].nAcctType, LEG_FUTURES);
    EXPECT_EQ(opening.futures[0].nLinkId, 7);
    EXPECT_EQ(std::get<tagAns_Fun1120>(opening.futures[0].szOrderRow).szOrderGroup.view(), "00D0001A0B1");
    EXPECT_EQ(std::get<tagAns_Fun1120>(opening.futures[0].szOrderRow).nOrderPrice, 34568000)
        << "3456.7 on the 0.2 grid";

    // The same ticks on the closing side turn the choice round: what counts is what has been
    // opened. 600036 comes back in, the contract drops out, and 150 stays 150 without rounding.
    const ChaseBatch closing =
        CollectChaseEntries(LiveQuotes(), checked, order, WAVE_SIDE_CLOSE, accounts, prices, true);
    ASSERT_EQ(closing.stocks.size(), 2u) << "the opened leg can still be closed";
    EXPECT_EQ(closing.stocks[0].nFixQty, 150) << "closing sells what there is";
    EXPECT_TRUE(closing.futures.empty()) << "the futures leg has opened nothing to close";

    // Here the quantity comes from the row itself, 150 ordered less 50 dealt = 100, and not from
    // the 150 that the position lacks.
    const ChaseBatch cursor =
        CollectCursorChase(WorkingRow("600000", 'B', 0, 150, 50), order, WAVE_SIDE_OPEN, accounts, prices);
    ASSERT_EQ(cursor.stocks.size(), 1u);
    EXPECT_EQ(cursor.stocks[0].nFixQty, 100) << "the cursor's row alone goes for what it has not filled";
}

// Two orders of one code work, an earlier wave's and a later one's: a ticked row cancels, or chases, its own order.
TEST(PanelOrders, ATickedRowTakesItsOwnOrderNotTheFirstOfItsCode)
{
    ArbSnapshot order;
    order.legs = {PositionLeg("IF2603", LEG_FUTURES), PositionLeg("600000", LEG_STOCK)};
    // Both legs still lack something, 1 contract and 1000 shares. A complete leg would be left out
    // of the opening chase, and the test could not tell which order was taken.
    order.details = {PositionRow("IF2603", LEG_FUTURES, -2, -1, 1), PositionRow("600000", LEG_STOCK, 1000, 0, 0)};
    // The orders are stored with the wanted one second. A search by code alone would stop at S1,
    // or at F1 for the futures below, and the expectations would fail.
    for (const char* contract : {"S1", "S2"}) {
        tagAns_Fun1025& stock = order.stockCancelRows.emplace_back();
        stock.szCode = "600000";
        stock.szContractNo = contract;
        stock.nOrderQty = 500;
    }
    for (const char* contract : {"F1", "F2"}) {
        tagAns_Fun1120& futures = order.futCancelRows.emplace_back();
        futures.szCode = "IF2603";
        futures.szContractNo = contract;
        futures.nOrderQty = 1;
    }
    ARBTRADEROW stock = WorkingRow("600000", 'B', 0, 500), futures = WorkingRow("IF2603", 'S', 'K', 1);
    // The contract number is what ties a ticked row to one order; the code, side and quantity fit
    // both orders of the code equally well.
    stock.contractNo = "S2";
    futures.contractNo = "F2";
    const ARBTRADEROW ticked[] = {futures, stock};
    const WaveLinks accounts{7, 8, LEG_STOCK};

    const CancelBatch cancels = CollectCancelEntries(ticked, order, accounts);
    ASSERT_EQ(cancels.futures.size(), 1u);
    ASSERT_EQ(cancels.stocks.size(), 1u);
    EXPECT_EQ(std::get<tagAns_Fun1120>(cancels.futures[0].szOrderRow).szContractNo.view(), "F2");
    EXPECT_EQ(std::get<tagAns_Fun1025>(cancels.stocks[0].szOrderRow).szContractNo.view(), "S2");

    const ChasePrices prices = ChasePricesOf(PanelChasePreset(WAVE_SIDE_OPEN));
    // Chasing must pick the order by the same rule as cancelling, because each chase entry carries
    // the row of the order it replaces.
    const ChaseBatch chase = CollectChaseEntries(LiveQuotes(), ticked, order, WAVE_SIDE_OPEN, accounts, prices, false);
    ASSERT_EQ(chase.futures.size(), 1u);
    ASSERT_EQ(chase.stocks.size(), 1u);
    EXPECT_EQ(std::get<tagAns_Fun1120>(chase.futures[0].szOrderRow).szContractNo.view(), "F2");
    EXPECT_EQ(std::get<tagAns_Fun1025>(chase.stocks[0].szOrderRow).szContractNo.view(), "S2");
}

TEST(ArbLists, SideAndFlagTexts)
{
    // In a working row the financed buy is side 'B' with flag '0'; in an order row it is the side
    // letter 'o' alone. The two lists therefore need their own text functions, and one can't read
    // the rows of the other.
    EXPECT_EQ(WorkingSideText(WorkingRow("600000", 'B', '0', 100)), "融资买入");
    EXPECT_EQ(WorkingSideText(WorkingRow("600000", 'S', 0, 100)), "卖出");
    EXPECT_EQ(OrderSideText(WorkingRow("600000", 'o', 0, 100)), "融资买入");
    EXPECT_EQ(OrderSideText(WorkingRow("600000", 'x', 0, 100)), "");
    EXPECT_EQ(SideColor('o'), TradeColor::Red);
    EXPECT_EQ(SideColor('p'), TradeColor::Blue);
    EXPECT_EQ(OpenCloseText('P'), "平仓");
    // An unknown flag gives a single space, whereas an unknown side above gives an empty text.
    EXPECT_EQ(OpenCloseText('Z'), " ");
    // Times are whole numbers without a leading zero, so 93005 has to be padded to 09:30:05. A
    // date of 0 means there is none, and the time is then dropped as well.
    EXPECT_EQ(DateTimeText(20260302, 93005), "2026-03-02 09:30:05");
    EXPECT_EQ(DateTimeText(0, 93005), "");
}

class ReplacementCodes : public test::UiTest {};

TEST_F(ReplacementCodes, ACodePickedFromTheSuggestionsIsTaken)
{
    // The suggestions keep Enter to themselves and tell the box's owner of the pick; the list must hear of it.
    CCodeEdit edit;
    edit.Create("", &Host(), 1001, {0, 0, 80, 20});
    int entered = 0;
    edit.onEntered = [&] { ++entered; };
    edit.ShowAt({0, 0, 80, 20}, "600000");
    Pump();
    // Sending the message directly stands in for a pick from the suggestions. SendMessage returns
    // after the box has handled it, so the count can be checked at once without pumping.
    edit.SendMessage(WM_VQPROCESSOR, charts::CODE_EDIT_TAKEN, 0);
    EXPECT_EQ(entered, 1);
    ASSERT_TRUE(edit.GetCodeRecord());
    EXPECT_EQ(edit.GetCodeRecord()->code.view(), "600000");
    EXPECT_FALSE(edit.IsWindowVisible());

    // Fewer than six characters choose nothing, and are still reported.
    edit.ShowAt({0, 0, 80, 20}, "6000");
    // The callback runs again, raising the count to 2, but the record of 600000 from the first
    // pick must not linger: a listener has to check the record before using it.
    edit.SendMessage(WM_VQPROCESSOR, charts::CODE_EDIT_TAKEN, 0);
    EXPECT_EQ(entered, 2);
    EXPECT_FALSE(edit.GetCodeRecord());
}

class ReplacementCandidates : public test::UiTest {
protected:
    // A stock leg of 100 shares. The change text is what sets the legs apart, since it holds
    // either a percentage or the words for a halt or a price limit, from which the candidates are
    // chosen.
    static ARBLEG StockLeg(std::string_view code, std::string_view change)
    {
        ARBLEG leg;
        leg.code = code;
        leg.market = "SH";
        leg.accountType = LEG_STOCK;
        leg.targetQty = 100;
        leg.changeText = change;
        return leg;
    }

    static std::vector<std::string> Codes(std::span<const auto> rows)
    {
        std::vector<std::string> codes;
        for (const auto& row : rows)
            codes.push_back(row.code.str());
        return codes;
    }

    /// Turns "替代方式" to "分配给其余品种" by a key, as the user does in the closed list.
    void ShareAmongTheOthers(const CWnd& window)
    {
        // The first combo box among the window's direct children is taken to be the choice, and
        // one Down key moves it to the next entry. Another combo box placed before it, or a new
        // order of the entries, would break this step.
        for (CWnd* child : window.GetChildren())
            if (auto* combo = dynamic_cast<CComboBox*>(child)) {
                combo->SetFocus();
                Press(VK_DOWN);
                return;
            }
        ADD_FAILURE() << "no choice of the way to replace";
    }

    TestDesk desk;
};

TEST_F(ReplacementCandidates, TheCheckedStatesChooseTheCandidatesAndTheOtherStocksTakeTheirShare)
{
    ARBLEG futures;
    futures.code = "IF2603";
    futures.market = "CF";
    futures.accountType = LEG_FUTURES;
    // One leg for each state, an ordinary stock and a contract, so that every check box and every
    // exclusion below has a leg to act on.
    const std::vector<ARBLEG> legs{futures, StockLeg("600001", "停牌"), StockLeg("600002", "涨停"),
                                   StockLeg("600003", "跌停"), StockLeg("600004", "1.00")};
    // The legs are set before Init, and the origin before the window is made, so both are in place
    // when the window first lists its candidates.
    desk.Build().SetLegs(legs);
    CReplaceStopStockMgr& replacement = desk.Replacement();
    ASSERT_TRUE(replacement.Init());
    replacement.SetOrigin(CReplaceStopStockMgr::ORIGIN_NEW_ORDER);

    CVQWnd_ReplaceStopStock window(desk.Services());
    ASSERT_TRUE(window.Create(&Host(), {0, 0, 960, 470}));
    Pump();
    // Only "停牌" is checked at first.
    ASSERT_EQ(Codes(replacement.GetStopStocks()), std::vector<std::string>{"600001"});
    // This reference is read before the next click, which changes the list; afterwards the rows
    // are fetched anew.
    const ARBSTOPSTOCK& halted = replacement.GetStopStocks()[0];
    EXPECT_EQ(halted.state, orderpricing::LIMIT_STATE_HALTED);
    EXPECT_EQ(halted.statusText.view(), "停牌");
    EXPECT_EQ(halted.market.view(), "SH");

    // The click adds the limit-down stock to the halted one already listed; the check boxes work
    // together and do not replace each other.
    ClickText(window, "跌停");
    EXPECT_EQ(Codes(replacement.GetStopStocks()), (std::vector<std::string>{"600001", "600003"}));
    EXPECT_EQ(replacement.GetStopStocks()[1].state, orderpricing::LIMIT_STATE_DOWN);

    // Shared among the other stocks: neither the futures contract nor a candidate takes a share.
    ShareAmongTheOthers(window);
    // 600002 is at its upper limit, but that state is not checked, so it counts as one of the
    // other stocks and takes a share like 600004.
    EXPECT_EQ(Codes(replacement.GetRepStocks()), (std::vector<std::string>{"600002", "600004"}));
}

class MarketChart : public test::UiTest {};

TEST_F(MarketChart, OffersNoKeysForNewsOrLinks)
{
    CVQWnd_FSZS chart{LiveQuotes()};
    chart.Create("分时图", &Host(), 1, {0, 0, 400, 300});
    Pump();
    const std::vector<KeyDescription> keys = chart.GetKeyDescriptions();
    // Without this check an empty list of keys would satisfy the counts of 0 below and prove
    // nothing.
    ASSERT_FALSE(keys.empty()) << "the chart's own keys stay";
    for (const UINT command : {chartkernel::ChartCmd::BrowseInfo, chartkernel::ChartCmd::InfoLink})
        EXPECT_EQ(std::ranges::count(keys, command, &KeyDescription::command), 0) << command;
}

}  // namespace
}  // namespace tt::trading::indexarbitrage
