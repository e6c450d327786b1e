#include "Exchange.h"

#include "frameworkapi/quoteengine/TableFile.h"
#include "platform/quoteengine/packing/PageFile.h"
#include "platform/quoteengine/packing/TradeMinutes.h"

#include <cerrno>
#include <future>
#include <sched.h>
#include <set>
#include <sys/mman.h>
#include <thread>

namespace tt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A record's length as a relay that knows nothing of its content works it out.
std::size_t RelayLength(StreamKind kind, int level, ByteView b)
{
    if (kind == StreamKind::Ticks && level == 0)
        return (b[0] & 0x1F) + (b[0] & 0x20 ? b[b[0] & 0x1F] : 0);
    if (kind == StreamKind::Ticks) {
        std::size_t n = b[0] & 0x08 ? 2 + (b[1] >> 7) : 1;
        n += b[0] & 0x80 ? b[n] & 0x1F : 0;
        return n + (b[0] & 0x40 ? b[n] : 0);
    }
    if (kind == StreamKind::Queues)
        return b[0] & 0xC0 && !(b[0] & 0x40) ? ((b[1] & 7) << 8 | b[2]) + 1 : 0;
    return b[0] & (kind == StreamKind::Minutes ? 0x3F : 0x1F);
}

struct Streams : testing::Test {
    Streams()
    {
        for (int i = 0; i < 10; ++i) {
            server.Trade("000001", 93000 + i * 100, 10 + i * 0.01, 100 + i);
            server.OnWriteKrvDynStepData(at,
                                         {34200u + i, 100000, 100, 'F', 1, 'X', 2'000'000'000 - i, 1'999'999'999 - i});
            server.OnWriteKrvDynOrderData(at, {34200u + i, 100000, 100, i, 'B', '2'});
            server.OnWriteKrvDynOrderQueueDataAB50(at, {{34200 + i, 100100, 2, {100, 200}}, {34200, 99900, 1, {500}}});
        }
    }

    /// Some pages of trades, the first of which are let go, and a listener that counts the notices that the whole of
    /// their minutes is there, keeping its promise at the first, and notes how the trade reader that tells is run.
    void TradeTheMorningAndListen(std::promise<void>& whole, std::atomic<int>& heard)
    {
        for (int number = 0; number < 3000; ++number) {
            const int minute = 9 * 60 + 40 + number / 60;
            server.Trade("000001", minute / 60 * 10000 + minute % 60 * 100 + number % 60, 10 + number % 7 * 0.01, 100);
        }
        server.SetTradeMinutesListener([this, &whole, &heard](StockPosition position) {
            EXPECT_EQ(position, at);
            readerPolicy = sched_getscheduler(0);
            if (++heard == 1)
                whole.set_value();
        });
    }

    /// Where the page file's block is used up, long streams stay in plain memory until the next is mapped.
    static void LongStreamsGoIntoThePageFile()
    {
        if (const engine::Stretch stretch = engine::PageFile::Instance().Claim(); stretch.data)
            engine::PageFile::Instance().Release(stretch);
        engine::PageFile::Instance().Settle();
    }

    /// Sends the records from `from` on, and returns where they end.
    StreamMark Send(StreamKind kind, StreamMark from, int records, bool accepted = true)
    {
        const PackedStream stream = server.GetVQDynStream(kind, at);
        std::size_t end = std::max<std::size_t>(from.bytes, stream.bytes[0]);
        for (int i = 0; i < records; ++i)
            end += StreamRecordLength(stream.bytes, end);
        EXPECT_EQ(
            client.SaveDynVQTickData(kind, at, from, records, ByteView(stream.bytes).first(end).subspan(from.bytes)),
            accepted);
        return {from.records + records, static_cast<std::int32_t>(end)};
    }

    Exchange server{2, "server"};
    Exchange client{2};
    StockPosition at = server.At("000001");
    std::atomic<int> readerPolicy = -1;
};

