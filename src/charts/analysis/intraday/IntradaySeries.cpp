/*
 * Computes the curves and scales of the intraday charts. Minute series are worked out from a map
 * whose days each occupy a fixed stretch of rows, and they can resume at a row `from` when the
 * values before it are still in place. Tick series write their result into each tick and keep
 * their progress in a state that the caller passes in again. The tick scale later reads those
 * written values, so the series must be computed before it. The band functions choose the top and
 * bottom of the price axis around the previous close and then fit them to the grid rows.
 */
#include "charts/analysis/intraday/IntradaySeries.h"

#include <algorithm>
#include <cmath>

namespace tt::charts {

namespace {

// A minute price below this is treated as missing.
constexpr float kNoPrice = 0.000001f;
constexpr int kFirstLevelCount = 5;

// Gives 0 for a denominator of zero or less, so minutes without volume do not turn into NaN or
// infinity.
double Quotient(double a, double b)
{
    return b > 0 ? a / b : 0;
}

/// The day whose rows hold `row`.
int DayOf(const VQONEMINUTEMAP_DATA& map, std::size_t row)
{
    // Rows past the last full day still count to the last one, `earlierDays`. With 240 rows per
    // day, row 500 belongs to day 2 if there are that many days.
    return map.rowsPerDay > 0 ? std::min(static_cast<int>(row / map.rowsPerDay), map.earlierDays) : 0;
}

// Days start at fixed multiples of `rowsPerDay`, even when an earlier day has fewer rows filled.
std::size_t FirstRowOf(const VQONEMINUTEMAP_DATA& map, int day)
{
    return static_cast<std::size_t>(day) * static_cast<std::size_t>(std::max(map.rowsPerDay, 0));
}

// Goes through the whole series, not just the new rows, because a recomputed row may have held the
// old extreme. The start values are always inside the range.
void WidenRange(IndicatorSeries& series, float startMax, float startMin)
{
    series.max = startMax;
    series.min = startMin;
    for (const float value : series.values) {
        series.max = std::max(series.max, value);
        series.min = std::min(series.min, value);
    }
}

/// Applies `valueOf(row, indexInDay, rowIndex)` to each row of the days from the one that holds `from`.
template <class ValueOf>
void EachDayRow(const VQONEMINUTEMAP_DATA& map, std::size_t from, std::vector<float>& out, ValueOf&& valueOf)
{
    // The callback gets all rows of the day even when work resumes in the middle, so it can look
    // back at earlier minutes. Slots without data are left as they were.
    for (int day = DayOf(map, from); day <= map.earlierDays; ++day) {
        const auto rows = DayRows(map, day);
        const std::size_t first = FirstRowOf(map, day);
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (first + k >= from && first + k < out.size())
                out[first + k] = static_cast<float>(valueOf(rows, k, first + k));
    }
}

// Volume adds up over the day, so the previous minute is taken off; trades are used as the
// minute's own count. From 10,000 to 12,000 shares in 20 trades with lots of 100 gives 2,000 / 20
// / 100 = 1 lot per trade.
double LotsPerTrade(std::span<const VQMINUTEMAP_ITEM> rows, std::size_t k, int lot)
{
    const double before = k > 0 ? static_cast<float>(rows[k - 1].volume) : 0;
    return rows[k].trades > 0 ? (rows[k].volume - before) / rows[k].trades / lot : 0;
}

/// The volume ratio without the call auction: the volume so far against the usual volume of as many minutes.
double VolumeRatio(std::span<const VQMINUTEMAP_ITEM> rows, std::size_t k, std::uint32_t base,
                   const SeriesContext& context)
{
    const int minutes = context.dayMinutes - 12;
    if (base == 0 || minutes <= 0)
        return 0;
    const double volume = context.isIndex ? rows[k].amount / 100 : rows[k].volume;
    // `base` is a day's usual volume in lots, spread over `minutes`. With 242 day minutes, 230
    // count; after 23 of them a base of 1,000 expects 100 lots, so 20,000 shares in lots of 100
    // give a ratio of 2.
    return volume / ((k + 1.0) * base / minutes) / context.lot;
}

/// With the call auction the first minutes repeat until the volume moves, and the count of minutes follows it.
void VolumeRatioWithAuction(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, std::vector<float>& out,
                            std::size_t from)
{
    const int firstDay = DayOf(map, from);
    const int minutes = context.dayMinutes - 16;
    double previous = 0;
    for (int day = firstDay - 1; day >= 0; --day)
        if (const auto rows = DayRows(map, day); !rows.empty()) {
            previous = context.isIndex ? rows.back().amount / 10 : rows.back().volume;
            break;
        }
    // Starts at the first minute of the day that holds `from`, because `counted` depends on all
    // the minutes before; earlier values of that day are written again.
    for (int day = firstDay; day <= map.earlierDays; ++day) {
        const auto rows = DayRows(map, day);
        const std::size_t first = FirstRowOf(map, day);
        const std::uint32_t base = map.volumeRatioBases[day];
        int counted = 1;
        for (std::size_t k = 0; k < rows.size() && first + k < out.size(); ++k) {
            const double volume = context.isIndex ? rows[k].amount / 10 : rows[k].volume;
            // Only the second to fifth minute can repeat. For volumes 100, 100, 150 the second row
            // copies the first and the third is divided by a count of 2, not 3.
            if (k >= 1 && k <= 4 && volume == previous) {
                out[first + k] = out[first + k - 1];
            } else {
                // Without a base the value is left alone, which is 0 after a full recalculation.
                if (base > 0 && minutes > 0)
                    out[first + k] = static_cast<float>((volume / context.lot / base) / (counted / double(minutes)));
                ++counted;
            }
            previous = volume;
        }
    }
}

// For these securities the `trades` member of a row is read as the open interest. Zero before the
// first reading shows the reference; zero after it stays 0.
void OpenInterest(const VQONEMINUTEMAP_DATA& map, float reference, std::vector<float>& out, std::size_t from)
{
    const auto rows = std::span(map.rows).first(out.size());
    // Looks through the rows before `from`, so that a resumed run decides between reference and 0
    // just like a full one.
    bool seen = std::any_of(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(from, rows.size())),
                            [](const VQMINUTEMAP_ITEM& row) { return row.trades != 0; });
    for (std::size_t i = from; i < rows.size(); ++i) {
        seen = seen || rows[i].trades != 0;
        out[i] = rows[i].trades != 0 ? static_cast<float>(rows[i].trades) : seen ? 0 : reference;
    }
}

void AdvanceDecline(const VQONEMINUTEMAP_DATA& map, bool isIndex, std::vector<float>& out, std::size_t from)
{
    for (std::size_t i = from; i < out.size(); ++i) {
        const VQMINUTEMAP_ITEM& row = map.rows[i];
        // For an index this is a running sum built on the value before, so the earlier part must
        // be intact. Row 0 is 0; net counts of 3 and -2 in the next rows give 3 and then 1.
        out[i] = !isIndex ? row.extra : i == 0 ? 0 : out[i - 1] + static_cast<float>(row.advancers - row.decliners);
    }
}

}  // namespace

