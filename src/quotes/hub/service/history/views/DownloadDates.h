#pragma once

// The calendar and the server paths of the history download list.

#include <string>
#include <string_view>

namespace tt::quotes {

/// The day after a date; 20030101 for a date that is impossible or outside 1900 to 2099.
int NextCalendarDay(int date);
/// The first day after a date that is not a Saturday or Sunday.
int NextDownloadWeekday(int date);
/// How many weekdays follow `from` up to `to`, at most 20,000; 0 when `from` is later.
int CountWeekdays(int to, int from);

/// The kinds of rows of the download list.
namespace DownloadKind {
enum : int { Days = 90, Minute30 = 91, Minutes = 92, Ticks = 93, Spacer = 100 };
}

/// The server's file of a market, kind and day: a price list of the day for day rows, else the day's data.
std::string RemoteDownloadPath(int kind, std::string_view flag, int market, int level, int date);
/// The priority that a file request carries: lower while the market trades, so that quotes go first.
int DownloadSendValue(int timeOfDay);
/// Whether the idle list starts by itself at this time (hhmmss), after the last start at `lastStart` (hhmmss).
bool IsAutomaticStartDue(int timeOfDay, int lastStart);

}  // namespace tt::quotes
