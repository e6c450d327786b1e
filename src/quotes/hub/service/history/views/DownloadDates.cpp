/*
 * Steps through yyyymmdd dates, builds the server's file names from them and decides when
 * downloads may start and with which send value. The functions keep no state; the weekday
 * functions rest on NextCalendarDay, whose fixed answer for bad dates keeps them going with a
 * valid day.
 */
#include "quotes/hub/service/history/views/DownloadDates.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/History.h"
#include "frameworkapi/quoteengine/Security.h"

namespace tt::quotes {
namespace {

constexpr int kImpossibleDayFollows = 20030101;
constexpr int kMostWeekdays = 20000;
// Both are hhmmss numbers. After a start at 160000 the next is due from 161501, as 161500 - 160000
// = 1500 is not yet more than the pause.
constexpr int kAfterTheClose = 154500, kLeastPause = 1500;
constexpr int kTradingFrom = 91500, kTradingTo = 155959;

}  // namespace

int NextCalendarDay(int date)
{
    const int year = YearOf(date), month = MonthOf(date), day = DayOf(date);
    if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return kImpossibleDayFollows;
    return AddDays(date, 1);
}

int NextDownloadWeekday(int date)
{
    // Moves at least one day: Friday 20240105 passes Saturday and Sunday and gives Monday
    // 20240108.
    do
        date = NextCalendarDay(date);
    while (IsWeekend(date));
    return date;
}

int CountWeekdays(int to, int from)
{
    // The start day itself counts: 20240105 to 20240108 gives 2. The cap also ends the loop for a
    // `to` beyond 2099, where NextCalendarDay would jump back to 2003 again and again.
    int count = 0;
    for (int date = from; date <= to && count < kMostWeekdays; ++count)
        date = NextDownloadWeekday(date);
    return count;
}

std::string RemoteDownloadPath(int kind, std::string_view flag, int market, int level, int date)
{
    if (kind == DownloadKind::Days)
        return DayViewServerPath(flag, market, level, date, date);
    const std::string area = level > 1 ? Format("Data%d", level) : "Data";
    // 20240105 splits into the folder year 2024 and the file number 240105, so the century appears
    // only in the folder.
    const int year = date / 10000, day = date % 1000000;
    std::string path = Format("..\\%s\\TeleData\\%s\\%s%d\\%s%06d.%s", area, flag, flag, year, flag, day,
                              kind == DownloadKind::Minute30  ? "tlm"
                              : kind == DownloadKind::Minutes ? "tl1"
                                                              : "tlf");
    // Unlike a day's view file, these keep the case in which the server's folders are named.
    return market == Market::HK ? "HK:" + path : path;
}

int DownloadSendValue(int timeOfDay)
{
    // Both bounds belong to the trading time.
    return timeOfDay >= kTradingFrom && timeOfDay <= kTradingTo ? 10 : 1;
}

bool IsAutomaticStartDue(int timeOfDay, int lastStart)
{
    // The difference of the hhmmss numbers, unsigned: a start on an earlier day counts as long ago.
    return timeOfDay > kAfterTheClose &&
           static_cast<std::uint32_t>(timeOfDay) - static_cast<std::uint32_t>(lastStart) > kLeastPause;
}

}  // namespace tt::quotes
