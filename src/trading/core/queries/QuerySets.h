#pragma once

// The queries of each account type, as tables.

#include "base/Bytes.h"
#include "trading/core/accounts/HolderLookup.h"
#include "trading/core/api/QueryParams.h"

namespace tt::trading {

/// What sets one query apart from the others.
struct QuerySpec {
    QueryId id;
    int rowSize = 0;
    /// The request record; empty when it cannot be made. The order reports need none.
    Bytes (*request)(const ACCTINFO&, const DATAPARAM&) = nullptr;
    /// False for parameters that are not worth asking about.
    bool (*isComplete)(const DATAPARAM&) = nullptr;
};

/// Of stock and of credit accounts.
std::span<const QuerySpec> StockQueries();
std::span<const QuerySpec> FuturesQueries();
std::span<const QuerySpec> OptionQueries();

inline constexpr QuerySpec kOrderReportsQuery{struExchangeOrderInfo::kQuery, sizeof(struExchangeOrderInfo)};

/// The caller's parameters, or the defaults when they are those of another query.
template <class Param>
Param ParamOf(const DATAPARAM& parameters)
{
    const auto* given = std::get_if<Param>(&parameters);
    return given ? *given : Param{};
}

template <class Record>
Bytes BuildRequest(Record (*build)(const tagFun_Block_Ext&), const ACCTINFO& account, const DATAPARAM&)
{
    return ToBytes(BytesOf(build(FirstHolder(account))));
}

template <class Record, class Param>
Bytes BuildRequest(std::optional<Record> (*build)(const ACCTINFO&, const Param&), const ACCTINFO& account,
                   const DATAPARAM& parameters)
{
    const auto record = build(account, ParamOf<Param>(parameters));
    return record ? ToBytes(BytesOf(*record)) : Bytes();
}

/// The query that answers with Row. Build makes its request, from the first shareholder entry alone or from the
/// account and the query's parameters.
template <class Row, auto Build>
constexpr QuerySpec Query(int sub = Row::kQuery.sub, bool (*isComplete)(const DATAPARAM&) = nullptr)
{
    return {
        {Row::kQuery.function, sub},
        sizeof(Row),
        [](const ACCTINFO& account, const DATAPARAM& parameters) { return BuildRequest(Build, account, parameters); },
        isComplete};
}

/// A request that has only the account block.
template <class Record>
Record AccountWide(const tagFun_Block_Ext& holder)
{
    return {.acct = holder.acct};
}

/// A request that also names the shareholder account.
template <class Record>
Record WithHolder(const tagFun_Block_Ext& holder)
{
    return {.acct = holder.acct, .szHolderAcct = holder.szHolderAcct};
}

}  // namespace tt::trading
