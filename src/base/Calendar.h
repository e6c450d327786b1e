#pragma once

// Dates are integers yyyymmdd and times of day hhmmss, as in every record. Trading days are the market's business: what
// steps over them here is given its calendar.

#include "base/Export.h"

#include <compare>
#include <cstdint>
#include <span>
#include <string>

namespace tt {

constexpr int SecondsPerDay = 24 * 60 * 60;

constexpr int MakeDate(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}
constexpr int YearOf(int date)
{
    return date / 10000;
}
constexpr int MonthOf(int date)
{
    return date / 100 % 100;
}
constexpr int DayOf(int date)
{
    return date % 100;
}

constexpr int HourOf(int time)
{
    return time / 10000;
}
constexpr int MinuteOf(int time)
{
    return time / 100 % 100;
}
constexpr int SecondOf(int time)
{
    return time % 100;
}

/// hhmmss to seconds since midnight, and back.
constexpr int TimeToSeconds(int time)
{
    return time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100;
}
constexpr int SecondsToTime(int seconds)
{
    return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

/// "2024/03/11", or with another separator such as '-' or '.'.
TT_API std::string DateText(int date, char separator = '/');
/// "24/03/11".
TT_API std::string ShortDateText(int date);
/// "09:30:05", of a time hhmmss.
TT_API std::string TimeText(int time);
/// " 9:30:05", of seconds since midnight, as the lists of the day's ticks show them.
TT_API std::string SecondsText(int seconds);

TT_API bool IsValidDate(int date);
TT_API int DaysInMonth(int year, int month);
/// Days since 1970-01-01, and back.
TT_API int DateToDays(int date);
TT_API int DaysToDate(int days);
TT_API int AddDays(int date, int days);
/// The 31st becomes the last day of a shorter month.
TT_API int AddMonths(int date, int months);
/// 0 is Sunday.
TT_API int DayOfWeek(int date);
TT_API bool IsWeekend(int date);
/// Moves a date by weekdays, skipping Saturdays and Sundays: Monday goes back to Friday, Friday forward to Monday.
TT_API int AddWeekdays(int date, int days);
TT_API int PreviousWeekday(int date);
TT_API int NextWeekday(int date);
/// Whose public holidays shut a market: the mainland's or Hong Kong's.
enum class HolidayCalendar : std::uint8_t { Mainland, HongKong };
/// The holidays with fixed dates, whatever the year. On the mainland 1 January, 1 to 3 May and 1 to 3 October; in
/// Hong Kong 1 January, 1 May, 1 July, 1 October, 25 and 26 December, where one on a Sunday is given on the next day
/// that is no holiday.
TT_API bool IsFixedHoliday(int date, HolidayCalendar holidays = HolidayCalendar::Mainland);
/// The day that traded before `date` by `calendar`, a market's trading dates in order. Where the calendar does not
/// reach back so far, the weekday before that is no fixed holiday and not `closed`, the days in order that the market
/// is known to have been shut beyond its calendar.
TT_API int TradingDayBefore(int date, std::span<const std::int32_t> calendar, std::span<const std::int32_t> closed = {},
                            HolidayCalendar holidays = HolidayCalendar::Mainland);
/// The day that trades after `date` by `calendar`; past its last day, the next weekday that is no fixed holiday and
/// not `closed`, and before its first day that weekday or the first day, whichever comes first.
TT_API int TradingDayAfter(int date, std::span<const std::int32_t> calendar, std::span<const std::int32_t> closed = {},
                           HolidayCalendar holidays = HolidayCalendar::Mainland);

struct DateTime {
    int date = 0;  ///< yyyymmdd
    int time = 0;  ///< hhmmss
    int millisecond = 0;

    /// yyyymmddhhmmss
    constexpr std::int64_t Stamp() const { return std::int64_t{date} * 1000000 + time; }
    constexpr auto operator<=>(const DateTime&) const = default;
};

}  // namespace tt
