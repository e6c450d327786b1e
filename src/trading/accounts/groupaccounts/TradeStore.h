#pragma once

// "GroupAccountsTrade.db": batches, group orders, real orders, the fills counted into them and the order reports,
// written on the store's own thread in the order the changes were made.

#include "trading/accounts/groupaccounts/Sqlite.h"
#include "trading/accounts/groupaccounts/TaskManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

namespace tt::trading::groupaccounts {

class CGroupAccountsTradeDataBase : public TradeStoreQueue {
public:
    CGroupAccountsTradeDataBase() = default;
    ~CGroupAccountsTradeDataBase() override;

    /// The store's file in the data root.
    static Path DefaultFile();

    /// Where older versions kept one store a day, in a folder of the date (yyyymmdd).
    static Path DailyFile(int date);
    /// When there is no store at `file` yet and an older version left one for the day, that one is copied there,
    /// never over an existing file. True when it was.
    static bool TakeOverDailyStore(const Path& file, const Path& daily);
    /// The real orders of a taken-over store that went out, and its fills, get the day's date, which those versions
    /// did not store.
    void StampOrderDate(int date);

    /// Opens the file, makes its tables and starts the thread. A store that cannot be opened keeps nothing.
    bool Open(const Path& file);
    /// Closes at once for the caller, who goes on: the queue runs to its end and the connection closes behind it, as an
    /// errand of the program's writer (`WriteBehind::RunErrand`), so that no write that was asked for before is lost,
    /// and none asked for after is made.
    void Close();
    /// Closes the store as `Close` does, and lets it go once that close is done: for an owner that goes on at once,
    /// such as the window thread at a logout.
    static void CloseBehind(std::unique_ptr<CGroupAccountsTradeDataBase> store);
    bool IsOpen() const { return m_open; }
    /// Whether the file was found damaged at the opening, kept aside, and the store begun anew.
    bool FoundDamaged() const { return m_db.FoundDamaged(); }

    /// Reads every batch into the registry. Order reports older than ten days go, unless their batch is kept.
    bool LoadBatches(CTaskManager& manager);
    /// The same batches, for a registry that takes them in on another thread; nothing when they cannot be read.
    std::optional<std::vector<std::shared_ptr<CTask>>> ReadBatches();
    /// Waits until the thread has written all that was queued before.
    void Flush();
    /// Told once the transaction that holds every write asked for before is committed, on the store's thread.
    void WhenStored(std::function<void(const Status&)> done) override;

    /// An account's order reports that name a batch.
    void SaveOrderReports(int brokerId, std::string_view accountId, std::span<const struExchangeOrderInfo> reports);
    /// The batch of each stored report of an account, by "contract_code_market".
    std::map<std::string, std::string> LoadExchangeOrderIndex(int brokerId, std::string_view accountId);

    void InsertTask(const CTask& task) override;
    void UpdateTask(const CTaskData& row) override;
    void UpdateGroupOrder(const CGroupOrder& order) override;
    void InsertTrueOrders(const CGroupOrder& order, std::size_t first) override;
    void UpdateTrueOrder(const COrderItem& order, int groupSN) override;
    void KeepChaseSettings(std::string_view batch, std::span<const PriceModeRecord> settings) override;
    void InsertProcessedOrder(std::string_view batch, std::string_view key) override;
    void DeleteTask(std::string_view batch) override;
    bool HasTask(std::string_view batch) const override;

private:
    using Job = std::function<void()>;
    /// How long the writes that queue up while a transaction is written go on joining it. The window thread waits
    /// for the connection while a transaction is open, when it sets up an account.
    static constexpr std::chrono::milliseconds kLongestTransaction{100};
    /// A real order to insert, with its group order's number.
    struct QueuedOrder {
        int groupSN = 0;
        COrderItem order;
    };
    /// Real orders handed over one group order after another, with nothing else between them: one job writes them.
    /// A deque, since the queued inserts point into it while it grows.
    using OrderRun = std::deque<QueuedOrder>;

    bool CreateTradeTables();
    void LoadGroupOrders(CTask& task);
    void LoadChaseSettings(CTask& task);
    void LoadOrderItems(CGroupOrder& order);
    /// False, and nothing queued, once the store is closed.
    bool Post(Job job);
    void Run(std::stop_token stop);
    /// The jobs queued since the thread last took them; false when there are none.
    bool TakeQueued(std::deque<Job>& jobs);

    void OnInsertBatch(const CTaskData& task, const std::vector<CGroupOrder>& groupOrders);
    void OnUpdateBatch(const CTaskData& row);
    void OnUpdateGroupOrder(const CGroupOrder& order);
    void OnInsertOrderItems(const OrderRun& run);
    void OnUpdateOrderItem(const COrderItem& order, int groupSN);
    void InsertFillNumbers(CSQLiteQuery& insert, const COrderItem& order, int groupSN);
    void OnKeepChaseSettings(const std::string& batch, const std::vector<PriceModeRecord>& settings);
    void OnInsertProcessedOrder(const std::string& batch, const std::string& key);
    void OnDeleteBatch(const std::string& batch);

    CSQLiteDataBase m_db;
    Path m_file;
    /// From the opening until the close: while it holds, changes are queued. Changed under `m_mutex`.
    std::atomic<bool> m_open = false;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    std::set<std::string, std::less<>> m_numbers;  ///< of every stored batch
    /// The real orders whose insert is queued and not yet begun, by batch, group order and number: a later change
    /// of one goes into its insert instead of a write of its own.
    std::map<std::tuple<std::string, int, int>, COrderItem*> m_queuedInserts;
    /// The run of the last job queued, while the next real orders can join it.
    std::shared_ptr<OrderRun> m_openRun;
    /// Those waiting for the transaction being written: touched on the store's thread only.
    std::vector<std::function<void(const Status&)>> m_stored;
    /// Once the close handed to the writer is done.
    std::future<void> m_closed;
    std::jthread m_thread;
};

}  // namespace tt::trading::groupaccounts
