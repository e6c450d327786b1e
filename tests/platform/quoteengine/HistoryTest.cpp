/*
 * Checks how trades and day bars become stored files and come back as charts, statistics, minute
 * maps, played back days and indices of one's own. Most tests write through Exchange and compare
 * what the engine then reads with numbers worked out by hand. NextDay saves one traded day and
 * opens the next; SecondDay adds that day's first trade, so its tests see one day from files and
 * one from live records. The stat and open defined here stand in front of the C library's and
 * count looks at paths, which lets tests prove that a repeated read leaves unchanged files alone.
 */
#include "Exchange.h"

#include "base/Files.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdarg>
#include <future>
#include <set>
#include <thread>

namespace {

/// Set on a thread to count its looks at the paths that begin with it.
thread_local std::string lookedAtUnder;
// Kept for each thread, so that file access by the engine's other threads does not disturb a
// test's count.
thread_local int looks = 0;

// An empty prefix turns counting off; without that test it would match all paths, since any string
// starts with the empty one.
void CountLook(const char* path)
{
    if (!lookedAtUnder.empty() && path && std::string_view(path).starts_with(lookedAtUnder))
        ++looks;
}

}  // namespace

// Every look at a path, as a look up in its folder, may wait for the disk.
extern "C" int stat(const char* path, struct stat* status)
{
    CountLook(path);
    // The program's own definition is found before the C library's. RTLD_NEXT skips it and yields
    // the library's function, where a plain call to stat would come back here without end. The
    // static keeps the pointer after the first call.
    static const auto next = reinterpret_cast<int (*)(const char*, struct stat*)>(dlsym(RTLD_NEXT, "stat"));
    return next(path, status);
}

extern "C" int open(const char* path, int flags, ...)
{
    CountLook(path);
    va_list rest;
    va_start(rest, flags);
    const auto mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : mode_t{0};
    va_end(rest);
    static const auto next = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}

namespace tt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<double> Closes(const std::vector<analysisdata>& bars)
{
    return Column(bars, &analysisdata::close);
}

TEST(BarStore, MergesTrimsAndDeletes)
{
    Exchange engine;
    // Three writes, one after the other. The second may only add, so the 3rd comes in with 2 while
    // the 4th keeps its 3 against the 9. The third replaces the 2nd's 1 by 7, and its bar dated
    // 20241399 is dropped, as there is no month 13.
    engine.PutDays("000001", {{20240102, 1}, {20240104, 3}});
    engine.PutDays("000001", {{20240103, 2}, {20240104, 9}}, StoreMode::KeepExisting);
    engine.PutDays("000001", {{20240102, 7}, {20241399, 8}});
    EXPECT_THAT(Closes(engine.Bars("000001")), ElementsAre(7, 2, 3));
    // With room for two bars, the latest two are given, still in ascending order.
    EXPECT_THAT(Closes(engine.Bars("000001", {}, 2)), ElementsAre(2, 3));
    // The table is asked for Shanghai, although the bars were put in for Shenzhen, and it ends
    // with today before anything has been traded.
    EXPECT_THAT(engine.GetExchangeDateTable(Market::SH), ElementsAre(20240102, 20240103, 20240104, kToday));

    // Adding the 5th makes four bars, and the limit of three drops the oldest, the 2nd. Deleting
    // the 4th then leaves the 3rd and the 5th, with 2 and 4.
    engine.SystemSet().dayBarsKept = 3;
    engine.PutDays("000001", {{20240105, 4}});
    ASSERT_TRUE(engine.DeleteVQKData_Day("000001", "SZ", 20240104, 20240104));
    EXPECT_THAT(Closes(engine.Bars("000001")), ElementsAre(2, 4));
}

TEST(BarStore, KeepsWideQuantitiesOfEveryKindOfSecurity)
{
    // Volume and amount are far beyond 32 bits, whose largest unsigned value is about 4.29e9, and
    // must come back exactly.
    const analysisdata bar{
        .date = kToday, .low = 1, .close = 2, .volume = 6e10, .amount = 3e11, .openInterest = 77, .advancers = 5};
    for (const std::uint32_t type : {SecurityType::Index, SecurityType::AShare, SecurityType::IndexFuture}) {
        const StoredBar stored = ToStoredBar(bar, type, Period::Day);
        const int size = GetKDataItemSizeFromType(type);
        const analysisdata back =
            FromStoredBar(UnpackBars(PackBars({&stored, 1}, size), size).at(0), type, Period::Day);
        EXPECT_EQ(std::tie(back.date, back.volume, back.amount), std::tie(bar.date, bar.volume, bar.amount));
        // Open interest survives only for contracts and advancers only for indices; for other
        // kinds they come back as 0. The plus sign turns the count into a plain arithmetic value
        // for the comparison.
        EXPECT_EQ(std::pair(back.openInterest, +back.advancers),
                  std::pair(IsContract(type) ? 77 : 0, IsIndex(type) ? 5 : 0));
    }
}

