#pragma once

// A position file keeps each leg's orders in a block of their own: the legs that have any take the blocks from a first
// id on, in leg order, and a reader takes them back in that order for the legs whose records count orders.

#include "common/SaveDataFile.h"

#include <cstdint>
#include <ranges>

namespace tt::trading {

/// One block for each of the legs' order lists that is not empty, numbered on from `first`.
template <std::ranges::input_range Lists>
void PutLegBlocks(SaveDataBlocks& blocks, std::uint32_t first, Lists&& lists, std::uint32_t mostCount)
{
    for (const auto& orders : lists)
        if (!std::ranges::empty(orders))
            blocks.Put(SaveDataBlock::FromArray(first++, orders, mostCount));
}

}  // namespace tt::trading
