/*
 * Tests one quote against one alarm setting and tells whether the alarm holds, with a code and a
 * value for the caller. Both entry points turn their records into the same AlarmQuote and hand it
 * to Evaluate, which picks one test of Evaluation by the alarm's type. What has to outlast a tick,
 * such as a limit seal, a running fast move or a price to compare with, lives in the caller's
 * SysAlarmState, so the same state must come back with the security's next quote.
 */
#include "quotes/feedwire/api/SystemAlarms.h"

namespace tt::feed {

namespace {

using Seal = SysAlarmState::Seal;

// Gives 0 for an index outside the built-in choices, and FastMove turns 0 down. The caller's own
// table is read one place further on: index 2 means 10 minutes without a table and minutes[3] with
// one.
int MinutesOf(int periodIndex, const MinuteOptions* periods)
{
    constexpr int BuiltIn[] = {2, 5, 10, 15, 20, 30, 60};
    if (periodIndex < 0 || periodIndex >= std::ssize(BuiltIn))
        return 0;
    return periods ? periods->minutes[periodIndex + 1] : BuiltIn[periodIndex];
}

/// Nothing waits behind the best price.
bool IsThin(const BookSide& side)
{
    // The volume at the best price itself is not looked at here, because the seal tests weigh it
    // separately.
    return side.volumes[1] == 0 && side.volumes[2] == 0 && side.volumes[3] == 0;
}

/// The fields that the alarms read, from a Level-2 record or from a Level-1 record with its statistics.
struct AlarmQuote {
    // These three refer into the caller's packets, so an AlarmQuote must not outlive the records
    // it was made from.
    const OrderBook& book;
    const PeriodStatistics& periods;
    const HistoryStatistics& history;
    std::uint32_t type = 0;
    int time = 0;  ///< seconds of the day
    int decimals = 0;
    int trades = 0;
    std::int32_t previousClose = 0, high = 0, low = 0, last = 0, previousTickPrice = 0;
    std::int32_t upperLimit = 0, lowerLimit = 0, lastVolume = 0;
    std::int64_t volume = 0;
    std::int64_t circulatingShares = 0;
    bool level1 = false;  ///< its limit tests also want a trade and a security type above 10

    // Values meet fields by position alone, so a field added in the middle needs its value at the
    // same place in both Of functions. The last field, level1, keeps its false here.
    static AlarmQuote Of(const KrvDynamicData_Packet& record)
    {
        return {record.book,
                record.periods,
                record.history,
                record.type,
                record.time,
                record.decimals,
                record.trades,
                record.previousClose,
                record.high,
                record.low,
                record.last,
                record.previousTickPrice,
                record.upperLimit,
                record.lowerLimit,
                record.lastVolume,
                record.volume,
                record.circulatingShares};
    }
    // The 0 stands in the place of the circulating shares, and Evaluate keeps the turnover test
    // away from Level-1 quotes.
    static AlarmQuote Of(const VQHQDynamic_Packet& record, const VQHQStatistic_Packet& statistics)
    {
        return {record.book,
                statistics.periods,
                statistics.history,
                record.type,
                record.seconds(),
                record.decimals,
                static_cast<int>(record.trades),
                record.previousClose,
                record.high,
                record.low,
                record.last,
                record.previousTickPrice,
                record.upperLimit,
                record.lowerLimit,
                record.lastVolume,
                record.volume(),
                0,
                true};
    }

    /// A limit counts only for what can be traded at one.
    bool CanReachLimit() const { return level1 ? TypeOf(type) > 10 && trades > 0 : !IsIndex(type); }
};

struct Evaluation {
    const AlarmQuote& record;
    const SysAlarmParameter& parameter;
    SysAlarmState& state;
    // Null when the caller wants only the yes or no. Then no hit is counted and no new seal is
    // noted, but FastMove, SealOpened and NewExtreme still change the state.
    SysAlarmResult* result;

    // Gives true in every case, so that a test can end with its conditions and this call in one
    // expression.
    bool Hit(SysAlarmResult::Code code, double value = 0, int minutes = 0) const
    {
        if (result)
            *result = {static_cast<std::uint8_t>(minutes), static_cast<float>(value), code};
        return true;
    }

