/*
 * Drives CKCDMgr against a paper broker to check how cancels, chases and re-orders treat orders
 * that filled, were refused, never show up or cannot be placed. A test typically puts an order in,
 * hands KCDOprate a KCDINFO with the client's copy of the order's row, and steps the timers so
 * that the cancel and what follows it can run. It then compares the rows the account answers, the
 * manager's own lists and the results told to its callback. The row in the KCDINFO is a copy, so
 * whether a fill comes before or after it is read decides what a test proves.
 */
#include "base/Format.h"
#include "platform/ui/UserScript.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/core/rejectdesk/RejectedOrders.h"

namespace tt::trading {
namespace {

/// A buy of 1,000 shares that rests at 9.90, in a stock and in a credit account.
class Chase : public test::TradingTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        Trade('B', "600000", 1000, 9.90, GetParam());
        // The order has to be in before this line: at(0) throws when the account shows no working
        // order, and the test fails here. The row is copied as it stands now, with all 1,000
        // shares open, so a later fill is unknown to the entry unless a test reads the row again.
        entry = {.szOrderRow = Working().at(0),
                 .nAcctType = GetParam(),
                 .nLinkId = Account(GetParam()).nLinkId,
                 .bFixPrice = true,
                 .nFixPrice = PriceToInt(9.95)};
    }

    std::vector<tagAns_Fun1025> Working() { return Ask<tagAns_Fun1025>(GetParam()); }
    bool Operate(KCDMode mode) { return manager.KCDOprate({&entry, 1}, mode); }
    // Runs five steps of one second instead of a single long one, because a chase moves in stages:
    // the cancel must be answered before a new order can follow. Five seconds stay well below the
    // shortest give-up time used here, 30 seconds, so a chase that is merely waiting has not ended
    // after it.
    void Wait()
    {
        for (int second = 0; second < 5; ++second)
            StepTimers(1000);
    }

    KCDINFO entry;
    std::vector<ChaseResult> results;
    std::vector<int> quantities;
    // Declared after the two vectors on purpose: members are built in order and destroyed in
    // reverse, so the callback, which writes to both vectors through `this`, finds them alive as
    // long as the manager exists. The two grow together, and quantities[n] belongs to results[n].
    CKCDMgr manager{registry, [this](const KCDINFO& chase, ChaseResult result) {
                        results.push_back(result);
                        quantities.push_back(+std::get<tagAns_Fun1025>(chase.szOrderRow).nOrderQty);
                    }};
};

TEST_P(Chase, ACancelOrdersNothingAgain)
{
    ASSERT_TRUE(Operate(KCD_MODE_CANCEL));
    Wait();
    EXPECT_TRUE(Working().empty());
}

TEST_P(Chase, ACancelThatTheTradingCoreLeftOutIsLoggedAsNotSentAndTheOthersGo)
{
    const auto logged = test::CaptureLogEntries();
    KCDINFO unknown = entry;
    // Both the code and the contract number are changed, so this entry matches no order of the
    // account, while the first one still does. Passing the two in one call shows that a bad entry
    // does not hold up its neighbour.
    std::get<tagAns_Fun1025>(unknown.szOrderRow).szCode = "699999";
    std::get<tagAns_Fun1025>(unknown.szOrderRow).szContractNo = "99999999";
    const KCDINFO entries[] = {entry, unknown};
    ASSERT_TRUE(manager.KCDOprate(entries, KCD_MODE_CANCEL));
    Wait();
    EXPECT_TRUE(Working().empty());
    // What did not go out is an error; what went out, a use of the chase.
    const auto lines = [&](std::string_view text, std::uint32_t level) {
        return std::ranges::count_if(
            *logged, [&](const test::LoggedEntry& line) { return line.text == text && line.level == level; });
    };
    // The level is compared along with the text, and the counts are exact: one line for the order
    // that went, one error for the other, and no line claiming that the second was sent.
    EXPECT_EQ(lines("证券撤单(代码：600000)请求已经发送！", logbook::LOG_LEVEL_USAGE), 1);
    EXPECT_EQ(lines("证券撤单(代码：699999)证券代码非法，请求未发送！", logbook::LOG_LEVEL_ERROR), 1);
    EXPECT_EQ(lines("证券撤单(代码：699999)请求已经发送！", logbook::LOG_LEVEL_USAGE), 0);
}

