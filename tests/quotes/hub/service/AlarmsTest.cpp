/*
 * Drives the alarm code from a pushed trade to the alarm it raises, and from alarm settings to
 * their stored document and back. Most engine tests stop the background workers, write trades into
 * the hub's records and run the pending passes on the test's own thread, so what is raised depends
 * only on the order of the calls. Raised alarms and formula faults come back through two callbacks
 * into vectors that the tests compare and clear. Condition alarms take a further step, a scan over
 * queued securities against a faked formula store. The remaining tests cover the queue of changed
 * securities, the real threads, the relay's own scan, and how documents and history are saved,
 * completed and trimmed.
 */
#include "ServiceTest.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
#include "formula/api/FormulaStore.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "quotes/hub/alarms/RelayAlarms.h"
#include "quotes/hub/api/ClassServices.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tt::quotes::alarms {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

TEST(ChangedSecurities, DrainsEverySecurityOnceHoweverManyChangesCame)
{
    // 15,000 pushes name only 5,000 securities, and one of Shanghai makes 5,001. They come out in
    // the order of their first push, which the checks of front and back rely on.
    ChangedSecurities changed;
    // Far more than a ring of 1,024 would hold between two passes.
    for (int round = 0; round < 3; ++round) {
        for (int index = kFirstStockIndex; index < 5000 + kFirstStockIndex; ++index)
            changed.Push(MakePosition(Market::SZ, index));
    }
    changed.Push(MakePosition(Market::SH, 7));
    std::vector<StockPosition> drained;
    changed.Drain(drained);
    ASSERT_THAT(drained, SizeIs(5001));
    EXPECT_EQ(drained.front(), MakePosition(Market::SZ, kFirstStockIndex));
    EXPECT_EQ(drained.back(), MakePosition(Market::SH, 7));
    EXPECT_TRUE(changed.Empty());

    // A security that was drained may be queued again. The vector still holds 5,001 entries when
    // it is passed in and one afterwards, so Drain replaces its contents and does not append.
    changed.Push(MakePosition(Market::SZ, kFirstStockIndex));
    changed.Drain(drained);
    EXPECT_THAT(drained, ElementsAre(MakePosition(Market::SZ, kFirstStockIndex)));
}

/// Counts what the intake hands over, and each time it does.
class CountingWatcher : public AlarmWatcher {
public:
    // Does nothing, so a security handed over singly would be missing from the counts and the test
    // would fail on its total.
    void OnStockUpdate(StockPosition) override {}
    void OnStockUpdates(std::span<const StockPosition> positions) override
    {
        ++deliveries;
        securities += static_cast<int>(positions.size());
    }
    bool ScanNext() override { return false; }

    // Atomic because the test thread polls the count while the intake is still adding to it.
    std::atomic<int> deliveries = 0;
    std::atomic<int> securities = 0;
};

