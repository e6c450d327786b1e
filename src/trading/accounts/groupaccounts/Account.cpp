/*
 * Compares and names accounts and position rows, and keeps a desk's list of accounts. The
 * directory holds bare pointers that it never deletes, and each of its methods works under the one
 * mutex. An account must therefore be removed before it is destroyed, or Find would read through a
 * dead pointer.
 */
#include "trading/accounts/groupaccounts/Account.h"

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/core/api/LockedCopy.h"

#include <algorithm>

namespace tt::trading::groupaccounts {

std::string CAccount::DisplayName() const
{
    return IsGroup() ? GetAccountName() : Format("%s(%s)", GetAccountID(), GetAccountName());
}

std::vector<CAccount*> AccountsOf(CAccount* chosen)
{
    if (!chosen)
        return {};
    return chosen->IsGroup() ? chosen->Members() : std::vector<CAccount*>{chosen};
}

bool IsSameAccount(const CAccount& one, const CAccount& other)
{
    // Two records without an account id are not known to be one account.
    return &one == &other ||
           (one.GetAccountType() == other.GetAccountType() && one.GetBrokerID() == other.GetBrokerID() &&
            !one.GetAccountID().empty() && one.GetAccountID() == other.GetAccountID());
}

bool SamePosition(const PositionRow& one, const PositionRow& other)
{
    // Stock holdings leave the direction at 0, so between them it makes no difference.
    return one.chCode.view() == other.chCode.view() && one.chMarket.view() == other.chMarket.view() &&
           one.chDirection == other.chDirection && one.chPositionKind == other.chPositionKind;
}

std::int64_t ClosableVolume(const PositionRow& position, char openClose)
{
    // With 500 available, 200 of them opened today, a close of today's gets 200 and any other flag
    // 500.
    return openClose == OFFSET_CLOSE_TODAY ? position.todayAvailableVolume : position.availableVolume;
}

void AccountDirectory::Add(CAccount* account)
{
    std::scoped_lock guard(m_mutex);
    // A second entry would make All return the account twice.
    if (std::ranges::find(m_accounts, account) == m_accounts.end())
        m_accounts.push_back(account);
}

void AccountDirectory::Remove(CAccount* account)
{
    std::scoped_lock guard(m_mutex);
    std::erase(m_accounts, account);
}

CAccount* AccountDirectory::Find(int brokerId, std::string_view accountId) const
{
    std::scoped_lock guard(m_mutex);
    // The account type is not compared: the first one added wins.
    for (CAccount* account : m_accounts)
        if (account->GetBrokerID() == brokerId && account->GetAccountID() == accountId)
            return account;
    return nullptr;
}

std::vector<CAccount*> AccountDirectory::All() const
{
    return CopyUnder(m_mutex, m_accounts);
}

}  // namespace tt::trading::groupaccounts
