#pragma once

// How wide a detail list must be to show its columns without scrolling sideways.

#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/MiniDockCtrl.h"

#include <utility>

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

/// A window whose least width follows its content (a title that came with the figures, a setting, the market of the
/// security) lays its docking area out again when that width is no longer the one it last told (`told`).
inline void ReportLeastWidth(CVQWnd& window, int& told)
{
    if (CVQMiniDockCtrl* dock = window.GetMiniDockCtrl(); dock && std::exchange(told, window.GetLeastSize().cx) != told)
        dock->Reflash();
}

}  // namespace tt::charts
