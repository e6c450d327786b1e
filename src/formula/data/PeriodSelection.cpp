/*
 * Turns a numeric period choice into display text, a date range, the range before it and a period
 * code. get_VQPriceLSDefineString passes the number to Resolve, which matches it against bands of
 * numbers and hands it, mostly as an offset within its band, to the builder for that kind of
 * period. The builder returns a Selection, whose fields are then copied into the caller's
 * VQ_PriceLs_Define. Dates are integers in year-month-day digits, such as 20030101, so they
 * compare in calendar order.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "formula/api/Dates.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "quotes/hub/api/Markets.h"

#include <algorithm>

namespace tt::formula {
namespace {

namespace choice = period_selection;

constexpr int kUnsetDate = 20030101;
constexpr int kDecadeCode = 16;
constexpr int kYearCode = 11;

struct DateRange {
    int first = kUnsetDate;
    int last = kUnsetDate;
};

// The builders fill this by position, so the order of the fields matters; trailing fields left out
// keep their defaults, such as the Day code.
struct Selection {
    SelectionResult result = SelectionResult::Invalid;
    std::string text;
    DateRange dates;
    DateRange previous;
    int periodCode = Period::Day;
};

std::string DayText(int date)
{
    return Format("%04ld年%02ld月%02ld日", YearOf(date), MonthOf(date), DayOf(date));
}

std::string RangeText(DateRange range)
{
    return DayText(range.first) + " - " + DayText(range.last);
}

Selection SingleDay(std::string text, int date, SelectionResult result = SelectionResult::Day)
{
    return {result, std::move(text), {date, date}, {date, date}};
}

/// The whole unit that lies `n` units from the date.
DateRange Unit(int date, int n, DateUnit unit)
{
    return {get_DateOfDate(date, n, unit, DateAlign::Start), get_DateOfDate(date, n, unit, DateAlign::End)};
}

/// Monday to Friday of the week that lies `n` weeks from the date.
DateRange TradingWeek(int date, int n)
{
    const DateRange week = Unit(date, n, DateUnit::Week);
    // The unit runs from Sunday to Saturday, so one day is cut from each end: 20240107 to 20240113
    // becomes 20240108 to 20240112.
    return {get_DateOfDate(week.first, 1), get_DateOfDate(week.last, -1)};
}

/// Day `index` counted back over the trading days from this week's Friday.
Selection Weekday(int today, int index)
{
    constexpr const char* weeks[] = {"周", "上周", "上上周"};
    constexpr const char* days[] = {"五", "四", "三", "二", "一"};
    // An index of 7 gives one week back and a remainder of 2: last week's Friday less two days,
    // its Wednesday. The index must stay below 15, or weeks is read past its end.
    const int weeksBack = index / 5;
    const int date = get_DateOfDate(TradingWeek(today, -weeksBack).last, -(index % 5));
    // Today and later days cannot be chosen; the empty Selection carries Invalid and the unset
    // dates.
    if (date >= today)
        return {};
    return SingleDay(Format("%s%s（%s）", weeks[weeksBack], days[index % 5], DayText(date)), date,
                     weeksBack == 2 ? SelectionResult::Period : SelectionResult::Day);
}

constexpr const char* kHowRecent[] = {"本", "上", "上上"};

Selection RecentWeek(int today, int back)
{
    DateRange week = TradingWeek(today, -back);
    // The current week ends today. On a Sunday, today still lies before Monday, and the maximum
    // keeps the end from preceding the start.
    if (back == 0)
        week.last = std::max(today, week.first);
    return {SelectionResult::Period, Format("%s周（%s）", kHowRecent[back], RangeText(week)), week,
            TradingWeek(today, -back - 1), Period::Week};
}

/// The month, quarter or year that holds `date`, without its text.
Selection CalendarPeriod(int date, DateUnit unit)
{
    const int code = unit == DateUnit::Month ? Period::Month : unit == DateUnit::Quarter ? Period::Quarter : kYearCode;
    return {date == -1 ? SelectionResult::Invalid : SelectionResult::Period,
            {},
            Unit(date, 0, unit),
            Unit(date, -1, unit),
            code};
}

Selection RecentPeriod(int today, int back, DateUnit unit)
{
    // Steps back first and widens to the whole unit afterwards, so the label below comes from the
    // period itself: one month back from 20240115 is labelled 2023 and 12.
    Selection period = CalendarPeriod(get_DateOfDate(today, -back, unit), unit);
    // Cuts the current period at today; earlier ones already end before it. The previous period
    // keeps its full length.
    period.dates.last = std::min(period.dates.last, today);
    const int year = YearOf(period.dates.first);
    const int month = MonthOf(period.dates.first);
    period.text = kHowRecent[back];
    if (unit == DateUnit::Month)
        period.text += Format("月（%04ld年%02ld月）", year, month);
    else if (unit == DateUnit::Quarter)
        period.text += Format("季（%04ld年%ld季）", year, month / 3 + 1);
    else
        period.text += Format("年（%04ld年）", year);
    return period;
}

Selection NamedPeriod(int selection)
{
    const int year = selection % choice::Year / 10000;
    // The number may sit in the day digits or in the month digits; the day digits win unless they
    // are zero.
    const int number = DayOf(selection) != 0 ? DayOf(selection) : MonthOf(selection);
    const auto named = [&](int month, DateUnit unit, std::string text) {
        Selection period = CalendarPeriod(get_DateOfDate(MakeDate(year, month, 1), 0), unit);
        period.text = std::move(text);
        return period;
    };
    // Tested from the highest threshold down, since a month's number also passes the quarter test.
    if (selection >= choice::Month)
        return named(number, DateUnit::Month, Format("%04ld年%02ld月", year, number));
    // Finds the quarter by its last month: quarter 2 gives June, which Unit widens to April
    // through June.
    if (selection >= choice::Quarter)
        return named(number * 3, DateUnit::Quarter, Format("%04ld年第%d季度", year, number));
    return named(1, DateUnit::Year, Format("%04ld年度", year));
}

Selection CustomRange(VQ_PriceLs_Define& define, int index)
{
    const DateRange range{define.ranges[index].rangeStart, define.ranges[index].rangeEnd};
    // Moving the date by a day serves as the validity test, with -1 as the failure answer. A bad
    // start also clears the span flag in the caller's define.
    const bool hasStart = get_DateOfDate(range.first, 1) != -1;
    if (!hasStart)
        define.rangeIsSpan[index] = 0;
    const bool isSpan = define.rangeIsSpan[index] != 0;
    if (!hasStart || (isSpan && get_DateOfDate(range.last, 1) == -1))
        return {SelectionResult::Invalid, "未定义", range};
    // A span that ends on or before its start shrinks to its first day.
    if (!isSpan || range.first >= range.last)
        return SingleDay(DayText(range.first), range.first);
    const int eve = get_DateOfDate(range.first, -1);
    return {SelectionResult::Range, RangeText(range), range, {eve, eve}};
}

Selection RecentDays(int today, int count)
{
    if (count < 1 || count > 999)
        return SingleDay("未定义", today + 1, SelectionResult::Invalid);
    const std::vector<std::int32_t> tradingDays = quotes::GetTradeDates(Market::SZ);
    // Counts back from the newest listed trading day and stops at the oldest when n goes beyond
    // the list. Without a list it counts calendar days from today.
    const auto daysBack = [&](int n) {
        return tradingDays.empty() ? get_DateOfDate(today, -n)
                                   : tradingDays[std::max<std::ptrdiff_t>(std::ssize(tradingDays) - 1 - n, 0)];
    };
    // For a count of 5 this runs from 4 days back to 0, and the previous range from 9 back to 5,
    // so the two meet without overlapping.
    const DateRange range{daysBack(count - 1), daysBack(0)};
    if (range.first < range.last)
        return {SelectionResult::Range,
                Format("最近%d天（%s）", count, RangeText(range)),
                range,
                {daysBack(2 * count - 1), daysBack(count)}};
    const int before = tradingDays.empty() ? today : daysBack(1);
    return {SelectionResult::Day, Format("最后一天（%s）", DayText(range.first)), range, {before, before}};
}

/// Nothing for a number that names no period.
std::optional<Selection> Resolve(VQ_PriceLs_Define& define, int selection, int today)
{
    const auto within = [selection](int first, int count) { return selection >= first && selection - first < count; };
    if (within(choice::ThisFriday, 15))
        return Weekday(today, selection - choice::ThisFriday);
    if (within(choice::ThisWeek, 3))
        return RecentWeek(today, selection - choice::ThisWeek);
    if (within(choice::ThisMonth, 3))
        return RecentPeriod(today, selection - choice::ThisMonth, DateUnit::Month);
    if (within(choice::ThisQuarter, 3))
        return RecentPeriod(today, selection - choice::ThisQuarter, DateUnit::Quarter);
    if (within(choice::ThisYear, 3))
        return RecentPeriod(today, selection - choice::ThisYear, DateUnit::Year);
    if (within(choice::CustomRange, 10))
        return CustomRange(define, selection - choice::CustomRange);
    if (within(choice::RecentDays, 10)) {
        const std::size_t index = selection - choice::RecentDays;
        // A slot past the stored list becomes 0, which RecentDays answers with Invalid.
        return RecentDays(today, index < define.recentDays.size() ? define.recentDays[index] : 0);
    }
    if (selection == choice::Decade)
        return Selection{.result = SelectionResult::Period, .text = "00世纪00年代", .periodCode = kDecadeCode};
    if (within(choice::Year, choice::Month))
        return NamedPeriod(selection);
    return std::nullopt;
}

}  // namespace

SelectionResult get_VQPriceLSDefineString(VQ_PriceLs_Define& define, std::string& text, int selection)
{
    const int today = Clock::Today();
    std::optional<Selection> chosen = Resolve(define, selection == -1 ? define.selection : selection, today);
    // Reached by a number outside every band; an Invalid result is kept with its own text and
    // dates. The stored choice is reset to Today only when it was the one looked up.
    if (!chosen) {
        chosen = SingleDay(Format("今天（%s）", DayText(today)), today);
        if (selection == -1)
            define.selection = choice::Today;
    }
    text = chosen->text;
    define.firstDate = chosen->dates.first;
    define.lastDate = chosen->dates.last;
    define.prevFirstDate = chosen->previous.first;
    define.prevLastDate = chosen->previous.last;
    define.periodCode = chosen->periodCode;
    define.periodFlag = 1;
    return define.resultKind = chosen->result;
}

}  // namespace tt::formula
