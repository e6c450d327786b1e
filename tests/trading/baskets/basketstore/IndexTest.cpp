/*
 * Checks the arithmetic and the rules of basket indexes against hand-made quotes, bars and trades.
 * Small builders make the inputs, and the expected figures can be worked out from them on paper.
 * The tests go from single calculations (live index, averages, quarters, fundamentals, slots) to
 * the whole history pass, the index table and the live worker, whose sources are lambdas that also
 * count calls or record what is written. Several lambdas hold locals by reference, so those locals
 * must outlive the call that uses them. No mutable state is shared between tests, so their order
 * does not matter.
 */
#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "trading/baskets/basketstore/BasketMembers.h"
#include "trading/baskets/basketstore/imports/SourceImports.h"
#include "trading/baskets/basketstore/index/HistoryPass.h"
#include "trading/baskets/basketstore/index/IndexWorkers.h"

#include <gtest/gtest.h>

namespace tt::baskets {
namespace {

// A fixed day instead of the clock keeps the expected values stable. It lies in the fourth
// quarter, so the last completed quarter is the third, ended 20260930; the fundamentals test
// depends on that.
constexpr int kToday = 20261105;

// The code is 600000 whatever key the caller files the member under, so a leader's code shows that
// it came from the quote and not from the basket row.
LiveMember Quoted(double last, double previous)
{
    return {.last = last, .previousClose = previous, .code = "600000"};
}

TEST(BasketIndex, LiveValueAgainstThePreviousIndexClose)
{
    const std::map<std::string, LiveMember> quotes{{"A", Quoted(10, 9)}, {"B", Quoted(5, 5)}};
    // Null means the row has no quote. Such a row drops out of the sums and of the member count,
    // so "unknown" does not pull the index down.
    const LiveLookup lookup = [&](const VQCOMBDETAIL& row) -> const LiveMember* {
        const auto found = quotes.find(row.code.str());
        return found == quotes.end() ? nullptr : &found->second;
    };
    const std::vector quantities{Member("A", 100), Member("B", 200), Member("unknown", 300)};
    // Now 100 × 10 + 200 × 5 = 2000, at the previous closes 100 × 9 + 200 × 5 = 1900. The 1000
    // passed in is the index's previous close, which this ratio scales.
    const LiveResult counted = LiveBasketValues(COMB_KIND_QUANTITY, quantities, lookup, 1000, kToday);
    ASSERT_TRUE(counted.valid);
    EXPECT_DOUBLE_EQ(counted.values.index, 1052.63);  // 1000 × 2000 / 1900, cut to cents
    EXPECT_DOUBLE_EQ(counted.values.marketValue, 2000);
    EXPECT_EQ(counted.values.breadth.members, 2);
    // B stands at its previous close, so A is the one riser.
    EXPECT_EQ(counted.values.breadth.advancers, 1);
    EXPECT_EQ(counted.values.breadth.leaders[0].code, "600000");

    // These rows have weights and no shares. Each member's own price ratio counts by its weight:
    // 0.5 × 10/9 + 0.5 × 5/5 = 1.05555..., so 1055.555... before the cut, where rounding would
    // give 1055.56. Without shares the market value stays zero.
    const std::vector weights{Member("A", 0, 0.5), Member("B", 0, 0.5)};
    const LiveResult weighed = LiveBasketValues(COMB_KIND_WEIGHT, weights, lookup, 1000, kToday);
    EXPECT_DOUBLE_EQ(weighed.values.index, 1055.55);  // truncated, not rounded
    EXPECT_DOUBLE_EQ(weighed.values.marketValue, 0);

    // Nothing quoted: nothing to send.
    EXPECT_FALSE(LiveBasketValues(COMB_KIND_QUANTITY, std::vector{Member("unknown", 1)}, lookup, 1000, kToday).valid);
}

TEST(BasketIndex, TheMembersAveragesAndUnweightedChangeInTenThousandths)
{
    // The three figures are in ten-thousandths: 10050 is a price of 1.0050, and a change of 50 is
    // 0.50%.
    struct Case {
        std::vector<LiveMember> members;
        std::int32_t average, previousAverage, change;
    };
    // Plain truncation would turn the first average into 10049, so the conversion to a price must
    // absorb the binary error. The change in the last case, about -195.12, still loses its
    // fraction toward zero; rounding down would give -196.
    for (const Case& c : {
             Case{{Quoted(1.003, 1), Quoted(1.007, 1)}, 10050, 10000, 50},  // 1.005 comes out of binary as 1.00499...
             Case{{Quoted(9.8, 10)}, 98000, 100000, -200},                  // a fall as far as the rise below
             Case{{Quoted(10.2, 10)}, 102000, 100000, 200},
             Case{{Quoted(10, 10.2), Quoted(10.1, 10.3)}, 100500, 102500, -195},  // -1.9512%: cut toward zero
         }) {
        std::vector<VQCOMBDETAIL> rows;
        // A row's code is its position in c.members, which lets the lookup below turn the code
        // back into an index.
        for (std::size_t i = 0; i < c.members.size(); ++i)
            rows.push_back(Member(std::to_string(i), 100));
        const LiveResult counted = LiveBasketValues(
            COMB_KIND_QUANTITY, rows, [&](const VQCOMBDETAIL& row) { return &c.members[std::stoul(row.code.str())]; },
            1000, kToday);
        const IndexBreadth& breadth = counted.values.breadth;
        EXPECT_EQ(breadth.averagePrice, c.average) << c.members[0].last;
        EXPECT_EQ(breadth.previousAveragePrice, c.previousAverage) << c.members[0].last;
        EXPECT_EQ(breadth.unweightedChange, c.change) << c.members[0].last;
    }
}

TEST(BasketIndex, LastCompletedQuarter)
{
    struct Case {
        int date;
        QuarterEnd end;
    };
    // A quarter is complete only from the day after its end: 20260401 already gives 20260331, but
    // 20260630 still gives the first quarter and 20261231 the third. A January date reaches back
    // into the year before.
    for (const Case& c : {Case{20260105, {20251231, 4}}, Case{20260401, {20260331, 1}}, Case{20260630, {20260331, 1}},
                          Case{20260815, {20260630, 2}}, Case{20261231, {20260930, 3}}}) {
        const QuarterEnd end = LastCompletedQuarter(c.date);
        EXPECT_EQ(end.date, c.end.date) << c.date;
        EXPECT_EQ(end.quarter, c.end.quarter) << c.date;
    }
}

TEST(BasketIndex, LiveFundamentalsFromTheMembersCompanyFigures)
{
    // Free and circulating shares are a half and a quarter of the issued ones, so a sum over the
    // wrong share count would show. Profit goes into the summary item and into the first report
    // alike.
    const auto summary = [](double total, double issued, int reportDate, double profit) {
        BaseData_HZ made;
        made.item(Field::TotalShares) = total;
        made.item(Field::IssuedShares) = issued;
        made.item(Field::FreeShares) = issued / 2;
        made.item(Field::CirculatingShares) = issued / 4;
        made.item(Field::NetProfit) = profit;
        made.item(Field::NetAssets) = 1000;
        made.item(Field::ReportDate) = reportDate;
        made.reports[0].netProfit = profit;
        return made;
    };
    // A reported the third quarter (the last completed on kToday); B reported only the half year.
    std::map<std::string, LiveMember> quotes{{"A", Quoted(10, 10)}, {"B", Quoted(20, 20)}, {"C", Quoted(5, 5)}};
    // Half of A's 2000 shares are issued, so half of its profit counts, 150 of 300. All of B's
    // are, so its 100 counts whole.
    quotes["A"].figures = FiguresOf(summary(2000, 1000, 20260930, 300));
    quotes["B"].figures = FiguresOf(summary(500, 500, 20260630, 100));
    // C left the market before its market's trading date: it counts in the index but not in the figures.
    BaseData_HZ gone = summary(100, 100, 20260930, 50);
    gone.delisted = 1;
    gone.item(Field::ListingDate) = 20100104;
    // The end date is held against the member's market date, not against today: 20261030 is before
    // 20261105, so C is out at first and comes back when the market date becomes 20261020 below.
    gone.item(Field::EndDate) = 20261030;
    quotes["C"].figures = FiguresOf(gone);
    for (auto& [code, member] : quotes)
        member.marketDate = kToday;
    // The lookup refers to quotes itself, so market dates changed later reach the second
    // calculation too.
    const LiveLookup lookup = [&](const VQCOMBDETAIL& row) { return &quotes.at(row.code.str()); };

    const LiveResult result = LiveBasketValues(
        COMB_KIND_QUANTITY, std::vector{Member("A", 1), Member("B", 1), Member("C", 1)}, lookup, 1000, kToday);
    const BasketFundamentals& f = result.values.fundamentals;
    // 2000 + 500, without C's 100.
    EXPECT_DOUBLE_EQ(f.totalShares, 2500);
    EXPECT_DOUBLE_EQ(f.issuedShares, 1500);
    EXPECT_DOUBLE_EQ(f.circulatingShares, 375);
    EXPECT_DOUBLE_EQ(f.issuedValue, 1000 * 10 + 500 * 20);
    EXPECT_DOUBLE_EQ(f.netProfit, 300 * 0.5 + 100) << "each company's profit in the part of the member's shares";
    // Net assets are added whole, 1000 each for A and B, and not scaled by the issued part as
    // profit is.
    EXPECT_DOUBLE_EQ(f.netAssets, 2000);
    EXPECT_EQ(f.quarter, 3);
    // Only A's report date matches the end of the last completed quarter.
    EXPECT_EQ(f.reportCount, 1);
    // The per-share figure and the ratio rest on A alone. B's profit and shares are in the sums
    // above but not here; with them the result would be 250 / 1500, about 0.167.
    EXPECT_DOUBLE_EQ(f.earningsPerShare, 0.15);                  // 150 / 1000
    // Three quarters' profit of 150 projects to 200 for the year, and A's issued value of 10000
    // over that gives 50.
    EXPECT_DOUBLE_EQ(f.priceEarnings, 10000 / (150 * 4.0 / 3));  // on the year's projected earnings

    // Within its listing the delisted member counts; after a year-end report there is no projected ratio.
    for (auto& [code, member] : quotes)
        member.marketDate = 20261020;
    // The two dates do separate work: the members' market date decides whether C is still listed,
    // while 20260105 picks the quarter, here the fourth of the year before.
    const BasketFundamentals early =
        LiveBasketValues(COMB_KIND_QUANTITY, std::vector{Member("C", 1)}, lookup, 1000, 20260105).values.fundamentals;
    EXPECT_DOUBLE_EQ(early.totalShares, 100);
    EXPECT_EQ(early.quarter, 4);
    EXPECT_EQ(early.reportCount, 0) << "its report is not of the year's end";
    EXPECT_DOUBLE_EQ(early.priceEarnings, 0);
}

TEST(BasketIndex, BeforeTheFirstTradeACrossedBookInWholeYuanGivesThePrice)
{
    struct Case {
        double bid, ask;
        double index;
    };
    // Both sides of 10.02 / 10.50 are 10 in whole yuan, so the bid becomes the price: 1000 × 10.02
    // / 10 = 1002. With 9.98 / 10.02 the bid is 9 against 10, nothing crosses, and the member
    // stays at its previous close.
    for (const Case& c : {Case{10.02, 10.50, 1002}, Case{9.98, 10.02, 1000}}) {
        // A last price of zero stands for no trade yet.
        LiveMember member = Quoted(0, 10);
        member.bid1 = c.bid;
        member.ask1 = c.ask;
        const LiveResult result = LiveBasketValues(
            COMB_KIND_QUANTITY, std::vector{Member("A", 100)}, [&](const VQCOMBDETAIL&) { return &member; }, 1000,
            kToday);
        EXPECT_DOUBLE_EQ(result.values.index, c.index) << c.bid;
    }
}

TEST(BasketIndex, LeadersAreTheFiveStrongestInOrder)
{
    // Offered from weakest to strongest, so the order in the result has to come from sorting and
    // not from the order of the calls.
    Movers movers;
    for (int n = 1; n <= 6; ++n)
        movers.Offer({.code = Format("%d", n), .change = n * 100}, n);
    movers.Offer({.code = "down", .change = -300}, -2);
    IndexBreadth breadth;
    movers.Into(breadth);
    EXPECT_EQ(breadth.leaders[0].code, "6");
    // Six risers compete for five places, and "1" falls out.
    EXPECT_EQ(breadth.leaders[4].code, "2");
    EXPECT_EQ(breadth.laggers[0].code, "down");
    // A riser does not fill up the laggers when there are too few fallers.
    EXPECT_TRUE(breadth.laggers[1].code.empty());
}

TEST(BasketIndex, CalendarAndSlots)
{
    const auto days = TradingCalendar(20260105, 20260106);
    // The calendar stops before its second date: given 20260106, the last day is 20260105.
    EXPECT_EQ(days.front().date, 20180105);  // eight years back
    EXPECT_EQ(days.back().date, 20260105);
    // The remainder is month and day, so 101 is 1 January and 1001 is 1 October.
    EXPECT_TRUE(std::ranges::none_of(days, [](const Mb1900_KDataIndex& day) {
        return IsWeekend(day.date) || day.date % 10000 == 101 || day.date % 10000 == 1001;
    }));
    // Eight years before 1999 would be 1991, yet the calendar begins in 2006: an old start date
    // does not stretch it without limit.
    EXPECT_EQ(TradingCalendar(19990101, 20260101).front().date, 20060103);

    // Slots are ten seconds apart, in seconds since midnight. The morning runs from 09:25:00 to
    // 11:30:50 (33900 to 41450, 756 slots), the afternoon from 12:59:00 to 15:01:50 (46740 to
    // 54110, 738 slots).
    ASSERT_EQ(SlotTimes().size(), 1494u);
    EXPECT_EQ(SlotTimes().front(), 33900);
    EXPECT_EQ(SlotTimes()[755], 41450);
    EXPECT_EQ(SlotTimes()[756], 46740);
    EXPECT_EQ(SlotTimes().back(), 54110);  // 15:01:50; a trade at 15:02:00 counts for no slot

    // A ratio is turned into shares of a notional 1,000,000: 0.05 × 1,000,000 / 10 = 5000. A price
    // of zero gives zero shares instead of a division by zero.
    EXPECT_EQ(WeightQuantity(0.05, 10), 5000);
    EXPECT_EQ(WeightQuantity(0.05, 8), 6250);
    EXPECT_EQ(WeightQuantity(0.05, 0), 0);
    // A system basket's weights are amounts; its ratios still give shares that fit.
    EXPECT_EQ(WeightQuantity(1, 0.0001), 2000000000);
}

// The day has a single price, so a result cannot depend on which of the four prices is read, apart
// from the volume.
analysisdata Bar(int date, double close, double volume = 100)
{
    return {.date = date, .open = close, .high = close, .low = close, .close = close, .volume = volume};
}

TEST(BasketIndex, AMemberThatDidNotTradeStandsAtItsLastClose)
{
    // Monday to Friday of one week (a start date eight years on begins the calendar there); the member trades
    // Monday and Tuesday, then is suspended.
    auto days = TradingCalendar(20340112, 20260117);
    const std::vector bars{Bar(20260112, 10), Bar(20260113, 11)};
    // Two days come from the bars and the third is the flat day at 20260119, which carries the
    // price across the suspension.
    const auto member = AccumulateMemberDays(bars, 100, days.front().date, 20260119);
    ASSERT_EQ(member.size(), 3u) << "a flat day at the market date keeps its price to today";
    MergeMemberSeries(days, member, bars.front().date, 20260117);
    ASSERT_EQ(days.size(), 5u);
    // There is no earlier close to compare with on the first day. Counting 1000 now against
    // nothing before would make the index jump.
    EXPECT_DOUBLE_EQ(days[0].closeValue, 0) << "the day it joins moves nothing";
    EXPECT_DOUBLE_EQ(days[1].closeValue, 1100);
    // Tuesday's pair, 1100 against 1000, carries the member's rise of 10%.
    EXPECT_NEAR(days[1].previousValue, 1000, 0.001);
    EXPECT_TRUE(days[1].traded);
    // Equal current and previous values leave the index unmoved while the member is suspended, yet
    // keep its full weight in the basket.
    for (int n = 2; n < 5; ++n) {
        EXPECT_DOUBLE_EQ(days[n].closeValue, 1100) << n;
        EXPECT_DOUBLE_EQ(days[n].previousValue, 1100) << n;
        EXPECT_DOUBLE_EQ(days[n].volume, 0) << n;
    }
}

// Time is in seconds since midnight and price in ten-thousandths, so 10.5 becomes 105000. The cast
// truncates, so use prices whose product is exact, as the ones here are.
VQTickData_Packet Trade(int seconds, double price)
{
    return {.timeWord = static_cast<std::uint32_t>(seconds), .price = static_cast<std::int32_t>(price * 10000)};
}

TEST(BasketIndex, SlotsTakeTheLastTradeAtOrBeforeTheirTime)
{
    SlotTable table = SlotTable::Empty();
    const std::vector trades{Trade(33905, 10.5), Trade(33920, 11), Trade(34000, 12)};
    const MemberToday member{.listed = true, .previousClose = 10, .code = "600000", .trades = trades};
    // Adds 100 shares to each slot and returns the time of the last trade, which is later passed
    // to Finish. Until then a slot's index field holds a sum of values: 100 × 10 = 1000 in the
    // first.
    EXPECT_EQ(AddMemberIntraday(table, member, 100, 10), 34000);
    EXPECT_DOUBLE_EQ(table.slots[0].index, 1000);  // 09:25:00, before the first trade: the previous close
    EXPECT_DOUBLE_EQ(table.slots[1].index, 1050);
    // Slot 2 is 33920, the very second of the second trade: a trade at the slot's own time counts.
    EXPECT_DOUBLE_EQ(table.slots[2].index, 1100);
    EXPECT_DOUBLE_EQ(table.slots[10].index, 1200);
    EXPECT_DOUBLE_EQ(table.previousValue, 1000);
    // 10 shares at 5 add 50 to the slot without any trades, so 1200 becomes 1250.
    const MemberToday unlisted{.listed = false};
    AddMemberIntraday(table, unlisted, 10, 5);
    EXPECT_DOUBLE_EQ(table.slots[10].index, 1250) << "carried flat at its last close";
    // Cuts the table after the slot of the given time: 34000 is slot 10, so eleven remain. The
    // leaders are read only after this call.
    table.Finish(34000);
    EXPECT_EQ(table.slots.size(), 11u);
    EXPECT_EQ(table.slots[1].breadth.leaders[0].code, "600000");
}

TEST(BasketIndex, APassReadsEachMemberOnceAndWritesEveryBasket)
{
    std::vector<CombIndexRecord> records(3);
    for (int n = 0; n < 3; ++n) {
        records[n].code = Format("10000%d", n);
        records[n].head.kind = n == 2 ? COMB_KIND_WEIGHT : COMB_KIND_QUANTITY;
        records[n].startDate = 20260101;
        // The baskets share both members but hold different quantities, so one read of a member
        // has to serve several baskets.
        records[n].members = {Member("600000", 100 * (n + 1)), Member("600001", 10)};
        records[n].members[0].weightRatio = 0.05;
    }
    // A free record must be passed over: it is neither written nor counted as done, and its state
    // stays.
    records[1].state = INDEX_FREE;
    std::map<std::string, int> reads;
    std::vector<std::string> written;
    const HistorySources sources{
        .quote =
            [](std::string_view code, std::string_view market) {
                stock_hq quote{};
                quote.code = code;
                quote.market = market;
                quote.position = MakePosition(Market::SH, 2);
                quote[Field::Last] = 10;
                quote[Field::PreviousClose] = 10;
                return std::optional(quote);
            },
        .dayBars =
            [&](std::string_view code, std::string_view) {
                ++reads[std::string(code)];
                return std::vector{Bar(20260105, 9), Bar(20260106, 10), Bar(20260107, 10)};
            },
        .todayTrades =
            [](StockPosition) {
                return std::vector{Trade(33905, 10.5), Trade(34000, 11)};
            },
        .marketDate = [](std::string_view) { return 20260107; },
        .write =
            [&](const VQStockCode_Packet& code, std::span<const Mb1900_KDataIndex> days) {
                written.push_back(code.code.str());
                EXPECT_FALSE(days.empty());
                // The last trade is at 34000, which is slot 10.
                EXPECT_EQ(code.extension->slots.size(), 11u) << "cut after the last trade read";
                // A value set by the writer in the extension must come back as the record's
                // previous index close, which is checked on the third record below.
                code.extension->previousClose = 1234;
                return true;
            },
    };
    PassProgress progress;
    ASSERT_TRUE(RunHistoryPass(records, sources, 20260107, {}, progress));
    // Two baskets in use hold each member, and still its bars are read once.
    EXPECT_EQ(reads, (std::map<std::string, int>{{"600000", 1}, {"600001", 1}}));
    EXPECT_EQ(written, (std::vector<std::string>{"100000", "100002"}));
    EXPECT_EQ(records[0].state, INDEX_COMPUTED);
    EXPECT_EQ(records[1].state, INDEX_FREE);
    EXPECT_DOUBLE_EQ(records[2].previousIndexClose, 1234);
    // 0.05 × 1,000,000 / 10 = 5000 replaces the 300 set above. The unary plus hands the macro a
    // plain value rather than a reference to the field.
    EXPECT_EQ(+records[2].members[0].quantity, 5000) << "a weight becomes shares at the last price";
    EXPECT_EQ(progress.done, 2);

    written.clear();
    EXPECT_FALSE(RunHistoryPass(records, sources, 20260107, "999999", progress)) << "no such basket";
    EXPECT_TRUE(written.empty());
}

BaseData_FP Event(int date, std::string_view plan)
{
    BaseData_FP event{.date = date};
    event.plan = plan;
    return event;
}

TEST(BasketIndex, AMemberTakesPartOnlyWhileListed)
{
    BaseData_HZ listed;
    listed.item(Field::ListingDate) = 20200601;
    BaseData_HZ ended = listed;
    ended.item(Field::EndDate) = 20260107;
    // An end date as early as 1997 is ignored, so the window runs on to the market date.
    BaseData_HZ endedBefore1998 = listed;
    endedBefore1998.item(Field::ListingDate) = 19920101;
    endedBefore1998.item(Field::EndDate) = 19970301;
    const std::vector dividends{Event(20230615, "10派2.5")};
    // The delisting stands between two dividend plans and out of date order, so it must be found
    // by its text and not as the last event.
    const std::vector delisted{Event(20230615, "10派2.5"), Event(20260112, "终止上市"), Event(20240110, "10派1")};
    const std::vector bars{Bar(20210104, 10)};
    struct Case {
        const char* what;
        const BaseData_HZ* summary;
        std::span<const BaseData_FP> events;
        int start, end;
    };
    // The end is the last weekday before the member leaves: an end date of 20260107 gives
    // 20260106. Without a summary the delisting event does not shorten the window either, as the
    // last case shows.
    const Case cases[] = {
        {"listed", &listed, dividends, 20200601, 20260114},
        {"delisted on a Monday: its window ends on the Friday before", &listed, delisted, 20200601, 20260109},
        {"its summary's end date without an event", &ended, dividends, 20200601, 20260106},
        {"an end before 1998 is not believed", &endedBefore1998, {}, 19920101, 20260114},
        {"no summary: from the first bar", nullptr, delisted, 20210104, 20260114},
    };
    for (const Case& c : cases) {
        const auto window = MemberSpan(c.summary, c.events, bars, 20260114);
        ASSERT_TRUE(window) << c.what;
        EXPECT_EQ(window->start, c.start) << c.what;
        EXPECT_EQ(window->end, c.end) << c.what;
    }
    EXPECT_FALSE(MemberSpan(nullptr, {}, {}, 20260114)) << "neither summary nor bars";

    // In a pass the days after the window carry nothing of the member.
    std::vector<CombIndexRecord> records(1);
    records[0].code = "100000";
    records[0].startDate = 20260101;
    records[0].members = {Member("600000", 100)};
    std::vector<Mb1900_KDataIndex> stored;
    const HistorySources sources{
        .quote =
            [&](std::string_view code, std::string_view market) {
                stock_hq quote{};
                quote.code = code;
                quote.market = market;
                // The pass gets a pointer to the summary, so listed has to live until the pass
                // returns.
                quote.finance = &listed;
                return std::optional(quote);
            },
        .dayBars =
            [](std::string_view, std::string_view) {
                std::vector<analysisdata> made;
                // The bars go on past the delisting of 20260112, so the zeros checked below come
                // from the window and not from a lack of prices.
                for (int date = 20260105; date <= 20260113; date = NextWeekday(date))
                    made.push_back(Bar(date, 10));
                return made;
            },
        .events = [&](std::string_view, std::string_view) { return delisted; },
        .marketDate = [](std::string_view) { return 20260114; },
        .write =
            [&](const VQStockCode_Packet&, std::span<const Mb1900_KDataIndex> days) {
                // A span owns nothing; the days are copied for the checks after the pass.
                stored.assign(days.begin(), days.end());
                return true;
            },
    };
    PassProgress progress;
    ASSERT_TRUE(RunHistoryPass(records, sources, 20260114, {}, progress));
    const auto on = [&](int date) { return std::ranges::find(stored, date, &Mb1900_KDataIndex::date); };
    ASSERT_NE(on(20260113), stored.end());
    EXPECT_DOUBLE_EQ(on(20260109)->closeValue, 1000);
    // On Friday the 9th the member still gives 100 × 10 = 1000; from Monday it adds neither value
    // nor to the member count.
    EXPECT_DOUBLE_EQ(on(20260112)->closeValue, 0);
    EXPECT_EQ(on(20260113)->members, 0);
}

TEST(BasketIndex, TheTableKeepsPlacesAndTakesBackOnlyWhatStillHoldsTheSameBasket)
{
    CombIndexTable table;
    Basket basket{.rows = {Member("600000", 100)}};
    // Eighteen characters, of which the last two differ from the next code. Since only sixteen
    // count, the second Add meets a duplicate.
    basket.head.code = "1234567890123456XX";
    basket.head.name = "a";
    basket.head.modifiedDate = 20260310;
    EXPECT_TRUE(table.Add(basket));
    basket.head.code = "1234567890123456YY";
    EXPECT_FALSE(table.Add(basket)) << "the first 16 characters name the security";
    // The start is 100 days before the modified date 20260310.
    EXPECT_EQ(table.CopyIndexTable().front().startDate, 20251130);

    // The worker's way of using the table: take a copy, compute on it, write it back. The write
    // takes effect only if the basket is unchanged since the copy.
    auto copy = table.CopyIndexTable();
    copy[0].state = INDEX_COMPUTED;
    copy[0].previousIndexClose = 1500;
    table.WriteBackIndexTable(copy);
    EXPECT_DOUBLE_EQ(table.CopyIndexTable()[0].previousIndexClose, 1500);
    // Changed while a worker computed it: the old result is not taken.
    basket.head.code = "1234567890123456XX";
    // The modified time is what tells the updated basket from the one in the copy, so 1600 is
    // refused. The update itself keeps the earlier 1500 and only marks the record as changed.
    basket.head.modifiedTime = 100000;
    ASSERT_TRUE(table.Update(basket));
    copy[0].previousIndexClose = 1600;
    table.WriteBackIndexTable(copy);
    EXPECT_DOUBLE_EQ(table.CopyIndexTable()[0].previousIndexClose, 1500);
    EXPECT_EQ(table.CopyIndexTable()[0].state, INDEX_CHANGED);
    // A freed basket keeps its entry and position with the deleted flag set, so the places of
    // other securities do not shift.
    table.Free(basket.head.id);
    EXPECT_EQ(table.MarketCodes()[0].type & SecurityType::DeletedFlag, SecurityType::DeletedFlag);
    EXPECT_EQ(table.MarketCodes()[0].position, kFirstStockIndex);
}

TEST(BasketIndex, TheLiveWorkerLooksEachMemberUpOnceACycle)
{
    CombIndexTable table;
    // Atomic, so the counts stay exact even if the source is called from several threads.
    std::atomic<int> lookups = 0, looked = 0;
    LiveSources sources{.members = [&](std::span<const VQCOMBDETAIL> rows) {
        ++lookups;
        looked += static_cast<int>(rows.size());
        // One answer for each row asked for.
        return std::vector(rows.size(), std::optional(Quoted(10, 9)));
    }};
    CVQCalcThreadMgr workers(table, {}, sources, std::chrono::hours(1));
    std::vector<CombIndexRecord> records(20);
    // Twenty baskets with the same 300 members make 6000 rows, but only 300 different securities
    // to look up.
    for (CombIndexRecord& record : records) {
        record.previousIndexClose = 1000;
        for (int n = 0; n < 300; ++n)
            record.members.push_back(Member(Format("%06d", 600000 + n), 100));
    }
    // The cycle is run directly, so the counts below belong to exactly one.
    workers.LiveCycle(records);
    EXPECT_EQ(looked, 300);
    EXPECT_EQ(lookups, 1) << "all of them together";
    EXPECT_EQ(workers.LastLiveLookups(), 300u);
}

TEST(BasketImport, RowsFromAClassAnEtfAndAnAccount)
{
    EXPECT_DOUBLE_EQ(RecentAverageAmount({}), 0);
    std::vector<analysisdata> bars;
    for (int n = 1; n <= 3; ++n)
        bars.push_back({.amount = n * 100.0});
    EXPECT_DOUBLE_EQ(RecentAverageAmount(bars), 200);
    for (int n = 4; n <= 8; ++n)
        bars.push_back({.amount = n * 100.0});
    // Only the last five bars count: (400 + 500 + 600 + 700 + 800) / 5 = 600, where all eight
    // would give 450. With fewer than five, the average is over those there are.
    EXPECT_DOUBLE_EQ(RecentAverageAmount(bars), 600);

    stock_hq member{};
    member.code = "000001";
    member.position = MakePosition(Market::SZ, 5);
    member.type = 0x10;
    // A class has no quantities, so each member is weighted by its recent average amount, and its
    // market comes from the position.
    const ImportResult block = ImportCombFromBlock(std::vector{member}, [&](auto, auto) { return bars; });
    EXPECT_EQ(block.kind, COMB_KIND_WEIGHT);
    EXPECT_EQ(block.rows.at(0).market, "SZ");
    EXPECT_DOUBLE_EQ(block.rows.at(0).weight, 600);

    quotes::VQETFCreationRedemptionList list;
    list.components = {{.code = "600000", .quantity = 300}, {.code = "000002", .quantity = 100}};
    // The lookup finds nothing, so the market has to follow from the code itself: 600000 gives SH
    // and 000002 gives SZ.
    const ImportResult etf = ImportCombFromETF(list, [](std::string_view) { return std::nullopt; });
    EXPECT_EQ(etf.kind, COMB_KIND_QUANTITY);
    EXPECT_EQ(etf.rows.at(0).market, "SH");
    EXPECT_EQ(etf.rows.at(1).market, "SZ");
    EXPECT_EQ(+etf.rows.at(0).quantity, 300);
    // Each Chinese character counts as two bytes: 4 + 5 for the name, 1 for the bracket and 6 for
    // the code make 16, which leaves no room for a closing bracket.
    EXPECT_EQ(EtfBasketName("上证50ETF", "510050"), "上证50ETF(510050") << "cut to 16 bytes";

    tagAns_Fun1023_1 held;
    held.szCode = "600000";
    // Market number 1 in a holding becomes "SH" in the row.
    held.cMarket = 1;
    held.llHoldQty = 700;
    const ImportResult holdings = ImportCombFromHold(std::vector{held});
    EXPECT_EQ(holdings.rows.at(0).market, "SH");
    EXPECT_EQ(+holdings.rows.at(0).quantity, 700);
    EXPECT_EQ(HoldingsBasketName("88010001"), "88010001持仓");
}

}  // namespace
}  // namespace tt::baskets
