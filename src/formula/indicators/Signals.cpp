/*
 * Collects what is drawn on top of the lines: signals, marks, icons, coloured bands and user
 * marks, plus a search that pairs the bars of two series by time. The signal functions differ in
 * kind and in the price they stand at, and all end in one append that applies the chart check and
 * the item limit. Band fills go to a cell per bar instead, so a later fill of the same bar
 * replaces the earlier one.
 */
#include "formula/api/Signals.h"

#include "formula/api/Dates.h"

namespace tt::formula {
namespace {

bool HasBar(const originalData& data, int bar)
{
    return bar >= 0 && bar < data.barCount();
}

float BarPrice(const originalData& data, int bar, PriceField field)
{
    return HasBar(data, bar) ? static_cast<float>(data.bars[bar].*PriceMember(field)) : 0;
}

/// Where a signal stands: at the bar in the price pane, otherwise on its line.
float SignalPrice(const originalData& data, int bar, int line, PriceField field)
{
    // Data without a definition is treated as having its own pane, so the price then comes from
    // the series line.
    const Placement placement = data.definition ? data.definition->placement : Placement::OwnPane;
    // The range test depends on the order of the enumerators: a placement added between these two
    // counts as the price pane.
    if (placement >= Placement::ChartType && placement <= Placement::FormulaOverlay)
        return BarPrice(data, bar, field);
    // A line may hold fewer values than there are bars, so the bar is checked against the line's
    // own length.
    if (line < 0 || line >= kMaxSeries || bar < 0 || bar >= std::ssize(data.series[line].values))
        return 0;
    return static_cast<float>(data.series[line].values[bar]);
}

// Returns the number of signals after the call, which is the 1-based position of a newly added
// one. At the item limit nothing is added and the unchanged count comes back. Off the chart
// nothing is stored, and the result is 0 for buy and sell but -1 for the other kinds.
int Append(originalData& data, SignalKind kind, int bar, float price, std::string_view text, std::string_view tipText,
           int offset = 0, int icon = 0)
{
    if (!data.ForChart())
        return kind == SignalKind::Buy || kind == SignalKind::Sell ? 0 : -1;
    if (data.signals.size() < data.ItemLimit()) {
        data.signals.push_back({.bar = bar,
                                .price = price,
                                .iconKind = static_cast<std::int16_t>(icon),
                                .offset = static_cast<std::int16_t>(offset),
                                .text = std::string(text),
                                .tipText = std::string(tipText),
                                .kind = kind});
    }
    return static_cast<int>(data.signals.size());
}

/// Orders the two bars by date and time; `b` also matches when it lies before the bar after `a`.
std::strong_ordering CompareTimes(std::span<const analysisdata> from, const analysisdata& b)
{
    const analysisdata& a = from[0];
    if (a.date != b.date)
        return a.date <=> b.date;
    // With bars at 10:00 and 10:30, a time of 10:15 matches the 10:00 bar. The last bar has no
    // successor and needs an exact time.
    if (from.size() > 1 && a.time < b.time && b.time < from[1].time)
        return std::strong_ordering::equal;
    return a.time <=> b.time;
}

}  // namespace

int set_analysisSignal_Buy(originalData& data, int bar, int line, std::string_view text, std::string_view tipText)
{
    // The low matters only in the price pane; elsewhere the signal takes the value of its line.
    return Append(data, SignalKind::Buy, bar, SignalPrice(data, bar, line, PriceField::Low), text, tipText);
}

int set_analysisSignal_Sale(originalData& data, int bar, int line, std::string_view text, std::string_view tipText)
{
    return Append(data, SignalKind::Sell, bar, SignalPrice(data, bar, line, PriceField::High), text, tipText);
}

int set_analysisSignal_BuyTip(originalData& data, int bar, int line, std::string_view text, std::string_view tipText)
{
    return Append(data, SignalKind::BuyTip, bar, SignalPrice(data, bar, line, PriceField::High), text, tipText);
}

int set_analysisSignal_SaleTip(originalData& data, int bar, int line, std::string_view text, std::string_view tipText)
{
    return Append(data, SignalKind::SellTip, bar, SignalPrice(data, bar, line, PriceField::Open), text, tipText);
}

int set_analysisSignal_Mark(originalData& data, int bar, PriceField field, int offset, std::string_view text,
                            std::string_view tipText)
{
    // A field outside the four prices falls back to the open, so the member lookup gets a price
    // field.
    if (field < PriceField::Open || field > PriceField::Close)
        field = PriceField::Open;
    // Takes the bar's price directly, so the placement of the indicator plays no part here.
    return Append(data, SignalKind::Mark, bar, BarPrice(data, bar, field), text, tipText, offset);
}

int set_analysisSignal_Icon(originalData& data, int bar, float price, int icon, std::string_view text,
                            std::string_view tipText, int offset)
{
    return Append(data, SignalKind::Icon, bar, price, text, tipText, offset, icon);
}

void set_analysisSignal_Fill(originalData& data, int band, int bar, float low, float high, std::uint32_t color,
                             int style)
{
    constexpr int spareCells = 16;
    constexpr int reachPastLastBar = 256;
    constexpr int lastStyle = 25;
    if (!data.ForChart() || band < 0 || band >= kFillBandCount)
        return;
    std::vector<FillCell>& cells = data.fillBands[band];
    // The band is sized on its first fill and keeps that size while it has cells; the spare cells
    // leave room past the last bar.
    if (cells.empty())
        cells.resize(std::max(data.barCapacity, data.barCount()) + spareCells);
    // The vector's size can be the tighter limit: with 100 bars and a capacity of 100 there are
    // 116 cells, so bar 115 is the last one accepted.
    if (bar < 0 || bar >= data.barCount() + reachPastLastBar || bar >= std::ssize(cells))
        return;
    const std::uint32_t pattern = style < 1 || style > lastStyle ? 1 : style;
    // The colour keeps its low 24 bits and the style sits above them: style 3 with colour
    // 0xFF112233 gives 0x03112233, to which the filled flag is added. Without the mask the
    // colour's top byte would mix with the style.
    cells[bar] = {low, high, FillCell::kFilled | pattern << 24 | (color & 0xFFFFFF)};
}

// Does not ask whether the data is for a chart, unlike the signals; the limit and the returned
// count work the same way.
int set_analysisUserMark(originalData& data, int bar, int a, double value, std::string_view text, int b)
{
    if (data.userMarks.size() < data.ItemLimit())
        data.userMarks.push_back({bar, a, b, value, std::string(text)});
    return static_cast<int>(data.userMarks.size());
}

// Walks both series forward from `ia` and `ib` and leaves the indexes on the first matching pair.
// Both must be in ascending time order. To find the next pair the caller has to move on first,
// since a repeated call returns the same one. Period 0 compares date and time, other periods only
// the bucket of the date.
bool MatchAnalysisDataForTime(std::span<const analysisdata> a, std::span<const analysisdata> b, int& ia, int& ib,
                              int period)
{
    while (ia >= 0 && ib >= 0 && ia < std::ssize(a) && ib < std::ssize(b)) {
        const auto order = period == 0 ? CompareTimes(a.subspan(ia), b[ib])
                                       : PeriodBucket(a[ia].date, period) <=> PeriodBucket(b[ib].date, period);
        if (order == 0)
            return true;
        // The earlier side moves on, because nothing further along the other side can match it.
        ++(order < 0 ? ia : ib);
    }
    return false;
}

}  // namespace tt::formula
