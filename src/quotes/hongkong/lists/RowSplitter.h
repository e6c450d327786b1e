#pragma once

// The edge under a window's upper list, which the user drags to give the list more or fewer rows.

#include "frameworkapi/ui/Wnd.h"

namespace tt::quotes::hongkong {

class RowSplitter {
public:
    static constexpr int kThickness = 3;

    /// `height` is the upper part's, kept by the window (and usually saved).
    explicit RowSplitter(std::int32_t& height) : m_height(height) {}

    /// Starts a drag when the press is on the edge.
    bool Press(CWnd& window, CPoint point);
    /// Shows the edge's cursor over it; while dragging, the edge follows the pointer. True when it moved.
    bool Move(CWnd& window, CPoint point);
    /// Ends a drag; true when there was one.
    bool Release();

private:
    bool OnEdge(CPoint point) const { return point.y >= m_height && point.y < m_height + kThickness; }

    std::int32_t& m_height;
    bool m_dragging = false;
};

}  // namespace tt::quotes::hongkong
