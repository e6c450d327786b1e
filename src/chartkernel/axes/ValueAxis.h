#pragma once

#include "chartkernel/axes/ValueAxisPainter.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt::chartkernel {

/// The value scale on one side of a pane. It labels the grid that the pane's main line has drawn, and lets the user
/// stretch and shift that line's range.
class CVQWndChartValCoord : public CVQWnd {
public:
    CVQWndChartValCoord(CVQWndChartLine& pane, AxisSide side) : m_pane(pane), m_side(side) {}

    /// Repaints the axis if it shows the cursor's label or the frame of the cursor's pane, or did before.
    void RedrawCursorLabel();

    void OnDraw(CDC& dc) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    const AxisSpots::Tag* TagAt(CPoint point) const;
    void ShowTips(CPoint point);
    void EditBaseDate(CVQChartLine& line);

    CVQWndChartLine& m_pane;
    AxisSide m_side;
    AxisSpots m_spots;
    std::optional<int> m_dragY;
    bool m_rightDragged = false;  // the release of the right button then opens no menu
    bool m_wasCursorPane = false;
};

}  // namespace tt::chartkernel
