#pragma once

// One arbitrage position: its head, its legs with their order entries, the account rows that belong to it, and the
// worker that keeps them up to date. The worker owns nothing that a window reads: windows get copies, and what they
// change reaches the worker as pending legs or pending settings, applied at the top of its next pass.

#include "base/Bytes.h"
#include "base/Calendar.h"
#include "base/Paths.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "frameworkapi/tradesettings/SetMgr.h"
#include "quotes/hub/api/EtfList.h"
#include "trading/arbitrage/fundarbitrage/PositionFiles.h"
#include "trading/arbitrage/fundarbitrage/Records.h"
#include "trading/arbitrage/fundarbitrage/Tables.h"
#include "trading/core/api/AccountRows.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/FiledSending.h"
#include "trading/core/api/PositionBook.h"
#include "trading/core/api/PositionWorker.h"
#include "trading/core/api/RowsByText.h"
#include "trading/core/cancelchase/api/KCDMgr.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tt::trading::fundarbitrage {

/// What a step pressed while the files of the one before it are still being written says: nothing goes.
inline constexpr std::string_view kEarlierStepFiling = "上一步的委托记录尚未写完，请稍后再试！";

/// The account's rows that a position keeps. Kept apart from `StockAccountRows`, what an account reports in one pass:
/// a position keeps only its own rows, without the order reports, and its ETF orders apart.
struct PositionRows {
    std::vector<tagAns_Fun1024> orders;
    std::vector<tagAns_Fun1027> deals;
    std::vector<tagAns_Fun1025> cancellable;
    std::vector<tagAns_Fun1023_1> holdings;
    std::vector<tagAns_Fun1024> etfOrders;
};

/// Where a position reads the world from; tests and benchmarks put their own in.
struct PositionSources {
    /// A security's Level-2 record, or nothing for an unknown one.
    std::function<std::optional<KrvDynamicData_Packet>(std::string_view code, std::string_view market)> record;
    /// Whether the link takes requests.
    std::function<bool(int link)> linkUsable;
    /// The rows of an account; nothing when the account has no query manager. `trades`: also deals and orders.
    std::function<std::optional<StockAccountRows>(const ACCTINFO& account, bool trades)> account;
    /// The fee rates now.
    std::function<FEERATEALLDATA()> fees;
    /// The date and time of day.
    std::function<DateTime()> now;
    /// Whether an account has an order manager.
    std::function<bool(const ACCTINFO& account)> tradable;
    /// Sends orders of one function for an account; the answer of a single order goes to `replyTo`. What the order
    /// manager's SendOrders gives: sent above 0 when something went out, and the orders that it left out.
    std::function<SendResult(const ACCTINFO& account, unsigned function, HWND replyTo,
                             std::span<const TRADEPARAM> orders)>
        send;
    /// Why an account cannot trade a security now (logged out, no holder of its market), by the trading core's check;
    /// none when empty.
    std::function<std::optional<std::string>(const ACCTINFO& account, std::string_view code, std::string_view market)>
        accountRefusal;
    /// The cash that an account has available, or nothing before its answer, which is then asked for
    /// (`AvailableCash`).
    std::function<std::optional<double>(const ACCTINFO& account)> funds;
    /// An account as it is logged in now, by its type and number (`CUserInfoMgr::Renewed`): one logged out and in
    /// again on the home page is on its new link. Nothing when the registry has none; on the window thread. The
    /// position keeps its account as it is when empty.
    std::function<std::optional<ACCTINFO>(const ACCTINFO& account)> renewed;
    /// Asks the user; IDYES, IDNO or IDOK.
    std::function<int(CWnd* owner, std::string_view text, std::string_view caption, UINT flags)> ask;
    /// How a step's files reach the disk before its orders go, and how the send comes back to the window thread; the
    /// program's writer behind and the window thread when either is empty.
    FiledSending::Writer writeFiles;
    FiledSending::Poster post;
    /// What the accounts have told of their orders of the day; on the window thread.
    std::function<DayGroups()> dayGroups;
    /// The legs of a position's ETF's list as it would make them now; nothing while the list is not known.
    std::function<std::optional<std::vector<TLLEG>>(const ETFTLHEAD& head)> listLegs;
    /// The kind of an ETF, which its creation and redemption orders name.
    std::function<EtfCodeKind(std::string_view code)> etfKind;
    /// A position's ETF's list as the desk knows it now; nothing while it is not known.
    std::function<std::optional<quotes::VQETFCreationRedemptionList>(const ETFTLHEAD& head)> list;
    /// The deals of a stock account, as it is logged in now, from a date to today: asked again at each call until the
    /// account has answered, nothing meanwhile; none of an account that is not logged in. On the window thread.
    std::function<std::optional<std::vector<tagAns_Fun1031>>(const ACCTINFO& account, int since)> dealsSince;
};
/// The sources of the running program: the desk's quotes, the trading core and the settings.
PositionSources LiveSources(CUserInfoMgr& accounts, const DeskQuotes& quotes, CSetMgr& settings);

