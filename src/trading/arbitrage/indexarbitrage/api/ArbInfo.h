#pragma once

// An arbitrage order: its legs with their order items, the position rows, the order, deal and working-order rows, the
// setting units and the account managers it trades through. CArbBuildInfo is the one order that the order windows
// prepare; each CArbitragyInfo is a running position of the manager, refreshed on its own thread.
//
// Readers on the window thread take Lock() around the spans they read, or take a Snapshot(): the refresh thread
// replaces the arrays under the same lock.

#include "base/Paths.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/core/api/AccountRows.h"
#include "trading/core/api/DataMgr.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/FiledSending.h"
#include "trading/core/api/Observer.h"
#include "trading/core/api/PassWait.h"
#include "trading/core/api/TradeMgr.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace tt::trading::indexarbitrage {

struct ARBSTOPSTOCK;
struct ARBREPSTOCK;
class CFut2StockUserInfoMgr;
class CTradeSetMgr;

/// The kinds of order: also the number of batch-number characters that deals are matched on.
enum ArbKind : int {
    KIND_RUNNING = 7,  ///< every wave of the position counts
    KIND_BUILD = 11,   ///< only the wave being prepared counts
};

/// What a leg's deals opened and closed: signed quantities, their amounts, and the fees that the broker charged.
struct LegFill {
    int opened = 0;
    double openAmount = 0;
    double openFees = 0;
    int closed = 0;
    double closeAmount = 0;
    double closeFees = 0;
};

/// The rows that an order keeps for its lists: the position of each leg, and what the accounts answered of its orders.
struct ArbRows {
    std::vector<ARBDETAIL> details;
    std::vector<ARBTRADEROW> working;
    std::vector<ARBTRADEROW> deals;
    std::vector<ARBTRADEROW> orders;
    std::vector<tagAns_Fun1120> futCancelRows;
    std::vector<tagAns_Fun1025> stockCancelRows;
};

/// What a window reads of an order, copied under its lock.
struct ArbSnapshot : ArbRows {
    std::vector<ARBLEG> legs;
    std::vector<std::vector<ARBORDERITEM>> items;  ///< of each leg
    std::vector<std::vector<int>> filled;          ///< of each leg, what each of its items filled, by the last pass
    TRADESETBLOCK units;
};

/// How a wave of orders is sent. Tests and the benchmark put their own in.
using OrderSender =
    std::function<SendResult(ITradeMgr& orders, unsigned function, std::span<const TRADEPARAM> records)>;

