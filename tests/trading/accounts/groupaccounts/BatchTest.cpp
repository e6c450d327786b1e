/*
 * Follows a batch from its number to its end. The counter tests share a file of digits that
 * carries the numbering from one run to the next; the group order tests check splitting, status
 * texts and profit without a manager. In the batch tests Execute numbers the batch and sends its
 * orders to fake accounts, and the tests turn what was sent into reports, fills and order list
 * rows for OnOrderReports, OnDeals and OnOrders. These three update the orders, and the batch's
 * status, percentage and texts follow, so Execute or AddLoadedTask has to come first.
 */
#include "Fixture.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/accounts/groupaccounts/TradeAccount.h"
#include "trading/core/api/OrderGroups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::Share;

// The process number in the file's name keeps runs side by side apart, and the removal after each
// test lets the next one start without a file.
class CounterTest : public ::testing::Test {
protected:
    Path m_file = std::filesystem::temp_directory_path() / ("OrderGroupSet-" + std::to_string(::getpid()) + ".ini");
    // Removed through the file functions, which drop a save of the counters that still waits to be written; the
    // last good copy is what the test's own writes of the file keep beside it.
    void TearDown() override
    {
        EXPECT_TRUE(RemoveFile(m_file));
        EXPECT_TRUE(RemoveFile(m_file.native() + ".bak"));
    }

    // Puts the digits in place before a counter is made from the file. nMainFirIndex is the lowest
    // place and nMainFourIndex the highest, so 9, 9, 9 and 3 read as 3999.
    void Write(std::initializer_list<std::pair<std::string_view, int>> counters)
    {
        IniFile ini;
        for (const auto& [key, value] : counters)
            ini.Set("OrderGroup", key, value);
        ASSERT_TRUE(ini.Save(m_file));
    }
};

TEST_F(CounterTest, CodesCountOnAcrossRunsAndCarry)
{
    {
        // The inner scope ends this counter before the next one is made from the same file, as a
        // restart of the program would.
        OrderGroupCounter counter("00E", m_file);
        EXPECT_EQ(counter.NextCode(), "0000");
        EXPECT_EQ(counter.NextCode(), "0001");
    }
    OrderGroupCounter again("00E", m_file);
    EXPECT_EQ(again.NextCode(), "0002");

    Write({{"nMainFirIndex", 9}, {"nMainSecIndex", 9}, {"nMainThrIndex", 9}, {"nMainFourIndex", 3}});
    OrderGroupCounter carry("00E", m_file);
    EXPECT_EQ(carry.NextCode(), "3999");
    EXPECT_EQ(carry.NextCode(), "4000");
}

TEST_F(CounterTest, ExhaustedCountersStartAgainAndTakenNumbersAreSkipped)
{
    // With all four places at 9 or more, the 10 included, the load starts again at 0000.
    Write({{"nMainFirIndex", 10}, {"nMainSecIndex", 9}, {"nMainThrIndex", 9}, {"nMainFourIndex", 9}});
    OrderGroupCounter counter("00E", m_file);
    // The reset makes 0000 and 0001 again: a batch that has them keeps them alone.
    const auto taken = [](std::string_view number) { return number == "00E0000" || number == "00E0001"; };
    // NextGroup puts the prefix before the code, asks the caller about the whole number and moves
    // on until one is free.
    EXPECT_EQ(counter.NextGroup(taken), "00E0002");
}

TEST_F(CounterTest, LetterCodesCountInBaseThirtySixBesideTheDigitCodes)
{
    {
        OrderGroupCounter counter("00D", m_file);
        EXPECT_EQ(counter.NextCode(), "0000");
        EXPECT_EQ(counter.NextLetterCode(), "0000");
        // 0000 has been given, so 34 calls run from 0001 to 000Y. Z stands for 35, the last digit,
        // and the step after it carries into the second place.
        for (int i = 0; i < 34; ++i)
            counter.NextLetterCode();
        EXPECT_EQ(counter.NextLetterCode(), "000Z");
        EXPECT_EQ(counter.NextLetterCode(), "0010");
    }
    OrderGroupCounter again("00D", m_file);
    // The two series are kept apart in one file: 37 letter codes have gone out, while the digit
    // codes are only at their second.
    EXPECT_EQ(again.NextLetterCode(), "0011");
    EXPECT_EQ(again.NextCode(), "0001");
}

