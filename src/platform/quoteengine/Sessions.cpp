#include "frameworkapi/quoteengine/Sessions.h"

namespace tt {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr exchange_time kMainlandSessions{2, Market::SH, {570, 780}, {690, 900}};
/// In a market that trades through midnight, so much time before the open belongs to the coming day.
constexpr int kPreOpenSeconds = 30 * 60;

constexpr int Wrap(int value, int period)
{
    // Every quote asks for its minute: most values are in range already, and a division costs more than the test.
    if (value >= 0 && value < period)
        return value;
    return (value % period + period) % period;
}

/// Markets that were given no hours keep the mainland's.
const exchange_time& Usable(const exchange_time& sessions)
{
    return sessions.count >= 1 && sessions.count <= 4 ? sessions : kMainlandSessions;
}

/// 1 to 1440 minutes.
int LengthOf(const exchange_time& sessions, int session)
{
    return Wrap(sessions.ends[session] - sessions.starts[session] - 1, kMinutesPerDay) + 1;
}

}  // namespace

int TradingMinutes(const exchange_time& given)
{
    const exchange_time& sessions = Usable(given);
    int minutes = 0;
    for (int i = 0; i < sessions.count; ++i)
        minutes += LengthOf(sessions, i);
    return minutes;
}

int MinuteSlot(const exchange_time& given, int seconds)
{
    const exchange_time& sessions = Usable(given);
    const int open = sessions.starts[0];
    const bool overnight = sessions.ends[sessions.count - 1] <= open;
    int sinceOpen = std::clamp(seconds, 0, 2 * kMinutesPerDay * 60) - open * 60;
    if (overnight && sinceOpen < 0) {
        const int pause = (open - sessions.ends[sessions.count - 1]) * 60;
        if (sinceOpen < -std::min(kPreOpenSeconds, pause / 2))
            sinceOpen += kMinutesPerDay * 60;
    }

    int slot = 0;
    for (int i = 0; i < sessions.count; ++i) {
        const int sinceStart = sinceOpen - Wrap(sessions.starts[i] - open, kMinutesPerDay) * 60;
        slot += std::clamp((sinceStart + 59) / 60, 0, LengthOf(sessions, i));
    }
    return slot;
}

int SlotMinute(const exchange_time& given, int slot)
{
    const exchange_time& sessions = Usable(given);
    for (int i = 0; i < sessions.count; ++i) {
        if (slot <= LengthOf(sessions, i)) {
            const int minute = sessions.starts[i] + slot;
            return minute > kMinutesPerDay ? minute - kMinutesPerDay : minute;
        }
        slot -= LengthOf(sessions, i);
    }
    return sessions.ends[sessions.count - 1];
}

}  // namespace tt
