#pragma once

// The blocks of a position's detail file and the limits it records, shared by the processor's sending and its
// take-up.

#include <cstdint>

namespace tt::trading::optionarbitrage {

/// The blocks of the detail file; the legs' order slots follow from BLOCK_FIRST_SLOTS, one block per leg with slots.
enum DetailBlock : std::uint32_t {
    BLOCK_LEGS = 0,
    BLOCK_STOCK_ORDERS = 1,
    BLOCK_STOCK_CANCELLABLE = 2,
    BLOCK_STOCK_DEALS = 3,
    BLOCK_OPTION_ORDERS = 4,
    BLOCK_OPTION_CANCELLABLE = 5,
    BLOCK_OPTION_DEALS = 6,
    BLOCK_FIRST_SLOTS = 7,
};
/// The limits that the file records for its readers. Ours read every row written: a cache that outgrew its limit,
/// as a long position's deals can, must not lose rows at a restart.
inline constexpr std::uint32_t kMostLegs = 2000, kMostRows = 1000, kMostSlots = 1000;

}  // namespace tt::trading::optionarbitrage
