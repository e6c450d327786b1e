#include "platform/quoteengine/packing/PageFile.h"

#include "base/Log.h"
#include "base/Memory.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tt::engine {
namespace {

/// A test's stand-in for one of the file's hooks, or the real one where it gives none.
template <class Hook, class Real>
void SetHook(std::mutex& mutex, Hook& hook, Hook given, Real real)
{
    const std::scoped_lock lock(mutex);
    hook = given ? std::move(given) : Hook(real);
}

/// The page file is mapped in blocks of this many stretches, 16 GB of addresses that take no memory until written.
/// Thousands of streams move into the file when the market opens: a stream that moves then makes no system call.
constexpr std::size_t kStretchesPerBlock = 256;
constexpr std::size_t kBlock = kStretch * kStretchesPerBlock;
/// A stream moves into the file at 4 KB, and its records go on into the page after.
constexpr std::size_t kReadyAtClaim = 8 << 10;

bool PunchHole(int descriptor, std::int64_t offset, std::size_t size)
{
    return fallocate(descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(size)) == 0;
}

int MakeWritable(std::uint8_t* page)
{
    return madvise(page, PageSize(), MADV_POPULATE_WRITE) == 0 ? 0 : errno;
}

bool PagesInMemory(const std::uint8_t* first, std::size_t size)
{
    std::vector<unsigned char> pages(size / PageSize());
    if (mincore(const_cast<std::uint8_t*>(first), size, pages.data()) != 0)
        return false;
    return std::ranges::all_of(pages, [](unsigned char page) { return (page & 1) != 0; });
}

/// The most that one read of the page file takes.
constexpr std::size_t kReadStep = 64 << 10;
/// What is read in is brought into the file cache and touched so much at a time, so that the cache still holds the
/// first pages of a step when they are touched.
constexpr std::size_t kReadInStep = 1 << 20;

/// The whole pages that `bytes` lie in.
ByteView WholePagesOf(ByteView bytes)
{
    const std::size_t page = PageSize();
    const auto first = reinterpret_cast<std::uintptr_t>(bytes.data()) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
    return {reinterpret_cast<const std::uint8_t*>(first), WholePages(end - first)};
}

/// Reads the pages of `bytes` that are not in memory into the file cache: those of the page file from the file, the
/// others asked of the system at once.
void FillCache(ByteView bytes)
{
    const std::size_t page = PageSize();
    std::array<unsigned char, kReadInStep / 4096> resident{};
    for (ByteView rest = WholePagesOf(bytes); !rest.empty();) {
        const ByteView step = rest.first(std::min(rest.size(), resident.size() * page));
        rest = rest.subspan(step.size());
        const std::size_t pages = step.size() / page;
        if (mincore(const_cast<std::uint8_t*>(step.data()), step.size(), resident.data()) != 0)
            std::fill_n(resident.begin(), pages, 0);
        for (std::size_t from = 0; from < pages;) {
            if ((resident[from] & 1) != 0) {
                ++from;
                continue;
            }
            std::size_t to = from + 1;
            while (to < pages && (resident[to] & 1) == 0)
                ++to;
            const ByteView missing = step.subspan(from * page, (to - from) * page);
            // The system reads another file's pages in without the address space's lock, and its faults let go of it
            // while the disk reads.
            if (!PageFile::Instance().ReadIntoCache(missing))
                madvise(const_cast<std::uint8_t*>(missing.data()), missing.size(), MADV_WILLNEED);
            from = to;
        }
    }
}

/// Writes all of `bytes` at `offset`; false at the first error, which errno then tells.
bool WriteAt(int descriptor, const std::uint8_t* bytes, std::size_t size, std::int64_t offset)
{
    while (size > 0) {
        const ssize_t written = pwrite(descriptor, bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

/// The page file in the data's folder, where that is not in memory; -1 otherwise.
int OpenPageFile()
{
    const int descriptor = open(DataRoot().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    struct statfs system {};
    if (descriptor >= 0 && fstatfs(descriptor, &system) == 0 &&
        (system.f_type == TMPFS_MAGIC || system.f_type == RAMFS_MAGIC)) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

}  // namespace

void ReadIntoCache(int descriptor, std::int64_t offset, std::size_t size)
{
    if (size > kReadStep)
        readahead(descriptor, offset, size);
    thread_local std::vector<std::uint8_t> buffer;
    buffer.resize(std::min(size, kReadStep));
    for (std::size_t done = 0; done < size;) {
        const ssize_t read = pread(descriptor, buffer.data(), std::min(size - done, kReadStep),
                                   offset + static_cast<std::int64_t>(done));
        if (read < 0 && errno == EINTR)
            continue;
        // Where the file cannot be read, the faults read what there is, as before.
        if (read <= 0)
            break;
        done += static_cast<std::size_t>(read);
    }
}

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

PageFile::PageFile() : m_descriptor(OpenPageFile()), m_makeHole(PunchHole), m_write(WriteAt)
{
    const Block first = MapBlock(0);
    if (first.data)
        m_blocks.push_back(first);
    m_next = first.data;
    m_blockEnd = first.data ? first.data + kBlock : nullptr;
    m_nextBlock = kBlock;
}

Stretch PageFile::Claim()
{
    if (m_descriptor < 0)
        return {};
    Stretch stretch;
    std::uint8_t* following = nullptr;
    {
        const std::scoped_lock lock(m_mutex);
        stretch = Take();
        following = !m_free.empty() ? m_free.back().data : m_next != m_blockEnd ? m_next : nullptr;
    }
    // A stream that moves into a stretch copies its first pages there at once, under the engine's lock: the next
    // stretch has them made ready meanwhile.
    if (following) {
        for (std::size_t page = 0; page < kReadyAtClaim; page += PageSize())
            PageReadier::Instance().Ask(following + page);
    }
    return stretch;
}

Stretch PageFile::Take()
{
    if (!m_free.empty()) {
        const Stretch stretch = m_free.back();
        m_free.pop_back();
        ++m_inUse;
        return stretch;
    }
    if (m_next == m_blockEnd && m_spare.data) {
        m_next = m_spare.data;
        m_blockEnd = m_next + kBlock;
        m_nextOffset = m_spare.offset;
        m_spare = {};
        m_spareAsked = false;
    }
    // The next block is mapped while this one is used; until it is, streams stay in plain memory.
    if (!m_spareAsked && m_next) {
        m_spareAsked = true;
        m_jobs.push_back({.kind = Job::Kind::MapBlock, .stretch = {nullptr, m_nextBlock}});
        m_nextBlock += kBlock;
        m_wake.notify_one();
    }
    if (m_next == m_blockEnd)
        return {};
    const Stretch stretch{m_next, m_nextOffset};
    m_next += kStretch;
    m_nextOffset += kStretch;
    ++m_inUse;
    return stretch;
}

void PageFile::File(Stretch stretch, std::size_t from, std::size_t to)
{
    Ask({.kind = Job::Kind::File, .stretch = stretch, .from = from, .to = to});
}

void PageFile::Release(Stretch stretch)
{
    Ask({.kind = Job::Kind::Release, .stretch = stretch});
}

void PageFile::Ask(Job job)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_jobs.push_back(job);
    }
    m_wake.notify_one();
}

void PageFile::Settle()
{
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_jobs.empty() && !m_working; });
}

void PageFile::MakeHolesWith(HoleMaker maker)
{
    SetHook(m_mutex, m_makeHole, std::move(maker), PunchHole);
}

void PageFile::WriteWith(PageWriter writer)
{
    SetHook(m_mutex, m_write, std::move(writer), WriteAt);
}

void PageFile::Run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); })) {
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        m_working = true;
        lock.unlock();
        Block mapped;
        switch (job.kind) {
        case Job::Kind::File: FileNow(job); break;
        case Job::Kind::Release: ReleaseNow(job.stretch); break;
        case Job::Kind::MapBlock: mapped = MapBlock(job.stretch.offset); break;
        }
        lock.lock();
        // A block that the system refused is not asked for again.
        if (mapped.data) {
            m_spare = mapped;
            m_blocks.push_back(mapped);
        }
        m_working = false;
        if (m_jobs.empty())
            m_settled.notify_all();
    }
}

