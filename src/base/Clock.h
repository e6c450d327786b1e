#pragma once

#include "base/Calendar.h"

#include <chrono>
#include <optional>

namespace tt {

/// The one source of the date, the time and tick counts. It follows the computer's local time until the practice
/// market or a test sets it. Safe on any thread.
class TT_API Clock {
public:
    static DateTime Now();
    /// The same moment in universal time, by the computer's offset from it.
    static DateTime UniversalNow();
    /// yyyymmdd
    static int Today() { return Now().date; }
    /// hhmmss
    static int TimeOfDay() { return Now().time; }
    /// Milliseconds that only ever grow, for intervals and time-outs. They ignore Set() and its speed.
    static std::int64_t Ticks();

    /// From now on the date and time run from `now`, `speed` times as fast as real time.
    static void Set(DateTime now, double speed = 1);
    /// Stops the date, the time and the ticks at `now`; only Advance() moves them.
    static void Freeze(DateTime now);
    static void Advance(std::chrono::milliseconds step);
    /// Back to the computer's time.
    static void Reset();

    /// Where the date and time run from, as Set() left them; a frozen clock is not kept, and follows the computer.
    struct Setting {
        std::optional<std::int64_t> origin;
        std::int64_t originTicks = 0;
        std::int64_t tickOffset = 0;
        double speed = 1;
    };
    static Setting Current();
    /// The date and time run on as if `setting` had never been changed since; the ticks keep growing.
    static void Restore(const Setting& setting);
};

}  // namespace tt
