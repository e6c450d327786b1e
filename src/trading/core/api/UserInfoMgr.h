#pragma once

#include "base/Result.h"
#include "trading/core/api/DataMgr.h"
#include "trading/core/api/TradeMgr.h"
#include "trading/core/api/UserInfo.h"

namespace tt::trading {

/// A plug-in's way to its accounts: the logged-in ones by type, and a query and an order manager for each.
///
///     m_accounts.Init(this, ACCT_TYPE_STOCK);
///     m_accounts.RegObserver(GetSafeHwnd());
///     m_accounts.InitUserInfo();
///
/// The owner passes on the home page's WM_TRADE_LINK_EVENT. Workers may ask for managers and for the link status;
/// all else is for the window thread. Accounts that it hands out are valid until one comes or goes.
class TT_API CUserInfoMgr {
public:
    CUserInfoMgr();
    virtual ~CUserInfoMgr();

    /// Names the window that the managers live in, and the AcctType bits that InitUserInfo takes. Accounts of an
    /// earlier owner are dropped.
    void Init(CWnd* owner, int typeMask);
    /// Adds the home page's logged-in accounts of those types.
    void InitUserInfo();
    /// Adds the account of a link with its managers, then sends ACCTNOTIFY_ADD. Nothing for a known link.
    void AddUserInfo(const ACCTLINKINFO& link);
    /// Removes the accounts of a link with their managers, then sends ACCTNOTIFY_DEL.
    void DelUserInfo(const ACCTLINKINFO& link);
    /// One or the other, for the arguments of WM_TRADE_LINK_EVENT. Logins of other types are ignored.
    void OnLinkEvent(WPARAM event, LPARAM link);
    /// Logs an account of a type in, apart from the home page, and adds it.
    bool Login(int type);

    /// The window gets the account notices of all types.
    void RegObserver(HWND window);
    /// The window observes a query with every query manager, present and future.
    void RegObj4Mgr(unsigned fun, int sub, HWND window);

    /// Whether any account is logged in.
    bool IsExistAcct() const;
    /// The list of a type; null for anything but one AcctType.
    IUserInfo* GetUserInfoByType(int type) const;
    /// The accounts of a type.
    std::span<const ACCTINFO> GetAcctInfoByType(int type) const;
    /// One of them, or null.
    const ACCTINFO* GetAcctInfo(int type, int index) const;
    /// The current account of a type, or null.
    const ACCTINFO* GetCurAcctInfoByType(int type) const;
    /// The account of a type and fund account as it is logged in now, for whatever sends from it: one whose link has
    /// gone and that the home page has logged in again on another link is moved there in its place (new managers, and
    /// ACCTNOTIFY_ADD to the observers), one logged in that the list lacks is added. A logged-out one is given as it is
    /// listed, so that the check before an order names it; null when the registry has none and none is logged in.
    /// What a desk has heard of the logins does not matter here. For the window thread.
    const ACCTINFO* Renewed(int type, std::string_view acctNo);
    /// The same for an account kept from before a question, while it can send; else why not, naming it ("账号88010001
    /// 未登录"). While the question was open it may have logged out, and the current account be another by then.
    Result<const ACCTINFO*> LoggedInNow(int type, std::string_view acctNo);
    /// The fund account that a link removed by a logout belonged to, so that what was to go through it names the
    /// account; empty for a link that the registry never removed.
    std::string GoneAccountOf(int link) const;
    /// The stock accounts, followed by the credit accounts.
    std::vector<ACCTINFO> GetCSCombinAcctInfo() const;
    /// Makes an account current and sends ACCTNOTIFY_CURRENT. Nothing for an index outside the list.
    void SetCurAcctInfo(int type, int index);
    /// See IUserInfo::SetAcctShow.
    int SetAcctShow(int type, VQCtrlGroup_Item* item, bool append = false, bool withName = false);
    /// The same without the names.
    int SetAcctInfo(int type, VQCtrlGroup_Item* item, bool append = false) { return SetAcctShow(type, item, append); }

    /// The query manager of an account, or null. It may be kept: once the link has gone it sends nothing.
    std::shared_ptr<IDataMgr> GetDataMgr(int type, int link) const;
    /// Its order manager, likewise.
    std::shared_ptr<ITradeMgr> GetTradeMgr(int type, int link) const;
    /// The query manager of the current account of a type, or null.
    std::shared_ptr<IDataMgr> GetCurDataMgrByUserType(int type) const;
    /// The order manager of the current account of a type, or null.
    std::shared_ptr<ITradeMgr> GetCurTradeMgrByUserType(int type) const;

    /// A LinkStatus.
    static int GetAcctLinkStatus(int link);
    /// The account rows of a link, at most 16.
    static std::vector<tagAns_Fun1002_0> GetFun1002Data(int link);
    /// The shareholder rows of a link, at most 16.
    static std::vector<tagAns_Fun1020_Ext> GetGDCXExtData(int link);
    /// The channel's own number of a link.
    static int ConvertToRealConn(int link);

private:
    struct Managers {
        std::shared_ptr<IDataMgr> queries;
        std::shared_ptr<ITradeMgr> orders;
    };

    Managers Find(int type, int link) const;
    void CreateDataAndTradeMgr(const ACCTINFO& account);
    void RemoveDataAndTradeMgr(int type, int link);
    void RemoveAll();

    std::map<int, std::shared_ptr<IUserInfo>> m_userInfos;  ///< by type, fixed
    mutable std::mutex m_managersMutex;                     ///< for the workers; only the window thread writes
    std::map<std::pair<int, int>, Managers> m_managers;     ///< by type and link
    std::vector<std::pair<QueryId, HWND>> m_queryObservers;
    std::map<int, std::string> m_goneAccounts;  ///< the fund account of each link removed, by link
    WndRef<CWnd> m_owner;
    int m_typeMask = 0;
};

}  // namespace tt::trading
