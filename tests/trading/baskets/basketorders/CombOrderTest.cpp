#include "trading/baskets/basketorders/CombOrderMgr.h"
#include "trading/baskets/basketorders/LegOrders.h"
#include "trading/baskets/basketorders/OrderCentre.h"
#include "trading/baskets/basketorders/SendAndWait.h"
#include "trading/baskets/basketorders/Sending.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/quoteengine/Security.h"
#include "support/saves/HeldWriter.h"
#include "support/saves/KilledSaves.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/DayOrders.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/QuoteHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <random>
#include <thread>

namespace tt::trading::basketorders {
namespace {

constexpr int kToday = 20260302;
constexpr std::string_view kBatch = "00A00010000";

/// An account's answers as a test writes them, one call a row.
struct Answers {
    AccountAnswers rows;

    Answers& Report(std::string_view code, std::string_view contract, int quantity, std::string_view result = "000",
                    std::string_view group = kBatch, int time = 100000)
    {
        struExchangeOrderInfo row;
        row.nDate = kToday;
        row.nTime = time;
        row.szResult = result;
        row.szCode = code;
        row.nOrderQty = quantity;
        row.nOrderPrice = 100000;
        row.szOrderGroup = group;
        row.szContractNo = contract;
        if (result == "111")
            row.szErrorText = "资金不足";
        rows.reports.push_back(row);
        return *this;
    }
    Answers& Deal(std::string_view code, std::string_view contract, std::string_view dealNo, int quantity,
                  char category = CATEGORY_NORMAL, int orderDate = kToday)
    {
        tagAns_Fun1027 row;
        row.szCode = code;
        row.szContractNo = contract;
        row.szDealNo = dealNo;
        row.nOrderDate = orderDate;
        row.nDealDate = kToday + 1;  // a different word: matching must use the order date
        row.cOrderCategory = category;
        row.cBsType = 'B';
        (category == CATEGORY_CANCEL ? row.nCancelQty : row.nDealQty) = quantity;
        row.nDealPrice = 100000;
        row.dDealAmount = category == CATEGORY_CANCEL ? 0 : quantity * 10.0;
        rows.deals.push_back(row);
        return *this;
    }
    Answers& Working(std::string_view code, std::string_view contract, int quantity, int dealt)
    {
        tagAns_Fun1025 row;
        row.szCode = code;
        row.szContractNo = contract;
        row.nOrderDate = kToday;
        row.nOrderQty = quantity;
        row.nDealQty = dealt;
        row.cBsType = 'B';
        rows.cancellable.push_back(row);
        return *this;
    }
    /// An order of the day as the broker keeps it, with the batch code that it went out with.
    Answers& DayOrder(std::string_view code, std::string_view contract, int quantity, std::string_view group = kBatch)
    {
        rows.orders.push_back(test::DayOrder<tagAns_Fun1024>({.code = code,
                                                              .contract = contract,
                                                              .group = group,
                                                              .side = 'B',
                                                              .quantity = quantity,
                                                              .price = 100000,
                                                              .date = kToday,
                                                              .time = 100000,
                                                              .market = TRADE_MARKET_SH}));
        return *this;
    }
    /// An order of the day whose rest the broker took back, cancelled or, with `category` CATEGORY_REJECTED, refused.
    Answers& Withdrawn(std::string_view code, std::string_view contract, int quantity, int withdrawn,
                       char category = CATEGORY_CANCEL)
    {
        DayOrder(code, contract, quantity);
        rows.orders.back().cOrderCategory = category;
        rows.orders.back().nCancelQty = withdrawn;
        return *this;
    }
    const AccountAnswers& Built()
    {
        rows.BuildIndex();
        return rows;
    }
};

std::vector<CombLeg> Legs(std::initializer_list<std::pair<std::string_view, int>> targets)
{
    std::vector<CombLeg> legs;
    for (const auto& [code, quantity] : targets) {
        COMBLEG leg;
        leg.code = code;
        leg.market = "SH";
        leg.side = 'B';
        leg.orderGroup = kBatch;
        leg.target = quantity;
        leg.orderQty = quantity;
        leg.orderPrice = 100000;
        leg.state = COMB_STATE_OPENING;
        leg.tracking = LEG_TRACK_CHASED;
        leg.outstandingQty = quantity;
        legs.push_back({leg, {}});
    }
    return legs;
}

/// The head of the order 20260302100000, opened today at 10:00, as its head file holds it.
COMBORDERHEAD OpenedHead()
{
    COMBORDERHEAD head;
    head.orderId = 20260302100000;
    head.openDate = kToday;
    head.openTime = 100000;
    return head;
}

const LegQuoteReader kQuotes = [](std::string_view, std::string_view) { return LegQuote{10.2, 10}; };

TEST(CombOrderTest, TheDealCountsOfARefreshAreKeptInTheLogButNotShown)
{
    auto entries = std::make_shared<std::vector<logbook::LOGMODULE_ITEM>>();
    test::ScriptedResource::Register(logbook::kLogModule)
        .handlers.insert(logbook::WriteLogEntries.Serve([entries](const logbook::LOGMODULE_ITEM* items, int count) {
            entries->insert(entries->end(), items, items + count);
        }));
    CCombOrderData order;
    ASSERT_TRUE(order.SetOrder(20260302100000, 4618, Legs({{"600000", 500}})));
    Answers answers;
    answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 200);
    order.Refresh(answers.Built(), kQuotes);
    const auto counts =
        std::ranges::find_if(*entries, [](const auto& entry) { return entry.text.view().starts_with("FUNID_ZLCJCX"); });
    ASSERT_NE(counts, entries->end());
    EXPECT_EQ(counts->flags & logbook::LOG_SHOW, 0u) << "the status bar does not show it";
    EXPECT_EQ(counts->source, 13u);
    EXPECT_EQ(counts->id.view(), kBatch);
}

TEST(CombOrderTest, FillsMoveALegFromSentToFilledAndARefusalEndsItsTracking)
{
    CCombOrderData order;
    ASSERT_TRUE(order.SetOrder(20260302100000, 4618, Legs({{"600000", 500}, {"000001", 300}, {"600036", 200}})));
    Answers first;
    first.Report("600000", "C1", 500)
        .Report("000001", "C2", 300, "111")
        .Report("600036", "C3", 200, "000", "00A00020000")  // another combination order's
        .Deal("600000", "C1", "D1", 200);
    EXPECT_TRUE(order.Refresh(first.Built(), kQuotes));
    auto legs = order.LegRows();
    EXPECT_EQ(legs[0].status.view(), kLegPartFilled);
    EXPECT_EQ(+legs[0].tracking, LEG_TRACK_WORKING);
    EXPECT_EQ(+legs[0].filledQty, 200);
    EXPECT_EQ(legs[1].status.view(), kLegError);
    EXPECT_EQ(legs[1].state, COMB_STATE_REFUSED);
    EXPECT_EQ(+legs[1].tracking, LEG_TRACK_NONE);
    EXPECT_EQ(+legs[1].outstandingQty, 0);
    EXPECT_EQ(legs[1].note.view(), "资金不足");
    EXPECT_TRUE(legs[2].status.empty());

    // The same deal again, one of another day's order with the same contract number, and the rest.
    Answers second = first;
    second.Deal("600000", "C1", "D1", 200).Deal("600000", "C1", "D9", 100, CATEGORY_NORMAL, kToday - 1);
    second.Deal("600000", "C1", "D2", 300);
    order.Refresh(second.Built(), kQuotes);
    legs = order.LegRows();
    EXPECT_EQ(+legs[0].filledQty, 500);
    EXPECT_EQ(legs[0].status.view(), kLegFilled);
    EXPECT_EQ(legs[0].state, COMB_STATE_OPENED);
    EXPECT_EQ(+legs[0].tracking, LEG_TRACK_NONE);
    EXPECT_DOUBLE_EQ(legs[0].avgFillPrice, 10);
    EXPECT_DOUBLE_EQ(legs[0].floatingProfit, 500 * 10.2 - 5000);
    EXPECT_EQ(order.Deals().size(), 2u);
}

TEST(CombOrderTest, ACancellationTakesItsQuantityOffWhatIsExpected)
{
    CCombOrderData order;
    ASSERT_TRUE(order.SetOrder(1, 0, Legs({{"600000", 500}})));
    Answers answers;
    answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 200).Working("600000", "C1", 500, 200);
    order.Refresh(answers.Built(), kQuotes);
    EXPECT_EQ(+order.LegRows()[0].openCancellableQty, 300);
    ASSERT_EQ(order.GetCancellable().size(), 1u);
    EXPECT_EQ(order.GetCancellable()[0].szOrderGroup.view(), kBatch);

