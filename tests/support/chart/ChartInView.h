/*
 * Builds a main frame with one docked view whose K-line chart shows generated bars, so that a test
 * starts with a chart already loaded. SetUp runs Start, which puts up the frame, installs the bar
 * service, registers the view and opens a document. It then borrows the chart from that view,
 * gives it the service's quote and waits for the reads behind the window to end. The view owns the
 * chart; the fixture keeps only a raw pointer to it.
 */
#pragma once

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLook.h"
#include "chartkernel/api/ChartResource.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "support/chart/AwaitBars.h"
#include "support/chart/SampleBars.h"
#include "support/ui/UiTest.h"

namespace tt::chartkernel {

inline constexpr int kBars = 500;
inline constexpr int kViewId = 7000;

struct ChartView : CVQView {
    int OnCreate() override
    {
        // Both styles are set before CreateDocked, so they are in place when the window is
        // created.
        chart->m_nCreateStyle = CreateStyle::Main | CreateStyle::Companions;
        chart->m_nColorStyle = kLookDos;
        chart->CreateDocked("K线图", *this, 90);
        chart->ShowDataRect(true);
        chart->SetStatBoxID(123);
        return 0;
    }
    OwnedWnd<CVQWndPLXBaseChart> chart = MakeWnd<CVQWndPLXBaseChart>();
};

/// A main frame whose one view holds a K-line chart of the sample bars.
class ChartInView : public test::UiTest {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { frame.reset(); }

    void Start()
    {
        // Assigning from make_unique alone would build the new frame while the old one still
        // lived. Resetting first keeps to one frame at a time when a test calls Start again.
        frame.reset();
        frame = std::make_unique<CVQMainFrame>();
        ASSERT_TRUE(frame->InitilizeVQMainFrame("TradeTerm"));
        market = &test::SampleBars::Install(kBars);
        CVQPLXBaseChart::Instance();
        LoadDockView({kViewId, "图表", RuntimeClassOf<ChartView>(), DockPlace::Tab});
        StartResources();
        frame->MoveWindow({0, 0, 1400, 860});
        frame->ShowWindow();
        ASSERT_TRUE(frame->OpenUserDocument({"张三"}));
        chart = static_cast<ChartView*>(ActiveVQView(kViewId))->chart.get();
        Pump();
        ShowSecurity(*chart, market->Quote());
        chart->SetFocus();
        Pump();
    }

    /// Gives the chart a security, and returns once its bars are shown.
    void ShowSecurity(CVQWndPLXBaseChart& shown, const stock_hq& quote)
    {
        shown.SetKChartStockCode(quote);
        AwaitBars(shown);
    }
    // The member hides the namespace function of the same name, hence the qualified call.
    void AwaitBars(CVQWndPLXBaseChart& shown) { test::AwaitBars(*this, shown); }

    VQPRICE_KCHARTSTATUS& Status() { return chart->m_KChartStatus; }
    VQPRICE_KCHARTPARAMSET& Settings() { return chart->m_KChartParamSet; }

    std::unique_ptr<CVQMainFrame> frame;
    test::SampleBars* market = nullptr;
    CVQWndPLXBaseChart* chart = nullptr;
};

}  // namespace tt::chartkernel
