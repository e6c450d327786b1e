// Batches over the paper broker's accounts through the trading core: allocated, sent, reported, filled, stored, and
// taken up again after a restart between the send and the fills.

#include "Fixture.h"
#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/quoteengine/Security.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "support/ui/ShownCells.h"
#include "trading/accounts/groupaccounts/Allocators.h"
#include "trading/accounts/groupaccounts/ChaseDialog.h"
#include "trading/accounts/groupaccounts/CloseOut.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/GroupDialog.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/PresetPanel.h"
#include "trading/accounts/groupaccounts/QueryWindow.h"
#include "trading/accounts/groupaccounts/SendAndWait.h"
#include "trading/accounts/groupaccounts/Sqlite.h"
#include "trading/accounts/groupaccounts/TradeAccount.h"
#include "trading/accounts/groupaccounts/TradePanel.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/PriceModes.h"
#include "trading/tickets/common/api/TicketWindow.h"

#include <filesystem>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <thread>

namespace tt::trading::groupaccounts {
namespace {

/// The paper stock account that has no shareholder account in Shenzhen.
constexpr std::string_view kShanghaiOnly = "88010003";

// The desk over the paper broker's accounts, started before each test and stopped after it. A test
// makes a batch with TotalBuy or OpenFutures, sends it, takes its contract numbers from
// ReportedOrders and has the broker fill them. What the answer thread changes in a live batch is
// read under the batch's lock, which Status, State and ReportedOrders take themselves.
class GroupAccountsOnPaper : public test::TradingTest {
protected:
    GroupAccountsOnPaper()
    {
        // The two prices carry the sums in the tests below: 1000 shares of 600000 at 10.0 come to
        // 10,000, and one IF2603 trades at 3500 before its contract size is counted.
        quotes.Add("SH", "600000", "浦发银行", SecurityType::AShare, 10.0);
        quotes.Add("CF", "IF2603", "沪深2603", SecurityType::IndexFuture, 3500);
        // Three stock accounts and one credit account; the one without Shenzhen stays out.
        for (ACCTINFO* account : AccountsOf(ACCT_TYPE_STOCK)) {
            // A link below zero marks an account that is not logged in yet; the ones that already
            // have a link are left as they are.
            if (account->nLinkId < 0 && account->szAcctNo != kShanghaiOnly) {
                EXPECT_TRUE(LogIn(*account));
            }
        }
        EXPECT_TRUE(testing::StartAndWait(*this, desk));
    }
    // Runs while the task manager and the account directory still exist: members are destroyed
    // after this body, in the reverse of their order below.
    ~GroupAccountsOnPaper() override { desk.Stop(); }

    // Shares a total of 600000 at 10.00 over all the desk's accounts and returns the batch unsent.
    // The allocator is picked by its shown name, so a renamed strategy gives null here, and the
    // tests that check the pointer stop at that.
    std::shared_ptr<CTask> TotalBuy(std::int64_t total)
    {
        for (auto& allocator : MakeAllocators('B'))
            if (allocator->Name() == "总量买入(自动分配)") {
                allocator->SetOrderParams(100, 'B', SecurityType::AShare, "600000", "SH", "浦发银行", 2);
                allocator->SetFixedPrice(10.0);
                bool random = false;
                auto params = allocator->GetParams(random);
                // The total is this strategy's first parameter; the others keep what GetParams
                // returned.
                params.front().value = static_cast<double>(total);
                auto task = std::make_shared<CTask>();
                EXPECT_TRUE(allocator->Allocate(LiveQuotes(), params, &desk.All(), task->groupOrders));
                task->chCode = "600000";
                task->chMarket = "SH";
                task->chAllocName = "总量买入(自动分配) 10000";
                return task;
            }
        return nullptr;
    }

    /// The contract numbers of a batch's real orders, once the broker has reported all of them.
    std::vector<std::pair<std::string, std::int64_t>> ReportedOrders(CTask& task)
    {
        // Pairs of contract number and ordered volume, in the order of the group orders. A group
        // order without real orders adds nothing, so the size counts orders and not accounts.
        std::vector<std::pair<std::string, std::int64_t>> orders;
        EXPECT_TRUE(WaitUntil(
            [&] {
                std::scoped_lock guard(task.lock);
                // The check runs again until every order has its number. Without the clearing, the
                // orders gathered by a try that gave up halfway would be in the list twice.
                orders.clear();
                for (const CGroupOrder& group : task.groupOrders)
                    for (const auto& order : group.orders) {
                        if (order->chOrderNumber.empty())
                            return false;
                        orders.emplace_back(order->chOrderNumber.str(), order->orderVolume);
                    }
                return true;
            },
            20000));
        return orders;
    }

    /// The first futures account of the desk, or null.
    CTradeAccount* FuturesAccount()
    {
        for (CTradeAccount* account : desk.Accounts())
            if (account->GetAccountType() == ACCOUNT_FUTURES)
                return account;
        return nullptr;
    }

    /// A group order that opens IF2603 at 3500 in a futures account.
    static CGroupOrder OpenFutures(CTradeAccount& account, char side, std::int64_t volume)
    {
        // Starts from the fixture's share for the account, volume and price and overwrites what
        // makes it an opening futures order. The side decides the direction: 'B' opens a long
        // position, 'S' a short one.
        CGroupOrder order = testing::Share(account, volume, 3500);
        order.chCode = "IF2603";
        order.chMarket = "CF";
        order.chSide = side;
        order.chOCFlag = OFFSET_OPEN;
        return order;
    }

    std::string Status(const CTask& task)
    {
        // The text is copied out under the lock, so the caller compares a string that no later
        // report can change.
        std::scoped_lock guard(task.lock);
        return task.szTxtStatus.str();
    }

    /// Read under the batch's lock: the answer thread moves a live batch on.
    static int State(const CTask& task)
    {
        std::scoped_lock guard(task.lock);
        return task.nTaskStatus;
    }

    /// The store as a stop within a moment of the send leaves it: the real orders went out, no report numbered them.
    static void ForgetTheReports()
    {
        // Works on the file itself, through a connection of its own, and is called once the desk
        // has stopped. The rows of the real orders stay, with number, status and fills emptied;
        // the rows of the reports already worked through go too, as they would otherwise still
        // speak of orders that this store should know nothing about.
        CSQLiteDataBase store;
        ASSERT_TRUE(store.Open(CGroupAccountsTradeDataBase::DefaultFile()));
        for (const char* sql :
             {"update TrueOrder set chOrderNumber='', chStatus=0, iMadeVolumn=0, dMadeAmount=0, "
              "dMadeAvgPrice=0, nOrderDate=0, chRemark=''",
              "delete from TrueOrderTransaction", "delete from ProcessedOrder", "delete from ExchangeOrderInfo"})
            EXPECT_TRUE(store.Execute(sql)) << sql;
    }

    /// A terminal started again is a new session of each account: the broker reports only the orders that it sends.
    void NewSessions()
    {
        // The futures accounts are left out: the tests that call this send shares, which a futures
        // account does not buy.
        for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT})
            for (const ACCTINFO* account : AccountsOf(type))
                if (account->nLinkId >= 0) {
                    EXPECT_TRUE(broker->Login(account->szAcctNo));
                }
    }

    // The order of these members matters: the manager is built on the directory, the desk on the
    // manager, and the services refer to all three.
    AccountDirectory accounts;
    CTaskManager tasks{accounts, LiveQuotes()};
    CGroupAccountsDesk desk{tasks};
    const DeskServices services{.desk = desk, .tasks = tasks, .accounts = accounts, .quotes = LiveQuotes()};
};

/// The desk's trade panel, opened by each test once the desk is as the test wants it.
class PanelOnPaper : public GroupAccountsOnPaper {
protected:
    /// Creates and shows the panel, on its buy page.
    [[nodiscard]] bool OpenPanel()
    {
        // False when the window could not be made, so that a test stops there instead of typing
        // into a window that does not exist.
        if (!panel.Create({}, &Host(), 1, {0, 0, 900, 620}))
            return false;
        panel.Show();
        Pump();
        return true;
    }

    /// The panel opened with `code` in its buy window, a total of it to be shared over all accounts (总量买入 over
    /// 全部); the total typed where one is given.
    [[nodiscard]] bool OpenTotalBuy(std::string_view code, std::optional<std::int64_t> total = {})
    {
        if (!OpenPanel())
            return false;
        // Goes through the same setters in the same order as a user would: code, accounts,
        // strategy, total. Without a total the parameter is left untouched, for the tests that
        // type it themselves.
        CVQWnd_InputOrder& buy = panel.Current();
        buy.SetOrderCode(code);
        buy.ChooseAccount(0);
        buy.ChooseStrategy(1);
        if (total) {
            buy.SetParam(*total);
            Pump();
        }
        return true;
    }

    // A member of the derived fixture, so it is destroyed before the base's destructor stops the
    // desk: the windows go while the desk and its accounts still run.
    CVQWnd_TradePannel panel{services};
};

