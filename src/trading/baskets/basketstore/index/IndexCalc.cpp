/*
 * Does the arithmetic of the baskets for past days, for today's slots and for the live value. For
 * the past, TradingCalendar lays out the days, AccumulateMemberDays values one member's bars at
 * the basket's quantity, and MergeMemberSeries adds them within the member's window. For today,
 * SlotTable::Empty makes the slots, AddMemberIntraday adds one member per call, and Finish must
 * come last, as it drops the slots not reached and fills in the movers. LiveBasketValues needs
 * none of these steps and sums the current quotes in one sweep. Results live in the caller's
 * objects; only the list of slot times is kept between calls.
 */
#include "trading/baskets/basketstore/index/IndexCalc.h"

#include "base/Calendar.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/quoteengine/Security.h"
#include "trading/core/api/TradeValues.h"

#include <cmath>

namespace tt::baskets {
namespace {

using trading::kNothing;
using trading::PriceFromInt;
constexpr int kMoverCount = 5;
// In seconds, like the run starts: 756 slots reach from 9:25:00 to 11:30:50, and 738 from 12:59:00
// to 15:01:50.
constexpr int kSlotStep = 10;
/// The morning's slots start at the call auction, the afternoon's a minute before the bell.
constexpr struct {
    int first;
    int count;
} kSlotRuns[] = {{9 * 3600 + 25 * 60, 756}, {12 * 3600 + 59 * 60, 738}};
static_assert(kSlotRuns[0].count + kSlotRuns[1].count == kSlotCount);

constexpr int kEarliestCalendarDay = 20060103;
constexpr int kEarliestStartDate = 19930701;
constexpr int kHistoryYears = 8;

// Knows only 1 January, 1 May and 1 October. A weekday closed for another reason stays in the
// calendar; as no member has a bar on it, AddDay never marks it as traded.
bool IsHoliday(int date)
{
    const int monthDay = date % 10000;
    return monthDay == 101 || monthDay == 501 || monthDay == 1001;
}

/// Adds the sums of a member's day, but its prices only when `withPrices`.
void AddDay(Mb1900_KDataIndex& to, const Mb1900_KDataIndex& from, bool withPrices)
{
    if (withPrices) {
        to.previousValue += from.previousValue;
        to.openValue += from.openValue;
        to.highValue += from.highValue;
        to.lowValue += from.lowValue;
        to.closeValue += from.closeValue;
    }
    to.volume += from.volume;
    to.amount += from.amount;
    to.trades += from.trades;
    to.buyVolume += from.buyVolume;
    to.sellVolume += from.sellVolume;
    to.members = static_cast<std::int16_t>(to.members + from.members);
    to.advancers = static_cast<std::int16_t>(to.advancers + from.advancers);
    to.decliners = static_cast<std::int16_t>(to.decliners + from.decliners);
    to.unchanged = static_cast<std::int16_t>(to.unchanged + from.unchanged);
    to.closeSum += from.closeSum;
    to.traded = true;
}

/// A day on which the member had no bar: it stands at its last close, and trades nothing.
void AddStandingDay(Mb1900_KDataIndex& to, const Mb1900_KDataIndex& last, bool withPrices)
{
    if (withPrices) {
        for (double* value : {&to.previousValue, &to.openValue, &to.highValue, &to.lowValue, &to.closeValue})
            *value += last.closeValue;
    }
    to.members = static_cast<std::int16_t>(to.members + last.members);
    to.closeSum += last.closeSum;
}

void CountMove(Mb1900_KDataIndex& day, double price, double reference)
{
    // The conditional yields the field itself, not a copy, so the increment lands in the day; this
    // needs the three counters to have the same type.
    ++(price > reference ? day.advancers : price < reference ? day.decliners : day.unchanged);
}

void CountMove(IndexBreadth& breadth, int price, int reference)
{
    ++(price > reference ? breadth.advancers : price < reference ? breadth.decliners : breadth.unchanged);
}

int PriceWord(double price)
{
    return static_cast<int>((price + 0.000005) * kPriceScale);
}

/// A change in ten-thousandths, cut toward zero past what binary loses: a fall of 2% is -200 as a rise of 2% is 200.
int ChangeWord(double change)
{
    // The allowance has to follow the sign: added to -0.02 as a positive number it would give
    // -199.95, which the cast cuts to -199.
    const double allowance = change < 0 ? -0.000005 : 0.000005;
    return static_cast<int>((change + allowance) * 10000);
}

IndexMover MoverOf(std::uint8_t market, std::string_view code, double changePercent)
{
    // The change is kept in hundredths of a percent, cut toward zero: 1.239% becomes 123, and
    // 0.004% becomes 0, which Movers::Offer then refuses.
    IndexMover mover{.market = market, .change = static_cast<std::int32_t>(changePercent * 100)};
    mover.code = code.substr(0, 6);
    return mover;
}

/// The company figures of a basket's members, added up member by member.
class FundamentalSums {
public:
    explicit FundamentalSums(int today) : m_quarter(LastCompletedQuarter(today)) {}