    bool LargeVolume(int lot) const
    {
        // Whole lots only: 1250 shares in lots of 100 are 12 lots, which meets a threshold of 12
        // but not 13. Evaluate passes a lot of at least 1, so the division cannot be by zero.
        const int lots = record.lastVolume / lot;
        if (lots < parameter.threshold)
            return false;
        state.hits += result != nullptr;
        return Hit(SysAlarmResult::LargeVolume, lots);
    }

    bool LargeAmount() const
    {
        // The threshold counts in ten thousands: 50000 shares at a price value of 12 give 5 * 12 =
        // 60.
        const double amount = record.lastVolume / 10000.0 * PriceValue(record.last);
        return amount >= parameter.threshold && Hit(SysAlarmResult::LargeAmount, amount);
    }

    bool FastMove(bool rise, int minutes) const
    {
        // The minutes index the table of earlier levels, hence the bounds. The statistics must
        // also have reached the quote's own minute: at 34260 seconds, minute 571, a table that
        // stands at 570 is too old.
        if (minutes < 1 || minutes >= std::ssize(record.periods.ago) || record.time / 60 - 1 >= record.periods.minute)
            return false;
        // Widened before the multiplication, so that level times step cannot overflow 32 bits.
        const std::int64_t before = std::int64_t{record.periods.ago[minutes].level} * PriceStep(record.decimals);
        // The earlier price must lie within the day's range. With a low above zero this also keeps
        // the divisor below positive.
        if (record.low <= 0 || before < record.low || before > record.high || record.last < record.low)
            return false;
        const auto percent =
            static_cast<float>(static_cast<double>(record.last - before) * 100 / static_cast<double>(before));
        const float move = rise ? percent : -percent;
        const bool holds = move >= parameter.Percent() && move < 100;
        // The alarm goes off only when the move begins: from 1000 to 1030 is 3 percent, and later
        // ticks that still hold stay silent until one falls short. Quotes turned down above leave
        // this memory as it was.
        const bool heldBefore = std::exchange(rise ? state.rising : state.falling, holds);
        return holds && !heldBefore &&
               Hit(rise ? SysAlarmResult::FastRise : SysAlarmResult::FastFall, (percent + 0.000005) * 10000, minutes);
    }

    bool SealedUp() const
    {
        // Sellers at the best price do not rule the seal out, but then the last price must not
        // have fallen since the previous tick.
        const bool sellers = record.book.ask.volumes[0] != 0;
        if (!record.CanReachLimit() || record.book.bid.volumes[0] <= 0 || !IsThin(record.book.ask) ||
            record.previousClose <= 0 || (sellers && record.last < record.previousTickPrice) ||
            record.upperLimit == 0 || record.last < record.upperLimit)
            return false;
        // The answer stays true for as long as the limit holds, whereas the result gets a code
        // only when the seal is new.
        if (result && state.seal != Seal::Upper) {
            state.noSellers = !sellers;
            NoteSeal(Seal::Upper, sellers, SysAlarmResult::SealedUp, SysAlarmResult::ReachedUpperLimit);
        }
        return true;
    }

    bool SealedDown() const
    {
        if (!record.CanReachLimit() || record.book.ask.volumes[0] <= 0 || !IsThin(record.book.bid) ||
            record.previousClose <= 0 || record.lowerLimit == 0 || record.last > record.lowerLimit)
            return false;
        // Mirrors SealedUp with the sides exchanged, but asks nothing of the previous tick and
        // leaves noSellers alone.
        if (result && state.seal != Seal::Lower)
            NoteSeal(Seal::Lower, record.book.bid.volumes[0] != 0, SysAlarmResult::SealedDown,
                     SysAlarmResult::ReachedLowerLimit);
        return true;
    }

    void NoteSeal(Seal seal, bool opposed, SysAlarmResult::Code sealed, SysAlarmResult::Code reached) const
    {
        // With volume on the opposite side, a limit is noted only at a price other than the kept
        // one. After a seal has opened at 1100, a tick at 1100 that still has sellers is not news;
        // once they are gone, it is sealed again.
        if (!opposed || state.keptPrice != record.last) {
            state.seal = seal;
            Hit(opposed ? reached : sealed);
        }
        state.keptPrice = record.last;
    }

    bool SealOpened(Seal seal, const BookSide& opposite, SysAlarmResult::Code code) const
    {
        // Opens only a seal that was noted before, and then forgets it, so one opening is told
        // once. The kept price is what NoteSeal compares with afterwards.
        if (state.seal == seal && opposite.volumes[0] != 0) {
            state.seal = Seal::None;
            state.keptPrice = record.last;
            Hit(code);
        }
        return false;
    }