// Follows one batch through two lives of the desk: 10,000 shares over four accounts, half of each
// order filled before the stop and the other half after the new start. A fill taken twice or lost
// at the load would show in the final volume.
TEST_F(GroupAccountsOnPaper, ATotalBuyOverAllAccountsRunsToItsEndAndIsCountedOnceAfterARestart)
{
    ASSERT_EQ(desk.Accounts().size(), 5u) << "three stock, one credit and one futures account";
    auto task = TotalBuy(10000);
    ASSERT_TRUE(task);
    ASSERT_EQ(task->groupOrders.size(), 4u) << "the futures account buys no shares";
    std::int64_t allocated = 0;
    // Rounding to lots must neither lose nor add shares: each share is a multiple of 100 and
    // together they are the total asked for.
    for (const CGroupOrder& order : task->groupOrders) {
        EXPECT_EQ(order.orderVolume % 100, 0);
        allocated += order.orderVolume;
    }
    EXPECT_EQ(allocated, 10000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    const std::string number = task->chBatchNO.str();
    EXPECT_TRUE(number.starts_with("00E"));

    // Half of every order fills, then the terminal stops before the rest comes.
    const auto orders = ReportedOrders(*task);
    ASSERT_EQ(orders.size(), 4u);
    // Half is taken with integer division here and the rest as volume - volume / 2 after the
    // restart, so the two parts make up the whole order for an odd volume too.
    for (const auto& [contract, volume] : orders)
        broker->Fill(contract, volume / 2);
    ASSERT_TRUE(WaitUntil([&] { return Status(*task) == "正在执行(50%)"; }, 20000)) << Status(*task);
    // The test lets go of its own pointer before the stop, so that the batch found afterwards is
    // the one that the store gave back.
    task.reset();
    desk.Stop();

    EXPECT_TRUE(testing::StartAndWait(*this, desk));
    desk.Start();  // a second start loads nothing twice
    // Still one batch after two starts: the second start must not have added a copy under the same
    // number.
    ASSERT_EQ(tasks.Count(), 1u);
    auto loaded = tasks.Find(number);
    ASSERT_TRUE(loaded);
    for (const auto& [contract, volume] : orders)
        broker->Fill(contract, volume - volume / 2);
    ASSERT_TRUE(WaitUntil([&] { return Status(*loaded) == "已完成(100%)"; }, 20000)) << Status(*loaded);
    // Taken after the last call of Status, which locks the same batch itself.
    std::scoped_lock guard(loaded->lock);
    EXPECT_EQ(loaded->filledVolume, 10000) << "every fill counted once";
    EXPECT_EQ(loaded->nAccountCount, 4);
}

/// The desk's store, which notes how many orders the broker had each time that the real orders asked for before
/// were in the file.
class WatchedStore : public TradeStoreQueue {
public:
    // Passes every call on to the desk's store and steps in at two places: InsertTrueOrders marks
    // that real orders wait to be written, and WhenStored counts the broker's orders at the moment
    // the store reports them written. A count that already includes the orders in question means
    // that they went out too early.
    WatchedStore(TradeStoreQueue& store, std::function<std::size_t()> brokerOrders)
        : m_store(store), m_brokerOrders(std::move(brokerOrders))
    {
    }

    void InsertTask(const CTask& task) override { m_store.InsertTask(task); }
    void UpdateTask(const CTaskData& row) override { m_store.UpdateTask(row); }
    void UpdateGroupOrder(const CGroupOrder& order) override { m_store.UpdateGroupOrder(order); }
    void InsertTrueOrders(const CGroupOrder& order, std::size_t first) override
    {
        // Handed on first and marked after. The other way round, the answer to an earlier wait
        // could clear the mark before these orders had been given to the store.
        m_store.InsertTrueOrders(order, first);
        m_pending = true;
    }
    void UpdateTrueOrder(const COrderItem& order, int groupSN) override { m_store.UpdateTrueOrder(order, groupSN); }
    void KeepChaseSettings(std::string_view batch, std::span<const PriceModeRecord> settings) override
    {
        m_store.KeepChaseSettings(batch, settings);
    }
    void InsertProcessedOrder(std::string_view batch, std::string_view key) override
    {
        m_store.InsertProcessedOrder(batch, key);
    }
    void DeleteTask(std::string_view batch) override { m_store.DeleteTask(batch); }
    bool HasTask(std::string_view batch) const override { return m_store.HasTask(batch); }
    void WhenStored(std::function<void(const tt::Status&)> done) override
    {
        // Note comes before done, because done is what lets the orders go out; counted after it,
        // the broker might already have them. The wrapper keeps a pointer to this object, which
        // therefore has to outlive the waits it has passed on.
        m_store.WhenStored([this, done = std::move(done)](const tt::Status& stored) {
            Note();
            done(stored);
        });
    }

    /// How many orders the broker has now, when real orders were asked to be stored since the last note.
    void Note()
    {
        // Reads and clears the mark in one step, so several InsertTrueOrders before one answer
        // make a single note, and an answer without new real orders makes none.
        if (!m_pending.exchange(false))
            return;
        const std::scoped_lock guard(m_mutex);
        m_written.push_back(m_brokerOrders());
    }

    std::vector<std::size_t> Written()
    {
        // Returns a copy, so the test can go through it while further notes are added.
        const std::scoped_lock guard(m_mutex);
        return m_written;
    }

private:
    TradeStoreQueue& m_store;
    std::function<std::size_t()> m_brokerOrders;
    // Atomic, and the list behind a mutex, because the orders are asked for and reported as
    // written on threads that need not be the same.
    std::atomic<bool> m_pending = false;
    std::mutex m_mutex;
    std::vector<std::size_t> m_written;
};

// Sends a batch and then chases it through the watched store, and compares how many orders the
// broker had at each note with how many it may have had.
TEST_F(GroupAccountsOnPaper, RealOrdersAreInTheFileBeforeTheyGoOut)
{
    // A program ended right after a send that the broker took must find the orders in its file, or the broker's
    // orders of the batch belong to nothing after the restart: the first wave and a chase alike.
    const auto brokerOrders = [&] {
        // The broker can report an order several times as it moves on. Gathering the contract
        // numbers in a set counts each order once, however often it was reported.
        std::set<std::string> orders;
        for (CTradeAccount* account : desk.Accounts())
            for (const struExchangeOrderInfo& report : broker->Reports(account->GetAccountID()))
                orders.insert(report.szContractNo.str());
        return orders.size();
    };
    WatchedStore watched(desk.Store(), brokerOrders);
    // From here on the manager writes through the watched store; the desk's own store still does
    // the writing behind it.
    tasks.SetStore(&watched);
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    const auto first = ReportedOrders(*task);
    ASSERT_GE(first.size(), 2u);
    // One note, taken with no order at the broker: all the orders of the first wave were asked for
    // before the one wait, and none had gone out when the file had them.
    EXPECT_EQ(watched.Written(), std::vector<std::size_t>{0});

    for (const auto& [contract, volume] : first)
        broker->Fill(contract, 100);
    // Four orders with 100 shares filled each are 400 of 1000, hence 40%.
    ASSERT_TRUE(WaitUntil([&] { return Status(*task) == "正在执行(40%)"; }, 20000)) << Status(*task);
    constexpr int kLastPriceRow = 6;
    tasks.ChaseBatch(*task, {MakePriceModeRecord({'B', 0, "买入"}, kLastPriceRow, 0)});
    // Each of the orders has a rest to buy again, so the chase doubles the count: four orders
    // become eight.
    ASSERT_TRUE(WaitUntil([&] { return brokerOrders() == 2 * first.size(); }, 20000)) << brokerOrders();
    // Each account's chase orders were written before they went out: the broker had the first wave alone.
    ASSERT_TRUE(WaitUntil([&] { return watched.Written().size() > 1; }, 5000));
    const std::vector<std::size_t> written = watched.Written();
    // The first note belongs to the first wave and is skipped. With four orders in that wave,
    // every later note must lie from 4 to 7: 8 would mean that all the chase orders were out
    // before the last of them was written.
    EXPECT_TRUE(std::ranges::all_of(written | std::views::drop(1), [&](std::size_t had) {
        return had >= first.size() && had < 2 * first.size();
    })) << written.size();
    task.reset();
    desk.Stop();  // its batches, which write through the watched store, go with it
}

/// The desk's store, whose word that a batch is in the file waits until the test gives it, as a busy disk would.
class HeldStore final : public WatchedStore {
public:
    using WatchedStore::WatchedStore;

    // Only keeps the callback, so the manager waits until the test calls Release. The inherited
    // counting is not lost, as Release sends each callback through WatchedStore.
    void WhenStored(std::function<void(const tt::Status&)> done) override
    {
        const std::scoped_lock guard(m_heldMutex);
        m_held.push_back(std::move(done));
    }
    /// Once the desk's store has written what those waiting asked for, they hear `stored`.
    void Release(const tt::Status& stored)
    {
        // The list is moved out under the lock and called without it: a callback may ask for
        // another wait, which takes the same lock in WhenStored.
        std::vector<std::function<void(const tt::Status&)>> held;
        {
            const std::scoped_lock guard(m_heldMutex);
            held.swap(m_held);
        }
        // Named with its class, as a plain call would end in this class's own override and hold
        // the callback once more. The store's own result is dropped and the one that the test
        // chose is handed on.
        for (auto& done : held)
            WatchedStore::WhenStored([done = std::move(done), stored](const tt::Status&) { done(stored); });
    }

private:
    std::mutex m_heldMutex;
    std::vector<std::function<void(const tt::Status&)>> m_held;
};

// Plays both answers of the store on one manager: a batch held back and then released goes out, a
// second one whose store fails does not. The broker's count of reports is the measure in both
// halves.
TEST_F(GroupAccountsOnPaper, ABatchGoesOutOnlyOnceItsStoreHoldsItAndNotAtAllWhenTheStoreFails)
{
    const auto logged = test::CaptureLogEntries();
    // Counts reports, not orders. The two are the same here because nothing is filled or
    // cancelled, so each order has the one report of its arrival.
    const auto brokerOrders = [&] {
        std::size_t orders = 0;
        for (CTradeAccount* account : desk.Accounts())
            orders += broker->Reports(account->GetAccountID()).size();
        return orders;
    };
    HeldStore held(desk.Store(), brokerOrders);
    CTaskManager& manager = tasks;
    manager.SetStore(&held);

    // The window thread goes on while the store writes, and nothing goes out meanwhile.
    auto first = TotalBuy(1000);
    // Execute itself, not the helper that waits: the word it would wait for comes from this very
    // thread, with Release further down. It returns true although nothing has gone out yet.
    ASSERT_TRUE(manager.Execute(first));
    EXPECT_TRUE(manager.Sending());
    // The wait is meant to run out: for 300 ms no order may appear.
    EXPECT_FALSE(WaitUntil([&] { return brokerOrders() > 0; }, 300)) << "a batch went out before its store held it";
    auto second = TotalBuy(1000);
    EXPECT_FALSE(manager.Execute(second)) << "one batch at a time waits for the store";
    // The refusal leaves the batch new, which is why the same object can be executed again once
    // the first is through.
    EXPECT_EQ(second->nTaskStatus, TASK_NEW);

    held.Release(tt::Status());
    ASSERT_TRUE(WaitUntil([&] { return !manager.Sending(); }));
    const std::size_t sent = ReportedOrders(*first).size();
    ASSERT_GE(sent, 2u);
    ASSERT_TRUE(WaitUntil([&] { return brokerOrders() == sent; }, 20000)) << brokerOrders();

    // A store that cannot keep the next batch sends none of it, and says why.
    ASSERT_TRUE(manager.Execute(second));
    held.Release(tt::Failure{"磁盘已满"});
    ASSERT_TRUE(WaitUntil([&] { return !manager.Sending(); }));
    EXPECT_FALSE(WaitUntil([&] { return brokerOrders() > sent; }, 300)) << "an order of an unkept batch went out";
    {
        std::scoped_lock guard(second->lock);
        // A group order that was given no real orders had nothing to send, so the failure is
        // looked for only where there are some.
        for (const CGroupOrder& order : second->groupOrders)
            if (!order.orders.empty()) {
                EXPECT_EQ(order.chStatus, GROUP_SEND_FAILED);
                EXPECT_EQ(order.szTxtStatus.view(), "下单失败");
            }
    }
    const auto notice = std::ranges::find_if(
        *logged, [](const test::LoggedEntry& entry) { return entry.text == UnstoredNotice("磁盘已满"); });
    // The user is told through the log: the text built from the store's own reason must be there,
    // at error level.
    ASSERT_NE(notice, logged->end());
    EXPECT_EQ(notice->level, logbook::LOG_LEVEL_ERROR);
    first.reset();
    second.reset();
    desk.Stop();  // its batches, which write through the held store, go with it
}

// The store has the real orders without numbers, and the broker has them, partly filled. The start
// has to join the two, so that the fills made during the stop count and the open order can still
// be cancelled.
TEST_F(GroupAccountsOnPaper, ABatchStoppedBeforeItsReportsTakesItsOrdersUpFromTheBrokerAtTheNextStart)
{
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    const std::string number = task->chBatchNO.str();
    const auto orders = ReportedOrders(*task);
    ASSERT_GE(orders.size(), 2u);
    task.reset();
    desk.Stop();
    // The order of the steps matters: first the desk stops, then the reports are wiped from the
    // file, then the sessions are renewed. From there on the broker's list of orders is the one
    // place where the numbers and fills can come from.
    ForgetTheReports();
    NewSessions();

    // While the terminal is down the broker fills every order but the first, which fills a lot and works on.
    ASSERT_GT(orders.front().second, 100);
    std::int64_t filled = 100;
    broker->Fill(orders.front().first, 100);
    for (std::size_t i = 1; i < orders.size(); ++i) {
        broker->Fill(orders[i].first, orders[i].second);
        // With orders of 300, 300, 200 and 200, for example, this comes to 100 + 300 + 200 + 200 =
        // 800, and the status below reads 80%.
        filled += orders[i].second;
    }
    EXPECT_TRUE(testing::StartAndWait(*this, desk));
    auto loaded = tasks.Find(number);
    ASSERT_TRUE(loaded);
    // Both figures are taken under one lock, so they belong to the same moment.
    const auto figures = [&] {
        std::scoped_lock guard(loaded->lock);
        return std::pair(loaded->filledVolume, loaded->nCanCancelOrderCount);
    };
    ASSERT_TRUE(WaitUntil([&] { return figures() == std::pair(filled, 1); }, 20000))
        << Status(*loaded) << " " << figures().first;
    EXPECT_EQ(Status(*loaded), Format("正在执行(%0.0f%%)", 100.0 * static_cast<double>(filled) / 1000));

    // The working order is cancelled from the batch as any other.
    EXPECT_EQ(tasks.CancelBatch(*loaded), 1);
    ASSERT_TRUE(WaitUntil([&] { return State(*loaded) == TASK_CANCELLED; }, 20000)) << Status(*loaded);
    EXPECT_EQ(figures().first, filled) << "every fill counted once";
}

// Empties the batch file while the desk is stopped. The start has to set the file aside, tell the
// user once and rebuild the batch from the orders that the broker still lists under its number.
TEST_F(GroupAccountsOnPaper, TheDaysBatchesOfADamagedStoreAreTakenUpAgainFromTheAccountsOrders)
{
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    const std::string number = task->chBatchNO.str();
    const auto orders = ReportedOrders(*task);
    // Three orders at least, since the test needs one partly filled, one filled whole and one
    // untouched.
    ASSERT_GE(orders.size(), 3u);
    // One order fills a lot and works on, one fills whole, the others work.
    broker->Fill(orders[0].first, 100);
    broker->Fill(orders[1].first, orders[1].second);
    const std::int64_t filled = 100 + orders[1].second;
    const auto figures = [](CTask& batch) {
        std::scoped_lock guard(batch.lock);
        return std::tuple(batch.filledVolume, batch.nCanCancelOrderCount, batch.groupOrders.size());
    };
    // All but the filled one can still be cancelled: three of four.
    const auto working = static_cast<int>(orders.size()) - 1;
    ASSERT_TRUE(WaitUntil([&] { return figures(*task) == std::tuple(filled, working, orders.size()); }, 20000));
    task.reset();
    desk.Stop();
    const Path file = CGroupAccountsTradeDataBase::DefaultFile();
    // Emptied once the store has closed behind the desk.
    WriteBehind::Shared().WaitForErrands(file);
    // A file of no bytes is what the new start finds. Cut any earlier, it could still be written
    // to by the closing store.
    std::filesystem::resize_file(file, 0);
    NewSessions();

    std::vector<std::string> told;
    // Catches the text that would otherwise go to the user, and is taken away again after the
    // start because it writes into a local list.
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    EXPECT_TRUE(testing::StartAndWait(*this, desk));
    SetDamagedFileTeller({});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with("多账户交易的批单记录“GroupAccountsTrade.db”无法读取（文件为空）"))
        << ToUtf8(told[0]);
    // The unreadable file is kept under a second name instead of being overwritten.
    EXPECT_TRUE(FileExists(file.native() + ".damaged"));
    std::shared_ptr<CTask> loaded;
    ASSERT_TRUE(WaitUntil(
        [&] {
            loaded = tasks.Find(number);
            // The batch is back once its filled volume, its open orders and the number of its
            // group orders are the ones from before the stop; finding the number alone would not
            // show that all the accounts have answered.
            return loaded && figures(*loaded) == std::tuple(filled, working, orders.size());
        },
        20000))
        << (loaded ? Format("%lld filled, %d working, %d group orders: %s", std::get<0>(figures(*loaded)),
                            std::get<1>(figures(*loaded)), std::get<2>(figures(*loaded)), Status(*loaded))
                   : std::string("not taken up"));
    EXPECT_EQ(Status(*loaded), Format("正在执行(%0.0f%%)", 100.0 * static_cast<double>(filled) / 1000));

    // It is followed as any other batch, and kept in the new store.
    EXPECT_EQ(tasks.CancelBatch(*loaded), working);
    ASSERT_TRUE(WaitUntil([&] { return State(*loaded) == TASK_CANCELLED; }, 20000)) << Status(*loaded);
    EXPECT_EQ(std::get<0>(figures(*loaded)), filled) << "every fill counted once";
    // A second stop and start proves that the rebuilt batch was written to the new file: the fills
    // are the same and nothing is left to cancel.
    loaded.reset();
    desk.Stop();
    EXPECT_TRUE(testing::StartAndWait(*this, desk));
    loaded = tasks.Find(number);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(figures(*loaded), std::tuple(filled, 0, orders.size()));
}

// Leaves one batch, one group and one preset behind, starts the desk again and looks at it twice:
// right after Start returns, with the lists empty, and once the stores are ready, with all three
// back.
TEST_F(GroupAccountsOnPaper, TheStoresOpenBehindTheWindowAndTheListsFillWhenTheyAreReady)
{
    auto task = TotalBuy(1000);
    ASSERT_TRUE(task);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    const std::string number(task->chBatchNO.view());
    desk.Groups().AddGroup("两户");
    CPreInstallTask preset;
    preset.name = "早盘";
    preset.orders.push_back(task->groupOrders.front());
    ASSERT_EQ(desk.Presets().Save(preset), std::nullopt);
    task.reset();
    desk.Stop();

    // Start returns with nothing read yet: the window thread has not waited for any of the three files.
    ASSERT_TRUE(desk.Start());
    EXPECT_FALSE(desk.StoresReady());
    EXPECT_TRUE(desk.Groups().Groups().empty());
    EXPECT_TRUE(desk.Presets().Presets().empty());
    // A batch sent meanwhile is refused, not sent unfiled under a number the store may already hold.
    auto early = TotalBuy(1000);
    ASSERT_TRUE(early);
    EXPECT_FALSE(tasks.Execute(early));
    // As the batch stays new, the same object can be sent below once the stores are ready.
    EXPECT_EQ(early->nTaskStatus, TASK_NEW);

    ASSERT_TRUE(WaitUntil([&] { return desk.StoresReady(); }));
    EXPECT_TRUE(tasks.Find(number));
    ASSERT_EQ(desk.Groups().Groups().size(), 1u);
    EXPECT_EQ(desk.Groups().Groups().front()->GetAccountName(), "两户");
    ASSERT_EQ(desk.Presets().Presets().size(), 1u);
    EXPECT_EQ(desk.Presets().Presets().front().name, "早盘");
    // Once ready, the batch that waited goes out under a number of its own.
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, early));
    // The stored batch's number was known by then, so the new batch was not given it a second
    // time.
    EXPECT_NE(early->chBatchNO.view(), number);
}

