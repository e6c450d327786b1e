#include "practice/market/Holidays.h"

#include "base/Calendar.h"

#include <algorithm>
#include <vector>

namespace tt::practice {

namespace {

/// The days of a year's festivals, mmdd: the first day of the lunar year, the Qingming solar term, the fifth day of
/// the fifth lunar month and the fifteenth of the eighth.
struct Festivals {
    int year, springFestival, qingming, dragonBoat, midAutumn;
};

constexpr Festivals kFestivals[] = {
    {2016, 208, 404, 609, 915},  {2017, 128, 404, 530, 1004}, {2018, 216, 405, 618, 924}, {2019, 205, 405, 607, 913},
    {2020, 125, 404, 625, 1001}, {2021, 212, 404, 614, 921},  {2022, 201, 405, 603, 910}, {2023, 122, 405, 622, 929},
    {2024, 210, 404, 610, 917},  {2025, 129, 404, 531, 1006}, {2026, 217, 405, 619, 925}, {2027, 206, 405, 609, 915},
    {2028, 126, 404, 528, 1003}, {2029, 213, 404, 616, 922},  {2030, 203, 405, 605, 912}, {2031, 123, 405, 624, 1001},
    {2032, 211, 404, 612, 919},  {2033, 131, 404, 601, 908},  {2034, 219, 405, 620, 927}, {2035, 208, 405, 610, 916},
};
static_assert(std::size(kFestivals) == LastHolidayYear - FirstHolidayYear + 1);

/// Since 2025 the eve is a public holiday of its own, and the break runs a day longer.
constexpr int kYearOfTheLongerSpringBreak = 2025;

bool IsNationalDayWeek(int date)
{
    return MonthOf(date) == 10 && DayOf(date) <= 7;
}

void CloseDays(std::vector<int>& closed, int first, int last)
{
    for (int date = first; date <= last; date = AddDays(date, 1))
        closed.push_back(date);
}

/// A holiday of one day. One on a weekend is given on the Monday after; one on a Tuesday or a Thursday also takes the
/// day between it and the weekend, which the country works on a weekend instead while the exchanges stay shut; one in
/// the National Day week makes that week a day longer.
void CloseFestival(std::vector<int>& closed, int date)
{
    if (IsNationalDayWeek(date)) {
        closed.push_back(MakeDate(YearOf(date), 10, 8));
        return;
    }
    switch (DayOfWeek(date)) {
    case 6: closed.push_back(AddDays(date, 2)); break;
    case 0: closed.push_back(AddDays(date, 1)); break;
    case 2: CloseDays(closed, AddDays(date, -1), date); break;
    case 4: CloseDays(closed, date, AddDays(date, 1)); break;
    default: closed.push_back(date);
    }
}

void CloseFixedHolidays(std::vector<int>& closed, int year)
{
    CloseFestival(closed, MakeDate(year, 1, 1));
    CloseDays(closed, MakeDate(year, 5, 1), MakeDate(year, 5, 5));
    CloseDays(closed, MakeDate(year, 10, 1), MakeDate(year, 10, 7));
}

void CloseFestivals(std::vector<int>& closed, const Festivals& festivals)
{
    const auto on = [&](int monthDay) { return festivals.year * 10000 + monthDay; };
    // From the eve to the sixth day of the new year.
    const int newYear = on(festivals.springFestival);
    CloseDays(closed, AddDays(newYear, -1), AddDays(newYear, festivals.year >= kYearOfTheLongerSpringBreak ? 6 : 5));
    CloseFestival(closed, on(festivals.qingming));
    CloseFestival(closed, on(festivals.dragonBoat));
    CloseFestival(closed, on(festivals.midAutumn));
}

/// Every weekday of the known years that the exchanges close, in order.
std::vector<int> ClosedWeekdays()
{
    std::vector<int> closed;
    for (const Festivals& festivals : kFestivals) {
        CloseFixedHolidays(closed, festivals.year);
        CloseFestivals(closed, festivals);
    }
    std::erase_if(closed, IsWeekend);
    std::ranges::sort(closed);
    closed.erase(std::unique(closed.begin(), closed.end()), closed.end());
    return closed;
}

}  // namespace

bool IsHoliday(int date)
{
    const int year = YearOf(date);
    if (year < FirstHolidayYear || year > LastHolidayYear) {
        const int monthDay = date % 10000;
        return monthDay == 101 || (monthDay >= 501 && monthDay <= 505) || IsNationalDayWeek(date);
    }
    static const std::vector<int> closed = ClosedWeekdays();
    return std::ranges::binary_search(closed, date);
}

}  // namespace tt::practice