TEST(BarStore, ADamagedFileCostsOnlyItself)
{
    Exchange engine;
    // The last code holds path separators. The count of three files below shows that its bars
    // still land in the market's own folder.
    for (const char* code : {"000001", "300001", "../../x"})
        engine.PutDays(code, {{20240102, 1}});
    const Path folder = engine.GetMDFPath_Day("SZ");
    ASSERT_EQ(ListFiles(folder, ".bar").size(), 3);
    // One overwritten byte is enough. The read that meets it gives no bars at all rather than
    // doubtful ones, and the file is then found under the ending .damaged, while the other
    // security's bars remain readable.
    ASSERT_TRUE(WriteFileRange(folder / "000001.bar", 20, Bytes{0xFF}));

    EXPECT_TRUE(engine.Bars("000001").empty());
    EXPECT_EQ(ListFiles(folder, ".damaged").size(), 1);
    EXPECT_EQ(engine.Bars("300001").size(), 1);
}

TEST(BarStore, ReadersSeeWholeFilesWhileAWorkerWrites)
{
    Exchange engine;
    engine.PutDays("000001", {{20230101, 1}});
    // The async policy matters: a deferred task would never report ready to wait_for, and the loop
    // below would not end.
    auto writer = std::async(std::launch::async, [&] {
        for (int day = 1; day < 200; ++day)
            engine.PutDays("000001", {{AddDays(20230101, day), 1}});
    });
    std::size_t seen = 1;
    while (writer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const std::size_t count = engine.Bars("000001").size();
        // Each write adds one day, so a reader may see the old file or the new one but never fewer
        // bars than before. A count that fell would mean a file read half written. The final 200
        // bars fit the default room of 300, so no bar is hidden by the buffer.
        ASSERT_GE(count, std::exchange(seen, count));
    }
    EXPECT_EQ(engine.Bars("000001").size(), 200);
}

TEST(BarStore, KeepsAsManyAsTheCountsSayThatAreChangedWhileAWorkerStores)
{
    Exchange engine;
    // Relaxed: the thread sanitizer sees no order between the store and the change but that of the engine's lock.
    std::atomic<bool> stored = false;
    // The worker sets the flag only after its bars are stored, so the change of the count below
    // follows the store. With a count of two, the next write turns 1, 2, 3, 4 into 3, 4.
    std::jthread worker([&] {
        engine.PutDays("000001", {{20240102, 1}, {20240103, 2}, {20240104, 3}});
        stored.store(true, std::memory_order_relaxed);
    });
    while (!stored.load(std::memory_order_relaxed))
        std::this_thread::yield();
    engine.ChangeSystemSet([](VQKrvSystemSet_Head& head) { head.dayBarsKept = 2; });
    worker.join();
    engine.PutDays("000001", {{20240105, 4}});
    EXPECT_THAT(Closes(engine.Bars("000001")), ElementsAre(3, 4));
}

TEST(Bars, ComeInEveryLongPeriod)
{
    Exchange engine;
    engine.PutDays("000001", {{20231228, 1}, {20231229, 2}, {20240102, 3}, {20240201, 4}, {20240304, 5}});
    engine.Trade("000001", 100000, 10, 500);
    // The last bar of each long period includes today's live trade at 10. Weeks follow the
    // calendar: the 4th of March and today, the 6th, share one. The five-day bars are not made by
    // counting stored bars either, which would put the first five together and give 5, 10.
    const std::pair<datetypedef, std::vector<double>> cases[] = {
        {{Period::Day}, {1, 2, 3, 4, 5, 10}}, {{Period::Week}, {2, 3, 4, 10}},    {{Period::Month}, {2, 3, 4, 10}},
        {{Period::Quarter}, {2, 10}},         {{Period::HalfYear}, {2, 10}},      {{Period::Year}, {2, 10}},
        {{Period::NMonths, 2}, {2, 4, 10}},   {{Period::NDays, 5}, {2, 3, 4, 10}}};
    for (const auto& [period, closes] : cases)
        EXPECT_EQ(Closes(engine.Bars("000001", {.period = period})), closes) << period.period;

    // The year starts with the bar of the 2nd of January, so it opens at 3 after a previous close
    // of 2. Volume is in hundreds of shares: three days of 1,000 and today's 500 make 35. The
    // amount is in ten thousands: 3,000 + 4,000 + 5,000 + 5,000 is 1.7.
    const analysisdata year = engine.Bars("000001", {.period = {Period::Year}}).back();
    EXPECT_THAT((std::vector{year.open, year.low, year.previousClose, year.volume, year.amount}),
                Near({3, 3, 2, 35, 1.7}));
    // Counting weekdays fills the 5th of March, which has no bar, with the close of the 4th. The
    // last three are therefore 5, 5 and 10.
    EXPECT_THAT(Closes(engine.Bars("000001", {.period = {.tradingDays = TradingDayMode::Weekdays}}, 3)),
                ElementsAre(5, 5, 10));
    EXPECT_THAT(Closes(engine.Bars("000001", {.historyDate = 20231229})), ElementsAre(1, 2));
}

