/*
 * Decides which yyyymmdd dates the markets trade on. IsTradingDate judges a single day, and the
 * searches for the latest, next or expiry date step day by day until it agrees. FirstTradingDate
 * is the floor of the history and is taken as a trading date without being tested.
 */
#include "practice/market/TradingTime.h"

#include "base/Calendar.h"
#include "practice/market/Holidays.h"

#include <algorithm>

namespace tt::practice {

bool IsTradingDate(int date, Calendar calendar)
{
    if (IsWeekend(date))
        return false;
    switch (calendar) {
    case Calendar::Mainland: return !IsMainlandHoliday(date);
    case Calendar::HongKong: return !IsHongKongHoliday(date);
    case Calendar::Either: return !IsMainlandHoliday(date) || !IsHongKongHoliday(date);
    }
    return false;
}

bool IsHalfTradingDate(int date, Calendar calendar)
{
    return calendar == Calendar::HongKong && IsHongKongHalfDay(date);
}

int LatestTradingDate(int date, Calendar calendar)
{
    while (date > FirstTradingDate && !IsTradingDate(date, calendar))
        date = AddDays(date, -1);
    return std::max(date, FirstTradingDate);
}

int NextTradingDate(int date, Calendar calendar)
{
    do
        date = AddDays(date, 1);
    while (!IsTradingDate(date, calendar));
    return date;
}

std::vector<int> TradingDatesUpTo(int lastDate, Calendar calendar)
{
    std::vector<int> dates;
    for (int date = FirstTradingDate; date <= lastDate; date = NextTradingDate(date, calendar))
        dates.push_back(date);
    return dates;
}

int ExpiryDate(int anyDateOfMonth, int ordinal, int dayOfWeek, Calendar calendar)
{
    const int first = MakeDate(YearOf(anyDateOfMonth), MonthOf(anyDateOfMonth), 1);
    // With the wanted weekday two days after the first, the third one is 1 + 2 + 14, the 17th.
    // Ordinals 1 to 4 reach the 28th at most, so plain addition to a yyyymmdd number stays inside
    // the month.
    const int date = first + (dayOfWeek - DayOfWeek(first) + 7) % 7 + 7 * (ordinal - 1);
    return IsTradingDate(date, calendar) ? date : NextTradingDate(date, calendar);
}

}  // namespace tt::practice
