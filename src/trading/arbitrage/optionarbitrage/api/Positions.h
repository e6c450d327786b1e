#pragma once

// Arbitrage positions: one opened strategy each, with stock, credit and option legs ordered together and followed
// until they are closed. `OptionPosition` is a position with its worker, `SPTLProcessor` the part that reads the
// accounts and writes the detail file, `OptionPositionBook` the one manager of all positions.
//
// Threads: each position has a std::jthread that runs a pass every 800 ms while it is on screen, every 10 s
// otherwise, under the position's lock. The manager's worker totals the heads every 2 s; a head file is written only
// when it changed, under its position's lock, as the detail file is: before each request of a wave the two files
// name the orders that go out. Windows read copies; notices reach them posted to the window thread. Every worker is
// stopped by request and joined.

#include "base/Bytes.h"
#include "base/Clock.h"
#include "base/Export.h"
#include "base/Paths.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/CreditRecords.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/arbitrage/optionarbitrage/api/Calculators.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/OptionQuoteSubscription.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/core/api/AccountRows.h"
#include "trading/core/api/FiledSending.h"
#include "trading/core/api/Observer.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/PositionBook.h"
#include "trading/core/api/PositionWorker.h"
#include "trading/core/api/PriceModes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <thread>

namespace tt::trading {
class CUserInfoMgr;
class OrderGroupCounter;
}  // namespace tt::trading

