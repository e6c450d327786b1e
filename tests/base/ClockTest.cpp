#include "base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

namespace tt {
namespace {

using namespace std::chrono_literals;

TEST(Calendar, StepsOverMonthEndsAndLeapDays)
{
    EXPECT_EQ(AddDays(20240228, 2), 20240301);
    EXPECT_EQ(AddMonths(20240131, 1), 20240229);
    EXPECT_EQ(AddMonths(20240131, -14), 20221130);
    EXPECT_EQ(DayOfWeek(20240101), 1);
    EXPECT_FALSE(IsValidDate(20230229));
}

TEST(Calendar, WeekdaysStepOverWeekends)
{
    constexpr struct {
        int date, previous, next;
    } cases[] = {
        {20240603, 20240531, 20240604},  // a Monday goes back to Friday
        {20240607, 20240606, 20240610},  // a Friday goes on to Monday
        {20240608, 20240607, 20240610},  // a Saturday
        {20240609, 20240607, 20240610},  // a Sunday
        {20240301, 20240229, 20240304},  // over a leap day
    };
    for (const auto& day : cases) {
        EXPECT_EQ(PreviousWeekday(day.date), day.previous) << day.date;
        EXPECT_EQ(NextWeekday(day.date), day.next) << day.date;
    }
}

TEST(Calendar, TradingDaysComeFromTheCalendarAndPastItsEndsSkipTheFixedHolidays)
{
    constexpr std::int32_t kCalendar[] = {20261229, 20261231, 20270104};
    constexpr struct {
        int date, before, after;
    } cases[] = {
        {20270104, 20261231, 20270105},  // the Monday after New Year's Day, the calendar's last day
        {20261231, 20261229, 20270104},  // a day that the calendar leaves out is passed over
        {20270101, 20261231, 20270104},  // the holiday itself
        {20261229, 20261228, 20261231},  // before the calendar's first day, weekdays
        {20270105, 20270104, 20270106},  // past its last day
        {20261225, 20261224, 20261228},  // before its first day, the weekdays up to it
        {20261228, 20261225, 20261229},  // and then its first day
    };
    for (const auto& day : cases) {
        EXPECT_EQ(TradingDayBefore(day.date, kCalendar), day.before) << day.date;
        EXPECT_EQ(TradingDayAfter(day.date, kCalendar), day.after) << day.date;
    }
    // A calendar of today alone, as a store without past days gives it, passes over no day before it.
    constexpr std::int32_t kToday[] = {20270105};
    EXPECT_EQ(TradingDayAfter(20261231, kToday), 20270104);
    EXPECT_EQ(TradingDayAfter(20270104, kToday), 20270105);
    constexpr struct {
        int date, before, after;
    } withoutCalendar[] = {
        {20270104, 20261231, 20270105},  // over New Year's Day and the weekend
        {20260504, 20260430, 20260505},  // over 1 to 3 May
        {20261008, 20261007, 20261009},  // the holidays of October end on the 3rd
        {20250930, 20250929, 20251006},  // into October: the 4th and 5th are a weekend
    };
    for (const auto& day : withoutCalendar) {
        EXPECT_EQ(TradingDayBefore(day.date, {}), day.before) << day.date;
        EXPECT_EQ(TradingDayAfter(day.date, {}), day.after) << day.date;
    }
    EXPECT_TRUE(IsFixedHoliday(20270101));
    EXPECT_FALSE(IsFixedHoliday(20270102));
}

TEST(Calendar, PastTheCalendarHongKongPassesOverItsOwnFixedHolidays)
{
    constexpr struct {
        int date, before, after;
    } cases[] = {
        {20270702, 20270630, 20270705},  // 1 July
        {20270504, 20270503, 20270505},  // 1 May on a Saturday is not given again
        {20221003, 20220930, 20221004},  // 1 October on a Saturday
        {20231003, 20230929, 20231004},  // 1 October on a Sunday: the Monday
        {20221228, 20221223, 20221229},  // Christmas on a Sunday: the day after and the one after that
        {20211227, 20211224, 20211228},  // the day after Christmas on a Sunday: the Monday
        {20260102, 20251231, 20260105},
    };
    for (const auto& day : cases) {
        EXPECT_EQ(TradingDayBefore(day.date, {}, {}, HolidayCalendar::HongKong), day.before) << day.date;
        EXPECT_EQ(TradingDayAfter(day.date, {}, {}, HolidayCalendar::HongKong), day.after) << day.date;
    }
    EXPECT_FALSE(IsFixedHoliday(20271002, HolidayCalendar::HongKong));
    EXPECT_TRUE(IsFixedHoliday(20271002));
}

TEST(Calendar, PastTheCalendarTheDaysKnownClosedArePassedOver)
{
    // The National Day week of 2027 as a market tells it: shut from the 1st to the 7th.
    constexpr std::int32_t kCalendar[] = {20271008};
    constexpr std::int32_t kClosed[] = {20271004, 20271005, 20271006, 20271007};
    EXPECT_EQ(TradingDayBefore(20271008, kCalendar), 20271007);
    EXPECT_EQ(TradingDayBefore(20271008, kCalendar, kClosed), 20270930);
    EXPECT_EQ(TradingDayBefore(20271006, {}, kClosed), 20270930);
    EXPECT_EQ(TradingDayAfter(20270930, {}, kClosed), 20271008);
    // The calendar's own days stand whatever is said closed.
    constexpr std::int32_t kKnown[] = {20270929, 20270930, 20271008};
    EXPECT_EQ(TradingDayBefore(20271008, kKnown, kKnown), 20270930);
}

TEST(Calendar, WritesDatesAndTimesAsTheListsShowThem)
{
    EXPECT_EQ(DateText(20240311), "2024/03/11");
    EXPECT_EQ(DateText(20240311, '-'), "2024-03-11");
    EXPECT_EQ(ShortDateText(20050102), "05/01/02");
    EXPECT_EQ(TimeText(93005), "09:30:05");
    EXPECT_EQ(std::tuple(HourOf(93005), MinuteOf(93005), SecondOf(93005)), std::tuple(9, 30, 5));
    EXPECT_EQ(SecondsText(9 * 3600 + 30 * 60 + 5), " 9:30:05");
    EXPECT_EQ(TimeText(SecondsToTime(15 * 3600 + 1)), "15:00:01");
}

TEST(Clock, AFrozenClockMovesOnlyWhenStepped)
{
    Clock::Freeze({20241231, 235959});
    const std::int64_t ticks = Clock::Ticks();
    Clock::Advance(1500ms);
    EXPECT_EQ(Clock::Now(), (DateTime{20250101, 0, 500}));
    EXPECT_EQ(Clock::Ticks() - ticks, 1500);
    Clock::Reset();
    EXPECT_GE(Clock::Ticks() - ticks, 1500);
}

TEST(Clock, UniversalTimeIsTheLocalTimeLessTheComputersOffset)
{
    const char* kept = std::getenv("TZ");
    const std::string before = kept ? kept : "";
    for (const auto& [zone, universal] :
         {std::pair{"UTC0", DateTime{20250101, 10000}}, std::pair{"CST-8", DateTime{20241231, 170000}}}) {
        setenv("TZ", zone, 1);
        tzset();
        Clock::Freeze({20250101, 10000});
        EXPECT_EQ(Clock::UniversalNow(), universal) << zone;
    }
    kept ? setenv("TZ", before.c_str(), 1) : unsetenv("TZ");
    tzset();
    Clock::Reset();
}

TEST(Clock, RunsAtTheMarketsSpeed)
{
    Clock::Set({20240102, 93000}, 20);
    Clock::Advance(3min);
    EXPECT_EQ(Clock::TimeOfDay() / 1000, 103);
}

TEST(Clock, ARestoredSettingRunsOnAsIfNeverChanged)
{
    Clock::Set({20260302, 100000}, 60);
    const Clock::Setting suite = Clock::Current();
    const DateTime before = Clock::Now();

    // What a test does to the clock in between, stepping its ticks on too, is gone once the setting is restored.
    Clock::Freeze({20261231, 150000});
    Clock::Advance(10min);
    Clock::Restore(suite);
    const DateTime after = Clock::Now();
    EXPECT_EQ(after.date, 20260302);
    EXPECT_GE(after, before);
    EXPECT_LT(after.time, 110000) << "the ticks that were stepped on are no time of the restored clock";

    // A frozen clock is not kept: restoring it follows the computer.
    Clock::Freeze({20200101, 0});
    const Clock::Setting frozen = Clock::Current();
    Clock::Restore(frozen);
    EXPECT_NE(Clock::Today(), 20200101);
}

}  // namespace
}  // namespace tt
