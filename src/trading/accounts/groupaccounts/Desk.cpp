#include "trading/accounts/groupaccounts/Desk.h"

#include "base/Clock.h"
#include "base/WriteBehind.h"
#include "trading/accounts/groupaccounts/QueryLists.h"
#include "trading/core/api/AccountLogin.h"

#include <algorithm>
#include <condition_variable>
#include <future>
#include <system_error>

namespace tt::trading::groupaccounts {
namespace {

constexpr int kTradedTypes = ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT | ACCT_TYPE_FUTURES;
/// How often the accounts are asked for their orders and deals.
constexpr auto kAnswerInterval = std::chrono::milliseconds(1000);
/// How often the desk looks at the home page's logins.
constexpr UINT kLoginTimer = 1;
constexpr int kLoginInterval = 1000;

/// The home page's logged-in links of the traded types, in its order.
std::vector<ACCTLINKINFO> LoggedInLinks()
{
    std::vector<ACCTLINKINFO> links;
    for (const ACCTINFO& account : GetStartPageAccounts())
        if (account.nLoginState == LOGIN_STATE_LOGGED_IN && (account.nAcctType & kTradedTypes) != 0)
            links.push_back({account.nLinkId, account.nAcctType});
    return links;
}

bool SameLink(const ACCTLINKINFO& one, const ACCTLINKINFO& other)
{
    return one.nLinkId == other.nLinkId && one.nAcctType == other.nAcctType;
}

bool ListsLink(const std::vector<ACCTLINKINFO>& links, const ACCTLINKINFO& link)
{
    return std::ranges::any_of(links, [&](const ACCTLINKINFO& listed) { return SameLink(listed, link); });
}

}  // namespace

std::vector<CAccount*> CAllAccounts::Members() const
{
    std::vector<CAccount*> members;
    for (CTradeAccount* account : m_desk.Accounts())
        members.push_back(account);
    return members;
}

std::optional<FundRow> CAllAccounts::GetFundRow(char currency) const
{
    return SumFunds(Members(), currency);
}

void CGroupAccountsDesk::Host::OnTimer(UINT id)
{
    if (id == kLoginTimer)
        m_desk.FollowLogins();
}

/// What one start's answer thread opens, and the window thread takes in. Until then the thread touches nothing of the
/// desk but under the lock, and only while the start was not stopped: a stop leaves the stores to the thread, which
/// closes them again as it ends, and the desk may be gone by then.
struct CGroupAccountsDesk::Opening {
    Opening(Path tradeFile, std::shared_future<void> after) : tradeFile(std::move(tradeFile)), after(std::move(after))
    {
    }

