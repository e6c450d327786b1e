// The market's summary and the figures of past days.
#include "frameworkapi/quoteengine/History.h"
#include "platform/quoteengine/State.h"

namespace tt {
using namespace engine;

namespace {

constexpr int kVolatilityDays = 60;
constexpr double kTradingDaysPerYear = 250;

/// One entry for each security type, the catch-all type last.
decltype(VQIndexSumRecord_Packet::entries) CountEntries(MarketData& market)
{
    // The counts stand in the order risen, fallen, unchanged, which GetSum() relies on.
    struct Totals {
        std::array<int, 3> counts{};
        double amount = 0;
    };
    decltype(VQIndexSumRecord_Packet::entries) entries{};
    std::map<std::uint8_t, Totals> byType;
    for (const Security security : market.Securities()) {
        const KrvDynamicData_Packet& record = security.Record();
        if (IsIndex(record.type))
            continue;
        auto type = static_cast<std::uint8_t>(std::min<std::uint32_t>(TypeOf(record.type), SecurityType::Other));
        // Keeps one slot free for Other: with room for N types, once N - 1 are in the map a
        // further new one is counted under Other, so the map never outgrows the entries.
        if (!byType.contains(type) && byType.size() + 1 >= entries.size())
            type = SecurityType::Other;
        Totals& totals = byType[type];
        totals.amount += Units(record).TenThousands(record.amount);
        // A security without a last price adds its amount but counts in none of the three.
        if (record.last > 0)
            ++totals.counts[record.last > record.previousClose ? 0 : record.last < record.previousClose ? 1 : 2];
    }
    for (auto entry = entries.begin(); const auto& [type, totals] : byType) {
        *entry = {.kind = type, .amount = Saturated<std::int32_t>(totals.amount)};
        std::ranges::transform(totals.counts, entry++->counts.begin(), Saturated<std::int16_t>);
    }
    return entries;
}

// The first day has none before it, so its own open stands in. `days` must not be empty.
double CloseBefore(std::span<const analysisdata> days, std::size_t day)
{
    return day > 0 ? days[day - 1].close : days[0].open;
}

// `all` must not be empty and `length` must be at least 1, since the largest, the smallest and the
// averages need a day. A history shorter than `length` is used whole, and figures.days tells how
// many days went in.
void SetPeriod(HistoryStatistics& figures, int period, std::span<const analysisdata> all, std::size_t length,
               const Units& units)
{
    const std::span days = all.last(std::min(length, all.size()));
    const auto sum = [&](auto value) {
        return std::accumulate(days.begin(), days.end(), 0.0,
                               [&](double total, const auto& day) { return total + std::invoke(value, day); });
    };
    const auto largest = [&](auto field) { return std::ranges::max(days, {}, field).*field; };
    const auto smallest = [&](auto field) { return std::ranges::min(days, {}, field).*field; };
    const auto lots = [&](double volume) { return Saturated<std::int32_t>(units.Lots(volume)); };
    const auto count = static_cast<double>(days.size());
    const double volume = sum(&analysisdata::volume);

    figures.days[period] = static_cast<std::uint16_t>(days.size());
    figures.high[period] = ScaledPrice(largest(&analysisdata::high));
    figures.low[period] = ScaledPrice(smallest(&analysisdata::low));
    figures.highestClose[period] = ScaledPrice(largest(&analysisdata::close));
    figures.firstClose[period] = ScaledPrice(days.front().close);
    // The close of the day before the period: with 30 days and a period of 5, that of all[24].
    figures.baseClose[period] = ScaledPrice(CloseBefore(all, all.size() - days.size()));
    figures.average[period] = ScaledPrice(sum(&analysisdata::close) / count);
    figures.largestVolume[period] = lots(largest(&analysisdata::volume));
    figures.smallestVolume[period] = lots(smallest(&analysisdata::volume));
    figures.averageVolume[period] = lots(volume / count);
    figures.averageAmount[period] = Saturated<std::int32_t>(units.TenThousands(sum(&analysisdata::amount)) / count);
    figures.trades[period] = Saturated<std::int32_t>(sum(&analysisdata::tradeCount));
    // Weighted by volume, in ten-thousandths: 100 at a share of 0.6 and 300 at 0.4 give 180 / 400
    // = 0.45, stored as 4500.
    figures.buyShare[period] =
        Saturated<std::uint16_t>(10000 * Ratio(sum([](const auto& day) { return day.volume * day.buyShare; }), volume));

    int rising = 0;
    int falling = 0;
    // The index runs over `all`, so that the period's first day is compared with the day before
    // it. An unchanged close counts in neither.
    for (std::size_t day = all.size() - days.size(); day < all.size(); ++day) {
        rising += all[day].close > CloseBefore(all, day);
        falling += all[day].close < CloseBefore(all, day);
    }
    figures.risingDays[period] = Saturated<std::uint8_t>(rising);
    figures.fallingDays[period] = Saturated<std::uint8_t>(falling);
}

// Positive for a run of rises, negative for falls, 0 when the last day is unchanged: closes of 10,
// 9, 10, 11, 12 give 3, as the walk back stops at the fall to 9.
int Streak(std::span<const analysisdata> days)
{
    const auto direction = [&](std::size_t day) {
        return (days[day].close > CloseBefore(days, day)) - (days[day].close < CloseBefore(days, day));
    };
    const int last = direction(days.size() - 1);
    int streak = 0;
    for (std::size_t day = days.size(); day > 0 && direction(day - 1) == last; --day)
        streak += last;
    return streak;
}

/// The yearly standard deviation of the daily returns, in percent.
double Volatility(std::span<const analysisdata> all)
{
    // One day more than the changes wanted: 61 closes give 60.
    const std::span days = all.last(std::min<std::size_t>(kVolatilityDays + 1, all.size()));
    double sum = 0;
    double squares = 0;
    int count = 0;
    for (std::size_t day = 1; day < days.size(); ++day) {
        if (days[day].close > 0 && days[day - 1].close > 0) {
            const double change = std::log(days[day].close / days[day - 1].close);
            sum += change;
            squares += change * change;
            ++count;
        }
    }
    // Sample variance from the running sums, scaled to a year before the root. Rounding can push
    // the difference just below 0, which std::max() keeps from std::sqrt(). Changes of 0.01 and
    // -0.01 give 0.0002 / 1 * 250 = 0.05, so about 22.4 percent.
    return count > 1 ? 100 * std::sqrt(std::max(0.0, squares - sum * sum / count) / (count - 1) * kTradingDaysPerYear)
                     : 0;
}

}  // namespace

void CVQTradeData::UpdateMarketSummary(int number)
{
    const auto lock = Lock();
    if (MarketData* market = m_state->Day(number))
        market->summary.entries = CountEntries(*market);
}

index_sum CVQTradeData::GetSum(int number) const
{
    const auto lock = Lock();
    MarketData* market = m_state->Day(number);
    if (!market)
        return {};
    // A client holds only the quotes that it subscribed to, so the server's summary is the better one.
    const auto& received = market->summary.entries;
    const bool hasSummary = std::ranges::any_of(received, &MarketSummaryEntry::kind);
    index_sum sum;
    RiseFallCounts total;
    float totalAmount = 0;
    for (const MarketSummaryEntry& entry : hasSummary ? received : CountEntries(*market)) {
        if (entry.kind == 0)
            continue;
        const auto& types = market->tables.types;
        const auto own = std::ranges::find(types, entry.kind, &VQKrvSystemSet_StockType::type);
        sum.names[sum.count] = own != types.end() ? own->name.str() : GetStockClassName(entry.kind);
        sum.amounts[sum.count] = static_cast<float>(entry.amount / 100.0);
        sum.counts[sum.count] = {entry.counts[0], entry.counts[1], entry.counts[2]};
        totalAmount += sum.amounts[sum.count++];
        total = {total.advancers + entry.counts[0], total.decliners + entry.counts[1],
                 total.unchanged + entry.counts[2]};
    }
    // The total goes one slot past the types and is not counted in sum.count, so a reader finds it
    // at that index.
    sum.amounts[sum.count] = totalAmount;
    sum.counts[sum.count] = total;
    return sum;
}

void CVQTradeData::SetHistoryStatistics(StockPosition position, std::span<const analysisdata> days)
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return;
    // Days from the market's current date on are dropped. `days` must be in ascending order of
    // date for this to catch them all.
    while (!days.empty() && days.back().date >= security.market->head.date)
        days = days.first(days.size() - 1);
    const auto change = security.HistoryToChange();
    // Cleared before the check for days, so that a security without past days does not keep old
    // figures.
    HistoryStatistics& figures = *change = {};
    if (days.empty())
        return;

    const Units units(security.Record());
    // A period of 0 or less is taken as 1 day, as SetPeriod() needs.
    for (int period = 0; period < kDayPeriodCount; ++period)
        SetPeriod(figures, period, days, std::max<int>(security.market->head.dayPeriods[period], 1), units);
    figures.streak = Saturated<std::int16_t>(Streak(days));
    figures.volatility = Saturated<std::uint16_t>(100 * Volatility(days));
    figures.allTimeHigh = ScaledPrice(std::ranges::max_element(days, {}, &analysisdata::high)->high);
    figures.allTimeLow = ScaledPrice(std::ranges::min_element(days, {}, &analysisdata::low)->low);
    figures.allTimeVolume =
        Saturated<std::uint32_t>(units.Lots(std::ranges::max_element(days, {}, &analysisdata::volume)->volume));

    // Worked out in a scratch record, of which only the average volume is used, so that the
    // periods set above stay as they are.
    HistoryStatistics recent;
    SetPeriod(recent, 0, days, kVolumeRatioDays, units);
    security.RecordToChange()->volumeRatioBase = recent.averageVolume[0];
    security.Publish();
}

}  // namespace tt
