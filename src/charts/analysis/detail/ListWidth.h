#pragma once

// How wide a detail list must be to show its columns without scrolling sideways.

#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/controls/SelectList.h"

namespace tt::charts {

/// The line numbers, the first `count` shown columns (every one by default), the frame of a pixel on each side and the
/// vertical bar that a long list shows (drawn in the list's one thickness).
inline int WidthOfColumns(CVQSelectList& list, std::size_t count = static_cast<std::size_t>(-1))
{
    constexpr int kFrame = 2;
    int width = kFrame + list.GetListItemOrderWidth() + list.GetHScrollBar().GetThickness();
    for (const VQLISTCTRL_HEAD& column : list.GetHeads()) {
        if (column.hidden)
            continue;
        if (count-- == 0)
            break;
        width += column.width;
    }
    return width;
}

}  // namespace tt::charts