/// What a pass ended with. A link that is down, or an account without its managers, is waited for; only a position
/// without legs ends its worker.
enum class PassResult { Done, LinkDown, End };

/// What the worker tells its manager after a pass; called on the worker, it must not wait.
struct PassReport {
    std::int64_t id = 0;
    bool current = false;
    bool settingsApplied = false;
    std::vector<KCDINFO> chases;  ///< orders that automatic chasing hands to the cancel-and-chase service
};

/// What windows read of a position.
struct PositionSnapshot {
    ETFTLHEAD head;
    std::vector<Leg> legs;
    PositionRows rows;
};

class EtfPosition {
public:
    EtfPosition(PositionSources sources, Path folder);
    virtual ~EtfPosition();
    EtfPosition(const EtfPosition&) = delete;
    EtfPosition& operator=(const EtfPosition&) = delete;

    /// Takes a new position's head and legs and starts the worker; false without legs.
    bool Init(const ETFTLHEAD& head, std::span<const TLLEG> legs);
    /// Takes a position of today from its folder and starts the worker, paused while its account is away.
    bool LoadDetail(const ETFTLHEAD& head);
    /// Of a position whose detail could not be read: takes its head and the legs of its ETF's list, each in the step
    /// that the head is in, and starts the worker, which takes up the account's orders of the day of its tag as for
    /// any position read back. False without legs.
    bool TakeUpLegs(const ETFTLHEAD& head, std::span<const TLLEG> legs);
    /// The same of a position of an earlier day, whose orders ended with their day and are in no account's orders of
    /// today: each leg takes what the account's deals since the position started filled under its tag, each deal's
    /// order an ended entry of the leg, and has its list quantity less that left to trade; the ETF leg takes its
    /// creation or redemption and its own purchase or sale. The step is the head's, or the later one that the deals
    /// show. False, and nothing done, where no deal carries its tag.
    bool TakeUpPastDeals(const ETFTLHEAD& head, std::span<const TLLEG> legs, std::span<const tagAns_Fun1031> deals);
    /// The detail file as the worker writes it.
    SaveDataFile DetailFile() const;

    /// Told after each pass, on the worker; set before `Init` or `LoadDetail` start it.
    std::function<void(PassReport)> onPass;

    // What windows read: copies.
    ETFTLHEAD Head() const;
    std::vector<Leg> GetLegs() const;
    PositionRows Rows() const;
    PositionSnapshot Snapshot() const;
    std::int64_t Id() const;

