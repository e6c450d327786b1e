/*
 * Keeps the accounts of one type in a list with a current one, and runs the login that opens a
 * link for that type. Login only returns the link; the account enters the list through
 * AddUserInfo, which builds its record from the link's rows. The current account is held as index,
 * key and link together, and adding, deleting and relinking must keep the three in step. Changes
 * to the list send no notice by themselves: the caller does that with NotifyClient.
 */
#include "trading/core/api/UserInfo.h"

#include "base/Format.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/accounts/AccountBuilder.h"
#include "trading/core/api/AccountKinds.h"

namespace tt::trading {
namespace {

/// Stock and credit accounts share one settings file.
std::optional<ACCTINFO> ReadSavedAccount(const AccountKind& kind)
{
    const std::string folder = GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\AcctInfo";
    const auto file = SaveDataFile::Load(DataPath(Format("%s\\AcctInfo_%d.inf", folder, kind.savedFile)));
    const SaveDataBlock* block = file ? file->blocks.Find(0) : nullptr;
    ACCTINFO saved;
    // A record without an account number counts as no saved login, which sends Login to the
    // interactive one.
    if (!block || !block->CopyElement(0, WritableBytesOf(saved)) || saved.szAcctNo.empty())
        return std::nullopt;
    return saved;
}

bool CheckLinkIsType(int link, const AccountKind& kind)
{
    const auto holders = tradechannel::ReadShareholders(link);
    const bool futures = std::ranges::any_of(holders, [](const auto& row) {
        return row.cMarket == TRADE_MARKET_FUTURES || row.cMarket == TRADE_MARKET_COMMODITY;
    });
    // A link without shareholder rows counts as not futures. The account built here is only a
    // trial and is dropped; AddUserInfo builds it again for the list.
    return futures == kind.futuresMarkets && BuildAccount({link, kind.type}, tradechannel::ReadAccounts(link), holders);
}

void OnDisConnect(int link)
{
    // A link whose bSavedLogin is not 1 stays open even though Login refuses it.
    if (tradechannel::GetLinkInfo(link).bSavedLogin == 1 && IsLinkUsable(tradechannel::GetLinkStatus(link)))
        tradechannel::CloseLink(link);
}

}  // namespace

const ACCTINFO* IUserInfo::GetAcctInfoByIndex(int index) const
{
    // The pointer leads into the vector, so adding or deleting an account can make it invalid.
    return index >= 0 && index < std::ssize(m_accounts) ? &m_accounts[index] : nullptr;
}

const ACCTINFO* IUserInfo::GetAcctInfoByLink(int link) const
{
    const auto found =
        std::ranges::find_if(m_accounts, [&](const ACCTINFO& account) { return account.nLinkId == link; });
    return found == m_accounts.end() ? nullptr : &*found;
}

const ACCTINFO* IUserInfo::GetCurAcctInfo() const
{
    const ACCTINFO* account = GetAcctInfoByIndex(m_curIndex);
    // The key shows whether the index still means the same account. With keys 5, 6, 7 and index 1
    // current, deleting key 6 moves key 7 to index 1; 7 differs from 6, so there is no current
    // account.
    return account && account->nAcctKey == m_curKey ? account : nullptr;
}

const tagFun_Block_Ext* IUserInfo::GetAcctInfoByAcctAndMarketType(int kind, int market) const
{
    const ACCTINFO* account = GetCurAcctInfo();
    return account ? FindHolderEntry(*account, kind, market) : nullptr;
}

const ACCTINFO* IUserInfo::SetCurAcct(int index)
{
    const ACCTINFO* account = GetAcctInfoByIndex(index);
    // An index out of range leaves the current account as it was.
    if (account) {
        m_curIndex = index;
        m_curKey = account->nAcctKey;
        m_curLink = account->nLinkId;
    }
    return account;
}

int IUserInfo::SetAcctShow(VQCtrlGroup_Item* item, bool append, bool withName)
{
    if (!item)
        return -1;
    auto& box = item->Control<CComboBox>();
    if (!append)
        box.SetItems({});
    for (const ACCTINFO& account : m_accounts)
        box.AddString(withName ? Format("%s %s", account.szAcctNo, account.szHolderName) : account.szAcctNo.str());
    // Filling the box also settles the current account, without a notice: index 2 with two
    // accounts left becomes 1, and an empty list gives -1. The result counts within this list, not
    // within the rows of a box that was appended to.
    return SetCurAcct(std::min(m_curIndex, static_cast<int>(m_accounts.size()) - 1)) ? m_curIndex : -1;
}

bool IUserInfo::AddUserInfo(const ACCTLINKINFO& link, std::span<const tagAns_Fun1002_0> accountRows,
                            std::span<const tagAns_Fun1020_Ext> holderRows)
{
    auto account = BuildAccount(link, accountRows, holderRows);
    if (!account)
        return false;
    // The key is taken only once the record could be built, and it never returns to an earlier
    // number.
    account->nAcctKey = m_nextKey++;
    m_accounts.push_back(*account);
    if (m_accounts.size() == 1)
        SetCurAcct(0);
    return true;
}

bool IUserInfo::DelUserInfo(const ACCTLINKINFO& link)
{
    const ACCTINFO* gone = GetAcctInfoByLink(link.nLinkId);
    if (!gone)
        return false;
    // The position is worked out before the erase, which makes `gone` invalid.
    const auto index = gone - m_accounts.data();
    m_accounts.erase(m_accounts.begin() + index);
    // Deleting index 0 while 2 is current moves the current account to 1. If the current one
    // itself goes, its key no longer matches and the link is cleared below; no successor is chosen
    // here.
    if (index < m_curIndex)
        --m_curIndex;
    if (!GetCurAcctInfo())
        m_curLink = -1;
    return true;
}

bool IUserInfo::Relink(int gone, const ACCTLINKINFO& link, std::span<const tagAns_Fun1002_0> accountRows,
                       std::span<const tagAns_Fun1020_Ext> holderRows)
{
    const auto held = std::ranges::find(m_accounts, gone, &ACCTINFO::nLinkId);
    auto account = held == m_accounts.end() ? std::nullopt : BuildAccount(link, accountRows, holderRows);
    if (!account)
        return false;
    // The new record takes over the place and key of the old one, so a current account stays
    // current; only m_curLink has to follow.
    account->nAcctKey = held->nAcctKey;
    *held = *account;
    if (m_curLink == gone)
        m_curLink = link.nLinkId;
    return true;
}

void IUserInfo::NotifyClient(ACCTNOTIFYINFO notice) const
{
    // The address of the by-value parameter is enough, since the observers are done with it when
    // this call returns.
    NotifyObservers(ACCTNOTIFY_WPARAM, reinterpret_cast<LPARAM>(&notice));
}

int IUserInfo::Login() const
{
    const AccountKind* kind = FindAccountKind(m_type);
    if (!kind)
        return -1;
    tradechannel::Send(TRADECTRL_PREPARE_LOGIN, kind->login);
    const auto saved = ReadSavedAccount(*kind);
    const int link = saved ? LogInSaved(*saved) : tradechannel::Send(TRADECTRL_LOGIN_INTERACTIVE);
    // Both a link number of 0 or less and a check that answers 0 end the login before any rows are
    // read.
    if (link <= 0 || tradechannel::Send(TRADECTRL_CHECK_LOGIN, link) == 0)
        return -1;
    if (CheckLinkIsType(link, *kind))
        return link;
    OnDisConnect(link);
    VQMessageBox(nullptr, "账号类型不匹配，登录失败!", "信息", MB_OK | MB_ICONERROR);
    return -1;
}

}  // namespace tt::trading
