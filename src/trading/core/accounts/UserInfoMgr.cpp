/*
 * Keeps one account list per account type and, for each account it adds, a query manager and an
 * order manager under the key of type and link. Logins and link events arrive at AddUserInfo,
 * which fills the list, creates the managers and then notifies the observers; DelUserInfo takes
 * the same things away and notifies last. Renewed moves a listed account to a fresh link when its
 * old one is no longer usable. The manager map is changed under a mutex, and Find copies the
 * shared pointers under it, so a caller can go on using a manager that has just been removed.
 */
#include "trading/core/api/UserInfoMgr.h"

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/api/AccountKinds.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/LegChecks.h"

namespace tt::trading {
namespace {

constexpr std::size_t kMostLinkRows = 16;

template <class Row>
std::vector<Row> Limited(std::vector<Row> rows)
{
    // Only ever shortens: 20 rows become the first 16, while 3 rows stay 3.
    rows.resize(std::min(rows.size(), kMostLinkRows));
    return rows;
}

}  // namespace

CUserInfoMgr::CUserInfoMgr()
{
    // The lists are made once and only emptied later, so GetUserInfoByType returns null just for a
    // type without a row in the table.
    for (const AccountKind& kind : AccountKinds())
        m_userInfos[kind.type] = std::make_shared<IUserInfo>(kind.type);
}

CUserInfoMgr::~CUserInfoMgr()
{
    RemoveAll();
}

void CUserInfoMgr::Init(CWnd* owner, int typeMask)
{
    // The existing managers were created with the previous owner, so they go before it is
    // replaced. The lists stay empty until InitUserInfo or a login fills them.
    RemoveAll();
    m_owner = owner;
    m_typeMask = typeMask;
}

void CUserInfoMgr::InitUserInfo()
{
    for (const ACCTINFO& account : GetStartPageAccounts()) {
        // Account types act as bits here: an account is taken when its type shares a bit with the
        // mask.
        if (account.nLoginState == LOGIN_STATE_LOGGED_IN && (account.nAcctType & m_typeMask) != 0)
            AddUserInfo({account.nLinkId, account.nAcctType});
    }
}

void CUserInfoMgr::AddUserInfo(const ACCTLINKINFO& link)
{
    IUserInfo* list = GetUserInfoByType(link.nAcctType);
    // A link already listed is passed over, so one reported both by Login and by a link event gets
    // one record, one pair of managers and one notice.
    if (!list || list->GetAcctInfoByLink(link.nLinkId) ||
        !list->AddUserInfo(link, GetFun1002Data(link.nLinkId), GetGDCXExtData(link.nLinkId)))
        return;
    // The account just added is the last in the list. Its managers exist before the notice goes
    // out, so an observer can ask for them while handling it.
    CreateDataAndTradeMgr(list->GetAcctInfo().back());
    list->NotifyClient({link.nLinkId, link.nAcctType, ACCTNOTIFY_ADD});
}

void CUserInfoMgr::DelUserInfo(const ACCTLINKINFO& link)
{
    // The notices come last: an observer that loses its last account may close, and end this registry.
    std::vector<std::shared_ptr<IUserInfo>> changed;
    // Every list is searched, whatever type the caller names, and the managers are removed under
    // the type of the list that held the link.
    for (const auto& [type, list] : m_userInfos) {
        // The account number is saved for GoneAccountOf before the deletion makes `gone` invalid.
        if (const ACCTINFO* gone = list->GetAcctInfoByLink(link.nLinkId))
            m_goneAccounts[link.nLinkId] = gone->szAcctNo.str();
        if (list->DelUserInfo(link)) {
            RemoveDataAndTradeMgr(type, link.nLinkId);
            changed.push_back(list);
        }
    }
    // From here on only locals and the parameter are used, and `changed` shares ownership of the
    // lists, so the loop can finish even if this registry ends during a notice.
    for (const auto& list : changed)
        list->NotifyClient({link.nLinkId, link.nAcctType, ACCTNOTIFY_DEL});
}

void CUserInfoMgr::OnLinkEvent(WPARAM event, LPARAM link)
{
    // Logout and removal are handled alike and without regard to the mask; only a login has to
    // match it.
    if (event != LINK_EVENT_LOGIN)
        DelUserInfo(EventLink(link));
    else if ((EventLink(link).nAcctType & m_typeMask) != 0)
        AddUserInfo(EventLink(link));
}

bool CUserInfoMgr::Login(int type)
{
    const IUserInfo* list = GetUserInfoByType(type);
    const int link = list ? list->Login() : -1;
    if (link < 0)
        return false;
    // Unlike a link event, a login started here is not tested against m_typeMask.
    AddUserInfo({link, type});
    return true;
}

void CUserInfoMgr::CreateDataAndTradeMgr(const ACCTINFO& account)
{
    const Managers managers{IDataMgr::Init(m_owner, account), ITradeMgr::Init(m_owner, account)};
    // Remembered observers are registered before the managers enter the map, so a manager found
    // there already has them.
    for (const auto& [query, window] : m_queryObservers)
        managers.queries->RegObserver(query.function, query.sub, window);
    const std::scoped_lock lock(m_managersMutex);
    m_managers[{int{account.nAcctType}, int{account.nLinkId}}] = managers;
}

void CUserInfoMgr::RemoveDataAndTradeMgr(int type, int link)
{
    // The lock covers only the extraction. Destroying a window runs message handlers, and one that
    // calls Find must not meet a lock this thread still holds.
    std::unique_lock lock(m_managersMutex);
    const auto removed = m_managers.extract({type, link});
    lock.unlock();
    // The windows end here, on their thread; the objects with whoever uses them last.
    if (removed) {
        removed.mapped().queries->DestroyWindow();
        removed.mapped().orders->DestroyWindow();
    }
}

void CUserInfoMgr::RemoveAll()
{
    while (!m_managers.empty()) {
        // Type and link are copied, because the map entry they come from is taken out below. Each
        // pass removes one entry, which ends the loop; no notices are sent and GoneAccountOf
        // learns nothing.
        const auto [type, link] = m_managers.begin()->first;
        m_userInfos.at(type)->DelUserInfo({link, type});
        RemoveDataAndTradeMgr(type, link);
    }
}

void CUserInfoMgr::RegObserver(HWND window)
{
    for (const auto& [type, list] : m_userInfos)
        list->RegObserver(window);
}

void CUserInfoMgr::RegObj4Mgr(unsigned fun, int sub, HWND window)
{
    const std::pair observer{QueryId{fun, sub}, window};
    // Closed windows are dropped whenever someone registers, which keeps the list from growing
    // with them.
    std::erase_if(m_queryObservers, [](const auto& listed) { return !IsWindow(listed.second); });
    if (std::ranges::find(m_queryObservers, observer) == m_queryObservers.end())
        m_queryObservers.push_back(observer);
    // Managers that already exist are told now; later ones get the observer from m_queryObservers
    // in CreateDataAndTradeMgr.
    for (const auto& [key, managers] : m_managers)
        managers.queries->RegObserver(fun, sub, window);
}

bool CUserInfoMgr::IsExistAcct() const
{
    return std::ranges::any_of(m_userInfos, [](const auto& entry) { return !entry.second->GetAcctInfo().empty(); });
}

IUserInfo* CUserInfoMgr::GetUserInfoByType(int type) const
{
    const auto found = m_userInfos.find(type);
    return found == m_userInfos.end() ? nullptr : found->second.get();
}

std::span<const ACCTINFO> CUserInfoMgr::GetAcctInfoByType(int type) const
{
    const IUserInfo* list = GetUserInfoByType(type);
    // The span views the list's own storage, so it must not be kept across a change to the list.
    return list ? list->GetAcctInfo() : std::span<const ACCTINFO>();
}

const ACCTINFO* CUserInfoMgr::GetAcctInfo(int type, int index) const
{
    const IUserInfo* list = GetUserInfoByType(type);
    return list ? list->GetAcctInfoByIndex(index) : nullptr;
}

const ACCTINFO* CUserInfoMgr::GetCurAcctInfoByType(int type) const
{
    const IUserInfo* list = GetUserInfoByType(type);
    return list ? list->GetCurAcctInfo() : nullptr;
}

const ACCTINFO* CUserInfoMgr::Renewed(int type, std::string_view acctNo)
{
    IUserInfo* list = GetUserInfoByType(type);
    if (!list)
        return nullptr;
    // Searches afresh at each call, because adding an account may move the records and observers
    // may change the list during a notice.
    const auto find = [&] {
        const auto accounts = list->GetAcctInfo();
        const auto found =
            std::ranges::find_if(accounts, [&](const ACCTINFO& account) { return account.szAcctNo == acctNo; });
        return found == accounts.end() ? nullptr : &*found;
    };
    const ACCTINFO* held = find();
    // A usable link is kept as it is, even if the home page has another login for the same
    // account.
    if (held && IsLinkUsable(GetAcctLinkStatus(held->nLinkId)))
        return held;
    const auto logins = GetStartPageAccounts();
    const auto login = std::ranges::find_if(logins, [&](const ACCTINFO& account) {
        return account.nAcctType == type && account.szAcctNo == acctNo &&
               account.nLoginState == LOGIN_STATE_LOGGED_IN && IsLinkUsable(GetAcctLinkStatus(account.nLinkId));
    });
    // Without a replacement the caller gets the old record, whose link may be unusable, or null if
    // none is listed; LoggedInNow tells these cases apart.
    if (login == logins.end())
        return held;
    const ACCTLINKINFO link{login->nLinkId, type};
    if (!held) {
        AddUserInfo(link);
        return find();
    }
    // The old link number is copied first, since Relink overwrites the record that `held` points
    // to.
    const int gone = held->nLinkId;
    if (!list->Relink(gone, link, GetFun1002Data(link.nLinkId), GetGDCXExtData(link.nLinkId)))
        return held;
    // Managers are keyed by link, so they cannot move along. If link 3 failed and the account is
    // logged in again on 7, the pair under 3 is destroyed and a new one made under 7, while the
    // record keeps its place and key.
    RemoveDataAndTradeMgr(type, gone);
    CreateDataAndTradeMgr(*list->GetAcctInfoByLink(link.nLinkId));
    list->NotifyClient({link.nLinkId, type, ACCTNOTIFY_ADD});
    return find();
}

Result<const ACCTINFO*> CUserInfoMgr::LoggedInNow(int type, std::string_view acctNo)
{
    const ACCTINFO* now = Renewed(type, acctNo);
    // Neither listed nor logged in on the home page: logged out.
    const auto refusal = now ? LinkRefusal(*now) : Format("账号%s未登录", acctNo);
    // An empty refusal means that the account can be used; otherwise its text becomes the failure.
    if (refusal)
        return Failure{*refusal};
    return now;
}

std::string CUserInfoMgr::GoneAccountOf(int link) const
{
    const auto gone = m_goneAccounts.find(link);
    // Only DelUserInfo records numbers here, and a later deletion under the same link number
    // replaces the earlier one.
    return gone == m_goneAccounts.end() ? std::string() : gone->second;
}

std::vector<ACCTINFO> CUserInfoMgr::GetCSCombinAcctInfo() const
{
    std::vector<ACCTINFO> combined;
    // Stock accounts come before credit accounts. The records are copies, so later changes to the
    // lists do not reach them.
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT})
        std::ranges::copy(GetAcctInfoByType(type), std::back_inserter(combined));
    return combined;
}

