#pragma once

#include "frameworkapi/framework/FocusObject.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/DC.h"

namespace tt::chartkernel {

class CVQChartLine;
class CVQWndPLXBaseChart;

/// The box around the stretch of bars that the chart's settings name for statistics. It keeps the view's statistics
/// window open while it is shown.
class CVQChartStatisticBox : public CVQFocusObject {
public:
    /// A stretch whose last bar lies fewer bars after its first cannot be zoomed to.
    static constexpr int kLeastZoomSpan = 6;

    /// Binds the box to the pane it is drawn in and the line it measures; two nulls unbind it.
    void Attach(CVQWnd* window, CVQChartLine* line);
    /// Names the chart that owns the box.
    void SetChart(CVQWndPLXBaseChart* chart) { m_pChart = chart; }
    /// The line it measures, or null.
    CVQChartLine* Line() const { return m_pLine; }
    /// Finds the stretch's bars again from its dates, after the bars have changed.
    void ResolveItems();
    /// Moves the box to the stretch, or without `show` takes it away. With `keepDates` the stretch is found from its
    /// dates; otherwise they follow its bars.
    void Redraw(bool show, bool keepDates = false);
    /// Draws the box on a pane that has just been painted afresh.
    void Draw(CDC& dc);
    /// Whether the user holds one of its edges.
    bool IsGrabbed() const { return IsFocus() && m_nHitPart != Part::None; }
    /// Moves that edge to the chart's cursor.
    void DragToCursor();
    /// The top of the box as it was last drawn.
    double High() const { return m_high; }
    /// Its bottom.
    double Low() const { return m_low; }

    bool OnFocusHitTest(UINT message, CPoint point) override;
    bool OnFocusMouseMove(UINT keys, CPoint point) override;
    bool OnFocusRButtonUp(UINT keys, CPoint point) override;
    void OnChangeFocusColor(UINT part, COLORREF color) override;

private:
    enum class Part { None, Inside, CloseButton, BeginEdge, EndEdge, Value1Edge, Value2Edge, Whole };

    /// The box as it is on the screen; drawing it again removes it.
    struct Shape {
        CRect rect;
        int firstItem = 0;
        int lastItem = 0;
        bool isValueBox = false;
        bool withProfile = false;
        bool withCloseButton = false;

        bool operator==(const Shape&) const = default;
    };

    std::optional<Shape> Measure(bool keepDates);
    void DrawBox(CDC& dc, const Shape& shape) const;
    void Replace(const std::optional<Shape>& shape);
    void SyncAssistWindow();
    Part PartAt(CPoint point) const;

    CVQWndPLXBaseChart* m_pChart = nullptr;
    CVQChartLine* m_pLine = nullptr;
    std::optional<Shape> m_shape;
    double m_high = 0;
    double m_low = 0;
    Part m_nHitPart = Part::None;
    int m_nHitStartOffset = 0;
    int m_nHitEndOffset = 0;
    bool m_assistShown = false;
};

}  // namespace tt::chartkernel
