/*
 * Checks how the largest holders are compared, measured and put on a page. A flat list of records
 * feeds HolderDates, HoldersAt, HolderHistory and HoldersPage, and the tests rely on its order:
 * the records of a date are followed by the total that closes them. Most tests share one constant
 * list and copy it before adding records. The remaining tests cover the number and text formatting
 * that pages are built with.
 */
#include "info/companyprofile/Holders.h"
#include "base/Format.h"
#include "info/companyprofile/HistoryList.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/Sections.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tt::profile {
namespace {

BaseData_10Holder Holder(int date, int rank, std::string_view name, double shares)
{
    BaseData_10Holder record{.date = date, .rank = static_cast<std::uint8_t>(rank)};
    record.name = name;
    record.shares = shares;
    return record;
}

// The ranks have gaps, so a move counted in places of the list would differ from one counted in
// ranks. One name starts with a blank, which must not make it a new holder.
const std::vector<BaseData_10Holder> kRecords = {
    Holder(20260630, 1, "甲集团", 5000),    Holder(20260630, 3, "乙基金", 900),  Holder(20260630, 5, "丙保险", 400),
    Holder(20260630, 0, "股本合计", 12600), Holder(20260930, 1, "甲集团", 5200), Holder(20260930, 3, " 丙保险", 800),
    Holder(20260930, 5, "乙基金", 300),     Holder(20260930, 6, "丁个人", 200),  Holder(20260930, 0, "股本合计", 10000),
};

// The second line went from rank 5 to 3 and the third from 3 to 5, though each moved by just one
// place in the list.
TEST(CompanyHolders, RanksAreComparedWithTheReportBefore)
{
    EXPECT_EQ(HolderDates(kRecords), (std::vector<int>{20260930, 20260630}));
    const HolderTable table = HoldersAt(kRecords, 20260930);
    ASSERT_EQ(table.lines.size(), 4u);  // the server's total is not a holder
    const std::pair<std::string_view, std::string_view> moves[] = {
        {"甲集团", "未变"}, {"丙保险", "升2位"}, {"乙基金", "跌2位"}, {"丁个人", "新进"}};
    for (std::size_t n = 0; n < std::size(moves); ++n) {
        EXPECT_EQ(table.lines[n].name, moves[n].first);
        EXPECT_EQ(table.lines[n].move, moves[n].second) << moves[n].first;
    }
    // 800 shares after 400 is a change of 400, or 100%.
    EXPECT_DOUBLE_EQ(table.lines[1].shareChange, 400);
    EXPECT_DOUBLE_EQ(table.lines[1].changePercent, 100);
    // 5200 + 800 + 300 + 200 = 6500, which is 65% of the closing total of 10000.
    EXPECT_DOUBLE_EQ(table.totalShares, 6500);
    EXPECT_DOUBLE_EQ(table.totalRatio, 65);
    // The oldest date has nothing to compare with.
    for (const HolderLine& line : HoldersAt(kRecords, 20260630).lines)
        EXPECT_EQ(line.move, "新进");
    EXPECT_EQ(HolderHistory({}, {.holders = kRecords}, "乙基金").size(), 2u);
}

TEST(CompanyHolders, EachHoldingIsAPartOfTheTotalThatClosesItsList)
{
    // The file's own total counts, whatever the reports say: each record takes the first rank 0 record after it.
    const HolderTable older = HoldersAt(kRecords, 20260630);
    ASSERT_EQ(older.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(older.lines[0].ratio, 5000 * 100.0 / 12600);
    // 5000 + 900 + 400 = 6300 shares, half of that date's total.
    EXPECT_DOUBLE_EQ(older.totalRatio, 6300 * 100.0 / 12600);
    const std::vector<Shareholding> history = HolderHistory({}, {.holders = kRecords}, "甲集团");
    // The history follows the order of the records, here the oldest first: 5000 of 12600, then
    // 5200 of 10000, which is 52%.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_FLOAT_EQ(history[0].ratio, static_cast<float>(5000 * 100.0 / 12600));
    EXPECT_FLOAT_EQ(history[1].ratio, 52.0f);

    // Holders with no total after them, or a total of 0, have no known part.
    std::vector<BaseData_10Holder> records = {Holder(20261231, 1, "甲集团", 5000), Holder(20261231, 0, "股本合计", 0),
                                              Holder(20270331, 1, "甲集团", 5000)};
    for (const int date : {20261231, 20270331})
        EXPECT_EQ(HoldersAt(records, date).lines.at(0).ratio, 0) << date;
}

TEST(CompanyHolders, EachListOfTheLargestHoldersIsShownApart)
{
    std::vector<BaseData_10Holder> records = kRecords;
    // The kind is set on the copy just added, which moves the record out of the list of all
    // shares.
    const auto circulating = [&](int date, int rank, std::string_view name, double shares) {
        records.push_back(Holder(date, rank, name, shares));
        records.back().kind = static_cast<std::uint8_t>(HolderList::CirculatingShares);
    };
    circulating(20260930, 1, "乙基金", 300);
    circulating(20260930, 2, "丁个人", 200);
    circulating(20261231, 1, "丁个人", 250);
    circulating(20261231, 0, "股本合计", 1000);
    // Older files mark the list of all shares with a blank.
    records.push_back(Holder(20261231, 2, "戊公司", 100));
    // This record alone brings 20261231 into the dates of the list of all shares.
    records.back().kind = ' ';

    EXPECT_EQ(HolderDates(records), (std::vector<int>{20261231, 20260930, 20260630}));
    EXPECT_EQ(HolderDates(records, HolderList::CirculatingShares), (std::vector<int>{20261231, 20260930}));
    const HolderTable table = HoldersAt(records, 20261231, HolderList::CirculatingShares);
    ASSERT_EQ(table.lines.size(), 1u);
    // Rank 2 to rank 1 in this list. Against rank 6 in the list of all shares it would read as
    // five places.
    EXPECT_EQ(table.lines[0].move, "升1位");  // compared within its own list
    EXPECT_DOUBLE_EQ(table.lines[0].ratio, 25);
    // The two circulating records of the same date must not add to the four lines.
    EXPECT_EQ(HoldersAt(records, 20260930).lines.size(), 4u);
    EXPECT_EQ(HolderHistory({}, {.holders = records}, "丁个人", HolderList::CirculatingShares).size(), 2u);
    EXPECT_EQ(HolderHistory({}, {.holders = records}, "丁个人").size(), 1u);
    EXPECT_EQ(HolderHistory({}, {.holders = records}, "戊公司").size(), 1u);

    CompanyFigures figures;
    figures.holders = records;
    HoldingPageOptions options;
    options.list = HolderList::CirculatingShares;
    const std::string page = HoldersPage({"SZ", "000001", "平安"}, figures, 0, options);
    for (const std::string_view shown : {"十大流通股东", "占流通股", "丁个人", "上期"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    // This holder is only in the list of all shares, so its name here would mean that the lists
    // were mixed.
    EXPECT_EQ(page.find("甲集团"), std::string::npos);
}

TEST(CompanyHolders, ThousandsAreSeparated)
{
    // The values are rounded to whole numbers, and -0.4 must lose its sign along with its
    // fraction. 1e20 is beyond a 64-bit integer, so the digits cannot come from a conversion to
    // one. Values that are not finite give an empty text.
    const std::pair<double, std::string_view> cases[] = {{0, "0"},
                                                         {999, "999"},
                                                         {1000, "1,000"},
                                                         {1234567, "1,234,567"},
                                                         {-12345, "-12,345"},
                                                         {9.2e12, "9,200,000,000,000"},
                                                         {-0.4, "0"},
                                                         {1e20, "100,000,000,000,000,000,000"},
                                                         {-1e20, "-100,000,000,000,000,000,000"},
                                                         {std::nan(""), ""},
                                                         {-HUGE_VAL, ""}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(WithThousands(value), text);
    // Money keeps its fen; only the whole part is grouped.
    const std::pair<double, std::string_view> money[] = {{1234567.891, "1,234,567.89"},
                                                         {999.996, "1,000.00"},
                                                         {-1234.5, "-1,234.50"},
                                                         {-0.001, "0.00"},
                                                         {12.3, "12.30"}};
    for (const auto& [value, text] : money)
        EXPECT_EQ(WithThousands(value, 2), text);
}

// Stops lie at columns 4, 8 and so on. One letter leaves three columns to fill, while text that
// ends on a stop moves on by a full four, so two tabs after abcd give eight blanks.
TEST(CompanyPages, ATabFillsToTheNextStopOfFour)
{
    const auto blanks = [](int n) {
        std::string filled;
        for (int i = 0; i < n; ++i)
            filled += "&nbsp;";
        return filled;
    };
    EXPECT_EQ(TextToHtml("\tx"), blanks(4) + "x");
    EXPECT_EQ(TextToHtml("a\tx"), "a" + blanks(3) + "x");
    EXPECT_EQ(TextToHtml("abcd\t\tx"), "abcd" + blanks(8) + "x");
    EXPECT_EQ(TextToHtml("股\tx"), "股" + blanks(2) + "x") << "a Chinese character takes two columns";
    EXPECT_EQ(TextToHtml("abc\r\n\tx"), "abc<br>" + blanks(4) + "x") << "each line starts at its first column";
}

// Text from the data files is escaped before it enters the page, so markup in it is shown as text.
TEST(CompanyPages, TextsCannotBreakOrScriptThePage)
{
    // Every blank grows to six bytes: a long text must still come out whole.
    const std::string blanks(200000, ' ');
    const std::string html = TextToHtml(blanks + "<b>x</b>\r\n");
    EXPECT_EQ(html.size(), 200000 * 6 + std::string("&lt;b&gt;x&lt;/b&gt;<br>").size());
    EXPECT_TRUE(html.ends_with("&lt;b&gt;x&lt;/b&gt;<br>"));
    // An address of this scheme gives no link, only its caption.
    EXPECT_EQ(WebLink("javascript:alert(1)", "网址"), "网址");
    // The quotes are escaped as well, since a bare one would end the href attribute early.
    EXPECT_EQ(WebLink("http://a.cn/?q=\"x\"", "a<"), "<a href=\"http://a.cn/?q=&quot;x&quot;\">a&lt;</a>");

    CompanyFigures figures;
    figures.holders = kRecords;
    // A holder's name takes the same path into the page as any other text and must come out
    // escaped.
    figures.holders.push_back(Holder(20260930, 7, "<script>x</script>", 100));
    const std::string page = HoldersPage({"SZ", "000001", "平安"}, figures, 0);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    for (const std::string_view shown : {"升2位", "跌2位", "新进", "持股合计:", "上期"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace tt::profile
