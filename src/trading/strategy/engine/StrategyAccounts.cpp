/*
 * Keeps the user's credit accounts for the strategy windows and routes their queries and orders.
 * Logged-in credit rows of the home page go into the registry, and a copy of each goes into a
 * state under a lock, which worker threads read instead of the registry's rows. One copy is
 * current, and the Cur methods take its link id to find the registry's query or order manager. The
 * lock is let go before the registry, the strategy manager or the observers are called, since they
 * may come back here and the mutex cannot be taken twice by one thread.
 */
#include "trading/strategy/engine/api/StrategyAccounts.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/strategy/engine/api/StrategyMgr.h"

#include <mutex>

namespace tt::strategy {

using trading::ACCTINFO;
using trading::ACCTLINKINFO;
using trading::tagFun_Block_Ext;

namespace {

/// The home page's broker record, with the user's own broker id when one is set.
std::optional<startpage::BrokerRecord> ReadBrokerRecord()
{
    if (!GetResourceClass(startpage::kResource))
        return std::nullopt;
    startpage::BrokerRecord record;
    GetResourceData(startpage::kResource, startpage::RESCMD_STARTPAGE_1000, {}, {}, &record, 256);
    // A record without a broker id counts as no record, even if it names hosts: the server link
    // then gets no address at all.
    if (record.brokerId.empty())
        return std::nullopt;
    // The user's id is cut to the field's capacity before it replaces the record's; an unset one
    // leaves the record as read.
    if (const std::string own = GetPrivateProfileString_UserDef("SetSelfBrokerID"); !own.empty())
        record.brokerId = std::string_view(own).substr(0, record.brokerId.capacity());
    return record;
}

}  // namespace

// What the lock guards. The current account is held by key and not by index or pointer, so
// accounts can be added, removed or renewed without making it point at another one.
struct StrategyAccounts::State {
    mutable std::mutex lock;
    /// Copies of the registry's credit accounts, for the workers.
    std::vector<ACCTINFO> accounts;
    int currentKey = 0;
    // Needed beside the key, which starts at 0 and cannot say by itself that nothing is chosen.
    bool hasCurrent = false;
    TRADEUSERENTRY userEntry = tradechannel::GetUserEntry();
    std::optional<startpage::BrokerRecord> broker = ReadBrokerRecord();

