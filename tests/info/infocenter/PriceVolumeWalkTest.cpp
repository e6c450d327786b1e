// The price-volume window beside a K-line chart of the practice market: its chips follow the chart, and its fund tab
// shows what the analysis service served for the cursor's day.

#include "chartkernel/api/BaseChart.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/pricevolume/PriceVolumePanel.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::info {
namespace {

class PriceVolumeWalk : public test::UiTest {
protected:
    static chartkernel::CVQWndPLXBaseChart* KLineChart(CWnd& parent)
    {
        for (CWnd* child : parent.GetChildren()) {
            auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(child);
            if (chart && chart->m_bKLineMode && chart->IsWindowVisible() && !chart->m_strImportName.empty())
                return chart;
            if (auto* found = KLineChart(*child))
                return found;
        }
        return nullptr;
    }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore", "PracticeAnalysis"},
         .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(PriceVolumeWalk, TheChipsOfTheVisibleBarsAndTheMoneyOfTheCursorsDayShow)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    charts::ChangeChartTo("000001", "SZ", 0);
    chartkernel::CVQWndPLXBaseChart* chart = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (chart = KLineChart(terminal.Frame())) && chart->m_KChartCtrl.count > 20; }));
    CVQView* view = chart->GetParentView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ShowAssistVQWnds(6, Showing::Show));
    auto* panel = dynamic_cast<CVQWndKChartPV*>(view->GetVQWnd(kPriceVolumeWndId));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->HasFundTab());
    ASSERT_TRUE(WaitUntil([&] {
        chart->Reflash();
        panel->RedrawWindow();
        return !panel->Distribution().Empty();
    }));
    const CostDistribution& chips = panel->Distribution();
    EXPECT_GT(chips.averageCost, 0);
    EXPECT_TRUE(chips.profitShare);
    EXPECT_GT(chips.shown, 0);
    if (const char* folder = std::getenv("TT_SHOTS"))
        SavePng(*panel, std::filesystem::path(folder) / "price-volume-cost.png");

    // The chart's statistics region, its ends in either order, has its own chips.
    panel->SetVQData("区域统计起止数据项", chart->m_KChartCtrl.count - 2, chart->m_KChartCtrl.count - 12);
    ASSERT_TRUE(WaitUntil([&] {
        panel->RedrawWindow();
        return panel->Distribution().regionChips > 0;
    }));

    panel->SelectTab(CVQWndKChartPV::FundTab);
    ASSERT_TRUE(WaitUntil([&] { return panel->FundPanel().Shares().day.total > 0; }));
    const FundShareBlock& shares = panel->FundPanel().Shares();
    EXPECT_GE(shares.span.total, shares.day.total);
    float bought = 0, sold = 0;
    for (std::size_t size = 0; size < 4; ++size) {
        bought += shares.day.bought[size];
        sold += shares.day.sold[size];
    }
    EXPECT_NEAR(bought + sold, 1, 1e-4);
    if (const char* folder = std::getenv("TT_SHOTS"))
        SavePng(*panel, std::filesystem::path(folder) / "price-volume-fund.png");

    // Made again on its fund tab, as a restored view makes it, it asks for the days once the chart's bars come.
    ASSERT_FALSE(view->ShowAssistVQWnds(6, Showing::Hide));
    ASSERT_TRUE(view->ShowAssistVQWnds(6, Showing::Show));
    panel = dynamic_cast<CVQWndKChartPV*>(view->GetVQWnd(kPriceVolumeWndId));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        chart->Reflash();
        return panel->FundPanel().Shares().day.total > 0;
    }));
}

}  // namespace
}  // namespace tt::info
