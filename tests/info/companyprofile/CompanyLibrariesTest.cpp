// The company libraries of the history download, read as the pages and the shareholder search read them.

#include "info/companyprofile/CompanyLibraries.h"

#include "base/Files.h"
#include "base/Paths.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

TEST(CompanyLibraries, HoldersAreReadLineByLineAndOtherLinesPassedOver)
{
    // Of the eight lines, three stay. The name is whatever stands between the rank and the share
    // count, so blanks inside it survive, and the kind may be missing. The title, rank 0, a short
    // date, a missing count and a negative count each cost only their own line.
    const std::vector<BaseData_10Holder> holders =
        ParseHolderLibrary("岳坤水务(000001) 公司股东\r\n"
                           "20260930 1 岳坤集团有限公司 1200000000股 流通A股\r\n"
                           "20260930 2 Vanguard Total Fund 35000股 流通A股\r\n"  // a name with blanks
                           "20260930 3 社保基金一一零组合 5000股\r\n"            // no kind
                           "20260930 0 合计 9999股 流通A股\r\n"                  // no rank
                           "2026 4 坏日期 100股 流通A股\r\n"
                           "20260930 5 没有股数 流通A股\r\n"
                           "20260930 6 负数 -100股 流通A股\r\n");
    ASSERT_EQ(holders.size(), 3u);
    EXPECT_EQ(holders[0].date, 20260930);
    EXPECT_EQ(holders[0].rank, 1);
    EXPECT_EQ(holders[0].name.view(), "岳坤集团有限公司");
    EXPECT_EQ(holders[0].shares, 1200000000);
    EXPECT_EQ(holders[0].shareKind.view(), "流通A股");
    EXPECT_EQ(holders[1].name.view(), "Vanguard Total Fund");
    EXPECT_EQ(holders[2].name.view(), "社保基金一一零组合");
    EXPECT_EQ(holders[2].shares, 5000);
    EXPECT_TRUE(holders[2].shareKind.empty());
    // The first line is skipped as the title whatever it holds: this one is well formed, yet
    // nothing comes back.
    EXPECT_TRUE(ParseHolderLibrary("20260930 1 标题行也不算 100股 流通A股").empty());
}

TEST(CompanyLibraries, ReportsGiveTheirTotalCapitalOldestFirst)
{
    // March tells no total capital and so gives no record; the other two come back in the reverse
    // of the file's order.
    const std::vector<BaseData_BB> reports =
        ParseReportLibrary("岳坤水务(000001) 公司报表(元)\r\n"
                           "20260930 总股本3354480000 营业收入11167365000.00 净利润1686065200.00\r\n"
                           "20260630 总股本3354480000 营业收入7000000000.00\r\n"
                           "20260331 营业收入100\r\n");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].date, 20260630);
    EXPECT_EQ(reports[1].date, 20260930);
    // The capital is held in units of ten thousand shares: 3354480000 / 10000 = 335448.
    EXPECT_DOUBLE_EQ(reports[1].items[ReportItem::TotalShares], 335448);
}

TEST(CompanyLibraries, ChangesGiveTheDistributionsPlansAndTheCapitalAfterThem)
{
    const std::vector<BaseData_FP> events =
        ParseChangeLibrary("岳坤水务(000001) 公司变更\r\n"
                           "20260629 每10股派3.20元 送0.00股 变更后总股本3354480000股\r\n"
                           "20250708 每10股派0.00元 送3.00股 变更后总股本2580369231股\r\n"
                           "20240710 每10股派1.25元 送2.00股 变更后总股本99999999999999999999股\r\n"
                           "20230101 别的话\r\n");
    ASSERT_EQ(events.size(), 3u);
    struct Expected {
        int date;
        std::int32_t total;
        std::string_view plan;
    };
    // Parts of a plan that are zero drop out and so do trailing zeros: 3.20 with 0.00 gives
    // 10派3.2. The capital is cut to whole ten thousands, not rounded, so 2580369231 gives 258036.
    // The twenty-digit one becomes 0, but its event stays with its date and plan.
    constexpr Expected kOldestFirst[] = {
        {20240710, 0, "10派1.25送2"}, {20250708, 258036, "10送3"}, {20260629, 335448, "10派3.2"}};
    for (std::size_t n = 0; n < events.size(); ++n) {
        EXPECT_EQ(events[n].date, kOldestFirst[n].date);
        EXPECT_EQ(events[n].totalShares, kOldestFirst[n].total) << n;  // a capital beyond the field is left out
        EXPECT_EQ(events[n].plan.view(), kOldestFirst[n].plan);
    }
}

TEST(CompanyLibraries, OnlyAPlainCompanyCodeNamesALibraryBelowTheDataRoot)
{
    const auto file = ResolvePath(CompanyLibraryFile(CompanyLibrary::Holders, "C000001"));
    ASSERT_TRUE(file);
    ASSERT_TRUE(
        ReplaceFile(*file, ToBytes(BytesOfAll(std::string_view("标题\r\n20260930 1 某公司 100股 流通A股\r\n")))));
    EXPECT_EQ(ParseHolderLibrary(ReadCompanyLibrary(CompanyLibrary::Holders, "C000001")).size(), 1u);
    // An empty code, a parent step and either kind of slash give the same empty text as a library
    // that does not exist, so the result alone does not tell the two cases apart.
    for (const std::string_view code : {"", "..", "..\\C000001", "a/b"})
        EXPECT_EQ(ReadCompanyLibrary(CompanyLibrary::Holders, code), "") << code;
    EXPECT_EQ(ReadCompanyLibrary(CompanyLibrary::Reports, "C000001"), "");
}

}  // namespace
}  // namespace tt::profile
