#include "charts/analysis/api/KChart.h"

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLook.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/Periods.h"
#include "charts/analysis/kline/KChartHost.h"
#include "charts/analysis/kline/companions/Radar.h"
#include "charts/analysis/kline/companions/RangeFigures.h"
#include "charts/analysis/kline/companions/Statistics.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "support/chart/SampleBars.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

struct KLineView : CVQView {
    int OnCreate() override
    {
        chart->m_nColorStyle = kLookDos;
        chart->CreateDocked("技术指标", *this, KChartWnd::Main);
        chart->SetKData(nullptr);
        Dock(*radar, KChartWnd::Radar, DockSide::Bottom);
        Dock(*statistics, KChartWnd::Statistics, DockSide::Right);
        return 0;
    }
    void Dock(CVQWndChartRelated& window, int id, DockSide side)
    {
        window.CreateDocked("辅助", *this, id);
        DockVQWnd(window, nullptr, side, 0.25f);
        chart->AddWndRelated(window);
    }

    OwnedWnd<CVQWndKChart> chart = MakeWnd<CVQWndKChart>();
    OwnedWnd<CVQWndKChartRadar> radar = MakeWnd<CVQWndKChartRadar>();
    OwnedWnd<CVQWndKChartStatistics> statistics = MakeWnd<CVQWndKChartStatistics>();
};

class KChart : public test::UiTest {
protected:
    void SetUp() override
    {
        constexpr int kViewId = 7000;
        ASSERT_TRUE(frame->InitilizeVQMainFrame("TradeTerm"));
        market = &test::SampleBars::Install(500);
        CVQPLXBaseChart::Instance();
        LoadDockView({kViewId, "图表", RuntimeClassOf<KLineView>(), DockPlace::Tab});
        StartResources();
        frame->MoveWindow({0, 0, 1400, 860});
        frame->ShowWindow();
        ASSERT_TRUE(frame->OpenUserDocument({"张三"}));
        view = static_cast<KLineView*>(ActiveVQView(kViewId));
        chart = view->chart.get();
        Pump();
        chart->SetKChartStockCode(market->Quote());
        chart->SetFocus();
        Pump();
    }
    void TearDown() override { frame.reset(); }

    std::unique_ptr<CVQMainFrame> frame = std::make_unique<CVQMainFrame>();
    test::SampleBars* market = nullptr;
    KLineView* view = nullptr;
    CVQWndKChart* chart = nullptr;
};

TEST_F(KChart, OperatorTabsDriveTheChart)
{
    EXPECT_EQ(chart->OperatorTabs().GetItemCount(), 10);
    const int shown = chart->m_KChartStatus.showItems;
    ClickText(*chart, "缩小");
    EXPECT_GT(chart->m_KChartStatus.showItems, shown);
    const int rights = chart->m_KChartParamSet.exRights;
    ClickText(*chart, "除权");
    EXPECT_NE(chart->m_KChartParamSet.exRights, rights);
}

TEST_F(KChart, MenuChangesThePeriodAndHidesTheTabs)
{
    ChooseMenu(CommandOfPeriod(Period::Week));
    chart->OnPopupRMenu_Chart(chart, 0, {});
    StepTimers(CVQWnd::kReflashPeriod);
    EXPECT_EQ(market->lastPeriod.period, Period::Week);

    ChooseMenu("自用指标标签");
    chart->OnPopupRMenu_Chart(chart, 0, {});
    Pump();
    EXPECT_FALSE(Shows(*chart, "放大"));
}

TEST_F(KChart, TextCommandsChooseSecurityAndIndicators)
{
    EXPECT_TRUE(chart->SetVQData("SET_KXT", "000001", "SH"));
    Pump();
    EXPECT_EQ(market->lastMarket, "SH");
    EXPECT_EQ(chart->GetChartLine(0, 0)->kind, formula::IndicatorKey::CloseLine);

    const VQPRICE_KCHARTLINEID rsi{.kind = formula::IndicatorKey::RSI};
    EXPECT_FALSE(chart->SetVQData("SET_KXT_LINE", 12, &rsi));
    EXPECT_TRUE(chart->SetVQData("SET_KXT_LINE", 1, &rsi));
    EXPECT_EQ(chart->GetChartLine(1, 0)->kind, rsi.kind);
}

TEST_F(KChart, RadarFrameMovesTheViewButNotBeforeTheFirstBar)
{
    const CPoint grip = view->radar->RangeFrame().CenterPoint();
    const int first = chart->m_KChartStatus.firstItem;
    Drag(*view->radar, grip, grip - CPoint{100, 0});
    EXPECT_LT(chart->m_KChartStatus.firstItem, first);
    Drag(*view->radar, view->radar->RangeFrame().CenterPoint(), {1, grip.y});
    EXPECT_EQ(chart->m_KChartStatus.firstItem, 0);
}

TEST_F(KChart, MarkedRangeShowsItsFiguresUntilEscape)
{
    chart->ShowStatistics(460, 479);
    chart->Reflash();
    Pump();
    EXPECT_TRUE(Shows(*view->statistics, "共:20"));
    chart->SendCommand(ChartCmd::Escape);
    EXPECT_FALSE(view->statistics->IsWindowVisible());
    EXPECT_EQ(chart->m_KChartParamSet.statActive, StatMode::None);
}

TEST(RangeFigures, CountBarsAndBands)
{
    const analysisdata bars[] = {{.open = 10, .high = 12, .low = 8, .close = 11, .average = 10, .volume = 100},
                                 {.open = 11, .high = 11, .low = 11, .close = 11, .average = 11, .volume = 300}};
    const RangeFigures range = CalcRangeFigures(bars, {}, 0, 1);
    EXPECT_EQ(std::tuple(range.reference, range.average, range.rises, range.unchanged), std::tuple(10, 10.75, 1, 1));
    EXPECT_DOUBLE_EQ(CalcBandTotals(bars, {}, 0, 1, 9, 10).volume, 25);
    EXPECT_DOUBLE_EQ(CalcBandTotals(bars, {}, 0, 1, 10, 13).volume, 350);
    EXPECT_EQ(ChangeText(9.995, 10, 2), "-0.00");
    EXPECT_EQ(ChangeText(11.2345, 10, 2), "1.23");
    EXPECT_EQ(UnitText(123450000), "123.45M");
}

}  // namespace
}  // namespace tt::charts
