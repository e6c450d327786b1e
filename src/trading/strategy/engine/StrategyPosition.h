#pragma once

// One arbitrage position: its head, its legs with their order records, the broker's answers that concern it, and the
// worker that follows them. Everything is kept under the position's one lock; the windows and the manager read
// copies. The worker never waits for the window thread: its notices are posted.

#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/core/api/AccountRows.h"
#include "trading/core/api/DataMgr.h"
#include "trading/core/api/FiledSending.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/PositionBook.h"
#include "trading/core/api/PositionWorker.h"
#include "trading/core/api/RowsByText.h"
#include "trading/strategy/engine/api/StrategyPositionBook.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tt::strategy {

/// The broker's answers of one refresh, read before the position's lock is taken: the stock account's five lists.
using BrokerAnswers = trading::StockAccountRows;

/// What a position's trade layer does: send orders, know prices and fees, and log.
struct PositionServices {
    /// Sends the orders of one function in one go, and names those that the trading core left out; sent 0 when
    /// nothing went out.
    std::function<trading::SendResult(int function, std::span<const trading::TRADEPARAM> orders)> send;
    std::function<double(const STRATEGYTLLEG& leg)> lastPrice;
    std::function<FEERATEALLDATA()> feeRates;
    /// A line of the system log about the position's orders; a refusal is logged as an error.
    std::function<void(std::string_view text, std::string_view tag, bool failed)> log;
    /// Tells the windows of a change of the position (posted).
    std::function<void(WPARAM event, LPARAM value)> notify;
    /// Runs a wave's send once its files are on disk; the window thread when empty.
    trading::FiledSending::Poster post;
    /// The status of the link of the position's own account; -1 once it has logged out, and the worker reads no
    /// answers.
    std::function<int()> linkStatus = [] { return -1; };
    /// The broker's answers of one refresh, the lists of the position's own account, asked again and read at once.
    std::function<BrokerAnswers()> answers = [] { return BrokerAnswers{}; };
};

class StrategyPosition {
public:
    /// How a change is put on file: at once on the worker, or by the writer behind the window thread, which tells the
    /// user of a file that it could not write.
    enum class Filing { AtOnce, Behind };

    StrategyPosition(const STRATEGYTLHEAD& head, std::string folder, PositionServices services);
    ~StrategyPosition();

    /// Builds the legs from the open panel's and sends their orders; false without legs.
    bool Open(std::span<const STRATEGYLEG> longLegs, std::span<const STRATEGYLEG> shortLegs);
    /// Takes the close settings of a request in phase 2 and sends the closing orders; false, and nothing changed,
    /// while a position read back has not taken up its orders of the day.
    bool StartClose(const STRATEGYTLHEAD& request, std::span<const STRATEGYTLLEG> longLegs,
                    std::span<const STRATEGYTLLEG> shortLegs);
    /// Restores the legs from the detail file; false when the position cannot be restored.
    bool Load();
    /// The head that a position folder holds; nothing without a valid one.
    static std::optional<STRATEGYTLHEAD> ReadHead(const std::string& folder);
    /// The head of position `id` made again from the legs of its detail when its head file is lost: the batch and the
    /// phase from the legs' tag, the sides' counts from their lists, the opening and closing from the legs; the
    /// account is for the caller to give. Nothing when the detail cannot be read either.
    static std::optional<STRATEGYTLHEAD> HeadOfDetail(const std::string& folder, std::int64_t id);
    /// The account that the orders and deals kept in a position's detail name, of whichever kind; none where they name
    /// none or several.
    static std::vector<trading::KeptAccount> AccountsOfDetail(const std::string& folder);
    /// Of a position whose detail could not be read: its legs made again from what the account did under its
    /// opening's tag, one for each security and side, the buys long and the sales short: its deals of the days before
    /// (`pastDeals`), which fill the leg, and its orders of the day, which the leg takes up as a position read back
    /// does. A position closing takes the closing side of each leg from the orders and deals under its closing tag.
    /// False when none of them carries the opening's tag.
    bool TakeUpLegs(std::span<const tagAns_Fun1024> orders, std::span<const tagAns_Fun1031> pastDeals = {});
    /// Writes the files now, on the caller's thread, which may wait for the disk; whether they are on disk.
    bool WriteFiles();

