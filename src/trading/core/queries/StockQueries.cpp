/*
 * Makes the requests for stock and credit accounts and gathers them in one table for both. The
 * builders share one pattern: find the holder entry for the code asked about, give up with an
 * empty result when there is none, and copy its account block into the record. Where a request
 * names a currency that follows the account, it is worked out from the block that is finally sent,
 * so the holder has to be settled first.
 */
#include "trading/core/queries/QuerySets.h"

namespace tt::trading {
namespace {

// Any kind of account block other than the Hong Kong and US dollar ones counts as RMB.
char CurrencyOf(const REQACCTINFO& block)
{
    return block.cKind == TRADE_KIND_HKD ? CURRENCY_HKD : block.cKind == TRADE_KIND_USD ? CURRENCY_USD : CURRENCY_RMB;
}

// Both kinds need a code: even a query by holder finds its holder through the code's market.
bool NamesSecurity(char queryKind)
{
    return queryKind == QUERY_KIND_BY_HOLDER || queryKind == QUERY_KIND_BY_CODE;
}

// Serves as isComplete for the buying quantity, where a price of zero or less is not worth asking
// about; the selling query has no such condition.
bool HasPrice(const DATAPARAM& parameters)
{
    return ParamOf<StockMaxQtyParam>(parameters).nPrice > 0;
}

std::optional<tagReq_Fun1014> MaxQty(const ACCTINFO& account, const StockMaxQtyParam& asked)
{
    const auto* holder = HolderForCode(account, asked.szCode, asked.szMarket);
    if (!holder)
        return std::nullopt;
    return tagReq_Fun1014{.acct = holder->acct,
                          .cMarket = holder->cMarket,
                          .szHolderAcct = holder->szHolderAcct,
                          .szCode = asked.szCode,
                          .cDirection = asked.cDirection,
                          .nPrice = asked.nPrice};
}

std::optional<tagReq_Fun1015> AboutCode(const ACCTINFO& account, const StockCodeParam& asked)
{
    const auto* holder = HolderForCode(account, asked.szCode, asked.szMarket);
    if (!holder)
        return std::nullopt;
    return tagReq_Fun1015{.acct = holder->acct, .szHolderAcct = holder->szHolderAcct, .szCode = asked.szCode};
}

std::optional<tagReq_Fun1031> HistoryDeals(const ACCTINFO& account, const HistoryDealsParam& asked)
{
    return tagReq_Fun1031{.acct = FirstHolder(account).acct,
                          .cQueryKind = asked.cQueryKind,
                          .nBeginDate = asked.nBeginDate,
                          .nEndDate = asked.nEndDate};
}

// The side is a template argument because the table stores plain functions without state: each
// instance fits its own sub.
template <char Side>
std::optional<tagReq_Fun1051> CreditMaxQty(const ACCTINFO& account, const CreditMaxQtyParam& asked)
{
    const auto* holder = HolderForCode(account, asked.szCode, asked.szMarket);
    if (!holder)
        return std::nullopt;
    // Buying with CREDIT_DIRECT_RETURN sends '\0' as direction; selling with the same credit kind
    // still sends SIDE_SELL.
    return tagReq_Fun1051{.acct = holder->acct,
                          .cMarket = holder->cMarket,
                          .szHolderAcct = holder->szHolderAcct,
                          .szCode = asked.szCode,
                          .nPrice = asked.nPrice,
                          .cDirection = Side == SIDE_BUY && asked.cCreditKind == CREDIT_DIRECT_RETURN ? '\0' : Side,
                          .cCreditKind = asked.cCreditKind};
}

// Serves the queries for both tagAns_Fun1055 and tagAns_Fun1056, which share this request record
// and differ in the rows they answer with.
tagReq_Fun1055 CreditSummary(const tagFun_Block_Ext& holder)
{
    return {.acct = holder.acct, .cCurrency = CurrencyOf(holder.acct), .szHolderAcct = holder.szHolderAcct};
}

// Without a code the caller's own account block is used. With one, the holder's block replaces it,
// and a code without a holder yields no request.
std::optional<tagReq_Fun1057> RepayAmount(const ACCTINFO& account, const RepayAmountParam& asked)
{
    tagReq_Fun1057 request{.acct = asked.acct};
    if (!asked.szCode.empty()) {
        const auto* holder = HolderForCode(account, asked.szCode, asked.szMarket);
        if (!holder)
            return std::nullopt;
        request.acct = holder->acct;
    }
    // Has to follow the choice of block above: CURRENCY_OF_ACCOUNT means the currency of the block
    // being sent, not of the one first passed in.
    request.cCurrency = asked.cCurrency == CURRENCY_OF_ACCOUNT ? CurrencyOf(request.acct) : asked.cCurrency;
    return request;
}

// Kinds that name no security return early with the first holder's block and the query kind, so
// their market, code and holder fields keep their defaults.
std::optional<tagReq_Fun1066> DebtBySecurity(const ACCTINFO& account, const DebtBySecurityParam& asked)
{
    tagReq_Fun1066 request{.acct = FirstHolder(account).acct, .cQueryKind = asked.cQueryKind};
    if (!NamesSecurity(asked.cQueryKind))
        return request;
    const auto* holder = HolderForCode(account, asked.szCode, asked.szMarket);
    if (!holder)
        return std::nullopt;
    request.acct = holder->acct;
    request.cMarket = holder->cMarket;
    // By code, the request names the code and leaves the holder out. By holder it is the reverse:
    // the code has done its work once the holder is found.
    if (asked.cQueryKind == QUERY_KIND_BY_CODE)
        request.szCode = asked.szCode;
    else
        request.szHolderAcct = holder->szHolderAcct;
    return request;
}

std::optional<tagReq_Fun1067> Contracts(const ACCTINFO& account, const CreditContractsParam& asked)
{
    tagReq_Fun1067 request{
        .acct = FirstHolder(account).acct, .cQueryKind = asked.cQueryKind, .cContractFilter = asked.cContractFilter};
    if (NamesSecurity(asked.cQueryKind)) {
        // These parameters have no market to pass on, so the lookup gets an empty one. Unlike
        // DebtBySecurity, both kinds then send holder and code together.
        const auto* holder = HolderForCode(account, asked.szCode, {});
        if (!holder)
            return std::nullopt;
        request.acct = holder->acct;
        request.szHolderAcct = holder->szHolderAcct;
        request.szCode = asked.szCode;
    }
    request.cCurrency = CurrencyOf(request.acct);
    return request;
}

// tagAns_Fun1066 appears twice: sub 0 asks with the holder alone, sub 1 goes through
// DebtBySecurity and its query kind.
constexpr QuerySpec kQueries[] = {
    kOrderReportsQuery,
    Query<tagAns_Fun1014, MaxQty>(SUB_BUY, HasPrice),
    Query<tagAns_Fun1014, MaxQty>(SUB_SELL),
    Query<tagAns_Fun1015, AboutCode>(),
    Query<tagAns_Fun1023_0, AccountWide<tagReq_Fun1023>>(),
    Query<tagAns_Fun1023_1, AccountWide<tagReq_Fun1023>>(),
    Query<tagAns_Fun1024, WithHolder<tagReq_Fun1024>>(),
    Query<tagAns_Fun1025, WithHolder<tagReq_Fun1025>>(),
    Query<tagAns_Fun1027, WithHolder<tagReq_Fun1027>>(),
    Query<tagAns_Fun1031, HistoryDeals>(),
    Query<tagAns_Fun1051, CreditMaxQty<SIDE_BUY>>(SUB_BUY),
    Query<tagAns_Fun1051, CreditMaxQty<SIDE_SELL>>(SUB_SELL),
    Query<tagAns_Fun1055, CreditSummary>(),
    Query<tagAns_Fun1056, CreditSummary>(),
    Query<tagAns_Fun1057, RepayAmount>(),
    Query<tagAns_Fun1060, AccountWide<tagReq_Fun1060>>(),
    Query<tagAns_Fun1066, WithHolder<tagReq_Fun1066>>(0),
    Query<tagAns_Fun1066, DebtBySecurity>(1),
    Query<tagAns_Fun1067, Contracts>(),
    Query<tagAns_Fun1262, AccountWide<tagReq_Fun1262>>(),
};

}  // namespace

std::span<const QuerySpec> StockQueries()
{
    return kQueries;
}

}  // namespace tt::trading
