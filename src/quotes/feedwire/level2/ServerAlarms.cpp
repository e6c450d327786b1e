/*
 * Watches the quotes of each market for large trades, fast moves, price limits and new records,
 * and keeps the alarms in a ring for readers. Scan pairs each record with the state at the same
 * index, Test drops quotes without a new trade and runs the kinds in list order through
 * EvaluateSvrSysAlarm, and Add stores what was raised. The states carry latches and prices from
 * scan to scan, so a security must keep its index. Readers fetch newer alarms with Since by a
 * running number. The mutex guards the ring and its total but not the states, so scans of one
 * market must not overlap.
 */
#include "quotes/feedwire/api/ServerAlarms.h"

#include "frameworkapi/quoteengine/Security.h"

#include <cmath>

namespace tt::feed {

namespace {

using Limit = ServerAlarmState::Limit;

/// The windows of the fast moves, which a kind's first parameter picks.
constexpr int kMinuteChoices[] = {2, 5, 10, 15, 20, 30, 60};

// A choice out of range gives 0, which Move turns into no result. The default choice 3 gives 15
// minutes.
int MinutesOf(int choice)
{
    return choice >= 0 && choice < std::ssize(kMinuteChoices) ? kMinuteChoices[choice] : 0;
}

/// What one step of a minute mark's price is worth, by the record's decimals.
std::int64_t PriceUnit(int decimals)
{
    // Brings a mark to the scale of the record's prices: with 2 decimals, a level of 1234 becomes
    // 123400.
    constexpr std::int64_t kUnits[] = {1000, 100, 10, 1};
    return decimals >= 1 && decimals <= 4 ? kUnits[decimals - 1] : 10000;
}

/// Nothing waits behind the best price of a side.
bool IsThin(const BookSide& side)
{
    // The best price itself is not looked at here; the callers test volumes[0] on their own.
    return side.volumes[1] == 0 && side.volumes[2] == 0 && side.volumes[3] == 0;
}

bool IsWatchedClass(std::uint32_t type)
{
    const SecurityClass group = ClassOf(type);
    return group == SecurityClass::Stock || group == SecurityClass::Fund || group == SecurityClass::Warrant;
}

// Serves one call of EvaluateSvrSysAlarm. The methods are const yet change alarm and state, which
// are held by reference.
struct Evaluation {
    const KrvDynamicData_Packet& record;
    VQSystemAlarm_Result& alarm;
    const VQSystemAlarm_Item& kind;
    ServerAlarmState& state;

    bool Raise(ServerAlarm::Code code, std::int32_t value = 0) const
    {
        // This may differ from the kind under test, as when reaching a limit turns out to be a
        // seal.
        alarm.kind = code;
        alarm.value = value;
        return true;
    }

    bool LargeOrder() const
    {
        if (ClassOf(record.type) != SecurityClass::Stock)
            return false;
        // A lot size of 0 counts as 1, which avoids a division by zero. A trade of 250000 in lots
        // of 100 is 2500 lots, over the default of 2000.
        const std::int32_t lots = record.lastVolume / std::max(record.lotSize, 1);
        return lots >= kind.first && Raise(ServerAlarm::LargeOrder, lots);
    }

    bool LargeAmount() const
    {
        if (ClassOf(record.type) != SecurityClass::Stock)
            return false;
        // Counted in units of ten thousand: a trade of 300000 at a price of 10 gives 30 * 10 =
        // 300, over the default of 200. Dividing by a double first keeps the product out of 32-bit
        // arithmetic.
        const double amount = record.lastVolume / 10000.0 * record.last / kPriceScale;
        return amount >= kind.first && Raise(ServerAlarm::LargeAmount, static_cast<std::int32_t>(amount));
    }

