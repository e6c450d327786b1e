#pragma once

// A list whose wide title column would push the columns after it past the list's edge on a small screen.

#include "frameworkapi/controls/ListColumn.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tt::info {

/// The columns with the one of that title narrowed, down to `least`, so that all shown columns fit `listWidth`; it
/// never grows past its own width.
template <class Row>
std::vector<ListColumn<Row>> FittedColumns(std::vector<ListColumn<Row>> columns, std::string_view title, int listWidth,
                                           int least)
{
    constexpr int kScrollBarWidth = 18;
    const auto fitted = std::ranges::find(columns, title, &ListColumn<Row>::title);
    if (fitted == columns.end())
        return columns;
    int others = kScrollBarWidth;
    for (const ListColumn<Row>& column : columns)
        if (!column.hidden && &column != &*fitted)
            others += column.width;
    fitted->width = std::clamp(listWidth - others, std::min(least, fitted->width), fitted->width);
    return columns;
}

}  // namespace tt::info