TEST_P(Chase, ACancelOfAnAccountThatLoggedOutIsLoggedAsNotSent)
{
    const auto logged = test::CaptureLogEntries();
    // The account is removed after the entry was filled in, so the entry still carries the link of
    // an account that the registry no longer has. KCDOprate returns true all the same: its result
    // does not tell whether a cancel went out, and the log is the place where the failure shows.
    registry.DelUserInfo(Link(GetParam()));
    ASSERT_TRUE(Operate(KCD_MODE_CANCEL));
    Wait();
    const auto said = std::ranges::find_if(*logged, [](const test::LoggedEntry& line) {
        return line.text.find("账户未连接，请求未发送！") != std::string::npos;
    });
    ASSERT_NE(said, logged->end()) << "the trader is told that nothing was cancelled";
    EXPECT_EQ(said->level, logbook::LOG_LEVEL_ERROR);
}

TEST_P(Chase, OnlyWhatWasCancelledIsOrderedAgainAndOnlyOnce)
{
    // The fill comes after SetUp copied the row, so the entry still speaks of 1,000 shares. The
    // cancel frees 1,000 - 300 = 700, the new order is for 700, and because that is not what the
    // chase was begun with, the callback gets QuantityDiffers once.
    broker->Fill(LastOrder(GetParam()), 300);
    ASSERT_TRUE(Operate(KCD_MODE_CHASE));
    Wait();
    const auto working = Working();
    ASSERT_EQ(working.size(), 1u);
    // The unary plus hands the macro a computed value instead of the row's field itself, since the
    // comparison takes its arguments by reference.
    EXPECT_EQ(+working[0].nOrderQty, 700);
    EXPECT_EQ(+working[0].nOrderPrice, PriceToInt(9.95));
    EXPECT_EQ(results, std::vector{ChaseResult::QuantityDiffers});
}