    /// The move over the kind's window, in percent; nothing when the window or its price is unknown.
    std::optional<float> Move() const
    {
        const int minutes = MinutesOf(kind.first);
        // Marks from before the quote's own minute would measure another window, so they give no
        // move.
        if (minutes < 1 || minutes > 60 || record.periods.minute < record.time / 60)
            return std::nullopt;
        const std::int64_t before = record.periods.ago[minutes].level * PriceUnit(record.decimals);
        // The earlier price must lie between the record's low and high. As low is positive by
        // then, this also rules out a division by zero below.
        if (record.low <= 0 || before < record.low || before > record.high || record.last <= 0 ||
            record.last < record.low)
            return std::nullopt;
        return static_cast<float>(static_cast<double>(record.last - before) * 100 / static_cast<double>(before));
    }

    /// A move is raised when it first passes the threshold, and again only after it fell back.
    bool FastMove(bool rise) const
    {
        const auto move = Move();
        if (!move)
            return false;
        // The parameter is in hundredths of a percent: 350 is 3.5.
        const float threshold = static_cast<float>(kind.second) / 100;
        // Both directions share lastPercent, which is cut to whole percent. A rise of 3.75 passes
        // 3.5, keeps 3 and raises the value 375; a fall must then go below -3 as well as pass its
        // own threshold.
        const bool holds = rise
                               ? *move > threshold && *move >= static_cast<float>(state.lastPercent) && *move < 10000
                               : *move <= threshold && *move < static_cast<float>(-state.lastPercent) && *move > -10000;
        bool& latch = rise ? state.rising : state.falling;
        // The latch stays set while the move holds and clears once it does not. An unknown move
        // has returned before this and leaves the latch as it was.
        if (!holds || latch) {
            latch = holds && latch;
            return false;
        }
        latch = true;
        state.lastPercent = static_cast<std::int32_t>(*move);
        return Raise(rise ? ServerAlarm::FastRise : ServerAlarm::FastFall,
                     static_cast<std::int32_t>(static_cast<double>(*move) * 100));
    }

    bool UpperLimit() const
    {
        const OrderBook& book = record.book;
        // Sellers at the best ask decide between reached and sealed. With sellers there, a last
        // price below the tick before does not count as reaching the limit.
        const bool sellers = book.ask.volumes[0] != 0;
        if (ClassOf(record.type) == SecurityClass{} || book.bid.volumes[0] <= 0 || !IsThin(book.ask) ||
            record.previousClose <= 0 || (sellers && record.last < record.previousTickPrice) ||
            record.upperLimit == 0 || record.last < record.upperLimit || state.limit == Limit::Upper)
            return false;
        return AtLimit(Limit::Upper, sellers, ServerAlarm::SealedUp, ServerAlarm::ReachedUpperLimit);
    }

    bool LowerLimit() const
    {
        const OrderBook& book = record.book;
        if (ClassOf(record.type) == SecurityClass{} || book.ask.volumes[0] <= 0 || !IsThin(book.bid) ||
            record.previousClose <= 0 || record.lowerLimit == 0 || record.last > record.lowerLimit ||
            state.limit == Limit::Lower)
            return false;
        return AtLimit(Limit::Lower, book.bid.volumes[0] != 0, ServerAlarm::SealedDown, ServerAlarm::ReachedLowerLimit);
    }

    /// Sealed when nobody trades against the limit; merely reached, once per price, when somebody does.
    bool AtLimit(Limit limit, bool opposed, ServerAlarm::Code sealed, ServerAlarm::Code reached) const
    {
        // LimitOpened keeps the price at which a limit opened, so coming back at that price with
        // the other side still there stays quiet and leaves state.limit alone. A seal is raised
        // even then.
        const bool again = opposed && state.keptPrice == record.last;
        state.keptPrice = record.last;
        if (again)
            return false;
        state.limit = limit;
        return Raise(opposed ? reached : sealed);
    }

    // Only the limit that AtLimit noted can open, and volume at the opposite best price is what
    // opens it. Clearing state.limit lets the same limit be reported again.
    bool LimitOpened(Limit limit, const BookSide& opposite, ServerAlarm::Code code) const
    {
        if (state.limit != limit || opposite.volumes[0] == 0)
            return false;
        state.limit = Limit::None;
        state.keptPrice = record.last;
        return Raise(code);
    }