TEST_F(GroupAccountsOnPaper, ABatchStoppedBeforeItsSendReadsAsUnknownNotAsExecuting)
{
    // Kept, with its real orders, and then stopped before they went out.
    auto task = TotalBuy(1000);
    // The batch is put together by hand, as sending would leave it: a number, the executing state,
    // and real orders split off each group order, but no contract number, because none of it
    // reaches the broker.
    task->chBatchNO = "00E0900";
    task->nTaskStatus = TASK_EXECUTING;
    int sent = 0;
    for (CGroupOrder& order : task->groupOrders) {
        order.chBatchNO = task->chBatchNO;
        // The position of the group order in its batch, from the distance of the two addresses: 0
        // for the first, 1 for the next.
        order.nSN = static_cast<int>(&order - task->groupOrders.data());
        order.SplitOrders();
        // Counts the group orders that got real orders; the progress line further down must name
        // this number.
        sent += order.orders.empty() ? 0 : 1;
    }
    ASSERT_GT(sent, 0);
    desk.Store().InsertTask(*task);
    for (const CGroupOrder& order : task->groupOrders)
        desk.Store().InsertTrueOrders(order, 0);
    // Everything must be in the file before the desk stops, because the next start knows this
    // batch from there alone.
    desk.Store().Flush();
    desk.Stop();

    EXPECT_TRUE(testing::StartAndWait(*this, desk));
    auto loaded = tasks.Find("00E0900");
    ASSERT_TRUE(loaded);
    // Two rounds of the accounts' answers, whose lists of the day's orders do not have it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    Pump();
    EXPECT_EQ(Status(*loaded), "状态未知(0%)");
    std::scoped_lock guard(loaded->lock);
    // With four orders sent the line begins "状态未知(0%),券商未找到:4,".
    EXPECT_TRUE(loaded->progressLine.starts_with(Format("状态未知(0%%),券商未找到:%d,", sent))) << loaded->progressLine;
    for (const CGroupOrder& order : loaded->groupOrders)
        if (!order.orders.empty()) {
            EXPECT_EQ(order.chRemark.view(), "重启前已发出，券商委托中未找到");
        }
}

TEST_F(GroupAccountsOnPaper, AnOrderOfABatchThatTheBrokerRefusedIsLoggedAsAnErrorWithItsReason)
{
    const auto logged = test::CaptureLogEntries();
    auto task = TotalBuy(1000);
    // Set before the send and good for one order: one account's order is refused and the others
    // are taken.
    broker->RejectNext("价格超出涨跌停限制");
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    // Searches the log anew at each call, as entries are added while the test waits.
    const auto refusal = [&] {
        return std::ranges::find_if(
            *logged, [](const test::LoggedEntry& entry) { return entry.text.starts_with("委托失败:账户:"); });
    };
    ASSERT_TRUE(WaitUntil([&] { return refusal() != logged->end(); }, 20000));
    EXPECT_EQ(refusal()->level, logbook::LOG_LEVEL_ERROR);
    EXPECT_TRUE(refusal()->text.ends_with(",原因:价格超出涨跌停限制")) << refusal()->text;
    // One line is logged for each order sent. The refused order has its line as well, as the
    // refusal comes after the send.
    const auto sends = std::ranges::count_if(
        *logged, [](const test::LoggedEntry& entry) { return entry.text.starts_with("下单:账户:"); });
    const auto withOrders =
        std::ranges::count_if(task->groupOrders, [](const CGroupOrder& order) { return !order.orders.empty(); });
    EXPECT_EQ(sends, withOrders) << "every order's send, the refused one's too";
    // Two more rounds of the accounts' answers.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Gives the later answers the chance to log the refusal again; the count of error entries must
    // still be one.
    Pump();
    EXPECT_EQ(std::ranges::count_if(
                  *logged, [](const test::LoggedEntry& entry) { return entry.level == logbook::LOG_LEVEL_ERROR; }),
              1)
        << "told once, though the order list says it again";
}

TEST_F(GroupAccountsOnPaper, ACancelledBatchEndsCancelledWithWhatFilled)
{
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    const auto orders = ReportedOrders(*task);
    broker->Fill(orders.front().first, 100);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // All the orders must read as open before the cancel, the partly filled one too, since
            // the number of cancels is compared with the number of orders.
            std::scoped_lock guard(task->lock);
            return task->nCanCancelOrderCount == static_cast<int>(orders.size());
        },
        20000));
    EXPECT_EQ(tasks.CancelBatch(*task), static_cast<int>(orders.size()));
    // The one lot of 100 out of 1000 stays counted after the cancel, hence 10%.
    ASSERT_TRUE(WaitUntil([&] { return Status(*task) == "已撤单(10%)"; }, 20000)) << Status(*task);
    EXPECT_EQ(State(*task), TASK_CANCELLED);
}

// Fills one lot in each account, chases the rest and fills that too. The batch must end at 1000
// shares: the 400 of the first wave plus the 600 that were ordered again.
TEST_F(GroupAccountsOnPaper, AChaseCancelsWhatIsOpenAndOrdersTheRestAgain)
{
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    const auto first = ReportedOrders(*task);
    for (const auto& [contract, volume] : first)
        broker->Fill(contract, 100);
    ASSERT_TRUE(WaitUntil([&] { return Status(*task) == "正在执行(40%)"; }, 20000)) << Status(*task);

    constexpr int kLastPriceRow = 6;
    tasks.ChaseBatch(*task, {MakePriceModeRecord({'B', 0, "买入"}, kLastPriceRow, 0)});
    // The broker confirms the cancels, the rest goes out again under the batch's number, and fills.
    std::vector<std::string> chased;
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::scoped_lock guard(task->lock);
            // The chase orders stand beside the cancelled ones in the same group orders, told
            // apart by their source flag. The list is rebuilt at each try so that a contract
            // number is not gathered twice.
            chased.clear();
            for (const CGroupOrder& group : task->groupOrders)
                for (const auto& order : group.orders)
                    if (order->nOrderSourceFlag == SOURCE_CHASE && !order->chOrderNumber.empty())
                        chased.push_back(order->chOrderNumber.str());
            return chased.size() == first.size();
        },
        20000));
    // The volume is far above what any of these orders can be; the batch must nevertheless come to
    // 1000 and not more.
    for (const std::string& contract : chased)
        broker->Fill(contract, 1000000);
    ASSERT_TRUE(WaitUntil([&] { return Status(*task) == "已完成(100%)"; }, 20000)) << Status(*task);
    std::scoped_lock guard(task->lock);
    EXPECT_EQ(task->filledVolume, 1000);
}

// Opens two contracts on one day and one on the next, then closes all three. The close has to go
// out as two orders, because contracts opened today are closed under another flag than older ones.
TEST_F(GroupAccountsOnPaper, AFuturesAccountTradesInItsBatchesAndClosesTodaysOpensApartFromYesterdays)
{
    CTradeAccount* futures = FuturesAccount();
    ASSERT_TRUE(futures);
    const auto openAndFill = [&](std::int64_t volume) {
        auto task = std::make_shared<CTask>();
        task->groupOrders.push_back(OpenFutures(*futures, 'B', volume));
        ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
        const auto orders = ReportedOrders(*task);
        ASSERT_EQ(orders.size(), 1u);
        broker->Fill(orders.front().first, volume);
        ASSERT_TRUE(WaitUntil([&] { return Status(*task) == "已完成(100%)"; }, 20000)) << Status(*task);
    };
    // Held, opened today, and closable out of today's, in this order; an account without the
    // position gives zeros, so the waits below can compare without a check of their own.
    const auto held = [&] {
        const auto position = futures->FindPosition("IF2603", "");
        return position ? std::tuple(position->heldVolume, position->todayVolume, position->todayAvailableVolume)
                        : std::tuple<std::int64_t, std::int64_t, std::int64_t>(0, 0, 0);
    };
    openAndFill(2);
    ASSERT_TRUE(WaitUntil([&] { return std::get<0>(held()) == 2; }, 20000));
    // All three figures are 2, as both contracts were opened on the same day.
    EXPECT_EQ(held(), std::tuple(2, 2, 2));

    // The next day the two are yesterday's, and one more is opened.
    Clock::Freeze({kToday + 1, 100000});  // a Tuesday
    // Lets the broker work with the new date before the next order, so that the two contracts
    // count as yesterday's.
    broker->Step();
    openAndFill(1);
    futures->QueryAll();
    ASSERT_TRUE(WaitUntil([&] { return std::get<0>(held()) == 3; }, 20000));
    // Three held and one of them from today: the other two no longer count among today's.
    EXPECT_EQ(held(), std::tuple(3, 1, 1));

    auto close = std::make_shared<CTask>();
    close->groupOrders = CloseOrders(LiveQuotes(), *futures, futures->Positions());
    std::map<char, std::int64_t> byFlag;
    for (const CGroupOrder& order : close->groupOrders)
        byFlag[order.chOCFlag] += order.orderVolume;
    // The position of three is split by age: two contracts with the plain close flag, one with the
    // flag for today's.
    EXPECT_EQ(byFlag, (std::map<char, std::int64_t>{{OFFSET_CLOSE, 2}, {OFFSET_CLOSE_TODAY, 1}}));
    for (CGroupOrder& order : close->groupOrders) {
        order.RefreshAccountFigures();
        // The available volume differs by flag as well: an order that closes today's may use the 1
        // opened today, the plain close counts all 3.
        EXPECT_EQ(order.availableVolume, order.chOCFlag == OFFSET_CLOSE_TODAY ? 1 : 3) << "what a chase may order";
    }

    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, close));
    for (const auto& [number, volume] : ReportedOrders(*close))
        broker->Fill(number, volume);
    ASSERT_TRUE(WaitUntil([&] { return Status(*close) == "已完成(100%)"; }, 20000)) << Status(*close);
    // A multiset, so that a second order with the same flag would show; the broker's own list of
    // the day's orders must have each flag once.
    std::multiset<char> sent;
    for (const COrderItem& order : futures->TodayOrders())
        if (order.chBatchNO == close->chBatchNO)
            sent.insert(order.chOCFlag);
    EXPECT_EQ(sent, (std::multiset<char>{OFFSET_CLOSE, OFFSET_CLOSE_TODAY})) << "the broker took each as it was sent";
    EXPECT_TRUE(WaitUntil([&] { return !futures->FindPosition("IF2603", ""); }, 20000));
}

TEST_F(GroupAccountsOnPaper, ACommodityPositionIsWorthItsContractsTimesTheirSize)
{
    quotes.Add("SHF", "cu2701", "沪铜2701", SecurityType::IndexFuture, 67650);
    // The contract size is what the market value is multiplied with: 2 contracts at 67,650 with 5
    // units each make 676,500.
    quotes.Edit("cu2701", [](stock_hq& quote) {
        quote.contract = OPTION_CONTRACT_INFO{.contractUnit = 5, .expiryDate = 20270115};
    });
    CTradeAccount* futures = FuturesAccount();
    ASSERT_TRUE(futures);
    // The position is put into the account at the broker without any order, so it has to be asked
    // for with QueryAll.
    ASSERT_TRUE(broker->TransferIn(futures->GetAccountID(), {TRADE_MARKET_COMMODITY, "cu2701"}, 2));
    futures->QueryAll();
    ASSERT_TRUE(WaitUntil([&] { return futures->FindPosition("cu2701", "SP").has_value(); }, 20000));
    EXPECT_DOUBLE_EQ(futures->FindPosition("cu2701", "SP")->dMarketValue, 2 * 67650.0 * 5);
}

// Sends two orders in one call, of which the account can trade only the Shanghai one. The other
// must be marked as failed when SendOrders returns, since no report will come for an order that
// never reached the broker.
TEST_F(GroupAccountsOnPaper, AnOrderThatTheTradingCoreLeftOutFailsAtOnceWithItsReason)
{
    ACCTINFO& shanghaiOnly = *AccountsOf(ACCT_TYPE_STOCK).back();
    ASSERT_EQ(shanghaiOnly.szAcctNo, kShanghaiOnly);
    ASSERT_TRUE(LogIn(shanghaiOnly));
    // The account object is built by hand from the registry's managers: this account logged in
    // after the desk's start and is not among the desk's accounts.
    registry.AddUserInfo({shanghaiOnly.nLinkId, ACCT_TYPE_STOCK});
    Pump();
    const auto account =
        MakeTradeAccount(LiveQuotes(), shanghaiOnly, registry.GetDataMgr(ACCT_TYPE_STOCK, shanghaiOnly.nLinkId),
                         registry.GetTradeMgr(ACCT_TYPE_STOCK, shanghaiOnly.nLinkId));
    ASSERT_TRUE(account);
    const auto order = [](std::string_view code, std::string_view market, double price) {
        COrderItem item;
        item.chCode = code;
        item.chMarket = market;
        item.chSide = SIDE_BUY;
        item.orderVolume = 100;
        item.dOrderPrice = price;
        return item;
    };
    COrderItem shanghai = order("600000", "SH", 10.0), shenzhen = order("000001", "SZ", 20.0);
    COrderItem* orders[] = {&shanghai, &shenzhen};
    // True although one of the two failed: what became of an order is read from the order itself.
    EXPECT_TRUE(account->SendOrders(orders));
    EXPECT_EQ(shanghai.chStatus, ORDER_NEW) << "its report will tell";
    EXPECT_EQ(shenzhen.chStatus, ORDER_FAILED);
    EXPECT_EQ(shenzhen.chRemark.view(), "无该市场股东账户");
    // One report at the broker, so the Shenzhen order was held back before it got there.
    EXPECT_EQ(broker->Reports(shanghaiOnly.szAcctNo).size(), 1u);
}

TEST_F(PanelOnPaper, TheBasketEntryShowsTheLongestPriceOffsetWhole)
{
    ASSERT_TRUE(OpenPanel());
    panel.ShowSide(PANEL_BASKET_BUY);
    Pump();
    // The entry shows its first choice, and the rectangle of that text stands for the room that
    // the box gives to any of its offsets.
    const auto offset = FindText(panel.Basket(PANEL_BASKET_BUY), "不浮动");
    ASSERT_TRUE(offset);
    // The drop-down's arrow and frame take up to 30 pixels of its box.
    EXPECT_GE(offset->rect.Width(), CFont().TextWidth("减20单位") + 30);
}

// Typed as a trader types an order: the code, Enter, the total, Enter, the price, Enter; the last Enter orders.
TEST_F(PanelOnPaper, ANewOrderWindowOpensOnTheSameVolumeForEachAccount)
{
    // One row for each side: the strategy that stands there before anything is chosen, and the
    // hint that goes with it in the allocation.
    struct Opening {
        PanelSide side;
        const char* strategy;
        const char* hint;
    };
    const Opening openings[] = {
        {PANEL_BUY, "等量买入", "每个账户按相同数量买入（可用资金不足时按可买数量买）"},
        {PANEL_SELL, "等量卖出", "每个账户按相同数量卖出（可用数量不足时按可用数量卖）"},
    };
    ASSERT_TRUE(OpenPanel());
    for (const Opening& opening : openings) {
        panel.ShowSide(opening.side);
        Pump();
        CVQWnd_InputOrder& entry = panel.Current();
        ASSERT_TRUE(entry.Allocator());
        EXPECT_EQ(entry.Allocator()->Name(), opening.strategy);
        EXPECT_TRUE(Shows(entry, opening.strategy)) << "in the strategy box and on the order button";
        EXPECT_TRUE(Shows(entry, "每户数量"));
        // The label of the number changes with the strategy: a volume for each account here, a
        // total for the strategies that share one.
        EXPECT_FALSE(Shows(entry, "委托总量"));
        EXPECT_TRUE(Shows(panel.Allocation(), opening.hint));
    }
}