TEST(Bars, AreAdjustedForRights)
{
    Exchange engine;
    // The closes are chosen so that the rights alone explain two of the falls. Ten shares get 10
    // in cash and ten more shares, so 21 becomes (21 - 1) / 2 = 10. Five new shares for ten at
    // 6.00 turn 12 into (12 + 0.5 * 6) / 1.5 = 10.
    engine.PutDays("000001", {{20240102, 21}, {20240103, 10}, {20240104, 12}, {20240105, 10}});
    const std::vector<BaseData_FP> events{
        {.date = 20240103, .totalShares = 4, .circulatingShares = 2, .plan = "10派10送4转增6"},
        {.date = 20240105, .plan = "10配5股(6.00元)"}};
    ASSERT_TRUE(engine.WriteBaseData("000001", "SZ", *DeCompressVQCQFP(CompressVQCQFP(events))));
    // Adjustment is by ratio, here 10/21 and 10/12. Forward keeps the latest price and shrinks the
    // past: 21 * 10/21 * 10/12 = 8.3333. Backward keeps the first price: 10 * 2.1 * 1.2 = 25.2.
    // The fixed point keeps the price of the 4th as it is. Manual scales the bars before the 4th
    // by 12/10, from 10 on the 3rd to 12 on the 4th, and leaves the later ones alone.
    const std::pair<ExRightsMode, std::vector<double>> cases[] = {{ExRightsMode::None, {21, 10, 12, 10}},
                                                                  {ExRightsMode::Forward, {8.3333, 8.3333, 10, 10}},
                                                                  {ExRightsMode::Backward, {21, 21, 25.2, 25.2}},
                                                                  {ExRightsMode::FixedPoint, {10, 10, 12, 12}},
                                                                  {ExRightsMode::Manual, {25.2, 12, 12, 10}}};
    for (const auto& [mode, closes] : cases)
        EXPECT_THAT(Closes(engine.Bars("000001", {.exRights = mode, .exRightsDate = 20240104})), Near(closes))
            << static_cast<int>(mode);

    // The first event doubled the shares, so the same 1,000 traded shares give 10 before it and 5
    // from it on. The second event names no share counts, so the 4 total shares still hold on the
    // last day, and at a close of 10 they are worth 40.
    std::vector<analysisdata_gb> capital(300);
    engine.Bars("000001", {.capital = capital});
    EXPECT_THAT((std::vector<double>{capital[0].turnoverBase, capital[1].turnoverBase, capital[3].marketValue}),
                Near({10, 5, 40}));
}

TEST(Bars, GiveTheStatisticsOfPastDays)
{
    Exchange engine;
    engine.PutDays("000001",
                   {{20240226, 20}, {20240227, 8}, {20240228, 7}, {20240229, 8}, {20240301, 9}, {20240304, 10}});
    engine.Trade("000001", 150000, 11, 2000);
    // The bars handed over include today's. The past high of 10 and the change of -50, from 20 to
    // 10, stop at the last stored day. With today, 8 to 11 is 37.5 percent, the mean of 7, 8, 9,
    // 10 and 11 is 9, there are four rises in a row, and 2,000 shares against the usual 1,000 give
    // a ratio of 2.
    engine.SetHistoryStatistics(engine.At("000001"), engine.Bars("000001", {.rawUnits = true}));
    const stock_hq quote = engine.Quote("000001");
    EXPECT_THAT(Column(std::vector{Field::PastHigh, Field::AllTimeHigh, Field::PastChange, Field::DaysChange,
                                   Field::DaysAverage, Field::Streak, Field::VolumeRatio},
                       [&](int field) { return quote[field]; }),
                Near({10, 20, -50, 37.5, 9, 4, 2}));
}

/// A whole day has been traded and turned into history, and the next has begun without a trade yet.
struct NextDay : testing::Test {
    // The day is turned into bars and saved before the next one is created, because the saving
    // reads the live records of the day that ends. The checks are EXPECT, since ASSERT cannot be
    // used in a constructor.
    NextDay()
    {
        for (const auto& [time, price] :
             {std::pair(92500, 10.0), {93230, 10.4}, {100010, 10.2}, {130500, 10.6}, {150000, 10.5}})
            engine.Trade("000001", time, price, 1000);
        // This security's only trade comes at 14:00 and already carries 9,000 shares, as if the
        // engine had joined late.
        engine.Trade("300001", 140000, 10.1, 9000);
        for (const char* code : {"000001", "300001"}) {
            EXPECT_TRUE(engine.TranslateDynDataToVQKData(engine.At(code)));
            EXPECT_TRUE(engine.TranslateDynDataToVQSaveData(engine.At(code)));
        }
        engine._CreateVQDynDataFromVQCode(Market::SZ, kToday + 1, Exchange::Listings());
    }

    Exchange engine{1};
};