    Answers cancelled;
    cancelled.Report("600000", "C1", 500)
        .Deal("600000", "C1", "D1", 200)
        .Deal("600000", "C1", "X1", 300, CATEGORY_CANCEL);
    order.Refresh(cancelled.Built(), kQuotes);
    const COMBLEG leg = order.LegRows()[0];
    EXPECT_EQ(+leg.outstandingQty, 200);
    EXPECT_EQ(leg.status.view(), kLegPartFilled);
    EXPECT_EQ(+leg.tracking, LEG_TRACK_NONE);  // all that is still expected has filled
    EXPECT_EQ(+leg.openCancellableQty, 0);
}

/// A leg of 1000 with two orders at the broker: C1 of 500, 200 of it filled and the rest on the book, and C2 of 500.
class TwoOrdersOfALeg : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(order.SetOrder(1, 0, Legs({{"600000", 1000}}))); }

    Answers FirstWorking() const
    {
        Answers answers;
        answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 200).Working("600000", "C1", 500, 200);
        return answers;
    }
    /// C1 then: 100 more filled and the rest withdrawn, as its order row tells before any cancellation record.
    static Answers FirstEnded()
    {
        Answers answers;
        answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 200).Deal("600000", "C1", "D2", 100);
        answers.Withdrawn("600000", "C1", 500, 200);
        return answers;
    }
    COMBLEG Leg() const { return order.LegRows().front(); }
    /// What a chase of the leg would order now.
    std::int64_t Chased() const
    {
        int remaining = 0;
        const CombLeg leg = order.GetLegs(true).front();
        if (IsLegOrderPending(leg, order.GetCancellable(), kSixHours, remaining))
            return -1;
        return ChaseQuantity(leg.row, remaining, kToday);
    }
    static constexpr std::int32_t kSixHours = 6 * 3600;
    CCombOrderData order;
};

TEST_F(TwoOrdersOfALeg, ARefusalTakesOffOnlyItsOwnQuantityAndTheOrderBesideItIsFollowedOn)
{
    Answers refused = FirstWorking();
    refused.Report("600000", "C2", 500, "111", kBatch, 100100);
    order.Refresh(refused.Built(), kQuotes);
    COMBLEG leg = Leg();
    EXPECT_EQ(+leg.outstandingQty, 500);
    EXPECT_EQ(+leg.filledQty, 200);
    EXPECT_EQ(+leg.tracking, LEG_TRACK_WORKING);
    EXPECT_EQ(leg.state, COMB_STATE_OPENING) << "it opens on with the order that works";
    EXPECT_EQ(leg.note.view(), "资金不足");
    EXPECT_EQ(Chased(), 300) << "the open rest of C1, not the leg's whole lack beside it";

    // C1 ends; the refused C2 is listed as refused with its quantity taken back, which is not taken off again.
    Answers ended = FirstEnded();
    ended.Report("600000", "C2", 500, "111", kBatch, 100100).Withdrawn("600000", "C2", 500, 500, CATEGORY_REJECTED);
    order.Refresh(ended.Built(), kQuotes);
    leg = Leg();
    EXPECT_EQ(+leg.filledQty, 300);
    EXPECT_EQ(+leg.outstandingQty, 300);
    EXPECT_EQ(+leg.tracking, LEG_TRACK_NONE);
    EXPECT_EQ(Chased(), 700) << "all that the leg still lacks, once nothing of it works";
    COMBORDERINFO record;
    ComputeTotals(record, order.LegRows());
    EXPECT_EQ(+record.totalFilled, 300);
    EXPECT_DOUBLE_EQ(record.head.progress, 0.3);
}

TEST_F(TwoOrdersOfALeg, AnOrderRefusedAfterItWasAcceptedIsTakenOffOnce)
{
    Answers refused = FirstWorking();
    refused.Report("600000", "C2", 500, "000", kBatch, 100100).Report("600000", "C2", 500, "111", kBatch, 100105);
    refused.Withdrawn("600000", "C2", 500, 500, CATEGORY_REJECTED);
    order.Refresh(refused.Built(), kQuotes);
    const COMBLEG leg = Leg();
    EXPECT_EQ(+leg.outstandingQty, 500);
    EXPECT_EQ(+leg.tracking, LEG_TRACK_WORKING);
}

