/*
 * Checks how page templates become HTML: numbered placeholders are replaced by texts from quotes,
 * reports, companies, funds and info lists, and service text is reduced to plain text or to HTML
 * with accepted pictures. FillPlaceholders reads the numbers and asks a callback for each text;
 * functions such as FigureText, CompanyText and FundValueText give the text for a number, whose
 * range picks the record, row or column. Names and titles from the records are escaped on the way,
 * so the expected texts hold &lt; where the records hold <. Most tests use records in memory, but
 * the template and picture tests write files below the data root.
 */
#include "info/companyprofile/Templates.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/Pages.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

TEST(PageTemplates, PlaceholdersOfThePassAreFilledOnce)
{
    const auto numbered = [](int n) { return Format("<%d>", n); };
    // A pass replaces its own mark only: VFd: in the current one, VFdP: in the previous one. The
    // digits are read as a number, and as many are taken out as that number has when printed: 007
    // reads as 7, so one digit goes and 07 stays. 99999999999 is capped at 2147483647, which has
    // ten digits, and the eleventh stays behind.
    const struct {
        std::string_view text;
        FillPass pass;
        std::string_view filled;
    } cases[] = {
        {"a VFd:12 b VFdP:12", FillPass::Current, "a <12> b VFdP:12"},
        {"a VFd:12 b VFdP:12", FillPass::Previous, "a VFd:12 b <12>"},
        {"VFd:x VFd:3", FillPass::Current, "VFd:x <3>"},
        {"VFd:007", FillPass::Current, "<7>07"},
        {"VFd:10 VFd:09", FillPass::Current, "<10> <9>9"},
        {"VFd:99999999999", FillPass::Current, "<2147483647>9"},
        {"VFd:", FillPass::Current, "VFd:"},
        {"VFd:1VFd:2", FillPass::Current, "<1><2>"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(FillPlaceholders(each.text, each.pass, numbered), each.filled) << each.text;
    // A replacement that holds a placeholder is not filled again.
    EXPECT_EQ(FillPlaceholders("VFd:1", FillPass::Current, [](int) { return std::string("VFd:2"); }), "VFd:2");
}

TEST(PageTemplates, FiguresComeFromTheRecordOfTheirRange)
{
    stock_hq quote;
    BaseData_HZ summary;
    BaseData_BB report{20140930};
    FigureSource source{.quote = &quote, .summary = &summary, .report = &report};
    source.quoteItem = [](int item) { return Format("q%d", item); };
    // The angle brackets show whether a summary text is escaped. 512 holds the listing date that
    // number 10000 counts from, and 517 a figure that reads as zero.
    source.summaryItem = [](int item) {
        return item == 517 ? std::string("0.00") : item == 512 ? std::string("2016-01-04") : Format("<s%d>", item);
    };
    source.reportItem = [](const BaseData_BB& shown, int item) { return Format("r%d:%d", shown.date, item); };
    source.gradeNames = {"", "", "", "", "前一期"};
    source.colors.title = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(FigureText(source, 17), "q17");
    EXPECT_EQ(FigureText(source, 526), "&lt;s526&gt;");  // texts of the service are escaped
    EXPECT_EQ(FigureText(source, 517), "   ");           // a figure of 0 is left blank
    EXPECT_EQ(FigureText(source, 2004), "r20140930:2004");
    // The grade's name comes from gradeNames, not from a callback, whose texts would begin with q,
    // r or an escaped bracket.
    EXPECT_EQ(FigureText(source, 1100), "前一期");
    // RGB keeps red in the lowest byte, so the stored number is 0x563412; the text has to be in
    // the order red, green, blue that HTML reads.
    EXPECT_EQ(FigureText(source, 90000), "123456");
    // The age is the difference of the year numbers, whatever the month: on 20260615 it is
    // 20260615 / 10000 - 2016 = 10.
    EXPECT_EQ(FigureText(source, 10000), Format("%2d年", Clock::Today() / 10000 - 2016));  // listed, not ended
    source.report = nullptr;
    // The report's callback takes its record by reference, so a null report has to give blanks
    // before the callback is reached.
    EXPECT_EQ(FigureText(source, 2004), "      ");
    // A quote that is not live says so at each of its figures; the summary's are not the quote's.
    source.staleMark = "(行情未更新)";
    EXPECT_EQ(FigureText(source, 17), "q17(行情未更新)");
    EXPECT_EQ(FigureText(source, 526), "&lt;s526&gt;");
}

TEST(PageTemplates, ThePreviousPassTakesTheAnnualReportOfTheYearBefore)
{
    const std::vector<BaseData_BB> reports = {{20131231}, {20140630}, {20140930}};
    // For 20140930 the report sought is 20131231, and the nearer 20140630 is passed over. For
    // 20131231 it would be 20121231, which the list lacks, so the answer is null.
    const BaseData_BB* previous = PreviousAnnualReport(reports, reports[2]);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->date, 20131231);
    EXPECT_EQ(PreviousAnnualReport(reports, reports[0]), nullptr);
}

TEST(PageTemplates, TheCompanyLinksOnlyToWebAddresses)
{
    BaseData_Company company;
    company.name = "甲<公司>";
    company.webAddress = "javascript:alert(1)";
    const FigureSource none;
    // The name is always shown, escaped, but becomes a link only if the address is a web address;
    // any other address is left out of the page.
    const std::string name = CompanyText({"SZ", "000001", "甲"}, company, none, 2);
    EXPECT_EQ(name.find("javascript"), std::string::npos) << name;
    EXPECT_NE(name.find("甲&lt;公司&gt;"), std::string::npos) << name;
    company.webAddress = "http://www.example.com";
    EXPECT_NE(CompanyText({}, company, none, 6).find("href=\"http://www.example.com\""), std::string::npos);
    FigureSource colored;
    colored.colors.grid = RGB(0xAB, 0xCD, 0xEF);
    EXPECT_EQ(CompanyText({}, company, colored, 90003), "ABCDEF");  // the settings' colours in every template
    company.securities[0] = {{'S', 'Z'}, "000001", "甲股"};
    // The market, given as two separate characters, is joined with the code to make the link's
    // target.
    EXPECT_EQ(CompanyText({}, company, none, 17), "<a href=\"app:hcode[SZ:000001]\">甲股</a>");
}

TEST(PageTemplates, TheHeadNamesTheClassesThatHoldTheSecurity)
{
    FigureSource source;
    // Numbers 30 to 32 are read from these classes and not from the company, so the loop below
    // expects the same texts with and without a company record.
    source.classes = {
        .industryCode = "C5", .industry = "电子<元件>", .regions = {"广东"}, .blocks = {"深证成指", "创新"}};
    // With or without a company record.
    for (const std::optional<BaseData_Company>& company :
         {std::optional<BaseData_Company>(), std::optional(BaseData_Company{})}) {
        EXPECT_EQ(CompanyText({}, company, source, 30), "(C5)电子&lt;元件&gt;");
        EXPECT_EQ(CompanyText({}, company, source, 31), "广东");
        // Each block is followed by its own &nbsp;, the last one too.
        EXPECT_EQ(CompanyText({}, company, source, 32), "深证成指&nbsp;创新&nbsp;");
    }
    // A security in no class leaves them blank.
    for (const int n : {30, 31, 32})
        EXPECT_EQ(CompanyText({}, std::nullopt, FigureSource{}, n), "") << n;
}

TEST(PageTemplates, DividendsAreListedNewestFirst)
{
    BaseData_FP newer{.date = 20260615}, older{.date = 20250610};
    newer.plan = "10派2元";
    const std::vector<BaseData_FP> dividends = {newer, older};
    // Small numbers name the plan of a row, and 10000 plus the row its date: 10001 is the date of
    // row 1, the older dividend. Row 2 lies past the two records and gives blanks.
    EXPECT_EQ(DividendText(dividends, 0), " 10派2元");
    EXPECT_EQ(DividendText(dividends, 10001), "2025.06.10");
    EXPECT_EQ(DividendText(dividends, 2), "      ");
}

TEST(FundTemplates, TheHeadNamesTheFundAndLinksItsFullNameToItsCompany)
{
    FundProfileRecord fund{.founded = 20050318};
    fund.fullName = "枫融稳健<成长>基金";
    fund.tradingCode = "500001";
    fund.type = "契约型开放式";
    fund.style = "股票型";
    fund.custodian = "枫融银行";
    FundCompanyRecord company;
    company.name = "枫融基金";
    company.website = "http://fund.example.cn";
    const PageColors colors;
    // Number 1 needs both records: the text is the fund's full name and the address its company's
    // website. A missing text and an unknown number such as 99 both give six blanks, while 10001,
    // for which nothing is set here, keeps its two dots.
    const struct {
        int n;
        const char* text;
    } cases[] = {
        {1, "<a href=\"http://fund.example.cn\">枫融稳健&lt;成长&gt;基金</a>"},
        {2, "2005-03-18"},
        {3, "500001"},
        {5, "契约型开放式"},
        {6, "股票型"},
        {7, "      "},  // no feature given
        {8, "枫融基金"},
        {9, "枫融银行"},
        {10001, ".."},
        {90002, "000000"},
        {99, "      "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FundText(&fund, &company, colors, c.n), c.text) << c.n;
    // Without its company the full name has no place, and without the fund nothing has.
    EXPECT_EQ(FundText(&fund, nullptr, colors, 1), "      ");
    EXPECT_EQ(FundText(&fund, nullptr, colors, 8), "      ");
    EXPECT_EQ(FundText(nullptr, &company, colors, 3), "      ");
}

TEST(FundTemplates, ValueRecordsAreFilledByRowAndColumn)
{
    // The record holds plain amounts and the texts count in 亿, which is 1e8: 2e9 shares show as
    // 20.0000亿.
    const FundValueRecord newer{.date = 20260930,
                                .netValue = 2.5e9,
                                .shares = 2e9,
                                .stockValue = 1.5e9,
                                .stockBought = 4e8,
                                .stockSold = 3e8,
                                .subscribed = 5e8,
                                .redeemed = 2e8};
    const FundValueRecord empty{.date = 20260630};
    const std::vector<FundValueRecord> values = {newer, empty};
    const PageColors colors;
    // The number is row * 100 + column, so 102 is column 2 of the second record. Column 2 is
    // netValue / shares, 2.5e9 / 2e9 = 1.25; column 4 is stockValue / netValue, 1.5e9 / 2.5e9 =
    // 60%; column 5 is subscribed less redeemed, 5e8 - 2e8 = 3e8, and has six decimals where the
    // other amounts have four.
    const struct {
        int n;
        const char* text;
    } cases[] = {
        {1, "2026-09-30"},
        {2, "1.2500元"},
        {3, "20.0000亿"},
        {4, "60.0000%"},
        {5, "3.000000亿"},
        {6, "15.0000亿"},
        {7, "5.0000亿"},
        {8, "2.0000亿"},
        {9, "4.0000亿"},
        {10, "3.0000亿"},
        {11, "25.0000亿"},
        {12, "      "},
        {101, "2026-06-30"},
        // A report without figures leaves them blank rather than dividing by nothing.
        {102, "      "},
        {104, "      "},
        {111, "      "},
        // Rows past the records.
        {201, "      "},
        {90000, "00008B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FundValueText(values, colors, c.n), c.text) << c.n;
    EXPECT_EQ(FundValueText({}, colors, 1), "      ");
}

TEST(PageTemplates, AnInstalledTemplateTakesThePlaceOfTheBuiltInOne)
{
    // This has to run before the file below is written, in a data root where no GBQK.HTM is
    // installed. The next check makes sure that the two equal texts are not just both empty.
    EXPECT_EQ(ReadTemplate("GBQK.HTM"), BuiltInTemplate("GBQK.HTM"));
    EXPECT_FALSE(BuiltInTemplate("GBQK.HTM").empty());
    const Path folder = DataRoot() / "vqconfig" / "basehtm";
    ASSERT_TRUE(CreateFolder(folder));
    const std::string own = "<p>VFd:2038</p>";
    ASSERT_TRUE(ReplaceFile(folder / "GBQK.HTM", BytesOfAll(own)));
    EXPECT_EQ(ReadTemplate("GBQK.HTM"), own);
    // A name is a name in that folder, never a way out of it.
    ASSERT_TRUE(ReplaceFile(DataRoot() / "vqconfig" / "GBQK.HTM", BytesOfAll(own)));
    // GBQK.HTM now lies one folder above basehtm, so the empty answer means that the name was
    // refused, not that no file was there. The built-in text does not step in for such a name
    // either.
    EXPECT_TRUE(ReadTemplate("..\\GBQK.HTM").empty());
}

TEST(TextOfHtml, KeepsTheTextAndItsBreaksButNoMarkup)
{
    // Each <P>, </P> and <BR> gives one line break, whatever its case, and the picture gives
    // nothing: five such tags, five breaks.
    EXPECT_EQ(TextOfHtml("<P>第一段<BR>第二行</P><P><IMG src=\"x.png\"></P>"), "\r\n第一段\r\n第二行\r\n\r\n\r\n");
    // Entities are decoded only after the tags are gone, so &lt;b&gt; survives as the text <b>.
    // The result is plain text and needs escaping before it goes into a page again.
    EXPECT_EQ(TextOfHtml("a&lt;b&gt; &amp; &nbsp;<script>alert(1)</script>"), "a<b> &  alert(1)");
    // A tag that never closes takes the rest; a name that only begins like a break is none.
    EXPECT_EQ(TextOfHtml("x<pre>y<b"), "xy");
    EXPECT_EQ(TextOfHtml("x<pre>y"), "xy");
}

TEST(InfoListPage, TenLinesAPageWithTheLinksThatTurnThem)
{
    const ShownSecurity security{"SZ", "000001", "岳坤水务"};
    const auto lines = [](int count) {
        std::vector<InfoLine> made;
        for (int n = 0; n < count; ++n)
            made.push_back({20261201 + n, Format("公告<%d>", n), "公司公告", "SZ"});
        return made;
    };
    const std::vector<InfoLine> eleven = lines(11), ten = lines(10);
    const std::string first = InfoListPage(security, eleven, 0, 3, "正文");
    EXPECT_NE(first.find("共11条记录"), std::string::npos);
    EXPECT_NE(first.find(std::string(kLastPageLink) + "1]\">尾页"), std::string::npos);
    // The link to the next page names its first line, 0 + 10, whereas the link to the last page
    // above ends in 1. On the first page 上页 stands between its bars without a link.
    EXPECT_NE(first.find(std::string(kPageDownLink) + "10]\">下页"), std::string::npos);
    EXPECT_NE(first.find("|上页|"), std::string::npos);
    EXPECT_NE(first.find("公告&lt;9&gt;"), std::string::npos);
    EXPECT_EQ(first.find("公告&lt;10&gt;"), std::string::npos);
    // Lines are numbered from 1, so the line at index 3 is shown as 4.
    EXPECT_NE(first.find("4) 20261204 公告&lt;3&gt;"), std::string::npos);
    // The last page has the eleventh line alone; a list of ten has but one page.
    const std::string last = InfoListPage(security, eleven, 10, 10, "");
    EXPECT_NE(last.find("公告&lt;10&gt;"), std::string::npos);
    EXPECT_NE(last.find(std::string(kPageUpLink) + "0]\">上页"), std::string::npos);
    EXPECT_NE(last.find("|下页|"), std::string::npos);
    const std::string one = InfoListPage(security, ten, 0, 0, "");
    EXPECT_NE(one.find("|尾页</p>"), std::string::npos);
    // A start past the end is brought back to the last page: 99 in a list of ten still shows the
    // line at index 9.
    EXPECT_NE(InfoListPage(security, ten, 99, 0, "").find("公告&lt;9&gt;"), std::string::npos);
}

TEST(InfoItemText, TheItemsAreLinksWithTheirDatesCategoriesAndColumns)
{
    // The third's texts are longer than an item holds: a title of 63 bytes, a category and a column of 18.
    const std::string longTitle = "2026年第三季度报告全文及正文摘要与董事会关于本次利润分配预案的说明公告";
    const InfoLine items[] = {{20261201, "年报<摘要>", "公司研究", "SZ"},
                              {20261231, "预告", "公司研究", "SZ"},
                              {20261101, longTitle, "上市公司定期报告栏目", "深圳证券交易所临时公告"}};
    // A fixed day between the dates of the first two items, so that the second is still to come
    // whatever the clock says.
    constexpr int kToday = 20261215;
    struct Case {
        int n;
        std::string_view text;
    };
    // The hundreds pick the field and the rest the item: 2 is the third item's link, 102 its
    // column, 202 its category, and 10000 and up are dates. Cuts fall between characters, at two
    // bytes for each Chinese one: the title keeps 4 + 29 * 2 = 62 bytes, as one more would make
    // 64. An item dated after today keeps its link, loses its column and has a star at its date.
    const Case kCases[] = {
        {0, "<A href=\"app:hlink[Hot:0]\">年报&lt;摘要&gt;</A>  <br>"},
        {1, "<A href=\"app:hlink[Hot:1]\">预告</A>  <br>"},
        {2, "<A href=\"app:hlink[Hot:2]\">2026年第三季度报告全文及正文摘要与董事会关于本次利润分配预案的</A>  <br>"},
        {102, "深圳证券交易所临时"},
        {202, "上市公司定期报告栏"},
        {3, "      "},
        {100, "SZ"},
        {101, "    "},  // not yet: no category
        {200, "公司研究"},
        {10000, "2026.12.01"},
        {10001, "2026.12.31 *"},
        {10003, "      "},
    };
    for (const Case& each : kCases)
        EXPECT_EQ(InfoItemText(items, each.n, kToday), each.text) << each.n;
    // With no items at all, only the first place says so; the others stay blank.
    EXPECT_EQ(InfoItemText({}, 0, kToday), "没有相关记录...");
    EXPECT_EQ(InfoItemText({}, 1, kToday), "      ");
}

TEST(ServiceTextHtml, KeepsTheTextAndThePicturesHereAndDropsTheRestOfTheMarkup)
{
    // Only the pictures that the callback accepts are shown, by the address that it gives.
    const auto picture = [](std::string_view source) -> std::optional<std::string> {
        // P1 is the one picture accepted, so P2 in the cases stands for a local picture that is
        // refused.
        if (source == "/data/TmpGrap/P1")
            return std::string("file:///data/TmpGrap/P1");
        return std::nullopt;
    };
    struct Case {
        std::string_view html, shows, hides;
    };
    // An accepted picture is written anew from the callback's address alone, on a line of its own,
    // so width and the like are lost. The source is read from the src attribute, not from a src=
    // inside another attribute's value. IMGX is not a picture, and a tag that never closes takes
    // the rest of the text with it.
    const Case kCases[] = {
        {"<P>营业收入<BR>增长</P><P><IMG src=\"/data/TmpGrap/P1\"></P>", "<img src=\"file:///data/TmpGrap/P1\">",
         "<P>"},
        {"前<img SRC='/data/TmpGrap/P1' width=3>后", "前<br><img src=\"file:///data/TmpGrap/P1\"><br>后", "width"},
        {"<IMG src=\"http://elsewhere/x.gif\">文字", "文字", "elsewhere"},
        {"<IMG src=\"javascript:alert(1)\">", "", "javascript"},
        {"<IMG onerror=\"src=1\" src=\"/data/TmpGrap/P2\">", "", "onerror"},
        {"<script>alert(1)</script>a<b>b", "alert(1)ab", "<"},
        {"<IMGX src=\"/data/TmpGrap/P1\">x", "x", "img"},
        {"未闭合<IMG src=\"/data/TmpGrap/P1\"", "未闭合", "img"},
    };
    for (const Case& each : kCases) {
        const std::string html = ServiceTextHtml(each.html, picture);
        EXPECT_NE(html.find(each.shows), std::string::npos) << each.html << " gives " << html;
        EXPECT_EQ(html.find(each.hides), std::string::npos) << each.html << " gives " << html;
    }
}

TEST(ServiceTextHtml, APictureIsAFileBelowTheDataRootThatIsThere)
{
    const auto folder = ResolvePath("tmp\\pictures");
    ASSERT_TRUE(folder);
    ASSERT_TRUE(ReplaceFile(*folder / "P1", ToBytes(BytesOfAll(std::string_view("GIF89a")))));
    const std::string here = PathText(*folder / "P1");
    EXPECT_EQ(LocalPictureAddress(here), "file://" + here);
    EXPECT_EQ(LocalPictureAddress("file://" + here), "file://" + here);
    // These are refused in turn: a file that is not there, one outside the data root, a relative
    // path even though it names the P1 written above, a path that climbs by .., and an address on
    // the web.
    for (const std::string& elsewhere :
         {PathText(*folder / "P2"), std::string("/etc/passwd"), std::string("tmp\\pictures\\P1"),
          PathText(*folder / ".." / ".." / "P1"), std::string("http://x/P1")})
        EXPECT_FALSE(LocalPictureAddress(elsewhere)) << elsewhere;
}

}  // namespace
}  // namespace tt::profile
