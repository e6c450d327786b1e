/*
 * Computes where a replay step lands for each play mode, and the units and speeds on offer.
 */
#include "charts/analysis/view/playback/PlaybackSteps.h"

#include "base/Calendar.h"

#include <charconv>

namespace tt::charts {
namespace {

constexpr std::array<std::string_view, 4> kModeNames{"笔", "秒", "分", "天"};

}  // namespace

std::span<const std::string_view> PlayModeNames(int chartKind)
{
    return std::span(kModeNames).first(chartKind == 0 ? 2 : 4);
}

int StepTarget(PlayMode mode, const PlayPosition& at, int units)
{
    switch (mode) {
    case PlayMode::Tick: return at.tick + units;
    case PlayMode::Second: return at.time + units;
    case PlayMode::Minute: return at.time + units * 60;
    case PlayMode::Day: return units == 0 ? at.date : AddWeekdays(at.date, units);
    // Quote-list units pass through unchanged; PlayTo then moves the date by that many weekdays.
    case PlayMode::QuoteList: break;
    }
    return units;
}

int SpeedOfText(std::string_view text)
{
    int seconds = 0;
    // Parsing stops at the first non-digit, so "15秒1次" gives 15; no number leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), seconds);
    return seconds < 1 ? 1 : seconds;
}

}  // namespace tt::charts
