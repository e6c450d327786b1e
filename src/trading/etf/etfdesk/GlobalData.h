#pragma once

// The one shared state of the ETF desk: the current account's ETFs, the basket of the current ETF, and the worker
// that refreshes it about once a second. The worker owns the basket; windows get copies on the window thread, and
// what they change reaches the worker as requests that it applies before its next refresh.

#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/etf/etfdesk/Basket.h"
#include "trading/tickets/common/api/TicketAccount.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace tt::trading::etfdesk {

/// What the windows of the desk hear of the global data, always on the window thread.
class COGlobalData {
public:
    virtual void OnSettingChanged() {}
    virtual void OnETFChanged(int /*index*/, const VQStockCode_Packet& /*etf*/) {}
    virtual void OnBasketLoaded() {}
    virtual void OnBasketRows(std::span<const ETFBASKETITEM> /*rows*/) {}
    virtual void OnBasketSummary(const BasketSummary& /*summary*/) {}

protected:
    ~COGlobalData() = default;
};

class CMySetMgr;

class CGlobalData {
public:
    /// Over the desk's stock accounts, and the settings whose fee rates the basket figures use.
    /// Over the stock accounts of `accounts`, the settings, and the quotes that the basket reads and subscribes.
    CGlobalData(CUserInfoMgr& accounts, CMySetMgr& settings, DeskQuotes& quotes);
    ~CGlobalData();

    /// Starts the worker unless it runs. Every view calls it when it is created or shown.
    void StartThread();
    /// Stops the worker and joins it; a later StartThread runs it again.
    void StopThread();
    bool IsRunning() const;
    /// A paused worker finishes its job and waits at the top of its loop until it is resumed or stopped.
    void Pause(bool paused);

    /// A window that hears the notices until it takes itself away (at the latest when it is destroyed).
    int RegObserver(HWND window, COGlobalData* observer);
    void UnRegObserver(HWND window);

    void RefreshAll();
    int SelectETFByCode(std::string_view code);
    int SelectETF(int index);
    int CurrentETF() const { return m_current; }
    const VQStockCode_Packet* CurrentEtfCode() const;
    void SetTradeUnits(double units);
    double TradeUnits() const { return m_rules.units; }
    /// Takes the one choice of that kind of the four indexes; the rows' own choices of that kind are dropped.
    void SetPriceChoice(ChoiceKind kind, int buyPrice, int sellPrice, int buyFloat, int sellFloat);
    void SetUseStock(bool on);
    void SetSellByAvailable(bool on);
    void SetNoBuyAtLimitDown(bool on);
    void SetNoSellAtLimitUp(bool on);
    void ChangeUseStock(bool on);
    void ChangeSellByAvailable(bool on);
    const BasketRules& Rules() const { return m_rules; }
    /// Stores the four choices and loads the basket of the current ETF.
    void LoadBasket(int buyPrice, int sellPrice, int buyFloat, int sellFloat);
    /// Subscribes the components and the ETF to quote pushes; the number of markets served.
    int UploadCodeTable();
    /// Changes a row of the basket on the worker, before its next refresh; nothing when the row has gone.
    void EditRow(std::string_view code, std::function<void(ETFBASKETITEM&)> edit);

    /// The current stock account as it is logged in now, which the orders go from (`CUserInfoMgr::Renewed`).
    const ACCTINFO* LoggedInAccount();
    /// The order manager of the account that a question was asked for, by its number, as it is logged in now; null
    /// once it has logged out (as while the question was open), told by name with `what` did not go ("篮子委托").
    std::shared_ptr<ITradeMgr> AskedAccountOrSay(CWnd& owner, std::string_view number, std::string_view what);
    /// The whole basket of one side as 1010 orders; 0 when sent, -1 when it could not be, else the declining answer.
    /// Rows that the account cannot trade now (logged out, no holder of their market) are named before the question.
    int OrderBasket(CWnd& owner, char side);
    /// A 1013 creation ('G') or redemption ('H') of the trade units.
    int CreateRedeemETF(CWnd& owner, char kind);
    /// Turns the query window to the cancellable orders, when the settings ask for it after an order.
    std::function<void()> showCancellable;

