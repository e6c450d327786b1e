#pragma once

// The keys that move about a list, as a list's key table registers them with the texts of the key list.

#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/ui/KeyTable.h"

#include <array>

namespace tt {

/// A line, a page and either end.
inline constexpr KeyRow kListRowKeys[] = {
    {VK_UP, Modifier::None, ListCommand::LineUp, "上一个品种"},
    {VK_UP, Modifier::Ctrl, ListCommand::ScrollUp, "整页上滚一行"},
    {VK_DOWN, Modifier::None, ListCommand::LineDown, "下一个品种"},
    {VK_DOWN, Modifier::Ctrl, ListCommand::ScrollDown, "整页下滚一行"},
    {VK_PRIOR, Modifier::None, ListCommand::PageUp, "向上翻一页"},
    {VK_NEXT, Modifier::None, ListCommand::PageDown, "向下翻一页"},
    {VK_HOME, Modifier::None, ListCommand::Home, "到行情表头"},
    {VK_END, Modifier::None, ListCommand::End, "到行情表末"},
};

/// Sideways by a column or a page.
inline constexpr KeyRow kListColumnKeys[] = {
    {VK_LEFT, Modifier::None, ListCommand::ColumnLeft, "向左滚动一列"},
    {VK_LEFT, Modifier::Ctrl, ListCommand::PageLeft, "向左滚动一页"},
    {VK_RIGHT, Modifier::None, ListCommand::ColumnRight, "向右滚动一列"},
    {VK_RIGHT, Modifier::Ctrl, ListCommand::PageRight, "向右滚动一页"},
};

/// Both, in that order.
inline constexpr auto kListMovingKeys = [] {
    std::array<KeyRow, std::size(kListRowKeys) + std::size(kListColumnKeys)> rows{};
    std::size_t next = 0;
    for (const KeyRow& row : kListRowKeys)
        rows[next++] = row;
    for (const KeyRow& row : kListColumnKeys)
        rows[next++] = row;
    return rows;
}();

}  // namespace tt
