// Batches over several accounts sent, and chased, while the program is killed at random: after each kill a restart
// finds every order that the paper broker holds in its batch, numbered as the broker numbered it, with the broker's
// fills counted once, and no order in two places.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/Security.h"
#include "support/saves/KilledSaves.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/accounts/groupaccounts/Allocators.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/OrderModes.h"
#include "trading/accounts/groupaccounts/SendAndWait.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/QuoteHelpers.h"

#include <map>
#include <set>

namespace tt::trading::groupaccounts {
namespace {

constexpr std::string_view kStock = "600000";
/// A batch buys this many shares over the paper broker's four stock accounts and its credit account, one order in each.
constexpr double kBatchShares = 1000;
constexpr int kAccounts = 5;

/// The desk against the paper broker whose ledger lies in the kill test's folder: in each sending child, and in the
/// test's own process for the restart after each kill. One process at a time holds the ledger.
struct SendingDesk : test::UiDriver, test::PaperTrading {
    explicit SendingDesk(bool matching) : PaperTrading(test::KilledFolder())
    {
        quotes.Add("SH", kStock, "浦发银行", SecurityType::AShare, 10.0);
        for (ACCTINFO* account : AccountsOf(ACCT_TYPE_STOCK))
            if (account->nLinkId < 0 && !LogIn(*account))
                ADD_FAILURE() << "no login of " << account->szAcctNo.view();
        broker->SetMatching(matching);
        EXPECT_TRUE(testing::StartAndWait(*this, desk));
    }
    ~SendingDesk() { desk.Stop(); }

    /// A total buy of the stock over every account, at a price.
    std::shared_ptr<CTask> TotalBuy(double price)
    {
        for (auto& allocator : MakeAllocators('B'))
            if (allocator->Name() == "总量买入(自动分配)") {
                allocator->SetOrderParams(100, 'B', SecurityType::AShare, kStock, "SH", "浦发银行", 2);
                allocator->SetFixedPrice(price);
                bool random = false;
                auto params = allocator->GetParams(random);
                params.front().value = kBatchShares;
                auto task = std::make_shared<CTask>();
                if (!allocator->Allocate(LiveQuotes(), params, &desk.All(), task->groupOrders) ||
                    task->groupOrders.size() != kAccounts)
                    return nullptr;
                task->chCode = kStock;
                task->chMarket = "SH";
                return task;
            }
        return nullptr;
    }

    AccountDirectory accounts;
    CTaskManager tasks{accounts, LiveQuotes()};
    CGroupAccountsDesk desk{tasks};
};

/// The live batches, under their locks one at a time.
template <class Visit>
void ForEachBatch(CTaskManager& tasks, Visit&& visit)
{
    std::vector<CTaskData> rows;
    int total = 0;
    tasks.GetTaskRows(rows, TASKS_ALL, nullptr, total, false);
    for (const CTaskData& row : rows) {
        std::scoped_lock guard(row.pSourceTask->lock);
        visit(*row.pSourceTask);
    }
}

/// An order at the broker: its account and contract number.
using OrderKey = std::pair<std::string, std::string>;

/// The restart after each kill: the desk started again against what the killed child left, until it has taken up
/// every order of its batches that the broker holds. Each of those is then one real order of its batch, of the same
/// account, security, side, size and price, with the broker's fills; a real order that went out and is not at the
/// broker reads "状态未知", as does its batch; no real order has a number that the broker has not. A chase that the
/// kill cut between its cancels and its orders is finished by the restart, at the broker too. The version is the
/// number of batches kept.
class BatchesAgainstLedger {
public:
    BatchesAgainstLedger() = default;
    BatchesAgainstLedger(const BatchesAgainstLedger&) = delete;
    BatchesAgainstLedger& operator=(const BatchesAgainstLedger&) = delete;

    std::optional<int> operator()()
    {
        ReadLedger();
        m_batches = 0;
        return m_sent() ? std::optional(m_batches) : std::nullopt;
    }

    /// The batches that a kill caught in the middle of a chase, as the restarts found them.
    std::size_t ChasesCut() const { return m_chasesCut.size(); }

private:
    void ReadLedger()
    {
        m_atBroker.clear();
        for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT})
            for (const test::LedgerOrder& order : test::OrdersInLedger(test::KilledFolder(), type))
                if (order.row.szOrderGroup.view().starts_with(kBatchPrefix))
                    m_atBroker.emplace(OrderKey{order.account, order.row.szContractNo.str()}, order.row);
    }

