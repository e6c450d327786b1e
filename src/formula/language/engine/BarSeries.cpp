/*
 * Turns a block's bars into series with one value per bar, and carries values from one set of bars
 * to another. FillSeriesFromBars chooses by data kind: a column copy, a loop through EachBar, or a
 * calculation from the side tables, which EnsureGbBbRecords has to bring in before they are read.
 * DateTimeSeries sends the words that have a data kind down that same path and works out the rest
 * from the bar itself. AlignSeriesToBars stands apart and walks two lists of bars side by side, so
 * both have to be in ascending order.
 */
#include "formula/language/engine/BarSeries.h"

#include "base/Calendar.h"
#include "formula/api/Dates.h"
#include "formula/language/engine/SystemData.h"
#include "formula/series/Windows.h"

#include <cstring>

namespace tt::formula {
namespace {

using Bar = const analysisdata&;

// A time word without a data kind needs a case in DateTimeSeries instead, or it gets an empty
// series.
constexpr std::pair<Fn, DataKind> kDateTimeWords[] = {
    {Fn::Date, DataKind::Date},   {Fn::Year, DataKind::Year},     {Fn::Season, DataKind::Quarter},
    {Fn::Month, DataKind::Month}, {Fn::Day, DataKind::Day},       {Fn::Time, DataKind::Time},
    {Fn::Hour, DataKind::Hour},   {Fn::Minute, DataKind::Minute}, {Fn::Time0, DataKind::Seconds},
};

// Two bars at a time, so that each store into the series carries two values: stores are what a busy processor
// slows down most.
SharedSeries EachBar(const originalData& block, auto value)
{
    using Pair = double __attribute__((vector_size(16)));
    // std::invoke takes either a pointer to a member or a function of the bar. The bar is passed
    // by reference to its place in the block, which BarPos and BarStatus need because they compare
    // addresses.
    const auto at = [&](std::size_t bar) { return static_cast<double>(std::invoke(value, block.bars[bar])); };
    SeriesValues values(block.bars.size());
    std::size_t bar = 0;
    // Adding to the index keeps the test right for an empty block, where size() - 2 would wrap
    // around. Five bars give pairs at 0 and 2, and bar 4 is left to the line after the loop.
    for (; bar + 2 <= values.size(); bar += 2) {
        const Pair pair = {at(bar), at(bar + 1)};
        std::memcpy(&values[bar], &pair, sizeof pair);
    }
    if (bar < values.size())
        values[bar] = at(bar);
    // Without bars the end is -1, which makes the range empty.
    return std::make_shared<SeriesData>(SeriesData{kOwnBars, 0, block.barCount() - 1, std::move(values)});
}

// A field that the bars may keep as a column, copied whole from there.
SharedSeries CopyOfField(const originalData& block, double analysisdata::*field)
{
    const auto column = block.bars.ColumnOnceAskedAgain(field);
    if (!column)
        return EachBar(block, field);
    SeriesValues values(column->size());
    std::ranges::copy(*column, values.begin());
    return std::make_shared<SeriesData>(SeriesData{kOwnBars, 0, block.barCount() - 1, std::move(values)});
}

SharedSeries Capital(originalData& block)
{
    constexpr double kLotsPerUnit = 100;  // the table counts 10,000 shares
    // Has to come before Fill, which reads barsGb at each bar's index. A record of 2.5 units then
    // gives 250 lots.
    EnsureGbBbRecords(block, false);
    SharedSeries series = SizeSeries(block.barCount());
    series->Fill([&](int bar) { return kLotsPerUnit * block.barsGb[bar].circulatingShares; });
    return series;
}

SharedSeries Valuation(originalData& block, DataKind kind)
{
    SharedSeries series = SizeSeries(block.barCount());
    const bool stock = ClassOf(block.securityType) == SecurityClass::Stock;
    // Other securities keep their zeros, as does the price-to-book of an index, and the side
    // tables are not asked for on their behalf.
    if (!stock && !(IsIndex(block.securityType) && kind == DataKind::PriceEarnings))
        return series;
    EnsureGbBbRecords(block, true);
    series->Fill([&](int bar) {
        const analysisdata_gb& capital = block.barsGb[bar];
        const analysisdata_bb& report = block.barsBb[bar];
        // A stock is valued by price times shares, while the record of an index holds the market
        // value itself.
        const double value = stock ? block.bars[bar].valuationPrice * capital.totalShares : capital.marketValue;
        if (kind == DataKind::PriceBook)
            return report.netAssets != 0 ? value / report.netAssets : 0;
        // A loss gives 0 and not a negative ratio. A price of 10 with 500 shares and a profit of
        // 250 gives 20.
        return capital.totalShares > 0 && report.netProfit > 0 ? value / report.netProfit : 0;
    });
    return series;
}

}  // namespace

std::optional<double analysisdata::*> FieldOfKind(DataKind kind)
{
    // clang-format off
    switch (kind) {
    case DataKind::Open: return &analysisdata::open;
    case DataKind::High: return &analysisdata::high;
    case DataKind::Low: return &analysisdata::low;
    case DataKind::Close: return &analysisdata::close;
    case DataKind::Average: return &analysisdata::average;
    case DataKind::Volume: return &analysisdata::volume;
    case DataKind::Amount: return &analysisdata::amount;
    default: return std::nullopt;
    }
    // clang-format on
}

TT_WITH_AVX2 SharedSeries FillSeriesFromBars(originalData& block, DataKind kind)
{
    if (const auto field = FieldOfKind(kind))
        return CopyOfField(block, *field);
    // clang-format off
    switch (kind) {
    case DataKind::OpenInterest: return EachBar(block, &analysisdata::openInterest);
    case DataKind::BuyVolume: return EachBar(block, [](Bar bar) { return bar.buyShare * bar.volume; });
    // The complement of the buying share, so both sides add up to the volume: a share of 0.6 of
    // 1000 gives 600 and 400.
    case DataKind::SellVolume: return EachBar(block, [](Bar bar) { return (1.0 - bar.buyShare) * bar.volume; });
    case DataKind::Advancers: return EachBar(block, &analysisdata::advancers);
    case DataKind::Decliners: return EachBar(block, &analysisdata::decliners);
    case DataKind::Unchanged: return EachBar(block, &analysisdata::unchanged);
    case DataKind::Untraded:
        return EachBar(block, [](Bar bar) { return bar.memberCount - bar.advancers - bar.decliners - bar.unchanged; });
    case DataKind::Capital: return Capital(block);
    case DataKind::TradeCount: return EachBar(block, &analysisdata::tradeCount);
    case DataKind::IndexAverage: return EachBar(block, &analysisdata::indexAverage);
    case DataKind::PriceEarnings:
    case DataKind::PriceBook: return Valuation(block, kind);
    case DataKind::Date: return EachBar(block, &analysisdata::date);
    case DataKind::Year: return EachBar(block, [](Bar bar) { return YearOf(bar.date); });
    // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
    case DataKind::Quarter: return EachBar(block, [](Bar bar) { return (MonthOf(bar.date) - 1) / 3 + 1; });
    case DataKind::Month: return EachBar(block, [](Bar bar) { return MonthOf(bar.date); });
    case DataKind::Day: return EachBar(block, [](Bar bar) { return DayOf(bar.date); });
    case DataKind::Time: return EachBar(block, [](Bar bar) { return SecondsToTime(bar.time); });
    case DataKind::Hour: return EachBar(block, [](Bar bar) { return bar.time / 3600; });
    // Bar times are seconds of the day: 34200 is 570 minutes, which leaves minute 30 of hour 9.
    case DataKind::Minute: return EachBar(block, [](Bar bar) { return bar.time / 60 % 60; });
    case DataKind::Seconds: return EachBar(block, &analysisdata::time);
    default: return SizeSeries(block.barCount());
    }
    // clang-format on
}

SharedSeries DateTimeSeries(originalData& block, Fn id)
{
    constexpr int kOpeningMinute = 9 * 60 + 30;
    if (const auto kind = Lookup(kDateTimeWords, id))
        return FillSeriesFromBars(block, *kind);
    switch (id) {
    case Fn::Weekday: return EachBar(block, [](Bar bar) { return DayOfWeek(bar.date); });
    case Fn::Days1970: return EachBar(block, [](Bar bar) { return DateToDays(bar.date); });
    // The lower bound of 1 also covers bars at or before the opening: 9:30 gives 0 and becomes 1,
    // 10:00 gives 30.
    case Fn::OpenMinutes: return EachBar(block, [](Bar bar) { return std::max(bar.time / 60 - kOpeningMinute, 1); });
    case Fn::BarPos: return EachBar(block, [&](Bar bar) { return &bar - block.bars.data() + 1; });
    case Fn::BarStatus:
        // The last bar is tested first, so a block with a single bar gives 2 and not 1. Bars in
        // between give 0.
        return EachBar(block, [&](Bar bar) { return &bar == &block.bars.back() ? 2 : &bar == &block.bars.front(); });
    default: return SizeSeries(0);
    }
}

SharedSeries AlignSeriesToBars(int period, std::span<const analysisdata> target, std::span<const analysisdata> source,
                               std::span<const double> values)
{
    const bool dayBased = IsDayBased(period);
    // For periods of a day or more the time is left out of the key, so bars of one week or month
    // match whatever day they are dated.
    const auto key = [&](Bar bar) {
        return dayBased ? std::pair(PeriodBucket(bar.date, period), 0) : std::pair(bar.date, bar.time);
    };
    // Source bars without a value of their own are left out, as if the source ended there.
    const std::size_t sourceCount = std::min(source.size(), values.size());

    SharedSeries aligned = SizeSeries(static_cast<int>(target.size()));
    SeriesData& result = *aligned;
    std::optional<int> first;
    std::size_t next = 0;
    result.end = -1;
    for (int bar = 0; bar < result.Size(); ++bar) {
        const auto wanted = key(target[bar]);
        // Passes over source bars that no target bar matched, including the later ones of a period
        // whose first bar was already used.
        while (next < sourceCount && key(source[next]) < wanted)
            ++next;
        if (next < sourceCount && key(source[next]) == wanted) {
            result[bar] = values[next++];
            first = first.value_or(bar);
        } else if (dayBased || next == sourceCount) {
            // Source bars at 9:31 and 9:33 against targets from 9:31 to 9:34 give the first value,
            // 0, the second value, and the second again because the source has run out.
            result[bar] = result.Before(bar);
        } else {
            continue;
        }
        result.end = bar;
    }
    // The range starts at the first match, not at the first bar. With no match at all it is empty,
    // even if repeated bars have moved the end forward.
    result.SetRange(first.value_or(0), first ? result.end : -1);
    return aligned;
}

}  // namespace tt::formula
