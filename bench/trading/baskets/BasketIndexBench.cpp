// The historical pass of a 300-member basket over some 2,000 days and today's 1,494 slots, against a plain loop that
// merges the same bars and trades into the same calendar once.

#include "base/Calendar.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "harness/Bench.h"
#include "trading/baskets/basketstore/index/HistoryPass.h"

#include <cmath>
#include <map>

namespace tt::baskets {
namespace {

constexpr int kMembers = 300;
constexpr int kToday = 20260107;
constexpr int kTradesPerMember = 4000;

// The bars and trades are keyed by the member's code, and the record lists the members in the
// order of their codes. PlainPass and the sources below only read it.
struct World {
    std::map<std::string, std::vector<analysisdata>> bars;
    std::map<std::string, std::vector<VQTickData_Packet>> trades;
    CombIndexRecord record;
};

World MakeWorld()
{
    World market;
    market.record.code = "100001";
    market.record.head.kind = COMB_KIND_QUANTITY;
    // A basket changed 100 days after its start date gets eight years of calendar.
    market.record.startDate = 20260101;
    const auto calendar = TradingCalendar(market.record.startDate, kToday);
    for (int n = 0; n < kMembers; ++n) {
        const std::string code = std::to_string(600000 + n);
        VQCOMBDETAIL row;
        row.code = code;
        row.market = "SH";
        // Quantities run from 100 to 700, so that members weigh differently in the sums.
        row.quantity = 100 * (1 + n % 7);
        market.record.members.push_back(row);
        auto& bars = market.bars[code];
        // Every tenth member was suspended now and then.
        for (std::size_t day = 0; day < calendar.size(); ++day)
            if (n % 10 != 0 || day % 17 != 0)
                bars.push_back({.date = calendar[day].date,
                                .open = 10,
                                .high = 11,
                                .low = 9,
                                .close = 10 + (day % 13) * 0.1,
                                .volume = 1000,
                                .amount = 10000});
        auto& trades = market.trades[code];
        // Volume and amount grow with t because they are running totals of the day: a reader takes
        // those of the latest trade and must not sum them over trades. Prices are in
        // ten-thousandths, so 100490 is 10.049.
        for (int t = 0; t < kTradesPerMember; ++t)
            trades.push_back({.timeWord = static_cast<std::uint32_t>(34200 + t * 5),
                              .price = 100000 + (t % 50) * 10,
                              .volume = 100.0 * t,
                              .amount = 1000.0 * t});
    }
    return market;
}

/// The floor: each member's bars and trades read as the pass reads them (copies, as the quote service gives them),
/// the bars placed by date into the calendar with a running carry, the trades into the slots with a running index.
double PlainPass(const World& market, const HistorySources& sources)
{
    // All members add into this one calendar, so each day's figures are sums over the basket.
    auto days = TradingCalendar(market.record.startDate, kToday);
    const std::vector<int>& times = SlotTimes();
    struct Slot {
        double value = 0, volume = 0, amount = 0;
        int members = 0;
        std::array<double, 5> leaders{};  ///< the best scores, highest first
    };
    std::vector<Slot> slots(times.size());
    for (const VQCOMBDETAIL& row : market.record.members) {
        const double q = row.quantity;
        const auto bars = sources.dayBars(row.code.view(), row.market.view());
        // Bars and calendar both ascend by date, so b never goes back and each member's bars are
        // walked once.
        std::size_t b = 0;
        double last = 0;
        bool first = true;
        for (Mb1900_KDataIndex& day : days) {
            // Bars dated before the calendar day add nothing to any day, but their close is
            // carried on as the price before it.
            while (b < bars.size() && bars[b].date < day.date)
                last = bars[b++].close;
            if (b < bars.size() && bars[b].date == day.date) {
                const analysisdata& bar = bars[b++];
                // On the day of a member's first matched bar there is no earlier calendar day to
                // compare with, so its prices are left out and only volume and amount count. A
                // member with bars from day 1 adds to the values from day 2 on.
                if (!first) {
                    day.previousValue += q * last;
                    day.openValue += q * bar.open;
                    day.highValue += q * bar.high;
                    day.lowValue += q * bar.low;
                    day.closeValue += q * bar.close;
                }
                day.volume += bar.volume;
                day.amount += bar.amount;
                last = bar.close;
                first = false;
            } else if (!first) {
                // Without a bar the member stays in the basket at its last close in all five
                // figures. Leaving it out would make the basket's value drop on each suspended
                // day.
                day.previousValue += q * last;
                day.openValue += q * last;
                day.highValue += q * last;
                day.lowValue += q * last;
                day.closeValue += q * last;
            }
        }
        // The quote is used without a test, so the source must know every member. Its position is
        // the key by which the trades are fetched.
        const auto trades = sources.todayTrades(sources.quote(row.code.view(), row.market.view())->position);
        std::size_t t = 0;
        const VQTickData_Packet* trade = nullptr;
        for (std::size_t s = 0; s < times.size(); ++s) {
            // After this loop, trade is the latest one up to the slot's time. With a trade every 5
            // seconds from 34200, a slot at 34260 gets trade 12, with price 10.012 and amount
            // 12000. A slot without new trades keeps the one before.
            while (t < trades.size() && trades[t].seconds() <= times[s])
                trade = &trades[t++];
            Slot& slot = slots[s];
            ++slot.members;
            // Before its first trade a member counts at its last close, with no volume or amount.
            if (!trade) {
                slot.value += q * last;
                continue;
            }
            slot.value += q * trade->price / 10000.0;
            slot.volume += trade->volume;
            slot.amount += trade->amount;
            // The change is in percent of the last close: 10.049 against 10 gives 0.49.
            const double change = (trade->price / 10000.0 - last) * 100 / last;
            if (change > 0) {
                // Both logarithms are zero or more here, and atan stays below half of pi, so a
                // score lies between 0 and about 100.5. An amount of 0 scores 0, which takes no
                // place because the comparison below is strict.
                const double score = 64 * std::atan(std::log(1 + change / 100) * std::log(1 + trade->amount / 512));
                auto place = std::ranges::find_if(slot.leaders, [&](double held) { return held < score; });
                // The places from the found one on move down by one and the lowest score drops
                // out: 8 put into 9, 7, 5, 0, 0 gives 9, 8, 7, 5, 0. Moving backward keeps a score
                // from being overwritten before it is copied.
                if (place != slot.leaders.end()) {
                    std::move_backward(place, slot.leaders.end() - 1, slot.leaders.end());
                    *place = score;
                }
            }
        }
    }
    // One figure from the days, one from the slots and one from the leaders go into the result, so
    // that it depends on all three parts of the work. Both lists must have an entry.
    return days.back().closeValue + slots.back().value + slots.back().leaders[0];
}

const bench::Benchmark pass("basket-index", [] {
    const World market = MakeWorld();
    const HistorySources sources{
        .quote =
            [](std::string_view code, std::string_view market) {
                stock_hq quote{};
                quote.code = code;
                quote.market = market;
                quote.position = MakePosition(Market::SH, 2);
                quote[Field::Last] = quote[Field::PreviousClose] = 10;
                return std::optional(quote);
            },
        .dayBars = [&](std::string_view code, std::string_view) { return market.bars.at(std::string(code)); },
        .todayTrades = {},
        .marketDate = [](std::string_view) { return kToday; },
        .write = [](const VQStockCode_Packet& code,
                    std::span<const Mb1900_KDataIndex> days) { return !days.empty() && code.extension; },
    };
    // The trades come by position; one position per member would need a table, so they are looked up by code.
    HistorySources withTrades = sources;
    // Entry n belongs to code 600000 + n, the order in which MakeWorld added the members. The
    // pointers stay good because market is const and outlives the runs.
    std::vector<const std::vector<VQTickData_Packet>*> byMember;
    for (const VQCOMBDETAIL& row : market.record.members)
        byMember.push_back(&market.trades.at(row.code.str()));
    // The plain quote source is captured as a copy in base, so replacing the one in withTrades
    // does not make this call itself. Code 600042 gets the position with index 42, which
    // todayTrades turns back into entry 42.
    withTrades.quote = [&, base = sources.quote](std::string_view code, std::string_view text) {
        auto quote = base(code, text);
        quote->position = MakePosition(Market::SH, std::stoi(std::string(code)) - 600000);
        return quote;
    };
    withTrades.todayTrades = [&](StockPosition position) {
        return *byMember[static_cast<std::size_t>(IndexOf(position))];
    };
    return bench::Compare(
        [&] {
            // Each run gets a new copy of the record and a new progress, so it cannot start from
            // what an earlier run left in them.
            std::vector records{market.record};
            PassProgress progress;
            bench::Keep(RunHistoryPass(records, withTrades, kToday, {}, progress));
        },
        [&] { bench::Keep(PlainPass(market, withTrades)); });
});

}  // namespace
}  // namespace tt::baskets
