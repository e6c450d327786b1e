/*
 * Turns batch events and real orders into log entries under one source number, each keyed by a
 * batch number; order lines and refusals share one text builder, and everything is written through
 * LogBatch.
 */
#include "trading/accounts/groupaccounts/Log.h"

#include "base/Format.h"
#include "trading/accounts/groupaccounts/Records.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::groupaccounts {
namespace {

/// The log's number for this module.
constexpr std::uint32_t kGroupAccountsSource = 16;

std::string OrderText(std::string_view prefix, const COrderItem& order)
{
    // The precision is the order's own nDec, so a price of 12.5 with nDec 2 reads 12.50; the cast
    // makes the volume match %lld.
    return Format("%s:账户:%s,品种:%s,方向:%c,数量:%lld,价格:%0.*f", prefix, order.chAccountID, order.chCode,
                  order.chSide, static_cast<long long>(order.orderVolume), order.nDec, order.dOrderPrice);
}

}  // namespace

void LogBatch(std::string_view text, std::string_view batch, bool failure)
{
    LogTradeLine(kGroupAccountsSource, text, batch, failure);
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
