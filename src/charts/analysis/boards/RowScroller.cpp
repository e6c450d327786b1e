/*
 * Keeps a vertical scroll bar at the right edge of an area of rows, together with the index of the
 * first row to show. Scrolling stores that index and repaints the host; Place then limits it to
 * the rows at hand, positions the bar and returns the width taken, or 0 when no bar is needed.
 */
#include "charts/analysis/api/RowScroller.h"

namespace tt::charts {

RowScroller::RowScroller(CWnd& host) : m_bar(MakeWnd<CVQScrollBar>(CVQScrollBar::Direction::Vertical))
{
    m_bar->Create(&host);
    // The callback holds this object and the host by address, so the scroller must not move and
    // the host must outlive the bar.
    m_bar->onScroll = [this, &host](ScrollCode, int position) {
        first = position;
        host.Invalidate();
    };
}

int RowScroller::Place(const CRect& area, int rows, int visible, const VQFC_VQSCROLLCOLORSET& colors, COLORREF backdrop)
{
    // With 100 rows and 20 visible, first stays within 0 to 80. This comes before the early
    // return, so a list that now fits starts at row 0.
    first = std::clamp(first, 0, std::max(rows - visible, 0));
    if (rows <= visible || visible <= 0) {
        Hide();
        return 0;
    }
    m_bar->SetVQScrollColorSet(colors);
    m_bar->SetBackdrop(backdrop);
    const CRect place = CRect(area).CutRight(m_bar->GetThickness());
    if (place != m_bar->GetRectInParent())
        m_bar->MoveWindow(place);
    // Remembers the last range, so an unchanged one is not set again at each call.
    const std::array range{rows, visible, first};
    if (std::exchange(m_shownRange, range) != range)
        m_bar->SetScrollInfo(rows, visible, first);
    m_bar->ShowWindow();
    return place.Width();
}

}  // namespace tt::charts