namespace tt::trading::optionarbitrage {

/// A leg of a position with the orders sent for it.
struct OptionPositionLeg {
    OPENPOSPARAM param;
    std::vector<LEGORDERINFO> slots;
    /// Of a position read from its files: its order went out before, and neither a report nor the account's orders
    /// of the day know it (yet), or the one it was marked as sending never went out.
    bool outcomeUnknown = false;
    /// The order that never went out came after the leg's last order was cancelled: a chase or re-order cut short.
    bool cutAfterCancel = false;
    /// Of a position read from its files: the leg was marked as sending when they were written, and no report of that
    /// order has come since.
    bool sentBeforeRead = false;
};

/// What the stock or credit account of a position reports, read once per pass.
using StockSideRows = StockAccountRows;
/// What the option account reports.
using OptionSideRows = OptionAccountRows;

/// A line for the system log.
struct EngineLogLine {
    bool report = false;  ///< an order report, else a request sent
    std::string text;
    std::string batchTag;
};

/// Where positions read the world and send their orders; tests and benchmarks put their own in.
struct OptionPositionSources {
    /// A LinkStatus.
    std::function<int(int link)> linkStatus;
    /// The rows that the account's query manager keeps; nothing when it has none.
    std::function<std::optional<StockSideRows>(const ACCTINFO& account)> stockRows;
    std::function<std::optional<OptionSideRows>(const ACCTINFO& account)> optionRows;
    /// Sends orders of one function for the account: above 0 when they went out, 0 refused, -1 no order manager.
    std::function<SendResult(const ACCTINFO& account, unsigned function, std::span<const TRADEPARAM> orders)> send;
    std::function<std::optional<OptionLegQuote>(std::string_view code, std::string_view market)> quote;
    /// The user's fee rates, at which the legs' fills are charged; none charged when empty.
    std::function<FEERATEALLDATA()> fees;
    std::function<DateTime()> now;
    /// The UTC time, of which position ids are made.
    std::function<std::chrono::system_clock::time_point()> utcNow;
    std::function<void(std::span<const EngineLogLine>)> log;
    /// The logged-in account with the same fund account and customer number; nothing when it is not logged in.
    std::function<std::optional<ACCTINFO>(const ACCTINFO& stored)> findAccount;
    /// Makes these the manager's subscribed quotes.
    std::function<void(std::span<const SecurityKey>)> subscribe;
    /// Runs a notice on the window thread, and a wave's send once its files are on disk.
    std::function<void(std::function<void()>)> post;
    /// How a wave's files reach the disk before its orders go; the program's writer behind the window thread when
    /// empty.
    FiledSending::Writer writeFiles;
    /// What the stock, credit and option accounts have told of their orders of the day; on the window thread.
    std::function<DayGroups()> dayGroups;
    /// The user's own strategies, as their files hold them; on the window thread.
    std::function<std::vector<StrategyEntry>()> ownStrategies;
    /// The deals of the stock or credit account, and of the option account, from a date to today: asked again at each
    /// call until the account has answered, nothing meanwhile; none of an account that cannot be asked. On the window
    /// thread.
    std::function<std::optional<std::vector<tagAns_Fun1031>>(const ACCTINFO& account, int since)> stockDealsSince;
    std::function<std::optional<std::vector<tagAns_Fun1339>>(const ACCTINFO& account, int since)> optionDealsSince;
};
/// The sources of the running program: the plug-in's accounts, the quote service, the log.
TT_API OptionPositionSources LivePositionSources(CUserInfoMgr& accounts, DeskQuotes& quotes);

/// How a pass ended.
enum class OptionPassResult { Done, LinkDown };

/// The batch tag of a phase: "006", the batch number, then 0 opening or 1 closing.
TT_API std::string MakeBatchTag(int batch, int state);
/// The batch number of such a tag; nothing for another desk's.
TT_API std::optional<int> BatchOfTag(std::string_view tag);

/// The two files of a position's folder.
inline constexpr std::string_view kHeadFileName = "StrategyTLHead.head";
inline constexpr std::string_view kDetailFileName = "StrategyTLDetail.Detail";
/// The head file of a folder; nothing when it is missing or holds no head.
TT_API std::optional<OPSTRATEGYTLHEAD> ReadHeadFile(const Path& folder);
/// What a head made again from its legs shows of a kind of strategy that they do not tell.
inline constexpr std::string_view kKindUnknown = "(类型未知)";
/// The head of position `id` made again from the legs of its detail file, when its head file is lost: its batch and
/// phase from the legs' tag, its dates from the first leg, "(名称未知)", the kind of strategy that the user's own
/// strategies with its legs (`own`) or the legs' shape tell, and the kinds of its accounts with no account named.
/// Nothing when the detail cannot be read either.
TT_API std::optional<OPSTRATEGYTLHEAD> HeadOfDetail(const Path& folder, std::int64_t id,
                                                    std::span<const StrategyEntry> own = {});
/// The strategy that a head was opened from, as the user's own strategies keep it: of the head's strategy id, unchanged
/// since (its change is the head's), with a leg for each leg that the head ordered. Nothing where none is so.
TT_API const StrategyEntry* StrategyOpenedFrom(const OPSTRATEGYTLHEAD& head, std::span<const StrategyEntry> own);
/// The stock-side account of `stockType` and the option account that the orders and deals kept in a position's detail
/// name, each where they name one.
TT_API std::vector<KeptAccount> AccountsOfDetail(const Path& folder, int stockType);

/// One position and its worker. Its operations may be called from any thread: each takes the position's lock.
class TT_API OptionPosition {
public:
    OptionPosition(OptionPositionSources sources, Path root);
    /// Stops the worker and joins it.
    virtual ~OptionPosition();
    OptionPosition(const OptionPosition&) = delete;
    OptionPosition& operator=(const OptionPosition&) = delete;

    /// A new position from the opening panel's legs: sends the opening orders and starts the worker. 0 without legs.
    int InitOpen(const OPSTRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs);
    /// Turns the position over to closing with the closing panel's legs and sends the closing orders; the caller has
    /// paused the worker, which this resumes.
    int InitClose(const OPSTRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs);
    /// Reads the detail file of a loaded head and starts the worker; 0 when there is nothing to follow.
    virtual int LoadDetail(const OPSTRATEGYTLHEAD& head) = 0;

    OPSTRATEGYTLHEAD Head() const;
    std::int64_t Id() const;
    /// Changes the head under the position's lock.
    void EditHead(const std::function<void(OPSTRATEGYTLHEAD&)>& edit);
    /// The legs, with and without their order slots.
    std::vector<OptionPositionLeg> GetLegs() const;
    std::vector<OPENPOSPARAM> GetLegList() const;
    /// The position's orders that can still be cancelled, and its orders of today.
    std::vector<TLCANCELINFO> GetOrderList() const;
    std::vector<TLORDERINFO> GetOrder1024List() const;