class IArbInfo {
public:
    /// An order over the accounts of `accounts` that are current now, whose waves go with the settings of the current
    /// direction in `settings`, and whose legs are priced from `quotes`.
    IArbInfo(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes);
    virtual ~IArbInfo();
    IArbInfo(const IArbInfo&) = delete;
    IArbInfo& operator=(const IArbInfo&) = delete;

    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_lock); }
    ArbSnapshot Snapshot() const;
    int Kind() const { return m_kind; }

    // The arrays; read them under Lock().
    std::span<const ARBLEG> GetLegs() const { return m_legs; }
    /// The order items of a leg.
    std::span<const ARBORDERITEM> GetItems(int leg) const;
    std::span<const ARBLEG> GetReorderLegs() const { return m_reorderLegs; }
    std::span<const ARBDETAIL> GetDetails() const { return m_rows.details; }
    std::span<const ARBTRADEROW> GetWorkingOrders() const { return m_rows.working; }
    std::span<const ARBTRADEROW> GetDeals() const { return m_rows.deals; }
    std::span<const ARBTRADEROW> GetOrders() const { return m_rows.orders; }
    std::span<const tagAns_Fun1120> GetFutCancelRows() const { return m_rows.futCancelRows; }
    std::span<const tagAns_Fun1025> GetStockCancelRows() const { return m_rows.stockCancelRows; }

    /// Replaces the legs; each keeps the items given with it, as a position read from its file does, and what it sent
    /// beyond them waits for its report. False without legs.
    bool SetLegs(std::span<const ARBLEG> legs, std::span<const std::vector<ARBORDERITEM>> items = {});
    /// One leg for each position row, with the index row; no items. False without a row.
    bool RebuildLegs(const FUTROW* indexRow);
    /// One position row for each leg, dated at the open or at the close, with the fund accounts that are current.
    void BuildDetails(int date, int time, bool atOpen);
    /// The same with the fund accounts given.
    void BuildDetails(int date, int time, bool atOpen, const ACCTINFO* futures, const ACCTINFO* stock);
    /// Takes in the legs of a side that the position holds none of, each with its position row dated at the open and
    /// the fund account given: the side of a position taken up from the other side's orders alone, found since among
    /// the orders of the day of an account that logged in. The contract goes first. A position read from its file
    /// takes their orders of the day up on its next passes, and its figures are not known until it has. False, with
    /// nothing changed, for no legs or a side that the position holds already.
    bool TakeUpSide(std::span<const ARBLEG> legs, int date, int time, const ACCTINFO& account);
    bool SetDetails(std::span<const ARBDETAIL> rows);
    /// Appends deal rows; without rows makes one for each leg from its order.
    bool SetDeals(std::span<const ARBTRADEROW> rows);

    std::shared_ptr<IDataMgr> GetFutDataMgr() const { return Locked(m_futData); }
    std::shared_ptr<IDataMgr> GetStockDataMgr() const { return Locked(m_stockData); }
    void SetDataMgrs(std::shared_ptr<IDataMgr> futures, std::shared_ptr<IDataMgr> stock);
    std::shared_ptr<ITradeMgr> GetFutTradeMgr() const { return Locked(m_futTrade); }
    std::shared_ptr<ITradeMgr> GetStockTradeMgr() const { return Locked(m_stockTrade); }
    void SetTradeMgrs(std::shared_ptr<ITradeMgr> futures, std::shared_ptr<ITradeMgr> stock);
    /// The account type of the stock side: LEG_STOCK or LEG_CREDIT.
    int StockAccountType() const { return m_stockType; }
    void SetStockAccountType(int type) { m_stockType = type; }
    void SetSender(OrderSender sender) { m_sender = std::move(sender); }
    /// The position files as they are now, its legs just marked sent, taken as written: a wave goes out once they
    /// are on disk, so that a program ended right after the send finds the orders named in its file, to take them up
    /// from the broker's orders of the day, and never sends them again.
    void SetFiles(std::function<std::vector<FileImage>()> files) { m_files = std::move(files); }
    /// How the files reach the disk and the send comes back to the window thread; the program's writer behind the
    /// window thread and the window thread itself unless set.
    void SetFiling(FiledSending::Writer write, FiledSending::Poster post);
    /// Whether a wave waits for its files; no other goes meanwhile.
    bool IsSending() const { return m_filing->Waiting(); }

    TRADESETBLOCK GetTradeUnits() const { return Locked(m_units); }
    void SetTradeUnits(const TRADESETBLOCK& units) { SetLocked(m_units, units); }
    TRADESETBLOCK GetBuildUnits() const { return Locked(m_buildUnits); }
    void SetBuildUnits(const TRADESETBLOCK& units) { SetLocked(m_buildUnits, units); }
    /// "ZXZDBDTrade.Set" of the settings folder; false when it is missing.
    bool ReadBuildUnits();
    /// Behind the window thread, as the trade settings are.
    void SaveBuildUnits() const;

    int GetRevision() const { return m_revision; }
    /// -1 for a negative revision, which is refused.
    int SetRevision(int revision);
    int GetSavedRevision() const { return m_savedRevision; }
    void SetSavedRevision(int revision) { m_savedRevision = revision; }

    // Leg orders.

    /// Whether any order of a wave went out; told on the window thread.
    using WaveSent = std::function<void(bool sent)>;
    /// Takes the settings of the current direction and sends a wave of the given legs, or of all legs, once the
    /// position's files are on disk. `sent` hears at once when nothing can go (a side without its order manager, a
    /// wave whose files are still written), else once the wave went or its files could not be written.
    void SendOrders(std::span<const ARBLEG> legs, int mode, WaveSent sent);
    /// One futures order and one stock request; `sent` hears whether either went out.
    void SendLegOrders(std::span<const ARBLEG> legs, int mode, WaveSent sent);
    bool MarkLegSent(std::string_view code, int step, int mode, int quantity);
    /// The close holds the legs of these codes back in part, for what cannot be sold today; it holds back no other.
    /// The reason stays beside the leg, on file with it, until a later close sends the leg whole.
    void HoldOver(std::span<const std::string> codes);
    void SetLegsBatchAndState(int closeDate, int closeTime, std::string_view batchNo, int mode);
    bool SetLegPrice(std::string_view code, int price);
    /// From the cancel service: `taken` undoes what was sent, else more was sent.
    bool AdjustSentQuantity(std::string_view code, int quantity, bool taken);
    bool ScaleTargets(int waves);
    void PickReorderLegs(std::span<const ARBLEG> legs);
    int RemoveLegQuantities(std::span<const ARBSTOPSTOCK> items);
    int AddLegQuantities(std::span<const ARBREPSTOCK> items);
    int RemoveQuantities(std::span<const ARBSTOPSTOCK> items);
    /// The replacement stocks as rows and legs of the wave of `batchNo`.
    int AddQuantities(std::span<const ARBREPSTOCK> items, std::string_view batchNo);

    // Fill matching, from the managers' caches or from rows that the caller read.

    bool MatchOrderReports(IDataMgr* manager);
    bool RefreshProfit();
    bool MatchDeals();
    bool RefreshWorkingOrders();
    bool RefreshOrders();
    /// All passes in their order over rows already read from the futures and the stock account; the holdings, deals,
    /// working orders and orders count only with `haveFutures`.
    void MatchAll(const FuturesAccountRows& futures, const StockAccountRows& stock, bool haveFutures = true,
                  bool haveStock = true);
    void MatchOrderReports(std::span<const struExchangeOrderInfo> reports);
    void RefreshProfit(std::span<const tagAns_Fun1115_1> futPositions, std::span<const tagAns_Fun1023_1> positions);
    bool MatchDeals(std::span<const tagAns_Fun1121> futDeals, std::span<const tagAns_Fun1027> stockDeals,
                    bool haveStock);
    void RefreshWorkingOrders(std::span<const tagAns_Fun1120> futRows, std::span<const tagAns_Fun1025> stockRows);
    void RefreshOrders(std::span<const tagAns_Fun1113> futRows, std::span<const tagAns_Fun1024> stockRows);
    /// A position read from its file at this moment of its day: its reports died with the program that sent its
    /// orders, so its passes also take up the account's orders of the day of its batch that went out before then.
    void SetReadFromFile(int date, int time);
    /// The orders of the day of the position's batch and code, of either side, that no item knows, each taken as the
    /// report that it stands for; a leg that was sent and is found nowhere says that its outcome is unknown. Only for a
    /// position read from its file.
    void TakeUpDayOrders(std::span<const tagAns_Fun1113> futRows, std::span<const tagAns_Fun1024> stockRows);
    /// Read from its file, the position has not yet matched the deals and orders of the day of both its accounts:
    /// what its rows say of its progress is not known.
    bool OrdersUnread() const { return m_ordersUnread; }
    /// Some order of a leg is on its way or still works.
    bool OrdersUnderWay() const;
    /// Whether the position has legs of each side, futures and stock. A side without legs (taken up from the other
    /// side's orders alone) has no account, and nothing to read or wait for there.
    std::pair<bool, bool> SidesHeld() const;

