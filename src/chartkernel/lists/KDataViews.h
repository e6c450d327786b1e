// The dock views that show a chart's bars as tables.
#pragma once

#include "frameworkapi/framework/View.h"

namespace tt::chartkernel {

class CVQWndKDataList;
class CVQWndKDataSimulate;
class CVQWndPLXBaseChart;

/// "K线数据分析": the bars and indicator values of a chart.
class CVQKDataView : public CVQView {
public:
    static constexpr int kViewId = 1011;

    CVQKDataView();
    ~CVQKDataView() override;
    /// The view while the user can see it, else null.
    static CVQKDataView* Visible();

    /// Lists the chart's bars and selects the one of that date and time (seconds of the day).
    void ShowChartData(CVQWndPLXBaseChart* chart, int date, int time);
    /// Selects that bar, if the chart is the listed one.
    void SetCursorItem(const CVQWndPLXBaseChart* chart, int date, int time);
    /// Whether it lists a chart; opened from the frame's menu it waits for one.
    bool ShowsChart() const;

protected:
    int OnCreate() override;
    void OnActivateVQView(bool active) override;

private:
    OwnedWnd<CVQWndKDataList> m_list;
};

/// Whether the chart is in the view that the user works with, whose chart the table of bars lists.
bool IsInWorkedView(const CVQWndPLXBaseChart& chart);

/// "K线数据模拟": the simulated bars of a chart.
class CVQKDataSimulateView : public CVQView {
public:
    static constexpr int kViewId = 1010;

    CVQKDataSimulateView();
    ~CVQKDataSimulateView() override;
    /// The view while the user can see it, else null.
    static CVQKDataSimulateView* Visible();

    /// Lists the chart's simulated bars; they are `readOnly` when they are composed from a shorter period's.
    void SetChart(CVQWndPLXBaseChart* chart, bool readOnly);
    bool ShowsChart() const;

protected:
    int OnCreate() override;

private:
    OwnedWnd<CVQWndKDataSimulate> m_list;
};

}  // namespace tt::chartkernel