    /// Starts the worker that refreshes the position.
    void Start()
    {
        m_worker.Start([this](std::stop_token stop) { Run(stop); });
    }
    /// Stops the worker and waits for it.
    void Stop() { m_worker.Stop(); }
    /// The shown current position refreshes every 500 ms, any other every 10 s.
    void SetObserved(bool observed);

    /// One refresh from answers already read: 0 done, 2 the account's link is not usable, which its head tells
    /// (`accountDown`) until a pass finds it usable again. The worker writes the files after it.
    int Refresh(const BrokerAnswers& answers, int linkStatus);

    // Copies for the windows and the manager.
    STRATEGYTLHEAD Head() const;
    std::int64_t Id() const;
    std::vector<TLLeg> Legs() const;
    std::vector<TLLeg> Legs(LegList list) const;
    std::vector<tagAns_Fun1025> CancellableOrders() const;
    std::vector<tagAns_Fun1024> TodayOrders() const;

    /// Changes the head under the position's lock, which also keeps the worker from refreshing meanwhile.
    void UpdateHead(const std::function<void(STRATEGYTLHEAD&)>& change);
    /// The totals of the head from its legs at these prices, under the lock; the worker writes the head file when
    /// they changed.
    void RefreshTotals(const std::function<double(const STRATEGYTLLEG&)>& price);

    /// The windows sent, or failed to send, an order of a leg; the files are handed to the writer behind the window
    /// thread with it at once.
    void MarkLegSent(std::string_view code, int quantity);
    void MarkLegFailed(std::string_view code, int quantity);
    /// True when the leg's order is still on its way, or a position read back has not taken up its orders of the day
    /// yet, so it must not be sent again.
    bool IsLegBusy(std::string_view code) const;
    /// Sends the orders of these legs again, with the quantities, prices and sides that the windows gave them.
    void SendLegs(std::span<const STRATEGYTLLEG> rows);

    const std::string& Folder() const { return m_folder; }
    /// Whether the orders of a wave wait for the worker to write the files; no other wave goes meanwhile.
    bool IsSending() const { return m_filing.Waiting(); }

private:
    // The legs' orders and the worker.
    void SendLegOrders();
    /// Marks the legs sent and has the worker write the files; the orders go once they are on disk.
    void SendLegOrders(const std::vector<std::size_t>& legs);
    /// A leg of a wave, as it was before it was marked sent.
    struct WaveLeg {
        std::size_t index = 0;
        int function = 0;
        STRATEGYTLLEG before;
    };
    /// Adds the orders of one function to its batch and sends it; the legs of what did not go are put back.
    void SendWave(int function, const std::vector<WaveLeg>& wave);
    void PutBack(const WaveLeg& leg);
    /// An order that the trading core left out shows on its leg as the broker's refusal does, and is logged.
    void RefuseUnsent(STRATEGYTLLEG& row, int function, trading::UnsentReason reason);
    bool IsLegBusyLocked(const TLLeg& leg) const;
    TLLeg* FindLeg(std::string_view code);
    void Run(std::stop_token stop);

    // The broker's answers that concern the position.
    void ApplyReports(const std::vector<struExchangeOrderInfo>& reports);
    /// Takes a report into its leg as a new order record, and logs it if this run sent the order: one taken up from the
    /// day's orders is not told as sent.
    void TakeReport(TLLeg& leg, const struExchangeOrderInfo& report, bool sentThisRun);
    void ApplyDeals(const std::vector<tagAns_Fun1027>& deals);
    /// What a leg's orders have filled in the current phase.
    struct LegFill {
        int quantity = 0;
        double amount = 0;
        double fees = 0;  ///< that the broker charged
    };
    /// The fills of a leg's orders: of an earlier day from the kept deals, of today from the account's.
    LegFill CountDeals(TLLeg& leg, const trading::RowsByText<tagAns_Fun1027>& deals);
    /// The leg's row takes the phase's fill; a leg with nothing left counts as opened or closed.
    void TakeFill(STRATEGYTLLEG& row, const LegFill& fill, int phase);
    void ApplyCancellable(const std::vector<tagAns_Fun1025>& rows);
    void ApplyTodayOrders(const std::vector<tagAns_Fun1024>& rows);
    void ApplyPositions(const std::vector<tagAns_Fun1023_1>& rows);
    void UpdateLegStatus();
    /// A closing leg whose close ordered less than it held, and has all it ordered done.
    bool HeldOver(const STRATEGYTLLEG& row) const;
    void SettleCancelled(TLLeg& leg, TLOrderRecord& record, int quantity);