TEST(AlarmThreads, ABlockOfQuotesWakesTheIntakeOnceAndNotForEachSecurity)
{
    // The window thread decodes the quotes and pushes each security: waking the intake each time handed it the
    // processor hundreds of times a second, and on a busy machine it waited for it to come back.
    AlarmThreads threads;
    // Declared after `threads` and so destroyed before it: it has to be unregistered before the
    // test ends, or `threads` would be left with a dangling watcher.
    CountingWatcher watcher;
    threads.Register(watcher);
    threads.Start();
    constexpr int kSecurities = 200;
    const auto start = std::chrono::steady_clock::now();
    // 200 different securities, so merging of repeated pushes cannot lower the total that is
    // expected.
    for (int index = kFirstStockIndex; index < kFirstStockIndex + kSecurities; ++index) {
        threads.Push(MakePosition(Market::SZ, index));
        // Spreads the pushes over at least 4 ms. The system may sleep far longer than asked, which
        // is why the time really spent is measured and enters the limit below.
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    const auto pushing = std::chrono::steady_clock::now() - start;
    // The deadline only keeps a lost security from hanging the test; the check of the total then
    // reports it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (watcher.securities < kSecurities && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Stopped before the counters are compared, so that no delivery can fall between the two
    // checks.
    threads.Stop();
    threads.Unregister(watcher);
    EXPECT_EQ(watcher.securities, kSecurities);
    // The intake gathers for 20 ms after a wake: once for each such stretch that the pushes took (many on a loaded
    // machine), and the last, far from once for each security.
    EXPECT_LE(watcher.deliveries, 2 + pushing / std::chrono::milliseconds(20));
}

/// One alarm document's tests over the service's markets: SZ at Level-2, SH at Level-1.
class AlarmsTest : public ServiceTest {
protected:
    AlarmsTest()
    {
        // The test runs the workers' passes itself.
        Alarms().Stop();
        // Big volume is tested against 500: in the first test below, a trade of 600 lots raises it
        // and those of 10 lots do not.
        m_settings.System().conditions[0] = {.enabled = 1, .value2 = 500};
        for (int kind = 4; kind <= 10; ++kind)
            m_settings.System().conditions[kind].enabled = 1;
        // The engine learns of settings through this call, so a helper or test that edits
        // `m_settings` later calls it again.
        m_engine.SetSettings(m_settings);
        Alarms().Register(m_engine);
    }
    // Runs before the members are destroyed, so the service lets go of the engine while it still
    // exists. One test has unregistered it already by then, so a second call has to do no harm.
    ~AlarmsTest() override { Alarms().Unregister(m_engine); }

    /// A trade of `lots` at `price`, with that book, a minute after the last.
    static void Quote(Code code, MarketText market, double price, int lots, std::int64_t bid, std::int64_t ask,
                      double upper = 11)
    {
        // Starts from the record as it stands, so volume, trades, high and low build up over a
        // test. The security must have a record already, which is why tests with securities of
        // their own list them first.
        const StockPosition position = Position(code, market);
        KrvDynamicData_Packet record = Engine().GetDynRecord(position).value();
        record.date = kToday;
        // The first trade falls at 09:31:00 when the record's time is not past 09:30, and each
        // later one 60 seconds on. Tests of two-minute changes and of watermarks count on this
        // fixed step.
        record.time = std::max(record.time, TimeToSeconds(93000)) + 60;
        record.last = ScaledPrice(price);
        record.high = std::max(record.high, record.last);
        // A low of 0 means that nothing has traded yet; taking the minimum with it would hold the
        // low at 0 for good.
        record.low = record.low ? std::min(record.low, record.last) : record.last;
        // With the default limit a price of 11 is at the upper limit. Tests that trade above 11
        // pass a higher one, to keep their prices clear of it.
        record.upperLimit = ScaledPrice(upper);
        record.lowerLimit = ScaledPrice(9);
        // Lots become shares: 600 lots add 60,000 to the day's volume.
        record.volume += lots * 100;
        record.lastVolume = lots * 100;
        record.trades += 1;
        // The old book is cleared first, so only the first level holds volume. At the limit price,
        // an ask of 0 beside a waiting bid is what makes the limit sealed.
        record.book = {};
        record.book.bid.volumes[0] = bid;
        record.book.ask.volumes[0] = ask;
        Engine().OnProcessorKrvDynamicData(position, record);
        // As a feed slower than the intake: each update is tested before the next.
        Alarms().RunPending();
    }

    /// Stock alarms only, and one on the security with those standard conditions and break levels (price × 10000).
    void WatchStock(std::string_view code, std::string_view market, std::uint8_t standard, std::int32_t up = 0,
                    std::int32_t down = 0)
    {
        StockAlarmRecord alarm;
        alarm.settings.code = code;
        alarm.settings.market = market;
        // The standard conditions work only with their family on as well as the alarm itself; the
        // bits in `standard` then pick which of them are tested.
        alarm.settings.families = StockAlarmSettings::StandardOn | StockAlarmSettings::SwitchedOn;
        alarm.settings.standard = standard;
        alarm.settings.upPrice = up;
        alarm.settings.downPrice = down;
        // Switches the system alarms off and nothing here turns them on again, so a test that
        // needs both kinds has to run its system cases first.
        m_settings.stockAlarmOn = true;
        m_settings.sysAlarmOn = false;
        m_engine.SetSettings(m_settings);
        // Replaces whatever alarms the engine had, and a break that had fired is armed again, so a
        // test may call this once for each case.
        m_engine.SetStockAlarms({alarm});
    }

    /// Condition alarms only, and one of `formula` whose class holds 600000 of Shanghai alone.
    AlarmConditionRecord WatchOneSecurity(std::string name, const GUID& formula)
    {
        // Stands in for the service that lists a class's members: whichever class is asked for,
        // the answer is the one security and a count of 1.
        Fake(kClassResource)
            .insert(GetClassCodes.Serve([](const VQTradeData_StockClassType&, VQTradeData_RecordTable& table) {
                table.members[0] = {Position("600000", "SH")};
                return 1;
            }));
        // One active range with a fresh id, which the faked class service then resolves to its
        // single member.
        AlarmConditionRecord alarm{
            .name = std::move(name), .enabled = 1, .rangeActive = {1}, .ranges = {{.id = UuidCreate()}}};
        alarm.marketTexts[0] = "SH";
        alarm.conditions.push_back({.formula = formula});
        m_settings.sysAlarmOn = false;
        m_settings.conditionAlarmOn = true;
        m_engine.SetSettings(m_settings);
        // The engine does not have the alarm yet. The caller passes it to SetConditionAlarms,
        // after changing it if need be, such as setting a stop count.
        return alarm;
    }

    std::vector<std::int32_t> Kinds()
    {
        // Runs what is still pending, then empties the list, so each call returns just the kinds
        // raised since the one before.
        Alarms().RunPending();
        std::vector<std::int32_t> kinds;
        for (const RaisedAlarm& raised : m_raised)
            kinds.push_back(+raised.alarm.kind);
        m_raised.clear();
        return kinds;
    }

    AlarmSettings m_settings;
    std::vector<RaisedAlarm> m_raised;
    // Faults of condition formulas in the order told. An entry with an empty text takes an earlier
    // report back.
    std::vector<AlarmDebugInfo> m_debugged;
    // Declared last, so it is built after the vectors its callbacks write to and destroyed before
    // them.
    AlarmEngine m_engine{[this](const RaisedAlarm& raised) { m_raised.push_back(raised); },
                         [this](const AlarmDebugInfo& info) { m_debugged.push_back(info); }};
};

TEST_F(AlarmsTest, RaisesASealedLimitOnceAndItsOpeningOnLevelOneAndLevelTwo)
{
    for (const auto& [code, market] : {std::pair{"600000", "SH"}, {"000002", "SZ"}}) {
        // Trade by trade: the first seals the limit and raises SealedUp, the second finds it still
        // sealed and raises nothing, and the third has 300 on the ask at the same price, which
        // raises UpperOpened.
        Quote(code, market, 11, 10, 50000, 0);
        Quote(code, market, 11, 10, 50000, 0);
        Quote(code, market, 11, 10, 50000, 300);
        EXPECT_THAT(Kinds(), ElementsAre(AlarmKind::SealedUp, AlarmKind::UpperOpened)) << market;
    }
    Quote("600000", "SH", 10.5, 600, 100, 100);
    // Kinds() would clear the list, and the checks below need the whole alarm, not only its kind.
    Alarms().RunPending();
    ASSERT_THAT(m_raised, SizeIs(1));
    EXPECT_EQ(+m_raised[0].alarm.kind, AlarmKind::BigVolume);
    EXPECT_EQ(m_raised[0].alarm.code, "600000");
    // A stamp is month, day and time in decimal digits, so dividing by a million leaves 315 for 15
    // March.
    EXPECT_EQ(m_raised[0].alarm.stamp / 1'000'000, 315);
    EXPECT_EQ(FormatAlarmText(m_raised[0].alarm).text, "成交量600 S");
}

TEST_F(AlarmsTest, AStockAlarmBreaksAboveAgainAfterThePriceCameBackAndBelowOnceForEachCopyOfTheAlarms)
{
    WatchStock("600000", "SH", StockAlarmSettings::Above | StockAlarmSettings::Below, 125000, 95000);

    // 12.6 breaks above 12.5, 12.4 arms it again, 12.6 breaks once more and 12.7 is still above,
    // so silent. 9.4 breaks below 9.5; coming back to 9.6 does not arm that side, so 9.4 and 9.3
    // raise nothing.
    for (const double price : {12.6, 12.4, 12.6, 12.7, 9.4, 9.6, 9.4, 9.3})
        Quote("600000", "SH", price, 1, 100, 100, 20);
    EXPECT_THAT(Kinds(), ElementsAre(AlarmKind::StockAbove, AlarmKind::StockAbove, AlarmKind::StockBelow));
    EXPECT_EQ(FormatStockAlarmConditions(m_engine.StockAlarms()[0]), "上破:12.500 |下破:9.500 |");

    // A new trading day leaves it fired: it goes with the alarms as taken, not with the day.
    List(Market::SH, {{"600000", "浦发银行"}}, kToday + 1);
    for (const double price : {9.6, 9.4})
        Quote("600000", "SH", price, 1, 100, 100, 20);
    EXPECT_THAT(Kinds(), IsEmpty());

    // Taking the alarms again, as a change of settings does, arms the break below once more.
    m_engine.SetStockAlarms(m_engine.StockAlarms());
    // Two falls through 9.5 but one alarm: the new copy arms the break below for a single firing,
    // as before.
    for (const double price : {9.6, 9.4, 9.6, 9.4})
        Quote("600000", "SH", price, 1, 100, 100, 20);
    EXPECT_THAT(Kinds(), ElementsAre(AlarmKind::StockBelow));
}

TEST_F(AlarmsTest, ABreakAboveIsArmedAgainByATradeThatRaisedTheBreakBelow)
{
    // One level for both breaks: the trade under it raises the break below and arms the break above.
    WatchStock("600000", "SH", StockAlarmSettings::Above | StockAlarmSettings::Below, 125500, 125500);

    // The level is 12.55. The first 12.5 raises the break below and 12.6 the break above; the
    // second 12.5 is silent, since below fires once, but arms above again for the next 12.6. The
    // last 12.6 is no new break.
    for (const double price : {12.5, 12.6, 12.5, 12.6, 12.6})
        Quote("600000", "SH", price, 1, 100, 100, 20);
    EXPECT_THAT(Kinds(), ElementsAre(AlarmKind::StockBelow, AlarmKind::StockAbove, AlarmKind::StockAbove));
}

TEST_F(AlarmsTest, AStockAlarmRaisesARiseOrFallAtEveryTradeThatFindsTheMoveBeyondItsThreshold)
{
    // No break levels are needed for these two. The changes in the table that raise an alarm run
    // from 2.8 % (10.60 to 10.30) to 3 %, so the threshold lies no higher than 2.8 %.
    WatchStock("000002", "SZ", StockAlarmSettings::Rise | StockAlarmSettings::Fall);
    // Each trade comes a minute after the last: the two-minute change is against the price two trades before.
    const struct {
        double price;
        std::vector<std::int32_t> kinds;
    } kTrades[] = {
        {10.00, {}},
        {10.00, {}},
        {10.30, {AlarmKind::StockRise}},  // 3 %
        {10.30, {AlarmKind::StockRise}},  // still 3 %: raised again, the move has no latch
        {10.30, {}},                      // none: the rise is over
        {10.30, {}},
        {10.60, {AlarmKind::StockRise}},
        {10.60, {AlarmKind::StockRise}},
        {10.30, {AlarmKind::StockFall}},
        {10.30, {AlarmKind::StockFall}},
        {10.30, {}},
        {10.30, {}},
        {10.00, {AlarmKind::StockFall}},
    };
    for (const auto& [price, kinds] : kTrades) {
        // The kinds are taken after each trade, so an alarm raised one trade early or late fails
        // at its own price.
        Quote("000002", "SZ", price, 1, 100, 100);
        EXPECT_EQ(Kinds(), kinds) << price;
    }
}

TEST_F(AlarmsTest, TradesTestedBeforeARestartRaiseNothingAgainUntilTheNextTradingDay)
{
    // The next two trades of 600000 at its upper limit, sealed: the first is older than what the kept family tested
    // before the restart, the second is not. A kept day before today's counts for nothing.
    const int next = std::max(Engine().GetDynRecord(Position("600000", "SH"))->time, TimeToSeconds(93000)) + 60;
    const struct {
        bool stock;  ///< else the system alarms
        AlarmFamily kept;
        std::int32_t keptDate;
        // What the first and the second trade of the case raise.
        std::vector<std::int32_t> first, second;
    } kCases[] = {
        {false, AlarmFamily::System, kToday, {}, {AlarmKind::SealedUp}},
        {false, AlarmFamily::System, kToday - 1, {AlarmKind::SealedUp}, {}},
        {false, AlarmFamily::Stock, kToday, {AlarmKind::SealedUp}, {}},
        {true, AlarmFamily::Stock, kToday, {}, {AlarmKind::StockAbove}},
        {true, AlarmFamily::System, kToday, {AlarmKind::StockAbove}, {}},
    };
    // The order of the cases matters: the stock cases switch the system alarms off for the rest of
    // the test.
    for (int n = 0; const auto& [stock, family, keptDate, first, second] : kCases) {
        if (stock)
            WatchStock("600000", "SH", StockAlarmSettings::Above, 105000);
        // Settings and watermarks are given anew for each case. Case 0 ends with the seal raised,
        // and case 1 expects it raised again at its very first trade.
        m_engine.SetSettings(m_settings);
        AlarmWatermarks kept;
        kept.dates[Market::SH] = keptDate;
        // The mark equals the time of the case's second trade. For n = 1 the trades come at next +
        // 120 and next + 180 and the mark is next + 180: the first is passed over, while the
        // second, equal to the mark, is still tested.
        kept.seconds[static_cast<std::size_t>(family)][Market::SH] = next + 120 * n + 60;
        m_engine.SetWatermarks(kept);
        Quote("600000", "SH", 11, 10, 50000, 0);
        EXPECT_EQ(Kinds(), first) << n;
        Quote("600000", "SH", 11, 10, 50000, 0);
        EXPECT_EQ(Kinds(), second) << n;

        // Kept for the next run: the newest trade tested by the family that tested, today's date, the others as
        // they were.
        const AlarmWatermarks marks = m_engine.Watermarks();
        // Today's date even where the kept one was a day old: testing a trade moves the market's
        // mark on to the current day.
        EXPECT_EQ(marks.dates[Market::SH], kToday) << n;
        const AlarmFamily tested = stock ? AlarmFamily::Stock : AlarmFamily::System;
        EXPECT_EQ(marks.Of(tested, Market::SH), next + 120 * n + 60) << n;
        if (family != tested) {
            // The family that tested nothing gives back the mark it was given, so saving the marks
            // after a run with one family off does not lose the other's place.
            EXPECT_EQ(marks.Of(family, Market::SH), keptDate == kToday ? next + 120 * n + 60 : 0) << n;
        }
        ++n;
    }
}

TEST_F(AlarmsTest, QueuesEachSecurityOnceAndDropsNoneOfManyForTheScan)
{
    std::vector<std::pair<std::string, std::string>> many;
    // Codes 300000 to 304999, listed before any trade because Quote reads each one's record.
    for (int n = 0; n < 5000; ++n)
        many.emplace_back(Format("%06d", 300000 + n), "A");
    List(Market::SZ, many);
    m_settings.sysAlarmOn = false;
    m_settings.conditionAlarmOn = true;
    m_engine.SetSettings(m_settings);
    m_engine.SetConditionAlarms({AlarmConditionRecord{.name = "突破", .enabled = 1}});
    Alarms().Unregister(m_engine);  // the scan must not take them meanwhile

    // Two rounds at 10.1 and 10.2 make 10,000 updates, yet each security may wait in the queue
    // only once.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [code, name] : many)
            Quote(code, "SZ", 10.1 + round * 0.1, 1, 100, 100);
        // Tested by hand, so that nothing but this test's scan takes them.
        std::vector<StockPosition> changed;
        for (const auto& [code, name] : many)
            changed.push_back(Position(code, "SZ"));
        for (const StockPosition position : changed)
            m_engine.OnStockUpdate(position);
    }
    EXPECT_EQ(m_engine.QueuedCount(), 5000u);
    int scanned = 0;
    // Each call takes one security and returns false once the queue is empty, so the count of
    // calls shows that none was dropped or scanned twice.
    while (m_engine.ScanNext())
        ++scanned;
    EXPECT_EQ(scanned, 5000);
}

