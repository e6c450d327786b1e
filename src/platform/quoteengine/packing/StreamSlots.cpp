#include "platform/quoteengine/packing/StreamSlots.h"

#include "platform/quoteengine/packing/PageFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

namespace tt::engine {
namespace {

constexpr std::size_t kSmallestSlot = 128;
/// 128 bytes to 4 KB, a page.
constexpr int kSizes = 6;
constexpr std::size_t kLargestSlot = kSmallestSlot << (kSizes - 1);
/// A page's slots are told taken or free by the bits of one word.
using SlotBits = std::uint64_t;
/// Blocks on the disk are asked for this far ahead of the pages handed out, so that a size asks seldom.
constexpr std::size_t kBlocksAhead = 64 << 10;

int SizeIndexOf(std::size_t size)
{
    int index = 0;
    while ((kSmallestSlot << index) < size)
        ++index;
    return index;
}

/// The slots of each size, in a stretch of the page file of their own, which they fill from its start. A new slot goes
/// into the first page that has a free one, so that the pages at the end empty first as streams grow out of a size.
class Slots {
public:
    /// Never destroyed, like the page file, whose stretches it holds.
    static Slots& Instance()
    {
        static Slots& slots = *new Slots;
        return slots;
    }

    Slot Take(std::size_t size)
    {
        // Pages larger than the largest slot would take the heap's room in slots of many times a stream.
        if (size > kLargestSlot || PageSize() != kLargestSlot)
            return {};
        const std::scoped_lock lock(m_mutex);
        Size& slots = m_sizes[static_cast<std::size_t>(SizeIndexOf(size))];
        std::uint32_t page = 0;
        if (!slots.open.empty())
            page = *slots.open.begin();
        else if (!NewPage(slots, page))
            return {};
        SlotBits& taken = slots.taken[page];
        const int index = std::countr_one(taken);
        taken |= SlotBits(1) << index;
        if (taken == AllOf(slots))
            slots.open.erase(page);
        else
            slots.open.insert(page);
        return {slots.stretch.data + page * PageSize() + static_cast<std::size_t>(index) * slots.slot, slots.slot};
    }

    void Give(Slot slot)
    {
        const std::scoped_lock lock(m_mutex);
        Size& slots = m_sizes[static_cast<std::size_t>(SizeIndexOf(slot.size))];
        const auto at = static_cast<std::size_t>(slot.data - slots.stretch.data);
        const auto page = static_cast<std::uint32_t>(at / PageSize());
        SlotBits& taken = slots.taken[page];
        taken &= ~(SlotBits(1) << (at % PageSize() / slots.slot));
        // An empty page leaves memory and the disk; it has to be given blocks again before its next slot.
        if (taken == 0 && PageFile::Instance().Empty(OffsetOf(slots, page), PageSize())) {
            slots.open.erase(page);
            slots.emptied.push_back(page);
        } else {
            slots.open.insert(page);
        }
    }

private:
    struct Size {
        std::size_t slot = 0;
        /// Claimed with the first slot.
        Stretch stretch;
        /// The pages from the stretch's start handed out so far, and the bytes from there that have blocks.
        std::uint32_t pages = 0;
        std::size_t blocks = 0;
        std::vector<SlotBits> taken;
        /// The pages with a free slot that have blocks.
        std::set<std::uint32_t> open;
        /// Those given back to the disk.
        std::vector<std::uint32_t> emptied;
    };

    Slots()
    {
        for (std::size_t index = 0; index < m_sizes.size(); ++index)
            m_sizes[index].slot = kSmallestSlot << index;
    }

    static SlotBits AllOf(const Size& slots)
    {
        const std::size_t perPage = PageSize() / slots.slot;
        return perPage == std::numeric_limits<SlotBits>::digits ? ~SlotBits(0) : (SlotBits(1) << perPage) - 1;
    }

    static std::int64_t OffsetOf(const Size& slots, std::uint32_t page)
    {
        return slots.stretch.offset + static_cast<std::int64_t>(page * PageSize());
    }

    /// A page with no slot taken and with blocks; false when the file has none to give.
    static bool NewPage(Size& slots, std::uint32_t& page)
    {
        PageFile& file = PageFile::Instance();
        if (!slots.emptied.empty()) {
            if (!file.Allocate(OffsetOf(slots, slots.emptied.back()), PageSize()))
                return false;
            page = slots.emptied.back();
            slots.emptied.pop_back();
            return true;
        }
        if (!slots.stretch.data) {
            slots.stretch = file.Claim(kBlocksAhead);
            if (!slots.stretch.data)
                return false;
            slots.blocks = kBlocksAhead;
        }
        const std::size_t end = (slots.pages + 1) * PageSize();
        if (end > kStretch)
            return false;
        if (end > slots.blocks) {
            const std::size_t more = std::min(kBlocksAhead, kStretch - slots.blocks);
            if (!file.Allocate(slots.stretch.offset + static_cast<std::int64_t>(slots.blocks), more))
                return false;
            slots.blocks += more;
        }
        page = slots.pages++;
        slots.taken.push_back(0);
        // The next page's first write would otherwise wait in the file system under the engine's lock.
        if (end + PageSize() <= slots.blocks)
            PageReadier::Instance().Ask(slots.stretch.data + end);
        return true;
    }

    std::mutex m_mutex;
    std::array<Size, kSizes> m_sizes;
};

}  // namespace

Slot TakeSlot(std::size_t size)
{
    return Slots::Instance().Take(size);
}

void GiveSlot(Slot slot)
{
    Slots::Instance().Give(slot);
}

}  // namespace tt::engine
