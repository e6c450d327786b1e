// The table of a security's distributions: what each change makes tradable, its ex-rights price and its year.

#include "frameworkapi/controls/HtmlView.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/Pages.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

BaseData_FP Event(int date, std::int32_t total, std::int32_t circulating, std::string_view plan)
{
    BaseData_FP event{.date = date, .totalShares = total, .circulatingShares = circulating};
    event.plan = plan;
    return event;
}

analysisdata Bar(int date, double close)
{
    return {.date = date, .close = close};
}

TEST(Dividends, EachLineHasItsTradableSharesExRightsPriceAndYear)
{
    const BaseData_FP events[] = {
        Event(20230510, 1000, 500, "10派2.5"),       // before the first bar: no price
        Event(20240620, 1000, 500, "10派2.5"),       //
        Event(20250615, 1300, 650, "10送3"),         // the given shares become tradable
        Event(20250901, 1400, 700, "限售股份上市"),  // a change of capital alone
    };
    const analysisdata bars[] = {Bar(20240618, 9.5), Bar(20240619, 10.0), Bar(20240620, 9.8), Bar(20250613, 13.0)};
    const std::vector<DividendLine> lines = DividendLines(events, bars);
    ASSERT_EQ(lines.size(), 4u);
    struct Expected {
        int date, year;
        std::int32_t tradable;
        double price;
    };
    constexpr Expected kNewestFirst[] = {
        {20250901, 0, 50, 0}, {20250615, 2024, 150, 10.0}, {20240620, 2023, 0, 9.75}, {20230510, 2022, 0, 0}};
    for (std::size_t line = 0; line < lines.size(); ++line) {
        EXPECT_EQ(lines[line].event.date, kNewestFirst[line].date);
        EXPECT_EQ(lines[line].year, kNewestFirst[line].year) << line;
        EXPECT_EQ(lines[line].tradable, kNewestFirst[line].tradable) << line;
        EXPECT_NEAR(lines[line].exRightsPrice, kNewestFirst[line].price, 1e-9) << line;
    }

    // Odd years are shaded against even ones; a change of capital has no year.
    const std::string page = DividendsPage({"SZ", "000001", "平安"}, lines);
    for (const std::string_view text : {"可流通量(万)", "除权价格", "分配年度", "10.000", "9.750", ">2024<", ">150<"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
    EXPECT_NE(page.find("<tr class=\"s\"><td class=\"gn\">3<"), std::string::npos);
    EXPECT_NE(page.find("<tr class=\"p\"><td class=\"gn\">2<"), std::string::npos);
    EXPECT_NE(page.find("<tr class=\"p\"><td class=\"gn\">1<"), std::string::npos);
    // Plans and dates are texts that line up on the left, even where they start with a digit; the figures on the right.
    for (const std::string_view cell :
         {"<td class=\"g\">10派2.5<", "<td class=\"g\">10送3<", "<td class=\"g\">2025-06-15<", "<td class=\"gn\">1300<",
          "<td class=\"gn\">10.000<", "<td class=\"g\">2024<"})
        EXPECT_NE(page.find(cell), std::string::npos) << cell;
    // A fund counts its shares, and has no circulating part of them.
    const std::string fund = DividendsPage({"SH", "500001", "基金"}, lines, true);
    for (const std::string_view text : {"基金分配和变更", "总份额(万)", "除权价格", "分配年度", ">1300<"})
        EXPECT_NE(fund.find(text), std::string::npos) << text;
    for (const std::string_view text : {"总股本", "流通股", "可流通量", "发行量"})
        EXPECT_EQ(fund.find(text), std::string::npos) << text;
}

TEST(Dividends, LinesTakeTheColoursOfTheirPeriodWhereTheSettingsAskForThem)
{
    const BaseData_FP events[] = {Event(20240620, 1000, 500, "10派2"), Event(20241115, 1000, 500, "10派1")};
    const analysisdata bars[] = {Bar(20240619, 10.0), Bar(20241114, 10.0)};
    const std::vector<DividendLine> lines = DividendLines(events, bars);
    ListLooks looks;
    EXPECT_EQ(DividendsPage({"SZ", "000001", "平安"}, lines, false, &looks).find("style="), std::string::npos);
    looks.periodBackOn = 1;
    const std::string page = DividendsPage({"SZ", "000001", "平安"}, lines, false, &looks);
    // June is the half year's; November ends no quarter and counts as the year's.
    EXPECT_NE(page.find("style=\"background:" + CssColor(looks.interim.back) + ";\"><td class=\"gn\">2<"),
              std::string::npos);
    EXPECT_NE(page.find("style=\"background:" + CssColor(looks.annual.back) + ";\"><td class=\"gn\">1<"),
              std::string::npos);
    EXPECT_EQ(page.find("color:"), std::string::npos);
}

using DividendsShown = test::UiTest;

TEST_F(DividendsShown, EveryCellOfALineStandsOnOneBaselineWhetherItHoldsChineseOrOnlyFigures)
{
    const BaseData_FP events[] = {Event(20240620, 1000, 500, "10派2"), Event(20250615, 1300, 650, "10送3")};
    const analysisdata bars[] = {Bar(20240619, 10.0), Bar(20250613, 13.0)};
    CHtmlView view;
    ASSERT_TRUE(view.Create(&Host()));
    view.MoveWindow({0, 0, 1000, 400});
    view.SetPage(WithStyle(DividendsPage({"SZ", "000001", "平安"}, DividendLines(events, bars)), PageStyle({}, {})));
    for (const int row : {1, 2}) {
        const std::vector<test::ShownText> cells = TableRow(view, row);
        ASSERT_EQ(cells.size(), 10u);
        for (const test::ShownText& cell : cells)
            EXPECT_EQ(cell.rect.bottom, cells[0].rect.bottom) << "row " << row << ": " << cell.text;
    }
}

TEST(Dividends, APriceThatCannotBeIsLeftBlank)
{
    // Paying more than the close before leaves no price.
    const BaseData_FP events[] = {Event(20240620, 1000, 500, "10派200")};
    const analysisdata bars[] = {Bar(20240619, 10.0)};
    const std::vector<DividendLine> lines = DividendLines(events, bars);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].exRightsPrice, 0);
    EXPECT_EQ(DividendLines({}, bars).size(), 0u);
    EXPECT_NE(DividendsPage({"SZ", "000001", "平安"}, {}).find("上市以来没有分配"), std::string::npos);
}

}  // namespace
}  // namespace tt::profile
