/*
 * Paints the caption of a floating window, moves the window while its strip is dragged, and opens
 * its title menu on a right click.
 */
#include "platform/framework/DockTitle.h"

#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "platform/framework/DockArea.h"

namespace tt::platform {
namespace {

constexpr COLORREF kCaptionColor = 0xE0E0E0;

}  // namespace

DockTitle::DockTitle(DockArea& area, CVQWnd& window) : m_area(area), m_window(&window) {}

void DockTitle::OnPaint(CDC& dc)
{
    const CRect strip = GetClientRect();
    dc.FillSolidRect(strip, m_area.view.m_frameColor.splitter);
    if (m_window)
        dc.DrawText(m_window->GetWindowText(), strip.Deflated(6, 0, 4, 0), DT_CELL_LEFT | DT_END_ELLIPSIS,
                    kCaptionColor);
}

void DockTitle::OnLButtonDown(UINT, CPoint point)
{
    // Kept in screen coordinates because the strip moves along with the window: measured within
    // the strip, the distance dragged would be lost with each move.
    const CPoint grip = ClientToScreen(point);
    const CPoint start = GetRectInParent().TopLeft();
    TrackDrag([&](CPoint now) {
        if (m_window)
            m_area.MoveFloating(*m_window, start + (ClientToScreen(now) - grip));
    });
}

void DockTitle::OnRButtonUp(UINT, CPoint point)
{
    if (m_window)
        m_window->OnPopupTitleMenu(ClientToScreen(point));
}

}  // namespace tt::platform
