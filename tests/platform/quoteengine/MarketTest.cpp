#include "Exchange.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
#include "frameworkapi/quoteengine/Sessions.h"
#include "support/saves/HeldFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <thread>

namespace tt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Settings, AreCreatedKeptAndRecovered)
{
    const Path file = DataPath("vqconfig\\VQKrvSet.set");
    CVQTradeData first;
    ASSERT_TRUE(first.ReadSystemSet());
    EXPECT_EQ(FileSize(file), 560 + 24 * 3632);
    first.SystemSet().tickDaysKept = 9;
    first.MarketSet(Market::HK).inUse = 1;
    ASSERT_TRUE(first._SaveSystemSet());

    CVQTradeData second;
    ASSERT_TRUE(second.ReadSystemSet());
    EXPECT_EQ(std::pair(second.SystemSet().tickDaysKept, second.MarketSet(Market::HK).inUse), std::pair(9, 1));
    EXPECT_TRUE(second.IsMarketInUse(Market::HK));

    std::filesystem::resize_file(file, 5000);
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    ASSERT_TRUE(CVQTradeData().ReadSystemSet());
    SetDamagedFileTeller({});
    EXPECT_EQ(ListFiles(file.parent_path(), ".damaged").size(), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], testing::AllOf(testing::HasSubstr("VQKrvSet.set"), testing::HasSubstr("VQKrvSet.set.damaged"),
                                        testing::HasSubstr("恢复为默认")));
}

// The settings are written outside the engine's lock, and two saves reach the file in their order however their
// writes meet: every reader of quotes, the window thread among them, would wait for the disk with the lock.
TEST(Settings, AreWrittenWithoutTheEnginesLockAndTheLastSavedLast)
{
    const Path file = DataPath("vqconfig\\VQKrvSet.set");
    CVQTradeData engine;
    ASSERT_TRUE(engine.ReadSystemSet());
    // The program's writer is busy with the file, as a write of it that waits for the disk would be, until let go.
    test::HeldFile held(file);
    engine.SystemSet().tickDaysKept = 7;
    auto first = std::async(std::launch::async, [&] { return engine._SaveSystemSet(); });
    // Time enough for the write to reach the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto changed = std::async(std::launch::async, [&] {
        const auto lock = engine.Lock();
        engine.SystemSet().tickDaysKept = 9;
    });
    const auto changedInTime = changed.wait_for(std::chrono::seconds(2));
    auto second = std::async(std::launch::async, [&] { return engine._SaveSystemSet(); });
    const auto savedMeanwhile = first.wait_for(std::chrono::milliseconds(0));
    held.Release();
    EXPECT_EQ(changedInTime, std::future_status::ready);
    EXPECT_NE(savedMeanwhile, std::future_status::ready) << "the save did not wait for the file";
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());

    CVQTradeData reread;
    ASSERT_TRUE(reread.ReadSystemSet());
    EXPECT_EQ(reread.SystemSet().tickDaysKept, 9);
}

