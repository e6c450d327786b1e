#pragma once

// The ids and codes that tell combination orders and their sendings apart, and the clock of a leg's last sending.

#include "base/Calendar.h"
#include "base/Paths.h"
#include "trading/core/api/OrderGroups.h"

#include <functional>
#include <string>

namespace tt::trading::basketorders {

/// The id of a combination order: its creation time as yyyymmddhhmmss. When that id is taken (two orders in one
/// second, or one loaded from disk), the next free second is used, so that no two orders share a map key or a folder.
std::int64_t MakeOrderId(const DateTime& now, const std::function<bool(std::int64_t)>& taken);

/// Seconds on a clock of 30-day months, as a leg's send stamp records them.
std::int32_t ThirtyDayStamp(const DateTime& when);

/// Whether a leg sent at `sent` is still waiting for its orders, six hours on. An age below zero (the month or the
/// year ended since) counts as elapsed, so that the leg can be chased again.
bool IsLegOrderPending(std::int32_t sent, std::int32_t now);

/// The prefix of every combination order's group code; the trading core keeps its counters.
inline constexpr std::string_view kGroupPrefix = "00A";

/// "00A" and the next four digits: one per combination order. A code that a stored order still holds (the counters
/// wrap after 9999) is skipped.
std::string NextGroupCode(OrderGroupCounter& codes, const std::function<bool(std::string_view group)>& taken = {});

/// A group code and the next four characters over digits and capitals: one per sending of that order, 11 in all.
std::string NextBatchCode(OrderGroupCounter& codes, std::string_view groupCode);

}  // namespace tt::trading::basketorders
