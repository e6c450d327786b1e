/*
 * Steps the option monitor over an invented chain and checks the parity rows and the ranked spread
 * tables that come out. Market holds the contracts and their quotes: the store gets a copy of the
 * contracts, but asks Market for each quote through callbacks, so a test can change a quote
 * between two steps. Contracts must therefore be added before Store is called, and the Market must
 * outlive the store. Some tests put rows into the tables by hand, to check the ranking apart from
 * the valuation. Only the last test starts the worker; the others that need a pass call Step
 * themselves.
 */
#include "trading/arbitrage/optionarbitrage/api/Monitor.h"

#include <gtest/gtest.h>

#include <map>

namespace tt::trading::optionarbitrage {
namespace {

constexpr int kToday = 20161201;
constexpr int kDecember = 20161228;

/// A chain with its quotes, as the quote service would give them.
struct Market {
    OPUNDERLYINGINFO underlying{.code = "510050", .market = "SH", .name = "50ETF", .contracts = {}};
    // Keyed by the index that Add returns. The callbacks look in here at each call, so a quote
    // changed by a test counts from the next step.
    std::map<StockPosition, OptionLegQuote> quotes;
    OptionLegQuote etf;
    // Add counts this up, which keeps indexes and codes unique: the first contract is 100, with
    // the code 10000100.
    StockPosition next = 100;

    Market()
    {
        etf.type = OptionLegQuote::kFundType;
        etf.code = "510050";
        etf.market = "SH";
        etf.last = etf.bid = 2.3;
        etf.ask = 2.301;
    }

    /// Lists a contract and quotes it.
    StockPosition Add(char type, double strike, int expiry, double bid, double ask, bool standard = true,
                      int unit = 10000)
    {
        const StockPosition index = next++;
        OPCHAINITEM item;
        item.stockIndex = index;
        item.code = std::to_string(10000000 + index);
        item.market = "SH";
        item.callOrPut = type;
        // The cast cuts off, so the added half guards against a product that lands just below the
        // whole number; 2.25 becomes 22500.
        item.strike = static_cast<std::int32_t>(strike * 10000 + 0.5);
        item.expiry = expiry;
        item.unit = unit;
        // Only the letter after the month tells a standard contract (M) from an adjusted one (A);
        // the rest of the trade code stays the same whatever type, strike or expiry is added.
        item.tradeCode = standard ? "510050C1612M02250" : "510050C1612A02250";
        underlying.contracts.push_back(item);

        OptionLegQuote quote;
        quote.position = index;
        quote.updateTime = 36000;
        quote.type = 0x90;
        quote.code = item.code.view();
        quote.market = "SH";
        quote.decimals = 4;
        quote.bid = bid;
        quote.ask = ask;
        // The middle price keeps last above 0, as for a contract that has traded;
        // DormantLegsClearTheirRows sets it to 0.
        quote.last = (bid + ask) / 2;
        OPTION_CONTRACT_INFO terms;
        terms.callOrPut = type;
        terms.contractUnit = unit;
        terms.strike = item.strike;
        terms.expiryDate = expiry;
        quote.contract = terms;
        quotes[index] = quote;
        return index;
    }

    CalcSources Sources()
    {
        // The callbacks hold this, so the store must go first; each test declares it after its
        // Market, which sees to that.
        return {.quoteByIndex = [this](StockPosition index) -> std::optional<OptionLegQuote> {
                    const auto found = quotes.find(index);
                    return found == quotes.end() ? std::nullopt : std::optional(found->second);
                },
                .quoteByCode = [this](std::string_view code, std::string_view) -> std::optional<OptionLegQuote> {
                    // Only the ETF is found by its code; the contracts are found by index.
                    return code == "510050" ? std::optional(etf) : std::nullopt;
                },
                .fees =
                    [] {
                        FEERATEALLDATA fees;
                        fees.shanghai.fundBuyRate = 2.5f;
                        fees.shanghai.minimumFee = 5;
                        fees.fundOptions.contractFee = 2;
                        fees.minimumOptionFee = 5;
                        return fees;
                    },
                .stockAccountType = [] { return 1; },
                .now =
                    [] {
                        return DateTime{kToday, 100000};
                    }};
    }

