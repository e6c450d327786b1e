#include "platform/quoteengine/packing/StreamSlots.h"

#include "platform/quoteengine/packing/PageFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <mutex>
#include <set>
#include <sys/mman.h>
#include <vector>

namespace tt::engine {
namespace {

/// Each half again as large as the one before or a third: a stream leaves about a sixth of its slot unused.
/// Those that are not a page's part take runs of three pages.
constexpr std::array<std::size_t, 11> kSlotSizes{128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096};
constexpr std::size_t kLargestSlot = kSlotSizes.back();
/// A run's slots are told taken or free by the bits of one word.
using SlotBits = std::uint64_t;

std::size_t SizeIndexOf(std::size_t size)
{
    return static_cast<std::size_t>(std::ranges::lower_bound(kSlotSizes, size) - kSlotSizes.begin());
}

/// The slots of each size, in a stretch of the page file of their own, which they fill from its start in runs of one
/// page or three. A new slot goes into the first run that has a free one, so that the runs at the end empty first as
/// streams grow out of a size.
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
        Size& slots = m_sizes[SizeIndexOf(size)];
        std::uint32_t run = 0;
        if (!slots.open.empty())
            run = *slots.open.begin();
        else if (!NewRun(slots, run))
            return {};
        SlotBits& taken = slots.taken[run];
        const int index = std::countr_one(taken);
        taken |= SlotBits(1) << index;
        if (taken == AllOf(slots))
            slots.open.erase(run);
        else
            slots.open.insert(run);
        return {slots.stretch.data + run * slots.run + static_cast<std::size_t>(index) * slots.slot, slots.slot};
    }

    void Give(Slot slot)
    {
        const std::scoped_lock lock(m_mutex);
        Size& slots = m_sizes[SizeIndexOf(slot.size)];
        const auto at = static_cast<std::size_t>(slot.data - slots.stretch.data);
        const auto run = static_cast<std::uint32_t>(at / slots.run);
        SlotBits& taken = slots.taken[run];
        taken &= ~(SlotBits(1) << (at % slots.run / slots.slot));
        // An empty run's pages leave the program's memory, and read as zeros again.
        if (taken == 0)
            madvise(slots.stretch.data + run * slots.run, slots.run, MADV_DONTNEED);
        slots.open.insert(run);
    }

private:
    struct Size {
        std::size_t slot = 0;
        /// The bytes of a run: a page, or three.
        std::size_t run = 0;
        /// Claimed with the first slot.
        Stretch stretch;
        /// The runs from the stretch's start handed out so far.
        std::uint32_t runs = 0;
        std::vector<SlotBits> taken;
        /// The runs with a free slot.
        std::set<std::uint32_t> open;
    };

    Slots()
    {
        for (std::size_t index = 0; index < m_sizes.size(); ++index) {
            m_sizes[index].slot = kSlotSizes[index];
            m_sizes[index].run = PageSize() * (PageSize() % kSlotSizes[index] == 0 ? 1 : 3);
        }
    }

    static SlotBits AllOf(const Size& slots)
    {
        const std::size_t perRun = slots.run / slots.slot;
        return perRun == std::numeric_limits<SlotBits>::digits ? ~SlotBits(0) : (SlotBits(1) << perRun) - 1;
    }

    /// A run with no slot taken; false when there is no page file or the stretch is full.
    static bool NewRun(Size& slots, std::uint32_t& run)
    {
        if (!slots.stretch.data)
            slots.stretch = PageFile::Instance().Claim();
        const std::size_t end = (slots.runs + 1) * slots.run;
        if (!slots.stretch.data || end > kStretch)
            return false;
        run = slots.runs++;
        slots.taken.push_back(0);
        // The next run's first writes would otherwise read in the file's pages under the engine's lock.
        for (std::size_t page = end; page < end + slots.run && page + PageSize() <= kStretch; page += PageSize())
            PageReadier::Instance().Ask(slots.stretch.data + page);
        return true;
    }

    std::mutex m_mutex;
    std::array<Size, kSlotSizes.size()> m_sizes;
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
