#include "platform/quoteengine/packing/StreamBytes.h"

#include "base/Log.h"
#include "base/Memory.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

std::size_t PageSize();

std::size_t WholePages(std::size_t bytes)
{
    const std::size_t page = PageSize();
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

/// Each long stream may grow to this much in its stretch of the page file; beyond it, it moves into plain memory.
constexpr std::size_t kStretch = 64 << 20;
/// The page file is mapped in blocks of this many stretches, 16 GB of addresses that take no memory until written.
/// Thousands of streams move into the file when the market opens: a stream that moves then makes no system call.
constexpr std::size_t kStretchesPerBlock = 256;
/// A stream in the file has its blocks given this far beyond its bytes, so that it asks the file system for them once
/// every few pages rather than on each.
constexpr std::size_t kBlocksAhead = 16 << 10;

/// Where a stream's stretch lies in the file and in memory.
struct Stretch {
    std::uint8_t* data = nullptr;
    std::int64_t offset = -1;
};

/// The nameless file in which long streams keep their pages. It is sparse: only the pages written take disk room, and
/// those of a freed stream are handed back at once. The system removes it when the program ends.
///
/// A store into a page of the mapping that has no block on the disk behind it kills the program, so a stream writes
/// only where the file system has promised blocks. When it promises none, the disk is full, or the file system cannot
/// promise them at all: streams then stay in plain memory, or move back into it.
class PageFile {
public:
    /// Never closed: a stream freed late would otherwise punch holes into whatever file got the number next.
    static PageFile& Instance()
    {
        static PageFile& file = *new PageFile;
        return file;
    }

    /// A free stretch with blocks for its first `size` bytes; none without a file or blocks.
    Stretch Claim(std::size_t size)
    {
        if (m_descriptor < 0 || m_refusing)
            return {};
        const Stretch stretch = Take();
        if (!stretch.data || Allocate(stretch.offset, size))
            return stretch;
        // Nothing was written into it: it needs no hole.
        const std::scoped_lock lock(m_mutex);
        m_free.push_back(stretch);
        return {};
    }

    /// Gives blocks on the disk to the bytes at `offset`, whatever they hold, without changing them. False when the
    /// file system gives none, after which it is not asked again until a stream gives some back.
    bool Allocate(std::int64_t offset, std::size_t size)
    {
        if (m_descriptor < 0 || m_refusing)
            return false;
        if (fallocate(m_descriptor, FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(size)) == 0)
            return true;
        const int error = errno;
        // One that cannot give blocks ahead never will.
        m_cannotPromise = error == EOPNOTSUPP || error == ENOSYS;
        m_refusing = true;
        static std::once_flag warned;
        std::call_once(warned, [error] {
            LogWarning("行情分笔的页面文件不能再占用磁盘空间 (%s), 此后的分笔留在内存中",
                       FromUtf8(std::strerror(error)));
        });
        return false;
    }

    void Release(Stretch stretch)
    {
        // The next stream to claim the stretch must find it empty, and the disk gets its room back; the pages leave
        // the mapping with it. At the end of the program the file goes as a whole, at once: a hole for each of a
        // day's streams took half a minute.
        if (IsFreeingLeftToTheEnd())
            return;
        if (fallocate(m_descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, stretch.offset, kStretch) != 0)
            return;
        m_refusing = m_cannotPromise.load();
        const std::scoped_lock lock(m_mutex);
        m_free.push_back(stretch);
    }

private:
    PageFile() : m_descriptor(open(DataRoot().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)) {}

    Stretch Take()
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_free.empty()) {
            const Stretch stretch = m_free.back();
            m_free.pop_back();
            return stretch;
        }
        if (m_next == m_blockEnd && !MapBlock())
            return {};
        const Stretch stretch{m_next, m_nextOffset};
        m_next += kStretch;
        m_nextOffset += kStretch;
        return stretch;
    }

    /// Grows the file by a block and maps it; false when the system refuses either.
    bool MapBlock()
    {
        constexpr std::size_t kBlock = kStretch * kStretchesPerBlock;
        const std::int64_t offset = m_nextOffset;
        if (ftruncate(m_descriptor, static_cast<off_t>(offset + kBlock)) != 0)
            return false;
        void* block = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_NORESERVE, m_descriptor, offset);
        if (block == MAP_FAILED)
            return false;
        // A stream writes its pages one after the other; reading ahead would fill the file cache with the zeros of
        // the holes behind each one that it begins.
        madvise(block, kBlock, MADV_RANDOM);
        m_next = static_cast<std::uint8_t*>(block);
        m_blockEnd = m_next + kBlock;
        return true;
    }

    const int m_descriptor;
    /// Set when the file system last gave no blocks, until the disk has room again.
    std::atomic<bool> m_refusing = false;
    std::atomic<bool> m_cannotPromise = false;
    std::mutex m_mutex;
    std::uint8_t* m_next = nullptr;
    std::uint8_t* m_blockEnd = nullptr;
    std::int64_t m_nextOffset = 0;
    std::vector<Stretch> m_free;
};

