/*
 * Does the calendar arithmetic of formulas on dates written as YYYYMMDD numbers. get_DateOfDate
 * checks the date and chooses the unit; the two Move helpers first shift the date and then align
 * the result within the period it has reached. Distances in days go through day numbers, because
 * the difference of two YYYYMMDD numbers is not a count of days. PeriodBucket reduces a date to a
 * key by which bars of the same period can be matched.
 */
#include "formula/api/Dates.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "quotes/hub/api/Markets.h"

#include <algorithm>

namespace tt::formula {
namespace {

/// Steps are bounded so that no argument can overflow a date; this many reach far beyond the valid years.
constexpr int kMostDays = 500'000;
constexpr int kMostMonths = 20'000;

int MoveWeeks(int date, int weeks, DateAlign align)
{
    // The clamp comes before the multiplication, so that a huge argument cannot overflow it; the
    // limit is 71428 weeks either way.
    date = AddDays(date, 7 * std::clamp(weeks, -kMostDays / 7, kMostDays / 7));
    if (align == DateAlign::Start)
        return AddDays(date, -DayOfWeek(date));
    return align == DateAlign::End ? AddDays(date, 6 - DayOfWeek(date)) : date;
}

/// Moves by `n` units of `months` months each: months, quarters or years.
int MoveMonths(int date, int n, int months, DateAlign align)
{
    date = AddMonths(date, months * std::clamp(n, -kMostMonths / months, kMostMonths / months));
    const int year = YearOf(date);
    // The integer division finds the block of months that holds the date. August in quarters: (8 -
    // 1) / 3 * 3 + 1 = 7, so the quarter runs from month 7 to month 9.
    const int firstMonth = (MonthOf(date) - 1) / months * months + 1;
    const int lastMonth = firstMonth + months - 1;
    if (align == DateAlign::Start)
        return MakeDate(year, firstMonth, 1);
    return align == DateAlign::End ? MakeDate(year, lastMonth, DaysInMonth(year, lastMonth)) : date;
}

}  // namespace

int get_DateOfDate(int date, int n, DateUnit unit, DateAlign align)
{
    // The limits apply to the date given, not to the result. Callers such as get_NextExchangeDay
    // rely on -1 for a bad date.
    if (YearOf(date) < 1900 || YearOf(date) > 2099 || !IsValidDate(date))
        return -1;
    switch (unit) {
    case DateUnit::Day: return AddDays(date, std::clamp(n, -kMostDays, kMostDays));
    case DateUnit::Week: return MoveWeeks(date, n, align);
    case DateUnit::Month: return MoveMonths(date, n, 1, align);
    case DateUnit::Quarter: return MoveMonths(date, n, 3, align);
    case DateUnit::Year: return MoveMonths(date, n, 12, align);
    }
    return date;
}

int get_DateOfMonth(int date, int& first, int& last)
{
    first = MakeDate(YearOf(date), MonthOf(date), 1);
    last = MakeDate(YearOf(date), MonthOf(date), DaysInMonth(YearOf(date), MonthOf(date)));
    return MonthOf(date);
}

int get_DateMonths(int a, int b)
{
    // Days of the month play no part: 20240131 to 20240201 counts as 1. The result is negative if
    // `b` lies in an earlier month.
    return (YearOf(b) - YearOf(a)) * 12 + MonthOf(b) - MonthOf(a);
}

int get_DateDays(int a, int b)
{
    return DateToDays(b) - DateToDays(a);
}

int get_InterestDays(int a, int b)
{
    // The days that pass, less each 29 February that passes: a period that starts on one does not count it.
    const auto [earlier, later] = std::minmax(a, b);
    // From 20240228 to 20240301 two days pass and one is taken off, which leaves 1. From 20240229
    // to 20240301 the single day stays.
    int days = DateToDays(later) - DateToDays(earlier);
    for (int year = YearOf(earlier); year <= YearOf(later); ++year) {
        const int leapDay = MakeDate(year, 2, 29);
        if (DaysInMonth(year, 2) == 29 && earlier < leapDay && leapDay <= later)
            --days;
    }
    return days;
}

int get_WeekOfYear(int date)
{
    return (get_DateDays(MakeDate(YearOf(date), 1, 1), date) + 1) / 7 + 1;
}

int get_DayOfWeek(int date)
{
    return DayOfWeek(date);
}

int get_NextExchangeDay(int date)
{
    // Steps before it tests, so the date given is never the answer. An invalid date becomes -1,
    // which ends the loop.
    do
        date = get_DateOfDate(date, 1);
    while (date > 0 && (IsWeekend(date) || IsFixedHoliday(date)));
    return date;
}

int get_CurrentDate()
{
    return Clock::Today();
}

int get_CurrentTime()
{
    return Clock::TimeOfDay();
}

int PeriodBucket(int date, int period)
{
    switch (period) {
    case Period::Week: return DateToDays(date) - DayOfWeek(date);
    case Period::Month: return date / 100;
    // 20240815 gives 20242 here and 20241 as a half-year, so keys compare only within one period.
    // They grow with time, as a merge of sorted bars needs.
    case Period::Quarter: return YearOf(date) * 10 + (MonthOf(date) - 1) / 3;
    case Period::HalfYear: return YearOf(date) * 10 + (MonthOf(date) - 1) / 6;
    case Period::Year: return YearOf(date);
    default: return date;
    }
}

vqexchangetime get_ExchangeTimeTable(int market, std::string_view code)
{
    constexpr std::string_view flags[] = {"SZ", "SH", "PT", "HZ"};
    const exchange_time sessions =
        quotes::GetExchangeTimeByCode(code, market >= 0 && market < std::ssize(flags) ? flags[market] : "");
    vqexchangetime table;
    // The clamp bounds both copies to four sessions. Entries from sessionCount on are not filled
    // here.
    table.sessionCount = std::clamp<int>(sessions.count, 0, 4);
    std::copy_n(sessions.starts.begin(), table.sessionCount, table.sessionStart.begin());
    std::copy_n(sessions.ends.begin(), table.sessionCount, table.sessionEnd.begin());
    return table;
}

}  // namespace tt::formula
