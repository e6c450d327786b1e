// A batch of 300 securities over 20 accounts (6,000 orders) allocated, sent and followed to its fills, against a
// batch of 30 securities over 2 accounts: the cost of an order must not grow with the size of its batch.

#include "base/Format.h"
#include "base/Paths.h"
#include "harness/Bench.h"
#include "support/trading/TestQuotes.h"
#include "trading/accounts/groupaccounts/Allocators.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/TaskManager.h"

#include <filesystem>

namespace tt::trading::groupaccounts {
namespace {

/// An account that takes every order and keeps it, for the answers that the broker would give. It is listed among
/// the bench's accounts, as a desk lists its own.
class BenchAccount : public CAccount {
public:
    BenchAccount(AccountDirectory& accounts, int number) : m_accounts(accounts), m_id(std::to_string(88010001 + number))
    {
        // The directory is given the address of this account, so the account must stay where it
        // is; RunBatch keeps each one behind a unique_ptr for that.
        m_accounts.Add(this);
    }
    // Needs the directory to be alive still, which the order of declarations in RunBatch ensures.
    ~BenchAccount() override { m_accounts.Remove(this); }

    int GetAccountType() const override { return ACCOUNT_STOCK; }
    std::string GetAccountID() const override { return m_id; }
    std::string GetAccountName() const override { return "户" + m_id; }
    int GetBrokerID() const override { return 8801; }
    std::string GetBrokerName() const override { return "模拟券商"; }
    int GetLoginState() const override { return kLoggedIn; }
    // Every account reports the same funds and, below, no position, so the accounts differ only in
    // their numbers.
    std::optional<FundRow> GetFundRow(char) const override { return FundRow{.dAvailFund = 1e9, .dTotalAssets = 1e9}; }
    std::optional<PositionRow> FindPosition(std::string_view, std::string_view) const override { return {}; }
    bool SendOrders(std::span<COrderItem* const> orders) override
    {
        // The orders are copied, so RunBatch can build reports and deals from them later, whatever
        // becomes of the items that the pointers name.
        for (const COrderItem* order : orders)
            sent.push_back(*order);
        return true;
    }
    bool CancelOrder(const COrderItem&) override { return true; }

