/*
 * Tests that what the group account store writes to its SQLite file comes back the same when the
 * file is opened again. A test that imitates a restart fills a first store inside an inner block,
 * lets the block's end close it, then opens a second store on the same path and loads the batches
 * into a fresh task manager. The fake accounts are declared outside that block, so the reloaded
 * batches still find them in the fixture's directory. Two tests go around the store and use plain
 * SQL on the file, to pin the table layout and the meaning of single columns. A store has to be
 * declared before the manager that uses it, because the manager is given just its address.
 */
#include "trading/accounts/groupaccounts/TradeStore.h"
#include "Fixture.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "trading/accounts/groupaccounts/SendAndWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::Share;

// UiDriver is a base so that a test can hand itself to ExecuteAndWait as the driver while a batch
// is being sent.
class TradeStoreTest : public ::testing::Test, public test::UiDriver {
protected:
    // The folder path is a member with an initializer, so it is already set when this body runs.
    // It has to exist before the counter file or a store is opened in it.
    TradeStoreTest()
    {
        std::filesystem::create_directories(m_folder);
        m_quotes.facts["600000"] = {.tradingDate = 20260105, .name = "浦发银行", .decimals = 2, .lotSize = 100};
    }
    // Runs after the test body has ended and its local stores are closed, so no store of the test
    // still has a file open in the folder when it is removed.
    ~TradeStoreTest() override { std::filesystem::remove_all(m_folder); }

    // The caller keeps ownership of the store and must keep it alive as long as the manager. With
    // the store declared first, C++ destroys the manager before it. The counter's file lies in the
    // test's folder, so a second manager in the same test goes on from the same file.
    std::unique_ptr<CTaskManager> Manager(CGroupAccountsTradeDataBase& store)
    {
        auto manager = std::make_unique<CTaskManager>(m_accounts, m_quotes);
        manager->SetCounter(std::make_unique<OrderGroupCounter>("00E", m_folder / "OrderGroupSet.ini"));
        manager->SetStore(&store);
        return manager;
    }

