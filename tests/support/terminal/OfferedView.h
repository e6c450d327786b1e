#pragma once

// The description under which the frame offers a dock view.

#include "frameworkapi/framework/View.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tt::test {

/// The view of that id as the frame's view menu offers it, before it is made; nothing for one not on offer.
inline std::optional<DockViewInfo> OfferedView(int id)
{
    const std::vector<DockViewInfo> views = GetDockViews();
    const auto found = std::ranges::find(views, id, &DockViewInfo::id);
    return found == views.end() ? std::nullopt : std::optional(*found);
}

}  // namespace tt::test
