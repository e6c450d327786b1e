// Fill matching over answer rows that the tests write: the order items of the legs, the position rows, and what
// repeated passes, cancellations and restarts do to them.

#include "TestDesk.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "support/trading/DayOrders.h"
#include "support/trading/LoggedTexts.h"
#include "trading/arbitrage/indexarbitrage/HeadTotals.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/core/api/DayOrders.h"

#include <gtest/gtest.h>

#include <limits>

namespace tt::trading::indexarbitrage {
namespace {

constexpr int kToday = 20260302;
constexpr std::string_view kWave = "00D0001A0B1";

ARBLEG Leg(std::string_view code, int accountType, int target, std::string_view batch = kWave)
{
    ARBLEG leg;
    leg.code = code;
    leg.market = accountType == LEG_FUTURES ? "CF" : "SH";
    leg.accountType = accountType;
    leg.targetQty = target;
    leg.fullQty = target < 0 ? -target : target;
    leg.orderQty = leg.fullQty;
    leg.side = target < 0 ? SIDE_SELL : SIDE_BUY;
    leg.kind = accountType == LEG_FUTURES ? OFFSET_OPEN : 0;
    leg.sendFlag = 1;
    leg.state = LEG_OPENING;
    leg.batchNo = batch;
    leg.indexRow.multiplier = 300;
    return leg;
}

struExchangeOrderInfo Report(std::string_view code, std::string_view contract, int quantity,
                             std::string_view batch = kWave, std::string_view result = TRADE_RESULT_OK)
{
    return {.nFunction = static_cast<int>(code.starts_with("IF") ? FUN_FUT_ORDER : FUN_STOCK_ORDER),
            .nDate = kToday,
            .nTime = 100000,
            .szResult = result,
            .szCode = code,
            .nOrderQty = quantity,
            .nOrderPrice = 100000,
            .szOrderGroup = batch,
            .szContractNo = contract,
            .cMarket = code.starts_with("IF") ? std::uint8_t{TRADE_MARKET_FUTURES} : std::uint8_t{TRADE_MARKET_SH}};
}

tagAns_Fun1027 StockDeal(std::string_view code, std::string_view contract, int quantity,
                         char category = CATEGORY_NORMAL, int date = kToday)
{
    tagAns_Fun1027 deal;
    deal.szCode = code;
    deal.szContractNo = contract;
    deal.cBsType = SIDE_BUY;
    deal.cMarket = TRADE_MARKET_SH;
    deal.nDealDate = date;
    deal.nDealPrice = 100000;
    deal.cOrderCategory = category;
    (category == CATEGORY_CANCEL ? deal.nCancelQty : deal.nDealQty) = quantity;
    return deal;
}

tagAns_Fun1121 FuturesDeal(std::string_view code, std::string_view contract, int quantity, char side = SIDE_SELL)
{
    tagAns_Fun1121 deal;
    deal.szCode = code;
    deal.szContractNo = contract;
    deal.cDirection = side;
    deal.cMarket = TRADE_MARKET_FUTURES;
    deal.nDealDate = kToday;
    deal.nDealPrice = 35000000;
    deal.nDealQty = quantity;
    return deal;
}

/// An order of the wave kWave as the account lists it among the day's.
template <class OrderRow>
OrderRow WaveDayOrder(std::string_view code, std::string_view contract, char side, int quantity, int time)
{
    return test::DayOrder<OrderRow>(
        {.code = code,
         .contract = contract,
         .group = kWave,
         .side = side,
         .quantity = quantity,
         .date = kToday,
         .time = time,
         .market = code.starts_with("IF") ? std::uint8_t{TRADE_MARKET_FUTURES} : std::uint8_t{TRADE_MARKET_SH}});
}

/// The order of a position written as `written` stood, read back from its file at 11:00 of the same day, or of `day`.
std::unique_ptr<CArbitragyInfo> ReadBack(TestDesk& desk, const ArbSnapshot& written, int day = kToday)
{
    const PositionFile position{.details = written.details, .legs = written.legs, .items = written.items};
    std::optional<PositionFile> read = ReadPositionFile(MakePositionFile(position));
    EXPECT_TRUE(read);
    return read ? ReadBackOrder(LiveQuotes(), *read, day * 1000000LL + 110000, desk.accounts, desk.settings) : nullptr;
}

/// A running position of one IF leg and one stock, opened in the wave kWave.
class Matching : public ::testing::Test {
protected:
    Matching()
    {
        const ARBLEG legs[] = {Leg("IF2603", LEG_FUTURES, -2), Leg("600000", LEG_STOCK, 1000)};
        order.SetLegs(legs);
        order.BuildDetails(kToday, 100000, true);
        futures.reports = {Report("IF2603", "F1", 2)};
        stock.reports = {Report("600000", "S1", 1000)};
    }

    /// Opened whole, then the futures' close marked and written as it goes, read back as a restart reads it: the
    /// program ended before a pass followed the close.
    std::unique_ptr<CArbitragyInfo> ReadBackAsTheCloseGoes()
    {
        futures.deals = {FuturesDeal("IF2603", "F1", 2)};
        stock.deals = {StockDeal("600000", "S1", 1000)};
        Pass();
        order.SetLegsBatchAndState(kToday, 103000, kWave, WAVE_CLOSE);
        EXPECT_TRUE(order.MarkLegSent("IF2603", STEP_SENT, WAVE_CLOSE, 2));
        return ReadBack(desk, order.Snapshot());
    }

    void Pass(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            order.MatchAll(futures, stock);
    }