    /// A new leg list, applied by the worker before its next pass.
    bool SetPendingLegs(const ETFTLHEAD& head, std::span<const TLLEG> legs);
    void SetPendingTradeSet(const TRADESET& set);
    bool IsTradeSetPending() const;
    /// False for a position read back from its files until a pass has taken up its account's deals and orders of the
    /// day: what its legs filled before the restart is not known, and none of them is ordered.
    bool FillsKnown() const;
    /// The current position is polled every second, the others every ten.
    void SetCurrent(bool current);
    bool IsCurrent() const;
    /// The account logged in again (with its record) or out. A position whose account is away does no pass.
    void SetAccount(const ACCTINFO& account, bool loggedIn);
    /// The position's own account, by its number whichever the desk shows, as it is logged in now (the sources'
    /// `renewed`): one logged in again on a new link is taken up there, and the worker goes on. On the window thread,
    /// before anything of the position is checked and sent.
    ACCTINFO RenewAccount();
    /// Changes the head under the worker's lock.
    void EditHead(const std::function<void(ETFTLHEAD&)>& edit);
    /// Ends the worker and waits for it; it never waits on the window thread, so this returns at its next boundary.
    void StopWorker() { m_worker.Stop(); }
    bool IsWorkerRunning() const { return m_worker.IsRunning(); }

    // The three steps of the procedure, in the order of the direction, on the window thread. A step's orders go out
    // once it is on file, after the step has returned. The first waits while settings are still being applied.
    void DoStep1(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);
    void DoStep2(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);
    void DoStep3(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);

    // Estimates in yuan, which the worker stores in the legs.
    virtual double LegSubstCost(const TLLEG& leg, bool atMarket) const = 0;
    virtual double LegBookCost(const TLLEG& leg, const KrvDynamicData_Packet& record) const = 0;
    virtual double LegSubstPremium(const TLLEG& leg) const = 0;
    virtual double LegFees(const TLLEG& leg, const FEERATEALLDATA& fees) const = 0;
    double EtfBookCost(const TLLEG& leg, const KrvDynamicData_Packet& record) const;

    /// Whether the orders of a step wait for its files to be on disk; no other step goes meanwhile.
    bool IsSending() const { return m_filing.Waiting(); }

    /// One pass of the worker; public for tests and benchmarks.
    PassResult Pass();
    /// The manager's pass over the head: totals, estimates, step progress and state. Returns the head.
    ETFTLHEAD RefreshHead(const std::function<double(const ETFTLHEAD&)>& estimateProfit);
    /// Hands the head as it is now to the writer behind, when it changed since it was last handed over. The manager's
    /// worker, the steps and the window's stop hand it over one at a time, each the head of the moment, and the writer
    /// keeps their order, so that an older one never lands over a step's.
    void SaveHead();

    // Order bookkeeping that windows and the cancel-and-chase service start.
    void AddPendingQty(std::string_view code, int quantity);
    void RemovePendingQty(std::string_view code, int quantity);
    void SetLegStatusByCode(std::span<const std::string> codes, int status);
    /// 1 when the leg's last order is neither working nor refused: it cannot be re-ordered yet.
    bool HasNoWorkingOrder(std::string_view code) const;
    /// What a leg still lacks and how much of that its own orders cover: the unfilled rest of those that work, or of
    /// those sent and not reported yet.
    struct LegCover {
        int lacking = 0;
        int covered = 0;
        int orders = 0;  ///< the leg's orders so far
        int Uncovered() const { return std::max(0, lacking - covered); }
    };
    /// Nothing for a code that no leg has, or while the leg's fills are not known.
    std::optional<LegCover> CoverOf(std::string_view code) const;
    /// A re-order of a leg at a price, beside its orders: at most `quantity`, and no more than what they do not cover
    /// as the position holds it now (a buy in whole lots). The shares that went, 0 when nothing did.
    int OrderUncovered(std::string_view code, int quantity, std::int32_t price);
    /// The cancels of every working order of the position; then the worker ends.
    std::vector<KCDINFO> CancelAllWorking();
    /// The position's cancellable orders.
    std::vector<tagAns_Fun1025> Cancellable() const;

