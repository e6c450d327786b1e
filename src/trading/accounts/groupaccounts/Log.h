#pragma once

// The module's entries in the system log: what a batch sent and cancelled, under the batch number.

#include <span>
#include <string_view>

namespace tt::trading::groupaccounts {

class COrderItem;

/// One entry with the batch number as its key; a failure is an error, shown in red.
void LogBatch(std::string_view text, std::string_view batch, bool failure = false);
/// One entry per real order: "<prefix>:账户:...,品种:...,方向:...,数量:...,价格:...".
void LogOrders(std::string_view prefix, std::span<COrderItem* const> orders, bool failure = false);
/// An error entry for a real order that the broker or the trading core refused, with the reason in its remark.
void LogRefusal(const COrderItem& order);

}  // namespace tt::trading::groupaccounts
