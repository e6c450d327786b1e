#pragma once

// The registry of live batches: it numbers and sends them, takes in the accounts' answers, and hands every change to
// the trade store.

#include "base/Result.h"
#include "trading/accounts/groupaccounts/Account.h"
#include "trading/accounts/groupaccounts/Records.h"
#include "trading/core/api/FiledSending.h"
#include "trading/core/api/OrderGroups.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace tt::trading::groupaccounts {

/// Where the batches go to be kept. Every call takes copies; the store writes them on its own thread.
class TradeStoreQueue {
public:
    virtual ~TradeStoreQueue() = default;
    virtual void InsertTask(const CTask& task) = 0;
    virtual void UpdateTask(const CTaskData& row) = 0;
    virtual void UpdateGroupOrder(const CGroupOrder& order) = 0;
    /// The real orders of a group order from `first` on: all after a split, the new ones after a chase.
    virtual void InsertTrueOrders(const CGroupOrder& order, std::size_t first) = 0;
    virtual void UpdateTrueOrder(const COrderItem& order, int groupSN) = 0;
    /// The price source and offset of each kind of order that a chase of the batch was asked for, in place of those
    /// kept before.
    virtual void KeepChaseSettings(std::string_view batch, std::span<const PriceModeRecord> settings) = 0;
    virtual void InsertProcessedOrder(std::string_view batch, std::string_view key) = 0;
    virtual void DeleteTask(std::string_view batch) = 0;
    /// Whether a batch of that number is kept, also one that is not loaded.
    virtual bool HasTask(std::string_view batch) const = 0;
    /// Calls `done`, on any thread, once every write asked for before is in the file, or with why it is not. A store
    /// that keeps nothing calls it at once.
    virtual void WhenStored(std::function<void(const Status&)> done) = 0;
};

/// Which batches the lists ask for.
enum TaskFilter : int { TASKS_ALL = 0, TASKS_RUNNING = 1, TASKS_NOT_EXECUTED = 2, TASKS_CANCELLABLE = 3 };

class TT_API CTaskManager : public CAccountObserver {
public:
    /// Over the desk's accounts, where the orders of its batches that know their account by broker and id only find it.
    CTaskManager(AccountDirectory& accounts, DeskQuotes& quotes);
    ~CTaskManager() override;

    /// The desk's accounts that its batches find theirs in.
    AccountDirectory& Accounts() const { return m_accounts; }
    /// What its batches read of the securities.
    DeskQuotes& Quotes() const { return m_quotes; }

    /// The store that batches go to; none keeps them in memory only.
    void SetStore(TradeStoreQueue* store);
    /// The counter that numbers the batches; made at the first batch when none is given.
    void SetCounter(std::unique_ptr<OrderGroupCounter> counter);
    /// Called, on any thread, whenever the batches changed.
    void SetListener(std::function<void()> listener);

    /// Numbers and registers a new batch, and sends it on the window thread once the store holds its orders; false
    /// when it was executed before, while the batch before waits for the store, or while the store opens. The batch is
    /// registered before its first order goes out, so that no answer can come before it. When the store cannot keep it,
    /// nothing goes out, its orders are marked as not sent and the trade log says why.
    bool Execute(std::shared_ptr<CTask> task);
    /// Whether a batch waits for the store before it goes out.
    bool Sending() const { return m_filing->Waiting(); }
    /// While the store opens behind the window, no batch is numbered or sent: its number could be one the store
    /// holds, and its orders would go out unfiled.
    void SetStoreOpening(bool opening) { m_storeOpening = opening; }
    bool StoreOpening() const { return m_storeOpening; }
    /// Registers a batch that the store read at start. A real order that went out without being numbered is
    /// unconfirmed until the broker's list of the day's orders shows it.
    void AddLoadedTask(std::shared_ptr<CTask> task);
    /// The store was found damaged and begun anew: the batches of that day are taken up again from the accounts'
    /// lists of the day's orders, which carry their numbers, as each account answers.
    void TakeUpLostBatches(int date);
    /// The live batch of a number, or null.
    std::shared_ptr<CTask> Find(std::string_view batch) const;
    /// Copies of the batch rows that pass the filters; `account` null or "全部" passes all. With `tryOnly` a busy
    /// registry gives false at once: the lists refresh on a timer and must not wait.
    bool GetTaskRows(std::vector<CTaskData>& rows, int filter, const CAccount* account, int& total, bool tryOnly) const;
    /// Forgets batches, also in the store.
    void DeleteTasks(std::span<const std::string> batches);
    std::size_t Count() const;
    /// Forgets everything, without touching the store, and drops a batch that waits for it, whose orders so never go
    /// out: for the end of the plug-in, and for tests.
    void Clear();

