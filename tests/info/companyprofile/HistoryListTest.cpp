// The list under the holders' and the funds' pages that follows a holder or a fund through the report dates.

#include "info/companyprofile/HistoryList.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

// Kind 0 puts the record in the list of all shares; the test below passes 1 for the list of the
// circulating shares.
BaseData_10Holder Holder(int date, int rank, std::string_view name, double shares, std::uint8_t kind = 0)
{
    BaseData_10Holder holder;
    holder.date = date;
    holder.rank = static_cast<std::uint8_t>(rank);
    holder.kind = kind;
    holder.name = name;
    holder.shares = shares;
    holder.shareKind = "流通A股";
    return holder;
}

FundHoldingRecord Fund(std::string_view code, int date, std::string_view name = "稳健成长")
{
    FundHoldingRecord record;
    record.fundCode = code;
    record.date = date;
    record.fundName = name;
    record.report = "ZB";
    return record;
}

const ShownSecurity kShown{"SZ", "000001", "深发展"};

// The caption is trimmed and then looked for inside each name, so the longer name of 20250630 is
// found too. The ratios are 250000 / 1000000 = 25% and 200000 / 400000 = 50%, each against the
// total of its own date.
TEST(HolderHistory, TakesTheHoldingsWhoseNameHoldsTheCaptionWithTheirShareOfTheFilesTotal)
{
    // The reports' capital does not count: each date's list ends with the company's shares then, of rank 0.
    BaseData_BB report;
    report.date = 20250630;
    report.items[ReportItem::TotalShares] = 100;
    // The total of 20250630 carries the searched name on purpose: only its rank of 0 keeps it out
    // of the history.
    const CompanyFigures figures{
        .reports = {report},
        .holders = {Holder(20251231, 1, "中央汇金", 250000), Holder(20251231, 2, "乙基金", 10),
                    Holder(20251231, 0, "股本合计", 1000000), Holder(20250630, 1, "中央汇金资产管理", 200000),
                    Holder(20250630, 0, "中央汇金", 400000), Holder(20250630, 3, "中央汇金", 5000, 1)}};
    const std::vector<Shareholding> history = HolderHistory(kShown, figures, "  中央汇金 ", HolderList::AllShares);
    // The totals line (rank 0) and the list of the circulating shares are not the holder's history.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].date, 20251231);
    EXPECT_FLOAT_EQ(history[0].ratio, 25.0f);
    EXPECT_EQ(history[1].holder, "中央汇金资产管理");
    EXPECT_FLOAT_EQ(history[1].ratio, 50.0f);
    EXPECT_EQ(history[1].remark, "流通A股");
    EXPECT_EQ(history[1].code, "000001");
    // Just the record of 5000 shares belongs to this list.
    EXPECT_EQ(HolderHistory(kShown, figures, "中央汇金", HolderList::CirculatingShares).size(), 1u);
}

TEST(HolderHistory, IsEmptyForAllHoldersAndStopsAtItsMost)
{
    // The dates are merely counted up and need not exist in the calendar. All 250 records match,
    // so the limit alone decides the size.
    CompanyFigures figures;
    for (int n = 0; n < 250; ++n)
        figures.holders.push_back(Holder(20000101 + n, 1, "社保基金", 1000));
    EXPECT_EQ(HolderHistory(kShown, figures, "社保基金").size(), kMostHistoryHoldings);
    // The caption for all holders names no single one to follow, and an empty caption would
    // otherwise be contained in every name.
    EXPECT_TRUE(HolderHistory(kShown, figures, kAllHolders).empty());
    EXPECT_TRUE(HolderHistory(kShown, figures, "").empty());
}

TEST(FundHistory, TakesTheFundsReportsInTheirOrderAndTitlesThemWithTheTradingCodeWhenKnown)
{
    // Funds are told apart by their code. The reports keep the order of the input, here the newest
    // first.
    const FundHoldingRecord records[] = {Fund("JJ0001", 20251231), Fund("JJ0002", 20251231, "其它"),
                                         Fund("JJ0001", 20250930)};
    const std::vector<FundHistoryLine> history = FundHistory(kShown, records, "JJ0001 ");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].report.date, 20250930);
    // This is the code of the security shown, not that of the fund.
    EXPECT_EQ(history[0].code, "000001");

    EXPECT_EQ(FundHistoryTitle(records[0], {}), "基金历史持仓 稳健成长(JJ0001)");
    // A profile is matched to the record by its system code; its trading code is then set before
    // the name.
    FundProfileRecord profile;
    profile.systemCode = "JJ0001";
    profile.tradingCode = "500001";
    const FundProfileRecord profiles[] = {profile};
    EXPECT_EQ(FundHistoryTitle(records[0], profiles), "基金历史持仓 500001 稳健成长(JJ0001)");
}

}  // namespace
}  // namespace tt::profile