    const Path tradeFile;
    /// The end of the opening that the last stop left behind, if any: its stores are closed first.
    const std::shared_future<void> after;
    std::mutex mutex;
    std::condition_variable_any taken;
    bool takenIn = false;  ///< under the lock
    bool stopped = false;  ///< under the lock
    int date = 0;
    std::unique_ptr<CGroupAccountsTradeDataBase> trades = std::make_unique<CGroupAccountsTradeDataBase>();
    std::vector<std::shared_ptr<CTask>> batches;
    std::unique_ptr<CAccountGroupManager> groups = std::make_unique<CAccountGroupManager>();
    std::unique_ptr<CPresetBatches> presets = std::make_unique<CPresetBatches>();
};

bool CGroupAccountsDesk::Start()
{
    if (std::exchange(m_started, true))
        return true;
    m_host.CreateMessageWindow();
    m_users.Init(&m_host, kTradedTypes);
    CTaskManager& tasks = m_tasks;
    tasks.SetStoreOpening(true);
    // Lists are told on the window thread, once for any number of changes in between.
    tasks.SetListener([this] {
        if (!m_changed.exchange(true))
            m_host.Post([this] {
                m_changed = false;
                if (onBatchesChanged)
                    onBatchesChanged();
            });
    });
    BindAccounts();
    m_followedLinks = LoggedInLinks();
    m_host.SetTimer(kLoginTimer, kLoginInterval);
    m_opening = std::make_shared<Opening>(CGroupAccountsTradeDataBase::DefaultFile(), m_openingLeft);
    try {
        m_answers = std::jthread([this, opening = m_opening, start = ++m_start](std::stop_token stop) {
            if (OpenStores(opening, start, stop) && WaitUntilTakenIn(*opening, stop))
                ReadAnswers(stop);
        });
    } catch (const std::system_error&) {
        // Without the answer thread no batch would ever learn of its orders: nothing is left half started.
        Stop();
        return false;
    }
    return true;
}

void CGroupAccountsDesk::Stop()
{
    if (!std::exchange(m_started, false))
        return;
    m_answers.request_stop();
    if (m_storesReady) {
        // Past its opening: it reads answers, and stops between two accounts.
        if (m_answers.joinable())
            m_answers.join();
    } else if (m_answers.joinable()) {
        {
            std::scoped_lock guard(m_opening->mutex);
            m_opening->stopped = true;
        }
        m_opening->taken.notify_all();
        // It may be opening the stores yet, which syncs: it closes them again itself, and is joined behind the window,
        // as an errand of the writer, which the quit waits for. The next start opens them once it has ended.
        auto ended = std::make_shared<std::promise<void>>();
        m_openingLeft = ended->get_future().share();
        const Path folder = m_opening->tradeFile.parent_path();
        WriteBehind::Shared().RunErrand(folder, [answers = std::make_shared<std::jthread>(std::move(m_answers)),
                                                 opening = std::move(m_opening), ended]() mutable {
            answers->join();
            opening.reset();
            ended->set_value();
        });
    }
    m_opening.reset();
    CTaskManager& tasks = m_tasks;
    tasks.SetListener({});
    tasks.SetStore(nullptr);
    tasks.SetStoreOpening(false);
    CGroupAccountsTradeDataBase::CloseBehind(std::exchange(m_store, std::make_unique<CGroupAccountsTradeDataBase>()));
    tasks.Clear();
    m_groups->Close();
    m_presets->Close();
    m_storesReady = false;
    {
        std::scoped_lock guard(m_mutex);
        // The directory that orders find their account in by broker and id holds these no more.
        for (const auto& account : m_accounts)
            m_tasks.Accounts().Remove(account.get());
        m_accounts.clear();
    }
    // The next user's accounts may come to lie where these lay: a query list must not take one of them for the
    // choice of the last.
    m_queryChoice = nullptr;
    m_followedLinks.clear();
    m_host.DestroyWindow();
}

void CGroupAccountsDesk::BindAccounts()
{
    m_users.InitUserInfo();
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT, ACCT_TYPE_FUTURES})
        for (const ACCTINFO& info : m_users.GetAcctInfoByType(type)) {
            auto queries = m_users.GetDataMgr(type, info.nLinkId);
            auto orders = m_users.GetTradeMgr(type, info.nLinkId);
            std::scoped_lock guard(m_mutex);
            // An account known from before keeps its object, so that its batches still find it.
            const auto known = std::ranges::find_if(m_accounts, [&](const auto& account) {
                return account->GetBrokerID() == info.nBrokerId && account->GetAccountID() == info.szAcctNo.view() &&
                       account->GetAccountType() == info.nAcctType;
            });
            if (known != m_accounts.end()) {
                (*known)->BindAccount(info, std::move(queries), std::move(orders));
                continue;
            }
            auto made = MakeTradeAccount(m_tasks.Quotes(), info, std::move(queries), std::move(orders));
            if (!made)
                continue;
            m_accounts.push_back(std::move(made));
            // Where the orders that know it by broker and id only find it.
            m_tasks.Accounts().Add(m_accounts.back().get());
        }
}

CAccount* CGroupAccountsDesk::ResolveMember(const StoredMember& member)
{

    std::scoped_lock guard(m_mutex);
    for (const auto& account : m_accounts)
        if (account->GetBrokerID() == member.brokerId && account->GetAccountID() == member.accountId &&
            account->GetAccountType() == member.accountType)
            return account.get();
    // Not logged in since the start: known by its stored record, so that saving the group keeps it.
    ACCTINFO info;
    info.nAcctType = member.accountType;
    info.nBrokerId = member.brokerId;
    info.szAcctNo = member.accountId;
    auto made = MakeTradeAccount(m_tasks.Quotes(), info, nullptr, nullptr);
    if (!made)
        return nullptr;
    m_accounts.push_back(std::move(made));
    // Where the orders that know it by broker and id only find it.
    m_tasks.Accounts().Add(m_accounts.back().get());
    return m_accounts.back().get();
}

void CGroupAccountsDesk::OnLinkEvent(WPARAM event, const ACCTLINKINFO& link)
{
    if (!(link.nAcctType & kTradedTypes))
        return;
    if (event == LINK_EVENT_LOGIN) {
        m_users.AddUserInfo(link);
        BindAccounts();
        return;
    }
    {
        std::scoped_lock guard(m_mutex);
        for (const auto& account : m_accounts)
            if (account->LinkId() == link.nLinkId && account->GetAccountType() == link.nAcctType)
                account->Unbind();
    }
    m_users.DelUserInfo(link);
}