// Today's minutes may be missing for a moment, as while its trades come back from the disk: the day before must not
// be shown in their place.
TEST_F(NextDay, TheIntradayChartKeepsTodaysPlaceUntilItsMinutesCome)
{
    // The engine's day is now kToday + 1, so kToday is the day before. Many rows share a date; the
    // set leaves each date once.
    const auto dates = [&](int earlierDays, bool withToday) {
        const auto bars =
            engine.Bars("000001", {.period = {Period::MinuteMap, 1, earlierDays}, .withToday = withToday});
        const std::vector<std::int32_t> column = Column(bars, &analysisdata::date);
        return std::set<std::int32_t>(column.begin(), column.end());
    };
    EXPECT_THAT(dates(0, true), IsEmpty());
    EXPECT_THAT(dates(1, true), ElementsAre(kToday));
    // Without today, the stored days are all that there is to show.
    EXPECT_THAT(dates(0, false), ElementsAre(kToday));
}

struct SecondDay : NextDay {
    SecondDay() { engine.Trade("000001", 93205, 10.8, 500); }
};

TEST_F(SecondDay, IntradayBarsSpanBothDays)
{
    const auto times = [&](datetypedef period) {
        return Column(engine.Bars("000001", {.period = period}),
                      [](const auto& bar) { return SecondsToTime(bar.time); });
    };
    // A bar bears the time at which it ends, and spans without trades have none. The trade of
    // 09:25 goes into the first bar, 13:05:00 still belongs to the bar that ends then, and
    // 10:00:10 belongs to the one ending 10:05. The last entry is the second day's trade at
    // 09:32:05.
    EXPECT_THAT(times({Period::Minute5}), ElementsAre(93500, 100500, 130500, 150000, 93500));
    EXPECT_THAT(times({Period::Minute30}), ElementsAre(100000, 103000, 133000, 150000, 100000));
    EXPECT_THAT(times({Period::Minute60}), ElementsAre(103000, 140000, 150000, 103000));
    EXPECT_THAT(times({Period::Second15}), ElementsAre(92500, 93230, 100015, 130500, 150000, 93215));
    // A full day has 241 minutes: 09:30 to 11:30 are 121 and 13:01 to 15:00 are 120. Today has
    // four rows, 09:30 to 09:33, as a trade at 09:32:05 counts for the minute that ends at 09:33.
    EXPECT_EQ(times({Period::MinuteMap, 1, 1}).size(), 241 + 4);
    EXPECT_THAT(Column(engine.Bars("000001", {.period = {Period::Minute60}}), &analysisdata::volume),
                ElementsAre(30, 10, 10, 5));
}

TEST_F(SecondDay, AStockSeenOnlyLateLeavesADayBarButNoTicks)
{
    EXPECT_EQ(engine.Bars("300001").size(), 1);
    EXPECT_TRUE(engine.GetVQSaveData_DateTable("300001", "SZ", SaveKind::Ticks).empty());
    EXPECT_TRUE(engine.ReadVQKData_Minute30("300001", "SZ").empty());
}

TEST_F(SecondDay, TheMinuteMapHasARowForEveryMinute)
{
    VQONEMINUTEMAP_DATA map{.dailyAverage = true, .earlierDays = 2, .quote = engine.Quote("000001")};
    ASSERT_TRUE(engine.ReadVQMinuteMapData(map));
    // Two earlier days are asked for but one is saved. The missing one keeps its place in front,
    // with the date -1 and no rows.
    EXPECT_THAT(std::span(map.dates).first(3), ElementsAre(-1, kToday, kToday + 1));
    EXPECT_THAT(std::span(map.rowCounts).first(3), ElementsAre(0, 241, 4));
    // Each day has 241 places in the rows even when it fills fewer, so 241 + 10 is the eleventh
    // minute of the saved day, 09:40 or minute 580. Nothing traded then: the price stays at 10.4,
    // the average is that of 10 and 10.4, and the volume is the 2,000 shares so far. The high of
    // 10.8 comes from today.
    const VQMINUTEMAP_ITEM& quiet = map.rows[241 + 10];
    EXPECT_THAT((std::vector<double>{1.0 * quiet.minute, quiet.price, quiet.average, quiet.volume, map.high}),
                Near({580, 10.4, 10.2, 2000, 10.8}));
}

TEST_F(SecondDay, YesterdayCanBePlayedBack)
{
    VQHistoryTickData_Head head{.date = kToday};
    ASSERT_TRUE(engine.ReadVQHistoryTickData("000001", "SZ", head));
    // The quote is that of the whole day: a close of 10.5 against 10 is 5 percent.
    EXPECT_THAT((std::vector{head.quote[Field::ChangePercent], head.quote[Field::High]}), Near({5, 10.6}));

    // Only the first three trades have been played, up to 10:00:10, so the day bar must know
    // nothing of the later 10.6 and 10.5. The minutes run from 09:30 to 10:01, which is 32 rows.
    const auto played = std::span(head.ticks).first(3);
    const analysisdata bar = engine.Bars("000001", {.historyDate = kToday, .playedTicks = played}).back();
    EXPECT_THAT((std::vector{bar.high, bar.close, bar.volume}), Near({10.4, 10.2, 30}));
    VQONEMINUTEMAP_DATA map{.quote = head.quote};
    engine.TranslateTickDataToOneMinuteData(played, map);
    EXPECT_EQ(map.rows.size(), 32);
}

