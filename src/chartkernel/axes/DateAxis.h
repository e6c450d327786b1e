#pragma once

#include "chartkernel/axes/TimeScale.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt::chartkernel {

class CVQWndPLXBaseChart;

/// The time scale under a chart's panes; a child of the chart. It owns the horizontal layout: the bars' width and gap,
/// the end of the view and the vertical grid, which the panes read from the chart's control block.
class CVQWndChartDTCoord : public CVQWnd {
public:
    CVQWndChartDTCoord();

    /// Sets the width of the boxes under the value axes.
    void SetMode(int marginWidth) { m_marginWidth = marginWidth; }
    /// Sets the colours of the scroll bar.
    void SetScrollSet(const VQFC_VQSCROLLCOLORSET& colors) { m_scrollBar.SetVQScrollColorSet(colors); }
    /// The height that the scroll bar adds to the axis when it is shown.
    int GetScrollBarHeight() const { return m_scrollBar.GetThickness(); }
    /// Hides the cursor's label and the scroll bar, as the axis of the extra area does.
    void HideCursorAndScrollBar(bool hide) { m_plain = hide; }

    /// Lays the bars out and paints the axis. The panes must be painted after it.
    void Refresh();
    /// Moves the cursor's label.
    void DrawCursor();
    /// Puts the cursor on the bar at that point, unless it is (-1, -1), and moves its label.
    void DrawCursorAt(CPoint point);
    /// The x of a bar's middle, and of its edges.
    int GetItemText(int item, int* left = nullptr, int* right = nullptr) const;
    /// The bar at x; 0 when there is none.
    int GetItemFromX(int x) const;

    void OnDraw(CDC& dc) override;

protected:
    int OnCreate() override;
    void OnWindowPosChanged() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    /// A drag on the labels: the left button zooms, both buttons scroll.
    struct Drag {
        int x = 0;
        int firstItem = 0;
        int itemsToEdge = 0;
    };

    CRect LabelBand() const;
    void LayOut();
    void PlaceScrollBar();
    void PaintScale(CDC dc) const;
    void PaintMargins(CDC& dc, const CRect& band) const;
    void PaintCursorLabel(CDC& dc, const CRect& band) const;
    void RememberCursorDate() const;
    void ScrollTo(int first);
    void ZoomTo(int x);
    void ShowMovedView();

    CVQWndPLXBaseChart* m_chart = nullptr;
    CVQScrollBar m_scrollBar;
    TimeScale m_scale;
    std::optional<Drag> m_drag;
    bool m_dragged = false;  // the release of the right button then opens no menu
    int m_marginWidth = 0;
    bool m_plain = false;
};

}  // namespace tt::chartkernel
