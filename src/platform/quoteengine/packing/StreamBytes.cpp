#include "platform/quoteengine/packing/StreamBytes.h"

#include "base/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace tt::engine {
namespace {

/// A stream that needs this much moves into pages of its own.
constexpr std::size_t kPagedFrom = 32 << 10;
constexpr std::size_t kLeastGrowth = 256;
/// The heap keeps what streams leave when they grow or move into pages, in holes between those that stay; once they
/// have left this much, it hands the holes back.
constexpr std::size_t kReturnAfter = 32 << 20;

std::size_t WholePages(std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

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
        munmap(m_data, m_room);
    else
        std::free(m_data);
}

std::size_t StreamBytes::Held() const
{
    return m_paged ? WholePages(m_size) : m_room;
}

void StreamBytes::Reserve(std::size_t size)
{
    if (m_lender) {
        TakeOver(size);
        return;
    }
    if (size <= m_room)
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
        munmap(m_data, m_room);
        m_paged = false;
    } else if (m_data) {
        std::free(m_data);
        LeftOnHeap(m_room);
    }
    m_data = static_cast<std::uint8_t*>(grown);
    m_room = room;
}

bool StreamBytes::ReserveInPages(std::size_t size)
{
    // Room that is never touched is only address space, so it may as well double, which spares the system moves.
    const std::size_t room = WholePages(std::max(size, 2 * m_room));
    if (m_paged) {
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
    std::free(m_data);
    LeftOnHeap(m_room);
    m_data = static_cast<std::uint8_t*>(pages);
    m_room = room;
    m_paged = true;
    return true;
}

void StreamBytes::Resize(std::size_t size)
{
    if (size > m_size) {
        Reserve(size);
        std::memset(m_data + m_size, 0, size - m_size);
    }
    m_size = size;
}

void StreamBytes::Append(ByteView bytes)
{
    if (!bytes.empty())
        std::memcpy(Extend(bytes.size()).data(), bytes.data(), bytes.size());
}

std::span<std::uint8_t> StreamBytes::Extend(std::size_t size)
{
    Reserve(m_size + size);
    const std::span<std::uint8_t> added(m_data + m_size, size);
    m_size += size;
    return added;
}

}  // namespace tt::engine
