#pragma once

// The small rules of an analysis view, apart from its windows.

#include <cstdint>

namespace tt::charts {

/// The markets that F11 shows next among a class's markets: from all of them to the first, then each in turn, then all
/// again. A mask of one market, or a choice that shares none with the mask, stays as it is.
std::uint32_t NextMarketSubset(std::uint32_t mask, std::uint32_t subset);

/// The pages of a printed list: each page repeats the last row of the one before.
int PrintPageCount(int rows, int rowsPerScreen);

}  // namespace tt::charts