    // Nothing is latched, so a further price change beyond the former extreme raises again.
    // keptPrice is shared with the limits, so this replaces the price that AtLimit compares with.
    bool NewExtreme(std::int32_t former, bool beyond, ServerAlarm::Code code) const
    {
        if (former <= 0 || !beyond || record.last == record.previousTickPrice)
            return false;
        state.keptPrice = former;
        return Raise(code);
    }

    bool RecordVolume() const
    {
        // The history counts in hundreds of record.volume: with 5000 there, volume must pass
        // 500000, and 500100 raises the value 5001.
        const std::int64_t most = record.history.allTimeVolume;
        if (most < 2 || record.volume <= most * 100 || state.recordVolume)
            return false;
        state.recordVolume = true;
        return Raise(ServerAlarm::RecordVolume, static_cast<std::int32_t>(record.volume / 100));
    }
};

}  // namespace

std::vector<VQSystemAlarm_Item> DefaultServerAlarmKinds()
{
    struct Default {
        ServerAlarm::Code code;
        const char* name;
        std::int32_t first = 0, second = 0;
    };
    // Order matters: Test jumps from entry 0 to entry 2, so the large order and the large amount
    // must stay in front. The seals have entries of their own, but are raised through the entries
    // for reaching a limit.
    const Default defaults[] = {
        {ServerAlarm::LargeOrder, "大单", 2000},       {ServerAlarm::LargeAmount, "大额", 200},
        {ServerAlarm::FastRise, "快速上涨", 3, 350},   {ServerAlarm::FastFall, "快速下跌", 3, -350},
        {ServerAlarm::ReachedUpperLimit, "涨停"},      {ServerAlarm::SealedUp, "封涨停"},
        {ServerAlarm::UpperLimitOpened, "打开涨停"},   {ServerAlarm::ReachedLowerLimit, "跌停"},
        {ServerAlarm::SealedDown, "封跌停"},           {ServerAlarm::LowerLimitOpened, "打开跌停"},
        {ServerAlarm::NewHigh, "创历史新高"},          {ServerAlarm::NewLow, "创历史新低"},
        {ServerAlarm::RecordVolume, "创历史天量"},     {ServerAlarm::AbnormalRise, "异常拉高", 100},
        {ServerAlarm::AbnormalFall, "异常打压", -100},
    };
    std::vector<VQSystemAlarm_Item> kinds;
    for (const Default& kind : defaults)
        kinds.push_back({.code = kind.code, .name = kind.name, .first = kind.first, .second = kind.second});
    return kinds;
}

bool EvaluateSvrSysAlarm(const KrvDynamicData_Packet& record, VQSystemAlarm_Result& alarm,
                         const VQSystemAlarm_Item& kind, ServerAlarmState& state)
{
    alarm.kind = kind.code;
    const Evaluation test{record, alarm, kind, state};
    switch (kind.code) {
    case ServerAlarm::LargeOrder: return test.LargeOrder();
    case ServerAlarm::LargeAmount: return test.LargeAmount();
    case ServerAlarm::FastRise: return test.FastMove(true);
    case ServerAlarm::FastFall: return test.FastMove(false);
    // The seals are outcomes of reaching a limit.
    case ServerAlarm::ReachedUpperLimit: return test.UpperLimit();
    case ServerAlarm::UpperLimitOpened:
        return test.LimitOpened(Limit::Upper, record.book.ask, ServerAlarm::UpperLimitOpened);
    case ServerAlarm::ReachedLowerLimit: return test.LowerLimit();
    case ServerAlarm::LowerLimitOpened:
        return test.LimitOpened(Limit::Lower, record.book.bid, ServerAlarm::LowerLimitOpened);
    case ServerAlarm::NewHigh:
        return test.NewExtreme(record.history.allTimeHigh,
                               record.last > record.history.allTimeHigh && record.last >= record.high,
                               ServerAlarm::NewHigh);
    case ServerAlarm::NewLow:
        return test.NewExtreme(record.history.allTimeLow,
                               record.last < record.history.allTimeLow && record.last <= record.low,
                               ServerAlarm::NewLow);
    case ServerAlarm::RecordVolume: return test.RecordVolume();
    default: return false;  // the abnormal moves are listed for the clients but not raised
    }
}

ServerAlarms::ServerAlarms(std::vector<VQSystemAlarm_Item> kinds) : m_kinds(std::move(kinds)) {}

void ServerAlarms::Scan(int market, std::string_view marketText, std::span<const KrvDynamicData_Packet> records)
{
    if (market < 0 || market >= std::ssize(m_states))
        return;
    std::vector<ServerAlarmState>& states = m_states[static_cast<std::size_t>(market)];
    // Growth starts all states of the market afresh, latches included, instead of keeping the old
    // ones; the 128 spare entries put off the next time.
    if (states.size() < records.size())
        states.assign(records.size() + 128, {});
    for (std::size_t index = 0; index < records.size(); ++index)
        Test(records[index], marketText, states[index]);
}

void ServerAlarms::Test(const KrvDynamicData_Packet& record, std::string_view marketText, ServerAlarmState& state)
{
    constexpr std::uint32_t kHShare = 23;
    if (record.volume <= 0 || record.lastVolume <= 0 || TypeOf(record.type) == kHShare || !IsWatchedClass(record.type))
        return;
    // A quote that brought no trade raises nothing.
    if (record.time == state.time || record.volume == state.volume)
        return;
    // An unchanged time or an unchanged volume is enough to skip a quote, so several trades within
    // one time value are tested once.
    state.time = record.time;
    state.volume = record.volume;
    // The first alarm ends the loop, except that entry 0 lets one more follow, so a quote gives at
    // most two. Kinds after the end are not tested, and their latches do not move.
    for (std::size_t entry = 0; entry < m_kinds.size();) {
        VQSystemAlarm_Result alarm;
        if (!EvaluateSvrSysAlarm(record, alarm, m_kinds[entry], state)) {
            ++entry;
            continue;
        }
        alarm.code = record.code.view();
        alarm.market = marketText;
        alarm.time = record.time;
        alarm.price = record.last;
        // An unchanged price sets neither flag.
        if (record.previousClose < record.last)
            alarm.flags |= VQSystemAlarm_Result::kAbovePreviousClose;
        else if (record.previousClose > record.last)
            alarm.flags |= VQSystemAlarm_Result::kBelowPreviousClose;
        if (record.status & TradeStatus::Up)
            alarm.flags |= VQSystemAlarm_Result::kLastTradeUp;
        else if (record.status & TradeStatus::Down)
            alarm.flags |= VQSystemAlarm_Result::kLastTradeDown;
        Add(alarm);
        // A large order says what a large amount would, and leaves room for one alarm of another kind.
        if (entry != 0)
            break;
        entry = 2;
    }
}

void ServerAlarms::Add(const VQSystemAlarm_Result& alarm)
{
    const std::scoped_lock lock(m_mutex);
    // The ring gets its memory with the first alarm. Afterwards the remainder of m_total is the
    // slot, so a full ring overwrites its oldest alarm.
    if (m_ring.empty())
        m_ring.resize(kCapacity);
    m_ring[static_cast<std::size_t>(m_total % kCapacity)] = alarm;
    ++m_total;
}

std::int64_t ServerAlarms::Total() const
{
    const std::scoped_lock lock(m_mutex);
    return m_total;
}

// The reader's number is moved up to the total. A negative one asks for all that the ring still
// holds.
std::vector<VQSystemAlarm_Result> ServerAlarms::Since(std::int64_t& seen) const
{
    const std::scoped_lock lock(m_mutex);
    if (m_total <= seen)
        return {};
    const std::int64_t capacity = kCapacity;
    // Were kCapacity 1000, a reader at 200 with a total of 1500 would get alarms 500 to 1499; 200
    // to 499 are overwritten by then.
    const std::int64_t count = std::min(seen < 0 ? m_total : m_total - seen, capacity);
    std::vector<VQSystemAlarm_Result> alarms;
    alarms.reserve(static_cast<std::size_t>(count));
    for (std::int64_t number = m_total - count; number < m_total; ++number)
        alarms.push_back(m_ring[static_cast<std::size_t>(number % capacity)]);
    seen = m_total;
    return alarms;
}

}  // namespace tt::feed