    /// Whether the orders of a wave wait for its files to be on disk; no other wave goes meanwhile.
    bool IsSending() const { return m_filing.Waiting(); }

    /// An order for the leg of that code went out (a re-order or a chase): it waits for its report.
    void MarkLegSent(std::string_view code, int quantity);
    /// An order for the leg was withdrawn: the leg is free again.
    void UnmarkLegSent(std::string_view code, int quantity);
    /// 0 when the leg of that code may take a new order; 1 while its last order is in flight, while a position read
    /// back has not taken up its orders of the day yet, or for no such leg.
    int CanCloseLeg(std::string_view code) const;
    /// Whether the position knows its legs and what each opened and holds, so that it may be closed or ordered again
    /// from the desk; false for one made again from a head whose files do not tell them.
    bool LegsKnown() const;

    /// Asks the worker to hold after its pass; `WaitPaused` tells when it holds.
    void Pause();
    /// True once the worker holds between passes, or has no pass to run; false after `timeout`.
    bool WaitPaused(std::chrono::milliseconds timeout);
    void Resume();
    /// The position on screen has fast passes.
    void SetActive(bool active);
    bool IsActive() const;
    /// Ends the worker and joins it; it never waits for the window thread, so this returns at its next boundary.
    void StopWorker() { m_worker.Stop(); }
    bool IsWorkerRunning() const { return m_worker.IsRunning(); }

    /// One pass; public for tests and benchmarks.
    OptionPassResult Pass();
    /// The head's totals from the legs, under the lock, written to the head file when it changed; the head after them.
    OPSTRATEGYTLHEAD RefreshHead();

    /// Told after each pass of the active position (TL_CHANGE_LEGS, TL_CHANGE_LISTS, TL_CHANGE_HEAD); on the worker,
    /// it must not wait.
    std::function<void(int change)> onEvent;

    /// The folder of the position: `root` and its id.
    Path Folder() const;

    /// Orders again what the rows of the re-order panel ask, each for its leg of the same code and kind, with the
    /// row's trade type, price and quantity; the other legs take no order. The number of rows applied.
    int Reorder(std::span<const OPENPOSPARAM> rows);

protected:
    // What the processor supplies, called under the position's lock.
    virtual void SendLegOrders(std::span<OptionPositionLeg> legs) = 0;
    virtual void RefreshFromAccounts(const std::optional<StockSideRows>& stock,
                                     const std::optional<OptionSideRows>& option) = 0;
    virtual void PrepareCaches() = 0;
    /// The detail file's bytes as the position stands now.
    virtual Bytes EncodeDetail() = 0;
    virtual void BuildOrderInfoList() = 0;
    virtual void BuildCancelInfoList() = 0;