    const ARBLEG& LegAt(int index) { return order.GetLegs()[index]; }
    /// The day's order S1 of 600000 as the account lists it once `quantity` of it is cancelled.
    static tagAns_Fun1024 CancelledS1(int quantity)
    {
        tagAns_Fun1024 cancelled;
        cancelled.szCode = "600000";
        cancelled.szContractNo = "S1";
        cancelled.cOrderCategory = CATEGORY_CANCEL;
        cancelled.nCancelQty = quantity;
        return cancelled;
    }

    TestDesk desk;
    CArbitragyInfo order{desk.accounts, desk.settings, LiveQuotes()};
    FuturesAccountRows futures;
    StockAccountRows stock;
};

TEST_F(Matching, AReportSeenInEveryPassMakesOneItem)
{
    order.MarkLegSent("600000", STEP_SENT, WAVE_OPEN, 1000);
    Pass(3);
    ASSERT_EQ(order.GetItems(1).size(), 1u);
    EXPECT_EQ(+LegAt(1).orderStep, STEP_REPORTED);
    EXPECT_EQ(+LegAt(1).sentQty, 1000);
    EXPECT_EQ(order.GetRevision(), 3) << "one for the sending and one for each report";
}

TEST_F(Matching, ARefusalTakesItsQuantityBackAndShowsTheReason)
{
    const auto logged = test::CaptureLogEntries();
    order.MarkLegSent("600000", STEP_SENT, WAVE_OPEN, 1000);
    stock.reports = {Report("600000", "", 1000, kWave, TRADE_RESULT_REFUSED)};
    std::strcpy(stock.reports[0].szErrorText.data(), "资金不足");
    Pass(2);
    EXPECT_EQ(+LegAt(1).orderStep, STEP_REFUSED);
    EXPECT_EQ(+LegAt(1).sentQty, 0);
    EXPECT_EQ(LegAt(1).remark.view(), "资金不足");
    const auto refusal =
        std::ranges::find_if(*logged, [](const test::LoggedEntry& entry) { return entry.text.ends_with("委托失败"); });
    ASSERT_NE(refusal, logged->end());
    EXPECT_EQ(refusal->level, logbook::LOG_LEVEL_ERROR);
}

TEST_F(Matching, RepeatedPassesCountEachDealAndCancellationOnce)
{
    // 600 shares fill, then the rest is cancelled; the passes go on all the while.
    stock.deals = {StockDeal("600000", "S1", 600)};
    Pass(3);
    EXPECT_EQ(+order.GetItems(1)[0].openQty, 400);
    EXPECT_EQ(+order.GetDetails()[1].openedQty, 600);
    stock.deals.push_back(StockDeal("600000", "S1", 400, CATEGORY_CANCEL));
    Pass(3);
    EXPECT_EQ(+order.GetItems(1)[0].openQty, 0);
    EXPECT_EQ(+LegAt(1).sentQty, 600) << "the cancelled 400 are taken off once";
    // Today's orders show the same cancellation; it is not booked a second time.
    stock.orders = {CancelledS1(400)};
    Pass(2);
    EXPECT_EQ(+LegAt(1).sentQty, 600);
    EXPECT_EQ(+order.GetDetails()[1].openedQty, 600);
    EXPECT_EQ(order.GetDeals().size(), 1u);
}

TEST_F(Matching, ACancellationAfterTheOrderFilledIsStillBooked)
{
    // The order filled 900, and only then came the record of the cancelled 100.
    stock.deals = {StockDeal("600000", "S1", 900)};
    Pass();
    stock.deals = {StockDeal("600000", "S1", 900), StockDeal("600000", "S1", 100, CATEGORY_CANCEL)};
    Pass();
    EXPECT_EQ(+LegAt(1).sentQty, 900);
    EXPECT_EQ(+order.GetItems(1)[0].openQty, 0);
}

TEST_F(Matching, ALegFilledInPartsThenCancelledIsFreeWithWhatItFilled)
{
    order.MarkLegSent("IF2603", STEP_SENT, WAVE_OPEN, 2);
    order.MarkLegSent("600000", STEP_SENT, WAVE_OPEN, 1000);
    tagAns_Fun1121 futuresCancel = FuturesDeal("IF2603", "F1", 0);
    futuresCancel.cOrderCategory = CATEGORY_CANCEL;
    futuresCancel.nCancelQty = 1;
    struct Case {
        int leg;
        int filled;  ///< signed as the leg trades
    };
    // Part of each order fills: the rest still works, and the leg follows on it.
    futures.deals = {FuturesDeal("IF2603", "F1", 1)};
    stock.deals = {StockDeal("600000", "S1", 300)};
    Pass(2);
    for (const Case test : {Case{0, -1}, Case{1, 300}}) {
        EXPECT_EQ(+LegAt(test.leg).orderStep, STEP_REPORTED) << test.leg;
        EXPECT_EQ(+LegAt(test.leg).filledQty, test.filled) << test.leg;
    }
    // The rest is cancelled: nothing of the leg works any more, and what it filled stays.
    futures.deals.push_back(futuresCancel);
    stock.deals.push_back(StockDeal("600000", "S1", 700, CATEGORY_CANCEL));
    Pass(2);
    for (const Case test : {Case{0, -1}, Case{1, 300}}) {
        EXPECT_EQ(+LegAt(test.leg).orderStep, STEP_IDLE) << test.leg;
        EXPECT_EQ(+LegAt(test.leg).filledQty, test.filled) << test.leg;
        EXPECT_EQ(+LegAt(test.leg).sentQty, std::abs(test.filled)) << test.leg;
        EXPECT_EQ(+LegAt(test.leg).state, LEG_OPENING) << test.leg << " is not opened whole";
    }
    EXPECT_DOUBLE_EQ(LegAt(1).avgFillPrice, 10);
}

TEST_F(Matching, AnOrderCancelledWholeIsSettledFromTodaysOrdersBeforeAnyDealOfTheDay)
{
    order.MarkLegSent("600000", STEP_SENT, WAVE_OPEN, 1000);
    Pass();
    ASSERT_EQ(+LegAt(1).orderStep, STEP_REPORTED);
    stock.orders = {CancelledS1(1000)};
    Pass();
    EXPECT_EQ(+LegAt(1).sentQty, 0);
    EXPECT_EQ(+LegAt(1).orderStep, STEP_IDLE);
}

TEST_F(Matching, AClosingLegFillsWhatItsCloseTookAndNotWhatItOpened)
{
    futures.deals = {FuturesDeal("IF2603", "F1", 2)};
    stock.deals = {StockDeal("600000", "S1", 1000)};
    Pass();
    EXPECT_EQ(+LegAt(1).filledQty, 1000);
    EXPECT_EQ(+LegAt(1).state, LEG_OPENED);
    // The close sells 600 of the shares, and 400 of them fill.
    order.SetLegsBatchAndState(kToday, 103000, kWave, WAVE_CLOSE);
    order.MarkLegSent("600000", STEP_SENT, WAVE_CLOSE, 600);
    stock.reports.push_back(Report("600000", "S2", 600));
    tagAns_Fun1027 sold = StockDeal("600000", "S2", 400);
    sold.cBsType = SIDE_SELL;
    stock.deals.push_back(sold);
    Pass(2);
    const ARBLEG leg = LegAt(1);
    EXPECT_EQ(+leg.filledQty, 400);
    EXPECT_EQ(+leg.state, LEG_CLOSING);
    EXPECT_EQ(+leg.orderStep, STEP_REPORTED) << "200 of the close still work";
    EXPECT_EQ(+order.GetDetails()[1].closedQty, 400);
}

TEST_F(Matching, AnOrderOfALegThatEndsBesideAnotherThatWorksLeavesTheLegFollowingTheOther)
{
    // The first order works at the broker; a second one of the leg goes out beside it.
    order.MarkLegSent("600000", STEP_SENT, WAVE_OPEN, 1000);
    Pass();
    ASSERT_EQ(+LegAt(1).orderStep, STEP_REPORTED);
    order.MarkLegSent("600000", STEP_SENT, WAVE_REORDER, 500);

    // The second is given up by the cancel service, or refused by the broker: the first still works.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "given up");
        if (refused) {
            order.MarkLegSent("600000", STEP_SENT, WAVE_REORDER, 500);
            stock.reports.push_back(Report("600000", "", 500, kWave, TRADE_RESULT_REFUSED));
            stock.reports.back().nTime = 103000;
            stock.reports.back().szErrorText = "资金不足";
            Pass();
            EXPECT_EQ(LegAt(1).remark.view(), "资金不足");
        } else {
            ASSERT_TRUE(order.AdjustSentQuantity("600000", 500, true));
        }
        EXPECT_EQ(+LegAt(1).orderStep, STEP_REPORTED) << "not free while its first order works";
        EXPECT_EQ(+LegAt(1).sentQty, 1000);
    }
    // The first order ends: 400 of it filled, the rest is cancelled. The leg is free, with its rest of 600.
    stock.deals = {StockDeal("600000", "S1", 400), StockDeal("600000", "S1", 600, CATEGORY_CANCEL)};
    Pass();
    EXPECT_EQ(+LegAt(1).orderStep, STEP_IDLE);
    EXPECT_EQ(+LegAt(1).filledQty, 400);
    EXPECT_EQ(std::abs(LegAt(1).orderQty) - std::abs(LegAt(1).filledQty), 600);
}

TEST_F(Matching, ForwardOpensShortFuturesAndLongStocksReverseTheOpposite)
{
    futures.deals = {FuturesDeal("IF2603", "F1", 2)};
    stock.deals = {StockDeal("600000", "S1", 1000)};
    Pass();
    EXPECT_EQ(+order.GetDetails()[0].openedQty, -2);
    EXPECT_EQ(+order.GetDetails()[1].openedQty, 1000);
    EXPECT_EQ(+order.GetDetails()[0].state, LEG_OPENED);
    EXPECT_EQ(+order.GetDetails()[1].state, LEG_OPENED);

    CArbitragyInfo reverse(desk.accounts, desk.settings, LiveQuotes());
    ARBLEG legs[] = {Leg("IF2603", LEG_FUTURES, 2), Leg("600000", LEG_STOCK, -1000)};
    for (ARBLEG& leg : legs)
        leg.direction = ARB_REVERSE;
    reverse.SetLegs(legs);
    reverse.BuildDetails(kToday, 100000, true);
    futures.deals[0].cDirection = SIDE_BUY;
    stock.deals[0].cBsType = SIDE_SELL;
    reverse.MatchAll(futures, stock);
    EXPECT_EQ(+reverse.GetDetails()[0].openedQty, 2);
    EXPECT_EQ(+reverse.GetDetails()[1].openedQty, -1000);
}

TEST_F(Matching, ADealOfAnotherDayThanItsOrderIsNotCounted)
{
    stock.deals = {StockDeal("600000", "S1", 1000, CATEGORY_NORMAL, kToday + 1)};
    Pass();
    EXPECT_EQ(+order.GetDetails()[1].openedQty, 0);
}

TEST(MatchingWaves, APositionTakesEveryWaveTheOrderBeingBuiltOnlyItsOwn)
{
    TestDesk desk;
    const std::string_view otherWave = "00D0001A0B2";
    FuturesAccountRows futures;
    StockAccountRows stock;
    stock.reports = {Report("600000", "S1", 500), Report("600000", "S2", 500, otherWave)};
    stock.deals = {StockDeal("600000", "S1", 500), StockDeal("600000", "S2", 500)};
    const ARBLEG legs[] = {Leg("600000", LEG_STOCK, 1000)};

    CArbitragyInfo running(desk.accounts, desk.settings, LiveQuotes());
    running.SetLegs(legs);
    running.BuildDetails(kToday, 100000, true);
    running.MatchAll(futures, stock);
    EXPECT_EQ(running.GetItems(0).size(), 2u);
    EXPECT_EQ(+running.GetDetails()[0].openedQty, 1000);

    CArbBuildInfo building(desk.accounts, desk.settings, LiveQuotes());
    building.SetLegs(legs);
    building.BuildDetails(kToday, 100000, true);
    building.MatchAll(futures, stock);
    EXPECT_EQ(building.GetItems(0).size(), 2u) << "reports of any wave of the position";
    EXPECT_EQ(+building.GetLegs()[0].filledQty, 500) << "deals of its own wave only";
}

TEST_F(Matching, ARestartOnTheSameDayCountsTodaysDealsOnce)
{
    futures.deals = {FuturesDeal("IF2603", "F1", 2)};
    stock.deals = {StockDeal("600000", "S1", 1000)};
    Pass();
    const ArbSnapshot before = order.Snapshot();
    ASSERT_EQ(+before.details[1].openedQty, 1000);

    // Read back as the manager does, then matched again against the same deals of today.
    for (const int day : {kToday, kToday + 1}) {
        std::vector<ARBDETAIL> details = before.details;
        RecomputeBases(details, day);
        CArbitragyInfo restarted(desk.accounts, desk.settings, LiveQuotes());
        restarted.SetDetails(details);
        restarted.SetLegs(before.legs, before.items);
        restarted.MatchAll(futures, stock);
        const int expected = day == kToday ? 1000 : 2000;
        EXPECT_EQ(+restarted.GetDetails()[1].openedQty, expected) << day;
        EXPECT_EQ(+restarted.GetDetails()[0].openedQty, expected == 1000 ? -2 : -4) << day;
    }
}

TEST_F(Matching, APositionReadBackKnowsItsProgressOnlyOnceBothAccountsToldTheirDay)
{
    futures.deals = {FuturesDeal("IF2603", "F1", 2)};
    stock.deals = {StockDeal("600000", "S1", 1000)};
    Pass();
    const ArbSnapshot before = order.Snapshot();
    std::vector<ARBDETAIL> details = before.details;
    RecomputeBases(details, kToday);
    CArbitragyInfo restarted(desk.accounts, desk.settings, LiveQuotes());
    restarted.SetDetails(details);
    restarted.SetLegs(before.legs, before.items);
    restarted.SetReadFromFile(kToday, 100000);
    ARBHEAD head;
    const auto progress = [&] {
        SumUpPosition(LiveQuotes(), head, restarted.GetDetails(), !restarted.OrdersUnread());
        return head.statusText.str();
    };
    EXPECT_EQ(progress(), trading::kStateUnknown) << "its rows hold only what came before today";
    // Logged in again, the stock account has not answered for its day yet: its empty lists tell nothing.
    StockAccountRows unanswered;
    unanswered.answered = false;
    restarted.MatchAll(futures, unanswered);
    EXPECT_EQ(progress(), trading::kStateUnknown);
    restarted.MatchAll(futures, stock);
    EXPECT_EQ(progress(), kOpenedText);
    EXPECT_EQ(+restarted.GetDetails()[1].openedQty, 1000);
}

TEST_F(Matching, APositionThatRunsOnIntoTheNextTradingDayKeepsWhatItsDealsOfTheDayBeforeGave)
{
    Clock::Freeze({kToday, 100000});
    futures.deals = {FuturesDeal("IF2603", "F1", 2)};
    stock.deals = {StockDeal("600000", "S1", 1000)};
    Pass(2);
    // Past the night the accounts list the new day's deals alone: none, then one of another stock.
    Clock::Freeze({kToday + 1, 93000});
    futures.deals.clear();
    stock.deals.clear();
    Pass();
    stock.deals = {StockDeal("600001", "S9", 100, CATEGORY_NORMAL, kToday + 1)};
    Pass(2);
    Clock::Reset();
    const ArbSnapshot read = order.Snapshot();
    EXPECT_EQ(+read.legs[0].filledQty, -2) << "a second short would be ordered";
    EXPECT_EQ(+read.legs[1].filledQty, 1000);
    EXPECT_EQ(+read.details[0].openedQty, -2);
    EXPECT_EQ(+read.details[1].openedQty, 1000);
}

TEST_F(Matching, ALegReadBackOnALaterDayFollowsNoneOfTheOrdersOfItsDay)
{
    // 300 of the 1,000 shares fill and none of the contracts; both orders still work as the file is written. Day
    // orders end with their day: the next day the broker holds neither, and its lists of the day name neither.
    order.MarkLegSent("IF2603", STEP_SENT, WAVE_OPEN, 2);
    order.MarkLegSent("600000", STEP_SENT, WAVE_OPEN, 1000);
    stock.deals = {StockDeal("600000", "S1", 300)};
    Pass();
    ASSERT_EQ(+LegAt(0).orderStep, STEP_REPORTED);
    ASSERT_EQ(+LegAt(1).orderStep, STEP_REPORTED);
    const ArbSnapshot written = order.Snapshot();
    // The day's rows of the account: a deal of another stock, and an order of today that the broker numbered as
    // yesterday's of the leg.
    StockAccountRows ofTheDay;
    ofTheDay.deals = {StockDeal("600001", "S9", 100)};
    tagAns_Fun1025 working;
    working.szCode = "600000";
    working.szContractNo = "S1";
    working.nOrderQty = 500;
    ofTheDay.cancellable = {working};
    const struct {
        int day;
        StockAccountRows stock;
        int step;
    } cases[] = {
        {kToday + 1, {}, STEP_IDLE},
        {kToday + 1, ofTheDay, STEP_IDLE},
        {kToday, {}, STEP_REPORTED},
    };
    for (const auto& [day, today, step] : cases) {
        SCOPED_TRACE(Format("read on %d with %d rows of the day", day, today.deals.size() + today.cancellable.size()));
        const auto restarted = ReadBack(desk, written, day);
        ASSERT_TRUE(restarted);
        for (int pass = 0; pass < 2; ++pass)
            restarted->MatchAll({}, today);
        const ArbSnapshot read = restarted->Snapshot();
        for (std::size_t leg = 0; leg < read.legs.size(); ++leg) {
            EXPECT_EQ(+read.legs[leg].orderStep, step) << leg;
            EXPECT_EQ(read.items[leg].at(0).openQty > 0, step == STEP_REPORTED) << leg;
        }
        EXPECT_TRUE(read.working.empty());
        EXPECT_TRUE(read.stockCancelRows.empty()) << "not the leg's to cancel";
        // What filled stays filled; what did not is free to be ordered again.
        EXPECT_EQ(+read.legs[1].filledQty, 300);
        EXPECT_EQ(+read.details[1].openedQty, 300);
    }
}

TEST_F(Matching, AClosePutOnFileAsItGoesAndReadBackTakesNothingThatTheOpeningTookForClosed)
{
    const std::unique_ptr<CArbitragyInfo> restarted = ReadBackAsTheCloseGoes();
    ASSERT_TRUE(restarted);
    for (int pass = 0; pass < 2; ++pass)
        restarted->MatchAll(futures, stock);
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        const ARBDETAIL row = restarted->GetDetails()[index];
        EXPECT_EQ(+row.closedQty, 0) << "nothing is closed yet";
        EXPECT_EQ(+row.leftQty, index == 0 ? -2 : 1000);
    }