TEST_F(SecondDay, LostMinutesAndBarsAreRebuiltFromTicks)
{
    const Bytes before = ToBytes(BytesOfAll(engine.ReadVQKData_Minute30("000001", "SZ")));
    EXPECT_EQ(engine.DeleteVQSaveData("000001", "SZ", SaveKind::Minutes), 1);
    ASSERT_TRUE(engine.DeleteVQKData_Minute30("000001", "SZ"));
    // The order matters: the minutes come from the ticks, and the longer bars from those minutes.
    // Comparing bytes with the bars kept from before shows that nothing was lost on the way.
    ASSERT_TRUE(engine.Create1MinuteDataFromTick("000001", "SZ"));
    ASSERT_TRUE(engine.CreateXMinuteDataFrom1Minute("000001", "SZ"));
    EXPECT_EQ(ToBytes(BytesOfAll(engine.ReadVQKData_Minute30("000001", "SZ"))), before);
    EXPECT_FALSE(engine.SaveVQSaveData("000001", "SZ", SaveKind::Ticks, kToday, Bytes{3, 0, 0, 2, 1}));
}

TEST_F(SecondDay, AnEarlierDaySavedAnewIsReadAnew)
{
    const auto closes = [&] {
        return Column(engine.GetVQOneMinuteData("000001", "SZ", kToday).records, &VQOneMinuteData::close);
    };
    const auto first = closes();
    ASSERT_FALSE(first.empty());
    // The second read may be answered from memory. It fixes the values to which the corrected day
    // is compared, so a stale copy would show below as unchanged closes.
    EXPECT_EQ(closes(), first);

    DayRecords<VQOneMinuteData> changed = engine.GetVQOneMinuteData("000001", "SZ", kToday);
    for (VQOneMinuteData& minute : changed.records)
        minute.close += 100;
    ASSERT_TRUE(engine.SaveVQSaveData("000001", "SZ", SaveKind::Minutes, kToday, PackSavedDay(changed).bytes));
    const auto second = closes();
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(second.front(), first.front() + 100);
    EXPECT_EQ(second.back(), first.back() + 100);
}

// A backup or a conversion reads every saved day of a security once: the files that charts come back to stay kept.
TEST_F(SecondDay, APassOverMoreSavedDaysThanAreKeptLeavesTheChartsReadsKept)
{
    // One packed day is saved under 200 different dates, which gives the pass many files to read
    // without trading on each day.
    const PackedStream day = PackSavedDay(engine.GetVQOneMinuteData("300001", "SZ", kToday));
    std::vector<int> dates;
    for (int date = AddDays(kToday, -1); dates.size() < 200; date = AddDays(date, -1)) {
        ASSERT_TRUE(engine.SaveVQSaveData("300001", "SZ", SaveKind::Minutes, date, day.bytes));
        dates.push_back(date);
    }
    const auto minutes = [&] { return engine.Bars("000001", {.period = {Period::Minute5}}); };
    const auto days = [&] { return engine.Bars("000001", {.exRights = ExRightsMode::Forward}); };
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    minutes();
    days();

    for (const int date : dates)
        EXPECT_TRUE(engine.ReadVQSaveData("300001", "SZ", SaveKind::Minutes, date, DayReading::Once)) << date;
    ASSERT_TRUE(engine.CreateXMinuteDataFrom1Minute("300001", "SZ"));
    // Taken after the pass, so that its own misses do not count. Had it pushed out the files
    // behind the two charts, reading them again would raise the number.
    const std::uint64_t misses = engine::KeptReadMisses();
    minutes();
    days();
    EXPECT_EQ(engine::KeptReadMisses(), misses);
}

