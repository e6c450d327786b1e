#pragma once

#include "base/Clock.h"

namespace tt {

/// Dates (yyyymmdd) and times of day (hhmmss) as the plug-ins ask for them; base/Calendar.h has the rest.
struct CVQTime {
    static int GetCurrentDate() { return Clock::Today(); }
    static bool IsValidDate(int date) { return tt::IsValidDate(date); }
    static constexpr bool IsValidTime(int time)
    {
        return time >= 0 && time < 240000 && time / 100 % 100 < 60 && time % 100 < 60;
    }

    /// The date that many weekdays later, or earlier when negative. Holidays are the market's business.
    static int GetNextWorkDate(int date, int days)
    {
        const int step = days < 0 ? -1 : 1;
        while (days != 0) {
            date = AddDays(date, step);
            if (!IsWeekend(date))
                days -= step;
        }
        return date;
    }
};

}  // namespace tt
