/*
 * Builds a list of logged-in credit accounts from the home page's rows and the trade channel's
 * answers, and gives out copies of it. The list, the current account, the user entry and the
 * broker record share one lock. It is held for short reads and writes only: the channel is asked
 * before it is taken, and windows and the strategy manager are told after it is released.
 */
#include "trading/strategy/engine/api/UserInfoMgr.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/strategy/engine/api/StrategyMgr.h"
#include "trading/strategy/engine/api/TradeHub.h"

#include <mutex>

namespace tt::strategy {

using trading::ACCTINFO;
using trading::ACCTLINKINFO;
using trading::tagFun_Block_Ext;

namespace {

/// An account record holds this many shareholder entries.
constexpr int kMostEntries = 20;

/// The home page's broker record, with the user's own broker id when one is set.
std::optional<startpage::BrokerRecord> ReadBrokerRecord()
{
    if (!GetResourceClass(startpage::kResource))
        return std::nullopt;
    startpage::BrokerRecord record;
    GetResourceData(startpage::kResource, startpage::RESCMD_STARTPAGE_1000, {}, {}, &record, 256);
    // A record without a broker id counts as none, even when the user has set an id of their own,
    // which is looked up only afterwards.
    if (record.brokerId.empty())
        return std::nullopt;
    // The user's id is cut to what the record's field can hold.
    if (const std::string own = GetPrivateProfileString_UserDef("SetSelfBrokerID"); !own.empty())
        record.brokerId = std::string_view(own).substr(0, record.brokerId.capacity());
    return record;
}

/// The home page's account rows: read, never kept.
std::vector<ACCTINFO> StartPageAccounts()
{
    const auto count = GetResourceData(trading::kStartPage, trading::RESCMD_STARTPAGE_5007).Int();
    const auto* rows = GetResourceData(trading::kStartPage, trading::RESCMD_STARTPAGE_5006).As<const ACCTINFO*>();
    if (count <= 0 || !rows)
        return {};
    // Copies the rows, so that the caller's loop does not depend on the resource's memory while it
    // sends requests.
    return {rows, rows + count};
}

}  // namespace

struct CUserInfoMgr::State {
    mutable std::mutex lock;
    std::vector<ACCTINFO> accounts;
    int currentKey = 0;
    bool hasCurrent = false;
    // Only ever counts up, also across LoadAccounts, so a key is not given twice: after keys 0 and
    // 1 are cleared, the next account gets 2.
    int nextKey = 0;
    TRADEUSERENTRY userEntry = tradechannel::GetUserEntry();
    std::optional<startpage::BrokerRecord> broker = ReadBrokerRecord();