// A chart reads its bars again at every notice: of the files, only those that changed are read again.
TEST_F(SecondDay, AReadAgainTakesInWhatChangedAndOpensNoFileThatDidNot)
{
    const auto minutes = [&] { return engine.Bars("000001", {.period = {Period::Minute5}}); };
    const auto days = [&] { return engine.Bars("000001", {.exRights = ExRightsMode::Forward}); };
    // A file changed less than a step of the file system's clock ago is always read again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    minutes();
    days();
    const std::uint64_t misses = engine::KeptReadMisses();
    for (int notice = 0; notice < 100; ++notice) {
        minutes();
        days();
    }
    EXPECT_EQ(engine::KeptReadMisses(), misses);

    // The cases run in this order on one engine, and each expects the changes of those before it.
    // The rights event, for instance, leaves a today's close of 11 that the second case made.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a new minute",
         [&] {
             engine.Trade("000001", 94100, 10.9, 500);
             EXPECT_THAT(Closes(minutes()), Near({10.4, 10.2, 10.6, 10.5, 10.8, 10.9}));
         }},
        {"the same minute again",
         [&] {
             engine.Trade("000001", 94130, 11.0, 500);
             EXPECT_THAT(Closes(minutes()), Near({10.4, 10.2, 10.6, 10.5, 10.8, 11}));
         }},
        {"a new rights event",
         [&] {
             const std::vector<BaseData_FP> events{{.date = kToday + 1, .plan = "10送10"}};
             ASSERT_TRUE(engine.WriteBaseData("000001", "SZ", *DeCompressVQCQFP(CompressVQCQFP(events))));
             // Ten new shares for ten halve the close of the day before, 10.5 to 5.25; today's
             // price is already without the rights.
             EXPECT_THAT(Closes(days()), Near({5.25, 11}));
         }},
        {"the day's end",
         [&] {
             ASSERT_TRUE(engine.TranslateDynDataToVQSaveData(engine.At("000001")));
             EXPECT_THAT(engine.GetVQSaveData_DateTable("000001", "SZ", SaveKind::Minutes),
                         ElementsAre(kToday, kToday + 1));
         }},
        {"a saved day corrected",
         [&] {
             DayRecords<VQOneMinuteData> corrected = engine.GetVQOneMinuteData("000001", "SZ", kToday);
             for (VQOneMinuteData& minute : corrected.records)
                 minute.close += 100;
             ASSERT_TRUE(
                 engine.SaveVQSaveData("000001", "SZ", SaveKind::Minutes, kToday, PackSavedDay(corrected).bytes));
             // Adding 100 to a scaled price is one cent. Only the four bars of the corrected day
             // move; today's two stay.
             EXPECT_THAT(Closes(minutes()), Near({10.41, 10.21, 10.61, 10.51, 10.8, 11}));
         }},
    };
    for (const auto& [change, check] : cases) {
        SCOPED_TRACE(change);
        check();
    }

    // Once the changes are older than that step, they are told by the stamps that they left.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_THAT(Closes(minutes()), Near({10.41, 10.21, 10.61, 10.51, 10.8, 11}));
    EXPECT_THAT(Closes(days()), Near({5.25, 11}));
    EXPECT_THAT(engine.GetVQSaveData_DateTable("000001", "SZ", SaveKind::Minutes), ElementsAre(kToday, kToday + 1));
}

// A chart reads on the window thread, where a look at a file whose folder the system has let go waits for the disk.
TEST_F(SecondDay, AReadAgainLooksAtNoFileThatDidNotChange)
{
    const auto days = [&] { return engine.Bars("000001", {.exRights = ExRightsMode::Forward}); };
    EXPECT_THAT(Closes(days()), Near({10.5, 10.8}));
    // Set after the first read, which has to open the files. No pause comes before the repeated
    // reads: even files written a moment ago must not be looked at.
    lookedAtUnder = engine.GetMDFPath_Day("SZ").string();
    looks = 0;
    for (int notice = 0; notice < 10; ++notice)
        days();
    EXPECT_EQ(looks, 0);

    // Changed, the file is read again at once, even within a step of the file system's clock.
    engine.PutDays("000001", {{kToday - 1, 9}}, StoreMode::KeepExisting);
    EXPECT_THAT(Closes(days()), Near({9, 10.5, 10.8}));
    EXPECT_GT(looks, 0);
    // The prefix belongs to the thread and would outlast the test, so later tests on this thread
    // would go on counting.
    lookedAtUnder.clear();
}

// The same for minute bars, built or made from the saved days' minutes.
TEST_F(SecondDay, AMinuteChartsReadAgainLooksAtNoFileThatDidNotChange)
{
    const auto times = [&] {
        return Column(engine.Bars("000001", {.period = {Period::Minute5}}),
                      [](const auto& bar) { return SecondsToTime(bar.time); });
    };
    EXPECT_THAT(times(), ElementsAre(93500, 100500, 130500, 150000, 93500));
    // The parent of the day folder is taken, so that looks into the folders beside it are counted
    // as well as those into the day bars.
    lookedAtUnder = engine.GetMDFPath_Day("SZ").parent_path().string();
    looks = 0;
    for (int notice = 0; notice < 10; ++notice)
        times();
    EXPECT_EQ(looks, 0);

    // Changed, the files are looked at again at once, even within a step of the file system's clock: a day saved
    // before, then bars built ahead.
    const PackedStream day = PackSavedDay(engine.GetVQOneMinuteData("000001", "SZ", kToday));
    // The same minutes are saved for the day before, so its four bars appear in front of the five.
    ASSERT_TRUE(engine.SaveVQSaveData("000001", "SZ", SaveKind::Minutes, kToday - 1, day.bytes));
    EXPECT_THAT(times(), ElementsAre(93500, 100500, 130500, 150000, 93500, 100500, 130500, 150000, 93500));
    EXPECT_GT(looks, 0);
    engine.SystemSet().minute5BarsBuilt = 3;
    ASSERT_TRUE(engine.CreateXMinuteDataFrom1Minute("000001", "SZ"));
    // Of the eight bars of the saved days, the last three are built. From then on the chart takes
    // those and adds today's, so the older bars no longer show.
    EXPECT_THAT(times(), ElementsAre(100500, 130500, 150000, 93500));
    lookedAtUnder.clear();
}

