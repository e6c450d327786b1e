#include "trading/baskets/basketorders/Hub.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/PositionBook.h"

namespace tt::trading::basketorders {
namespace {

/// How often the combination orders are read again while a basket view shows, and while none does.
constexpr std::chrono::milliseconds kShownRefresh{3000}, kHiddenRefresh{15000};

Path UserFolder(std::string_view below)
{
    return DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR)) / "BasketOrders" / below;
}

}  // namespace

std::optional<ACCTLINKINFO> BasketHub::LiveLink(const ACCTINFO& stored) const
{
    // A stored order names its account as it was: the link of today's login is looked up by its numbers. One whose
    // head was made again from its legs knows only the fund account.
    const bool fundAccountOnly = stored.szAcctText2.empty();
    std::lock_guard lock(m_linksMutex);
    for (const ACCTINFO& account : m_liveAccounts) {
        if (account.szAcctNo != stored.szAcctNo ||
            (!fundAccountOnly && (account.nAcctType != stored.nAcctType || account.szAcctText2 != stored.szAcctText2)))
            continue;
        const int status = CUserInfoMgr::GetAcctLinkStatus(account.nLinkId);
        if (status == LINK_STATUS_LOGGED_IN || status == LINK_STATUS_LOGGED_IN_AGAIN)
            return ACCTLINKINFO{account.nLinkId, account.nAcctType};
    }
    return std::nullopt;
}

bool BasketHub::FirstReadOf(int link)
{
    std::lock_guard lock(m_linksMutex);
    return m_linksAsked.insert(link).second;
}

void BasketHub::AccountsChanged()
{
    {
        std::lock_guard lock(m_linksMutex);
        m_liveAccounts = accounts.GetCSCombinAcctInfo();
    }
    FollowShownViews();
}

BasketHub::BasketHub(const DeskQuotes& quotes)
    : settings(UserFolder("CombSet")),
      replacements(UserFolder("CombStopReplace"), UserFolder("CombSet") / "CombStopRepSet.ini"),
      orders(UserFolder("CombInfo"),
             OrderSources{[this](const ACCTINFO& stored, bool withPositions) -> std::optional<AccountAnswers> {
                              const auto live = LiveLink(stored);
                              const auto queries = live ? accounts.GetDataMgr(live->nAcctType, live->nLinkId) : nullptr;
                              if (!queries)
                                  return std::nullopt;
                              // Asked anew, as their timer would within two seconds.
                              queries->SendRequest(FUN_EXCHANGE_ORDER_INFO);
                              // The reports of a run die with it: an order read from its files finds its orders
                              // among those of the day, which nothing else asks for at start.
                              if (FirstReadOf(live->nLinkId)) {
                                  queries->SendRequest(FUN_TODAY_ORDERS);
                                  queries->SendRequest(FUN_TODAY_DEALS);
                              }
                              return AccountAnswers::Read(*queries, withPositions);
                          },
                          LegQuotesOf(quotes)})
{
}

void BasketHub::Init(CWnd* owner)
{
    if (std::exchange(m_initialised, true))
        return;
    accounts.Init(owner, ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT);
    // The folders are those of the data root that the document opens in, not of the module's first use.
    m_codes.emplace(std::string(kGroupPrefix));
    settings = CombTradeSettings(UserFolder("CombSet"));
    settings.Load();
    replacements = ReplacementSettings(UserFolder("CombStopReplace"), UserFolder("CombSet") / "CombStopRepSet.ini");
    replacements.LoadAll();
    orders.Init(UserFolder("CombInfo"));
}

void BasketHub::Release()
{
    orders.Release();
    {
        std::lock_guard lock(m_linksMutex);
        m_linksAsked.clear();
    }
    // A document opened next (another user's) starts the module again with its own windows and counters.
    m_initialised = false;
    m_codes.reset();
}

OrderGroupCounter& BasketHub::Codes()
{
    // A counter whose file was lost or damaged starts again from 0, and would give a group again that went out today.
    if (const DayGroups day = ReadDayGroups(accounts, {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT}))
        m_codes->TakeUpPast(AllGroups(*day));
    return *m_codes;
}

const ACCTINFO* BasketHub::CurrentAccount() const
{
    if (const ACCTINFO* chosen = accounts.GetCurAcctInfoByType(m_acctType))
        return chosen;
    return accounts.GetCurAcctInfoByType(m_acctType == ACCT_TYPE_STOCK ? ACCT_TYPE_CREDIT : ACCT_TYPE_STOCK);
}

const ACCTINFO* BasketHub::OrderAccountOrSay(CWnd* owner, std::int64_t orderId)
{
    const auto record = orders.FindOrderInfo(orderId);
    return record ? AccountOrSay(owner, record->head.account) : nullptr;
}

const ACCTINFO* BasketHub::AccountOrSay(CWnd* owner, const ACCTINFO& made, std::string_view outcome)
{
    const auto now = accounts.LoggedInNow(made.nAcctType, made.szAcctNo.view());
    if (now)
        return *now;
    VQMessageBox(owner, outcome.empty() ? now.Reason() : Format("%s，%s", now.Reason(), outcome), "提示",
                 MB_ICONINFORMATION);
    return nullptr;
}

std::optional<tagAns_Fun1023_0> BasketHub::FundsOf(const ACCTINFO* account) const
{
    const auto queries = account ? accounts.GetDataMgr(account->nAcctType, account->nLinkId) : nullptr;
    return queries ? queries->FirstRow<tagAns_Fun1023_0>() : std::nullopt;
}

std::optional<tagAns_Fun1056> BasketHub::CreditAssetsOf(const ACCTINFO* account) const
{
    const bool credit = account && account->nAcctType == ACCT_TYPE_CREDIT;
    const auto queries = credit ? accounts.GetDataMgr(account->nAcctType, account->nLinkId) : nullptr;
    return queries ? queries->FirstRow<tagAns_Fun1056>() : std::nullopt;
}

void BasketHub::AskCreditAssets(const ACCTINFO* account) const
{
    const bool credit = account && account->nAcctType == ACCT_TYPE_CREDIT;
    if (const auto queries = credit ? accounts.GetDataMgr(account->nAcctType, account->nLinkId) : nullptr)
        queries->SendRequest(FUN_CREDIT_ASSET_DEBT);
}

BasketHub::BuyingFunds BasketHub::FundsForBuys(const ACCTINFO* account, bool onMargin) const
{
    const auto queries = account ? accounts.GetDataMgr(account->nAcctType, account->nLinkId) : nullptr;
    if (onMargin && account && account->nAcctType == ACCT_TYPE_CREDIT)
        return {"可用保证金", AvailableMargin(queries.get())};
    return {"可用资金", AvailableCash(queries.get())};
}

void BasketHub::ViewShown(const void* view, bool shown)
{
    if (shown)
        m_shownViews.insert(view);
    else
        m_shownViews.erase(view);
    FollowShownViews();
}

void BasketHub::FollowShownViews()
{
    const ACCTINFO* account = CurrentAccount();
    if (account && orders.CountAccountOrders(account->szAcctNo.view()) > 0)
        orders.SetPeriod(m_shownViews.empty() ? kHiddenRefresh : kShownRefresh);
}

void BasketHub::ChooseAccount(int acctType, int index)
{
    m_acctType = acctType;
    accounts.SetCurAcctInfo(acctType, index);
}

}  // namespace tt::trading::basketorders