    // The close fills: the futures are closed whole.
    futures.reports = {Report("IF2603", "F2", 2)};
    futures.deals.push_back(FuturesDeal("IF2603", "F2", 2, SIDE_BUY));
    restarted->MatchAll(futures, stock);
    EXPECT_EQ(+restarted->GetDetails()[0].closedQty, -2);
    EXPECT_EQ(+restarted->GetDetails()[0].leftQty, 0);
}

TEST_F(Matching, ACloseThatWentAsTheProgramEndedIsTakenUpFromTheDaysOrdersAfterARestart)
{
    const std::unique_ptr<CArbitragyInfo> restarted = ReadBackAsTheCloseGoes();
    ASSERT_TRUE(restarted);

    // The close went out and filled; its report died with the program, and the account lists it among the day's
    // orders beside the opening.
    const auto dayOrder = [](std::string_view contract, char side, char offset, int time) {
        tagAns_Fun1113 row = WaveDayOrder<tagAns_Fun1113>("IF2603", contract, side, 2, time);
        row.cOpenClose = offset;
        return row;
    };
    futures.reports.clear();
    futures.orders = {dayOrder("F1", SIDE_SELL, OFFSET_OPEN, 100000), dayOrder("F2", SIDE_BUY, OFFSET_CLOSE, 103000)};
    futures.deals.push_back(FuturesDeal("IF2603", "F2", 2, SIDE_BUY));
    for (int pass = 0; pass < 2; ++pass)
        restarted->MatchAll(futures, stock);
    const auto lock = restarted->Lock();
    ASSERT_EQ(restarted->GetItems(0).size(), 2u) << "the close is the leg's order";
    EXPECT_EQ(restarted->GetItems(0)[1].report.szContractNo.view(), "F2");
    EXPECT_NE(restarted->GetLegs()[0].remark.view(), "委托结果未知，请查当日委托") << "it went: its outcome is known";
    EXPECT_EQ(+restarted->GetDetails()[0].closedQty, -2);
    EXPECT_EQ(+restarted->GetDetails()[0].leftQty, 0);
}

