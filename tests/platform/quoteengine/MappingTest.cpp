// What the readers of the window thread ask of the address space. Each mapping, and each block that the allocator
// maps on its own, takes the lock of the address space for writing, which waits while another thread's page fault in
// a mapped file holds it: beside a busy disk, for a second and more.
#include "Exchange.h"

#include "base/Files.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

/// Set on a thread to count its mappings and its large blocks.
thread_local bool counting = false;
thread_local int mappings = 0;
thread_local int largeBlocks = 0;

/// Where the allocator maps a block on its own.
constexpr std::size_t kLargeBlock = 128 << 10;

void* MapNext(const char* name, void* start, std::size_t length, int protection, int flags, int descriptor,
              off_t offset)
{
    using Map = void* (*)(void*, std::size_t, int, int, int, off_t);
    if (counting)
        ++mappings;
    return reinterpret_cast<Map>(dlsym(RTLD_NEXT, name))(start, length, protection, flags, descriptor, offset);
}

void* AllocateCounted(std::size_t size)
{
    if (counting && size >= kLargeBlock)
        ++largeBlocks;
    return std::malloc(size);
}

}  // namespace

extern "C" void* mmap(void* start, std::size_t length, int protection, int flags, int descriptor, off_t offset)
{
    return MapNext("mmap", start, length, protection, flags, descriptor, offset);
}

extern "C" void* mmap64(void* start, std::size_t length, int protection, int flags, int descriptor, off_t offset)
{
    return MapNext("mmap64", start, length, protection, flags, descriptor, offset);
}

// The allocator maps its large blocks itself, past any function that a test could stand in for: they are counted as
// they are asked for.
void* operator new(std::size_t size)
{
    if (void* block = AllocateCounted(size))
        return block;
    throw std::bad_alloc();
}

// The library's temporary buffers (std::stable_sort's) come from the form that answers nothing rather than throwing;
// they are freed by the `delete` below, so they come from `malloc` too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateCounted(size);
}

// The compiler, seeing `free` in a replaced `delete`, takes the pair for a mismatch; `new` above uses `malloc`.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop

namespace tt {
namespace {

struct Counted {
    int mappings = 0;
    int largeBlocks = 0;
};

template <class Work>
Counted CountWhile(const Work& work)
{
    mappings = largeBlocks = 0;
    counting = true;
    work();
    counting = false;
    return {mappings, largeBlocks};
}

TEST(Mappings, ASmallFileIsReadIntoMemoryAndALargeOneMapped)
{
    const struct {
        std::size_t size;
        int mappings;
    } cases[] = {{1, 0}, {kLargeBlock - 1024, 0}, {kLargeBlock, 1}, {4 * kLargeBlock, 1}};
    const Path file = DataRoot() / "mapping" / "records.dat";
    ASSERT_TRUE(CreateFolder(file.parent_path()));
    for (const auto& c : cases) {
        Bytes content(c.size);
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<std::uint8_t>(i * 7);
        ASSERT_TRUE(engine::WriteCheckedFile(file, 1, content));
        Result<engine::CheckedContent> read = Failure{""};
        EXPECT_EQ(CountWhile([&] { read = engine::ReadCheckedFile(file); }).mappings, c.mappings) << c.size;
        ASSERT_TRUE(read) << c.size;
        EXPECT_TRUE(std::ranges::equal(read->View(), content)) << c.size;
    }
}

TEST(Mappings, ASecuritysDividendsAreReadOnceAndNotMapped)
{
    Exchange engine;
    const std::vector<BaseData_FP> events{{.date = 20230612, .totalShares = 1000, .plan = "10派2.5"},
                                          {.date = 20240611, .totalShares = 1300, .plan = "10送3"}};
    ASSERT_TRUE(engine.WriteBaseData("002001", "SZ", std::span<const BaseData_FP>(events)));
    const std::uint64_t misses = engine::KeptReadMisses();
    std::vector<BaseData_FP> first, second;
    const Counted counted = CountWhile([&] {
        first = engine.ReadBaseData_FPFA("002001", "SZ");
        second = engine.ReadBaseData_FPFA("002001", "SZ");
    });
    EXPECT_EQ(counted.mappings, 0);
    EXPECT_EQ(engine::KeptReadMisses(), misses + 1) << "a chart's every read asks for them";
    ASSERT_EQ(second.size(), events.size());
    EXPECT_TRUE(std::ranges::equal(BytesOfAll(first), BytesOfAll(events)));
    EXPECT_TRUE(std::ranges::equal(BytesOfAll(second), BytesOfAll(events)));
}

TEST(Mappings, TodaysStreamReadWholeAgainTakesNoNewLargeBlock)
{
    Exchange engine;
    for (int trade = 0; trade < 9000; ++trade)
        engine.Trade("000001", SecondsToTime(TimeToSeconds(93000) + trade / 3), 10 + trade % 50 * 0.01, 100 + trade);
    const StockPosition at = engine.At("000001");
    const std::vector<VQTickData_Packet> expected = engine.GetVQDynTickData(at);
    ASSERT_GE(expected.size() * sizeof(VQTickData_Packet), 2 * kLargeBlock) << "a day of the allocator's own blocks";
    ASSERT_GE(engine.GetVQDynStream(StreamKind::Ticks, at).bytes.size(), kLargeBlock);

    std::vector<VQTickData_Packet> ticks;
    engine.GetVQDynTickData(at, ticks);
    const VQTickData_Packet* room = ticks.data();
    using ReadInto = void (CVQTradeData::*)(StockPosition, std::vector<VQTickData_Packet>&) const;
    for (const ReadInto read :
         {ReadInto{&CVQTradeData::GetVQDynTickData}, ReadInto{&CVQTradeData::GetVQDynMatchData}}) {
        const Counted counted = CountWhile([&] { (engine.*read)(at, ticks); });
        EXPECT_EQ(counted.largeBlocks, 0);
        EXPECT_EQ(counted.mappings, 0);
        EXPECT_EQ(ticks.data(), room);
        EXPECT_TRUE(std::ranges::equal(BytesOfAll(ticks), BytesOfAll(expected)));
    }
}

}  // namespace
}  // namespace tt
