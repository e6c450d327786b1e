/*
 * Turns the rows that a trade link answers with into one ACCTINFO, and handles the login settings
 * and session such a record carries. BuildAccount picks the shareholder rows that fit the link and
 * its account kind and, for kinds that ask for it, moves the preferred holders to the front.
 * LogInSaved goes the other way and makes a login record out of a stored account, while
 * RenewSession updates a record whose link has logged in again.
 */
#include "trading/core/accounts/AccountBuilder.h"

#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/api/AccountKinds.h"

namespace tt::trading {
namespace {

bool BelongsTo(const tagAns_Fun1020_Ext& row, int link, const AccountKind& kind)
{
    // A kind without holder classes accepts rows of whatever class; the link must match in either
    // case.
    return row.nLinkId == link &&
           (kind.holderClasses.empty() || kind.holderClasses.find(row.cAcctClass) != std::string_view::npos);
}

void PutPreferredHoldersFirst(ACCTINFO& account)
{
    const auto preferred =
        tradechannel::ReadLinkRows<HOLDERPRIORITYROW>(TRADECTRL_READ_PREFERRED_HOLDERS, account.nLinkId);
    // The stable partition keeps the order within both groups: A, B, C with C preferred becomes C,
    // A, B. The first place matters because account-wide requests and LogInSaved use holders[0].
    std::stable_partition(account.holders, account.holders + account.nHolderCount, [&](const tagFun_Block_Ext& entry) {
        return std::ranges::any_of(preferred, [&](const auto& row) { return row.szHolderAcct == entry.szHolderAcct; });
    });
}

}  // namespace

std::optional<ACCTINFO> BuildAccount(const ACCTLINKINFO& link, std::span<const tagAns_Fun1002_0> accountRows,
                                     std::span<const tagAns_Fun1020_Ext> holderRows)
{
    const AccountKind* kind = FindAccountKind(link.nAcctType);
    if (!kind || accountRows.empty())
        return std::nullopt;
    // The first row supplies the account's code and names. The kind's acctKind wins over the row's
    // unless it is 0; the character '0' of a stock account is not 0 and so does win.
    const tagAns_Fun1002_0& first = accountRows.front();
    const TRADELINKINFO info = tradechannel::GetLinkInfo(link.nLinkId);
    ACCTINFO account{.linkSettings = info.linkSettings,
                     .szLinkText = info.szLinkText,
                     .nLinkValue = info.nLinkValue,
                     .nAcctType = link.nAcctType,
                     .cSpare = 0,
                     .nLinkId = link.nLinkId,
                     .szAcctCode = first.szAcctCode,
                     .szHolderName = first.szHolderName,
                     .szAcctText2 = first.szAcctText2,
                     .cAcctKind = kind->acctKind != 0 ? kind->acctKind : first.cAcctKind,
                     .nGroup = 0,
                     .nLinkParam = info.nLinkParam};

    for (const tagAns_Fun1020_Ext& row : holderRows) {
        // Once the fixed array is full, further matching rows are left out.
        if (!BelongsTo(row, link.nLinkId, *kind) || account.nHolderCount == std::ssize(account.holders))
            continue;
        account.holders[account.nHolderCount++] = {.acct = row.acct,
                                                   .szHolderAcct = row.szHolderAcct,
                                                   .cMarket = row.cMarket,
                                                   .szMarketText = HolderMarketText(row.cMarket),
                                                   .szHolderExt = row.szHolderExt,
                                                   .szAcctCode = first.szAcctCode,
                                                   .cHolderFlag = row.cHolderFlag};
        // Overwritten by each accepted row, so the number of the last one stays.
        account.szAcctNo = row.acct.szFundAcct;
    }
    if (account.nHolderCount == 0)
        return std::nullopt;
    // Done after the loop, since the partition covers just the entries counted so far.
    if (kind->preferredHoldersFirst)
        PutPreferredHoldersFirst(account);
    return account;
}

int LogInSaved(const ACCTINFO& saved)
{
    // The password comes from the first holder entry, the other settings from the account itself.
    const TRADELINKINFO loginRecord{.bSavedLogin = 1,
                                    .nLinkParam = saved.nLinkParam,
                                    .linkSettings = saved.linkSettings,
                                    .szLinkText = saved.szLinkText,
                                    .nLinkValue = saved.nLinkValue,
                                    .szAcctNo = saved.szAcctNo,
                                    .szLoginText = saved.szLoginText,
                                    .szPassword = saved.holders[0].acct.szPassword};
    const int link = tradechannel::Send(TRADECTRL_LOGIN_SAVED, &loginRecord);
    // Zero counts as a failure too, so callers need to test just for a negative link.
    return link > 0 ? link : -1;
}

void RenewSession(ACCTINFO& account)
{
    const auto rows = tradechannel::ReadAccounts(account.nLinkId);
    // Without an answer the entries keep the session they have.
    if (rows.empty())
        return;
    for (tagFun_Block_Ext& entry : std::span(account.holders, Holders(account).size()))
        entry.acct.session = rows.front().session;
}

}  // namespace tt::trading