void CUserInfoMgr::SetCurAcctInfo(int type, int index)
{
    IUserInfo* list = GetUserInfoByType(type);
    // An index out of range changes nothing and sends no notice; choosing the account that is
    // already current still sends one.
    if (const ACCTINFO* account = list ? list->SetCurAcct(index) : nullptr)
        list->NotifyClient({account->nLinkId, account->nAcctType, ACCTNOTIFY_CURRENT});
}

int CUserInfoMgr::SetAcctShow(int type, VQCtrlGroup_Item* item, bool append, bool withName)
{
    IUserInfo* list = GetUserInfoByType(type);
    return list ? list->SetAcctShow(item, append, withName) : -1;
}

CUserInfoMgr::Managers CUserInfoMgr::Find(int type, int link) const
{
    const std::scoped_lock lock(m_managersMutex);
    const auto found = m_managers.find({type, link});
    // An unknown key gives empty pointers, so callers of the getters below must test for null.
    return found == m_managers.end() ? Managers{} : found->second;
}

std::shared_ptr<IDataMgr> CUserInfoMgr::GetDataMgr(int type, int link) const
{
    return Find(type, link).queries;
}

std::shared_ptr<ITradeMgr> CUserInfoMgr::GetTradeMgr(int type, int link) const
{
    return Find(type, link).orders;
}

std::shared_ptr<IDataMgr> CUserInfoMgr::GetCurDataMgrByUserType(int type) const
{
    const IUserInfo* list = GetUserInfoByType(type);
    // After the current account is deleted its link is -1, for which no managers are found, so the
    // result is null until another becomes current.
    return list ? GetDataMgr(type, list->GetCurLink()) : nullptr;
}

std::shared_ptr<ITradeMgr> CUserInfoMgr::GetCurTradeMgrByUserType(int type) const
{
    const IUserInfo* list = GetUserInfoByType(type);
    return list ? GetTradeMgr(type, list->GetCurLink()) : nullptr;
}

int CUserInfoMgr::GetAcctLinkStatus(int link)
{
    return tradechannel::GetLinkStatus(link);
}

std::vector<tagAns_Fun1002_0> CUserInfoMgr::GetFun1002Data(int link)
{
    return Limited(tradechannel::ReadAccounts(link));
}

std::vector<tagAns_Fun1020_Ext> CUserInfoMgr::GetGDCXExtData(int link)
{
    return Limited(tradechannel::ReadShareholders(link));
}

int CUserInfoMgr::ConvertToRealConn(int link)
{
    return link & kLastLinkId;
}

}  // namespace tt::trading
