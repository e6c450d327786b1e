// The registry of the groups and its refresh worker.

#include "base/Clock.h"
#include "base/Log.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Guid.h"
#include "frameworkapi/ui/WinThread.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/PassWait.h"
#include "trading/core/api/RecordSecurity.h"
#include "trading/core/fundgroups/Refresh.h"
#include "trading/core/fundgroups/api/FundGroups.h"

#include <map>
#include <mutex>

namespace tt::trading::fundgroups {
namespace {

constexpr std::uint32_t kHiddenPeriod = 20000;

/// The link of the first stock account that the home page has logged in now; -1 while none is. Read anew each time:
/// an account that the library heard of may have logged out since, and the groups' users do not pass on the logins.
int FirstStockLink()
{
    for (const ACCTINFO& account : GetStartPageAccounts())
        if (account.nAcctType == ACCT_TYPE_STOCK && account.nLoginState == LOGIN_STATE_LOGGED_IN)
            return account.nLinkId;
    return -1;
}

bool IsLoggedInStockLink(int link)
{
    return std::ranges::any_of(GetStartPageAccounts(), [link](const ACCTINFO& account) {
        return account.nAcctType == ACCT_TYPE_STOCK && account.nLoginState == LOGIN_STATE_LOGGED_IN &&
               account.nLinkId == link;
    });
}

struFundGroups RecordOf(const VQStockCode_Packet& code)
{
    struFundGroups record;
    CopySecurity(record, code);
    return record;
}

}  // namespace

int CETF_AllGroup::GetETFDetail(int groupType)
{
    if (groupType != ETF_GROUP_ALL)
        return -1;
    const int link = FirstStockLink();
    const auto etfs = link < 0 ? std::vector<VQStockCode_Packet>() : GetLinkEtfList(link);
    if (etfs.empty())
        return -1;
    std::vector<struFundGroups> records;
    for (const VQStockCode_Packet& etf : etfs)
        records.push_back(RecordOf(etf));
    AddETF(records);
    m_link = link;
    return 0;
}

bool CETF_AllGroup::IsCurrent() const
{
    return !m_records.empty() && IsLoggedInStockLink(m_link);
}

struct CFundGroupsMgr::State {
    mutable std::mutex mutex;  ///< the groups and their records
    std::map<ETF_GROUP_TYPE, std::unique_ptr<IFundGroups>> groups;
    int users = 0;
    std::atomic<ETF_GROUP_TYPE> current{ETF_GROUP_ALL};
    std::atomic<std::uint32_t> period{kHiddenPeriod};

    PassWait pause;
    std::jthread worker;

