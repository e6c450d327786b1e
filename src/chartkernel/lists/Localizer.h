#pragma once

#include "base/Clock.h"
#include "frameworkapi/controls/ControlViews.h"
#include "frameworkapi/controls/Controls.h"

namespace tt::chartkernel {

/// Where a chart's cursor and view stand, as the locator view edits it.
struct KChartLocate {
    enum class Page : int { Cursor, Interval, InitialScreen };

    Page changedPage = Page::Cursor;
    int changedRow = 0;
    int cursorDate = Clock::Today();
    int cursorTime = Clock::TimeOfDay();  ///< hhmmss
    bool followMouse = false;
    int intervalStart = Clock::Today();
    int intervalEnd = Clock::Today();
    int screenMode = 0;  ///< 0 by time span, 1 by data count, 2 a fixed count
    int fixedCount = 120;
    int rightReserve = 5;
    bool lockSpan = false;
    int lockStart = 0;
    int lockEnd = 0;
    bool zoomWithArrowKeys = false;  ///< handed back unchanged
    bool dragWithLeftButton = false;
};

/// The bar under the locator view, with the button that closes it.
class CVQWndKLocalizer : public CVQWnd {
public:
    void OnDraw(CDC& dc) override;
    void OnSetVQWndDockSize() override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    CButton m_close;
};

/// "K线定位": places a chart's cursor, its visible interval and its initial screen.
class CVQViewKLocalizer : public CVQPropertyView {
public:
    static constexpr int kViewId = 1013;
    /// Every edit reaches the chart as this command, with a pointer to the `KChartLocate`.
    static constexpr UINT kLocateCommand = 2099757;

    /// Shows the values of a chart, to which the edits then go.
    void SetLocateData(HWND chart, const KChartLocate& locate);
    /// Sends the values to that chart.
    void RequestLocate();

    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;

private:
    KChartLocate m_locate;
    HWND m_chart = 0;
    CVQWndKLocalizer m_bar;
};

}  // namespace tt::chartkernel
