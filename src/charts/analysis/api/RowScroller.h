#pragma once

#include "frameworkapi/controls/ScrollBar.h"

namespace tt::charts {

/// The scroll bar and the first visible row of rows that a painter draws into its host's window.
class TT_API RowScroller {
public:
    /// `host` must have been created.
    explicit RowScroller(CWnd& host);

    /// Takes the number of rows and how many of them fit `area`; shows the bar at its right edge if some do not.
    /// Returns the width that the bar takes.
    int Place(const CRect& area, int rows, int visible, const VQFC_VQSCROLLCOLORSET& colors, COLORREF backdrop);
    /// Hides the bar until it is next placed.
    void Hide() { m_bar->ShowWindow(false); }

    /// The first visible row. `Place` limits it so that the last page is full.
    int first = 0;

private:
    OwnedWnd<CVQScrollBar> m_bar;
    std::array<int, 3> m_shownRange{};
};

}  // namespace tt::charts