    std::vector<COrderItem> sent;

private:
    AccountDirectory& m_accounts;
    std::string m_id;
};

// A group that only names its members, without owning them. It takes no orders itself: sending to
// it returns false, and the orders are collected in the members' sent lists.
class BenchGroup : public CAccount {
public:
    explicit BenchGroup(std::vector<CAccount*> members) : m_members(std::move(members)) {}
    int GetAccountType() const override { return 0; }
    std::string GetAccountID() const override { return "组"; }
    std::string GetAccountName() const override { return "组"; }
    int GetBrokerID() const override { return 0; }
    std::string GetBrokerName() const override { return {}; }
    int GetLoginState() const override { return kLoggedIn; }
    bool IsGroup() const override { return true; }
    std::vector<CAccount*> Members() const override { return m_members; }
    int GetAccountCount() const override { return static_cast<int>(m_members.size()); }
    std::optional<FundRow> GetFundRow(char) const override { return {}; }
    std::optional<PositionRow> FindPosition(std::string_view, std::string_view) const override { return {}; }
    bool SendOrders(std::span<COrderItem* const>) override { return false; }
    bool CancelOrder(const COrderItem&) override { return false; }

private:
    std::vector<CAccount*> m_members;
};

std::string CodeOf(int security)
{
    return std::to_string(600000 + security);
}

/// Allocates, sends, reports and fills one batch; the number of orders it made.
std::size_t RunBatch(int accountCount, int securityCount)
{
    TestQuotes quotes;
    // The quotes must know every security before the allocation, which is handed them, and under
    // the same codes that CodeOf gives there.
    for (int security = 0; security < securityCount; ++security)
        quotes.facts[CodeOf(security)] = {.tradingDate = LocalDate(), .name = "证券", .decimals = 2, .lotSize = 100};
    // Declared before the accounts so that it is destroyed after them, since each account removes
    // itself from it in its destructor.
    AccountDirectory directory;
    std::vector<std::unique_ptr<BenchAccount>> accounts;
    std::vector<CAccount*> members;
    for (int i = 0; i < accountCount; ++i) {
        accounts.push_back(std::make_unique<BenchAccount>(directory, i));
        members.push_back(accounts.back().get());
    }
    BenchGroup group(members);
    CTaskManager manager(directory, quotes);
    // The counter keeps its file in the data root; it is removed at the end, so the next batch
    // does not find the file of this one.
    const Path counter = DataRoot() / "OrderGroupBench.ini";
    manager.SetCounter(std::make_unique<OrderGroupCounter>("00E", counter));

    auto task = std::make_shared<CTask>();
    auto allocators = MakeAllocators('B');
    // One allocator serves all securities, so its order parameters and price are set anew on each
    // turn of the loop.
    COrderAllocator& sameVolume = *allocators.front();
    for (int security = 0; security < securityCount; ++security) {
        sameVolume.SetOrderParams(100, 'B', 16, CodeOf(security), "SH", "证券", 2);
        sameVolume.SetFixedPrice(10.0);
        bool random = false;
        auto params = sameVolume.GetParams(random);
        // Only the first parameter is changed and the others stay as GetParams gave them; the list
        // must not be empty.
        params.front().value = 1000;
        std::vector<CGroupOrder> shares;
        sameVolume.Allocate(quotes, params, &group, shares);
        // Each security's shares are made in a vector of their own and moved to the end of the
        // task, which thus holds the orders of all securities before it is executed once.
        std::ranges::move(shares, std::back_inserter(task->groupOrders));
    }
    manager.Execute(task);

    // Counts on across the accounts, so that no contract number occurs twice in the batch.
    int serial = 0;
    for (const auto& account : accounts) {
        std::vector<struExchangeOrderInfo> reports;
        std::vector<DealRow> deals;
        // Relies on Execute having handed over the orders by now: what is not yet in sent gets no
        // report and no deal.
        for (const COrderItem& order : account->sent) {
            const std::string contract = Format("%d", ++serial);
            struExchangeOrderInfo& report = reports.emplace_back();
            report.nSerial = serial;
            report.nDate = LocalDate();
            report.szResult = "0";
            report.szCode = order.chCode.view();
            report.cDirection = order.chSide;
            report.nOrderQty = static_cast<int>(order.orderVolume);
            // The cast cuts off the fraction, so half a ten-thousandth is added first. A price of
            // 10.0 gives 100000.5 and so 100000, while a product that falls just short of a whole
            // number is not cut to the one below.
            report.nOrderPrice = static_cast<int>((order.dOrderPrice + 0.00005) * 10000);
            report.szOrderGroup = order.chBatchNO.view();
            report.szContractNo = contract;
            report.cMarket = TRADE_MARKET_SH;
            // One deal fills the whole order. It carries the contract number of the report and the
            // batch number of the order, which tie the three together.
            deals.push_back({.chOrderNumber = contract,
                             .chDealNumber = "D" + contract,
                             .chCode = order.chCode,
                             .chMarket = order.chMarket,
                             .chSide = order.chSide,
                             .chOrderGroup = order.chBatchNO,
                             .dPrice = order.dOrderPrice,
                             .volume = order.orderVolume,
                             .chAccountID = order.chAccountID});
        }
        // Reports go in before deals, so that a contract number has been reported by the time a
        // fill names it.
        manager.OnOrderReports(*account, reports);
        manager.OnDeals(*account, deals);
    }
    bench::Keep(task->nTaskStatus == TASK_FINISHED);
    std::filesystem::remove(counter);
    // The caller divides by this number, so it must be the orders really allocated and not
    // accounts times securities.
    return task->groupOrders.size();
}

const bench::Benchmark batchOrders("batch-orders", [] {
    std::size_t large = 0, small = 0;
    // The time covers the whole batch, with the making of quotes, accounts and reports, in both
    // sizes alike.
    const double big = bench::Time([&] { large = RunBatch(20, 300); });
    const double little = bench::Time([&] { small = RunBatch(2, 30); });
    // The times are divided by each batch's own orders, 6000 against 60 when every account gets
    // one per security. At least 1 is taken, so an empty batch does not divide by zero.
    return bench::Measurement{.ours = big / static_cast<double>(std::max<std::size_t>(large, 1)),
                              .floor = little / static_cast<double>(std::max<std::size_t>(small, 1)),
                              .unit = "us/order"};
});

}  // namespace
}  // namespace tt::trading::groupaccounts
