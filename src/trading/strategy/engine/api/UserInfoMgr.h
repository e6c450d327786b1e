#pragma once

// The engine's own list of the credit accounts it trades with. One is current; every query and order is made for it.
// Accounts are added and removed on the window thread and read by the positions' workers: all reads are copies.

#include "info/landingpage/api/StartPage.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/strategy/engine/api/Observer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt::strategy {

/// What the account notices tell (wParam ACCTNOTIFY_WPARAM of WM_TRADE_NOTIFY).
enum AccountChange : int { ACCOUNT_ADDED = 0, ACCOUNT_REMOVED = 1 };

class CData2TradeMgr;
class StrategyMgr;

class TT_API CUserInfoMgr : public Observer {
public:
    /// Reads the accounts' rows through `hub`, and tells `strategies` of each account and of a new server address.
    CUserInfoMgr(CData2TradeMgr& hub, StrategyMgr& strategies);
    ~CUserInfoMgr() override;

    /// Reads the trade channel's user entry and the home page's broker record again: when the view is created, as
    /// the user may have logged in anew since the last.
    void ReadHomePage();
    /// Takes every logged-in credit account of the home page, and tells the strategy server of each.
    void LoadAccounts();
    /// Reads a link's account and shareholder rows and adds it; false when it has no usable shareholder entry.
    bool AddAccount(const trading::ACCTLINKINFO& link);
    void RemoveAccount(const trading::ACCTLINKINFO& link);

    std::vector<trading::ACCTINFO> GetAccounts() const;
    std::optional<trading::ACCTINFO> GetCurAcctInfo() const;
    void SetCurAcct(int index);
    /// The fund account numbers, each followed by ";"; makes the first account current.
    std::string GetAcctIdList();
    /// The current account's first entry of that account kind and market.
    std::optional<trading::tagFun_Block_Ext> GetShareholderAcct(int kind, int market) const;
    /// The channel's status of the current account's link; -1 without one.
    int GetCurLinkStatus() const;

    /// The home page's broker record with the strategy server's addresses; nothing without one.
    std::optional<startpage::BrokerRecord> GetStrategyServerAddr() const;
    /// Sets the main address, clears the backup and has the link reconnect.
    void SetStrategyServerAddr(std::string_view host, int port);
    TRADEUSERENTRY GetUserEntry() const;

private:
    CData2TradeMgr& m_hub;
    StrategyMgr& m_strategies;
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tt::strategy
