#pragma once

namespace tt::practice {

/// The years whose festivals the calendar knows; outside them only the holidays with fixed dates close the market.
constexpr int FirstHolidayYear = 2016, LastHolidayYear = 2035;

/// Whether the mainland exchanges close on a weekday, yyyymmdd, for a holiday.
bool IsHoliday(int date);

}  // namespace tt::practice
