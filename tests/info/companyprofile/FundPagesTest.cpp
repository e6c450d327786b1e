/*
 * Checks the fund side of the browser, from the section tree and the arithmetic between reports to
 * the finished HTML and the filter on the tables of all funds. Most tests build their records in
 * memory and look for pieces of text in the page that comes out. The test of installed templates
 * first writes files below the data root, and the one of practice files goes through a real file,
 * so that the record layout is read back as well.
 */
#include "info/companyprofile/FundPages.h"
#include "info/companyprofile/FundLists.h"

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "info/companyprofile/LocalFiles.h"
#include "info/companyprofile/Sections.h"
#include "practice/quotes/PracticeFolder.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

FundCategoryRecord Category(int part, std::string_view name)
{
    FundCategoryRecord category{.part = part};
    category.name = name;
    return category;
}

std::vector<int> Numbers(std::span<const Section> sections)
{
    std::vector<int> numbers;
    for (const Section& section : sections)
        numbers.push_back(section.number);
    return numbers;
}

TEST(FundSections, TheFilesCategoriesTakeThePlaceOfTheBuiltInRows)
{
    EXPECT_EQ(FundSections({}).size(), 32u);
    const std::vector<FundCategoryRecord> three = {Category(1, "股票持仓"), Category(2, "行业"), Category(3, "债券")};
    const std::vector<Section> sections = FundSections(three);
    // Three categories replace the eight built-in rows: 32 - 8 + 3 = 27.
    ASSERT_EQ(sections.size(), 27u);
    const std::vector<int> numbers = Numbers(sections);
    const auto first = std::ranges::find(numbers, 1501) - numbers.begin();
    // The heading 1500 stays in front and 1600 follows straight after the third category, so no
    // built-in row is left between them.
    EXPECT_EQ(numbers[first - 1], 1500);
    EXPECT_EQ((std::vector<int>(numbers.begin() + first, numbers.begin() + first + 4)),
              (std::vector<int>{1501, 1502, 1503, 1600}));
    EXPECT_EQ(sections[first + 1].name, "行业");
    EXPECT_EQ(sections[first + 1].level, 1);
    for (const int number : numbers)
        EXPECT_TRUE(IsFundSection(number)) << number;
    // A file of more categories than the tree takes is cut.
    const std::vector<FundCategoryRecord> many(150, Category(1, "分类"));
    EXPECT_EQ(FundSections(many).size(), 32 - 8 + kMostFundCategories);
}

FundValueRecord Value(int date, double netValue, double shares, double stockValue, double sold)
{
    return {.date = date, .netValue = netValue, .shares = shares, .stockValue = stockValue, .stockSold = sold};
}

TEST(FundValues, EachReportIsComparedWithTheOneBefore)
{
    // Given out of order: the rows are newest first, each compared with the report before it in time.
    const std::vector<FundValueRecord> records = {Value(20260630, 1.32e9, 1.1e9, 9e8, 1e8),
                                                  Value(20260331, 1.2e9, 1e9, 1e9, 0), Value(20260930, 0, 0, 0, 0)};
    const std::vector<FundRowRecord> rows = FundRows(records, "500001", "基金");
    ASSERT_EQ(rows.size(), 3u);
    // The unary plus hands over a copy of the field. EXPECT_EQ takes its arguments by reference,
    // and a reference cannot be bound to a field of a packed record.
    EXPECT_EQ(+rows[0].date, 20260930);
    EXPECT_EQ(rows[0].code, "500001");
    const FundRowRecord& june = rows[1];
    // June has 1.32e9 / 1.1e9 = 1.2 a share, as March had with 1.2e9 / 1e9. Net value and shares
    // each grew by a tenth, so both ratios are 10 while that of the unit value is 0: ratios are
    // percentages, not fractions.
    EXPECT_FLOAT_EQ(june.unitValue, 1.2f);
    EXPECT_DOUBLE_EQ(june.netValueChange, 1.2e8);
    EXPECT_DOUBLE_EQ(june.shareChange, 1e8);
    EXPECT_NEAR(june.netValueChangeRatio, 10, 1e-4);
    EXPECT_NEAR(june.shareChangeRatio, 10, 1e-4);
    EXPECT_NEAR(june.unitValueChangeRatio, 0, 1e-4);
    EXPECT_NEAR(june.stockValueChangeRatio, -10, 1e-4);
    EXPECT_NEAR(june.stockRatio, 9e8 * 100 / 1.32e9, 1e-4);
    EXPECT_NEAR(june.turnover, 1e8 * 100 / 1.32e9, 1e-4);
    // No shares, no net value, nothing before: no ratio divides by zero.
    EXPECT_EQ(+rows[0].unitValue, 0);
    EXPECT_EQ(+rows[0].stockRatio, 0);
    EXPECT_EQ(+rows[2].netValueChangeRatio, 0);
    // This report does have one before it, so a fall from 1.32e9 to 0 counts as -100 and is not
    // blanked like the ratios of the oldest row.
    EXPECT_NEAR(rows[0].netValueChangeRatio, -100, 1e-4);
}