    // The batch has no number yet; the tests read it from chBatchNO once ExecuteAndWait has
    // returned. The sizes are chosen apart: 300 is three lots of 100 and stays one real order,
    // while 1,500,000 is large enough to be split into several.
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
        // Cut down before the reference to the first share is taken, so that the reference stays
        // valid. The share then gets the batch's number as well, because InsertTrueOrders is later
        // handed the share and not the batch.
        task->groupOrders.resize(1);
        CGroupOrder& share = task->groupOrders[0];
        share.chBatchNO = task->chBatchNO;
        share.SplitOrders();
        return task;
    }

    /// The broker's answer to the real order A1 as it comes: what it has filled so far, in its newest deal.
    static void Answered(COrderItem& real, std::int64_t filled, std::string_view deal)
    {
        // The volume is a running total, but the deal set is replaced and names just the newest
        // deal. Answers of 100 with D1 and then 300 with D2 mean that D2 brought 200, and that D1
        // is no longer among the new deals at the second answer.
        real.chOrderNumber = "A1";
        real.filledVolume = filled;
        real.setNewDealNo = {std::string(deal)};
    }

    /// What a store opened afresh reads back of the one real order of a batch.
    struct StoredOrder {
        // Holds copies, so it can still be compared after the store and manager it was read from
        // are gone.
        std::string number;
        std::int64_t filled = 0;
        std::set<std::string> deals;
        bool operator==(const StoredOrder&) const = default;
        // GoogleTest finds this by argument-dependent lookup and uses it to print both sides of a
        // failed comparison in place of raw bytes.
        friend void PrintTo(const StoredOrder& order, std::ostream* out)
        {
            *out << order.number << " filled " << order.filled << " with " << order.deals.size() << " deals";
        }
    };
    /// The batches that a start reads from the store in the folder, opened afresh into `store`; none where they
    /// cannot be read.
    std::unique_ptr<CTaskManager> ReadBatches(CGroupAccountsTradeDataBase& store)
    {
        // The store comes from the caller because the returned manager still points to it. A null
        // result means that opening or loading failed; a store that loads but holds no batch gives
        // a manager with a count of zero instead.
        if (!store.Open(m_folder / "GroupAccountsTrade.db"))
            return nullptr;
        auto manager = Manager(store);
        // The move is needed: a unique_ptr inside a conditional expression is not moved implicitly
        // as a plain returned local is, and it cannot be copied.
        return store.LoadBatches(*manager) ? std::move(manager) : nullptr;
    }

    std::optional<StoredOrder> ReadBack(std::string_view batch)
    {
        CGroupAccountsTradeDataBase store;
        const auto manager = ReadBatches(store);
        const auto loaded = manager ? manager->Find(batch) : nullptr;
        // Anything but exactly one share with exactly one order gives an empty optional. That
        // compares unequal to every StoredOrder, so the calling test fails with a message and does
        // not index into an empty list.
        if (!loaded || loaded->groupOrders.size() != 1 || loaded->groupOrders[0].orders.size() != 1)
            return std::nullopt;
        const COrderItem& order = *loaded->groupOrders[0].orders.front();
        return StoredOrder{std::string(order.chOrderNumber.view()), order.filledVolume, order.setSavedDealNo};
    }

    /// The broker's report that it took a buy of 600000 at 10.00 of the batch.
    static struExchangeOrderInfo Accepted(const std::string& batch, std::string_view contract, int quantity)
    {
        // The price is an integer in ten-thousandths: 100000 / 10000 = 10.00, the same price that
        // Fill gives as a plain 10. The contract number is the one by which fills and order rows
        // name the order later.
        struExchangeOrderInfo report;
        report.szResult = "0";
        report.nDate = 20260105;
        report.szCode = "600000";
        report.cDirection = 'B';
        report.nOrderQty = quantity;
        report.nOrderPrice = 100000;
        report.szOrderGroup = batch;
        report.szContractNo = contract;
        report.cMarket = TRADE_MARKET_SH;
        return report;
    }

    // Bound to the order A1 of account 88010001, the first account in the tests. Volume and deal
    // number are left to the caller, so that a test can repeat a deal or add a new one.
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
        fill.volume = volume;
        fill.chAccountID = "88010001";
        return fill;
    }

    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the path but run one after another, each making the folder anew and removing
    // it at its end.
    Path m_folder = std::filesystem::temp_directory_path() / ("GroupAccountsStore-" + std::to_string(::getpid()));
    TestQuotes m_quotes;
    /// The desk's accounts, where the batches read back find theirs by broker and id.
    AccountDirectory m_accounts;
};

// Covers the whole round: send, report, fill, restart, the same fill again, and a further batch.
TEST_F(TradeStoreTest, BatchesOrdersAndFillsComeBackOnceAfterARestart)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    std::string number;
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        auto manager = Manager(store);
        auto task = Batch(first, second);
        ASSERT_TRUE(testing::ExecuteAndWait(*this, *manager, task));
        // Copied into a string outside the block, since the task and its manager end with the
        // block and the number is needed to find the batch afterwards.
        number = task->chBatchNO.str();
        // The report goes first because the fill names its order by A1, the contract number that
        // this report carries.
        manager->OnOrderReports(first, std::vector{Accepted(number, "A1", 300)});
        manager->OnDeals(first, std::vector{Fill(number, "D1", 100)});
        // Closed with the writes still queued: none of them may be lost.
    }

    CGroupAccountsTradeDataBase store;
    auto manager = ReadBatches(store);
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Count(), 1u);
    auto task = manager->Find(number);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->chAllocName.view(), "总量买入(自动分配) 1000");
    ASSERT_EQ(task->groupOrders.size(), 2u);
    const CGroupOrder& share = task->groupOrders[0];
    ASSERT_EQ(share.orders.size(), 1u);
    EXPECT_EQ(share.orders[0]->chOrderNumber.view(), "A1");
    EXPECT_EQ(share.orders[0]->filledVolume, 100);
    EXPECT_TRUE(share.orders[0]->setSavedDealNo.contains("D1"));
    EXPECT_GE(task->groupOrders[1].orders.size(), 2u) << "the pieces of the large order are kept";
    // The batch's figure is the sum over its shares: 100 from the first and nothing from the
    // second, which had no fill.
    EXPECT_EQ(task->filledVolume, 100);

    // The same fill told again after the restart is not counted twice; a new one is.
    manager->OnDeals(first, std::vector{Fill(number, "D1", 100), Fill(number, "D2", 100)});
    // D1 was read back among the order's saved deals, so its second telling adds nothing: 100 +
    // 100 from D2 = 200, where counting D1 again would give 300.
    EXPECT_EQ(task->groupOrders[0].filledVolume, 200);

    // A new batch does not take the number of one that is stored.
    auto next = Batch(first, second);
    // Removed as the program would, with the counters' save that still waits: the new counter starts from zero.
    ASSERT_TRUE(RemoveFile(m_folder / "OrderGroupSet.ini"));
    manager->SetCounter(std::make_unique<OrderGroupCounter>("00E", m_folder / "OrderGroupSet.ini"));
    ASSERT_TRUE(testing::ExecuteAndWait(*this, *manager, next));
    // The first batch was numbered from a new counter too, so the counter alone would lead to the
    // same number again. With its file gone, the batches read back are what tells that the number
    // is taken.
    EXPECT_NE(next->chBatchNO.view(), number);
}