    void Add(const LiveMember& member, double price)
    {
        if (!member.figures)
            return;
        const MemberFigures& f = *member.figures;
        // A delisted company counts only while it was still listed.
        if (f.delisted && !(f.listingDate < member.marketDate && member.marketDate < f.endDate))
            return;
        BasketFundamentals& sums = m_sums;
        sums.totalShares += f.totalShares;
        sums.issuedShares += f.issuedShares;
        sums.freeShares += f.freeShares;
        sums.circulatingShares += f.circulatingShares;
        sums.issuedValue += f.issuedShares * price;
        sums.freeValue += f.freeShares * price;
        sums.circulatingValue += f.circulatingShares * price;
        // A company's profit and income belong to all its shares; the member carries the part of its own.
        const double part = f.totalShares > 0 ? f.issuedShares / f.totalShares : 1;
        // Only companies that have reported for the last completed quarter enter these sums.
        // Profit, value and shares thus cover the same companies, and the ratios in Result() are
        // not skewed by late reports.
        if (f.reportDate == m_quarter.date) {
            ++sums.reportCount;
            m_earnings += f.reportedProfit * part;
            m_reportedValue += f.issuedShares * price;
            m_reportedShares += f.issuedShares;
        }
        // With 400 of 1000 shares issued, part is 0.4 and a net profit of 50 counts as 20.
        sums.netProfit += part * f.netProfit;
        sums.mainIncome += part * f.mainIncome;
        sums.shareholders += f.shareholders;
        sums.netAssets += f.netAssets;
        sums.totalAssets += f.totalAssets;
    }

