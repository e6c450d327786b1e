/*
 * Tests quotes against the system, stock and condition alarms in two stages. The intake,
 * OnStockUpdates, holds the engine's lock and then the state lock, drops updates that bring no new
 * trade, tests the quick alarms at once and queues securities whose formulas need testing.
 * ScanNext takes one queued security at a time, copies its quote and tests the formulas outside
 * both locks. Alarms from both stages leave through Announce. Watermarks by market and alarm
 * family keep trades that were tested before a restart of the tests from being tested again.
 */
#include "quotes/hub/alarms/AlarmEngine.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "formula/api/FormulaEngine.h"
#include "formula/api/FormulaStore.h"
#include "formula/api/KData.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/service/DataService.h"

#include <algorithm>
#include <cstring>

namespace tt::quotes::alarms {
namespace {

using feed::SysAlarmResult;
using feed::SysAlarmType;
using Standard = StockAlarmSettings;

/// The security type that each range byte stands for; the custom class comes after them.
constexpr const auto& kRangeTypes = feed::kSysAlarmScanTypes;
/// Members of a condition alarm's classes are looked up again after this long.
constexpr std::int64_t kRangeLookupMs = 10'000;
constexpr int kMostBars = 6144;

// A move is measured only from a base inside the day's range, bounds included: with a low of 1000
// and a high of 1100, a base of 990 is refused. The check for a positive base also keeps the
// caller from dividing by zero.
bool ChecksPrices(std::int64_t base, std::int32_t low, std::int32_t high, std::int32_t last)
{
    return base > 0 && low > 0 && base >= low && high > 0 && base <= high && last > 0 && last >= low;
}

/// How a formula alarm's test under its control block ends.
enum class Latch { Spent, Missed, Raised };

/// Tests a formula alarm as its control block says: one that has been raised its count of times is not tested
/// again unless it re-arms, and a re-arming one starts counting again once its formula no longer holds.
template <class Test>
Latch TestLatched(const AlarmControlBlock& control, std::int32_t& hits, Test holds)
{
    // With stopAfter set and a stopCount of 2, two tests that hold raise and the third ends as
    // Spent. If the alarm re-arms, a later test that fails sets the count back to 0, and the next
    // that holds raises again. Without stopAfter the alarm is never spent.
    const auto spent = [&] { return control.stopAfter && hits >= control.stopCount; };
    // Asked before the test runs, so a spent alarm that cannot re-arm costs no formula evaluation.
    if (spent() && !control.rearm)
        return Latch::Spent;
    if (!holds()) {
        if (control.rearm)
            hits = 0;
        return Latch::Missed;
    }
    // A spent alarm that re-arms gets this far: its formula was run just to see whether it still
    // holds.
    if (spent())
        return Latch::Spent;
    ++hits;
    return Latch::Raised;
}

}  // namespace

// Bit n stands for range byte n: with bytes 0 and 3 set the mask is 1 + 8 = 9. Bytes from 12 on
// add no bit.
std::uint32_t SecurityTypeMask(const SysAlarmRanges& ranges)
{
    constexpr std::size_t kServedTypes = 12;
    std::uint32_t mask = 0;
    for (std::size_t type = 0; type < kServedTypes; ++type)
        mask |= ranges[type] ? 1u << type : 0;
    return mask;
}

/// The fields of a security that the tests read, in place, while the engine's lock is held.
AlarmDebugInfo DebugInfoOf(const formula::store::FormulaFault& fault)
{
    const formula::FormulaError& error = fault.error;
    return {.line = error.faultLine + 1,
            .column = error.faultColumn + 1,
            .text = Format("%s“%s”: %s", fault.name, error.errorWord, error.errorText)};
}

// The engine sends an empty info once no fault is left, and that gives an empty text here.
std::string DebugText(const AlarmDebugInfo& info)
{
    return info.text.empty() ? std::string() : Format("条件报警调试: %d行%d列 %s", info.line, info.column, info.text);
}

// Reads a level-2 or a level-1 record through the same accessors. One of the two pointers must be
// set before any accessor is called, since without level2 they go straight to level1. The pointers
// own nothing: in TestUpdate they point into the engine's arrays and hold while its lock does, in
// ScanNext they point to local copies.
struct AlarmEngine::Quote {
    StockPosition position = kNoPosition;
    const KrvDynamicData_Packet* level2 = nullptr;
    const VQHQDynamic_Packet* level1 = nullptr;
    // Set together with level1, and needed by periods() when there is no level-2 record.
    const VQHQStatistic_Packet* statistics = nullptr;
    std::int32_t date = 0;
    std::string_view market;

