// The time functions that take arguments; the others are series of the bars (BarSeries.h).

#include "base/Calendar.h"
#include "formula/language/engine/SystemData.h"
#include "formula/language/functions/Call.h"

namespace tt::formula {
namespace {

// The days from 1970 to the year 9999.
constexpr int kLatestDay = 2'932'896;

// Applies `convert` to the only argument, bar by bar. Arguments of another shape leave the result
// as it was.
void Convert(Call& call, auto convert)
{
    if (!call.Takes("x"))
        return;
    call.TakeLatestRange(1);
    call.result.Fill([&](int bar) { return convert(call[0][bar]); });
}

void DateDiff(Call& call)
{
    if (!call.Takes("xx"))
        return;
    for (const Value& date : call.arguments) {
        // Each series narrows the result to bars that it has too; a plain number sets no limit.
        if (date.IsSeries())
            call.result.Intersect(*date.series);
    }
    // Counts from the first date to the second, so a later second date gives a positive number.
    call.result.Fill([&](int bar) { return DateToDays(Truncate(call[1][bar])) - DateToDays(Truncate(call[0][bar])); });
}

}  // namespace

void RunExpFunction_Time(Call& call)
{
    switch (call.id) {
    case Fn::T0ToTime:
        return Convert(call, [&](double seconds) {
            // The conversion takes whole seconds. A series gets its fraction back afterwards,
            // while a plain number loses it: 12.75 is converted as 12.
            return SecondsToTime(Truncate(seconds)) + (call[0].IsSeries() ? seconds - std::trunc(seconds) : 0);
        });
    case Fn::TimeToT0: return Convert(call, [](double time) { return TimeToSeconds(Truncate(time)); });
    case Fn::DateToD1970: return Convert(call, [](double date) { return DateToDays(Truncate(date)); });
    case Fn::D1970ToDate:
        // Clamping comes before the conversion, so `DaysToDate` sees no day beyond the limit on
        // either side of 1970.
        return Convert(call,
                       [](double days) { return DaysToDate(std::clamp(Truncate(days), -kLatestDay, kLatestDay)); });
    case Fn::DateDiff: return DateDiff(call);
    default: call.result = *call.data.GetSystemData(call.id);
    }
}

}  // namespace tt::formula