TEST_F(Matching, ALegClosedOnALaterDayGainsWhatItsDealsGaveLessTheFeesCharged)
{
    // Opened today: 2 contracts sold at 3,500.0 and 1,000 shares bought at 10.00, each deal with the fee charged.
    futures.deals = {FuturesDeal("IF2603", "F1", 2)};
    futures.deals[0].dFee = 48.3;
    stock.deals = {StockDeal("600000", "S1", 1000)};
    stock.deals[0].dFee = 5;
    Pass();
    // Read back the next day and closed: the contracts bought back at 3,480.0, the shares sold at 9.80. The account
    // holds neither any more, and no quote is known: what the deals gave is the profit.
    const int tomorrow = kToday + 1;
    const std::unique_ptr<CArbitragyInfo> restarted = ReadBack(desk, order.Snapshot(), tomorrow);
    ASSERT_TRUE(restarted);
    restarted->SetLegsBatchAndState(tomorrow, 100000, kWave, WAVE_CLOSE);
    FuturesAccountRows futuresTomorrow;
    StockAccountRows stockTomorrow;
    futuresTomorrow.reports = {Report("IF2603", "F2", 2)};
    stockTomorrow.reports = {Report("600000", "S2", 1000)};
    tagAns_Fun1121 bought = FuturesDeal("IF2603", "F2", 2, SIDE_BUY);
    bought.nDealPrice = 34800000;
    bought.dFee = 48.0;
    tagAns_Fun1027 sold = StockDeal("600000", "S2", 1000, CATEGORY_NORMAL, tomorrow);
    sold.cBsType = SIDE_SELL;
    sold.nDealPrice = 98000;
    sold.dFee = 14.8;
    futuresTomorrow.reports[0].nDate = stockTomorrow.reports[0].nDate = tomorrow;
    bought.nDealDate = tomorrow;
    futuresTomorrow.deals = {bought};
    stockTomorrow.deals = {sold};
    for (int pass = 0; pass < 2; ++pass)
        restarted->MatchAll(futuresTomorrow, stockTomorrow);
    const std::vector<ARBDETAIL> rows = restarted->Snapshot().details;
    ASSERT_EQ(+rows[0].leftQty, 0);
    ASSERT_EQ(+rows[1].leftQty, 0);
    EXPECT_NEAR(rows[0].floatProfit, (3500.0 - 3480.0) * 2 * 300 - 48.3 - 48.0, 1e-6);
    EXPECT_NEAR(rows[1].floatProfit, (9.80 - 10.00) * 1000 - 5 - 14.8, 1e-6);
    // Written and read back again the same day, the fees are counted once.
    const std::unique_ptr<CArbitragyInfo> again = ReadBack(desk, restarted->Snapshot(), tomorrow);
    ASSERT_TRUE(again);
    for (int pass = 0; pass < 2; ++pass)
        again->MatchAll(futuresTomorrow, stockTomorrow);
    EXPECT_NEAR(again->GetDetails()[1].floatProfit, (9.80 - 10.00) * 1000 - 5 - 14.8, 1e-6);
}