SecurityUnits GetStockTypeInfo(const stock_hq& quote)
{
    // With a lot of 1, Hong Kong volumes stay in shares. Elsewhere the lot is at least 1, since it
    // is used as a divisor.
    const bool hongKong = quote.market.view() == "HK";
    return {.decimals = quote.decimals,
            .step = PriceStep(quote.decimals),
            .lot = hongKong ? 1 : std::max(quote.lotSize, 1),
            .type = quote.type};
}

std::span<const VQMINUTEMAP_ITEM> DayRows(const VQONEMINUTEMAP_DATA& map, int day)
{
    // The day is checked before it indexes the arrays. A date of -1 marks a slot without a day.
    if (day < 0 || day >= kMaxMapDays || map.dates[day] == -1 || map.rowCounts[day] <= 0)
        return {};
    const std::size_t first = FirstRowOf(map, day);
    if (first >= map.rows.size())
        return {};
    // The stated count is cut to the rows that are really there, so the span cannot run past the
    // end. It points into the map and is valid until its rows change.
    return std::span(map.rows).subspan(first, std::min<std::size_t>(map.rowCounts[day], map.rows.size() - first));
}

// Corrects the setting in place as well as returning it: anything outside 2 to 360 minutes becomes
// 5.
int RepairMovingAverage(VQPRICE_RCHARTSET& set)
{
    if (set.movingAverageMinutes < 2 || set.movingAverageMinutes > 360)
        set.movingAverageMinutes = 5;
    return set.movingAverageMinutes;
}