TEST_F(AlarmsTest, AConditionAlarmStopsAfterItsCountAndStartsAgainOnlyWhenItRearms)
{
    constexpr GUID kFormula{0xC0DE};
    // Captured by reference in the faked store, so changing it decides what the next test of the
    // formula answers.
    bool holds = true;
    Fake(formula::store::kResourceName)
        .insert({formula::store::GetCondition.Serve(
                     [](const GUID&) { return std::optional(formula::store::ConditionInfo{.name = "放量"}); }),
                 formula::store::TestCondition.Serve([&](const GUID&, formula::originalData&, auto) {
                     return formula::store::ConditionResult{.holdsNow = holds};
                 })});
    AlarmConditionRecord alarm = WatchOneSecurity("放量", kFormula);
    alarm.control.stopCount = 2;

    // Held on every trade: with a count of 2 it is raised twice and then no more; with re-arming, once it no longer
    // held, twice again.
    const struct {
        bool rearm;
        std::vector<bool> held;
        // Without re-arming, the first two trades use up the count and the later ones raise
        // nothing. With it, the trade that does not hold starts a new count, so trades five and
        // six raise and the seventh shows that the new count ends too: 4 in all.
        std::size_t raised;
    } cases[] = {{false, {true, true, true, false, true, true}, 2},
                 {true, {true, true, true, false, true, true, true}, 4}};
    for (const auto& [rearm, held, raised] : cases) {
        alarm.control.rearm = rearm;
        // Taking the alarms starts their counts afresh; otherwise the second case would begin with
        // the count that the first used up.
        m_engine.SetConditionAlarms({alarm});
        for (const bool now : held) {
            holds = now;
            Quote("600000", "SH", 10.2, 1, 100, 100);
            // The scan has to finish before `holds` changes. A security waits in the queue only
            // once, so several trades left unscanned would be tested as one, with the last answer.
            while (m_engine.ScanNext()) {
            }
        }
        EXPECT_THAT(Kinds(), SizeIs(raised)) << rearm;
    }
}