void PageFile::FileNow(const Job& job)
{
    // From where the file's copy ends, which is before the job's start where the disk had no room.
    std::size_t& filed = m_filed[job.stretch.offset];
    if (m_refusing || job.to <= filed)
        return;
    PageWriter write;
    {
        const std::scoped_lock lock(m_mutex);
        write = m_write;
    }
    if (!write(m_descriptor, job.stretch.data + filed, job.to - filed,
               job.stretch.offset + static_cast<std::int64_t>(filed))) {
        const int error = errno;
        m_refusing = true;
        static std::once_flag warned;
        std::call_once(warned, [error] {
            LogWarning("行情分笔的页面文件不能再占用磁盘空间 (%s), 此后的分笔留在内存中",
                       FromUtf8(std::strerror(error)));
        });
        return;
    }
    // The stream's own copies go, and the pages that readers brought back since the last time: the file cache holds the
    // same bytes.
    madvise(job.stretch.data, job.to, MADV_DONTNEED);
    filed = job.to;
}

void PageFile::ReleaseNow(Stretch stretch)
{
    const bool inTheFile = m_filed.erase(stretch.offset) > 0;
    madvise(stretch.data, kStretch, MADV_DONTNEED);
    std::size_t inUse = 0;
    {
        const std::scoped_lock lock(m_mutex);
        inUse = --m_inUse;
        // None of its pages went into the file, which holds only the zeros of its hole there: a page that a late
        // readier makes the stream's own reads them too.
        if (!inTheFile) {
            m_free.push_back(stretch);
            return;
        }
    }
    m_released.push_back(stretch);
    if (m_released.size() > inUse)
        EmptyReleased();
}

