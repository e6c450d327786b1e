#include "Exchange.h"

#include "base/Clock.h"
#include "base/Memory.h"
#include "base/Text.h"
#include "platform/quoteengine/packing/DayStream.h"
#include "platform/quoteengine/packing/PageFile.h"
#include "platform/quoteengine/packing/TradeMinutes.h"
#include "platform/quoteengine/store/CheckedFile.h"
#include "support/saves/FilesOnDisk.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace tt {
namespace {

using engine::DayStream;
using engine::PieceWriter;
using engine::StreamHead;

Bytes Joined(std::span<const ByteView> pieces)
{
    ByteWriter out;
    for (const ByteView piece : pieces)
        out.WriteBytes(piece);
    return out.Take();
}

void AppendTicks(DayStream& stream, int from, int to)
{
    for (int i = from; i < to; ++i)
        stream.Append(StreamHead{},
                      VQTickData_Packet{.timeWord = 93000u + i, .price = 100000 + i, .volume = i * 100.0});
}

/// What a save wrote before the streams were shared: their length, their bytes, and how many came from the server.
Bytes AsCopied(const DayStream& stream)
{
    ByteWriter out;
    out.WriteSized(stream.Content());
    out.Write(stream.Counters().confirmed.records);
    return out.Take();
}

TEST(DaySave, AStreamThatASaveHoldsGoesOnWithoutDisturbingIt)
{
    DayStream stream;
    AppendTicks(stream, 0, 20);
    const Bytes twenty = AsCopied(stream);
    PieceWriter first;
    stream.Save(first);

    // A piece of the server's rewrites the bytes that the save holds.
    DayStream server;
    AppendTicks(server, 0, 10);
    ASSERT_TRUE(stream.Store(StreamKind::Ticks, {}, 10, server.Content()));
    const Bytes ten = AsCopied(stream);
    PieceWriter second;
    stream.Save(second);

    // Enough to move them several times.
    AppendTicks(stream, 10, 5000);

    EXPECT_EQ(Joined(first.Pieces()), twenty);
    EXPECT_EQ(Joined(second.Pieces()), ten);
    EXPECT_EQ(stream.Count(), 5000);
    EXPECT_EQ(stream.Records<VQTickData_Packet>().back().price, 104999);
}

TEST(DaySave, APieceReplacesTheTicksMadeHereAfterTheServersAndNothingElse)
{
    DayStream server;
    AppendTicks(server, 0, 30);
    // The server's records from `from` to `to`, with the stream's head before the first.
    const auto cut = [&](int from, int to) {
        const auto end = [&](int records) {
            std::size_t offset = sizeof(StreamHead);
            for (int record = 0; record < records; ++record)
                offset += StreamRecordLength(server.Content(), offset);
            return offset;
        };
        return server.Content().first(end(to)).subspan(from == 0 ? 0 : end(from));
    };
    // Ten from the server, then twenty made here from pushes, in different prices.
    DayStream stream;
    ASSERT_TRUE(stream.Store(StreamKind::Ticks, {}, 10, cut(0, 10)));
    const StreamMark ten = stream.Counters().confirmed;
    for (int i = 10; i < 30; ++i)
        stream.Append(StreamHead{}, VQTickData_Packet{.timeWord = 93000u + i, .price = 200000 + i});
    const Bytes before = ToBytes(stream.Content()), saved = AsCopied(stream);
    PieceWriter save;
    stream.Save(save);

    // A piece that is not whole records, or of another kind, changes nothing, not even for readers.
    const std::uint64_t generation = stream.Generation();
    Bytes damaged = ToBytes(cut(10, 20));
    damaged.pop_back();
    for (const auto& [kind, piece] :
         {std::pair{StreamKind::Ticks, ByteView(damaged)}, {StreamKind::Steps, cut(10, 20)}})
        EXPECT_FALSE(stream.Store(kind, ten, 10, piece));
    EXPECT_FALSE(stream.Store(StreamKind::Ticks, ten, 11, cut(10, 20)));
    EXPECT_EQ(stream.Generation(), generation);
    EXPECT_EQ(ToBytes(stream.Content()), before);
    EXPECT_EQ(stream.Count(), 30);

    // One that is whole takes the place of those made here, while the save keeps what it holds.
    ASSERT_TRUE(stream.Store(StreamKind::Ticks, ten, 10, cut(10, 20)));
    EXPECT_NE(stream.Generation(), generation);
    EXPECT_EQ(ToBytes(stream.Content()), ToBytes(cut(0, 20)));
    EXPECT_EQ(stream.Counters().confirmed.records, 20);
    EXPECT_EQ(stream.Records<VQTickData_Packet>().back().price, 100019);
    EXPECT_EQ(Joined(save.Pieces()), saved);
}

TEST(DaySave, AStreamHoldsLittleMemoryBeyondItsBytes)
{
    // Short ones lie on the heap, long ones in pages of their own.
    const auto heldAtMost = [](const DayStream& stream) { return stream.Content().size() * 9 / 8 + 4096; };
    DayStream stream;
    for (int ticks = 0; ticks < 40000; ticks += 100) {
        AppendTicks(stream, ticks, ticks + 100);
        ASSERT_LE(stream.Held(), heldAtMost(stream)) << ticks;
    }
    // Also when a save holds the bytes as they move.
    const Bytes saved = AsCopied(stream);
    PieceWriter save;
    stream.Save(save);
    AppendTicks(stream, 40000, 80000);
    EXPECT_LE(stream.Held(), heldAtMost(stream));
    EXPECT_EQ(Joined(save.Pieces()), saved);
    EXPECT_EQ(stream.Records<VQTickData_Packet>().at(40000).price, 140000);
}

TEST(DaySave, LongStreamsLeaveTheirFullPagesToTheFileCache)
{
    // Two pages, and the slot that its resume points lie in, one every 1,024 records.
    constexpr std::size_t kHeldAtMost = 2 * 4096 + 2048;
    DayStream stream;
    AppendTicks(stream, 0, 20000);
    ASSERT_GT(stream.Content().size(), 64 << 10);
    EXPECT_LE(stream.Held(), kHeldAtMost);

    // A server's piece rewrites pages that were let go of, and a save holds them as the stream goes on.
    DayStream server;
    AppendTicks(server, 0, 100);
    ASSERT_TRUE(stream.Store(StreamKind::Ticks, {}, 100, server.Content()));
    AppendTicks(stream, 100, 30000);
    const Bytes saved = AsCopied(stream);
    PieceWriter save;
    stream.Save(save);
    AppendTicks(stream, 30000, 60000);
    EXPECT_LE(stream.Held(), kHeldAtMost);
    EXPECT_EQ(Joined(save.Pieces()), saved);

    const auto ticks = stream.Records<VQTickData_Packet>();
    ASSERT_EQ(ticks.size(), 60000);
    for (const int at : {0, 99, 100, 29999, 45000, 59999})
        EXPECT_EQ(ticks[at].price, 100000 + at) << at;
}

/// The bytes in use on the heap, signed: what a test frees as it goes can take more off than it adds.
std::ptrdiff_t HeapInUse()
{
    return static_cast<std::ptrdiff_t>(mallinfo2().uordblks);
}

/// Whether the bytes lie in a mapping of a file that has no name: the page file.
bool InThePageFile(const std::uint8_t* bytes)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &from, &to) == 2 && from <= std::uintptr_t(bytes) &&
            std::uintptr_t(bytes) < to)
            return line.ends_with("(deleted)");
    }
    return false;
}

// The short streams are a fifth of a day's bytes: they lie in the page file too, whose pages leave the program once
// all of their streams have moved on or gone, and leave the heap alone.
TEST(DaySave, ShortStreamsLieInThePageFileAndLetGoOfItsPages)
{
    constexpr int kStreams = 2000;
    std::vector<DayStream> streams(kStreams);
    for (DayStream& stream : streams)
        AppendTicks(stream, 0, 10);
    // As they grow, the heap holds no more than their bookkeeping; the page file's worker is done with what streams
    // before asked of it.
    engine::PageFile::Instance().Settle();
    const std::ptrdiff_t heapBefore = HeapInUse();
    for (DayStream& stream : streams)
        AppendTicks(stream, 10, 300);
    ASSERT_GT(streams.front().Content().size(), 2048);
    ASSERT_LT(streams.front().Content().size(), 4096);
    EXPECT_LT(HeapInUse() - heapBefore, kStreams * 64);
    std::set<const std::uint8_t*> pages;
    for (const DayStream& stream : streams) {
        EXPECT_TRUE(InThePageFile(stream.Content().data()));
        EXPECT_FALSE(stream.MayWaitForDisk());
        pages.insert(reinterpret_cast<const std::uint8_t*>(std::uintptr_t(stream.Content().data()) & ~4095ul));
    }
    // Each reads as it was written, and goes on after a server's piece cut it and its resume points short.
    DayStream& cut = streams.back();
    AppendTicks(cut, 300, 5000);
    DayStream server;
    AppendTicks(server, 0, 100);
    ASSERT_TRUE(cut.Store(StreamKind::Ticks, {}, 100, server.Content()));
    AppendTicks(cut, 100, 3000);
    const auto ticks = cut.Records<VQTickData_Packet>();
    for (const int at : {2047, 2500}) {
        engine::StreamCursor cursor = cut.ResumeAt(at);
        EXPECT_EQ(cursor.mark.records, 1024 * (at / 1024)) << at;
        while (cursor.mark.records < at + 1 && cursor.Next(cut.Content())) {
        }
        VQTickData_Packet tick;
        engine::ApplyRow(cursor.row, tick);
        EXPECT_EQ(tick.price, ticks[at].price) << at;
    }
    for (std::size_t stream = 0; stream + 1 < streams.size(); ++stream) {
        const auto records = streams[stream].Records<VQTickData_Packet>();
        ASSERT_EQ(records.size(), 300u) << stream;
        EXPECT_EQ(records.front().price, 100000) << stream;
        EXPECT_EQ(records.back().price, 100299) << stream;
    }

    // Gone with the streams from the program's memory; other tests' streams may still share a few pages.
    const auto resident = [&] {
        const int pagemap = open("/proc/self/pagemap", O_RDONLY);
        const auto count = std::ranges::count_if(pages, [&](const std::uint8_t* page) {
            std::uint64_t entry = 0;
            const auto at = static_cast<off_t>(std::uintptr_t(page) / 4096 * sizeof entry);
            return pread(pagemap, &entry, sizeof entry, at) == sizeof entry && (entry >> 63) != 0;
        });
        close(pagemap);
        return count;
    };
    // All but the page of the one that grew on into pages of its own.
    ASSERT_GE(resident(), std::ssize(pages) - 1);
    streams.clear();
    EXPECT_LT(resident(), std::ssize(pages) / 10) << pages.size();
}

bool Resident(const std::uint8_t* page)
{
    const int pagemap = open("/proc/self/pagemap", O_RDONLY);
    std::uint64_t entry = 0;
    const auto at = static_cast<off_t>(std::uintptr_t(page) / 4096 * sizeof entry);
    const bool present = pread(pagemap, &entry, sizeof entry, at) == sizeof entry && (entry >> 63) != 0;
    close(pagemap);
    return present;
}

