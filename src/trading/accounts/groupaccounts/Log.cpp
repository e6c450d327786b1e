#include "trading/accounts/groupaccounts/Log.h"

#include "base/Format.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/accounts/groupaccounts/Records.h"

namespace tt::trading::groupaccounts {
namespace {

/// The log's number for this module.
constexpr std::uint32_t kGroupAccountsSource = 16;

}  // namespace

void LogBatch(std::string_view text, std::string_view batch)
{
    logbook::WriteLogEntry({.flags = logbook::LOG_SHOW,
                            .level = logbook::LOG_LEVEL_INFO,
                            .source = kGroupAccountsSource,
                            .text = text,
                            .id = batch});
}

void LogOrders(std::string_view prefix, std::span<COrderItem* const> orders)
{
    for (const COrderItem* order : orders)
        LogBatch(Format("%s:账户:%s,品种:%s,方向:%c,数量:%lld,价格:%0.*f", prefix, order->chAccountID, order->chCode,
                        order->chSide, static_cast<long long>(order->iOrderVolumn), order->nDec, order->dOrderPrice),
                 order->chBatchNO);
}

}  // namespace tt::trading::groupaccounts
