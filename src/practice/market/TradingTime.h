#pragma once

#include "base/Export.h"

#include <cstdint>
#include <vector>

namespace tt::practice {

/// The first day of the practice market's history, yyyymmdd.
constexpr int FirstTradingDate = 20160104;

/// Seconds after midnight.
constexpr int At(int hour, int minute, int second = 0)
{
    return hour * 3600 + minute * 60 + second;
}

/// Whose holidays close an exchange.
enum class Calendar : std::uint8_t {
    Mainland,  ///< Shenzhen, Shanghai and the futures exchanges
    HongKong,
    Either,  ///< the days on which at least one of them opens: the practice market's days
};

/// Whether the exchanges of a calendar open on a yyyymmdd date: weekdays, less their public holidays.
TT_API bool IsTradingDate(int date, Calendar calendar);
/// Whether the Hong Kong exchange trades only in the morning of a trading date; never elsewhere.
TT_API bool IsHalfTradingDate(int date, Calendar calendar);
/// The last trading date that is not after the date, and not before the first of the history.
TT_API int LatestTradingDate(int date, Calendar calendar);
/// The first trading date after the date.
TT_API int NextTradingDate(int date, Calendar calendar);
/// Every trading date of the history up to and including the last, oldest first.
TT_API std::vector<int> TradingDatesUpTo(int lastDate, Calendar calendar);
/// The date of, for instance, the third Friday of a month, put off to a trading date.
TT_API int ExpiryDate(int anyDateOfMonth, int ordinal, int dayOfWeek, Calendar calendar);

/// The two sessions of an exchange, the first of which may rest for a while. Quotes change on slots three seconds
/// apart: slot 0 is the opening auction, and every later slot ends three seconds of trading.
struct TradingHours {
    static constexpr int SlotSeconds = 3;

    int open, lunch, resume, close;  ///< seconds after midnight
    /// A rest inside the morning session, as Shanghai's futures exchange takes from 10:15 to 10:30; none while equal.
    int pause = 0, pauseEnd = 0;

    /// The slot of the closing price.
    constexpr int LastSlot() const { return MorningSlots() + (close - resume) / SlotSeconds; }

    /// When a slot ends.
    constexpr int TimeOf(int slot) const
    {
        if (slot > MorningSlots())
            return resume + (slot - MorningSlots()) * SlotSeconds;
        const int time = open + slot * SlotSeconds;
        return time > pause ? time + PauseLength() : time;
    }

    /// The last slot that has ended at a time; -1 before the open. Nothing ends in a rest.
    constexpr int SlotAt(int time) const
    {
        if (time < open)
            return -1;
        if (time > resume)
            return MorningSlots() + ((time < close ? time : close) - resume) / SlotSeconds;
        const int morning = time < lunch ? time : lunch;
        const int traded = morning >= pauseEnd ? morning - PauseLength() : morning > pause ? pause : morning;
        return (traded - open) / SlotSeconds;
    }

    /// Whether the exchange rests at a time between its sessions or in its morning pause: it takes orders but matches
    /// none.
    constexpr bool Pauses(int time) const
    {
        return (time >= pause && time < pauseEnd) || (time >= lunch && time < resume);
    }

    /// Whether an order sent at a time waits unmatched: before the open and in a rest the exchange takes orders and
    /// matches none until it trades.
    constexpr bool QueuesOrders(int time) const { return time < open || Pauses(time); }

    /// Whether its day's trading is over at a time: the exchange takes no more orders until the next day.
    constexpr bool HasClosed(int time) const { return time >= close; }

    /// The number of slots between the open and lunch.
    constexpr int MorningSlots() const { return (lunch - open - PauseLength()) / SlotSeconds; }

private:
    constexpr int PauseLength() const { return pauseEnd - pause; }
};

constexpr TradingHours StockHours{At(9, 30), At(11, 30), At(13, 0), At(15, 0)};
constexpr TradingHours FuturesHours{At(9, 15), At(11, 30), At(13, 0), At(15, 15)};
/// The commodity exchanges of Shanghai, Zhengzhou and Dalian, with their quarter-hour pause in the morning.
constexpr TradingHours CommodityHours{.open = At(9, 0),
                                      .lunch = At(11, 30),
                                      .resume = At(13, 30),
                                      .close = At(15, 0),
                                      .pause = At(10, 15),
                                      .pauseEnd = At(10, 30)};
constexpr TradingHours HongKongHours{At(9, 30), At(12, 0), At(13, 0), At(16, 0)};
/// The Hong Kong futures exchange's day session opens before the stocks and closes after them.
constexpr TradingHours HongKongFuturesHours{At(9, 15), At(12, 0), At(13, 0), At(16, 15)};

/// The same hours on a day that ends at lunch.
constexpr TradingHours MorningOnly(const TradingHours& hours)
{
    return {hours.open, hours.lunch, hours.lunch, hours.lunch, hours.pause, hours.pauseEnd};
}

}  // namespace tt::practice