    // Works on a copy, so it can be called between additions. After three quarters, earnings of 30
    // are projected to 30 * 4 / 3 = 40, and a reported value of 800 then gives a ratio of 20. A
    // loss leaves the ratio unset.
    BasketFundamentals Result() const
    {
        BasketFundamentals sums = m_sums;
        sums.quarter = m_quarter.quarter;
        if (m_reportedShares > 0)
            sums.earningsPerShare = m_earnings / m_reportedShares;
        // The year's earnings are projected from the quarters so far; a year-end report needs none.
        if (m_quarter.quarter < 4 && sums.earningsPerShare > 0)
            sums.priceEarnings = m_reportedValue / (m_earnings * 4 / m_quarter.quarter);
        return sums;
    }

private:
    QuarterEnd m_quarter;
    BasketFundamentals m_sums;
    double m_earnings = 0, m_reportedValue = 0, m_reportedShares = 0;
};

}  // namespace

MemberFigures FiguresOf(const BaseData_HZ& summary)
{
    const auto date = [&](int field) { return static_cast<int>(summary[field]); };
    return {.totalShares = summary[Field::TotalShares],
            .issuedShares = summary[Field::IssuedShares],
            .freeShares = summary[Field::FreeShares],
            .circulatingShares = summary[Field::CirculatingShares],
            .netProfit = summary[Field::NetProfit],
            .mainIncome = summary[Field::MainIncome],
            .shareholders = summary[Field::Shareholders],
            .netAssets = summary[Field::NetAssets],
            .totalAssets = summary[Field::TotalAssets],
            .reportDate = date(Field::ReportDate),
            .reportedProfit = summary.reports[0].netProfit,
            .delisted = summary.delisted != 0,
            .listingDate = date(Field::ListingDate),
            .endDate = date(Field::EndDate)};
}

QuarterEnd LastCompletedQuarter(int date)
{
    // Indexed by the number of quarters completed this year, so entry 0 is the year end before.
    // 20240515 gives 20240331 and quarter 1; 20240331 still lies in the first quarter and gives
    // 20231231 and quarter 4.
    static constexpr int kQuarterEnds[] = {1231, 331, 630, 930};
    const int year = date / 10000;
    const int current = (date / 100 % 100 - 1) / 3;  // 0 for January to March
    if (current == 0)
        return {(year - 1) * 10000 + kQuarterEnds[0], 4};
    return {year * 10000 + kQuarterEnds[current], current};
}

const std::vector<int>& SlotTimes()
{
    // Built once, in ascending order; the binary search in Finish and the single walk through the
    // trades in AddMemberIntraday depend on that order.
    static const std::vector<int> times = [] {
        std::vector<int> made;
        made.reserve(kSlotCount);
        for (const auto& run : kSlotRuns)
            for (int n = 0; n < run.count; ++n)
                made.push_back(run.first + n * kSlotStep);
        return made;
    }();
    return times;
}

int CalendarStart(int startDate)
{
    // Taking 80000 off the date lowers the year by eight and keeps month and day: 20200615 becomes
    // 20120615. 20100104 would give 20020104 and is raised to 20060103.
    const int raised = std::max(startDate, kEarliestStartDate);
    return std::max(raised - kHistoryYears * 10000, kEarliestCalendarDay);
}

std::vector<Mb1900_KDataIndex> TradingCalendar(int startDate, int today)
{
    std::vector<Mb1900_KDataIndex> days;
    if (!IsValidDate(today))
        return days;
    const int first = CalendarStart(startDate);
    // Room for about five days in seven. The difference is held at 0 before the cast, which would
    // turn a negative one into a huge size.
    days.reserve(static_cast<std::size_t>(std::max(0, DateToDays(today) - DateToDays(first))) * 5 / 7 + 1);
    for (int date = first; date < today; date = AddDays(date, 1))
        if (!IsWeekend(date) && !IsHoliday(date))
            days.push_back({.date = date});
    return days;
}

int WeightQuantity(double weightRatio, double price)
{
    // A ratio, not the weight as entered: a system basket's weights are amounts in yuan, far beyond an int's shares.
    constexpr double kYuanPerRatio = 100.0 * 10000;
    if (price <= kNothing || weightRatio <= 0)
        return 0;
    // A ratio of 5 at a price of 20 gives 5 * 1000000 / 20 = 250000. The cap keeps the cast within
    // an int: a ratio of 100 at 0.01 would give 10000000000.
    return static_cast<int>(std::min(weightRatio * kYuanPerRatio / price, 2.0e9));
}

std::vector<Mb1900_KDataIndex> AccumulateMemberDays(std::span<const analysisdata> bars, double quantity,
                                                    int basketStart, int marketDate)
{
    std::vector<Mb1900_KDataIndex> days;
    if (bars.empty())
        return days;
    std::vector<analysisdata> extended;
    // A flat bar on the market date carries the last close forward. MergeMemberSeries stops once
    // the bars run out, so with a last bar on 20240603 and a market date of 20240606, the 4th and
    // 5th get standing days only thanks to it. A last bar without volume gets no such extension,
    // and the series ends there.
    if (bars.back().date < marketDate && bars.back().volume > 0) {
        extended.assign(bars.begin(), bars.end());
        const double close = bars.back().close;
        extended.push_back({.date = marketDate, .open = close, .high = close, .low = close, .close = close});
        // The span now views the local copy, which outlives the loop; the returned days hold
        // values, not references to it.
        bars = extended;
    }
    days.reserve(bars.size());
    for (std::size_t n = 0; n < bars.size(); ++n) {
        const analysisdata& bar = bars[n];
        Mb1900_KDataIndex& day = days.emplace_back(Mb1900_KDataIndex{.date = bar.date, .time = bar.time});
        if (quantity <= 0)
            continue;
        // The first bar has no previous close to be measured against, unless the basket starts on it.
        if (n > 0 || bar.date == basketStart) {
            day.openValue = quantity * bar.open;
            day.highValue = quantity * bar.high;
            day.lowValue = quantity * bar.low;
            day.closeValue = quantity * bar.close;
        }
        // Turnover is the security's own and is not multiplied by the quantity, unlike the four
        // prices above.
        const double volume = std::max(bar.volume, 0.0);
        day.volume = volume;
        day.amount = bar.amount;
        day.trades = bar.tradeCount;
        day.buyVolume = volume * bar.buyShare;
        day.sellVolume = volume * (1 - bar.buyShare);
        day.members = 1;
        day.closeSum = bar.close;
        if (n > 0) {
            day.previousValue = quantity * bars[n - 1].close + 0.0001;
            CountMove(day, bar.close, bars[n - 1].close);
        }
    }
    if (days.size() > 1 && days.back().previousValue < 0)
        days.pop_back();
    return days;
}

// Steps through both series in one walk, so both must be in ascending order of date. With basket
// days Monday to Wednesday and bars on Monday and Wednesday, Tuesday becomes a standing day at
// Monday's close. Days before the member's first bar get nothing, as there is no last close yet.
void MergeMemberSeries(std::vector<Mb1900_KDataIndex>& days, std::span<const Mb1900_KDataIndex> member, int start,
                       int end)
{
    auto day = std::ranges::lower_bound(days, start, {}, &Mb1900_KDataIndex::date);
    auto next = member.begin();
    const Mb1900_KDataIndex* last = nullptr;
    bool contributed = false;
    for (; day != days.end() && day->date <= end && next != member.end(); ++day) {
        // Bars between two of the basket's days are passed over; the last of them still sets the close.
        while (next != member.end() && next->date < day->date)
            last = &*next++;
        if (next != member.end() && next->date == day->date) {
            if (next->date >= start) {
                // On the member's first day in the window contributed is still false, so its sums
                // count but its prices do not; from the next day on, previous value and close
                // enter together.
                AddDay(*day, *next, contributed);
                contributed = true;
            }
            last = &*next++;
        } else if (last && next != member.end()) {
            AddStandingDay(*day, *last, contributed);
            contributed = true;
        }
    }
}

double MoverScore(double changePercent, double amountInTenThousands)
{
    if (amountInTenThousands <= 0 || changePercent <= -100)
        return 0;
    // Positive for a rise and negative for a fall, growing with both change and amount; the
    // arctangent keeps it within about 100 either way. A rise of 10% on 880 scores about 6.1. The
    // guard above keeps the logarithm's argument positive.
    return 64 * std::atan(std::log(1 + changePercent / 100) * std::log(1 + amountInTenThousands / 512));
}

void Movers::Offer(const IndexMover& mover, double score)
{
    if (mover.change == 0)
        return;
    const bool rose = mover.change > 0;
    std::vector<Entry>& list = rose ? m_leaders : m_laggers;
    // Leaders run from the highest score down, laggers from the lowest up, so back() is the
    // weakest entry. A full list refuses an equal score and the earlier mover stays. Offering 4 to
    // leaders 9, 7, 5, 3, 1 puts it after 5 and drops 1.
    if (list.size() >= kMoverCount && (rose ? list.back().score >= score : list.back().score <= score))
        return;
    const auto before = std::ranges::find_if(
        list, [&](const Entry& entry) { return rose ? entry.score < score : entry.score > score; });
    if (before == list.end() && list.size() >= kMoverCount)
        return;
    list.insert(before, {mover, score});
    if (list.size() > kMoverCount)
        list.pop_back();
}

void Movers::Into(IndexBreadth& breadth) const
{
    // Cleared first, so that places beyond the movers found are empty.
    breadth.leaders = {};
    breadth.laggers = {};
    for (std::size_t n = 0; n < m_leaders.size(); ++n)
        breadth.leaders[n] = m_leaders[n].mover;
    for (std::size_t n = 0; n < m_laggers.size(); ++n)
        breadth.laggers[n] = m_laggers[n].mover;
}

SlotTable SlotTable::Empty()
{
    SlotTable table;
    table.slots.reserve(kSlotCount);
    for (const int time : SlotTimes())
        table.slots.push_back({.time = time});
    table.movers.resize(kSlotCount);
    return table;
}

void SlotTable::Finish(int time)
{
    // A slot exactly at the given time stays and later ones go; a time of 0 removes them all. The
    // movers are resized along, since they are matched to slots by index.
    const auto after = std::ranges::upper_bound(slots, time, {}, &BasketValues::time);
    slots.erase(after, slots.end());
    movers.resize(slots.size());
    for (std::size_t n = 0; n < slots.size(); ++n)
        movers[n].Into(slots[n].breadth);
}

int AddMemberIntraday(SlotTable& table, const MemberToday& member, double quantity, double lastClose)
{
    const auto standAll = [&](double amount, double price) {
        for (BasketValues& slot : table.slots) {
            slot.index += amount * price;
            ++slot.breadth.members;
        }
    };
    // A security without a quote position stands at its last close in all slots. Returning 0 keeps
    // it from extending the basket's last trade time.
    if (!member.listed) {
        if (quantity > 0) {
            standAll(quantity, lastClose);
            table.previousValue += quantity * lastClose;
        }
        return 0;
    }
    table.previousValue += quantity * lastClose;
    if (member.trades.empty()) {
        standAll(std::abs(quantity), lastClose);
        return 0;
    }
    const int lastCloseWord = PriceWord(lastClose);
    auto trade = member.trades.begin();
    const VQTickData_Packet* current = nullptr;
    for (std::size_t n = 0; n < table.slots.size(); ++n) {
        BasketValues& slot = table.slots[n];
        // Moves to the latest trade at or before the slot's time. Of trades at 34201 and 34207,
        // slot 34200 sees neither and slot 34210 uses only the second. A slot without a new trade
        // repeats the current one. Trades must therefore come oldest first.
        while (trade != member.trades.end() && trade->seconds() <= slot.time)
            current = &*trade++;
        ++slot.breadth.members;
        // Until the first priced trade the member is valued at its previous close and counts as a
        // member, but neither as a move nor as a mover.
        if (!current || current->price < 1) {
            slot.index += quantity * member.previousClose;
            continue;
        }
        const double price = PriceFromInt(current->price);
        slot.index += quantity * price;
        slot.volume += current->volume;
        slot.amount += current->amount;
        slot.trades += static_cast<std::int32_t>(current->trades);
        slot.buyVolume += static_cast<double>(current->buyVolume);
        slot.sellVolume += static_cast<double>(current->sellVolume);
        CountMove(slot.breadth, current->price, lastCloseWord);
        if (lastCloseWord > 0 && current->price != lastCloseWord) {
            const double change = (current->price - lastCloseWord) * 100.0 / lastCloseWord;
            table.movers[n].Offer(MoverOf(member.market, member.code, change), MoverScore(change, current->amount));
        }
    }
    return member.trades.back().seconds();
}

LiveResult LiveBasketValues(int kind, std::span<const VQCOMBDETAIL> rows, const LiveLookup& lookup,
                            double previousIndexClose, int today)
{
    LiveResult result;
    FundamentalSums fundamentals(today);
    BasketValues& values = result.values;
    values.time = -1;
    Movers movers;
    double weighed = 0, base = 0, prices = 0, previousPrices = 0;
    const bool byWeight = IsWeightKind(kind);
    for (const VQCOMBDETAIL& row : rows) {
        const LiveMember* member = lookup(row);
        if (!member)
            continue;
        values.time = std::max(values.time, member->time);
        const double previous = member->previousClose;
        if (member->last > kNothing && previous > kNothing) {
            const double change = (member->last - previous) * 100 / previous;
            movers.Offer(MoverOf(member->market, member->code, change), MoverScore(change, member->amount / 10000));
        }
        if (member->limit == trading::LIMIT_STATE_UP)
            ++result.atUpperLimit;
        else if (member->limit == trading::LIMIT_STATE_DOWN)
            ++result.atLowerLimit;
        else if (member->limit == trading::LIMIT_STATE_HALTED)
            ++result.halted;
        ++values.breadth.members;
        if (member->last > kNothing)
            CountMove(values.breadth, PriceWord(member->last), PriceWord(previous));
        // Before the first trade a crossed book in whole yuan is the price the auction is heading for.
        const bool bookAgrees = !member->inAuction && member->bid1 > 0 &&
                                static_cast<int>(member->bid1 + kNothing) == static_cast<int>(member->ask1 + kNothing);
        // The first price available wins: last, then the bid of an agreeing book, then the
        // previous close. A bid of 10.20 and an ask of 10.90 agree, as both are cut to 10.
        const double price = member->last >= 0.00001 ? member->last : bookAgrees ? member->bid1 : previous;
        // Either way, weighed / base is the basket's change on the day. Weights 60 and 40 with the
        // first member up 10% give 106 / 100; 100 shares going from 10 to 11 beside 50 unchanged
        // at 20 give 2100 / 2000.
        if (byWeight) {
            if (previous > kNothing)
                weighed += row.weight * price / previous;
            base += row.weight;
        } else {
            weighed += row.quantity * price;
            base += row.quantity * previous;
        }
        prices += price;
        previousPrices += previous;
        fundamentals.Add(*member, price);
        values.volume += member->volume / 100;
        values.amount += member->amount / 100;
        values.buyVolume += member->buyVolume / 100;
        values.sellVolume += member->sellVolume / 100;
        values.trades += member->trades;
        for (std::size_t level = 0; level < values.askVolumes.size(); ++level) {
            values.askVolumes[level] += member->askVolumes[level] / 100;
            values.bidVolumes[level] += member->bidVolumes[level] / 100;
        }
    }
    movers.Into(values.breadth);
    values.fundamentals = fundamentals.Result();
    const int counted = values.breadth.members;
    if (counted > 0) {
        values.breadth.averagePrice = ScaledPrice(prices / counted);
        values.breadth.previousAveragePrice = ScaledPrice(previousPrices / counted);
    }
    // Compares plain sums of prices, without weight or quantity: 11 and 20 after 10 and 20 give 31
    // / 30 - 1, stored as 333.
    if (previousPrices > 0)
        values.breadth.unweightedChange = ChangeWord(prices / previousPrices - 1);
    // Without a base there is no index and valid stays unset, yet breadth, volumes and
    // fundamentals are already filled in.
    if (weighed <= 0 || base <= 0)
        return result;
    // Cut, not rounded, to two decimals: 1056.789 becomes 1056.78.
    values.index = std::trunc(previousIndexClose * weighed / base * 100) / 100;
    values.marketValue = byWeight ? 0 : weighed;
    result.valid = true;
    return result;
}

}  // namespace tt::baskets