TEST_F(SecondDay, ShorterMinuteBarsAreBuiltAheadOnlyWhileTheyHaveACount)
{
    const auto times = [&] {
        return Column(engine.Bars("000001", {.period = {Period::Minute5}}),
                      [](const auto& bar) { return SecondsToTime(bar.time); });
    };
    // Three built bars, then today's from its minutes: the chart reads what was built.
    engine.SystemSet().minute5BarsBuilt = 3;
    ASSERT_TRUE(engine.CreateXMinuteDataFrom1Minute("000001", "SZ"));
    // A count applies to its own period only: five-minute bars are built, while two-minute bars,
    // whose count is left alone here, are not.
    EXPECT_EQ(engine.ReadVQKData("000001", "SZ", Period::Minute5).size(), 3);
    EXPECT_TRUE(engine.ReadVQKData("000001", "SZ", Period::Minute2).empty());
    EXPECT_THAT(times(), ElementsAre(100500, 130500, 150000, 93500));

    // With the count back at zero, the next build removes the file, and the chart makes its bars
    // from the saved minutes again, so the first bar of the saved day returns.
    engine.SystemSet().minute5BarsBuilt = 0;
    ASSERT_TRUE(engine.CreateXMinuteDataFrom1Minute("000001", "SZ"));
    EXPECT_FALSE(FileExists(engine.GetMDFPath_Minutes("SZ", Period::Minute5) / "000001.bar"));
    EXPECT_THAT(times(), ElementsAre(93500, 100500, 130500, 150000, 93500));
    EXPECT_FALSE(engine._PutMb1900KData("000001", "SZ", Period::Minute5, {}));
}

TEST(OwnIndex, StaysContinuousOverASampleChangeAndFollowsTheQuotes)
{
    Exchange engine;
    engine.PutDays("000001", {{20240228, 10}, {20240229, 10}, {20240301, 11}, {20240304, 5}, {20240305, 5}});
    engine.PutDays("300001", {{20240228, 50}, {20240229, 50}, {20240301, 100}, {20240304, 100}, {20240305, 120}});
    CodeExtension extension;
    VQTradeData_RecordTable& table = extension.table;
    table = {.classType = {.id = {0xABC}, .position = -1}, .indexName = "我的指数", .calcSet = {.baseDate = 20240229}};
    table.members[ListKind::Today] = {engine.At("300001")};
    engine.InsertVQIndexCodeToTable(Market::MI, {&table, 1});

    // Each member adds its days to the same extension, and only then is the index written. The
    // change falls on the 4th of March, which belongs to the second member alone. The index goes
    // from 1,000 to 1,100 with the first member's 10 to 11, stays there as the second stands at
    // 100, and reaches 1,320 with its 100 to 120. The first member's fall to 5 must not show.
    for (const auto& [code, period] :
         {std::pair("000001", SamplePeriod{0, 20240304}), {"300001", {20240304, 29991231}}}) {
        auto bars = engine.Bars(code);
        CalcVQMyIndexData({.bars = bars, .count = static_cast<int>(bars.size())}, table.calcSet, extension.days,
                          {&period, 1});
    }
    ASSERT_TRUE(engine.WriteVQMyIndexKData(
        {.classId = table.classType.id, .classPosition = -1, .market = "MI", .extension = &extension}));
    // The class id and the position form the key. Position -1 is written as an unsigned 32-bit
    // number, 4294967295. Braces and small letters are accepted, but a different position, a
    // missing one or anything after the number finds nothing.
    const char* key = "00000ABC-0000-0000-0000-000000000000-4294967295";
    EXPECT_THAT(Closes(engine.Bars(key)), Near({1000, 1100, 1100, 1320}));
    EXPECT_EQ(engine.SearchStockCodeLS("{00000abc-0000-0000-0000-000000000000}-4294967295", "MI"),
              engine.SearchStockCodeLS(key, "MI"));
    for (const char* other : {"00000ABC-0000-0000-0000-000000000000-7", "00000ABC-0000-0000-0000-000000000000-",
                              "00000ABC-0000-0000-0000-000000000000-4294967295x", "000001"})
        EXPECT_EQ(engine.SearchStockCodeLS(other, "MI"), kNoPosition) << other;

    engine.Trade("300001", 100000, 10.5, 1000);
    std::promise<void> updated;
    // The index is worked out on another thread, so the quote may be read only after the callback
    // has come. The member's rise from 10 to 10.5 is 5 percent, and 1,320 * 1.05 is 1,386.
    engine.StartMyDynIndexThread(4, [&] { updated.set_value(); });
    updated.get_future().wait();
    const stock_hq quote = engine.Quote(key);
    EXPECT_NEAR(quote[Field::Last], 1386, 1e-9);
    EXPECT_EQ(quote.leaders[0].name, "特锐德");
}