    void StartWorker()
    {
        m_worker.Start([this](std::stop_token stop) { Run(stop); });
    }
    OptionPositionLeg* FindLeg(std::string_view code);
    const OptionPositionLeg* FindLeg(std::string_view code) const;
    /// Gives back the unfilled part of a slot's order, once.
    bool ReleaseSlotQty(OptionPositionLeg& leg, LEGORDERINFO& slot, int quantity);
    /// CanCloseLeg under the lock that the caller holds.
    int CanCloseLegLocked(const OptionPositionLeg& leg) const;
    void MatchOrderReports(std::span<struExchangeOrderInfo> reports);
    /// Takes a report into its leg as a new slot, with its log line if this run sent the order: one taken up from the
    /// day's orders is not told as sent.
    void TakeReport(OptionPositionLeg& leg, const struExchangeOrderInfo& report, std::vector<EngineLogLine>& log,
                    bool sentThisRun);
    /// Of a position read from its files: the orders of the day of a leg's tag, code and side that went out before it
    /// was read and that no slot knows, whose reports died with the program that sent them; a leg sent and found
    /// nowhere says that its outcome is unknown. Gives the legs whose order marked in the files never went out.
    std::vector<std::size_t> TakeUpDayOrders(std::span<const tagAns_Fun1024> stockOrders,
                                             std::span<const tagAns_Fun1336> optionOrders);
    /// A leg whose marked order never went out has sent what its orders dealt and still work, and is free once
    /// nothing works; from the cancellable orders of the pass.
    void TakeBackUnsent(OptionPositionLeg& leg);
    /// Whether a slot's order is of a day before the one its position was read back on: day orders end with their
    /// day, so the broker holds it no more and the account's rows of the day never name it (a contract number of
    /// theirs that it shares is another order's).
    bool EndedWithItsDay(const LEGORDERINFO& slot) const;
    /// Of a position read back on a later day: a leg that its orders of an earlier day kept reported has sent what its
    /// orders dealt and today's still work, and is free once none of today's works; what they dealt stays dealt.
    void EndEarlierDays();
    void UpdateLegStatus();
    /// What a leg's fills of both phases cost at the user's rates.
    double FeesOfFills(const OPENPOSPARAM& param, const OptionLegQuote& quote, const FEERATEALLDATA& rates) const;
    /// A closing leg whose close ordered less than it held, and has all it ordered done.
    bool HeldOver(const OPENPOSPARAM& param) const;
    /// What such a leg says: why it stays open on the day of its close, and how it closes after it.
    std::string HeldOverStatus(const OPENPOSPARAM& param) const;
    bool AllLegsDone(int state) const;
    /// Whether every leg knows what its fills cost; under the lock.
    bool AmountsKnown() const;
    /// LegsKnown under the lock that the caller holds.
    bool LegsKnownLocked() const;
    /// Whether the accounts have told what the legs filled, and what those made again from the head hold; under the
    /// lock.
    bool FillsTold() const;
    void Log(std::vector<EngineLogLine> lines) const;
    int Today() const;
    /// Hands the head file and the detail file, in that order, each when it changed, to the writer behind the window
    /// thread.
    void KeepOnFile();
    /// Both files as they are now, taken as written: a wave's orders go once they are on disk, with its legs marked
    /// sent, so that a program ended during the send finds those orders named in the files, to take them up from the
    /// account's orders of the day, and never sends them again.
    std::vector<FileImage> FilesNow();
    /// Hands the detail file to the writer behind when it changed; a failed write is tried again at the next pass.
    void SaveDetail();

    OptionPositionSources m_sources;
    Path m_root;
    mutable std::mutex m_mutex;  ///< everything below
    OPSTRATEGYTLHEAD m_head;
    std::vector<OptionPositionLeg> m_legs;
    std::vector<TLORDERINFO> m_orderInfos;
    std::vector<TLCANCELINFO> m_cancelInfos;
    std::string m_batchTag;
    int m_passDate = 0;
    std::optional<std::pair<int, int>> m_readFromFile;  ///< date and time the position was read from its files
    bool m_ordersUnread = false;                        ///< read back, and no pass has taken up its orders yet

    FiledSending m_filing;
    Bytes m_savedDetail;  ///< as the detail file holds it: written only on change

private:
    void Run(std::stop_token stop);
    void SaveHead();
    /// The head file as it is now, and whether it differs from the one last written; taken as written.
    std::pair<FileImage, bool> HeadFile();
    /// The same of the detail file.
    std::pair<FileImage, bool> DetailFile();
    /// The position's file `name` with `content`, and whether that differs from `written`, which takes it.
    std::pair<FileImage, bool> FileOnChange(std::string_view name, Bytes content, Bytes& written) const;
    /// Hands a file that changed to the writer behind: the worker and the manager write nothing under a lock that
    /// the window thread takes. One that cannot be written is handed over again by the next save of its kind.
    void WriteIfChanged(std::pair<FileImage, bool> file) const;

    Bytes m_savedHead;  ///< as the head file holds it: written only on change
    /// Set by the writer when a file of the position could not be written: the next of each kind is written anew.
    struct Unsaved {
        std::atomic<bool> head = false, detail = false;
    };
    std::shared_ptr<Unsaved> m_unsaved = std::make_shared<Unsaved>();

    mutable std::mutex m_wakeMutex;
    std::condition_variable_any m_wake;
    bool m_pauseAsked = false;
    bool m_holding = false;  ///< the worker holds between passes
    bool m_kicked = false;
    bool m_active = false;
    PositionWorker m_worker{m_wake};
};

/// The position that reads its two accounts' answers, keeps the rows of its own orders and writes its detail file.
class TT_API SPTLProcessor final : public OptionPosition {
public:
    using OptionPosition::OptionPosition;
    /// The worker ends before the caches it reads go.
    ~SPTLProcessor() override;

