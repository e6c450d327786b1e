#include "practice/market/TradingTime.h"

#include "base/Calendar.h"

#include <gtest/gtest.h>

#include <vector>

namespace tt::practice {
namespace {

/// A break of the Shanghai and Shenzhen exchanges as they announced it, from its first weekday shut to its last.
struct Break {
    int first, last;
};

// The breaks of past years that the year's rules give. Left out: the Spring Festival of 2020, lengthened for the
// epidemic, and of 2024, a day longer than the rule; and the Labour Day breaks before 2020 and in 2022 and 2023,
// which were shorter or began in April.
constexpr Break kBreaks[] = {
    {20160208, 20160212}, {20160404, 20160404}, {20160609, 20160610}, {20160915, 20160916}, {20161003, 20161007},
    {20170102, 20170102}, {20170127, 20170202}, {20170403, 20170404}, {20170529, 20170530}, {20171002, 20171006},
    {20180101, 20180101}, {20180215, 20180221}, {20180405, 20180406}, {20180618, 20180618}, {20180924, 20180924},
    {20181001, 20181005}, {20181231, 20190101}, {20190204, 20190208}, {20190405, 20190405}, {20190607, 20190607},
    {20190913, 20190913}, {20191001, 20191007}, {20200406, 20200406}, {20200501, 20200505}, {20200625, 20200626},
    {20201001, 20201008}, {20210211, 20210217}, {20210405, 20210405}, {20210503, 20210505}, {20210614, 20210614},
    {20210920, 20210921}, {20211001, 20211007}, {20220103, 20220103}, {20220131, 20220204}, {20220404, 20220405},
    {20220603, 20220603}, {20220912, 20220912}, {20221003, 20221007}, {20230102, 20230102}, {20230123, 20230127},
    {20230405, 20230405}, {20230622, 20230623}, {20230929, 20231006}, {20240101, 20240101}, {20240404, 20240405},
    {20240501, 20240503}, {20240610, 20240610}, {20240916, 20240917}, {20241001, 20241007}, {20250101, 20250101},
    {20250128, 20250204}, {20250404, 20250404}, {20250501, 20250505}, {20250602, 20250602}, {20251001, 20251008},
    {20260101, 20260102}, {20260216, 20260223}, {20260406, 20260406}, {20260501, 20260505}, {20260619, 20260619},
    {20260925, 20260925}, {20261001, 20261007},
};

TEST(PracticeCalendar, ShutsTheBreaksThatTheExchangesAnnouncedAndOpensAroundThem)
{
    for (const auto [first, last] : kBreaks) {
        for (int date = first; date <= last; date = AddDays(date, 1))
            EXPECT_FALSE(IsTradingDate(date, Calendar::Mainland)) << date;
        EXPECT_TRUE(IsTradingDate(PreviousWeekday(first), Calendar::Mainland)) << first;
        EXPECT_TRUE(IsTradingDate(NextWeekday(last), Calendar::Mainland)) << last;
        EXPECT_EQ(NextTradingDate(PreviousWeekday(first), Calendar::Mainland), NextWeekday(last)) << first;
        EXPECT_EQ(LatestTradingDate(last, Calendar::Mainland), PreviousWeekday(first)) << last;
    }
}

TEST(PracticeCalendar, EveryYearAheadShutsForItsFestivalsAndNoLonger)
{
    // The weekdays shut in each year of the history and some years beyond: seventeen to twenty in the years announced.
    for (int year = 2017; year <= 2035; ++year) {
        int shut = 0, longest = 0, run = 0;
        for (int date = MakeDate(year, 1, 1); YearOf(date) == year; date = AddDays(date, 1)) {
            if (IsWeekend(date))
                continue;
            run = IsTradingDate(date, Calendar::Mainland) ? 0 : run + 1;
            shut += run > 0;
            longest = std::max(longest, run);
        }
        EXPECT_GE(shut, 16) << year;
        EXPECT_LE(shut, 21) << year;
        EXPECT_LE(longest, 6) << year << ": no break is longer than the Spring Festival's";
    }
}

TEST(PracticeCalendar, ExpiriesThatFallInABreakArePutOffToTheDayItEnds)
{
    struct Case {
        int month, ordinal, dayOfWeek, expiry;
    };
    constexpr Case cases[] = {
        {20260201, 3, 5, 20260224},  // the third Friday falls in the Spring Festival
        {20261001, 1, 5, 20261008},  // the first Friday falls in the National Day week
        {20250101, 4, 3, 20250122},  // a Wednesday before the Spring Festival stands
        {20180601, 3, 1, 20180619},  // the Dragon Boat festival
        {20261201, 3, 5, 20261218},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpiryDate(c.month, c.ordinal, c.dayOfWeek, Calendar::Mainland), c.expiry) << c.month;
}

/// The weekdays of a year on which the Hong Kong exchange closed, or trades in the morning only, as it announced them.
struct HongKongYear {
    int year;
    std::vector<int> closed, halfDays;
};

// Every year announced so far; not the years after 2026, whose holidays the government has yet to gazette. The
// typhoon and rainstorm closures are no holidays and left out.
const HongKongYear kHongKongYears[] = {
    {2016,
     {20160101, 20160208, 20160209, 20160210, 20160325, 20160328, 20160404, 20160502, 20160609, 20160701, 20160916,
      20161010, 20161226, 20161227},
     {}},
    {2017,
     {20170102, 20170130, 20170131, 20170404, 20170414, 20170417, 20170501, 20170503, 20170530, 20171002, 20171005,
      20171225, 20171226},
     {20170127}},
    {2018,
     {20180101, 20180216, 20180219, 20180330, 20180402, 20180405, 20180501, 20180522, 20180618, 20180702, 20180925,
      20181001, 20181017, 20181225, 20181226},
     {20180215, 20181224, 20181231}},
    {2019,
     {20190101, 20190205, 20190206, 20190207, 20190405, 20190419, 20190422, 20190501, 20190513, 20190607, 20190701,
      20191001, 20191007, 20191225, 20191226},
     {20190204, 20191224, 20191231}},
    {2020,
     {20200101, 20200127, 20200128, 20200410, 20200413, 20200430, 20200501, 20200625, 20200701, 20201001, 20201002,
      20201026, 20201225},
     {20200124, 20201224, 20201231}},
    {2021,
     {20210101, 20210212, 20210215, 20210402, 20210405, 20210406, 20210519, 20210614, 20210701, 20210922, 20211001,
      20211014, 20211227},
     {20210211, 20211224, 20211231}},
    {2022,
     {20220201, 20220202, 20220203, 20220405, 20220415, 20220418, 20220502, 20220509, 20220603, 20220701, 20220912,
      20221004, 20221226, 20221227},
     {20220131}},
    {2023,
     {20230102, 20230123, 20230124, 20230125, 20230405, 20230407, 20230410, 20230501, 20230526, 20230622, 20231002,
      20231023, 20231225, 20231226},
     {}},
    {2024,
     {20240101, 20240212, 20240213, 20240329, 20240401, 20240404, 20240501, 20240515, 20240610, 20240701, 20240918,
      20241001, 20241011, 20241225, 20241226},
     {20240209, 20241224, 20241231}},
    {2025,
     {20250101, 20250129, 20250130, 20250131, 20250404, 20250418, 20250421, 20250501, 20250505, 20250701, 20251001,
      20251007, 20251029, 20251225, 20251226},
     {20250128, 20251224, 20251231}},
    {2026,
     {20260101, 20260217, 20260218, 20260219, 20260403, 20260406, 20260407, 20260501, 20260525, 20260619, 20260701,
      20261001, 20261019, 20261225},
     {20260216, 20261224, 20261231}},
};

/// The weekdays of a year that pass a test.
template <class Test>
std::vector<int> WeekdaysOf(int year, Test test)
{
    std::vector<int> dates;
    for (int date = MakeDate(year, 1, 1); YearOf(date) == year; date = AddDays(date, 1))
        if (!IsWeekend(date) && test(date))
            dates.push_back(date);
    return dates;
}

TEST(PracticeCalendar, HongKongClosesOnTheDaysThatItsExchangeAnnouncedAndTradesAMorningOnItsEves)
{
    for (const HongKongYear& year : kHongKongYears) {
        EXPECT_EQ(WeekdaysOf(year.year, [](int date) { return !IsTradingDate(date, Calendar::HongKong); }), year.closed)
            << year.year;
        EXPECT_EQ(WeekdaysOf(year.year, [](int date) { return IsHalfTradingDate(date, Calendar::HongKong); }),
                  year.halfDays)
            << year.year;
        EXPECT_TRUE(
            WeekdaysOf(year.year, [](int date) { return IsHalfTradingDate(date, Calendar::Mainland); }).empty());
    }
}

TEST(PracticeCalendar, EachMarketKeepsItsOwnHolidaysAndThePracticeDaysAreThoseOnWhichEitherOpens)
{
    struct Case {
        int date;
        bool mainland, hongKong;
    };
    constexpr Case cases[] = {
        {20261002, false, true},                            // the mainland's National Day week
        {20260220, false, true},                            // the mainland's Spring Festival runs longer
        {20260407, true, false},                            // Easter Monday, with Ching Ming put off to it
        {20260525, true, false},                            // the Buddha's birthday, put off from a Sunday
        {20261001, false, false},                           // both
        {20261225, true, false},  {20261231, true, true},   // a morning in Hong Kong
        {20270101, false, false}, {20370701, true, false},  // past the known years only the fixed holidays close
        {20391227, true, false},  // Christmas on a Sunday is given after the day that follows it
        {20391003, false, true},
    };
    for (const auto [date, mainland, hongKong] : cases) {
        EXPECT_EQ(IsTradingDate(date, Calendar::Mainland), mainland) << date;
        EXPECT_EQ(IsTradingDate(date, Calendar::HongKong), hongKong) << date;
        EXPECT_EQ(IsTradingDate(date, Calendar::Either), mainland || hongKong) << date;
    }
    EXPECT_EQ(NextTradingDate(20260930, Calendar::Either), 20261002);
    EXPECT_EQ(LatestTradingDate(20261007, Calendar::Mainland), 20260930);
    EXPECT_EQ(LatestTradingDate(20260407, Calendar::HongKong), 20260402);
}

TEST(PracticeCalendar, EveryYearAheadShutsHongKongForItsFestivalsAndNoLonger)
{
    // Thirteen to fifteen weekdays in the years announced; no break longer than a lunar New Year with a Sunday in it.
    for (int year = 2027; year <= 2035; ++year) {
        int longest = 0;
        const std::vector<int> shut = WeekdaysOf(year, [&, run = 0](int date) mutable {
            run = IsTradingDate(date, Calendar::HongKong) ? 0 : run + 1;
            longest = std::max(longest, run);
            return run > 0;
        });
        EXPECT_GE(shut.size(), 11U) << year;
        EXPECT_LE(shut.size(), 16U) << year;
        EXPECT_LE(longest, 4) << year;
    }
}

}  // namespace
}  // namespace tt::practice
