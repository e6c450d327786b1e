#include "trading/accounts/groupaccounts/Desk.h"

#include "base/Clock.h"
#include "trading/accounts/groupaccounts/QueryLists.h"
#include "trading/core/api/AccountLogin.h"

#include <algorithm>
#include <condition_variable>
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
    ++m_start;
    try {
        m_answers = std::jthread([this](std::stop_token stop) {
            OpenStores();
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
    if (m_answers.joinable())
        m_answers.join();
    CTaskManager& tasks = m_tasks;
    tasks.SetListener({});
    tasks.SetStore(nullptr);
    tasks.SetStoreOpening(false);
    m_store.Close();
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

void CGroupAccountsDesk::OpenStores()
{
    CTaskManager& tasks = m_tasks;
    const Path storeFile = CGroupAccountsTradeDataBase::DefaultFile();
    const int today = Clock::Today();
    const bool takenOver =
        CGroupAccountsTradeDataBase::TakeOverDailyStore(storeFile, CGroupAccountsTradeDataBase::DailyFile(today));
    if (m_store.Open(storeFile)) {
        if (takenOver)
            m_store.StampOrderDate(today);
        tasks.SetStore(&m_store);
        m_store.LoadBatches(tasks);
        // The damaged one is kept aside: the day's batches come back from the accounts' orders of the day.
        if (m_store.FoundDamaged())
            tasks.TakeUpLostBatches(today);
    }
    // Opened apart from those the window reads, and taken in there: the window never waits for these files.
    struct Opened {
        std::unique_ptr<CAccountGroupManager> groups = std::make_unique<CAccountGroupManager>();
        std::unique_ptr<CPresetBatches> presets = std::make_unique<CPresetBatches>();
    };
    auto opened = std::make_shared<Opened>();
    opened->groups->Open(CAccountGroupDataBase::DefaultFile(),
                         [this](const StoredMember& member) { return ResolveMember(member); });
    opened->presets->Open(CPresetDataBase::DefaultFile());
    m_host.Post([this, opened, start = m_start] {
        if (!m_started || start != m_start)
            return;
        m_groups = std::move(opened->groups);
        m_presets = std::move(opened->presets);
        m_storesReady = true;
        m_tasks.SetStoreOpening(false);
        if (onStoresReady)
            onStoresReady();
    });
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
            account->ReadAnswers(m_tasks, &m_store);
        }
        std::unique_lock guard(sleeping);
        wake.wait_for(guard, stop, kAnswerInterval, [] { return false; });
    }
}

}  // namespace tt::trading::groupaccounts
