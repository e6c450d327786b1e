/*
 * Runs batches of group orders through a manager into a database file, then opens the file again
 * with a new store and manager to see what survived. Reports and fills reach the store through the
 * manager, or the tests write tasks and orders to it directly. Writes may wait in a queue, so
 * closing a store has to finish them, and most checks are made on a reopened file. Batch numbers
 * come from a counter with a file of its own, apart from the database.
 */
#include "trading/accounts/groupaccounts/TradeStore.h"
#include "Fixture.h"
#include "base/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::FakeQuotes;
using testing::Share;

// The tests of one process use the same folder in turn; the destructor empties it, so each one
// starts without a database or a counter file.
class TradeStoreTest : public ::testing::Test {
protected:
    TradeStoreTest()
    {
        std::filesystem::create_directories(m_folder);
        m_quotes.quotes["600000"] = {.tradingDate = 20260105, .name = "浦发银行", .decimals = 2, .lotSize = 100};
    }
    ~TradeStoreTest() override { std::filesystem::remove_all(m_folder); }

    // The manager is given the address of the store, so the store must outlive it: tests declare
    // the store first, which destroys it last. A counter is set before any batch is executed,
    // since Execute gives the batch its number.
    std::unique_ptr<CTaskManager> Manager(CGroupAccountsTradeDataBase& store)
    {
        auto manager = std::make_unique<CTaskManager>();
        manager->SetCounter(std::make_unique<OrderGroupCounter>("00E", m_folder / "OrderGroupSet.ini"));
        manager->SetStore(&store);
        return manager;
    }

    // The first share is small enough for one order, while the second, 1,500,000, has to be split
    // into several. The number in the allocation name is just a label and need not match the
    // shares.
    std::shared_ptr<CTask> Batch(FakeAccount& first, FakeAccount& second)
    {
        auto task = std::make_shared<CTask>();
        task->chCode = "600000";
        task->chMarket = "SH";
        task->chAllocName = "总量买入(自动分配) 1000";
        task->groupOrders.push_back(Share(first, 300));
        task->groupOrders.push_back(Share(second, 1'500'000));
        return task;
    }

    /// A numbered batch of the first account's share alone, split into its real order.
    std::shared_ptr<CTask> OneOrderBatch(FakeAccount& first, FakeAccount& second, std::string_view number)
    {
        auto task = Batch(first, second);
        task->chBatchNO = number;
        task->groupOrders.resize(1);
        CGroupOrder& share = task->groupOrders[0];
        // The share gets the batch number before it is split, so that it is already numbered when
        // its orders are made.
        share.chBatchNO = task->chBatchNO;
        share.SplitOrders();
        return task;
    }

    // Fills made here differ only in batch, deal number and volume. The order number A1 ties them
    // to an order, and the deal number tells a repeated fill from a new one.
    static DealRow Fill(const std::string& batch, std::string_view dealNumber, std::int64_t volume)
    {
        DealRow fill;
        fill.chOrderNumber = "A1";
        fill.chDealNumber = dealNumber;
        fill.nTradeDate = 20260105;
        fill.chCode = "600000";
        fill.chMarket = "SH";
        fill.chSide = 'B';
        fill.chOrderGroup = batch;
        fill.dPrice = 10;
        fill.iVolumn = volume;
        fill.chAccountID = "88010001";
        return fill;
    }

    // The process id keeps test processes that run side by side out of each other's folders.
    Path m_folder = std::filesystem::temp_directory_path() / ("GroupAccountsStore-" + std::to_string(::getpid()));
    FakeQuotes m_quotes;
};

TEST_F(TradeStoreTest, BatchesOrdersAndFillsComeBackOnceAfterARestart)
{
    FakeAccount first("88010001"), second("88010002");
    std::string number;
    {
        // The block ends the first session: the manager goes, then the store closes, and what
        // follows can see only what the file holds.
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        auto manager = Manager(store);
        auto task = Batch(first, second);
        ASSERT_TRUE(manager->Execute(task));
        number = task->chBatchNO.str();
        struExchangeOrderInfo report;
        report.szResult = "0";
        report.nDate = 20260105;
        report.szCode = "600000";
        report.cDirection = 'B';
        report.nOrderQty = 300;
        report.nOrderPrice = 100000;
        report.szOrderGroup = number;
        // The report gives the batch's order its number A1. It comes before the fill, which names
        // its order by that number.
        report.szContractNo = "A1";
        report.cMarket = TRADE_MARKET_SH;
        manager->OnOrderReports(first, std::vector{report});
        manager->OnDeals(first, std::vector{Fill(number, "D1", 100)});
        // Closed with the writes still queued: none of them may be lost.
    }

    CGroupAccountsTradeDataBase store;
    ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
    auto manager = Manager(store);
    ASSERT_TRUE(store.LoadBatches(*manager));
    // The batch is back under the number it had, and only once.
    ASSERT_EQ(manager->Count(), 1u);
    auto task = manager->Find(number);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->chAllocName.view(), "总量买入(自动分配) 1000");
    ASSERT_EQ(task->groupOrders.size(), 2u);
    const CGroupOrder& share = task->groupOrders[0];
    ASSERT_EQ(share.orders.size(), 1u);
    EXPECT_EQ(share.orders[0]->chOrderNumber.view(), "A1");
    EXPECT_EQ(share.orders[0]->iMadeVolumn, 100);
    EXPECT_TRUE(share.orders[0]->setSavedDealNo.contains("D1"));
    EXPECT_GE(task->groupOrders[1].orders.size(), 2u) << "the pieces of the large order are kept";
    EXPECT_EQ(task->iMadeVolumn, 100);

    // The same fill told again after the restart is not counted twice; a new one is.
    manager->OnDeals(first, std::vector{Fill(number, "D1", 100), Fill(number, "D2", 100)});
    EXPECT_EQ(task->groupOrders[0].iMadeVolumn, 200);

    // A new batch does not take the number of one that is stored.
    auto next = Batch(first, second);
    // Without its file the counter starts afresh and could hand out the stored batch's number
    // again; Execute has to pass over a number that is taken.
    std::filesystem::remove(m_folder / "OrderGroupSet.ini");
    manager->SetCounter(std::make_unique<OrderGroupCounter>("00E", m_folder / "OrderGroupSet.ini"));
    ASSERT_TRUE(manager->Execute(next));
    EXPECT_NE(next->chBatchNO.view(), number);
}