// Keeps a sliding sum, so each row costs one addition and at most one subtraction whatever the
// length. Rows before `from` keep their values.
void CalcMALine(const VQONEMINUTEMAP_DATA& map, int minutes, std::vector<float>& line, std::size_t from)
{
    const std::size_t count = map.rows.size();
    const auto length = static_cast<std::size_t>(std::max(minutes, 1));
    line.resize(count);
    from = std::min(from, count);
    const auto valueAt = [&](std::size_t row) {
        const float price = map.rows[row].price;
        // A minute without a price counts as the previous close; a zero would drag the average
        // down.
        return price < kNoPrice ? static_cast<double>(map.previousClose) : price;
    };
    double sum = 0;
    // Seeds the sum with the window before `from`. With `from` 10 and length 5 it holds rows 5 to
    // 9; row 10 is then added and row 5 taken off.
    for (std::size_t row = from > length ? from - length : 0; row < from; ++row)
        sum += valueAt(row);
    for (std::size_t row = from; row < count; ++row) {
        sum += valueAt(row);
        if (row >= length)
            sum -= valueAt(row - length);
        // The first rows average what there is: with length 5, row 2 divides by 3.
        line[row] = static_cast<float>(sum / static_cast<double>(std::min(row + 1, length)));
    }
}

// Volume has no series of its own here, which matches the empty result of `CalcZBLine`.
bool ShowsSeries(SubChart kind, const SecurityUnits& units)
{
    switch (kind) {
    case SubChart::Volume: return false;
    case SubChart::InterestOrBreadth: return units.IsIndex() || units.IsFutureLike();
    case SubChart::RiseRatio: return units.IsIndex();
    default: return true;
    }
}

namespace {

/// Sizes the series to the rows and clears it when all of it is worked out anew.
std::size_t Prepare(const VQONEMINUTEMAP_DATA& map, IndicatorSeries& series, std::size_t from)
{
    series.values.resize(map.rows.size());
    from = std::min(from, series.values.size());
    // Clearing matters because later steps skip slots without data; on a resumed run those keep
    // their earlier values.
    if (from == 0)
        std::ranges::fill(series.values, 0.0f);
    return from;
}

}  // namespace

// The lot is raised to at least 1 because `LotsPerTrade` divides by it.
void CalcMBSS(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series, std::size_t from)
{
    from = Prepare(map, series, from);
    const int lot = std::max(context.lot, 1);
    EachDayRow(map, from, series.values,
               [&](auto rows, std::size_t k, std::size_t) { return LotsPerTrade(rows, k, lot); });
    WidenRange(series, 0, 0);
    // Pins the bottom to zero, so the curve stands on a fixed base line.
    series.min = 0;
}

