#pragma once

// A basket's member as the tests of its editor, file and index write it.

#include "trading/baskets/basketstore/api/Baskets.h"

#include <string_view>

namespace tt::baskets {

/// A member of the Shanghai market: so many shares, or so much of the basket's value.
inline VQCOMBDETAIL Member(std::string_view code, int quantity, double weight = 0)
{
    VQCOMBDETAIL row;
    row.code = code;
    row.market = "SH";
    row.quantity = quantity;
    row.weight = weight;
    return row;
}

}  // namespace tt::baskets
