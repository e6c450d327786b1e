#pragma once

// How wide a detail list must be to show its columns without scrolling sideways.

#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/controls/SelectList.h"

namespace tt::charts {

/// The line numbers, every shown column, the frame of a pixel on each side and the vertical bar that a long list
/// shows (drawn in the list's one thickness).
inline int WidthOfColumns(CVQSelectList& list)
{
    constexpr int kFrame = 2;
    int width = kFrame + list.GetListItemOrderWidth() + list.GetHScrollBar().GetThickness();
    for (const VQLISTCTRL_HEAD& column : list.GetHeads())
        width += column.hidden ? 0 : column.width;
    return width;
}

}  // namespace tt::charts