TEST(PositionBases, FiguresThatNoCountCanHoldStayAtTheNearestOne)
{
    // A spoilt file's figures, whose differences lie beyond an int.
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    std::vector<ARBDETAIL> details(3);
    details[0].openedQty = 600;
    details[0].prefilledQty = kLeast;
    details[1].openedQty = kLeast;
    details[1].prefilledQty = 1;
    details[2].state = LEG_CLOSING;
    details[2].closedQty = kMost;
    details[2].takenQty = -5;
    details[2].lastReportDate = kToday;
    RecomputeBases(details, kToday);
    EXPECT_EQ(+details[0].baseOpenedQty, kMost);
    EXPECT_EQ(+details[1].baseOpenedQty, kLeast);
    EXPECT_EQ(+details[2].baseClosedQty, kMost);
}

TEST_F(Matching, APositionReadBackBeforeItsReportsTakesUpItsOrdersOfTheDay)
{
    // Written as the legs went out; the program was ended before their reports came, and they died with it.
    std::vector<ARBLEG> legs = {Leg("IF2603", LEG_FUTURES, -2), Leg("600000", LEG_STOCK, 1000)};
    for (ARBLEG& leg : legs)
        leg.orderStep = STEP_SENT;
    CArbitragyInfo running(desk.accounts, desk.settings, LiveQuotes());
    running.SetLegs(legs);
    running.BuildDetails(kToday, 100000, true);
    const std::unique_ptr<CArbitragyInfo> readBack = ReadBack(desk, running.Snapshot());
    ASSERT_TRUE(readBack);
    CArbitragyInfo& restarted = *readBack;
    futures.reports.clear();
    stock.reports.clear();
    const auto logged = test::CaptureLogTexts();
    tagAns_Fun1113 sold = WaveDayOrder<tagAns_Fun1113>("IF2603", "F1", SIDE_SELL, 2, 100000);
    sold.cOpenClose = OFFSET_OPEN;
    tagAns_Fun1113 other = sold;
    other.szContractNo = "F9";
    other.szOrderGroup = "00D0002A0B1";  // another position's
    futures.orders = {sold, other};
    futures.deals = {FuturesDeal("IF2603", "F1", 2)};
    for (int pass = 0; pass < 2; ++pass)
        restarted.MatchAll(futures, stock);

    const auto lock = restarted.Lock();
    ASSERT_EQ(restarted.GetItems(0).size(), 1u) << "taken up once, and only its own";
    EXPECT_EQ(restarted.GetItems(0)[0].report.szContractNo.view(), "F1");
    EXPECT_EQ(+restarted.GetDetails()[0].openedQty, -2);
    EXPECT_EQ(restarted.GetLegs()[1].remark.view(), "委托结果未知，请查当日委托")
        << "sent, and found nowhere: not an order that did nothing";
    for (const std::string& line : *logged)
        EXPECT_EQ(line.find("委托成功"), std::string::npos) << "this run did not send it: " << line;
}

