#pragma once

// The module's entries in the system log: what a batch sent and cancelled, under the batch number.

#include <span>
#include <string_view>

namespace tt::trading::groupaccounts {

class COrderItem;

/// One entry with the batch number as its key.
void LogBatch(std::string_view text, std::string_view batch);
/// One entry per real order: "<prefix>:账户:...,品种:...,方向:...,数量:...,价格:...".
void LogOrders(std::string_view prefix, std::span<COrderItem* const> orders);

}  // namespace tt::trading::groupaccounts