void PageFile::EmptyReleased()
{
    // At the end of the program the file goes as a whole, at once: a hole for each of a day's streams took half a
    // minute.
    if (IsFreeingLeftToTheEnd())
        return;
    HoleMaker makeHole;
    {
        const std::scoped_lock lock(m_mutex);
        makeHole = m_makeHole;
    }
    // A stretch that the file system does not empty is not claimed again.
    std::vector<Stretch> emptied;
    for (const Stretch stretch : std::exchange(m_released, {})) {
        // The hole first: a page that a late readier makes the stream's own meanwhile is then let go of as well, and
        // one made after reads the hole's zeros.
        if (makeHole(m_descriptor, stretch.offset, kStretch))
            emptied.push_back(stretch);
        madvise(stretch.data, kStretch, MADV_DONTNEED);
    }
    if (emptied.empty())
        return;
    m_refusing = false;
    const std::scoped_lock lock(m_mutex);
    m_free.insert(m_free.end(), emptied.begin(), emptied.end());
}

PageFile::Block PageFile::MapBlock(std::int64_t offset)
{
    if (m_descriptor < 0 ||
        ftruncate(m_descriptor, static_cast<off_t>(offset + static_cast<std::int64_t>(kBlock))) != 0)
        return {};
    void* block = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_NORESERVE, m_descriptor, offset);
    if (block == MAP_FAILED)
        return {};
    // A stream writes its pages one after the other; reading ahead would fill the file cache with the zeros of the
    // holes behind each one that it begins.
    madvise(block, kBlock, MADV_RANDOM);
    return {static_cast<std::uint8_t*>(block), offset};
}

std::int64_t PageFile::OffsetOf(const std::uint8_t* address)
{
    const std::scoped_lock lock(m_mutex);
    for (const Block& block : m_blocks) {
        if (address >= block.data && address < block.data + kBlock)
            return block.offset + (address - block.data);
    }
    return -1;
}