TEST_F(TradeStoreTest, AChangeToAQueuedOrderAndOneToAWrittenOrderAreBothKept)
{
    FakeAccount first("88010001"), second("88010002");
    auto task = OneOrderBatch(first, second, "00E0042");
    CGroupOrder& share = task->groupOrders[0];
    COrderItem& real = *share.orders.front();
    // This batch never goes through Execute, so the test links the order to its share itself.
    real.pParent = &share;
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        store.InsertTask(*task);
        store.InsertTrueOrders(share, 0);
        // While the insert may still be queued: the first fill.
        real.chOrderNumber = "A1";
        real.iMadeVolumn = 100;
        // The set holds just the deals that are new since the last update, whereas iMadeVolumn is
        // the running total.
        real.setNewDealNo = {"D1"};
        store.UpdateTrueOrder(real, share.nSN);
        // Flush writes out what is queued, so the next update meets a row that is already in the
        // file. The update before it may still have met a queued insert.
        store.Flush();
        // Once it is written: the second.
        real.iMadeVolumn = 300;
        real.setNewDealNo = {"D2"};
        store.UpdateTrueOrder(real, share.nSN);
    }
    CGroupAccountsTradeDataBase store;
    ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
    auto manager = Manager(store);
    ASSERT_TRUE(store.LoadBatches(*manager));
    auto loaded = manager->Find("00E0042");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->groupOrders.size(), 1u);
    ASSERT_EQ(loaded->groupOrders[0].orders.size(), 1u);
    const COrderItem& stored = *loaded->groupOrders[0].orders.front();
    EXPECT_EQ(stored.chOrderNumber.view(), "A1");
    // The total is replaced, 100 by 300, while the deal numbers add up: D2 joins D1 and does not
    // push it out.
    EXPECT_EQ(stored.iMadeVolumn, 300);
    EXPECT_EQ(stored.setSavedDealNo, (std::set<std::string>{"D1", "D2"}));
}

TEST_F(TradeStoreTest, AStoreThatAnOlderVersionKeptForTheDayIsTakenOverWithItsOrdersDated)
{
    const int today = Clock::Today();
    const Path file = m_folder / "GroupAccountsTrade.db";
    // The daily store lies in a subfolder named after the day's date, and the lasting one directly
    // in the folder.
    const Path daily = m_folder / std::to_string(today) / "GroupAccountsTrade.db";
    EXPECT_FALSE(CGroupAccountsTradeDataBase::TakeOverDailyStore(file, daily)) << "nothing to take over";

    FakeAccount first("88010001"), second("88010002");
    auto task = OneOrderBatch(first, second, "00E0007");
    CGroupOrder& share = task->groupOrders[0];
    share.orders.front()->chOrderNumber = "A1";
    share.orders.front()->nOrderDate = 0;  // older versions kept no date
    {
        // The older store is closed before the takeover, so its queued writes are in the file by
        // then.
        CGroupAccountsTradeDataBase older;
        ASSERT_TRUE(older.Open(daily));
        older.InsertTask(*task);
        older.InsertTrueOrders(share, 0);
    }
    ASSERT_TRUE(CGroupAccountsTradeDataBase::TakeOverDailyStore(file, daily));
    EXPECT_FALSE(CGroupAccountsTradeDataBase::TakeOverDailyStore(file, daily)) << "an existing store is never replaced";

    CGroupAccountsTradeDataBase store;
    ASSERT_TRUE(store.Open(file));
    // The date is stamped in the database before the batches are loaded, so the loaded order
    // already carries it.
    store.StampOrderDate(today);
    auto manager = Manager(store);
    ASSERT_TRUE(store.LoadBatches(*manager));
    auto loaded = manager->Find("00E0007");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->groupOrders.at(0).orders.size(), 1u);
    EXPECT_EQ(loaded->groupOrders[0].orders.front()->nOrderDate, today);
    EXPECT_FALSE(loaded->groupOrders[0].orders.front()->IsFinal()) << "still live today";
}

TEST_F(TradeStoreTest, ADeletedBatchIsGoneFromEveryTable)
{
    FakeAccount first("88010001"), second("88010002");
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        auto manager = Manager(store);
        auto task = Batch(first, second);
        ASSERT_TRUE(manager->Execute(task));
        const std::string numbers[] = {task->chBatchNO.str()};
        manager->DeleteTasks(numbers);
        // The batch is gone for the store at once, even while the store is still open.
        EXPECT_FALSE(store.HasTask(numbers[0]));
    }
    CGroupAccountsTradeDataBase store;
    ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
    auto manager = Manager(store);
    ASSERT_TRUE(store.LoadBatches(*manager));
    // A fresh load from the closed file shows that the deletion reached the disk, and that no
    // leftover share or order brings the batch back.
    EXPECT_EQ(manager->Count(), 0u);
}

}  // namespace
}  // namespace tt::trading::groupaccounts
