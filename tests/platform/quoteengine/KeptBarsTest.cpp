/*
 * Checks that an engine which keeps bars from its last read still shows the same bars, byte for
 * byte, as an engine that reads everything afresh. For each pairing of period and ex-rights mode,
 * the test gives two engines equal history and takes both through one list of changes: trades,
 * repaired minutes, rights events, a new day. After each change both are read through ReadBars,
 * the second one only once it has been told to forget its kept bars. The helpers derive prices and
 * volumes from step numbers alone, so both engines receive identical data. The changes build on
 * one another, so their order matters.
 */
#include "Exchange.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/Sessions.h"
#include "frameworkapi/quoteengine/Streams.h"

#include <thread>

namespace tt {
namespace {

constexpr char kCode[] = "000001";
// The two shorter spans are counted back from the newest stored day, so neither may exceed
// kStoredDays, or the loops in PutHistory would start below index 0. Days 580 to 599 get half-hour
// bars and days 588 to 599 get saved minutes.
constexpr int kStoredDays = 600, kHalfHourDays = 20, kSavedMinuteDays = 12;

/// A price that wanders, so that every bar differs from its neighbours.
double PriceOn(int step)
{
    // The sine swings between 8 and 12 over about 126 steps, and the small sawtooth adds up to
    // 0.06. Step 0 gives 10 and step 1 about 10.11.
    return 10 + 2 * std::sin(step * 0.05) + 0.01 * (step % 7);
}

// Walks back from `date`, which is itself left out, and puts each weekday found at the front, so
// the result is in ascending order. Holidays count as weekdays here.
std::vector<int> WeekdaysBefore(int date, int count)
{
    std::vector<int> dates;
    while (std::ssize(dates) < count)
        if (!IsWeekend(date = AddDays(date, -1)))
            dates.insert(dates.begin(), date);
    return dates;
}

/// The dates of the stored days, up to a halt of a week before today.
std::vector<int> StoredDates()
{
    return WeekdaysBefore(AddDays(kToday, -7), kStoredDays);
}

/// Saves the minutes of `date`, the first `count` of them or all, their prices raised by `shift`.
void SaveMinutes(Exchange& engine, int date, int number, double shift = 0, int count = std::numeric_limits<int>::max())
{
    const exchange_time sessions = engine.Quote(kCode).sessions;
    // `number` is the day's index among the stored days. The previous close comes from the daily
    // price series, while the minutes below have a series of their own.
    DayRecords<VQOneMinuteData> day{.date = date, .previousClose = ScaledPrice(PriceOn(number - 1))};
    double volume = 0;
    // `count` cuts the day short: 200 saves the first 200 slots, and the default leaves the
    // sessions' own length as the limit.
    for (int slot = 1; slot <= std::min(TradingMinutes(sessions), count); ++slot) {
        // 240 steps a day let the minute series run on from day to day: slot 240 of day 598 is
        // step 143760, and slot 1 of day 599 is step 143761. Saving a day again under the same
        // number therefore changes its prices by `shift` alone.
        const std::int32_t price = ScaledPrice(PriceOn(number * 240 + slot) + shift);
        // The volume saved is the day's running total, not the minute's own: slots 1, 2 and 3 add
        // 200, 300 and 400 and are saved as 200, 500 and 900.
        volume += 100 * (slot % 5 + 1);
        day.records.push_back({.minute = static_cast<std::int16_t>(SlotMinute(sessions, slot)),
                               .open = price,
                               .high = price + 100,
                               .low = price - 100,
                               .close = price,
                               .volume = volume,
                               .amount = volume * PriceValue(price),
                               .trades = slot});
    }
    ASSERT_TRUE(engine.SaveVQSaveData(kCode, "SZ", SaveKind::Minutes, date, PackSavedDay(day).bytes));
}

/// Years of day bars, weeks of half-hour bars and of saved minutes, and dividends among them, up to a halt of a week
/// before today.
void PutHistory(Exchange& engine)
{
    const exchange_time sessions = engine.Quote(kCode).sessions;
    const std::vector<int> dates = StoredDates();
    std::vector<StoredBar> days, halfHours;
    std::vector<BaseData_FP> events;
    for (int i = 0; i < kStoredDays; ++i) {
        const double close = PriceOn(i);
        days.push_back(ToStoredBar({.date = dates[i],
                                    .open = close - 0.1,
                                    .high = close + 0.2,
                                    .low = close - 0.3,
                                    .close = close,
                                    .volume = 1e5 + i,
                                    .amount = 1e6 * close},
                                   SecurityType::AShare, Period::Day));
        // Picks days 50, 250 and 450, so events fall both inside and before the newest 500 days.
        if (i % 200 == 50)
            events.push_back({.date = dates[i], .plan = "10派2送3"});
    }
    // Eight bars of 30 minutes make up a day of 240. The time is in seconds: in sessions of
    // 570-690 and 780-900, the fifth bar ends at slot 150, minute 810, and is stored as 48600.
    for (int i = kStoredDays - kHalfHourDays; i < kStoredDays; ++i) {
        for (int half = 1; half <= 8; ++half) {
            const double close = PriceOn(i * 8 + half);
            halfHours.push_back(ToStoredBar({.date = dates[i],
                                             .time = SlotMinute(sessions, half * 30) * 60,
                                             .open = close,
                                             .high = close + 0.1,
                                             .low = close - 0.1,
                                             .close = close,
                                             .volume = 1e4,
                                             .amount = 1e5 * close},
                                            SecurityType::AShare, Period::Minute30));
        }
    }
    ASSERT_TRUE(engine._PutMb1900KData(kCode, "SZ", Period::Day, days));
    ASSERT_TRUE(engine._PutMb1900KData(kCode, "SZ", Period::Minute30, halfHours));
    ASSERT_TRUE(engine.WriteBaseData(kCode, "SZ", events));
    for (int i = kStoredDays - kSavedMinuteDays; i < kStoredDays; ++i)
        SaveMinutes(engine, dates[i], i);
}

/// Trades through the morning from `from`, a few seconds apart.
void TradeFor(Exchange& engine, int from, int trades, double shift = 0)
{
    // The number fixes time, price and size together, so a later call must start where the last
    // one ended to go on in time. Numbers 0 to 3 fall between 9:30:00 and 9:30:39, and number 5 at
    // 9:31:05.
    for (int number = from; number < from + trades; ++number)
        engine.Trade(kCode, SecondsToTime(TimeToSeconds(93000) + 13 * number), PriceOn(number) + shift,
                     100 * (number % 9 + 1));
}

void PutEvents(Exchange& engine, std::vector<BaseData_FP> events)
{
    // The stored events are read first and written back along with the new ones, which go at the
    // end.
    std::vector<BaseData_FP> all = engine.ReadBaseData_FPFA(kCode, "SZ");
    all.insert(all.end(), events.begin(), events.end());
    ASSERT_TRUE(engine.WriteBaseData(kCode, "SZ", all));
}

/// What a chart is shown of one read.
struct Read {
    std::vector<analysisdata> bars;
    std::vector<analysisdata_gb> capital;

