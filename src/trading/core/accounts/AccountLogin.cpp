/*
 * Lists the accounts that the brokers offer and logs them in and out. ListBrokerAccounts makes
 * records that are not yet logged in, LogIn replaces such a record with one built from the link's
 * own rows, and LogOut detaches it from its link again.
 */
#include "trading/core/api/AccountLogin.h"

#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/accounts/AccountBuilder.h"
#include "trading/core/api/AccountKinds.h"

namespace tt::trading {

std::span<const ACCTINFO> GetStartPageAccounts()
{
    const int count = GetResourceData(kStartPage, RESCMD_STARTPAGE_5007).Int();
    const auto* first = GetResourceData(kStartPage, RESCMD_STARTPAGE_5006).As<const ACCTINFO*>();
    // The span does not own the records; a null pointer or a count of 0 or less gives an empty
    // one.
    return {first, first && count > 0 ? static_cast<std::size_t>(count) : 0};
}

std::vector<ACCTINFO> ListBrokerAccounts()
{
    std::vector<ACCTINFO> accounts;
    // The accounts of one broker form a group: an option account's covered calls are backed by its stock account.
    std::vector<std::string> brokers;
    for (const BrokerAccount& offered : tradechannel::ListAccounts()) {
        auto broker = std::ranges::find(brokers, offered.brokerName);
        // Inserting invalidates the old iterator, so the returned one is kept for the group
        // number. Accounts of brokers A, B, A get the groups 0, 1, 0.
        if (broker == brokers.end())
            broker = brokers.insert(broker, offered.brokerName);
        accounts.push_back({.nAcctKey = static_cast<int>(accounts.size()),
                            .nAcctType = offered.type,
                            .szHolderName = offered.holderName,
                            .szLoginText = offered.brokerName,
                            .szAcctNo = offered.number,
                            .nGroup = static_cast<int>(broker - brokers.begin())});
    }
    return accounts;
}

Status LogIn(ACCTINFO& account)
{
    // A second login of the same account succeeds without opening another link.
    if (account.nLoginState == LOGIN_STATE_LOGGED_IN)
        return {};
    const int link = LogInSaved(account);
    if (link < 0 || tradechannel::Send(TRADECTRL_CHECK_LOGIN, link) == 0)
        return Failure{"无法登录券商，详见日志"};
    auto built =
        BuildAccount({link, account.nAcctType}, tradechannel::ReadAccounts(link), tradechannel::ReadShareholders(link));
    if (!built) {
        tradechannel::CloseLink(link);
        return Failure{"账号类型不匹配，登录失败!"};
    }
    // BuildAccount doesn't know these fields, so they are carried over before the old record is
    // overwritten. Until then the caller's account is untouched, also when the login fails.
    built->nAcctKey = account.nAcctKey;
    built->szLoginText = account.szLoginText;
    built->nGroup = account.nGroup;
    built->nLoginState = LOGIN_STATE_LOGGED_IN;
    account = *built;
    return {};
}

void LogOut(ACCTINFO& account)
{
    // The link is copied first, because the record is already marked as logged out when it is
    // closed.
    const int link = account.nLinkId;
    account.nLoginState = 0;
    account.nLinkId = -1;
    tradechannel::CloseLink(link);
}

std::string_view GetAcctTypeText(int type)
{
    const AccountKind* kind = FindAccountKind(type);
    return kind ? kind->name : std::string_view();
}

}  // namespace tt::trading
