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

/// "组合报价板", beside the quote list.
TT_API VQVIEW_DOCKGROUP BoardGroup(std::string_view caption = "组合报价板");
/// "区域统计", floating over the main window `main`.
TT_API VQVIEW_DOCKGROUP StatisticsGroup(int index, int main);
/// The groups beside the K-line chart: the board, the synchronised charts, the radar, the small chart, the data and
/// the statistics.
TT_API std::vector<VQVIEW_DOCKGROUP> KLineGroups();

}  // namespace tt::charts