TEST_F(AlarmsTest, AFailingConditionFormulaIsReportedOnceWithItsPlaceAndRaisesOnceMended)
{
    constexpr GUID kFormula{0xBAD};
    bool mended = false;
    std::size_t valuesGiven = 0;
    const formula::FormulaError error{
        .errorText = "语法错误!", .errorWord = "CLOSS", .errorLine = 1, .faultLine = 1, .faultColumn = 5};
    Fake(formula::store::kResourceName)
        .insert({formula::store::GetCondition.Serve([&](const GUID&) {
                     formula::store::ConditionInfo info{.name = "突破"};
                     // One parameter in the store's description, so the alarm has to hand exactly
                     // one value to the formula.
                     info.parameters.resize(1);
                     // While broken, the store does not know the formula either; the engine still
                     // has to test it in order to learn of the fault.
                     return mended ? std::optional(info) : std::nullopt;
                 }),
                 formula::store::TestCondition.Serve([&](const GUID&, formula::originalData&, auto values) {
                     valuesGiven = values.size();
                     if (!mended)
                         return formula::store::ConditionResult{.fault = formula::store::FormulaFault{"突破", error}};
                     return formula::store::ConditionResult{.holdsNow = true};
                 })});
    const AlarmConditionRecord alarm = WatchOneSecurity("突破", kFormula);
    m_engine.SetConditionAlarms({alarm});
    const auto trade = [&] {
        Quote("600000", "SH", 10.2, 1, 100, 100);
        while (m_engine.ScanNext()) {
        }
    };

    // Every trade tests it again; the fault is told once, where it lies counted from 1.
    for (int round = 0; round < 3; ++round)
        trade();
    EXPECT_THAT(Kinds(), SizeIs(0));
    ASSERT_THAT(m_debugged, SizeIs(1));
    // The text joins the formula's name, the word at fault and the error.
    EXPECT_EQ(std::tie(m_debugged[0].line, m_debugged[0].column, m_debugged[0].text),
              std::tuple(2, 6, "突破“CLOSS”: 语法错误!"));

    // Another change of the alarms leaves the report standing while the formula still fails.
    m_engine.SetConditionAlarms({alarm});
    // Trades once more, as only a test of the formula could repeat the report; the count stays at
    // 1.
    trade();
    EXPECT_THAT(m_debugged, SizeIs(1));

    // Mended: the report is taken back, the alarm's parameter reaches the formula, and the alarm is raised.
    mended = true;
    trade();
    // A condition alarm is raised under its own id as the kind. The record was made without one,
    // so an id of 0 is answered by the first id of the condition alarms.
    EXPECT_THAT(Kinds(), ElementsAre(alarm.id == 0 ? AlarmKind::FirstConditionAlarmId : alarm.id));
    ASSERT_THAT(m_debugged, SizeIs(2));
    EXPECT_TRUE(m_debugged[1].text.empty());
    EXPECT_EQ(valuesGiven, 1u);

    // Failing again, then the alarm removed: the report goes with it.
    mended = false;
    // Before this the alarm was mended and its report taken back, so the new failure counts as a
    // fresh fault and is told again as the third entry.
    m_engine.SetConditionAlarms({alarm});
    trade();
    ASSERT_THAT(m_debugged, SizeIs(3));
    m_engine.SetConditionAlarms({});
    ASSERT_THAT(m_debugged, SizeIs(4));
    EXPECT_TRUE(m_debugged[3].text.empty());
}

