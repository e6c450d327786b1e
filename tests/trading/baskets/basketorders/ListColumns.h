#pragma once

// Finding a list's column by its head, as the user reads it.

#include "frameworkapi/controls/SelectList.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tt::trading::basketorders {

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

}  // namespace tt::trading::basketorders
