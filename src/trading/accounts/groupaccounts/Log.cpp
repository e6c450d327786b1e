#include "trading/accounts/groupaccounts/Log.h"

#include "base/Format.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/accounts/groupaccounts/Records.h"

namespace tt::trading::groupaccounts {
namespace {

/// The log's number for this module.
constexpr std::uint32_t kGroupAccountsSource = 16;

std::string OrderText(std::string_view prefix, const COrderItem& order)
{
    return Format("%s:账户:%s,品种:%s,方向:%c,数量:%lld,价格:%0.*f", prefix, order.chAccountID, order.chCode,
                  order.chSide, static_cast<long long>(order.iOrderVolumn), order.nDec, order.dOrderPrice);
}

}  // namespace

void LogBatch(std::string_view text, std::string_view batch, bool failure)
{
    logbook::WriteLogEntry({.flags = logbook::LOG_SHOW,
                            .level = failure ? logbook::LOG_LEVEL_ERROR : logbook::LOG_LEVEL_INFO,
                            .source = kGroupAccountsSource,
                            .text = text,
                            .id = batch});
}

void LogOrders(std::string_view prefix, std::span<COrderItem* const> orders, bool failure)
{
    for (const COrderItem* order : orders)
        LogBatch(OrderText(prefix, *order), order->chBatchNO, failure);
}

void LogRefusal(const COrderItem& order)
{
    LogBatch(OrderText("委托失败", order) + Format(",原因:%s", order.chRemark), order.chBatchNO, true);
}

}  // namespace tt::trading::groupaccounts