    // The caller must hold the lock, and may use the pointer only while holding it, as it points
    // into the vector. A key whose account has been removed gives null.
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

CUserInfoMgr::CUserInfoMgr(CData2TradeMgr& hub, StrategyMgr& strategies)
    : m_hub(hub), m_strategies(strategies), m_state(std::make_unique<State>())
{
}

CUserInfoMgr::~CUserInfoMgr() = default;

void CUserInfoMgr::ReadHomePage()
{
    const TRADEUSERENTRY entry = tradechannel::GetUserEntry();
    auto broker = ReadBrokerRecord();
    const std::scoped_lock lock(m_state->lock);
    m_state->userEntry = entry;
    m_state->broker = std::move(broker);
}

void CUserInfoMgr::LoadAccounts()
{
    {
        // What a view that was closed had taken is the home page's to give again.
        const std::scoped_lock lock(m_state->lock);
        m_state->accounts.clear();
        // With no current account, the first one that AddAccount accepts below becomes current.
        m_state->hasCurrent = false;
    }
    for (const ACCTINFO& row : StartPageAccounts()) {
        if (row.nLoginState != trading::LOGIN_STATE_LOGGED_IN || (row.nAcctType & ACCT_TYPE_CREDIT) == 0)
            continue;
        AddAccount({.nLinkId = row.nLinkId, .nAcctType = row.nAcctType});
        m_strategies.AddUserAccount(row.szAcctText2.view());
    }
}

bool CUserInfoMgr::AddAccount(const ACCTLINKINFO& link)
{
    m_hub.SendRequest(TRADECTRL_READ_SHAREHOLDERS, link.nLinkId, 0, 0);
    m_hub.SendRequest(FUN_ACCOUNT_LIST, link.nLinkId, 0, 0);
    const auto rows = m_hub.GetData<tagAns_Fun1002_0>(FUN_ACCOUNT_LIST, 0);
    const auto holders = m_hub.GetData<tagAns_Fun1020_Ext>(TRADECTRL_READ_SHAREHOLDERS, 0);
    // Refused before anything is changed, so a failed call leaves the list as it was and sends no
    // notice.
    if (rows.empty() || holders.empty())
        return false;

    ACCTINFO account;
    const TRADELINKINFO info = tradechannel::GetLinkInfo(link.nLinkId);
    account.linkSettings = info.linkSettings;
    account.szLinkText = info.szLinkText;
    account.nLinkValue = info.nLinkValue;
    account.nLinkParam = info.nLinkParam;
    account.nAcctType = link.nAcctType;
    account.nLinkId = link.nLinkId;
    const tagAns_Fun1002_0& row = rows.front();
    account.szAcctCode = row.szAcctCode;
    account.szHolderName = row.szHolderName;
    account.szAcctText2 = row.szAcctText2;
    account.szAcctNo = row.szAcctNo;
    account.cAcctKind = row.cAcctKind;
    for (const tagAns_Fun1020_Ext& holder : holders) {
        // Entries of other links and other account classes are passed over. The count doubles as
        // the next free index, so the limit keeps the write inside the array: of 23 matching
        // entries the first 20 are kept.
        if (holder.nLinkId != link.nLinkId || holder.cAcctClass != ACCT_CLASS_CREDIT ||
            account.nHolderCount >= kMostEntries)
            continue;
        tagFun_Block_Ext& entry = account.holders[account.nHolderCount++];
        entry.acct = holder.acct;
        entry.szHolderAcct = holder.szHolderAcct;
        entry.cMarket = holder.cMarket;
        entry.szMarketText = HolderMarketText(holder.cMarket);
        entry.szHolderExt = holder.szHolderExt;
        entry.szAcctCode = row.szAcctCode;
    }
    if (account.nHolderCount == 0)
        return false;
    {
        const std::scoped_lock lock(m_state->lock);
        // Taken under the lock, so that two accounts added at once cannot get the same key.
        account.nAcctKey = m_state->nextKey++;
        m_state->accounts.push_back(account);
        // Queries and orders need a current account before any window has chosen one.
        if (!m_state->Current()) {
            m_state->currentKey = account.nAcctKey;
            m_state->hasCurrent = true;
        }
    }
    NotifyObservers(trading::ACCTNOTIFY_WPARAM, ACCOUNT_ADDED);
    return true;
}

void CUserInfoMgr::RemoveAccount(const ACCTLINKINFO& link)
{
    {
        const std::scoped_lock lock(m_state->lock);
        // The current key is left alone. If its account goes, there is no current account until
        // SetCurAcct picks one or another is added.
        std::erase_if(m_state->accounts, [&](const ACCTINFO& account) { return account.nLinkId == link.nLinkId; });
    }
    NotifyObservers(trading::ACCTNOTIFY_WPARAM, ACCOUNT_REMOVED);
}

std::vector<ACCTINFO> CUserInfoMgr::GetAccounts() const
{
    return trading::CopyUnder(m_state->lock, m_state->accounts);
}

std::optional<ACCTINFO> CUserInfoMgr::GetCurAcctInfo() const
{
    const std::scoped_lock lock(m_state->lock);
    const ACCTINFO* current = m_state->Current();
    // The copy is made while the lock is still held.
    return current ? std::optional(*current) : std::nullopt;
}

void CUserInfoMgr::SetCurAcct(int index)
{
    const std::scoped_lock lock(m_state->lock);
    if (index < 0 || index >= std::ssize(m_state->accounts))
        return;
    // Stores the key, not the position, so the choice survives removals: with keys 5, 6 and 7,
    // index 2 stores 7, which still names the same account once 5 is gone.
    m_state->currentKey = m_state->accounts[index].nAcctKey;
    m_state->hasCurrent = true;
}

std::string CUserInfoMgr::GetAcctIdList()
{
    std::string list;
    // GetAccounts has released the lock by the time SetCurAcct takes it; the mutex is not
    // recursive, so holding it across both would deadlock. Without accounts the text is empty and
    // the current account stays unset.
    for (const ACCTINFO& account : GetAccounts())
        list += account.szAcctNo.str() + ";";
    SetCurAcct(0);
    return list;
}

std::optional<tagFun_Block_Ext> CUserInfoMgr::GetShareholderAcct(int kind, int market) const
{
    const std::scoped_lock lock(m_state->lock);
    const ACCTINFO* current = m_state->Current();
    const tagFun_Block_Ext* entry = current ? trading::FindHolderEntry(*current, kind, market) : nullptr;
    return entry ? std::optional(*entry) : std::nullopt;
}

int CUserInfoMgr::GetCurLinkStatus() const
{
    // Works on a copy, so the channel is asked without the lock.
    const auto current = GetCurAcctInfo();
    if (!current || !GetResourceClass(kTradeChannel))
        return -1;
    return tradechannel::GetLinkStatus(current->nLinkId);
}

std::optional<startpage::BrokerRecord> CUserInfoMgr::GetStrategyServerAddr() const
{
    return trading::CopyUnder(m_state->lock, m_state->broker);
}

void CUserInfoMgr::SetStrategyServerAddr(std::string_view host, int port)
{
    {
        const std::scoped_lock lock(m_state->lock);
        // Without a broker record there is nowhere to keep the address, so the call ends here and
        // the link is left as it is.
        if (!m_state->broker)
            return;
        m_state->broker->strategyHost = host;
        m_state->broker->strategyPort = static_cast<std::uint32_t>(port);
        // The old backup belongs to the previous address and must not outlive it.
        m_state->broker->backupHost = "";
        m_state->broker->backupPort = 0;
    }
    // Comes after the new address is stored and the lock released, because reconnecting uses the
    // addresses held now and GetStrategyServerAddr takes the same lock.
    m_strategies.Disconnect();
}

TRADEUSERENTRY CUserInfoMgr::GetUserEntry() const
{
    return trading::CopyUnder(m_state->lock, m_state->userEntry);
}

}  // namespace tt::strategy
