/*
 * Pure arithmetic for an analysis view: stepping through a class's market bits and counting
 * printed pages, with no state kept between calls.
 */
#include "charts/analysis/view/ViewRules.h"

#include <algorithm>
#include <bit>

namespace tt::charts {

std::uint32_t NextMarketSubset(std::uint32_t mask, std::uint32_t subset)
{
    mask &= 0xFFFFFF;
    if (std::popcount(mask) < 2)
        return subset;
    const std::uint32_t lowest = mask & -mask;
    if (subset == mask || subset == 0)
        return lowest;
    const std::uint32_t shared = subset & mask;
    if (!shared)
        return subset;
    const std::uint32_t sharedLowest = shared & -shared;
    // Keeps the mask bits above the lowest chosen one: mask 1011 with choice 0010 leaves 1000;
    // with choice 1000 nothing is left, so the whole mask returns.
    const std::uint32_t above = mask & ~((sharedLowest << 1) - 1);
    return above ? above & -above : mask;
}

int PrintPageCount(int rows, int rowsPerScreen)
{
    // A page shows one row fewer than a screen, and never none.
    const int perPage = std::max(1, rowsPerScreen - 1);
    // Rounds up: 10 rows on a 5-row screen give (10 + 3) / 4 = 3 pages.
    return std::max(1, (std::max(rows, 0) + perPage - 1) / perPage);
}

}  // namespace tt::charts
