#include "trading/core/api/FundsToCheck.h"

#include "frameworkapi/tradechannel/CreditRecords.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"

namespace tt::trading {
namespace {

/// The figure of the latest answer of `Row`, or nothing, and then the answer asked for. The rows are packed: the
/// figure is copied out, never bound to a reference.
template <class Row, class Figure>
std::optional<double> Answered(IDataMgr* queries, Figure figure)
{
    if (!queries)
        return std::nullopt;
    if (const auto row = queries->FirstRow<Row>())
        return figure(*row);
    queries->SendRequest(Row::kQuery.function, Row::kQuery.sub);
    return std::nullopt;
}

}  // namespace

std::optional<double> AvailableCash(IDataMgr* queries)
{
    switch (queries ? queries->GetBindAcctInfo().nAcctType : 0) {
    case ACCT_TYPE_STOCK:
    case ACCT_TYPE_CREDIT:
        return Answered<tagAns_Fun1023_0>(queries, [](const tagAns_Fun1023_0& row) { return +row.dAvailable; });
    case ACCT_TYPE_FUTURES:
        return Answered<tagAns_Fun1115_0>(queries, [](const tagAns_Fun1115_0& row) { return +row.dAvailable; });
    case ACCT_TYPE_OPTION:
        return Answered<tagAns_Fun1335_0>(queries, [](const tagAns_Fun1335_0& row) { return +row.dAvailable; });
    default: return std::nullopt;
    }
}

std::optional<double> AvailableMargin(IDataMgr* queries)
{
    return Answered<tagAns_Fun1056>(queries, [](const tagAns_Fun1056& row) { return +row.dAvailMargin; });
}

}  // namespace tt::trading