TEST_F(AlarmsTest, ARelayRaisesItsOwnAlarmsOnTheLevelTwoRecordsAndKeepsThemForItsSessions)
{
    // Scans the hub's records by itself and keeps its own list, apart from the alarms of the
    // fixture's engine.
    CVQSystemAlarmThread relay(Engine());
    EXPECT_TRUE(CVQSystemAlarmThread::IsWanted());
    // 2,500 lots below the limit give the large order; the later 10 lots at 11 with nothing on the
    // ask give the sealed limit.
    Quote("000002", "SZ", 10.5, 2500, 100, 100);
    relay.ScanOnce();
    // The same trade again is no new trade.
    relay.ScanOnce();
    Quote("000002", "SZ", 11, 10, 50000, 0);
    relay.ScanOnce();
    // A session's place in the list: Since returns what came after it and moves it on, here from 0
    // to 2, so a session asking again would get only newer alarms.
    std::int64_t seen = 0;
    const auto raised = relay.Alarms().Since(seen);
    ASSERT_THAT(raised, SizeIs(2));
    EXPECT_EQ(raised[0].kind, feed::ServerAlarm::LargeOrder);
    EXPECT_EQ(raised[0].value, 2500);
    EXPECT_EQ(raised[0].code, "000002");
    EXPECT_EQ(raised[0].market, "SZ");
    EXPECT_EQ(raised[1].kind, feed::ServerAlarm::SealedUp);
    EXPECT_EQ(seen, 2);

    // The thread is started only after the scans by hand, so it cannot take the trades that the
    // checks above count.
    relay.Start();
    EXPECT_TRUE(relay.IsRunning());
    relay.Stop();
    EXPECT_FALSE(relay.IsRunning());
}