TEST_F(PanelOnPaper, EnterWalksTheOrderWindowFromTheCodeThroughTheTotalAndThePriceToTheOrder)
{
    ASSERT_TRUE(OpenPanel());
    CVQWnd_InputOrder& buy = panel.Current();
    buy.ChooseAccount(0);
    buy.ChooseStrategy(1);
    // The label is found by its text, and the point 80 pixels to the right of its centre lies in
    // the box beside it.
    Click(buy, FindText(buy, "证券代码")->rect.CenterPoint() + CPoint{80, 0});
    Type("600000");
    Press(VK_RETURN);
    Pump();
    Type("1000");
    Press(VK_RETURN);
    Pump();
    Type("9.87");
    // Leaves the price box and comes back to it. That the total still reads 1000 afterwards shows
    // that the digits of the price did not go into the box before it.
    Press(VK_TAB, Modifier::Shift);
    Press(VK_TAB);
    Pump();
    EXPECT_TRUE(Shows(panel, "委托总量:1000")) << "the price went to its own box";

    // The answer is set up before the key that opens the window, because the key press returns
    // only after the modal window has closed.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托总量:1000"));
        EXPECT_TRUE(Shows(dialog, "9.87"));
        ClickText(dialog, "返回");
    });
    Press(VK_RETURN);
    Pump();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(tasks.Count(), 0u) << "返回 sends nothing";
}

// Takes the buy window through a whole order: nothing without a security, a shared total, one row
// edited by hand, the execute window left and then confirmed, and at the end an empty allocation
// and a futures total.
TEST_F(PanelOnPaper, TheOrderWindowSharesATotalOverAllAccountsAndSendsOneBatch)
{
    ASSERT_TRUE(OpenPanel());
    CVQWnd_InputOrder& buy = panel.Current();
    // Before a security is chosen, a volume typed into the allocation orders nothing.
    ASSERT_TRUE(panel.Allocation().BeginQuantityEdit(0));
    Pump();
    Type("100");
    Press(VK_RETURN);
    // A typed volume alone makes no batch: BuildBatch gives nothing as long as there is no
    // security to order.
    EXPECT_FALSE(buy.BuildBatch());
    // Typed as the user does: the code, Enter, the total.
    Click(buy, FindText(buy, "证券代码")->rect.CenterPoint() + CPoint{80, 0});
    Type("600000");
    Press(VK_RETURN);
    Pump();
    EXPECT_TRUE(Shows(panel, "卖五")) << "the book of the code";
    buy.ChooseAccount(0);
    buy.ChooseStrategy(1);
    buy.SetParam(10000);
    Pump();
    EXPECT_TRUE(Shows(panel, "总量买入(自动分配)"));
    EXPECT_TRUE(Shows(panel, "委托账户:4  委托总量:10000"));
    // Pictures are saved only when this environment variable names a folder; the checks do not
    // depend on them.
    if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
        SavePng(panel, std::filesystem::path(shots) / "trade-panel.png");

    const auto batch = buy.BuildBatch();
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->groupOrders.size(), 4u) << "one row per stock and credit account";
    std::int64_t total = 0;
    for (const CGroupOrder& order : batch->groupOrders) {
        EXPECT_EQ(order.orderVolume % 100, 0) << "whole lots";
        total += order.orderVolume;
    }
    EXPECT_EQ(total, 10000);
    EXPECT_EQ(batch->chAllocName.view(), "总量买入(自动分配)(10000)");
    EXPECT_TRUE(Shows(panel, batch->chObjectName.view())) << "the security's name above its book";

    // A volume edited in the allocation stays through a refresh that changes nothing, and goes out.
    CVQList_AllocOrder& allocation = panel.Allocation();
    // The row is edited through its own editor and Enter takes the 5000 over. The recalculation
    // after it must not put the shared volume back, as neither the total nor the accounts have
    // changed.
    ASSERT_TRUE(allocation.BeginQuantityEdit(0));
    Pump();
    Press(VK_BACK);
    Type("5000");
    Press(VK_RETURN);
    buy.RecalcAllocation();
    const auto edited = buy.BuildBatch();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->groupOrders.front().orderVolume, 5000);
    buy.SetParam(10000);

    // The order button opens the execute window; "返回" sends nothing, "确认买入" sends the batch.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托总量:")) << "the edited volume with the others";
        ClickText(dialog, "返回");
    });
    buy.PlaceBatchOrder();
    EXPECT_EQ(tasks.Count(), 0u);
    // The second round confirms with Enter. The window stays open after the send, so the handler
    // waits inside it until the batch is seen to run.
    AnswerModal([&](CWnd& dialog) {
        if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
            SavePng(dialog, std::filesystem::path(shots) / "execute-window.png");
        // The confirm button has the focus: Enter sends, and the dialog stays open.
        EXPECT_TRUE(Shows(dialog, "【回车】键将直接发送以上委托单"));
        Press(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "正在执行") || Shows(dialog, "已完成"); }, 10000));
    });
    buy.PlaceBatchOrder();
    ASSERT_EQ(tasks.Count(), 1u);

    // With nothing ticked there is no batch.
    buy.SetParam(0);
    AnswerBox(IDOK);
    buy.PlaceBatchOrder();
    EXPECT_EQ(Boxes().back().text, "没有生成订单");
    EXPECT_EQ(tasks.Count(), 1u);

    // A futures total is counted in contracts.
    buy.SetOrderCode("IF2603");
    Pump();
    buy.SetParam(2);
    const auto contracts = buy.BuildBatch();
    ASSERT_TRUE(contracts);
    // The unit follows the security, 手 for contracts where shares read 股.
    EXPECT_EQ(contracts->allocationParameters.view(), "委托总量:2手 ");
}

// Unticks two of four accounts and ticks one of them again. At each step the ticked rows must sum
// to 3000 and the others to 0, so an unticked account's share moves to the rest instead of being
// lost.
TEST_F(PanelOnPaper, ATotalIsSharedOverTheTickedAccountsOnly)
{
    ASSERT_TRUE(OpenTotalBuy("600000", 3000));
    CVQWnd_InputOrder& buy = panel.Current();
    CVQList_AllocOrder& allocation = panel.Allocation();
    ASSERT_EQ(allocation.GetRecordCount(), 4);
    // Adds up the ticked and the unticked rows apart. A share left standing on an unticked row
    // would show in the second figure, though no order would come of it.
    const auto volumes = [&] {
        std::int64_t ticked = 0, unticked = 0;
        const auto rows = allocation.Rows<CGroupOrder>();
        for (int record = 0; record < std::ssize(rows); ++record)
            (allocation.GetCheck(record) ? ticked : unticked) += rows[record].orderVolume;
        return std::pair(ticked, unticked);
    };
    const std::pair<std::int64_t, std::int64_t> wholeTotalToTheTicked{3000, 0};
    EXPECT_EQ(volumes(), wholeTotalToTheTicked);

    // Two accounts unticked as the user does, with the tick of each line.
    for (const int line : {0, 1}) {
        Click(allocation, allocation.GetItemRect(line, 1).CenterPoint());
        Press(VK_SPACE);
    }
    Pump();
    ASSERT_EQ(allocation.GetCheckedRecords().size(), 2u);
    EXPECT_EQ(volumes(), wholeTotalToTheTicked) << "the two ticked ones take the whole total";
    EXPECT_TRUE(Shows(panel, "委托账户:2  委托总量:3000"));
    EXPECT_FALSE(Shows(panel, "未分配"));
    const auto batch = buy.BuildBatch();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->groupOrders.size(), 2u);
    // The text that goes with the batch names the total that the two ticked accounts carry, not
    // what four of them had before.
    EXPECT_EQ(batch->allocationParameters.view(), "委托总量:3000股 ");
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托总量:3000股"));
        EXPECT_TRUE(Shows(dialog, ":2  委托总量:3000")) << "the rows under it come to what it says";
        ClickText(dialog, "返回");
    });
    buy.PlaceBatchOrder();

    // Ticked again, each takes its share once more.
    Click(allocation, allocation.GetItemRect(0, 1).CenterPoint());
    Press(VK_SPACE);
    Pump();
    EXPECT_EQ(allocation.GetCheckedRecords().size(), 3u);
    EXPECT_EQ(volumes(), wholeTotalToTheTicked);
    // The first row is ticked again and must have a volume of its own, taken from the other two,
    // as the sum stays 3000.
    EXPECT_GT(allocation.Rows<CGroupOrder>()[0].orderVolume, 0);
}

TEST_F(PanelOnPaper, AnAccountThatLogsOutLeavesTheTotalAtOnceAndComesBackUntickedWhenItLogsIn)
{
    ASSERT_TRUE(OpenTotalBuy("600000", 3000));
    CVQList_AllocOrder& allocation = panel.Allocation();
    ASSERT_EQ(allocation.GetRecordCount(), 4);
    // A copy of the number, because the row it comes from is gone after the logout.
    const std::string leaving = allocation.Rows<CGroupOrder>()[0].chAccountID.str();
    // As the view does with the home page's 注销 and 登录: the desk hears it, then the choosers and the allocation.
    const auto logInOrOut = [&](LinkEvent event) {
        ACCTINFO& account = AccountNamed(leaving);
        // Taken before the logout, so the event names the link that the account had. After a login
        // the new link is read from the account, which need not be the old one.
        ACCTLINKINFO link{account.nLinkId, account.nAcctType};
        if (event == LINK_EVENT_LOGIN) {
            ASSERT_TRUE(LogIn(account));
            link.nLinkId = account.nLinkId;
        } else {
            LogOut(account);
        }
        // The desk has to hear it first: the choosers and the allocation are rebuilt from the
        // accounts that the desk then has.
        desk.OnLinkEvent(event, link);
        panel.RefreshGroupChoosers();
        Pump();
    };
    struct Shown {
        std::set<std::string> accounts, ticked;
        std::int64_t tickedVolume = 0, untickedVolume = 0;
    };
    // Gathers accounts, ticks and volumes in one pass, so that the states after the logout and
    // after the login can be compared with each other.
    const auto shown = [&] {
        Shown seen;
        const auto rows = allocation.Rows<CGroupOrder>();
        for (int record = 0; record < std::ssize(rows); ++record) {
            seen.accounts.insert(rows[record].chAccountID.str());
            if (allocation.GetCheck(record))
                seen.ticked.insert(rows[record].chAccountID.str());
            (allocation.GetCheck(record) ? seen.tickedVolume : seen.untickedVolume) += rows[record].orderVolume;
        }
        return seen;
    };

    logInOrOut(LINK_EVENT_LOGOUT);
    const Shown out = shown();
    EXPECT_EQ(out.accounts.size(), 3u) << "全部 no longer offers it, before anything is typed";
    EXPECT_FALSE(out.accounts.contains(leaving));
    EXPECT_EQ(out.ticked.size(), 3u);
    EXPECT_EQ(out.tickedVolume, 3000) << "the others take the whole total";

    logInOrOut(LINK_EVENT_LOGIN);
    const Shown back = shown();
    EXPECT_EQ(back.accounts.size(), 4u) << "offered again on its new link";
    EXPECT_TRUE(back.accounts.contains(leaving));
    // The ticks follow the accounts and not the row numbers: a new row in the list must not shift
    // them to another account.
    EXPECT_EQ(back.ticked, out.ticked) << "the rows ticked are those that were: it comes back unticked";
    EXPECT_EQ(back.tickedVolume, 3000) << "and takes no share of the total until it is ticked";
    EXPECT_EQ(back.untickedVolume, 0);
}

TEST_F(PanelOnPaper, AVolumeThatIsNotAWholeNumberIsToldAndKeptAndOrdersNothing)
{
    ASSERT_TRUE(OpenTotalBuy("600000"));
    CVQWnd_InputOrder& buy = panel.Current();
    CVQList_AllocOrder& allocation = panel.Allocation();
    const auto allocated = [&] {
        std::int64_t volume = 0;
        for (const CGroupOrder& row : allocation.Rows<CGroupOrder>())
            volume += row.orderVolume;
        return volume;
    };

    // Typed as the user types a price by mistake: it stays as typed, and nothing is shared of it.
    Click(buy, FindText(buy, "委托总量")->rect.CenterPoint() + CPoint{80, 0});
    // Takes away the last character in the box before the number is typed, so that 19.90 stands
    // there alone.
    Press(VK_END);
    Press(VK_BACK);
    Type("19.90");
    Pump();
    EXPECT_TRUE(Shows(buy, "19.90")) << "neither 1990 nor 20";
    EXPECT_TRUE(Shows(panel, NotAQuantityText("委托总量", "19.90")));
    EXPECT_EQ(allocated(), 0);
    bool opened = false;
    // Set up for a window that should not come: if the execute window opened, the handler would
    // note it and the check below would fail.
    AnswerModal([&](CWnd&) { opened = true; });
    buy.PlaceBatchOrder();
    EXPECT_FALSE(opened) << "no execute window";
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, NotAQuantityText("委托总量", "19.90"));
    EXPECT_TRUE(Shows(buy, "19.90")) << "still there to be mended";

    // The same in a row's volume: the row keeps its own, the editor what was typed.
    buy.SetParam(1000);
    Pump();
    ASSERT_EQ(allocated(), 1000);
    // Kept to compare with after the refused entry: the row must go on showing its share of the
    // 1000.
    const std::int64_t first = allocation.Rows<CGroupOrder>()[0].orderVolume;
    ASSERT_TRUE(allocation.BeginQuantityEdit(0));
    Pump();
    Type("19.90");
    Press(VK_RETURN);
    EXPECT_EQ(Boxes().back().text, NotAQuantityText("委托数量", "19.90"));
    EXPECT_EQ(allocation.Rows<CGroupOrder>()[0].orderVolume, first);
    // The editor stays open after the refusal, so the next digits go into it; because its text is
    // selected they replace 19.90 instead of being added to it.
    EXPECT_TRUE(allocation.IsEditingQuantity());
    // Selected, to be typed over.
    Type("1900");
    Press(VK_RETURN);
    EXPECT_FALSE(allocation.IsEditingQuantity());
    EXPECT_EQ(allocation.Rows<CGroupOrder>()[0].orderVolume, 1900);
}