protected:
    IArbInfo(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes, int kind);
    /// A copy of a member that other threads set, taken under the lock.
    template <class Value>
    Value Locked(const Value& member) const
    {
        const auto lock = Lock();
        return member;
    }
    template <class Value>
    void SetLocked(Value& member, Value value)
    {
        const auto lock = Lock();
        member = std::move(value);
    }
    bool IsFutLeg(std::size_t index) const;
    std::size_t FirstStockLeg() const;
    /// Whether the futures side cannot be read: the position holds a contract and has no futures manager.
    bool FuturesUnreadable(const std::shared_ptr<IDataMgr>& futures) const;
    /// A pass over rows of one kind from both accounts' caches; false without legs or a futures side that cannot be
    /// read, and while the stock side has none of them.
    template <class FutRow, class StockRow>
    bool PassOverCaches(void (IArbInfo::*pass)(std::span<const FutRow>, std::span<const StockRow>));

    /// What of an order item's quantity the rows have settled; worked out afresh in every pass.
    struct ItemFill {
        int filled = 0;
        int dealCancelled = 0;   ///< from the cancellation rows among the deals
        int orderCancelled = 0;  ///< from today's orders
        /// A cancellation shows among the deals and among today's orders: it counts once.
        int Cancelled() const { return std::max(dealCancelled, orderCancelled); }
    };
    /// The orders of one leg, beside it.
    struct LegBook {
        std::vector<ARBORDERITEM> items;
        std::vector<ItemFill> fills;  ///< one for each item
        int pending = 0;              ///< sent in this run, with no report yet
        /// Of a position read from its file: the leg was marked as sending when it was written, and no report of that
        /// order has come since.
        bool sentBeforeRead = false;
        /// Of a position read from its file, until the account's orders of the day name those that went before the
        /// read: what the file counts as sent, and how many items it was read with. The file keeps no cancelled
        /// quantity of an item; what it sent beyond those items is known once the passes have matched their cancels.
        std::optional<int> sentAsRead;
        std::size_t itemsRead = 0;
    };
    /// The items and the quantities sent of a leg, from what its items and the pending orders say.
    void RecountLeg(std::size_t leg);
    /// What a leg's first `count` items count as sent: those of its batch, less what was cancelled of them.
    int ItemsSent(std::size_t leg, std::size_t count = SIZE_MAX) const;
    /// What a leg read from its file sent before the read beyond the items it was read with: orders whose report died
    /// with the program, awaited until the account's orders of the day name them.
    int AwaitedSinceRead(std::size_t leg) const;
    /// Whether an order item is of a day before the one its position was read back on: day orders end with their day,
    /// so the broker holds it no more and the account's rows of the day never name it (a contract number of theirs
    /// that it shares is another order's).
    bool EndedWithItsDay(const ARBORDERITEM& item) const;
    /// The order step of a leg once one of its orders came to an end (filled, cancelled, refused, a chase given up, a
    /// send that did not go out): `ended` when none of its orders is out any more, else that of those that are, sent
    /// and awaiting their report or working at the broker, whose cancels and deals the leg follows on. The one rule of
    /// when a leg is free; its items are recounted first.
    int StepOnceEnded(std::size_t leg, int ended) const;
    /// Takes a report into a leg as a new item. Of an order that this run sent, its log line goes to `lines`; an order
    /// taken up from the day's orders is not told as sent.
    void TakeReport(std::size_t leg, const struExchangeOrderInfo& report, std::vector<logbook::LOGENTRY>& lines,
                    bool sentThisRun);
    /// Recounts a leg that took new reports; one that was refused is free only once none of its orders is out.
    void SettleReports(std::size_t leg);

    CFut2StockUserInfoMgr& m_accounts;
    CTradeSetMgr& m_settings;
    const DeskQuotes& m_quotes;
    mutable std::recursive_mutex m_lock;
    std::vector<ARBLEG> m_legs;
    std::vector<LegBook> m_books;  ///< one for each leg
    std::vector<ARBLEG> m_reorderLegs;
    ArbRows m_rows;
    TRADESETBLOCK m_units;
    TRADESETBLOCK m_buildUnits;
    Path m_settingsFolder;
    std::shared_ptr<IDataMgr> m_futData, m_stockData;
    std::shared_ptr<ITradeMgr> m_futTrade, m_stockTrade;
    int m_stockType = LEG_STOCK;
    int m_kind = KIND_RUNNING;
    std::atomic<int> m_revision = 0;
    std::atomic<int> m_savedRevision = 0;
    OrderSender m_sender;
    std::function<std::vector<FileImage>()> m_files;
    std::unique_ptr<FiledSending> m_filing = std::make_unique<FiledSending>();
    std::optional<std::pair<int, int>> m_readFromFile;  ///< date and time; under the lock
    /// The trading day whose deals the rows' bases leave out, from the first pass on; under the lock.
    int m_basesDay = 0;
    std::atomic<bool> m_ordersUnread = false;