// An alarm of 600000 in Shanghai. `kind` is either a fixed kind or the id of a stock or condition
// alarm. The stamp reads month, day, hours, minutes and seconds as decimal digits, with no year;
// even the last second of December fits 32 bits.
VQAlarmData Raised(std::int32_t kind, std::int32_t stamp = 3'15'093000)
{
    VQAlarmData alarm;
    alarm.kind = kind;
    alarm.stamp = stamp;
    alarm.market = "SH";
    alarm.code = "600000";
    return alarm;
}

TEST(AlarmDocument, AChangeOfSettingsDropsOnlyTheAlarmsOfRemovedFormulas)
{
    AlarmContent content = DefaultAlarmContent();
    content.stockAlarms.push_back({.id = 100});
    content.conditionAlarms.push_back({.name = "突破", .id = 10000});
    // Of the ids, 100 and 10000 belong to alarms still in the content; 101 and 10001 belong to
    // none and are dropped. The fixed kinds stay, though no record in the content names them.
    std::vector<VQAlarmData> raised{Raised(AlarmKind::SealedUp),
                                    Raised(AlarmKind::StockAbove),
                                    Raised(100),
                                    Raised(101),
                                    Raised(10000),
                                    Raised(10001)};
    PurgeRemovedAlarms(raised, content);
    EXPECT_THAT(Column(raised, &VQAlarmData::kind),
                ElementsAre(AlarmKind::SealedUp, AlarmKind::StockAbove, 100, 10000));
}

TEST_F(ServiceTest, AStoredDocumentGetsItsFormulaNamesBackAndAnIdForEachAlarmWithout)
{
    // The names are not stored: only the formula store knows them, by key.
    static constexpr GUID kFormula{0xF0};
    // The lambda captures nothing: the key is static, so it can be compared without one. Any other
    // key is answered as unknown.
    Fake(formula::store::kResourceName).insert({formula::store::GetCondition.Serve([](const GUID& formula) {
        return formula == kFormula ? std::optional(formula::store::ConditionInfo{.name = "放量突破"}) : std::nullopt;
    })});
    AlarmContent content;
    const auto stock = [](std::int32_t id, GUID formula) {
        StockAlarmRecord alarm{.id = id, .formula = formula, .blocks = {FormulaParamBlock{}}};
        alarm.settings.families = StockAlarmSettings::FormulaOn | StockAlarmSettings::StandardOn;
        return alarm;
    };
    // Two records without an id around one that has 150, the last with a formula that the store
    // does not know.
    content.stockAlarms = {stock(0, kFormula), stock(150, kFormula), stock(0, GUID{0xDEAD})};
    content.conditionAlarms = {AlarmConditionRecord{.name = "突破", .id = 0},
                               AlarmConditionRecord{.name = "放量", .id = 10000}};
    CompleteStoredAlarms(content);

    // New ids are the lowest free ones, not one above the highest: 100 and 101, although 150 is
    // taken.
    EXPECT_THAT(Column(content.stockAlarms, &StockAlarmRecord::id), ElementsAre(100, 150, 101));
    EXPECT_THAT(Column(content.stockAlarms, &StockAlarmRecord::conditionText), ElementsAre("放量突破", "放量突破", ""));
    EXPECT_EQ(FormatStockAlarmConditions(content.stockAlarms[0]), "放量突破");
    // The first record gets 10001 because the one after it already holds 10000, so the ids in use
    // must be gathered before a new one is given out.
    EXPECT_THAT(Column(content.conditionAlarms, &AlarmConditionRecord::id), ElementsAre(10001, 10000));
}