TEST_F(TradeStoreTest, AShareThatCouldNotBeSentSaysSoAfterARestart)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    // Set before the batch is executed, so the second share fails while the first goes out and the
    // batch as a whole is still sent and stored.
    second.acceptsOrders = false;
    std::string number;
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        auto task = Batch(first, second);
        // The manager is a temporary that is destroyed at the end of this statement, before the
        // store. The task outlives it through the test's own shared pointer, so its number can
        // still be read on the next line.
        ASSERT_TRUE(testing::ExecuteAndWait(*this, *Manager(store), task));
        number = task->chBatchNO.str();
    }
    CGroupAccountsTradeDataBase store;
    auto manager = ReadBatches(store);
    ASSERT_TRUE(manager);
    const auto task = manager->Find(number);
    ASSERT_TRUE(task);
    // Shares keep their order through the file: index 1 is the second account, the one that
    // refuses orders.
    const CGroupOrder& refused = task->groupOrders[1];
    EXPECT_EQ(refused.chStatus, GROUP_SEND_FAILED);
    EXPECT_EQ(refused.szTxtStatus.view(), "下单失败");
    EXPECT_EQ(refused.chRemark.view(), "下单失败");
    EXPECT_GT(refused.nErrorOrderCount, 0) << "the lists mark it with their \"!\"";
    EXPECT_FALSE(refused.IsUnconfirmed()) << "it never went out";
}

TEST_F(TradeStoreTest, ABatchCancelledInItsWindowReadsAsCancelledAfterARestart)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    std::string number;
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        auto manager = Manager(store);
        auto task = std::make_shared<CTask>();
        task->chCode = "600000";
        task->chMarket = "SH";
        // Both shares are small enough to be one order each, so the last order that an account was
        // sent is its whole share: 300 for the first and 700 for the second.
        task->groupOrders = {Share(first, 300), Share(second, 700)};
        ASSERT_TRUE(testing::ExecuteAndWait(*this, *manager, task));
        number = task->chBatchNO.str();
        for (auto [account, contract] : {std::pair{&first, "A1"}, std::pair{&second, "B1"}}) {
            // The reported quantity is taken from the order that the account really got, so the
            // report agrees with it whatever the share's size.
            const int quantity = static_cast<int>(account->sent.back().orderVolume);
            manager->OnOrderReports(*account, std::vector{Accepted(number, contract, quantity)});
        }
        EXPECT_GT(manager->CancelBatch(*task), 0);
        for (auto [account, contract] : {std::pair{&first, "A1"}, std::pair{&second, "B1"}}) {
            // A copy of the sent order with the broker's number, date and cancelled status put in.
            // Its filled volume is left as it was, with no fill told, which is why the status
            // below reads 0%.
            COrderItem row = account->sent.back();
            row.chOrderNumber = contract;
            row.chStatus = ORDER_CANCELLED;
            row.nOrderDate = 20260105;
            manager->OnOrders(*account, std::span(&row, 1));
        }
        // Checked before the restart as well. If the text is already wrong here, the cause lies in
        // the manager's handling of the cancel and not in the store.
        ASSERT_EQ(task->szTxtStatus.view(), "已撤单(0%)");
    }

    CGroupAccountsTradeDataBase store;
    auto manager = ReadBatches(store);
    ASSERT_TRUE(manager);
    const auto task = manager->Find(number);
    ASSERT_TRUE(task);
    // Progress is worked out again before the checks, so they cover what the batch shows once it
    // has been brought up to date, not just the text as it was loaded.
    manager->UpdateProgress(m_quotes, *task, true);
    EXPECT_EQ(task->nTaskStatus, TASK_CANCELLED);
    EXPECT_EQ(task->szTxtStatus.view(), "已撤单(0%)") << "not as one that ended by itself";
}

