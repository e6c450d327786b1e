#pragma once

#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/QuoteHelpers.h"

namespace tt::trading {

/// The shareholder entry that trades a security; null when the code is unknown or the account has none for it.
inline const tagFun_Block_Ext* HolderForCode(const ACCTINFO& account, std::string_view code, std::string_view market)
{
    const auto where = GetTradeMarketKind(code, market);
    return where ? FindHolderEntry(account, where->kind, where->market) : nullptr;
}

/// The entry that account-wide requests carry: all zero when the account has none.
inline const tagFun_Block_Ext& FirstHolder(const ACCTINFO& account)
{
    return account.holders[0];
}

}  // namespace tt::trading