    explicit Read(std::size_t capacity) : bars(capacity), capital(capacity) {}
    bool operator==(const Read& other) const
    {
        // Comparing bytes demands that numbers agree to the last bit, with no tolerance for a
        // rounding difference between a kept and a whole calculation. A different number of bars
        // also counts as unequal.
        return std::ranges::equal(BytesOfAll(bars), BytesOfAll(other.bars)) &&
               std::ranges::equal(BytesOfAll(capital), BytesOfAll(other.capital));
    }
};

Read ReadBars(const Exchange& engine, std::string_view code, const datetypedef& period, ExRightsMode mode)
{
    const stock_hq quote = engine.Quote(code);
    // Room for 500 bars is less than the 600 stored days, so a daily read has to choose which bars
    // to return.
    Read read(500);
    Mb1900KDataPacket packet{.quote = &quote,
                             .period = period,
                             .exRights = mode,
                             .exRightsDate = AddDays(kToday, -300),
                             .bars = read.bars,
                             .capital = read.capital};
    // The packet only points to the quote and the two buffers, so all of them must outlive this
    // call. The buffers are cut to the returned count afterwards, lest unused rows take part in
    // the comparison.
    const int count = engine.ReadMb1900AnalysisData(packet);
    read.bars.resize(count);
    read.capital.resize(count);
    return read;
}

// A chart reads its bars again at every trade: what the read kept of the last one gives what a whole read gives.
TEST(KeptBars, AreWhatAWholeReadGivesAfterEveryChange)
{
    const datetypedef periods[] = {{Period::Day},
                                   {Period::Week},
                                   {Period::Month},
                                   {Period::Year},
                                   {Period::NDays, 3},
                                   {.period = Period::Day, .tradingDays = TradingDayMode::Weekdays},
                                   {.period = Period::Week, .tradingDays = TradingDayMode::MarketDays},
                                   {Period::Minute2},
                                   {Period::Minute5},
                                   {Period::Minute15},
                                   {Period::Minute30},
                                   {Period::Minute60},
                                   {Period::NMinutes, 10}};
    const ExRightsMode modes[] = {ExRightsMode::None, ExRightsMode::Forward, ExRightsMode::Backward,
                                  ExRightsMode::FixedPoint, ExRightsMode::Manual};
    // An earlier day's saved minutes are taken as kept while their file stays; a day saved again is read again.
    const int lastSaved = StoredDates().back(), beforeLastSaved = StoredDates().end()[-2];
    // Each step starts from the state that the earlier ones left, and its trade numbers continue
    // theirs: 0, 1-3, 4-43, 44-48, 49-78. Moving a step would send trades back in time.
    const struct Step {
        const char* change;
        // Runs once on each engine of every pair, so its effect may depend only on the engine
        // passed in.
        std::function<void(Exchange&)> make;
        /// Whether the files written are read only once they are older than a step of the file system's clock.
        bool settles = false;
    } steps[] = {
        {"the first trade", [](Exchange& engine) { TradeFor(engine, 0, 1); }},
        {"trades in that minute", [](Exchange& engine) { TradeFor(engine, 1, 3); }},
        {"trades through new minutes", [](Exchange& engine) { TradeFor(engine, 4, 40); }},
        {"an earlier day's minutes repaired",
         [&](Exchange& engine) { SaveMinutes(engine, lastSaved, kStoredDays - 1, 0.3); }, true},
        {"an earlier day downloaded again, with fewer minutes",
         [&](Exchange& engine) { SaveMinutes(engine, beforeLastSaved, kStoredDays - 2, -0.2, 200); }, true},
        {"a rights event of the past arriving",
         [](Exchange& engine) { PutEvents(engine, {{.date = AddDays(kToday, -100), .plan = "10送10"}}); }},
        {"trades after it", [](Exchange& engine) { TradeFor(engine, 44, 5); }},
        {"a rights event today", [](Exchange& engine) { PutEvents(engine, {{.date = kToday, .plan = "10派5"}}); }},
        {"trades on the day of the event", [](Exchange& engine) { TradeFor(engine, 49, 30); }},
        {"the day's trades rewritten",
         [](Exchange& engine) {
             // Both streams are emptied before trading starts over from number 0. The earlier
             // trades ended with number 78 at 9:46:54; the new ones reach number 99 at 9:51:27.
             for (const StreamKind kind : {StreamKind::Matches, StreamKind::Ticks})
                 engine.DeleteVQDynTickData(kind, engine.At(kCode));
             // More of them than before, so that the new minutes reach past the old.
             TradeFor(engine, 0, 100, 0.5);
         }},
        {"the day's end and the next day's first trades",
         [](Exchange& engine) {
             TradeFor(engine, 100, 10, 0.5);
             // The ended day is stored from its streams before the next day is created, because a
             // new day starts with empty quotes.
             ASSERT_TRUE(engine.TranslateDynDataToVQKData(engine.At(kCode)));
             ASSERT_TRUE(engine.TranslateDynDataToVQSaveData(engine.At(kCode)));
             // Adding one to a date written as YYYYMMDD gives the next day only while kToday is
             // not the last of its month.
             engine._CreateVQDynDataFromVQCode(Market::SZ, kToday + 1, Exchange::Listings());
             TradeFor(engine, 0, 20);
         },
         true},
        {"the ended day's minutes repaired",
         [](Exchange& engine) { SaveMinutes(engine, kToday, kStoredDays + 7, 0.1); }, true},
        {"trades after the repair", [](Exchange& engine) { TradeFor(engine, 20, 5); }},
    };

    // The engines are held by pointer, so they stay where they are while the vector of cases
    // grows.
    struct Case {
        datetypedef period;
        ExRightsMode mode;
        std::unique_ptr<Exchange> kept, whole;
    };
    std::vector<Case> cases;
    for (const datetypedef& period : periods) {
        for (const ExRightsMode mode : modes) {
            // Taken before the case is added, so it runs from 0 to 64 over the 13 periods and 5
            // modes and gives every engine a folder name of its own.
            const int number = static_cast<int>(cases.size());
            cases.push_back({period, mode, std::make_unique<Exchange>(1, Format("kept%d", number)),
                             std::make_unique<Exchange>(1, Format("whole%d", number))});
            PutHistory(*cases.back().kept);
            PutHistory(*cases.back().whole);
        }
    }
    // A file changed less than a step of the file system's clock ago is read again at every read.
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); };
    // PutHistory has just written the files of every case, so the first reads must wait too.
    settle();

