#pragma once

#include "chartkernel/api/ChartRecords.h"
#include "frameworkapi/controls/ControlViews.h"
#include "frameworkapi/controls/Controls.h"

namespace tt::chartkernel {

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

    CVQViewKLocalizer();

    /// Shows the values of a chart, to which the edits then go.
    void SetLocateData(HWND chart, const KChartLocateData& locate);
    /// Sends the values to that chart, with `ChartCmd::ApplyLocator`.
    void RequestLocate();

    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;

private:
    KChartLocateData m_locate;
    HWND m_chart = 0;
    CVQWndKLocalizer m_bar;
};

}  // namespace tt::chartkernel
