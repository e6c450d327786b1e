/*
 * Keeps one process-wide clock behind a mutex. Ticks come from the steady clock plus whatever
 * Advance() added, or from a fixed reading while frozen. The date and time are either the
 * computer's own or, once an origin is set, that origin plus the ticks since then times the speed.
 * Set(), Freeze() and Restore() move the origin, while the tick offset is never taken back.
 */
#include "base/Clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace tt {
namespace {

constexpr std::int64_t MillisecondsPerDay = SecondsPerDay * 1000LL;

template <class SystemClock>
std::int64_t MillisecondsOf()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SystemClock::now().time_since_epoch()).count();
}

/// How far the computer's local time is ahead of universal time at `universal` (milliseconds since 1970).
std::int64_t LocalOffset(std::int64_t universal)
{
    const std::time_t seconds = universal / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_gmtoff * 1000LL;
}

std::int64_t LocalMilliseconds()
{
    const std::int64_t universal = MillisecondsOf<std::chrono::system_clock>();
    return universal + LocalOffset(universal);
}

// Expects a count from 1970 on: a negative one would leave a negative time of day.
DateTime DateTimeOf(std::int64_t milliseconds)
{
    const auto ofDay = static_cast<int>(milliseconds % MillisecondsPerDay);
    return {DaysToDate(static_cast<int>(milliseconds / MillisecondsPerDay)), SecondsToTime(ofDay / 1000), ofDay % 1000};
}

// Takes no lock itself; the Clock methods hold the mutex around each use.
struct State {
    /// The local time, in milliseconds since 1970, that it was at `originTicks`. None: follow the computer.
    std::optional<std::int64_t> origin;
    std::int64_t originTicks = 0;
    double speed = 1;
    std::int64_t tickOffset = 0;
    std::optional<std::int64_t> frozenAt;

    std::int64_t Ticks() const
    {
        return tickOffset + (frozenAt ? *frozenAt : MillisecondsOf<std::chrono::steady_clock>());
    }

    std::int64_t Milliseconds() const
    {
        // Advance() is scaled too: at speed 60, a step of 1000 ms moves the time by a minute.
        // Without an origin it moves the ticks alone.
        return origin ? *origin + static_cast<std::int64_t>(static_cast<double>(Ticks() - originTicks) * speed)
                      : LocalMilliseconds();
    }

    void RunFrom(DateTime now, double newSpeed)
    {
        // Ticks() depends on `frozenAt`, so callers set or clear that before they call this.
        // Otherwise the origin would be tied to a tick count of the wrong mode.
        origin = DateToDays(now.date) * MillisecondsPerDay + TimeToSeconds(now.time) * 1000LL + now.millisecond;
        originTicks = Ticks();
        speed = newSpeed;
    }
};

std::mutex mutex;
State state;

}  // namespace

DateTime Clock::Now()
{
    const std::lock_guard lock(mutex);
    return DateTimeOf(state.Milliseconds());
}

DateTime Clock::UniversalNow()
{
    const std::lock_guard lock(mutex);
    // The offset is the one in force now on the computer, even when the clock is set to a date in
    // another season.
    return DateTimeOf(state.Milliseconds() - LocalOffset(MillisecondsOf<std::chrono::system_clock>()));
}

std::int64_t Clock::Ticks()
{
    const std::lock_guard lock(mutex);
    return state.Ticks();
}

void Clock::Set(DateTime now, double speed)
{
    const std::lock_guard lock(mutex);
    state.frozenAt.reset();
    state.RunFrom(now, speed);
}

void Clock::Freeze(DateTime now)
{
    const std::lock_guard lock(mutex);
    state.frozenAt = MillisecondsOf<std::chrono::steady_clock>();
    state.RunFrom(now, 1);
}

void Clock::Advance(std::chrono::milliseconds step)
{
    const std::lock_guard lock(mutex);
    state.tickOffset += step.count();
}

void Clock::Reset()
{
    const std::lock_guard lock(mutex);
    state.frozenAt.reset();
    // `tickOffset` stays, since dropping it would make the ticks jump back.
    state.origin.reset();
}

Clock::Setting Clock::Current()
{
    const std::lock_guard lock(mutex);
    if (state.frozenAt)
        return {.tickOffset = state.tickOffset};
    return {
        .origin = state.origin, .originTicks = state.originTicks, .tickOffset = state.tickOffset, .speed = state.speed};
}

void Clock::Restore(const Setting& setting)
{
    const std::lock_guard lock(mutex);
    state.frozenAt.reset();
    state.origin = setting.origin;
    // Ticks that Advance() added since then are no time that the restored clock saw go by.
    state.originTicks = setting.originTicks + (state.tickOffset - setting.tickOffset);
    // If Advance() added 5000 ms after the setting was taken, the tick origin has moved up by 5000
    // as well, and the two cancel out.
    state.speed = setting.speed;
}

}  // namespace tt