TEST_F(CounterTest, AfterTheLastCodeTheStepGrows)
{
    // All four at 9 or more would start again at the load; 8 in one place keeps them.
    Write({{"nMainFirIndex", 9}, {"nMainSecIndex", 9}, {"nMainThrIndex", 9}, {"nMainFourIndex", 8}});
    OrderGroupCounter counter("00E", m_file);
    EXPECT_EQ(counter.NextCode(), "8999");
    for (int i = 0; i < 999; ++i)
        counter.NextCode();
    EXPECT_EQ(counter.NextCode(), "9999");
    // Past 9999 the count starts at 0001 and goes on by 2, so 0003 follows and not 0002.
    EXPECT_EQ(counter.NextCode(), "0001");
    EXPECT_EQ(counter.NextCode(), "0003");
}

TEST(FuturesOrderRows, AFilledOrderCountsPriceTimesVolumeNotTheValueOfTheContracts)
{
    tagAns_Fun1113 row;
    row.nDealQty = 2;
    // The row carries the price in ten-thousandths, so 35,000,000 comes out as 3500.
    row.nDealAvgPrice = 3500 * 10000;
    row.dDealAmount = 2'100'000;  // two contracts at 3500 with a multiplier of 300
    const COrderItem order = FromFuturesOrderRow(row);
    EXPECT_DOUBLE_EQ(order.avgFillPrice, 3500);
    // 3500 times 2. With the row's 2,100,000 as the amount, the average price over two contracts
    // would come to 1,050,000.
    EXPECT_DOUBLE_EQ(order.filledAmount, 7000) << "the batch's average price is its amount over its volume";
}

TEST(GroupOrderProfit, AFuturesOrderCountsThePointsTimesTheContractMultiplierInYuan)
{
    TestQuotes quotes;
    quotes.facts["IF2701"] = {.decimals = 1, .multiplier = 300, .lastPrice = 3510};
    quotes.facts["600000"] = {.decimals = 2, .lotSize = 100, .lastPrice = 10.5};
    FakeAccount account("1");
    struct Case {
        std::string_view code;
        char side;
        std::int64_t filled;
        double amount;
        double profit;
    };
    // Two contracts at 3510 are 7,020 points against 7,000 paid: 20 points times 300 is 6,000,
    // with the sign turned for a sale. The stock has no multiplier set and counts once: 1,050 less
    // 1,000.
    for (const Case& c : {Case{"IF2701", 'B', 2, 7000, 6000}, Case{"IF2701", 'S', 2, 7000, -6000},
                          Case{"600000", 'B', 100, 1000, 50}}) {
        CGroupOrder order = Share(account, c.filled);
        order.chCode = c.code;
        order.chSide = c.side;
        order.SplitOrders();
        order.orders[0]->chOrderNumber = "N1";
        order.orders[0]->chStatus = ORDER_REPORTED;
        order.orders[0]->filledVolume = c.filled;
        order.orders[0]->filledAmount = c.amount;
        order.UpdatePrice(quotes, false, 0, 0);
        order.Refresh(quotes, 20260105);
        EXPECT_DOUBLE_EQ(order.dIncome, c.profit) << c.code << c.side << " as the fills come";
        // Cleared so that the second check passes only if UpdatePrice works the profit out itself
        // and does not leave it to Refresh.
        order.dIncome = 0;
        order.UpdatePrice(quotes, false, 0, 0);
        EXPECT_DOUBLE_EQ(order.dIncome, c.profit) << c.code << c.side << " as the price moves";
    }
}

