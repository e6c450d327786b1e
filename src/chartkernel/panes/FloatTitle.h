#pragma once

#include "frameworkapi/framework/VQWnd.h"

namespace tt::chartkernel {

/// The security's name and the period on a label that the user drags about a chart; a child of the chart.
class CVQWndChartFloatTitle : public CVQWnd {
public:
    /// Sizes the label to its text and shows it at the chart's saved place, or hides it as the chart's settings say.
    void Place();

    void OnDraw(CDC& dc) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnTrackWindowMove() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    bool m_hover = false;
    int m_periodLeft = 1024;
};

}  // namespace tt::chartkernel