TEST_P(Chase, AClientNamesTheOrdersOfItsChasesInItsOwnWords)
{
    const auto logged = test::CaptureLogTexts();
    // The text function receives the price in the integer form of PriceToInt and the quantity that
    // is really ordered. After the fill of 300 it must therefore be given 700, not the 1,000 of
    // the entry's row, and the expected line below is built from the same two figures.
    manager.SetChaseOrderText([](const KCDINFO& chase, int price, int quantity) {
        return Format("%s补单%d@%d", std::get<tagAns_Fun1025>(chase.szOrderRow).szCode, quantity, price);
    });
    broker->Fill(LastOrder(GetParam()), 300);
    ASSERT_TRUE(Operate(KCD_MODE_CHASE));
    Wait();
    ASSERT_EQ(Working().size(), 1u);
    const auto lines = [&](std::string_view part) {
        return std::ranges::count_if(*logged,
                                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_EQ(lines(Format("600000补单700@%d", PriceToInt(9.95))), 1);
    EXPECT_EQ(lines("追买"), 0) << "the service's own words give way";
    EXPECT_EQ(lines("证券撤单(代码：600000)请求已经发送！"), 1) << "the cancel keeps them";
}

TEST_P(Chase, AnOrderThatFilledMeanwhileIsNotBoughtTwice)
{
    broker->Fill(LastOrder(GetParam()), 1000);
    // The result is left unchecked, because the point is what reaches the account. Fun1024 still
    // lists orders that have ended, unlike Fun1025, so a count of one means the filled order is
    // there and no second buy was placed.
    Operate(KCD_MODE_CHASE);
    Wait();
    EXPECT_EQ(Ask<tagAns_Fun1024>(GetParam()).size(), 1u);
}

TEST_P(Chase, AReorderPlacesAnEndedOrderAnewAndChasesOneThatStillWorks)
{
    // The first re-order needs an order that has ended, hence the cancel and the wait before it.
    // What it places is listed by GetBDInfo, whereas a chase that has begun is listed by
    // GetCDZDInfo.
    ASSERT_TRUE(Operate(KCD_MODE_CANCEL));
    Wait();
    ASSERT_TRUE(Operate(KCD_MODE_REORDER));
    Wait();
    ASSERT_EQ(Working().size(), 1u);
    EXPECT_EQ(manager.GetBDInfo(GetParam()).size(), 1u);

    // The entry's row still names the cancelled order, and the report is what points to the one
    // placed since. As that one still works, the second re-order has to cancel it first: one order
    // at 9.97 remains, not one at 9.95 beside it. The entry refers to this local report, which
    // therefore has to outlive the wait.
    struExchangeOrderInfo report;
    report.szContractNo = LastOrder(GetParam());
    entry.pReports = {&report, 1};
    entry.nFixPrice = PriceToInt(9.97);
    Ask<tagAns_Fun1024>(GetParam());
    ASSERT_TRUE(Operate(KCD_MODE_REORDER));
    Wait();
    const auto working = Working();
    ASSERT_EQ(working.size(), 1u);
    EXPECT_EQ(+working[0].nOrderPrice, PriceToInt(9.97));
}

// A chase that could place nothing is not begun: the order goes on working, and the client, which adds to its leg only
// what the service lists as begun, is told of no give-up that would take off what it never added.
TEST_P(Chase, AFixedPriceOrQuantityBelowOneLeavesTheOrderWorkingAndTellsOfNoGiveUp)
{
    // The flags say which of the two figures counts. In the second case the price is zero too, but
    // fixPrice is off, so only the quantity of zero stands in the way; in the third the price of
    // 9.95 is good and the quantity of -100 is not.
    struct Case {
        const char* what;
        KCDMode mode;
        bool fixPrice, fixQty;
        int price, quantity;
    };
    const Case cases[] = {
        {"a chase at no price", KCD_MODE_CHASE, true, false, 0, 0},
        {"a chase of no shares", KCD_MODE_CHASE, false, true, 0, 0},
        {"a chase of fewer than none", KCD_MODE_CHASE, true, true, PriceToInt(9.95), -100},
        {"a re-order of a working order at no price", KCD_MODE_REORDER, true, false, 0, 0},
    };
    struExchangeOrderInfo report;
    report.szContractNo = LastOrder(GetParam());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto logged = test::CaptureLogTexts();
        results.clear();
        // Each case alters a copy, so the entry keeps its good price for the chase after the loop.
        // The cases can share a single order because none of them may cancel it: if one did, the
        // next would find no working order.
        KCDINFO chase = entry;
        chase.bFixPrice = c.fixPrice;
        chase.bFixQty = c.fixQty;
        chase.nFixPrice = c.price;
        chase.nFixQty = c.quantity;
        if (c.mode == KCD_MODE_REORDER)
            chase.pReports = {&report, 1};
        ASSERT_TRUE(manager.KCDOprate({&chase, 1}, c.mode));
        // Both lists are read before the timers run, since a client reads them right after the
        // call. They have to be empty even though KCDOprate returned true, so an accepted call
        // does not mean that a chase was begun.
        EXPECT_TRUE(manager.GetCDZDInfo(GetParam()).empty());
        EXPECT_TRUE(manager.GetBDInfo(GetParam()).empty());
        Wait();
        const auto working = Working();
        ASSERT_EQ(working.size(), 1u);
        EXPECT_EQ(+working[0].nOrderQty, 1000);
        EXPECT_EQ(+working[0].nOrderPrice, PriceToInt(9.90));
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(std::ranges::count(*logged, std::string("证券(代码：600000)追单失败！")), 1);
    }
    // The same order chased at a price goes as before.
    ASSERT_TRUE(Operate(KCD_MODE_CHASE));
    EXPECT_EQ(manager.GetCDZDInfo(GetParam()).size(), 1u);
}

// A client adds to its leg what the service lists as placed anew: that is what went out, not what was asked.
TEST_P(Chase, AReorderIsListedAtTheQuantityThatWentOut)
{
    // `asked` goes into the row and counts only while fixQty is off. With it on, `fixed` replaces
    // it: in the second case the row says 1,000, the fixed figure is 250, and 300 go out. Buys are
    // rounded up to lots of 100, so 150 becomes 200 and 400 stays 400.
    struct Case {
        const char* what;
        int asked;
        bool fixQty;
        int fixed, sent;
    };
    const Case cases[] = {
        {"a buy rounded up to a lot", 150, false, 0, 200},
        {"a fixed quantity rounded up", 1000, true, 250, 300},
        {"whole lots as asked", 400, false, 0, 400},
    };
    ASSERT_TRUE(Operate(KCD_MODE_CANCEL));
    Wait();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KCDINFO reorder = entry;
        std::get<tagAns_Fun1025>(reorder.szOrderRow).nOrderQty = c.asked;
        reorder.bFixQty = c.fixQty;
        reorder.nFixQty = c.fixed;
        ASSERT_TRUE(manager.KCDOprate({&reorder, 1}, KCD_MODE_REORDER));
        const auto placed = manager.GetBDInfo(GetParam());
        // The orders of earlier rounds go on working, yet the size is one in each round: the list
        // holds what the latest call placed, not a running total. For the same reason the
        // account's newest row is taken from the back.
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].nQty, c.sent);
        EXPECT_EQ(+Ask<tagAns_Fun1025>(GetParam()).back().nOrderQty, c.sent);
    }
}