TEST_F(TradeStoreTest, AChangeToAQueuedOrderAndOneToAWrittenOrderAreBothKept)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    auto task = OneOrderBatch(first, second, "00E0042");
    CGroupOrder& share = task->groupOrders[0];
    COrderItem& real = *share.orders.front();
    // UpdateTrueOrder is given the order and the share's number but not the batch's; this link
    // leads to the share that has it. It points into the task's vector of shares, which must not
    // grow or shrink from here on.
    real.pParent = &share;
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        store.InsertTask(*task);
        store.InsertTrueOrders(share, 0);
        // While the insert may still be queued: the first fill.
        Answered(real, 100, "D1");
        store.UpdateTrueOrder(real, share.nSN);
        // Divides the two cases: the change before it may meet an insert that still waits in the
        // queue, the change after it meets a row that is already in the file.
        store.Flush();
        // Once it is written: the second.
        Answered(real, 300, "D2");
        store.UpdateTrueOrder(real, share.nSN);
    }
    // The volume is the newest total, 300 and not 100 + 300, while the deals add up. The second
    // answer named D2 alone, so D1 is there only if the first change was kept.
    EXPECT_EQ(ReadBack("00E0042"), (StoredOrder{"A1", 300, {"D1", "D2"}}));
}

TEST_F(TradeStoreTest, TwoChangesToAQueuedOrderKeepTheFillsOfBoth)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    // A large batch ahead keeps the thread busy while the order's insert waits behind it.
    auto large = Batch(first, second);
    large->chBatchNO = "00E0041";
    large->groupOrders.resize(5000, large->groupOrders[0]);
    auto task = OneOrderBatch(first, second, "00E0042");
    CGroupOrder& share = task->groupOrders[0];
    COrderItem& real = *share.orders.front();
    real.pParent = &share;
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        store.InsertTask(*large);
        store.InsertTask(*task);
        store.InsertTrueOrders(share, 0);
        // Two answers before the insert is written, each fill counted as stored once it was handed over.
        Answered(real, 100, "D1");
        store.UpdateTrueOrder(real, share.nSN);
        // From here the order in memory no longer offers D1 as new. If the second change simply
        // took the place of the first while both wait for the insert, D1 would be missing from the
        // file.
        real.setSavedDealNo = {"D1"};
        Answered(real, 300, "D2");
        store.UpdateTrueOrder(real, share.nSN);
    }
    // No Flush is called before this: the end of the block closes the store, and the two changes
    // have to be in the file by then.
    EXPECT_EQ(ReadBack("00E0042"), (StoredOrder{"A1", 300, {"D1", "D2"}}));
}

