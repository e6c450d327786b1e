#pragma once

#include "frameworkapi/framework/VQWnd.h"

namespace tt::chartkernel {

/// The row of tiny buttons that a chart pops up under the mouse; a child of the chart.
class CVQWndChartTipTool : public CVQWnd {
public:
    /// Shows the buttons that scroll and zoom the chart (mode 0) or those of a value axis (mode 1), at a point of the
    /// chart. Their commands go to `target` and on to its parents.
    void ShowAt(CPoint point, int mode, CWnd* target);

    void OnDraw(CDC& dc) override;

protected:
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT, CPoint) override {}
    bool PreTranslateMessage(MSG& message) override;
    void OnCaptureChanged() override;
    void OnTimer(UINT id) override;

private:
    int ButtonAt(CPoint point) const;

    int m_mode = 0;
    int m_hot = -1;
    int m_pressed = -1;
    WndRef<CWnd> m_target;
};

}  // namespace tt::chartkernel