TEST_P(Chase, AReorderPlacesNothingBesideAnOrderThatFilledOrIsNotShownYet)
{
    // The client's copy of the leg still lacks the 1,000 shares: only the account can tell that they were bought.
    // A stock exchange's order of an earlier day ended with it, and today's order under its number is another.
    struct Case {
        // The account can show the order as filled or may not show it yet, and in both cases a
        // second order could buy twice, so nothing is placed. A refusal settles that the order
        // never worked, and so does a stock order's earlier date that it has ended; then one order
        // goes out. An empty result, with no answer so far, counts as undecided.
        const char* what;
        bool fills;
        const char* contract;  ///< of the report; empty for the order's own
        std::string_view result;
        int placed;
        int date = test::PaperTrading::kToday;
    };
    const int yesterday = test::PaperTrading::kToday - 1;
    const Case cases[] = {
        {"filled meanwhile", true, "", TRADE_RESULT_OK, 0},
        {"not shown by the account yet", false, "99999999", TRADE_RESULT_OK, 0},
        {"answer not come yet", false, "99999999", "", 0},
        {"refused by the broker", false, "99999999", TRADE_RESULT_REFUSED, 1},
        {"of an earlier day, no longer listed", false, "99999999", TRADE_RESULT_OK, 1, yesterday},
        {"of an earlier day, its number given again today", false, "", TRADE_RESULT_OK, 1, yesterday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trade('B', "600000", 1000, 9.90, GetParam());
        const auto working = Working();
        // Orders of earlier rounds may still be working, so the row is looked up by the number of
        // the newest order and not taken from the front. The fill below comes after this copy,
        // which leaves the entry without it.
        entry.szOrderRow = *std::ranges::find_if(
            working, [&](const tagAns_Fun1025& row) { return row.szContractNo.view() == LastOrder(GetParam()); });
        if (c.fills)
            broker->Fill(LastOrder(GetParam()), 1000);
        const std::size_t orders = Ask<tagAns_Fun1024>(GetParam()).size();
        Ask<tagAns_Fun1027>(GetParam());
        struExchangeOrderInfo report;
        report.szCode = "600000";
        report.szContractNo = *c.contract ? std::string(c.contract) : LastOrder(GetParam());
        report.szResult = c.result;
        report.nDate = c.date;
        entry.pReports = {&report, 1};
        // Row and report must name the same order. In the last case that is the number of today's
        // working order while the report is dated yesterday, so the number alone must not tie them
        // together: one order is placed, and the empty chase list below shows that today's order
        // was not cancelled for it.
        if (!c.fills)
            std::get<tagAns_Fun1025>(entry.szOrderRow).szContractNo = report.szContractNo.view();
        ASSERT_TRUE(Operate(KCD_MODE_REORDER));
        Wait();
        EXPECT_EQ(Ask<tagAns_Fun1024>(GetParam()).size(), orders + c.placed);
        EXPECT_EQ(manager.GetBDInfo(GetParam()).size(), std::size_t(c.placed));
        EXPECT_TRUE(manager.GetCDZDInfo(GetParam()).empty());
    }
}

TEST_P(Chase, AReorderOfWhatWasRefusedGoesOnlyOnceTheReasonIsGone)
{
    // Two refused buys that the cash carries one at a time, and one larger than an exchange takes.
    struExchangeOrderInfo refused;
    refused.szCode = "600000";
    refused.szContractNo = "99999999";
    refused.szResult = TRADE_RESULT_REFUSED;
    std::vector<KCDINFO> entries;
    // One order of 600,000 at 9.95 costs 5,970,000, the 597.00万元 of the reason expected below. The
    // cash covers it once, so the first goes, the second lacks funds, and the third is above the
    // limit of 1,000,000.
    for (const int quantity : {600'000, 600'000, 1'100'000}) {
        // The reference is good only until the next emplace_back, which may move the elements, so
        // each entry is completed within its own round.
        KCDINFO& reorder = entries.emplace_back(entry);
        std::get<tagAns_Fun1025>(reorder.szOrderRow).szContractNo = refused.szContractNo.view();
        std::get<tagAns_Fun1025>(reorder.szOrderRow).nOrderQty = quantity;
        reorder.pReports = {&refused, 1};
    }
    const std::size_t orders = Ask<tagAns_Fun1024>(GetParam()).size();
    ASSERT_TRUE(manager.KCDOprate(entries, KCD_MODE_REORDER));
    // No timers are stepped in between: the three entries are decided within the call, in their
    // order, and the entries kept back are listed in that order too.
    EXPECT_EQ(Ask<tagAns_Fun1024>(GetParam()).size(), orders + 1);
    ASSERT_EQ(manager.GetBDInfo(GetParam()).size(), 1u);
    EXPECT_EQ(manager.GetBDInfo(GetParam())[0].nQty, 600'000);
    const auto kept = manager.GetKeptBack(GetParam());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].reason.starts_with("可用资金不足：委托金额597.00万元")) << kept[0].reason;
    EXPECT_EQ(kept[1].reason, "委托数量须在1到1000000之间");
}