TEST_F(PanelOnPaper, ATotalOfAShenzhenStockLeavesOutTheAccountThatCannotTradeThereAndSaysWhatIsLeft)
{
    ACCTINFO& shanghaiOnly = *AccountsOf(ACCT_TYPE_STOCK).back();
    ASSERT_EQ(shanghaiOnly.szAcctNo, kShanghaiOnly);
    // This account logs in after the fixture has started the desk, so the desk is stopped and
    // started once more to take it in. That makes six accounts instead of five.
    ASSERT_TRUE(LogIn(shanghaiOnly));
    desk.Stop();
    EXPECT_TRUE(testing::StartAndWait(*this, desk));
    ASSERT_EQ(desk.Accounts().size(), 6u);
    ASSERT_TRUE(OpenTotalBuy("000001"));
    CVQWnd_InputOrder& buy = panel.Current();
    // One lot of the 150 goes to an account that can trade Shenzhen; the odd 50 are told, not dropped unseen.
    buy.SetParam(150);
    Pump();
    EXPECT_TRUE(Shows(panel, "总量买入(自动分配)"));
    // One lot of 100 is placed, and the odd 50 make no lot and are named as not shared out.
    EXPECT_TRUE(Shows(panel, "委托总量:100  未分配:50"));
    EXPECT_TRUE(Shows(panel, "无该市场股东账户"));
    buy.SetParam(10000);
    Pump();
    const auto batch = buy.BuildBatch();
    ASSERT_TRUE(batch);
    std::int64_t total = 0;
    for (const CGroupOrder& order : batch->groupOrders) {
        // The account without a Shenzhen shareholder account gets no order at all, while the whole
        // 10,000 still goes to the others.
        EXPECT_NE(order.chAccountID.view(), kShanghaiOnly);
        total += order.orderVolume;
    }
    EXPECT_EQ(total, 10000);
}

TEST_F(GroupAccountsOnPaper, TheDialogsShowWhatTheyEdit)
{
    const char* shots = std::getenv("GROUPACCOUNTS_SHOTS");
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    ReportedOrders(*task);
    // The process number in the name keeps test runs that go on at the same time from using one
    // file.
    const Path settings = std::filesystem::temp_directory_path() / ("OrderMode-" + std::to_string(::getpid()));
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "买入:"));
        EXPECT_TRUE(Shows(dialog, "先撤单成功后再重新下单"));
        if (shots)
            SavePng(dialog, std::filesystem::path(shots) / "chase-dialog.png");
    });
    CVQDialog_CancelAndReOrder chase(services, task, settings);
    chase.DoModal(&Host());
    // Through the file functions: the choice is written behind the window thread, and would land after a plain
    // removal.
    EXPECT_TRUE(RemoveFile(settings));

    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "账户分组"));
        EXPECT_TRUE(Shows(dialog, "新增"));
        EXPECT_TRUE(Shows(dialog, "自设比例")) << "the members' own shares";
        if (shots)
            SavePng(dialog, std::filesystem::path(shots) / "group-dialog.png");
    });
    // Edits the desk's own groups and takes the accounts to choose from out of the group of all.
    CVQDialog_AccountGroupSet groups(desk.Groups(), desk.All());
    groups.DoModal(&Host());
}

// Gives one of two members a percentage, which the dialog does not accept when the user goes on to
// another group. The first group must then stay both shown and chosen, as a delete acts on the
// chosen one.
TEST_F(GroupAccountsOnPaper, AGroupWhosePercentagesAreRefusedStaysChosenInTheSettings)
{
    CAccountGroup& first = desk.Groups().AddGroup("甲组");
    desk.Groups().AddGroup("乙组");
    const std::vector<CTradeAccount*> accounts = desk.Accounts();
    ASSERT_GE(accounts.size(), 2u);
    first.AddAccount(accounts[0]);
    first.AddAccount(accounts[1]);
    // One member with 30 and one without any is the refused state.
    first.SetPercent(accounts[0], 30);

    AnswerModal([&](CWnd& dialog) {
        ASSERT_TRUE(Shows(dialog, "甲组:已选(2)"));
        ClickText(dialog, "乙组");
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "其中一个账户输入了比例，则其他账户必须全部输入比例!");
        EXPECT_TRUE(Shows(dialog, "甲组:已选(2)"));
        // What "删除" would remove is the group in the list's cursor: it asks about the group still shown.
        AnswerBox(IDNO);
        ClickText(dialog, "删除");
        EXPECT_EQ(Boxes().back().text, "甲组\r\n\r\n确认删除该账户组吗？");
        // Now both members have a percentage, 30 and 70, so that the reason for the refusal is
        // gone when the dialog ends.
        first.SetPercent(accounts[1], 70);
    });
    CVQDialog_AccountGroupSet groups(desk.Groups(), desk.All());
    groups.DoModal(&Host());
    // Both groups are still there, as the question about the deletion was answered with No.
    EXPECT_EQ(desk.Groups().Groups().size(), 2u);
}

TEST_F(GroupAccountsOnPaper, TheFundsOfAllAccountsComeWithTheirTotalAndThePositionsOfTheChosenOne)
{
    GiveShares(ACCT_TYPE_STOCK, "600000", 1500);
    ASSERT_TRUE(WaitUntil([&] { return FundsLines(&desk.All(), false).size() == 6; }, 20000))
        << "the total and one line for each of the five accounts";
    const auto lines = FundsLines(&desk.All(), false);
    EXPECT_EQ(lines.front().name, "##合计");
    double assets = 0;
    // Starts behind the first line, which is the total itself; added in, it would double the sum.
    for (auto line = lines.begin() + 1; line != lines.end(); ++line)
        assets += line->row.dTotalAssets;
    EXPECT_DOUBLE_EQ(lines.front().row.dTotalAssets, assets);
    // The second argument switches the amounts to units of 10,000, so assets of 1,000,000 read 100
    // there.
    const auto wan = FundsLines(&desk.All(), true);
    EXPECT_DOUBLE_EQ(wan.front().row.dTotalAssets, assets / 10000) << "in 万元";
    CTradeAccount* stock = desk.FindAccount(Account(ACCT_TYPE_STOCK));
    ASSERT_TRUE(stock);
    ASSERT_EQ(FundsLines(stock, false).size(), 1u) << "one account has no total";
    // No choice gives no lines, not even a total.
    EXPECT_TRUE(FundsLines(nullptr, false).empty());

    CVQWnd_QueryInfo query(services);
    ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 900, 600}));
    query.Show();
    ASSERT_TRUE(WaitUntil([&] { return Shows(query, "##合计"); }, 10000));
    EXPECT_EQ(FindText(query, "序").value_or(test::ShownText{}).text, "序") << "the head of the line numbers";
    EXPECT_FALSE(Shows(query, "序号"));
    // A click on an account in the funds list makes the positions beside it those of this account,
    // where the 1500 shares must turn up.
    Click(query, FindText(query, stock->GetAccountID())->rect.CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return Shows(query, "1500"); }, 10000)) << "the chosen account's position";
    if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
        SavePng(query, std::filesystem::path(shots) / "funds.png");
    EXPECT_TRUE(query.HandleKey(VK_F9));
    EXPECT_TRUE(Shows(query, "品种/组合"));
}

// Compares each cell of the list with the broker's own answer for the account. The futures account
// answers another query than the stock and credit accounts and has a margin in place of a market
// value, so its row is checked against figures of its own.
TEST_F(GroupAccountsOnPaper, TheFundsListShowsWhatEachAccountCanWithdrawAndTheRiskOfAFuturesAccountWithNoMarketValue)
{
    // A futures position takes margin, so that its risk is more than none.
    CTradeAccount* futures = FuturesAccount();
    ASSERT_TRUE(futures);
    auto task = std::make_shared<CTask>();
    task->groupOrders.push_back(OpenFutures(*futures, 'B', 1));
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    broker->Fill(ReportedOrders(*task).front().first, 1);
    // The broker's own answer for the first account of each type, as a line of the list should show it.
    const auto answered = [&]<class Funds>(int type, Funds) {
        Queries(type).SendRequest(Funds::kQuery.function);
        EXPECT_TRUE(WaitUntil([&] { return Queries(type).FirstRow<Funds>().has_value(); }, 20000));
        return Queries(type).FirstRow<Funds>().value_or(Funds{});
    };
    const auto margined = answered(ACCT_TYPE_FUTURES, tagAns_Fun1115_0{});
    // The risk would read 0 without a margin, and the cell could not be told from one that was
    // never filled.
    ASSERT_GT(+margined.dMargin, 0);
    const auto stock = answered(ACCT_TYPE_STOCK, tagAns_Fun1023_0{});
    const auto credit = answered(ACCT_TYPE_CREDIT, tagAns_Fun1023_0{});
    // A futures account holds no securities: its margin is not a market value.
    const struct {
        int type;
        double withdrawable;
        double marketValue;
        std::string other;
    } cases[] = {
        {ACCT_TYPE_STOCK, stock.dWithdrawable, stock.dMarketValue, ""},
        {ACCT_TYPE_CREDIT, credit.dWithdrawable, credit.dMarketValue, ""},
        {ACCT_TYPE_FUTURES, margined.dWithdrawable, 0,
         Format("风险度:%0.2f%%", margined.dMargin * 100 / margined.dEquity)},
    };

    CVQWnd_QueryInfo query(services);
    ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 1400, 600}));
    query.Show();
    CVQList_Account& funds = query.Funds();
    // The futures account's text is waited for, since its margin comes with an answer of its own
    // and may be later than the first lines.
    ASSERT_TRUE(WaitUntil([&] { return Shows(funds, cases[2].other); }, 20000)) << "the futures account's margin";
    for (const auto& c : cases) {
        const std::string id = Account(c.type).szAcctNo.str();
        SCOPED_TRACE(id);
        // In 万元, as the list starts.
        EXPECT_EQ(CellUnder(*this, funds, "可取资金", id), Format("%.2f", c.withdrawable / 10000));
        EXPECT_EQ(CellUnder(*this, funds, "证券市值", id), Format("%.2f", c.marketValue / 10000));
        EXPECT_EQ(CellUnder(*this, funds, "其他", id), c.other);
    }
    // The total sums what the accounts can withdraw, and has no risk of its own.
    double withdrawable = 0;
    // The summing line is left out, or the expected figure would be twice what the accounts have.
    for (const FundsLine& line : FundsLines(&desk.All(), false))
        if (line.name != "##合计")
            withdrawable += line.row.dWithdrawable;
    EXPECT_GT(withdrawable, 0);
    EXPECT_EQ(CellUnder(*this, funds, "可取资金", "##合计"), Format("%.2f", withdrawable / 10000));
    EXPECT_EQ(CellUnder(*this, funds, "其他", "##合计"), "");
}

TEST_F(GroupAccountsOnPaper, TheQueryChoiceEndsWithTheAccountsOfTheUser)
{
    CTradeAccount* stock = desk.FindAccount(Account(ACCT_TYPE_STOCK));
    ASSERT_TRUE(stock);
    {
        // The block ends the first window before the desk stops, so that only the choice kept by
        // the desk remains.
        CVQWnd_QueryInfo query(services);
        ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 900, 600}));
        query.Show();
        query.Orders().Choose(stock);
        ASSERT_EQ(desk.QueryChoice(), stock);
    }
    // The user's document closes and opens again: the query window starts from all the accounts, whatever lies where
    // the old stock account lay.
    desk.Stop();
    // The choice is a pointer to an account, and the accounts do not outlive the stop. It has to
    // be null here, because a new account could lie at the same address and be taken for the
    // chosen one.
    EXPECT_EQ(desk.QueryChoice(), nullptr);
    EXPECT_TRUE(testing::StartAndWait(*this, desk));
    CVQWnd_QueryInfo query(services);
    ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 900, 600}));
    query.Show();
    EXPECT_EQ(query.Orders().Chosen(), &desk.All());
}

// Holds two long contracts and one short in the same month, and closes both from the position
// list. The two must not be set off against each other: the long one is sold and the short one
// bought back.
TEST_F(GroupAccountsOnPaper, FuturesPositionsCloseAgainstTheirDirectionFromThePositionList)
{
    CTradeAccount* futures = FuturesAccount();
    ASSERT_TRUE(futures);
    // Two long and one short contract of the same month, opened in one batch.
    auto open = std::make_shared<CTask>();
    open->groupOrders = {OpenFutures(*futures, 'B', 2), OpenFutures(*futures, 'S', 1)};
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, open));
    for (const auto& [number, volume] : ReportedOrders(*open))
        broker->Fill(number, volume);
    // Two positions for one code: long and short are kept as separate lines.
    ASSERT_TRUE(WaitUntil([&] { return futures->Positions().size() == 2; }, 20000));

    CVQList_Position positions(services);
    ASSERT_TRUE(positions.Create({}, &Host(), 1, {0, 0, 900, 300}));
    positions.Show();
    positions.ShowAccount(futures);
    ASSERT_EQ(positions.GetRecordCount(), 2) << "the long and the short stay apart";
    EXPECT_TRUE(Shows(positions, "买"));
    EXPECT_TRUE(Shows(positions, "卖"));

    // Builds the batch without sending it, so its orders can be looked at before CloseAll makes
    // and sends one through the execute window.
    const auto close = positions.BuildCloseAll();
    ASSERT_TRUE(close);
    ASSERT_EQ(close->groupOrders.size(), 2u);
    std::map<char, std::int64_t> bySide;
    for (const CGroupOrder& order : close->groupOrders) {
        EXPECT_EQ(order.chOCFlag, OFFSET_CLOSE_TODAY) << "opened today: " << order.chSide;
        bySide[order.chSide] += order.orderVolume;
    }
    // The sides are turned round: 2 sold for the long contracts, 1 bought for the short.
    EXPECT_EQ(bySide, (std::map<char, std::int64_t>{{'B', 1}, {'S', 2}})) << "the short is bought back";

    // Sent from the execute window, the closes leave the account flat.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "卖出平今仓"));
        EXPECT_TRUE(Shows(dialog, "买入平今仓"));
        if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
            SavePng(dialog, std::filesystem::path(shots) / "futures-close.png");
        ClickText(dialog, "确认平仓");
    });
    positions.CloseAll();
    ASSERT_EQ(tasks.Count(), 2u);
    std::vector<CTaskData> rows;
    int total = 0;
    ASSERT_TRUE(tasks.GetTaskRows(rows, TASKS_ALL, nullptr, total, false));
    std::shared_ptr<CTask> sent;
    // CloseAll does not hand out its batch, so it is found as the one of the two that is not the
    // opening batch.
    for (const CTaskData& row : rows)
        if (row.chBatchNO != open->chBatchNO)
            sent = tasks.Find(row.chBatchNO.view());
    ASSERT_TRUE(sent);
    for (const auto& [number, volume] : ReportedOrders(*sent))
        broker->Fill(number, volume);
    EXPECT_TRUE(WaitUntil([&] { return futures->Positions().empty(); }, 20000));
}