TEST(FundPages, TextsOfTheFilesAreEscapedAndOnlyWebAddressesLink)
{
    FundFigures figures;
    FundProfileRecord fund;
    fund.name = "<b>基金</b>";
    // The code ties the fund to its company: the profile page finds the company's name through it,
    // and the company's page lists the fund by it. Without the match the escaped fund name would
    // be missing from the second page.
    fund.companyCode = "1";
    figures.profile = fund;
    FundCompanyRecord company;
    company.code = "1";
    company.name = "公司";
    company.website = "javascript:alert(1)";
    figures.companies = {company};
    figures.funds = {fund};
    for (const std::string& page :
         {FundProfilePage({"SH", "500001", "基金"}, figures), FundCompanyPage(figures, company)}) {
        EXPECT_EQ(page.find("<b>基金"), std::string::npos) << page;
        EXPECT_NE(page.find("&lt;b&gt;"), std::string::npos);
        EXPECT_EQ(page.find("href=\"javascript"), std::string::npos);
    }
    EXPECT_NE(FundProfilePage({"SH", "500001", "基金"}, figures).find("公司"), std::string::npos);
}

TEST(FundPages, TheSummaryFillsItsTemplatesWithTheNewestReportFirst)
{
    FundFigures figures;
    FundProfileRecord fund;
    fund.custodian = "枫融银行";
    figures.profile = fund;
    // The newer report is given last, so the page has to choose by date and not by position. Its
    // figures are 1.234567890126e9 / 9.87654321e8 = 1.2500 a share and 6e8 / 1.234567890126e9 =
    // 48.6000 percent in stocks; amounts are shown in units of 1e8.
    figures.values = {Value(20260630, 1e9, 1e9, 0, 0), Value(20260930, 1.234567890126e9, 9.87654321e8, 6e8, 0)};
    const std::string page = FundSummaryPage({"SH", "500001", "基金"}, figures);
    for (const char* shown : {"枫融银行", "2026-09-30", "12.3457亿", "9.8765亿", "1.2500元", "48.6000%"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
    EXPECT_EQ(page.find("2026-06-30"), std::string::npos);
    // A placeholder that found no value must not reach the page either.
    EXPECT_EQ(page.find("VFd:"), std::string::npos);
}

TEST(FundPages, InstalledTemplatesOfTheSummaryListTheItemsAndDistributions)
{
    const Path folder = DataRoot() / "vqconfig" / "basehtm";
    ASSERT_TRUE(CreateFolder(folder));
    // Both templates must be on disk before the page is built, since ReadTemplate is handed over
    // as a function and not as text already read. They hold the same two placeholders in opposite
    // order.
    ASSERT_TRUE(ReplaceFile(folder / "FUNDZY2.HTM", BytesOfAll(std::string_view("<p>VFd:0 VFd:10000</p>"))));
    ASSERT_TRUE(ReplaceFile(folder / "FUNDZY3.HTM", BytesOfAll(std::string_view("<p>VFd:10000 VFd:0</p>"))));
    BaseData_FP older{.date = 20250610}, newer{.date = 20260615};
    newer.plan = "10派0.5元";
    const BaseData_FP dividends[] = {older, newer};
    const InfoLine items[] = {{.date = 20260901, .title = "基金季度报告"}};
    // The figures are empty, so the texts looked for can only come from the items and
    // distributions given here. Dates are written with dots, and a distribution is its date, two
    // blanks and its plan.
    const std::string page = FundSummaryPage({"SH", "500001", "基金"}, {},
                                             {.items = items, .dividends = dividends, .templates = ReadTemplate});
    for (const char* shown : {"基金季度报告", "2026.09.01", "2026.06.15  10派0.5元"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
}

TEST(FundFilter, TheTablesOfEveryFundShowTheChosenFundsOnly)
{
    FundFigures figures;
    // Puts each fund into both the profiles and the table. The table row gets no type, style or
    // company, so a filter on these has to reach them through the profile of the same fund. The
    // name repeats the trading code, which lets one lambda read back either kind of row.
    const auto add = [&](std::string_view system, std::string_view code, std::string_view type,
                         std::string_view style) {
        FundProfileRecord fund;
        fund.systemCode = system;
        fund.tradingCode = code;
        fund.name = code;
        fund.companyCode = "C1";
        fund.type = type;
        fund.style = style;
        figures.funds.push_back(fund);
        FundRowRecord row{.date = 20260930};
        row.code = code;
        row.systemCode = system;
        row.name = code;
        figures.table.push_back(row);
    };
    add("S1", "500001", "契约型封闭式", "股票型");
    add("S2", "160101", "契约型开放式", "股票型");
    add("S3", "160102", "契约型开放式", "债券型");
    // The fields of a filter must all match: the type alone leaves two funds, type and style
    // together only 160102.
    const FundFilter open{.type = "契约型开放式"}, openBonds{.type = "契约型开放式", .style = "债券型"};
    const auto codes = [](const auto& rows) {
        std::vector<std::string> shown;
        for (const auto& row : rows)
            shown.push_back(row.name.str());
        return shown;
    };
    using Codes = std::vector<std::string>;
    EXPECT_EQ(codes(FundProfilesOf(figures, open)), (Codes{"160101", "160102"}));
    EXPECT_EQ(codes(FundsOfDate(figures, 20260930, open)), (Codes{"160101", "160102"}));
    EXPECT_EQ(codes(FundsOfDate(figures, 20260930, openBonds)), Codes{"160102"});
    EXPECT_EQ(codes(FundProfilesOf(figures, {})).size(), 3u);
    EXPECT_TRUE(FundsOfDate(figures, 20260630, {}).empty());
    // Two rows of that date pass the filter, yet the date is listed once.
    EXPECT_EQ(FundTableDates(figures, open), std::vector<int>{20260930});
    // A system class shows its members alone, and one without members none.
    const FundFilter ofClass{.systemClass = "封闭式基金", .members = {"500001", "510050"}};
    EXPECT_FALSE(ofClass.IsEmpty());
    EXPECT_EQ(codes(FundsOfDate(figures, 20260930, ofClass)), Codes{"500001"});
    // A class named without members is still a filter and lets nothing through, unlike the empty
    // filter above, which shows all three funds.
    EXPECT_TRUE(FundProfilesOf(figures, {.systemClass = "空"}).empty());
    EXPECT_TRUE(FundProfilesOf(figures, {.company = "C2"}).empty());
    EXPECT_TRUE(FundTableDates(figures, {.company = "C2"}).empty());
}

TEST(TextIndexPage, TitlesAreEscapedAndTheChosenOneStandsOut)
{
    const std::vector<std::string> titles = {"公司概况", "<script>"};
    const std::string page = TextIndexPage({"SZ", "000001", "平安"}, titles, 1, std::string("text"));
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    // The number after Hot: is the title's position in the list, counted from 0, and the chosen
    // position 1 carries the class.
    EXPECT_NE(page.find("class=\"on\" href=\"app:hlink[Hot:1]\">&lt;script&gt;"), std::string::npos);
    EXPECT_NE(page.find("href=\"app:hlink[Hot:0]\">公司概况"), std::string::npos);
    // No text at all means that it is still being asked for, and the page says so.
    EXPECT_NE(TextIndexPage({"SZ", "000001", "平安"}, titles, 0, std::nullopt).find("正在向服务器请求"),
              std::string::npos);
}

TEST(PracticeFundFiles, FundsAreFoundedAndTheirNetValuesAnnouncedOnWorkingDays)
{
    const practice::Market market(practice::MarketSettings{.seed = 7, .stockCount = 400}, 20261228);
    practice::PracticeFolder folder(DataPath("fund-files"), 20261228, 90000);
    practice::OfferFundFiles(folder, market);
    // A fund that the companies' files do not name has no files of its own.
    const auto read = [&]<class Record>(const std::string& name, std::vector<Record>& into) {
        const auto file = folder.Find("..\\" + name);
        const Path local = DataPath("fund-file.rep");
        if (file && ReplaceFile(local, file->content))
            into = ReadLocalFile<Record>(local);
    };
    std::vector<FundProfileRecord> funds;
    read(std::string(kFundProfileFile), funds);
    ASSERT_FALSE(funds.empty());
    // A fund without files passes the loops below unchecked, so these counts make sure that some
    // reports and holdings were really compared.
    int reports = 0, holdings = 0;
    for (const FundProfileRecord& fund : funds) {
        // Founded on a working day, and a closed fund listed after it.
        EXPECT_TRUE(IsValidDate(fund.founded) && !IsWeekend(fund.founded)) << +fund.founded;
        if (fund.listed != 0) {
            EXPECT_TRUE(IsValidDate(fund.listed) && fund.listed > fund.founded) << +fund.listed;
        }
        std::vector<FundValueRecord> values;
        read(FundValueFile(fund.systemCode.view()), values);
        for (const FundValueRecord& value : values) {
            ++reports;
            EXPECT_TRUE(IsValidDate(value.announced)) << +value.announced;
            EXPECT_FALSE(IsWeekend(value.announced)) << +value.announced;
            EXPECT_GT(+value.announced, +value.date);
            // A quarter's report comes within three weeks, the half year's within two months, the year's within three.
            const int latest = value.date % 10000 == 1231  ? AddMonths(value.date, 3)
                               : value.date % 10000 == 630 ? AddMonths(value.date, 2)
                                                           : AddDays(value.date, 21);
            EXPECT_LE(+value.announced, latest) << +value.date;
        }
        // Each holding tells its share of the net value at its report.
        std::vector<FundPortfolioRecord> portfolio;
        read(FundPortfolioFile(fund.systemCode.view()), portfolio);
        for (const FundPortfolioRecord& held : portfolio) {
            const auto value = std::ranges::find(values, +held.date, &FundValueRecord::date);
            // A holding needs a net value report of its own date. ASSERT leaves the test here,
            // before the next line would read through the end iterator.
            ASSERT_NE(value, values.end()) << +held.date;
            // This share is a fraction of 1, unlike the percentages in the fund rows.
            EXPECT_NEAR(held.netValueShare, held.value / value->netValue, 1e-6) << held.code.view();
            ++holdings;
        }
    }
    EXPECT_GT(reports, 0);
    EXPECT_GT(holdings, 0);
}

}  // namespace
}  // namespace tt::profile
