#include "platform/quoteengine/packing/PageFile.h"

#include "base/Log.h"
#include "base/Memory.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tt::engine {
namespace {

/// The page file is mapped in blocks of this many stretches, 16 GB of addresses that take no memory until written.
/// Thousands of streams move into the file when the market opens: a stream that moves then makes no system call.
constexpr std::size_t kStretchesPerBlock = 256;

bool PunchHole(int descriptor, std::int64_t offset, std::size_t size)
{
    return fallocate(descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(size)) == 0;
}

int MakeWritable(std::uint8_t* page)
{
    return madvise(page, PageSize(), MADV_POPULATE_WRITE) == 0 ? 0 : errno;
}

}  // namespace

std::size_t PageSize()
{
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

PageFile& PageFile::Instance()
{
    static PageFile& file = *new PageFile;
    return file;
}

PageFile::PageFile()
    : m_descriptor(open(DataRoot().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)), m_makeHole(PunchHole)
{
}

Stretch PageFile::Claim(std::size_t size)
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

bool PageFile::Allocate(std::int64_t offset, std::size_t size)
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
        LogWarning("行情分笔的页面文件不能再占用磁盘空间 (%s), 此后的分笔留在内存中", FromUtf8(std::strerror(error)));
    });
    return false;
}

void PageFile::Release(Stretch stretch)
{
    // The next stream to claim the stretch must find it empty, and the disk gets its room back; the pages leave the
    // mapping with it.
    FreeAside(std::shared_ptr<void>(stretch.data, [this, stretch](void*) {
        if (!Empty(stretch.offset, kStretch))
            return;
        const std::scoped_lock lock(m_mutex);
        m_free.push_back(stretch);
    }));
}

bool PageFile::Empty(std::int64_t offset, std::size_t size)
{
    // At the end of the program the file goes as a whole, at once: a hole for each of a day's streams took half a
    // minute.
    if (IsFreeingLeftToTheEnd())
        return false;
    HoleMaker makeHole;
    {
        const std::scoped_lock lock(m_mutex);
        makeHole = m_makeHole;
    }
    if (!makeHole(m_descriptor, offset, size))
        return false;
    m_refusing = m_cannotPromise.load();
    return true;
}

void PageFile::MakeHolesWith(HoleMaker maker)
{
    const std::scoped_lock lock(m_mutex);
    m_makeHole = maker ? std::move(maker) : PunchHole;
}

Stretch PageFile::Take()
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

bool PageFile::MapBlock()
{
    constexpr std::size_t kBlock = kStretch * kStretchesPerBlock;
    const std::int64_t offset = m_nextOffset;
    if (ftruncate(m_descriptor, static_cast<off_t>(offset + kBlock)) != 0)
        return false;
    void* block = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_NORESERVE, m_descriptor, offset);
    if (block == MAP_FAILED)
        return false;
    // A stream writes its pages one after the other; reading ahead would fill the file cache with the zeros of the
    // holes behind each one that it begins.
    madvise(block, kBlock, MADV_RANDOM);
    m_next = static_cast<std::uint8_t*>(block);
    m_blockEnd = m_next + kBlock;
    return true;
}

PageReadier::PageReadier() : m_makeWritable(MakeWritable) {}

PageReadier& PageReadier::Instance()
{
    static PageReadier& readier = *new PageReadier;
    return readier;
}

void PageReadier::Ask(std::uint8_t* page)
{
    if (m_unsupported)
        return;
    {
        const std::scoped_lock lock(m_mutex);
        m_pages.push_back(page);
    }
    m_wake.notify_one();
}

void PageReadier::ReadyNow(std::span<std::uint8_t* const> pages)
{
    PageMaker makeWritable;
    {
        const std::scoped_lock lock(m_mutex);
        makeWritable = m_makeWritable;
    }
    for (std::uint8_t* page : pages) {
        if (m_unsupported)
            return;
        // Systems before Linux 5.14 know no such advice; the streams then fault in their pages themselves.
        if (makeWritable(page) == EINVAL)
            m_unsupported = true;
    }
}

void PageReadier::ReadyWith(PageMaker maker)
{
    const std::scoped_lock lock(m_mutex);
    m_makeWritable = maker ? std::move(maker) : MakeWritable;
}

void PageReadier::Run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return !m_pages.empty(); })) {
        const std::vector<std::uint8_t*> pages = std::exchange(m_pages, {});
        lock.unlock();
        ReadyNow(pages);
        lock.lock();
    }
}

}  // namespace tt::engine
