#pragma once

// The pictures of the alarm kinds, which the alarm lists, the bars and the system alarm page draw beside an alarm.

#include "frameworkapi/ui/Bitmap.h"

#include <array>
#include <cstdint>

namespace tt::quotes::alarms {

/// The 22 pictures: one for each built-in kind, besides entry 19 for the stock alarms and 20 for the condition
/// alarms, which stand in for the kinds of the same numbers.
inline constexpr std::size_t kAlarmKindIconCount = 22;
const std::array<CBitmap, kAlarmKindIconCount>& AlarmKindIcons();

/// The picture of a raised alarm's kind, or of a user's alarm by its id.
const CBitmap& AlarmKindIcon(std::int32_t kind);

}  // namespace tt::quotes::alarms