/// Whether the page lies in memory of the program's own, rather than in the file cache.
bool OwnMemory(const std::uint8_t* page)
{
    const int pagemap = open("/proc/self/pagemap", O_RDONLY);
    std::uint64_t entry = 0;
    const auto at = static_cast<off_t>(std::uintptr_t(page) / 4096 * sizeof entry);
    const bool own =
        pread(pagemap, &entry, sizeof entry, at) == sizeof entry && (entry >> 63) != 0 && (entry >> 61 & 1) == 0;
    close(pagemap);
    return own;
}

const std::uint8_t* PageOf(const std::uint8_t* byte)
{
    return reinterpret_cast<const std::uint8_t*>(std::uintptr_t(byte) & ~4095ul);
}

/// Whether the page's bytes are in memory, the program's own or the file cache's.
bool InMemory(const std::uint8_t* page)
{
    unsigned char state = 0;
    return mincore(const_cast<std::uint8_t*>(page), 4096, &state) == 0 && (state & 1) != 0;
}

// A first write to a page of the page file can wait for a busy disk, so the page that a stream is about to begin is
// read into the file cache on a worker, and made writable there once the stream's next record may reach it: it is
// then in memory before the stream writes it, and the stream's bytes stay its own. Made its own sooner, it would be
// memory that no byte uses, for each of thousands of streams.
TEST(DaySave, ALongStreamMakesItsNextPageItsOwnOnlyAsItsNextRecordMayReachIt)
{
    constexpr std::size_t kPage = 4096;
    DayStream stream;
    int ticks = 0;
    const auto nextPage = [&] {
        const ByteView content = stream.Content();
        return content.data() + (content.size() + kPage - 1) / kPage * kPage;
    };
    const auto roomLeft = [&] { return kPage - stream.Content().size() % kPage; };
    const auto appendOne = [&] {
        AppendTicks(stream, ticks, ticks + 1);
        ++ticks;
        engine::PageReadier::Instance().Settle();
    };
    // Into the page file, and then to the last quarter of a page, where a record of these takes some tens of bytes.
    while (stream.Content().size() < 3 * kPage || roomLeft() > kPage / 4)
        appendOne();
    const std::size_t record = stream.Content().size() / static_cast<std::size_t>(ticks);
    ASSERT_LT(4 * record, roomLeft());
    EXPECT_TRUE(InThePageFile(nextPage()));
    EXPECT_TRUE(InMemory(nextPage())) << "not in the file cache";
    EXPECT_FALSE(OwnMemory(nextPage()));
    // The page that it writes, besides a slot of its resume points.
    EXPECT_EQ(stream.Held() / kPage * kPage, kPage);

    const std::uint8_t* const ahead = nextPage();
    while (!OwnMemory(ahead) && stream.Content().size() % kPage != 0 && nextPage() == ahead)
        appendOne();
    EXPECT_TRUE(OwnMemory(ahead)) << "not made ready before the stream reached it";
    EXPECT_LE(roomLeft(), 4 * record);
    EXPECT_EQ(stream.Held() / kPage * kPage, 2 * kPage);

    AppendTicks(stream, ticks, ticks + 2000);
    const auto written = stream.Records<VQTickData_Packet>();
    ASSERT_EQ(std::ssize(written), ticks + 2000);
    for (int at = 0; at < ticks + 2000; ++at)
        ASSERT_EQ(written[at].price, 100000 + at) << at;
}

