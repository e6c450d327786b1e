#include "platform/quoteengine/packing/StreamBytes.h"

#include "platform/quoteengine/packing/PageFile.h"
#include "platform/quoteengine/packing/StreamSlots.h"

#include "base/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace tt::engine {
namespace {

/// A stream that needs this much moves into pages of its own.
constexpr std::size_t kPagedFrom = 32 << 10;
/// The same when the pages can lie in the page file: a page or two of memory is then all that one takes, however long.
/// From a page on, so that the block that a stream leaves on the heap as it moves is small: the heap keeps such blocks
/// between those of streams that stay, all day.
constexpr std::size_t kFiledFrom = 4 << 10;
constexpr std::size_t kLeastGrowth = 256;
/// The heap keeps what streams leave when they grow or move into pages, in holes between those that stay; once they
/// have left this much, it hands the holes back.
constexpr std::size_t kReturnAfter = 4 << 20;
/// Notes a block that a stream has left on the heap, by moving within it or out of it.
void LeftOnHeap(std::size_t bytes)
{
    static std::atomic<std::size_t> left = 0;
    if ((left += bytes) >= kReturnAfter) {
        left = 0;
        ReturnFreeMemory();
    }
}

}  // namespace

StreamBytes::StreamBytes(ByteView bytes)
{
    Append(bytes);
}

StreamBytes::StreamBytes(ByteView bytes, std::shared_ptr<const void> lender)
    : m_data(const_cast<std::uint8_t*>(bytes.data())), m_size(bytes.size()), m_room(bytes.size()),
      m_lender(std::move(lender))
{
}

StreamBytes::~StreamBytes()
{
    if (m_lender)
        return;
    if (m_paged)
        FreePages();
    else
        LetGoOfShortBytes();
}

std::size_t StreamBytes::Held() const
{
    // A stream in the file also holds the page made writable ahead of it.
    return m_paged ? WholePages(std::max(m_size, m_readied)) - m_filing : m_room;
}

void StreamBytes::FreePages()
{
    if (m_fileOffset >= 0)
        PageFile::Instance().Release({m_data, m_fileOffset});
    else
        munmap(m_data, m_room);
    m_fileOffset = -1;
    m_filing = 0;
    m_readied = 0;
    m_cached = 0;
    m_paged = false;
}

void StreamBytes::Reserve(std::size_t size)
{
    if (m_lender) {
        TakeOver(size);
        return;
    }
    if (size <= m_room)
        return;
    if (!m_paged && size >= kFiledFrom && ReserveInFile(size))
        return;
    if (!m_paged && size < kFiledFrom && ReserveInSlot(size))
        return;
    if (m_paged || size >= kPagedFrom) {
        if (ReserveInPages(size))
            return;
    }
    ReserveOnHeap(size);
}

void StreamBytes::TakeOver(std::size_t size)
{
    const ByteView lent = View();
    const auto lender = std::move(m_lender);
    m_data = nullptr;
    m_size = m_room = 0;
    Reserve(std::max(size, lent.size()));
    Append(lent);
}

void StreamBytes::ReserveOnHeap(std::size_t size)
{
    // An eighth leaves little unused; doubling would leave up to half of a long day's bytes.
    const std::size_t room = size + std::max(size / 8, kLeastGrowth);
    // Short streams all grow at once, so that one could seldom grow where it lies: it moves, and says what it left.
    void* grown = std::malloc(room);
    if (!grown)
        throw std::bad_alloc();
    if (m_size > 0)
        std::memcpy(grown, m_data, m_size);
    if (m_paged) {
        // The system has no mapping left to give.
        FreePages();
    } else {
        LetGoOfShortBytes();
    }
    m_data = static_cast<std::uint8_t*>(grown);
    m_room = room;
}

