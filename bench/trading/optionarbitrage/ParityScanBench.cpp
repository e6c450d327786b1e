// One monitor cycle over one underlying with 40 strikes and four months: parity of every strike and month, the
// vertical and box spreads of every pair of strikes, and the 11 best rows of each table, against a plain loop that
// reads each quote once and computes the same values.

#include "harness/Bench.h"
#include "trading/arbitrage/optionarbitrage/api/Monitor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace tt::trading::optionarbitrage {
namespace {

// Makes a synthetic option chain with a quote for every contract, then times a step of the monitor
// store against PlainScan over the same data. The store reaches the quotes, fees and time through
// the callbacks in CalcSources, while PlainScan first copies the prices into arrays indexed by
// month and strike. The world is built once and stays constant, so each run works on equal input.
// One step is taken before the timing starts.
constexpr int kStrikes = 40;
constexpr int kToday = 20261229;
// The position in this array is the month index used throughout. Counted from kToday the expiries
// are 29, 57, 85 and 176 days away.
constexpr std::array kExpiries{20270127, 20270224, 20270324, 20270623};
constexpr int kUnit = 10000;

struct World {
    OPUNDERLYINGINFO underlying{.code = "510050", .market = "SH", .name = "50ETF", .contracts = {}};
    OptionLegQuote etf;
    // Keyed by the stockIndex of the contracts, which is how both sides get from a contract to its
    // quote.
    std::unordered_map<StockPosition, OptionLegQuote> quotes;
    FEERATEALLDATA fees;
};

// Yields 4 * 40 * 2 = 320 contracts with indexes 1000 to 1319. An index is 1000 + 80 * month + 2 *
// n, plus 1 for a put: month 1, n 10, put gives 1101.
World MakeWorld()
{
    World world;
    world.etf.type = OptionLegQuote::kFundType;
    world.etf.code = "510050";
    world.etf.market = "SH";
    world.etf.last = world.etf.bid = 2.5;
    world.etf.ask = 2.501;
    world.fees.fundOptions.contractFee = 2;
    world.fees.minimumOptionFee = 5;
    world.fees.shanghai.fundBuyRate = 2.5f;
    world.fees.shanghai.minimumFee = 5;
    world.fees.marginMultiple = 1;
    StockPosition index = 1000;
    for (int month = 0; month < std::ssize(kExpiries); ++month)
        for (int n = 0; n < kStrikes; ++n)
            for (const char type : {'C', 'P'}) {
                const double strike = 2.0 + 0.05 * n;
                // The call and the put of a strike get the same time value. At strike 2.5 in the
                // first month (n = 10) the intrinsic value is 0, so the price is 0.02 + 0.003 *
                // (70 % 5 - 2) = 0.014.
                const double intrinsic = type == 'C' ? std::max(2.5 - strike, 0.0) : std::max(strike - 2.5, 0.0);
                // Time value, with a wobble that opens an arbitrage here and there.
                const double price = intrinsic + 0.02 * (month + 1) + 0.003 * ((n * 7 + month * 3) % 5 - 2);
                OPCHAINITEM item;
                item.stockIndex = index;
                item.code = std::to_string(10000000 + index);
                item.market = "SH";
                item.callOrPut = type;
                // Rounded rather than cut off, since a product such as 2.05 * 10000 can land just
                // below the whole number.
                item.strike = static_cast<std::int32_t>(std::lround(strike * 10000));
                item.expiry = kExpiries[month];
                item.unit = kUnit;
                item.tradeCode = "510050C2701M02500";
                world.underlying.contracts.push_back(item);
                OptionLegQuote quote;
                quote.position = index;
                quote.updateTime = 36000;
                quote.type = 0x90;
                quote.code = item.code.view();
                quote.market = "SH";
                quote.decimals = 4;
                // Keeps a price positive whatever the formula gives. With the present constants
                // the lowest is 0.014, so the bid below stays positive too.
                quote.last = std::max(price, 0.0001);
                quote.bid = quote.last - 0.0005;
                quote.ask = quote.last + 0.0005;
                OPTION_CONTRACT_INFO terms;
                terms.callOrPut = type;
                terms.contractUnit = kUnit;
                terms.strike = item.strike;
                terms.expiryDate = item.expiry;
                quote.contract = terms;
                // The index advances only here, after the contract, its quote and the map key have
                // all used the same value.
                world.quotes.emplace(index++, quote);
            }
    return world;
}

// The floor --------------------------------------------------------------------------------------------------

/// Days from today to an expiry within the year, by day counts.
int PlainDays(int expiry)
{
    // Splits the digits of the date: 20270127 becomes 2027, 1 and 27.
    const auto days = [](int date) {
        return std::chrono::sys_days{std::chrono::year{date / 10000} / (date / 100 % 100) / (date % 100)};
    };
    // The lower bound of 1 keeps the divisions by days finite for an expiry that is today or past.
    return std::clamp(static_cast<int>((days(expiry) - days(kToday)).count()), 1, 366);
}

double PlainMargin(double etf, double strike, double bid, bool call)
{
    const double out = call ? std::max(strike - etf, 0.0) : std::max(etf - strike, 0.0);
    return (call ? bid + std::max(0.12 * etf - out, 0.07 * etf)
                 : std::min(bid + std::max(0.12 * etf - out, 0.07 * strike), strike)) *
           kUnit;
}

struct PlainRow {
    char name[32];
    int profit;
    double annualised;
};

/// Keeps the 11 most profitable rows, each name once.
void Offer(std::vector<PlainRow>& table, const PlainRow& row)
{
    // A known name is overwritten even by a lower profit, so the table must be sorted again.
    // Within one PlainScan the names of a table are all different, so the search costs time but
    // finds nothing.
    for (PlainRow& kept : table)
        if (std::strcmp(kept.name, row.name) == 0) {
            kept = row;
            std::ranges::sort(table, [](const PlainRow& a, const PlainRow& b) { return a.profit > b.profit; });
            return;
        }
    // Until 11 rows are held a profit of 1 is enough. After that a row must beat the last one,
    // which is the smallest because the table is sorted after each change; a tie leaves the table
    // as it is.
    if (table.size() < 11) {
        if (row.profit >= 1)
            table.push_back(row);
    } else if (table.back().profit < row.profit) {
        table.back() = row;
    } else {
        return;
    }
    std::ranges::sort(table, [](const PlainRow& a, const PlainRow& b) { return a.profit > b.profit; });
}

// Adds up the annualised parity returns and the profits of the rows kept, so that the result
// depends on all the work done.
double PlainScan(const World& world)
{
    const double etfAsk = world.etf.ask, etfLast = world.etf.last;
    struct Option {
        double bid, ask, last;
    };
    // Each quote read once: by month and strike.
    std::vector<Option> calls(kExpiries.size() * kStrikes), puts(calls.size());
    for (const OPCHAINITEM& item : world.underlying.contracts) {
        const OptionLegQuote& quote = world.quotes.at(item.stockIndex);
        // The expiry must be one of kExpiries: for another one find returns the end, and the index
        // would run past the arrays.
        const int month = static_cast<int>(std::ranges::find(kExpiries, item.expiry) - kExpiries.begin());
        // Reverses the strike formula of MakeWorld: 20500 gives 0.05 / 0.05 = 1, rounded because
        // the division is inexact.
        const int n = static_cast<int>(std::lround((item.strike / 10000.0 - 2.0) / 0.05));
        (item.callOrPut == 'C' ? calls : puts)[month * kStrikes + n] = {quote.bid, quote.ask, quote.last};
    }
    double total = 0;
    for (int month = 0; month < std::ssize(kExpiries); ++month) {
        const int days = PlainDays(kExpiries[month]);
        for (int n = 0; n < kStrikes; ++n) {
            const Option& c = calls[month * kStrikes + n];
            const Option& p = puts[month * kStrikes + n];
            const double strike = 2.0 + 0.05 * n;
            // Two legs at 2 make 4, which is under the minimum, so 5 is charged for each leg: 10.
            double optionFee = 2 * 2;
            if (optionFee < 5)
                optionFee = 10;
            const double fees = optionFee + std::max(etfLast * 2.5 * kUnit / 10000, 5.0);
            // Buys the fund and the put at their asks and sells the call at its bid, which locks
            // in the strike. For strike 2.5 in the first month: (2.5 - 2.501 - 0.0145 + 0.0135) *
            // 10000 = -20, less fees of 10 + 6.25, is -36.25.
            const double profit = (strike - etfAsk - p.ask + c.bid) * kUnit - fees;
            total += 365.0 / days * profit / (kUnit * etfAsk + kUnit * p.ask + fees);
        }
    }
    std::vector<PlainRow> vertical, box;
    // j starts above i, so low is below high and width is positive. The 780 pairs over four months
    // offer 6,240 rows to each table.
    for (int i = 0; i < kStrikes; ++i)
        for (int j = i + 1; j < kStrikes; ++j)
            for (int month = 0; month < std::ssize(kExpiries); ++month) {
                const Option &cl = calls[month * kStrikes + i], &ch = calls[month * kStrikes + j];
                const Option &pl = puts[month * kStrikes + i], &ph = puts[month * kStrikes + j];
                const double low = 2.0 + 0.05 * i, high = 2.0 + 0.05 * j, width = high - low;
                const int days = PlainDays(kExpiries[month]);
                // The minimum applies to the sum but is charged per leg: two legs make 4 and so
                // cost 10, four legs make 8 and cost 8.
                const auto fees = [](double lastSum, int legs) {
                    const double fee = 2.0 * legs + 0 * lastSum;
                    return fee < 5 ? 5.0 * legs : fee;
                };
                PlainRow row;
                // 20270127 / 100 % 10000 = 2701, the year and month that keep the names of
                // different expiries apart.
                const int yymm = kExpiries[month] / 100 % 10000;
                const auto name = [&](const char* suffix) {
                    std::snprintf(row.name, sizeof row.name, "50ETF%04d@%.4f/%.4f%s", yymm, low, high, suffix);
                };
                const double callFees = fees(cl.last + ch.last, 2);
                // Sells the low call and buys the high one; it pays only when the credit exceeds
                // the width, the most the pair can lose at expiry.
                double profit = (cl.bid - ch.ask - width) * kUnit - 2 * callFees;
                name("");
                // The tables rank by whole numbers, while the annualised return below still uses
                // the unrounded profit.
                row.profit = static_cast<int>(std::nearbyint(profit));
                row.annualised =
                    365.0 / days * profit / (kUnit * ch.ask + callFees + PlainMargin(etfLast, low, cl.bid, true));
                Offer(vertical, row);
                const double putFees = fees(ph.last + pl.last, 2);
                // The mirror image with puts: the high strike is sold and the low one bought, so
                // the margin is for the high put.
                profit = (ph.bid - pl.ask - width) * kUnit - 2 * putFees;
                name("-P");
                row.profit = static_cast<int>(std::nearbyint(profit));
                row.annualised =
                    365.0 / days * profit / (kUnit * pl.ask + putFees + PlainMargin(etfLast, high, ph.bid, false));
                Offer(vertical, row);
                const double boxFees = fees(cl.last + ch.last + pl.last + ph.last, 4);
                // Both spreads together owe exactly the width at expiry, wherever the fund ends,
                // so credit less width is the result before fees.
                profit = ((cl.bid - ch.ask) + (ph.bid - pl.ask) - width) * kUnit - 1.5 * boxFees;
                name("");
                row.profit = static_cast<int>(std::nearbyint(profit));
                row.annualised = 365.0 / days * profit /
                                 (kUnit * pl.ask + kUnit * ch.ask + boxFees + PlainMargin(etfLast, low, cl.bid, true) +
                                  PlainMargin(etfLast, high, ph.bid, false));
                Offer(box, row);
                // The opposite position receives the width at expiry. The legs sold are now the
                // high call and the low put, and the margins below change with them.
                profit = ((ch.bid - cl.ask) + (pl.bid - ph.ask) + width) * kUnit - 1.5 * boxFees;
                name("-R");
                row.profit = static_cast<int>(std::nearbyint(profit));
                row.annualised = 365.0 / days * profit /
                                 (kUnit * cl.ask + kUnit * ph.ask + boxFees + PlainMargin(etfLast, high, ch.bid, true) +
                                  PlainMargin(etfLast, low, pl.bid, false));
                Offer(box, row);
            }
    for (const PlainRow& row : vertical)
        total += row.profit;
    for (const PlainRow& row : box)
        total += row.profit;
    return total;
}

const bench::Benchmark scan("option-parity-scan", [] {
    // Static, so the lambdas below can use it without a capture and it outlives the store that
    // holds them.
    static const World world = MakeWorld();
    CalcSources sources{.quoteByIndex = [](StockPosition index) -> std::optional<OptionLegQuote> {
                            const auto found = world.quotes.find(index);
                            return found == world.quotes.end() ? std::nullopt : std::optional(found->second);
                        },
                        .quoteByCode = [](std::string_view, std::string_view) { return std::optional(world.etf); },
                        .fees = [] { return world.fees; },
                        .stockAccountType = [] { return 1; },
                        .now =
                            [] {
                                // A fixed time instead of the clock keeps the days to expiry the
                                // same on each run and equal to those of PlainDays.
                                return DateTime{kToday, 100000};
                            }};
    auto store =
        std::make_shared<OPMonitorStore>(std::make_unique<OPChainInfo>(std::vector{world.underlying}), sources);
    // Leaves the work of a first step out of the timing.
    store->Step();
    return bench::Compare([store] { store->Step(); }, [] { bench::Keep(PlainScan(world)); });
});

}  // namespace
}  // namespace tt::trading::optionarbitrage