    /// The real orders that the batches name after a restart, or nothing when they and the broker's disagree.
    std::optional<int> RestartAndMatch()
    {
        std::vector<std::unique_ptr<CTask>> batches;
        {
            SendingDesk desk(false);
            const std::map<OrderKey, tagAns_Fun1024>& atBroker = m_atBroker;
            const auto takenUp = [&] {
                std::map<OrderKey, std::int64_t> filled;
                ForEachBatch(desk.tasks, [&](CTask& task) {
                    for (const CGroupOrder& group : task.groupOrders)
                        for (const auto& order : group.orders)
                            filled[{order->chAccountID.str(), order->chOrderNumber.str()}] += order->filledVolume;
                });
                return std::ranges::all_of(atBroker, [&](const auto& order) {
                    const auto found = filled.find(order.first);
                    return found != filled.end() && found->second == order.second.llDealQty;
                });
            };
            static_cast<void>(desk.WaitUntil(takenUp, 20000));
            ForEachBatch(desk.tasks, [&](CTask& task) {
                if (std::ranges::any_of(task.groupOrders, IsChaseUnderWay))
                    m_chasesCut.insert(task.chBatchNO.str());
            });
            // A chase that the kill cut is not finished by the restart: nothing more goes out for it, and what its
            // chase orders that went out before the kill are is taken up from the broker.
            const auto chased = [&] {
                bool done = true;
                ForEachBatch(desk.tasks, [&](CTask& task) {
                    for (const CGroupOrder& group : task.groupOrders)
                        done = done && group.chStatus != ORDER_CHASE_CANCEL &&
                               std::ranges::none_of(group.orders, [](const auto& order) {
                                   return order->nOrderSourceFlag == SOURCE_CHASE && order->chOrderNumber.empty() &&
                                          !order->bUnconfirmed;
                               });
                });
                return done;
            };
            if (!desk.WaitUntil(chased, 20000))
                ForEachBatch(desk.tasks, [&](CTask& task) {
                    for (const CGroupOrder& group : task.groupOrders)
                        if (group.chStatus == ORDER_CHASE_CANCEL)
                            ADD_FAILURE() << ToUtf8(Format("%s: a chase cut by the kill still reads as chasing: %s",
                                                           task.chBatchNO, group.chRemark));
                });
            ForEachBatch(desk.tasks, [&](CTask& task) { batches.push_back(std::make_unique<CTask>(task)); });
        }
        // The restart's own chase orders are at the broker too.
        ReadLedger();
        const std::map<OrderKey, tagAns_Fun1024>& atBroker = m_atBroker;

        int named = 0;
        std::map<OrderKey, int> numbered;
        bool sound = true;
        const auto fail = [&](const std::string& why) {
            ADD_FAILURE() << ToUtf8(why);
            sound = false;
        };
        for (const auto& batch : batches) {
            const CTask& task = *batch;
            ++m_batches;
            std::int64_t brokerFills = 0;
            int unknown = 0;
            for (const CGroupOrder& group : task.groupOrders)
                for (const auto& order : group.orders) {
                    if (order->chStatus == ORDER_FAILED && order->chOrderNumber.empty())
                        continue;  // refused before it went out
                    ++named;
                    const OrderKey key{order->chAccountID.str(), order->chOrderNumber.str()};
                    if (key.second.empty()) {
                        ++unknown;
                        if (group.szTxtStatus.view() != "状态未知")
                            fail(Format("%s: an order that is not at the broker reads %s", task.chBatchNO,
                                        group.szTxtStatus));
                        continue;
                    }
                    ++numbered[key];
                    const auto row = atBroker.find(key);
                    if (row == atBroker.end()) {
                        fail(Format("%s: order %s of %s, which the broker does not have", task.chBatchNO, key.second,
                                    key.first));
                        continue;
                    }
                    const tagAns_Fun1024& at = row->second;
                    if (at.szOrderGroup.view() != task.chBatchNO.view() || at.szCode.view() != order->chCode.view() ||
                        at.cBsType != order->chSide || at.llOrderQty != order->orderVolume ||
                        at.nOrderPrice != PriceToInt(order->dOrderPrice))
                        fail(Format("%s: order %s is %s's order %s %lld at %d of %s", task.chBatchNO, key.second,
                                    key.first, at.szCode, static_cast<long long>(at.llOrderQty), at.nOrderPrice,
                                    at.szOrderGroup));
                    if (order->filledVolume != at.llDealQty)
                        fail(Format("%s: order %s counts %lld filled, the broker %lld", task.chBatchNO, key.second,
                                    static_cast<long long>(order->filledVolume), static_cast<long long>(at.llDealQty)));
                    brokerFills += at.llDealQty;
                }
            if (task.filledVolume != brokerFills)
                fail(Format("%s: the batch counts %lld filled where its orders have %lld at the broker", task.chBatchNO,
                            static_cast<long long>(task.filledVolume), static_cast<long long>(brokerFills)));
            if (unknown > 0 && !task.szTxtStatus.view().starts_with("状态未知("))
                fail(Format("%s: %d orders not found at the broker, and it reads %s", task.chBatchNO, unknown,
                            task.szTxtStatus));
        }
        for (const auto& [key, row] : atBroker)
            if (const auto found = numbered.find(key); found == numbered.end() || found->second != 1)
                fail(Format("the broker's order %s of %s, group %s, is in %d batch orders", key.second, key.first,
                            row.szOrderGroup, found == numbered.end() ? 0 : found->second));
        return sound ? std::optional(named) : std::nullopt;
    }