TEST_F(TwoOrdersOfALeg, AChaseGivenUpTakesOffOnlyItsQuantityAndTheOrdersItLeftAreFollowedOn)
{
    const auto withSecond = [](Answers answers) {
        answers.Report("600000", "C2", 500, "000", kBatch, 100100);
        return answers;
    };
    Answers bothWorking = withSecond(FirstWorking());
    bothWorking.Working("600000", "C2", 500, 0);
    order.Refresh(bothWorking.Built(), kQuotes);
    // C1 chased: the service took the request, and gave it up when no cancel of C1 showed in time.
    ACCTINFO account;
    account.nAcctType = ACCT_TYPE_STOCK;
    KCDINFO entry = MakeChaseEntries(order.GetCancellable(), account, {}).front();
    order.AdjustOutstanding("600000", 300, 0);
    std::get<tagAns_Fun1025>(entry.szOrderRow).nOrderQty = 300;
    ApplyChaseResult(order, entry, ChaseResult::GivenUp);
    COMBLEG leg = Leg();
    EXPECT_EQ(+leg.outstandingQty, 1000);
    EXPECT_EQ(+leg.tracking, LEG_TRACK_WORKING);
    EXPECT_EQ(Chased(), 500) << "the open rest of C2, not the leg's whole lack beside it";

    // C1 ends while C2 works on; then C2 is withdrawn whole.
    Answers firstEnded = withSecond(FirstEnded());
    firstEnded.Working("600000", "C2", 500, 0);
    order.Refresh(firstEnded.Built(), kQuotes);
    leg = Leg();
    EXPECT_EQ(+leg.filledQty, 300);
    EXPECT_EQ(+leg.outstandingQty, 800) << "C1's withdrawal is followed";
    EXPECT_EQ(+leg.tracking, LEG_TRACK_WORKING);
    Answers bothEnded = withSecond(FirstEnded());
    bothEnded.Withdrawn("600000", "C2", 500, 500);
    order.Refresh(bothEnded.Built(), kQuotes);
    leg = Leg();
    EXPECT_EQ(+leg.outstandingQty, 300);
    EXPECT_EQ(+leg.tracking, LEG_TRACK_NONE);
    EXPECT_EQ(Chased(), 700);
}

TEST(CombOrderTest, AClosingLegRefusedAndClosedAgainReachesItsEnd)
{
    CCombOrderData order;
    ASSERT_TRUE(order.SetOrder(1, 0, Legs({{"600000", 500}})));
    Answers answers;
    answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 500);
    order.Refresh(answers.Built(), kQuotes);
    ASSERT_EQ(order.LegRows().front().state, COMB_STATE_OPENED);
    // Its close goes out, as the closing round's sending leaves the leg, and is refused.
    order.UpdateLegs([](std::vector<CombLeg>& legs) {
        COMBLEG& leg = legs.front().row;
        leg.round = COMB_ROUND_CLOSE;
        leg.side = 'S';
        leg.state = COMB_STATE_CLOSING;
        leg.tracking = LEG_TRACK_CHASED;
        leg.outstandingQty = 500;
    });
    answers.Report("600000", "C2", 500, "111", kBatch, 100100);
    order.Refresh(answers.Built(), kQuotes);
    ASSERT_EQ(order.LegRows().front().state, COMB_STATE_REFUSED);

    // Closed again once the funds allow, and filled.
    order.AdjustOutstanding("600000", 500, 0);
    answers.Report("600000", "C3", 500, "000", kBatch, 100200);
    order.Refresh(answers.Built(), kQuotes);
    EXPECT_EQ(order.LegRows().front().state, COMB_STATE_CLOSING);
    answers.Deal("600000", "C3", "D3", 500);
    answers.rows.deals.back().cBsType = 'S';
    order.Refresh(answers.Built(), kQuotes);
    const COMBLEG leg = order.LegRows().front();
    EXPECT_EQ(+leg.closedQty, 500);
    EXPECT_EQ(leg.status.view(), kLegFilled);
    EXPECT_EQ(leg.state, COMB_STATE_CLOSED);
    EXPECT_EQ(+leg.tracking, LEG_TRACK_NONE);
}

TEST(CombOrderTest, ACreditRowsCombinedLetterShowsAsItsSideAndCreditKind)
{
    struct Case {
        char bsType, side, creditKind;
    } cases[] = {
        {SIDE_FINANCING_BUY, SIDE_BUY, CREDIT_FINANCING_BUY},
        {SIDE_LENDING_SELL, SIDE_SELL, CREDIT_LENDING_SELL},
        {SIDE_BUY_TO_RETURN, SIDE_BUY, CREDIT_BUY_TO_RETURN},
        {SIDE_SELL_TO_REPAY, SIDE_SELL, CREDIT_SELL_TO_REPAY},
        {SIDE_SELL, SIDE_SELL, 0},
    };
    for (const Case& c : cases) {
        CCombOrderData order;
        ASSERT_TRUE(order.SetOrder(1, 0, Legs({{"600000", 500}})));
        Answers answers;
        answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 200).Working("600000", "C1", 500, 200);
        answers.rows.deals[0].cBsType = answers.rows.cancellable[0].cBsType = c.bsType;
        order.Refresh(answers.Built(), kQuotes);
        ASSERT_EQ(order.Deals().size(), 1u);
        ASSERT_EQ(order.GetCancellable().size(), 1u);
        for (const auto& [side, creditKind] :
             {std::pair{order.Deals()[0].cBsType, order.Deals()[0].cBsSubType},
              std::pair{order.GetCancellable()[0].cBsType, order.GetCancellable()[0].cBsSubType}}) {
            EXPECT_EQ(side, c.side) << c.bsType;
            EXPECT_EQ(creditKind, c.creditKind) << c.bsType;
        }
    }
}

TEST(CombOrderTest, ARefusedChaseLeavesTheLegsAsTheyWere)
{
    CUserInfoMgr accounts;
    CKCDMgr service(accounts);
    service.UnLoad();
    CCombOrderData order;
    ASSERT_TRUE(order.SetOrder(1, 0, Legs({{"600000", 500}})));
    Answers answers;
    answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 200);
    order.Refresh(answers.Built(), kQuotes);
    std::vector<tagAns_Fun1025> rows(1);
    rows[0].szCode = "600000";
    rows[0].nOrderQty = 500;
    rows[0].nDealQty = 200;
    ACCTINFO account;
    account.nAcctType = ACCT_TYPE_STOCK;
    EXPECT_FALSE(ChaseLegs(service, order, MakeChaseEntries(rows, account, {}), KCD_MODE_CHASE));
    EXPECT_EQ(+order.LegRows()[0].outstandingQty, 500);

    // What the service reports later: a given-up chase of all that the leg had out ends its tracking.
    KCDINFO entry = MakeChaseEntries(rows, account, {}).front();
    std::get<tagAns_Fun1025>(entry.szOrderRow).nOrderQty = 300;
    ApplyChaseResult(order, entry, ChaseResult::GivenUp);
    EXPECT_EQ(+order.LegRows()[0].outstandingQty, 200);
    EXPECT_EQ(+order.LegRows()[0].tracking, LEG_TRACK_NONE);
}

