/*
 * Checks the arithmetic behind the reports' diagrams and tables: the range and scale that place
 * values on a chart, the reading of cell texts into sorted and charted columns, and the colours of
 * a cell. Everything runs on values built in memory, with no window. A ChartRange goes from
 * RangeOf into a ValueScale, whose offsets are whole numbers counted down from the top;
 * MakeReportTable turns columns and lines into the ReportTable that ReportCellColors then reads.
 */
#include "info/companyprofile/ChartScale.h"
#include "info/companyprofile/ReportList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tt::profile {
namespace {

TEST(ReportDiagram, TheRangeStandsOnZeroAndDatesSpanThreeYears)
{
    // Plain values get zero added to their range, so 5 to 20 becomes 0 to 20 and -5 to -2 becomes
    // -5 to 0; all zeros would leave no height, hence -1 to 0. Dates keep their latest as the
    // maximum: 20121231 pulls the minimum back to 20091231, while a first date of 19700101 is
    // raised to 19800101.
    const struct {
        std::vector<double> values;
        bool dates;
        double minimum, maximum;
    } cases[] = {
        {{5, 10, 20}, false, 0, 20},
        {{0, 0, 0}, false, -1, 0},
        {{7, 7}, false, 0, 7},
        {{-5, -2}, false, -5, 0},
        {{-3, 4}, false, -3, 4},
        {{20110630, 20121231}, true, 20091231, 20121231},
        {{19700101, 20260630}, true, 19800101, 20260630},
    };
    for (const auto& each : cases) {
        const ChartRange range = RangeOf(each.values, each.dates);
        EXPECT_DOUBLE_EQ(range.minimum, each.minimum) << each.values.front();
        EXPECT_DOUBLE_EQ(range.maximum, each.maximum) << each.values.front();
    }
    // Ticks cut the range in thirds, so tick 3 is the maximum itself.
    EXPECT_DOUBLE_EQ(TickValue({0, 20}, 1), 20.0 / 3);
    EXPECT_DOUBLE_EQ(TickValue({0, 20}, 3), 20);
}

TEST(ReportDiagram, ScalesPutTheMaximumOnTopAndTheMinimumOnTheBase)
{
    const ValueScale standard({0, 20}, ScaleKind::Standard, 100);
    // The offset of 10 is 100 * (20 - 10) / 20 = 50.
    EXPECT_EQ(standard.Offset(20), 0);
    EXPECT_EQ(standard.Offset(10), 50);
    EXPECT_EQ(standard.Offset(0), 100);

    const ValueScale logarithmic({0, 100}, ScaleKind::Logarithmic, 100);
    EXPECT_EQ(logarithmic.Kind(), ScaleKind::Logarithmic);
    EXPECT_EQ(logarithmic.Offset(100), 0);
    EXPECT_EQ(logarithmic.Offset(0), 100);
    // Values are shifted by one here, since the range starts at 0 and ln 0 does not exist: 9 gives
    // 100 * (ln 101 - ln 10) / ln 101, about 50.1, cut to 50.
    EXPECT_EQ(logarithmic.Offset(9), static_cast<int>(100 * (std::log(101) - std::log(10)) / std::log(101)));
    // 100 is the geometric middle of 10 and 1000, so it lands half way; the tolerance admits 49 as
    // well.
    const ValueScale positive({10, 1000}, ScaleKind::Logarithmic, 100);
    EXPECT_NEAR(positive.Offset(100), 50, 1);  // truncated

    // All values 0 give the range -1 to 0, which has no logarithm: the scale falls back to the standard one
    // instead of dividing by ln 1.
    for (const ChartRange range : {ChartRange{-1, 0}, ChartRange{-0.5, 0}, ChartRange{-50, 0}}) {
        const ValueScale fallback(range, ScaleKind::Logarithmic, 100);
        // Kind tells the scale in use, not the one asked for.
        EXPECT_EQ(fallback.Kind(), ScaleKind::Standard);
        EXPECT_EQ(fallback.Offset(range.maximum), 0);
        EXPECT_EQ(fallback.Offset(range.minimum), 100);
    }
}

TEST(ReportDiagram, ColumnsThatReadAsNumbersAreSortedAndCharted)
{
    const std::vector<ReportColumn> columns = {
        {2002, "报告期", 'd'}, {2004, "每股收益"}, {12, "名称", 'c'}, {11, "代码"}};
    std::vector<ReportLine> lines(2);
    lines[0].texts = {"2026-06-30", " 0.123", "甲", "000001"};
    lines[1].texts = {"2026-03", "", "乙", "600000"};
    const ReportTable table = MakeReportTable(columns, lines, true);
    // A blank cell does not stop its column from being numeric. The codes read as numbers too and
    // sort as such, but they are not charted.
    EXPECT_EQ(table.numeric, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(table.charted, (std::vector<bool>{true, true, false, false}));
    EXPECT_DOUBLE_EQ(*table.lines[1].values[0], 20260301);  // a period counts from its first day
    EXPECT_DOUBLE_EQ(*table.lines[0].values[0], 20260630);
    EXPECT_DOUBLE_EQ(*table.lines[0].values[1], 0.123);
    EXPECT_FALSE(table.lines[1].values[1]);  // blank, below every number when sorted
    EXPECT_TRUE(IsDate(table.columns[0]));
}

TEST(ReportLooks, CellsTakeThePeriodsTheLockedColumnsTheNegativesAndTheShownSecurity)
{
    const std::vector<ReportColumn> columns = {{2002, "报告期", 'd'}, {2004, "每股收益"}, {2005, "净利润"}};
    std::vector<ReportLine> lines(4);
    for (auto [line, date, figure] : {std::tuple{0, "2025-12-31", "-0.20"}, std::tuple{1, "2025-09-30", "0.10"},
                                      std::tuple{2, "2025-06-30", "0.30"}, std::tuple{3, "2025-03", "0.05"}}) {
        lines[line].date = date;
        lines[line].texts = {date, figure, "100"};
    }
    ReportTable history = MakeReportTable(columns, lines, true);
    history.lockedColumns = 1;
    ListLooks looks;
    // negativeOn is not set here, yet the last case expects the negative colour: it is on by
    // default.
    looks.periodTextOn = looks.periodBackOn = 1;
    looks.lockedOn = 1;
    const ShownLine none;
    // Each period has its colours, over the whole line; the locked and the negative figures change the text.
    const struct {
        std::size_t line, column;
        COLORREF text, back;
    } cases[] = {
        {0, 2, looks.annual.text, looks.annual.back},   {1, 2, looks.thirdQuarter.text, looks.thirdQuarter.back},
        {2, 2, looks.interim.text, looks.interim.back}, {3, 2, looks.firstQuarter.text, looks.firstQuarter.back},
        {1, 0, looks.locked, looks.thirdQuarter.back},  {0, 1, looks.negative, looks.annual.back},
    };
    for (const auto& each : cases) {
        const CellColors colors = ReportCellColors(history, history.lines[each.line], each.column, looks, none);
        EXPECT_EQ(colors.text, each.text) << each.line << "," << each.column;
        EXPECT_EQ(colors.back, each.back) << each.line << "," << each.column;
    }
    // Switched off, nothing is coloured; a negative date does not count as a negative figure.
    const CellColors plain = ReportCellColors(history, history.lines[2], 2, ListLooks{.negativeOn = 0}, none);
    // The period switches keep their defaults here, so the line of 2025-06-30 gets no interim
    // colours.
    EXPECT_FALSE(plain.text || plain.back);

    // In a cross section the shown security's line stands out, and only in its own market.
    std::vector<ReportLine> securities(2);
    // Both securities share the code 000001, so a match by code alone would colour both lines.
    securities[0] = {.market = "SZ", .code = "000001", .texts = {"", "1", "2"}};
    securities[1] = {.market = "SH", .code = "000001", .texts = {"", "1", "2"}};
    const ReportTable cross = MakeReportTable(columns, securities, false);
    const ShownLine shown{"SZ", "000001", 0x00FFFF};
    EXPECT_EQ(ReportCellColors(cross, cross.lines[0], 1, ListLooks{}, shown).back, 0x00FFFFu);
    EXPECT_FALSE(ReportCellColors(cross, cross.lines[1], 1, ListLooks{}, shown).back);
}

}  // namespace
}  // namespace tt::profile
