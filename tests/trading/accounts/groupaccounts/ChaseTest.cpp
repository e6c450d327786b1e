/*
 * Drives batches of group orders through placing, cancelling and chasing against a fake broker
 * account, and checks what is sent, what is stored and in which order. A chase first cancels the
 * order still working, and on the broker's confirmation orders the unfilled rest at a price taken
 * from the chosen setting; with a store set, the new order has to be in the file before it leaves.
 * The tests play the broker by feeding reports, deals and order lists to the manager, and play a
 * restart by clearing it and loading the same file into a second one. The later tests cover the
 * price rules, the stored price choices and the dialog that edits them.
 */
#include "Fixture.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "support/saves/HeldWriter.h"
#include "support/ui/UiTest.h"
#include "trading/accounts/groupaccounts/ChaseDialog.h"
#include "trading/accounts/groupaccounts/OrderModes.h"
#include "trading/accounts/groupaccounts/SendAndWait.h"
#include "trading/accounts/groupaccounts/TradeStore.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/QuoteHelpers.h"

#include <gtest/gtest.h>
#include <limits>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::Share;

/// The rows of the plain price-mode list.
constexpr int kAutoRow = 0, kAsk1Row = 5, kBid1Row = 7;

// One chase choice for the orders of this side and flag. The row is a place in the price-mode list
// and the offset counts price steps: kAsk1Row with 1 asks for the first ask and one tick, 10.05 +
// 0.01 = 10.06 over the fixture's book.
PriceModeRecord Setting(char side, char flag, int row, int offset)
{
    return MakePriceModeRecord({side, flag, "方向"}, row, offset);
}

/// The program started again over a store's file: its batches read back into a manager of its own, over `accounts`
/// and `quotes`, and let go at the end.
struct Restart {
    // The manager keeps a pointer to the store, which is declared before it and so already exists
    // here and outlives it.
    Restart(AccountDirectory& accounts, DeskQuotes& quotes) : manager{accounts, quotes} { manager.SetStore(&store); }
    ~Restart()
    {
        // The batches are dropped before the store is detached, the same order in which the tests
        // end a program.
        manager.Clear();
        manager.SetStore(nullptr);
    }
    // A copy's manager could go on pointing at the store of the object it was copied from.
    Restart(const Restart&) = delete;
    Restart& operator=(const Restart&) = delete;

    // The file has to be open before batches can be read from it; a failure of either step gives
    // false.
    bool Open(const Path& file) { return store.Open(file) && store.LoadBatches(manager); }

    CGroupAccountsTradeDataBase store;
    CTaskManager manager;
};

/// State and volume of each real order of a batch's first group order, as the file holds them. Read over no account,
/// so that reading sends and chases nothing.
std::vector<std::pair<char, std::int64_t>> StoredOrders(DeskQuotes& quotes, const Path& file, std::string_view batch)
{
    AccountDirectory none;
    // A second store opened on the same file, often while the first one is still in use, so the
    // answer comes from the file and not from the running manager's memory.
    Restart reading{none, quotes};
    std::vector<std::pair<char, std::int64_t>> orders;
    // A file that does not open or a batch it does not hold gives an empty list, which then fails
    // the comparison with the expected rows.
    if (!reading.Open(file) || !reading.manager.Find(batch))
        return orders;
    for (const auto& order : reading.manager.Find(batch)->groupOrders.at(0).orders)
        orders.emplace_back(order->chStatus, order->orderVolume);
    return orders;
}

// Supplies one share with a book and price limits, one funded account, and the steps a chase is
// made of: Reported places and fills an order, Chase asks for the chase and waits for the cancel,
// ConfirmCancel lets the rest go out. The tests leave some of these steps out, or do them by hand,
// to stop a chase half way.
class ChaseTest : public testing::BatchFixture {
protected:
    ChaseTest()
    {
        QuoteFacts& quote = m_quotes.facts["600000"];
        // The limits stand well away from the book, so a chase one tick off the first ask, 10.06,
        // is not cut to a limit.
        quote.upperLimit = 11.00;
        quote.lowerLimit = 9.00;
        m_quotes.book = {{PRICE_MODE_ASK1, 10.05}, {PRICE_MODE_BID1, 10.00}, {PRICE_MODE_LAST, 10.02}};
        // Ample for the usual chase of 600 shares at 10.06, which costs 6,036. Tests about scarce
        // funds, or about far larger orders, put in their own figure.
        m_account.funds = FundRow{.dAvailFund = 1'000'000};
    }

    /// A batch of one share, reported as "A1", with `filled` of it filled.
    std::shared_ptr<CTask> Reported(CGroupOrder share, std::int64_t filled)
    {
        auto task = Batch({share});
        EXPECT_TRUE(testing::ExecuteAndWait(m_ui, m_manager, task));
        // The report is made from the last order sent, so the order must have gone out by now. It
        // brings the number "A1", by which the later deal and the cancel name the order.
        m_manager.OnOrderReports(m_account, std::vector{Report(m_account.sent.back(), "A1")});
        if (filled > 0)
            m_manager.OnDeals(m_account, std::vector{Fill(m_account.sent.back(), "A1", "D1", filled)});
        return task;
    }

    /// Chases as "追单补单" does, and waits until the cancel of "A1" went out, once the store held the chase.
    void Chase(CTask& task, PriceModeRecord setting)
    {
        // Counted before the chase, so that cancels left from earlier steps do not end the wait at
        // once.
        const std::size_t before = m_account.cancelled.size();
        m_manager.ChaseBatch(task, {setting});
        EXPECT_TRUE(m_ui.WaitUntil([&] { return m_account.cancelled.size() > before; }));
    }

    /// The order list closes "A1" as cancelled.
    void ConfirmCancel(const CTask& task)
    {
        // A changed copy is handed in, as an account's list would deliver it; the batch's own row
        // is left for the manager to update. It is the first real order of the first group order
        // that gets closed.
        COrderItem row = *task.groupOrders[0].orders[0];
        row.chStatus = ORDER_CANCELLED;
        m_manager.OnOrders(m_account, std::span(&row, 1));
    }

    /// A batch of 1,000 shares, 450 filled, chased at 卖①+1 and ended once the store holds the chase: before its
    /// cancel went out, or after it. The batch's number, the broker's sent and cancelled orders cleared.
    std::string EndedInAChase(const Path& file, bool cancelSent)
    {
        CGroupAccountsTradeDataBase store;
        if (!store.Open(file))
            return {};
        m_manager.SetStore(&store);
        auto task = Reported(Share(m_account, 1000), 450);
        // Copied out before the manager lets the batch go: it is what the caller finds the batch
        // by after the restart.
        const std::string number = task->chBatchNO.str();
        m_account.cancelled.clear();
        if (cancelSent)
            Chase(*task, Setting('B', 0, kAsk1Row, 1));
        else
            m_manager.ChaseBatch(*task, {Setting('B', 0, kAsk1Row, 1)});
        // The chase's rows are brought to the file without waiting on the window thread. A chase
        // that was only asked for therefore still has its cancel pending, 0 sent, while Chase()
        // has already waited for that one cancel.
        store.Flush();
        EXPECT_EQ(m_account.cancelled.size(), cancelSent ? 1u : 0u);
        // The end of the program: nothing more reaches the store or the broker.
        m_manager.Clear();
        // The store is local to this function and the manager is not, so the pointer must go
        // before the return.
        m_manager.SetStore(nullptr);
        m_account.sent.clear();
        m_account.cancelled.clear();
        return number;
    }