TEST(CombOrderTest, AnOrderIsClosedOnlyWithNothingWorkingAndSomethingOpened)
{
    struct Case {
        std::string_view what;
        int filled;
        bool working;
        std::optional<std::string_view> refusal;
    };
    const Case cases[] = {
        {"nothing filled", 0, false, kNothingToClose},
        {"filled, the rest working", 200, true, kStillWorking},
        {"filled, nothing working", 200, false, std::nullopt},
    };
    for (const Case& c : cases) {
        CCombOrderData order;
        ASSERT_TRUE(order.SetOrder(20260302100000, 4618, Legs({{"600000", 500}})));
        Answers answers;
        answers.Report("600000", "C1", 500);
        if (c.filled > 0)
            answers.Deal("600000", "C1", "D1", c.filled);
        if (c.working)
            answers.Working("600000", "C1", 500, c.filled);
        order.Refresh(answers.Built(), kQuotes);
        EXPECT_EQ(CloseRefusal(order), c.refusal) << c.what;
    }
}

TEST(CombOrderFilesTest, LegsDealsAndReportsComeBackAfterARestart)
{
    const Path folder = DataRoot() / "BasketOrders" / "CombInfo" / "20260302100000";
    std::filesystem::remove_all(folder);
    CCombOrderData order(folder);
    ASSERT_TRUE(order.SetOrder(20260302100000, 0, Legs({{"600000", 500}, {"000001", 300}, {"600036", 200}})));
    Answers answers;
    answers.Report("000001", "C2", 300).Deal("000001", "C2", "D1", 100);
    order.Refresh(answers.Built(), kQuotes);
    ASSERT_TRUE(order.Save());

    // The stored form: one report block, the second leg's, and no pointer in the legs.
    const auto file = SaveDataFile::Load(folder / kLegFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->blocks.All().size(), 3u);
    for (const COMBLEG& leg : file->blocks.Find(0)->Array<COMBLEG>())
        EXPECT_EQ(+leg.reportsSlot, 0u);

    COMBORDERHEAD unopenedHead = OpenedHead();
    unopenedHead.openTime = 0;
    CCombOrderData unopened(folder);
    EXPECT_FALSE(unopened.Load(unopenedHead));
    CCombOrderData loaded(folder);
    ASSERT_TRUE(loaded.Load(OpenedHead()));
    const auto legs = loaded.GetLegs(true);
    ASSERT_EQ(legs.size(), 3u);
    EXPECT_TRUE(legs[0].reports.empty());
    ASSERT_EQ(legs[1].reports.size(), 1u);
    EXPECT_EQ(legs[1].reports[0].report.szContractNo.view(), "C2");
    EXPECT_EQ(+legs[1].row.filledQty, 100);
    EXPECT_EQ(loaded.Deals().size(), 1u);
}

TEST(CombOrderFilesTest, AnOrderSentAfterARestartIsNotTakenUpAsOneWhoseReportDied)
{
    Clock::Freeze({kToday, 100000});
    const Path folder = DataRoot() / "BasketOrders" / "CombInfo" / "20260302100000";
    std::filesystem::remove_all(folder);
    {
        // The first 500 of 1000 went and filled; then the program was ended.
        CCombOrderData order(folder);
        std::vector<CombLeg> legs = Legs({{"600000", 1000}});
        legs[0].row.orderQty = legs[0].row.outstandingQty = 500;
        ASSERT_TRUE(order.SetOrder(20260302100000, 0, std::move(legs)));
        Answers first;
        first.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 500);
        order.Refresh(first.Built(), kQuotes);
        ASSERT_TRUE(order.Save());
    }
    CCombOrderData loaded(folder);
    ASSERT_TRUE(loaded.Load(OpenedHead()));

    // "补单" of the rest in the second of the read, marked as the re-order marks it: the account lists it before its
    // report comes, which the broker times otherwise.
    loaded.UpdateLegs([](std::vector<CombLeg>& legs) {
        legs[0].row.outstandingQty += 500;
        legs[0].row.tracking = LEG_TRACK_CHASED;
    });
    Answers listed;
    listed.DayOrder("600000", "C1", 500).DayOrder("600000", "C2", 500).Deal("600000", "C1", "D1", 500);
    loaded.Refresh(listed.Built(), kQuotes);
    EXPECT_EQ(loaded.GetLegs(true)[0].reports.size(), 1u) << "its own order waits for its report";

    // Reported, then cancelled whole.
    Answers reported = listed;
    reported.Report("600000", "C2", 500, "000", kBatch, 100001);
    loaded.Refresh(reported.Built(), kQuotes);
    Answers cancelled = reported;
    cancelled.rows.orders.pop_back();
    cancelled.Withdrawn("600000", "C2", 500, 500).Deal("600000", "C2", "X2", 500, CATEGORY_CANCEL);
    for (int pass = 0; pass < 2; ++pass)
        loaded.Refresh(cancelled.Built(), kQuotes);
    Clock::Reset();
    const CombLeg leg = loaded.GetLegs(true)[0];
    EXPECT_EQ(leg.reports.size(), 2u) << "each order listed once";
    EXPECT_EQ(+leg.row.outstandingQty, 500) << "and its cancel taken off once: what C1 filled is still expected";
}