// The relay's network workers ask whether a market is in use at every login and poll: they would wait for whoever
// holds the engine's lock, such as a writer of a whole day.
TEST(Settings, WhetherAMarketIsInUseIsToldWithoutWaitingForTheEnginesLock)
{
    CVQTradeData engine;
    EXPECT_FALSE(engine.SetMarketInUse(Market::HK, true));
    std::promise<void> release;
    std::promise<void> taken;
    const std::jthread holder([&] {
        const auto lock = engine.Lock();
        taken.set_value();
        release.get_future().wait();
    });
    taken.get_future().wait();
    auto asked = std::async(std::launch::async, [&] { return engine.IsMarketInUse(Market::HK); });
    EXPECT_EQ(asked.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "the question waited for the lock";
    release.set_value();
    EXPECT_TRUE(asked.get());
    EXPECT_TRUE(engine.SetMarketInUse(Market::HK, false));
    EXPECT_FALSE(engine.IsMarketInUse(Market::HK));
    EXPECT_FALSE(engine.IsMarketInUse(-1));
}

/// The times that this thread gave its processor up to wait, as for a lock.
long SleepsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// A reader in short turns, as a read of many quotes at once, lets the lock go within microseconds: a waiter put to
// sleep meanwhile takes longer than that to wake, and the window thread would wait for that at every turn it meets.
// A reader that the system stops in its turn is waited for asleep, as it should be: on a busy machine (all the tests
// beside each other, the sanitizers) many turns last longer, and only those that end well inside the waiter's spin
// are judged.
TEST(EnginesLock, IsWaitedForAwakeWhileAReaderInTurnsHoldsIt)
{
    using Clock = std::chrono::steady_clock;
    // The waiter spins for 20 us; a turn that ends this soon after it asked ends inside its spin.
    constexpr auto kShortTurn = std::chrono::microseconds(10);
    constexpr int kJudged = 50, kMostTurns = 5000;
    CVQTradeData engine;
    std::atomic<int> turn = 0, asked = 0, taken = 0;
    std::atomic<bool> done = false;
    Clock::time_point turnEnded;  // written under the lock, read once it is taken
    std::jthread reader([&] {
        const ReaderInTurns reading = engine.ReadInTurns();
        for (int n = 1; !done; ++n) {
            {
                const auto lock = engine.Lock();
                turn = n;
                // Busy, as a reader in its turn is: a yield would hand its processor to another thread for a while.
                while (asked < n && !done) {
                }
                // The rest of a turn, once the waiter has asked.
                const auto until = Clock::now() + std::chrono::microseconds(5);
                while (Clock::now() < until) {
                }
                turnEnded = Clock::now();
            }
            while (taken < n && !done)
                std::this_thread::yield();
        }
    });
    int judged = 0, slept = 0;
    for (int n = 1; n <= kMostTurns && judged < kJudged; ++n) {
        while (turn < n)
            std::this_thread::yield();
        const long before = SleepsOfThisThread();
        const auto askedAt = Clock::now();
        asked = n;
        bool shortTurn = false;
        {
            const auto lock = engine.Lock();
            shortTurn = turnEnded - askedAt <= kShortTurn;
        }
        if (shortTurn) {
            ++judged;
            slept += SleepsOfThisThread() > before;
        }
        taken = n;
    }
    done = true;
    ASSERT_EQ(judged, kJudged) << "short turns in " << kMostTurns;
    EXPECT_LE(slept, kJudged / 5) << "of " << kJudged << " waits for a short turn's end";
}

// On a busy machine a turn of many quotes lasts longer than a waiter's spin would: the waiter spins on while the reader
// moves, and sleeps only once it stands still, as when the system stopped it. Only turns in which the reader ran
// throughout, from the moment the waiter asked, are judged: a reader stopped while it waited for the question stands
// still when it comes.
TEST(EnginesLock, IsWaitedForAwakeThroughALongTurnWhileTheReaderMoves)
{
    using Clock = std::chrono::steady_clock;
    // Three times the 20 us that a waiter spins for a reader that stands still.
    constexpr auto kLongTurn = std::chrono::microseconds(60);
    // A reader whose steps all came this close ran throughout its turn.
    constexpr auto kRunningStep = std::chrono::microseconds(5);
    constexpr int kJudged = 50, kMostTurns = 5000;
    CVQTradeData engine;
    std::atomic<int> turn = 0, asked = 0, taken = 0;
    std::atomic<bool> done = false;
    bool ranThroughout = false;  // written under the lock, read once it is taken
    Clock::time_point askedAt;   // written before the question, read once it is seen
    std::jthread reader([&] {
        const ReaderInTurns reading = engine.ReadInTurns();
        for (int n = 1; !done; ++n) {
            {
                const auto lock = engine.Lock();
                turn = n;
                while (asked < n && !done) {
                }
                auto last = Clock::now();
                const auto until = last + kLongTurn;
                ranThroughout = last - askedAt < kRunningStep;
                for (auto now = last; now < until; now = Clock::now()) {
                    ranThroughout = ranThroughout && now - last < kRunningStep;
                    last = now;
                    reading.Moved();
                }
            }
            while (taken < n && !done)
                std::this_thread::yield();
        }
    });
    int judged = 0, slept = 0;
    for (int n = 1; n <= kMostTurns && judged < kJudged; ++n) {
        while (turn < n)
            std::this_thread::yield();
        const long before = SleepsOfThisThread();
        askedAt = Clock::now();
        asked = n;
        bool judge = false;
        {
            const auto lock = engine.Lock();
            judge = ranThroughout;
        }
        if (judge) {
            ++judged;
            slept += SleepsOfThisThread() > before;
        }
        taken = n;
    }
    done = true;
    ASSERT_EQ(judged, kJudged) << "turns that ran throughout in " << kMostTurns;
    EXPECT_LE(slept, kJudged / 5) << "of " << kJudged << " waits for a long turn whose reader moved";
}

long MajorFaultsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_majflt;
}

/// Has the system hand the range's pages and the file's back to the disk, as it does to clean pages beside a busy disk.
void HandBackToTheDisk(ByteView range, const Path& file)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(range.data()) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(range.data() + range.size());
    // Memory of the program's own stays: there is no swap to hand it to.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_PAGEOUT);
    const int fd = open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    fsync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

/// Two thousand summaries of Shenzhen, each with its number as the circulating shares: some megabytes, so that the
/// file is mapped where it is read.
void WriteSummaries(CVQTradeData& engine)
{
    std::vector<BaseData_HZ> written(2000);
    for (int i = 0; i < std::ssize(written); ++i) {
        written[i].code = Format("%06d", i);
        written[i].item(Field::CirculatingShares) = i;
    }
    ASSERT_TRUE(engine.WriteBaseData("SZ", std::span<const BaseData_HZ>(written)));
}

Path SummaryFile()
{
    return DataRoot() / "terminal" / "basedata" / BaseDataStore::SummaryFileName("SZ");
}

/// Whether the bytes lie in a mapping of the file.
bool LieInFile(const void* bytes, const Path& file)
{
    std::ifstream maps("/proc/self/maps");
    const auto address = reinterpret_cast<std::uintptr_t>(bytes);
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &from, &to) == 2 && address >= from && address < to)
            return line.ends_with(" " + file.string());
    }
    return false;
}

/// Hands the summaries' pages back to the disk, then reads them all: none may have to come back from it.
void ExpectReadWithoutTheDisk(const CVQTradeData& engine)
{
    const std::span<const BaseData_HZ> summaries = engine.GetBaseDataBuffer("SZ");
    ASSERT_EQ(summaries.size(), 2000);
    HandBackToTheDisk(BytesOfAll(summaries), SummaryFile());

    const long faultsBefore = MajorFaultsOfThisThread();
    double shares = 0;
    for (const BaseData_HZ& summary : summaries)
        shares += summary[Field::CirculatingShares];
    EXPECT_EQ(MajorFaultsOfThisThread() - faultsBefore, 0);
    EXPECT_EQ(shares, 1999.0 * 2000 / 2);
    EXPECT_EQ(engine.GetBaseData_HZ("001234", "SZ")->code, "001234");
}

// A quote list reads the summaries of a whole market under the engine's lock, on the window thread: none of their
// pages may have to come back from the disk there, however long ago they were loaded.
TEST(Summaries, AreReadWithoutWaitingForTheDisk)
{
    Exchange engine;
    WriteSummaries(engine);
    engine.ReadBaseData(Market::SZ);
    ExpectReadWithoutTheDisk(engine);
}