    bool NewExtreme(std::int32_t former, bool beyond, SysAlarmResult::Code code) const
    {
        // A former record of zero or less means no history. An unchanged price is skipped, so
        // repeated trades at the new extreme do not raise the alarm again.
        if (former <= 0 || !beyond || record.last == record.previousTickPrice)
            return false;
        // Here keptPrice holds the record that was beaten, while the seal tests keep the last
        // price in it.
        state.keptPrice = former;
        return Hit(code);
    }

    bool Turnover() const
    {
        // Shares above zero guard the division below, and a setting of 0.05 or less switches the
        // test off.
        if (ClassOf(record.type) != SecurityClass::Stock || record.circulatingShares <= 0 ||
            parameter.Percent() <= 0.05f)
            return false;
        // For example, 500000 traded against a share figure of 100000 gives 500000 * 0.1 / 100000
        // = 0.5, which must lie above the setting, not just meet it.
        const auto turnover =
            static_cast<float>(record.lastVolume * 0.1 / static_cast<double>(record.circulatingShares));
        return turnover > parameter.Percent() && Hit(SysAlarmResult::Turnover, turnover);
    }
};

/// The one evaluation behind both forms.
bool Evaluate(const AlarmQuote& record, int lot, SysAlarmResult* result, const SysAlarmParameter& parameter,
              SysAlarmType type, SysAlarmState& state, const MinuteOptions* periods)
{
    // Leaves before the result is cleared, so an inactive alarm or a quote without volume changes
    // neither the result nor the state.
    if (parameter.active != 1 || record.volume <= 0 || record.lastVolume <= 0)
        return false;
    if (result)
        *result = {};
    const Evaluation test{record, parameter, state, result};
    const HistoryStatistics& past = record.history;
    switch (type) {
        using enum SysAlarmType;
    case LargeVolume: return test.LargeVolume(std::max(lot, 1));
    case LargeAmount: return test.LargeAmount();
    case FastRise:
    case FastFall: return test.FastMove(type == FastRise, MinutesOf(parameter.periodIndex, periods));
    case SealedUp: return test.SealedUp();
    case UpperSealOpened: return test.SealOpened(Seal::Upper, record.book.ask, SysAlarmResult::UpperSealOpened);
    case SealedDown: return test.SealedDown();
    case LowerSealOpened: return test.SealOpened(Seal::Lower, record.book.bid, SysAlarmResult::LowerSealOpened);
    case NewHigh:
        // The price must also be the day's high: with a record of 1000 and a day's high of 1020, a
        // last price of 1010 is no new high.
        return test.NewExtreme(past.allTimeHigh, record.last > past.allTimeHigh && record.last >= record.high,
                               SysAlarmResult::NewHigh);
    case NewLow:
        return test.NewExtreme(past.allTimeLow, record.last < past.allTimeLow && record.last <= record.low,
                               SysAlarmResult::NewLow);
    case RecordVolume:
        // The history counts in hundreds: a record of 5000 is beaten by a volume above 500000. A
        // record of 0 or 1 counts as none.
        return past.allTimeVolume > 1 && record.volume > past.allTimeVolume * 100LL &&
               test.Hit(SysAlarmResult::RecordVolume);
    case Turnover: return !record.level1 && test.Turnover();
    }
    return false;
}

}  // namespace

bool EvaluateSysAlarmLevel2(std::string_view market, const KrvDynamicData_Packet& record, SysAlarmResult* result,
                            const SysAlarmParameter& parameter, SysAlarmType type, SysAlarmState& state,
                            const MinuteOptions* periods)
{
    return Evaluate(AlarmQuote::Of(record), ShownLot(market, record.lotSize), result, parameter, type, state, periods);
}

bool EvaluateSysAlarm(const VQHQDynamic_Packet& record, const VQHQStatistic_Packet& statistics, SysAlarmResult* result,
                      const SysAlarmParameter& parameter, SysAlarmType type, SysAlarmState& state,
                      const MinuteOptions* periods)
{
    return Evaluate(AlarmQuote::Of(record, statistics), record.lotSize, result, parameter, type, state, periods);
}

}  // namespace tt::feed
