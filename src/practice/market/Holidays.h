#pragma once

namespace tt::practice {

/// The years whose festivals the calendars know; outside them only the holidays with fixed dates close the markets.
constexpr int FirstHolidayYear = 2016, LastHolidayYear = 2035;

/// Whether the mainland exchanges close on a weekday, yyyymmdd, for a holiday.
bool IsMainlandHoliday(int date);
/// Whether the Hong Kong exchange closes on a weekday for a holiday.
bool IsHongKongHoliday(int date);
/// Whether the Hong Kong exchange trades only in the morning of a weekday: on the eves of Christmas, of the New Year
/// and of the lunar New Year.
bool IsHongKongHalfDay(int date);

}  // namespace tt::practice
