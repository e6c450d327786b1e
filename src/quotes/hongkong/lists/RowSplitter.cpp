/*
 * Turns mouse events into a drag of the edge: Press captures the mouse, Move writes the height
 * into the window's own variable, and Release frees the mouse.
 */
#include "quotes/hongkong/lists/RowSplitter.h"

#include <algorithm>

namespace tt::quotes::hongkong {

bool RowSplitter::Press(CWnd& window, CPoint point)
{
    if (!OnEdge(point))
        return false;
    m_dragging = true;
    window.SetCapture();
    return true;
}

bool RowSplitter::Move(CWnd& window, CPoint point)
{
    if (m_dragging || OnEdge(point))
        window.SetVQCursor(Cursor::SplitRows);
    if (!m_dragging)
        return false;
    // In a window 200 high the height stays within 0 to 197; the inner max keeps the upper bound
    // from going negative.
    m_height = std::clamp(point.y, 0, std::max(0, window.GetClientRect().Height() - kThickness));
    return true;
}

bool RowSplitter::Release()
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    CWnd::ReleaseCapture();
    return true;
}

}  // namespace tt::quotes::hongkong