    std::unique_ptr<OPMonitorStore> Store()
    {
        // The chain takes the contracts as they are now; one added later would have a quote here
        // but no place in this store.
        return std::make_unique<OPMonitorStore>(std::make_unique<OPChainInfo>(std::vector{underlying}), Sources());
    }
};

/// Calls and puts of December at 2.25, where the forward parity earns, and at 2.30, where nothing does.
void AddTwoDecemberStrikes(Market& market)
{
    market.Add('C', 2.25, kDecember, 0.09, 0.091);
    market.Add('P', 2.25, kDecember, 0.009, 0.01);
    market.Add('C', 2.30, kDecember, 0.03, 0.05);
    market.Add('P', 2.30, kDecember, 0.02, 0.04);
}

std::vector<std::string> Names(const std::vector<OPSPREADROW>& table)
{
    // Unfilled rows of a table have an empty name and are left out. The order stays, so front() is
    // the row ranked first.
    std::vector<std::string> names;
    for (const OPSPREADROW& row : table)
        if (!row.name.view().empty())
            names.push_back(row.name.str());
    return names;
}

TEST(Monitor, ParityRowsPerStrikeAndMonth)
{
    // Forward parity at 2.25: K - S.ask - P.ask + C.bid = 2.25 - 2.301 - 0.01 + 0.09 = 0.029 a share, 290 a set
    // before fees. At 2.30 the call is dear on the ask and cheap on the bid: nothing in either direction.
    Market market;
    AddTwoDecemberStrikes(market);
    auto store = market.Store();
    store->Step();

    const auto rows = store->GetRows("510050");
    ASSERT_EQ(rows.size(), 2u);
    // The key is the strike times 10,000, so 2.25 is 22500; GetRow below takes the same key.
    EXPECT_EQ(+rows[0].strikeKey, 22500);
    EXPECT_EQ(+rows[0].months[0].callExpiry, kDecember);
    EXPECT_EQ(+rows[0].results[0].direction, 1);
    // Fees take 10 for the options, twice the minimum of 5, and 2.301 x 2.5 = 5.75 for the ETF,
    // which leaves about 274 of the 290.
    EXPECT_GT(+rows[0].results[0].profit, 250);
    EXPECT_EQ(+rows[0].results[0].unit, 10000);
    // Forward gives 2.30 - 2.301 - 0.04 + 0.03 = -0.011 a share and reverse 2.30 + 0.02 - 0.05 -
    // 2.30 = -0.03. The strike keeps its row all the same, with direction 0 and its unit filled
    // in.
    EXPECT_EQ(+rows[1].results[0].direction, 0);
    EXPECT_EQ(+rows[1].results[0].profit, 0);
    EXPECT_EQ(+rows[1].results[0].unit, 10000);
    EXPECT_TRUE(store->GetRow("510050", 23000).has_value());
    EXPECT_FALSE(store->GetRow("510300", 23000).has_value());
}

TEST(Monitor, ReverseWhenForwardEarnsNothing)
{
    Market market;
    // With the dearer ETF, forward comes to 2.25 - 2.351 - 0.031 + 0.079 = -0.053 a share, so only
    // the reverse can earn.
    market.etf.bid = 2.35;
    market.etf.ask = 2.351;
    // S.bid + P.bid - C.ask - K = 2.35 + 0.03 - 0.08 - 2.25 = 0.05 a share.
    market.Add('C', 2.25, kDecember, 0.079, 0.08);
    market.Add('P', 2.25, kDecember, 0.03, 0.031);
    auto store = market.Store();
    store->Step();
    EXPECT_EQ(+store->GetRows("510050").at(0).results[0].direction, -1);
}

TEST(Monitor, StandardContractsTakeTheSlot)
{
    Market market;
    // The adjusted call is listed before the standard one and the adjusted put after it, at equal
    // prices, so neither order nor price can decide the slot.
    const StockPosition adjusted = market.Add('C', 2.25, kDecember, 0.09, 0.091, false);
    const StockPosition standard = market.Add('C', 2.25, kDecember, 0.09, 0.091, true);
    const StockPosition put = market.Add('P', 2.25, kDecember, 0.009, 0.01, true);
    market.Add('P', 2.25, kDecember, 0.009, 0.01, false);
    auto store = market.Store();
    store->Step();
    const OPSTRIKEROW row = store->GetRows("510050").at(0);
    EXPECT_NE(+row.months[0].callIndex, adjusted);
    EXPECT_EQ(+row.months[0].callIndex, standard);
    EXPECT_EQ(+row.months[0].putIndex, put);
}

TEST(Monitor, SixMonthsAtMost)
{
    Market market;
    // Seven expiries for six slots: September 2017 takes the last slot, and December 2017 must
    // appear in none.
    const int expiries[] = {20161228, 20170125, 20170222, 20170322, 20170628, 20170927, 20171227};
    for (const int expiry : expiries) {
        market.Add('C', 2.25, expiry, 0.09, 0.091);
        market.Add('P', 2.25, expiry, 0.009, 0.01);
    }
    auto store = market.Store();
    store->Step();
    const OPSTRIKEROW row = store->GetRows("510050").at(0);
    EXPECT_EQ(+row.months[5].callExpiry, 20170927);
    for (const OPMONTHSLOT& month : row.months)
        EXPECT_NE(+month.callExpiry, 20171227);
}

TEST(Monitor, SpreadRowsAreNamedAndRanked)
{
    Market market;
    AddTwoDecemberStrikes(market);
    auto store = market.Store();
    store->Step();
    // No spread earns at these prices: the call vertical, for one, comes to 0.09 - 0.05 - 0.05 =
    // -0.01 a share. The box table is thus empty before the two rows below are put into it.
    const auto vertical = store->GetSpreadRows(SPREAD_VERTICAL);
    const auto box = store->GetSpreadRows(SPREAD_BOX);
    EXPECT_EQ(vertical.size(), 11u);
    // Rows that earn nothing do not enter an empty table.
    for (const auto& names : {Names(vertical), Names(box)})
        for (const std::string& name : names)
            EXPECT_TRUE(name.starts_with("50ETF1612@2.2500/2.3000")) << name;

    OPSPREADROW row;
    row.name = "50ETF1612@2.2500/2.3000";
    row.kind = SPREAD_BOX;
    row.profit = 40;
    store->PutSpreadRow(row);
    row.name = "50ETF1612@2.2500/2.3000-R";
    row.profit = 90;
    store->PutSpreadRow(row);
    EXPECT_EQ(Names(store->GetSpreadRows(SPREAD_BOX)),
              (std::vector<std::string>{"50ETF1612@2.2500/2.3000-R", "50ETF1612@2.2500/2.3000"}));
    // A row already listed is replaced even when its profit fell.
    row.profit = 10;
    store->PutSpreadRow(row);
    EXPECT_EQ(Names(store->GetSpreadRows(SPREAD_BOX)),
              (std::vector<std::string>{"50ETF1612@2.2500/2.3000", "50ETF1612@2.2500/2.3000-R"}));
}

TEST(Monitor, TablesKeepTheElevenBest)
{
    Market market;
    auto store = market.Store();
    OPSPREADROW row;
    row.kind = SPREAD_VERTICAL;
    // Profits of 10 to 110 fill the table, with V11 first and V1 last. A newcomer has to beat V1's
    // 10, and then takes its place.
    for (int n = 1; n <= 11; ++n) {
        row.name = "V" + std::to_string(n);
        row.profit = n * 10;
        store->PutSpreadRow(row);
    }
    row.name = "small";
    row.profit = 10;  // not above the smallest of eleven
    store->PutSpreadRow(row);
    auto names = Names(store->GetSpreadRows(SPREAD_VERTICAL));
    EXPECT_EQ(names.size(), 11u);
    EXPECT_EQ(names.front(), "V11");
    EXPECT_EQ(std::ranges::count(names, "small"), 0);
    row.name = "big";
    row.profit = 500;
    store->PutSpreadRow(row);
    names = Names(store->GetSpreadRows(SPREAD_VERTICAL));
    EXPECT_EQ(names.front(), "big");
    EXPECT_EQ(std::ranges::count(names, "V1"), 0);
}

TEST(Monitor, DormantLegsClearTheirRows)
{
    Market market;
    // An inverted call spread: the lower call bids above the higher ask plus the width.
    market.Add('C', 2.25, kDecember, 0.2, 0.201);
    market.Add('P', 2.25, kDecember, 0.009, 0.01);
    // Selling the lower call at 0.2 and buying this one at 0.101 leaves 0.2 - 0.101 - 0.05 = 0.049
    // a share, 490 a set before fees.
    const StockPosition highCall = market.Add('C', 2.30, kDecember, 0.1, 0.101);
    market.Add('P', 2.30, kDecember, 0.02, 0.04);
    auto store = market.Store();
    store->Step();
    ASSERT_EQ(Names(store->GetSpreadRows(SPREAD_VERTICAL)).at(0), "50ETF1612@2.2500/2.3000");
    const OPSPREADROW row = store->GetSpreadRows(SPREAD_VERTICAL).at(0);
    EXPECT_EQ(+row.legCount, 3);
    EXPECT_EQ(row.legs[0].side, 'S');
    EXPECT_EQ(row.legs[1].side, 'B');
    EXPECT_EQ(row.legs[2].code.view(), kCashCode);
    // The cash leg stands for the width of the strikes: 23000 - 22500 = 500, times the unit of
    // 10000.
    EXPECT_EQ(+row.legs[2].quantity, 500 * 10000);
    EXPECT_EQ(+row.date, kToday);

    // The higher call has not traded and its quote has not moved since: its pairs leave the tables.
    market.quotes[highCall].last = 0;
    store->Step();
    EXPECT_TRUE(Names(store->GetSpreadRows(SPREAD_VERTICAL)).empty());
    // last is still 0, but a newer update time is enough to bring the pair back: a leg is dormant
    // only when both signs agree.
    market.quotes[highCall].updateTime = 36005;
    store->Step();
    EXPECT_FALSE(Names(store->GetSpreadRows(SPREAD_VERTICAL)).empty());
}

TEST(Monitor, RowNames)
{
    // Each strike key is followed by the number of decimals to show: 26000 with 3 gives 2.600.
    // Year and month come from the expiry, 20270322 giving 2703, and the suffix goes last.
    EXPECT_EQ(SpreadRowName("50ETF", 20161228, 22500, 4, 23000, 4, ""), "50ETF1612@2.2500/2.3000");
    EXPECT_EQ(SpreadRowName("50ETF", 20270322, 25000, 4, 26000, 3, "-P"), "50ETF2703@2.5000/2.600-P");
}

TEST(Monitor, StartsAndStops)
{
    Market market;
    market.Add('C', 2.25, kDecember, 0.09, 0.091);
    market.Add('P', 2.25, kDecember, 0.009, 0.01);
    auto store = market.Store();
    EXPECT_EQ(store->BuildChains(), 1);
    EXPECT_TRUE(store->ChainsBuilt());
    // From here to Stop the worker reads the Market's quotes on its own thread, so the test must
    // not change them meanwhile.
    store->Start();
    EXPECT_TRUE(store->IsRunning());
    // The worker steps every 100 ms; the bound leaves room for a loaded machine.
    for (int wait = 0; wait < 500 && store->GetRows("510050").empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The wait ends at the first row or after 500 x 20 ms = 10 seconds, so a worker that makes
    // nothing fails here and does not hang the test.
    EXPECT_EQ(store->GetRows("510050").size(), 1u);
    store->Stop();
    EXPECT_TRUE(store->IsStopped());
    EXPECT_FALSE(store->IsRunning());
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