    /// The order tag of a sequence number: "007", the number, "0".
    static std::string MakeOrderTag(int sequence);

protected:
    /// Marks the legs of sent orders and logs them; for the steps.
    struct Sent {
        std::string code, market;
        int quantity = 0;
        char side = 0;
    };
    void MarkSent(std::span<const Sent> orders, int step, bool clearEntries);
    /// What a step marks on its legs and its head before its orders go out.
    struct StepMarks {
        std::vector<Sent> orders;
        int step = 0;
        bool clearEntries = false;
        bool awaitsReports = false;  ///< each leg waits for the report of its order's quantity
        PositionState stateAfter = STATE_NEW;
    };
    /// Marks the step's orders sent and hands the position's files over, and sends once they are on disk: a program
    /// ended during the send finds the step sent and its legs waiting for their orders, to take them up from the
    /// account's orders of the day, and sends them no second time. `send` runs later on the window thread and tells
    /// which of the orders went out; the legs of the others are put back as they were, and the head too when none
    /// went. When the files cannot be written nothing goes, all is put back and the user is told. False, and nothing
    /// marked, without orders or while another step waits for its files, which the user is told.
    bool SendStep(CWnd* owner, const StepMarks& marks, std::function<std::vector<bool>()> send);
    /// Tells the user that the files of an earlier step are still being written, so that no step can go yet; true
    /// then.
    bool EarlierStepFiling(CWnd* owner) const;
    /// After a step of which nothing went: tells the user when its account cannot send now, by name.
    void TellWhyNoneWent(const StepMarks& marks) const;
    /// An order that the trading core left out: its leg tells why, as it tells a broker's refusal.
    void MarkUnsent(std::string_view code, UnsentReason reason);
    /// The three kinds of step; the head's direction tells the details.
    using Step = void (EtfPosition::*)(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);
    /// The kinds of step that the direction takes first, second and third.
    virtual std::array<Step, 3> Procedure() const = 0;
    void RunBasketStep(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);
    void RunCreationStep(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);
    void RunEtfStep(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);
    /// Tells the user that settings still wait for the worker, or that the fills of the legs are not known yet; true
    /// then.
    bool SettingsPending(CWnd* owner) const;
    /// Asks the user unless the caller said not to; true for yes.
    bool Confirm(CWnd* owner, bool noConfirm, std::string_view text, std::string_view caption) const;
    /// Whether the account has a link to send on; where it has none, the user is told so in a box of `caption`.
    bool Linked(CWnd* owner, const ACCTINFO& account, std::string_view caption) const;
    /// The sources' check of the account that a step's rows go from, for the step's rows.
    std::function<std::optional<std::string>(const TLLEG& row)> AccountCheckOf(const ACCTINFO& account) const;
    /// Whether the account can trade the position's ETF, whose creation and sale are what the basket bought first is
    /// for; where it cannot, the user is told why and that the basket stays unbought.
    bool EtfTradable(CWnd* owner, const ACCTINFO& account, std::string_view caption) const;
    /// Sends an ETF order of more than a million shares in pieces; what was sent, stopping at the first failure.
    int SendLargeEtfOrder(const TLLEG& row, char side);