    int LoadDetail(const OPSTRATEGYTLHEAD& head) override;
    /// Of a position whose detail could not be read: its legs made again from its accounts' orders of the day under
    /// its batch tag, one for each security and side, each taking up its orders as a position read back does; writes
    /// the files and starts the worker. 0 when none of the orders carries the tag.
    int TakeUpLegs(const OPSTRATEGYTLHEAD& head, std::span<const tagAns_Fun1024> stockOrders,
                   std::span<const tagAns_Fun1336> optionOrders);
    /// The same for a position of an earlier day, whose orders the day does not hold: its legs made again from the
    /// strategy that it was opened from (none where that is not known) and its intact head, whose state and scale tell
    /// what each holds where it opened or closed whole, and otherwise that what they hold is not known. Writes the
    /// files and starts the worker; what became of the legs.
    LegsFromHead TakeUpLegsFromHead(const OPSTRATEGYTLHEAD& head, const StrategyEntry* strategy);
    /// The same from the deals of its accounts since it opened that carry its batch tags: a leg for each security and
    /// side that the opening filled, each deal's order one of its orders that ended with its day, with what it
    /// opened and closed and at what cost; then today's orders of the phase that its head is in, which the first pass
    /// takes up with their fills, as the close begun today. Writes the files and starts the worker; 0, and nothing
    /// done, where the deals name fewer legs than the head ordered, as where its accounts keep no batch with their
    /// deals.
    int TakeUpPastDeals(const OPSTRATEGYTLHEAD& head, std::span<const tagAns_Fun1031> stockDeals,
                        std::span<const tagAns_Fun1339> optionDeals, std::span<const tagAns_Fun1024> stockOrders,
                        std::span<const tagAns_Fun1336> optionOrders);

protected:
    void SendLegOrders(std::span<OptionPositionLeg> legs) override;
    void RefreshFromAccounts(const std::optional<StockSideRows>& stock,
                             const std::optional<OptionSideRows>& option) override;
    void PrepareCaches() override;
    Bytes EncodeDetail() override;
    void BuildOrderInfoList() override;
    void BuildCancelInfoList() override;

private:
    /// A position read back, or made again, waits for its accounts' orders of the day before its fills are known.
    void AwaitOrdersOfTheDay();
    /// A security that a leg made again trades, and how.
    struct LegSecurity {
        std::string_view code, name, market;
        LegKind kind = LEG_KIND_STOCK;
        char side = 0;
    };
    /// A leg made again of a position, of the head's batch tag, traded as the account of its kind trades it.
    OPENPOSPARAM NewLeg(const LegSecurity& security) const;
    /// Gives a leg the side and the trade type that the phase's settings name for its kind, else the plain one.
    static void TradeAs(OPENPOSPARAM& param, const LEGTRADESET& sets, char side, bool opening);
    /// Counts an order of the day under `phaseTag` as sent by the leg of its security and side.
    template <class Order>
    void TakeDayOrder(const Order& order, std::string_view phaseTag);
    /// A leg by its code and kind.
    struct LegName {
        std::string code;
        std::int32_t kind = 0;
    };
    /// The orders of one function in a wave, and their legs as they were before they were marked sent.
    struct WaveBatch {
        unsigned function = 0;
        std::vector<TRADEPARAM> orders;
        std::vector<LegName> legs;
        std::vector<OPENPOSPARAM> before;
    };
    using Wave = std::array<WaveBatch, 3>;
    OptionPositionLeg* FindWaveLeg(const LegName& name);
    /// Puts the legs of the orders that did not go back as they were.
    void PutBack(const WaveBatch& batch, const std::function<bool(std::size_t index)>& unsent);
    /// Sends a wave whose files are on disk; under the lock.
    void SendWave(const Wave& wave);
    /// Whether every account of the wave can send now; else its legs are put back, the user is told and nothing goes.
    bool WaveAccountsLinked(const Wave& wave);
    /// The account that a batch goes from.
    const ACCTINFO& AccountOf(const WaveBatch& batch) const;

