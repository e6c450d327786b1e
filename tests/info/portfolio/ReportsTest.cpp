#include "info/portfolio/Reports.h"

#include <gtest/gtest.h>

#include <map>

namespace tt::portfolio {
namespace {

constexpr ReportColours kColours = {0x00FFFF, 0xFAE6E6, 0x8CB4D2, 0xFFE4FF, 0x5BADFF};

/// Templates given by the test, each its name's place in the page.
TemplateReader Templates(std::map<std::string, std::string, std::less<>> texts)
{
    return [texts = std::move(texts)](std::string_view name) -> std::optional<std::string> {
        const auto found = texts.find(name);
        return found == texts.end() ? std::nullopt : std::optional(found->second);
    };
}

HoldingRow Security(std::string code, double startQuantity, double quantity, double bought = 0)
{
    HoldingRow row;
    row.code = std::move(code);
    row.startQuantity = startQuantity;
    row.quantity = quantity;
    row.bought = {0, bought};
    row.boughtValue = {0, bought * 10};
    return row;
}

TEST(ReportsTest, PlaceholdersGiveTheirValuesAndOddOnesAreLeftOrBlank)
{
    EXPECT_EQ(ExpandPlaceholders("a VFd:x b VFd:12c", [](int n) { return "<" + std::to_string(n) + ">"; }),
              "a VFd:x b <12>c");
    BookFigures figures;
    const auto page = [&](std::string text, bool open = true) {
        return BuildReport(ReportKind::Funds, figures, kColours, open, Templates({{"ZJBD.htm", std::move(text)}}));
    };
    EXPECT_EQ(page("VFd:999|VFd:90001|VFd:90003|VFd:90009"), "  |FFFF00|D2B48C|");
    EXPECT_EQ(page("VFd:1000|VFd:90001", false), "  |  ") << "a closed book fills every place with blanks";
    EXPECT_EQ(BuildReport(ReportKind::Funds, figures, kColours, true, Templates({})), "") << "no template, no page";
}

TEST(ReportsTest, TheTradingReportListsWhatWasHeldOrTradedOnAlternatingLines)
{
    BookFigures figures;
    figures.rows = {Security("600000", 100, 0), Security("600001", 0, 0), Security("600002", 0, 0, 200),
                    Security("600003", 0, 300)};
    figures.summary.marketValue = 1234.5;
    figures.summary.quantity = 1;
    const std::string page = BuildReport(ReportKind::Trading, figures, kColours, true,
                                         Templates({{"JYYK_1.HTM", "[head VFd:1000]"},
                                                    {"JYYK_2.HTM", "[even VFd:1000]"},
                                                    {"JYYK_3.HTM", "[odd VFd:1000 VFd:1016 VFd:1040]"},
                                                    {"JYYK_4.HTM", "[foot VFd:1009]"}}));
    // 600001 was neither held nor traded; 600002 was bought and sold out within the period.
    EXPECT_EQ(page, "[head ][odd 600000  ****][even 600002][odd 600003  ****][foot 1234.50]");
}

TEST(ReportsTest, FundFiguresShowOnlyAboveZeroWhileAssetsShowTheirEnds)
{
    BookFigures figures;
    figures.funds[Deposits] = {1000, 3000};
    figures.funds[Withdrawals] = {0, 0};
    figures.assets[CashAssets] = {1000, 3000};
    figures.assets[TotalAssets] = {2000, 3000};
    const auto funds = BuildReport(ReportKind::Funds, figures, kColours, true,
                                   Templates({{"ZJBD.htm", "VFd:1050|VFd:1051|VFd:1052|VFd:1053|VFd:1054"}}));
    EXPECT_EQ(funds, "2000.00|1000.00|3000.00||");
    const auto assets =
        BuildReport(ReportKind::Assets, figures, kColours, true,
                    Templates({{"ZCZK.htm", "VFd:1000|VFd:1001|VFd:1002|VFd:1005|VFd:1007|VFd:1006|VFd:1041"}}));
    EXPECT_EQ(assets, "2000.00|1000.00|50.00%|200.00%|0.00||");
}

}  // namespace
}  // namespace tt::portfolio