    // Made over the same directory that a Restart is given, so orders and cancels of a restarted
    // manager arrive in this account's lists too.
    FakeAccount m_account{m_accounts, "88010001"};
    test::UiDriver m_ui;
};

// No store is set here, so each step is checked directly after the call that causes it, without
// waiting.
TEST_F(ChaseTest, TheRestGoesOutAgainOnceTheCancelIsConfirmed)
{
    auto task = Reported(Share(m_account, 1000), 450);
    m_manager.ChaseBatch(*task, {Setting('B', 0, kAsk1Row, 1)});
    // A reference into the batch: the checks below follow the same group order from the cancel
    // under way to chased and then filled.
    const CGroupOrder& share = task->groupOrders[0];
    ASSERT_EQ(m_account.cancelled.size(), 1u);
    EXPECT_EQ(m_account.cancelled[0].chOrderNumber.view(), "A1");
    EXPECT_EQ(share.chStatus, ORDER_CHASE_CANCEL);
    EXPECT_EQ(task->nTaskStatus, TASK_CHASING);
    EXPECT_EQ(m_account.sent.size(), 1u) << "nothing is sent before the broker confirms the cancel";

    ConfirmCancel(*task);
    ASSERT_EQ(m_account.sent.size(), 2u);
    const COrderItem& chase = m_account.sent[1];
    EXPECT_EQ(chase.orderVolume, 600) << "550 unfilled, rounded up to whole lots";
    // The first ask of 10.05 and one tick of 0.01.
    EXPECT_DOUBLE_EQ(chase.dOrderPrice, 10.06);
    EXPECT_EQ(chase.nOrderSourceFlag, SOURCE_CHASE);
    EXPECT_EQ(chase.chBatchNO, task->chBatchNO) << "the chase belongs to the batch's order group";
    EXPECT_EQ(share.chStatus, GROUP_CHASED);
    EXPECT_EQ(share.szTxtStatus.view(), "追单");
    EXPECT_EQ(share.szPriceModeText.view(), "卖①+1");
    EXPECT_EQ(share.nPriceMode, PRICE_MODE_ASK1);
    ASSERT_EQ(share.orders.size(), 2u);
    EXPECT_EQ(share.orders[1]->nSN, 1);

    // The chase is tracked like the first order, to the end of the batch.
    m_manager.OnOrderReports(m_account, std::vector{Report(chase, "A2")});
    // With the 450 filled before, 1,050 shares are bought for an order of 1,000, because the rest
    // was rounded up. The group order counts as filled all the same and the batch finishes.
    m_manager.OnDeals(m_account, std::vector{Fill(chase, "A2", "D2", 600)});
    EXPECT_EQ(share.chStatus, GROUP_FILLED);
    EXPECT_EQ(task->nTaskStatus, TASK_FINISHED);
    EXPECT_EQ(m_account.sent.size(), 2u) << "a filled chase is not chased again";
}

TEST_F(ChaseTest, AChaseAfterARefusedOneIsInTheFileBeforeItGoesOut)
{
    // The refused chase keeps its order in the file; the next one is written beside it, not over it, before it goes
    // out: a program ended right after that send finds it there to take it up from the broker.
    const Path file = DataRoot() / "GroupAccountsTrade.db";
    CGroupAccountsTradeDataBase store;
    ASSERT_TRUE(store.Open(file));
    m_manager.SetStore(&store);
    auto task = Reported(Share(m_account, 1000), 0);
    // Refusal starts only after the first order is out and reported, so it is the chase alone that
    // gets refused.
    m_account.acceptsOrders = false;
    Chase(*task, Setting('B', 0, kAsk1Row, 0));
    ConfirmCancel(*task);
    // The fake account notes an order it refuses as well, so the refused chase counts as the
    // second one sent.
    ASSERT_TRUE(m_ui.WaitUntil([&] { return m_account.sent.size() == 2; }));
    EXPECT_EQ(task->groupOrders[0].chStatus, GROUP_SEND_FAILED) << "it says so until the next chase";

    m_account.acceptsOrders = true;
    std::vector<std::pair<char, std::int64_t>> stored;  // state and volume of each stored real order, in order
    // Set only now, so that it reads the file at the third send and not at the earlier ones. It
    // runs within the send, before the test can see the order, and so catches the file as it
    // stands when the order leaves.
    m_account.onSend = [&] { stored = StoredOrders(m_quotes, file, task->chBatchNO.str()); };
    // Nothing of the batch works any more, the first order being cancelled and the second refused.
    // This chase therefore needs no cancel and no confirmation, and orders the full 1,000
    // directly.
    m_manager.ChaseBatch(*task, {Setting('B', 0, kAsk1Row, 0)});
    ASSERT_TRUE(m_ui.WaitUntil([&] { return m_account.sent.size() == 3; }));
    EXPECT_EQ(stored, (std::vector<std::pair<char, std::int64_t>>{
                          {ORDER_CANCELLED, 1000}, {ORDER_FAILED, 1000}, {ORDER_NEW, 1000}}));
    const CGroupOrder& share = task->groupOrders[0];
    EXPECT_EQ(share.chStatus, GROUP_CHASED);
    ASSERT_EQ(share.orders.size(), 3u) << "the refused chase is kept, as a restart reads it";
    EXPECT_EQ(share.orders[1]->chRemark.view(), "追单发送失败");
    // The manager belongs to the fixture and outlives the local store, so it must not keep the
    // pointer.
    m_manager.SetStore(nullptr);
}