    /// What the account holds of a leg's security, on the side that the leg holds.
    static int HeldOf(const OPENPOSPARAM& leg, std::span<const tagAns_Fun1023_1> holdings);
    static int HeldOf(const OPENPOSPARAM& leg, std::span<const tagAns_Fun1335_1> holdings);
    /// A leg made again from the head holds what its files say where its account holds at least that.
    void CheckAgainstHoldings(OPENPOSPARAM& leg, int held, std::vector<EngineLogLine>& log) const;
    static void MatchStockPositions(OPENPOSPARAM& leg, const std::vector<tagAns_Fun1023_1>& holdings);
    static void MatchOptionPositions(OPENPOSPARAM& leg, const std::vector<tagAns_Fun1335_1>& holdings);
    /// Takes the phase's deals of a leg into its figures.
    void ApplyDeals(OptionPositionLeg& leg, int dealt, int ordered, double amount);
    /// Takes a deal of an earlier day of the opening (`opens`) or the closing into the leg of its security and side,
    /// made where the opening has none yet; the closing takes none into a leg that no opening deal made.
    template <class Deal, class Kept>
    void TakePastDeal(const Deal& deal, bool opens, std::vector<Kept>& dealsKept);

    // Rows of the position's own orders; the order and deal caches keep earlier days', saved in the file.
    std::vector<tagAns_Fun1024> m_stockOrders;
    std::vector<tagAns_Fun1025> m_stockCancellable;
    std::vector<tagAns_Fun1027> m_stockDeals;
    std::vector<tagAns_Fun1340> m_optionCancellable;
    std::vector<tagAns_Fun1336> m_optionOrders;
    std::vector<tagAns_Fun1342> m_optionDeals;
};

/// What `OptionPositionBook::MatchOrderAnswers` does with the legs of the records handed back.
enum AnswerMode : int { ANSWER_RESENT = 0, ANSWER_WITHDRAWN = 1 };

/// The manager of all positions of the desk.
class TT_API OptionPositionBook : public Observer, public PositionBook<OPSTRATEGYTLHEAD, OptionPosition> {
public:
    /// The opening windows refuse a new position once so many are listed.
    static constexpr int kMostPositions = 32;

    /// A manager with positions under `root`; its sources come with `Setup` when none are given.
    OptionPositionBook(OptionPositionSources sources, Path root);
    ~OptionPositionBook() override;
    OptionPositionBook(const OptionPositionBook&) = delete;
    OptionPositionBook& operator=(const OptionPositionBook&) = delete;

    /// The sources of the manager; before LoadPositions.
    void Setup(OptionPositionSources sources);
    /// Ends the workers and the quote subscription and forgets the positions, which are kept under `root` from now
    /// on: a document opened after another's.
    void UseRoot(Path root);

    /// A new position from a head in state 0 and its legs: writes its id into `head` and sends the opening orders.
    /// 0 when refused.
    int OpenTL(OPSTRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs);
    /// Starts closing the position of `head`'s id (state 2, as the closing panel sets it) with the panel's legs and
    /// settings. 0 when refused, or when its worker did not hold within 20 s (it then goes on as before).
    int CloseTL(const OPSTRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs);
    /// Removes a position with its two files and its folder; TL_EVENT_TL_DELETED follows with the result.
    bool DeleteCurTL(std::int64_t id);
    void SetCurTL(std::int64_t id);
    std::int64_t GetCurTLId() const { return CurrentId(); }
    /// Whether the current position's window is shown.
    void ShowCurTL(bool active);
    std::shared_ptr<OptionPosition> GetCurTL() const { return CurrentPosition(); }
    std::shared_ptr<OptionPosition> Find(std::int64_t id) const { return FindPosition(id); }
    std::optional<OPSTRATEGYTLHEAD> GetCurTLHead() const;
    /// Copies of the heads, in the order of opening or loading.
    std::vector<OPSTRATEGYTLHEAD> GetTLHeadList() const { return Heads(); }
    /// Replaces the opening (0) or closing (1) settings of the current position.
    void SetCurTLTradeSet(const LEGTRADESET& set, int which);
    /// Finds every position's accounts again among the logged-in ones.
    void RefreshTLAccounts();
    /// Re-ordered (ANSWER_RESENT) or withdrawn (ANSWER_WITHDRAWN) orders of the order detail, by batch tag.
    void MatchOrderAnswers(std::span<const TLCANCELINFO> records, int mode);