    PositionSources m_sources;
    mutable std::mutex m_mutex;  ///< the head, legs, rows, pending changes
    ETFTLHEAD m_head;
    std::vector<Leg> m_legs;
    PositionRows m_rows;

private:
    /// Of legs taken up from the accounts: what was stored before now is not known to be filled until they answer.
    void TakenUpNow();
    /// Starts the worker of a position taken up, paused where its head is not active.
    void StartTakenUp(const ETFTLHEAD& head);
    void StartWorker()
    {
        m_worker.Start([this](std::stop_token stop) { Run(stop); });
    }
    void Run(std::stop_token stop);
    void ApplyPendingLegs();
    bool ApplyPendingTradeSet();
    /// Settings for every leg: those of the head and each leg's prices; a position that has not started plans anew.
    void ApplyToAllLegs(const TRADESET& set);
    /// Settings for the leg of one code: its prices, and how much of it comes from stock, substitution or a reserve.
    void ApplyToLeg(const TRADESET& set);
    void RefreshFromQuotes(const FEERATEALLDATA& fees);
    /// A basket member's substitution, values and costs at the prices of its record.
    void PlanComponent(TLLEG& record, const KrvDynamicData_Packet& quote, int needed);
    void PlanSubstitution(TLLEG& leg) const;
    /// Reconciles the legs with the account's rows, each leg in turn, and keeps what belongs to the position.
    void RefreshAccountData(StockAccountRows& rows);
    /// What the account holds of a leg's security, from the first row of its code; nothing without one.
    void TakeHolding(TLLEG& record, const tagAns_Fun1023_1* holding);
    /// The codes under which an account reports a leg's orders: its own, and the ETF's where that differs.
    using MatchKeys = std::array<std::string_view, 2>;
    /// The fills of a leg's orders: those of an earlier day as the position keeps them, today's as the account tells.
    /// `keys` are the leg's, found once for the pass.
    void CountDeals(Leg& leg, const MatchKeys& keys, const RowsByText<tagAns_Fun1027>& deals);
    /// Of a leg's orders of its step, those that the position's deals show filled: a refused or unfilled one is no
    /// deal. Counted from what the position keeps, so that a restart counts them as before.
    int FilledOrders(const Leg& leg) const;
    /// The orders of a leg's entries, kept, with what their cancellations end.
    void TakeOrders(Leg& leg, const MatchKeys& keys, const RowsByText<tagAns_Fun1024>& orders);
    /// The working orders of a leg's entries, each row of `rows` kept once.
    void KeepWorkingOrders(const Leg& leg, const RowsByText<tagAns_Fun1025>& cancellable,
                           std::span<const tagAns_Fun1025> rows, std::vector<bool>& kept);
    /// Ends the reports that the fills have settled and completes the legs that have nothing left.
    void SettleLegs();
    /// Whether the account's orders show the leg's last order cancelled.
    bool LastOrderCancelled(const Leg& leg) const;
    /// A leg of the step with nothing working, something left and its last order cancelled reads as cancelled.
    void ShowIfCancelled(Leg& leg);
    /// The orders of the ETF itself, for its own list.
    void ListEtfOrders();
    void MatchOrderReports(std::vector<struExchangeOrderInfo>& reports, std::vector<LogLine>& log);
    /// Takes a report into its leg as a new entry, and logs it if this run sent the order: one taken up from the day's
    /// orders is not told as sent.
    void TakeReport(Leg& leg, const struExchangeOrderInfo& report, std::vector<LogLine>& log, bool sentThisRun);
    /// Of a position read from its files: the orders of the day of a leg's tag that went out before it was read and
    /// that no entry knows, whose reports died with the program that sent them; a leg whose order is found nowhere
    /// says that its outcome is unknown. Gives the legs whose order awaited in the files never went out.
    std::vector<std::size_t> TakeUpDayOrders(std::span<const tagAns_Fun1024> orders, std::vector<LogLine>& log);
    /// A leg whose awaited order never went out waits for what its orders filled and still work, and for nothing once
    /// none works; from the working orders of the pass.
    void TakeBackUnsent(Leg& leg);
    /// Whether an order entry is of a day before today, or before the one its position was read back on: day orders
    /// end with their day, so the broker holds it no more and the account's rows of the day never name it (a contract
    /// number of theirs that it shares is another order's).
    bool EndedWithItsDay(const TLLEGORDER& entry) const;
    /// Of a position read back on a later day, or that ran into one: a leg that its orders of an earlier day kept
    /// reported waits for what its orders filled and today's still work, and for nothing once none of those works.
    void EndEarlierDays();
    std::vector<KCDINFO> AutoChase(int now);
    bool IsLegInStep(const TLLEG& leg) const;
    bool IsOwnOrderKind(const TLLEG& leg, const TLLEGORDER& entry) const;
    void OnOrderCancelled(Leg& leg, std::size_t entry, int quantity);
    KCDINFO CancelOf(const tagAns_Fun1025& row, const TLLEG& leg) const;
    /// Hands the detail to the writer behind when it changed, after the head where none was handed over yet.
    void SaveDetail();
    /// The head file as the head is now, when it changed since it was last handed over; under the saving lock.
    std::optional<FileImage> ChangedHeadFile();
    /// What a step marked, to put back.
    struct Before {
        std::vector<Leg> legs;
        ETFTLHEAD head;
    };
    /// Puts back the legs of the orders that did not go, and the head when none went; whether anything was.
    bool PutBack(const StepMarks& marks, const Before& before, const std::vector<bool>& went);
    /// The head and the detail as they are now, known as saved from here on; under the saving lock, so that whoever
    /// hands them over there hands them over in the order in which they were made.
    std::vector<FileImage> SentStepFiles();
    /// The same, handed to the writer behind, after a step: nothing waits for them.
    void WriteStepFilesBehind();
    /// Hands files to the program's writer behind, under the saving lock; a file that cannot be written is handed
    /// over again by the next save of its kind.
    void HandOver(std::vector<FileImage> files);
    Leg* FindLeg(std::string_view code);
    /// The leg that an order of a step is for: of its code, or of the creation code that it shares.
    Leg* FindSentLeg(const Sent& order);

