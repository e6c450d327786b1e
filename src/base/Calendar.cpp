/*
 * Does the arithmetic on dates held as yyyymmdd integers and turns dates and times into text.
 * AddDays(), and through it every step by weekdays, converts to a count of days since 1970 and
 * back. The two trading-day searches ask the caller's calendar first and step over weekdays, fixed
 * holidays and closed days where it gives no answer. No state is kept, and apart from
 * IsValidDate() the functions take their dates as valid.
 */
#include "base/Calendar.h"

#include "base/Format.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace chrono = std::chrono;

namespace tt {
namespace {

// Checks nothing: an impossible date such as 20240230 gives a value whose ok() is false, which is
// what IsValidDate() asks for.
chrono::year_month_day ToCivil(int date)
{
    return chrono::year(YearOf(date)) / MonthOf(date) / DayOf(date);
}

}  // namespace

std::string DateText(int date, char separator)
{
    const std::string between(1, separator);
    return Format("%d%s%02d%s%02d", YearOf(date), between, MonthOf(date), between, DayOf(date));
}

std::string ShortDateText(int date)
{
    return Format("%02d/%02d/%02d", YearOf(date) % 100, MonthOf(date), DayOf(date));
}

std::string TimeText(int time)
{
    return Format("%02d:%02d:%02d", HourOf(time), MinuteOf(time), SecondOf(time));
}

std::string SecondsText(int seconds)
{
    return Format("%2d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

bool IsValidDate(int date)
{
    return YearOf(date) >= 1 && YearOf(date) <= 9999 && ToCivil(date).ok();
}

int DaysInMonth(int year, int month)
{
    // The clamp keeps the month in the range that chrono::last needs: 0 counts as January, 13 as
    // December.
    return static_cast<int>(unsigned((chrono::year(year) / std::clamp(month, 1, 12) / chrono::last).day()));
}

int DateToDays(int date)
{
    return static_cast<int>(chrono::sys_days(ToCivil(date)).time_since_epoch().count());
}

int DaysToDate(int days)
{
    const chrono::year_month_day civil{chrono::sys_days(chrono::days(days))};
    return MakeDate(int(civil.year()), static_cast<int>(unsigned(civil.month())),
                    static_cast<int>(unsigned(civil.day())));
}

int AddDays(int date, int days)
{
    return DaysToDate(DateToDays(date) + days);
}

int AddMonths(int date, int months)
{
    // Months counted from year 0, with January as 0, so that years carry by themselves. 20240131
    // plus 1 is 24289: year 2024, month 2, and the 31st is cut to the 29th.
    const int count = YearOf(date) * 12 + MonthOf(date) - 1 + months;
    const int year = count / 12;
    const int month = count % 12 + 1;
    return MakeDate(year, month, std::min(DayOf(date), DaysInMonth(year, month)));
}

int DayOfWeek(int date)
{
    return static_cast<int>(chrono::weekday(chrono::sys_days(ToCivil(date))).c_encoding());
}

bool IsWeekend(int date)
{
    return DayOfWeek(date) == 0 || DayOfWeek(date) == 6;
}

int AddWeekdays(int date, int days)
{
    const int direction = days < 0 ? -1 : 1;
    // Only the weekdays landed on are counted, so one step from a Saturday gives Monday. With 0
    // days the date comes back as it is, even on a weekend.
    for (int left = days < 0 ? -days : days; left > 0;) {
        date = AddDays(date, direction);
        if (!IsWeekend(date))
            --left;
    }
    return date;
}

int PreviousWeekday(int date)
{
    return AddWeekdays(date, -1);
}

int NextWeekday(int date)
{
    return AddWeekdays(date, 1);
}

namespace {

bool IsHongKongFixedHoliday(int date)
{
    constexpr int kHolidays[] = {101, 501, 701, 1001, 1225, 1226};
    const int year = date / 10000;
    // In order: Christmas on a Sunday goes past the day after it, which is a holiday of its own.
    std::array<int, std::size(kHolidays)> given{};
    for (std::size_t n = 0; n < given.size(); ++n) {
        int day = year * 10000 + kHolidays[n];
        // In 2022 Christmas is a Sunday and is given on the 26th; the 26th then finds that day
        // taken and moves to the 27th.
        while (DayOfWeek(day) == 0 || std::ranges::count(given, day) > 0)
            day = AddDays(day, 1);
        given[n] = day;
    }
    return std::ranges::count(given, date) > 0;
}

}  // namespace

bool IsFixedHoliday(int date, HolidayCalendar holidays)
{
    if (holidays == HolidayCalendar::HongKong)
        return IsHongKongFixedHoliday(date);
    constexpr int kHolidays[] = {101, 501, 502, 503, 1001, 1002, 1003};
    return std::ranges::count(kHolidays, date % 10000) > 0;
}

int TradingDayBefore(int date, std::span<const std::int32_t> calendar, std::span<const std::int32_t> closed,
                     HolidayCalendar holidays)
{
    // The first entry not before `date` has the last earlier trading day just in front of it.
    if (const auto next = std::ranges::lower_bound(calendar, date); next != calendar.begin())
        return *std::prev(next);
    // Steps before it tests, so `date` itself is never the answer. The binary search needs
    // `closed` in ascending order.
    do
        date = PreviousWeekday(date);
    while (IsFixedHoliday(date, holidays) || std::ranges::binary_search(closed, date));
    return date;
}

int TradingDayAfter(int date, std::span<const std::int32_t> calendar, std::span<const std::int32_t> closed,
                    HolidayCalendar holidays)
{
    // Before the calendar's first day it tells nothing of the days between: weekdays, up to its first day.
    const auto next = std::ranges::upper_bound(calendar, date);
    if (next != calendar.end() && next != calendar.begin())
        return *next;
    do
        date = NextWeekday(date);
    while (IsFixedHoliday(date, holidays) || std::ranges::binary_search(closed, date));
    // The end is tested first because an empty or outrun calendar has no entry to compare with.
    return next == calendar.end() ? date : std::min(date, *next);
}

}  // namespace tt
