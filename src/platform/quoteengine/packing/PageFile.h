#pragma once

#include "base/Bytes.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tt::engine {

std::size_t PageSize();

inline std::size_t WholePages(std::size_t bytes)
{
    const std::size_t page = PageSize();
    return (bytes + page - 1) / page * page;
}

/// Reads `size` bytes of the file at `offset` into the file cache, waiting meanwhile: the disk is asked for the whole
/// range at once, and read a step at a time. A thread that reads a file waits with no lock of the address space held,
/// where one that faults on a page of a mapping that is not in memory holds it.
void ReadIntoCache(int descriptor, std::int64_t offset, std::size_t size);

/// Each long stream may grow to this much in its stretch of the page file; beyond it, it moves into plain memory.
inline constexpr std::size_t kStretch = 64 << 20;

/// Where a stretch of the page file lies in the file and in memory.
struct Stretch {
    std::uint8_t* data = nullptr;
    std::int64_t offset = -1;
};

/// The nameless file in which the day's streams keep their bytes: a long stream a stretch of its own, the short ones
/// slots in stretches that they share (StreamSlots). It is sparse: only the pages written take disk room, and those
/// of the freed streams are handed back once they outnumber the streams in use. The system removes it when the program
/// ends.
///
/// The file is mapped privately: what a stream writes lies in the program's own memory, and never goes through the
/// file system, which can wait for a busy disk on any write to a page of a file (29 ms a page in a soak), while the
/// engine's lock is held. Each whole page that a long stream has written, which it writes no more, is then copied into
/// the file on a worker, and the stream's own copy let go of: readers find the same bytes in the file cache, which
/// writes them out when memory is short and reads them back when they are touched. Where the disk has no room, the
/// pages stay the stream's own.
class PageFile {
public:
    /// Never closed: a stream freed late would otherwise punch holes into whatever file got the number next.
    static PageFile& Instance();

    /// A free stretch, whose bytes are all 0; none without a file.
    Stretch Claim();
    /// Hands the whole pages of `stretch` from byte `from` to `to` to the file, on the worker. Its stream writes them
    /// no more, nor the pages before.
    void File(Stretch stretch, std::size_t from, std::size_t to);
    /// Takes a whole stretch back, on the worker, after what was asked of it before: its pages leave the program's
    /// memory at once, and it is claimed again at once where none of them went into the file, else once it is emptied,
    /// when the stretches taken back from the file outnumber those in use, as after a day's streams are cleared. While
    /// a hole is made the file system holds every first touch of a page of the file that is not in memory, and a hole
    /// can wait for a busy disk (60 to 140 ms in a soak, 1.3 s where another program writes much): a stream that moves
    /// into the file, or writes a page that was not made ready in time, does so under the engine's lock, which every
    /// reader of quotes waits for. So while the day's streams are written no hole is made, and a freed stream keeps its
    /// room on the disk until then.
    void Release(Stretch stretch);
    /// Waits until the worker has done what was asked of it so far.
    void Settle();

    /// What makes a hole of `size` bytes at `offset` in the file, true once it is made: the file system, or a test's
    /// stand-in for it. An empty one is the file system again.
    using HoleMaker = std::function<bool(int descriptor, std::int64_t offset, std::size_t size)>;
    void MakeHolesWith(HoleMaker maker);
    /// What writes `size` bytes into the file at `offset`, true once all are written and false with errno set
    /// otherwise: the file system, or a test's stand-in for it. An empty one is the file system again.
    using PageWriter =
        std::function<bool(int descriptor, const std::uint8_t* bytes, std::size_t size, std::int64_t offset)>;
    void WriteWith(PageWriter writer);

    /// Reads what the file holds under the whole pages of `bytes` into the file cache, on the caller's thread, which
    /// waits meanwhile; false where they do not lie in the file. A thread that waits for the disk in a fault or in
    /// making a page writable holds the lock of the address space, and the window thread's every mapping of memory
    /// waits for it; one that reads the file waits with no such lock, and its faults then find the pages at hand.
    bool ReadIntoCache(ByteView bytes);

private:
    struct Job {
        enum class Kind { File, Release, MapBlock } kind = Kind::File;
        Stretch stretch;
        std::size_t from = 0;
        std::size_t to = 0;
    };
    struct Block {
        std::uint8_t* data = nullptr;
        std::int64_t offset = 0;
    };

    PageFile();
    /// Under the lock.
    Stretch Take();
    void Ask(Job job);
    void Run(std::stop_token stop);
    void FileNow(const Job& job);
    void ReleaseNow(Stretch stretch);
    /// Empties the stretches taken back, and makes them free to claim.
    void EmptyReleased();
    /// Grows the file by a block and maps it; none when the system refuses either.
    Block MapBlock(std::int64_t offset);
    /// Where `address` lies in the file; -1 outside it.
    std::int64_t OffsetOf(const std::uint8_t* address);

    const int m_descriptor;
    /// Set when the disk last had no room, until a stream gives some back.
    std::atomic<bool> m_refusing = false;

