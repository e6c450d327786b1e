#pragma once

// Every combination order of the user: loaded at start, added as they are sent, refreshed in the background from one
// read of each account's answers a pass, and written back to their folders.

#include "trading/baskets/basketorders/CombOrder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <thread>

namespace tt::trading::basketorders {

/// Where the manager's pass finds its accounts' answers and the quotes. Both are called on the worker thread.
struct OrderSources {
    /// The answers of a logged-in account, read once; nothing while it is logged out.
    std::function<std::optional<AccountAnswers>(const ACCTINFO& account, bool withPositions)> readAnswers;
    LegQuoteReader quotes;
    /// How a new order's files reach the disk before its legs go, and how the send comes back to the window thread;
    /// the program's writer behind and the window thread when either is empty.
    FiledSending::Writer writeFiles;
    FiledSending::Poster post;
};

/// The sums of a record, worked out from its legs.
void ComputeTotals(COMBORDERINFO& record, std::span<const COMBLEG> legs);

/// When the manager's two passes fall due: the orders that a window shows are followed every 1.5 s, the others on
/// the period that the views set (1 s until a view sets one). A pass that is due is counted again from then.
class PassSchedule {
public:
    using Time = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::milliseconds kFollowPeriod{1500};

    PassSchedule(Time start, std::chrono::milliseconds period);
    /// A new period is waited for anew, from now: a view shown again is not left waiting out the long one.
    void SetPeriod(Time now, std::chrono::milliseconds period);
    std::chrono::milliseconds Period() const { return m_period; }
    Time NextDue() const { return std::min(m_nextFollow, m_nextOthers); }

    struct Due {
        bool shown = false, others = false;
        bool operator==(const Due&) const = default;
    };
    /// The passes due at `now`; `shownNow` asks for the shown orders' pass at once.
    Due Take(Time now, bool shownNow);

private:
    std::chrono::milliseconds m_period;
    Time m_nextFollow, m_nextOthers;
};

class CCombOrderDataMgr {
public:
    /// Told of the records that a pass changed, on the worker thread: the receiver posts them on.
    using RefreshListener = std::function<void(std::vector<COMBORDERINFO> changed)>;

    /// `root` is the folder of the orders' folders, "CombInfo".
    CCombOrderDataMgr(Path root, OrderSources sources);
    ~CCombOrderDataMgr();

    /// Loads the stored orders and starts the worker. Once.
    void Init();
    /// Loads them from another folder of orders' folders from now on: a document opened after another's.
    void Init(Path root);
    /// Withdraws a new order whose files are still written, stops and joins the worker, then writes every order.
    void Release();

    /// A new id that no order has.
    std::int64_t MakeOrderId() const;
    /// A new order's folder.
    Path FolderOf(std::int64_t id) const;
    /// Takes the record and its order; false for an order without id or one whose id is taken. With log, the opening
    /// is logged; its files are the sender's to write.
    bool AddOrder(const COMBORDERINFO& record, std::shared_ptr<CCombOrderData> order, int legCount, bool log);
    /// Removes an order with its files.
    void DeleteOrder(std::int64_t id);

    std::optional<COMBORDERINFO> FindOrderInfo(std::int64_t id) const;
    /// The order, shared: it stays valid for its holder after it was deleted.
    std::shared_ptr<CCombOrderData> FindOrder(std::int64_t id) const;
    /// The order whose group code a batch code begins with.
    std::shared_ptr<CCombOrderData> FindOrderOfGroup(std::string_view batchCode) const;
    /// Copies of an account's records, oldest first.
    std::vector<COMBORDERINFO> AccountOrders(std::string_view fundAccount) const;
    int CountAccountOrders(std::string_view fundAccount) const;
    /// Changes a record under the lock, as a re-order or close does; false for an unknown id.
    bool UpdateRecord(std::int64_t id, const std::function<void(COMBORDERINFO&)>& change);

    /// A window now shows the details of one order (0 for none); it shows one at a time. An order shown anywhere
    /// also keeps its own order rows, and the next pass comes at once.
    void SelectOrder(const void* window, std::int64_t id);

    /// Sends new orders once their files are on disk, one at a time.
    FiledSending& Filing() { return m_filing; }
    /// Hands a new order's files over, as `Filing().Send` does. A release while they are written withdraws it: no
    /// manager would follow its reports, so it never goes out and `withdrawn` runs, within the release, in place of
    /// `send` or `unfiled`. False, with nothing written, while another sending waits for its files.
    bool SendFiled(std::vector<FileImage> files, std::function<void()> send,
                   std::function<void(const std::string& reason)> unfiled, std::function<void()> withdrawn);

    /// While off, the background pass neither refreshes nor saves (a re-order or close is recording).
    void SetRefreshSwitch(bool on) { m_refreshOn = on; }
    /// How long the orders that no window follows wait between passes: a second at start, and from each `Release`.
    void SetPeriod(std::chrono::milliseconds period);
    /// Each view is told of the passes under its own key; an empty listener takes the key's away.
    void SetListener(const void* key, RefreshListener listener);

    /// One pass over every order of the logged-in accounts. Public for the benchmark.
    void RefreshAll();

private:
    enum class Pass { All, Shown, Others };
    void RefreshOrders(Pass pass);
    void LoadStored();
    /// The windows that show an order's details; under the lock.
    int ShownCount(std::int64_t id) const;
    /// Which of an order's files was not written last time, to be written again on the next pass.
    struct Unsaved {
        bool legs = false;
        bool head = false;
    };
    /// Notes how a write of one of an order's files went; the user hears of a failure once, until the order's files
    /// are written again. Under the lock.
    void NoteWritten(const COMBORDERHEAD& head, bool Unsaved::*file, const Status& written);
    /// Whether that file of the order was not written last time.
    bool Unwritten(std::int64_t id, bool Unsaved::*file) const;
    void Run(std::stop_token stop);

    Path m_root;
    const OrderSources m_sources;
    FiledSending m_filing;
    /// Withdraws the sending that waits for its files; on the window thread.
    std::function<void()> m_withdraw;
    mutable std::mutex m_mutex;  ///< over the records, the orders and the listener
    std::map<std::int64_t, COMBORDERINFO> m_records;
    std::map<std::int64_t, std::shared_ptr<CCombOrderData>> m_orders;
    std::map<std::int64_t, int> m_savedReports;  ///< reports taken at the last head save
    std::map<std::int64_t, Unsaved> m_unsaved;   ///< the orders whose last write of a file failed
    std::map<const void*, RefreshListener> m_listeners;
    std::map<const void*, std::int64_t> m_shownOrders;  ///< the order whose details each window shows
    std::atomic<bool> m_refreshOn = true;
    static constexpr std::int64_t kStartPeriodMs = 1000;
    std::atomic<std::int64_t> m_periodMs = kStartPeriodMs;
    std::mutex m_wakeMutex;
    std::condition_variable_any m_wake;
    bool m_passWanted = false;  ///< under the wake mutex: the shown orders' pass should not wait
    std::jthread m_worker;      ///< last: stopped and joined before the rest goes
    bool m_initialised = false;
};

}  // namespace tt::trading::basketorders