void CalcLBX(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series, std::size_t from)
{
    from = Prepare(map, series, from);
    // Works on a copy, since the context is constant and both ratio methods divide by the lot.
    SeriesContext counted = context;
    counted.lot = std::max(context.lot, 1);
    if (map.callAuction) {
        VolumeRatioWithAuction(map, counted, series.values, from);
    } else {
        EachDayRow(map, from, series.values, [&](auto rows, std::size_t k, std::size_t row) {
            // Each day has its own base, so it is looked up by the row's day.
            return VolumeRatio(rows, k, map.volumeRatioBases[DayOf(map, row)], counted);
        });
    }
    WidenRange(series, 0, 0);
    series.min = 0;
}

// The share of buy volume in the volume of the same row, 0 when nothing has traded. The axis is
// fixed at 0 to 1 and needs no scan.
void CalcMBX(const VQONEMINUTEMAP_DATA& map, const SeriesContext&, IndicatorSeries& series, std::size_t from)
{
    from = Prepare(map, series, from);
    EachDayRow(map, from, series.values,
               [](auto rows, std::size_t k, std::size_t) { return Quotient(rows[k].buyVolume, rows[k].volume); });
    series.max = 1;
    series.min = 0;
}

void CalcWBX(const VQONEMINUTEMAP_DATA& map, const SeriesContext&, IndicatorSeries& series, std::size_t from)
{
    from = Prepare(map, series, from);
    // The order ratio comes ready in the row, so it is copied without going day by day.
    for (std::size_t row = from; row < series.values.size(); ++row)
        series.values[row] = map.rows[row].orderRatio;
    series.max = 1;
    series.min = 0;
}

void CalcHoldVol(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
                 std::size_t from)
{
    from = Prepare(map, series, from);
    OpenInterest(map, context.referenceOpenInterest, series.values, from);
    // Starting both bounds at the reference keeps that level inside the range even when all the
    // readings lie on one side of it.
    WidenRange(series, context.referenceOpenInterest, context.referenceOpenInterest);
}

void CalcTLX(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series, std::size_t from)
{
    from = Prepare(map, series, from);
    AdvanceDecline(map, context.isIndex, series.values, from);
    // The range starts at 0 but the bottom is not pinned, because declines can push the sum below
    // zero.
    WidenRange(series, 0, 0);
}

void CalcZBX(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series, std::size_t from)
{
    from = Prepare(map, series, from);
    for (std::size_t row = from; row < series.values.size(); ++row) {
        const VQMINUTEMAP_ITEM& item = map.rows[row];
        series.values[row] =
            context.isIndex ? static_cast<float>(Quotient(item.advancers, item.advancers + item.decliners)) : 0;
    }
    series.max = series.min = 0;
}

// Chooses the method by sub-chart. The methods share one signature, so the interest and breadth
// case can pick between two of them in one expression; some therefore ignore the context.
void CalcZBLine(SubChart kind, const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
                std::size_t from)
{
    switch (kind) {
    case SubChart::Volume: series = {}; return;
    case SubChart::VolumePerTrade: CalcMBSS(map, context, series, from); return;
    case SubChart::VolumeRatio: CalcLBX(map, context, series, from); return;
    case SubChart::BuyRatio: CalcMBX(map, context, series, from); return;
    case SubChart::OrderRatio: CalcWBX(map, context, series, from); return;
    case SubChart::InterestOrBreadth:
        (context.isFutureLike ? CalcHoldVol : CalcTLX)(map, context, series, from);
        return;
    case SubChart::RiseRatio: CalcZBX(map, context, series, from); return;
    }
}

// The session and the seconds of finished sessions live with the caller and only move forward, so
// the ticks must come in time order. With sessions of 570 to 690 and 780 to 900 minutes, second
// 46,860 adds 7,200 for the first and gives 60 + 7,200 = 7,260.
int ElapsedTradingSeconds(const exchange_time& sessions, int seconds, int& session, int& passedSeconds)
{
    // Before the first session, or without sessions, a fixed 30 seconds keeps the caller's divisor
    // above zero.
    if (sessions.count <= 0 || seconds < sessions.starts[0] * 60)
        return 30;
    const int last = std::min<int>(sessions.count, 4) - 1;
    // A tick up to a minute past the end still belongs to the session that is closing.
    while (session < last && seconds > (sessions.ends[session] + 1) * 60) {
        passedSeconds += (sessions.ends[session] - sessions.starts[session]) * 60;
        ++session;
    }
    return seconds - sessions.starts[session] * 60 + passedSeconds;
}