std::size_t PageSize()
{
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

/// Makes pages of the page file writable before their streams reach them, on a worker. The first write to a page of a
/// file goes through the file system, which can wait for the disk while it writes out much, and streams are written
/// under the engine's lock: the window thread would wait too. The pages' bytes are left as they are, so a page whose
/// stream has moved on or gone meanwhile is no harm.
///
/// Each page's block was given before, by the stream's call on the file: a write fault that has to give it holds the
/// address space's lock while the file system waits for its own, which its writing out of the file holds as long as
/// the disk takes (120 ms in a soak), and every thread that maps or unmaps memory meanwhile waits for the address
/// space's lock, the window thread too.
class PageReadier {
public:
    /// Never destroyed, like the page file.
    static PageReadier& Instance()
    {
        static PageReadier& readier = *new PageReadier;
        return readier;
    }

    /// A page of the page file whose block has been given.
    void Ask(std::uint8_t* page)
    {
        if (m_unsupported)
            return;
        {
            const std::scoped_lock lock(m_mutex);
            m_pages.push_back(page);
        }
        m_wake.notify_one();
    }

private:
    void Run(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        while (m_wake.wait(lock, stop, [this] { return !m_pages.empty(); })) {
            const std::vector<std::uint8_t*> pages = std::exchange(m_pages, {});
            lock.unlock();
            for (std::uint8_t* page : pages) {
                // Systems before Linux 5.14 know no such advice; the streams then fault in their pages themselves.
                if (madvise(page, PageSize(), MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
                    m_unsupported = true;
                    break;
                }
            }
            lock.lock();
        }
    }

    std::atomic<bool> m_unsupported = false;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::vector<std::uint8_t*> m_pages;
    std::jthread m_worker{[this](std::stop_token stop) { Run(stop); }};
};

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
        std::free(m_data);
}

std::size_t StreamBytes::Held() const
{
    // A stream in the file also holds the page made writable ahead of it.
    return m_paged ? WholePages(std::max(m_size, m_readied)) - m_letGo : m_room;
}

void StreamBytes::FreePages()
{
    if (m_fileOffset >= 0)
        PageFile::Instance().Release({m_data, m_fileOffset});
    else
        munmap(m_data, m_room);
    m_fileOffset = -1;
    m_letGo = 0;
    m_readied = 0;
    m_paged = false;
}

void StreamBytes::Reserve(std::size_t size)
{
    if (m_lender) {
        TakeOver(size);
        return;
    }
    if (size <= m_room || GrowInFile(size))
        return;
    if (!m_paged && size >= kFiledFrom && ReserveInFile(size))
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
        std::free(m_data);
        LeftOnHeap(m_room);
    }
    m_data = static_cast<std::uint8_t*>(pages);
    m_room = room;
    m_paged = true;
    return true;
}

/// How much of its stretch a stream of `size` bytes has blocks for.
std::size_t BlocksFor(std::size_t size)
{
    return std::min(kStretch, WholePages(size) + kBlocksAhead);
}

bool StreamBytes::ReserveInFile(std::size_t size)
{
    if (m_fileOffset >= 0 || size > kStretch)
        return false;
    const std::size_t room = BlocksFor(size);
    const Stretch stretch = PageFile::Instance().Claim(room);
    if (!stretch.data)
        return false;
    if (m_size > 0)
        std::memcpy(stretch.data, m_data, m_size);
    std::free(m_data);
    LeftOnHeap(m_room);
    m_data = stretch.data;
    m_room = room;
    m_paged = true;
    m_fileOffset = stretch.offset;
    m_letGo = 0;
    m_readied = WholePages(m_size);
    return true;
}

bool StreamBytes::GrowInFile(std::size_t size)
{
    if (m_fileOffset < 0 || size > kStretch)
        return false;
    const std::size_t room = BlocksFor(size);
    if (!PageFile::Instance().Allocate(m_fileOffset + static_cast<std::int64_t>(m_room), room - m_room))
        return false;
    m_room = room;
    return true;
}

void StreamBytes::ReadyNextPage()
{
    // Asked when a quarter of a page is left, so that few streams have a page ready that they do not write yet.
    const std::size_t page = PageSize();
    const std::size_t next = (m_size + page / 4) / page * page;
    if (m_fileOffset < 0 || next < m_readied || next >= m_room)
        return;
    m_readied = next + page;
    PageReadier::Instance().Ask(m_data + next);
}

void StreamBytes::LetGoOfFullPages()
{
    if (m_fileOffset < 0)
        return;
    // Also the pages that readers or a rewrite brought back since the last time.
    const std::size_t full = m_size / PageSize() * PageSize();
    if (full > m_letGo && madvise(m_data, full, MADV_DONTNEED) == 0)
        m_letGo = full;
}

void StreamBytes::Resize(std::size_t size)
{
    if (size > m_size) {
        Reserve(size);
        std::memset(m_data + m_size, 0, size - m_size);
    }
    m_size = size;
    m_letGo = std::min(m_letGo, size / PageSize() * PageSize());
}

void StreamBytes::Append(ByteView bytes)
{
    if (!bytes.empty())
        std::memcpy(Extend(bytes.size()).data(), bytes.data(), bytes.size());
}

std::span<std::uint8_t> StreamBytes::Extend(std::size_t size)
{
    // Before the caller fills the new bytes, so that their pages are not let go of unwritten.
    LetGoOfFullPages();
    Reserve(m_size + size);
    const std::span<std::uint8_t> added(m_data + m_size, size);
    m_size += size;
    ReadyNextPage();
    return added;
}

}  // namespace tt::engine