// Tries to close five contracts where two are held. The window cuts its own reckoning down to two,
// but a number typed into the row goes out as typed, and then the broker is the one to refuse it.
TEST_F(PanelOnPaper, TheOrderWindowsCloseAFuturesPositionWithinWhatItHasAndShowTheBrokersRefusal)
{
    CTradeAccount* futures = FuturesAccount();
    ASSERT_TRUE(futures);
    quotes.Edit("IF2603", [](stock_hq& quote) { quote.contract.emplace().contractUnit = 300; });
    auto open = std::make_shared<CTask>();
    open->groupOrders = {OpenFutures(*futures, 'B', 2)};
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, open));
    for (const auto& [number, volume] : ReportedOrders(*open))
        broker->Fill(number, volume);
    ASSERT_TRUE(WaitUntil([&] { return futures->FindPosition("IF2603", "").has_value(); }, 20000));
    const double last = QuoteOf(LiveQuotes(), "IF2603", "CF")->lastPrice;
    // At a price of 3500 the two contracts are worth 2 * 3500 * 300 = 2,100,000.
    EXPECT_DOUBLE_EQ(futures->FindPosition("IF2603", "")->dMarketValue, 2 * last * 300)
        << "what the two contracts are worth";

    ASSERT_TRUE(OpenPanel());
    panel.ShowSide(PANEL_SELL);
    Pump();
    CVQWnd_InputOrder& sell = panel.Current();
    sell.SetOrderCode("IF2603");
    Pump();
    ASSERT_TRUE(sell.TradesContracts());
    EXPECT_TRUE(Shows(sell, "开仓")) << "the open/close choice beside a futures code";
    sell.SelectAccountGroupByKey(futures);
    sell.ChooseStrategy(0);
    // Without this the sale would open a short position, as the window starts on 开仓.
    sell.SetOpenClose(OFFSET_CLOSE);
    sell.SetParam(5);
    Pump();
    if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
        SavePng(panel, std::filesystem::path(shots) / "futures-close-window.png");
    EXPECT_TRUE(Shows(panel, "卖出平仓"));
    EXPECT_TRUE(Shows(panel, "可平不足,按可平数量平仓"));
    const auto capped = sell.BuildBatch();
    ASSERT_TRUE(capped);
    ASSERT_EQ(capped->groupOrders.size(), 1u);
    // The 5 asked for are cut to the 2 that the account can close.
    EXPECT_EQ(capped->groupOrders[0].orderVolume, 2) << "no more than the long position";
    EXPECT_EQ(capped->groupOrders[0].chOCFlag, OFFSET_CLOSE);
    // The amount is worked out here and not while the batch is built, so the call has to come
    // before it is read.
    capped->RecalcOrderTotals();
    EXPECT_DOUBLE_EQ(capped->dOrderAmount, 2 * capped->groupOrders[0].dOrderPrice * 300)
        << "the amount of the execute window: the contracts' worth";

    // A volume typed over it goes out as the user wants it, and the broker's refusal comes back on its order.
    ASSERT_TRUE(panel.Allocation().BeginQuantityEdit(0));
    Pump();
    Press(VK_BACK);
    Type("5");
    Press(VK_RETURN);
    const auto refused = sell.BuildBatch();
    ASSERT_TRUE(refused);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, refused));
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::scoped_lock guard(refused->lock);
            const CGroupOrder& order = refused->groupOrders.front();
            // The refusal comes as a report after the send, so the order is watched until it reads
            // as failed.
            return !order.orders.empty() && order.orders.front()->chStatus == ORDER_FAILED;
        },
        20000));
    {
        std::scoped_lock guard(refused->lock);
        EXPECT_NE(refused->groupOrders.front().orders.front()->chRemark.view().find("可用数量不足"), std::string::npos)
            << refused->groupOrders.front().orders.front()->chRemark.view();
    }

    // Closed within the position, the account is flat; then there is nothing left to buy back or sell.
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, capped));
    for (const auto& [number, volume] : ReportedOrders(*capped))
        broker->Fill(number, volume);
    ASSERT_TRUE(WaitUntil([&] { return !futures->FindPosition("IF2603", "").has_value(); }, 20000));
    // With the position gone even one contract is too many: the row tells why, and no batch is
    // built.
    sell.SetParam(1);
    sell.RecalcAllocation();
    Pump();
    EXPECT_TRUE(Shows(panel, "无可平仓位"));
    EXPECT_FALSE(sell.BuildBatch());
    // Changing the side carries the code and the account over, but not the open/close choice: the
    // sell window was set to close and the buy window still opens.
    panel.ShowSide(PANEL_BUY);
    EXPECT_TRUE(panel.Current().TradesContracts()) << "the buy window takes the code over";
    EXPECT_EQ(panel.Current().ChosenAccount(), futures) << "and the account";
    EXPECT_EQ(panel.Current().OpenClose(), OFFSET_OPEN) << "each window keeps its own open/close choice";
}

// Follows a preset from the dialog into the store, over a reopening of it, through two sends and
// to its deletion. A send makes a new batch from the preset's ticked orders and leaves the preset
// as it is.
TEST_F(PanelOnPaper, APresetBatchIsMadeInItsDialogKeptOverARestartAndPlacedAsANewBatchEachTime)
{
    const char* shots = std::getenv("GROUPACCOUNTS_SHOTS");
    ASSERT_TRUE(OpenPanel());
    ClickText(panel, "批单组合");
    Pump();
    CVQWnd_PreInstallTask& presets = panel.Presets();
    if (shots)
        SavePng(panel, std::filesystem::path(shots) / "presets-empty.png");
    EXPECT_TRUE(Shows(panel, "+ 新建"));
    EXPECT_TRUE(Shows(panel, "品种数"));
    EXPECT_EQ(presets.List().GetRecordCount(), 0);

    // The editor takes the kind as an index, so the shown text is looked up in the table; a test
    // written with the texts does not depend on their order.
    const auto kind = [](std::string_view text) {
        const auto kinds = PresetKinds();
        return static_cast<int>(std::ranges::find(kinds, text, &PresetKind::text) - kinds.begin());
    };
    const int automatic = GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_AUTO);
    AnswerModal([&](CWnd& dialog) {
        auto& editor = dynamic_cast<CVQDialog_PresetTask&>(dialog);
        // Entries that AddOrders must refuse, each with the reason it returns: no code, an unknown
        // code, a closing flag on a share, 150 shares where lots of 100 are due, and no volume.
        const struct {
            std::string code;
            std::string_view kind;
            double volume;
            std::string_view refusal;
        } refused[] = {{"", "买入", 100, "请输入正确的证券代码"},
                       {"60000X", "买入", 100, "请输入正确的证券代码"},
                       {"600000", "买入平仓", 100, "股票委托只能买入或卖出"},
                       {"600000", "买入", 150, "买入数量须为100的整数倍"},
                       {"600000", "买入", 0, "请输入每户数量"}};
        for (const auto& entry : refused) {
            editor.SetEntry(0, entry.code, kind(entry.kind), entry.volume, automatic);
            // An empty result means that the orders were added, so value_or("") turns a wrong
            // acceptance into a readable difference.
            EXPECT_EQ(editor.AddOrders().value_or(""), entry.refusal) << entry.code << " " << entry.kind;
        }
        // Every stock and credit account buys the share, the futures account opens a short.
        editor.SetEntry(0, "600000", kind("买入"), 1000, automatic);
        EXPECT_FALSE(editor.AddOrders());
        editor.SetEntry(0, "IF2603", kind("卖出"), 1, automatic);
        EXPECT_FALSE(editor.AddOrders());
        Pump();
        EXPECT_TRUE(Shows(dialog, "卖出开仓")) << "a plain sale of a contract opens";
        // Four orders of the share, one for each stock and credit account, and one of the
        // contract. None of the refused entries has left an order behind.
        EXPECT_EQ(editor.Preset().orders.size(), 5u);
        // Without a name it stays open.
        AnswerBox(IDOK);
        ClickText(dialog, "确定");
        EXPECT_EQ(Boxes().back().text, "请输入批单组合名称");
        Click(dialog, FindText(dialog, "组合名称:")->rect.CenterPoint() + CPoint{120, 0});
        Type("早盘调仓");
        if (shots)
            SavePng(dialog, std::filesystem::path(shots) / "preset-dialog.png");
        ClickText(dialog, "确定");
    });
    presets.NewPreset();
    ASSERT_EQ(presets.List().GetRecordCount(), 1);
    const PresetLine* line = presets.List().Chosen();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name, "早盘调仓");
    EXPECT_EQ(line->securities, 2);
    // A buy and a sale in one preset give the line the side 'A' instead of 'B' or 'S'.
    EXPECT_EQ(line->side, 'A');
    // Four accounts with 1000 shares at 10.0 make 40,000, or 4 in units of 10,000. The bound is
    // 3.96, which leaves room for a price slightly below 10.
    EXPECT_GT(line->buyAmount, 0.99 * 4 * 1000 * 10.0 / 10000);
    EXPECT_EQ(panel.PresetOrders().GetRecordCount(), 5) << "its orders below the list";
    Pump();
    EXPECT_TRUE(Shows(panel, "批单委托"));
    EXPECT_TRUE(Shows(panel, "早盘调仓"));
    if (shots)
        SavePng(panel, std::filesystem::path(shots) / "presets.png");

    // Kept over a restart of the store.
    desk.Presets().Close();
    ASSERT_TRUE(desk.Presets().Open(CPresetDataBase::DefaultFile()));
    presets.Reload();
    ASSERT_EQ(presets.List().GetRecordCount(), 1);
    EXPECT_EQ(presets.List().Chosen()->name, "早盘调仓");

    // Placed twice, with the futures order unticked the second time: two batches, and the preset stays.
    for (const int expected : {5, 4}) {
        // One batch goes out at a time: the second waits for the first to be on file and sent.
        ASSERT_TRUE(WaitUntil([&] { return !tasks.Sending(); }));
        AnswerModal([&](CWnd& dialog) {
            if (shots)
                SavePng(dialog, std::filesystem::path(shots) / "preset-execute.png");
            EXPECT_TRUE(Shows(dialog, "批单组合(早盘调仓)"));
            Press(VK_RETURN);
            EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "正在执行") || Shows(dialog, "已完成"); }, 10000));
        });
        presets.PlacePreset();
        std::vector<CTaskData> rows;
        int total = 0;
        ASSERT_TRUE(tasks.GetTaskRows(rows, TASKS_ALL, nullptr, total, false));
        ASSERT_FALSE(rows.empty());
        // The batch just placed is the last of the rows.
        const auto sent = tasks.Find(rows.back().chBatchNO.view());
        ASSERT_TRUE(sent);
        std::scoped_lock guard(sent->lock);
        EXPECT_EQ(static_cast<int>(sent->groupOrders.size()), expected);
        EXPECT_NE(sent->nTaskStatus, TASK_NEW);
        // Row 4 is the fifth order, added after the four orders of the share.
        panel.PresetOrders().SetCheck(4, false);
    }
    EXPECT_EQ(tasks.Count(), 2u);
    EXPECT_EQ(presets.List().GetRecordCount(), 1);

    // "删除" asks first; No keeps it.
    AnswerBox(IDNO);
    presets.DeletePreset();
    EXPECT_EQ(presets.List().GetRecordCount(), 1);
    AnswerBox(IDYES);
    presets.DeletePreset();
    EXPECT_EQ(Boxes().back().text, "批单组合(早盘调仓)\r\n\r\n是否确认删除？");
    EXPECT_EQ(presets.List().GetRecordCount(), 0);
    EXPECT_EQ(panel.PresetOrders().GetRecordCount(), 0);
}

TEST_F(PanelOnPaper, EnterInThePresetDialogTakesTheCodeThenAddsTheOrdersAndKeepsTheDialogOpen)
{
    ASSERT_TRUE(OpenPanel());
    ClickText(panel, "批单组合");
    Pump();
    bool open = false;
    std::size_t orders = 0;
    std::int64_t volume = 0;
    AnswerModal([&](CWnd& dialog) {
        auto& editor = dynamic_cast<CVQDialog_PresetTask&>(dialog);
        TypeFromField(dialog, "证券代码:", {"600000", "1000"});
        // The state is noted while the dialog is still up and checked after it has closed; asked
        // later, the dialog would be gone in either case.
        open = dialog.IsWindowVisible();
        orders = editor.Preset().orders.size();
        volume = orders ? editor.Preset().orders.front().orderVolume : 0;
        ClickText(dialog, "取消");
    });
    panel.Presets().NewPreset();
    EXPECT_TRUE(open) << "Enter in the code box ended the dialog";
    // The text of the box is read only when the check fails, as the streamed part of an
    // expectation is not evaluated otherwise; with no box there is no front to read.
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
    EXPECT_GT(orders, 0u);
    EXPECT_EQ(volume, 1000);
    EXPECT_EQ(panel.Presets().List().GetRecordCount(), 0) << "nothing kept after 取消";
}

// Closes one account by way of the ticket's call and then tries an account that the desk does not
// have. The second must end in a message and must not fall back to all the accounts.
TEST_F(GroupAccountsOnPaper, TheCloseOutOfOneAccountSellsOnlyThatAccount)
{
    // The shares are given at the broker, so the test waits for the desk's account to show them;
    // before that there would be nothing to close.
    GiveShares(ACCT_TYPE_STOCK, "600000", 1500);
    CTradeAccount* account = desk.FindAccount(Account(ACCT_TYPE_STOCK));
    ASSERT_TRUE(account);
    ASSERT_TRUE(WaitUntil([&] { return account->FindPosition("600000", "SH").has_value(); }, 20000));
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "确认平仓"));
        EXPECT_TRUE(Shows(dialog, ":1  委托总量:1500"));
        EXPECT_TRUE(Shows(dialog, account->DisplayName())) << "the account chosen";
        if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
            SavePng(dialog, std::filesystem::path(shots) / "close-out.png");
        ClickText(dialog, "确认平仓");
    });
    // Comes back with 1 once the window has been confirmed, and with 0 below, where nothing was
    // closed.
    EXPECT_EQ(OpenCloseOut(services, Account(ACCT_TYPE_STOCK), nullptr), 1);
    ASSERT_EQ(tasks.Count(), 1u);
    // The batch goes out once the store holds it.
    EXPECT_TRUE(WaitUntil([&] { return !LastOrder(ACCT_TYPE_STOCK).empty(); }));

    // An account that the module does not know closes nothing, and above all not every account.
    ACCTINFO stranger = Account(ACCT_TYPE_STOCK);
    stranger.szAcctNo = "99999999";
    EXPECT_EQ(OpenCloseOut(services, stranger, nullptr), 0);
    EXPECT_NE(Boxes().back().text.find("没有找到账户99999999"), std::string::npos) << Boxes().back().text;
    EXPECT_EQ(tasks.Count(), 1u);
}