/// The bytes of a stored record, for records that have no comparison of their own.
template <class Record>
std::vector<std::uint8_t> BytesOf(const Record& record)
{
    // Padding counts as well, and a pointer would compare as an address, so this suits only flat
    // records that hold their data in themselves.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return {bytes, bytes + sizeof record};
}

TEST_F(ServiceTest, AnAlarmAddedIsWrittenAsItIsAddedNotAtTheQuit)
{
    AlarmContent set = DefaultAlarmContent();
    StockAlarmRecord stock{.id = 121};
    stock.settings.code = "600036";
    stock.settings.market = "SH";
    set.stockAlarms = {stock};
    CPimPLXAlarm document;
    document.SetSaveDataFileName("盘中报警.als", "盘中报警");
    document.OnInitVQDocument();
    document.SetContent(set);
    // Carries out the writes still waiting, so the file is there to read although nothing has
    // called for a save.
    WriteBehind::Shared().Flush();

    // Read as the next start reads it, while this one has neither saved on command nor quit.
    CPimPLXAlarm after;
    after.SetSaveDataFileName("盘中报警.als", "盘中报警");
    after.OnInitVQDocument();
    // Asserted, since the checks below index into the list and would read past the end of an empty
    // one.
    ASSERT_TRUE(after.OnOpenVQDocument());
    ASSERT_EQ(after.Content().stockAlarms.size(), 1u);
    EXPECT_EQ(after.Content().stockAlarms[0].settings.code.view(), "600036");
}

TEST_F(ServiceTest, EverySettingOfAnAlarmDocumentIsKeptAndReadBack)
{
    // The defaults are the starting point, and many fields are then moved off them: a field that
    // was not stored would read back as its default and show up as a difference.
    AlarmContent set = DefaultAlarmContent();
    AlarmSettings& settings = set.settings;
    settings.sysAlarmMarket = AlarmSettings::kHongKongMarkets;
    settings.sysAlarmOn = false;
    settings.stockAlarmOn = settings.conditionAlarmOn = true;
    settings.sysBell = {30, 900};
    settings.stockBell = {40, 1000};
    settings.conditionBell = {50, 1100};
    // The two groups get different ranges, so swapping them in the file would be noticed.
    settings.groups[AlarmSettings::Mainland].ranges[10] = 1;
    SysAlarmGroup& hongKong = settings.groups[AlarmSettings::HongKong];
    hongKong.ranges[8] = 1;
    hongKong.conditions[2] = {.enabled = 1, .bell = 1, .popup = 1, .value1 = 6};
    hongKong.conditions[2].SetPercent(4.5f);
    hongKong.customRangeOn = true;
    hongKong.customRange.id = GUID{0x77};
    set.history = {{{true, 3}, {false, 5}, {true, 7}}};
    set.showAlarmList = set.showStatusBar = 0;
    set.showRiskPrompt = 1;
    set.riskPrompt = "股市有风险，入市需谨慎";
    set.bar.backColor = 0x123456;
    set.bar.showBorder = 1;
    StockAlarmRecord stock{.id = 120};
    stock.settings.code = "600000";
    stock.settings.market = "SH";
    stock.settings.standard = StockAlarmSettings::Above;
    stock.settings.upPrice = 125000;
    stock.settings.bell = stock.settings.popup = 1;
    set.stockAlarms = {stock};
    AlarmConditionRecord condition{.name = "放量", .id = 10005, .enabled = 1, .bell = 1};
    condition.marketTexts[0] = "SH";
    set.conditionAlarms = {condition};
    {
        // The writing document is gone before the next one opens the file, so what is read can
        // only come from what was saved.
        CPimPLXAlarm document;
        document.SetSaveDataFileName("动态报警.als", "动态报警");
        document.OnInitVQDocument();
        document.SetContent(set);
        ASSERT_TRUE(document.SaveRegistSaveData());
    }
    CPimPLXAlarm document;
    document.SetSaveDataFileName("动态报警.als", "动态报警");
    document.OnInitVQDocument();
    ASSERT_TRUE(document.OnOpenVQDocument());
    const AlarmContent& read = document.Content();

    const AlarmSettings& kept = read.settings;
    EXPECT_EQ(kept.sysAlarmMarket, settings.sysAlarmMarket);
    EXPECT_EQ(std::tuple(kept.sysAlarmOn, kept.stockAlarmOn, kept.conditionAlarmOn),
              std::tuple(settings.sysAlarmOn, settings.stockAlarmOn, settings.conditionAlarmOn));
    for (const auto& [bell, was] : {std::pair{kept.sysBell, settings.sysBell},
                                    {kept.stockBell, settings.stockBell},
                                    {kept.conditionBell, settings.conditionBell}})
        EXPECT_EQ(BytesOf(bell), BytesOf(was));
    for (const AlarmSettings::Group group : {AlarmSettings::Mainland, AlarmSettings::HongKong}) {
        const SysAlarmGroup& keptGroup = kept.groups[group];
        const SysAlarmGroup& wasGroup = settings.groups[group];
        EXPECT_EQ(keptGroup.ranges, wasGroup.ranges) << group;
        EXPECT_EQ(BytesOf(keptGroup.conditions), BytesOf(wasGroup.conditions)) << group;
        EXPECT_EQ(std::tie(keptGroup.customRangeOn, keptGroup.customRange),
                  std::tie(wasGroup.customRangeOn, wasGroup.customRange))
            << group;
    }
    EXPECT_EQ(BytesOf(read.history), BytesOf(set.history));
    EXPECT_EQ(std::tie(read.showAlarmList, read.showStatusBar, read.showRiskPrompt, read.riskPrompt),
              std::tie(set.showAlarmList, set.showStatusBar, set.showRiskPrompt, set.riskPrompt));
    EXPECT_EQ(BytesOf(read.bar), BytesOf(set.bar));
    // Sizes are asserted first, because the following checks take element 0.
    ASSERT_THAT(read.stockAlarms, SizeIs(1));
    EXPECT_EQ(read.stockAlarms[0].id, 120);
    EXPECT_EQ(BytesOf(read.stockAlarms[0].settings), BytesOf(stock.settings));
    ASSERT_THAT(read.conditionAlarms, SizeIs(1));
    const AlarmConditionRecord& keptCondition = read.conditionAlarms[0];
    EXPECT_EQ(std::tie(keptCondition.name, keptCondition.id, keptCondition.enabled, keptCondition.bell,
                       keptCondition.popup, keptCondition.marketTexts),
              std::tie(condition.name, condition.id, condition.enabled, condition.bell, condition.popup,
                       condition.marketTexts));
}

