#pragma once

#include "base/Paths.h"
#include "base/Result.h"

#include <optional>

namespace tt::practice {

/// A trading date and a time of it.
struct MarketTime {
    int date = 0;     ///< yyyymmdd
    int seconds = 0;  ///< after midnight

    auto operator<=>(const MarketTime&) const = default;
};

/// The practice market's time. It only ever lies in a trading day and never goes back: it leaps over the lunch break
/// that every open exchange takes, rests for a minute after the last close, and then starts the next trading day.
class TT_API MarketClock {
public:
    /// What a step of the clock did.
    enum class Step { Ran, Leapt, NewDay };

    /// Starts at `start` if given; else where the last run stopped, as `file` remembers; but in the middle of the
    /// morning of the latest trading date when that is later.
    MarketClock(Path file, int realDate, std::optional<MarketTime> start = {});

    MarketTime Now() const { return {m_date, static_cast<int>(m_seconds)}; }
    /// Moves on by so many market seconds.
    Step Advance(double seconds);
    /// Remembers the time for the next run. Call it before any client learns of that time.
    Status Save();

private:
    Path m_file;
    int m_date;
    double m_seconds;
    MarketTime m_saved;
};

}  // namespace tt::practice