bool StreamBytes::ReserveInPages(std::size_t size)
{
    // Room that is never touched is only address space, so it may as well double, which spares the system moves.
    const std::size_t room = WholePages(std::max(size, 2 * m_room));
    if (m_paged && m_fileOffset < 0) {
        void* moved = mremap(m_data, m_room, room, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            return false;
        m_data = static_cast<std::uint8_t*>(moved);
        m_room = room;
        return true;
    }
    void* pages = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return false;
    if (m_size > 0)
        std::memcpy(pages, m_data, m_size);
    if (m_paged) {
        // It outgrew its stretch of the file.
        FreePages();
    } else {
        LetGoOfShortBytes();
    }
    m_data = static_cast<std::uint8_t*>(pages);
    m_room = room;
    m_paged = true;
    return true;
}

bool StreamBytes::ReserveInFile(std::size_t size)
{
    if (m_fileOffset >= 0 || size > kStretch)
        return false;
    const Stretch stretch = PageFile::Instance().Claim();
    if (!stretch.data)
        return false;
    if (m_size > 0)
        std::memcpy(stretch.data, m_data, m_size);
    LetGoOfShortBytes();
    m_data = stretch.data;
    m_room = kStretch;
    m_paged = true;
    m_fileOffset = stretch.offset;
    m_filing = 0;
    m_readied = m_cached = WholePages(m_size);
    return true;
}

bool StreamBytes::ReserveInSlot(std::size_t size)
{
    const Slot slot = TakeSlot(size);
    if (!slot.data)
        return false;
    if (m_size > 0)
        std::memcpy(slot.data, m_data, m_size);
    LetGoOfShortBytes();
    m_data = slot.data;
    m_room = slot.size;
    m_slotted = true;
    return true;
}

void StreamBytes::LetGoOfShortBytes()
{
    if (m_slotted) {
        GiveSlot({m_data, m_room});
        m_slotted = false;
    } else if (m_data) {
        std::free(m_data);
        LeftOnHeap(m_room);
    }
}

void StreamBytes::ReadyNextPage(std::size_t appended)
{
    if (m_fileOffset < 0)
        return;
    const std::size_t page = PageSize();
    const std::size_t next = WholePages(m_size);
    if (next >= m_room)
        return;
    // Into the file cache as soon as the stream begins the page before.
    if (next >= m_cached) {
        m_cached = next + page;
        PageReadier::Instance().Cache(m_data + next);
    }
    // The stream's own once another append as long as this one may reach it: where that one follows at once, before
    // the worker is done, it copies the page from the file cache.
    if (next >= m_readied && m_size + appended > next) {
        m_readied = next + page;
        PageReadier::Instance().Ask(m_data + next);
    }
}

void StreamBytes::PagesBetween(std::size_t from, std::size_t to, std::vector<std::uint8_t*>& pages) const
{
    if ((m_fileOffset < 0 && !m_slotted) || m_lender)
        return;
    // Before, the bytes move.
    from = std::max(from, m_filing);
    const std::size_t page = PageSize();
    const std::uint8_t* end = m_data + std::min(to, m_room);
    for (std::uint8_t* at = m_data + from - reinterpret_cast<std::uintptr_t>(m_data + from) % page; at < end;
         at += page)
        pages.push_back(at);
}

std::uint8_t* StreamBytes::NextPage() const
{
    if ((m_fileOffset < 0 && !m_slotted) || m_size >= m_room)
        return nullptr;
    const std::size_t page = PageSize();
    return m_data + m_size - reinterpret_cast<std::uintptr_t>(m_data + m_size) % page;
}

void StreamBytes::FileFullPages()
{
    if (m_fileOffset < 0)
        return;
    const std::size_t full = m_size / PageSize() * PageSize();
    if (full <= m_filing)
        return;
    PageFile::Instance().File({m_data, m_fileOffset}, m_filing, full);
    m_filing = full;
}

void StreamBytes::Resize(std::size_t size)
{
    if (size < m_filing)
        MoveOut(size);
    if (size > m_size) {
        Reserve(size);
        std::memset(m_data + m_size, 0, size - m_size);
    }
    m_size = size;
}

void StreamBytes::MoveOut(std::size_t size)
{
    // The worker may be copying the pages handed to the file as they are: written again, the change could be lost.
    StreamBytes moved;
    moved.Reserve(size);
    moved.Append(View().first(size));
    Swap(moved);
}

void StreamBytes::Swap(StreamBytes& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_room, other.m_room);
    std::swap(m_paged, other.m_paged);
    std::swap(m_slotted, other.m_slotted);
    std::swap(m_fileOffset, other.m_fileOffset);
    std::swap(m_filing, other.m_filing);
    std::swap(m_readied, other.m_readied);
    std::swap(m_cached, other.m_cached);
    std::swap(m_lender, other.m_lender);
}

void StreamBytes::Append(ByteView bytes)
{
    if (bytes.empty())
        return;
    std::memcpy(Extend(bytes.size()).data(), bytes.data(), bytes.size());
    ReadyNextPage(bytes.size());
}

std::span<std::uint8_t> StreamBytes::Extend(std::size_t size)
{
    // Before the caller fills the new bytes, which may go on into a page before them that is not full yet.
    FileFullPages();
    Reserve(m_size + size);
    const std::span<std::uint8_t> added(m_data + m_size, size);
    m_size += size;
    return added;
}

}  // namespace tt::engine
