#include "chartkernel/axes/TimeScale.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/axes/BarLayout.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/quoteengine/Sessions.h"

namespace tt::chartkernel {
namespace {

using GridKind = GridEntry::Kind;

constexpr int kFarLeft = -100000;
constexpr int kHalfHour = 30 * 60;
constexpr int kShortTick = 3;
constexpr int kLongTick = 6;
/// The least distances, in pixels, between two ticks and between two grid lines.
constexpr int kTickDistance = 12;
constexpr int kGridDistance = 37;

bool HasSeconds(int period)
{
    return period == Period::Tick || period == Period::SecondMap || period >= Period::Second5;
}

int MinutesPerBar(const VQPRICE_KCHARTPARAMSET& settings)
{
    constexpr std::array minutes{2, 5, 15, 30, 60};
    return settings.period == Period::NMinutes ? std::max(settings.Multiple(), 1)
                                               : minutes[settings.period - Period::Minute2];
}

double BarsPerMonth(const VQPRICE_KCHARTPARAMSET& settings)
{
    const double multiple = std::max(settings.Multiple(), 1);
    switch (settings.period) {
    case Period::Day:
    case Period::NDays: return 21 / multiple;
    case Period::Week:
    case Period::NWeeks: return 4.3 / multiple;
    case Period::Quarter: return 1 / 3.0;
    case Period::HalfYear: return 1 / 6.0;
    case Period::Year: return 1 / 12.0;
    default: return 1 / multiple;
    }
}

class ScaleBuilder {
public:
    ScaleBuilder(const VQPRICE_KCHARTCTRL& ctrl, const CRect& band, int digitWidth)
        : m_ctrl(ctrl), m_band(band), m_digit(digitWidth), m_first(ctrl.status->firstItem)
    {
    }

    TimeScale Take() { return std::move(m_scale); }

    void MarkTicks(int everyMinutes, bool withDates)
    {
        constexpr int kLabelDistance = 48;
        int markedMinute = -1;
        int date = withDates ? 0 : m_ctrl.Bar(m_first).date;
        int lastLabel = kFarLeft;
        ForEachBar([&](int item, const analysisdata& bar, int x) {
            const int minute = bar.time / 60;
            const bool hasRoom = x - lastLabel > kLabelDistance;
            const bool newDay = withDates && bar.date != date;
            if (newDay) {
                date = bar.date;
                if (item != m_first)
                    AddGrid(x, GridKind::Boundary);
            } else if (minute != markedMinute && minute % everyMinutes == 0 && hasRoom) {
                AddGrid(x);
            } else {
                return;
            }
            markedMinute = minute;
            if (hasRoom) {
                lastLabel = x;
                AddLabel(x + 1,
                         newDay ? Format("%02d/%02d", DayOf(date), MonthOf(date))
                                : Format("%2d:%02d", minute / 60, minute % 60),
                         item == m_first ? TA_LEFT : TA_CENTER);
            }
        });
    }

    void MarkSessions()
    {
        const stock_hq& quote = *m_ctrl.quote;
        const std::vector<int> marks = HalfHourMarks();
        const int afternoon = quote.sessions.count > 1 ? quote.sessions.starts[1] * 60 / kHalfHour * kHalfHour : -1;
        int lastLabel = kFarLeft;
        ForEachBar([&](int item, const analysisdata& bar, int x) {
            const analysisdata& before = m_ctrl.Bar(item - 1);
            if (bar.date != before.date) {
                if (bar.date < quote.date)
                    AddLabel(x + 1, Format("%02d/%02d", MonthOf(bar.date), DayOf(bar.date)), TA_LEFT, true);
                if (item > 0) {
                    AddGrid(x, GridKind::Boundary);
                    AddTick(x, kShortTick);
                }
                return;
            }
            // The afternoon's open has no bar of its own: it stands on the morning's last.
            const bool opensAfternoon = before.time < afternoon && bar.time >= afternoon;
            if (!opensAfternoon && (bar.time == before.time || std::ranges::find(marks, bar.time) == marks.end()))
                return;
            if (opensAfternoon)
                x = Center(item - 1);
            AddGrid(x, opensAfternoon ? GridKind::AfternoonOpen : GridKind::Plain);
            if (bar.date >= quote.date && x - lastLabel > 6 * m_digit) {
                const int minute = (opensAfternoon ? afternoon : bar.time) / 60;
                const bool fits = x + 3 * m_digit < m_band.right;
                AddLabel(fits ? x + 1 : m_band.right, Format("%d:%02d", minute / 60, minute % 60),
                         fits ? TA_CENTER : TA_RIGHT);
                lastLabel = x;
            }
        });
    }

