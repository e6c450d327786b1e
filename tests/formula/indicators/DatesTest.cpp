/*
 * Checks the calendar arithmetic of formulas on dates written as yyyymmdd integers, where -1
 * stands for no valid answer. The cases dwell on month ends, leap days, the turn of the year and
 * the limits of the range. The last test freezes the clock, since selections such as "this week"
 * are resolved against today, and puts it back at the end.
 */
#include "formula/api/Dates.h"
#include "base/Clock.h"

#include <gmock/gmock.h>

namespace tt::formula {
namespace {

TEST(Dates, MoveByUnits)
{
    using enum DateUnit;
    using enum DateAlign;
    // A day that the target month lacks becomes that month's last: 31 January plus one month is 29
    // February. Alignment comes after the move, so -2 months with End gives 30 November. Weeks run
    // from Sunday to Saturday, and both a date past the last year and one that does not exist give
    // -1.
    const std::tuple<int, int, DateUnit, DateAlign, int> cases[] = {
        {20231231, 60, Day, None, 20240229},    {20240131, 1, Month, None, 20240229},
        {20240115, -2, Month, End, 20231130},   {20240315, -1, Quarter, Start, 20231001},
        {20240131, 1, Quarter, None, 20240430}, {20240229, 1, Year, None, 20250228},
        {20240110, 0, Week, Start, 20240107},   {20240110, 1, Week, End, 20240120},
        {21000101, 1, Day, None, -1},           {20240230, 0, Day, None, -1},
    };
    for (const auto& [date, n, unit, align, moved] : cases)
        EXPECT_EQ(get_DateOfDate(date, n, unit, align), moved) << date;
}

TEST(Dates, CountDaysAndSkipHolidays)
{
    int first = 0, last = 0;
    EXPECT_EQ(get_DateOfMonth(20240215, first, last), 2);
    EXPECT_EQ(std::pair(first, last), std::pair(20240201, 20240229));
    // Calendar months are counted, not elapsed time, so two neighbouring days can be one month
    // apart.
    EXPECT_EQ(get_DateMonths(20231231, 20240101), 1);
    // A Saturday and the Sunday after it: the week number changes on Sunday.
    EXPECT_EQ(get_WeekOfYear(20240106), 1);
    EXPECT_EQ(get_WeekOfYear(20240107), 2);
}

TEST(Dates, TheNextTradingDayPassesWeekendsAndTheFixedHolidays)
{
    // The answer is strictly later than the given date. A holiday that falls on a weekend earns no
    // day in lieu, as the turn to 2028 shows.
    constexpr struct {
        int date, next;
    } cases[] = {
        {20240105, 20240108},  // Friday to Monday
        {20240228, 20240229},  // a leap day trades
        {20240430, 20240506},  // 1 to 3 May, then the weekend
        {20260430, 20260504},  // 1 May on a Friday, 2 and 3 May a weekend
        {20230930, 20231004},  // 1 to 3 October
        {20250930, 20251006},  // 1 to 3 October, then the weekend
        {20261231, 20270104},  // the year's turn: New Year's Day, then the weekend
        {20271231, 20280103},  // New Year's Day on a Saturday
        {20280101, 20280103},  // from a holiday itself
        {20991231, -1},        // past the last year that dates reach
        {0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_NextExchangeDay(c.date), c.next) << c.date;
}

TEST(Dates, InterestDaysLeaveOutEach29FebruaryThatPasses)
{
    // The order of the two dates does not matter. From 1 January 2023 to 1 March 2024 there are
    // 425 days, less one for the leap day: 424. A leap day at the end of the period is left out as
    // well, so 28 to 29 February counts 0. The last case passes two leap days, 1828 - 2 = 1826.
    constexpr struct {
        int a, b, days;
    } cases[] = {
        {20230101, 20240301, 424},
        {20240301, 20230101, 424},
        {20230601, 20240301, 273},
        {20240228, 20240229, 0},
        {20240115, 20240229, 44},
        {20230101, 20231231, 364},
        // A period that starts on the leap day has already passed it.
        {20240229, 20240305, 5},
        {20240229, 20250228, 365},
        {20240229, 20260122, 693},
        {20191231, 20250101, 1826},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_InterestDays(c.a, c.b), c.days) << c.a << " " << c.b;
}

TEST(Dates, ResolveEveryKindOfSelection)
{
    Clock::Freeze({20240515, 100000});  // a Wednesday
    // The third range starts on 30 February, which does not exist, to see how an impossible date
    // is handled.
    VQ_PriceLs_Define define{.rangeIsSpan = {1, 0, 1},
                             .ranges = {{{20240301, 20240310}, {20240301, 0}, {20240230, 0}}},
                             .recentDays = {3, 1}};
    // The four dates are the first and last day of the selection and of the period before it. A
    // period still running ends today, so this quarter stops at 15 May while the one before is
    // whole. For a single day both pairs repeat that day. In the nine-digit selections the leading
    // digit picks year, quarter or month, then come the year and the number: 220230003 is the
    // third quarter of 2023.
    const struct {
        int selection, result;
        std::string text;
        std::array<int, 4> dates;
    } cases[] = {
        {0, 0, "今天（2024年05月15日）", {20240515, 20240515, 20240515, 20240515}},
        {3, -1, "", {20030101, 20030101, 20030101, 20030101}},
        {5, 0, "周一（2024年05月13日）", {20240513, 20240513, 20240513, 20240513}},
        {12, 1, "上上周四（2024年05月02日）", {20240502, 20240502, 20240502, 20240502}},
        {51, 1, "本周（2024年05月13日 - 2024年05月15日）", {20240513, 20240515, 20240506, 20240510}},
        {52, 1, "上周（2024年05月06日 - 2024年05月10日）", {20240506, 20240510, 20240429, 20240503}},
        {63, 1, "上上月（2024年03月）", {20240301, 20240331, 20240201, 20240229}},
        {71, 1, "本季（2024年2季）", {20240401, 20240515, 20240101, 20240331}},
        {82, 1, "上年（2023年）", {20230101, 20231231, 20220101, 20221231}},
        {100, 2, "2024年03月01日 - 2024年03月10日", {20240301, 20240310, 20240229, 20240229}},
        {101, 0, "2024年03月01日", {20240301, 20240301, 20240301, 20240301}},
        {102, -1, "未定义", {20240230, 0, 20030101, 20030101}},
        {200, 2, "最近3天（2024年05月13日 - 2024年05月15日）", {20240513, 20240515, 20240510, 20240512}},
        {201, 0, "最后一天（2024年05月15日）", {20240515, 20240515, 20240515, 20240515}},
        {120220000, 1, "2022年度", {20220101, 20221231, 20210101, 20211231}},
        {220230003, 1, "2023年第3季度", {20230701, 20230930, 20230401, 20230630}},
        {320230002, 1, "2023年02月", {20230201, 20230228, 20230101, 20230131}},
    };
    // One definition serves all the cases in turn, so each call must set all four dates and leave
    // nothing from the case before.
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(static_cast<int>(get_VQPriceLSDefineString(define, text, c.selection)), c.result) << c.selection;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ((std::array{define.firstDate, define.lastDate, define.prevFirstDate, define.prevLastDate}), c.dates)
            << c.selection;
    }
    // Resolving the impossible range also cleared its span flag, so the call changes the
    // definition that it is given.
    EXPECT_EQ(define.rangeIsSpan[2], 0);
    // Other tests in the process need the real clock. The checks above are EXPECTs, which do not
    // return early, so a failed one still gets here.
    Clock::Reset();
}

}  // namespace
}  // namespace tt::formula