TEST(SplitOrders, LargeOrdersGoOutInRoundPieces)
{
    for (const std::int64_t volume : {std::int64_t{1'000'000}, std::int64_t{1'000'001}, std::int64_t{2'500'000}}) {
        FakeAccount account("1");
        CGroupOrder order = Share(account, volume);
        order.SplitOrders();
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < order.orders.size(); ++i) {
            const std::int64_t piece = order.orders[i]->orderVolume;
            sum += piece;
            // The pieces before the last may vary within the bounds in whole lots. The last takes
            // what remains, odd shares included, so no lower bound is checked for it.
            if (i + 1 < order.orders.size()) {
                EXPECT_GE(piece, 900'000);
                EXPECT_LE(piece, 999'800);
                EXPECT_EQ(piece % 100, 0);
            } else {
                EXPECT_LE(piece, kLargestStockOrder);
            }
            EXPECT_EQ(order.orders[i]->pParent, &order);
            EXPECT_EQ(order.orders[i]->nOrderSourceFlag, SOURCE_FIRST_SEND);
        }
        EXPECT_EQ(sum, volume);
        EXPECT_EQ(order.nCanCancelOrderCount, static_cast<int>(order.orders.size()));
        if (volume == 1'000'000) {
            EXPECT_EQ(order.orders.size(), 1u);
        }
        // After two pieces of at most 999,800 there are still 500,400 or more to send.
        if (volume == 2'500'000) {
            EXPECT_GE(order.orders.size(), 3u);
        }
    }
}

TEST(SplitOrders, NothingToSendForNoVolumeOrNoPrice)
{
    FakeAccount account("1");
    CGroupOrder none = Share(account, 0);
    none.SplitOrders();
    // No volume counts as done and not as an error, so such a share does not hold its batch open.
    EXPECT_EQ(none.chStatus, GROUP_FILLED);
    CGroupOrder free = Share(account, 100, 0);
    // The third argument of Share is the price. At 0 no pieces are made, and the remark carries
    // the reason.
    free.SplitOrders();
    EXPECT_EQ(free.chStatus, GROUP_ZERO_PRICE);
    EXPECT_EQ(free.chRemark.view(), "委托价为零！");
    EXPECT_TRUE(free.orders.empty());
}

TEST(GroupOrderRefresh, StatusTextsFollowTheRealOrders)
{
    TestQuotes quotes;
    FakeAccount account("1");
    CGroupOrder order = Share(account, 100);
    order.SplitOrders();
    order.orders[0]->chOrderNumber = "N1";
    order.orders[0]->chStatus = ORDER_REPORTED;
    order.orders[0]->filledVolume = 30;
    order.orders[0]->filledAmount = 300;
    // A cancel on its way changes the text while the order is still live: it still counts as one
    // that can be cancelled, and its fills still give the average price.
    order.chStatus = ORDER_CANCEL_SENT;
    order.Refresh(quotes, 20260105);
    EXPECT_EQ(order.szTxtStatus.view(), "撤单");
    EXPECT_EQ(order.nCanCancelOrderCount, 1);
    EXPECT_DOUBLE_EQ(order.avgFillPrice, 10);

    order.orders[0]->chStatus = ORDER_CANCELLED;
    // Once the order is cancelled, the text shows the part that was filled: 30 of 100.
    order.Refresh(quotes, 20260105);
    EXPECT_EQ(order.chStatus, ORDER_CANCELLED);
    EXPECT_EQ(order.szTxtStatus.view(), "已撤(30%)");
}

TEST(GroupOrderRefresh, AnOrderOfAnEarlierDayCountsAsCancelled)
{
    TestQuotes quotes;
    FakeAccount account("1");
    CGroupOrder order = Share(account, 100);
    order.SplitOrders();
    order.orders[0]->chOrderNumber = "N1";
    order.orders[0]->chStatus = ORDER_REPORTED;
    order.orders[0]->nOrderDate = 20260105;
    // The second argument is the current day. The order is dated the day before, so it is closed
    // here without a word from the broker.
    order.Refresh(quotes, 20260106);
    EXPECT_EQ(order.orders[0]->chStatus, ORDER_CANCELLED);
    EXPECT_EQ(order.orders[0]->chRemark.view(), "日期变更，自动设置为已撤!");
    EXPECT_EQ(order.nCanCancelOrderCount, 0);
}

TEST(GroupOrderRefresh, AnAccountThatDropsCountsOneErrorUntilItComesBack)
{
    TestQuotes quotes;
    FakeAccount account("1");
    CGroupOrder order = Share(account, 100);
    account.loginState = 0;
    order.Refresh(quotes, 20260105);
    // A second refresh in the same state must not add another error: the count says how many
    // orders are in error, not how often that was seen.
    order.Refresh(quotes, 20260105);
    EXPECT_EQ(order.nErrorOrderCount, 1);
    EXPECT_EQ(order.chRemark.view(), "账户未登录");
    account.loginState = kLoggedIn;
    // Being logged in is not enough: the link has to be usable too.
    account.linkUsable = false;
    EXPECT_FALSE(order.CheckAccount());
    account.linkUsable = true;
    order.Refresh(quotes, 20260105);
    EXPECT_EQ(order.nErrorOrderCount, 0);
}

using BatchTest = testing::BatchFixture;

TEST_F(BatchTest, ABatchGoesOutUnderOneNumberAndFinishesWithItsFills)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    auto task = Batch({Share(first, 300), Share(second, 700)});
    ASSERT_TRUE(m_manager.Execute(task));
    EXPECT_EQ(task->chBatchNO.view(), "00E0000");
    ASSERT_EQ(first.sent.size(), 1u);
    ASSERT_EQ(second.sent.size(), 1u);
    EXPECT_EQ(second.sent[0].chBatchNO.view(), "00E0000");
    EXPECT_EQ(task->szTxtStatus.view(), "正在执行(0%)");
    EXPECT_FALSE(m_manager.Execute(task)) << "a batch is sent once";

    // Reports and fills are made from what the account was sent, because those rows carry the
    // batch number that Execute gave out.
    const struExchangeOrderInfo reports[] = {Report(first.sent[0], "A1")};
    m_manager.OnOrderReports(first, reports);
    m_manager.OnOrderReports(second, std::vector{Report(second.sent[0], "B1")});
    EXPECT_EQ(task->groupOrders[0].orders[0]->chOrderNumber.view(), "A1");
    EXPECT_EQ(task->groupOrders[0].szTxtStatus.view(), "已报");

    const DealRow firstFills[] = {Fill(first.sent[0], "A1", "D1", 300)};
    m_manager.OnDeals(first, firstFills);
    m_manager.OnDeals(first, firstFills);  // the same fill once more
    // The fill number D1 is known by the second call, so the volume stays at 300 and does not
    // become 600.
    EXPECT_EQ(task->groupOrders[0].filledVolume, 300);
    EXPECT_EQ(task->szTxtStatus.view(), "正在执行(30%)");

    m_manager.OnDeals(second, std::vector{Fill(second.sent[0], "B1", "D2", 700)});
    EXPECT_EQ(task->nTaskStatus, TASK_FINISHED);
    EXPECT_EQ(task->szTxtStatus.view(), "已完成(100%)");
    EXPECT_EQ(task->filledVolume, 1000);
    EXPECT_EQ(task->nAccountCount, 2);
}

