#pragma once

#include "frameworkapi/framework/VQWnd.h"

#include <span>

namespace tt::platform {

/// The width of the bar between two docked windows.
inline constexpr int kSplitterWidth = 3;
/// The height of the tabs above windows that share one place.
inline constexpr int kDockTabsHeight = 20;
/// No window is tabbed behind another.
inline constexpr std::size_t kNotTabbed = static_cast<std::size_t>(-1);

/// What the layout needs to know of a shown window.
struct DockRequest {
    std::size_t nextTo = 0;  ///< an earlier request
    DockSide side = DockSide::Right;
    float ratio = 0;
    CSize fixedSize{-1, -1};
    CRect floating;  ///< in the view
    CSize least;     ///< what the window needs to show its content; a strip gets its length along its side
    int opened = 0;  ///< when the user opened the window: the later, the sooner it gives way
    int chosen = 0;  ///< when the user opened the window or clicked its tab: the last of a place is in front
};

struct DockPlacement {
    CRect rect;
    CRect splitter;                   ///< empty for the main window and floating ones
    int base = 0;                     ///< the length that the ratio is a share of; 0 when the size is fixed
    CRect tabs;                       ///< above the window in front of those that share its place; empty for any other
    std::size_t behind = kNotTabbed;  ///< the window in front of this tabbed one, which gets no room of its own
};

constexpr bool IsSideways(DockSide side)
{
    return side == DockSide::Left || side == DockSide::Right;
}

/// The first request gets the area; each further one takes a strip from what is left of its neighbour, and a bar of
/// `splitterWidth` beside it. The windows docked along one axis of a neighbour leave it at least two fifths of its
/// first size. A window shorter than its least length (a list too narrow for its columns) grows to it, the others of
/// its group without a fixed size give way alike, and the neighbour then keeps a third.
///
/// Where that room is too little for the least lengths of them all, the window opened last gives way: it becomes a
/// tab of the place of the widest one, and the window of such a place chosen last is in front. Only a window alone
/// in its group is ever made shorter than its least length.
TT_API std::vector<DockPlacement> ArrangeDocks(const CRect& area, std::span<const DockRequest> requests,
                                               int splitterWidth = kSplitterWidth);

/// The least size of the area that gives each docked window its `least` size, as far as the ratios allow.
TT_API CSize LeastDockArea(std::span<const DockRequest> requests, std::span<const CSize> least,
                           int splitterWidth = kSplitterWidth);

}  // namespace tt::platform
