#include "info/portfolio/Periods.h"

#include <gtest/gtest.h>

namespace tt::portfolio {
namespace {

TEST(PeriodsTest, YearsQuartersAndMonthsSinceTheFirstRecord)
{
    const auto tree = PeriodTree(20120515, 20130210);
    ASSERT_EQ(tree.size(), 3U);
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
    const PeriodItem& last = tree[1];
    EXPECT_EQ(last.period.start, 20261221);
    EXPECT_EQ(last.period.end, 20261225);
    ASSERT_EQ(last.children.size(), 5U);
    EXPECT_EQ(last.children[0].text, "上星期一(26.12.21)");
    const PeriodItem& now = tree[2];
    ASSERT_EQ(now.children.size(), 3U);
    EXPECT_EQ(now.children[2].text, "今天(26.12.30)");
    EXPECT_EQ(now.title, "本星期(2026.12.28至2026.12.30)");
    // A book without records starts today.
    EXPECT_EQ(PeriodTree(0, 20261230)[0].period.start, 20261230);
}

}  // namespace
}  // namespace tt::portfolio
