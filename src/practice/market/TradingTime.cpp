#include "practice/market/TradingTime.h"

#include "base/Calendar.h"
#include "practice/market/Holidays.h"

#include <algorithm>

namespace tt::practice {

bool IsTradingDate(int date)
{
    return !IsWeekend(date) && !IsHoliday(date);
}

int LatestTradingDate(int date)
{
    while (date > FirstTradingDate && !IsTradingDate(date))
        date = AddDays(date, -1);
    return std::max(date, FirstTradingDate);
}

int NextTradingDate(int date)
{
    do
        date = AddDays(date, 1);
    while (!IsTradingDate(date));
    return date;
}

std::vector<int> TradingDatesUpTo(int lastDate)
{
    std::vector<int> dates;
    for (int date = FirstTradingDate; date <= lastDate; date = NextTradingDate(date))
        dates.push_back(date);
    return dates;
}

int ExpiryDate(int anyDateOfMonth, int ordinal, int dayOfWeek)
{
    const int first = MakeDate(YearOf(anyDateOfMonth), MonthOf(anyDateOfMonth), 1);
    const int date = first + (dayOfWeek - DayOfWeek(first) + 7) % 7 + 7 * (ordinal - 1);
    return IsTradingDate(date) ? date : NextTradingDate(date);
}

}  // namespace tt::practice