    /// Stops the worker and drops what belongs to the user: the accounts' ETFs, the basket and the requests.
    void ForgetUser();
    /// The ETFs of each fund account, which the account panel fetches.
    int SetAcctETFCodes(std::string_view account, std::vector<VQStockCode_Packet> etfs);
    int DelAcctETFCodes(std::string_view account);
    const std::vector<VQStockCode_Packet>* GetAcctETFCodes(std::string_view account) const;
    /// Makes the current stock account's list the current one; -1 without a current stock account.
    int UseCurAcctETFCodes();
    /// True for the first five fetches of an account's ETFs that failed: the log hears of no more, for as long as the
    /// desk lives, however often the account panel is made.
    bool TellFetchFailure() { return m_fetchFailures++ < 5; }
    const std::vector<VQStockCode_Packet>& GetCurETFCodes();
    int GetCurETFCount() { return static_cast<int>(GetCurETFCodes().size()); }

    /// The last refresh, as the windows saw it.
    const std::vector<ETFBASKETITEM>& Rows() const { return m_rows; }
    const BasketSummary& Summary() const { return m_summary; }
    const quotes::VQETFCreationRedemptionList& Definition() const { return m_definition; }

private:
    /// What the window thread asks of the worker.
    struct Requests {
        bool load = false, refresh = false, useStock = false, sellByAvailable = false;
        std::vector<ChoiceKind> resets;
        std::vector<std::pair<std::string, std::function<void(ETFBASKETITEM&)>>> edits;
        bool Any() const { return load || refresh || useStock || sellByAvailable || !edits.empty(); }
    };
    /// What the worker works with, copied at the top of each turn.
    struct Inputs {
        BasketRules rules;
        SecurityKey etf;
        int link = -1;
    };

    void Signal(const std::function<void(Requests&)>& request);
    /// Runs a job of the worker's on the window thread, unless the user has changed meanwhile.
    void PostToDesk(std::function<void()> job);
    void PostInputs();
    template <class Notice>
    void Notify(const Notice& notice);
    void Run(std::stop_token stop);
    void LoadDefinition(const Inputs& inputs);
    void RefreshBasket(const Inputs& inputs, std::span<const ChoiceKind> resets);
    void Publish(std::vector<ETFBASKETITEM> rows, const BasketSummary& summary);
    void LogSwitches() const;

    CUserInfoMgr& m_accounts;
    CMySetMgr& m_settings;
    DeskQuotes& m_quotes;

    // Window thread.
    BasketRules m_rules;
    int m_current = -1;
    std::vector<VQStockCode_Packet> m_etfs;
    std::map<std::string, std::vector<VQStockCode_Packet>, std::less<>> m_accountEtfs;
    std::map<HWND, COGlobalData*> m_observers;
    std::vector<ETFBASKETITEM> m_rows;
    BasketSummary m_summary;
    quotes::VQETFCreationRedemptionList m_definition;
    GUID m_subscriber;
    int m_user = 0;     ///< counts the users forgotten
    int m_batches = 0;  ///< grows by one after each basket and each creation or redemption
    int m_fetchFailures = 0;

    // Shared with the worker, under the mutex.
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    Requests m_requests;
    Inputs m_inputs;
    bool m_paused = false;

    // The worker's own.
    BasketBook m_book;
    std::jthread m_worker;
};

/// Writes a line to the system log; failures at level 3.
void LogEtf(std::string_view text, bool failure = false, std::string_view batch = {});

/// A log line of a basket's orders.
struct BasketLine {
    std::string text;
    bool failure = false;
};
/// The lines of one request of a basket's orders: each order that went, and each that the trading core left out,
/// with its reason. Orders without quantity were never meant to go. Sets `failed` when the channel took none of them.
std::vector<BasketLine> BasketOrderLines(std::span<const TRADEPARAM> request, const SendResult& result, bool buys,
                                         bool& failed);
/// Names the rows whose orders of a side the exchange or the account would refuse, before the basket's question, and
/// once the user agrees to send the rest, orders nothing of them: their log lines say why. `declined` when the user
/// keeps the basket back, or none of its rows could go.
std::vector<BasketLine> LeaveOutRefusedRows(CWnd& owner, std::vector<ETFBASKETITEM>& rows, bool buys,
                                            const ACCTINFO& account, bool& declined);

}  // namespace tt::trading::etfdesk
