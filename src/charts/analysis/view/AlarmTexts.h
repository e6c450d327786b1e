#pragma once

// The one-line texts of short-term alarms, as the monitor strip shows them.

#include <cstdint>
#include <string>

namespace tt::charts {

/// What a short-term alarm was about.
enum class ShortAlarmKind : std::int8_t {
    Volume,
    Amount,
    MinuteRise,
    MinuteFall,
    SealedLimitUp,
    LimitUp,
    OpenedLimitUp,
    SealedLimitDown,
    LimitDown,
    OpenedLimitDown,
    NewHigh,
    NewLow,
    RecordVolume,
    BreaksAbove,
    BreaksBelow,
    LargeVolume,
    Reserved16,
    MinuteRiseAgain,
    MinuteFallAgain,
    Reserved19,
    Reserved20,
    Turnover,
};

/// One short-term alarm.
struct ShortAlarmItem {
    ShortAlarmKind kind = ShortAlarmKind::Volume;
    int decimals = 4;        ///< of a price: 0, 2 or 3 shorten it
    int minutes = 0;         ///< over which a minute rise or fall happened
    std::int32_t value = 0;  ///< a volume, an amount, or a percentage or price x 10000
};

/// "成交量1200", "5分钟涨幅3.21%", "上破12.34"; empty for a kind without a text.
std::string FormatShortAlarmText(const ShortAlarmItem& item);

}  // namespace tt::charts
