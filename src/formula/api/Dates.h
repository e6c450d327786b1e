#pragma once

#include "base/Export.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Calendar arithmetic on dates written yyyymmdd.

namespace tt::formula {

/// The unit by which `get_DateOfDate` moves.
enum class DateUnit { Day, Week, Month, Quarter, Year };
/// Where in the unit `get_DateOfDate` ends. Weeks run from Sunday to Saturday.
enum class DateAlign { None, Start, End };

/// The date moved by `n` units, or -1 when it is no date of 1900 to 2099.
TT_API int get_DateOfDate(int date, int n, DateUnit unit = DateUnit::Day, DateAlign align = DateAlign::None);
/// Gives the first and last day of the date's month, and returns the month.
TT_API int get_DateOfMonth(int date, int& first, int& last);
/// Calendar months from `a` to `b`; the days are ignored.
TT_API int get_DateMonths(int a, int b);
/// Days from `a` to `b`.
TT_API int get_DateDays(int a, int b);
/// Days between two dates, leaving out every 29 February.
TT_API int get_InterestDays(int a, int b);
/// The day of the year / 7 + 1.
TT_API int get_WeekOfYear(int date);
/// 0 for Sunday to 6 for Saturday.
TT_API int get_DayOfWeek(int date);
/// The next day that is neither a weekend day nor a fixed holiday, or -1 for an invalid date.
TT_API int get_NextExchangeDay(int date);
/// Today.
TT_API int get_CurrentDate();
/// The time now, hhmmss.
TT_API int get_CurrentTime();
/// A number that is equal for all dates of one bar of a day-based period, and grows with time.
TT_API int PeriodBucket(int date, int period);

/// An instrument's trading sessions, in minutes since midnight; -1 when unused.
struct vqexchangetime {
    int sessionCount = 0;
    std::array<int, 4> sessionStart{-1, -1, -1, -1};
    std::array<int, 4> sessionEnd{-1, -1, -1, -1};
};

/// The sessions of a code in market 0 ("SZ"), 1 ("SH"), 2 ("PT") or 3 ("HZ").
TT_API vqexchangetime get_ExchangeTimeTable(int market, std::string_view code);

/// The statistics periods that quote windows offer: values of `VQ_PriceLs_Define::selection`.
namespace period_selection {
inline constexpr int Today = 0;
inline constexpr int ThisFriday = 1;  ///< to 5, Monday; 6 to 10 last week's; 11 to 15 the week before
inline constexpr int ThisWeek = 51, ThisMonth = 61, ThisQuarter = 71, ThisYear = 81;  ///< + 1, + 2: those before
inline constexpr int CustomRange = 100;                                               ///< + 0 to 9
inline constexpr int RecentDays = 200;                                                ///< + 0 to 7
inline constexpr int Decade = 10000;
inline constexpr int Year = 100000000;     ///< + yyyy0000
inline constexpr int Quarter = 200000000;  ///< + yyyy00qq
inline constexpr int Month = 300000000;    ///< + yyyy00mm or yyyymm00
}  // namespace period_selection

/// What a selection came to.
enum class SelectionResult : std::int8_t {
    Invalid = -1,
    Day = 0,
    Period = 1,  ///< a calendar period, or a day of the week before last
    Range = 2,   ///< a custom range or the recent days
};

/// A choice of statistics period, and the dates it resolves to.
struct VQ_PriceLs_Define {
    struct Range {
        std::int32_t rangeStart = 0;
        std::int32_t rangeEnd = 0;
    };

    std::int32_t selection = 0;
    std::array<std::uint8_t, 10> rangeIsSpan{};  ///< 0: the range is its start day alone
    std::uint8_t reserved1[6] = {};
    std::array<Range, 10> ranges{};
    std::uint8_t reserved2[48] = {};
    std::array<std::int32_t, 8> recentDays{};
    std::uint8_t reserved3[3] = {};
    SelectionResult resultKind = SelectionResult::Day;
    std::uint8_t reserved4[32] = {};
    std::int32_t firstDate = 0;
    std::int32_t lastDate = 0;
    std::int32_t prevFirstDate = 0;  ///< of the period before
    std::int32_t prevLastDate = 0;
    std::int32_t periodCode = 0;  ///< 6 day, 7 week, 8 month, 10 quarter, 11 year, 16 decade
    std::int32_t periodFlag = 0;
};
static_assert(sizeof(VQ_PriceLs_Define) == 240);

/// Resolves `selection` (-1: the record's own) into the record's dates and a text for the user.
TT_API SelectionResult get_VQPriceLSDefineString(VQ_PriceLs_Define& define, std::string& text, int selection = -1);

}  // namespace tt::formula
