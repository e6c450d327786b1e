#include "practice/market/Holidays.h"

#include "base/Calendar.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tt::practice {

namespace {

/// The days of a year's festivals, mmdd: the first day of the lunar year, Easter Sunday, the Qingming solar term, the
/// eighth day of the fourth lunar month (the Buddha's birthday), the fifth of the fifth, the fifteenth of the eighth
/// and the ninth of the ninth.
struct Festivals {
    int year, springFestival, easter, qingming, buddha, dragonBoat, midAutumn, chungYeung;
};

constexpr Festivals kFestivals[] = {
    {2016, 208, 327, 404, 514, 609, 915, 1009},  {2017, 128, 416, 404, 503, 530, 1004, 1028},
    {2018, 216, 401, 405, 522, 618, 924, 1017},  {2019, 205, 421, 405, 512, 607, 913, 1007},
    {2020, 125, 412, 404, 430, 625, 1001, 1025}, {2021, 212, 404, 404, 519, 614, 921, 1014},
    {2022, 201, 417, 405, 508, 603, 910, 1004},  {2023, 122, 409, 405, 526, 622, 929, 1023},
    {2024, 210, 331, 404, 515, 610, 917, 1011},  {2025, 129, 420, 404, 505, 531, 1006, 1029},
    {2026, 217, 405, 405, 524, 619, 925, 1018},  {2027, 206, 328, 405, 513, 609, 915, 1008},
    {2028, 126, 416, 404, 502, 528, 1003, 1026}, {2029, 213, 401, 404, 520, 616, 922, 1016},
    {2030, 203, 421, 405, 509, 605, 912, 1005},  {2031, 123, 413, 405, 528, 624, 1001, 1024},
    {2032, 211, 328, 404, 516, 612, 919, 1012},  {2033, 131, 417, 404, 506, 601, 908, 1001},
    {2034, 219, 409, 405, 525, 620, 927, 1020},  {2035, 208, 325, 405, 515, 610, 916, 1009},
};
static_assert(std::size(kFestivals) == LastHolidayYear - FirstHolidayYear + 1);

const Festivals* FestivalsOf(int year)
{
    return year >= FirstHolidayYear && year <= LastHolidayYear ? &kFestivals[year - FirstHolidayYear] : nullptr;
}

int On(int year, int monthDay)
{
    return year * 10000 + monthDay;
}

void SortDates(std::vector<int>& dates)
{
    std::ranges::sort(dates);
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
}

// The mainland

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
    // From the eve to the sixth day of the new year.
    const int newYear = On(festivals.year, festivals.springFestival);
    CloseDays(closed, AddDays(newYear, -1), AddDays(newYear, festivals.year >= kYearOfTheLongerSpringBreak ? 6 : 5));
    CloseFestival(closed, On(festivals.year, festivals.qingming));
    CloseFestival(closed, On(festivals.year, festivals.dragonBoat));
    CloseFestival(closed, On(festivals.year, festivals.midAutumn));
}

/// Every weekday of the known years that the mainland exchanges close, in order.
std::vector<int> MainlandClosedWeekdays()
{
    std::vector<int> closed;
    for (const Festivals& festivals : kFestivals) {
        CloseFixedHolidays(closed, festivals.year);
        CloseFestivals(closed, festivals);
    }
    std::erase_if(closed, IsWeekend);
    SortDates(closed);
    return closed;
}

// Hong Kong

/// The days on which a year's general holidays fall, in the order of the year; with no festivals, only those of fixed
/// dates.
std::vector<int> HongKongHolidayDates(int year, const Festivals* festivals)
{
    std::vector<int> dates{On(year, 101)};
    if (festivals) {
        const int newYear = On(year, festivals->springFestival), easter = On(year, festivals->easter);
        CloseDays(dates, newYear, AddDays(newYear, 2));
        CloseDays(dates, AddDays(easter, -2), AddDays(easter, -1));
        dates.push_back(AddDays(easter, 1));
        dates.push_back(On(year, festivals->qingming));
    }
    dates.push_back(On(year, 501));
    if (festivals) {
        dates.push_back(On(year, festivals->buddha));
        dates.push_back(On(year, festivals->dragonBoat));
    }
    dates.push_back(On(year, 701));
    if (festivals)
        dates.push_back(AddDays(On(year, festivals->midAutumn), 1));
    dates.push_back(On(year, 1001));
    if (festivals)
        dates.push_back(On(year, festivals->chungYeung));
    CloseDays(dates, On(year, 1225), On(year, 1226));
    return dates;
}

/// The weekdays that the Hong Kong exchange closes in a year. A holiday on a Sunday, or on a weekday that is a holiday
/// already (Ching Ming on Easter Monday), is given on the next day that is neither; one on a Saturday is not given
/// again.
std::vector<int> HongKongClosedWeekdays(int year)
{
    std::vector<int> given;
    for (int date : HongKongHolidayDates(year, FestivalsOf(year))) {
        while (DayOfWeek(date) == 0 || (DayOfWeek(date) != 6 && std::ranges::count(given, date) > 0))
            date = AddDays(date, 1);
        given.push_back(date);
    }
    std::erase_if(given, IsWeekend);
    SortDates(given);
    return given;
}

/// The same for every known year, in order.
std::vector<int> HongKongClosedWeekdays()
{
    std::vector<int> closed;
    for (int year = FirstHolidayYear; year <= LastHolidayYear; ++year)
        std::ranges::copy(HongKongClosedWeekdays(year), std::back_inserter(closed));
    return closed;
}

bool IsKnownYear(int date)
{
    return FestivalsOf(YearOf(date)) != nullptr;
}

}  // namespace

bool IsMainlandHoliday(int date)
{
    if (!IsKnownYear(date)) {
        const int monthDay = date % 10000;
        return monthDay == 101 || (monthDay >= 501 && monthDay <= 505) || IsNationalDayWeek(date);
    }
    static const std::vector<int> closed = MainlandClosedWeekdays();
    return std::ranges::binary_search(closed, date);
}

bool IsHongKongHoliday(int date)
{
    if (!IsKnownYear(date))
        return std::ranges::binary_search(HongKongClosedWeekdays(YearOf(date)), date);
    static const std::vector<int> closed = HongKongClosedWeekdays();
    return std::ranges::binary_search(closed, date);
}

bool IsHongKongHalfDay(int date)
{
    if (IsWeekend(date) || IsHongKongHoliday(date))
        return false;
    const int monthDay = date % 10000;
    if (monthDay == 1224 || monthDay == 1231)
        return true;
    const Festivals* festivals = FestivalsOf(YearOf(date));
    return festivals && AddDays(On(festivals->year, festivals->springFestival), -1) == date;
}

}  // namespace tt::practice