TEST_F(Matching, AnOrderSentAfterARestartIsNotTakenUpAsOneWhoseReportDied)
{
    Pass();
    const std::unique_ptr<CArbitragyInfo> readBack = ReadBack(desk, order.Snapshot());
    ASSERT_TRUE(readBack);
    CArbitragyInfo& restarted = *readBack;
    // Sent in the second of the read, before its report: the account lists it beside the opening.
    ASSERT_TRUE(restarted.MarkLegSent("600000", STEP_SENT, WAVE_REORDER, 1000));
    stock.reports.clear();
    stock.orders = {WaveDayOrder<tagAns_Fun1024>("600000", "S1", SIDE_BUY, 1000, 100000),
                    WaveDayOrder<tagAns_Fun1024>("600000", "S2", SIDE_BUY, 1000, 110000)};
    restarted.MatchAll(futures, stock);
    {
        const auto lock = restarted.Lock();
        EXPECT_EQ(restarted.GetItems(1).size(), 1u);
        EXPECT_EQ(+restarted.GetLegs()[1].sentQty, 2000) << "the wave is counted once";
    }

    stock.reports = {Report("600000", "S2", 1000)};
    restarted.MatchAll(futures, stock);
    const auto lock = restarted.Lock();
    ASSERT_EQ(restarted.GetItems(1).size(), 2u);
    EXPECT_EQ(restarted.GetItems(1)[1].report.szContractNo.view(), "S2");
    EXPECT_EQ(+restarted.GetLegs()[1].sentQty, 2000);
}