TEST_F(TradeStoreTest, AStoreThatAnOlderVersionKeptForTheDayIsTakenOverWithItsOrdersDated)
{
    const int today = Clock::Today();
    const Path file = m_folder / "GroupAccountsTrade.db";
    // The daily store has the same file name but lies in a subfolder named by the date as a plain
    // number, so both can exist side by side in the test's folder.
    const Path daily = m_folder / std::to_string(today) / "GroupAccountsTrade.db";
    EXPECT_FALSE(CGroupAccountsTradeDataBase::TakeOverDailyStore(file, daily)) << "nothing to take over";

    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    auto task = OneOrderBatch(first, second, "00E0007");
    CGroupOrder& share = task->groupOrders[0];
    share.orders.front()->chOrderNumber = "A1";
    share.orders.front()->nOrderDate = 0;  // older versions kept no date
    {
        CGroupAccountsTradeDataBase older;
        ASSERT_TRUE(older.Open(daily));
        older.InsertTask(*task);
        older.InsertTrueOrders(share, 0);
    }
    ASSERT_TRUE(CGroupAccountsTradeDataBase::TakeOverDailyStore(file, daily));
    // The same call as before, with the daily file's content already taken over. What differs is
    // that the target exists now, and that alone must make it refuse; otherwise later batches in
    // the target would be lost.
    EXPECT_FALSE(CGroupAccountsTradeDataBase::TakeOverDailyStore(file, daily)) << "an existing store is never replaced";

    CGroupAccountsTradeDataBase store;
    ASSERT_TRUE(store.Open(file));
    // Stamped before loading, because the records take the date that the file holds at that
    // moment. Loaded first, the order would keep its date of 0 and the check against today would
    // fail.
    store.StampOrderDate(today);
    auto manager = Manager(store);
    ASSERT_TRUE(store.LoadBatches(*manager));
    auto loaded = manager->Find("00E0007");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->groupOrders.at(0).orders.size(), 1u);
    EXPECT_EQ(loaded->groupOrders[0].orders.front()->nOrderDate, today);
    EXPECT_FALSE(loaded->groupOrders[0].orders.front()->IsFinal()) << "still live today";
}

/// A table as SQLite describes it: each column's name, declared type (in lower case, as SQLite spells some types in
/// upper case) and place in the primary key.
std::vector<std::string> Columns(CSQLiteDataBase& db, std::string_view table)
{
    std::vector<std::string> columns;
    CSQLiteQuery info(db, Format("pragma table_info(%s)", table));
    while (info.Next()) {
        // The columns are read in the fixed order that SQLite gives them: position, name, type,
        // not-null flag, default value, place in the key. Those not needed must still be read, or
        // the following reads would shift.
        info.Int();
        const std::string name = info.Text();
        std::string type = info.Text();
        // The parameter is an unsigned char because tolower is undefined for negative values,
        // which a plain char can have.
        std::ranges::transform(type, type.begin(), [](unsigned char c) { return std::tolower(c); });
        info.Int();
        info.Text();
        // Zero for a column outside the primary key, otherwise its place counted from 1. The first
        // column of Task thus becomes "chBatchNO varchar(16) key1" and its second just "nSN int".
        const int key = info.Int();
        columns.push_back(key ? Format("%s %s key%d", name, type, key) : name + " " + type);
    }
    return columns;
}

