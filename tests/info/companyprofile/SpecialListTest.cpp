// The figures of the section lists: the funds' ratios to the circulating value, the totals' separators and a fund's
// portfolio; and a fund's summary of thousands of holdings, shown without a long step of the window thread.

#include "info/companyprofile/SpecialList.h"
#include "base/Format.h"
#include "info/companyprofile/PagePane.h"
#include "support/main/Pace.h"
#include "support/ui/UiTest.h"

#include <chrono>
#include <ctime>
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

    // A B share's holdings are of the circulating shares of its own class.
    figures.reports[0].items[ReportItem::CirculatingBShares] = 2'500;
    figures.typeWord = SecurityType::BShare;
    EXPECT_EQ(HoldingFundsAt(figures, bars, 20251231)[0].record.circulatingRatio, 8'000);  // of 275 million: 0.8%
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

FundPortfolioRecord Holding(int date, std::string_view code, double shares, double value, int part = 1)
{
    FundPortfolioRecord holding{.date = date, .shares = shares, .value = value};
    holding.part = Format("%02d", part);
    holding.market = code.starts_with('6') ? "SH" : "SZ";
    holding.code = code;
    holding.name = Format("股票%s", code);
    return holding;
}

TEST(Portfolio, EachHoldingIsComparedWithTheSameOneAtTheReportBefore)
{
    const std::vector<FundPortfolioRecord> portfolio = {
        Holding(20260630, "600000", 1000, 10'000), Holding(20260630, "000001", 500, 8'000),
        Holding(20260930, "000001", 400, 9'000),   Holding(20260930, "600000", 1000, 9'500),
        Holding(20260930, "000002", 300, 12'000),  Holding(20260930, "C", 0, 30'500, 2),
        Holding(20261231, "600000", 2000, 20'000),
    };
    EXPECT_EQ(PortfolioDates(portfolio, 1), (std::vector<int>{20261231, 20260930, 20260630}));
    EXPECT_EQ(PortfolioDates(portfolio, 2), (std::vector<int>{20260930}));
    const std::vector<PortfolioLine> lines = PortfolioAt(portfolio, 1, 20260930);
    ASSERT_EQ(lines.size(), 3u);
    struct Shown {
        std::string_view code, note;
        double shareChange, valueChange;
    };
    // The largest first; a new holding has grown from nothing.
    const Shown shown[] = {
        {"000002", "量增", 0, 0}, {"600000", "市值减", 0, -500}, {"000001", "量减市值增", -100, 1'000}};
    for (std::size_t n = 0; n < std::size(shown); ++n) {
        EXPECT_EQ(lines[n].record.code.view(), shown[n].code) << n;
        EXPECT_EQ(lines[n].note, shown[n].note) << n;
        EXPECT_EQ(lines[n].shareChange, shown[n].shareChange) << n;
        EXPECT_EQ(lines[n].valueChange, shown[n].valueChange) << n;
    }
    // The eleventh category lists by code.
    const std::vector<FundPortfolioRecord> bonds = {Holding(20260930, "010303", 1, 5, 11),
                                                    Holding(20260930, "010107", 1, 9, 11)};
    EXPECT_EQ(PortfolioAt(bonds, 11, 20260930).front().record.code.view(), "010107");
}

using FundSummary = test::UiTest;

TEST_F(FundSummary, ThousandsOfHoldingsAreListedUnderThePageWithoutALongStep)
{
    // As the largest practice fund holds at its newest report: over three thousand shares.
    constexpr int kHoldings = 3040, kNewest = 20260930;
    FundFigures figures;
    FundProfileRecord fund;
    fund.systemCode = "F0001";
    fund.name = "基金金泰";
    fund.tradingCode = "500001";
    fund.custodian = "张三";
    figures.profile = fund;
    figures.values = {FundValueRecord{.date = kNewest, .netValue = 3e9, .shares = 2e9}};
    double value = 0;
    for (int n = 0; n < kHoldings; ++n) {
        figures.portfolio.push_back(Holding(kNewest, Format("%06d", 600000 + n), 1e5 * (n + 1), 1.05e6 * (n + 1)));
        figures.portfolio.back().netValueShare = 1e-4f;
        value += 1.05e6 * (n + 1);
        // The report before held every other share.
        if (n % 2 == 0)
            figures.portfolio.push_back(Holding(20260630, Format("%06d", 600000 + n), 100.0 * n, 1000.0 * n));
    }
    PagePane pane;
    ASSERT_TRUE(pane.Create("资料", &Host(), 1));
    pane.MoveWindow({0, 0, 1000, 700});
    pane.ShowWindow(true);
    CVQSeleList_SpecBB& list = pane.SpecList();
    list.fundFigures = &figures;
    // The view has shown a page before, as it has when the user comes to the summary: the faces are loaded.
    pane.ShowPage(FundProfilePage({"SH", "500001", "基金金泰"}, figures));
    Pump();
    // The time that the window thread works on a step: on a busy machine the clock on the wall also counts the time
    // that the thread waits for a processor, which is not the step's.
    const auto timed = [](const std::function<void()>& step) {
        const auto worked = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
        };
        const auto start = worked();
        step();
        return std::chrono::duration_cast<std::chrono::milliseconds>(worked() - start).count();
    };
    // The steps that the window thread takes: making the page and the list, then laying out and painting them.
    const auto making = timed([&] {
        pane.ShowPageOverList(FundSummaryPage({"SH", "500001", "基金金泰"}, figures));
        EXPECT_EQ(list.FillPortfolio(kNewest, 1), kHoldings);
    });
    const auto painting = timed([&] { Pump(); });
    EXPECT_LT(making, test::Paced(50));
    EXPECT_LT(painting, test::Paced(50));
    // A key is answered at once, however long the list.
    const auto toTheEnd = timed([&] {
        list.SetFocus();
        Press(VK_END);
    });
    EXPECT_LT(toTheEnd, test::Paced(50));
    EXPECT_EQ(list.GetCursorLine(), kHoldings - 1);
    // The page takes the height that it needs, on a small screen too, and the list the rest.
    for (const CRect size : {CRect{0, 0, 1000, 700}, CRect{0, 0, 900, 420}}) {
        pane.MoveWindow(size);
        Pump();
        EXPECT_GE(pane.View().GetClientRect().Height(), pane.View().GetContentHeight()) << size.Height();
        EXPECT_GE(list.GetClientRect().Height(), size.Height() / 3) << size.Height();
    }
    // The page tells the fund, the list every holding, the largest first, and their sum.
    EXPECT_NE(pane.View().GetShownText().find("张三"), std::string::npos);
    EXPECT_EQ(list.GetItemData<PortfolioLine>(0)->record.code.view(), Format("%06d", 600000 + kHoldings - 1));
    EXPECT_TRUE(list.HasTotalsStrip());
    EXPECT_DOUBLE_EQ(list.Totals().value, value);
    // The sum of the values, longer than any value above it, shows whole: its column widens to it.
    const std::span<VQLISTCTRL_HEAD> heads = list.GetHeads();
    const auto valueHead = std::ranges::find(heads, "市值", &VQLISTCTRL_HEAD::title) - heads.begin();
    list.CalcRect();
    EXPECT_GT(list.GetItemRect(-1, list.GetListColumnOfHead(static_cast<int>(valueHead))).Width(),
              list.m_listFont.text.Font().TextWidth(WithSeparators(Format("%.2f", value))));
    EXPECT_NEAR(list.Totals().ratio, kHoldings * 1e-4, 1e-6);
}

}  // namespace
}  // namespace tt::profile
