/*
 * Builds the request records for the queries of futures accounts and sets them out in one constant
 * table. Apart from the order reports, an entry couples a query id and row size with a function
 * that hands the account and the caller's parameters to a builder. A builder that depends on a
 * code picks the holder entry by it; the others use the account's first entry. No state is kept
 * between calls.
 */
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/queries/QuerySets.h"

namespace tt::trading {
namespace {

std::optional<tagReq_Fun1104> MaxQty(const ACCTINFO& account, const FuturesMaxQtyParam& asked)
{
    // The row's market and exchange kind are turned into a quote market for the lookup alone; the
    // request still carries the two values as asked.
    const auto* holder =
        HolderForCode(account, asked.szCode, FuturesExchangeOfRow(asked.cMarket, asked.cExchangeKind).quoteMarket);
    // BuildRequest turns the empty optional into empty Bytes, the sign that no request can be
    // made.
    if (!holder)
        return std::nullopt;
    return tagReq_Fun1104{.acct = holder->acct,
                          .cMarket = asked.cMarket,
                          .cExchangeKind = asked.cExchangeKind,
                          .cDirection = asked.cDirection,
                          .cOpenClose = asked.cOpenClose,
                          .cHedge = asked.cHedge,
                          .szHolderAcct = holder->szHolderAcct,
                          .szCode = asked.szCode,
                          .nPrice = asked.nPrice,
                          .szHolderExt = holder->szHolderExt,
                          .cPriceType = asked.cPriceType};
}

std::optional<tagReq_Fun1110> FurtherFunds(const ACCTINFO& account, const FuturesFundsParam& asked)
{
    return tagReq_Fun1110{.acct = FirstHolder(account).acct, .cQueryKind = asked.cQueryKind};
}

std::optional<tagReq_Fun1116> Settlement(const ACCTINFO& account, const SettlementParam& asked)
{
    return tagReq_Fun1116{.acct = FirstHolder(account).acct,
                          .nBeginDate = asked.nBeginDate,
                          .nEndDate = asked.nEndDate,
                          .cQueryKind = asked.cQueryKind,
                          .cFormat = asked.cFormat};
}

// The three MaxQty entries differ only in the sub of their id. The builder is not told the sub, so
// direction and open or close must already be right in the parameters.
constexpr QuerySpec kQueries[] = {
    kOrderReportsQuery,
    Query<tagAns_Fun1104, MaxQty>(SUB_BUY),
    Query<tagAns_Fun1104, MaxQty>(SUB_SELL),
    Query<tagAns_Fun1104, MaxQty>(2),
    Query<tagAns_Fun1110, FurtherFunds>(),
    Query<tagAns_Fun1113, AccountWide<tagReq_Fun1113>>(),
    Query<tagAns_Fun1114, AccountWide<tagReq_Fun1114>>(),
    Query<tagAns_Fun1115_0, WithHolder<tagReq_Fun1115>>(),
    Query<tagAns_Fun1115_1, WithHolder<tagReq_Fun1115>>(),
    Query<tagAns_Fun1116, Settlement>(),
    Query<tagAns_Fun1120, WithHolder<tagReq_Fun1120>>(),
    Query<tagAns_Fun1121, AccountWide<tagReq_Fun1121>>(),
};

}  // namespace

std::span<const QuerySpec> FuturesQueries()
{
    return kQueries;
}

}  // namespace tt::trading
