#pragma once

// A record's date and time of day as the trading lists show them.

#include "base/Format.h"

#include <string>
#include <string_view>

namespace tt::trading {

/// yyyymmdd and hhmmss as "2026-03-02 09:30:05"; `none` for a record without a date.
inline std::string DateTimeText(int date, int time, std::string_view none = {})
{
    if (date <= 0)
        return std::string(none);
    return Format("%04d-%02d-%02d %02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100, time / 10000,
                  time / 100 % 100, time % 100);
}

}  // namespace tt::trading
