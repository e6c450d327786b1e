#pragma once

// The description under which the frame offers a dock view.

#include "frameworkapi/framework/View.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <vector>

namespace tt::test {

/// The view of that id as the frame's view menu offers it, before it is made; nothing for one not on offer.
inline std::optional<DockViewInfo> OfferedView(int id)
{
    const std::vector<DockViewInfo> views = GetDockViews();
    const auto found = std::ranges::find(views, id, &DockViewInfo::id);
    return found == views.end() ? std::nullopt : std::optional(*found);
}

/// The view of that id is offered as a desk is: floating, of its own size, and listed in the view menu.
inline void ExpectOfferedFloating(int id, std::string_view title, CSize size)
{
    const auto view = OfferedView(id);
    ASSERT_TRUE(view) << title;
    EXPECT_EQ(view->title, title);
    EXPECT_EQ(view->place, DockPlace::Floating);
    EXPECT_EQ(view->size, size);
    EXPECT_TRUE(view->listed);
}

}  // namespace tt::test
