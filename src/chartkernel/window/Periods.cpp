/*
 * Maps chart periods to names, menu commands and their neighbours when stepping, and formats the
 * key of an index. The functions keep no state. PeriodOfCommand searches through CommandOfPeriod
 * instead of holding a table of its own, so the two directions cannot disagree.
 */
#include "chartkernel/api/Periods.h"

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

// From the second map on.
constexpr std::string_view kNames[] = {"秒时图", "分时图", "Tick",  "2分钟", "5分钟", "15分钟", "30分钟",
                                       "60分钟", "日线",   "周线",  "月线",  "X分钟", "季线",   "半年线",
                                       "年线",   "X日线",  "X周线", "X月线", "5秒",   "15秒",   "X秒"};

constexpr std::array kSteppingRing = {Period::Tick,     Period::Minute2,  Period::Minute5,  Period::Minute15,
                                      Period::Minute30, Period::Minute60, Period::Day,      Period::Week,
                                      Period::Month,    Period::Quarter,  Period::HalfYear, Period::Year,
                                      Period::NMinutes, Period::NDays,    Period::NWeeks,   Period::NMonths};

}  // namespace

std::string GetPeriodName(int period, int n)
{
    if (period < Period::SecondMap || period > Period::NSeconds)
        return {};
    const std::string_view name = kNames[period - Period::SecondMap];
    // A count of 10 turns "X分钟" into 10 followed by the translated "分钟". Without a positive count
    // the name keeps its X.
    if (name.starts_with('X') && n > 0)
        return Format("%d%s", n, GetVFCLanguageString(TextGroup::Words, name.substr(1)));
    return GetVFCLanguageString(TextGroup::Words, name);
}

UINT CommandOfPeriod(int period)
{
    if (period < Period::Tick || period > Period::NSeconds)
        return 0;
    return period < Period::Second5 ? ChartCmd::PeriodTick + period
                                    : ChartCmd::Period5Seconds + period - Period::Second5;
}

std::optional<int> PeriodOfCommand(UINT command)
{
    // The hour has a second command besides the one CommandOfPeriod gives, which the search below
    // would not find.
    if (command == ChartCmd::Period1Hour)
        return Period::Minute60;
    for (int period = Period::Tick; period <= Period::NSeconds; ++period)
        if (CommandOfPeriod(period) == command)
            return period;
    return {};
}

std::optional<int> StepPeriod(int period, bool forward, std::uint32_t skipMask)
{
    constexpr int size = kSteppingRing.size();
    int place = static_cast<int>(std::ranges::find(kSteppingRing, period) - kSteppingRing.begin());
    if (place == size && forward)  // the second periods lie between the ring's ends
        --place;
    // The last of the 16 steps comes back to the start, so a period that is the only one allowed
    // is returned itself. If all are masked, the result is empty. A period outside the ring steps
    // forward to the first entry and back to the last.
    for (int step = 0; step < size; ++step) {
        place = (place + (forward ? 1 : size - 1)) % size;
        // The bit number is the period's own value, not its place in the ring.
        if (!(skipMask >> kSteppingRing[place] & 1))
            return kSteppingRing[place];
    }
    return {};
}

std::string FormatIndexKey(const GUID& classId, std::uint32_t number)
{
    return Format("%s-%u", UuidToString(classId), number);
}

}  // namespace tt::chartkernel
