#pragma once

// A list whose wide columns would push the columns after them past the list's edge on a small screen.

#include "frameworkapi/controls/ListColumn.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tt::info {

/// A column that gives up room when the list is narrow, down to `least`.
struct ColumnGivingRoom {
    std::string_view title;
    int least = 0;
};

/// The columns with those named narrowed, one after the other and each down to its least, as far as it takes for all
/// shown columns to fit `listWidth`; none grows past its own width.
template <class Row>
std::vector<ListColumn<Row>> FittedColumns(std::vector<ListColumn<Row>> columns, int listWidth,
                                           std::initializer_list<ColumnGivingRoom> giving)
{
    constexpr int kScrollBarWidth = 18;
    int over = kScrollBarWidth - listWidth;
    for (const ListColumn<Row>& column : columns)
        over += column.hidden ? 0 : column.width;
    for (const ColumnGivingRoom& room : giving) {
        const auto column = std::ranges::find(columns, room.title, &ListColumn<Row>::title);
        if (over <= 0)
            break;
        if (column == columns.end() || column->hidden)
            continue;
        const int given = std::clamp(over, 0, std::max(column->width - room.least, 0));
        column->width -= given;
        over -= given;
    }
    return columns;
}

}  // namespace tt::info