    std::uint32_t type() const { return level2 ? level2->type : level1->type; }
    int seconds() const { return level2 ? level2->time : level1->seconds(); }
    int decimals() const { return level2 ? level2->decimals : level1->decimals; }
    int trades() const { return level2 ? level2->trades : static_cast<int>(level1->trades); }
    std::int64_t volume() const { return level2 ? level2->volume : level1->volume(); }
    std::int32_t lastVolume() const { return level2 ? level2->lastVolume : level1->lastVolume; }
    std::int32_t last() const { return level2 ? level2->last : level1->last; }
    std::int32_t high() const { return level2 ? level2->high : level1->high; }
    std::int32_t low() const { return level2 ? level2->low : level1->low; }
    std::int32_t previousClose() const { return level2 ? level2->previousClose : level1->previousClose; }
    const PeriodStatistics& periods() const { return level2 ? level2->periods : statistics->periods; }

    /// The record of an alarm on this security, but for its kind and value.
    VQAlarmData Alarm() const
    {
        // The caller sets the kind, and replaces the value where the kind has its own. The value
        // preset here is the last trade in whole lots: 250 shares in lots of 100 give 2, and a lot
        // size of 0 counts as 1.
        VQAlarmData alarm;
        // The last four digits of the date stand above the time: 20240315 gives 315 × 1,000,000 =
        // 315,000,000, plus the time. Dropping the year keeps the stamp within 32 bits.
        alarm.stamp = date % 10000 * 1'000'000 + SecondsToTime(seconds());
        alarm.market = market.substr(0, 2);
        alarm.code = (level2 ? level2->code.view() : level1->code.view()).substr(0, 6);
        alarm.name = (level2 ? level2->name.view() : level1->name.view()).substr(0, 16);
        if (level2) {
            const std::uint8_t status = level2->status;
            // Buy is looked at first, so a status with both bits reads 'B'; with neither the side
            // is a space.
            alarm.side = status & TradeStatus::Buy ? 'B' : status & TradeStatus::Sell ? 'S' : ' ';
            alarm.tick = status & TradeStatus::Up ? 'u' : status & TradeStatus::Down ? 'd' : ' ';
        } else {
            const std::uint32_t word = level1->timeWord;
            alarm.side = word & TimeWord::Buy ? 'B' : word & TimeWord::Sell ? 'S' : ' ';
            alarm.tick = word & TimeWord::Up ? 'u' : word & TimeWord::Down ? 'd' : ' ';
        }
        alarm.priceScale = static_cast<std::uint8_t>(decimals());
        alarm.price = last();
        // Without a previous close the change keeps its initial value, as there is nothing to
        // divide by. A last price of 1050 against 1000 gives 5 percent.
        if (previousClose() > 0)
            alarm.changePct = static_cast<float>((last() - previousClose()) * 100.0 / previousClose());
        // The kinds that report no value of their own report the trade's lots.
        alarm.value = static_cast<float>(lastVolume() / std::max(level2 ? level2->lotSize : level1->lotSize, 1));
        return alarm;
    }
};

// The settings are assigned outside the state lock, so no test may be running meanwhile. Clearing
// the states also drops their alarm marks, which StateOf sets again when it rebuilds a market.
void AlarmEngine::SetSettings(const AlarmSettings& settings)
{
    m_settings = settings;
    ResetStockStates();
}

// ForgetFormulas looks through the alarm lists, so the new list must be in place first.
// ResetStockStates takes the state lock itself and is therefore called before it is taken here.
// m_breaksRaised runs parallel to m_stockAlarms, and its zeros arm both price breaks of each
// alarm.
void AlarmEngine::SetStockAlarms(std::vector<StockAlarmRecord> alarms)
{
    m_stockAlarms = std::move(alarms);
    GiveMissingIds(m_stockAlarms);
    ForgetFormulas();
    ResetStockStates();
    const std::scoped_lock lock(m_stateMutex);
    m_breaksRaised.assign(m_stockAlarms.size(), 0);
}

// The hit counts and the range members are keyed by the alarm's place in the list, so they go with
// the old list: otherwise a new alarm at place 2 would take over the count of the one before it.
void AlarmEngine::SetConditionAlarms(std::vector<AlarmConditionRecord> alarms)
{
    m_conditionAlarms = std::move(alarms);
    GiveMissingIds(m_conditionAlarms);
    for (AlarmConditionRecord& alarm : m_conditionAlarms)
        alarm.SelectMarkets();
    ForgetFormulas();
    const std::scoped_lock lock(m_stateMutex);
    m_conditionHits.clear();
    m_rangeMembers.clear();
}

// The queue and the states must be cleared together: a state still marked as queued, with its
// security gone from the queue, would never be queued again. The watermarks stay, so a change of
// settings does not bring back trades held off by them.
void AlarmEngine::ResetStockStates()
{
    const std::scoped_lock lock(m_stateMutex);
    for (auto& states : m_states)
        states.clear();
    m_conditionHits.clear();
    m_queue.clear();
    m_bars.clear();
    m_formulaHits.clear();
}

void AlarmEngine::ForgetFormulas()
{
    // A formula may have changed with the alarms: its parameters are looked up again. Its fault stays shown until a
    // test finds it mended, unless no alarm uses the formula any more.
    m_parameterCounts.clear();
    const auto used = [this](const GUID& formula) {
        return std::ranges::any_of(m_stockAlarms, [&](const auto& alarm) { return alarm.formula == formula; }) ||
               std::ranges::any_of(m_conditionAlarms, [&](const AlarmConditionRecord& alarm) {
                   return std::ranges::any_of(alarm.conditions,
                                              [&](const auto& entry) { return entry.formula == formula; });
               });
    };
    // Remembered before the erasing, so the empty report goes out only when a fault was there to
    // be withdrawn.
    const bool reported = !m_faults.empty();
    std::erase_if(m_faults, [&](const auto& fault) { return !used(fault.first); });
    if (reported && m_faults.empty() && m_debug)
        m_debug({});
}

std::size_t AlarmEngine::QueuedCount() const
{
    return m_queue.size();
}

// Builds a market's states on first use and returns null for an index past the engine's
// securities. The caller holds the state lock and must not keep the pointer across a clear or
// another growth, since the states lie in a vector. The market must be a valid one: TestUpdate
// checks it, and queued positions come from there.
AlarmEngine::SecurityState* AlarmEngine::StateOf(StockPosition position)
{
    const int market = MarketOf(position);
    std::vector<SecurityState>& states = m_states[market];
    const auto index = static_cast<std::size_t>(IndexOf(position));
    if (index >= states.size()) {
        const std::size_t count = static_cast<std::size_t>(Engine().GetStockItems(market)) + kFirstStockIndex;
        if (index >= count)
            return nullptr;
        // The 256 spare places let some securities be added before the next growth: 5000 places
        // become 5256. New states carry no alarm mark, so the marks are set again.
        states.resize(count + 256);
        MarkAlarmedStocks();
    }
    return &states[index];
}

// A security holds the index of one alarm: of two switched-on alarms on the same security, the
// later in the list wins. Alarms in a market whose states are not built yet are passed over here
// and marked when StateOf builds them.
void AlarmEngine::MarkAlarmedStocks()
{
    for (auto& states : m_states) {
        for (SecurityState& state : states)
            state.stockAlarm = -1;
    }
    for (int index = 0; const StockAlarmRecord& alarm : m_stockAlarms) {
        const StockPosition position =
            Engine().SearchStockCode(alarm.settings.code.view(), alarm.settings.market.view());
        auto& states = position >= 0 ? m_states[MarketOf(position)] : m_states[0];
        if (position >= 0 && alarm.settings.IsSwitchedOn() && std::cmp_less(IndexOf(position), states.size()))
            states[IndexOf(position)].stockAlarm = index;
        // Counted for alarms that were not marked too, because the mark is an index into
        // m_stockAlarms.
        ++index;
    }
}

void AlarmEngine::OnStockUpdate(StockPosition position)
{
    OnStockUpdates(std::span(&position, 1));
}

void AlarmEngine::OnStockUpdates(std::span<const StockPosition> positions)
{
    // Done before the locks are taken, so that a lookup of the class does not hold up the engine.
    // CheckSystemAlarms then searches this list for the whole batch.
    if (m_settings.System().customRangeOn)
        LookUpMembers(m_settings.System().customRange, m_customMembers);
    // Held for the whole batch: each test takes well under a microsecond.
    const auto lock = Engine().Lock();
    // The state lock is taken inside the engine's lock; code that needs both must keep this order,
    // or two threads could wait for each other.
    const std::scoped_lock stateLock(m_stateMutex);
    for (const StockPosition position : positions)
        TestUpdate(position);
}

void AlarmEngine::TestUpdate(StockPosition position)
{
    const int market = MarketOf(position);
    if (!IsMarket(market))
        return;
    CVQTradeData& engine = Engine();
    // While a market has no head or is being cleared its records tell nothing about trades, so the
    // update is dropped.
    const VQHQDynamic_Head* head = engine.GetDynDataHead(market);
    if (!head || engine.GetClearDataFlag(market))
        return;
    Quote quote{.position = position, .date = head->date, .market = engine.GetExchangeFileFlag(market)};
    const auto index = static_cast<std::size_t>(IndexOf(position));
    // Level-2 records come first; level-1 ones serve markets or indexes these do not reach, and
    // then need a statistics record at the same index.
    if (const auto level2 = engine.GetDynDataL2Packet(market); index < level2.size()) {
        quote.level2 = &level2[index];
    } else if (const auto level1 = engine.GetDynDataPacket(market); index < level1.size()) {
        const auto statistics = engine.GetStaDataPacket(market);
        if (index >= statistics.size())
            return;
        quote.level1 = &level1[index];
        quote.statistics = &statistics[index];
    } else {
        return;
    }
    if (TypeOf(quote.type()) < 16)
        return;

    // Yesterday's times and volumes would make today's trades look old: after a last trade at
    // 15:00, 54,000 seconds, one at 9:30, 34,200 seconds, would be refused below.
    if (m_dates[market] != head->date) {
        m_dates[market] = head->date;
        m_states[market].clear();
    }
    // On the same date the seconds given to SetWatermarks stay in force, which holds off trades
    // tested earlier in the day.
    if (head->date > m_kept.dates[market]) {
        // A new trading day: none of its trades was tested before.
        m_kept.dates[market] = head->date;
        for (std::size_t family = 0; family < m_tested.size(); ++family)
            m_kept.seconds[family][market] = m_tested[family][market] = 0;
    }
    // Fetched after the clearing above, which would leave an earlier pointer dangling.
    SecurityState* state = StateOf(position);
    // Only a new trade is worth testing: a changed book alone raises nothing.
    if (!state || quote.seconds() < state->lastTime || quote.volume() <= 0 || quote.volume() <= state->lastVolume ||
        quote.last() <= 0 || quote.trades() == state->lastTrades)
        return;
    // Recorded before the tests and whichever alarms are switched on, so the same trade delivered
    // again stops at the check above.
    state->lastTime = quote.seconds();
    state->lastVolume = quote.volume();
    state->lastTrades = quote.trades();
    ++m_evaluated;

    // PassesWatermark also moves the family's mark forward, so it stands last: a family that is
    // switched off must not count the trade as tested.
    if (m_settings.sysAlarmOn && PassesWatermark(quote, AlarmFamily::System))
        CheckSystemAlarms(quote, *state);
    if (m_settings.stockAlarmOn && state->stockAlarm >= 0 && PassesWatermark(quote, AlarmFamily::Stock)) {
        CheckStandard(quote, *state);
        // The standard conditions are compared at once; the formula of the same alarm waits for
        // ScanNext.
        if (m_stockAlarms[state->stockAlarm].settings.families & Standard::FormulaOn)
            Queue(position, *state);
    }
    // Queued without looking at the alarms' ranges: CheckConditions does that in the scan, where a
    // class lookup does not delay the intake.
    if (m_settings.conditionAlarmOn && !m_conditionAlarms.empty())
        Queue(position, *state);
}

// Compares with the mark handed over by SetWatermarks, not with what this run has tested. So with
// a kept mark of 36,000 a trade at 35,999 is refused, while one at 36,000 passes, and passes again
// when ScanNext asks for the same trade. The caller holds the state lock.
bool AlarmEngine::PassesWatermark(const Quote& quote, AlarmFamily family)
{
    const int market = MarketOf(quote.position);
    if (quote.seconds() < m_kept.Of(family, market))
        return false;
    std::int32_t& tested = m_tested[static_cast<std::size_t>(family)][market];
    tested = std::max(tested, quote.seconds());
    return true;
}

void AlarmEngine::SetWatermarks(const AlarmWatermarks& kept)
{
    const std::scoped_lock lock(m_stateMutex);
    m_kept = kept;
    // Zero means that this run has tested nothing yet, so Watermarks returns the kept marks until
    // a test moves them.
    m_tested = {};
}

// Gives the marks to keep for the next SetWatermarks. Where this run has tested trades its own
// mark replaces the kept one, as 37,800 for 36,000; elsewhere the kept one stays.
AlarmWatermarks AlarmEngine::Watermarks()
{
    const std::scoped_lock lock(m_stateMutex);
    AlarmWatermarks marks = m_kept;
    for (std::size_t family = 0; family < m_tested.size(); ++family) {
        for (int market = 0; market < kMarketCount; ++market) {
            if (const std::int32_t tested = m_tested[family][market])
                marks.seconds[family][market] = tested;
        }
    }
    return marks;
}

// A security stands in the queue once, however many trades come in meanwhile: the scan reads its
// newest quote, so those trades are tested as one. The caller holds the state lock.
void AlarmEngine::Queue(StockPosition position, SecurityState& state)
{
    if (!std::exchange(state.queued, true))
        m_queue.push_back(position);
}

// The market, the security type or the custom class must match before any condition is evaluated.
// The kinds are tried in order and the first that reports a result ends the loop, so one trade
// raises at most one system alarm.
void AlarmEngine::CheckSystemAlarms(const Quote& quote, SecurityState& state)
{
    if (!(m_settings.sysAlarmMarket & MarketBit(MarketOf(quote.position))))
        return;
    const SysAlarmGroup& group = m_settings.System();
    const std::uint32_t type = TypeOf(quote.type());
    bool watched = false;
    for (std::size_t slot = 0; slot < kRangeTypes.size() && !watched; ++slot)
        watched = group.ranges[slot] && kRangeTypes[slot] == type;
    // The binary search relies on the sorting in LookUpMembers, which OnStockUpdates runs
    // beforehand when the custom class is on.
    if (!watched && group.customRangeOn)
        watched = std::ranges::binary_search(m_customMembers.members, quote.position);
    if (!watched)
        return;

    // Level-2 quotes have one kind more, whose condition stands just after the others.
    const int kinds = quote.level2 ? kSysAlarmKindCount + 1 : kSysAlarmKindCount;
    for (int kind = 0; kind < kinds; ++kind) {
        const SysAlarmConditionSetting& condition = group.conditions[kind];
        if (condition.enabled != 1)
            continue;
        SysAlarmResult result;
        const auto parameter = condition.Parameter();
        const auto type_ = static_cast<SysAlarmType>(kind);
        if (quote.level2)
            feed::EvaluateSysAlarmLevel2(quote.market, *quote.level2, &result, parameter, type_, state.system);
        else
            feed::EvaluateSysAlarm(*quote.level1, *quote.statistics, &result, parameter, type_, state.system);
        // The openings of a seal report a result without holding.
        if (result.code == SysAlarmResult::None)
            continue;
        VQAlarmData alarm = quote.Alarm();
        alarm.kind = result.code;
        alarm.minutes = result.minutes;
        // These kinds measure something of their own; the others keep the lots that Quote::Alarm
        // has set.
        if (result.code <= SysAlarmResult::FastFall || result.code == SysAlarmResult::Turnover)
            alarm.value = result.value;
        Announce(quote, alarm, condition.bell ? std::optional(m_settings.sysBell) : std::nullopt, condition.popup);
        return;
    }
}

// Needs a state marked with an alarm, as TestUpdate checks: the mark indexes both the alarm and
// its raised breaks.
void AlarmEngine::CheckStandard(const Quote& quote, SecurityState& state)
{
    const StockAlarmRecord& record = m_stockAlarms[state.stockAlarm];
    const StockAlarmSettings& set = record.settings;
    std::uint8_t& raised = m_breaksRaised[state.stockAlarm];
    if (!(set.families & Standard::StandardOn) || quote.volume() == state.standardVolume)
        return;
    state.standardVolume = quote.volume();
    const std::int32_t last = quote.last();
    VQAlarmData alarm = quote.Alarm();

    // The change over the last `minutes`, in percent; nothing when the statistics cannot tell it.
    const auto change = [&](int minutes) -> std::optional<float> {
        const PeriodStatistics& periods = quote.periods();
        // The statistics must have reached the quote's minute: at 10:30:20, 37,820 seconds, the
        // quotient is 630, so periods.minute must be at least 630. The bounds of 1 to 60 also keep
        // the index into periods.ago in range.
        if (minutes < 1 || minutes > 60 || quote.seconds() / 60 - 1 >= periods.minute)
            return std::nullopt;
        // Widened to 64 bits before the multiplication, so a high level times the step cannot
        // overflow 32 bits.
        const std::int64_t base = std::int64_t{periods.ago[minutes].level} * PriceStep(quote.decimals());
        if (!ChecksPrices(base, quote.low(), quote.high(), last))
            return std::nullopt;
        return static_cast<float>((last - base) * 100.0 / static_cast<double>(base));
    };
    const std::optional<float> rise = set.standard & Standard::Rise ? change(set.riseMinutes) : std::nullopt;
    const std::optional<float> fall = set.standard & Standard::Fall ? change(set.fallMinutes) : std::nullopt;
    // A rise from 10000 to 10350 is 3.5 percent and meets a threshold of 3. A move of 100 percent
    // or more is not taken, and one that could not be measured counts as not risen.
    const bool risen = rise && *rise >= set.risePct && *rise < 100;
    const bool fallen = fall && *fall <= -set.fallPct && *fall > -100;

    // The break above fires once for a crossing and is armed again by a trade back under it, whatever else that trade
    // raises: else a crossing that comes with another alarm would never fire again. The break below fires once for
    // the alarms as taken: only taking them again, as a change of settings does, arms it. The N-minute moves have no
    // latch: every trade that finds the move beyond its threshold raises it.
    if (last < set.upPrice)
        raised &= ~Standard::RaisedAbove;

    // The first condition that holds raises the alarm, in the order of the dialog.
    const double amount = quote.lastVolume() / 10000.0 * last / kPriceScale;
    // With upPrice at 12.00 a trade at 12.01 raises the break, one at 12.00 changes nothing, and
    // one at 11.99 arms it again. For the amount further down, 50,000 shares at 12.00 give 5 × 12
    // = 60, compared with the setting as 0.6.
    if ((set.standard & Standard::Above) && last > set.upPrice && !(raised & Standard::RaisedAbove)) {
        raised |= Standard::RaisedAbove;
        alarm.kind = AlarmKind::StockAbove;
        alarm.value = static_cast<float>(PriceValue(set.upPrice));
    } else if ((set.standard & Standard::Below) && last < set.downPrice && !(raised & Standard::RaisedBelow)) {
        // Marked only when this branch raises, so a break that an earlier branch has hidden can
        // still fire with a later trade.
        raised |= Standard::RaisedBelow;
        alarm.kind = AlarmKind::StockBelow;
        alarm.value = static_cast<float>(PriceValue(set.downPrice));
    } else if ((set.standard & Standard::Volume) && quote.lastVolume() / 100 >= set.volume) {
        // Whole hundreds of shares: a trade of 1250 is compared, and reported, as 12.
        alarm.kind = AlarmKind::StockVolume;
        alarm.value = static_cast<float>(quote.lastVolume() / 100);
    } else if ((set.standard & Standard::Amount) && set.amount <= amount / 100) {
        alarm.kind = AlarmKind::StockAmount;
        alarm.value = static_cast<float>(amount);
    } else if (risen) {
        alarm.kind = AlarmKind::StockRise;
        alarm.minutes = static_cast<std::uint8_t>(set.riseMinutes);
        // The percentage is reported times 10,000: 3.5 gives about 35,000.
        alarm.value = (*rise + 0.000005f) * 10000;
    } else if (fallen) {
        alarm.kind = AlarmKind::StockFall;
        alarm.minutes = static_cast<std::uint8_t>(set.fallMinutes);
        alarm.value = (*fall + 0.000005f) * 10000;
    }
    if (alarm.kind != AlarmKind::None)
        Announce(quote, alarm, set.bell ? std::optional(m_settings.stockBell) : std::nullopt, set.popup != 0);
}

// System and standard alarms pass no control block and so never name a class to add the security
// to; a formula alarm does when autoAdd is on and its target has an id.
void AlarmEngine::Announce(const Quote& quote, VQAlarmData alarm, std::optional<Bell> bell, bool popup,
                           const AlarmControlBlock* control)
{
    const bool add = control && control->autoAdd && control->target.id != GUID{};
    // From the intake this call runs under the engine's lock and the state lock, so the handler
    // must not call back into a method that takes the state lock. The target points into the
    // stored alarms and holds until they are replaced.
    m_raise({alarm, quote.position, bell, popup, add ? &control->target : nullptr});
}

// Returns false only when the queue is empty. True means a position was taken out, even if its
// quote was gone and nothing was tested, so the caller can go on until false.
bool AlarmEngine::ScanNext()
{
    StockPosition position = kNoPosition;
    {
        const std::scoped_lock lock(m_stateMutex);
        if (m_queue.empty())
            return false;
        position = m_queue.front();
        m_queue.pop_front();
        // Unmarked before the test, so a trade that arrives while the formulas run queues the
        // security again.
        if (SecurityState* state = StateOf(position))
            state->queued = false;
    }
    // Formula tests take long: they run on copies, without the engine's lock.
    std::optional<KrvDynamicData_Packet> level2;
    std::optional<VQHQDynamic_Packet> level1;
    std::optional<VQHQStatistic_Packet> statistics;
    // Its pointers will lead to the copies above, which live until this method returns.
    Quote quote{.position = position};
    {
        CVQTradeData& engine = Engine();
        const auto lock = engine.Lock();
        const int market = MarketOf(position);
        const VQHQDynamic_Head* head = engine.GetDynDataHead(market);
        // The position is dropped while data is being cleared; its next trade queues it again.
        if (!head || engine.IsClearingData())
            return true;
        quote.date = head->date;
        quote.market = engine.GetExchangeFileFlag(market);
        const auto index = static_cast<std::size_t>(IndexOf(position));
        if (const auto records = engine.GetDynDataL2Packet(market); index < records.size()) {
            quote.level2 = &level2.emplace(records[index]);
        } else if (const auto records1 = engine.GetDynDataPacket(market); index < records1.size()) {
            quote.level1 = &level1.emplace(records1[index]);
            quote.statistics = &statistics.emplace(engine.GetStaDataPacket(market)[index]);
        } else {
            return true;
        }
    }
    // The tests read bars through the engine, so they run without the state lock, which the intake takes inside the
    // engine's. The alarms change only while the scan is stopped.
    std::int32_t stockAlarm = -1;
    bool testStock = false, testConditions = false;
    {
        const std::scoped_lock stateLock(m_stateMutex);
        // Looked up afresh, because the states may have been cleared or moved since the first lock
        // was released.
        const SecurityState* state = StateOf(position);
        if (!state)
            return true;
        stockAlarm = state->stockAlarm;
        // The watermark was passed once in the intake for this family; it is asked again because
        // the quote copied here may be a newer one.
        testStock = m_settings.stockAlarmOn && stockAlarm >= 0 && PassesWatermark(quote, AlarmFamily::Stock);
        testConditions = m_settings.conditionAlarmOn && PassesWatermark(quote, AlarmFamily::Condition);
    }
    if (testStock)
        CheckStockFormula(quote, m_stockAlarms[stockAlarm]);
    if (testConditions)
        CheckConditions(quote);
    return true;
}

void AlarmEngine::CheckStockFormula(const Quote& quote, const StockAlarmRecord& alarm)
{
    const AlarmControlBlock& control = alarm.control;
    // Asked again here, as the security may have been queued for the condition alarms alone.
    if (!(alarm.settings.families & Standard::FormulaOn) || !alarm.HasFormula())
        return;
    const auto holds = [&] { return TestFormula(quote, alarm.formula, alarm.blocks.front()); };
    // The count is kept by security and starts at 0 with the first test. Latch::Missed and
    // Latch::Spent both end here without an alarm.
    if (TestLatched(control, m_formulaHits[quote.position], holds) != Latch::Raised)
        return;
    VQAlarmData raised = quote.Alarm();
    // The alarm's id serves as the kind, which tells its alarms from those of the built-in kinds.
    raised.kind = alarm.id;
    Announce(quote, raised, alarm.settings.bell ? std::optional(m_settings.stockBell) : std::nullopt,
             alarm.settings.popup != 0, &control);
}

// Keeps a class's members for ten seconds: looked up at tick 50,000, they are fetched again from
// 60,000 on. A negative lookedUp means never. The members are sorted because the callers use a
// binary search.
void AlarmEngine::LookUpMembers(const VQTradeData_StockClassType& type, RangeMembers& members)
{
    const std::int64_t now = Clock::Ticks();
    if (members.lookedUp >= 0 && now - members.lookedUp < kRangeLookupMs)
        return;
    VQTradeData_RecordTable table;
    GetClassCodes(type, table);
    members.members = table.members[0];
    std::ranges::sort(members.members);
    members.lookedUp = now;
}

// The ranges are alternatives, so one active range with the security in it is enough. A range
// without a flag counts as inactive, and an alarm with no active range covers nothing.
bool AlarmEngine::InRange(const AlarmConditionRecord& alarm, std::size_t index, StockPosition position)
{
    for (std::size_t range = 0; range < alarm.ranges.size(); ++range) {
        if (range >= alarm.rangeActive.size() || !alarm.rangeActive[range])
            continue;
        // Keyed by alarm and range, not by security, so one lookup serves all securities tested
        // within its ten seconds.
        RangeMembers& members = m_rangeMembers[{index, range}];
        LookUpMembers(alarm.ranges[range], members);
        if (std::ranges::binary_search(members.members, position))
            return true;
    }
    return false;
}

void AlarmEngine::CheckConditions(const Quote& quote)
{
    const int market = MarketOf(quote.position);
    for (std::size_t index = 0; index < m_conditionAlarms.size(); ++index) {
        const AlarmConditionRecord& alarm = m_conditionAlarms[index];
        // InRange stands last because it may look up a class; the plain checks before it spare
        // that.
        if (!alarm.enabled || market >= AlarmConditionRecord::kMarketSlots || !alarm.marketSelected[market] ||
            alarm.conditions.empty() || !InRange(alarm, index, quote.position))
            continue;
        // The count belongs to the alarm on this security, so the alarm's conditions share it.
        std::int32_t& hits = m_conditionHits[{quote.position, index}];
        const AlarmControlBlock& control = alarm.control;
        for (const ConditionFormulaEntry& condition : alarm.conditions) {
            if (!condition.enabled)
                continue;
            const auto holds = [&] { return TestFormula(quote, condition.formula, condition.block); };
            const Latch latch = TestLatched(control, hits, holds);
            if (latch == Latch::Missed)
                continue;
            // The conditions of one alarm are alternatives: the first that holds raises it.
            if (latch == Latch::Raised) {
                VQAlarmData raised = quote.Alarm();
                raised.kind = alarm.id;
                Announce(quote, raised, alarm.bell ? std::optional(m_settings.conditionBell) : std::nullopt,
                         alarm.popup != 0, &control);
            }
            // Reached by a spent alarm as well, which then raises nothing and leaves its other
            // conditions untested.
            break;
        }
    }
}

formula::originalData& AlarmEngine::BarsFor(const Quote& quote, const FormulaParamBlock& block)
{
    // A period outside the range from Minute2 to NMonths falls back to days. A count below 1
    // becomes 120 for NMinutes and 3 for the other periods.
    int period = block.period >= Period::Minute2 && block.period <= Period::NMonths ? block.period : Period::Day;
    int count = block.periodCount;
    if (count < 1)
        count = period == Period::NMinutes ? 120 : 3;
    auto [found, fresh] = m_bars.try_emplace({quote.position, period, count, block.adjust});
    CachedBars& cached = found->second;
    // Asked once for each key of position, period, count and adjustment, until m_bars is cleared.
    if (fresh)
        RequestHistory(quote, period, count);
    // Read again only after a trade: the newest bar, and the server's history once it has come, must be seen.
    if (cached.volume != quote.volume()) {
        formula::originalData& data = cached.block;
        const VQAlarmData alarm = quote.Alarm();
        data.code = quote.level2 ? quote.level2->code.view() : quote.level1->code.view();
        data.market = quote.market;
        data.securityName = alarm.name.view();
        data.securityType = static_cast<std::uint8_t>(TypeOf(quote.type()));
        data.priceDecimals = static_cast<std::uint8_t>(quote.decimals());
        data.period = period;
        data.periodCount = count;
        data.readOption1 = block.adjust;
        data.readParameter = block.optE;
        // The request is built from data, so the fields above must be filled in first.
        data.bars = formula::read_KData(formula::BarRequest(data, kMostBars)).bars;
        cached.volume = quote.volume();
    }
    return cached.block;
}

void AlarmEngine::RequestHistory(const Quote& quote, int period, int count)
{
    // Of a security that no chart shows, the engine holds only the trades since the start: the server's history
    // comes in a moment, and is read with the next trade.
    const std::string_view code = quote.level2 ? quote.level2->code.view() : quote.level1->code.view();
    // Without a quote there is nothing to ask with, and the formulas are tested on the bars the
    // engine already has.
    const std::optional<stock_hq> stock = GetQuoteByCode(code, quote.market);
    if (!stock)
        return;
    const Mb1900KDataPacket packet{.quote = &*stock, .period = {period, count}};
    RequestKDataUpdate(0, kNoRequest, packet, KDataRequestMode::First);
    // Today's trades before the start as well, as an intraday chart asks for them, with their continuation.
    const TodayRequest& today = GetDataLevel(stock->market) == 0 ? RequestTodayTicks : RequestDynData;
    today(0, kNoRequest, CodeOfQuote(*stock), false);
}

bool AlarmEngine::TestFormula(const Quote& quote, const GUID& formula, const FormulaParamBlock& block)
{
    formula::originalData& data = BarsFor(quote, block);
    // Without bars the formula counts as not holding, which sets back the count of an alarm that
    // re-arms. No fault is recorded or withdrawn.
    if (data.bars.empty())
        return false;
    auto known = m_parameterCounts.find(formula);
    if (known == m_parameterCounts.end()) {
        // Not kept while the formula fails: once mended, it gets the alarm's parameters.
        const auto condition = formula::store::GetCondition(formula);
        // Limited to the 16 value cells below; a formula with more parameters gets its first 16
        // from the alarm.
        const int count = condition ? static_cast<int>(std::min<std::size_t>(condition->parameters.size(), 16)) : 0;
        if (condition)
            known = m_parameterCounts.emplace(formula, count).first;
    }
    const int parameters = known == m_parameterCounts.end() ? 0 : known->second;
    // Only the formula's own parameters: the others keep their defaults.
    std::array<formula::ValueCell, 16> values{};
    // The bytes are copied unread, and the span passed on ends after them: with 2 parameters the
    // formula sees 2 values.
    for (int slot = 0; slot < parameters; ++slot)
        std::memcpy(values[slot].bytes.data(), block.parameters[slot].data(), values[slot].bytes.size());
    const formula::store::ConditionResult result =
        formula::store::TestCondition(formula, data, std::span(values).first(parameters));
    TrackFault(formula, result.fault);
    return result.holdsNow;
}

void AlarmEngine::TrackFault(const GUID& formula, const std::optional<formula::store::FormulaFault>& fault)
{
    // Without a listener nothing is recorded, so a fault met before one is set is still reported
    // at its next test.
    if (!m_debug)
        return;
    if (!fault) {
        // The empty report waits for the last faulty formula to be mended; until then the text
        // shown stays.
        if (m_faults.erase(formula) && m_faults.empty())
            m_debug({});
        return;
    }
    const AlarmDebugInfo info = DebugInfoOf(*fault);
    // Every security tests the same formula: one report for each fault, not one for each trade.
    std::string& reported = m_faults[formula];
    const std::string key = Format("%d %d %s", info.line, info.column, info.text);
    // Stores the new key and compares it with the one before. A first fault differs from the empty
    // entry and is reported, a repeat from another security is not, and a changed place or text is
    // reported anew.
    if (std::exchange(reported, key) != key)
        m_debug(info);
}

}  // namespace tt::quotes::alarms
