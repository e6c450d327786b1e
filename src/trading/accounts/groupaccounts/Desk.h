#pragma once

// The plug-in's own state, which outlives its view: the accounts, the group of all of them, the trade store and the
// thread that reads the accounts' answers. It starts once, at the first view, and stops when the documents close.

#include "frameworkapi/ui/Wnd.h"
#include "trading/accounts/groupaccounts/Groups.h"
#include "trading/accounts/groupaccounts/Presets.h"
#include "trading/accounts/groupaccounts/TradeAccount.h"
#include "trading/accounts/groupaccounts/TradeStore.h"
#include "trading/core/api/UserInfoMgr.h"

#include <thread>

namespace tt::trading::groupaccounts {

/// The group of every known account: "全部".
class TT_API CAllAccounts : public CAccount {
public:
    int GetAccountType() const override { return 0; }
    std::string GetAccountID() const override { return "全部"; }
    std::string GetAccountName() const override { return "全部"; }
    int GetBrokerID() const override { return 0; }
    std::string GetBrokerName() const override { return {}; }
    int GetLoginState() const override { return kLoggedIn; }
    bool IsGroup() const override { return true; }
    bool IsAllGroup() const override { return true; }
    std::vector<CAccount*> Members() const override;
    int GetAccountCount() const override { return static_cast<int>(Members().size()); }
    std::optional<FundRow> GetFundRow(char currency) const override;
    std::optional<PositionRow> FindPosition(std::string_view, std::string_view) const override { return {}; }
    bool SendOrders(std::span<COrderItem* const>) override { return false; }
    bool CancelOrder(const COrderItem&) override { return false; }
};

class TT_API CGroupAccountsDesk {
public:
    static CGroupAccountsDesk& Instance();

    /// Once: the managers' window, the store and its batches, the accounts and the answer thread. False, and
    /// nothing started, when the answer thread could not be.
    bool Start();
    /// Joins the thread and closes the store after its last write.
    void Stop();
    bool Started() const { return m_started; }

    /// Takes the home page's logged-in stock, credit and futures accounts again.
    void BindAccounts();
    void OnLinkEvent(WPARAM event, const ACCTLINKINFO& link);

    CAllAccounts& All() { return m_all; }
    /// The user's account groups.
    CAccountGroupManager& Groups() { return m_groups; }
    /// The user's preset batches ("批单组合").
    CPresetBatches& Presets() { return m_presets; }
    std::vector<CTradeAccount*> Accounts() const;
    /// The account of a home page record, or null.
    CTradeAccount* FindAccount(const ACCTINFO& account) const;
    CGroupAccountsTradeDataBase& Store() { return m_store; }

    /// Told on the window thread whenever the batches changed.
    std::function<void()> onBatchesChanged;

private:
    class Host : public CWnd {
    public:
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    };

    void ReadAnswers(std::stop_token stop);
    /// The account of a stored group member; one that has not logged in yet is made, with its stored type.
    CAccount* ResolveMember(const StoredMember& member);

    Host m_host;
    CUserInfoMgr m_users;
    CGroupAccountsTradeDataBase m_store;
    CAllAccounts m_all;
    CAccountGroupManager m_groups;
    CPresetBatches m_presets;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<CTradeAccount>> m_accounts;
    std::jthread m_answers;
    std::atomic<bool> m_changed = false;
    bool m_started = false;
};

}  // namespace tt::trading::groupaccounts