    std::mutex m_mutex;
    HoleMaker m_makeHole;
    PageWriter m_write;
    std::uint8_t* m_next = nullptr;
    std::uint8_t* m_blockEnd = nullptr;
    std::int64_t m_nextOffset = 0;
    /// The block that follows, mapped on the worker before the stretches before it run out: growing the file waits
    /// for the file system.
    Block m_spare;
    bool m_spareAsked = false;
    std::int64_t m_nextBlock = 0;
    /// Every block mapped so far, in the order of their addresses.
    std::vector<Block> m_blocks;
    std::vector<Stretch> m_free;
    /// Claimed and not taken back yet; the stretches taken back from the file that wait to be emptied are the worker's
    /// own.
    std::size_t m_inUse = 0;
    std::vector<Stretch> m_released;
    std::deque<Job> m_jobs;
    bool m_working = false;
    std::condition_variable_any m_wake;
    std::condition_variable m_settled;

    /// The worker's own: how far from its start each stretch has been written into the file.
    std::unordered_map<std::int64_t, std::size_t> m_filed;
    std::jthread m_worker{[this](std::stop_token stop) { Run(stop); }};
};

/// Makes pages of the page file the stream's own before their streams reach them, on a worker, so that the first
/// write to a page, which first reads the file's page in, is not made under the engine's lock, where the window
/// thread would wait for it too. The pages' bytes are left as they are, so a page whose stream has moved on or gone
/// meanwhile is no harm; once made, a page stays the stream's own until the stream hands it to the file.
///
/// A page made the stream's own is memory of the program's, a page for each stream that has one ready, however far
/// it is from reaching it. So a stream has its next page read into the file cache first (`Cache`), which the program's
/// memory does not count and which the system may take back, and made its own only once its next write may reach it:
/// where the worker is late, that write copies the page from the file cache, and still waits for no disk.
///
/// Whatever it makes writable or reads in is first read from the file into the file cache where it is not in memory:
/// the disk is waited for there, with no lock of the address space held, and making the page writable or touching it
/// then finds it at hand. Made writable at once, a page of a busy disk held that lock for as long as the disk took
/// (near a second in a soak), and the window thread waited as long for each block of memory that it mapped or gave
/// back, and for each window's picture.
class PageReadier {
public:
    /// Never destroyed, like the page file.
    static PageReadier& Instance();

    /// A page of the page file that a stream is about to write.
    void Ask(std::uint8_t* page);
    /// A page of the page file that a stream will write later, brought into the file cache only.
    void Cache(std::uint8_t* page);
    /// The same for each of `pages`, on the caller's thread, which waits meanwhile.
    void ReadyNow(std::span<std::uint8_t* const> pages);
    /// Waits until the worker has made every page asked of it so far.
    void Settle();

    /// Brings the pages of `bytes` into memory on the caller's thread, which waits meanwhile: those that the file
    /// cache gave back to the disk are read back all at once, where a reader that steps through them would wait for
    /// each in turn.
    void ReadInNow(ByteView bytes);

    /// What makes a page writable, giving 0 or the error: the system, or a test's stand-in for the file system under
    /// it. An empty one is the system again.
    using PageMaker = std::function<int(std::uint8_t* page)>;
    void ReadyWith(PageMaker maker);
    /// What reads bytes in: the system, or a test's stand-in for it. An empty one is the system again.
    using PageReader = std::function<void(ByteView bytes)>;
    void ReadInWith(PageReader reader);
    /// What brings the pages that `bytes` lie in into memory without the lock of the address space, waiting for them,
    /// before they are made writable or read in: the system, or a test's stand-in for it. An empty one is the system
    /// again.
    using CacheFiller = std::function<void(ByteView bytes)>;
    void FillCacheWith(CacheFiller filler);
    /// Whether the pages that `bytes` lie in are all in memory, so that a reader that must not wait for the disk can
    /// read them; without the system's answer, false.
    bool InMemory(ByteView bytes) const;
    /// What tells it of the pages from `first` on, `size` bytes of whole pages: the system, or a test's stand-in. An
    /// empty one is the system again.
    using PageCounter = std::function<bool(const std::uint8_t* first, std::size_t size)>;
    void InMemoryWith(PageCounter counter);

private:
    PageReadier();
    void Run(std::stop_token stop);
    /// The system's read of `bytes`: a step at a time, each first brought into the file cache, then touched.
    void ReadIn(ByteView bytes);

    std::atomic<bool> m_unsupported = false;
    mutable std::mutex m_mutex;
    PageMaker m_makeWritable;
    PageReader m_readIn;
    CacheFiller m_fillCache;
    PageCounter m_inMemory;
    std::condition_variable_any m_wake;
    std::vector<std::uint8_t*> m_pages;
    std::vector<std::uint8_t*> m_cached;
    bool m_working = false;
    std::condition_variable m_settled;
    std::jthread m_worker{[this](std::stop_token stop) { Run(stop); }};
};

}  // namespace tt::engine