TEST(OwnIndex, ABasketGetsItsHistoryAndTodaysTicks)
{
    Exchange engine;
    CodeExtension extension{.slots = {{.time = 34200, .index = 231, .volume = 1}}};
    const VQStockCode_Packet basket{
        .code = "B1", .name = "组合", .baseValue = 220, .baseDate = 20240305, .extension = &extension};
    engine.CreateHQDataFile(Market::SL, {&basket, 1});
    const std::vector<Mb1900_KDataIndex> days{{.date = 20240304, .previousValue = 200, .closeValue = 200},
                                              {.date = 20240305, .previousValue = 200, .closeValue = 220}};
    ASSERT_TRUE(engine.WriteSelfCombinedKData(basket, days));
    // The live index is built on the previous close held in the extension, so the history is
    // written first. From 220 the rise of a tenth gives 242, which becomes today's bar behind 200
    // and 220.
    extension.live = {.time = 34300,
                      .index = extension.previousClose * 1.1,
                      .marketValue = 242,
                      .volume = 2,
                      .fundamentals = {.priceEarnings = 18.5}};
    engine.ProcessVQIndexData(basket);

    EXPECT_THAT(Closes(engine.Bars("B1")), Near({200, 220, 242}));
    // The first tick comes from the slot with the index 231, the second from the live values.
    EXPECT_THAT(Column(engine.GetVQDynTickData(engine.At("B1")), &VQTickData_Packet::price),
                ElementsAre(2310000, 2420000));
    EXPECT_EQ(engine.Quote("B1")[Field::BasketValue], 242);
    EXPECT_DOUBLE_EQ(engine.Quote("B1")[Field::PriceEarnings], 18.5) << "its members' ratio";
}

// No server sends the day of a basket worked out here: the minutes from its first value on are all that it has.
TEST(OwnIndex, ABasketWorkedOutFromMidDayOnHasItsMinutesSince)
{
    Exchange engine;
    CodeExtension extension;
    const VQStockCode_Packet basket{.code = "B1", .name = "组合", .baseValue = 200, .extension = &extension};
    engine.CreateHQDataFile(Market::SL, {&basket, 1});
    // The two values come at 10:30 and 10:31, in seconds of the day. The map still starts at
    // 09:30, so it has 62 rows, the last with the newest value.
    for (const auto& [time, index] : {std::pair(37800, 210), {37860, 212}}) {
        extension.live = {.time = time, .index = 1.0 * index, .marketValue = 1.0 * index, .volume = time - 37000.0};
        engine.ProcessVQIndexData(basket);
    }
    VQONEMINUTEMAP_DATA map{.quote = engine.Quote("B1")};
    ASSERT_TRUE(engine.ReadVQMinuteMapData(map));
    EXPECT_EQ(map.rowCounts[0], 62) << "09:30 to 10:31";
    EXPECT_NEAR(map.rows.back().price, 212, 1e-3);
}

TEST(BaseData, SummariesAreStoredInTheOrderOfTheirCodesSoThatAStartNeedNotSortThem)
{
    Exchange engine;
    std::vector<BaseData_HZ> summaries;
    for (const char* code : {"600000", "000002", "000001"})
        summaries.push_back({.code = code});
    ASSERT_TRUE(engine.WriteBaseData("SZ", summaries));
    // The file itself is read, not the engine's own view of the summaries, so that the order on
    // the disk is what gets checked.
    const auto stored =
        engine::ReadRecordFile<BaseData_HZ>(engine.GetMDFPath_BaseData() / CVQTradeData::SummaryFileName("SZ"));
    EXPECT_THAT(Column(stored, [](const BaseData_HZ& summary) { return summary.code.str(); }),
                ElementsAre("000001", "000002", "600000"));
}

TEST(BaseData, ItemsHaveTheirNamesAndFormats)
{
    const CVQTradeData engine;
    const auto fields = engine.GetVQBaseDataFieldDefine(BaseLibrary::Report);
    for (const auto& [item, name] : {std::pair(ReportItem::CirculatingShares, "流通A股"),
                                     {ReportItem::TotalShares, "总股本"},
                                     {ReportItem::TotalAssets, "总资产"},
                                     {ReportItem::Equity, "股东权益"},
                                     {ReportItem::NetProfit, "净利润"},
                                     {ReportItem::OperatingCashFlow, "经营现金流量"}})
        EXPECT_EQ(std::ranges::find(fields, kFirstReportItem + item, &BaseDataFieldDefine::id)->name, name);
    for (const int library : {BaseLibrary::Summary, BaseLibrary::Report}) {
        const auto ids = Column(engine.GetVQBaseDataFieldDefine(library), &BaseDataFieldDefine::id);
        // The search looks for a neighbour that is not larger. Finding none means strictly rising
        // ids, without duplicates or overlapping runs.
        EXPECT_EQ(std::ranges::adjacent_find(ids, std::greater_equal()), ids.end()) << "runs overlap";
    }

    BaseData_HZ summary;
    summary.item(Field::ListingDate) = 19910403;
    summary.reports[1].netProfit = 1234.4;
    // The text depends on the item: a date gets dashes, 1234.4 loses its fraction, and the
    // report's date is cut to year and month.
    EXPECT_EQ(GetVQBaseDataItem(summary, Field::ListingDate), "1991-04-03");
    EXPECT_EQ(GetVQBaseDataItem(summary, 1110), "1234");
    EXPECT_EQ(GetVQBaseDataItem(BaseData_BB{20230930}, 2002, true), "2023-09");
}

}  // namespace
}  // namespace tt