// Works through the ticks added since the last call and stores each result in the tick's own
// `working`. The state carries the running sums, so the same one must come back with the same tick
// list.
void CalcTickZBData(SubChart kind, std::span<VQTickData_Packet> ticks, const stock_hq& quote,
                    const exchange_time& sessions, int dayMinutes, TickSeriesState& state)
{
    // The list counts as replaced when it is shorter than the work done, or when the first or last
    // finished tick has another time. The size is compared first, which keeps both element
    // accesses within bounds.
    const bool replaced =
        state.done > ticks.size() || (state.done > 0 && (ticks.front().timeWord != state.firstTime ||
                                                         ticks[state.done - 1].timeWord != state.lastTime));
    // Another sub-chart or another list starts from nothing, since the sums and extremes belong to
    // the old one.
    if (state.kind != kind || replaced)
        state = {.kind = kind};
    const SecurityUnits units = GetStockTypeInfo(quote);
    const double lot = units.lot;
    const double daySeconds = (dayMinutes - 10) * 60.0;
    const double base = quote[Field::VolumeRatioBase];
    for (std::size_t at = state.done; at < ticks.size(); ++at) {
        VQTickData_Packet& tick = ticks[at];
        double value = 0;
        switch (kind) {
        case SubChart::Volume: break;
        case SubChart::VolumePerTrade: value = tick.trades > 0 ? tick.volume / tick.trades / lot : 0; break;
        case SubChart::VolumeRatio: {
            const int elapsed = ElapsedTradingSeconds(sessions, tick.seconds(), state.session, state.passedSeconds);
            // The volume usual by this time. With 250 day minutes, 14,400 seconds count; after
            // 3,600 of them a base of 24,000 lots expects 6,000, so 1,200,000 shares in lots of
            // 100 give a ratio of 2.
            const double usual = base * elapsed / daySeconds;
            const double volume = units.IsIndex() ? tick.amount / 100 : tick.volume;
            // A tick at the very start of a session has no time behind it.
            value = base > 0 && tick.volume > 0 && elapsed > 0 && daySeconds > 0 ? volume / usual / lot : 0;
            break;
        }
        case SubChart::BuyRatio:
            // Volume that is neither bought nor sold is split, with half of it counted as bought.
            if (tick.isBuy())
                state.buyVolume += tick.lastVolume;
            else if (!tick.isSell())
                state.buyVolume += tick.lastVolume / 2;
            value = Quotient(state.buyVolume, tick.volume);
            break;
        case SubChart::OrderRatio: {
            if (units.IsIndex())
                break;
            // Sums the first five levels of each side. The result is the bids' share of the total,
            // so 300 bid against 100 asked gives 0.75.
            double asks = 0, bids = 0;
            for (int level = 0; level < kFirstLevelCount; ++level) {
                asks += static_cast<double>(tick.book.ask.volumes[level]);
                bids += static_cast<double>(tick.book.bid.volumes[level]);
            }
            value = Quotient(bids, asks + bids);
            break;
        }
        case SubChart::InterestOrBreadth:
            // For other securities the tick is skipped and its `working` is left as it was.
            if (!units.IsFutureLike())
                continue;
            value = tick.book.openInterest;
            // The first tick sets both bounds; starting from 0 would stretch the range down to
            // zero.
            if (at == 0) {
                state.max = state.min = static_cast<float>(value);
            } else if (value > state.max) {
                state.max = static_cast<float>(value);
            } else {
                state.min = std::min(state.min, static_cast<float>(value));
            }
            break;
        case SubChart::RiseRatio: {
            if (!units.IsIndex())
                continue;
            // Here the unchanged issues are part of the total, unlike in the minute series, and
            // the total comes from the quote and not from the tick.
            const double issues = quote[Field::Advancers] + quote[Field::Decliners] + quote[Field::Unchanged];
            value = Quotient(tick.breadth.advancers, issues);
            state.max = 1;
            state.min = 0;
            break;
        }
        }
        tick.working = static_cast<float>(value);
    }
    // Remembers how far the work got and the times of both ends, which the next call compares to
    // notice a replaced list.
    state.done = ticks.size();
    if (!ticks.empty()) {
        state.firstTime = ticks.front().timeWord;
        state.lastTime = ticks.back().timeWord;
    }
}