TEST(CombOrderFilesTest, AKilledSaveLeavesTheLastLegsWhole)
{
    // Version n of the order: 1 + n % 40 legs, the first with a target of n lots.
    const auto legsVersion = [](int version) {
        std::vector<CombLeg> legs;
        for (int i = 0; i <= version % 40; ++i)
            legs.push_back(Legs({{Format("%06d", 600000 + i), 100 * (version + i)}}).front());
        return legs;
    };
    const Path folder = DataRoot() / "BasketOrders" / "CombInfo" / "20260302100000";
    const auto save = [&](int version) {
        CCombOrderData order(folder);
        order.SetOrder(20260302100000, 0, legsVersion(version));
        (void)order.Save();
    };
    const auto readBack = [&]() -> std::optional<int> {
        CCombOrderData loaded(folder);
        if (!loaded.Load(OpenedHead()))
            return std::nullopt;
        const std::vector<COMBLEG> rows = loaded.LegRows();
        const int version = rows.front().target / 100;
        const auto same = [](const COMBLEG& read, const CombLeg& saved) {
            return read.code == saved.row.code && read.target == saved.row.target;
        };
        return std::ranges::equal(rows, legsVersion(version), same) ? std::optional(version) : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

class OrderManagerTest : public ::testing::Test {
protected:
    OrderManagerTest()
    {
        std::filesystem::remove_all(root);
        account.nAcctType = ACCT_TYPE_STOCK;
        account.szAcctNo = "10001";
    }

    COMBORDERINFO Record(std::int64_t id) const
    {
        COMBORDERINFO record;
        record.head.orderId = id;
        record.head.orderGroup = "00A0001";
        record.head.openDate = kToday;
        record.head.openTime = 100000;
        record.head.account = account;
        return record;
    }

    std::shared_ptr<CCombOrderData> Order(CCombOrderDataMgr& manager, std::int64_t id) const
    {
        auto order = std::make_shared<CCombOrderData>(manager.FolderOf(id));
        order->SetOrder(id, 0, Legs({{"600000", 500}}));
        return order;
    }

    const Path root = DataRoot() / "BasketOrders" / "CombInfo";
    ACCTINFO account;
    int reads = 0;
    Answers answers;
    OrderSources sources{[this](const ACCTINFO&, bool) -> std::optional<AccountAnswers> {
                             ++reads;
                             return answers.Built();
                         },
                         kQuotes};

    /// Counted on the manager's worker, whose passes the test waits for.
    std::atomic<int> passes = 0;
    OrderSources counted{[this](const ACCTINFO&, bool) -> std::optional<AccountAnswers> {
                             ++passes;
                             return answers.Built();
                         },
                         kQuotes};
    /// Whether the worker has made `count` passes within ten seconds.
    bool Reached(int count) const
    {
        for (int wait = 0; wait < 1000 && passes < count; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return passes >= count;
    }
};

TEST_F(OrderManagerTest, APassReadsEachAccountOnceAndTotalsTheOrders)
{
    CCombOrderDataMgr manager(root, sources);
    for (const std::int64_t id : {1, 2, 3})
        ASSERT_TRUE(manager.AddOrder(Record(id), Order(manager, id), 1, true));
    EXPECT_FALSE(manager.AddOrder(Record(2), Order(manager, 2), 1, false));
    answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 500);
    std::vector<COMBORDERINFO> told;
    manager.SetListener(&told, [&](std::vector<COMBORDERINFO> changed) { told = std::move(changed); });
    manager.RefreshAll();
    EXPECT_EQ(reads, 1);
    ASSERT_EQ(told.size(), 3u);
    const auto record = manager.FindOrderInfo(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->head.state, COMB_STATE_OPENED);
    EXPECT_EQ(+record->totalFilled, 500);
    EXPECT_DOUBLE_EQ(record->head.progress, 1.0);
    EXPECT_DOUBLE_EQ(record->head.buyAmount, 5000);
    EXPECT_EQ(manager.CountAccountOrders("10001"), 3);
}

TEST_F(OrderManagerTest, OrdersComeBackFromTheirFoldersAndADeletedOneTakesItsFiles)
{
    {
        CCombOrderDataMgr manager(root, sources);
        manager.Init();
        ASSERT_TRUE(manager.AddOrder(Record(20260302100000), Order(manager, 20260302100000), 1, true));
        ASSERT_TRUE(manager.AddOrder(Record(20260302100001), Order(manager, 20260302100001), 1, true));
        manager.Release();
        // Another user's document opened in the same run starts from the files.
        EXPECT_FALSE(manager.FindOrder(20260302100000));
        manager.Init();
        EXPECT_TRUE(manager.FindOrder(20260302100000));
        manager.Release();
    }
    CCombOrderDataMgr manager(root, sources);
    manager.Init();
    EXPECT_TRUE(manager.FindOrder(20260302100000));
    EXPECT_EQ(manager.FindOrder(20260302100000)->LegRows().size(), 1u);
    // A new id passes over the stored ones.
    EXPECT_FALSE(manager.FindOrderInfo(manager.MakeOrderId()));
    const auto kept = manager.FindOrder(20260302100001);
    const Path folder = manager.FolderOf(20260302100001);
    {
        test::HeldWriter held;
        manager.DeleteOrder(20260302100001);
        EXPECT_TRUE(std::filesystem::exists(folder)) << "the delete returned before the disk lost the files";
        EXPECT_TRUE(std::filesystem::exists(folder / kLegFile));
        EXPECT_FALSE(FileExists(folder / kLegFile)) << "what waits to be removed is gone for the program";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(manager.FindOrder(20260302100001));
    EXPECT_EQ(kept->LegRows().size(), 1u);  // whoever still holds it reads what it held
}

TEST_F(OrderManagerTest, ClosingTheDocumentSyncsNothingOnTheWindowThreadAndTheNextOneFindsTheOrders)
{
    {
        CCombOrderDataMgr manager(root, sources);
        manager.Init();
        ASSERT_TRUE(manager.AddOrder(Record(20260302100000), Order(manager, 20260302100000), 1, true));
        test::SlowSyncs syncs;
        manager.Release();
        EXPECT_EQ(syncs.onWatchedThread, 0);
    }
    CCombOrderDataMgr manager(root, sources);
    manager.Init();
    ASSERT_TRUE(manager.FindOrder(20260302100000));
    EXPECT_EQ(manager.FindOrder(20260302100000)->LegRows().size(), 1u);
    manager.Release();
}

TEST_F(OrderManagerTest, AnOrderDeletedAfterAPassRefreshedItWritesNothingMoreAndItsFolderGoes)
{
    CCombOrderDataMgr manager(root, sources);
    ASSERT_TRUE(manager.AddOrder(Record(1), Order(manager, 1), 1, true));
    const Path folder = manager.FolderOf(1);
    const auto order = manager.FindOrder(1);
    ASSERT_TRUE(order->Save());
    ASSERT_TRUE(SaveHead(folder, Record(1).head));

    // The pass's two steps on an order that it took in hand, with the delete in between, while the writer still holds
    // the removals.
    answers.Report("600000", "C1", 500);
    ASSERT_TRUE(order->Refresh(answers.Built(), kQuotes));
    {
        test::HeldWriter held;
        manager.DeleteOrder(1);
        EXPECT_FALSE(order->LegFile());
        EXPECT_TRUE(order->Save());
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder stayed with a leg file and no head";
}

TEST_F(OrderManagerTest, AnOrderEndedWithTheProgramRightAfterItsSendingComesBackAndFindsItsFills)
{
    {
        // Never released: the program is ended before any pass or the quit wrote a file.
        CCombOrderDataMgr killed(root, sources);
        auto order = std::make_shared<CCombOrderData>(killed.FolderOf(1));
        order->SetOrder(1, 0, Legs({{"600000", 500}, {"600036", 300}}));
        ASSERT_TRUE(killed.AddOrder(Record(1), order, 2, true));
        // As the sending writes them before the legs go.
        ASSERT_TRUE(order->Save());
        ASSERT_TRUE(SaveHead(order->Folder(), Record(1).head));
    }

    // The reports went with the program; the broker's orders of the day carry the group, and their deals the contract.
    answers.DayOrder("600000", "C1", 500).DayOrder("600000", "C9", 500, "00B00010000").Deal("600000", "C1", "D1", 500);
    CCombOrderDataMgr manager(root, sources);
    manager.Init();
    for (int pass = 0; pass < 2; ++pass)
        manager.RefreshAll();
    const auto legs = manager.FindOrder(1)->GetLegs(true);
    ASSERT_EQ(legs.size(), 2u);
    ASSERT_EQ(legs[0].reports.size(), 1u) << "taken up once, and only the order of its own group";
    EXPECT_EQ(legs[0].reports[0].report.szContractNo.view(), "C1");
    EXPECT_EQ(+legs[0].row.filledQty, 500);
    for (const auto& shown : {legs[1].row.note.view(), legs[1].row.status.view()})
        EXPECT_EQ(shown, "委托结果未知，请查当日委托")
            << "sent, and found nowhere: not an order that did nothing, nor one known to be out";

    // Its order shows up later among the account's orders: the leg reads as sent again.
    answers.DayOrder("600036", "C2", 300);
    manager.RefreshAll();
    const COMBLEG found = manager.FindOrder(1)->GetLegs(true)[1].row;
    EXPECT_EQ(found.status.view(), "已发");
    EXPECT_EQ(found.note.view(), "C2");
    manager.Release();
}

TEST_F(OrderManagerTest, AnOrderWhoseFilesCannotBeWrittenSaysSoOnceAndIsWrittenOnceTheyCanBe)
{
    const auto logged = test::CaptureLogTexts();
    CCombOrderDataMgr manager(root, sources);
    ASSERT_TRUE(manager.AddOrder(Record(1), Order(manager, 1), 1, false));
    const Path folder = manager.FolderOf(1);
    const auto blocked = [&] {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder.parent_path());
        std::ofstream(folder) << "a file where the order's folder should be";
    };
    blocked();
    const auto told = [&] {
        return std::ranges::count_if(*logged,
                                     [](const std::string& text) { return text.starts_with("组合单无法保存："); });
    };

    answers.Report("600000", "C1", 500);
    manager.RefreshAll();
    answers.Deal("600000", "C1", "D1", 200);
    manager.RefreshAll();
    EXPECT_EQ(told(), 1) << "the user hears of it, once";

    // Once the folder can be made, the next pass writes both files, though nothing new came.
    std::filesystem::remove(folder);
    manager.RefreshAll();
    ASSERT_TRUE(LoadHead(folder));
    CCombOrderData stored(folder);
    ASSERT_TRUE(stored.Load(Record(1).head));
    ASSERT_EQ(stored.GetLegs(true).size(), 1u);
    EXPECT_EQ(stored.GetLegs(true)[0].reports.size(), 1u);
    EXPECT_EQ(+stored.GetLegs(true)[0].row.filledQty, 200);

    // It fails again later: the user hears of it again.
    blocked();
    answers.Deal("600000", "C1", "D2", 100);
    manager.RefreshAll();
    EXPECT_EQ(told(), 2);
    std::filesystem::remove(folder);
}

TEST_F(OrderManagerTest, AHeadWithoutItsLegsIsListedAsLostUntilTheOrdersOfTheDayGiveThemBack)
{
    ASSERT_TRUE(SaveHead(root / "1", Record(1).head));
    CCombOrderDataMgr manager(root, sources);
    manager.Init();
    ASSERT_TRUE(manager.FindOrderInfo(1)) << "listed, not skipped";
    manager.RefreshAll();
    EXPECT_EQ(manager.FindOrderInfo(1)->head.state, COMB_STATE_LEGS_LOST) << "the account has no order of its group";
    EXPECT_EQ(OrderStateText(*manager.FindOrderInfo(1)), "明细丢失");
    EXPECT_TRUE(manager.FindOrder(1)->LegsLost());

    answers.DayOrder("600000", "C1", 300)
        .DayOrder("600000", "C2", 200)
        .DayOrder("000001", "C3", 100)
        .Deal("600000", "C1", "D1", 300);
    manager.RefreshAll();
    const auto legs = manager.FindOrder(1)->GetLegs(true);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(+legs[0].row.orderQty, 500);
    EXPECT_EQ(legs[0].reports.size(), 2u);
    EXPECT_EQ(+legs[0].row.filledQty, 300);
    EXPECT_EQ(+legs[0].row.outstandingQty, 500);
    EXPECT_EQ(legs[1].row.market.view(), "SH");
    EXPECT_EQ(manager.FindOrderInfo(1)->head.state, COMB_STATE_OPENING);
    EXPECT_EQ(+manager.FindOrderInfo(1)->totalFilled, 300);
    manager.Release();

    // Written back as the legs came: the next start reads them from the file.
    CCombOrderData stored(root / "1");
    EXPECT_TRUE(stored.Load(Record(1).head));
    EXPECT_EQ(stored.GetLegs(true).size(), 2u);
}

bool Has(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

/// Random bytes in place of a file's content, its size kept.
void Scramble(const Path& file)
{
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::mt19937 random(7);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// The first half of a file, as a write cut short leaves it.
void Cut(const Path& file)
{
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

class StoredDamageTest : public OrderManagerTest {
protected:
    static constexpr std::int64_t kId = 20260302100000;

    /// Order kId, its 500 of 600000 filled, written as a run writes it and left with the program.
    void SendAndQuit()
    {
        CCombOrderDataMgr sent(root, sources);
        sent.Init();
        auto order = Order(sent, kId);
        order->UpdateLegs([&](std::vector<CombLeg>& legs) {
            for (CombLeg& leg : legs) {
                leg.row.fundAcct = account.szAcctNo.view();
                leg.row.openDate = kToday;
                leg.row.openTime = 100000;
            }
        });
        ASSERT_TRUE(sent.AddOrder(Record(kId), order, 1, false));
        answers.Report("600000", "C1", 500).Deal("600000", "C1", "D1", 500);
        sent.RefreshAll();
        sent.Release();
        ASSERT_TRUE(FileExists(folder / kHeadFile) && FileExists(folder / kLegFile));
        // The program's writer puts them on disk before it ends.
        WriteBehind::Shared().Flush();
    }

    /// Starts again, with what the user is told and what the log keeps.
    void Restart()
    {
        told.clear();
        SetDamagedFileTeller([this](const std::string& text) { told.push_back(text); });
        logged = test::CaptureLogTexts();
        manager.emplace(root, sources);
        manager->Init();
        SetDamagedFileTeller({});
    }

    bool Logged(std::string_view part) const
    {
        return std::ranges::any_of(*logged, [&](const std::string& text) { return Has(text, part); });
    }

    const Path folder = root / std::to_string(kId);
    std::vector<std::string> told;
    std::shared_ptr<std::vector<std::string>> logged;
    std::optional<CCombOrderDataMgr> manager;
};

TEST_F(StoredDamageTest, AnOrderWhoseHeadIsDamagedIsKeptAsideToldAndTakenUpFromItsLegs)
{
    SendAndQuit();
    Scramble(folder / kHeadFile);
    {
        // The head made again from the legs is written behind the start.
        test::SlowSyncs syncs;
        Restart();
        EXPECT_EQ(syncs.onWatchedThread, 0);
    }

    const auto record = manager->FindOrderInfo(kId);
    ASSERT_TRUE(record) << "an order whose 50 orders stand at the broker does not vanish";
    EXPECT_EQ(record->head.orderGroup.view(), "00A0001");
    EXPECT_EQ(record->head.side, SIDE_BUY);
    EXPECT_EQ(manager->AccountOrders("10001").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "CombOrderHead.head.damaged"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Has(told[0], "CombOrderHead.head") && Has(told[0], "已按明细恢复")) << told[0];
    EXPECT_TRUE(Logged("已按明细恢复")) << "the trade log keeps it too";

    manager->RefreshAll();
    EXPECT_EQ(manager->FindOrderInfo(kId)->head.state, COMB_STATE_OPENED);
    EXPECT_EQ(+manager->FindOrderInfo(kId)->totalFilled, 500);
    manager->Release();

    // The head made again was written: the next start finds the order without a word.
    Restart();
    ASSERT_TRUE(manager->FindOrderInfo(kId));
    EXPECT_TRUE(told.empty());
    manager->Release();
}

TEST_F(StoredDamageTest, ACutLegFileIsKeptAsideToldAndTheOrderAwaitsItsDayOrders)
{
    SendAndQuit();
    Cut(folder / kLegFile);
    Restart();

    ASSERT_TRUE(manager->FindOrderInfo(kId));
    EXPECT_EQ(manager->FindOrderInfo(kId)->head.state, COMB_STATE_LEGS_LOST);
    EXPECT_TRUE(std::filesystem::exists(folder / "BasketOrders.Detail.damaged"))
        << "what may yet be mended is not written over by the legs made again";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Has(told[0], "BasketOrders.Detail")) << told[0];
    manager->Release();
}

TEST_F(StoredDamageTest, AnOrderWhoseHeadAndLegsAreBothDamagedIsToldOfThoughItCannotBeListed)
{
    SendAndQuit();
    Scramble(folder / kHeadFile);
    Scramble(folder / kLegFile);
    Restart();

    EXPECT_FALSE(manager->FindOrderInfo(kId));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Has(told[0], "未能恢复")) << told[0];
    EXPECT_TRUE(std::filesystem::exists(folder / "CombOrderHead.head.damaged"));
    manager->Release();
}

TEST_F(OrderManagerTest, AnOrderRecordedAsItsLegsGoOutIsWholeOrListedAfterAKill)
{
    // Version n: the orders 1 to n, each recorded as a sending records it, with three legs. Their folder is not the
    // fixture's, which each saving child, the test program started anew, would empty.
    const Path folder = DataRoot() / "KilledRecording" / "CombInfo";
    const auto save = [&](int version) {
        CCombOrderDataMgr recording(folder, sources);  // never released: only the recording writes
        auto order = std::make_shared<CCombOrderData>(recording.FolderOf(version));
        order->SetOrder(version, 0, Legs({{"600000", 100}, {"600036", 200}, {"000001", 300}}));
        COMBORDERINFO record = Record(version);
        record.head.orderGroup = Format("00A%04d", version);
        ASSERT_TRUE(recording.AddOrder(record, order, 3, true));
        // Handed to the writer behind as a sending hands them, the legs first, and waited for as its send waits.
        std::promise<void> filed;
        WriteFilesBehind({*order->LegFile(), *HeadFile(order->Folder(), record.head)},
                         [&](const Status&) { filed.set_value(); });
        filed.get_future().wait();
    };
    // Every order that was recorded comes back with its three legs; only the one after them, when the kill fell
    // between its two files, may have its legs alone, which no start lists (and the next child records again). None
    // vanishes, none comes back with part of its legs, and none with its head alone. Read as the manager's start reads
    // each folder, without a manager, whose release would write every order again.
    const auto readBack = [&]() -> std::optional<int> {
        const auto whole = [&](int id) -> std::optional<bool> {
            const Path order = folder / std::to_string(id);
            const auto head = LoadHead(order);
            if (!head)
                return std::nullopt;
            CCombOrderData legs(order);
            return legs.Load(*head) && legs.LegRows().size() == 3;
        };
        int recorded = 0;
        while (whole(recorded + 1).value_or(false))
            ++recorded;
        if (whole(recorded + 1))
            return std::nullopt;  // a head without its legs, or with legs that do not load
        // A folder without a head is one whose recording had not begun: no order of it is known anywhere.
        if (whole(recorded + 2))
            return std::nullopt;
        return recorded;
    };
    // Writing the log line of a new order may start the log's writer.
    test::KillWhileSaving({.save = save, .readBack = readBack, .startsThreads = true}, 20);
}

/// What a sending child needs to send combination orders to the paper broker, whose ledger only one process may hold:
/// the test's own process holds none of it. The orders and the group counters lie in the kill test's folder.
struct SendingBaskets : test::UiDriver, test::PaperTrading {
    static constexpr int kWave = 1000;  ///< each order is one leg of so many shares of the stock
    inline static const std::string_view kStock = "600000";

    SendingBaskets() : PaperTrading(test::KilledFolder())
    {
        quotes.Add("SH", kStock, "浦发银行", SecurityType::AShare, 10.0);
        registry.Init(&Host(), ACCT_TYPE_STOCK);
        registry.InitUserInfo();
        Pump();
    }

    static Path Root() { return test::KilledFolder() / "BasketOrders" / "CombInfo"; }

    /// Sends one order of one leg, as 确认买入 does.
    bool Send()
    {
        NewOrderRequest request;
        request.name = "测试组合";
        request.account = *registry.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
        COMBLEG leg;
        leg.code = kStock;
        leg.market = "SH";
        leg.target = leg.orderQty = kWave;
        leg.orderPrice = PriceToInt(10);
        request.legs = {leg};
        return static_cast<bool>(
            SendAndWait(*this, manager, codes, registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK), request));
    }

    /// The orders that the folders name, as a start reads them: each leg marked as going out, or with a report, is one.
    static std::optional<int> NamedWaves()
    {
        int waves = 0;
        for (const Path& folder : ListFolders(Root())) {
            const auto head = LoadHead(folder);
            if (!head)
                continue;  // written up to its legs, and not sent
            CCombOrderData order(folder);
            if (!order.Load(*head))
                return std::nullopt;
            for (const CombLeg& leg : order.GetLegs(true))
                waves += leg.row.code.view() == kStock && (leg.row.tracking != LEG_TRACK_NONE || !leg.reports.empty());
        }
        return waves;
    }

    CUserInfoMgr registry;
    CCombOrderDataMgr manager{Root(), {}};
    OrderGroupCounter codes{"00A", test::KilledFolder() / "OrderGroupSet.ini"};
};

TEST(BasketSendKills, AnOrderKilledAsItsLegsGoOutIsAtTheBrokerNoMoreOftenThanItsFilesSay)
{
    // Version n is n orders, each sent anew.
    const auto save = [](int) {
        static SendingBaskets& desk = *new SendingBaskets;  // one for each child, which is killed
        if (!desk.Send())
            std::abort();
    };
    test::SentAgainstLedger readBack(SendingBaskets::NamedWaves, [] {
        return test::StockOrdersInLedger(test::KilledFolder(), SendingBaskets::kStock);
    });
    ASSERT_TRUE(CreateFolder(test::KilledFolder()));
    test::KillWhileSaving({.save = save, .readBack = std::ref(readBack), .startsThreads = true}, 20);
}

TEST_F(OrderManagerTest, APassComesAtOnceForAnOrderShownAndForAShorterWait)
{
    CCombOrderDataMgr manager(root, counted);
    manager.SetPeriod(std::chrono::hours(1));  // as while no basket view shows, but longer than any test
    manager.Init();
    ASSERT_TRUE(manager.AddOrder(Record(1), Order(manager, 1), 1, false));
    const int window = 0;
    manager.SelectOrder(&window, 1);
    EXPECT_TRUE(Reached(1)) << "the shown order's rows are read at once";
    // A view shown again: the pass comes on the short period, not after the long wait that was running.
    // Followed on its own pace while the period is long.
    EXPECT_TRUE(Reached(2)) << "the shown order is read again 1.5 s later";
    manager.SetPeriod(std::chrono::milliseconds(10));
    manager.SelectOrder(&window, 0);
    EXPECT_TRUE(Reached(4));
    manager.Release();
}

TEST_F(OrderManagerTest, ADocumentOpenedAfterAnotherReadsItsOrdersEverySecondWhateverTheLastViewsLeft)
{
    CCombOrderDataMgr manager(root, counted);
    manager.Init();
    // The last view hidden as the document closed; the next document's views show before their accounts log in,
    // and so set no period.
    manager.SetPeriod(std::chrono::hours(1));
    manager.Release();
    manager.Init();
    ASSERT_TRUE(manager.AddOrder(Record(1), Order(manager, 1), 1, false));
    EXPECT_TRUE(Reached(1)) << "the order that no window follows is read on the start period";
    manager.Release();
}

TEST(PassScheduleTest, ShownOrdersAreFollowedEveryOneAndAHalfSecondsTheOthersOnTheViewsPeriod)
{
    using namespace std::chrono_literals;
    const PassSchedule::Time start{};
    PassSchedule schedule(start, 1000ms);  // the period at start-up
    using Due = PassSchedule::Due;
    struct Step {
        std::chrono::milliseconds at;
        bool shownNow;
        Due due;
    };
    const Step steps[] = {
        {900ms, false, {}},
        {1000ms, false, {.others = true}},
        {1500ms, false, {.shown = true}},
        {2000ms, false, {.others = true}},
        {2100ms, true, {.shown = true}},  // a window chose an order: its pass comes at once
        {3000ms, false, {.others = true}},
        {3500ms, false, {}},  // counted from the pass at once
        {3600ms, false, {.shown = true}},
    };
    for (const Step& step : steps)
        EXPECT_EQ(schedule.Take(start + step.at, step.shownNow), step.due) << step.at.count() << " ms";
    EXPECT_EQ(schedule.NextDue(), start + 4000ms);

    // A view shown: its 3 seconds run from now, the followed orders keep their pace.
    schedule.SetPeriod(start + 3700ms, 3000ms);
    EXPECT_EQ(schedule.Take(start + 4000ms, false), Due{});
    EXPECT_EQ(schedule.Take(start + 5100ms, false), Due{.shown = true});
    EXPECT_EQ(schedule.Take(start + 6700ms, false), (Due{.shown = true, .others = true}));
}

TEST(TotalsTest, AnOpeningOrderProgressesByWhatItsOrdersFilledNotByTheHeldStockItUsed)
{
    COMBORDERINFO record;
    record.head.side = 'B';
    COMBLEG leg;
    leg.side = 'B';
    leg.target = 500;
    leg.inventoryUsed = 300;
    leg.orderQty = 200;
    leg.filledQty = 300;
    ComputeTotals(record, std::span(&leg, 1));
    EXPECT_EQ(record.head.state, COMB_STATE_OPENING);
    EXPECT_DOUBLE_EQ(record.head.progress, 0);
    leg.filledQty = 400;
    ComputeTotals(record, std::span(&leg, 1));
    EXPECT_DOUBLE_EQ(record.head.progress, 0.5);
    leg.filledQty = 500;
    ComputeTotals(record, std::span(&leg, 1));
    EXPECT_EQ(record.head.state, COMB_STATE_OPENED);
    EXPECT_DOUBLE_EQ(record.head.progress, 1);
}

TEST(TotalsTest, AnOrderWhoseHaltedMemberWasLeftOutIsStillOpeningAndNotYetAHundredPercent)
{
    COMBORDERINFO record;
    std::vector<COMBLEG> legs(300);
    for (COMBLEG& leg : legs) {
        leg.side = 'B';
        leg.target = 100;
        leg.orderQty = 100;
        leg.filledQty = 100;
        leg.state = COMB_STATE_OPENED;
    }
    // What "补单" may still order once it trades again.
    legs.back().filledQty = 0;
    legs.back().state = COMB_STATE_REFUSED;
    ComputeTotals(record, legs);
    EXPECT_EQ(record.head.state, COMB_STATE_OPENING);
    EXPECT_EQ(OrderStateText(record), "正在开仓(99%)");
}

TEST(TotalsTest, AClosedOrderIsDoneAndItsProfitIsMeasuredOnWhatWasBought)
{
    COMBORDERINFO record;
    record.head.side = 'B';
    record.head.round = COMB_ROUND_CLOSE;
    COMBLEG leg;
    leg.side = 'S';
    leg.filledQty = leg.closedQty = 500;
    leg.filledAmount = 5000;
    leg.closedAmount = 5500;
    leg.orderQty = 500;
    leg.floatingProfit = 500;
    ComputeTotals(record, std::span(&leg, 1));
    EXPECT_EQ(record.head.state, COMB_STATE_CLOSED);
    EXPECT_DOUBLE_EQ(record.head.buyAmount, 5000);
    EXPECT_DOUBLE_EQ(record.head.profitRatio, 0.1);
}

}  // namespace
}  // namespace tt::trading::basketorders
