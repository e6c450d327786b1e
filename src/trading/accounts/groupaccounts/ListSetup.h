#pragma once

// How the lists of the desk are set up: their columns after the line numbers, which every list here heads "序".

#include "frameworkapi/controls/SelectList.h"

#include <vector>

namespace tt::trading::groupaccounts {

/// The width of the line numbers' column.
constexpr int kLineNumberWidth = 32;

/// Shows the line numbers in a first column "序".
inline void NumberLines(CVQSelectList& list, int width = kLineNumberWidth)
{
    list.SetListItemOrder(true, width, "序");
}

/// What a list offers beyond its columns.
struct ListOptions {
    bool sort = false;         ///< a click on a head sorts the lines
    bool check = false;        ///< each line has a tick
    bool multiSelect = false;  ///< more than one line can be chosen
    int numberWidth = kLineNumberWidth;
};

/// Gives a list its columns after the line numbers, and what it offers beyond them.
template <class Row>
void SetUpList(CVQSelectList& list, const std::vector<ListColumn<Row>>& columns, const ListOptions& options = {})
{
    list.SetHeadDef<Row>(columns);
    NumberLines(list, options.numberWidth);
    list.EnableSort(options.sort);
    list.EnableCheck(options.check);
    list.EnableMultiSelect(options.multiSelect);
}

}  // namespace tt::trading::groupaccounts
