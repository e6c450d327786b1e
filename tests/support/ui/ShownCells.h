#pragma once

// Reading a list as the user does: a cell is the text under a column's head on the line of a text that names the row.

#include "frameworkapi/controls/SelectList.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace tt::test {

/// What `window` shows under the head `column` on the line of `row`, the first of its texts below the head;
/// "(not shown)" when the window shows either of them nowhere.
inline std::string CellUnder(UiDriver& driver, const CWnd& window, std::string_view column, std::string_view row)
{
    const auto head = driver.FindText(window, column);
    if (!head)
        return "(not shown)";
    const auto texts = driver.Texts(window);
    const auto line = std::ranges::find_if(
        texts, [&](const ShownText& shown) { return shown.text == row && shown.rect.top >= head->rect.bottom; });
    if (line == texts.end())
        return "(not shown)";
    for (const ShownText& shown : texts) {
        if (std::abs(shown.rect.CenterPoint().y - line->rect.CenterPoint().y) < 3 &&
            shown.rect.right > head->rect.left && shown.rect.left < head->rect.right)
            return shown.text;
    }
    return {};
}

/// The list column under the head titled `caption`; -1, and a failure, when the list has none.
inline int ColumnTitled(CVQSelectList& list, std::string_view caption)
{
    const auto heads = list.GetHeads();
    for (std::size_t head = 0; head < heads.size(); ++head)
        if (heads[head].title == caption)
            return list.GetListColumnOfHead(static_cast<int>(head));
    ADD_FAILURE() << "no column " << caption;
    return -1;
}

/// The text of a list's first line under the head titled `caption`, shown or not.
inline std::string FirstLineCell(CVQSelectList& list, std::string_view caption)
{
    const int column = ColumnTitled(list, caption);
    return column < 0 ? std::string() : list.GetItemText(0, column);
}

}  // namespace tt::test