    GUID subscriber = UuidCreate();
    std::vector<SecurityKey> subscribed;
    std::uint32_t served = 0;
    bool allGroupAsked = false;  ///< a load of all ETFs is posted to the window thread
    /// Gone with the manager: what its worker posted to the window thread is dropped after it.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
};

CFundGroupsMgr* CFundGroupsMgr::GetInstance()
{
    static CFundGroupsMgr instance;
    return &instance;
}

void CFundGroupsMgr::ReleaseInstance()
{
    CFundGroupsMgr* manager = GetInstance();
    manager->StopWorker();
    std::scoped_lock lock(manager->m_state->mutex);
    manager->m_state->groups.clear();
    manager->m_state->users = 0;
}

CFundGroupsMgr::CFundGroupsMgr() : m_state(std::make_unique<State>()) {}

CFundGroupsMgr::~CFundGroupsMgr()
{
    StopWorker();
}

bool CFundGroupsMgr::Initialize()
{
    {
        std::scoped_lock lock(m_state->mutex);
        if (m_state->users++ > 0)
            return true;
        m_state->groups[ETF_GROUP_ALL] = std::make_unique<CETF_AllGroup>();
        m_state->groups[ETF_GROUP_FIRST] = std::make_unique<CETF_FirOptionGroup>();
        m_state->groups[ETF_GROUP_SECOND] = std::make_unique<CETF_SecOptionGroup>();
        for (auto& [type, group] : m_state->groups) {
            group->Init();
            if (type != ETF_GROUP_ALL)
                group->GetETFDetail(type);
        }
    }
    LoadAllGroup();
    StartWorker();
    return true;
}

bool CFundGroupsMgr::UnInitialize()
{
    {
        std::scoped_lock lock(m_state->mutex);
        if (m_state->users == 0 || --m_state->users > 0)
            return true;
    }
    // The worker may be inside a pass: it is joined before the groups that it reads go.
    StopWorker();
    std::scoped_lock lock(m_state->mutex);
    if (m_state->users == 0)
        m_state->groups.clear();
    return true;
}

int CFundGroupsMgr::Users() const
{
    std::scoped_lock lock(m_state->mutex);
    return m_state->users;
}

void CFundGroupsMgr::RegObjectWnd(HWND window)
{
    if (window)
        RegObserver(window);
}

std::vector<struFundGroups> CFundGroupsMgr::GetFundGroupsData(ETF_GROUP_TYPE type) const
{
    std::scoped_lock lock(m_state->mutex);
    const auto group = m_state->groups.find(type);
    return group == m_state->groups.end() ? std::vector<struFundGroups>() : group->second->GetETFData();
}

int CFundGroupsMgr::AddETFDataToGroup(ETF_GROUP_TYPE type, std::span<const struFundGroups> records)
{
    return ChangeGroup(type, records, &IFundGroups::AddETF, FUNDGROUP_DATA_CHANGED);
}

int CFundGroupsMgr::DelDataFromGroup(ETF_GROUP_TYPE type, std::span<const struFundGroups> records)
{
    return ChangeGroup(type, records, &IFundGroups::DeleteETF, FUNDGROUP_DATA_REMOVED);
}

int CFundGroupsMgr::ChangeGroup(ETF_GROUP_TYPE type, std::span<const struFundGroups> records,
                                int (IFundGroups::*change)(std::span<const struFundGroups>), WPARAM notice)
{
    if (records.empty())
        return -1;
    int changed = 0;
    {
        std::scoped_lock lock(m_state->mutex);
        const auto group = m_state->groups.find(type);
        changed = group == m_state->groups.end() ? 0 : (*group->second.*change)(records);
    }
    if (changed > 0)
        NotifyObservers(notice, 0);
    return changed;
}

void CFundGroupsMgr::SetCurETFType(ETF_GROUP_TYPE type)
{
    m_state->current = type;
}

ETF_GROUP_TYPE CFundGroupsMgr::GetCurETFType() const
{
    return m_state->current;
}

void CFundGroupsMgr::SetThreadWaitTime(std::uint32_t milliseconds)
{
    if (milliseconds == 0)
        return;
    m_state->period = milliseconds;
    m_state->pause.Wake();
}

std::uint32_t CFundGroupsMgr::GetThreadWaitTime() const
{
    return m_state->period;
}

int CFundGroupsMgr::ReUpLoadStock()
{
    std::vector<SecurityKey> codes;
    {
        std::scoped_lock lock(m_state->mutex);
        codes = m_state->subscribed;
    }
    if (codes.empty())
        return 0;
    m_state->served = quotes::SubscribeQuotes(codes, m_state->subscriber, 0);
    return m_state->served != 0 ? 1 : 0;
}

CETF_AllGroup* CFundGroupsMgr::AllGroup() const
{
    const auto group = m_state->groups.find(ETF_GROUP_ALL);
    return group == m_state->groups.end() ? nullptr : dynamic_cast<CETF_AllGroup*>(group->second.get());
}

void CFundGroupsMgr::LoadAllGroup()
{
    std::vector<SecurityKey> codes;
    {
        std::scoped_lock lock(m_state->mutex);
        m_state->allGroupAsked = false;
        const CETF_AllGroup* all = AllGroup();
        if (!all || all->IsCurrent())
            return;
    }
    // Asked outside the lock: "FundBaskets" answers on this thread and may take a while. Until another account's
    // ETFs are had, the group keeps those of the one that logged out.
    CETF_AllGroup loaded;
    loaded.Init();
    if (loaded.GetETFDetail(ETF_GROUP_ALL) < 0)
        return;
    for (const struFundGroups& record : loaded.GetETFData())
        if (record.code.view() != "XCASH")
            codes.push_back({record.market.str(), record.code.str()});
    {
        std::scoped_lock lock(m_state->mutex);
        CETF_AllGroup* all = AllGroup();
        if (!all)
            return;
        *all = loaded;
        m_state->subscribed = codes;
    }
    m_state->served = quotes::SubscribeQuotes(codes, m_state->subscriber, 0);
    NotifyObservers(FUNDGROUP_DATA_CHANGED, 0);
}

void CFundGroupsMgr::RefreshThread()
{
    const ETF_GROUP_TYPE current = m_state->current;
    bool askAll = false;
    {
        std::scoped_lock lock(m_state->mutex);
        const auto group = m_state->groups.find(current);
        if (group == m_state->groups.end())
            return;
        auto& records = group->second->Records();
        if (const CETF_AllGroup* all = current == ETF_GROUP_ALL ? AllGroup() : nullptr; all && !all->IsCurrent())
            askAll = !std::exchange(m_state->allGroupAsked, true);
        for (struFundGroups& record : records) {
            if (quotes::IsClearing(0))
                continue;
            if (const auto level2 = quotes::GetLevel2Record(record.code.view(), record.market.view()))
                ApplyLevel2(record, *level2);
        }
    }
    // Windows and the account lists belong to the window thread; neither is waited for here. A manager of a desk's
    // own can go before the window thread comes to what was posted.
    const std::weak_ptr<const bool> alive = m_state->alive;
    if (askAll)
        PostToUiThread([this, alive] {
            if (!alive.expired())
                LoadAllGroup();
        });
    PostToUiThread([this, alive] {
        if (!alive.expired())
            NotifyObservers(FUNDGROUP_DATA_CHANGED, 0);
    });
}

void CFundGroupsMgr::StartWorker()
{
    if (m_state->worker.joinable())
        return;
    m_state->worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void CFundGroupsMgr::StopWorker()
{
    if (!m_state->worker.joinable())
        return;
    m_state->pause.Wake();
    StopAndJoin(m_state->worker);
    m_state->worker = {};
}

void CFundGroupsMgr::Run(std::stop_token stop)
{
    // The period is read anew for each wait: it can be changed while the worker runs.
    while (!m_state->pause.Wait(stop, std::chrono::milliseconds(m_state->period.load())))
        RefreshThread();
}

}  // namespace tt::trading::fundgroups