TEST_F(TradeStoreTest, ANewFileHasTheTablesAndColumnsThatStoredFilesHave)
{
    // Older versions read these files, and these versions read theirs: names, types, order and keys stay.
    // A group order and a real order keep the same order's columns, between their keys and their own.
    const std::vector<std::string> order = {"bIsSelected int",
                                            "chBrokerID varchar(64)",
                                            "chAccountID varchar(64)",
                                            "chUserID varchar(64)",
                                            "chSide int",
                                            "chCode varchar(32)",
                                            "chMarket varchar(4)",
                                            "chMarketType varchar(4)",
                                            "chObjectName varchar(64)",
                                            "iOrderVolumn bigint",
                                            "dOrderPrice decimal(32,6)",
                                            "chPriceFlag int",
                                            "chOCFlag int",
                                            "chAdditionFlag int",
                                            "iMadeVolumn bigint",
                                            "dMadeAmount decimal(32,2)",
                                            "dMadeAvgPrice decimal(32,6)",
                                            "chStatus int",
                                            "chOrderNumber varchar(32)",
                                            "nOrderTimeInSeconds bigint",
                                            "nObjectType int",
                                            "nDec int"};
    // Puts lists of columns end to end in the order given, so the shared order columns can stand
    // between a table's keys and its own last columns.
    const auto joined = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> columns;
        for (const std::vector<std::string>& part : parts)
            columns.insert(columns.end(), part.begin(), part.end());
        return columns;
    };
    // Compared as a whole with what the file has: a missing or extra table, a renamed column or a
    // changed order of columns fails the test. To add a column, add it here at the same place.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"ExchangeOrderInfo",
         {"brokerID varchar(16)", "accountID varchar(32)", "chOrderNumber varchar(32)", "chOrderGroup varchar(32)",
          "nFunID int", "nDate int", "nTime int", "chStatus varchar(32)", "chStockCode varchar(32)", "cFlag varchar(4)",
          "chTradeFlag varchar(16)", "nOrderVolumn int", "nOrderPrice int", "chErrMsg varchar(64)",
          "chMarketType varchar(4)"}},
        {"Task",
         {"chBatchNO varchar(16) key1",
          "nSN int",
          "chSide varchar(4)",
          "chCode varchar(32)",
          "chMarket varchar(8)",
          "chMarketType varchar(4)",
          "chObjectName varchar(64)",
          "iOrderVolumn bigint",
          "nDate int",
          "nOrderTimeInSeconds int",
          "szTxtStatus varchar(64)",
          "chAllocName varchar(128)",
          "chPrimitiveAllocName varchar(64)",
          "chAllocParamterInfo varchar(64)",
          "bRadomPrice int",
          "dOtherPrice decimal(16,6)",
          "dOrderAmount decimal(32,2)",
          "chAccountName varchar(64)",
          "nTaskStatus int",
          "nCanCancelOrderCount int",
          "nErrorOrderCount int",
          "nAccountCount int",
          "dIncome decimal(32,2)",
          "dMadeAmount decimal(32,2)",
          "nSelectedGroupOrderItems int",
          "chBrokerID varchar(64)",
          "chAccountID varchar(64)",
          "iMadeVolumn bigint",
          "dMadeAvgPrice decimal(32,6)",
          "szCombinationName varchar(64)",
          "nFirstOrderDate int"}},
        {"GroupOrder",
         joined({{"chBatchNO varchar(32) key1", "nSN int key2", "szAcctName varchar(32)", "szBlokerName varchar(128)",
                  "chRemark varchar(64)", "szTxtStatus varchar(64)", "dIncome decimal(32,2)",
                  "dTotalOrderAmount decimal(32,2)", "nErrorOrderCount int", "nCanCancelOrderCount int"},
                 order})},
        {"ProcessedOrder", {"chBatchNO varchar(32) key1", "chOrderNumberID varchar(256) key2"}},
        // Newer: what a chase of the batch was asked, kept before its cancels go out.
        {"ChaseSetting",
         {"chBatchNO varchar(32) key1", "nSN int key2", "chSide int", "chFlag int", "szText varchar(16)", "nSource int",
          "nOffset int"}},
        {"TrueOrder",
         joined({{"chBatchNO varchar(32) key1", "nGroupSN int key2", "nSN int key3"},
                 order,
                 {"chRemark varchar(64)", "chOrderSource varchar(32)", "nOrderSourceFlag int", "nOrderDate int"}})},
        {"TrueOrderTransaction",
         {"chBatchNo varchar(64) key1", "nGroupSN int key2", "nSN int key3", "chMadeNumber varchar(64) key4",
          "nOrderDate int"}},
    };
    const Path file = m_folder / "GroupAccountsTrade.db";
    {
        // Opening a store on a path without a file creates the tables. It is closed again before
        // the test looks at the file through its own connection.
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(file));
    }
    CSQLiteDataBase db;
    ASSERT_TRUE(db.Open(file));
    std::map<std::string, std::vector<std::string>> tables;
    {
        // The filter leaves indexes out, so they are not pinned here. The names are collected
        // first and the query ends with its block before the columns of each table are asked for.
        CSQLiteQuery names(db, "select name from sqlite_master where type='table'");
        while (names.Next())
            tables[names.Text()];
    }
    for (auto& [table, columns] : tables)
        columns = Columns(db, table);
    EXPECT_EQ(tables, expected);
}