    void MarkDays()
    {
        AddLabel(m_band.left + 1, FormatDate(m_ctrl.Bar(m_first).date).substr(2));
        const exchange_time& sessions = m_ctrl.quote->sessions;
        const double minuteWidth = BarPitch(m_ctrl) / MinutesPerBar(*m_ctrl.paramSet);
        const double dayWidth = minuteWidth * std::max(TradingMinutes(sessions), 1);
        const bool marksHours = dayWidth > 30;
        const int daysPerGrid = marksHours ? 1 : std::max(ToPixel(60 / dayWidth), 1);
        int days = 0, lastTick = kFarLeft, lastDay = kFarLeft, lastGrid = kFarLeft, lastLabel = kFarLeft;
        ForEachBar([&](int item, const analysisdata& bar, int x) {
            if (item == m_first)
                return;
            if (bar.date != m_ctrl.Bar(item - 1).date) {
                if (x - lastDay <= kTickDistance)
                    return;
                lastDay = lastTick = x;
                const bool gridded = ++days % daysPerGrid == 0;
                if (gridded)
                    AddGrid(lastGrid = x, GridKind::Boundary);
                const bool labelled = gridded && x - m_band.left > 10 * m_digit && x - lastLabel > 6 * m_digit;
                AddTick(x, labelled ? m_band.Height() - 1 : 5);
                if (labelled)
                    AddLabel((lastLabel = x) + 2, Format("%d/%d", MonthOf(bar.date), DayOf(bar.date)));
            } else if (marksHours && bar.time % kHalfHour == 0 && x - lastTick > kTickDistance) {
                const bool gridded = x - lastGrid >= kGridDistance && m_ctrl.Bar(item + 1).date == bar.date;
                if (gridded)
                    AddGrid(lastGrid = x);
                AddTick(lastTick = x, gridded ? kLongTick : kShortTick);
            }
        });
    }

    void MarkMonths()
    {
        const int period = m_ctrl.paramSet->period;
        const bool yearsOnly = period >= Period::Quarter && period <= Period::Year;
        const std::string firstLabel = FormatDate(m_ctrl.Bar(m_first).date).substr(2, yearsOnly ? 2 : 8);
        AddLabel(m_band.left + 1, firstLabel);
        const int firstLabelEnd = m_band.left + 3 + static_cast<int>(firstLabel.size()) * m_digit;
        const int months = MonthsPerGrid();
        int lastYear = kFarLeft, lastMonth = kFarLeft, lastLabel = kFarLeft;
        ForEachBar([&](int item, const analysisdata& bar, int x) {
            const int before = m_ctrl.Bar(item - 1).date;
            if (item == m_first)
                return;
            const int month = MonthOf(bar.date);
            if (YearOf(bar.date) != YearOf(before)) {
                if (x - lastYear > kTickDistance)
                    AddGrid(lastYear = lastMonth = x);
                if (x - lastLabel > 2 * m_digit + 6 && x > firstLabelEnd) {
                    AddTick(lastLabel = x, m_band.Height() - 1);
                    AddLabel(x + 2, Format("%02d", YearOf(bar.date) % 100), TA_LEFT, true);
                }
            } else if (month != MonthOf(before)) {
                if (x - lastMonth <= kTickDistance)
                    return;
                const bool gridded = months == 0 || (months > 2 ? month - 1 : month) % months == 0;
                AddTick(lastMonth = x, gridded ? kLongTick : kShortTick);
                if (gridded)
                    AddGrid(x);
                if (gridded && x - lastLabel > 26 && x > firstLabelEnd + 3)
                    AddLabel((lastLabel = x) + 2, Format("%02d", month));
            } else if (months < 2 && DayOfWeek(bar.date) < DayOfWeek(before) && x - lastLabel > kTickDistance) {
                AddTick(x, kShortTick);
                if (months == 0)
                    AddGrid(x);
            }
        });
    }

private:
    /// The fewest months that are wide enough for a grid line; 0 when a week is.
    int MonthsPerGrid() const
    {
        constexpr double kLeastWidth = 30;
        const double monthWidth = BarPitch(m_ctrl) * BarsPerMonth(*m_ctrl.paramSet);
        if (monthWidth / 4.3 > kLeastWidth)
            return 0;
        for (const int months : {1, 2, 3, 6}) {
            if (monthWidth * months > kLeastWidth)
                return months;
        }
        return 12;
    }