int LatestTickWindowStart(int tickCount, int points, float tickStep)
{
    // Handled on its own because the other branch divides by `tickStep`.
    if (tickStep <= 0)
        return std::max(tickCount - points, 0);
    // Starts later than a full window would, leaving free room at the right. With 1,000 ticks, 400
    // points and a step of 2 this is 600 + 5 + 1 = 606.
    return std::max(static_cast<int>(static_cast<float>(tickCount - points) + 10 / tickStep + 1), 0);
}

// Finds the range of price, volume and indicator for the visible ticks. The high and low are
// returned as counts of price steps, not as prices, and the volume is in lots.
TickScale CalcTickMaxMin(std::span<const VQTickData_Packet> ticks, TickWindow window, const SecurityUnits& units,
                         double previousClose, SubChart kind, bool withAverage, int rows)
{
    const std::int64_t step = std::max(units.step, 1);
    const std::int64_t lot = std::max(units.lot, 1);
    std::int64_t high = 0, low = 0;
    std::uint64_t largest = 0;
    TickScale scale;
    const int end = std::min<int>(window.last, static_cast<int>(ticks.size()));
    if (ticks.empty()) {
        std::int64_t close = ScaledPrice(previousClose);
        // Without ticks and without a previous close, a made-up price keeps the axis usable.
        if (close == 0)
            close = 100000;
        high = close + 10000;
        low = close - 10000;
        if (high == 0) {
            high = step * 200;
            low = step * 100;
        }
    } else {
        int at = std::clamp(window.first, 0, static_cast<int>(ticks.size()) - 1);
        // Looks for the first tick with a price to seed the extremes; a tick with price 0 would
        // otherwise pull the low down to zero.
        for (; at < end; ++at) {
            high = low = ticks[at].price;
            largest = static_cast<std::uint32_t>(ticks[at].lastVolume);
            scale.indicatorMax = ticks[at].working;
            if (ticks[at].price > 0)
                break;
        }
        // Ratios have a natural top of 1, so the axis does not change with the data.
        if (kind == SubChart::BuyRatio || kind == SubChart::OrderRatio || kind == SubChart::RiseRatio)
            scale.indicatorMax = 1;
        for (++at; at < end; ++at) {
            const VQTickData_Packet& tick = ticks[at];
            if (tick.price > 0) {
                if (tick.price > high)
                    high = tick.price;
                else if (tick.price < low)
                    low = tick.price;
                if (withAverage && tick.volume > 0 && tick.amount > 0) {
                    const float average = tick.average * 10000;
                    // The average line gets one step of room above it, so it widens the range
                    // before it reaches the high.
                    if (average + step > high)
                        high = static_cast<std::int64_t>(average + step);
                    else if (average < low)
                        low = static_cast<std::int64_t>(average);
                }
                if (tick.lastVolume > 0)
                    largest = std::max<std::uint64_t>(largest, static_cast<std::uint32_t>(tick.lastVolume));
            }
            // Stands outside the price test, so a tick without a price still counts for the
            // indicator.
            if (kind != SubChart::Volume)
                scale.indicatorMax = std::max(scale.indicatorMax, tick.working);
        }
    }
    std::int64_t lowSteps = low / step, highSteps = high / step;
    std::uint64_t volume = largest / static_cast<std::uint64_t>(lot);
    // A flat price gets five steps on each side, so the range is never zero.
    if (highSteps == lowSteps) {
        highSteps += 5;
        lowSteps -= 5;
    }
    if (volume == 0)
        volume = 1000;
    rows = std::max(rows, 1);
    if (rows > highSteps - lowSteps) {
        // Shares the missing steps between top and bottom: 20 rows over 10 steps add 5 on each
        // side.
        const std::int64_t room = (rows - (highSteps - lowSteps)) / 2;
        highSteps += room;
        lowSteps -= room;
    }
    scale.high = static_cast<int>(highSteps);
    scale.low = static_cast<int>(lowSteps);
    // An odd shortfall can leave one step too few: 21 rows over 10 steps widen to 20, and 20 / 21
    // is 0, which is raised to 1.
    scale.step = static_cast<int>(std::max<std::int64_t>((highSteps - lowSteps) / rows, 1));
    scale.volume = static_cast<std::uint32_t>(std::min<std::uint64_t>(volume, UINT32_MAX));
    return scale;
}

