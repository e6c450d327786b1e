/*
 * Measures what it costs to push a stream of trades through the alarm hub and drain it in batches,
 * against a loop that evaluates the conditions directly after each trade. Both sides advance the
 * same engine records through Step, so prices, volumes and times carry on from one side to the
 * other. The resources must be started and the records created before the alarm engine is
 * registered, and it is unregistered before the resources are released.
 */
#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "harness/Bench.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "quotes/hub/alarms/AlarmEngine.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"

#include <cstdio>

namespace tt::quotes::alarms {
namespace {

constexpr int kSecurities = 5000;
// Equal to kSecurities, so that one second of updates touches each security exactly once.
constexpr int kUpdatesPerSecond = 5000;
constexpr int kSeconds = 2;
/// The intake drains this often, in updates: every 100 ms of the feed.
constexpr int kUpdatesPerDrain = kUpdatesPerSecond / 10;

/// What a new alarm document watches for: every standard condition, with the thresholds that it starts from.
AlarmSettings AllConditions()
{
    return DefaultAlarmContent().settings;
}

/// The record of a raised alarm, as the plainest code would write it.
VQAlarmData PlainAlarm(const VQHQDynamic_Packet& record, const feed::SysAlarmResult& result)
{
    VQAlarmData alarm;
    const int time = record.seconds();
    // The time of day is written as decimal hhmmss below the fixed 315: 34205 seconds is 9:30:05,
    // which gives 315093005.
    alarm.stamp = 315 * 1'000'000 + time / 3600 * 10000 + time / 60 % 60 * 100 + time % 60;
    alarm.market = "SH";
    alarm.code = record.code.view().substr(0, 6);
    alarm.name = record.name.view().substr(0, 16);
    // Buy is tested first and wins if both flags are set; with neither, the side is a blank.
    alarm.side = record.timeWord & TimeWord::Buy ? 'B' : record.timeWord & TimeWord::Sell ? 'S' : ' ';
    alarm.tick = record.timeWord & TimeWord::Up ? 'u' : record.timeWord & TimeWord::Down ? 'd' : ' ';
    alarm.priceScale = 2;
    alarm.price = record.last;
    alarm.changePct = static_cast<float>((record.last - record.previousClose) * 100.0 / record.previousClose);
    // Codes up to FastFall report the evaluator's own value. The others report the last trade in
    // lots, so 300 shares in lots of 100 give 3.
    alarm.value = result.code <= feed::SysAlarmResult::FastFall
                      ? result.value
                      : static_cast<float>(record.lastVolume / record.lotSize);
    alarm.kind = result.code;
    alarm.minutes = result.minutes;
    return alarm;
}

/// The next state of one security: a trade a second later, its price and book moved.
void Step(VQHQDynamic_Packet& record, VQHQStatistic_Packet& statistics, int update)
{
    // Update 1 gives 7919 % 21 - 10 = -8, a step of -800 in scaled price, and update 2 gives -6.
    const int move = (update * 7919) % 21 - 10;
    record.last = std::clamp(record.last + move * 100, record.lowerLimit, record.upperLimit);
    // High and low follow the clamped price, so they stay within the day's limits as well.
    record.high = std::max(record.high, record.last);
    record.low = std::min(record.low, record.last);
    record.lastVolume = 100 * (1 + update % 90);
    // The new total needs this trade's volume, so lastVolume is set first.
    record.setTotals(record.volume() + record.lastVolume, 0);
    record.trades += 1;
    // The old seconds are cleared before the new ones are merged, since 34201 | 34202 would give
    // 34203; the flag bits outside the mask are kept.
    record.timeWord = (record.timeWord & ~TimeWord::Seconds) | static_cast<std::uint32_t>(record.seconds() + 1);
    // The best ask is empty on every 13th update and the best bid on every 17th, both at once on
    // update 221.
    record.book.ask.volumes[0] = update % 13 == 0 ? 0 : 500;
    record.book.bid.volumes[0] = update % 17 == 0 ? 0 : 500;
    // Taken from the time just advanced, so this has to come after timeWord.
    statistics.periods.minute = record.seconds() / 60;
}

const bench::Benchmark intake("alarm-intake", [] {
    RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<CROZUVUver>()});
    StartResources();
    Alarms().Stop();
    CVQTradeData& engine = Engine();
    engine.SetDataLevel(Market::SH, 0);
    std::vector<VQStockCode_Receive> codes(kSecurities);
    for (int row = 0; row < kSecurities; ++row) {
        codes[row].code = Format("%06d", 600000 + row);
        codes[row].name = "A";
        codes[row].type = SecurityType::AShare;
        codes[row].previousClose = ScaledPrice(10);
    }
    engine._CreateVQDynDataFromVQCode(Market::SH, 20240315, codes);
    const auto records = engine.GetDynDataPacket(Market::SH);
    const auto statistics = engine.GetStaDataPacket(Market::SH);
    for (int row = 0; row < kSecurities; ++row) {
        const StockPosition position = MakePosition(Market::SH, row + kFirstStockIndex);
        const auto record = engine.ChangeLevel1Record(position);
        record->lotSize = 100;
        // The previous close must not be zero, as PlainAlarm divides by it; the price starts
        // midway between the limits.
        record->last = record->high = record->low = record->previousClose = ScaledPrice(10);
        record->upperLimit = ScaledPrice(11);
        record->lowerLimit = ScaledPrice(9);
        record->timeWord = 34200;
        const auto statistic = engine.ChangeStaRecord(position);
        // A stock's past as it usually is: far from today's prices and volume.
        statistic->history.allTimeHigh = ScaledPrice(25);
        statistic->history.allTimeLow = ScaledPrice(4);
        statistic->history.allTimeVolume = 2'000'000;
        for (PeriodMark& mark : statistic->periods.ago)
            mark.level = 1000;  // 10 yuan in steps of a cent
    }

