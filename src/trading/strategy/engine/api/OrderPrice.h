#pragma once

// The price of a leg's order from the live Level-2 book, by the panels' price modes and offsets.

#include "base/Export.h"

#include <string_view>

namespace tt {
struct KrvDynamicData_Packet;
}

namespace tt::strategy {

/// The price in 1/10000 by a price mode and an offset in ticks, within the day's limits; 0 or less when there is
/// none. Side 'B' or 'S' (also the credit side codes 111 to 116).
TT_API int CalcOrderPriceByMode(char side, int mode, std::string_view code, std::string_view market, int offsetSteps,
                                int quantity, char creditKind);
/// The same over a record that the caller has read.
TT_API int CalcOrderPriceByMode(const KrvDynamicData_Packet& book, char side, int mode, std::string_view code,
                                int offsetSteps, int quantity, char creditKind);

}  // namespace tt::strategy