    /// Its cancels went out for a chase whose orders had not (read back, it says that its chase did not go), or its
    /// chase orders are not at the broker.
    static bool IsChaseUnderWay(const CGroupOrder& group)
    {
        return group.chStatus == GROUP_NO_CHASE_PRICE || std::ranges::any_of(group.orders, [](const auto& order) {
                   return order->nOrderSourceFlag == SOURCE_CHASE && order->chOrderNumber.empty();
               });
    }

    std::map<OrderKey, tagAns_Fun1024> m_atBroker;
    int m_batches = 0;
    std::set<std::string> m_chasesCut;
    /// A batch sends to its accounts one after another: a kill keeps as many orders from going out at most.
    test::SentAgainstLedger m_sent{[this] { return RestartAndMatch(); },
                                   [this] { return static_cast<int>(m_atBroker.size()); }, kAccounts};
};

TEST(BatchSendKills, ABatchKilledAsItGoesOutIsAtTheBrokerOnlyAsItsStoreSays)
{
    // Version n is n batches, each buying over the four accounts at a price that fills some of it: the broker's book
    // holds 1,000 shares a level.
    const auto save = [](int) {
        static SendingDesk& desk = *new SendingDesk(true);  // one for each child, which is killed
        const auto batch = desk.TotalBuy(10.02);
        if (!batch || !testing::ExecuteAndWait(desk, desk.tasks, batch))
            std::abort();
    };
    BatchesAgainstLedger readBack;
    ASSERT_TRUE(CreateFolder(test::KilledFolder()));
    test::KillWhileSaving({.save = save, .readBack = std::ref(readBack), .startsThreads = true}, 15);
}

TEST(BatchSendKills, AChaseKilledAsItGoesOutIsAtTheBrokerOnlyAsItsStoreSays)
{
    // Version n is n batches, each resting below the book until the broker has numbered its orders, and then chased
    // at the best ask with the next batch's send: its orders are cancelled, and its chase orders go out, and fill, on
    // the answer thread while the next batch goes out and waits.
    constexpr int kBestAskRow = 5;
    const auto save = [](int) {
        static SendingDesk& desk = *new SendingDesk(true);  // one for each child, which is killed
        static std::shared_ptr<CTask> resting;
        const auto batch = desk.TotalBuy(9.90);
        if (!batch || !testing::ExecuteAndWait(desk, desk.tasks, batch))
            std::abort();
        if (resting)
            desk.tasks.ChaseBatch(*resting, {MakePriceModeRecord({'B', 0, "买入"}, kBestAskRow, 0)});
        resting = batch;
        const auto numbered = [&] {
            std::scoped_lock guard(batch->lock);
            return std::ranges::all_of(batch->groupOrders, [](const CGroupOrder& group) {
                return std::ranges::none_of(group.orders,
                                            [](const auto& order) { return order->chOrderNumber.empty(); });
            });
        };
        if (!desk.WaitUntil(numbered))
            std::abort();
    };
    BatchesAgainstLedger readBack;
    ASSERT_TRUE(CreateFolder(test::KilledFolder()));
    test::KillWhileSaving({.save = save,
                           .readBack = std::ref(readBack),
                           .startsThreads = true,
                           .cutsWrites = false,
                           .cutShort = [&] { return readBack.ChasesCut() > 0; }},
                          10);
    EXPECT_GT(readBack.ChasesCut(), 0u) << "no kill came in the middle of a chase";
}

}  // namespace
}  // namespace tt::trading::groupaccounts
