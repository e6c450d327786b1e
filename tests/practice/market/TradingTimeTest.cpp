#include "practice/market/TradingTime.h"

#include "base/Calendar.h"

#include <gtest/gtest.h>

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
            EXPECT_FALSE(IsTradingDate(date)) << date;
        EXPECT_TRUE(IsTradingDate(PreviousWeekday(first))) << first;
        EXPECT_TRUE(IsTradingDate(NextWeekday(last))) << last;
        EXPECT_EQ(NextTradingDate(PreviousWeekday(first)), NextWeekday(last)) << first;
        EXPECT_EQ(LatestTradingDate(last), PreviousWeekday(first)) << last;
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
            run = IsTradingDate(date) ? 0 : run + 1;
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
        EXPECT_EQ(ExpiryDate(c.month, c.ordinal, c.dayOfWeek), c.expiry) << c.month;
}

}  // namespace
}  // namespace tt::practice
