#pragma once

#include <cstddef>
#include <cstdint>

namespace tt::engine {

/// Room in the page file for streams too short for pages of their own: slots of 128 bytes to a page, each size half
/// again or a third larger than the one before, several to a page. So the short streams of the day, a fifth of its
/// bytes, lie in the file that the long ones have their pages in, and not on the heap: their pages are file pages,
/// which the system can write out when memory runs short, and a run of pages whose slots are all given back leaves
/// the program's memory, as a long stream's full pages do.
///
/// Each slot has blocks on the disk before it is handed out, and keeps them; when the disk gives none, there is no
/// slot and the stream stays on the heap.
struct Slot {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

/// The smallest free slot of at least `size` bytes; none beyond a page, without the page file, or without blocks.
Slot TakeSlot(std::size_t size);
/// Gives back a slot that TakeSlot() gave, which is not read or written after.
void GiveSlot(Slot slot);

}  // namespace tt::engine