    const auto compare = [](Case& each, std::string_view code) {
        SCOPED_TRACE(testing::Message() << "period " << each.period.period << " of " << each.period.count << ", days "
                                        << static_cast<int>(each.period.tradingDays) << ", mode "
                                        << static_cast<int>(each.mode) << ", " << code);
        // Makes the reference a whole read each time. The other engine is never told to forget, as
        // its kept bars are what is being tested.
        each.whole->ForgetKeptBars();
        const Read read = ReadBars(*each.kept, code, each.period, each.mode);
        EXPECT_EQ(read, ReadBars(*each.whole, code, each.period, each.mode));
        return read.bars.size();
    };
    // This first read gives the kept engines something to keep before any change, and makes sure
    // that later comparisons do not agree merely because both sides are empty.
    for (Case& each : cases)
        ASSERT_GT(compare(each, kCode), 0);
    for (const auto& [change, make, settles] : steps) {
        SCOPED_TRACE(change);
        for (Case& each : cases) {
            make(*each.kept);
            make(*each.whole);
        }
        // One wait serves all the cases, since every engine has been changed by now. Waiting
        // inside the loop above would cost over two seconds per case.
        if (settles)
            settle();
        for (Case& each : cases) {
            // Has to come before the other security is read: this is the comparison that meets
            // bars kept from before the change.
            compare(each, kCode);
            // Another security shown for a moment, and this one again.
            compare(each, "300001");
            compare(each, kCode);
        }
    }
}

}  // namespace
}  // namespace tt