TEST_F(Streams, CanBeCutByTheRelaysRules)
{
    for (int number = 0; number < kStreamKindCount; ++number) {
        const auto kind = static_cast<StreamKind>(number);
        const PackedStream stream = server.GetVQDynStream(kind, at);
        ASSERT_GE(stream.records, 9) << number;
        for (const int level : {0, 2}) {
            std::size_t offset = stream.bytes[0];
            for (int record = 0; record < stream.records; ++record)
                offset += RelayLength(kind, level, ByteView(stream.bytes).subspan(offset));
            EXPECT_EQ(offset, stream.bytes.size()) << number;
        }
        Send(kind, Send(kind, {}, 4), stream.records - 4);
        EXPECT_EQ(client.GetVQDynStream(kind, at).bytes, stream.bytes);
    }
    EXPECT_EQ(client.GetVQDynStepData(at).front().buyOrder, 1'999'999'999);
    EXPECT_THAT(QueueLevels(client.GetVQStockDynData_AB200(at).ask).at(0).volumes, ElementsAre(100, 200));
}

TEST_F(Streams, PiecesReplaceLocalTicksAndAreNeverDoubled)
{
    client.OnProcessorKrvDynamicData(at, *server.GetDynRecord(at));
    EXPECT_EQ(client.Quote("000001").tickCount, 1);
    const StreamMark four = Send(StreamKind::Ticks, {}, 4);
    const StreamMark all = Send(StreamKind::Ticks, four, 6);
    Send(StreamKind::Ticks, {}, 4);
    Send(StreamKind::Ticks, four, 6);
    client.OnProcessorKrvDynamicData(at, *server.GetDynRecord(at));
    EXPECT_EQ(client.Quote("000001").tickCount, 10);
    EXPECT_EQ(client.GetDynDataL2Packet(Market::SZ)[IndexOf(at)].stream(StreamKind::Ticks).confirmed, all);
    EXPECT_EQ(client.CheckVQDynTickData(StreamKind::Ticks, at, four), 4);
    EXPECT_EQ(client.CheckVQDynTickData(StreamKind::Ticks, at, {4, four.bytes + 1}), -1);

    server.Trade("000001", 94500, 10.5, 700);
    client.OnProcessorKrvDynamicData(at, *server.GetDynRecord(at));
    EXPECT_EQ(client.GetVQDynStream(StreamKind::Ticks, at).bytes, server.GetVQDynStream(StreamKind::Ticks, at).bytes);
}

// The first write to a page of the page file waits in the file system, as long as a busy disk takes: the pages that a
// server's piece goes to are made writable before it is stored, while readers of quotes can take the engine's lock.
TEST_F(Streams, ThePagesOfAPieceAreMadeWritableWhileReadersCanTakeTheEnginesLock)
{
    for (int number = 0; number < 3000; ++number)
        server.Trade("000001", 100000 + number / 60 * 100 + number % 60, 10 + number % 7 * 0.01, 100);
    const PackedStream ticks = server.GetVQDynStream(StreamKind::Ticks, at);
    ASSERT_GT(ticks.bytes.size(), 5 * 4096u);

    const std::thread::id storer = std::this_thread::get_id();
    std::atomic<int> asked = 0, whileFree = 0;
    engine::PageReadier::Instance().ReadyWith([&](std::uint8_t* page) {
        if (std::this_thread::get_id() == storer) {
            ++asked;
            auto read = std::async(std::launch::async, [&] { return client.GetStreamCounters(StreamKind::Ticks, at); });
            whileFree += read.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
        }
        return madvise(page, 4096, MADV_POPULATE_WRITE) == 0 ? 0 : errno;
    });
    Send(StreamKind::Ticks, {}, ticks.records);
    engine::PageReadier::Instance().ReadyWith({});

    EXPECT_GE(asked, std::ssize(ticks.bytes) / 4096);
    EXPECT_EQ(whileFree, asked);
    EXPECT_EQ(client.GetVQDynStream(StreamKind::Ticks, at).bytes, ticks.bytes);
}

TEST(StreamGenerations, StreamsMadeOnSeveralThreadsAtOnceNeverShareOne)
{
    // As the markets' workers make their securities' streams side by side at the start.
    constexpr int kThreads = 4;
    constexpr int kStreams = 3000;
    std::vector<std::vector<std::uint64_t>> made(kThreads);
    {
        std::vector<std::jthread> threads;
        for (auto& generations : made)
            threads.emplace_back([&generations] {
                for (int i = 0; i < kStreams; ++i)
                    generations.push_back(engine::DayStream().Generation());
            });
    }
    std::set<std::uint64_t> all;
    for (const auto& generations : made)
        all.insert(generations.begin(), generations.end());
    EXPECT_EQ(all.size(), std::size_t{kThreads * kStreams});
    // A reader that has seen no stream yet holds 0.
    EXPECT_FALSE(all.contains(0));
}

TEST(LiveTicks, ArePackedInTheBackgroundAsAReaderWouldHaveThem)
{
    Exchange read{2, "read"}, left{2, "left"};
    const StockPosition at = read.At("000001");
    const auto heldInRecord = [&] {
        const auto lock = left.Lock();
        return left.GetDynDataL2Packet(Market::SZ)[IndexOf(at)].stream(StreamKind::Ticks).held;
    };
    for (int i = 0; i < 20; ++i) {
        for (Exchange* engine : {&read, &left})
            engine->Trade("000001", 93000 + i * 5, 10 + i % 3 * 0.01, 100 + i);
        // The record counts each tick at once, whether or not it has been packed yet.
        EXPECT_EQ(heldInRecord().records, i + 1);
        EXPECT_EQ(left.Quote("000001").tickCount, i + 1);
    }
    const PackedStream packed = read.GetVQDynStream(StreamKind::Ticks, at);
    ASSERT_EQ(packed.records, 20);

    // Nothing reads the second engine's ticks, so only its packer can bring the bytes that its record counts up to
    // date, for the record's next change to take.
    for (int wait = 0; wait < 1000 && heldInRecord().bytes != std::ssize(packed.bytes); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        left.SetStockLinkedCode(at, {});
    }
    EXPECT_EQ(heldInRecord(), (StreamMark{20, static_cast<std::int32_t>(packed.bytes.size())}));
    EXPECT_EQ(left.GetVQDynStream(StreamKind::Ticks, at).bytes, packed.bytes);
    EXPECT_EQ(left.GetVQDynStream(StreamKind::Matches, at).bytes, read.GetVQDynStream(StreamKind::Matches, at).bytes);
    EXPECT_EQ(Column(left.GetVQDynTickData(at), &VQTickData_Packet::price),
              Column(read.GetVQDynTickData(at), &VQTickData_Packet::price));
}

TEST_F(Streams, GapsAndDamageChangeNothing)
{
    const StreamMark four = Send(StreamKind::Ticks, {}, 4);
    const StreamMark six = Send(StreamKind::Ticks, four, 2);
    client.DeleteVQDynTickData(StreamKind::Ticks, at);
    Send(StreamKind::Ticks, {}, 4);
    const Bytes before = client.GetVQDynStream(StreamKind::Ticks, at).bytes;

    Send(StreamKind::Ticks, six, 2, false);
    EXPECT_FALSE(client.SaveDynVQTickData(StreamKind::Ticks, at, four, 1, Bytes{0x61, 3, 0xFF, 0xFF}));
    EXPECT_FALSE(
        client.SaveDynVQTickData(StreamKind::Ticks, at, {}, 10, server.GetVQDynStream(StreamKind::Steps, at).bytes));
    EXPECT_EQ(client.GetVQDynStream(StreamKind::Ticks, at).bytes, before);
}

TEST_F(Streams, TradesCarryOnFromTheServersMinutes)
{
    Send(StreamKind::Minutes, {}, 9);
    int sent = 8;
    ASSERT_TRUE(client.DecompressKrvDynTickData_LastMatchs(at, server.CompressKrvDynTickData_LastMatchs(at, sent)));
    EXPECT_EQ(Column(client.GetVQDynMinuteData(at), &VQOneMinuteData::volume),
              Column(server.GetVQDynMinuteData(at), &VQOneMinuteData::volume));

    for (int from : {7, 5})
        ASSERT_TRUE(client.DecompressKrvDynTickData_LastSteps(at, server.CompressKrvDynTickData_LastSteps(at, from)));
    EXPECT_EQ(client.Quote("000001").stepCount, 3);
}

TEST_F(Streams, MinutesFollowTheTradesThroughRewrites)
{
    const auto minutesOf = [&](const Exchange& engine) { return ToBytes(BytesOfAll(engine.GetVQDynMinuteData(at))); };
    const auto madeAnew = [&](const Exchange& engine) {
        return ToBytes(
            BytesOfAll(TranslateRTTickTo1Minute(engine.GetVQDynMatchData(at), engine.GetExchTime(Market::SZ))));
    };
    const auto trade = [&](int number, double price) {
        server.Trade("000001", 94000 + number / 20 * 100 + number % 20, price, 100);
    };
    // Read after every trade, as a chart's timer does.
    for (int number = 0; number < 150; ++number) {
        trade(number, 10 + number % 7 * 0.01);
        if (number % 50 == 0)
            server.SaveDynMinuteAndMatchData(at);
        ASSERT_EQ(minutesOf(server), madeAnew(server)) << number;
    }
    // The fixture's ten minutes, and nine more: a trade on the minute closes the one that ends then.
    EXPECT_EQ(server.GetVQDynMinuteData(at).size(), 19);
    // Other trades, more of them than before, where the first ones were.
    server.DeleteVQDynTickData(StreamKind::Matches, at);
    server.DeleteVQDynTickData(StreamKind::Ticks, at);
    for (int number = 0; number < 300; ++number)
        trade(number, 11);
    EXPECT_EQ(minutesOf(server), madeAnew(server));
}

// A chart reads on the window thread, where trades that were given to the file cache may first have to come back from
// the disk: it is shown the server's minutes meanwhile, and hears once when the whole of them is there. The trade
// reader, which the chart asks at each such read, takes no processor from the window thread as it wakes.
TEST_F(Streams, TradesThatMayLieOnDiskReachTheChartOnceWhole)
{
    std::promise<void> ready;
    std::atomic<int> heard = 0;
    TradeTheMorningAndListen(ready, heard);
    const auto whole = TranslateRTTickTo1Minute(server.GetVQDynMatchData(at), server.GetExchTime(Market::SZ));

    bool isWhole = true;
    const auto meanwhile = server.GetVQDynMinuteDataAtOnce(at, isWhole);
    EXPECT_FALSE(isWhole);
    // What is shown meanwhile is what the whole day has at those minutes, the last of which may still grow.
    ASSERT_LE(meanwhile.size(), whole.size());
    for (std::size_t minute = 0; minute + 1 < meanwhile.size(); ++minute)
        EXPECT_EQ(ToBytes(BytesOf(meanwhile[minute])), ToBytes(BytesOf(whole[minute]))) << minute;
    EXPECT_EQ(server.GetVQDynMinuteDataAtOnce(at, isWhole).size(), meanwhile.size());

    ASSERT_EQ(ready.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto read = server.GetVQDynMinuteDataAtOnce(at, isWhole);
    EXPECT_TRUE(isWhole);
    EXPECT_EQ(ToBytes(BytesOfAll(read)), ToBytes(BytesOfAll(whole)));
    // Asked twice meanwhile, it was read and announced once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(readerPolicy, SCHED_BATCH);
    server.SetTradeMinutesListener({});
}

// A chart that has read its trades reads on from there at once, but the trades that came since may lie on disk too:
// until the trade reader has them in memory, it keeps the minutes that it had.
TEST_F(Streams, AChartReadsOnFromItsLastReadOnlyWhereTheTradesSinceAreInMemory)
{
    LongStreamsGoIntoThePageFile();
    std::promise<void> first;
    std::atomic<int> heard = 0;
    TradeTheMorningAndListen(first, heard);
    bool whole = true;
    server.GetVQDynMinuteDataAtOnce(at, whole);
    ASSERT_EQ(first.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto before = server.GetVQDynMinuteDataAtOnce(at, whole);
    ASSERT_TRUE(whole);

    for (int number = 0; number < 2000; ++number)
        server.Trade("000001", 103000 + number / 60 * 100 + number % 60, 10 + number % 5 * 0.01, 100);
    engine::PageFile::Instance().Settle();
    const auto after = TranslateRTTickTo1Minute(server.GetVQDynMatchData(at), server.GetExchTime(Market::SZ));
    std::atomic<bool> handedBack = true;
    engine::PageReadier::Instance().InMemoryWith([&](const std::uint8_t*, std::size_t) { return !handedBack; });
    const auto meanwhile = server.GetVQDynMinuteDataAtOnce(at, whole);
    const bool wholeMeanwhile = whole;
    for (int waited = 0; heard < 2 && waited < 1000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    handedBack = false;
    const auto read = server.GetVQDynMinuteDataAtOnce(at, whole);
    engine::PageReadier::Instance().InMemoryWith({});
    server.SetTradeMinutesListener({});

    EXPECT_FALSE(wholeMeanwhile);
    EXPECT_EQ(ToBytes(BytesOfAll(meanwhile)), ToBytes(BytesOfAll(before)));
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(whole);
    EXPECT_EQ(ToBytes(BytesOfAll(read)), ToBytes(BytesOfAll(after)));
}

// The day's ticks that catch up with its trades, as an answer for the whole day brings them, take their place for
// today's minutes: while their pages lie on disk, a chart keeps the minutes that it had rather than the server's.
TEST_F(Streams, AChartKeepsItsMinutesWhileTheTicksThatTakeOverComeFromTheDisk)
{
    LongStreamsGoIntoThePageFile();
    for (int number = 0; number < 3000; ++number)
        server.Trade("000001", 94000 + number / 60 * 100 + number % 60, 10 + number % 7 * 0.01, 100);
    // As the feed brings them, a part at a time.
    const auto sendAll = [&](StreamKind kind) {
        const int records = server.GetVQDynStream(kind, at).records;
        for (StreamMark sent; sent.records < records;)
            sent = Send(kind, sent, std::min(100, records - sent.records));
    };
    sendAll(StreamKind::Matches);
    bool whole = true;
    const auto before = client.GetVQDynMinuteData(at);
    ASSERT_FALSE(before.empty());

    sendAll(StreamKind::Ticks);
    engine::PageFile::Instance().Settle();
    engine::PageReadier::Instance().InMemoryWith([](const std::uint8_t*, std::size_t) { return false; });
    const auto meanwhile = client.GetVQDynMinuteDataAtOnce(at, whole);
    engine::PageReadier::Instance().InMemoryWith({});

    EXPECT_FALSE(whole);
    EXPECT_EQ(ToBytes(BytesOfAll(meanwhile)), ToBytes(BytesOfAll(before)));
}

// A window on the window thread never waits for the disk: where a stream's pages went back to it, it is told to read
// later, the pages are read in on the trade reader, which waits for the disk in its place, and the window is told once
// it can read. Asked again meanwhile, the stream is read in once, from the furthest back that was asked.
TEST_F(Streams, AWindowReadsAStreamAtOnceOnlyWhereItsPagesAreInMemory)
{
    LongStreamsGoIntoThePageFile();
    for (int number = 0; number < 3000; ++number)
        server.Trade("000001", 100000 + number / 60 * 100 + number % 60, 10 + number % 7 * 0.01, 100);
    engine::PageFile::Instance().Settle();
    const auto ticks = server.GetVQDynTickData(at);
    const int count = static_cast<int>(ticks.size());
    ASSERT_GT(count, 3000);

    std::atomic<bool> handedBack = true;
    std::promise<void> diskAnswers;
    std::shared_future<void> answered = diskAnswers.get_future().share();
    std::mutex readMutex;
    std::vector<std::size_t> readSizes;
    std::atomic<int> heard = 0;
    engine::PageReadier::Instance().InMemoryWith([&](const std::uint8_t*, std::size_t) { return !handedBack; });
    engine::PageReadier::Instance().ReadInWith([&](ByteView bytes) {
        answered.wait();
        const std::lock_guard keeping(readMutex);
        readSizes.push_back(bytes.size());
    });
    server.SetStreamListener([&](StockPosition position) {
        EXPECT_EQ(position, at);
        ++heard;
    });
    const auto atOnce = [&](StreamKind kind, int first) {
        auto asked = std::async(std::launch::async, [&] { return server.TodayStreamAtHand(kind, at, first); });
        const bool returned = asked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        EXPECT_TRUE(returned) << "waited for the disk";
        return returned && asked.get();
    };

    EXPECT_FALSE(atOnce(StreamKind::Ticks, count - 10));
    EXPECT_FALSE(atOnce(StreamKind::Ticks, 0));
    EXPECT_FALSE(atOnce(StreamKind::Ticks, count - 5));
    // A stream that is the program's own memory, or a security without one, is read at once.
    EXPECT_TRUE(atOnce(StreamKind::Orders, 0));
    EXPECT_TRUE(server.TodayStreamAtHand(StreamKind::Ticks, kNoPosition, 0));
    EXPECT_EQ(heard, 0);
    diskAnswers.set_value();
    handedBack = false;
    for (int waited = 0; heard < 1 && waited < 1000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine::PageReadier::Instance().ReadInWith({});
    engine::PageReadier::Instance().InMemoryWith({});
    server.SetStreamListener({});

    EXPECT_EQ(heard, 1);
    {
        const std::lock_guard keeping(readMutex);
        // The first read in may have begun from near the end before the whole was asked; the whole was read then.
        ASSERT_FALSE(readSizes.empty());
        EXPECT_EQ(*std::ranges::max_element(readSizes), server.GetVQDynStream(StreamKind::Ticks, at).bytes.size());
    }
    EXPECT_TRUE(server.TodayStreamAtHand(StreamKind::Ticks, at, 0));
    EXPECT_EQ(ToBytes(BytesOfAll(server.GetVQDynTickData(at))), ToBytes(BytesOfAll(ticks)));
}

// A chart of minute bars reads on the window thread too: while the trades may lie on disk it is given the bars of the
// server's minutes, and once it has heard that they are whole, the bars of a read that waited for them.
TEST_F(Streams, MinuteBarsOfAChartComeFromTheWholeTradesOnceTheyHaveBeenRead)
{
    std::promise<void> whole;
    std::atomic<int> heard = 0;
    TradeTheMorningAndListen(whole, heard);
    const stock_hq quote = server.Quote("000001");
    const auto read = [&](const datetypedef& period, bool atOnce) {
        std::vector<analysisdata> bars(2000);
        Mb1900KDataPacket packet{.quote = &quote, .period = period, .atOnce = atOnce, .bars = bars};
        bars.resize(server.ReadMb1900AnalysisData(packet));
        return ToBytes(BytesOfAll(bars));
    };
    read({Period::Minute5}, true);
    ASSERT_EQ(whole.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    for (const datetypedef& period :
         {datetypedef{Period::Minute5}, datetypedef{Period::Minute30}, datetypedef{Period::NMinutes, 10}})
        EXPECT_EQ(read(period, true), read(period, false)) << period.period;
    EXPECT_EQ(heard, 1);
    server.SetTradeMinutesListener({});
}

TEST_F(Streams, TradeMinutesUnpackEachTradeOnceUnlessTheStreamIsRewritten)
{
    const exchange_time sessions = server.GetExchTime(Market::SZ);
    engine::DayStream trades;
    engine::TradeMinutes minutes;
    const auto trade = [&](int second, double volume) {
        trades.Append(engine::StreamHead{.kind = StreamKind::Matches},
                      VQTickData_Packet{.timeWord = 34200u + second, .price = 100000, .volume = volume});
    };
    for (int second = 0; second < 600; ++second) {
        trade(second, 100.0 * (second + 1));
        minutes.Take(StreamKind::Matches, {}, 0, trades, sessions);
        // A trade on the minute closes the one that ends then.
        ASSERT_EQ(minutes.Minutes().size(), second == 0 ? 1 : (second - 1) / 60 + 2);
    }
    EXPECT_EQ(minutes.TradesRead(), 600);

    engine::DayStream rewritten;
    for (int second = 0; second < 120; ++second)
        rewritten.Append(engine::StreamHead{.kind = StreamKind::Matches},
                         VQTickData_Packet{.timeWord = 34200u + second, .price = 100000, .volume = 1.0 + second});
    minutes.Take(StreamKind::Matches, {}, 0, rewritten, sessions);
    EXPECT_EQ(minutes.Minutes().size(), 3);
    EXPECT_EQ(minutes.Minutes().back().volume, 120);
    EXPECT_EQ(minutes.TradesRead(), 720);
}

/// A security traded all morning whose first quote the client sees at 10:30, as a chart opened then has it before the
/// day's trades that it asks for.
struct SeenInMidDay : Streams {
    SeenInMidDay()
    {
        for (int minute = 9 * 60 + 40; minute <= 10 * 60 + 30; ++minute)
            server.Trade("000001", minute / 60 * 10000 + minute % 60 * 100, 10 + minute % 7 * 0.01, 100);
        client.OnProcessorKrvDynamicData(at, *server.GetDynRecord(at));
    }

    /// Each row's minute and price, as the intraday chart lays them out.
    static std::vector<std::pair<int, float>> Rows(const Exchange& engine)
    {
        VQONEMINUTEMAP_DATA map{.quote = engine.Quote("000001")};
        engine.ReadVQMinuteMapData(map);
        return Column(map.rows,
                      [](const VQMINUTEMAP_ITEM& row) { return std::pair<int, float>(row.minute, row.price); });
    }

    /// The closes of today's bars of a period.
    static std::vector<double> TodaysCloses(const Exchange& engine, int period)
    {
        auto bars = engine.Bars("000001", {.period = {static_cast<std::int16_t>(period), 1, 0}});
        std::erase_if(bars, [](const analysisdata& bar) { return bar.date != kToday; });
        return Column(bars, &analysisdata::close);
    }
};

// Until the day's trades come, the first quote that sums up the morning is not drawn as a morning without a trade, in
// the map, in the minute bars or in the minutes of the day; while they come, the minutes after the last received are
// not drawn at its price. Once they are whole, the day reads as the server's own.
TEST_F(SeenInMidDay, TodaysMinutesWaitForTheDaysTrades)
{
    EXPECT_EQ(client.Quote("000001").tickCount, 1);
    EXPECT_THAT(Rows(client), IsEmpty());
    EXPECT_THAT(client.GetVQOneMinuteData("000001", "SZ", 0).records, IsEmpty());
    for (const int period : {Period::MinuteMap, Period::Minute5, Period::Minute30})
        EXPECT_THAT(TodaysCloses(client, period), IsEmpty()) << period;

    const auto whole = Rows(server);
    ASSERT_EQ(whole.size(), 61);
    const StreamMark part = Send(StreamKind::Ticks, {}, 20);
    const auto partly = Rows(client);
    ASSERT_EQ(partly.size(), 20);
    EXPECT_TRUE(std::equal(partly.begin(), partly.end(), whole.begin()));

    Send(StreamKind::Ticks, part, server.GetVQDynStream(StreamKind::Ticks, at).records - part.records);
    EXPECT_EQ(Rows(client), whole);
    EXPECT_EQ(TodaysCloses(client, Period::Minute5), TodaysCloses(server, Period::Minute5));
}

// The server's minutes make the day whole for the minutes but not for the ticks, which are still those of the quotes.
TEST_F(SeenInMidDay, TheServersMinutesAloneSaveNoTicks)
{
    Send(StreamKind::Minutes, {}, server.GetVQDynStream(StreamKind::Minutes, at).records);
    EXPECT_EQ(Rows(client), Rows(server));
    ASSERT_TRUE(client.TranslateDynDataToVQSaveData(at));
    EXPECT_THAT(client.GetVQSaveData_DateTable("000001", "SZ", SaveKind::Minutes), ElementsAre(kToday));
    EXPECT_THAT(client.GetVQSaveData_DateTable("000001", "SZ", SaveKind::Ticks), IsEmpty());
}

TEST_F(Streams, AServerStreamRecordCarriesTheWholeQuote)
{
    Bytes record = server.CompressLevel2ServerData(at);
    EXPECT_EQ(client.OnProcessorLevel2ServerData(Market::SZ, ByteView(record).first(record.size() - 1)), 0);
    EXPECT_EQ(client.OnProcessorLevel2ServerData(Market::SZ, record), std::ssize(record));
    EXPECT_EQ(client.Quote("000001").book, server.Quote("000001").book);
    EXPECT_EQ(client.Quote("000001").stepCount, 1);
    record[2] = 99;
    EXPECT_EQ(client.OnProcessorLevel2ServerData(Market::SZ, record), -2);
}

TEST_F(Streams, ASavedDayBecomesALiveStreamByCuttingItsHeader)
{
    const PackedStream saved = PackSavedDay(server.ReadVQTickData("000001", "SZ", 0));
    Bytes live = saved.bytes;
    live.erase(live.begin() + live[0], live.begin() + live[0] + live[live[0]] * 4 + 1);
    ASSERT_TRUE(client.SaveDynVQTickData(StreamKind::Ticks, at, {}, saved.records, live));
    EXPECT_EQ(client.GetVQDynTickData(at).back().book, server.Quote("000001").book);
    EXPECT_EQ(UnpackSavedDay<VQTickData_Packet>(saved.bytes)->previousClose, 100000);
    EXPECT_FALSE(UnpackSavedDay<VQStepData_Packet>(saved.bytes));
}

TEST(Codecs, ABookTooLargeForItsSectionCatchesUp)
{
    OrderBook book{.settlement = 1234567, .openInterest = 7654321};
    for (int level = 0; level < kBookLevels; ++level) {
        book.ask.prices[level] = book.bid.prices[level] = 1'000'000'007 * (level % 2);
        book.ask.volumes[level] = book.bid.volumes[level] = 9'000'000'000'001 + level;
    }
    OrderBook sent;
    OrderBook received;
    int sections = 0;
    for (ByteWriter out; const std::size_t size = CompressKrvDynTickData_ABData(sent, book, out);
         out = {}, ++sections) {
        ASSERT_LE(size, kMaxSectionSize);
        EXPECT_EQ(out.View()[0], size);
        ByteReader in(out.View());
        DecompressKrvDynTickData_ABData(in, received);
        ASSERT_TRUE(in.Ok());
    }
    EXPECT_EQ(sections, 2);
    EXPECT_EQ(received, book);
}

TEST(Codecs, ABookTravelsAsItsChangedColumns)
{
    // Worked out by hand: the one byte of directory names group 0, whose mask names the best ask price and volume, the
    // best bid volume, and the second ask price, which is told against the first. 1000, 500 and -1000 are hundreds;
    // 12345 takes three bytes.
    OrderBook book;
    book.ask.prices[0] = 1000;
    book.ask.volumes[0] = 500;
    book.bid.volumes[0] = 12345;
    const Bytes expected{0x09, 0x01, 0x6C, 0x29, 0x15, 0xE4, 0x81, 0x03, 0x27};

    OrderBook sent;
    ByteWriter out;
    EXPECT_EQ(CompressKrvDynTickData_ABData(sent, book, out), expected.size());
    EXPECT_EQ(ToBytes(out.View()), expected);
    EXPECT_EQ(sent, book);

    OrderBook received;
    ByteReader in(expected);
    DecompressKrvDynTickData_ABData(in, received);
    ASSERT_TRUE(in.Ok() && in.AtEnd());
    EXPECT_EQ(received, book);
    // Nothing changed, nothing sent.
    EXPECT_EQ(CompressKrvDynTickData_ABData(sent, book, out), 0u);
}

TEST(Codecs, QueueLevelsLieOneAfterAnotherAndWhatDoesNotFitIsLeftOut)
{
    const std::vector<QueueLevel> levels{{34200, 100100, 3, {100, 200, 300}}, {34201, 100000, 60, {500}}};
    const QueueWords words = ToQueueWords(levels);
    EXPECT_THAT(std::span(words).first(13),
                ElementsAre(34200, 100100, 3, 3, 100, 200, 300, 34201, 100000, 60, 1, 500, 0));
    const auto back = QueueLevels(words);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].time, 34201);
    EXPECT_EQ(back[1].price, 100000);
    EXPECT_EQ(back[1].orderCount, 60);
    EXPECT_THAT(back[1].volumes, ElementsAre(500));
    EXPECT_THAT(back[0].volumes, ElementsAre(100, 200, 300));

    // Five full levels do not fit: the fifth keeps what room is left, here its head alone.
    const std::vector<QueueLevel> full(5, QueueLevel{34200, 100000, 50, std::vector<std::int32_t>(50, 7)});
    const auto cut = QueueLevels(ToQueueWords(full));
    ASSERT_EQ(cut.size(), 5u);
    EXPECT_EQ(cut[3].volumes.size(), 50u);
    EXPECT_EQ(cut[4].volumes.size(), words.size() - 4 * 54 - 4);
}

TEST(Codecs, QueuesAndStatisticsComeBack)
{
    const OrderQueue queue{34200, 100100, 60, {100, 25, 70000}};
    OrderQueue sent;
    OrderQueue received;
    ByteWriter out;
    CompressKrvDynTickData_AB50(sent, queue, out);
    out.WriteBytes(Bytes{0, 5, 0, 0, 0});
    ByteReader in(out.View());
    DecompressKrvDynTickData_AB50(in, received);
    DecompressKrvDynTickData_AB50(in, received);
    EXPECT_TRUE(in.Ok() && in.AtEnd());
    EXPECT_EQ(received, queue);

    HistoryStatistics figures;
    HistoryStatistics copy;
    std::ranges::fill(WritableBytesOf(figures), 0x81);
    for (int part = 0; part < kHistoryStatisticsParts; ++part) {
        const Bytes body = CompressKrvData_HisStat(figures, part);
        EXPECT_LE(body.size(), kMaxSectionSize);
        ASSERT_TRUE(DecompressKrvData_HisStat(body, part, copy));
    }
    EXPECT_EQ(std::tie(copy.high, copy.averageAmount, copy.buyShare, copy.fallingDays, copy.streak),
              std::tie(figures.high, figures.averageAmount, figures.buyShare, figures.fallingDays, figures.streak));
}

TEST(Codecs, TablesComeBackAndCutOnesDoNot)
{
    Exchange server(1, "server");
    const Bytes table = CompressLevel2CodeTable(server.MakeCodeTable(Market::SZ));
    CVQTradeData client;
    client.ApplyCodeTable(Market::SZ, *DecompressLevel2CodeTable(table));
    EXPECT_EQ(CompressLevel2CodeTable(client.MakeCodeTable(Market::SZ)), table);
    EXPECT_FALSE(DecompressLevel2CodeTable(ByteView(table).first(table.size() - 1)));

    const std::vector<std::int32_t> dates{20231229, 20240102, 20240103};
    EXPECT_EQ(DeCompressDate(CompressDate(dates), 3), dates);
    EXPECT_FALSE(DeCompressDate(CompressDate(dates), 4));

    const std::vector bars{StoredBar{0xF0000000 | kToday, 5, 9, 1, 7, 0xFFFFFFFF}, StoredBar{.breadth = {1, 2, 3, 4}}};
    EXPECT_EQ(ToBytes(BytesOfAll(*DeCompressVQKData(CompressVQKData(bars), 2))), ToBytes(BytesOfAll(bars)));
    EXPECT_FALSE(DeCompressVQKData(CompressVQKData(bars), 3));

    const KrvLevel2DynStatData_Head head{Market::SH, RankingKind::Cancels, 'B'};
    server.SetLevel2Ranking({head, 34200, {{.code = "600000", .quantity = 5'000'000'000}}});
    ASSERT_TRUE(client.DecompressSnapshotMarketStaticsData(server.CompressSnapshotMarketStaticsData(Market::SH)));
    EXPECT_EQ(client.GetLevel2Ranking(head).orders.at(0).quantity, 5'000'000'000);
}

TEST(TableFile, ReadsLiveRowsAndRefusesCutFiles)
{
    const std::vector<TableField> fields{{"COMCODE", 'C', 8}, {"LEN_HC1", 'N', 6}};
    const std::vector<std::vector<std::string>> rows{{"万科", "12"}, {"gone", "1"}, {"000003", "345"}};
    Bytes bytes = MakeTableFile(fields, rows);
    // A row's mark stands just before its first field.
    *std::prev(std::ranges::search(bytes, std::string_view("gone")).begin()) = '*';
    CVQFoxBase table;
    ASSERT_TRUE(table.Open(bytes));
    EXPECT_EQ(table.Get_Field_Var("comcode"), "万科");
    EXPECT_EQ(table.Skip(1), 1);
    EXPECT_EQ(table.Get_Field_Var("LEN_HC1"), "345");
    EXPECT_EQ(table.Skip(1), -1);
    bytes.resize(bytes.size() - 2);
    EXPECT_FALSE(table.Open(bytes));
}

/// A liquid day's trades read in windows, as a board that follows the day reads them, come out as the whole day has
/// them, the volume of each trade too; so do they once a server's piece has replaced what was derived here.
TEST(TickWindows, AreTheDaysRecordsFromAnyPointOn)
{
    Exchange engine{2, "windows"};
    const StockPosition at = engine.At("000001");
    const auto trade = [&](int i) {
        const int seconds = 34200 + i;
        engine.Trade("000001", seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60, 10 + i % 7 * 0.01,
                     100 + i % 13);
    };
    for (int i = 0; i < 2500; ++i)
        trade(i);
    using Window = std::vector<VQTickData_Packet> (CVQTradeData::*)(StockPosition, int, int) const;
    const auto expectWindows = [&](const std::vector<VQTickData_Packet>& day, Window read) {
        for (const auto& [first, count] : {std::pair{0, 5},
                                           {1, 1},
                                           {1023, 3},
                                           {1024, 1},
                                           {1025, 2000},
                                           {2047, 1},
                                           {2490, INT_MAX},
                                           {2499, 1},
                                           {2500, 1},
                                           {3000, 5}}) {
            const std::vector<VQTickData_Packet> window = (engine.*read)(at, first, count);
            const auto from = std::min<std::size_t>(first, day.size());
            const auto to = std::min<std::size_t>(from + count, day.size());
            const std::vector<VQTickData_Packet> expected(day.begin() + from, day.begin() + to);
            EXPECT_EQ(Column(window, &VQTickData_Packet::price), Column(expected, &VQTickData_Packet::price)) << first;
            EXPECT_EQ(Column(window, &VQTickData_Packet::lastVolume), Column(expected, &VQTickData_Packet::lastVolume))
                << first;
            EXPECT_EQ(Column(window, &VQTickData_Packet::timeWord), Column(expected, &VQTickData_Packet::timeWord))
                << first;
        }
    };
    expectWindows(engine.GetVQDynMatchData(at), &CVQTradeData::GetVQDynMatchWindow);
    EXPECT_TRUE(engine.GetVQDynTickWindow(at, 0, 0).empty());
    EXPECT_TRUE(engine.GetVQDynTickWindow(at, -1, 5).empty());

    // Another engine's ticks from record 1000 on take the place of this one's.
    Exchange server{2, "windows-server"};
    for (int i = 0; i < 1000; ++i)
        server.Trade("000001", 93000, 10 + i % 7 * 0.01, 100 + i % 13);
    engine.DeleteVQDynTickData(StreamKind::Ticks, at);
    const PackedStream theirs = server.GetVQDynStream(StreamKind::Ticks, server.At("000001"));
    ASSERT_TRUE(engine.SaveDynVQTickData(StreamKind::Ticks, at, {}, theirs.records, theirs.bytes));
    for (int i = 1000; i < 2500; ++i)
        trade(i * 3);
    expectWindows(engine.GetVQDynTickData(at), &CVQTradeData::GetVQDynTickWindow);
}

}  // namespace
}  // namespace tt
