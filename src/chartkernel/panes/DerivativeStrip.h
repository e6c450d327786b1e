#pragma once

#include "frameworkapi/framework/VQWnd.h"

#include <vector>

namespace tt {
struct stock_hq;
}

namespace tt::chartkernel {

/// The box over the K-line that lists the warrants, the underlying and the related securities of the chart's
/// security; a child of the chart, which keeps its place.
class CVQWndChartDerivate : public CVQWnd {
public:
    /// Builds the list from this quote.
    void Attach(const stock_hq* quote);
    /// Sizes the box and shows it inside `bounds`, a rectangle of the chart; hides it while the list is empty.
    void SetBox(const CRect& bounds);

    void OnDraw(CDC& dc) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT, CPoint) override {}
    void OnTrackWindowMove() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;

private:
    struct Row {
        std::string text;
        COLORREF color;
    };

    std::vector<Row> m_rows;
    CRect m_bounds;
    bool m_hover = false;
};

}  // namespace tt::chartkernel