    Path m_folder;
    int m_today = 0;  ///< as the last pass found the clock
    bool m_current = false;
    int m_lastChase = -100;                                       ///< seconds of the day
    std::map<std::string, tagAns_Fun1025, std::less<>> m_chased;  ///< by contract number

    struct Pending {
        std::optional<std::pair<ETFTLHEAD, std::vector<TLLEG>>> legs;
        std::optional<TRADESET> tradeSet;
    } m_pending;

    /// The places of rows by a text of theirs, each text's in the order in which they were added; it grows with the
    /// rows, which are only ever added. An open-addressed table of each text's first and last place, at most half
    /// full, and each place's next of its text: a pass looks up every leg's contract, and a hash map of vectors took
    /// a node and a vector for each, a walk through memory for each look up.
    class PlacesByText {
    public:
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

        /// The next place, which is the number of places added so far.
        void Add(std::string_view text);
        /// The text's first place, or kNone.
        std::size_t FirstOf(std::string_view text) const;
        /// The first place of the text, from `from` on, that `accept` takes, or kNone.
        template <class Accept>
        std::size_t FirstFrom(std::size_t from, Accept&& accept) const
        {
            for (std::size_t at = from; at != kNone; at = m_next[at])
                if (accept(at))
                    return at;
            return kNone;
        }
        template <class Accept>
        std::size_t First(std::string_view text, Accept&& accept) const
        {
            return FirstFrom(FirstOf(text), accept);
        }
        /// Calls `visit` with each place of the text, in order.
        template <class Visit>
        void ForEach(std::string_view text, Visit&& visit) const
        {
            for (std::size_t at = FirstOf(text); at != kNone; at = m_next[at])
                visit(at);
        }

    private:
        struct Group {
            std::string text;
            std::size_t first = kNone, last = kNone;
        };
        /// The slot of the text's group, or the free one where it would go.
        std::size_t SlotOf(std::string_view text) const;

        std::vector<Group> m_groups;
        std::size_t m_used = 0;
        std::vector<std::size_t> m_next;
    };