TEST_F(ChaseTest, AChaseCutByTheEndOfTheProgramIsNotFinishedByTheRestartAndIsOfferedOnce)
{
    // The program ends once the store holds the chase: before its cancel went out, or after it and before the
    // broker's confirmation. The restart cancels and orders nothing by itself, where the market may stand elsewhere:
    // the group order says that its chase did not go, and the user's next chase orders the unfilled rest once.
    for (const bool cancelSent : {false, true}) {
        SCOPED_TRACE(cancelSent ? "the cancel went out" : "the cancel had not gone out");
        // A file for each pass, so the second one does not load the batch of the first.
        const Path file = DataRoot() / Format("Chased%d.db", cancelSent);
        const std::string number = EndedInAChase(file, cancelSent);
        ASSERT_FALSE(number.empty());

        Restart restart{m_accounts, m_quotes};
        ASSERT_TRUE(restart.Open(file));
        CTaskManager& restarted = restart.manager;
        const auto task = restarted.Find(number);
        ASSERT_TRUE(task);
        // The account's list of the day's orders: "A1" cancelled, or still working.
        COrderItem row = *task->groupOrders[0].orders[0];
        // Where the cancel never went out the broker still has the order working, so its list says
        // reported and not cancelled.
        row.chStatus = cancelSent ? ORDER_CANCELLED : ORDER_REPORTED;
        restarted.OnOrders(m_account, std::span(&row, 1));
        // The same list comes twice, since a repeated list must not start the chase a second time
        // or order anything.
        restarted.OnOrders(m_account, std::span(&row, 1));
        // This wait is expected to run out: it gives the window thread time to send something, and
        // passes only if neither an order nor a cancel appears.
        EXPECT_FALSE(m_ui.WaitUntil([&] { return !m_account.sent.empty() || !m_account.cancelled.empty(); }, 300))
            << "nothing goes by itself";
        const CGroupOrder& share = task->groupOrders[0];
        EXPECT_EQ(share.chStatus, GROUP_NO_CHASE_PRICE);
        EXPECT_EQ(share.szTxtStatus.view(), "未追单");
        // With "A1" cancelled nothing is left working and the batch is over. With "A1" still
        // working the batch stays in chasing, although its group order already says that it was
        // not chased.
        EXPECT_EQ(task->nTaskStatus, cancelSent ? TASK_CANCELLED : TASK_CHASING) << "over once nothing works";

        // Chased again: what still works is cancelled, and the rest goes once, at the price now asked.
        restarted.ChaseBatch(*task, {Setting('B', 0, kAsk1Row, 1)});
        // Only an order that still works needs the cancel and its confirmation first; in the other
        // pass the rest goes out on the request alone.
        if (!cancelSent) {
            ASSERT_TRUE(m_ui.WaitUntil([&] { return m_account.cancelled.size() == 1; }));
            row.chStatus = ORDER_CANCELLED;
            restarted.OnOrders(m_account, std::span(&row, 1));
        }
        ASSERT_TRUE(m_ui.WaitUntil([&] { return m_account.sent.size() == 1; }));
        // The 450 filled were read back from the file: 1,000 less 450 leaves 550, which makes 600
        // in whole lots.
        EXPECT_EQ(m_account.sent[0].orderVolume, 600);
        EXPECT_DOUBLE_EQ(m_account.sent[0].dOrderPrice, 10.06);
        EXPECT_EQ(share.chStatus, GROUP_CHASED);
        EXPECT_FALSE(m_ui.WaitUntil([&] { return m_account.sent.size() > 1; }, 300)) << "and once";
        m_account.sent.clear();
        m_account.cancelled.clear();
    }
}

TEST_F(ChaseTest, AChaseIsInTheFileBeforeItGoesOutAlsoWhenChasedAgainAfterARestartAndNotChasedAgainAfterIt)
{
    // A chase is due on the cancel's confirmation, or, when the account then lacked the funds for the rest and the
    // program ended, as the user chases the batch again after the next start, with the funds there. At the send the
    // file holds the chase orders; what it holds then is what a program ended right after the send finds.
    for (const bool dueAtStart : {false, true}) {
        SCOPED_TRACE(dueAtStart ? "due as the batch is chased again after the start"
                                : "due on the cancel's confirmation");
        const Path file = DataRoot() / Format("Due%d.db", dueAtStart);
        // A second file, kept as the first one stood at the moment of the send. The last part of
        // the test starts from it, as if the program had ended right there.
        const Path atSend = DataRoot() / Format("Due%dAsSent.db", dueAtStart);
        // The first order closed with its full volume of 1,000, and the chase of 600 not yet
        // reported by the broker.
        const std::vector<std::pair<char, std::int64_t>> chased{{ORDER_CANCELLED, 1000}, {ORDER_NEW, 600}};
        std::vector<std::pair<char, std::int64_t>> storedAtSend;
        std::string number;
        m_account.sent.clear();
        m_account.onSend = [&] {
            // The number is filled in only after Reported has returned, so it is still empty while
            // the first order is being sent.
            if (number.empty())
                return;  // the batch's first order
            storedAtSend = StoredOrders(m_quotes, file, number);
            // The store goes on writing to its own file after this point; the copy does not change
            // with it.
            std::filesystem::copy_file(file, atSend, std::filesystem::copy_options::overwrite_existing);
        };
        // The funds bind only the chase: the first order goes out even with 0.0 in the account,
        // but the chase then finds that it can pay for 0 shares and leaves a remark in place of an
        // order.
        m_account.funds = FundRow{.dAvailFund = dueAtStart ? 0.0 : 1'000'000.0};
        {
            CGroupAccountsTradeDataBase store;
            ASSERT_TRUE(store.Open(file));
            m_manager.SetStore(&store);
            auto task = Reported(Share(m_account, 1000), 450);
            number = task->chBatchNO.str();
            Chase(*task, Setting('B', 0, kAsk1Row, 1));
            ConfirmCancel(*task);
            if (dueAtStart)
                EXPECT_EQ(task->groupOrders[0].chRemark.view(), "追单时可用资金不足，可买数:0");
            else
                EXPECT_TRUE(m_ui.WaitUntil([&] { return m_account.sent.size() == 2; }));
            store.Flush();
            m_manager.Clear();
            m_manager.SetStore(nullptr);
        }
        // Takes away the batch's first order, so that in both passes the chase is the only one
        // left in the list.
        m_account.sent.erase(m_account.sent.begin());
        if (dueAtStart) {
            m_account.funds = FundRow{.dAvailFund = 1'000'000};
            Restart restart{m_accounts, m_quotes};
            // The file already holds "A1" as cancelled, so the user's chase below can order the
            // rest without another confirmation.
            ASSERT_TRUE(restart.Open(file));
            CTaskManager& restarted = restart.manager;
            // Not finished by itself: it is offered, and the user's chase orders the rest.
            EXPECT_FALSE(m_ui.WaitUntil([&] { return !m_account.sent.empty(); }, 300));
            EXPECT_EQ(restarted.Find(number)->groupOrders[0].chStatus, GROUP_NO_CHASE_PRICE);
            restarted.ChaseBatch(*restarted.Find(number), {Setting('B', 0, kAsk1Row, 1)});
            EXPECT_TRUE(m_ui.WaitUntil([&] { return m_account.sent.size() == 1; }));
            restart.store.Flush();
            EXPECT_EQ(restarted.Find(number)->groupOrders[0].chStatus, GROUP_CHASED);
        }
        // The hook refers to variables of this pass and would copy over the file kept from the
        // send if anything were sent later on.
        m_account.onSend = {};
        ASSERT_EQ(m_account.sent.size(), 1u);
        // A copy, since the list is cleared below and the broker's row is built from this order.
        const COrderItem sent = m_account.sent[0];
        EXPECT_EQ(sent.orderVolume, 600);
        EXPECT_DOUBLE_EQ(sent.dOrderPrice, 10.06) << "卖① and one tick, as the chase was asked";
        EXPECT_EQ(storedAtSend, chased) << "the chase is in the file before it goes out";
        m_account.sent.clear();
        m_account.cancelled.clear();

        // Ended right after the send: the account's list shows the chase order working, then its fill comes.
        Restart restart{m_accounts, m_quotes};
        ASSERT_TRUE(restart.Open(atSend));
        CTaskManager& restarted = restart.manager;
        const auto task = restarted.Find(number);
        ASSERT_TRUE(task);
        COrderItem row = sent;
        // The program ended before any report, so the stored chase order has no broker number. The
        // account's list brings it, and the check on the second order shows that the row was
        // matched to the stored chase and not taken for a stranger.
        row.chOrderNumber = "A2";
        row.nOrderDate = 20260105;
        row.chStatus = ORDER_REPORTED;
        restarted.OnOrders(m_account, std::span(&row, 1));
        restarted.OnOrders(m_account, std::span(&row, 1));
        EXPECT_TRUE(m_account.cancelled.empty()) << "the chase's own order is not cancelled";
        // 450 filled before the end and 600 now cover the 1,000, which closes the group order.
        restarted.OnDeals(m_account, std::vector{Fill(row, "A2", "D2", 600)});
        EXPECT_FALSE(m_ui.WaitUntil([&] { return !m_account.sent.empty(); }, 300)) << "the leg is not chased again";
        const CGroupOrder& share = task->groupOrders[0];
        ASSERT_EQ(share.orders.size(), 2u);
        EXPECT_EQ(share.orders[1]->chOrderNumber.view(), "A2");
        EXPECT_EQ(share.chStatus, GROUP_FILLED);
    }
}

