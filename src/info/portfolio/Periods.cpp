#include "info/portfolio/Periods.h"

#include "base/Calendar.h"
#include "base/Format.h"

#include <algorithm>

namespace tt::portfolio {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays{"星期日", "星期一", "星期二", "星期三",
                                                    "星期四", "星期五", "星期六"};

std::string Dotted(std::int32_t date)
{
    return Format("%d.%02d.%02d", YearOf(date), MonthOf(date), DayOf(date));
}
std::string ShortDotted(std::int32_t date)
{
    return Format("%02d.%02d.%02d", YearOf(date) % 100, MonthOf(date), DayOf(date));
}
std::string SpanText(std::int32_t start, std::int32_t end)
{
    return Dotted(start) + "至" + Dotted(end);
}

PeriodItem Month(int year, int month)
{
    const std::int32_t start = MakeDate(year, month, 1);
    const std::int32_t end = MakeDate(year, month, DaysInMonth(year, month));
    return {Format("%d年%d月", year, month), {start, end}, Format("%d年%d月份", year, month), {}};
}

PeriodItem Quarter(int year, int quarter, std::int32_t first, std::int32_t today)
{
    const int firstMonth = quarter * 3 + 1;
    // The quarter ends on its last month's last day: the second quarter on 0630.
    const std::int32_t end = MakeDate(year, firstMonth + 2, DaysInMonth(year, firstMonth + 2));
    PeriodItem item{Format("%d年第%d季度", year, quarter + 1),
                    {MakeDate(year, firstMonth, 1), end},
                    Format("%d年第%d季度", year, quarter + 1),
                    {}};
    for (int month = firstMonth; month < firstMonth + 3; ++month)
        if (MakeDate(year, month, DaysInMonth(year, month)) >= first && MakeDate(year, month, 1) <= today)
            item.children.push_back(Month(year, month));
    return item;
}

PeriodItem Year(int year, std::int32_t first, std::int32_t today)
{
    // The book's first year begins with the month of its first record.
    const int firstMonth = year == YearOf(first) ? MonthOf(first) : 1;
    PeriodItem item{
        Format("%d年度", year), {MakeDate(year, firstMonth, 1), MakeDate(year, 12, 31)}, Format("%d年度", year), {}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        PeriodItem q = Quarter(year, quarter, first, today);
        if (!q.children.empty())
            item.children.push_back(std::move(q));
    }
    return item;
}

/// Five days from `first` (a Monday, or the Sunday that begins a week), up to today.
PeriodItem Week(std::string_view name, std::int32_t first, std::int32_t today, bool last)
{
    const std::int32_t fifth = AddDays(first, 4);
    PeriodItem item{std::string(name), {first, std::min(fifth, today)}, {}, {}};
    item.title = Format("%s(%s)", name, SpanText(item.period.start, item.period.end));
    for (std::int32_t day = first; day <= fifth && day <= today; day = AddDays(day, 1)) {
        const std::string weekday =
            day == today ? std::string("今天") : (last ? "上" : "") + std::string(kWeekdays[DayOfWeek(day)]);
        item.children.push_back({Format("%s(%s)", weekday, ShortDotted(day)), {day, day}, Dotted(day), {}});
    }
    return item;
}

}  // namespace

Period PeriodInForce(const Period& chosen, std::int32_t today)
{
    return {chosen.start, std::min(chosen.end, today)};
}

std::string CustomPeriodText(std::int32_t start, std::int32_t end)
{
    return ShortDotted(start) + "至" + ShortDotted(end);
}

std::optional<std::string> CheckCustomPeriod(std::int32_t start, std::int32_t end)
{
    if (end < start)
        return "时间设置错误:\n\t结束时间必须大于或等于起始时间。";
    return std::nullopt;
}

std::vector<PeriodItem> PeriodTree(std::int32_t firstDate, std::int32_t today, const INVEST_BOOKHEAD& head)
{
    const std::int32_t first = IsValidDate(firstDate) ? std::min(firstDate, today) : today;
    PeriodItem whole{Format("系统时间(%s起)", Dotted(first)), {first, today}, SpanText(first, today), {}};
    for (int year = YearOf(first); year <= YearOf(today); ++year)
        whole.children.push_back(Year(year, first, today));
    std::vector<PeriodItem> tree{std::move(whole)};
    PeriodItem custom{.text = Format("自设时间(最多%d个段)", kCustomPeriods), .customFolder = true};
    for (int slot = 0; slot < kCustomPeriods; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        if (head.periodUsed[at] != 1)
            continue;
        const Period period{head.periodStart[at], head.periodEnd[at]};
        // The tree is narrow and shows two-digit years; the titles name the period as every other one, in full.
        custom.children.push_back({.text = CustomPeriodText(period.start, period.end),
                                   .period = period,
                                   .title = SpanText(period.start, period.end),
                                   .customSlot = slot});
    }
    tree.push_back(std::move(custom));
    // A Sunday begins the next week, which so far holds just today; last week is then the one that ended yesterday,
    // its Monday to Friday, so that none of its trading days is left out.
    constexpr int kSunday = 0;
    if (DayOfWeek(today) == kSunday) {
        tree.push_back(Week("上星期", AddDays(today, -6), today, true));
        tree.push_back(Week("本星期", today, today, false));
        return tree;
    }
    const std::int32_t monday = AddDays(today, 1 - DayOfWeek(today));
    tree.push_back(Week("上星期", AddDays(monday, -7), today, true));
    tree.push_back(Week("本星期", monday, today, false));
    return tree;
}

}  // namespace tt::portfolio