    /// What the position keeps of the account's rows, by their keys; it grows with them, on the worker.
    struct KeptIndex {
        PlacesByText dealsByContract;
        PlacesByText ordersByContract;
        std::size_t deals = 0, orders = 0;  ///< rows indexed so far
        /// Moves on whenever a kept order or deal is added or changes: a save knows by it, not by comparing them all.
        std::uint64_t revision = 0;
    } m_kept;
    void IndexKeptRows();

    /// The workers' saves and a step's, each made and handed to the writer in one hold, so that the last made lands
    /// last; no file is written under it. Recursive: a step whose writer and poster answer at once (as a test's do)
    /// sends, and hands its files over again, inside its own hand-over.
    std::recursive_mutex m_savingMutex;
    /// What the detail file holds as last handed over: its legs, and the kept rows by the revision they had.
    struct SavedDetail {
        std::vector<Leg> legs;
        std::uint64_t keptRevision = 0;
    };
    std::optional<SavedDetail> m_saved;  ///< under the saving lock
    Bytes m_savedHead;                   ///< as the head file holds it; under the saving lock
    /// Set by the writer when a file of the position could not be written: the next save of each kind writes anew.
    struct Unsaved {
        std::atomic<bool> head = false, detail = false;
    };
    std::shared_ptr<Unsaved> m_unsaved = std::make_shared<Unsaved>();
    /// When the position was read from its files (date, time); nothing for one made in this run.
    std::optional<std::pair<int, int>> m_storedBefore;
    /// Read back, and no pass has had the account's answers for its day yet.
    bool m_fillsUnknown = false;

    FiledSending m_filing;

    mutable std::mutex m_wakeMutex;
    std::condition_variable_any m_wake;
    bool m_paused = false;
    bool m_kicked = false;
    std::chrono::milliseconds m_interval{10000};
    PositionWorker m_worker{m_wake};
};

/// A position of one direction, whose procedure and estimates mirror the other's: premium arbitrage (`YJTLInterface`)
/// buys the basket, creates ETF units and sells the ETF; discount arbitrage (`ZJTLInterface`) buys the ETF, redeems
/// the units and sells the basket.
template <Direction D>
class DirectedTLInterface final : public EtfPosition {
public:
    using EtfPosition::EtfPosition;
    // The worker calls the functions of the direction: it stops before they go.
    ~DirectedTLInterface() override { StopWorker(); }
    double LegSubstCost(const TLLEG& leg, bool atMarket) const override;
    double LegBookCost(const TLLEG& leg, const KrvDynamicData_Packet& record) const override;
    double LegSubstPremium(const TLLEG& leg) const override;
    double LegFees(const TLLEG& leg, const FEERATEALLDATA& fees) const override;

private:
    static constexpr bool kPremium = D == DIRECTION_PREMIUM;

    std::array<Step, 3> Procedure() const override
    {
        if constexpr (kPremium)
            return {&DirectedTLInterface::RunBasketStep, &DirectedTLInterface::RunCreationStep,
                    &DirectedTLInterface::RunEtfStep};
        else
            return {&DirectedTLInterface::RunEtfStep, &DirectedTLInterface::RunCreationStep,
                    &DirectedTLInterface::RunBasketStep};
    }
};
using YJTLInterface = DirectedTLInterface<DIRECTION_PREMIUM>;
using ZJTLInterface = DirectedTLInterface<DIRECTION_DISCOUNT>;
// Their estimates are defined beside the steps that they estimate.
extern template class DirectedTLInterface<DIRECTION_PREMIUM>;
extern template class DirectedTLInterface<DIRECTION_DISCOUNT>;

/// The object of a direction.
std::unique_ptr<EtfPosition> MakePosition(int direction, PositionSources sources, Path folder);

}  // namespace tt::trading::fundarbitrage

namespace tt::trading::fundarbitrage {
/// The profit of a position from its buying and selling prices per share, less its fees; 0 until both are known.
double EstimateProfit(const ETFTLHEAD& head);
}  // namespace tt::trading::fundarbitrage