bool PageFile::ReadIntoCache(ByteView bytes)
{
    if (bytes.empty())
        return true;
    const ByteView pages = WholePagesOf(bytes);
    const std::int64_t offset = OffsetOf(pages.data());
    if (offset < 0 || OffsetOf(pages.data() + pages.size() - 1) != offset + std::ssize(pages) - 1)
        return false;
    engine::ReadIntoCache(m_descriptor, offset, pages.size());
    return true;
}

PageReadier::PageReadier()
    : m_makeWritable(MakeWritable), m_readIn([this](ByteView bytes) { ReadIn(bytes); }), m_fillCache(FillCache),
      m_inMemory(PagesInMemory)
{
}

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

void PageReadier::Cache(std::uint8_t* page)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_cached.push_back(page);
    }
    m_wake.notify_one();
}

void PageReadier::ReadyNow(std::span<std::uint8_t* const> pages)
{
    PageMaker makeWritable;
    CacheFiller fill;
    {
        const std::scoped_lock lock(m_mutex);
        makeWritable = m_makeWritable;
        fill = m_fillCache;
    }
    for (std::uint8_t* page : pages) {
        if (m_unsupported)
            return;
        fill(ByteView(page, PageSize()));
        // Systems before Linux 5.14 know no such advice; the streams then fault in their pages themselves.
        if (makeWritable(page) == EINVAL)
            m_unsupported = true;
    }
}

void PageReadier::ReadInNow(ByteView bytes)
{
    PageReader readIn;
    {
        const std::scoped_lock lock(m_mutex);
        readIn = m_readIn;
    }
    readIn(bytes);
}

void PageReadier::Settle()
{
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_pages.empty() && m_cached.empty() && !m_working; });
}

bool PageReadier::InMemory(ByteView bytes) const
{
    if (bytes.empty())
        return true;
    PageCounter inMemory;
    {
        const std::scoped_lock lock(m_mutex);
        inMemory = m_inMemory;
    }
    const std::size_t page = PageSize();
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data()) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
    return inMemory(reinterpret_cast<const std::uint8_t*>(start), WholePages(end - start));
}

void PageReadier::ReadIn(ByteView bytes)
{
    CacheFiller fill;
    {
        const std::scoped_lock lock(m_mutex);
        fill = m_fillCache;
    }
    const std::size_t page = PageSize();
    for (ByteView rest = bytes; !rest.empty();) {
        const ByteView step = rest.first(std::min(rest.size(), kReadInStep));
        rest = rest.subspan(step.size());
        fill(step);
        const auto end = reinterpret_cast<std::uintptr_t>(step.data() + step.size());
        for (auto at = reinterpret_cast<std::uintptr_t>(step.data()); at < end; at = (at / page + 1) * page)
            static_cast<void>(*reinterpret_cast<const volatile std::uint8_t*>(at));
    }
}

void PageReadier::FillCacheWith(CacheFiller filler)
{
    SetHook(m_mutex, m_fillCache, std::move(filler), FillCache);
}

void PageReadier::InMemoryWith(PageCounter counter)
{
    SetHook(m_mutex, m_inMemory, std::move(counter), PagesInMemory);
}

void PageReadier::ReadInWith(PageReader reader)
{
    SetHook(m_mutex, m_readIn, std::move(reader), [this](ByteView bytes) { ReadIn(bytes); });
}

void PageReadier::ReadyWith(PageMaker maker)
{
    SetHook(m_mutex, m_makeWritable, std::move(maker), MakeWritable);
}

void PageReadier::Run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return !m_pages.empty() || !m_cached.empty(); })) {
        const std::vector<std::uint8_t*> pages = std::exchange(m_pages, {});
        const std::vector<std::uint8_t*> cached = std::exchange(m_cached, {});
        const CacheFiller fill = m_fillCache;
        m_working = true;
        lock.unlock();
        // Those to be written first.
        ReadyNow(pages);
        for (std::uint8_t* page : cached)
            fill(ByteView(page, PageSize()));
        lock.lock();
        m_working = false;
        if (m_pages.empty() && m_cached.empty())
            m_settled.notify_all();
    }
}

}  // namespace tt::engine
