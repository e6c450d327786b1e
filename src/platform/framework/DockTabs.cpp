/*
 * Draws the row of tabs above docked windows that share a place, and turns a press on a tab into
 * bringing its window to the front. The area supplies the windows and the front one; painting and
 * hit testing both take their boxes from `TabRect`, so a press lands on the tab that is seen
 * there.
 */
#include "platform/framework/DockTabs.h"

#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "platform/framework/DockArea.h"

namespace tt::platform {

DockTabs::DockTabs(DockArea& area) : m_area(area) {}

void DockTabs::SetWindows(std::vector<WndRef<CVQWnd>> windows, const CVQWnd& front)
{
    m_windows = std::move(windows);
    m_front = &front;
    Invalidate();
}

CRect DockTabs::TabRect(std::size_t tab) const
{
    const CRect strip = GetClientRect();
    const int count = std::max<int>(1, static_cast<int>(m_windows.size()));
    // Multiplied before dividing, so that neighbours meet without a gap: three tabs in a strip 100
    // wide are cut at 0, 33, 66 and 100.
    const int left = strip.left + strip.Width() * static_cast<int>(tab) / count;
    const int right = strip.left + strip.Width() * (static_cast<int>(tab) + 1) / count;
    return {left, strip.top, right, strip.bottom};
}

CVQWnd* DockTabs::WindowAt(CPoint point) const
{
    for (std::size_t tab = 0; tab < m_windows.size(); ++tab)
        if (TabRect(tab).PtInRect(point))
            return m_windows[tab].get();
    return nullptr;
}

void DockTabs::OnPaint(CDC& dc)
{
    const VQTABLELABEL_COLOR& colors = m_area.view.m_tabColor;
    dc.FillSolidRect(GetClientRect(), m_area.view.m_frameColor.splitter);
    for (std::size_t tab = 0; tab < m_windows.size(); ++tab) {
        if (!m_windows[tab])
            continue;
        // `m_front` is compared here but not dereferenced, so it may outlast its window.
        const bool front = m_windows[tab].get() == m_front;
        const TextColors& look = front ? colors.current : colors.tab;
        const CRect box = TabRect(tab).Deflated(0, 0, 1, 0);
        dc.FillSolidRect(box, look.back1);
        dc.FrameRect(box, front ? colors.currentBorder : colors.tabBorder);
        dc.DrawText(m_windows[tab]->GetWindowText(), box.Deflated(4, 0), DT_CELL_CENTER | DT_END_ELLIPSIS, look.text);
    }
}

void DockTabs::OnLButtonDown(UINT, CPoint point)
{
    if (CVQWnd* window = WindowAt(point))
        m_area.BringToFront(*window);
}

}  // namespace tt::platform