// A start takes in the days side by side with their summaries where the file lies, and reads those into memory of
// its own once the days' streams are read, while the securities keep their figures and the day stays unchanged.
TEST(Summaries, OfTheDaysOpenedSideBySideAreReadInOnceTheirStreamsAre)
{
    {
        Exchange written;
        WriteSummaries(written);
        ASSERT_TRUE(written.WriteHQDataToFile(Market::SZ));
    }
    CVQTradeData engine(DataRoot() / "terminal");
    const int markets[] = {Market::SZ};
    ASSERT_THAT(engine.OpenMb1900RTFiles(markets), IsEmpty());
    const auto quoteOf = [&](std::string_view code) {
        stock_hq quote;
        EXPECT_NE(engine.GetVQStockDynData(quote, engine.SearchStockCode(code, "")), kNoPosition);
        return quote;
    };
    EXPECT_TRUE(LieInFile(engine.GetBaseDataBuffer("SZ").data(), SummaryFile()));
    EXPECT_EQ(quoteOf("000001").finance, engine.GetBaseData_HZ("000001", "SZ"));

    engine.ReadDayStreams();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (LieInFile(engine.GetBaseDataBuffer("SZ").data(), SummaryFile()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(LieInFile(engine.GetBaseDataBuffer("SZ").data(), SummaryFile()));
    // Given to the securities under the engine's lock, after the store has them.
    const auto given = [&] { return quoteOf("000001").finance == engine.GetBaseData_HZ("000001", "SZ"); };
    while (!given() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(given());
    EXPECT_EQ(engine.GetDynRecord(engine.SearchStockCode("000001", ""))->circulatingShares, 1);
    EXPECT_FALSE(engine.HasDynDataInTerminalBuffer(Market::SZ));
    ExpectReadWithoutTheDisk(engine);
}

TEST(CodeRules, GiveTypesUnlessTheFeedDoes)
{
    const std::pair<VQStockCode_Receive, std::uint32_t> cases[] = {{{"399001"}, 1},
                                                                   {{"395004"}, 1},
                                                                   {{"000001"}, 16},
                                                                   {{"002415"}, 17},
                                                                   {{"117001"}, 53},
                                                                   {{"112001"}, 49},
                                                                   {{.code = "159901", .securityLevel = 'E'}, 35},
                                                                   {{.code = "160105", .securityLevel = 'L'}, 34},
                                                                   {{"160106"}, 33},
                                                                   {{"777777"}, 240},
                                                                   {{.code = "000002", .type = 22}, 22}};
    CVQTradeData engine;
    engine.CreateMb1900RTFileFromCodeTable(Market::SZ);
    for (const auto& [listing, type] : cases) {
        engine.InsertCodeToTable(Market::SZ, listing);
        EXPECT_EQ(engine.GetStockType(listing.code, "深圳"), type) << listing.code;
    }
    EXPECT_EQ(engine.GetStockType("000300", "SH"), 1) << "the index table goes before the bond rule";
    EXPECT_EQ(engine.GetStockType("00700", "HK"), 240);
}

TEST(CodeTables, SurviveRebuildsAndNewDays)
{
    Exchange engine;
    engine.Trade("000001", 93100, 10.1, 500);
    const VQStockCode_Packet* held = engine.GetDynStockCode(Market::SZ).data();
    EXPECT_EQ(held[1].initials, "payh");

    auto listings = Exchange::Listings();
    listings.erase(listings.begin());
    for (int i = 0; i < 100; ++i)
        listings.push_back({std::to_string(300100 + i)});
    EXPECT_TRUE(engine._CreateVQDynDataFromVQCode(Market::SZ, kToday, listings));
    EXPECT_EQ(held[1].code, "000001") << "an outgrown table stays readable";
    EXPECT_EQ(engine.At("000001"), MakePosition(Market::SZ, 2));
    EXPECT_EQ(engine.Quote("000001").tickCount, 1);
    EXPECT_EQ(engine.At("399001"), kNoPosition);
    EXPECT_EQ(engine.SearchStockCodeLS("399001", "SZ"), MakePosition(Market::SZ, 2));

    EXPECT_FALSE(engine._CreateVQDynDataFromVQCode(Market::SZ, kToday + 1, listings));
    EXPECT_EQ(engine.Quote("000001").tickCount, 0);
    EXPECT_EQ(engine.Quote("000001")[Field::Last], 0);
}

TEST(CodeTables, SecuritiesAreFoundInText)
{
    const char* text = "关注五粮液(000858)与1000001号, PAYH";
    EXPECT_EQ(SearchStockFromeText("000858", "五 粮 液", text, MatchKind::Name), 4);
    EXPECT_EQ(SearchStockFromeText("000858", "五 粮 液", text, MatchKind::Code), 11);
    EXPECT_EQ(SearchStockFromeText("000001", "平安银行", text, MatchKind::Code), -1);
    EXPECT_GT(SearchStockFromeText("000001", "平安银行", text, MatchKind::Initials), 0);
}

TEST(Sessions, CountTradingMinutes)
{
    const exchange_time mainland{2, 0, {570, 780}, {690, 900}};
    for (const auto& [time, slot] :
         {std::pair(92500, 0), {93000, 0}, {93001, 1}, {113002, 120}, {130000, 120}, {130001, 121}, {150003, 240}})
        EXPECT_EQ(MinuteSlot(mainland, TimeToSeconds(time)), slot) << time;
    EXPECT_EQ(SlotMinute(mainland, 121), 781);

    const exchange_time overnight{1, 0, {1080}, {855}};
    EXPECT_EQ(TradingMinutes(overnight), 1215);
    EXPECT_EQ(MinuteSlot(overnight, TimeToSeconds(10000)), 420);
    EXPECT_EQ(MinuteSlot(overnight, TimeToSeconds(175000)), 0);
    EXPECT_EQ(SlotMinute(overnight, 420), 60);
}

class AtEachLevel : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Quotes, AtEachLevel, testing::Values(0, 2));

TEST_P(AtEachLevel, FieldsFollowTheTradesAndSurviveARestart)
{
    {
        Exchange engine(GetParam());
        BaseData_HZ summary{.code = "000001"};
        summary.item(Field::CirculatingShares) = 100;
        summary.item(Field::AnnualEarnings) = 0.5;
        ASSERT_TRUE(engine.WriteBaseData("SZ", std::span(&summary, 1)));
        engine.ReadBaseData(Market::SZ);
        engine.Trade("000001", 93000, 10.2, 6000);
        engine.Trade("000001", 93810, 10.6, 3000);
        engine.Trade("000001", 94000, 10.5, 1000);
        ASSERT_TRUE(engine.WriteHQDataToFile(Market::SZ));
        EXPECT_EQ(engine.ReadStoredHead(Market::SZ)->count, 5);
    }
    const Exchange engine(GetParam());
    const stock_hq quote = engine.Quote("000001");
    const std::pair<int, double> expected[] = {{Field::Last, 10.5},
                                               {Field::ChangePercent, 5},
                                               {Field::Amplitude, 4},
                                               {Field::Volume, 100},
                                               {Field::Amount, 10.35},
                                               {Field::Average, 10.35},
                                               {Field::LastVolume, 10},
                                               {Field::BuyVolume, 90},
                                               {Field::SellVolume, 10},
                                               {Field::Turnover, 1},
                                               {Field::VolumeRatio, 1},
                                               {Field::PriceEarnings, 21},
                                               {Field::AskPrice1, 10.51},
                                               {Field::BidVolume1, 30},
                                               {Field::OrderRatio, 50},
                                               {Field::PreviousTickPrice, 10.6},
                                               {Field::PreviousTickPrice + 2, 10.2},
                                               {Field::TickVolume + 2, 40},
                                               {Field::CirculatingValue, 1050}};
    for (const auto& [field, value] : expected)
        EXPECT_NEAR(quote.price(field), value, 1e-9) << "field " << field;
    EXPECT_EQ(std::tuple(quote.side, quote.trend, quote.tickCount, quote.date), std::tuple('S', 'd', 3, kToday));
    EXPECT_THAT(Column(engine.GetVQDynTickData(quote.position, 2), &VQTickData_Packet::lastVolume),
                ElementsAre(3000, 1000));
    EXPECT_THAT(Column(engine.GetVQDynMinuteData(quote.position), &VQOneMinuteData::minute),
                ElementsAre(570, 579, 580));
}

TEST(Quotes, ALevel1ClientEndsWithItsServersRecord)
{
    Exchange server(0, "server");
    Exchange client;
    const StockPosition at = server.At("000001");
    for (int second = 0; second < 6; ++second) {
        // The totals pass 32 and 36 bits on the way, and the client misses every other quote.
        server.Trade("000001", 100000 + second, 10 + second * 0.01, 2'000'000'000);
        if (second % 2 == 0)
            continue;
        client.ProcessSourcePriceData_Client(at, server.GetDynDataPacket(Market::SZ)[IndexOf(at)]);
        for (const int field : {Field::Volume, Field::Amount, Field::LastVolume, Field::BidPrice1})
            EXPECT_EQ(client.Quote("000001")[field], server.Quote("000001")[field]) << second << " field " << field;
    }
}

TEST(Quotes, LevelChangesFollowEachPriceToWhereItFirstStood)
{
    Exchange engine(2);
    const StockPosition at = engine.At("000001");
    KrvDynamicData_Packet r = *engine.GetDynRecord(at);
    r.time = TimeToSeconds(93000);
    r.last = r.open = r.high = r.low = 100100;
    r.volume = 100;
    r.book.ask.prices = {100200, 100300, 100300, 100500, 100600, 100700, 100800, 100900, 101000, 101100};
    r.book.ask.volumes = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};
    engine.OnProcessorKrvDynamicData(at, r);

    // The book moves up a level; a price seen twice counts from its first level, the last level is searched as well,
    // a price not there before changes nothing, and neither does an empty level that was not empty before.
    r.time += 3;
    r.book.ask.prices = {100300, 100500, 100600, 100700, 100800, 100900, 101000, 101100, 101200, 0};
    r.book.ask.volumes = {2500, 4000, 5550, 6000, 7000, 8000, 9000, 9900, 500, 0};
    engine.OnProcessorKrvDynamicData(at, r);
    EXPECT_THAT(engine.GetDynRecord(at)->askChanges, ElementsAre(5, 0, 5, 0, 0, 0, 0, -1, 0, 0));
}

TEST(Quotes, OptionsAndFuturesLookAtTheirUnderlying)
{
    Exchange engine;
    engine.InsertCodeToTable(
        Market::SZ,
        {.code = "90000001",
         .type = SecurityType::StockCall,
         .decimals = 4,
         .previousClose = 10451,
         .contract = {
             .underlyingCode = "000001", .callOrPut = 'C', .strike = 100000, .expiryDate = AddDays(kToday, 365)}});
    const stock_hq option = engine.Quote("90000001");
    EXPECT_EQ(option.text(Field::UnderlyingName), "平安银行");
    EXPECT_NEAR(option[Field::ImpliedVolatility], 20, 0.01);
    EXPECT_NEAR(option[Field::Delta], 0.6368, 0.001);

    const VQStockCode_Receive future{.code = "IF2403",
                                     .type = SecurityType::IndexFuture,
                                     .previousClose = 90100000,
                                     .contract = {.tradeCode = "SZ399001"}};
    engine._CreateVQDynDataFromVQCode(Market::CF, kToday, {&future, 1});
    KrvDynamicData_Packet update = *engine.GetDynRecord(engine.At("IF2403"));
    update.last = 90300000;
    update.extension = {90200000, 500};
    update.book.openInterest = 520;
    engine.OnProcessorKrvDynamicData(engine.At("IF2403"), update);
    const stock_hq quote = engine.Quote("IF2403");
    EXPECT_THAT((std::vector{quote[Field::Change], quote[Field::Premium], quote[Field::InterestChange]}),
                Near({10, 30, 20}));
    // A contract has no share capital, so no turnover: the change of open interest has a column of its own.
    EXPECT_EQ(quote[Field::Turnover], 0);
}

TEST(Quotes, NamedFieldsAreThoseOfTheWholeQuote)
{
    Exchange engine;
    engine.Trade("000001", 93100, 10.25, 5000);
    engine.Trade("399001", 93100, 9050, 120000);
    engine.InsertCodeToTable(Market::SZ,
                             {.code = "112001", .type = SecurityType::CorporateBond, .previousClose = 1000000});
    engine.InsertCodeToTable(Market::SZ, {.code = "159901", .type = SecurityType::Etf, .previousClose = 30000});
    engine.InsertCodeToTable(
        Market::SZ,
        {.code = "90000001",
         .type = SecurityType::StockCall,
         .decimals = 4,
         .previousClose = 10451,
         .contract = {
             .underlyingCode = "000001", .callOrPut = 'C', .strike = 100000, .expiryDate = AddDays(kToday, 365)}});
    std::vector<int> fields;
    for (int field = 0; field < kFirstClassField; ++field)
        fields.push_back(field);
    for (const char* code : {"000001", "399001", "300001", "112001", "159901", "90000001"}) {
        SCOPED_TRACE(code);
        stock_hq quote = engine.Quote(code);
        quote[Field::RowNumber] = 0;
        std::vector<double> values(fields.size(), -1);
        ASSERT_EQ(engine.GetQuoteFields(code, "SZ", fields, values), engine.At(code));
        for (const int field : fields)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(values[field]), std::bit_cast<std::uint64_t>(quote.price(field)))
                << field;
        std::ranges::fill(values, -1);
        ASSERT_EQ(engine.GetQuoteFields(engine.At(code), std::span(fields).subspan(17, 3), values), engine.At(code));
        EXPECT_THAT(std::span(values).first(4), ElementsAre(quote[17], quote[18], quote[19], -1));
    }
    std::vector<double> values(1, -1);
    EXPECT_EQ(engine.GetQuoteFields("999999", "SZ", std::span(fields).first(1), values), kNoPosition);
    EXPECT_EQ(values[0], -1);
}

TEST(Quotes, DelayedCopiesAreNeverFresh)
{
    Clock::Freeze({kToday, 100000});
    Exchange engine(1);
    engine.Trade("000001", 100000, 10.1, 100);
    EXPECT_EQ(engine.ReadDelayHQData(Market::SZ), nullptr);
    engine.Trade("000001", 101400, 10.9, 100);
    Clock::Advance(std::chrono::minutes(15));
    EXPECT_EQ(engine.ReadDelayHQData(Market::SZ)->level2[IndexOf(engine.At("000001"))].last, 101000);
}

std::string Listed(const CVQTradeData& engine, const winInformation& list)
{
    std::vector<sort_Table> rows(10);
    rows.resize(engine.GetPriceTable(rows, list));
    const auto codes =
        list.listKind == ListKind::Today ? engine.GetDynStockCode(Market::SZ) : engine.GetStockCodeIndexLS(Market::SZ);
    return Join(Column(rows, [&](const sort_Table& row) { return codes[RowOf(row.position)].code.str(); }), " ");
}

winInformation ListOf(const CVQTradeData& engine, int group, std::string_view name)
{
    const auto classes = engine.GetStockSystemClassTable(group);
    const auto table = std::ranges::find(classes, name, [](const auto& t) { return t.name.view(); });
    return {.classType = {table->id, SystemClassPosition(table->number), table->markets, table->markets}};
}

TEST(PriceTable, FiltersByClassAndSorts)
{
    Exchange engine;
    engine.Trade("002001", 100000, 9.5, 100);
    engine.Trade("300001", 100000, 11, 100);
    engine.Trade("200002", 100000, 11, 100);
    engine.Trade("200002", 100003, 10.5, 100);
    EXPECT_EQ(Listed(engine, ListOf(engine, 1, "Ａ股")), "000001 002001 300001");
    EXPECT_EQ(Listed(engine, ListOf(engine, 1, "指数")), "399001");
    EXPECT_EQ(Listed(engine, ListOf(engine, 1, "上海Ａ股")), "");
    EXPECT_EQ(Listed(engine, ListOf(engine, 2, "涨停板")), "300001");
    EXPECT_EQ(Listed(engine, ListOf(engine, 2, "曾经涨停")), "300001 200002");
    EXPECT_EQ(Listed(engine, ListOf(engine, 2, "风险警示")), "002001");
    EXPECT_EQ(engine.FindSystemClassTable(ListOf(engine, 3, "港股黄金期货").classType)->name, "港股黄金期货");

    winInformation list = ListOf(engine, 1, "Ａ股");
    list.order() = {.mode = ListOrder::Ranked, .direction = 1, .field = Field::ChangePercent};
    EXPECT_EQ(Listed(engine, list), "300001 002001 000001");
    list.order().direction = -1;
    EXPECT_EQ(Listed(engine, list), "002001 300001 000001");
    list.order().field = Field::Name;
    list.tradedOnly = true;
    EXPECT_EQ(Listed(engine, list), "002001 300001");

    const index_sum sum = engine.GetSum(Market::SZ);
    EXPECT_EQ(std::pair(sum.counts[sum.count].advancers, sum.counts[sum.count].decliners), std::pair(2, 1));
}

TEST(PriceTable, ListsTheClassesThatCodesDecideTogether)
{
    Exchange engine;
    engine.Trade("300001", 100000, 11, 100);
    std::vector<winInformation> lists = {ListOf(engine, 1, "Ａ股"), ListOf(engine, 1, "指数"),
                                         ListOf(engine, 1, "上海Ａ股"), ListOf(engine, 2, "涨停板")};
    lists[1].classType.selectedMarkets = MarketBit(Market::SH);
    const auto types = Column(lists, &winInformation::classType);
    for (const int kind : {+ListKind::Today, +ListKind::PastDay}) {
        const auto members = engine.ListSystemClassMembers(types, kind);
        ASSERT_EQ(members.size(), lists.size());
        // The quotes decide who is at the limit.
        EXPECT_FALSE(members[3]);
        for (std::size_t n = 0; n < 3; ++n) {
            lists[n].listKind = static_cast<std::int8_t>(kind);
            std::vector<sort_Table> rows(10);
            rows.resize(engine.GetPriceTable(rows, lists[n]));
            ASSERT_TRUE(members[n]) << n;
            EXPECT_EQ(*members[n], Column(rows, &sort_Table::position)) << n;
        }
    }
    EXPECT_THAT(*engine.ListSystemClassMembers(types, ListKind::Today)[0], testing::SizeIs(3));
}

TEST(PriceTable, ListsHoldingsByProfit)
{
    Exchange engine;
    engine.Trade("000001", 100000, 11, 100);
    winInformation list{.classType = {.id = {7}, .position = -1}};
    list.classTable.investments = {
        {.code = "300001", .market = "SZ", .buyPrice = 9, .holding = 100, .positions = {engine.At("300001")}},
        {.code = "000001",
         .market = "SZ",
         .buyPrice = 9,
         .holding = 100,
         .feeRate = 1,
         .positions = {engine.At("000001")}}};
    EXPECT_EQ(Listed(engine, list), "300001 000001");
    list.order() = {.mode = ListOrder::Ranked, .direction = 1, .field = Field::TotalProfit};
    EXPECT_EQ(Listed(engine, list), "000001 300001");

    stock_hq quote = engine.Quote("000001");
    engine.GetInvestPriceData(quote, 1, list);
    EXPECT_THAT((std::vector{quote[Field::TotalProfit], quote[Field::CostShare]}), Near({180, 50}));
}

TEST(PriceTable, ThePastDaysOfAListStepOverTheHolidayBeforeTheMarketsDay)
{
    // Nothing is stored yet, so only the market's own day is known: the Monday after New Year's Day.
    Exchange engine;
    engine._CreateVQDynDataFromVQCode(Market::SZ, 20270104, Exchange::Listings());
    constexpr struct {
        int back;
        const char* caption;
    } cases[] = {{1, "日行情(2026.12.31)"}, {2, "日行情(2026.12.30)"}, {4, "日行情(2026.12.28)"}};
    for (const auto& [back, caption] : cases) {
        VQPriceListDateTable table{.kind = DateKind::Today + back};
        engine.GetVQHistoryHQFileName(table, 20270104);
        EXPECT_EQ(table.caption, caption) << back;
    }
}

TEST(PriceTable, ThePastDaysOfAListStepOverTheDaysThatTurnedOutShut)
{
    // The first day after the National Day week, with nothing stored: the week's last four days are taken as open.
    Exchange engine;
    engine._CreateVQDynDataFromVQCode(Market::SZ, 20271008, Exchange::Listings());
    const auto caption = [&](VQPriceListDateTable table) {
        engine.GetVQHistoryHQFileName(table, 20271008);
        return table.caption;
    };
    EXPECT_EQ(caption({.kind = DateKind::Today + 1}), "日行情(2027.10.07)");

    for (const int shut : {20271007, 20271006, 20271005, 20271004})
        engine.NoteClosedDate(Market::SH, shut);
    EXPECT_EQ(caption({.kind = DateKind::Today + 1}), "日行情(2027.09.30)");
    EXPECT_EQ(caption({.kind = DateKind::Today + 2}), "日行情(2027.09.29)");
    // A day chosen by its date that turned out shut is shown as the day that traded before it.
    EXPECT_EQ(caption({.kind = DateKind::Day, .date = 20271005, .endDate = 20271005}), "日行情(2027.09.30)");
    EXPECT_EQ(caption({.kind = DateKind::Day, .date = 20270929, .endDate = 20270929}), "日行情(2027.09.29)");

    // Weekends, the market's day and later, and Hong Kong's days are not taken; nor is a day that would shut the
    // market for more weekdays in a row than any holiday does.
    for (const int other : {20271002, 20270926, 20271008, 20271011})
        engine.NoteClosedDate(Market::SH, other);
    engine.NoteClosedDate(Market::HK, 20270917);
    for (const int earlier : {20270930, 20270929, 20270928, 20270927})
        engine.NoteClosedDate(Market::SZ, earlier);
    EXPECT_THAT(engine.GetClosedDates(Market::SH),
                ElementsAre(20270928, 20270929, 20270930, 20271004, 20271005, 20271006, 20271007));
    EXPECT_EQ(engine.GetClosedDates(Market::SZ), engine.GetClosedDates(Market::SH));
    EXPECT_THAT(engine.GetClosedDates(Market::HK), IsEmpty());
}

TEST(PriceTable, TheWeeksBackOfAListStepOverAWeekThatTheHolidaysShut)
{
    // The first day after the Spring Festival of 2027, with nothing stored.
    Exchange engine;
    engine._CreateVQDynDataFromVQCode(Market::SZ, 20270215, Exchange::Listings());
    const auto caption = [&](int back) {
        VQPriceListDateTable table{.kind = DateKind::Week + 1 + back};
        engine.GetVQHistoryHQFileName(table, 20270215);
        return table.caption;
    };
    EXPECT_EQ(caption(1), "周行情(2027.02.08-2027.02.12)");

    for (const int shut : {20270205, 20270208, 20270209, 20270210, 20270211, 20270212})
        engine.NoteClosedDate(Market::SH, shut);
    EXPECT_EQ(caption(0), "周行情(2027.02.15)");
    EXPECT_EQ(caption(1), "周行情(2027.02.01-2027.02.05)");
    EXPECT_EQ(caption(2), "周行情(2027.01.25-2027.01.29)");
}

TEST(PriceTable, TheStoredCalendarTellsAWeekThatTheHolidaysShutFromDaysThatWereNeverStored)
{
    const auto caption = [](Exchange& engine, int back) {
        VQPriceListDateTable table{.kind = DateKind::Week + 1 + back};
        engine.GetVQHistoryHQFileName(table, 20270215);
        return table.caption;
    };
    // Days stored up to the Spring Festival: the week after it is the week that traded before today's.
    Exchange stored(0, "stored");
    stored.PutDays("000001", {{20270128, 1}, {20270129, 1}, {20270201, 1}, {20270204, 1}});
    stored._CreateVQDynDataFromVQCode(Market::SZ, 20270215, Exchange::Listings());
    EXPECT_EQ(caption(stored, 1), "周行情(2027.02.01-2027.02.05)");
    EXPECT_EQ(caption(stored, 2), "周行情(2027.01.25-2027.01.29)");

    // Days stored up to a month before: the weeks since are weeks without bars here, not holidays.
    Exchange behind(0, "behind");
    behind.PutDays("000001", {{20270114, 1}, {20270115, 1}});
    behind._CreateVQDynDataFromVQCode(Market::SZ, 20270215, Exchange::Listings());
    EXPECT_EQ(caption(behind, 1), "周行情(2027.02.08-2027.02.12)");
}

/// An engine of the first day after the National Day week of 2027, its data root shared with those before it.
struct DayAfterTheWeek : Exchange {
    static constexpr int kDate = 20271008;

    DayAfterTheWeek() { _CreateVQDynDataFromVQCode(Market::SZ, kDate, Listings()); }

    std::string Caption(int back)
    {
        VQPriceListDateTable table{.kind = DateKind::Today + back};
        GetVQHistoryHQFileName(table, kDate);
        return table.caption;
    }

    static Path KeptFile() { return DataRoot() / "terminal" / "vqconfig" / "ClosedDates.txt"; }
};

TEST(PriceTable, ARestartKnowsTheDaysThatTurnedOutShutAtOnce)
{
    {
        DayAfterTheWeek engine;
        for (const int shut : {20271007, 20271006, 20271005, 20271004})
            engine.NoteClosedDate(Market::SH, shut);
    }
    WriteBehind::Shared().Flush();
    EXPECT_EQ(TextOf(*ReadFile(DayAfterTheWeek::KeptFile())), "20271004\n20271005\n20271006\n20271007\n");

    DayAfterTheWeek restarted;
    EXPECT_EQ(restarted.Caption(1), "日行情(2027.09.30)");
    EXPECT_THAT(restarted.GetClosedDates(Market::SZ), ElementsAre(20271004, 20271005, 20271006, 20271007));
}

TEST(PriceTable, AKeptListOfShutDaysIsTakenOnlyAsFarAsTheRulesForALearntOneAllow)
{
    // Lines that are no date, a weekend, the market's day, and days beyond the longest closure.
    const std::string kept = "20270927\r\nthe holiday\n20271002\n20271008\n20271301\n2027-10-05\n"
                             "20270928\n20270929\n20270930\n20271004\n20271005\n20271006\n20271007\n20270924\n";
    ASSERT_TRUE(ReplaceFile(DayAfterTheWeek::KeptFile(), BytesOfAll(kept)));

    DayAfterTheWeek engine;
    const auto shut = ElementsAre(20270927, 20270928, 20270929, 20270930, 20271004, 20271005, 20271006);
    EXPECT_THAT(engine.GetClosedDates(Market::SH), shut);
    EXPECT_EQ(engine.Caption(1), "日行情(2027.10.07)");
    WriteBehind::Shared().Flush();
    // The spoilt file is kept aside, and what was taken from it is kept in its place.
    EXPECT_TRUE(FileExists(Path(DayAfterTheWeek::KeptFile()) += ".damaged"));
    EXPECT_EQ(TextOf(*ReadFile(DayAfterTheWeek::KeptFile())),
              "20270927\n20270928\n20270929\n20270930\n20271004\n20271005\n20271006\n");

    // A file too large to be such a list is not read at all.
    ASSERT_TRUE(ReplaceFile(DayAfterTheWeek::KeptFile(), BytesOfAll(std::string(100'000, '\n'))));
    EXPECT_THAT(DayAfterTheWeek().GetClosedDates(Market::SH), IsEmpty());
}

TEST(PriceTable, APeriodsListComparesItsVolumeWithTheUsualDaysBeforeIt)
{
    // Two weeks of days before a week of three days, each of 1,000 shares: the week's volume is as usual.
    Exchange engine;
    std::map<int, double> closes;
    for (const int date :
         {20240219, 20240220, 20240221, 20240222, 20240223, 20240226, 20240227, 20240228, 20240229, 20240301})
        closes[date] = 10;
    engine.PutDays("000001", closes);
    VQPriceListDateTable table{.kind = DateKind::Week + 2};
    engine.GetVQHistoryHQFileName(table, kToday);
    ASSERT_EQ(std::pair(table.date, table.endDate), std::pair(20240226, 20240301));
    // Read as the list's job reads them, in shares.
    std::vector<analysisdata> bars = engine.Bars("000001", {.rawUnits = true});
    const stock_hq code = engine.Quote("000001");
    const Mb1900KDataPacket packet{.quote = &code, .bars = bars, .count = static_cast<int>(bars.size())};
    const auto record = CalcHistoryHQ(packet, table);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->tradingDays, 5);
    table.records[Market::SZ] = {*record};

    stock_hq quote;
    ASSERT_NE(engine.GetVQStockHistoryStockHQ(quote, engine.SearchStockCodeLS("000001", "SZ"), &table), kNoPosition);
    EXPECT_NEAR(quote[Field::Volume], 50, 1e-9);
    EXPECT_NEAR(quote[Field::VolumeRatio], 1, 1e-9);

    // Stored, the list of the past week is read again as it is; that of the week still running is made again, as the
    // session goes on.
    for (const int kind : {DateKind::Week + 2, DateKind::Week + 1}) {
        VQPriceListDateTable week{.kind = kind};
        engine.GetVQHistoryHQFileName(week, kToday);
        week.records[Market::SZ] = {*record};
        ASSERT_TRUE(engine.WriteHistoryHQ(week, Market::SZ, "SZ"));
        engine.GetVQHistoryHQFileName(week, kToday);
        EXPECT_EQ(week.stored, kind == DateKind::Week + 2) << week.caption;
    }
}

/// An engine whose only market is Hong Kong, on a day of its own.
struct HongKongOnly : CVQTradeData {
    explicit HongKongOnly(int date, const std::string& folder = "hongkong") : CVQTradeData(DataRoot() / folder)
    {
        _CreateVQDynDataFromVQCode(Market::HK, date, Exchange::Listings());
    }

    std::string Caption(int back, int date)
    {
        VQPriceListDateTable table{.kind = DateKind::Today + back};
        GetVQHistoryHQFileName(table, date);
        return table.caption;
    }
};

TEST(PriceTable, HongKongLearnsTheDaysThatItWasShutByItsOwnHolidaysAndKeepsThemApart)
{
    constexpr int kDay = 20270917;  // the Friday after the day that follows Mid-Autumn
    {
        Exchange mainland(0, "calendars");
        mainland.NoteClosedDate(Market::SH, 20230703);
        HongKongOnly engine(kDay, "calendars");
        // 1 July is a fixed holiday of Hong Kong's, 3 May one of the mainland's: 1 May of 2027 is a Saturday, which
        // Hong Kong does not give again.
        for (const int date : {20270916, 20270701, 20270503, 20270918, kDay})
            engine.NoteClosedDate(Market::HK, date);
        EXPECT_THAT(engine.GetClosedDates(Market::HK), ElementsAre(20270503, 20270916));
        EXPECT_EQ(engine.GetClosedDates(Market::HKF), engine.GetClosedDates(Market::HK));
        EXPECT_THAT(mainland.GetClosedDates(Market::SH), ElementsAre(20230703));
    }
    WriteBehind::Shared().Flush();
    const Path folder = DataRoot() / "calendars" / "vqconfig";
    EXPECT_EQ(TextOf(*ReadFile(folder / "ClosedDatesHK.txt")), "20270503\n20270916\n");
    EXPECT_EQ(TextOf(*ReadFile(folder / "ClosedDates.txt")), "20230703\n");

    // A restart takes them in again; with Hong Kong alone, its days are those that the lists step over.
    HongKongOnly restarted(kDay, "calendars");
    EXPECT_THAT(restarted.GetClosedDates(Market::HK), ElementsAre(20270503, 20270916));
    EXPECT_EQ(restarted.Caption(1, kDay), "日行情(2027.09.15)");
    constexpr struct {
        int date;
        const char* caption;
    } cases[] = {{20270702, "日行情(2027.06.30)"}, {20270504, "日行情(2027.05.03)"}, {20271228, "日行情(2027.12.24)"}};
    for (const auto& [date, caption] : cases)
        EXPECT_EQ(HongKongOnly(date, "hongkong" + std::to_string(date)).Caption(1, date), caption);
}

TEST(PriceTable, ShowsAPastDay)
{
    Exchange engine;
    engine.Trade("000001", 100000, 10.3, 1000);
    engine.Trade("300001", 100000, 10.8, 1000);
    ASSERT_TRUE(engine.CalcHistoryHQ_Everyday(Market::SZ));
    engine._CreateVQDynDataFromVQCode(Market::SZ, kToday + 1, Exchange::Listings());

    VQPriceListDateTable table{.kind = DateKind::Today + 1};
    engine.GetVQHistoryHQFileName(table, kToday + 1);
    EXPECT_EQ(table.caption, "日行情(2024.03.06)");
    EXPECT_TRUE(table.stored);
    ASSERT_EQ(engine.ReadHistoryHQ(~0u, table), MarketBit(Market::SZ));

    winInformation list = ListOf(engine, 1, "Ａ股");
    list.listKind = ListKind::PastDay;
    list.dateTable = &table;
    list.order() = {.mode = ListOrder::Ranked, .direction = 1, .field = Field::ChangePercent};
    EXPECT_EQ(Listed(engine, list), "300001 000001 002001");
    stock_hq quote;
    engine.GetVQStockHistoryStockHQ(quote, engine.SearchStockCodeLS("300001", "SZ"), &table);
    EXPECT_THAT((std::vector{quote[Field::ChangePercent], quote[Field::Volume], quote[Field::Amount]}),
                Near({8, 10, 1.08}));

    table = {.kind = DateKind::Quarter + 2};
    engine.GetVQHistoryHQFileName(table, kToday);
    EXPECT_EQ(std::pair(table.date, table.endDate), std::pair(20231001, 20231231));
}

}  // namespace
}  // namespace tt
