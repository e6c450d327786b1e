#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace tt::engine {

std::size_t PageSize();

inline std::size_t WholePages(std::size_t bytes)
{
    const std::size_t page = PageSize();
    return (bytes + page - 1) / page * page;
}

/// Each long stream may grow to this much in its stretch of the page file; beyond it, it moves into plain memory.
inline constexpr std::size_t kStretch = 64 << 20;

/// Where a stretch of the page file lies in the file and in memory.
struct Stretch {
    std::uint8_t* data = nullptr;
    std::int64_t offset = -1;
};

/// The nameless file in which the day's streams keep their bytes: a long stream a stretch of its own, the short ones
/// slots in stretches that they share (StreamSlots). It is sparse: only the pages written take disk room, and those
/// of a freed stream are handed back at once. The system removes it when the program ends.
///
/// A store into a page of the mapping that has no block on the disk behind it kills the program, so a stream writes
/// only where the file system has promised blocks. When it promises none, the disk is full, or the file system cannot
/// promise them at all: streams then stay in plain memory, or move back into it.
class PageFile {
public:
    /// Never closed: a stream freed late would otherwise punch holes into whatever file got the number next.
    static PageFile& Instance();

    /// A free stretch with blocks for its first `size` bytes; none without a file or blocks.
    Stretch Claim(std::size_t size);
    /// Gives blocks on the disk to the bytes at `offset`, whatever they hold, without changing them. False when the
    /// file system gives none, after which it is not asked again until a stream gives some back.
    bool Allocate(std::int64_t offset, std::size_t size);
    /// Empties a whole stretch and takes it back, on the worker that frees aside: streams are freed under the engine's
    /// lock, and a hole can wait for a busy disk (1.3 s, where the disk discards what is freed and another program
    /// writes much). The stretch is claimed again only once it is empty.
    void Release(Stretch stretch);
    /// Empties `size` bytes at `offset`, whose pages leave memory and the disk; false when they are left as they are.
    bool Empty(std::int64_t offset, std::size_t size);

    /// What makes a hole of `size` bytes at `offset` in the file, true once it is made: the file system, or a test's
    /// stand-in for it. An empty one is the file system again.
    using HoleMaker = std::function<bool(int descriptor, std::int64_t offset, std::size_t size)>;
    void MakeHolesWith(HoleMaker maker);

private:
    PageFile();
    Stretch Take();
    /// Grows the file by a block and maps it; false when the system refuses either.
    bool MapBlock();

    const int m_descriptor;
    /// Set when the file system last gave no blocks, until the disk has room again.
    std::atomic<bool> m_refusing = false;
    std::atomic<bool> m_cannotPromise = false;
    std::mutex m_mutex;
    HoleMaker m_makeHole;
    std::uint8_t* m_next = nullptr;
    std::uint8_t* m_blockEnd = nullptr;
    std::int64_t m_nextOffset = 0;
    std::vector<Stretch> m_free;
};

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
    static PageReadier& Instance();

    /// A page of the page file whose block has been given.
    void Ask(std::uint8_t* page);
    /// The same for each of `pages`, on the caller's thread, which waits meanwhile.
    void ReadyNow(std::span<std::uint8_t* const> pages);

    /// What makes a page writable, giving 0 or the error: the system, or a test's stand-in for the file system under
    /// it. An empty one is the system again.
    using PageMaker = std::function<int(std::uint8_t* page)>;
    void ReadyWith(PageMaker maker);

private:
    PageReadier();
    void Run(std::stop_token stop);

    std::atomic<bool> m_unsupported = false;
    std::mutex m_mutex;
    PageMaker m_makeWritable;
    std::condition_variable_any m_wake;
    std::vector<std::uint8_t*> m_pages;
    std::jthread m_worker{[this](std::stop_token stop) { Run(stop); }};
};

}  // namespace tt::engine