TEST(AlarmHistory, KeepsTheLastDaysOfTheFamiliesThatAreKept)
{
    const std::vector<VQAlarmData> raised{Raised(AlarmKind::NewHigh, 3'13'100000),
                                          Raised(AlarmKind::NewHigh, 3'14'100000), Raised(100, 3'14'110000),
                                          Raised(AlarmKind::NewLow, 3'15'100000), Raised(10000, 3'15'110000)};
    // One entry for each family: system alarms for 2 days, stock alarms off whatever their number
    // of days, condition alarms for 1 day. The 13th falls out as the third day back, and the alarm
    // of id 100 with its family.
    const std::array<HistoryKeeping, 3> keeping{{{true, 2}, {false, 9}, {true, 1}}};
    const auto kept = KeptHistory(raised, keeping);
    EXPECT_THAT(Column(kept, &SavedAlarmData::stamp), ElementsAre(3'14'100000, 3'15'100000, 3'15'110000));

    // Two more records are added, one with an unknown market and one with a code that does not
    // fit. Both are left out on restoring, so 3 of 5 remain.
    std::vector<SavedAlarmData> stored = kept;
    stored.push_back(ToSaved(Raised(AlarmKind::NewHigh)));
    stored.back().market = "XX";
    stored.push_back(ToSaved(Raised(AlarmKind::NewHigh)));
    stored.back().code = "A00001";
    EXPECT_THAT(RestoredHistory(stored), SizeIs(3));
}

TEST(AlarmHistory, KeepsItsLastDaysOverTheTurnOfTheYearThoughTheStampsHaveNone)
{
    // December's stamps are larger than January's: only the order in which the days came tells the last ones.
    const std::vector<VQAlarmData> raised{
        Raised(AlarmKind::NewHigh, 12'30'100000), Raised(AlarmKind::NewHigh, 12'31'100000),
        Raised(AlarmKind::NewHigh, 12'31'143000), Raised(AlarmKind::NewHigh, 1'04'100000)};
    // Days are counted by the alarms present, not by the calendar: for 2 days, 4 January and 31
    // December count as neighbours, and both alarms of the 31st are kept since they share a day.
    const struct {
        int days;
        std::vector<std::int32_t> kept;
    } kCases[] = {
        {1, {1'04'100000}},
        {2, {12'31'100000, 12'31'143000, 1'04'100000}},
        {3, {12'30'100000, 12'31'100000, 12'31'143000, 1'04'100000}},
    };
    for (const auto& [days, kept] : kCases) {
        // The same number for each family, though only system alarms occur in this list.
        const std::array<HistoryKeeping, 3> keeping{{{true, days}, {true, days}, {true, days}}};
        EXPECT_EQ(Column(KeptHistory(raised, keeping), &SavedAlarmData::stamp), kept) << days;
    }
}

}  // namespace
}  // namespace tt::quotes::alarms
