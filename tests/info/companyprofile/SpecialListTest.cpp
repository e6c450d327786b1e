// The figures of the section lists: the funds' ratios to the circulating value, and the totals' separators.

#include "info/companyprofile/SpecialList.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

analysisdata Bar(int date, double close)
{
    analysisdata bar;
    bar.date = date;
    bar.close = close;
    return bar;
}

TEST(CirculatingRatio, IsTheValueOverTheCirculatingValueInTenThousandthsOfAPerCent)
{
    struct Case {
        double value, circulating, close;
        std::int32_t ratio;
    };
    const Case cases[] = {
        {1'000'000, 10'000, 10.0, 1'000},     // one million of a billion yuan: 0.1%
        {1'000'000, 10'000, 9.99995, 1'000},  // the close is kept to four decimals, rounded
        {123'456, 50'000, 12.34, 20},         // 0.0020%, the rest cut off
        {1'000'000, 0, 10.0, 0},              // no circulating shares
        {1'000'000, 10'000, 0, 0},            // no close
    };
    for (const Case& each : cases)
        EXPECT_EQ(CirculatingRatio(each.value, each.circulating, each.close), each.ratio)
            << each.value << " " << each.circulating << " " << each.close;
}

TEST(CirculatingRatio, TakesTheCloseOfTheDayOrTheLastOneBefore)
{
    const analysisdata bars[] = {Bar(20251229, 10.0), Bar(20251230, 11.0), Bar(20260105, 12.0)};
    EXPECT_EQ(CloseOnOrBefore(bars, 20251230), 11.0);
    EXPECT_EQ(CloseOnOrBefore(bars, 20251231), 11.0);
    EXPECT_EQ(CloseOnOrBefore(bars, 20251201), 0.0);

    CompanyFigures figures;
    BaseData_BB report;
    report.date = 20250630;
    report.items[ReportItem::CirculatingShares] = 10'000;  // ten thousands
    figures.reports = {report};
    FundHoldingRecord held;
    held.date = 20251231;
    held.value = 2'200'000;
    held.circulatingRatio = 99;  // the file's, worked out again
    figures.funds = {held};
    const std::vector<FundHoldingLine> lines = HoldingFundsAt(figures, bars, 20251231);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].record.circulatingRatio, 2'000);  // 2.2 million of 1.1 billion: 0.2%
}

TEST(WithSeparators, GroupsTheWholePartOnly)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"0", "0"},          {"999", "999"},     {"1000", "1,000"}, {"1234567.891", "1,234,567.891"},
        {"-1234", "-1,234"}, {"12.5%", "12.5%"}, {"", ""},
    };
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(WithSeparators(number), shown) << number;
}

}  // namespace
}  // namespace tt::profile
