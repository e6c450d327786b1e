#pragma once

#include "frameworkapi/ui/Types.h"

#include <optional>

namespace tt::chartkernel {

class CVQWndChartLine;
class CVQWndPLXBaseChart;

/// What the mouse does in a pane: it places the cursor, scrolls, selects a range and drags splitters.
class PaneMouse {
public:
    explicit PaneMouse(CVQWndChartLine& pane) : m_pane(pane) {}

    /// Makes the cursor ignore so many moves.
    void Wait(int moves) { m_movesToSkip = moves; }

    void LeftDown(CPoint point);
    void LeftUp(CPoint point);
    void RightDown(CPoint point);
    /// False when the release ends a drag.
    bool RightUp(CPoint point);
    void Move(UINT flags, CPoint point);

private:
    /// The view when a drag began. New bars can arrive meanwhile, so its first bar is known by date too.
    struct DragStart {
        int firstItem = 0;
        int barCount = 0;
        int date = 0;
        int time = 0;
    };

    CVQWndPLXBaseChart& Chart() const;
    void Press(CPoint point);
    void PlaceOrHideCursor(CPoint point);
    void HideCursor();
    void Release();
    bool IsOnSplitter(CPoint point) const;
    bool IsOnHistoryBoundary(CPoint point) const;
    void Hover(CPoint point);
    void DragCursor(CPoint point);
    void DragView(CPoint point);
    void DragRange(CPoint point, bool withValues);
    void DragHistoryBoundary(CPoint point);

    CVQWndChartLine& m_pane;
    CPoint m_ptPress{-1, -1};
    CPoint m_ptLastMove{-1, -1};
    std::optional<DragStart> m_drag;
    int m_movesToSkip = 0;
    int m_toolCursor = -1;  ///< the tool whose pointer is set, so that a move need not set it again
    bool m_hideOnRelease = false;
    bool m_rangeStarted = false;
    bool m_draggingBoundary = false;
};

}  // namespace tt::chartkernel
