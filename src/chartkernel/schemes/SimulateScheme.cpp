/*
 * Stores simulated bars per instrument and period, and extends them by replaying the shape of
 * other bars. AppendSimulateData copies the stored bars, steps the date and time with
 * GetNextExchangeTime, rescales each pattern bar to open at the previous close, and hands the
 * sorted result to SetKChartSimulateData. That method and the two deletions change m_records and
 * report it through EntriesChanged; lookups and the tree read the same vector.
 */
#include "chartkernel/schemes/SimulateScheme.h"

#include "base/Clock.h"
#include "formula/api/Dates.h"
#include "quotes/hub/api/Markets.h"

namespace tt::chartkernel {
namespace {

using Key = VQKChartSimulate_Set::Key;
using formula::DateUnit;

constexpr int kStartTime = 900;
constexpr double kStartPrice = 10;

/// The length of a minute period; 0 for any other.
int MinutesOf(int period, int n)
{
    // Indexed by the period's own value, so the entries must keep the order of the periods from
    // Tick to Minute60.
    constexpr int minutes[] = {1, 2, 5, 15, 30, 60};
    if (period == Period::NMinutes)
        return n;
    return period >= Period::Tick && period <= Period::Minute60 ? minutes[period] : 0;
}

// A session's end is exclusive. With sessions of 570 to 690 and 780 to 900 minutes, 41400 seconds
// is 690 x 60, so it moves to 46800 in the second session; 54000 is past both and becomes 34200 on
// the next exchange day.
void MoveIntoSession(int& date, int& time, const exchange_time& sessions)
{
    const int count = std::clamp<int>(sessions.count, 0, sessions.starts.size());
    for (int i = 0; i < count; ++i) {
        if (time < sessions.ends[i] * 60) {
            if (i > 0)
                time = std::max(time, sessions.starts[i] * 60);
            return;
        }
    }
    date = formula::get_NextExchangeDay(date);
    time = sessions.starts[0] * 60;
}

int NextDate(int date, int period, int n)
{
    switch (period) {
    case Period::Day: return formula::get_NextExchangeDay(date);
    case Period::NDays:
        while (n-- > 0)
            date = formula::get_NextExchangeDay(date);
        return date;
    case Period::Week:
    case Period::NWeeks: return formula::get_DateOfDate(date, period == Period::Week ? 1 : n, DateUnit::Week);
    case Period::Month:
    case Period::NMonths: return formula::get_DateOfDate(date, period == Period::Month ? 1 : n, DateUnit::Month);
    case Period::Quarter:
    case Period::HalfYear: return formula::get_DateOfDate(date, period == Period::Quarter ? 1 : 2, DateUnit::Quarter);
    case Period::Year: return formula::get_DateOfDate(date, 1, DateUnit::Year);
    default: return date;
    }
}

bool IsDayOff(int date)
{
    const int month = MonthOf(date);
    return IsWeekend(date) || (month == 1 && DayOf(date) == 1) || ((month == 5 || month == 10) && DayOf(date) <= 3);
}

// Only the four prices are scaled; the amount, trade count and the rest are carried over. With a
// ratio of 0.5, an open of 20 and a close of 22 become 10 and 11.
VQKCHART_SIMULATEDATA ScaledBar(const analysisdata& bar, double ratio, int date, int time)
{
    // A larger volume is cut to this limit and one that is not positive becomes 0, because casting
    // an out-of-range double to an integer is undefined.
    constexpr double mostVolume = std::numeric_limits<std::int32_t>::max();
    return {.date = date,
            .time = static_cast<std::uint16_t>(time),
            .open = static_cast<float>(bar.open * ratio),
            .high = static_cast<float>(bar.high * ratio),
            .low = static_cast<float>(bar.low * ratio),
            .close = static_cast<float>(bar.close * ratio),
            .volume = bar.volume > 0 ? static_cast<std::int32_t>(std::min(bar.volume, mostVolume)) : 0,
            .amount = static_cast<float>(bar.amount),
            .tradeCount = bar.tradeCount,
            .buyShare = bar.buyShare,
            .openInterest = bar.openInterest,
            .indexAverage = bar.indexAverage};
}

}  // namespace

void GetNextExchangeTime(int& date, int& time, int period, int n, const exchange_time& sessions)
{
    // An n of 0 would leave the time where it was, so anything below 1 counts as 1.
    n = std::max(n, 1);
    if (const int minutes = MinutesOf(period, n)) {
        time += minutes * 60;
        MoveIntoSession(date, time, sessions);
    } else {
        date = NextDate(date, period, n);
    }
    // Either branch can land on a day off, which is passed one day at a time with the time kept;
    // an invalid date ends the loop.
    while (IsValidDate(date) && IsDayOff(date))
        date = AddDays(date, 1);
}

void CPimChartSimulate::OnInitVQDocument()
{
    SchemeDocument::OnInitVQDocument();
    RegisterSaveDataStruct(2, m_records, kMaxSchemeRecords, [](SaveItems& items, VQKChartSimulate_Set& record) {
        items.Item(1, record.key);
        items.Item(3, record.bars, kMaxBars);
    });
}

std::span<const VQKCHART_SIMULATEDATA>
CPimChartSimulate::GetKChartSimulateData(std::string_view code, std::string_view market, int period) const
{
    const auto found = std::ranges::find(m_records, Key{market, code, period}, &VQKChartSimulate_Set::key);
    return found == m_records.end() ? std::span<const VQKCHART_SIMULATEDATA>() : found->bars;
}

void CPimChartSimulate::SetKChartSimulateData(std::string_view code, std::string_view market, int period,
                                              std::vector<VQKCHART_SIMULATEDATA> bars)
{
    const Key key{market, code, period};
    // Adding a record can reallocate the vector, and an existing record is replaced whole, so
    // spans from GetKChartSimulateData end here.
    const auto found = std::ranges::find(m_records, key, &VQKChartSimulate_Set::key);
    (found == m_records.end() ? m_records.emplace_back() : *found) = {key, std::move(bars)};
    EntriesChanged(NodeOf(key));
}

void CPimChartSimulate::AppendSimulateData(std::string_view code, std::string_view market,
                                           std::span<const analysisdata> pattern, std::span<const analysisdata> base,
                                           int period, int n)
{
    const auto stored = GetKChartSimulateData(code, market, period);
    // A copy, because SetKChartSimulateData later replaces the bars that the span points at.
    std::vector<VQKCHART_SIMULATEDATA> bars(stored.begin(), stored.end());

    analysisdata last{.date = Clock::Today(), .time = kStartTime, .close = kStartPrice};
    if (!bars.empty())
        last = {.date = bars.back().date, .time = bars.back().time, .close = bars.back().close};
    else if (!base.empty())
        last = base.back();

    const exchange_time sessions = quotes::GetExchangeTimeByCode(code, market);
    for (const analysisdata& bar : pattern) {
        // Written as a negation so that a NaN open is skipped too; a zero open would divide by
        // zero below. A skipped bar uses up no date or time.
        if (!(bar.open > 0))
            continue;
        GetNextExchangeTime(last.date, last.time, period, n, sessions);
        // The new close is the base of the next ratio. From 10, a bar with open 20 and close 22
        // gives 10 and 11, and the next bar then opens at 11, so gaps between pattern bars
        // disappear.
        last.close = bars.emplace_back(ScaledBar(bar, last.close / bar.open, last.date, last.time)).close;
    }
    // Day-based bars compare by date alone, and the stable sort keeps bars with equal keys in the
    // order they were added.
    std::ranges::stable_sort(bars, {}, [period](const VQKCHART_SIMULATEDATA& bar) {
        return std::pair<int, int>(bar.date, IsDayBased(period) ? 0 : bar.time);
    });
    SetKChartSimulateData(code, market, period, std::move(bars));
}

SchemeNode CPimChartSimulate::NodeOf(const Key& key) const
{
    return {InstrumentText(key.code, key.market, key.period), Entry(key.code, key.market, key.period)};
}

std::vector<SchemeNode> CPimChartSimulate::CreateStockTree() const
{
    std::vector<SchemeNode> nodes;
    for (const VQKChartSimulate_Set& record : m_records)
        nodes.push_back(NodeOf(record.key));
    SortByInstrument(nodes);
    return nodes;
}

void CPimChartSimulate::DeleteEntry(const SchemeNode& node)
{
    // The key takes the market first, unlike the parameters of the methods above. The node must
    // carry a period, as it is dereferenced.
    const Key key{node.entry->market, node.entry->code, *node.entry->period};
    std::erase_if(m_records, [&](const VQKChartSimulate_Set& record) { return record.key == key; });
    EntriesChanged();
}

void CPimChartSimulate::DeleteAllItems()
{
    m_records.clear();
    EntriesChanged();
}

}  // namespace tt::chartkernel
