#pragma once

#include <cstddef>
#include <cstdint>

namespace tt::engine {

/// Room in the page file for streams too short for pages of their own: slots of 128 bytes to a page, each size half
/// again or a third larger than the one before, several to a page. So the short streams of the day, a fifth of its
/// bytes, lie beside the long ones and not on the heap, whose holes between the streams that stay would keep what
/// those that grew left behind; a run of pages whose slots are all given back leaves the program's memory. Their
/// pages are written as the streams grow, so they stay the program's own and are never handed to the file.
struct Slot {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

/// The smallest free slot of at least `size` bytes; none beyond a page, or without the page file.
Slot TakeSlot(std::size_t size);
/// Gives back a slot that TakeSlot() gave, which is not read or written after.
void GiveSlot(Slot slot);

}  // namespace tt::engine
