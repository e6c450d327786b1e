#pragma once

// The plug-in's own state, which outlives its view: the accounts, the group of all of them, the trade store and the
// thread that reads the accounts' answers. It starts as the user's document opens, whatever desk is shown, so that a
// batch cut short by the end of the program (a chase between its cancels and its new orders) is finished at the start;
// it stops when the documents close.
// The three stores open on the answer thread before its first pass, so that their commits never hold the window:
// until the window thread has taken them in the batch list, the groups and the presets are empty, and no batch is
// sent. A stop before that leaves the opening to the thread, which closes them again, and has it joined behind the
// window.

#include "frameworkapi/ui/Wnd.h"
#include "trading/accounts/groupaccounts/Groups.h"
#include "trading/accounts/groupaccounts/Presets.h"
#include "trading/accounts/groupaccounts/TradeAccount.h"
#include "trading/accounts/groupaccounts/TradeStore.h"
#include "trading/core/api/UserInfoMgr.h"

#include <future>
#include <memory>
#include <thread>

namespace tt::trading::groupaccounts {

class CGroupAccountsDesk;

/// The group of every known account: "全部".
class TT_API CAllAccounts : public CAccount {
public:
    explicit CAllAccounts(const CGroupAccountsDesk& desk) : m_desk(desk) {}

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

private:
    const CGroupAccountsDesk& m_desk;
};

/// Told when a batch is sent, or a group or preset edited, before the stores are ready.
inline constexpr std::string_view kStoresOpening = "多账户交易的记录正在打开，请稍候再试！";

class TT_API CGroupAccountsDesk {
public:
    /// Over the registry of the batches, which it fills from the store and tells of the accounts' answers; it lists its
    /// accounts among the registry's (`CTaskManager::Accounts`), where the batches' orders find them.
    explicit CGroupAccountsDesk(CTaskManager& tasks) : m_tasks(tasks), m_host(*this), m_all(*this) {}

    /// Once: the managers' window, the accounts and the answer thread, which opens the stores and reads their batches,
    /// groups and presets first. False, and nothing started, when the answer thread could not be.
    bool Start();
    /// Joins the thread and closes the stores after their last writes, behind the window thread; a thread still
    /// opening them is joined behind it too.
    void Stop();
    bool Started() const { return m_started; }

    /// Takes the home page's logged-in stock, credit and futures accounts again.
    void BindAccounts();
    void OnLinkEvent(WPARAM event, const ACCTLINKINFO& link);
    /// Takes up the logins and logouts of the home page's list since the last look. The home page tells the view,
    /// which may not exist: the desk looks itself, every second.
    void FollowLogins();

    CAllAccounts& All() { return m_all; }
    /// The user's account groups.
    CAccountGroupManager& Groups() { return *m_groups; }
    /// The user's preset batches ("批单组合").
    CPresetBatches& Presets() { return *m_presets; }
    /// On the window thread: whether the stores are open and their batches, groups and presets read. Before, groups
    /// and presets are not to be edited, since nothing could keep the change.
    bool StoresReady() const { return m_storesReady; }
    std::vector<CTradeAccount*> Accounts() const;
    /// The account of a home page record, or null.
    CTradeAccount* FindAccount(const ACCTINFO& account) const;
    /// The trade store taken in at the last start, or one not open; a stop lets it go.
    CGroupAccountsTradeDataBase& Store() { return *m_store; }
    /// The account or group that a query list chose last: the next list to be shown takes it.
    CAccount*& QueryChoice() { return m_queryChoice; }

    /// Told on the window thread whenever the batches changed.
    std::function<void()> onBatchesChanged;
    /// Told on the window thread once the stores are ready.
    std::function<void()> onStoresReady;

private:
    class Host : public CWnd {
    public:
        explicit Host(CGroupAccountsDesk& desk) : m_desk(desk) {}
        void OnTimer(UINT id) override;

    private:
        CGroupAccountsDesk& m_desk;
    };

    struct Opening;
    /// On the answer thread: opens the three stores and reads them, and hands them to the window thread. False, and
    /// nothing handed over, once the start was stopped.
    bool OpenStores(const std::shared_ptr<Opening>& opening, int start, std::stop_token stop);
    /// On the window thread: the stores that the answer thread opened become the desk's.
    void TakeInStores(Opening& opening);
    /// On the answer thread: until the window thread has taken the stores in; false when stopped first.
    static bool WaitUntilTakenIn(Opening& opening, std::stop_token stop);
    void ReadAnswers(std::stop_token stop);
    /// The account of a stored group member; one that has not logged in yet is made, with its stored type.
    CAccount* ResolveMember(const StoredMember& member);

    CTaskManager& m_tasks;
    Host m_host;
    CUserInfoMgr m_users;
    std::unique_ptr<CGroupAccountsTradeDataBase> m_store = std::make_unique<CGroupAccountsTradeDataBase>();
    CAllAccounts m_all;
    /// Replaced, on the window thread, by those that the answer thread opened.
    std::unique_ptr<CAccountGroupManager> m_groups = std::make_unique<CAccountGroupManager>();
    std::unique_ptr<CPresetBatches> m_presets = std::make_unique<CPresetBatches>();
    bool m_storesReady = false;
    /// Counts the starts: stores opened for a start that has since stopped are not taken in.
    int m_start = 0;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<CTradeAccount>> m_accounts;
    /// What the answer thread of this start opens, until the window thread takes it in.
    std::shared_ptr<Opening> m_opening;
    /// The end of the last opening that a stop left to its thread.
    std::shared_future<void> m_openingLeft;
    std::jthread m_answers;
    std::atomic<bool> m_changed = false;
    bool m_started = false;
    CAccount* m_queryChoice = nullptr;
    /// The home page's logged-in links of the traded types, as `FollowLogins` saw them last.
    std::vector<ACCTLINKINFO> m_followedLinks;
};

}  // namespace tt::trading::groupaccounts