/// A position of one stock leg whose first wave of 500 was reported as "S1", and what a restart reads back of it.
class WavesReadBack : public ::testing::Test {
protected:
    void OpenFirstWave(int target)
    {
        const ARBLEG legs[] = {Leg("600000", LEG_STOCK, target)};
        running.SetLegs(legs);
        running.BuildDetails(kToday, 100000, true);
        stock.reports = {Report("600000", "S1", 500)};
        running.MatchAll(futures, stock);
    }

    /// Reads back, as the manager does at a restart, what `running` had written.
    void Restart()
    {
        read = ReadBack(desk, running.Snapshot());
        ASSERT_TRUE(read);
    }

    TestDesk desk;
    CArbitragyInfo running{desk.accounts, desk.settings, LiveQuotes()};
    std::unique_ptr<CArbitragyInfo> read;
    FuturesAccountRows futures;
    StockAccountRows stock;
};

TEST_F(WavesReadBack, ALegWhoseNextWaveTheProgramEndedBeforeItWentIsFreeAfterARestart)
{
    // A first wave of 500 went and filled; the position was written with a second wave of the leg marked as going out,
    // and the program was ended before its request went.
    stock.deals = {StockDeal("600000", "S1", 500)};
    OpenFirstWave(1000);
    const std::string_view secondWave = "00D0001A0B2";
    running.SetLegsBatchAndState(kToday, 103000, secondWave, WAVE_REORDER);
    ASSERT_TRUE(running.MarkLegSent("600000", STEP_SENT, WAVE_REORDER, 500));
    ASSERT_NO_FATAL_FAILURE(Restart());
    CArbitragyInfo& restarted = *read;
    ASSERT_EQ(+restarted.GetLegs()[0].orderStep, STEP_SENT) << "as the file was written";
    ASSERT_EQ(+restarted.GetLegs()[0].sentQty, 1000);
    // The account holds the first wave's order alone.
    stock.reports.clear();
    stock.orders = {WaveDayOrder<tagAns_Fun1024>("600000", "S1", SIDE_BUY, 500, 100000)};
    for (int pass = 0; pass < 2; ++pass)
        restarted.MatchAll(futures, stock);
    const ARBLEG leg = restarted.GetLegs()[0];
    EXPECT_EQ(restarted.GetItems(0).size(), 1u);
    EXPECT_EQ(+leg.orderStep, STEP_IDLE) << "free to be ordered again";
    EXPECT_EQ(+leg.sentQty, 500) << "what its orders sent: the first wave's";
    EXPECT_EQ(leg.remark.view(), "委托结果未知，请查当日委托");
    EXPECT_EQ(+restarted.GetDetails()[0].openedQty, 500);

    // A wave sent after the restart is not taken for one that never went, while its report is on its way.
    ASSERT_TRUE(restarted.MarkLegSent("600000", STEP_SENT, WAVE_REORDER, 500));
    restarted.MatchAll(futures, stock);
    EXPECT_EQ(+restarted.GetLegs()[0].orderStep, STEP_SENT);
}

TEST_F(WavesReadBack, AWaveReadBackUnreportedStillCountsWhenTheReportOfALaterWaveComesFirst)
{
    // A first wave of 500 went and was reported; the position was written with a second of 500 marked as going out,
    // and the program was ended before its report came.
    OpenFirstWave(1500);
    ASSERT_TRUE(running.MarkLegSent("600000", STEP_SENT, WAVE_REORDER, 500));
    ASSERT_NO_FATAL_FAILURE(Restart());
    CArbitragyInfo& restarted = *read;
    ASSERT_EQ(+restarted.GetLegs()[0].sentQty, 1000);
    // A third wave goes, and its report comes before the account's orders of the day are read.
    ASSERT_TRUE(restarted.MarkLegSent("600000", STEP_SENT, WAVE_REORDER, 500));
    stock.reports = {Report("600000", "S3", 500)};
    restarted.MatchAll(futures, stock);
    EXPECT_EQ(+restarted.GetLegs()[0].sentQty, 1500) << "the second wave may be at the broker: the leg still counts it";

    // Once the account lists the second wave's order, it counts once.
    stock.orders = {WaveDayOrder<tagAns_Fun1024>("600000", "S2", SIDE_BUY, 500, 100000)};
    restarted.MatchAll(futures, stock);
    EXPECT_EQ(+restarted.GetLegs()[0].sentQty, 1500);
}

