#pragma once

// The engine's credit accounts, which the trading core's registry keeps with a query and an order manager each, as
// it does for every desk. One is current, which the windows ask and order for; a position asks and orders on its own
// account, whichever is current. Accounts are added
// and removed on the window thread and read by the positions' workers: all reads are copies.

#include "info/landingpage/api/StartPage.h"
#include "trading/core/api/UserInfoMgr.h"
#include "trading/strategy/engine/api/PostingObserver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt::strategy {

/// What the account notices tell (wParam ACCTNOTIFY_WPARAM of WM_TRADE_NOTIFY).
enum AccountChange : int { ACCOUNT_ADDED = 0, ACCOUNT_REMOVED = 1 };

class StrategyMgr;

class TT_API StrategyAccounts : public PostingObserver {
public:
    /// Tells `strategies` of each account and of a new server address.
    explicit StrategyAccounts(StrategyMgr& strategies);
    ~StrategyAccounts() override;

    /// Reads the trade channel's user entry and the home page's broker record again: when the view is created, as
    /// the user may have logged in anew since the last.
    void ReadHomePage();
    /// Takes every logged-in credit account of the home page, with its managers under `owner` (a window of their
    /// own when null), and tells the strategy server of each. What an earlier owner had taken is dropped.
    void LoadAccounts(CWnd* owner);
    /// Lets go of every account and its managers as the view that took them ends: the next view lists none of them
    /// before it takes the home page's accounts anew, which may have logged out and in meanwhile, or be another
    /// user's.
    void Release();
    /// Adds the credit account of a link with its managers; false when it has none with a usable shareholder entry.
    bool AddAccount(const trading::ACCTLINKINFO& link);
    void RemoveAccount(const trading::ACCTLINKINFO& link);

    /// The current account as it is logged in now, which every order of the engine goes from: one that logged out
    /// and in again while the engine heard nothing is taken up on its new link, with its managers, for the workers
    /// too (`trading::CUserInfoMgr::Renewed`). Nothing without a current account. For the window thread.
    std::optional<trading::ACCTINFO> RenewedCurrent();
    /// The same for the account that a question was opened for, whichever is current now: as logged in now, else the
    /// copy given, whose link has gone, so that the check before its orders names it. For the window thread.
    trading::ACCTINFO Renewed(const trading::ACCTINFO& account);

    std::vector<trading::ACCTINFO> GetAccounts() const;
    std::optional<trading::ACCTINFO> GetCurAcctInfo() const;
    void SetCurAcct(int index);
    /// The fund account numbers, each followed by ";"; makes the first account current.
    std::string GetAcctIdList();
    /// The current account's first entry of that account kind and market.
    std::optional<trading::tagFun_Block_Ext> GetShareholderAcct(int kind, int market) const;
    /// The channel's status of the current account's link; -1 without one.
    int GetCurLinkStatus() const;

    /// The current account's query and order managers; null without one. Any thread may ask.
    std::shared_ptr<trading::IDataMgr> CurQueries() const;
    std::shared_ptr<trading::ITradeMgr> CurOrders() const;
    /// The order manager of a fund account that the registry holds, current or not; null once it has logged out. For
    /// the window thread.
    std::shared_ptr<trading::ITradeMgr> OrdersOf(std::string_view account) const;
    /// The query manager of a listed fund account, current or not, and the channel's status of its link; null and -1
    /// once it has logged out. Any thread may ask.
    std::shared_ptr<trading::IDataMgr> QueriesOf(std::string_view account) const;
    int LinkStatusOf(std::string_view account) const;
    /// Asks a query of the current account; false when nothing was sent (no account, or its answer is awaited).
    bool Ask(unsigned fun, int sub = 0, HWND replyTo = 0) const;
    /// The current account's latest rows of a query; none without an account or before its answer.
    template <class Row>
    std::vector<Row> Rows() const
    {
        const auto queries = CurQueries();
        return queries ? queries->Rows<Row>() : std::vector<Row>{};
    }
    /// The registry of the accounts, for the windows that observe their queries and for the cancel service.
    trading::CUserInfoMgr& Registry() { return m_registry; }
    const trading::CUserInfoMgr& Registry() const { return m_registry; }

    /// Asks, in a request of its own numbered `number`, how much of a security the current account can lend and
    /// sell; the channel answers `replyTo` with WM_TRADE_DATA_RESPONSE, lParam (1051 << 16) + number. False when the
    /// account cannot ask it or the channel did not take it. Several such requests can be under way at once, which
    /// the account's query manager, one request of a query at a time, does not do.
    bool AskLendable(std::string_view code, std::string_view market, int price, int number, HWND replyTo) const;
    /// The answer to that request; nothing when the broker refused it or sent no row.
    static std::optional<std::int64_t> ReadLendable(int link, int number);

    /// The home page's broker record with the strategy server's addresses; nothing without one.
    std::optional<startpage::BrokerRecord> GetStrategyServerAddr() const;
    /// Sets the main address, clears the backup and has the link reconnect.
    void SetStrategyServerAddr(std::string_view host, int port);
    TRADEUSERENTRY GetUserEntry() const;

private:
    /// Drops every account and its managers; new ones go under `owner`.
    void Forget(CWnd* owner);
    /// The copy of a listed account of that fund account number; any thread may ask.
    std::optional<trading::ACCTINFO> Listed(std::string_view account) const;

    StrategyMgr& m_strategies;
    trading::CUserInfoMgr m_registry;
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tt::strategy