    /// Loads the positions of the folders and starts the worker; once, until StopThreads.
    void LoadPositions();
    /// Subscribes every leg's quote again, after the quote service reloaded.
    bool SubscribeQuotes();
    /// Ends every position's worker and the manager's, joining each, and forgets the positions.
    void StopThreads();
    /// One pass over the heads; public for tests. The number of heads refreshed.
    int RefreshTLHeads();

    /// "OptionArbitrageV1\TLInfo" of the users' folder.
    static Path DefaultRoot();

private:
    // What the book asks of the desk.
    std::optional<OPSTRATEGYTLHEAD> ReadHead(const Path& folder) const override { return ReadHeadFile(folder); }
    std::optional<OPSTRATEGYTLHEAD> HeadOfDetail(const Path& folder, std::int64_t id) const override;
    std::string BatchOf(const OPSTRATEGYTLHEAD& head) const override { return head.batchTag.str(); }
    std::function<bool(std::string_view group)> OfBatch(const OPSTRATEGYTLHEAD& head) const override;
    std::vector<KeptAccount> KeptAccounts(const Found& found) const override;
    PositionFileTexts FileTexts() const override;
    void Log(std::string_view text, std::string_view batch, bool failed) const override;
    /// Binds a head to its accounts, reads its detail (or makes its legs again from the orders of the day) and lists
    /// it.
    Adoption Adopt(Found& found) override;
    /// The accounts' orders of the day.
    struct DayOrdersOf {
        std::span<const tagAns_Fun1024> stock;
        std::span<const tagAns_Fun1336> option;
    };
    /// Makes again the legs of a position whose detail was lost and whose opening the day's orders do not hold: from
    /// its accounts' deals since an earlier day that it opened on, with today's orders that followed them, else from
    /// its head and its strategy; false while the accounts have not answered for those deals.
    bool TakeUpEarlierDay(SPTLProcessor& position, const OPSTRATEGYTLHEAD& head, const DayOrdersOf& today);
    /// Tells on which accounts a position made again was taken up; `noneTraded` where no account's orders of the day
    /// carry its batch.
    void ReportAccountsFound(const OPSTRATEGYTLHEAD& head, bool noneTraded) const;
    void Pass() override;
    void PostToWindows(std::function<void()> notice) const override;

    /// Lists the positions whose files were damaged once the accounts have told their orders of the day, each on the
    /// accounts whose orders carry its batch; on the window thread.
    void TakeUpDamaged();
    /// Binds the head to its own accounts as they are logged in now, and says in it whether both are.
    void FindAccounts(OPSTRATEGYTLHEAD& head) const;
    /// The account that the head names, of a kind that its legs trade, which is not logged in now; nothing when each
    /// is.
    std::optional<ACCTINFO> AccountLoggedOut(const OPSTRATEGYTLHEAD& head) const;
    /// Totals each head, whose position writes its file when it changed; the number of positions.
    int WriteHeads();
    std::shared_ptr<OptionPosition> AddPosition(std::unique_ptr<OptionPosition> position);
    void Notify(WPARAM event, LPARAM argument);
    void OnPositionEvent(std::int64_t id, int change);
    void SubscribeLegCodes(std::span<const OPENPOSPARAM> legs);
    void ForgetQuotes();
    int NextBatch();

    OptionPositionSources m_sources;
    std::unique_ptr<OrderGroupCounter> m_batches;  ///< on file, so a batch number never comes back
    /// The current id that the windows were last told of; set and read where the notices run.
    std::atomic<std::int64_t> m_toldCurrentId = -1;
    /// The positions whose legs wait for an account to log in, once the user was told which.
    std::set<std::int64_t> m_toldAwaiting;
    std::mutex m_openMutex;   ///< one opening at a time
    std::mutex m_closeMutex;  ///< one closing at a time
    OptionQuoteSubscription m_quotes;
};

}  // namespace tt::trading::optionarbitrage