    /// In seconds of the day; the last one is the close.
    std::vector<int> HalfHourMarks() const
    {
        const exchange_time& sessions = m_ctrl.quote->sessions;
        const int count = std::min<int>(sessions.count, sessions.starts.size());
        std::vector<int> marks;
        for (int session = 0; session < count; ++session) {
            const int open = sessions.starts[session] * 60;
            int close = sessions.ends[session] * 60;
            if (close < open)
                close += SecondsPerDay;
            for (int mark = open / kHalfHour * kHalfHour; mark < close; mark += kHalfHour)
                marks.push_back(mark % SecondsPerDay);
            if (session == count - 1)
                marks.push_back(close % SecondsPerDay);
        }
        return marks;
    }

    int Center(int item) const { return ExtentOfBar(m_ctrl, m_band.left, item).center; }

    template <class Visit>
    void ForEachBar(Visit visit) const
    {
        // An intraday chart marks the hours of the whole day ahead; a K-line chart only what it has bars for, not the
        // dated places after them that drawings may reach.
        const auto slots = m_ctrl.paramSet->period < 0 ? m_ctrl.DatedSlots() : m_ctrl.Bars();
        for (int item = m_first; item < std::ssize(slots) && slots[item].date > 0; ++item) {
            const int x = Center(item);
            if (x > m_band.right - 3)
                return;
            visit(item, slots[item], x);
        }
    }

    void AddTick(int x, int length) { m_scale.ticks.push_back({x, length}); }

    void AddLabel(int x, std::string text, UINT align = TA_LEFT, bool major = false)
    {
        // One that the band's right edge would cut is left out: "12/3" of "12/30" reads as another day.
        const int width = static_cast<int>(text.size()) * m_digit;
        const int end = align == TA_CENTER ? x + width / 2 : align == TA_RIGHT ? x : x + width;
        if (end > m_band.right)
            return;
        m_scale.labels.push_back({x, std::move(text), align, major});
    }

    void AddGrid(int x, GridKind kind = GridKind::Plain)
    {
        if (m_scale.grid.size() < VQPRICE_KCHARTCTRL::kMaxGridEntries)
            m_scale.grid.push_back({x, kind});
    }

    const VQPRICE_KCHARTCTRL& m_ctrl;
    CRect m_band;
    int m_digit;
    int m_first;
    TimeScale m_scale;
};

}  // namespace

TimeScale BuildTimeScale(const VQPRICE_KCHARTCTRL& ctrl, const CRect& band, int digitWidth, bool kLineMode)
{
    if (ctrl.Bar(ctrl.status->firstItem).date <= 0)
        return {};
    ScaleBuilder builder(ctrl, band, digitWidth);
    const int period = ctrl.paramSet->period;
    if (period < 0)
        builder.MarkSessions();
    else if (period == Period::Tick)
        builder.MarkTicks(5, kLineMode);
    else if (period >= Period::Second5)
        builder.MarkTicks(10, true);
    else if (IsDayBased(period))
        builder.MarkMonths();
    else
        builder.MarkDays();
    return builder.Take();
}

std::string FormatDate(int date)
{
    return Format("%04ld.%02ld.%02d", YearOf(date), MonthOf(date), DayOf(date));
}

std::string FormatBarTime(int seconds, int period)
{
    return Format(HasSeconds(period) ? "%02d:%02d:%02d" : "%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string CursorDateText(const analysisdata& bar, int period)
{
    constexpr std::array kWeekdays{"日", "一", "二", "三", "四", "五", "六"};
    std::string text = FormatDate(bar.date).substr(2);
    if (IsValidDate(bar.date))
        text += ' ' + GetVFCLanguageString(TextGroup::AnalysisMenu, kWeekdays[DayOfWeek(bar.date)]);
    return IsDayBased(period) ? text : text + ' ' + FormatBarTime(bar.time, period);
}

}  // namespace tt::chartkernel