void CGroupAccountsDesk::FollowLogins()
{
    const std::vector<ACCTLINKINFO> links = LoggedInLinks();
    const std::vector<ACCTLINKINFO> before = std::exchange(m_followedLinks, links);
    // What the view heard of already changes nothing here.
    for (const ACCTLINKINFO& link : before)
        if (!ListsLink(links, link))
            OnLinkEvent(LINK_EVENT_LOGOUT, link);
    if (std::ranges::any_of(links, [&](const ACCTLINKINFO& link) { return !ListsLink(before, link); }))
        BindAccounts();
}

std::vector<CTradeAccount*> CGroupAccountsDesk::Accounts() const
{
    std::scoped_lock guard(m_mutex);
    return Borrowed(m_accounts);
}

CTradeAccount* CGroupAccountsDesk::FindAccount(const ACCTINFO& info) const
{
    std::scoped_lock guard(m_mutex);
    for (const auto& account : m_accounts)
        if (account->GetBrokerID() == info.nBrokerId && account->GetAccountID() == info.szAcctNo.view())
            return account.get();
    return nullptr;
}

bool CGroupAccountsDesk::OpenStores(const std::shared_ptr<Opening>& shared, int start, std::stop_token stop)
{
    Opening& opening = *shared;
    // An opening that a stop left behind ends first: the closes of the stores that it opened are handed over by then,
    // and each store's opening waits for its own.
    if (opening.after.valid())
        opening.after.wait();
    opening.date = Clock::Today();
    const bool takenOver = CGroupAccountsTradeDataBase::TakeOverDailyStore(
        opening.tradeFile, CGroupAccountsTradeDataBase::DailyFile(opening.date));
    CGroupAccountsTradeDataBase& trades = *opening.trades;
    if (!stop.stop_requested() && trades.Open(opening.tradeFile)) {
        if (takenOver)
            trades.StampOrderDate(opening.date);
        opening.batches = trades.ReadBatches().value_or(std::vector<std::shared_ptr<CTask>>{});
    }
    // Each member's account is the desk's, made where it is not yet, while the start holds.
    if (!stop.stop_requested())
        opening.groups->Open(CAccountGroupDataBase::DefaultFile(), [&](const StoredMember& member) -> CAccount* {
            std::scoped_lock guard(opening.mutex);
            return opening.stopped ? nullptr : ResolveMember(member);
        });
    if (!stop.stop_requested())
        opening.presets->Open(CPresetDataBase::DefaultFile());
    std::scoped_lock guard(opening.mutex);
    if (opening.stopped)
        return false;
    // Held weakly, so that the window thread never lets go of stores that a stop left to the thread.
    m_host.Post([this, opening = std::weak_ptr(shared), start] {
        if (!m_started || start != m_start)
            return;
        if (const auto taken = opening.lock())
            TakeInStores(*taken);
    });
    return true;
}

void CGroupAccountsDesk::TakeInStores(Opening& opening)
{
    CTaskManager& tasks = m_tasks;
    m_store = std::move(opening.trades);
    if (m_store->IsOpen()) {
        tasks.SetStore(m_store.get());
        for (auto& task : opening.batches)
            tasks.AddLoadedTask(std::move(task));
        // The damaged one is kept aside: the day's batches come back from the accounts' orders of the day.
        if (m_store->FoundDamaged())
            tasks.TakeUpLostBatches(opening.date);
    }
    m_groups = std::move(opening.groups);
    m_presets = std::move(opening.presets);
    m_storesReady = true;
    tasks.SetStoreOpening(false);
    {
        std::scoped_lock guard(opening.mutex);
        opening.takenIn = true;
    }
    opening.taken.notify_all();
    m_opening.reset();
    if (onStoresReady)
        onStoresReady();
}

bool CGroupAccountsDesk::WaitUntilTakenIn(Opening& opening, std::stop_token stop)
{
    std::unique_lock guard(opening.mutex);
    return opening.taken.wait(guard, stop, [&] { return opening.takenIn || opening.stopped; }) && opening.takenIn;
}

void CGroupAccountsDesk::ReadAnswers(std::stop_token stop)
{
    std::mutex sleeping;
    std::condition_variable_any wake;
    while (!stop.stop_requested()) {
        for (CTradeAccount* account : Accounts()) {
            if (stop.stop_requested())
                return;
            account->QueryAll();
            account->ReadAnswers(m_tasks, m_store.get());
        }
        std::unique_lock guard(sleeping);
        wake.wait_for(guard, stop, kAnswerInterval, [] { return false; });
    }
}

}  // namespace tt::trading::groupaccounts