TEST_P(Chase, AReorderFromAnAccountWhoseLinkHasDroppedIsKeptBackNamingTheAccount)
{
    struExchangeOrderInfo refused;
    refused.szCode = "600000";
    refused.szContractNo = "99999999";
    refused.szResult = TRADE_RESULT_REFUSED;
    KCDINFO reorder = entry;
    std::get<tagAns_Fun1025>(reorder.szOrderRow).szContractNo = refused.szContractNo.view();
    reorder.pReports = {&refused, 1};
    // Empties the record of requests, so that the check at the end sees only what was sent after
    // the link went down.
    TakeRequests();
    SetConnected(GetParam(), false);
    manager.KCDOprate({&reorder, 1}, KCD_MODE_REORDER);
    const auto kept = manager.GetKeptBack(GetParam());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].reason, Format("账号%s连接中断", Account(GetParam()).szAcctNo));
    EXPECT_TRUE(manager.GetBDInfo(GetParam()).empty());
    EXPECT_TRUE(std::ranges::none_of(TakeRequests(), [](const Request& request) {
        return request.function == FUN_STOCK_ORDER || request.function == FUN_CREDIT_ORDER;
    }));
    SetConnected(GetParam(), true);
}

TEST_P(Chase, ACancelThatNeverShowsIsGivenUp)
{
    // With a number that the account never lists, the end of the order cannot be seen. The chase
    // must then wait and not place anything, because the real order is still working; the count of
    // one at the end shows that no second order was added.
    std::get<tagAns_Fun1025>(entry.szOrderRow).szContractNo = "unknown";
    ASSERT_TRUE(Operate(KCD_MODE_CHASE));
    Wait();
    EXPECT_TRUE(results.empty());
    for (int minute = 0; minute < 19; ++minute)
        StepTimers(60'000);
    EXPECT_EQ(results, std::vector{ChaseResult::GivenUp});
    EXPECT_EQ(Ask<tagAns_Fun1024>(GetParam()).size(), 1u);
}

TEST_P(Chase, ACallerMayWaitSecondsOfItsOwn)
{
    std::get<tagAns_Fun1025>(entry.szOrderRow).szContractNo = "unknown";
    // Four minutes make 240 seconds, short of the 300 asked for, and 70 more make 310, just past
    // them. Since the entries without this setting are tested with a far longer wait, it is this
    // field that ends the chase here.
    entry.nGiveUpAfter = 300;
    ASSERT_TRUE(Operate(KCD_MODE_CHASE));
    for (int minute = 0; minute < 4; ++minute)
        StepTimers(60'000);
    EXPECT_TRUE(results.empty()) << "four minutes";
    for (int second = 0; second < 70; ++second)
        StepTimers(1000);
    EXPECT_EQ(results, std::vector{ChaseResult::GivenUp});
}

TEST_P(Chase, AClientsWaitOfSecondsEndsInOneToneForTheStepThatGivesUp)
{
    std::get<tagAns_Fun1025>(entry.szOrderRow).szContractNo = "unknown";
    entry.nGiveUpAfter = 30;
    entry.nGiveUpTone = 1000;
    ASSERT_TRUE(Operate(KCD_MODE_CHASE));
    // The counter is not reset between tests, so it is read before the wait and only the
    // difference is judged. After 25 seconds nothing has sounded; after 35 the 30 are over, and
    // one tone has been asked for along with the one GivenUp.
    const int tones = platform::TonesAsked();
    for (int second = 0; second < 25; ++second)
        StepTimers(1000);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(platform::TonesAsked(), tones);
    for (int second = 0; second < 10; ++second)
        StepTimers(1000);
    EXPECT_EQ(results, std::vector{ChaseResult::GivenUp});
    EXPECT_EQ(platform::TonesAsked() - tones, 1);
}

TEST_P(Chase, TheWaitCountsFromTheChaseNotFromTheOrder)
{
    // An order placed ten minutes before its chase: the chase still waits its own five minutes.
    for (int minute = 0; minute < 10; ++minute)
        StepTimers(60'000);
    std::get<tagAns_Fun1025>(entry.szOrderRow).szContractNo = "unknown";
    entry.nGiveUpAfter = 300;
    ASSERT_TRUE(Operate(KCD_MODE_CHASE));
    // The order is now 605 seconds old and the chase five. A wait measured from the order would be
    // long over, so the empty results show which of the two starts the clock. Six more minutes
    // bring the chase to 365 seconds, past its 300.
    Wait();
    EXPECT_TRUE(results.empty());
    for (int minute = 0; minute < 6; ++minute)
        StepTimers(60'000);
    EXPECT_EQ(results, std::vector{ChaseResult::GivenUp});
}

// A client adds what the service lists as begun, and takes off what a give-up tells: a refused chase order gives back
// all of it, whatever filled after the client read its row, which the cancel leaves out.
TEST_P(Chase, ARefusedChaseOrderGivesBackWhatTheChaseBegan)
{
    struct Case {
        const char* what;
        // A fill of 400 before the row is read leaves 600 to begin with. A fill after it leaves
        // the row at 1,000, and the give-up must then name 1,000 as well, although the cancel
        // frees just 600: the client takes off exactly what it had added.
        bool filledBeforeTheRow;
        int begun;
    };
    const Case cases[] = {
        {"filled before the client read its row", true, 600},
        {"filled after", false, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        quantities.clear();
        Trade('B', "600000", 1000, 9.90, GetParam());
        const std::string contract = LastOrder(GetParam());
        if (c.filledBeforeTheRow)
            broker->Fill(contract, 400);
        const auto working = Working();
        entry.szOrderRow = *std::ranges::find_if(
            working, [&](const tagAns_Fun1025& row) { return row.szContractNo.view() == contract; });
        entry.nLinkId = Account(GetParam()).nLinkId;
        if (!c.filledBeforeTheRow)
            broker->Fill(contract, 400);
        ASSERT_TRUE(Operate(KCD_MODE_CHASE));
        const auto begun = manager.GetCDZDInfo(GetParam());
        ASSERT_EQ(begun.size(), 1u);
        EXPECT_EQ(begun[0].nQty, c.begun);
        // The order of steps matters: the cancel has to get through while the link is up, and the
        // link must be down when the new order is due. That order then cannot be placed, and
        // GivenUp has to be the only result, with no QuantityDiffers beside it for the 400 filled.
        Pump();
        SetConnected(GetParam(), false);
        Wait();
        ASSERT_EQ(results, std::vector{ChaseResult::GivenUp});
        EXPECT_EQ(quantities, std::vector{c.begun});
        SetConnected(GetParam(), true);
        Pump();
    }
}

TEST_P(Chase, AnUnloadedManagerFollowsNothing)
{
    ASSERT_TRUE(Operate(KCD_MODE_CHASE));
    // The cancel was asked for before the unload and still takes effect, so the account ends with
    // no working order: the order that should have replaced it is not placed. From then on
    // KCDOprate refuses work by returning false.
    manager.UnLoad();
    Wait();
    EXPECT_TRUE(Working().empty());
    EXPECT_FALSE(Operate(KCD_MODE_CHASE));
}

INSTANTIATE_TEST_SUITE_P(Accounts, Chase, ::testing::Values(ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT));

/// A sale of shares held, partly filled, whose rest is chased.
struct SaleCase {
    const char* what;
    // Example with lots of 100: held 330, offered 300, filled 50. The rest is 250, which holds 200
    // in whole lots; 330 - 50 = 280 can be sold, 80 beyond those 200 and so under a lot, and all
    // 280 go. With 1,050 held, 350 offered and 200 filled, the rest is 150 and 850 can be sold, so
    // the 150 are rounded up to 200.
    int held, offered, filled, chased;

    // GoogleTest finds this by argument lookup and uses it to print the parameter, which puts the
    // name of the case into a failure message.
    friend void PrintTo(const SaleCase& c, std::ostream* out) { *out << c.what; }
};

class SaleChase : public test::TradingTest, public ::testing::WithParamInterface<SaleCase> {};

// The rest is sold in whole lots unless what the account can sell once the order is cancelled comes to less than a
// lot beyond the rest's whole lots; how the order began does not decide it.
TEST_P(SaleChase, AnOddRestIsSoldInWholeLotsUnlessThatLeavesLessThanALotToSell)
{
    const SaleCase& c = GetParam();
    GiveShares(ACCT_TYPE_STOCK, "600000", c.held);
    Trade('S', "600000", c.offered, 10.10);
    broker->Fill(LastOrder(ACCT_TYPE_STOCK), c.filled);
    // Here the row is read after the fill, so the chase begins with the true rest. The quantity
    // may still differ from it, as in 250 becoming 280, which is why the end of the test counts
    // GivenUp alone and does not demand empty results.
    const KCDINFO entry{.szOrderRow = Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).at(0),
                        .nAcctType = ACCT_TYPE_STOCK,
                        .nLinkId = Account(ACCT_TYPE_STOCK).nLinkId,
                        .bFixPrice = true,
                        .nFixPrice = PriceToInt(10.05)};
    std::vector<ChaseResult> results;
    CKCDMgr manager(registry, [&](const KCDINFO&, ChaseResult result) { results.push_back(result); });
    ASSERT_TRUE(manager.KCDOprate({&entry, 1}, KCD_MODE_CHASE));
    for (int second = 0; second < 5; ++second) {
        StepTimers(1000);
        // The answer itself is not used. Asking after every step renews the account's rows while
        // the cancel goes through, as the quantity depends on what can be sold after it.
        Ask<tagAns_Fun1023_1>(ACCT_TYPE_STOCK);
    }
    const auto working = Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK);
    ASSERT_EQ(working.size(), 1u);
    EXPECT_EQ(+working[0].nOrderQty, c.chased);
    EXPECT_EQ(std::ranges::count(results, ChaseResult::GivenUp), 0);
}

INSTANTIATE_TEST_SUITE_P(Rests, SaleChase,
                         ::testing::Values(SaleCase{"all that can be sold is odd", 300, 300, 50, 250},
                                           SaleCase{"an odd sale with lots to spare", 1050, 350, 200, 200},
                                           SaleCase{"an odd fill with lots to spare", 1000, 300, 150, 200},
                                           SaleCase{"less than a lot beyond", 330, 300, 50, 280},
                                           SaleCase{"an odd sale of all that is held", 350, 350, 200, 150}));

using LendingSaleChase = test::TradingTest;

TEST_F(LendingSaleChase, AChaseAtTheBidsIsOfferedAtTheLatestTradeThatTheExchangesTake)
{
    quotes.SetPrice("600000", 10.00);
    Order(ACCT_TYPE_CREDIT, FUN_CREDIT_ORDER,
          CreditOrderParam{"600000", "SH", "003100000", 1000, PriceToInt(10.05), SIDE_SELL, CREDIT_LENDING_SELL});
    // No price is fixed, so the price mode decides. The first bid would give 9.99, below the
    // latest trade of 10.00, and the sale of borrowed shares is therefore offered at 10.00.
    const KCDINFO entry{.szOrderRow = Ask<tagAns_Fun1025>(ACCT_TYPE_CREDIT).at(0),
                        .nAcctType = ACCT_TYPE_CREDIT,
                        .nLinkId = Account(ACCT_TYPE_CREDIT).nLinkId,
                        .nPriceMode = PRICE_MODE_BID1};
    std::vector<ChaseResult> results;
    CKCDMgr manager(registry, [&](const KCDINFO&, ChaseResult result) { results.push_back(result); });
    ASSERT_TRUE(manager.KCDOprate({&entry, 1}, KCD_MODE_CHASE));
    for (int second = 0; second < 5; ++second)
        StepTimers(1000);
    const auto working = Ask<tagAns_Fun1025>(ACCT_TYPE_CREDIT);
    ASSERT_EQ(working.size(), 1u) << "the chase order is taken, not refused";
    EXPECT_EQ(+working[0].nOrderQty, 1000);
    EXPECT_EQ(+working[0].nOrderPrice, PriceToInt(10.00)) << "not the first bid, 9.99";
    EXPECT_TRUE(results.empty());
}

class ContractChase : public test::TradingTest {
protected:
    /// The account's one working order, of five contracts, fills two and is chased to `price`.
    template <class Row>
    void ExpectTheRestAt(int type, double price)
    {
        // The row is read before the fill and says five contracts; the new order must be for the
        // three that the cancel frees. Contracts are not rounded to lots as shares are. The
        // manager is built without a callback here, so a caller may leave it out.
        const KCDINFO entry{.szOrderRow = Ask<Row>(type).at(0),
                            .nAcctType = type,
                            .nLinkId = Account(type).nLinkId,
                            .bFixPrice = true,
                            .nFixPrice = PriceToInt(price)};
        broker->Fill(LastOrder(type), 2);
        CKCDMgr manager(registry);
        // A failed ASSERT leaves only this helper, not the test that called it, so the calling
        // tests do nothing after it.
        ASSERT_TRUE(manager.KCDOprate({&entry, 1}, KCD_MODE_CHASE));
        for (int second = 0; second < 5; ++second)
            StepTimers(1000);
        const auto working = Ask<Row>(type);
        ASSERT_EQ(working.size(), 1u);
        EXPECT_EQ(int{working[0].nOrderQty}, 3);
        EXPECT_EQ(int{working[0].nOrderPrice}, PriceToInt(price));
    }
};

TEST_F(ContractChase, OfAFuture)
{
    Order(ACCT_TYPE_FUTURES, FUN_FUT_ORDER,
          FuturesOrderParam{"IF2603", "CF", "", 5, PriceToInt(3490), SIDE_BUY, OFFSET_OPEN});
    ExpectTheRestAt<tagAns_Fun1120>(ACCT_TYPE_FUTURES, 3495);
}

// A futures order of the day before may still work in the night session: its re-order waits until the account shows
// that it ended.
TEST_F(ContractChase, AFuturesOrderOfAnEarlierDayThatNoListShowsIsNotOrderedAgain)
{
    Order(ACCT_TYPE_FUTURES, FUN_FUT_ORDER,
          FuturesOrderParam{"IF2603", "CF", "", 5, PriceToInt(3490), SIDE_BUY, OFFSET_OPEN});
    KCDINFO entry{.szOrderRow = Ask<tagAns_Fun1120>(ACCT_TYPE_FUTURES).at(0),
                  .nAcctType = ACCT_TYPE_FUTURES,
                  .nLinkId = Account(ACCT_TYPE_FUTURES).nLinkId,
                  .bFixPrice = true,
                  .nFixPrice = PriceToInt(3495)};
    struExchangeOrderInfo report;
    // The same earlier date lets a stock order be placed anew. For a future the date settles
    // nothing, so with neither list showing the number, no order may go out. The order placed
    // above only supplies a row of the right type, which is then given the number of the report.
    report.nDate = test::PaperTrading::kToday - 1;
    report.szResult = TRADE_RESULT_OK;
    report.szCode = "IF2603";
    report.szContractNo = "99999999";
    std::get<tagAns_Fun1120>(entry.szOrderRow).szContractNo = report.szContractNo.view();
    entry.pReports = {&report, 1};
    const std::size_t orders = Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES).size();
    CKCDMgr manager(registry);
    ASSERT_TRUE(manager.KCDOprate({&entry, 1}, KCD_MODE_REORDER));
    EXPECT_TRUE(manager.GetBDInfo(ACCT_TYPE_FUTURES).empty());
    EXPECT_EQ(Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES).size(), orders);
}

TEST_F(ContractChase, OfAnOption)
{
    // An option takes its direction, opening and price type as a group of their own, and its rows
    // come from another query than those of futures, hence the row type passed to the helper
    // below.
    const OptionOrderKind kind{.cDirection = SIDE_BUY, .cOpenClose = OFFSET_OPEN, .cPriceType = PRICE_TYPE_LIMIT};
    Order(ACCT_TYPE_OPTION, FUN_OPT_ORDER, OptionOrderParam{kind, "10000001", "SH", "", "", PriceToInt(0.14), 5});
    ExpectTheRestAt<tagAns_Fun1340>(ACCT_TYPE_OPTION, 0.145);
}

}  // namespace

}  // namespace tt::trading