/// A store whose word that the rows asked for are in the file waits, while it holds, until the test gives it, as a
/// busy disk would; and that notes each real order asked to be written, with how many orders had gone out by then.
class HeldStore final : public TradeStoreQueue {
public:
    explicit HeldStore(const FakeAccount& account) : m_account(account) {}

    void InsertTask(const CTask&) override {}
    void UpdateTask(const CTaskData&) override {}
    void UpdateGroupOrder(const CGroupOrder&) override {}
    // Notes the real orders from index `first` on. The count beside each volume tells the order of
    // events: {600, 1} means that the chase was handed to the store while only the batch's first
    // order had gone out.
    void InsertTrueOrders(const CGroupOrder& order, std::size_t first) override
    {
        for (std::size_t i = first; i < order.orders.size(); ++i)
            inserted.push_back({order.orders[i]->orderVolume, m_account.sent.size()});
    }
    void UpdateTrueOrder(const COrderItem&, int) override {}
    void KeepChaseSettings(std::string_view, std::span<const PriceModeRecord>) override {}
    void InsertProcessedOrder(std::string_view, std::string_view) override {}
    void DeleteTask(std::string_view) override {}
    bool HasTask(std::string_view) const override { return false; }
    // Answers at once with success while nothing is held, so that a test can get its first order
    // and the cancel through; otherwise the callback is kept for Release.
    void WhenStored(std::function<void(const Status&)> done) override
    {
        if (holding)
            held.push_back(std::move(done));
        else
            done(Status());
    }
    // Holding ends before the callbacks run and the list is emptied by the exchange, so a callback
    // that asks WhenStored again is answered directly and does not change the list being walked.
    void Release(const Status& stored)
    {
        holding = false;
        for (auto& done : std::exchange(held, {}))
            done(stored);
    }

    // Comparable as a whole, so a test can check volumes and timing in one expectation.
    struct Inserted {
        std::int64_t volume = 0;
        std::size_t sentBefore = 0;
        bool operator==(const Inserted&) const = default;
    };
    std::vector<Inserted> inserted;
    bool holding = false;
    std::vector<std::function<void(const Status&)>> held;

private:
    // Read at each insert, so the account has to outlive the store; in the tests it is a fixture
    // member and the store a local.
    const FakeAccount& m_account;
};