// Works through the query window as a user does, by its keys: the day's orders, the cancellable
// ones, their batches, the cancels with their questions, and the deals with their sum.
TEST_F(GroupAccountsOnPaper, TheQueryListsShowTheOrdersAndCancelThemAfterTheirQuestion)
{
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    const auto orders = ReportedOrders(*task);
    ASSERT_EQ(orders.size(), 4u);
    // One of the four orders is filled whole. It stays in the list of the day and must be absent
    // from the cancellable ones, hence 4 there and 3 here.
    broker->Fill(orders.front().first, orders.front().second);

    CVQWnd_QueryInfo query(services);
    ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 1000, 600}));
    query.Show();
    EXPECT_TRUE(query.HandleKey(VK_F6));
    AccountsOrderList& today = query.Orders();
    today.Choose(&desk.All());
    ASSERT_TRUE(WaitUntil([&] { return today.GetRecordCount() == 4; }, 20000)) << "every account's order";
    EXPECT_TRUE(Shows(today, "当日委托查询"));

    EXPECT_TRUE(query.HandleKey(VK_F3));
    CVQList_CanCancel& cancellable = query.Cancellable();
    EXPECT_EQ(desk.QueryChoice(), &desk.All()) << "the choice goes from list to list";
    ASSERT_TRUE(WaitUntil([&] { return cancellable.GetRecordCount() == 3; }, 20000)) << "the filled order is done";
    if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
        SavePng(query, std::filesystem::path(shots) / "cancellable.png");

    // The pane of cancellable batches narrows the orders to the batch chosen in it while it is open.
    auto other = TotalBuy(500);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, other));
    ReportedOrders(*other);
    ASSERT_TRUE(WaitUntil([&] { return cancellable.GetRecordCount() == 7; }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return cancellable.Pane().HeaderText() == " ▼  可撤批单(2)"; }, 10000))
        << cancellable.Pane().HeaderText();
    cancellable.Pane().Toggle();
    // The order of the two batches in the pane is not relied on: the line is the one that carries
    // the second batch's number.
    const int line =
        cancellable.Batches().GetRecordData<CTaskData>(0)->chBatchNO.view() == other->chBatchNO.view() ? 0 : 1;
    cancellable.Batches().SetCursorLine(line);
    EXPECT_EQ(cancellable.BatchFilter(), other->chBatchNO.view());
    EXPECT_EQ(cancellable.GetRecordCount(), 4);
    cancellable.Pane().Toggle();
    EXPECT_EQ(cancellable.GetRecordCount(), 7) << "a folded pane narrows nothing";
    // Takes the second batch out again, so that the questions below are about the three orders of
    // the first.
    tasks.CancelBatch(*other);
    ASSERT_TRUE(WaitUntil([&] { return cancellable.GetRecordCount() == 3; }, 20000));

    // One ticked order is asked about by its account and number; No cancels nothing.
    cancellable.SetCheck(0, true);
    AnswerBox(IDNO);
    cancellable.CancelTicked();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(Boxes().back().text.starts_with("资金账号:")) << Boxes().back().text;
    EXPECT_EQ(Boxes().back().caption, "全部撤单");
    // The rows are made anew by a reload, and the tick has to be found on the same order
    // afterwards.
    cancellable.Reload();
    EXPECT_TRUE(cancellable.GetCheck(0)) << "the tick survives a refresh";

    // The number of boxes is noted to prove that the key with Shift asked nothing at all.
    const std::size_t asked = Boxes().size();
    EXPECT_FALSE(query.HandleKey(VK_SLASH, Modifier::Shift)) << "Shift with '/' types '?'";
    EXPECT_EQ(Boxes().size(), asked);
    AnswerBox(IDYES);
    // The divide key stands for cancelling all, whatever is ticked: the question counts three
    // orders though one has a tick.
    EXPECT_TRUE(query.HandleKey(VK_DIVIDE));
    EXPECT_EQ(Boxes().back().text, "共3笔可撤单\r\n\r\n是否确认全部撤单？");
    ASSERT_TRUE(WaitUntil([&] { return cancellable.GetRecordCount() == 0; }, 20000));
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::scoped_lock guard(task->lock);
            // The batch must agree with the list: nothing left to cancel, and the filled volume
            // still that of the first order.
            return task->nCanCancelOrderCount == 0 && task->filledVolume == orders.front().second;
        },
        20000));

    EXPECT_TRUE(query.HandleKey(VK_F6));
    ASSERT_TRUE(WaitUntil([&] { return Shows(today, "撤-买入"); }, 20000)) << "a cancelled order says so";
    EXPECT_TRUE(query.HandleKey(VK_F4));
    ASSERT_TRUE(WaitUntil([&] { return query.Deals().GetRecordCount() == 1; }, 20000));
    // In units of 10,000: an order of 300 shares at 10 is 0.30.
    const double bought = static_cast<double>(orders.front().second) * 10 / 10000;
    EXPECT_TRUE(Shows(query.Deals(), Format("成交合计:买入%0.2f万,卖出0.00万", bought)));

    // The sum's floating profit follows the market between fills.
    const auto profit = [&] {
        const DealLine* sum = query.Deals().Summary().GetRecordData<DealLine>(0);
        // -1 stands for a summary without a line yet, which neither of the waits below can take
        // for the profit it looks for.
        return sum ? sum->profit : -1;
    };
    ASSERT_TRUE(WaitUntil([&] { return profit() == 0; }, 10000)) << profit();
    // From 10 to 10.5 with no new fill: 300 shares bought at 10 would then show a profit of 150.
    quotes.SetPrice("600000", 10.5);
    ASSERT_TRUE(
        WaitUntil([&] { return std::abs(profit() - static_cast<double>(orders.front().second) * 0.5) < 0.001; }, 10000))
        << profit();
}

// Runs the same copy through four lists. Each must put its own lines on the clipboard, tell the
// user once and take the focus back from the menu.
TEST_F(GroupAccountsOnPaper, TheQueryListsCopyTheirLinesFromTheirMenusAndSaySo)
{
    GiveShares(ACCT_TYPE_STOCK, "600000", 1500);
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    ReportedOrders(*task);
    CTradeAccount* stock = desk.FindAccount(Account(ACCT_TYPE_STOCK));
    ASSERT_TRUE(stock);
    CVQWnd_QueryInfo query(services);
    ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 1000, 600}));
    query.Show();
    ASSERT_TRUE(WaitUntil([&] { return Shows(query, "##合计"); }, 10000));
    // Chooses the account whose positions are shown, so that the position list has a line to copy.
    Click(query, FindText(query, stock->GetAccountID())->rect.CenterPoint());

    // Each copies what it shows from its menu, tells the user so and has the focus back.
    constexpr std::string_view kCopied = "数据已复制到系统剪贴板中!";
    const struct {
        const char* what;
        UINT key;  ///< that shows the list; none for the page shown first
        CVQList_Base& list;
        std::string copied;  ///< a text of its lines
    } cases[] = {{"资金", 0, query.Funds(), stock->GetAccountID()},
                 {"持仓", 0, query.Positions(), "600000"},
                 {"可撤单", VK_F3, query.Cancellable(), "600000"},
                 {"委托", VK_F6, query.Orders(), "600000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.key != 0) {
            EXPECT_TRUE(query.HandleKey(c.key));
        }
        ASSERT_TRUE(WaitUntil([&] { return c.list.GetRecordCount() > 0; }, 20000));
        // Emptied before each case, or the text of the list before could pass for this one's, as
        // three of them look for the same code.
        CopyTextToSysClipboard("");
        // The notices of the earlier cases stay in the list, so the check is for one more than
        // before.
        const auto told = std::ranges::count(Notices(), kCopied);
        // Chosen ahead, since the right click opens the menu and comes back only when it is
        // closed.
        ChooseMenu("复制到剪贴板");
        RightClick(c.list, c.list.GetItemRect(0).CenterPoint());
        Pump();
        EXPECT_EQ(std::ranges::count(Notices(), kCopied), told + 1);
        EXPECT_NE(GetTextFromSysClipboard().find(c.copied), std::string::npos) << GetTextFromSysClipboard();
        EXPECT_TRUE(c.list.HasFocus());
    }
}

TEST_F(GroupAccountsOnPaper, TheFundsListOpensTheAccountOfALineInItsTicket)
{
    // The tickets' resources note the account that each is asked to show.
    struct Opened {
        std::string ticket;
        TicketAccountChoice choice;
    };
    // Shared with the handlers, which hold it too and so do not depend on this test's local
    // variable.
    auto opened = std::make_shared<std::vector<Opened>>();
    for (const std::string_view ticket : {"StockTicket", "FuturesTicket", "CreditTicket", "OptionTicket"}) {
        const TypedCommand<void(const TicketAccountChoice*)> select{ticket, RESCMD_TICKET_SELECT_ACCOUNT};
        test::ScriptedResource::Register(ticket).handlers.insert(
            select.Serve([opened, ticket = std::string(ticket)](const TicketAccountChoice* choice) {
                // The choice comes as a pointer, and its content is copied while the call still
                // runs.
                opened->push_back({ticket, *choice});
            }));
    }
    CVQWnd_QueryInfo query(services);
    ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 1000, 600}));
    query.Show();
    CVQList_Account& funds = query.Funds();
    ASSERT_TRUE(WaitUntil([&] { return funds.GetRecordCount() == 6; }, 20000)) << "the total and five accounts";
    // Finds the line by its account, so the cases do not depend on how the list is sorted.
    const auto pointAt = [&](const CAccount* account) {
        for (int line = 0; line < funds.GetLineCount(); ++line)
            if (funds.GetItemData<FundsLine>(line)->account == account)
                return funds.GetItemRect(line).CenterPoint();
        ADD_FAILURE() << "no line of " << account->GetAccountID();
        return CPoint{};
    };
    const auto menu = [&] {
        std::vector<std::pair<std::string, bool>> items;
        for (const MenuItem& item : LastMenu().items)
            items.emplace_back(item.text, item.enabled);
        return items;
    };

    RightClick(funds, pointAt(&desk.All()));
    EXPECT_EQ(menu(), (std::vector<std::pair<std::string, bool>>{{"打开", true}, {"复制到剪贴板", true}}));

    // A double click and "打开" of the menu both open the line under the mouse; the total line is a group's.
    const struct {
        // The total stands for the group of all accounts, which has no ticket; an empty name means
        // that none may open.
        const char* what;
        const CAccount* account;
        std::string_view ticket;  ///< none opens
    } cases[] = {
        {"合计", &desk.All(), ""},
        {"股票", desk.FindAccount(Account(ACCT_TYPE_STOCK)), "StockTicket"},
        {"信用", desk.FindAccount(Account(ACCT_TYPE_CREDIT)), "CreditTicket"},
        {"期货", FuturesAccount(), "FuturesTicket"},
    };
    for (const auto& c : cases)
        for (const bool fromMenu : {false, true}) {
            SCOPED_TRACE(Format("%s %s", c.what, fromMenu ? "打开" : "双击"));
            ASSERT_TRUE(c.account);
            // Cleared for each way of opening, so that exactly one entry proves exactly one
            // ticket.
            opened->clear();
            if (fromMenu) {
                ChooseMenu("打开");
                RightClick(funds, pointAt(c.account));
            } else {
                DoubleClick(funds, pointAt(c.account));
            }
            if (c.ticket.empty()) {
                EXPECT_TRUE(opened->empty());
                continue;
            }
            ASSERT_EQ(opened->size(), 1u);
            // The list knows its lines as CAccount, which may also be a group; type and link
            // belong to a single account.
            const auto& account = dynamic_cast<const CTradeAccount&>(*c.account);
            const Opened& shown = opened->front();
            EXPECT_EQ(shown.ticket, c.ticket);
            EXPECT_EQ(shown.choice.nAcctType, account.GetAccountType());
            EXPECT_EQ(shown.choice.nLinkId, account.LinkId());
            EXPECT_EQ(shown.choice.szAcctNo.view(), account.GetAccountID());
        }

    // An empty list offers the same, disabled.
    CAccountGroup& none = desk.Groups().AddGroup("空组");
    query.RefreshGroupChoosers();
    funds.Choose(&none);
    ASSERT_EQ(funds.GetRecordCount(), 0);
    // There is no line to point at, so the click goes to the middle of the list.
    RightClick(funds, funds.GetListRect().CenterPoint());
    EXPECT_EQ(menu(), (std::vector<std::pair<std::string, bool>>{{"打开", false}, {"复制到剪贴板", false}}));
}

// Uses one finished and one running batch to check the filters, the detail below the list, the
// reverse of a filled batch and the two kinds of deletion.
TEST_F(GroupAccountsOnPaper, TheBatchListFiltersReversesAndDeletesBatches)
{
    CTradeAccount* futures = FuturesAccount();
    ASSERT_TRUE(futures);
    auto opened = std::make_shared<CTask>();
    opened->groupOrders.push_back(OpenFutures(*futures, 'B', 2));
    // Code and name are set on the batch itself, because the question before its deletion names
    // the batch by them.
    opened->chCode = "IF2603";
    opened->chObjectName = "沪深300指数2603";
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, opened));
    broker->Fill(ReportedOrders(*opened).front().first, 2);
    auto running = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, running));
    ReportedOrders(*running);
    ASSERT_TRUE(WaitUntil([&] { return Status(*opened) == "已完成(100%)"; }, 20000)) << Status(*opened);
    ASSERT_TRUE(WaitUntil([&] { return futures->FindPosition("IF2603", "").has_value(); }, 20000));

    CVQWnd_QueryInfo query(services);
    ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 1000, 600}));
    query.Show();
    EXPECT_TRUE(query.HandleKey(VK_F9));
    CVQList_Task& list = query.Batches().List();
    ASSERT_TRUE(WaitUntil([&] { return list.GetRecordCount() == 2 && Shows(list, "全部批单(2)"); }, 10000));
    ClickText(list, "未完成");
    EXPECT_EQ(list.GetRecordCount(), 1) << "the finished batch is left out";
    EXPECT_TRUE(Shows(list, "全部批单(2)")) << "the count is of all batches";
    ClickText(list, "全部批单(2)");
    EXPECT_EQ(list.GetRecordCount(), 2);

    // The batch under the cursor shows its group orders below, with its sums; "未完成" leaves the filled out.
    CVQList_TaskDetail& detail = query.Batches().Detail();
    // Finds the running batch by its number; it may stand on either line.
    const int line = list.GetRecordData<CTaskData>(0)->chBatchNO.view() == running->chBatchNO.view() ? 0 : 1;
    list.SetCursorLine(line);
    ASSERT_EQ(detail.GetRecordCount(), 4) << "one row per account";
    const auto orders = ReportedOrders(*running);
    // One of the four group orders is filled whole, so that the filter of the detail has one to
    // leave out and shows three.
    broker->Fill(orders.front().first, orders.front().second);
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::scoped_lock guard(running->lock);
            return running->filledVolume == orders.front().second;
        },
        20000));
    detail.Refresh();
    EXPECT_TRUE(Shows(detail, "账户:4  成交总额:")) << "the batch's sums under its rows";
    if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
        SavePng(query, std::filesystem::path(shots) / "batches.png");
    ClickText(detail, "未完成");
    EXPECT_EQ(detail.GetRecordCount(), 3);

    // The filled open is closed again in the execute window; the unfilled batch has nothing to reverse.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "卖出平仓")) << "the reverse of an open closes";
        ClickText(dialog, "返回");
    });
    // The reverse of the filled open is a sale that closes. The window is left with 返回, so no
    // batch comes of it.
    list.Reverse(*opened);
    auto unfilled = TotalBuy(300);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, unfilled));
    AnswerBox(IDOK);
    list.Reverse(*unfilled);
    EXPECT_EQ(Boxes().back().text, "暂时没有需要反向的委托单!");
    // The opened, the running and the unfilled batch. The reverse that was given up is not among
    // them.
    EXPECT_EQ(tasks.Count(), 3u) << "a reverse batch is kept only once it is sent";

    AnswerBox(IDNO);
    // Brings the list up to the third batch, which the question then counts.
    list.RefreshRows(false);
    list.Delete(DeleteScope::All);
    EXPECT_EQ(Boxes().back().text, "是否确认删除3项批单？");
    EXPECT_EQ(tasks.Count(), 3u);
    AnswerBox(IDYES);
    // Takes only the finished batch, the filled open, and names it in the question; the two with
    // open orders stay.
    list.Delete(DeleteScope::Finished);
    EXPECT_TRUE(Boxes().back().text.starts_with("批单(买入 IF2603 沪深300指数2603)")) << Boxes().back().text;
    EXPECT_EQ(tasks.Count(), 2u);
    EXPECT_EQ(list.GetRecordCount(), 2);
}