TEST_F(BatchTest, AnswersThatComeDuringTheSendFindTheBatch)
{
    FakeAccount account(m_accounts, "88010001");
    auto task = Batch({Share(account, 500)});
    // The broker answers before the send returns: the batch must already be known.
    account.onSend = [&] { EXPECT_EQ(m_manager.Find(task->chBatchNO), task); };
    // Execute has to number the batch and enter it in the manager before the first order goes out,
    // or the search in the callback finds nothing.
    ASSERT_TRUE(m_manager.Execute(task));
    EXPECT_EQ(m_manager.Count(), 1u);
}

TEST_F(BatchTest, AFailedReportShowsTheBrokersText)
{
    FakeAccount account(m_accounts, "88010001");
    auto task = Batch({Share(account, 500)});
    ASSERT_TRUE(m_manager.Execute(task));
    // The report brings no order number and the order has none yet, so the match has to rest on
    // what was sent.
    struExchangeOrderInfo report = Report(account.sent[0], "", "111");
    report.szErrorText = "资金不足";
    m_manager.OnOrderReports(account, std::span(&report, 1));
    const CGroupOrder& order = task->groupOrders[0];
    EXPECT_EQ(order.orders[0]->chStatus, ORDER_FAILED);
    EXPECT_EQ(order.szTxtStatus.view(), "错误");
    EXPECT_EQ(order.chRemark.view(), "资金不足");
    EXPECT_EQ(task->nErrorOrderCount, 1);
}