    // What the account did that the position takes up.
    /// Of a position read from its files: the orders of the day of a leg's tag, code and side that went out before it
    /// was read and that no record knows, whose reports died with the program that sent them; a leg sent and found
    /// nowhere says that its outcome is unknown. Gives the legs whose order marked in the files never went out.
    std::vector<std::size_t> TakeUpDayOrders(const std::vector<tagAns_Fun1024>& rows);
    /// The closing side of the legs made again by TakeUpLegs, from the orders and deals under the closing tag.
    void TakeUpClosing(std::string_view closing, std::span<const tagAns_Fun1024> orders,
                       std::span<const tagAns_Fun1031> pastDeals);
    /// A deal of an earlier day taken into its leg: the order it filled as a record, ended with its day, and the deal
    /// kept as the detail keeps the deals of the legs. Whether its order was new to the leg.
    bool TakePastDeal(TLLeg& leg, const tagAns_Fun1031& deal);
    /// A leg whose marked order never went out has on order what the account filled and still works, and is sent again
    /// once nothing works.
    void TakeBackUnsent(TLLeg& leg);
    /// Whether an order record is of a day before today, or before the one its position was read back on: day orders
    /// end with their day, so the broker holds it no more and the account's rows of the day never name it (a
    /// contract number of theirs that it shares is another order's).
    bool EndedWithItsDay(const TLOrderRecord& record) const;
    /// Of a position read back on a later day, or that ran into one: a leg that its orders of an earlier day kept
    /// accepted has on order what the account filled and today's orders still work, and is sent again once none of
    /// those works.
    void EndEarlierDays();

    // The files.
    /// The head file and the detail file are written when what they hold has changed; whether they hold it (or, behind,
    /// whether it was handed over).
    bool SaveIfChanged(Filing filing = Filing::AtOnce);
    bool SaveHeadIfChanged(Filing filing);
    /// Writes the files for the waves that wait for them, and tells them; under the lock, on the worker.
    void FileForWaves();
    /// The detail rows as the file stores them, and a signature of all that the file holds.
    std::vector<STRATEGYTLLEG> StoredRows(std::size_t& signature) const;

    const std::string m_folder;
    const PositionServices m_services;

    mutable std::mutex m_lock;
    STRATEGYTLHEAD m_head;
    std::vector<TLLeg> m_legs;
    std::vector<tagAns_Fun1024> m_todayOrders;
    std::vector<tagAns_Fun1025> m_cancellable;
    std::vector<tagAns_Fun1027> m_deals;
    std::size_t m_savedSignature = 0;
    std::optional<std::pair<int, int>> m_readFromFile;  ///< date and time the position was read from its files
    bool m_ordersUnread = false;                        ///< read back, and no pass has taken up its orders yet
    AccountDown m_accountDown = ACCOUNT_UP;             ///< as the last pass found its account's link
    std::optional<STRATEGYTLHEAD> m_writtenHead;

    std::condition_variable_any m_wake;
    std::atomic<bool> m_observed = false;
    bool m_dirty = false;  ///< under the lock: the files are to be written
    /// Under the lock: those who wait for the worker to write the files, as a wave's send does.
    std::vector<std::function<void(const Status&)>> m_filed;
    trading::FiledSending m_filing;
    trading::PositionWorker m_worker{m_wake};
};

class StrategyAccounts;

/// What a refresh of a position reads: an account's lists, asked again of its query manager; nothing known without one.
BrokerAnswers ReadBrokerAnswers(const std::shared_ptr<trading::IDataMgr>& queries);

/// What a position does through the desk's accounts: it follows the lists of its own `account` and sends from it
/// alone, whichever is current (one without an account follows the current one's lists, and sends nothing); its
/// notices are those of `positions`.
PositionServices AccountServices(const StrategyAccounts& accounts, PostingObserver& positions,
                                 const trading::DeskQuotes& quotes, std::string_view account);

}  // namespace tt::strategy