TEST_F(GroupAccountsOnPaper, ThePositionListClosesASummedLineFromEveryAccountThatHoldsIt)
{
    const auto stock = AccountsOf(ACCT_TYPE_STOCK);
    const auto market = static_cast<std::uint8_t>(GetTradeMarketKind("600000").value().market);
    // Two accounts hold the same share, 1000 and 600, given at the broker without orders.
    ASSERT_TRUE(broker->TransferIn(stock[0]->szAcctNo, {market, "600000"}, 1000));
    ASSERT_TRUE(broker->TransferIn(stock[1]->szAcctNo, {market, "600000"}, 600));
    ASSERT_TRUE(WaitUntil([&] { return PositionLines(&desk.All(), false).size() == 2; }, 20000));

    CVQList_Position positions(services);
    ASSERT_TRUE(positions.Create({}, &Host(), 1, {0, 0, 900, 300}));
    positions.Show();
    positions.ShowAccount(&desk.All());
    // Puts the holdings of one security on one line, 1600 in all, while the accounts behind it
    // stay known for the close.
    positions.SetSummed(true);
    ASSERT_EQ(positions.GetRecordCount(), 1);
    EXPECT_TRUE(Shows(positions, "品种:1只"));
    EXPECT_TRUE(Shows(positions, "1600")) << "one line for the security";
    positions.SetCursorLine(0);
    const auto close = positions.BuildCloseSelected();
    ASSERT_TRUE(close);
    // The summed line is taken apart again: 1000 from one account and 600 from the other, since an
    // order can sell only what its own account holds.
    ASSERT_EQ(close->groupOrders.size(), 2u) << "one group order per account that holds it";
    EXPECT_EQ(close->chAllocName.view(), "平仓");
    std::int64_t volume = 0;
    for (const CGroupOrder& order : close->groupOrders) {
        EXPECT_EQ(order.chSide, 'S');
        volume += order.orderVolume;
    }
    EXPECT_EQ(volume, 1600);

    // "全部平仓" goes through the execute window, which sends the batch.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "确认平仓"));
        ClickText(dialog, "确认平仓");
    });
    positions.CloseAll();
    ASSERT_EQ(tasks.Count(), 1u);
    // The batch goes out once the store holds it.
    EXPECT_TRUE(WaitUntil([&] { return !broker->LastOrder(stock[1]->szAcctNo).empty(); }));
}

// The four lists have choosers of their own. Each must offer a new group after one refresh, and
// none may keep pointing to a group that is gone.
TEST_F(GroupAccountsOnPaper, EveryQueryListOffersANewGroupAndDropsARemovedOne)
{
    CVQWnd_QueryInfo query(services);
    ASSERT_TRUE(query.Create({}, &Host(), 1, {0, 0, 900, 600}));
    query.Show();
    const std::vector<std::pair<std::string_view, CVQList_AccountQuery*>> lists = {{"撤单", &query.Cancellable()},
                                                                                   {"成交", &query.Deals()},
                                                                                   {"委托", &query.Orders()},
                                                                                   {"历史成交", &query.History()}};

    CAccountGroup& group = desk.Groups().AddGroup("新组");
    query.RefreshGroupChoosers();
    for (const auto& [tab, list] : lists) {
        list->Choose(&group);
        EXPECT_EQ(list->Chosen(), &group) << tab;
    }
    // The reference is dead after this call; the loop below compares with the group of all
    // accounts and does not touch it.
    desk.Groups().RemoveGroup(group);
    query.RefreshGroupChoosers();
    for (const auto& [tab, list] : lists)
        EXPECT_EQ(list->Chosen(), &desk.All()) << tab << ": a removed group falls back to all the accounts";
}

// Fills a batch, asks for its day through the progress dialog and then narrows the result. The
// requests are counted to show who was asked and, further down, the answers are used again for a
// single account.
TEST_F(GroupAccountsOnPaper, AHistoryQueryAsksEveryAccountOfTheChoiceInTurnAndSumsWhatCame)
{
    auto task = TotalBuy(1000);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, tasks, task));
    for (const auto& [contract, volume] : ReportedOrders(*task))
        broker->Fill(contract, volume);
    ASSERT_TRUE(WaitUntil([&] { return Status(*task) == "已完成(100%)"; }, 20000)) << Status(*task);

    AccountsHistoryFillList history(services);
    ASSERT_TRUE(history.Create({}, &Host(), 1, {0, 0, 1000, 500}));
    history.Show();
    history.Choose(&desk.All());
    history.SetRange(kToday, kToday);
    // Empties the record of requests, so that the count below holds those of this query alone.
    TakeRequests();
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "历史成交查询的间隔不应超过30天"));
        // The dialog may be closed only after every account has answered; closed earlier, the list
        // would lack the later ones.
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "查询完毕！"); }, 30000));
        if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
            SavePng(dialog, std::filesystem::path(shots) / "history-query.png");
        ClickText(dialog, "关闭");
    });
    history.Query();
    const auto requests = TakeRequests();
    EXPECT_EQ(std::ranges::count(requests, FUN_HISTORY_DEALS, &Request::function), 4)
        << "each stock and credit account is asked in turn; the futures account is not";
    EXPECT_EQ(history.GetRecordCount(), 4);
    // 1000 shares at 10 are 10,000, shown as 1.00 in units of 10,000.
    EXPECT_EQ(history.Pane().HeaderText(), " ▼  历史成交合计:买入1.00万,卖出0.00万");
    if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
        SavePng(history, std::filesystem::path(shots) / "history.png");

    // Another account narrows the fills without asking again.
    CTradeAccount* one = desk.FindAccount(Account(ACCT_TYPE_STOCK));
    ASSERT_TRUE(one);
    history.Choose(one);
    EXPECT_EQ(history.GetRecordCount(), 1);
    // The three days before today have none of the fills, so the list is empty although they are
    // still in memory.
    history.SetRange(AddDays(kToday, -3), AddDays(kToday, -1));
    EXPECT_EQ(history.GetRecordCount(), 0);

    // Enter ends the dialog as "取消" and "关闭" do, and no further account is asked.
    CVQWnd_QueryHistoryTransaction progress(LiveQuotes(), {one, one}, kToday, kToday);
    CVQDialog_QueryHistoryTransaction dialog(progress);
    AnswerModal([&](CWnd&) { Press(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(&Host()), IDOK);
    // Ending the dialog has to end the query as well, not leave it running behind a closed window.
    EXPECT_TRUE(progress.Finished());
}

/// The first two stock accounts as the group "两户", and a basket of two banks (200 of 600000, 100 of 600036) that
/// the basket entry buys in it at the last price.
class BasketOnPaper : public PanelOnPaper {
protected:
    BasketOnPaper()
    {
        quotes.Add("SH", "600036", "招商银行", SecurityType::AShare, 20.0);
        // The first two stock accounts join the group before the entry chooses it, so the basket
        // is reckoned over both from the start.
        for (ACCTINFO* info : {stock[0], stock[1]})
            pair.AddAccount(desk.FindAccount(*info));
        EXPECT_TRUE(OpenPanel());
        panel.ShowSide(PANEL_BASKET_BUY);
        Pump();
        EXPECT_TRUE(Shows(panel, "组合名称"));
        BasketEntry basket{.name = "两只银行", .kind = BASKET_QUANTITY};
        for (const auto& [code, quantity] : {std::pair{"600000", 200}, std::pair{"600036", 100}}) {
            ComponentEntry& member = basket.members.emplace_back();
            member.code = code;
            member.market = "SH";
            member.quantity = quantity;
        }
        entry.SetBaskets({basket});
        EXPECT_TRUE(Shows(panel, "等量买入"));
        const auto choices = AccountChoices(desk.All(), desk.Groups());
        // The entry takes its account by position in the list of choices, which is why the group
        // is looked up there by its address.
        const auto found = std::ranges::find(choices, static_cast<CAccount*>(&pair), &AccountChoice::account);
        EXPECT_NE(found, choices.end());
        entry.ChooseAccount(static_cast<int>(found - choices.begin()));
        entry.ChoosePrice(PRICE_MODE_LAST, 0);
    }
    // The group goes while the desk and the panel still exist: the base fixtures are taken down
    // after this body.
    ~BasketOnPaper() override { desk.Groups().RemoveGroup(pair); }

    const std::vector<ACCTINFO*> stock = AccountsOf(ACCT_TYPE_STOCK);
    // Declared before the entry and used by the constructor's body; the reference stays valid
    // because the group lives in the desk until the destructor removes it.
    CAccountGroup& pair = desk.Groups().AddGroup("两户");
    CVQWnd_InputCombinationOrder& entry = panel.Basket(PANEL_BASKET_BUY);
};

TEST_F(BasketOnPaper, ABasketIsBoughtInEveryAccountOfAGroupThroughTheExecuteWindow)
{
    // Three units of the basket: 600 of one share and 300 of the other in each account, which for
    // two accounts makes four orders and 1800 shares.
    entry.SetParam(3);
    Pump();
    if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
        SavePng(panel, std::filesystem::path(shots) / "basket-panel.png");

    const auto batch = entry.BuildBatch();
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->groupOrders.size(), 4u) << "two members in each of two accounts";
    EXPECT_EQ(batch->szCombinationName.view(), "两只银行");
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "统一取价")) << "a basket has no price of its own";
        EXPECT_TRUE(Shows(dialog, "委托总量:1800")) << "3 units of 200 and 100 shares in each account";
        ClickText(dialog, "确认买入");
    });
    entry.PlaceBasketOrder();
    ASSERT_EQ(tasks.Count(), 1u);
    // Looks at the second account of the group, so that an order that reached only the first would
    // not be enough.
    EXPECT_TRUE(WaitUntil([&] { return !broker->LastOrder(stock[1]->szAcctNo).empty(); }));
}

// The order button pressed by a click, by Enter on it and by Enter in the strategy's number, which walks on to it:
// each asks of an order over a million shares, and each opens the same execute window.
TEST_F(BasketOnPaper, EnterOnTheOrderButtonAsksAndOpensWhatAClickDoes)
{
    // Found by its text, which is the name of the strategy chosen; the number box is found by its
    // type.
    CButton* button = nullptr;
    for (CWnd* child : entry.GetChildren())
        if (auto* found = dynamic_cast<CButton*>(child); found && found->GetWindowText() == "等量买入")
            button = found;
    auto* number = test::FindChild<CNumberEdit>(entry);
    ASSERT_TRUE(button && number);
    // The three ways to press the button, run twice below: with a volume that raises the question
    // and with one that goes straight to the execute window.
    const std::pair<std::string_view, std::function<void()>> presses[] = {
        {"click", [&] { Click(*button, button->GetClientRect().CenterPoint()); }},
        {"Enter on the button",
         [&] {
             button->SetFocus();
             Press(VK_RETURN);
         }},
        {"Enter in the number",
         [&] {
             number->SetFocus();
             Press(VK_RETURN);
         }},
    };

    // 6000 units with 200 shares of 600000 each are 1,200,000 shares in one order, above the
    // million that brings up the question.
    entry.SetParam(6000);
    Pump();
    for (const auto& [how, press] : presses) {
        const std::size_t before = Boxes().size();
        AnswerBox(IDNO);
        press();
        Pump();
        // Exactly one box for each press: a way that asked twice, or not at all, would fail here.
        ASSERT_EQ(Boxes().size(), before + 1) << how;
        EXPECT_EQ(Boxes().back().text, "单笔委托数量超过100万股!\r\n\r\n已自动拆单\r\n\r\n是否继续？") << how;
    }
    EXPECT_EQ(tasks.Count(), 0u) << "No sends nothing";

    entry.SetParam(3);
    Pump();
    for (const auto& [how, press] : presses) {
        // Noted by the handler and set back for each way, so that a press which opens nothing
        // cannot pass on the strength of the one before.
        bool opened = false;
        AnswerModal([&](CWnd& dialog) {
            opened = true;
            EXPECT_TRUE(Shows(dialog, "委托总量:1800")) << how;
            ClickText(dialog, "返回");
        });
        press();
        Pump();
        EXPECT_TRUE(opened) << how;
    }
    EXPECT_EQ(tasks.Count(), 0u) << "返回 sends nothing";
}

// Sets a basket up while the page of another side is shown. Nothing may be built for it then, but
// the settings must be kept, so that the orders are there once the page is shown.
TEST_F(PanelOnPaper, ABasketEntryThatNobodySeesReckonsItsOrdersWhenItIsShown)
{
    ASSERT_TRUE(OpenPanel());
    panel.ShowSide(PANEL_BUY);
    CVQWnd_InputCombinationOrder& entry = panel.Basket(PANEL_BASKET_BUY);
    BasketEntry basket{.name = "一只银行", .kind = BASKET_QUANTITY};
    ComponentEntry& member = basket.members.emplace_back();
    member.code = "600000";
    member.market = "SH";
    member.quantity = 200;
    entry.SetBaskets({basket});
    entry.ChoosePrice(PRICE_MODE_LAST, 0);
    entry.SetParam(2);
    Pump();
    // No batch although basket, price and number are all set: the page has not been shown yet.
    EXPECT_FALSE(entry.BuildBatch()) << "no orders are kept for the page of another side";

    panel.ShowSide(PANEL_BASKET_BUY);
    Pump();
    const auto batch = entry.BuildBatch();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->groupOrders.size(), 4u) << "the member in each of the three stock accounts and the credit one";
    // Two units of 200 shares for each account.
    for (const CGroupOrder& order : batch->groupOrders)
        EXPECT_EQ(order.orderVolume, 400);
}

}  // namespace
}  // namespace tt::trading::groupaccounts