    // The updates of 2 seconds: each second every security trades once, in a shuffled order.
    std::vector<int> rows;
    // 2957 shares no factor with 5000, so each second visits every row once: 0, 2957, 914, 3871
    // and so on, with the next second shifted by 11.
    for (int second = 0; second < kSeconds; ++second) {
        for (int n = 0; n < kUpdatesPerSecond; ++n)
            rows.push_back((n * 2957 + second * 11) % kSecurities);
    }

    std::uint64_t raised = 0;
    // The callback refers to the counter above, and the hub is given this object itself, so both
    // must outlive the registration.
    AlarmEngine ours([&](const RaisedAlarm&) { ++raised; });
    ours.SetSettings(AllConditions());
    Alarms().Register(ours);
    std::uint64_t pushed = 0;
    // One counter serves both sides and is not reset between passes.
    int update = 0;
    // The feed writes a security's record and statistics in place, as a decoder does.
    const auto step = [&](int index) {
        const auto record = engine.ChangeLevel1Record(MakePosition(Market::SH, index));
        const auto statistic = engine.ChangeStaRecord(MakePosition(Market::SH, index));
        Step(*record, *statistic, ++update);
    };
    const auto theirs = AllConditions();
    // One state per security, shared by its conditions and kept from one update to the next.
    std::vector<feed::SysAlarmState> states(kSecurities);
    std::uint64_t plainRaised = 0;
    // The sum of the alarm kinds is printed at the end, so the records built by PlainAlarm are
    // really used.
    std::int32_t plainKinds = 0;

    const bench::Measurement measured = bench::Compare(
        [&] {
            for (std::size_t n = 0; n < rows.size(); ++n) {
                const int index = rows[n] + kFirstStockIndex;
                step(index);
                Alarms().Push(MakePosition(Market::SH, index));
                ++pushed;
                // A pass has 10000 updates and drains after each 500, so its last drain falls on
                // the last update and leaves no partial batch for the next pass.
                if ((n + 1) % kUpdatesPerDrain == 0)
                    Alarms().RunPending();
            }
        },
        [&] {
            for (const int row : rows) {
                const int index = row + kFirstStockIndex;
                step(index);
                // Kinds are tried in numeric order and the first one raised ends the search, so
                // this loop counts at most one alarm per update.
                for (int kind = 0; kind < kSysAlarmKindCount; ++kind) {
                    feed::SysAlarmResult result;
                    // Records and statistics are indexed from the start of the market's table, but
                    // states by the plain row, without kFirstStockIndex.
                    feed::EvaluateSysAlarm(records[index], statistics[index], &result,
                                           theirs.System().conditions[kind].Parameter(),
                                           static_cast<feed::SysAlarmType>(kind), states[row]);
                    if (result.code != feed::SysAlarmResult::None) {
                        plainKinds += PlainAlarm(records[index], result).kind;
                        ++plainRaised;
                        break;
                    }
                }
            }
        });
    std::fprintf(stderr, "alarm-intake: %llu updates evaluated of %llu pushed, %llu alarms (the plain loop %llu, %d)\n",
                 static_cast<unsigned long long>(ours.EvaluatedCount()), static_cast<unsigned long long>(pushed),
                 static_cast<unsigned long long>(raised), static_cast<unsigned long long>(plainRaised), plainKinds);
    // The engine is a local object, so it is taken off the hub before it goes out of scope.
    Alarms().Unregister(ours);
    ReleaseResources();
    return measured;
});

}  // namespace
}  // namespace tt::quotes::alarms