TEST_F(TradeStoreTest, AFileThatAnOlderVersionWroteReadsIntoTheRecordsAndIsWrittenBackUnderItsColumns)
{
    const Path file = m_folder / "GroupAccountsTrade.db";
    {
        // Opened just to create the tables, so that the rows below can be inserted by plain SQL
        // without the store's own writing code.
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(file));
    }
    {
        // A batch as an older version wrote it, by the columns' own names.
        CSQLiteDataBase db;
        ASSERT_TRUE(db.Open(file));
        for (std::string_view sql :
             {"insert into Task (chBatchNO, nSN, chSide, chCode, chMarket, iOrderVolumn, nTaskStatus, chAllocName, "
              "chAllocParamterInfo, bRadomPrice, dOtherPrice, iMadeVolumn, dMadeAmount, dMadeAvgPrice, "
              "nOrderTimeInSeconds) values ('00E0009', 0, 'B', '600000', 'SH', 800, 1, '总量买入(自动分配)', '800', 1, "
              "10.05, 300, 3012, 10.04, 93015)",
              "insert into GroupOrder (chBatchNO, nSN, szAcctName, szBlokerName, bIsSelected, chAccountID, chSide, "
              "chCode, chMarket, iOrderVolumn, dOrderPrice, iMadeVolumn, dMadeAmount, dMadeAvgPrice, chStatus, "
              "nOrderTimeInSeconds) values ('00E0009', 0, '张三', '模拟证券', 1, '88010001', 66, '600000', 'SH', 800, "
              "10.02, 300, 3012, 10.04, 48, 93015250)",
              "insert into TrueOrder (chBatchNO, nGroupSN, nSN, bIsSelected, chAccountID, chSide, chCode, chMarket, "
              "iOrderVolumn, dOrderPrice, iMadeVolumn, dMadeAmount, dMadeAvgPrice, chStatus, chOrderNumber, "
              "nOrderTimeInSeconds) values ('00E0009', 0, 0, 1, '88010001', 66, '600000', 'SH', 800, 10.02, 300, "
              "3012, 10.04, 48, 'A1', 93016)"}) {
            // SQLite checks table and column names when it prepares a statement, so a renamed
            // column already fails here, with the statement in the message. Columns that an insert
            // does not name, such as nOrderDate of the real order, are left unset and loading has
            // to cope with that.
            CSQLiteQuery insert(db, sql);
            ASSERT_TRUE(insert.IsPrepared()) << sql;
            insert.Run();
        }
    }
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(file));
        auto manager = Manager(store);
        ASSERT_TRUE(store.LoadBatches(*manager));
        const auto task = manager->Find("00E0009");
        ASSERT_TRUE(task);
        // The figures differ from field to field so that two swapped columns show up: 800 ordered,
        // 300 filled, and 300 * 10.04 = 3012 as the amount.
        EXPECT_EQ(task->orderVolume, 800);
        EXPECT_EQ(task->allocationParameters.view(), "800");
        EXPECT_TRUE(task->randomPrice);
        EXPECT_DOUBLE_EQ(task->dOtherPrice, 10.05);
        EXPECT_EQ(task->filledVolume, 300);
        EXPECT_DOUBLE_EQ(task->filledAmount, 3012);
        EXPECT_DOUBLE_EQ(task->avgFillPrice, 10.04);
        ASSERT_EQ(task->groupOrders.size(), 1u);
        CGroupOrder& share = task->groupOrders[0];
        EXPECT_EQ(share.brokerName.view(), "模拟证券");
        EXPECT_EQ(share.orderVolume, 800);
        EXPECT_EQ(share.filledVolume, 300);
        ASSERT_EQ(share.orders.size(), 1u);
        COrderItem& real = *share.orders[0];
        EXPECT_EQ(real.orderVolume, 800);
        EXPECT_EQ(real.filledVolume, 300);
        EXPECT_DOUBLE_EQ(real.avgFillPrice, 10.04);
        // Each time in the unit that its table keeps: a batch's and a real order's hhmmss, a group order's
        // hhmmssmmm.
        EXPECT_EQ(task->nOrderTime, 93015);
        // 93015250 is 09:30:15.250, whereas the batch's 93015 is 09:30:15. Reading one in the
        // other's unit would be wrong by a factor of 1000.
        EXPECT_EQ(share.sendTime, 93015250);
        EXPECT_EQ(real.nOrderTime, 93016);

        // Written back after more fills: the same columns take the new figures.
        real.filledVolume = share.filledVolume = task->filledVolume = 800;
        real.filledAmount = share.filledAmount = task->filledAmount = 8020;
        real.avgFillPrice = share.avgFillPrice = task->avgFillPrice = 10.025;
        share.brokerName = "模拟期货";
        task->allocationParameters = "900";
        task->randomPrice = false;
        store.UpdateTrueOrder(real, share.nSN);
        store.UpdateGroupOrder(share);
        store.UpdateTask(*task);
        store.Flush();
    }
    // Read through a separate connection and by column name. A mix-up that the store made alike in
    // reading and writing would cancel out if the store itself read the values back.
    CSQLiteDataBase db;
    ASSERT_TRUE(db.Open(file));
    // Each column as SQLite spells its value, joined by "|".
    const auto stored = [&](std::string_view table, std::initializer_list<std::string_view> columns) {
        // For columns a and b this builds "a || '|' || b". In SQLite one NULL makes the whole
        // joined value NULL, so a column that was not written spoils the comparison. Just the
        // first row is read, which is enough with one row in each table.
        std::string joined;
        for (std::string_view column : columns)
            joined += Format(joined.empty() ? "%s" : " || '|' || %s", column);
        CSQLiteQuery select(db, Format("select %s from %s", joined, table));
        return select.Next() ? select.Text() : std::string();
    };
    // The amount is spelled 8020 and not 8020.0 because a decimal column has numeric affinity in
    // SQLite, which stores a whole number as an integer. The flag set to false is stored as 0.
    EXPECT_EQ(stored("Task", {"iOrderVolumn", "iMadeVolumn", "dMadeAmount", "dMadeAvgPrice", "chAllocParamterInfo",
                              "bRadomPrice"}),
              "800|800|8020|10.025|900|0");
    // The name changed in memory is written to its column, while the send time comes back in
    // milliseconds just as it was read.
    EXPECT_EQ(stored("GroupOrder", {"iOrderVolumn", "iMadeVolumn", "dMadeAmount", "dMadeAvgPrice", "szBlokerName",
                                    "nOrderTimeInSeconds"}),
              "800|800|8020|10.025|模拟期货|93015250");
    EXPECT_EQ(
        stored("TrueOrder", {"iOrderVolumn", "iMadeVolumn", "dMadeAmount", "dMadeAvgPrice", "nOrderTimeInSeconds"}),
        "800|800|8020|10.025|93016");
}

TEST_F(TradeStoreTest, ADeletedBatchIsGoneFromEveryTable)
{
    FakeAccount first(m_accounts, "88010001"), second(m_accounts, "88010002");
    {
        CGroupAccountsTradeDataBase store;
        ASSERT_TRUE(store.Open(m_folder / "GroupAccountsTrade.db"));
        auto manager = Manager(store);
        auto task = Batch(first, second);
        ASSERT_TRUE(testing::ExecuteAndWait(*this, *manager, task));
        // A copy of the number, so it remains usable for the question to the store after the batch
        // is deleted.
        const std::string numbers[] = {task->chBatchNO.str()};
        manager->DeleteTasks(numbers);
        // Asked right after the deletion and without a Flush, so the answer must already take the
        // deletion into account.
        EXPECT_FALSE(store.HasTask(numbers[0]));
    }
    CGroupAccountsTradeDataBase store;
    auto manager = ReadBatches(store);
    ASSERT_TRUE(manager);
    // The manager itself is not null, so the file was read without failure and really holds no
    // batch.
    EXPECT_EQ(manager->Count(), 0u);
}

}  // namespace
}  // namespace tt::trading::groupaccounts