// Streams are written under the engine's lock, and any write to a page of a file can wait in the file system for a
// busy disk, whose writeback makes the pages read-only again however they were made writable before: what a stream
// writes is its own memory, a short stream's slot and a long stream's last page alike, and only the long one's whole
// pages go into the file, on a worker.
TEST(DaySave, StreamsWriteIntoMemoryOfTheirOwnAndTheirFullPagesGoToTheFileAside)
{
    // Done with the pages that other tests' claims asked for, among them the first that these streams will write.
    engine::PageReadier::Instance().Settle();
    DayStream slotted, paged;
    AppendTicks(slotted, 0, 10);
    AppendTicks(paged, 0, 3000);
    const ByteView content = paged.Content();
    const std::vector<const std::uint8_t*> written{PageOf(slotted.Content().data()), PageOf(&content.back()),
                                                   paged.NextPage()};
    for (const std::uint8_t* page : written) {
        ASSERT_TRUE(InThePageFile(page));
        // Written out, as a busy disk's writeback does.
        msync(const_cast<std::uint8_t*>(page), 4096, MS_SYNC);
    }
    // The next page has been made the stream's own by the readier meanwhile.
    for (int wait = 0; wait < 500 && !OwnMemory(written.back()); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (const std::uint8_t* page : written)
        EXPECT_TRUE(OwnMemory(page));

    engine::PageFile::Instance().Settle();
    ASSERT_GT(content.size(), 3 * 4096u);
    EXPECT_FALSE(OwnMemory(content.data()));
    EXPECT_TRUE(paged.MayWaitForDisk());
    const auto ticks = paged.Records<VQTickData_Packet>();
    ASSERT_EQ(ticks.size(), 3000u);
    for (int at = 0; at < 3000; ++at)
        ASSERT_EQ(ticks[at].price, 100000 + at) << at;
    // Read back from the file cache, not copied into the program's memory again.
    EXPECT_TRUE(Resident(content.data()));
    EXPECT_FALSE(OwnMemory(content.data()));
    AppendTicks(slotted, 10, 20);
    AppendTicks(paged, 3000, 3010);
    EXPECT_EQ(slotted.Records<VQTickData_Packet>().back().price, 100019);
    EXPECT_EQ(paged.Records<VQTickData_Packet>().back().price, 103009);
}

// Minutes that carry on near the end of a long stream do not read its first page again: it went to the file cache
// long ago, and a busy disk may have to give it back for each trade read on.
TEST(DaySave, TradeMinutesCarryOnWithoutTheFirstPageOfTheirStream)
{
    Exchange engine;
    const exchange_time sessions = engine.GetExchTime(Market::SZ);
    DayStream trades;
    const auto trade = [&](int n) {
        trades.Append(StreamHead{.kind = StreamKind::Matches},
                      VQTickData_Packet{.timeWord = 34200u + n, .price = 100000, .volume = 100.0 * (n + 1)});
    };
    for (int n = 0; n < 3000; ++n)
        trade(n);
    engine::TradeMinutes minutes;
    minutes.Take(StreamKind::Matches, {}, 0, trades, sessions);
    minutes.Minutes();
    // The next trade hands the full pages before it to the file; the first is then given back, as memory runs short,
    // with the copy that a late readier may have made of it.
    trade(3000);
    engine::PageFile::Instance().Settle();
    engine::PageReadier::Instance().Settle();
    const std::uint8_t* first = PageOf(trades.Content().data());
    ASSERT_TRUE(InThePageFile(first));
    madvise(const_cast<std::uint8_t*>(first), 4096, MADV_DONTNEED);
    ASSERT_FALSE(Resident(first));

    trade(3001);
    minutes.Take(StreamKind::Matches, {}, 0, trades, sessions);
    EXPECT_EQ(minutes.Minutes().back().volume, 300200);
    EXPECT_EQ(minutes.TradesRead(), 3002);
    EXPECT_FALSE(Resident(first)) << "the stream's first page was read again";
    // Given back, it reads from the file as it was written.
    EXPECT_EQ(trades.Records<VQTickData_Packet>().front().volume, 100.0);
}

/// How long a thread of its own takes to map 64 MB and give them back, as the window thread does with a large block or
/// a window's picture: it waits for any thread that holds the lock of the address space. The shortest of three, which
/// a loaded machine's scheduler does not stretch, while a held lock would stretch them all.
std::chrono::microseconds TimeALargeMapping()
{
    const auto map = [] {
        constexpr std::size_t kSize = 64 << 20;
        auto shortest = std::chrono::microseconds::max();
        for (int time = 0; time < 3; ++time) {
            const auto start = std::chrono::steady_clock::now();
            void* block = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            EXPECT_NE(block, MAP_FAILED);
            munmap(block, kSize);
            const auto took = std::chrono::steady_clock::now() - start;
            shortest = std::min(shortest, std::chrono::duration_cast<std::chrono::microseconds>(took));
        }
        return shortest;
    };
    return std::async(std::launch::async, map).get();
}

// A thread that waits for the disk in a fault of the page file, or in making one of its pages writable, holds the lock
// of the address space meanwhile, and the window thread waits as long for each block that it maps or gives back: the
// readier reads the pages from the file first, with no such lock, and touches them only once they are at hand.
TEST(DaySave, ThePageFileIsReadWithoutTheAddressSpacesLock)
{
    DayStream stream;
    AppendTicks(stream, 0, 3000);
    AppendTicks(stream, 3000, 3001);
    // The readier may still be making pages ready that a claim asked for, late, the stream's first among them.
    engine::PageFile::Instance().Settle();
    engine::PageReadier::Instance().Settle();
    const ByteView content = stream.Content();
    std::uint8_t* const ahead = const_cast<std::uint8_t*>(stream.NextPage()) + 16 * 4096;
    const std::uint8_t* const filed = PageOf(content.data());
    ASSERT_TRUE(InThePageFile(ahead));
    ASSERT_TRUE(InThePageFile(filed));
    // Given back from the program's memory to the file cache, as when memory runs short: the stream's copy, where a
    // late readier made one, holds the file's bytes.
    madvise(const_cast<std::uint8_t*>(filed), 4096, MADV_DONTNEED);
    ASSERT_FALSE(Resident(filed));
    ASSERT_FALSE(Resident(ahead));

    const struct {
        const char* name;
        const std::uint8_t* page;
        std::function<void()> read;
    } readers[] = {
        {"made writable", ahead, [&] { engine::PageReadier::Instance().ReadyNow(std::span(&ahead, 1)); }},
        {"read in", filed, [&] { engine::PageReadier::Instance().ReadInNow(content.first(4096)); }},
    };
    for (const auto& [name, page, read] : readers) {
        std::promise<void> asked, let;
        std::once_flag first;
        engine::PageReadier::Instance().FillCacheWith([&, through = let.get_future().share()](ByteView bytes) {
            std::call_once(first, [&] {
                asked.set_value();
                through.wait();
            });
            EXPECT_TRUE(engine::PageFile::Instance().ReadIntoCache(bytes)) << name;
        });
        auto done = std::async(std::launch::async, read);
        const bool reading = asked.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        const std::chrono::microseconds mapping = TimeALargeMapping();
        const bool touched = Resident(page);
        let.set_value();
        done.get();
        engine::PageReadier::Instance().FillCacheWith({});
        EXPECT_TRUE(reading) << name << ": the file was not read first";
        EXPECT_LT(mapping.count(), 5000) << name;
        EXPECT_FALSE(touched) << name << ": a page was touched before the file was read";
    }
    EXPECT_TRUE(OwnMemory(ahead));
    EXPECT_TRUE(std::all_of(ahead, ahead + 4096, [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_TRUE(Resident(filed));
    EXPECT_EQ(stream.Records<VQTickData_Packet>().front().price, 100000);
    const std::vector<std::uint8_t> heap(4096);
    EXPECT_FALSE(engine::PageFile::Instance().ReadIntoCache(heap));
}

/// Stands in for the file system under the page file while it lives: each write waits until it is let through.
class HeldWrites {
public:
    HeldWrites()
    {
        engine::PageFile::Instance().WriteWith(
            [through = m_through, asked = m_asked](int descriptor, const std::uint8_t* bytes, std::size_t size,
                                                   std::int64_t offset) {
                ++*asked;
                through.wait();
                return pwrite(descriptor, bytes, size, offset) == static_cast<ssize_t>(size);
            });
    }
    ~HeldWrites()
    {
        LetThrough();
        engine::PageFile::Instance().Settle();
        engine::PageFile::Instance().WriteWith({});
    }
    HeldWrites(const HeldWrites&) = delete;

    void LetThrough()
    {
        if (!std::exchange(m_letThrough, true))
            m_let.set_value();
    }
    int Asked() const { return *m_asked; }

private:
    std::promise<void> m_let;
    std::shared_future<void> m_through = m_let.get_future().share();
    std::shared_ptr<std::atomic<int>> m_asked = std::make_shared<std::atomic<int>>(0);
    bool m_letThrough = false;
};

// While the disk takes the pages of the page file, ticks go on into the streams and every reader of the engine has
// them at once: nothing under the engine's lock waits for the file.
TEST(DaySave, TicksAndTheirReadersNeverWaitForThePageFile)
{
    Exchange engine(2);
    const StockPosition at = engine.At("000001");
    HeldWrites writes;
    constexpr int kTicks = 3000;
    auto traded = std::async(std::launch::async, [&] {
        for (int i = 0; i < kTicks; ++i)
            engine.Trade("000001", 93000 + i / 60 * 100 + i % 60, 10 + i % 7 * 0.01, 100 + i);
        return engine.GetVQDynTickData(at).size();
    });
    ASSERT_EQ(traded.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(traded.get(), std::size_t{kTicks});
    auto quoted = std::async(std::launch::async, [&] { return engine.Quote("000001").tickCount; });
    ASSERT_EQ(quoted.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(quoted.get(), kTicks);
    // The page file's worker takes the full pages in its own time.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         writes.Asked() == 0 && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(writes.Asked(), 0) << "the ticks never reached the page file";

    const Bytes before = engine.GetVQDynStream(StreamKind::Ticks, at).bytes;
    writes.LetThrough();
    engine::PageFile::Instance().Settle();
    EXPECT_EQ(engine.GetVQDynStream(StreamKind::Ticks, at).bytes, before);
    const auto ticks = engine.GetVQDynTickData(at);
    ASSERT_EQ(ticks.size(), std::size_t{kTicks});
    EXPECT_EQ(ticks.back().volume, ticks[kTicks - 2].volume + 100 + kTicks - 1);
}

/// Holds each read of a stream's pages in, as a busy disk does, until `action` is done or five seconds have passed,
/// and tells whether a reader of quotes on another thread had the engine meanwhile.
struct ReadIn {
    bool asked = false;
    bool quotedMeanwhile = false;
    std::size_t bytes = 0;  ///< of the first one
};

ReadIn HoldReadsIn(Exchange& engine, const std::function<void()>& action)
{
    std::promise<void> asked, let;
    std::atomic<std::size_t> read = 0;
    std::once_flag first;
    engine::PageReadier::Instance().ReadInWith([&, through = let.get_future().share()](ByteView bytes) {
        if (bytes.empty())
            return;
        std::call_once(first, [&] {
            read = bytes.size();
            asked.set_value();
            through.wait();
        });
    });
    auto done = std::async(std::launch::async, action);
    ReadIn result;
    result.asked = asked.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    auto quoted = std::async(std::launch::async, [&] { return engine.Quote("000001").tickCount; });
    result.quotedMeanwhile = quoted.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    let.set_value();
    done.get();
    engine::PageReadier::Instance().ReadInWith({});
    result.bytes = read;
    return result;
}

/// A day of `count` ticks of 000001, stored as a server's stream, and one tick after them, which hands the full pages
/// before it to the file; the bytes stored.
Bytes StoreTicks(Exchange& engine, const StockPosition& at, int count)
{
    for (int i = 0; i < count; ++i)
        engine.Trade("000001", 93000 + i / 60 * 100 + i % 60, 10 + i % 7 * 0.01, 100 + i);
    Bytes ticks = engine.GetVQDynStream(StreamKind::Ticks, at).bytes;
    EXPECT_TRUE(engine.SaveDynVQTickData(StreamKind::Ticks, at, {}, count, ticks));
    engine.Trade("000001", 150000, 10, 100);
    engine::PageFile::Instance().Settle();
    return ticks;
}

// Whoever reads a stream whose pages went to the file cache, or stores a piece into it that begins before its end
// (stepping to its start from a resume point), has the pages read in before it takes the engine's lock: every reader
// of quotes, the window thread among them, would otherwise wait for the disk with it.
TEST(DaySave, AStreamsPagesAreReadInOutsideTheEnginesLock)
{
    Exchange engine(2);
    const StockPosition at = engine.At("000001");
    constexpr int kTicks = 3000;
    const Bytes ticks = StoreTicks(engine, at, kTicks);
    StreamMark from{0, ticks.at(0)};
    for (; from.records < 2000; ++from.records)
        from.bytes += static_cast<std::int32_t>(StreamRecordLength(ticks, from.bytes));
    const ByteView rest = ByteView(ticks).subspan(from.bytes);

    const ReadIn stored = HoldReadsIn(
        engine, [&] { EXPECT_TRUE(engine.SaveDynVQTickData(StreamKind::Ticks, at, from, kTicks - 2000, rest)); });
    EXPECT_TRUE(stored.asked) << "the stream was not read in before the store";
    EXPECT_TRUE(stored.quotedMeanwhile) << "the engine's lock was held as the stream was read in for the store";
    // From the resume point before the piece through the bytes that it is compared with.
    EXPECT_GT(stored.bytes, rest.size());
    const Bytes after = engine.GetVQDynStream(StreamKind::Ticks, at).bytes;
    EXPECT_TRUE(std::ranges::equal(ByteView(after).first(ticks.size()), ticks));

    const std::pair<const char*, std::function<void()>> readers[] = {
        {"stream", [&] { EXPECT_EQ(engine.GetVQDynStream(StreamKind::Ticks, at).bytes, after); }},
        {"window", [&] { EXPECT_EQ(engine.GetVQDynTickWindow(at, 2500, 10).size(), 10u); }},
        {"check", [&] { EXPECT_EQ(engine.CheckVQDynTickData(StreamKind::Ticks, at, from), from.records); }},
        {"minutes", [&] { engine.SaveDynMinuteAndMatchData(at); }},
    };
    for (const auto& [name, read] : readers) {
        const ReadIn reading = HoldReadsIn(engine, read);
        EXPECT_TRUE(reading.asked) << name << ": the stream was not read in first";
        EXPECT_TRUE(reading.quotedMeanwhile) << name << ": the engine's lock was held as the stream was read in";
    }
}

// A request asks whether the engine holds a stream through to its end on the window thread, as a chart follows a
// security: the counters answer that, and no byte of the stream is read, which may have to come back from the disk.
TEST(DaySave, AStreamsEndIsCheckedWithoutReadingItIn)
{
    Exchange engine(2);
    const StockPosition at = engine.At("000001");
    constexpr int kTicks = 3000;
    const Bytes ticks = StoreTicks(engine, at, kTicks);
    const StreamMark end = engine.GetStreamCounters(StreamKind::Ticks, at).confirmed;
    ASSERT_EQ(end.records, kTicks);

    std::atomic<int> reads = 0;
    engine::PageReadier::Instance().ReadInWith([&](ByteView bytes) { reads += !bytes.empty(); });
    EXPECT_EQ(engine.CheckVQDynTickData(StreamKind::Ticks, at, end), kTicks);
    EXPECT_EQ(engine.CheckVQDynTickData(StreamKind::Ticks, at, {kTicks + 1, end.bytes + 4}), -1);
    EXPECT_EQ(reads, 0) << "the stream was read for its end";
    // A mark inside it is checked against its bytes, which are read in.
    StreamMark inside{0, ticks.at(0)};
    for (; inside.records < 2000; ++inside.records)
        inside.bytes += static_cast<std::int32_t>(StreamRecordLength(ticks, inside.bytes));
    EXPECT_EQ(engine.CheckVQDynTickData(StreamKind::Ticks, at, inside), 2000);
    EXPECT_EQ(engine.CheckVQDynTickData(StreamKind::Ticks, at, {2000, inside.bytes + 1}), -1);
    EXPECT_GT(reads, 0);
    engine::PageReadier::Instance().ReadInWith({});
}

/// Stands in for the file system's holes in the page file while it lives: each waits until it is let through, and
/// then is made.
class HeldHoles {
public:
    HeldHoles()
    {
        engine::PageFile::Instance().MakeHolesWith(
            [through = m_through, asked = m_asked](int descriptor, std::int64_t offset, std::size_t size) {
                ++*asked;
                through.wait();
                return fallocate(descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset,
                                 static_cast<off_t>(size)) == 0;
            });
    }
    ~HeldHoles()
    {
        LetThrough();
        engine::PageFile::Instance().MakeHolesWith({});
    }
    HeldHoles(const HeldHoles&) = delete;

    void LetThrough()
    {
        if (!std::exchange(m_letThrough, true))
            m_let.set_value();
    }
    /// Whether the page file settles within a few seconds, which it does not while a hole that it makes is held: the
    /// holes are then let through.
    bool Settles()
    {
        auto settled = std::async(std::launch::async, [] { engine::PageFile::Instance().Settle(); });
        if (settled.wait_for(std::chrono::seconds(2)) == std::future_status::ready)
            return true;
        LetThrough();
        return false;
    }
    /// The holes asked for so far: once the page file has settled, all that it asks.
    int AskedSoFar() const { return *m_asked; }
    /// Waits up to a few seconds for so many holes to be asked for.
    bool Asked(int holes) const
    {
        for (const auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < std::chrono::seconds(5);
             std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
            if (*m_asked >= holes)
                return true;
        }
        return false;
    }

private:
    std::promise<void> m_let;
    std::shared_future<void> m_through = m_let.get_future().share();
    std::shared_ptr<std::atomic<int>> m_asked = std::make_shared<std::atomic<int>>(0);
    bool m_letThrough = false;
};

// A stream of the page file that goes under the engine's lock is taken back on a worker, and leaves no hole while the
// day's streams are written: a hole can wait for a busy disk for a second, and the file system holds every first touch
// of a page of the file meanwhile, that of a stream under the engine's lock among them, which every reader of quotes,
// the window thread too, would wait for.
TEST(DaySave, AStreamFreedFromThePageFileKeepsNoReaderOfTheEngineWaitingForItsHole)
{
    Exchange engine(2);
    const StockPosition at = engine.At("000001");
    const auto writeSteps = [&] {
        // Some pages of steps, which lie in a stretch of their own.
        for (int i = 0; i < 3000; ++i)
            engine.OnWriteKrvDynStepData(at, {34200u + i, 100000 + i, 100, 'F', 1, 'X', 2'000'000'000 - i, i});
    };
    writeSteps();
    HeldHoles holes;
    auto deleted = std::async(std::launch::async, [&] { engine.DeleteVQDynTickData(StreamKind::Steps, at); });
    const auto deletedInTime = deleted.wait_for(std::chrono::seconds(2));
    auto read = std::async(std::launch::async, [&] { return engine.GetStreamCounters(StreamKind::Steps, at); });
    const auto readInTime = read.wait_for(std::chrono::seconds(2));
    writeSteps();
    const bool settled = holes.Settles();
    const int asked = holes.AskedSoFar();
    holes.LetThrough();
    EXPECT_EQ(deletedInTime, std::future_status::ready);
    EXPECT_EQ(readInTime, std::future_status::ready);
    EXPECT_EQ(read.get().held.records, 0);
    EXPECT_TRUE(settled);
    EXPECT_EQ(asked, 0) << "a hole was made while the day's streams were written";
}

// A stretch taken back from the file is emptied, and claimed again, once those taken back outnumber those in use, as
// when a day's streams are cleared; until then, and while its hole is made, the next stream to claim a stretch takes
// another. One whose pages never went into the file holds nothing on the disk, and is claimed again at once.
TEST(DaySave, AStretchOfThePageFileIsClaimedAgainOnlyOnceItIsEmpty)
{
    engine::PageFile& file = engine::PageFile::Instance();
    HeldHoles holes;
    auto freed = std::make_unique<DayStream>();
    AppendTicks(*freed, 0, 6000);
    const std::uint8_t* stretch = freed->Content().data();
    ASSERT_TRUE(InThePageFile(stretch));
    // Among a hundred in use: those taken back before, by any test, never outnumber those in use.
    std::vector<DayStream> inUse(100);
    for (DayStream& each : inUse)
        AppendTicks(each, 0, 6000);
    auto gone = std::async(std::launch::async, [&] { freed.reset(); });
    const auto goneInTime = gone.wait_for(std::chrono::seconds(2));
    std::vector<DayStream> claimed(1);
    AppendTicks(claimed.back(), 0, 3000);
    EXPECT_NE(claimed.back().Content().data(), stretch);
    EXPECT_EQ(goneInTime, std::future_status::ready);
    const engine::Stretch unwritten = file.Claim();
    ASSERT_NE(unwritten.data, nullptr);
    file.Release(unwritten);
    ASSERT_TRUE(holes.Settles());
    EXPECT_EQ(holes.AskedSoFar(), 0) << "a stretch was emptied while a hundred were in use";
    EXPECT_EQ(file.Claim().data, unwritten.data) << "a stretch that held nothing on the disk waited for a hole";
    file.Release(unwritten);

    inUse.clear();
    ASSERT_TRUE(holes.Asked(1));
    AppendTicks(claimed.emplace_back(), 0, 3000);
    EXPECT_NE(claimed.back().Content().data(), stretch);
    holes.LetThrough();
    file.Settle();
    EXPECT_GE(holes.AskedSoFar(), 50);

    // Shorter than the stream before, whose bytes would show beyond its end if they were still there.
    for (int tries = 0; tries < 1000 && claimed.back().Content().data() != stretch; ++tries)
        AppendTicks(claimed.emplace_back(), 0, 3000);
    const DayStream& again = claimed.back();
    ASSERT_EQ(again.Content().data(), stretch);
    EXPECT_EQ(again.Records<VQTickData_Packet>().back().price, 102999);
    const std::uint8_t* end = again.Content().data() + again.Content().size();
    EXPECT_TRUE(std::all_of(end, stretch + 2 * again.Content().size(), [](std::uint8_t byte) { return byte == 0; }));
}

/// Mounts a file system of `size` at `folder`, seen by this process alone; false where the system refuses.
bool MountSmallDisk(const std::filesystem::path& folder, const char* size)
{
    std::filesystem::create_directories(folder);
    const std::string options = std::string("size=") + size;
    return (unshare(CLONE_NEWNS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool CanMountSmallDisks()
{
    const pid_t child = fork();
    if (child == 0)
        std::_Exit(MountSmallDisk(std::filesystem::temp_directory_path() / "tt-small-disk", "64k") ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Streams that grow far beyond the room that the page file has; 0 when every tick reads back.
int WriteStreamsBeyondTheDisk(bool inTheFile)
{
    constexpr int kStreams = 64;
    constexpr int kTicks = 12000;
    std::vector<DayStream> streams(kStreams);
    bool someInTheFile = false;
    for (int ticks = 0; ticks < kTicks; ticks += 50) {
        for (DayStream& stream : streams) {
            AppendTicks(stream, ticks, ticks + 50);
            someInTheFile = someInTheFile || InThePageFile(stream.Content().data());
        }
    }
    if (someInTheFile != inTheFile)
        return 3;
    engine::PageFile::Instance().Settle();
    for (const DayStream& stream : streams) {
        const auto written = stream.Records<VQTickData_Packet>();
        if (std::ssize(written) != kTicks)
            return 4;
        for (int at = 0; at < kTicks; ++at) {
            if (written[at].price != 100000 + at)
                return 5;
        }
    }
    return 0;
}

/// The same on a disk that takes 1 MB of the page file's pages, and refuses the rest.
int WriteStreamsOnAFullDisk()
{
    auto room = std::make_shared<std::atomic<std::size_t>>(1 << 20);
    engine::PageFile::Instance().WriteWith(
        [room](int descriptor, const std::uint8_t* bytes, std::size_t size, std::int64_t offset) {
            if (room->load() < size) {
                errno = ENOSPC;
                return false;
            }
            *room -= size;
            return pwrite(descriptor, bytes, size, offset) == static_cast<ssize_t>(size);
        });
    return WriteStreamsBeyondTheDisk(true);
}

/// The same with the data on a file system in memory of 1 MB.
int WriteStreamsOnASmallMemoryDisk()
{
    const std::filesystem::path disk = std::filesystem::temp_directory_path() / "tt-full-disk";
    if (!MountSmallDisk(disk, "1m"))
        return 2;
    SetDataRoot(disk);
    return WriteStreamsBeyondTheDisk(false);
}

// Where the disk has no room, the pages stay the streams' own, and say so once; on a file system in memory, where a
// page could be refused as it is first read, the streams stay in plain memory.
TEST(DaySave, StreamsGoOnInMemoryWhenTheDiskIsFull)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The log is in UTF-8.
    const auto warnedOnce = [warning = ToUtf8("页面文件")](const std::string& errors) {
        std::size_t warnings = 0;
        for (std::size_t at = errors.find(warning); at != std::string::npos; at = errors.find(warning, at + 1))
            ++warnings;
        return warnings == 1;
    };
    EXPECT_EXIT(std::_Exit(WriteStreamsOnAFullDisk()), testing::ExitedWithCode(0), testing::Truly(warnedOnce));
    if (!CanMountSmallDisks())
        GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EXIT(std::_Exit(WriteStreamsOnASmallMemoryDisk()), testing::ExitedWithCode(0), testing::_);
}

TEST(DaySave, PiecesMakeTheFileThatOneBlockMakes)
{
    const Bytes one = {1, 2, 3, 4, 5, 6, 7};
    const ByteView pieces[] = {ByteView(one).first(3), {}, ByteView(one).subspan(3)};
    const Path whole = DataPath("whole.dyn"), pieced = DataPath("pieced.dyn");
    ASSERT_TRUE(engine::WriteCheckedFile(whole, 42, one));
    ASSERT_TRUE(engine::WriteCheckedFile(pieced, 42, pieces));
    EXPECT_EQ(*ReadFile(pieced), *ReadFile(whole));
    EXPECT_EQ(ToBytes(engine::ReadCheckedFile(pieced)->View()), one);
}

TEST(DaySave, ReadContentStaysAsReadWhenTheFileIsReplaced)
{
    const Path file = DataPath("day.dyn");
    const Bytes first = {1, 2, 3}, second = {4, 5, 6, 7};
    ASSERT_TRUE(engine::WriteCheckedFile(file, 42, first));
    const auto content = engine::ReadCheckedFile(file);
    ASSERT_TRUE(engine::WriteCheckedFile(file, 43, second));
    EXPECT_EQ(content->layout, 42u);
    EXPECT_EQ(ToBytes(content->View()), first);
    EXPECT_EQ(ToBytes(engine::ReadCheckedFile(file)->View()), second);

    // An empty file is as damaged as any other that holds no envelope, and one whose bytes fail their checksum: each
    // is kept aside and the user told.
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    ASSERT_TRUE(ReplaceFile(file, {}));
    const auto empty = engine::ReadCheckedFile(file);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->layout, 0u);
    EXPECT_TRUE(empty->View().empty());
    EXPECT_EQ(ListFiles(file.parent_path(), ".damaged").size(), 1);
    ASSERT_TRUE(engine::WriteCheckedFile(file, 43, second));
    Bytes flipped = *ReadFile(file);
    flipped.back() ^= 0xFF;
    ASSERT_TRUE(ReplaceFile(file, flipped));
    EXPECT_TRUE(engine::ReadCheckedFile(file)->View().empty());
    SetDamagedFileTeller({});
    EXPECT_EQ(*ReadFile(Path(file).concat(".damaged2")), flipped);
    ASSERT_EQ(told.size(), 2u);
    for (const std::string& text : told)
        EXPECT_NE(text.find("行情文件“day.dyn”无法读取"), std::string::npos) << text;
}

// A kept read keeps its file's pages in memory: a chart that pages through liquid securities' saved trades would
// otherwise keep the last reads' hundreds of megabytes.
TEST(DaySave, KeptReadsHoldNoMoreThanTheirBytesOfFiles)
{
    const Bytes large(engine::kKeptReadBytes * 2 / 5, 7);
    std::vector<Path> files;
    for (const char* name : {"first.dyn", "second.dyn", "third.dyn"}) {
        files.push_back(DataPath(name));
        ASSERT_TRUE(engine::WriteCheckedFile(files.back(), 42, large));
    }
    const auto missesOf = [&](const Path& file) {
        const std::uint64_t before = engine::KeptReadMisses();
        EXPECT_EQ(engine::ReadCheckedFile(file, engine::Reading::Kept)->View().size(), large.size());
        return engine::KeptReadMisses() - before;
    };
    for (const Path& file : files)
        EXPECT_EQ(missesOf(file), 1u) << file;
    // The latest two fit, the first made room for the third.
    EXPECT_EQ(missesOf(files[2]), 0u);
    EXPECT_EQ(missesOf(files[1]), 0u);
    EXPECT_EQ(missesOf(files[0]), 1u);

    // One larger than all that may be kept is read each time, and leaves the others kept.
    const Path huge = DataPath("huge.dyn");
    ASSERT_TRUE(engine::WriteCheckedFile(huge, 42, Bytes(engine::kKeptReadBytes + 1, 7)));
    for (int read = 0; read < 2; ++read)
        EXPECT_EQ(engine::ReadCheckedFile(huge, engine::Reading::Kept)->View().size(), engine::kKeptReadBytes + 1);
    EXPECT_EQ(missesOf(files[0]), 0u);
}

// A chart reads its files again at each refresh: those of the securities paged past all day would otherwise stay
// until the places or the bytes of the kept reads ran out.
TEST(DaySave, KeptReadsAndListingsGoOnceNobodyHasAskedForThemForAWhile)
{
    Clock::Freeze({20261231, 100000});
    const Path shown = DataPath("shown/day.dyn"), left = DataPath("left/day.dyn");
    for (const Path& file : {shown, left})
        ASSERT_TRUE(engine::WriteCheckedFile(file, 42, Bytes(1000, 7)));
    const auto misses = [](const auto& ask) {
        const std::uint64_t before = engine::KeptReadMisses();
        ask();
        return engine::KeptReadMisses() - before;
    };
    const auto read = [&](const Path& file) {
        return misses([&] { EXPECT_EQ(engine::ReadCheckedFile(file, engine::Reading::Kept)->View().size(), 1000u); });
    };
    const auto list = [&](const Path& file) {
        return misses([&] { EXPECT_EQ(engine::ListKeptFiles(file.parent_path(), ".dyn").size(), 1u); });
    };
    for (const Path& file : {shown, left}) {
        EXPECT_EQ(read(file), 1u);
        EXPECT_EQ(list(file), 1u);
    }
    // The shown security's files are asked for at each step, the other's no more.
    for (int step = 0; step < 3; ++step) {
        Clock::Advance(engine::kKeptReadIdle / 2);
        EXPECT_EQ(read(shown), 0u) << step;
        EXPECT_EQ(list(shown), 0u) << step;
    }
    EXPECT_EQ(read(left), 1u);
    EXPECT_EQ(list(left), 1u);
    Clock::Reset();
}

/// A file as large as a day's, which is mapped rather than read.
constexpr std::size_t kMappedSize = 256 << 10;

TEST(DaySave, AFileReadOnAWorkerLeavesNothingBehindWhereItWasMapped)
{
    // The libraries that the start loads beside the workers that read the day's files are mapped by the loader where a
    // file was, and their initialisers write there. The two threads never meet.
    const Path file = DataPath("day.dyn");
    ASSERT_TRUE(engine::WriteCheckedFile(file, 42, Bytes(kMappedSize, 7)));
    std::atomic<const std::uint8_t*> where = nullptr;
    std::jthread reader([&] {
        const std::uint8_t* was = engine::ReadCheckedFile(file)->file->View().data();
        where.store(was, std::memory_order_relaxed);
    });
    std::jthread loader([&] {
        const std::uint8_t* was = nullptr;
        while (!(was = where.load(std::memory_order_relaxed)))
            std::this_thread::yield();
        // As the loader maps, out of the checkers' sight.
        const long page = sysconf(_SC_PAGESIZE);
        void* again = reinterpret_cast<void*>(syscall(SYS_mmap, was, page, PROT_READ | PROT_WRITE,
                                                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0));
        ASSERT_EQ(again, was);
        static_cast<volatile std::uint8_t*>(again)[50] = 1;
        syscall(SYS_munmap, again, page);
    });
}

TEST(DaySave, TheLastMappingOfAReplacedFileGoesOnAWorker)
{
    // Its blocks go back to the disk as it goes, which can take the disk's time. The system's list of the mappings
    // names each file, where another mapping may soon take the same addresses.
    const auto mapped = [](const Path& file) {
        std::ifstream maps("/proc/self/maps");
        const std::string listed{std::istreambuf_iterator<char>(maps), {}};
        return listed.find(std::filesystem::canonical(file.parent_path()) / file.filename()) != std::string::npos;
    };
    const Path kept = DataPath("kept.dyn"), replaced = DataPath("replaced.dyn");
    ASSERT_TRUE(engine::WriteCheckedFile(kept, 42, Bytes(kMappedSize, 7)));
    ASSERT_TRUE(engine::WriteCheckedFile(replaced, 42, Bytes(kMappedSize, 7)));
    auto keptContent = engine::ReadCheckedFile(kept);
    auto replacedContent = engine::ReadCheckedFile(replaced);
    ASSERT_TRUE(mapped(kept) && mapped(replaced));
    ASSERT_TRUE(engine::WriteCheckedFile(replaced, 42, Bytes(200, 8)));

    // The worker is kept busy meanwhile, so that what it is handed stays.
    std::promise<void> go;
    FreeAside(std::shared_ptr<void>(new int(0), [wait = go.get_future().share()](void* held) {
        wait.wait();
        delete static_cast<int*>(held);
    }));
    keptContent->file.reset();
    replacedContent->file.reset();
    EXPECT_FALSE(mapped(kept));
    EXPECT_TRUE(mapped(replaced));
    go.set_value();
    for (int i = 0; i < 1000 && mapped(replaced); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(mapped(replaced));
}

TEST(DaySave, AStreamReadFromTheDayBorrowsItsBytesUntilItChanges)
{
    DayStream written;
    AppendTicks(written, 0, 20);
    const Bytes saved = AsCopied(written);
    const Path file = DataPath("day.dyn");
    ASSERT_TRUE(engine::WriteCheckedFile(file, 1, saved));
    DayStream server;
    AppendTicks(server, 0, 10);
    // The file lies read-only in memory: a change written into it would crash.
    const std::pair<std::function<void(DayStream&)>, int> changes[] = {
        {[](DayStream& stream) { AppendTicks(stream, 20, 30); }, 30},
        {[&](DayStream& stream) { ASSERT_TRUE(stream.Store(StreamKind::Ticks, {}, 10, server.Content())); }, 10},
    };
    for (const auto& [change, records] : changes) {
        const auto content = engine::ReadCheckedFile(file);
        ASSERT_TRUE(content);
        ByteReader in(content->View());
        DayStream read;
        ASSERT_TRUE(read.Load(engine::StoredStream::Read(in), content->file));
        ASSERT_TRUE(in.Ok());
        EXPECT_EQ(read.Count(), 20);
        EXPECT_EQ(read.Content().data(), content->View().data() + sizeof(std::uint32_t));

        change(read);
        EXPECT_EQ(read.Count(), records);
        EXPECT_EQ(read.Records<VQTickData_Packet>().back().price, 100000 + records - 1);
        EXPECT_EQ(ToBytes(content->View()), saved);
    }
}

TEST(DaySave, AStreamConfirmedToItsEndGoesOnFromThereWhenRead)
{
    DayStream first, all;
    AppendTicks(first, 0, 10);
    AppendTicks(all, 0, 30);
    DayStream confirmed;
    ASSERT_TRUE(confirmed.Store(StreamKind::Ticks, {}, 10, first.Content()));
    const Bytes saved = AsCopied(confirmed);
    const ByteView rest = all.Content().subspan(first.Content().size());
    // The server's next piece follows the confirmed part, also where ticks derived here came after it.
    const std::function<void(DayStream&)> beforeThePiece[] = {
        [](DayStream&) {},
        [](DayStream& stream) { stream.Append(StreamHead{}, VQTickData_Packet{.timeWord = 93100, .price = 5}); },
    };
    for (const auto& derive : beforeThePiece) {
        ByteReader in(saved);
        DayStream read;
        ASSERT_TRUE(read.Load(engine::StoredStream::Read(in)));
        EXPECT_EQ(read.Counters().confirmed, (StreamMark{10, static_cast<std::int32_t>(first.Content().size())}));
        derive(read);
        ASSERT_TRUE(read.Store(StreamKind::Ticks, read.Counters().confirmed, 20, rest));
        EXPECT_EQ(read.Counters().confirmed, read.Counters().held);
        EXPECT_EQ(read.LastRow(), all.LastRow());
        EXPECT_EQ(ToBytes(read.Content()), ToBytes(all.Content()));
    }
}

TEST(DaySave, TheMemoryOfTheDaysStreamsIsCounted)
{
    Exchange engine;
    const auto held = [&] {
        std::size_t bytes = 0;
        for (int kind = 0; kind < kStreamKindCount; ++kind)
            bytes += engine.GetVQDynStream(static_cast<StreamKind>(kind), engine.At("000001")).bytes.size();
        return bytes;
    };
    const std::uint64_t before = engine.GetDayStreamBytes();
    const std::size_t heldBefore = held();
    for (int minute = 0; minute < 30; ++minute)
        engine.Trade("000001", 93000 + minute * 100, 10 + minute * 0.01, 100);
    EXPECT_GT(held(), heldBefore);
    // Short streams lie on the heap, with room for an eighth more.
    const std::uint64_t grown = engine.GetDayStreamBytes() - before;
    EXPECT_GE(grown, held() - heldBefore);
    EXPECT_LE(grown, held() - heldBefore + held() / 8 + kStreamKindCount * 256);
}

TEST(DaySave, ADayWhoseChecksumDisagreesIsSetAsideHoweverWellItReads)
{
    // A small day is checked before it is read, a large one while its table is built.
    for (const int securities : {1, 1500}) {
        SCOPED_TRACE(securities);
        const std::string folder = Format("terminal%d", securities);
        const Path day = DataRoot() / folder / "data" / "sh" / "today.dyn";
        std::vector<VQStockCode_Receive> listings;
        for (int i = 0; i < securities; ++i)
            listings.push_back({.code = Format("%06d", 600000 + i), .name = "浦发银行", .previousClose = 100000});
        KrvDynamicData_Packet first;
        {
            Exchange engine(0, folder);
            engine.SetDataLevel(Market::SH, 0);
            engine._CreateVQDynDataFromVQCode(Market::SH, kToday, listings);
            for (const VQStockCode_Receive& listing : listings)
                engine.Trade(listing.code.view(), 93000, 10.2, 100);
            first = *engine.GetDynRecord(engine.SearchStockCode("600000", ""));
            ASSERT_TRUE(engine.WriteHQDataToFile(Market::SH));
        }
        // The first security's last price changed on the disk reads as well as the one that was written: only the
        // checksum tells.
        auto content = engine::ReadCheckedFile(day);
        ASSERT_TRUE(content && content->file);
        Bytes changed = ToBytes(content->View());
        // Its prices to its amount, which only its record holds.
        const auto prices =
            BytesOf(first).subspan(offsetof(KrvDynamicData_Packet, open),
                                   offsetof(KrvDynamicData_Packet, lastVolume) - offsetof(KrvDynamicData_Packet, open));
        const auto found = std::ranges::search(changed, prices);
        ASSERT_FALSE(found.empty());
        const std::int32_t otherPrice = first.last + 1;
        std::ranges::copy(BytesOf(otherPrice), found.begin() + offsetof(KrvDynamicData_Packet, last) -
                                                   offsetof(KrvDynamicData_Packet, open));
        Bytes damaged = ToBytes((*ReadFile(day)));
        std::ranges::copy(changed, damaged.end() - std::ssize(changed));
        ASSERT_TRUE(ReplaceFile(day, damaged));

        const auto open = [&] {
            auto engine = std::make_unique<CVQTradeData>(DataRoot() / folder);
            engine->SetDataLevel(Market::SH, 0);
            return std::pair{engine->OpenMb1900RTFile(Market::SH), std::move(engine)};
        };
        const auto [opened, engine] = open();
        EXPECT_FALSE(opened);
        EXPECT_EQ(engine->GetDataDate(Market::SH), 0);
        EXPECT_EQ(engine->SearchStockCode("600000", ""), kNoPosition);
        const std::vector<Path> setAside = ListFiles(day.parent_path(), ".damaged");
        ASSERT_EQ(setAside.size(), 1);
        EXPECT_EQ(*ReadFile(setAside[0]), damaged);

        // The same bytes under their own checksum are taken in, changed price and all.
        ASSERT_TRUE(engine::WriteCheckedFile(day, content->layout, changed));
        const auto [reopened, again] = open();
        ASSERT_TRUE(reopened);
        EXPECT_EQ(again->GetDynRecord(again->SearchStockCode("600000", ""))->last, otherPrice);
    }
}

TEST(DaySave, MarketsOpenSideBySideAsEachAlone)
{
    {
        Exchange engine;
        engine.SetDataLevel(Market::SH, 0);
        const VQStockCode_Receive listing{.code = "600000", .name = "浦发银行", .previousClose = 100000};
        engine._CreateVQDynDataFromVQCode(Market::SH, kToday, std::span(&listing, 1));
        engine.Trade("000001", 93000, 10.2, 6000);
        engine.Trade("600000", 93000, 10.1, 500);
        engine.Trade("600000", 93100, 10.3, 700);
        ASSERT_TRUE(engine.WriteHQDataToFile(Market::SZ));
        ASSERT_TRUE(engine.WriteHQDataToFile(Market::SH));
    }
    // Hong Kong has a damaged day, which is kept aside, and the futures market has none.
    const Path hongKong = DataRoot() / "terminal" / "data" / "hk" / "today.dyn";
    ASSERT_TRUE(ReplaceFile(hongKong, Bytes{1, 2, 3}));
    CVQTradeData engine(DataRoot() / "terminal");
    engine.SetDataLevel(Market::SH, 0);
    const int markets[] = {Market::SZ, Market::SH, Market::HK, Market::CF, Market::SH};
    EXPECT_THAT(engine.OpenMb1900RTFiles(markets), testing::UnorderedElementsAre(Market::HK, Market::CF));
    for (const auto& [code, ticks, last] : {std::tuple{"000001", 1, 102000}, {"600000", 2, 103000}}) {
        const StockPosition security = engine.SearchStockCode(code, "");
        EXPECT_EQ(engine.GetVQDynStream(StreamKind::Ticks, security).records, ticks) << code;
        EXPECT_EQ(engine.GetDynRecord(security)->last, last) << code;
    }
    EXPECT_EQ(engine.GetDataDate(Market::SH), kToday);
    EXPECT_EQ(ListFiles(hongKong.parent_path(), ".damaged").size(), 1);
}

TEST(DaySave, MarketsOpenedSideBySideEachHaveTheirOwnExchangesSummaries)
{
    const std::tuple<const char*, const char*, const char*> summarised[] = {{"SZ", "000001", "银行"},
                                                                            {"SH", "600000", "证券"}};
    {
        Exchange engine;
        engine.SetDataLevel(Market::SH, 0);
        const VQStockCode_Receive listing{.code = "600000", .name = "浦发银行", .previousClose = 100000};
        engine._CreateVQDynDataFromVQCode(Market::SH, kToday, std::span(&listing, 1));
        ASSERT_TRUE(engine.WriteHQDataToFile(Market::SZ));
        ASSERT_TRUE(engine.WriteHQDataToFile(Market::SH));
        for (const auto& [exchange, code, industry] : summarised) {
            const BaseData_HZ summary{.code = code, .industry = industry};
            ASSERT_TRUE(engine.WriteBaseData(exchange, std::span(&summary, 1)));
        }
    }
    // Each exchange's summaries are loaded once, beside the markets' days, also for a market named twice.
    Exchange engine;
    engine.SetDataLevel(Market::SH, 0);
    const int markets[] = {Market::SH, Market::SZ, Market::SH};
    EXPECT_THAT(engine.OpenMb1900RTFiles(markets), testing::IsEmpty());
    for (const auto& [exchange, code, industry] : summarised) {
        const stock_hq quote = engine.Quote(code);
        ASSERT_NE(quote.finance, nullptr) << code;
        EXPECT_EQ(quote.finance->code, code);
        EXPECT_EQ(quote.finance->industry, industry) << exchange;
    }
}

TEST(DaySave, ALargeMarketsStreamsComeBackToTheirSecurities)
{
    // Enough securities for their streams to be read by more than one reader, batch by batch.
    constexpr int kSecurities = 1500;
    std::vector<VQStockCode_Receive> listings;
    for (int i = 0; i < kSecurities; ++i)
        listings.push_back({.code = Format("%06d", 600000 + i), .name = "浦发银行", .previousClose = 100000});
    const auto tradesOf = [](int i) { return 1 + i % 3; };
    const auto priceOf = [](int i) { return 10 + (i % 50) * 0.01; };
    {
        Exchange engine;
        engine.SetDataLevel(Market::SH, 0);
        engine._CreateVQDynDataFromVQCode(Market::SH, kToday, listings);
        for (int i = 0; i < kSecurities; ++i) {
            for (int trade = 0; trade < tradesOf(i); ++trade)
                engine.Trade(listings[i].code.view(), 93000 + trade * 100, priceOf(i), 100);
        }
        ASSERT_TRUE(engine.WriteHQDataToFile(Market::SH));
    }
    CVQTradeData engine(DataRoot() / "terminal");
    engine.SetDataLevel(Market::SH, 0);
    ASSERT_TRUE(engine.OpenMb1900RTFile(Market::SH));
    for (const int i : {0, 63, 64, 127, 128, 1000, kSecurities - 1}) {
        const StockPosition security = engine.SearchStockCode(listings[i].code.view(), "");
        EXPECT_EQ(engine.GetVQDynStream(StreamKind::Ticks, security).records, tradesOf(i)) << i;
        const std::vector<VQTickData_Packet> ticks = engine.GetVQDynTickData(security);
        ASSERT_FALSE(ticks.empty()) << i;
        EXPECT_EQ(ticks.back().price, ScaledPrice(priceOf(i))) << i;
    }
}

TEST(DaySave, ALargeDayComesBackAsItWasHeldAndAShortOneIsKeptAsideWhole)
{
    // Records of some megabytes, which lie in a block of their own.
    constexpr int kSecurities = 1500;
    std::vector<VQStockCode_Receive> listings;
    for (int i = 0; i < kSecurities; ++i)
        listings.push_back({.code = Format("%06d", 600000 + i),
                            .name = "浦发银行",
                            .previousClose = 100000 + i,
                            // Far into the record, which a fresh one leaves empty.
                            .contract = {.callOrPut = 'C', .strike = 10000 + i}});
    std::vector<Bytes> held;
    {
        Exchange engine;
        engine.SetDataLevel(Market::SH, 0);
        engine._CreateVQDynDataFromVQCode(Market::SH, kToday, listings);
        for (int i = 0; i < kSecurities; ++i)
            engine.Trade(listings[i].code.view(), 93000 + i % 200, 10 + (i % 70) * 0.01, 100 * (1 + i % 9));
        for (const VQStockCode_Receive& listing : listings)
            held.push_back(ToBytes(BytesOf(*engine.GetDynRecord(engine.At(listing.code.view())))));
        ASSERT_TRUE(engine.WriteHQDataToFile(Market::SH));
    }
    {
        CVQTradeData engine(DataRoot() / "terminal");
        engine.SetDataLevel(Market::SH, 0);
        ASSERT_TRUE(engine.OpenMb1900RTFile(Market::SH));
        for (int i = 0; i < kSecurities; ++i) {
            const std::optional<KrvDynamicData_Packet> record =
                engine.GetDynRecord(engine.SearchStockCode(listings[i].code.view(), ""));
            ASSERT_TRUE(record) << i;
            ASSERT_EQ(ToBytes(BytesOf(*record)), held[i]) << i;
        }
    }
    // Cut short within the records: nothing of it is taken in, and the file is kept aside as it lay.
    const Path day = DataRoot() / "terminal" / "data" / "sh" / "today.dyn";
    Result<Bytes> whole = ReadFile(day);
    ASSERT_TRUE(whole);
    const Bytes cut(whole->begin(), whole->begin() + std::ssize(*whole) / 2);
    ASSERT_TRUE(ReplaceFile(day, cut));
    CVQTradeData engine(DataRoot() / "terminal");
    engine.SetDataLevel(Market::SH, 0);
    EXPECT_FALSE(engine.OpenMb1900RTFile(Market::SH));
    EXPECT_EQ(engine.GetDataDate(Market::SH), 0);
    EXPECT_EQ(engine.SearchStockCode("600000", ""), kNoPosition);
    const std::vector<Path> setAside = ListFiles(day.parent_path(), ".damaged");
    ASSERT_EQ(setAside.size(), 1);
    const Result<Bytes> kept = ReadFile(setAside[0]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, cut);
}

/// The kilobytes of the mapping that holds `address` that are the program's own rather than a file's.
std::size_t OwnKilobytesOfMapping(const void* address)
{
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        unsigned long from = 0;
        unsigned long to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' '))
            inside = from <= at && at < to;
        else if (std::size_t kilobytes = 0; inside && std::sscanf(line.c_str(), "Anonymous: %zu kB", &kilobytes) == 1)
            return kilobytes;
    }
    ADD_FAILURE() << "no mapping holds " << address;
    return 0;
}

/// A day of Shanghai's level 2 whose every security traded, saved: its securities' listings, and their records as
/// they were held.
struct LargeDay {
    static constexpr int kSecurities = 1500;
    std::vector<VQStockCode_Receive> listings;
    std::vector<Bytes> held;
    Path file = DataRoot() / "terminal" / "data" / "sh" / "today.dyn";

    LargeDay()
    {
        for (int i = 0; i < kSecurities; ++i)
            listings.push_back({.code = Format("%06d", 600000 + i), .name = "浦发银行", .previousClose = 100000 + i});
        CVQTradeData engine(DataRoot() / "terminal");
        engine.SetDataLevel(Market::SH, 2);
        engine._CreateVQDynDataFromVQCode(Market::SH, kToday, listings);
        for (int i = 0; i < kSecurities; ++i)
            TradeHundred(engine, listings[i].code.view(), 34200 + i, 100000 + i % 70 * 10);
        for (const VQStockCode_Receive& listing : listings)
            held.push_back(ToBytes(BytesOf(*engine.GetDynRecord(engine.SearchStockCode(listing.code.view(), "")))));
        EXPECT_TRUE(engine.WriteHQDataToFile(Market::SH));
    }
};

TEST(DaySave, ADaysRecordsLieInItsFilesPagesUntilTheyAreWritten)
{
    const LargeDay largeDay;
    ASSERT_FALSE(HasFailure());
    constexpr int kSecurities = LargeDay::kSecurities;
    const auto& [listings, held, day] = largeDay;
    const Result<Bytes> saved = ReadFile(day);
    ASSERT_TRUE(saved);

    CVQTradeData engine(DataRoot() / "terminal");
    engine.SetDataLevel(Market::SH, 2);
    ASSERT_TRUE(engine.OpenMb1900RTFile(Market::SH));
    const std::span<const KrvDynamicData_Packet> records = engine.GetDynDataL2Packet(Market::SH);
    ASSERT_EQ(records.size(), kSecurities + kFirstStockIndex);
    // Taking the day in wrote none of them, which would have copied their pages.
    EXPECT_LT(OwnKilobytesOfMapping(records.data()), records.size_bytes() / 1024 / 20);

    // A quote writes the program's own copy, never the file.
    TradeHundred(engine, "600000", 40000, 123400);
    EXPECT_EQ(engine.GetDynRecord(engine.SearchStockCode("600000", ""))->last, 123400);
    EXPECT_EQ(*ReadFile(day), *saved);

    // A security beyond them moves them all into memory of the market's own, as they stand.
    ASSERT_NE(engine.InsertCodeToTable(Market::SH, {.code = "688001", .name = "华兴源创", .previousClose = 300000}),
              kNoPosition);
    EXPECT_EQ(engine.GetDynRecord(engine.SearchStockCode("600000", ""))->last, 123400);
    for (int i = 1; i < kSecurities; ++i)
        ASSERT_EQ(ToBytes(BytesOf(*engine.GetDynRecord(engine.SearchStockCode(listings[i].code.view(), "")))), held[i])
            << i;
    EXPECT_EQ(engine.GetDynRecord(engine.SearchStockCode("688001", ""))->previousClose, 300000);
}

/// The kilobytes of the program's own memory that lie in its pages.
std::size_t ResidentAnonymousKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (std::size_t kilobytes = 0; std::sscanf(line.c_str(), "RssAnon: %zu kB", &kilobytes) == 1)
            return kilobytes;
    }
    ADD_FAILURE() << "no resident memory of the program's own";
    return 0;
}

// A start takes in the thousands of securities of each large market while the window waits for them, and each page
// that it first writes is one that the system clears first. A security's streams, the most room that it would take,
// take it as they are given: once the first screen is drawn, or as the security is first asked for.
TEST(DaySave, ADaysStreamsTakeTheirRoomAsTheyAreGiven)
{
    const LargeDay saved;
    ASSERT_FALSE(HasFailure());
    CVQTradeData engine(DataRoot() / "terminal");
    engine.SetDataLevel(Market::SH, 2);
    const int markets[] = {Market::SH};
    // The pages that the saving engine let go of are given back, or the new one would take them as they are.
    malloc_trim(0);
    const std::size_t before = ResidentAnonymousKilobytes();
    ASSERT_THAT(engine.OpenMb1900RTFiles(markets), testing::IsEmpty());
    [[maybe_unused]] const std::size_t taken = ResidentAnonymousKilobytes() - before;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Its code in today's table and the history's, what it holds beside its record, and where its streams lie: under
    // 1.5 kilobytes, where its streams' room alone took 0.8. (The sanitizers' shadow of each byte written counts too.)
    EXPECT_LT(taken, LargeDay::kSecurities * 3 / 2) << "kilobytes";
#endif

    // Each as it was saved, whether asked for first or given with the rest.
    const auto counted = [&](const VQStockCode_Receive& listing) {
        return engine.GetStreamCounters(StreamKind::Ticks, engine.SearchStockCode(listing.code.view(), ""));
    };
    const StreamCounters first = counted(saved.listings[0]);
    engine.ReadDayStreams();
    EXPECT_GT(engine.GetDayStreamBytes(), 0);
    for (int i = 0; i < LargeDay::kSecurities; ++i) {
        KrvDynamicData_Packet held;
        std::memcpy(&held, saved.held[i].data(), sizeof(held));
        const StreamCounters expected = held.streams[static_cast<int>(StreamKind::Ticks)];
        ASSERT_TRUE(std::ranges::equal(BytesOf(i == 0 ? first : counted(saved.listings[i])), BytesOf(expected))) << i;
        ASSERT_EQ(expected.held.records, 1) << i;
    }
}

/// The page faults of the calling thread so far, minor and major.
long FaultsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// A first write to a lent page copies it from the file, and where the file cache has let it go the writer waits for the
// disk: the feed writes the records under the engine's lock as each security first trades, and the window thread
// waits behind it. Once the first screen is drawn, a worker makes them the program's own, reading the file with no
// lock held.
TEST(DaySave, ADaysLentRecordsBecomeTheProgramsOwnOutsideTheEnginesLockOnceTheFirstScreenIsDrawn)
{
    const LargeDay saved;
    ASSERT_FALSE(HasFailure());
    CVQTradeData engine(DataRoot() / "terminal");
    engine.SetDataLevel(Market::SH, 2);
    ASSERT_TRUE(engine.OpenMb1900RTFile(Market::SH));
    const std::span<const KrvDynamicData_Packet> records = engine.GetDynDataL2Packet(Market::SH);
    const std::size_t kilobytes = records.size_bytes() / 1024;
    ASSERT_LT(OwnKilobytesOfMapping(records.data()), kilobytes / 20);

    // The disk is held at the worker's first read of the file.
    std::promise<void> asked, let;
    std::once_flag first;
    engine::FileBytes::FillCacheWith(
        [&, through = let.get_future().share()](int descriptor, std::int64_t offset, std::size_t size) {
            std::call_once(first, [&] {
                asked.set_value();
                through.wait();
            });
            engine::ReadIntoCache(descriptor, offset, size);
        });
    engine.ReadDayStreams();
    const bool reading = asked.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    auto traded = std::async(std::launch::async, [&] { TradeHundred(engine, "600001", 40000, 123400); });
    const bool tradedMeanwhile = traded.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    let.set_value();
    traded.get();
    EXPECT_TRUE(reading) << "the file was not read before the records were made the program's own";
    EXPECT_TRUE(tradedMeanwhile) << "a quote waited for the disk behind the worker";

    // Every page that holds a record, to the worker's last step.
    const auto allOwn = [&] {
        const auto* const end = reinterpret_cast<const std::uint8_t*>(records.data() + records.size());
        for (const std::uint8_t* page = PageOf(reinterpret_cast<const std::uint8_t*>(records.data())); page < end;
             page += 4096) {
            if (!OwnMemory(page))
                return false;
        }
        return true;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!allOwn() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::FileBytes::FillCacheWith({});
    EXPECT_TRUE(allOwn());
    EXPECT_GE(OwnKilobytesOfMapping(records.data()) + 8, kilobytes);
    // As they were, but for the quote written meanwhile.
    for (int i = 2; i < LargeDay::kSecurities; ++i)
        ASSERT_EQ(ToBytes(BytesOf(*engine.GetDynRecord(engine.SearchStockCode(saved.listings[i].code.view(), "")))),
                  saved.held[i])
            << i;
    EXPECT_EQ(engine.GetDynRecord(engine.SearchStockCode("600001", ""))->last, 123400);

    // With the file's pages let go of by the file cache, every record is written under the engine's lock without a
    // fault, and so without the disk.
    if (const int descriptor = open(saved.file.c_str(), O_RDONLY | O_CLOEXEC); descriptor >= 0) {
        posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        close(descriptor);
    }
    long faults = 0;
    {
        const auto lock = engine.Lock();
        const long before = FaultsOfThisThread();
        for (int index = kFirstStockIndex; index < std::ssize(records); ++index)
            engine.ChangeDynRecord(MakePosition(Market::SH, index))->last += 1;
        faults = FaultsOfThisThread() - before;
    }
    EXPECT_EQ(faults, 0);
}

/// Saves a day of Shenzhen in which 000001 traded once, in `day`, and reads its file back.
auto SaveADayOf000001(const Path& day)
{
    {
        Exchange engine;
        engine.Trade("000001", 93000, 10.2, 6000);
        EXPECT_TRUE(engine.WriteHQDataToFile(Market::SZ));
    }
    return engine::ReadCheckedFile(day);
}

TEST(DaySave, ASavedRecordTakesItsCodesFieldsOnceItsFileIsFoundSound)
{
    // The record of 000001 names it otherwise than its code does, under a sound checksum. The records come last.
    const Path day = DataRoot() / "terminal" / "data" / "sz" / "today.dyn";
    const auto content = SaveADayOf000001(day);
    ASSERT_TRUE(content && content->file);
    Bytes changed = ToBytes(content->View());
    const std::string_view name = "平安银行";
    const auto last = std::ranges::find_end(changed, Bytes(name.begin(), name.end()));
    ASSERT_FALSE(last.empty());
    const std::string_view other = "平安银X";
    std::ranges::copy(Bytes(other.begin(), other.end()), last.begin());
    ASSERT_TRUE(engine::WriteCheckedFile(day, content->layout, changed));

    // Set right only after the check, which would otherwise have found the file changed.
    CVQTradeData engine(DataRoot() / "terminal");
    engine.SetDataLevel(Market::SZ, 0);
    ASSERT_TRUE(engine.OpenMb1900RTFile(Market::SZ));
    EXPECT_EQ(engine.GetDynRecord(engine.SearchStockCode("000001", ""))->name.view(), name);
    EXPECT_EQ(engine.GetDynRecord(engine.SearchStockCode("000001", ""))->last, ScaledPrice(10.2));
    EXPECT_TRUE(ListFiles(day.parent_path(), ".damaged").empty());
}

TEST(DaySave, ADaySavedWithEachRecordAmongTheRestOfItsSecurityIsTakenAsAbsentAndKept)
{
    const Path day = DataRoot() / "terminal" / "data" / "sz" / "today.dyn";
    const auto content = SaveADayOf000001(day);
    ASSERT_TRUE(content && content->file);
    constexpr std::uint32_t kRecordsAmongTheRest =
        sizeof(KrvDynamicData_Packet) << 16 | (sizeof(VQHQStatistic_Packet) + sizeof(VQHQDynamic_Head));
    ASSERT_TRUE(engine::WriteCheckedFile(day, kRecordsAmongTheRest, content->View()));
    const Result<Bytes> older = ReadFile(day);
    ASSERT_TRUE(older);

    CVQTradeData engine(DataRoot() / "terminal");
    engine.SetDataLevel(Market::SZ, 0);
    EXPECT_FALSE(engine.OpenMb1900RTFile(Market::SZ));
    EXPECT_EQ(engine.GetDataDate(Market::SZ), 0);
    EXPECT_TRUE(ListFiles(day.parent_path(), ".damaged").empty());
    EXPECT_EQ(*ReadFile(day), *older);
}

/// Saves a day of the Shenzhen market in `day` whose checked envelope is sound but where the byte `offset` into
/// 300001's stream of ticks is 0; `written` is the file as it lies.
void SaveADayWithASpoiltStream(const Path& day, std::size_t offset, Bytes& written)
{
    Bytes stream;
    {
        Exchange engine;
        engine.Trade("000001", 93000, 10.2, 6000);
        engine.Trade("300001", 93000, 20.1, 500);
        engine.Trade("300001", 93100, 20.3, 700);
        ASSERT_TRUE(engine.WriteHQDataToFile(Market::SZ));
        stream = ToBytes(engine.GetVQDynStream(StreamKind::Ticks, engine.At("300001")).bytes);
    }
    auto content = engine::ReadCheckedFile(day);
    ASSERT_TRUE(content);
    Bytes damaged = ToBytes(content->View());
    const auto found = std::ranges::search(damaged, stream);
    ASSERT_FALSE(found.empty());
    found[offset] = 0;
    ASSERT_TRUE(engine::WriteCheckedFile(day, content->layout, damaged));
    Result<Bytes> read = ReadFile(day);
    ASSERT_TRUE(read);
    written = std::move(*read);
}

TEST(DaySave, ADayWithAStreamThatDoesNotReadWholeIsSetAsideWhole)
{
    const Path day = DataRoot() / "terminal" / "data" / "sz" / "today.dyn";
    // The envelope stays sound: only the frame of the stream's first record is spoilt.
    Bytes written;
    ASSERT_NO_FATAL_FAILURE(SaveADayWithASpoiltStream(day, sizeof(StreamHead), written));

    CVQTradeData engine(DataRoot() / "terminal");
    EXPECT_FALSE(engine.OpenMb1900RTFile(Market::SZ));
    EXPECT_EQ(engine.GetDataDate(Market::SZ), 0);
    EXPECT_EQ(engine.SearchStockCode("000001", ""), kNoPosition);
    const std::vector<Path> setAside = ListFiles(day.parent_path(), ".damaged");
    ASSERT_EQ(setAside.size(), 1);
    const Result<Bytes> kept = ReadFile(setAside[0]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, written);
}

TEST(DaySave, AStreamsFramesTellWhetherItReadsWholeBeforeItIsDecoded)
{
    DayStream written;
    AppendTicks(written, 0, 5);
    const Bytes whole = ToBytes(written.Content());
    const auto changed = [&](const std::function<void(Bytes&)>& change) {
        Bytes bytes = whole;
        change(bytes);
        return bytes;
    };
    const std::pair<Bytes, bool> streams[] = {
        {{}, true},
        {whole, true},
        {Bytes(whole.begin(), whole.begin() + sizeof(StreamHead)), false},
        {Bytes(whole.begin(), whole.end() - 1), false},
        {changed([](Bytes& bytes) { bytes.push_back(0x61); }), false},
        {changed([](Bytes& bytes) { bytes[sizeof(StreamHead)] = 0; }), false},
        {changed([](Bytes& bytes) { bytes[sizeof(StreamHead) + 1] = 0xFF; }), false},
        {changed([](Bytes& bytes) { bytes[0] = 9; }), false},
    };
    for (const auto& [bytes, framed] : streams) {
        EXPECT_EQ(engine::IsFramedWhole(bytes), framed) << bytes.size();
        DayStream read;
        EXPECT_EQ(read.Load({bytes, 0}), framed) << bytes.size();
    }
}

/// A market large enough for its streams to have two readers, each of whose securities traded `TradesOf()` times.
struct SavedMarket {
    static constexpr int kSecurities = 1500;
    static int TradesOf(int i) { return 1 + i % 3; }
    static std::int32_t PriceOf(int i, int trade) { return ScaledPrice(10 + (i % 50) * 0.01 + trade * 0.01); }

    SavedMarket()
    {
        for (int i = 0; i < kSecurities; ++i)
            listings.push_back({.code = Format("%06d", 600000 + i), .name = "浦发银行", .previousClose = 100000});
        Exchange engine;
        engine.SetDataLevel(Market::SH, 0);
        engine._CreateVQDynDataFromVQCode(Market::SH, kToday, listings);
        for (int i = 0; i < kSecurities; ++i) {
            for (int trade = 0; trade < TradesOf(i); ++trade)
                Trade(engine, i, 93000 + trade * 100, PriceOf(i, trade));
        }
        EXPECT_TRUE(engine.WriteHQDataToFile(Market::SH));
        for (const int i : {0, 700, kSecurities - 1})
            minutes.push_back(MinutesOf(engine, i));
    }

    Bytes MinutesOf(const CVQTradeData& engine, int i) const
    {
        return ToBytes(BytesOfAll(engine.GetVQDynMinuteData(engine.SearchStockCode(listings[i].code.view(), ""))));
    }

    void Trade(CVQTradeData& engine, int i, int hhmmss, std::int32_t price) const
    {
        TradeHundred(engine, listings[i].code.view(), TimeToSeconds(hhmmss), price);
    }

    /// Each security's ticks are those that it was saved with.
    void ExpectTicks(const CVQTradeData& engine, int i, int more = 0) const
    {
        const StockPosition security = engine.SearchStockCode(listings[i].code.view(), "");
        const std::vector<VQTickData_Packet> ticks = engine.GetVQDynTickData(security);
        ASSERT_EQ(ticks.size(), TradesOf(i) + more) << i;
        for (int trade = 0; trade < TradesOf(i); ++trade)
            EXPECT_EQ(ticks[trade].price, PriceOf(i, trade)) << i;
    }

    std::vector<VQStockCode_Receive> listings;
    /// Of the first, the 701st and the last security.
    std::vector<Bytes> minutes;
};

TEST(DaySave, WhatUsesADaysStreamsBeforeTheyAreDecodedGetsThemWhole)
{
    const SavedMarket saved;
    const Path day = DataRoot() / "terminal" / "data" / "sh" / "today.dyn";
    const Result<Bytes> written = ReadFile(day);
    ASSERT_TRUE(written);
    const int markets[] = {Market::SH};
    // What the first screen or the feed may do before the rest of the streams is decoded, or while it is.
    const std::pair<const char*, std::function<void(CVQTradeData&)>> firstUses[] = {
        {"nothing", [](CVQTradeData&) {}},
        {"a security's ticks", [&](CVQTradeData& engine) { saved.ExpectTicks(engine, 700); }},
        {"a security's minutes",
         [&](CVQTradeData& engine) { EXPECT_EQ(saved.MinutesOf(engine, 700), saved.minutes[1]); }},
        {"a trade", [&](CVQTradeData& engine) { saved.Trade(engine, 700, 100000, ScaledPrice(11)); }},
        {"the decoding's start", [](CVQTradeData& engine) { engine.ReadDayStreams(); }},
        {"a save", [](CVQTradeData& engine) { EXPECT_TRUE(engine.WriteHQDataToFile(Market::SH)); }},
    };
    for (const auto& [use, first] : firstUses) {
        SCOPED_TRACE(use);
        ASSERT_TRUE(ReplaceFile(day, *written));
        CVQTradeData engine(DataRoot() / "terminal");
        engine.SetDataLevel(Market::SH, 0);
        ASSERT_THAT(engine.OpenMb1900RTFiles(markets), testing::IsEmpty());
        // The records count the streams as they were saved, before these are decoded.
        for (const int i : {0, 700, SavedMarket::kSecurities - 1}) {
            const auto record = engine.GetDynRecord(engine.SearchStockCode(saved.listings[i].code.view(), ""));
            ASSERT_TRUE(record);
            EXPECT_EQ(record->streams[static_cast<int>(StreamKind::Ticks)].held.records, SavedMarket::TradesOf(i));
        }
        first(engine);
        const bool traded = std::string_view(use) == "a trade";
        saved.ExpectTicks(engine, 700, traded ? 1 : 0);
        engine.ReadDayStreams();
        for (const int i : {0, 63, 64, 127, 128, 1000, SavedMarket::kSecurities - 1})
            saved.ExpectTicks(engine, i);
        EXPECT_EQ(saved.MinutesOf(engine, 0), saved.minutes[0]);
        EXPECT_EQ(saved.MinutesOf(engine, SavedMarket::kSecurities - 1), saved.minutes[2]);
        const StockPosition traded700 = engine.SearchStockCode(saved.listings[700].code.view(), "");
        EXPECT_EQ(engine.GetStreamCounters(StreamKind::Ticks, traded700).held.records,
                  SavedMarket::TradesOf(700) + (traded ? 1 : 0));
        EXPECT_EQ(engine.GetDynRecord(traded700)->streams[static_cast<int>(StreamKind::Ticks)].held.records,
                  SavedMarket::TradesOf(700) + (traded ? 1 : 0));
        EXPECT_TRUE(ListFiles(day.parent_path(), ".damaged").empty());
    }
}

TEST(DaySave, AStreamWhoseRecordsDoNotDecodeIsLeftOutOfItsDayAndTheDaySetAside)
{
    const Path day = DataRoot() / "terminal" / "data" / "sz" / "today.dyn";
    // The frames stay whole: the first record says that none of its columns changed, and so does not read to its end.
    Bytes written;
    ASSERT_NO_FATAL_FAILURE(SaveADayWithASpoiltStream(day, sizeof(StreamHead) + 2, written));

    CVQTradeData engine(DataRoot() / "terminal");
    ASSERT_TRUE(engine.OpenMb1900RTFile(Market::SZ));
    // The quotes were taken in before the streams were decoded, and stay; a quote read again and again until then
    // counts the ticks saved, and once a reading call has handed the streams over, those that are left.
    const StockPosition spoilt = engine.SearchStockCode("300001", "");
    stock_hq quote;
    for (int read = 0; read < 3; ++read)
        engine.GetVQStockDynData(quote, spoilt);
    EXPECT_EQ(quote.tickCount, 2);
    EXPECT_EQ(engine.GetDynRecord(spoilt)->last, ScaledPrice(20.3));
    EXPECT_TRUE(engine.GetVQDynTickData(spoilt).empty());
    engine.GetVQStockDynData(quote, spoilt);
    EXPECT_EQ(quote.tickCount, 0);
    // Counted as empty, the stream is asked of the server again from its start.
    EXPECT_EQ(engine.GetDynRecord(spoilt)->streams[static_cast<int>(StreamKind::Ticks)].held, StreamMark{});
    const std::vector<VQTickData_Packet> sound = engine.GetVQDynTickData(engine.SearchStockCode("000001", ""));
    ASSERT_EQ(sound.size(), 1);
    EXPECT_EQ(sound[0].price, ScaledPrice(10.2));
    EXPECT_GT(engine.GetDayStreamBytes(), 0);
    const std::vector<Path> setAside = ListFiles(day.parent_path(), ".damaged");
    ASSERT_EQ(setAside.size(), 1);
    const Result<Bytes> kept = ReadFile(setAside[0]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, written);
}

/// Gives each of the market's securities the same long stream of ticks, as the server sends it: a day that takes a
/// while to write.
void GiveLongStreams(CVQTradeData& engine, int market, int ticks)
{
    DayStream stream;
    AppendTicks(stream, 0, ticks);
    for (const VQStockCode_Packet& code : engine.GetDynStockCode(market)) {
        const StockPosition security = engine.SearchStockCode(code.code.view(), "");
        ASSERT_TRUE(engine.SaveDynVQTickData(StreamKind::Ticks, security, {}, ticks, stream.Content()));
    }
}

TEST(DaySave, AWriteOfAnOlderDayNeverLandsAfterANewerOne)
{
    // A day written on a worker while the window thread writes the same market, as at the end of the program.
    Exchange engine;
    GiveLongStreams(engine, Market::SZ, 2'000'000);
    const Path day = DataRoot() / "terminal" / "data" / "sz" / "today.dyn";
    std::jthread older([&] { EXPECT_TRUE(engine.WriteHQDataToFile(Market::SZ)); });
    // Once it writes aside, it has taken the long day.
    const auto writingAside = [&] {
        return std::ranges::any_of(test::FilesOnDisk(day.parent_path(), ".tmp"), [&](const Path& file) {
            return file.filename().native().starts_with("today.dyn.");
        });
    };
    for (const auto start = std::chrono::steady_clock::now();
         !writingAside() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30);)
        std::this_thread::yield();
    ASSERT_TRUE(writingAside());

    // The newer day is short, and written long before the older one is.
    engine.ClearVQDynData(Market::SZ);
    engine.Trade("000001", 93000, 12.34, 100);
    ASSERT_TRUE(engine.WriteHQDataToFile(Market::SZ));
    older.join();

    CVQTradeData read(DataRoot() / "terminal");
    ASSERT_TRUE(read.OpenMb1900RTFile(Market::SZ));
    const StockPosition security = read.SearchStockCode("000001", "");
    EXPECT_EQ(read.GetVQDynStream(StreamKind::Ticks, security).records, 1);
    EXPECT_EQ(read.GetDynRecord(security)->last, ScaledPrice(12.34));
    EXPECT_THAT(test::FilesOnDisk(day.parent_path(), ".tmp"), testing::IsEmpty());
}

TEST(DaySave, AWriteTellsHowFarItHasComeAsItGoes)
{
    // What the dialog at the end of the program shows: a bar that moves while a long day is written.
    Exchange engine;
    GiveLongStreams(engine, Market::SZ, 1'000'000);
    std::vector<int> shown;
    ASSERT_TRUE(engine.WriteHQDataToFile(Market::SZ, [&](int done, int total) {
        EXPECT_EQ(total, 100);
        shown.push_back(done);
    }));
    EXPECT_TRUE(std::ranges::is_sorted(shown, std::less_equal<>())) << testing::PrintToString(shown);
    EXPECT_GT(shown.size(), 50);
    EXPECT_EQ(shown.back(), 100);
}

}  // namespace
}  // namespace tt