    void OnOrderReports(CAccount& account, std::span<const struExchangeOrderInfo> reports) override;
    bool OnOrders(CAccount& account, std::span<const COrderItem> orders) override;
    void OnDeals(CAccount& account, std::span<const DealRow> deals) override;

    /// Cancels every live order of the ticked group orders of a batch; how many cancels went out.
    int CancelBatch(CTask& task);
    /// Cancels what is open and orders the unfilled rest again at the prices of the settings. With a store the
    /// cancels go out on the window thread once it holds the chase: its settings, and the group orders that chase.
    /// A cancel of the batch in between keeps them from going out, as does a store that cannot keep the chase.
    void ChaseBatch(CTask& task, std::vector<PriceModeRecord> settings);
    /// Stores the chase orders of a group order of a live batch, from `first` on, and sends them on the window thread
    /// once the store holds them; the window thread goes on meanwhile. None goes out when the store cannot keep them,
    /// or when the user cancelled the group order in between. The caller holds the batch lock.
    void SendChaseOnceStored(CTask& task, CGroupOrder& group, std::size_t first, double price,
                             std::optional<ChasePriceSetting> choice);

    /// Recomputes a batch from its group orders, which are refreshed first unless the caller refreshed those that
    /// changed; the caller holds its lock.
    static void UpdateProgress(const DeskQuotes& quotes, CTask& task, bool refreshGroups = true);

    /// What one call of the answers changed.
    struct Changes;

private:
    void AddTask(const std::shared_ptr<CTask>& task, bool store);
    /// Changes a registered batch under its lock; its row is then stored and the lists told, outside the lock.
    void ChangeBatch(CTask& task, const std::function<void()>& change);
    std::string NextBatchNumber();
    /// Sends what a registered batch has ticked, and keeps what became of it.
    void SendBatch(CTask& task);
    void SendAccountOrders(CTask& task);
    /// A batch that the store could not keep: none of its orders goes out.
    void RefuseUnfiled(CTask& task, std::string_view reason);
    /// Cancels a batch's live orders for a chase by the settings, and keeps what became of its group orders.
    void CancelForChase(CTask& task, std::vector<PriceModeRecord> settings);
    /// Sends a group order's chase orders that the store has, or drops them when it could not keep them.
    void SendStoredChase(CTask& task, int group, std::size_t first, double price,
                         const std::optional<ChasePriceSetting>& choice, const Status& stored);
    /// Keeps every group order and real order of a batch as they are now; the caller holds its lock.
    void StoreOrders(const CTask& task) const;
    void Commit(Changes& changes);
    /// Adds an account's orders of the day of lost batches to those batches, made anew when needed; whether it
    /// added any.
    bool TakeUpLostOrders(CAccount& account, std::span<const COrderItem> rows);
    void Notify() const;

    AccountDirectory& m_accounts;
    DeskQuotes& m_quotes;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<CTask>> m_tasks;
    std::map<std::string, std::shared_ptr<CTask>, std::less<>> m_byNumber;
    /// The batch numbers that the accounts' orders of the day carry, which no new batch takes again.
    std::set<std::string, std::less<>> m_dayBatches;
    /// The day whose batches a damaged store lost, while they are taken up again; 0 otherwise.
    std::atomic<int> m_lostDate = 0;
    /// The batches taken up so, which later answers of their other accounts add to.
    std::set<std::string, std::less<>> m_takenUp;
    std::atomic<TradeStoreQueue*> m_store = nullptr;
    std::atomic<bool> m_storeOpening = false;
    std::unique_ptr<OrderGroupCounter> m_counter;
    std::function<void()> m_listener;
    std::unique_ptr<FiledSending> NewFiling();
    /// One batch at a time waits for the store.
    std::unique_ptr<FiledSending> m_filing;
};

/// What the trade log says of a batch that the store could not keep.
std::string UnstoredNotice(std::string_view reason);

/// The account of a record: its own, else the one of its broker and account id among the desk's accounts.
CAccount* AccountOf(COrderItem& order, const AccountDirectory& accounts);
/// The trading date of a security: the quote's, else today's.
int TradingDate(const DeskQuotes& quotes, std::string_view code, std::string_view market);

}  // namespace tt::trading::groupaccounts
