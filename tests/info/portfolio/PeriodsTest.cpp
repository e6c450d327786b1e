#include "info/portfolio/Periods.h"

#include <gtest/gtest.h>

namespace tt::portfolio {
namespace {

TEST(PeriodsTest, YearsQuartersAndMonthsSinceTheFirstRecord)
{
    const auto tree = PeriodTree(20120515, 20130210);
    ASSERT_EQ(tree.size(), 4U);
    EXPECT_EQ(tree[0].text, "系统时间(2012.05.15起)");
    EXPECT_EQ(tree[0].period.start, 20120515);
    ASSERT_EQ(tree[0].children.size(), 2U);
    const PeriodItem& year = tree[0].children[0];
    EXPECT_EQ(year.text, "2012年度");
    EXPECT_EQ(year.period.start, 20120501);  // its first listed month
    EXPECT_EQ(tree[0].children[1].period.start, 20130101);
    ASSERT_EQ(year.children.size(), 3U);  // the first quarter lies before the first record
    EXPECT_EQ(year.children[0].text, "2012年第2季度");
    EXPECT_EQ(year.children[0].period.start, 20120401);
    EXPECT_EQ(year.children[0].period.end, 20120630);
    EXPECT_EQ(year.children[0].children.size(), 2U);  // May and June
    EXPECT_EQ(tree[0].children[1].children.size(), 1U);
    EXPECT_EQ(tree[0].children[1].children[0].children.size(), 2U);  // January and February
}

TEST(PeriodsTest, AChosenPeriodEndsToday)
{
    constexpr std::int32_t kToday = 20261215;
    const auto tree = PeriodTree(20260101, kToday);
    const PeriodItem& december = tree[0].children[0].children[3].children[2];
    ASSERT_EQ(december.title, "2026年12月份");
    const Period inForce = PeriodInForce(december.period, kToday);
    EXPECT_EQ(inForce.start, 20261201);
    EXPECT_EQ(inForce.end, kToday);
    EXPECT_EQ(PeriodInForce({20260101, 20261130}, kToday).end, 20261130) << "a past end stays";

    // A deposit dated ahead is not yet in the month's figures, as it is not in the whole span's.
    BookData book;
    book.AddAccount("我的资金帐号", Currency::Yuan);
    book.AddEntry({.subject = Deposit, .accountId = kFirstAccountId, .date = 20261210, .amount = 100});
    book.AddEntry({.subject = Deposit, .accountId = kFirstAccountId, .date = 20261220, .amount = 900});
    struct NoPrices : PriceSource {
        std::optional<SecurityQuote> Quote(std::string_view, std::string_view) override { return std::nullopt; }
        std::vector<DayPrice> DayBars(std::string_view, std::string_view) override { return {}; }
        std::int32_t TradingDate(std::string_view) override { return 0; }
    } prices;
    for (const PeriodItem* item : {&tree[0], &december}) {
        const BookFigures figures = RecalculateBook(book, {}, PeriodInForce(item->period, kToday), kToday, prices);
        EXPECT_DOUBLE_EQ(figures.funds[Deposits].toEnd, 100) << item->title;
        EXPECT_EQ(figures.details.size(), 1U) << item->title;
    }
}

TEST(PeriodsTest, WeeksListTheirDaysUpToToday)
{
    // 2026-12-30 is a Wednesday.
    const auto tree = PeriodTree(20260101, 20261230);
    const PeriodItem& last = tree[2];
    EXPECT_EQ(last.period.start, 20261221);
    EXPECT_EQ(last.period.end, 20261225);
    ASSERT_EQ(last.children.size(), 5U);
    EXPECT_EQ(last.children[0].text, "上星期一(26.12.21)");
    const PeriodItem& now = tree[3];
    ASSERT_EQ(now.children.size(), 3U);
    EXPECT_EQ(now.children[2].text, "今天(26.12.30)");
    EXPECT_EQ(now.title, "本星期(2026.12.28至2026.12.30)");
    // A book without records starts today.
    EXPECT_EQ(PeriodTree(0, 20261230)[0].period.start, 20261230);
}

TEST(PeriodsTest, WeeksRunMondayToFridayAndASundayBeginsTheNext)
{
    struct Case {
        std::int32_t today;
        std::string_view lastWeek, thisWeek;
        std::size_t daysThisWeek;
        std::string_view lastDayThisWeek;
    };
    // 2027-01-01 is a Friday, 2027-01-02 a Saturday, 2027-01-03 a Sunday and 2027-01-04 a Monday.
    const Case cases[] = {
        {20270101, "上星期(2026.12.21至2026.12.25)", "本星期(2026.12.28至2027.01.01)", 5, "今天(27.01.01)"},
        {20270102, "上星期(2026.12.21至2026.12.25)", "本星期(2026.12.28至2027.01.01)", 5, "星期五(27.01.01)"},
        {20270103, "上星期(2026.12.28至2027.01.01)", "本星期(2027.01.03至2027.01.03)", 1, "今天(27.01.03)"},
        {20270104, "上星期(2026.12.28至2027.01.01)", "本星期(2027.01.04至2027.01.04)", 1, "今天(27.01.04)"},
    };
    for (const Case& day : cases) {
        const auto tree = PeriodTree(20260101, day.today);
        EXPECT_EQ(tree[2].title, day.lastWeek) << day.today;
        EXPECT_EQ(tree[3].title, day.thisWeek) << day.today;
        ASSERT_EQ(tree[3].children.size(), day.daysThisWeek) << day.today;
        EXPECT_EQ(tree[3].children.back().text, day.lastDayThisWeek) << day.today;
        ASSERT_EQ(tree[2].children.size(), 5U) << day.today;
        EXPECT_TRUE(tree[2].children.front().text.starts_with("上星期一(")) << day.today;
        EXPECT_TRUE(tree[2].children.back().text.starts_with("上星期五(")) << day.today;
    }
}

TEST(PeriodsTest, TheCustomPeriodsInUseStandSecondInTheirFolder)
{
    INVEST_BOOKHEAD head;
    head.periodUsed[2] = 1;
    head.periodStart[2] = 20260105;
    head.periodEnd[2] = 20260331;
    head.periodStart[5] = 20260401;  // not in use
    const auto tree = PeriodTree(20260101, 20261230, head);
    const PeriodItem& folder = tree[1];
    EXPECT_TRUE(folder.customFolder);
    EXPECT_EQ(folder.text, "自设时间(最多20个段)");
    ASSERT_EQ(folder.children.size(), 1U);
    EXPECT_EQ(folder.children[0].text, "26.01.05至26.03.31");
    EXPECT_EQ(folder.children[0].title, "2026.01.05至2026.03.31") << "the titles name the years in full";
    EXPECT_EQ(folder.children[0].customSlot, 2);
    EXPECT_EQ(folder.children[0].period.end, 20260331);

    EXPECT_FALSE(CheckCustomPeriod(20260105, 20260105)) << "one day";
    EXPECT_TRUE(CheckCustomPeriod(20260105, 20260104));
}

}  // namespace
}  // namespace tt::portfolio