// Picks the top and bottom of the price axis by the chosen scale. Limits and custom percentages
// fall through to a wider scale when the day's prices do not fit, so the order of the blocks
// matters.
PriceBand CalcPriceBand(double previousClose, double high, double low, const BandInputs& in)
{
    using Scale = VQPRICE_RCHARTSET::Scale;
    const double s = previousClose;
    PriceBand band{s, high, low};
    Scale scale = in.scale;
    if (s == 0 && high == 0 && low == 0)
        scale = VQPRICE_RCHARTSET::Limits;
    // A low of 0 means that there is none. After these lines the previous close lies between low
    // and high, which the ranges below depend on.
    if (low == 0 || s < low)
        low = s;
    high = std::max(high, s);
    band.top = high;
    band.bottom = low;

    const auto symmetric = [&](double range) {
        band.top = s + range;
        band.bottom = s - range;
    };
    if (in.hongKong) {
        // Uses the farther of the two extremes on both sides: a close of 10 with high 10.5 and low
        // 9.2 gives 10.8 and 9.2.
        double range = high - s;
        if (low > 0 && s - low > range)
            range = s - low;
        if (high != 0 || low != 0)
            symmetric(range);
        // Only futures with a custom scale go on from here; the other Hong Kong securities are
        // done.
        if (!(in.units.IsFutureLike() && scale == VQPRICE_RCHARTSET::Custom))
            return band;
    }
    bool automatic = scale == VQPRICE_RCHARTSET::Automatic;
    if (scale == VQPRICE_RCHARTSET::HighLow) {
        double range = std::max(high - s, s - low);
        // A flat day still gets 0.1 on each side, so the band has a height.
        symmetric(range < 0.000001 ? 0.1 : range);
        return band;
    }
    if (scale == VQPRICE_RCHARTSET::Limits) {
        const std::uint32_t type = in.units.type & 0xFF;
        // Futures take the limits handed in, unless the type is one of three exceptions or no
        // upper limit is known; those go on to the percentage below.
        if (in.units.IsFutureLike() && type != 0x79 && type != 0x7B && type != 0x7D && in.upperLimit != 0) {
            band.top = in.upperLimit;
            band.bottom = in.lowerLimit;
            return band;
        }
        const double rate = in.name.starts_with("ST") ? 0.05 : in.name.starts_with("PT") ? 0.3 : 0.1;
        const double unit = std::pow(10.0, std::clamp(in.decimals, 0, 3));
        const auto rounded = [&](double value) {
            // Rounds to the decimals of the price: 12.34 with 10% gives 13.574 and 11.106, which
            // become 13.57 and 11.11 at two decimals. From four decimals on the value is not
            // rounded.
            return in.decimals >= 4 ? value : std::floor(value * unit + 0.5) / unit;
        };
        band.top = rounded(s * (1 + rate));
        band.bottom = rounded(s * (1 - rate));
        if (!in.hasData || (high <= band.top && low >= band.bottom))
            return band;
        // Prices outside the limits need another scale. `in.scale` is read because `scale` may
        // have been changed to limits at the top.
        scale = in.scale == VQPRICE_RCHARTSET::Custom ? Scale::Custom : Scale::Automatic;
        automatic = scale == Scale::Automatic;
    }
    if (scale == VQPRICE_RCHARTSET::Custom) {
        // The sign of the percentage is dropped, and one above 1,000 is replaced by 10.
        const double custom = std::abs(in.customPercent) > 1000 ? 10 : std::abs(in.customPercent);
        band.top = s * (1 + custom / 100);
        band.bottom = s * (1 - custom / 100);
        // An index is checked against the quote's own extremes, other securities against the high
        // and low passed in.
        const double quoteHigh = in.units.IsIndex() ? in.quoteHigh : high;
        const double quoteLow = in.units.IsIndex() ? in.quoteLow : low;
        if (s == 0 || !in.hasData || (quoteHigh <= band.top && quoteLow >= band.bottom))
            return band;
        // The chosen percentage would cut off prices, so the automatic scale takes over.
        automatic = true;
    }
    if (!automatic)
        return band;
    if (s == 0 && high == 0 && low == 0) {
        const double reference = 1000 / std::pow(10.0, in.decimals);
        band = {reference, reference * 1.1 + 0.000005, reference * 0.9 + 0.000005};
        return band;
    }
    if (in.units.IsIndex()) {
        double range = 0;
        if (low == 0 && high == s)
            range = s * 0.01;
        else if (in.onlyToday)
            range = std::max(in.quoteHigh - s, s - in.quoteLow);
        else
            range = std::max(high - s, s - low);
        // An index keeps its exact range without stepping to a round percentage, and a flat one
        // gets a full point on each side.
        symmetric(range < 0.0001 ? 1.0 : range);
        return band;
    }
    double range = std::max(high - s, s - low);
    // Without usable prices the band worked out so far supplies the range, and failing that 1% of
    // the previous close.
    if (low == 0 || (!in.hasData && high <= low))
        range = band.top > 0 && band.bottom > 0 && band.top > band.bottom ? std::max(band.top - s, s - band.bottom)
                                                                          : s * 0.01;
    static constexpr double kRates[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2};
    // Stays in use when the move is beyond the last listed rate of 20%, so a larger move is shown
    // in full.
    double rate = s > 0 ? range / s : 0;
    for (const double candidate : kRates)
        if (s + range <= s * (1 + candidate) + 1e-9) {
            rate = candidate;
            break;
        }
    band.top = s * (1 + rate);
    band.bottom = s * (1 - rate);
    return band;
}

// Returns the price height of one row and widens the band where rows would be too fine. `rows`
// counts one half of the chart, because the range runs from the reference to the top.
double FitBandToRows(PriceBand& band, int rows, int decimals)
{
    double range = band.top - band.reference;
    // Without rows the band stays untouched and the result is still above zero.
    if (rows <= 0)
        return 1.0 / 10000;
    const double unit = std::pow(10.0, std::clamp(decimals, 0, 7));
    bool widened = false;
    // Each row must cover at least one unit of the last decimal. A range of 0.1 over 20 rows at
    // two decimals gives half a cent per row, so it grows to 0.2 and each row covers 0.01.
    if (range * 10000 / rows < 10000 / unit) {
        range = rows / unit;
        widened = true;
    }
    // Sets a floor of one ten-thousandth per row, which takes effect for prices of more than four
    // decimals.
    if (range * 10000 < rows) {
        range = rows / 10000.0;
        widened = true;
    }
    if (widened) {
        band.top = band.reference + range;
        band.bottom = band.reference - range;
    }
    return range / rows;
}

}  // namespace tt::charts