TEST_F(BatchTest, AnAccountThatIsNotLoggedInIsNotSent)
{
    FakeAccount in(m_accounts, "88010001"), out(m_accounts, "88010002");
    out.loginState = 0;
    auto task = Batch({Share(in, 100), Share(out, 100), Share(out, 200)});
    // The batch still goes out for the account that is there. The two shares of the other fail one
    // by one, each with the reason in its remark.
    ASSERT_TRUE(m_manager.Execute(task));
    EXPECT_EQ(in.sent.size(), 1u);
    EXPECT_TRUE(out.sent.empty());
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(task->groupOrders[i].chStatus, GROUP_SEND_FAILED);
        EXPECT_EQ(task->groupOrders[i].chRemark.view(), "账户未登录");
    }
    EXPECT_EQ(task->groupOrders[1].szTxtStatus.view(), "下单失败");
}

TEST_F(BatchTest, ABatchWithoutVolumeFinishesAtOnceAndAnUntickedShareStaysOutAndIsNamed)
{
    FakeAccount account(m_accounts, "88010001");
    auto empty = Batch({Share(account, 0), Share(account, 0)});
    ASSERT_TRUE(m_manager.Execute(empty));
    EXPECT_EQ(empty->nTaskStatus, TASK_FINISHED);
    EXPECT_EQ(empty->szTxtStatus.view(), "已完成(100%)");

    CGroupOrder unticked = Share(account, 100);
    unticked.bIsSelected = false;
    auto partial = Batch({Share(account, 100), unticked});
    ASSERT_TRUE(m_manager.Execute(partial));
    // The last order sent through the account is the one of this batch.
    m_manager.OnOrderReports(account, std::vector{Report(account.sent.back(), "C1")});
    m_manager.OnDeals(account, std::vector{Fill(account.sent.back(), "C1", "F1", 100)});
    EXPECT_EQ(partial->groupOrders[0].chStatus, GROUP_FILLED);
    EXPECT_EQ(partial->nTaskStatus, TASK_CANCELLED) << "over, not finished: the unticked share never went";
    // The percentage is taken over the 100 ticked shares alone, so it reads 100 % although the
    // other 100 did not go.
    EXPECT_EQ(partial->szTxtStatus.view(), "已结束(100%)");
    EXPECT_EQ(partial->progressLine, "已结束(100%),未完成:1,可撤单:0 已完成:1 未下单:1");
    EXPECT_EQ(partial->groupOrders[1].szTxtStatus.view(), "未下单");

    // Nothing went at all, and a share that was to go stayed out: not done either.
    CGroupOrder noHolder = Share(account, 0);
    noHolder.bIsSelected = false;
    auto none = Batch({Share(account, 0), noHolder});
    ASSERT_TRUE(m_manager.Execute(none));
    EXPECT_EQ(none->nTaskStatus, TASK_CANCELLED);
    // With no volume sent there is no percentage in the line.
    EXPECT_EQ(none->progressLine, "已结束,未完成:1,可撤单:0 已完成:1 未下单:1");
}

