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
    ASSERT_EQ(year.children.size(), 3U);  // the first quarter lies before the first record
    EXPECT_EQ(year.children[0].text, "2012年第2季度");
    EXPECT_EQ(year.children[0].period.start, 20120401);
    EXPECT_EQ(year.children[0].period.end, 20120630);
    EXPECT_EQ(year.children[0].children.size(), 2U);  // May and June
    EXPECT_EQ(tree[0].children[1].children.size(), 1U);
    EXPECT_EQ(tree[0].children[1].children[0].children.size(), 2U);  // January and February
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

TEST(PeriodsTest, WeeksRunMondayToFridayAcrossTheYearsEnd)
{
    struct Case {
        std::int32_t today;
        std::string_view lastWeek, thisWeek;
        std::size_t daysThisWeek;
    };
    // 2027-01-01 is a Friday, 2027-01-03 a Sunday and 2027-01-04 a Monday.
    const Case cases[] = {
        {20270101, "上星期(2026.12.21至2026.12.25)", "本星期(2026.12.28至2027.01.01)", 5},
        {20270103, "上星期(2026.12.21至2026.12.25)", "本星期(2026.12.28至2027.01.01)", 5},
        {20270104, "上星期(2026.12.28至2027.01.01)", "本星期(2027.01.04至2027.01.04)", 1},
    };
    for (const Case& day : cases) {
        const auto tree = PeriodTree(20260101, day.today);
        EXPECT_EQ(tree[2].title, day.lastWeek) << day.today;
        EXPECT_EQ(tree[3].title, day.thisWeek) << day.today;
        EXPECT_EQ(tree[3].children.size(), day.daysThisWeek) << day.today;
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
