// Counting the minutes of a trading day. Slot 0 is the open; slot n ends n trading minutes later.
#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Security.h"

namespace tt {

/// The minutes traded in a day: 240 on the mainland.
TT_API int TradingMinutes(const exchange_time& sessions);
/// The slot in which a second of the day falls. Breaks count to the slot before them.
TT_API int MinuteSlot(const exchange_time& sessions, int seconds);
/// The minute of the day at which a slot ends.
TT_API int SlotMinute(const exchange_time& sessions, int slot);

}  // namespace tt
