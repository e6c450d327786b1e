#pragma once

// The arithmetic of replaying a day: where a step lands, and which weekday comes before or after a date.

#include <array>
#include <span>
#include <string_view>

namespace tt::charts {

/// What one step of the playback moves by.
enum class PlayMode : int { Tick, Second, Minute, Day, QuoteList };

/// The units that the play-mode list offers for a kind of chart: 0 intraday, 1 K-line.
std::span<const std::string_view> PlayModeNames(int chartKind);

/// Where a playback stands.
struct PlayPosition {
    int date = -1;     ///< yyyymmdd
    int time = 57600;  ///< seconds of the day
    int tick = 20000;  ///< the index of the last tick played
};

/// The target of moving `units` in a mode: a tick index, a second of the day or a date.
int StepTarget(PlayMode mode, const PlayPosition& at, int units);

/// The seconds between automatic moves that a speed item names ("3秒1次" is 3); at least 1.
int SpeedOfText(std::string_view text);

/// The speed list's items.
inline constexpr std::array<std::string_view, 10> kSpeedItems{"1秒1次",  "2秒1次",  "3秒1次",  "6秒1次",  "8秒1次",
                                                              "10秒1次", "15秒1次", "20秒1次", "30秒1次", "60秒1次"};

}  // namespace tt::charts