    // The caller must hold the lock and use the pointer only while holding it, as it points into
    // the vector. Null also when the current account was removed: with key 12 current and only key
    // 11 left, the flag is still set but nothing matches.
    const ACCTINFO* Current() const
    {
        if (!hasCurrent)
            return nullptr;
        for (const ACCTINFO& account : accounts)
            if (account.nAcctKey == currentKey)
                return &account;
        return nullptr;
    }
};

StrategyAccounts::StrategyAccounts(StrategyMgr& strategies)
    : m_strategies(strategies), m_state(std::make_unique<State>())
{
}

StrategyAccounts::~StrategyAccounts() = default;

// Both values are read before the lock is taken, so that readers wait only for the assignments. A
// broker record that can no longer be read replaces the old one with nothing.
void StrategyAccounts::ReadHomePage()
{
    const TRADEUSERENTRY entry = tradechannel::GetUserEntry();
    auto broker = ReadBrokerRecord();
    const std::scoped_lock lock(m_state->lock);
    m_state->userEntry = entry;
    m_state->broker = std::move(broker);
}

void StrategyAccounts::LoadAccounts(CWnd* owner)
{
    // What a view that was closed had taken is the home page's to give again.
    Forget(owner);
    // The home page's rows are read, never kept: each is copied before its account is added.
    const auto listed = trading::GetStartPageAccounts();
    for (const ACCTINFO& row : std::vector<ACCTINFO>(listed.begin(), listed.end())) {
        if (row.nLoginState != trading::LOGIN_STATE_LOGGED_IN || (row.nAcctType & ACCT_TYPE_CREDIT) == 0)
            continue;
        AddAccount({.nLinkId = row.nLinkId, .nAcctType = row.nAcctType});
        // The strategy manager remembers the account as well as sending it, so one taken before
        // the link has logged in is told to the server at login.
        m_strategies.AddUserAccount(row.szAcctText2.view());
    }
}

void StrategyAccounts::Release()
{
    Forget(nullptr);
}

// The key keeps its old value, which is harmless to Current() once the flag is cleared. Observers
// are not told.
void StrategyAccounts::Forget(CWnd* owner)
{
    m_registry.Init(owner, ACCT_TYPE_CREDIT);
    const std::scoped_lock lock(m_state->lock);
    m_state->accounts.clear();
    m_state->hasCurrent = false;
}

// True means the account is held, whether it was added now or before; observers hear only of a new
// one. False means another account type, or a link for which the registry gives no account.
bool StrategyAccounts::AddAccount(const ACCTLINKINFO& link)
{
    if (link.nAcctType != ACCT_TYPE_CREDIT)
        return false;
    m_registry.AddUserInfo(link);
    const trading::IUserInfo* credit = m_registry.GetUserInfoByType(ACCT_TYPE_CREDIT);
    const ACCTINFO* added = credit ? credit->GetAcctInfoByLink(link.nLinkId) : nullptr;
    if (!added)
        return false;
    {
        const std::scoped_lock lock(m_state->lock);
        if (std::ranges::any_of(m_state->accounts,
                                [&](const ACCTINFO& account) { return account.nLinkId == link.nLinkId; }))
            return true;
        m_state->accounts.push_back(*added);
        // Queries and orders need a current account before any window has chosen one.
        if (!m_state->Current()) {
            // Reached also after the current account was removed, so the next one added takes its
            // place; otherwise the choice already made stays.
            m_state->currentKey = added->nAcctKey;
            m_state->hasCurrent = true;
        }
    }
    NotifyObservers(trading::ACCTNOTIFY_WPARAM, ACCOUNT_ADDED);
    return true;
}

// The copy goes before the registry's entry, so a worker asking by account number stops finding it
// first. If it was the current account, there is none until another is added or chosen.
void StrategyAccounts::RemoveAccount(const ACCTLINKINFO& link)
{
    {
        const std::scoped_lock lock(m_state->lock);
        std::erase_if(m_state->accounts, [&](const ACCTINFO& account) { return account.nLinkId == link.nLinkId; });
    }
    m_registry.DelUserInfo({.nLinkId = link.nLinkId, .nAcctType = ACCT_TYPE_CREDIT});
    NotifyObservers(trading::ACCTNOTIFY_WPARAM, ACCOUNT_REMOVED);
}

std::optional<ACCTINFO> StrategyAccounts::RenewedCurrent()
{
    const auto current = GetCurAcctInfo();
    return current ? std::optional(Renewed(*current)) : std::nullopt;
}

// Looks the account up by its number, because its link id may have changed since the caller's copy
// was made. An account the registry does not find comes back unchanged.
ACCTINFO StrategyAccounts::Renewed(const ACCTINFO& account)
{
    const ACCTINFO* now = m_registry.Renewed(ACCT_TYPE_CREDIT, account.szAcctNo.view());
    if (!now)
        return account;
    const ACCTINFO renewed = *now;
    const std::scoped_lock lock(m_state->lock);
    // The registry keeps an account's key when it moves it to a new link: the current one stays current by it.
    for (ACCTINFO& listed : m_state->accounts)
        if (listed.szAcctNo == renewed.szAcctNo) {
            // Compared before the copy is overwritten, while it still holds the old key.
            if (m_state->hasCurrent && listed.nAcctKey == m_state->currentKey)
                m_state->currentKey = renewed.nAcctKey;
            listed = renewed;
        }
    return renewed;
}

std::vector<ACCTINFO> StrategyAccounts::GetAccounts() const
{
    return trading::CopyUnder(m_state->lock, m_state->accounts);
}

std::optional<ACCTINFO> StrategyAccounts::GetCurAcctInfo() const
{
    const std::scoped_lock lock(m_state->lock);
    const ACCTINFO* current = m_state->Current();
    return current ? std::optional(*current) : std::nullopt;
}

// The index counts in the order of GetAccounts(). One out of range, such as 0 with no accounts,
// leaves the choice as it was.
void StrategyAccounts::SetCurAcct(int index)
{
    const std::scoped_lock lock(m_state->lock);
    if (index < 0 || index >= std::ssize(m_state->accounts))
        return;
    m_state->currentKey = m_state->accounts[index].nAcctKey;
    m_state->hasCurrent = true;
}

// Ends every number with a semicolon, the last one too, as in "A1;A2;". It also makes the first
// account current, so a choice made earlier is lost.
std::string StrategyAccounts::GetAcctIdList()
{
    std::string list;
    for (const ACCTINFO& account : GetAccounts())
        list += account.szAcctNo.str() + ";";
    SetCurAcct(0);
    return list;
}

// The entry found lies inside the current account's copy, so it is copied out before the lock
// goes.
std::optional<tagFun_Block_Ext> StrategyAccounts::GetShareholderAcct(int kind, int market) const
{
    const std::scoped_lock lock(m_state->lock);
    const ACCTINFO* current = m_state->Current();
    const tagFun_Block_Ext* entry = current ? trading::FindHolderEntry(*current, kind, market) : nullptr;
    return entry ? std::optional(*entry) : std::nullopt;
}

// -1 stands for no current account or no trade channel; other values are the channel's own.
int StrategyAccounts::GetCurLinkStatus() const
{
    const auto current = GetCurAcctInfo();
    if (!current || !GetResourceClass(kTradeChannel))
        return -1;
    return tradechannel::GetLinkStatus(current->nLinkId);
}

std::shared_ptr<trading::IDataMgr> StrategyAccounts::CurQueries() const
{
    const auto current = GetCurAcctInfo();
    return current ? m_registry.GetDataMgr(ACCT_TYPE_CREDIT, current->nLinkId) : nullptr;
}

std::shared_ptr<trading::ITradeMgr> StrategyAccounts::CurOrders() const
{
    const auto current = GetCurAcctInfo();
    return current ? m_registry.GetTradeMgr(ACCT_TYPE_CREDIT, current->nLinkId) : nullptr;
}

// Walks the registry's rows and not the copies, unlike QueriesOf. An empty number matches nothing.
std::shared_ptr<trading::ITradeMgr> StrategyAccounts::OrdersOf(std::string_view account) const
{
    for (const ACCTINFO& listed : m_registry.GetAcctInfoByType(ACCT_TYPE_CREDIT))
        if (!account.empty() && listed.szAcctNo.view() == account)
            return m_registry.GetTradeMgr(ACCT_TYPE_CREDIT, listed.nLinkId);
    return nullptr;
}

std::optional<ACCTINFO> StrategyAccounts::Listed(std::string_view account) const
{
    // The copies, not the registry's rows: the positions' workers ask.
    const std::scoped_lock lock(m_state->lock);
    for (const ACCTINFO& listed : m_state->accounts)
        if (!account.empty() && listed.szAcctNo.view() == account)
            return listed;
    return std::nullopt;
}

std::shared_ptr<trading::IDataMgr> StrategyAccounts::QueriesOf(std::string_view account) const
{
    const auto listed = Listed(account);
    return listed ? m_registry.GetDataMgr(ACCT_TYPE_CREDIT, listed->nLinkId) : nullptr;
}

int StrategyAccounts::LinkStatusOf(std::string_view account) const
{
    const auto listed = Listed(account);
    if (!listed || !GetResourceClass(kTradeChannel))
        return -1;
    return tradechannel::GetLinkStatus(listed->nLinkId);
}

bool StrategyAccounts::Ask(unsigned fun, int sub, HWND replyTo) const
{
    const auto queries = CurQueries();
    return queries && queries->SendRequest(fun, sub, replyTo);
}

// The number travels as the request's sub id, and ReadLendable must be given the same number with
// the link of the account that was current here. True says only that the request was sent.
bool StrategyAccounts::AskLendable(std::string_view code, std::string_view market, int price, int number,
                                   HWND replyTo) const
{
    const auto account = GetCurAcctInfo();
    const auto where = orderpricing::GetTradeMarketKind(code, market);
    if (!account || !where || tradechannel::GetLinkStatus(account->nLinkId) != LINK_STATUS_LOGGED_IN)
        return false;
    const tagFun_Block_Ext* entry = trading::FindHolderEntry(*account, where->kind, where->market);
    if (!entry)
        return false;
    const tagReq_Fun1051 record{.acct = entry->acct,
                                .cMarket = entry->cMarket,
                                .szHolderAcct = entry->szHolderAcct,
                                .szCode = code,
                                .nPrice = price,
                                .cDirection = SIDE_SELL,
                                .cCreditKind = CREDIT_LENDING_SELL};
    tagREQ_HEAD head{.nLinkId = account->nLinkId,
                     .nSub = number,
                     .nFunction = FUN_CREDIT_MAX_QTY,
                     .nRecordCount = 1,
                     .nRecordSize = sizeof record,
                     .hReplyWnd = replyTo};
    head.szAcctCode = account->szAcctCode;
    return tradechannel::SendRequest(head, &record);
}

std::optional<std::int64_t> StrategyAccounts::ReadLendable(int link, int number)
{
    tagANS_HEAD answerHead;
    tagANS_DESC answer{.nLinkId = link,
                       .nSub = number,
                       .nFunction = FUN_CREDIT_MAX_QTY,
                       .nRowSize = sizeof(tagAns_Fun1051),
                       .pHead = &answerHead};
    // Asked twice: the first call, without a buffer, gives the row count and the answer's head;
    // the second fills rows of that size. No rows or a failed head gives no value.
    const int count = tradechannel::Send(TRADECTRL_READ_ANSWER, &answer);
    if (count < 1 || !Succeeded(answerHead))
        return std::nullopt;
    std::vector<tagAns_Fun1051> rows(count);
    if (tradechannel::Send(TRADECTRL_READ_ANSWER, &answer, {}, rows.data(), count) < 1)
        return std::nullopt;
    return rows.front().llMaxQty;
}

std::optional<startpage::BrokerRecord> StrategyAccounts::GetStrategyServerAddr() const
{
    return trading::CopyUnder(m_state->lock, m_state->broker);
}

// Changes only the record in memory, which the next ReadHomePage() replaces. The backup is blanked
// so that tries do not go to the old broker's one.
void StrategyAccounts::SetStrategyServerAddr(std::string_view host, int port)
{
    {
        const std::scoped_lock lock(m_state->lock);
        if (!m_state->broker)
            return;
        m_state->broker->strategyHost = host;
        m_state->broker->strategyPort = static_cast<std::uint32_t>(port);
        m_state->broker->backupHost = "";
        m_state->broker->backupPort = 0;
    }
    // After the lock is released, because the link then asks for its address through
    // GetStrategyServerAddr(), which takes the same lock.
    m_strategies.Disconnect();
}

TRADEUSERENTRY StrategyAccounts::GetUserEntry() const
{
    return trading::CopyUnder(m_state->lock, m_state->userEntry);
}

}  // namespace tt::strategy
