#pragma once

// What the default modes of the analysis views are built from.

#include "charts/analysis/Language.h"
#include "frameworkapi/framework/MiniDockCtrl.h"

#include <string_view>
#include <utility>
#include <vector>

namespace tt::charts {

/// An assist window of a mode, beside the window `nextTo`, or the main window where that is not in the mode.
inline VQVIEW_DOCKWND Docked(int id, int nextTo, DockSide side, float ratio = 0.3f, CSize size = {200, 300})
{
    return {id, nextTo, side, ratio, size};
}

/// A group with its key, Alt and the letter, and its caption in the interface language.
inline VQVIEW_DOCKGROUP Group(int index, std::string_view caption, char hotKey, std::vector<VQVIEW_DOCKWND> windows)
{
    return {index, Tr(caption), hotKey, false, std::move(windows)};
}

}  // namespace tt::charts