private:
    SendResult Send(ITradeMgr& orders, unsigned function, std::span<const TRADEPARAM> records) const;
    /// A request of a wave, its legs marked sent before its files are written.
    struct WaveRequest {
        unsigned function = 0;
        std::vector<TRADEPARAM> records;
        std::vector<logbook::LOGENTRY> lines;             ///< one for each record
        std::vector<std::pair<std::string, int>> marked;  ///< code and quantity, one for each record
        std::string batchNo;
    };
    /// The futures leg's order, marked sent.
    WaveRequest MarkFuturesLeg(const ARBLEG& leg, int mode);
    /// The stock legs' orders in one request, marked sent; without a function for legs of no stock kind.
    WaveRequest MarkStockLegs(std::span<const ARBLEG> legs, int mode);
    /// Sends the futures order and logs it; true when it went out.
    bool SendFuturesLeg(ITradeMgr& orders, const WaveRequest& request);
    /// Sends the stock request and logs it; those that did not go out are free to go again.
    bool SendStockLegs(ITradeMgr& orders, WaveRequest request);
    /// Takes back the marks of a wave whose files could not be written.
    void UndoWave(const WaveRequest& request);
    /// Takes back the marking of an order that did not go out.
    void UndoLegSent(std::string_view code, int quantity);
    /// The same for an order that the trading core left out: the leg shows it refused, with the reason.
    void RefuseLeg(std::string_view code, int quantity, std::string_view reason);
    void UpdateDetail(std::size_t leg, ARBDETAIL& row, const LegFill& fill, bool fromItems, bool futuresPass);
    /// A leg's position row as it is made, dated at the open or at the close.
    ARBDETAIL DetailOf(const ARBLEG& leg, int date, int time, bool atOpen, const ACCTINFO* account) const;
};