TEST(MatchingWaves, AChaseReadBackUnreportedStillCountsWhatItOrderedAgainOnceTheCancelOfItsOrderIsMatched)
{
    TestDesk desk;
    // A first order of 300 went, nothing of it filled and the whole of it was cancelled; the chase ordered the 300
    // again, the position was written with it marked as going out, and the program was ended before its report came.
    const ARBLEG legs[] = {Leg("600000", LEG_STOCK, 300)};
    CArbitragyInfo running(desk.accounts, desk.settings, LiveQuotes());
    running.SetLegs(legs);
    running.BuildDetails(kToday, 100000, true);
    FuturesAccountRows futures;
    StockAccountRows stock;
    stock.reports = {Report("600000", "S1", 300)};
    stock.deals = {StockDeal("600000", "S1", 300, CATEGORY_CANCEL)};
    running.MatchAll(futures, stock);
    ASSERT_EQ(+running.GetLegs()[0].sentQty, 0);
    ASSERT_TRUE(running.MarkLegSent("600000", STEP_SENT, WAVE_REORDER, 300));

    const std::unique_ptr<CArbitragyInfo> restarted = ReadBack(desk, running.Snapshot());
    ASSERT_TRUE(restarted);
    // The same deals come again, the account does not list the day's orders yet.
    stock.reports.clear();
    for (int pass = 0; pass < 2; ++pass) {
        restarted->MatchAll(futures, stock);
        const ARBLEG leg = restarted->GetLegs()[0];
        EXPECT_EQ(+leg.sentQty, 300) << "the chase's order may be at the broker";
        EXPECT_EQ(+leg.orderStep, STEP_SENT) << "not free to be ordered again";
    }
    // Written again and read back once more, it still counts the chase.
    const std::unique_ptr<CArbitragyInfo> again = ReadBack(desk, restarted->Snapshot());
    ASSERT_TRUE(again);
    again->MatchAll(futures, stock);
    EXPECT_EQ(+again->GetLegs()[0].sentQty, 300);

    // Once the account lists the chase's order, it counts as its item.
    stock.orders = {WaveDayOrder<tagAns_Fun1024>("600000", "S1", SIDE_BUY, 300, 100000),
                    WaveDayOrder<tagAns_Fun1024>("600000", "S2", SIDE_BUY, 300, 103000)};
    again->MatchAll(futures, stock);
    EXPECT_EQ(again->GetItems(0).size(), 2u);
    EXPECT_EQ(+again->GetLegs()[0].sentQty, 300);
}

TEST_F(Matching, LegsRebuiltFromThePositionRowsKeepWhatTheRowsTookOfThem)
{
    ARBLEG hedged = Leg("600000", LEG_CREDIT, 1000);
    hedged.name = "浦发银行";
    hedged.stateText = "开仓完成";
    hedged.hedge = '1';
    hedged.direction = ARB_REVERSE;
    const ARBLEG legs[] = {Leg("IF2603", LEG_FUTURES, -2), hedged};
    order.SetLegs(legs);
    order.BuildDetails(kToday, 100000, true);
    FUTROW index;
    index.code = "000300";
    ASSERT_TRUE(order.RebuildLegs(&index));
    const auto lock = order.Lock();
    ASSERT_EQ(order.GetLegs().size(), 2U);
    const ARBLEG& rebuilt = order.GetLegs()[1];
    EXPECT_EQ(rebuilt.code, "600000");
    EXPECT_EQ(rebuilt.name, "浦发银行");
    EXPECT_EQ(rebuilt.market, "SH");
    EXPECT_EQ(+rebuilt.accountType, LEG_CREDIT);
    EXPECT_EQ(+rebuilt.targetQty, 1000);
    EXPECT_EQ(+rebuilt.state, LEG_OPENING);
    EXPECT_EQ(rebuilt.stateText, "开仓完成");
    EXPECT_EQ(rebuilt.side, SIDE_BUY);
    EXPECT_EQ(rebuilt.hedge, '1');
    EXPECT_EQ(rebuilt.batchNo, kWave);
    EXPECT_EQ(+rebuilt.direction, ARB_REVERSE);
    EXPECT_EQ(rebuilt.indexRow.code, "000300");
    EXPECT_EQ(order.GetLegs()[0].kind, OFFSET_OPEN);
}

TEST_F(Matching, ReplacedStocksComeOffTheLegsAndPositionRowsOfTheRunningOrder)
{
    const ARBLEG legs[] = {Leg("IF2603", LEG_FUTURES, -2), Leg("600000", LEG_STOCK, 1000),
                           Leg("600036", LEG_STOCK, 500)};
    order.SetLegs(legs);
    order.BuildDetails(kToday, 100000, true);
    const auto stop = [](std::string_view code, int quantity, int selected) {
        ARBSTOPSTOCK stock;
        stock.code = code;
        stock.quantity = quantity;
        stock.selected = selected;
        return stock;
    };
    const ARBSTOPSTOCK stops[] = {stop("600000", 300, 1), stop("600036", 500, 1), stop("IF2603", 5, 0),
                                  stop("601988", 100, 1)};
    EXPECT_EQ(order.RemoveQuantities(stops), 0);

    const auto lock = order.Lock();
    ASSERT_EQ(order.GetLegs().size(), 2U) << "a leg left with nothing goes";
    ASSERT_EQ(order.GetDetails().size(), 2U);
    EXPECT_EQ(+order.GetLegs()[0].targetQty, -2) << "a candidate that is not selected keeps its quantity";
    EXPECT_EQ(+order.GetDetails()[0].sampleQty, -2);
    EXPECT_EQ(order.GetLegs()[1].code, "600000");
    EXPECT_EQ(+order.GetLegs()[1].targetQty, 700);
    EXPECT_EQ(order.GetDetails()[1].code, "600000");
    EXPECT_EQ(+order.GetDetails()[1].sampleQty, 700);
    EXPECT_TRUE(order.GetItems(2).empty()) << "the gone leg's items go with it";
}

}  // namespace
}  // namespace tt::trading::indexarbitrage