TEST_F(BatchTest, ABatchWhoseOrdersWereAllRefusedOrCancelledElsewhereIsOver)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    auto refused = Batch({Share(first, 300), Share(second, 700)});
    ASSERT_TRUE(m_manager.Execute(refused));
    for (FakeAccount* account : {&first, &second}) {
        const struExchangeOrderInfo report = Report(account->sent.back(), "", "111");
        m_manager.OnOrderReports(*account, std::span(&report, 1));
    }
    EXPECT_EQ(refused->nTaskStatus, TASK_CANCELLED);
    EXPECT_EQ(refused->szTxtStatus.view(), "已结束(0%)");
    EXPECT_TRUE(refused->progressLine.starts_with("已结束(0%),")) << refused->progressLine;

    // One fills in part and is cancelled from another window, the other is cancelled whole.
    auto cancelled = Batch({Share(first, 300), Share(second, 700)});
    ASSERT_TRUE(m_manager.Execute(cancelled));
    m_manager.OnOrderReports(first, std::vector{Report(first.sent.back(), "A1")});
    m_manager.OnOrderReports(second, std::vector{Report(second.sent.back(), "B1")});
    m_manager.OnDeals(first, std::vector{Fill(first.sent.back(), "A1", "D1", 100)});
    EXPECT_EQ(cancelled->szTxtStatus.view(), "正在执行(10%)");
    for (const auto& [account, contract] : {std::pair{&first, "A1"}, std::pair{&second, "B1"}}) {
        COrderItem row = account->sent.back();
        row.chOrderNumber = contract;
        row.chStatus = ORDER_CANCELLED;
        // The row repeats the 100 that the fill D1 has already brought, so the batch stays at 10 %
        // and does not go to 20 %.
        row.filledVolume = account == &first ? 100 : 0;
        row.filledAmount = static_cast<double>(row.filledVolume) * 10;
        row.nOrderDate = 20260105;
        m_manager.OnOrders(*account, std::span(&row, 1));
    }
    EXPECT_EQ(cancelled->nTaskStatus, TASK_CANCELLED);
    EXPECT_EQ(cancelled->szTxtStatus.view(), "已撤单(10%)");
}

TEST_F(BatchTest, TheOrderListClosesOrdersOnce)
{
    FakeAccount account(m_accounts, "88010001");
    auto task = Batch({Share(account, 100)});
    ASSERT_TRUE(m_manager.Execute(task));
    // A copy of the order as it was sent, changed step by step into the rows that an order list
    // would give for it.
    COrderItem row = account.sent[0];
    row.chOrderNumber = "L1";
    row.chStatus = ORDER_REPORTED;
    row.nOrderDate = 20260105;
    // A live row without a second number says nothing new.
    m_manager.OnOrders(account, std::span(&row, 1));
    // The live row is passed over as a whole: even its order number is not taken until a row
    // closes the order.
    EXPECT_TRUE(task->groupOrders[0].orders[0]->chOrderNumber.empty());

    row.chStatus = ORDER_CANCELLED;
    m_manager.OnOrders(account, std::span(&row, 1));
    EXPECT_EQ(task->groupOrders[0].orders[0]->chOrderNumber.view(), "L1");
    EXPECT_EQ(task->groupOrders[0].chStatus, ORDER_CANCELLED);
    // The key of the closed order is noted, which lets the list repeat the row without closing the
    // order again.
    EXPECT_EQ(task->processedOrderKeys.size(), 1u);
}