/// The order that the order windows prepare: a new position, a further wave or a close.
class CArbBuildInfo : public IArbInfo {
public:
    enum BuildMode : int { BUILD_NEW = 1, BUILD_REORDER = 2, BUILD_CLOSE = 3 };

    int GetBuildMode() const { return m_buildMode; }
    /// A window plans a wave of this mode from now on.
    void SetBuildMode(int mode)
    {
        m_buildMode = mode;
        m_waveSent = false;
    }
    /// The legs are those of a wave that went. From now on each leg's order quantity is what the wave ordered, not
    /// what the holdings would plan again (a close that sold none of a leg bought today ordered 0, not the holding),
    /// and the remark that says why it ordered less stays when its order reports come.
    void KeepSentWave();
    /// Quotes, limits, holdings, order quantities and prices of every leg. False without legs.
    bool RefreshLegs(bool keepPrices);
    /// The matching passes over the wave being prepared.
    bool Refresh();

    CArbBuildInfo(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes);

private:
    int m_refreshed = 0;
    int m_buildMode = BUILD_NEW;
    bool m_waveSent = false;
    std::vector<std::string> m_waveRemarks;  ///< of each leg, as the wave that went gave them
};

/// Where the order that the order windows prepare lives: made at its first use, over the accounts that are current
/// then, and let go when its window closes, so that the next window starts from a new one.
class BuildSlot {
public:
    BuildSlot(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes)
        : m_accounts(accounts), m_settings(settings), m_quotes(quotes)
    {
    }
    CArbBuildInfo& Order()
    {
        if (!m_order)
            m_order = std::make_unique<CArbBuildInfo>(m_accounts, m_settings, m_quotes);
        return *m_order;
    }
    void Release() { m_order.reset(); }

private:
    CFut2StockUserInfoMgr& m_accounts;
    CTradeSetMgr& m_settings;
    const DeskQuotes& m_quotes;
    std::unique_ptr<CArbBuildInfo> m_order;
};

/// A running position's order. Its thread refreshes it every second while it is selected, else every 30 s.
class CArbitragyInfo : public IArbInfo, public Observer {
public:
    static constexpr int kSelectedWait = 1000, kIdleWait = 30000;

    CArbitragyInfo(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes);
    ~CArbitragyInfo() override;

    bool StartThread();
    bool StopThread();
    bool IsThreadStarted() const { return m_started; }
    int GetWaitTime() const { return m_wait; }
    void SetWaitTime(int ms);
    /// Wakes the thread for a pass now.
    void Wake();
    /// One pass: every matching pass over the rows of the position's own accounts, then NOTICE_ARB_CHANGED to the
    /// observers.
    bool Refresh();
    /// The accounts that the position was made on, on their links as they are logged in now: its passes read their
    /// answers and its waves go through them, whatever accounts the desk shows. A side whose account is not logged in
    /// has no manager, and sends nothing. Made, a position takes the accounts that are current then.
    void SetAccounts(const ACCTINFO& futures, const ACCTINFO& stock);

private:
    void Run(std::stop_token stop);

    std::atomic<int> m_wait = kIdleWait;
    std::atomic<bool> m_started = false;
    PassWait m_pause;
    std::atomic<int> m_futLink = -1, m_stockLink = -1;
    std::jthread m_thread;
};

}  // namespace tt::trading::indexarbitrage