TEST_F(ChaseTest, AChaseGoesOutOnTheWindowThreadOnceItsStoreHoldsItAndOnceOnly)
{
    // The confirmation of the cancel starts the chase; the store then takes its time, as a busy disk does.
    struct Case {
        const char* what;
        bool chaseAgain;  // the user chases again while the store writes
        bool cancel;      // the user cancels the batch while the store writes
        Status stored;
        std::size_t sent;  // orders sent in all, the first wave's one included
        char groupStatus;
        char chaseStatus;
    };
    // A default Status means the store succeeded. The failure in the last case reaches the chase
    // through the same callback, and must turn into a refused chase with nothing sent.
    const Case cases[] = {
        {"stored", false, false, Status(), 2, GROUP_CHASED, ORDER_NEW},
        // The second chase goes on once the store holds it too: it cancels the first one's order as that is reported.
        {"chased again meanwhile", true, false, Status(), 2, ORDER_CHASE_CANCEL, ORDER_NEW},
        {"cancelled meanwhile", false, true, Status(), 1, ORDER_CANCELLED, ORDER_CANCELLED},
        {"not stored", false, false, Status(Failure{"disk full"}), 1, GROUP_SEND_FAILED, ORDER_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sent orders are counted from zero in each case, the first order included.
        m_account.sent.clear();
        HeldStore store(m_account);
        m_manager.SetStore(&store);
        auto task = Reported(Share(m_account, 1000), 450);
        Chase(*task, Setting('B', 0, kAsk1Row, 1));
        // Held only from here on: the first order and the cancel each needed the store's word as
        // well, and had to get through.
        store.holding = true;
        ConfirmCancel(*task);
        EXPECT_EQ(m_account.sent.size(), 1u) << "nothing goes out before the store holds it";
        // Exactly one callback waits, the chase's own.
        ASSERT_EQ(store.held.size(), 1u);
        if (c.chaseAgain)
            m_manager.ChaseBatch(*task, {Setting('B', 0, kAsk1Row, 1)});
        if (c.cancel)
            m_manager.CancelBatch(*task);
        // These are the first order and the one chase. A second request while the first waits must
        // not add a row, or the rest would be bought twice.
        EXPECT_EQ(store.inserted.size(), 2u) << "a chase that waits for the store is not ordered again";

        store.Release(c.stored);
        // Release runs the callbacks on the test's own thread, and still no further order has gone
        // out. The send, or the decision against it, comes only as the wait below lets the window
        // thread work.
        EXPECT_EQ(m_account.sent.size(), 1u) << "the send is the window thread's";
        const CGroupOrder& share = task->groupOrders[0];
        EXPECT_TRUE(m_ui.WaitUntil([&] { return share.chStatus == c.groupStatus; }, 5000)) << share.chStatus;
        EXPECT_EQ(m_account.sent.size(), c.sent);
        // The same in all four cases: the row is handed to the store before its fate is known,
        // even if the chase is then cancelled or fails.
        EXPECT_EQ(store.inserted, (std::vector<HeldStore::Inserted>{{1000, 0}, {600, 1}}))
            << "the chase is in the file before it went out";
        ASSERT_EQ(share.orders.size(), 2u);
        // A chase cancelled while it waited ends as a cancelled order of the group though it never
        // reached the broker.
        EXPECT_EQ(share.orders[1]->chStatus, c.chaseStatus);
        // The store ends with this pass of the loop, so the manager drops the batch and the
        // pointer first.
        m_manager.Clear();
        m_manager.SetStore(nullptr);
    }
}

TEST_F(ChaseTest, WhatTheFundsAndThePositionAllow)
{
    // One order of 1,000 shares, partly filled in some cases, and what its chase may send.
    // `available` sets the position and matters to the sells, `funds` to the buys.
    struct Case {
        const char* name;
        char side;
        double funds;
        std::int64_t available;
        std::vector<PriceModeRecord> settings;
        std::int64_t sent;  ///< 0 for none
        char status;
        std::string_view remark;
        std::int64_t filled = 0;
    };
    // At the first bid of 10.00, funds of 3,100 pay for 310 shares, so 300 in whole lots, and 50
    // pay for none. A choice made for the other side leaves the group order waiting with a remark,
    // while no choices at all mark it as not chased. A sell of 1,000 with 250 available goes out
    // as 250.
    const Case cases[] = {
        {"buy, enough funds", 'B', 1e6, 0, {Setting('B', 0, kBid1Row, 0)}, 1000, GROUP_CHASED, ""},
        {"buy, funds for 300", 'B', 3100, 0, {Setting('B', 0, kBid1Row, 0)}, 300, GROUP_CHASED, ""},
        {"buy, no funds",
         'B',
         50,
         0,
         {Setting('B', 0, kBid1Row, 0)},
         0,
         ORDER_CHASE_CANCEL,
         "追单时可用资金不足，可买数:0"},
        {"buy, no setting for the kind",
         'B',
         1e6,
         0,
         {Setting('S', 0, kBid1Row, 0)},
         0,
         ORDER_CHASE_CANCEL,
         "追单时未能按指定方式取价"},
        {"sell, limited by the position", 'S', 0, 250, {Setting('S', 0, kBid1Row, 0)}, 250, GROUP_CHASED, ""},
        {"sell, no setting", 'S', 0, 1000, {}, 0, GROUP_NO_CHASE_PRICE, ""},
        // 650 of 1,000 sold: the odd rest goes as it stands where the holding's odd shares are its own, not as 400.
        {"sell, an odd rest", 'S', 0, 1350, {Setting('S', 0, kBid1Row, 0)}, 350, GROUP_CHASED, "", 650},
        {"sell, an odd rest of lots held", 'S', 0, 1000, {Setting('S', 0, kBid1Row, 0)}, 400, GROUP_CHASED, "", 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_account.sent.clear();
        m_account.funds = FundRow{.dAvailFund = c.funds};
        // Held and available are the same here, so nothing of the position is blocked.
        m_account.positions["600000"] = PositionRow{.heldVolume = c.available, .availableVolume = c.available};
        CGroupOrder share = Share(m_account, 1000);
        share.chSide = c.side;
        auto task = Reported(share, c.filled);
        m_manager.ChaseBatch(*task, c.settings);
        ConfirmCancel(*task);
        const CGroupOrder& group = task->groupOrders[0];
        // The first order is always in the list; a chase that is held back adds nothing to it.
        EXPECT_EQ(m_account.sent.size(), c.sent ? 2u : 1u);
        if (c.sent) {
            EXPECT_EQ(m_account.sent.back().orderVolume, c.sent);
        }
        EXPECT_EQ(group.chStatus, c.status);
        EXPECT_EQ(group.chRemark.view(), c.remark);
    }
}

// A sell with the lending flag does not take the bid it is asked to. The chosen setting carries
// the same side and flag as the order, so the choice is found, and it is the price that gets
// replaced: 10.02, the latest trade, in place of 10.00.
TEST_F(ChaseTest, ALendingSaleAtTheBidsIsChasedAtTheLatestTradeThatTheExchangesTake)
{
    m_quotes.facts["600000"].lastPrice = 10.02;
    m_account.positions["600000"] = PositionRow{.heldVolume = 1000, .availableVolume = 1000};
    CGroupOrder share = Share(m_account, 1000);
    share.chSide = SIDE_SELL;
    share.chAdditionFlag = CREDIT_LENDING_SELL;
    auto task = Reported(share, 0);
    m_manager.ChaseBatch(*task, {Setting('S', CREDIT_LENDING_SELL, kBid1Row, 0)});
    ConfirmCancel(*task);
    ASSERT_EQ(m_account.sent.size(), 2u);
    EXPECT_DOUBLE_EQ(m_account.sent.back().dOrderPrice, 10.02) << "not the first bid, 10.00";
}

TEST_F(ChaseTest, AFuturesChaseStaysWithinThePartItClosesAndAnOpenWithinNoPosition)
{
    // An account of its own, of the futures kind, which decides that the position and not the
    // funds limits a closing order.
    FakeAccount futures(m_accounts, "88020001", 8802, ACCOUNT_FUTURES);
    futures.funds = FundRow{.dAvailFund = 50};  // far too little for a share, none of a futures order's business
    // A short position of 5, of which 2 were opened today. Each case orders 8, more than either
    // part.
    futures.positions["IF2603"] = PositionRow{
        .heldVolume = 5, .availableVolume = 5, .chDirection = 'S', .todayVolume = 2, .todayAvailableVolume = 2};
    m_quotes.facts["IF2603"] = {.decimals = 1, .lotSize = 1, .upperLimit = 3850, .lowerLimit = 3150};
    m_quotes.book = {{PRICE_MODE_BID1, 3500.2}};
    const struct {
        const char* name;
        char side, openClose;
        std::int64_t sent;
    } cases[] = {
        {"a buy-back within the short position, not the funds", 'B', 'P', 5},
        {"a close of today's within today's part", 'B', 'p', 2},
        {"a short open, held back by no position", 'S', 'K', 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        futures.sent.clear();
        CGroupOrder order = Share(futures, 8, 3500);
        order.chCode = "IF2603";
        order.chMarket = "CF";
        order.chSide = c.side;
        order.chOCFlag = c.openClose;
        auto task = Batch({order});
        ASSERT_TRUE(m_manager.Execute(task));
        auto report = Report(futures.sent.back(), "F1");
        report.cMarket = TRADE_MARKET_FUTURES;
        m_manager.OnOrderReports(futures, std::vector{report});
        m_manager.ChaseBatch(*task, {Setting(c.side, c.openClose, kBid1Row, 0)});
        // ConfirmCancel reports for the share account, so the futures account's list is handed in
        // here.
        COrderItem cancelled = *task->groupOrders[0].orders[0];
        cancelled.chStatus = ORDER_CANCELLED;
        m_manager.OnOrders(futures, std::span(&cancelled, 1));
        ASSERT_EQ(futures.sent.size(), 2u);
        EXPECT_EQ(futures.sent.back().orderVolume, c.sent);
        EXPECT_EQ(futures.sent.back().chOCFlag, c.openClose) << "the chase closes what the order closed";
    }
}

// A cancel needs the broker's order number, which comes only with the report. The wish to cancel
// is kept until then, and the report itself sets off the cancel.
TEST_F(ChaseTest, AnOrderReportedAfterItsCancelIsCancelledToo)
{
    auto task = Batch({Share(m_account, 500)});
    ASSERT_TRUE(m_manager.Execute(task));
    // Cancelled before the broker has reported the order: marking it now would lose its report.
    EXPECT_EQ(m_manager.CancelBatch(*task), 0);
    EXPECT_TRUE(m_account.cancelled.empty());
    m_manager.OnOrderReports(m_account, std::vector{Report(m_account.sent[0], "A1")});
    ASSERT_EQ(m_account.cancelled.size(), 1u);
    EXPECT_EQ(m_account.cancelled[0].chOrderNumber.view(), "A1");
    ConfirmCancel(*task);
    EXPECT_EQ(task->nTaskStatus, TASK_CANCELLED);
    // Nothing of the 500 was filled, hence the 0%.
    EXPECT_EQ(task->szTxtStatus.view(), "已撤单(0%)");
}

// One group order sent as two real orders, cancelled before either is reported. The first is then
// refused, which must not end the cancel, as the second may still turn up working.
TEST_F(ChaseTest, ARefusedPieceLeavesTheCancelUnderWayForThePieceReportedAfterIt)
{
    auto task = Batch({Share(m_account, 1'500'000)});
    ASSERT_TRUE(m_manager.Execute(task));
    ASSERT_EQ(m_account.sent.size(), 2u) << "a group order above the largest real order goes in pieces";
    EXPECT_EQ(m_manager.CancelBatch(*task), 0);
    m_manager.OnOrderReports(m_account, std::vector{Report(m_account.sent[0], "A1", "111")});
    const CGroupOrder& share = task->groupOrders[0];
    // The status stays at cancel sent, because the second piece has not been heard of yet.
    EXPECT_EQ(share.chStatus, ORDER_CANCEL_SENT);
    m_manager.OnOrderReports(m_account, std::vector{Report(m_account.sent[1], "A2")});
    ASSERT_EQ(m_account.cancelled.size(), 1u) << "the cancel still stands for the piece that works";
    EXPECT_EQ(m_account.cancelled[0].chOrderNumber.view(), "A2");
}

// Chased while the first piece works and the second is unreported. The refusal of the second must
// not start the new orders, since "A1" could still be filled; only its cancelled state frees the
// whole volume.
TEST_F(ChaseTest, AChaseWaitsOutARefusedPieceAndOrdersTheRestOnceTheOtherIsCancelled)
{
    // 1,500,000 shares at 10.06 cost 15,090,000, far above the fixture's 1,000,000, which would
    // cut the chase short.
    m_account.funds = FundRow{.dAvailFund = 100'000'000};
    auto task = Batch({Share(m_account, 1'500'000)});
    ASSERT_TRUE(m_manager.Execute(task));
    ASSERT_EQ(m_account.sent.size(), 2u);
    m_manager.OnOrderReports(m_account, std::vector{Report(m_account.sent[0], "A1")});
    m_manager.ChaseBatch(*task, {Setting('B', 0, kAsk1Row, 1)});
    m_manager.OnOrderReports(m_account, std::vector{Report(m_account.sent[1], "A2", "111")});
    const CGroupOrder& share = task->groupOrders[0];
    EXPECT_EQ(share.chStatus, ORDER_CHASE_CANCEL);
    ConfirmCancel(*task);
    // The rest is too large for one real order again, so the volumes of all orders after the first
    // two are added up.
    std::int64_t chased = 0;
    for (std::size_t i = 2; i < m_account.sent.size(); ++i)
        chased += m_account.sent[i].orderVolume;
    EXPECT_EQ(chased, 1'500'000) << "the rest goes out again once nothing of it works";
}

// With 500 of 500 filled nothing is left to cancel or to order, so the request passes without
// effect.
TEST_F(ChaseTest, AFilledBatchIsNeitherCancelledNorChased)
{
    auto task = Reported(Share(m_account, 500), 500);
    ASSERT_EQ(task->nTaskStatus, TASK_FINISHED);
    m_manager.ChaseBatch(*task, {Setting('B', 0, kAutoRow, 0)});
    EXPECT_TRUE(m_account.cancelled.empty());
    EXPECT_EQ(m_account.sent.size(), 1u);
}

// A price is the quote of the mode plus so many price steps, kept within the day's limits. It
// shows where UpdatePrice, which sets the order's price, differs from GetChasePrice, which returns
// one.
TEST(GroupOrderPrice, ModesTicksAndLimits)
{
    TestQuotes quotes;
    quotes.facts["600000"] = {.decimals = 2, .lotSize = 100, .upperLimit = 10.06, .lowerLimit = 9.95};
    quotes.book = {{PRICE_MODE_ASK1, 10.03}, {PRICE_MODE_BID1, 9.96}};
    FakeAccount account("88010001");
    struct Case {
        int mode;
        int units;
        double price;
        std::string_view text;
    };
    // 10.03 and 2 ticks give 10.05. 5 ticks would give 10.08 and are cut to the upper limit of
    // 10.06, and 9.96 less 3 ticks, 9.93, is raised to 9.95; the text then names the limit and not
    // the mode. The fixed mode ignores its 3 units and keeps 10.00.
    const Case cases[] = {
        {PRICE_MODE_ASK1, 2, 10.05, "卖①+2"},  {PRICE_MODE_ASK1, 5, 10.06, "涨停价"},
        {PRICE_MODE_BID1, -3, 9.95, "跌停价"}, {PRICE_MODE_BID1, 0, 9.96, "买①"},
        {kFixedPriceMode, 3, 10.00, "定价"},   {PRICE_MODE_LAST, 0, 10.00, "  "},  // no last price: kept
    };
    for (const Case& c : cases) {
        CGroupOrder order = Share(account, 100, 10.00);
        order.UpdatePrice(quotes, true, c.mode, c.units);
        // Compared with a small tolerance, as sums of ticks are not exact in binary floating
        // point.
        EXPECT_NEAR(order.dOrderPrice, c.price, 1e-9) << c.text;
        EXPECT_EQ(order.szPriceModeText.view(), c.text);
    }
    CGroupOrder order = Share(account, 100);
    // 10.03 and 9 ticks would be 10.12, so the upper limit applies here as well.
    EXPECT_NEAR(order.GetChasePrice(quotes, PRICE_MODE_ASK1, 100, 9), 10.06, 1e-9);
    // Without a quote the chase price is 0, which tells the caller that there is none; UpdatePrice
    // keeps the old price in the same case.
    EXPECT_EQ(order.GetChasePrice(quotes, PRICE_MODE_LAST, 100, 1), 0);

    // An index future moves in steps of 0.2 points, whatever its one decimal says.
    quotes.facts["IF2603"] = {.decimals = 1, .lotSize = 1, .upperLimit = 3850, .lowerLimit = 3150};
    quotes.book = {{PRICE_MODE_ASK1, 3500.2}};
    CGroupOrder future = Share(account, 1, 3500);
    future.chCode = "IF2603";
    future.chMarket = "CF";
    future.UpdatePrice(quotes, true, PRICE_MODE_ASK1, 3);
    // 3500.2 and 3 steps of 0.2. Steps taken from the single decimal would have ended at 3500.5.
    EXPECT_NEAR(future.dOrderPrice, 3500.8, 1e-9);
    EXPECT_NEAR(future.GetChasePrice(quotes, PRICE_MODE_ASK1, 1, -1), 3500.0, 1e-9);
}

// Each state has its own remark, but only the two limit states set a flag: a halted share gets the
// remark alone, and an ordinary one neither.
TEST(GroupOrderPrice, LimitStatesFlagTheOrder)
{
    TestQuotes quotes;
    FakeAccount account("88010001");
    const std::pair<LimitState, std::string_view> states[] = {
        {LIMIT_STATE_UP, "涨停"}, {LIMIT_STATE_DOWN, "跌停"}, {LIMIT_STATE_HALTED, "停牌"}, {LIMIT_STATE_NONE, ""}};
    for (const auto& [state, remark] : states) {
        quotes.facts["600000"] = {.name = "浦发银行", .decimals = 2, .lotSize = 100, .limitState = state};
        CGroupOrder order = Share(account, 100);
        order.UpdatePrice(quotes, false, 0, 0);
        EXPECT_EQ(order.chRemark.view(), remark);
        EXPECT_EQ(order.bAtLimitUp, state == LIMIT_STATE_UP);
        EXPECT_EQ(order.bAtLimitDown, state == LIMIT_STATE_DOWN);
    }
    // With no facts and no code there is nothing to look up: the order gets a remark and still a
    // usable lot size.
    quotes.facts.clear();
    CGroupOrder unknown = Share(account, 100);
    unknown.chCode.clear();
    unknown.UpdatePrice(quotes, false, 0, 0);
    EXPECT_EQ(unknown.chRemark.view(), "未能获取行情");
    EXPECT_EQ(unknown.lotSize, 100) << "whole lots on the two exchanges";
}

// Works on a settings file in a temporary folder named after the process, so that test processes
// running side by side do not share it.
class OrderModeFileTest : public ::testing::Test {
protected:
    Path m_file =
        std::filesystem::temp_directory_path() / ("OrderMode-" + std::to_string(::getpid())) / "OrderMode.Set";
    void TearDown() override
    {
        // A write still waiting could put the file back after the folder is removed, so the writer
        // is emptied first.
        WriteBehind::Shared().Flush();
        std::filesystem::remove_all(m_file.parent_path());
    }
};

TEST_F(OrderModeFileTest, ChosenKindsAreKeptWithTheOnesStoredBefore)
{
    const auto kinds = OrderKindTable();
    OrderModeSettings settings = OrderModeSettings::Load(m_file);
    EXPECT_TRUE(settings.Records().empty()) << "no file, nothing stored";
    // Save returns the records it was given, here none, and leaves the disk alone.
    EXPECT_TRUE(settings.Save(m_file, {}).empty());
    EXPECT_FALSE(std::filesystem::exists(m_file)) << "nothing chosen, nothing written";

    // Two kinds are stored first, and only one of them is chosen again below, to show that saving
    // merges into the file by kind.
    const PriceModeRecord first[] = {MakePriceModeRecord(kinds[0], kAsk1Row, 2),
                                     MakePriceModeRecord(kinds[9], kBid1Row, -1)};
    {
        // The dialog's 确定 goes on to the chase while the disk takes its time.
        test::HeldWriter held;
        settings.Save(m_file, first);
        EXPECT_FALSE(test::HeldWriter::OnDisk(m_file)) << "the window thread did not wait for the disk";
        EXPECT_EQ(OrderModeSettings::Load(m_file).Records().size(), 2u) << "what waits to be written is read";
    }
    EXPECT_TRUE(test::HeldWriter::OnDisk(m_file));
    const PriceModeRecord second[] = {MakePriceModeRecord(kinds[0], kBid1Row, 5)};
    // The result has only the kind chosen this time, though the file keeps both.
    const auto taken = OrderModeSettings::Load(m_file).Save(m_file, second);
    ASSERT_EQ(taken.size(), 1u);

    const OrderModeSettings reread = OrderModeSettings::Load(m_file);
    ASSERT_EQ(reread.Records().size(), 2u);
    const auto buy = reread.Find('B', 0), sellToClose = reread.Find('S', 'P');
    ASSERT_TRUE(buy && sellToClose);
    EXPECT_EQ(buy->source, kBid1Row);
    EXPECT_EQ(buy->offset, 5);
    EXPECT_EQ(sellToClose->text.view(), "卖出平仓") << "a kind not offered this time stays";
    // Turns the stored list row into a price mode for an order of this flag and side: the row of
    // the first bid becomes PRICE_MODE_BID1, with its offset of -1 as units.
    const auto chase = FindChaseSetting('P', reread.Records(), 'S');
    ASSERT_TRUE(chase);
    EXPECT_EQ(chase->mode, PRICE_MODE_BID1);
    EXPECT_EQ(chase->units, -1);
    // A choice for closing does not serve an opening order of the same side.
    EXPECT_FALSE(FindChaseSetting('K', reread.Records(), 'S'));
}

// Reading and writing an offset are inverse to each other, except for a text without a number,
// which reads as 0 and is written back as the plain "不浮动".
TEST(OrderModeOffsets, TextsAndValues)
{
    const std::pair<std::string_view, int> texts[] = {
        {"不浮动", 0}, {"加3单位", 3}, {"减20单位", -20}, {"减21单位", -21}, {"上浮", 0}};
    for (const auto& [text, value] : texts) {
        EXPECT_EQ(ParseOffsetText(text), value) << text;
        if (text != "上浮") {
            EXPECT_EQ(OffsetText(value), text);
        }
    }
    // The smallest int has no positive counterpart in an int, 2147483648 being one more than the
    // largest, so the amount cannot be got by simply negating it.
    EXPECT_EQ(OffsetText(std::numeric_limits<int>::min()), "减2147483648单位") << "as a spoilt file may hold it";
}

// The batch lists its orders in the reverse of the expected sequence, so the result can only come
// from the order of the kind table.
TEST_F(ChaseTest, TheDialogOffersTheKindsStillOpenInTableOrder)
{
    FakeAccount futures(m_accounts, "66020001", 6602, ACCOUNT_FUTURES);
    CGroupOrder close = Share(futures, 2, 3500);
    close.chCode = "IF2601";
    close.chMarket = "ZJ";
    close.chSide = 'S';
    close.chOCFlag = 'P';
    CGroupOrder closeToday = close;
    // The small letter stands apart from 'P' as a kind of its own, closing today's part, so one
    // contract offers two kinds here.
    closeToday.chOCFlag = 'p';
    auto task = Batch({closeToday, close, Share(m_account, 100)});
    const auto kinds = OpenOrderKinds(m_quotes, *task);
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0].text, "买入");
    EXPECT_EQ(kinds[1].text, "卖出平仓");
    EXPECT_EQ(kinds[2].text, "卖出平今仓");

    auto done = Reported(Share(m_account, 100), 100);
    EXPECT_TRUE(OpenOrderKinds(m_quotes, *done).empty()) << "a filled batch offers nothing";
}

// Without stored choices both rows start at the automatic row with no offset. A step moves every
// row at once: 3 up and 3 more make 6, and 7 down end at -1.
TEST(PriceModeRows, StoredChoicesAndTheOffsetKeys)
{
    const OrderKind kinds[] = {OrderKindTable()[0], OrderKindTable()[1]};
    OrderModeSettings none;
    PriceModeRows rows(kinds, none);
    EXPECT_EQ(rows.Records()[0].source, kAutoRow);
    EXPECT_EQ(rows.Records()[0].offset, 0);
    for (int i = 0; i < 3; ++i)
        rows.StepOffsets(+1);
    EXPECT_EQ(rows.Records()[1].offset, 3);
    for (int i = 0; i < 3; ++i)
        rows.StepOffsets(+1);
    EXPECT_EQ(rows.Records()[1].offset, 6) << "one unit at a time, past the list's 5 as well";
    for (int i = 0; i < 7; ++i)
        rows.StepOffsets(-1);
    EXPECT_EQ(rows.Records()[0].offset, -1);
}

// A file that cannot be read counts as empty, but it is moved aside under another name and the
// user is told. The next save can then write a new file without destroying the old content.
TEST_F(OrderModeFileTest, ADamagedFileIsKeptAsideAndToldNotWrittenOverByTheNextChoice)
{
    const Bytes damaged = {'n', 'o', 't', ' ', 's', 'e', 't', 't', 'i', 'n', 'g', 's'};
    ASSERT_TRUE(ReplaceFile(m_file, damaged));
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    OrderModeSettings settings = OrderModeSettings::Load(m_file);
    // The teller refers to the local list of messages, so it is taken back as soon as the load is
    // done.
    SetDamagedFileTeller({});
    EXPECT_TRUE(settings.Records().empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("原文件已保留为“OrderMode.Set.damaged”"), std::string::npos) << ToUtf8(told[0]);

    settings.Save(m_file, std::vector{MakePriceModeRecord(OrderKindTable()[0], kAsk1Row, 1)});
    // ReadFile below looks at the disk itself, so the save has to be through by then.
    WriteBehind::Shared().Flush();
    EXPECT_EQ(OrderModeSettings::Load(m_file).Records().size(), 1u);
    EXPECT_EQ(*ReadFile(m_file.native() + ".damaged"), damaged) << "the damaged copy stays as it was";
}

// Uses the dialog's rows and its saving without ever showing it. The second dialog is made right
// after the save, without a flush, and still has to start from the stored offset of 3.
TEST_F(OrderModeFileTest, TheUnifiedPriceStartsFromTheStoredChoicesAndStoresItsOwn)
{
    const OrderKind kinds[] = {OrderKindTable()[0], OrderKindTable()[11]};
    CVQDialog_SetOrderPriceMode first("统一取价", kinds, m_file);
    for (int i = 0; i < 3; ++i)
        first.Rows().StepOffsets(+1);
    first.SaveSettings();
    ASSERT_EQ(first.Result().size(), 2u);
    EXPECT_EQ(first.Result()[1].offset, 3);
    EXPECT_EQ(first.Result()[1].text.view(), "卖出平今仓");

    CVQDialog_SetOrderPriceMode again("统一取价", kinds, m_file);
    EXPECT_EQ(again.Rows().Records()[0].offset, 3) << "the next batch starts where this one left";
}

// The list offers only some offsets, but a stored one beyond them is kept and stepped like any
// other, -21 to -20, not drawn back to the nearest in the list.
TEST_F(OrderModeFileTest, AStoredOffsetOutsideTheListIsOfferedAsItIs)
{
    const OrderKind buy = OrderKindTable()[0];
    const PriceModeRecord odd[] = {MakePriceModeRecord(buy, kAsk1Row, -21)};
    OrderModeSettings::Load(m_file).Save(m_file, odd);
    PriceModeRows rows(std::span(&buy, 1), OrderModeSettings::Load(m_file));
    EXPECT_EQ(rows.Records()[0].source, kAsk1Row);
    EXPECT_EQ(rows.Records()[0].offset, -21);
    rows.StepOffsets(+1);
    EXPECT_EQ(rows.Records()[0].offset, -20);

    const PriceModeRecord highest[] = {MakePriceModeRecord(buy, kAsk1Row, std::numeric_limits<int>::max())};
    OrderModeSettings::Load(m_file).Save(m_file, highest);
    PriceModeRows most(std::span(&buy, 1), OrderModeSettings::Load(m_file));
    most.StepOffsets(+1);
    // One more would overflow the int, so the step stops at the largest value.
    EXPECT_EQ(most.Records()[0].offset, std::numeric_limits<int>::max()) << "no unit beyond the largest";
}

// Joins the settings file with the window driver, so a test can press keys and read texts of a
// dialog directly.
class PriceModeDialogTest : public OrderModeFileTest, public test::UiDriver {};

// The keys reach all rows, whichever value each starts from. The first kind has nothing stored and
// starts at 0, the second at -20; one minus gives -1 and -21, then six plus and one equals sign,
// which counts as a plus, give 6 and -14.
TEST_F(PriceModeDialogTest, PlusAndMinusMoveEveryOffsetByOneUnitAndEnterConfirms)
{
    const OrderKind buy = OrderKindTable()[0], sell = OrderKindTable()[1];
    const PriceModeRecord stored[] = {MakePriceModeRecord(sell, kAsk1Row, -20)};
    OrderModeSettings::Load(m_file).Save(m_file, stored);
    const OrderKind kinds[] = {buy, sell};
    CVQDialog_SetOrderPriceMode dialog("统一取价", kinds, m_file);
    // Set up before DoModal, which returns only when the dialog closes; the keys are pressed from
    // here while it is shown, and Enter at the end lets DoModal return.
    AnswerModal([&](CWnd& shown) {
        EXPECT_TRUE(Shows(shown, "减20单位"));
        Press(VK_SUBTRACT);
        EXPECT_TRUE(Shows(shown, "减1单位"));
        EXPECT_TRUE(Shows(shown, "减21单位")) << "a value beyond the list, offered first";
        for (int i = 0; i < 6; ++i)
            Press(VK_ADD);
        Press(VK_EQUALS);
        EXPECT_TRUE(Shows(shown, "加6单位"));
        EXPECT_TRUE(Shows(shown, "减14单位"));
        Press(VK_RETURN);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK) << "Enter acts as 确认";
    ASSERT_EQ(dialog.Result().size(), 2u);
    EXPECT_EQ(dialog.Result()[0].offset, 6);
    EXPECT_EQ(dialog.Result()[1].offset, -14);
    // Confirming alone has stored the choice, as the test never calls SaveSettings.
    EXPECT_EQ(OrderModeSettings::Load(m_file).Find(sell.side, sell.flag)->offset, -14) << "and stored";
}

}  // namespace
}  // namespace tt::trading::groupaccounts