TEST_F(BatchTest, AFillThatComesAfterTheOrderListClosedTheOrderIsNotCountedAgain)
{
    FakeAccount account(m_accounts, "88010001");
    auto task = Batch({Share(account, 200)});
    ASSERT_TRUE(m_manager.Execute(task));
    m_manager.OnOrderReports(account, std::vector{Report(account.sent[0], "K1")});
    COrderItem row = account.sent[0];
    row.chOrderNumber = "K1";
    row.chOrderSource = "K1";
    row.chStatus = ORDER_CANCELLED;
    row.filledVolume = 100;
    row.filledAmount = 1000;
    row.nOrderDate = 20260105;
    m_manager.OnOrders(account, std::span(&row, 1));
    // The row has closed the order with 100 filled, and the fill behind those 100 comes after it.
    // Adding it would make 200 and turn a half filled order into a full one.
    m_manager.OnDeals(account, std::vector{Fill(account.sent[0], "K1", "D1", 100)});
    const COrderItem& order = *task->groupOrders[0].orders[0];
    EXPECT_EQ(order.filledVolume, 100);
    EXPECT_TRUE(order.setSavedDealNo.contains("D1")) << "noted, so that a restart does not count it either";
    EXPECT_EQ(task->szTxtStatus.view(), "已撤单(50%)");
}

TEST_F(BatchTest, RowsForTheListsFollowTheFilters)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    auto running = Batch({Share(first, 100)});
    running->pAccount = &first;
    running->chAccountID = "88010001";
    ASSERT_TRUE(m_manager.Execute(running));
    auto done = Batch({Share(second, 0)});
    done->pAccount = &second;
    ASSERT_TRUE(m_manager.Execute(done));

    std::vector<CTaskData> rows;
    int total = 0;
    ASSERT_TRUE(m_manager.GetTaskRows(rows, TASKS_RUNNING, nullptr, total, false));
    // The total counts both batches, the rows only those that pass the filter.
    EXPECT_EQ(total, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].pSourceTask, running.get());
    // The rows of the call before are replaced, not added to.
    ASSERT_TRUE(m_manager.GetTaskRows(rows, TASKS_ALL, &second, total, false));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].pSourceTask, done.get());

    const std::string gone[] = {running->chBatchNO.str()};
    m_manager.DeleteTasks(gone);
    EXPECT_EQ(m_manager.Count(), 1u);
    EXPECT_EQ(m_manager.Find(gone[0]), nullptr);
}

TEST_F(BatchTest, ABatchReadBackFindsItsAccountAmongItsOwnDesksAccountsOnly)
{
    // Two desks, each with an account of the same broker and id, each reading back the same batch, whose orders know
    // their account by broker and id only.
    AccountDirectory otherAccounts;
    CTaskManager otherManager{otherAccounts, m_quotes};
    FakeAccount mine(m_accounts, "88010001"), theirs(otherAccounts, "88010001");
    const auto readBack = [&](CTaskManager& manager) {
        CGroupOrder share = Share(mine, 300);
        // Without the pointer the manager has to find the account itself, in the directory it was
        // made with.
        share.pAccount = nullptr;
        share.chBatchNO = "00E0001";
        // Splitting works without the account. The piece then gets the number and the status of an
        // order that is already with the broker, so there is something to cancel.
        share.SplitOrders();
        COrderItem& live = *share.orders.front();
        live.chOrderNumber = "C1";
        live.chStatus = ORDER_REPORTED;
        auto task = Batch({share});
        task->chBatchNO = share.chBatchNO;
        task->nTaskStatus = TASK_EXECUTING;
        manager.AddLoadedTask(task);
        return task;
    };
    const auto ours = readBack(m_manager), others = readBack(otherManager);

    // The result counts the cancels: the batch has one live order.
    EXPECT_EQ(m_manager.CancelBatch(*ours), 1);
    ASSERT_EQ(mine.cancelled.size(), 1u);
    EXPECT_EQ(mine.cancelled[0].chOrderNumber.view(), "C1");
    EXPECT_TRUE(theirs.cancelled.empty()) << "the other desk's account is not this desk's";
    // Both batches were built from the same account of the first desk, yet this cancel reaches the
    // other one: the manager's own directory decides.
    EXPECT_EQ(otherManager.CancelBatch(*others), 1);
    EXPECT_EQ(theirs.cancelled.size(), 1u);
    EXPECT_EQ(mine.cancelled.size(), 1u);
}

}  // namespace
}  // namespace tt::trading::groupaccounts
