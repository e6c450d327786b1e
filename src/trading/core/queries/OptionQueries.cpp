/*
 * Turns the parameters of option queries into request records and lists the queries in a constant
 * table. The largest quantity is asked for the holder entry that fits the code and market; history
 * and lock queries go by the first entry. Parameters that belong to another query are replaced by
 * defaults before a builder sees them.
 */
#include "trading/core/queries/QuerySets.h"

namespace tt::trading {
namespace {

std::optional<tagReq_Fun1332> MaxQty(const ACCTINFO& account, const OptionMaxQtyParam& asked)
{
    // The market sent is that of the entry found, not the one asked for, so that it belongs to the
    // holder account beside it.
    const auto* holder = HolderForCode(account, asked.szCode, asked.szMarket);
    if (!holder)
        return std::nullopt;
    return tagReq_Fun1332{.acct = holder->acct,
                          .cMarket = holder->cMarket,
                          .kind = asked.kind,
                          .szCode = asked.szCode,
                          .szHolderAcct = holder->szHolderAcct,
                          .nPrice = asked.nPrice};
}

std::optional<tagReq_Fun1339> HistoryDeals(const ACCTINFO& account, const OptionHistoryParam& asked)
{
    // The code asked for narrows the history but does not choose the holder, so a missing match
    // cannot make this request fail.
    const auto& holder = FirstHolder(account);
    return tagReq_Fun1339{.acct = holder.acct,
                          .cQueryKind = asked.cQueryKind,
                          .szHolderAcct = holder.szHolderAcct,
                          .szCode = asked.szCode,
                          .szPositionStr = asked.szPositionStr,
                          .nBeginDate = asked.nBeginDate,
                          .nEndDate = asked.nEndDate};
}

std::optional<tagReq_Fun1344> AboutLock(const ACCTINFO& account, const LockQueryParam& asked)
{
    // Market and codes go through as the caller gave them; from the holder entry come the account
    // block and the two holder fields.
    const auto& holder = FirstHolder(account);
    return tagReq_Fun1344{.acct = holder.acct,
                          .cMarket = asked.cMarket,
                          .cLockKind = asked.cLockKind,
                          .szOptionCode = asked.szOptionCode,
                          .szCode = asked.szCode,
                          .szHolderAcct = holder.szHolderAcct,
                          .lockFlags = asked.lockFlags,
                          .cDirection = asked.cLockKind,
                          .szHolderExt = holder.szHolderExt};
}

// Subs 0 to 5 tell the answers apart by id. MaxQty does not see them: the kind in the request is
// the one in the parameters, so the two have to agree.
constexpr QuerySpec kQueries[] = {
    kOrderReportsQuery,
    // One for each of the six kinds of order; the caller chooses which is which.
    Query<tagAns_Fun1332, MaxQty>(0),
    Query<tagAns_Fun1332, MaxQty>(1),
    Query<tagAns_Fun1332, MaxQty>(2),
    Query<tagAns_Fun1332, MaxQty>(3),
    Query<tagAns_Fun1332, MaxQty>(4),
    Query<tagAns_Fun1332, MaxQty>(5),
    Query<tagAns_Fun1335_0, WithHolder<tagReq_Fun1335>>(),
    Query<tagAns_Fun1335_1, WithHolder<tagReq_Fun1335>>(),
    Query<tagAns_Fun1336, WithHolder<tagReq_Fun1336>>(),
    Query<tagAns_Fun1339, HistoryDeals>(),
    Query<tagAns_Fun1340, WithHolder<tagReq_Fun1340>>(),
    Query<tagAns_Fun1342, WithHolder<tagReq_Fun1342>>(),
    Query<tagAns_Fun1343, WithHolder<tagReq_Fun1343>>(),
    Query<tagAns_Fun1344, AboutLock>(),
};

}  // namespace

std::span<const QuerySpec> OptionQueries()
{
    return kQueries;
}

}  // namespace tt::trading
