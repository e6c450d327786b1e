/*
 * Builds small markets from a seed, a stock count and a date, and checks the rules that their
 * securities, daily plans, ticks, books, option chains and company papers keep. Many tests share
 * the market of TheMarket; one that needs another date, another seed or a changed settlement
 * builds its own. An id is a place in the Securities of one market, so a code is looked up again
 * in each market. A Ticker is made for a security, moved on with Step or AdvanceTo, and then asked
 * for its last tick, its day so far or its book.
 */
#include "practice/market/Baskets.h"
#include "practice/market/Company.h"
#include "practice/market/Listing.h"
#include "practice/market/Ticker.h"

#include "base/Format.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace tt::practice {
namespace {

// Many expected figures below rest on this date: IF2612 is still listed, an adjusted option series
// expires on this very day, and September's report is the newest. Another date means working out
// those expiries and months again.
constexpr int Today = 20261216;
// The stock count comes back as the number of distinct A-share names expected below, so the two
// change together.
constexpr MarketSettings Small{.seed = 7, .stockCount = 400};

// Built on the first call and kept for the whole run, so that the tests don't each pay for a
// market. It is handed out const because they share it; the test that settles contracts makes its
// own.
const Market& TheMarket()
{
    static const Market market(Small, Today);
    return market;
}

// An unlisted code gives -1, as Find does. Where the result is used as an index at once, the code
// has to be one that the market lists.
int Id(Exchange exchange, std::string_view code)
{
    return TheMarket().Find(exchange, code);
}

// The price as it stands at a moment: the last trade by then, or the close of the day before while
// nothing has traded and the day's close is still 0. Each call runs a new ticker from the start of
// the day, so the calls may come in any order of time.
double PriceAt(int id, int time)
{
    Ticker ticker(TheMarket(), id, TheMarket().Today(id));
    ticker.AdvanceTo(time);
    return ticker.Day().close ? ticker.Day().close : ticker.Plan().previousClose;
}

// One tuple lets a single EXPECT_EQ compare two bars. The amounts are compared exactly too, with
// no tolerance, so both bars must come from the same sums.
auto Fields(const Bar& bar)
{
    return std::tuple(bar.date, bar.open, bar.high, bar.low, bar.close, bar.volume, bar.amount);
}

TEST(PracticeMarket, CodesAndCompanyNamesAreUnique)
{
    std::set<std::pair<Exchange, std::string>> codes;
    std::set<std::string> names;
    for (const Security& security : TheMarket().Securities()) {
        // The exchange is part of the key, so a code needs to be unique only within its exchange.
        // The second of emplace is false for a pair that is already there.
        EXPECT_TRUE(codes.emplace(security.exchange, security.code).second) << security.code;
        // IsAShare is asked first, so other names never enter the set and its size is the count of
        // distinct A-share names. An H-share has to stay out because it bears the same name as its
        // A-share.
        EXPECT_TRUE(!security.IsAShare() || names.insert(security.name).second) << security.code;
    }
    EXPECT_EQ(names.size(), 400u);
    EXPECT_GE(Id(Exchange::Futures, "IF2612"), 0);
    EXPECT_EQ(Market(Small, 20261221).Find(Exchange::Futures, "IF2612"), -1) << "it expired on the third Friday";
}

TEST(PracticeMarket, EverySecurityButTheOptionsHasAnEnglishNameThatFitsTheCodeTables)
{
    const auto securities = TheMarket().Securities();
    for (const Security& security : securities) {
        const std::string& english = security.englishName;
        if (security.kind == Kind::Option) {
            EXPECT_TRUE(english.empty()) << english;
            continue;
        }
        EXPECT_FALSE(english.empty()) << security.code;
        EXPECT_LE(english.size(), 16u) << english;
        EXPECT_TRUE(std::ranges::all_of(english, [](char c) { return std::isupper(c) || std::isdigit(c) || c == ' '; }))
            << english;
        EXPECT_EQ(english, Trim(english)) << english;
        if (security.IsStock()) {
            // The two sides must agree both ways: a B-share's name ends in " B", and no other
            // stock's does.
            EXPECT_EQ(security.kind == Kind::BShare, english.ends_with(" B")) << english;
        }
        // What is written on a stock starts with the first word of the stock's name. With a stock
        // named "ABC BANK", find gives 3 and the prefix is "ABC " with its space, so a name that
        // starts with "ABCD" would not pass.
        if (security.writtenOn >= 0) {
            const std::string& stock = securities[security.writtenOn].englishName;
            EXPECT_TRUE(english.starts_with(stock.substr(0, stock.find(' ') + 1))) << english << " on " << stock;
        }
    }
    EXPECT_EQ(securities[Id(Exchange::Shanghai, "999999")].englishName, "SSE COMPOSITE");
    EXPECT_EQ(securities[Id(Exchange::Shenzhen, "101501")].englishName, "TREASURY 1501");
}

TEST(PracticeMarket, ALaterDateOnlyAddsToTheHistory)
{
    // The market of the next trading day must have the same past: each history is longer by one
    // plan, and the plan at place 100 makes the same bar in both.
    const Market tomorrow(Small, NextTradingDate(Today, Calendar::Mainland));
    for (const std::string_view code : {"600000", "600100", "510050", "999999"}) {
        const int id = Id(Exchange::Shanghai, code), laterId = tomorrow.Find(Exchange::Shanghai, code);
        const auto plans = TheMarket().Plans(id), laterPlans = tomorrow.Plans(laterId);
        ASSERT_EQ(laterPlans.size(), plans.size() + 1);
        EXPECT_EQ(Fields(TheMarket().DayBar(id, plans[100])), Fields(tomorrow.DayBar(laterId, laterPlans[100])))
            << code;
        // The seam between the two markets: what was today in the first is the day before in the
        // second, so its close must be the new plan's previousClose.
        EXPECT_EQ(TheMarket().DayBar(id, plans.back()).close, laterPlans.back().previousClose) << code;
    }
    // Both markets have 400 stocks and the same date, so only the seed can make this price differ.
    EXPECT_NE(Market({8, 400}, Today).Today(0).close, TheMarket().Today(0).close);
}

// What a plan walked from the listing and one walked from a milestone must have in common. The
// fields are compared exactly, as both walks have to arrive at the same numbers and not merely at
// close ones.
auto PlanFields(const DayPlan& plan)
{
    return std::tuple(plan.day, plan.previousClose, plan.open, plan.close, plan.upperLimit, plan.lowerLimit,
                      plan.volume, plan.shares, plan.usualVolume, plan.members, plan.rising, plan.falling,
                      plan.memberPrice);
}

// The whole plans are walked from the listing; a late stretch goes on from a milestone kept on the way.
TEST(PracticeMarket, ALateStretchOfPlansIsTheEndOfTheWholePlans)
{
    const Market& market = TheMarket();
    const int days = static_cast<int>(market.Dates().size());
    // Counted so that the test can't pass on a market without derived securities or without late
    // listings.
    int derived = 0, listedLate = 0;
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const Security& security = market.Securities()[id];
        derived += security.underlying >= 0;
        listedLate += security.firstDay > 128;
        const std::vector<DayPlan> whole = market.Plans(id);
        // The starts lie on both sides of day 128, near both ends of the history, and on the
        // security's own first day and the day after it.
        for (const int from : {0, 1, 127, 128, 129, 300, 1000, days - 70, days - 6, days - 1, security.firstDay,
                               security.firstDay + 1}) {
            const std::vector<DayPlan> stretch = market.Plans(id, from);
            // from is a place among the market's dates, while a security has plans only from its
            // listing on and on its own exchange's days. The start is therefore searched by day
            // and not taken as an index; for a day before the listing it is the first plan.
            const auto start = std::ranges::lower_bound(whole, from, {}, &DayPlan::day);
            ASSERT_EQ(stretch.size(), static_cast<std::size_t>(whole.end() - start)) << security.code << " " << from;
            for (std::size_t n = 0; n < stretch.size(); ++n)
                ASSERT_EQ(PlanFields(stretch[n]), PlanFields(start[n])) << security.code << " " << from << " " << n;
        }
    }
    // Funds, futures and options follow their underlying; some of each kind were listed after the first milestone.
    EXPECT_GT(derived, 20);
    EXPECT_GT(listedLate, 20);
}

TEST(PracticeMarket, EachSecurityTradesOnTheDaysOfItsOwnExchange)
{
    const auto dates = TheMarket().Dates();
    for (const auto& [exchange, code] : {std::pair{Exchange::Shanghai, "600000"},
                                         {Exchange::Shanghai, "999999"},
                                         {Exchange::Shanghai, "510050"},
                                         {Exchange::HongKong, "00001"},
                                         {Exchange::HongKong, "299001"},
                                         {Exchange::HongKong, "HSIF04"}}) {
        const int id = Id(exchange, code);
        const Security& security = TheMarket().Securities()[id];
        std::vector<int> traded, open;
        for (const DayPlan& plan : TheMarket().Plans(id))
            traded.push_back(dates[plan.day]);
        // firstDay is a place in Dates, so subspan drops the days before the listing. Of the rest,
        // only those on which the security's own calendar trades are kept, since Dates also holds
        // days on which just the other exchange is open.
        std::ranges::copy_if(dates.subspan(security.firstDay), std::back_inserter(open),
                             [&](int date) { return IsTradingDate(date, security.TradingCalendar()); });
        EXPECT_EQ(traded, open) << code;
    }
    // The market's days are those of both exchanges.
    for (const int date : {20261001, 20261002, 20260403, 20260407})
        EXPECT_EQ(std::ranges::binary_search(dates, date), IsTradingDate(date, Calendar::Either)) << date;
}

TEST(PracticeMarket, OnAHolidayOfOneExchangeItsSecuritiesStandAtTheirLastDay)
{
    struct Case {
        int date;
        Exchange shut;
        int lastDay;
    };
    // On 20261002 Hong Kong trades and Shanghai is shut since 20260930; on 20260407 Shanghai
    // trades and Hong Kong is shut since 20260402. Today gives the shut exchange's security its
    // last plan, so its day may be earlier than the market's date, and TradesToday is what tells
    // the two apart.
    for (const auto [date, shut, lastDay] :
         {Case{20261002, Exchange::Shanghai, 20260930}, Case{20260407, Exchange::HongKong, 20260402}}) {
        const Market market(Small, date);
        EXPECT_EQ(market.Date(), date);
        for (const auto& [exchange, code] : {std::pair{Exchange::Shanghai, "600000"}, {Exchange::HongKong, "00001"}}) {
            const int id = market.Find(exchange, code);
            EXPECT_EQ(market.TradesToday(id), exchange != shut) << date << code;
            EXPECT_EQ(market.Dates()[market.Today(id).day], exchange == shut ? lastDay : date) << date << code;
        }
    }
}

TEST(PracticeMarket, HongKongTradesOnlyTheMorningOfTheEveOfTheNewYear)
{
    const Market eve(Small, 20261231);
    const int id = eve.Find(Exchange::HongKong, "00001"), shanghai = eve.Find(Exchange::Shanghai, "600000");
    Ticker ticker(eve, id, eve.Today(id));
    // The ticker is sent to the usual close, yet its last trade must fall at lunch and already
    // stand at the day's close.
    ticker.AdvanceTo(HongKongHours.close);
    EXPECT_EQ(ticker.Last().time, HongKongHours.lunch);
    EXPECT_EQ(ticker.Day().close, eve.Today(id).close);
    // The morning from 9:30 to 12:00 holds five half hours. Shanghai's full day of four hours
    // holds eight, so the half day must not spill over to the other exchange.
    EXPECT_EQ(eve.MinuteBars(id, eve.Today(id), 30).size(), 5U);
    EXPECT_EQ(eve.MinuteBars(shanghai, eve.Today(shanghai), 30).size(), 8U);
}

TEST(PracticeMarket, TicksKeepTheRulesAndAddUp)
{
    for (int id = 0; const Security& security : TheMarket().Securities()) {
        SCOPED_TRACE(security.code);
        const DayPlan& plan = TheMarket().Today(id);
        Ticker ticker(TheMarket(), id, plan);
        // lastTime is updated after the body, so each tick is held against the one before it: the
        // times must grow strictly. The price must lie on the security's tick, and Limited must
        // give it back unchanged, which means that it is within the day's limits.
        for (int lastTime = 0; ticker.Step(security.Hours().close); lastTime = ticker.Last().time) {
            const Tick& tick = ticker.Last();
            ASSERT_TRUE(tick.time > lastTime && tick.price % security.tick == 0 &&
                        plan.Limited(tick.price) == tick.price);
        }
        // The same day is added up in three ways, by ticks, by one-minute bars and as a day bar,
        // and all three must agree.
        std::int64_t volume = 0;
        Price high = 0;
        for (const Bar& minute : TheMarket().MinuteBars(id, plan, 1)) {
            volume += minute.volume;
            high = std::max(high, minute.high);
        }
        // id moves on here, at its last use in the body. Anything added below that uses id would
        // speak of the next security.
        const Bar day = TheMarket().DayBar(id++, plan);
        EXPECT_EQ(Fields(ticker.Day()), Fields(day));
        EXPECT_EQ(std::pair(volume, high), std::pair(day.volume, day.high));
        // A suspended day's bar closes at 0, whatever close its plan holds.
        EXPECT_EQ(day.close, plan.Suspended() ? 0 : plan.close);
    }
}

TEST(PracticeMarket, TheBookIsOrderedAndItsQueuesAndTradesAddUp)
{
    // Without a start value std::reduce sums in the vector's own 64-bit type; a plain 0 as the
    // start would sum in int.
    const auto sum = [](const std::vector<std::int64_t>& volumes) {
        return std::reduce(volumes.begin(), volumes.end());
    };
    const int id = Id(Exchange::Shenzhen, "000001");
    // The condition does the moving: each Step makes the next tick, and the loop ends when none is
    // left before ten. The book is therefore checked after every tick of the first half hour.
    for (Ticker ticker(TheMarket(), id, TheMarket().Today(id)); ticker.Step(At(10, 0));) {
        const Book book = ticker.CurrentBook();
        ASSERT_TRUE(std::ranges::is_sorted(book.asks, {}, &BookLevel::price) &&
                    std::ranges::is_sorted(book.bids, std::greater{}, &BookLevel::price));
        ASSERT_LT(book.bids[0].price, book.asks[0].price);
        // A bought tick traded at the best ask and a sold one at the best bid, so the last price
        // must be found at the top of that side.
        ASSERT_EQ(ticker.Last().price, (ticker.Last().bought ? book.asks : book.bids)[0].price);
        // The queue splits the volume of a level into orders, and LastTrades splits the last tick
        // into trades. Neither may gain or lose a share in the splitting.
        ASSERT_EQ(sum(ticker.Queue(book.bids[0])), book.bids[0].volume);
        ASSERT_EQ(sum(ticker.LastTrades()), ticker.Last().volume);
    }
}

TEST(PracticeMarket, AnOptionAtTheLowestPriceIsStillBidThere)
{
    // Counts the ticks checked, so that a day on which no option falls this low fails instead of
    // passing unseen.
    int atTheFloor = 0;
    for (int id = 0; id < std::ssize(TheMarket().Securities()); ++id) {
        const Security& option = TheMarket().Securities()[id];
        if (option.kind != Kind::Option)
            continue;
        for (Ticker ticker(TheMarket(), id, TheMarket().Today(id)); ticker.Step(At(15, 0));) {
            if (ticker.Last().price != option.tick)
                continue;
            ++atTheFloor;
            // There is no price below one tick, so the best bid must stand on the tick itself,
            // with volume, and the best ask goes one tick above it. With a tick of 1 that is a bid
            // at 1 and an ask at 2.
            const Book book = ticker.CurrentBook();
            ASSERT_EQ(book.bids[0].price, option.tick) << option.code;
            ASSERT_GT(book.bids[0].volume, 0) << option.code;
            ASSERT_EQ(book.asks[0].price, 2 * option.tick) << option.code;
        }
    }
    EXPECT_GT(atTheFloor, 0) << "no option of the day trades at its lowest price";
}

TEST(PracticeMarket, AnIndexIsItsMembersAndItsContractsFollowIt)
{
    const int index = Id(Exchange::Shanghai, "999987"), time = At(10, 47);
    double now = 0, before = 0;
    for (const int id : TheMarket().Members(index)) {
        // A member weighs as much as its circulating part, shares times floatPart. With the same
        // weights in now and before, now / before is the change of the members' value since the
        // close of the day before.
        const double shares =
            static_cast<double>(TheMarket().Today(id).shares) * TheMarket().Securities()[id].floatPart;
        now += shares * PriceAt(id, time);
        before += shares * TheMarket().Today(id).previousClose;
    }
    const double level = PriceAt(index, time);
    // The index must have moved from its own previous close by the same ratio as its members.
    // Prices count 10000 to a point, so the tolerance of 100 is 0.01 points.
    EXPECT_NEAR(level, TheMarket().Today(index).previousClose * now / before, 100);
    // The fund trades at about a thousandth of the index's level, so its price is multiplied by
    // 1000 before the two are compared. The future below is quoted in index points and is compared
    // as it is. Both may stray by half a percent.
    EXPECT_NEAR(PriceAt(Id(Exchange::Shanghai, "510050"), time) * 1000 / level, 1, 0.005);
    EXPECT_NEAR(PriceAt(Id(Exchange::Futures, "IH2612"), time) / level, 1, 0.005);
}

TEST(PracticeMarket, HongKongHasItsGroupsItsPairsAndItsIndexFuturesInTheirMonths)
{
    const auto& securities = TheMarket().Securities();
    const Security& hShare = securities[Id(Exchange::HongKong, "00001")];
    ASSERT_TRUE(hShare.hongKongGroups & HongKongGroup::HShare);
    ASSERT_GE(hShare.pairedWith, 0);
    const Security& aShare = securities[hShare.pairedWith];
    EXPECT_TRUE(aShare.IsAShare());
    EXPECT_EQ(aShare.name, hShare.name);
    EXPECT_EQ(aShare.industry, hShare.industry);
    // 14 characters of the A-share's name and the two of " H" make at most the 16 that the code
    // tables hold.
    EXPECT_EQ(hShare.englishName, aShare.englishName.substr(0, 14) + " H") << "the company's whole name, marked";
    for (const auto& [code, group] : {std::pair{"299008", HongKongGroup::HShare}, {"299009", HongKongGroup::RedChip}}) {
        const std::vector<int> members = TheMarket().Members(Id(Exchange::HongKong, code));
        ASSERT_FALSE(members.empty()) << code;
        for (const int member : members)
            EXPECT_TRUE(securities[member].hongKongGroups & group) << code;
    }

    // This month, the next and two quarter months, expiring on the business day before the month's last.
    const std::tuple<std::string_view, std::string_view, int> products[] = {
        {"HSIF", "299001", 50}, {"HHIF", "299008", 50}, {"MHIF", "299001", 10}};
    for (const auto& [product, index, multiplier] : products) {
        std::vector<int> months;
        // The two digits are the contract's turn and not its month: 01 is the nearest expiry, here
        // December, and 04 the furthest, June.
        for (int place = 1; place <= 4; ++place) {
            const int id = Id(Exchange::HongKong, Format("%s%02d", product, place));
            ASSERT_GE(id, 0) << product << place;
            const Contract& terms = securities[id].contract;
            EXPECT_EQ(terms.multiplier, multiplier);
            EXPECT_EQ(securities[securities[id].underlying].code, index);
            EXPECT_TRUE(IsTradingDate(terms.expiry, Calendar::HongKong));
            // The next trading day after the expiry is still in its month and the one after that
            // is not, so the expiry is the last trading day but one. Dividing by 100 drops the
            // day: for 20261230 the next is 20261231, both 202612, and then comes January.
            const int after = NextTradingDate(terms.expiry, Calendar::HongKong);
            EXPECT_EQ(after / 100, terms.expiry / 100) << terms.expiry;
            EXPECT_NE(NextTradingDate(after, Calendar::HongKong) / 100, terms.expiry / 100) << terms.expiry;
            months.push_back(terms.expiry / 100);
        }
        EXPECT_EQ(months, (std::vector{202612, 202701, 202703, 202706})) << product;
    }
    // Their index's hours are Hong Kong's, through the longer morning and the later close.
    for (const int time : {At(10, 47), At(11, 50), At(15, 50)}) {
        const double level = PriceAt(Id(Exchange::HongKong, "299001"), time);
        EXPECT_NEAR(PriceAt(Id(Exchange::HongKong, "HSIF01"), time) / level, 1, 0.005) << time;
    }
}

/// The dollar's rates make the crosses: EURJPY is EURUSD x USDJPY and HKDCNY is USDCNY / USDHKD, to the cross's last
/// digit, on every day of the history and at every moment of today.
TEST(PracticeMarket, CrossRatesAreWhatTheDollarsRatesMakeOfThem)
{
    // A cross and the two dollar rates it is made of; divides chooses first / second instead of
    // first * second.
    struct Cross {
        std::string_view code, first, second;
        bool divides;
    };
    const Market& market = TheMarket();
    const auto id = [&](std::string_view code) { return market.Find(Exchange::HongKong, code); };
    // Turns both prices into plain rates, combines them and rounds to the cross's nearest tick.
    // Rates of 1.1 and 150 make 165, which is 1650000 as a price; on a tick of 100 that would be
    // 16500 ticks.
    const auto expected = [&](const Cross& cross, Price first, Price second) {
        const double a = static_cast<double>(first) / Yuan, b = static_cast<double>(second) / Yuan;
        const Security& rate = market.Securities()[id(cross.code)];
        return static_cast<Price>(std::lround((cross.divides ? a / b : a * b) * Yuan / rate.tick)) * rate.tick;
    };
    for (const Cross& cross : {Cross{"EURJPY", "EURUSD", "USDJPY", false}, Cross{"EURGBP", "EURUSD", "GBPUSD", true},
                               Cross{"HKDCNY", "USDCNY", "USDHKD", true}}) {
        const std::string name(cross.code);
        ASSERT_GE(id(cross.code), 0) << name;
        const std::vector<DayPlan> days = market.Plans(id(cross.code));
        const std::vector<DayPlan> firsts = market.Plans(id(cross.first)), seconds = market.Plans(id(cross.second));
        // The days are matched by index below, so the three histories must be equally long. ASSERT
        // stops the test before the loop could read past the end of a shorter one.
        ASSERT_EQ(days.size(), firsts.size()) << name;
        ASSERT_EQ(days.size(), seconds.size()) << name;
        for (std::size_t day = 0; day < days.size(); ++day) {
            EXPECT_EQ(days[day].close, expected(cross, firsts[day].close, seconds[day].close)) << name << " " << day;
            EXPECT_EQ(days[day].open, expected(cross, firsts[day].open, seconds[day].open)) << name << " " << day;
        }

        Ticker rate(market, id(cross.code), market.Today(id(cross.code)));
        Ticker first(market, id(cross.first), market.Today(id(cross.first)));
        Ticker second(market, id(cross.second), market.Today(id(cross.second)));
        const TradingHours hours = rate.Listed().HoursOn(market.Date());
        // Every 37th slot is sampled, in rising order, as the three tickers are kept from one
        // sample to the next and only moved on.
        for (int slot = 0; slot <= hours.LastSlot(); slot += 37) {
            const int time = hours.TimeOf(slot);
            // All three must stand at the same time before they are compared; one left behind
            // would still hold an older rate.
            for (Ticker* ticker : {&rate, &first, &second})
                ticker->AdvanceTo(time);
            EXPECT_EQ(rate.Day().close, expected(cross, first.Day().close, second.Day().close))
                << name << " at " << time;
        }
    }
}

TEST(PracticeMarket, HongKongFuturesTradeTheFuturesExchangesSession)
{
    const auto lastTradeBy = [](std::string_view code, int time) {
        const int id = Id(Exchange::HongKong, code);
        Ticker ticker(TheMarket(), id, TheMarket().Today(id));
        ticker.AdvanceTo(time);
        // A slot below 0 means that nothing has traded yet. It becomes -1, which is the last trade
        // expected of the stock at 9:20, before it opens.
        return ticker.Last().slot < 0 ? -1 : ticker.Last().time;
    };
    // Code, time, and the span in which its last trade by then falls: before the stocks open, over lunch and after
    // the stocks close.
    const std::tuple<std::string_view, int, int, int> cases[] = {
        {"HSIF01", At(9, 20), At(9, 15), At(9, 20)},
        {"HHIF02", At(12, 40), At(11, 55), At(12, 0)},
        {"MHIF01", At(16, 10), At(16, 5), At(16, 10)},
        {"HSIF01", At(17, 0), At(16, 15), At(16, 15)},
        {"00001", At(9, 20), -1, -1},
        {"00001", At(16, 10), At(16, 0), At(16, 0)},
    };
    // The last trade by a given time may lie some minutes back, so a span is expected. Where its
    // two ends are equal the trade must fall exactly on the close: 16:15 for HSIF01 and 16:00 for
    // the stock.
    for (const auto& [code, time, from, to] : cases) {
        const int last = lastTradeBy(code, time);
        EXPECT_TRUE(last >= from && last <= to) << code << " at " << time << ": " << last;
    }
}

TEST(PracticeMarket, ZhengzhousAndDaliansCommoditiesKeepTheCommodityExchangesSessions)
{
    const Market& market = TheMarket();
    ASSERT_FALSE(market.Commodities().empty());
    // The time, and the span in which the last trade by then falls: after the commodities' open at nine and before
    // the financial futures', in the quarter-hour pause, and after the close at three.
    const std::tuple<int, int, int> cases[] = {
        {At(9, 10), At(9, 0), At(9, 10)},
        {At(10, 29), At(10, 10), At(10, 15)},
        {At(13, 20), At(11, 25), At(11, 30)},
        {At(15, 10), At(14, 55), At(15, 0)},
    };
    for (int n = 0; n < std::ssize(market.Commodities()); ++n) {
        SCOPED_TRACE(market.Commodities()[n].code);
        for (const auto& [time, from, to] : cases) {
            // Commodities have a list of their own, and this ticker is made from a place in that
            // list, without a plan. An id from Securities would mean something else here.
            Ticker ticker(market, n);
            ticker.AdvanceTo(time);
            const int last = ticker.Last().slot < 0 ? -1 : ticker.Last().time;
            EXPECT_TRUE(last >= from && last <= to) << "at " << time << ": " << last;
        }
    }
}

TEST(PracticeMarket, EachFutureTakesOrdersAndMatchesThemInTheHoursOfItsExchangeOnTheDay)
{
    enum class State { Waits, Trades, Closed };
    // The order of the questions matters: a day that is over counts as Closed before queueing is
    // asked about, and only a time that neither has closed nor queues orders counts as Trades.
    const auto stateAt = [](const Security& future, int date, int time) {
        const TradingHours hours = future.HoursOn(date);
        return hours.HasClosed(time) ? State::Closed : hours.QueuesOrders(time) ? State::Waits : State::Trades;
    };
    const Security& index = TheMarket().Securities()[Id(Exchange::Futures, "IF2612")];
    const Security& hongKong = TheMarket().Securities()[Id(Exchange::HongKong, "HSIF01")];
    const Security& commodity = TheMarket().Commodities().front();
    constexpr int kFullDay = 20261216, kHalfDay = 20261224;
    struct Moment {
        const Security* future;
        int date, time;
        State state;
    };
    // The sessions are tried at their edges. The opening second already trades and the closing
    // second no longer does: 9:14:59 waits and 9:15 trades, while 11:30 waits again and 15:15 is
    // closed. A pause gives Waits, since orders are still taken for the next session.
    const Moment moments[] = {
        {&index, kFullDay, At(9, 14, 59), State::Waits},
        {&index, kFullDay, At(9, 15), State::Trades},
        {&index, kFullDay, At(11, 30), State::Waits},
        {&index, kFullDay, At(13, 0), State::Trades},
        {&index, kFullDay, At(15, 15), State::Closed},
        {&commodity, kFullDay, At(8, 59, 59), State::Waits},
        {&commodity, kFullDay, At(10, 15), State::Waits},
        {&commodity, kFullDay, At(10, 30), State::Trades},
        {&commodity, kFullDay, At(13, 29, 59), State::Waits},
        {&commodity, kFullDay, At(15, 0), State::Closed},
        {&hongKong, kFullDay, At(9, 14, 59), State::Waits},
        {&hongKong, kFullDay, At(9, 15), State::Trades},
        {&hongKong, kFullDay, At(12, 0), State::Waits},
        {&hongKong, kFullDay, At(12, 59, 59), State::Waits},
        {&hongKong, kFullDay, At(13, 0), State::Trades},
        {&hongKong, kFullDay, At(16, 14, 59), State::Trades},
        {&hongKong, kFullDay, At(16, 15), State::Closed},
        // Hong Kong's half day ends at its lunch; the mainland trades the whole day.
        {&hongKong, kHalfDay, At(11, 59, 59), State::Trades},
        {&hongKong, kHalfDay, At(12, 0), State::Closed},
        {&hongKong, kHalfDay, At(13, 30), State::Closed},
        {&index, kHalfDay, At(13, 30), State::Trades},
        {&commodity, kHalfDay, At(14, 0), State::Trades},
    };
    for (const auto& [future, date, time, state] : moments)
        EXPECT_EQ(stateAt(*future, date, time), state) << future->code << " on " << date << " at " << time;
}

TEST(PracticeMarket, EachEtfHasAnOptionChainWithAdjustedContracts)
{
    for (const std::string_view etf : {"510050", "510300"}) {
        const int underlying = Id(Exchange::Shanghai, etf);
        std::set<int> standardExpiries;
        int adjusted = 0, exercisableToday = 0;
        std::set<char> styles;
        for (const Security& option : TheMarket().Securities()) {
            if (option.kind != Kind::Option || option.underlying != underlying)
                continue;
            const Contract& terms = option.contract;
            // The twelfth character is read next, so a shorter code has to stop the test here.
            ASSERT_GT(terms.tradingCode.size(), 11u);
            // In front of this letter stand the ETF's six digits, C or P, and four digits for the
            // year and month, as in 510050C2612M. M marks a standard contract, which covers 10000
            // units; the adjusted ones here cover 10220.
            const bool standard = terms.tradingCode[11] == 'M';
            EXPECT_EQ(terms.multiplier, standard ? 10000 : 10220) << terms.tradingCode;
            if (standard)
                standardExpiries.insert(terms.expiry);
            adjusted += !standard;
            styles.insert(terms.exerciseStyle);
            // Style E is exercised only from firstExercise to expiry, both days included. For
            // 510050 this must count just the six adjusted contracts that expire today, so a
            // contract has to stay listed through its last day.
            exercisableToday += terms.exerciseStyle == 'E' && terms.firstExercise <= Today && Today <= terms.expiry;
            EXPECT_GE(terms.expiry, Today);
        }
        EXPECT_EQ(standardExpiries.size(), 4u) << etf;
        EXPECT_EQ(adjusted, 6) << etf;
        if (etf == "510050") {
            EXPECT_EQ(exercisableToday, 6) << "its adjusted series expires today";
            EXPECT_EQ(styles, std::set<char>{'E'});
        } else {
            EXPECT_EQ(styles, (std::set<char>{'A', 'E'}));
        }
    }
}

TEST(PracticeMarket, StrikesFollowTheExchangesStepsAroundThePrice)
{
    // StrikeAt turns a place on the ladder into a strike. Place 1 is 500 and place 60 is 30000,
    // which is 500 a place. Each later entry lies one wider step above a band's end: place 61 is
    // 30000 + 1000, place 81 is 50000 + 2500, place 101 is 100000 + 5000, and so on.
    const std::tuple<Price, Price> ladder[] = {{1, Yuan / 20}, {60, 3 * Yuan}, {61, 31'000},   {81, 52'500},
                                               {101, 105'000}, {121, 210'000}, {151, 525'000}, {171, 1'050'000}};
    for (const auto& [place, strike] : ladder)
        EXPECT_EQ(StrikeAt(place), strike) << place;
    // NearestStrike gives a place, which StrikeAt turns into the strike. The gap that counts is
    // the one around the price: 30400 goes down and 30600 up, as the steps above 30000 are 1000
    // wide. 61300 lies between 60000 and 62500 and is 1200 from the upper, 1300 from the lower.
    const std::tuple<Price, Price> nearest[] = {{24'900, 25'000}, {30'400, 30'000}, {30'600, 31'000}, {61'300, 62'500}};
    for (const auto& [price, strike] : nearest)
        EXPECT_EQ(StrikeAt(NearestStrike(price)), strike) << price;

    // Each month of each chain: the standard strikes are nine steps of the exchange's table around the ETF's price.
    const auto stepAt = [](Price strike) {
        // The first band that reaches up to the strike gives the step, its upper end included.
        // This is the gap below a strike: 500 under 30000, but 1000 under 31000.
        return std::ranges::find_if(StrikeBands, [&](const StrikeBand& band) { return strike <= band.upTo; })->step;
    };
    for (const std::string_view etf : {"510050", "510300"}) {
        const int underlying = Id(Exchange::Shanghai, etf);
        // The chain is laid around the close of the day before, so the price is today's
        // previousClose and not a price of today.
        const Price price = TheMarket().Plans(underlying).back().previousClose;
        std::map<int, std::vector<Price>> strikesByExpiry;
        for (const Security& option : TheMarket().Securities()) {
            // Calls alone are gathered, as a put at the same strike would put each strike into the
            // list twice.
            if (option.kind == Kind::Option && option.underlying == underlying && option.contract.call &&
                option.contract.tradingCode[11] == 'M')
                strikesByExpiry[option.contract.expiry].push_back(option.contract.strike);
        }
        ASSERT_EQ(strikesByExpiry.size(), 4u) << etf;
        for (auto& [expiry, strikes] : strikesByExpiry) {
            std::ranges::sort(strikes);
            ASSERT_EQ(strikes.size(), 9u) << etf << " " << expiry;
            for (std::size_t n = 1; n < strikes.size(); ++n)
                EXPECT_EQ(strikes[n] - strikes[n - 1], stepAt(strikes[n])) << etf << " " << strikes[n];
            // Place 4 is the middle of the nine sorted strikes, so four lie on either side of the
            // one nearest to the price.
            EXPECT_EQ(strikes[4], StrikeAt(NearestStrike(price))) << etf << " at the money";
        }
    }
}

TEST(PracticeMarket, The180EtfHasASmallChainOfItsOwn)
{
    const int underlying = Id(Exchange::Shanghai, "510180");
    std::set<int> expiries, strikes;
    std::set<std::string> codes;
    for (const Security& option : TheMarket().Securities()) {
        if (option.kind != Kind::Option)
            continue;
        // This stands before the filter on the underlying, so the codes of all chains are gathered
        // and one shared with another ETF's chain is caught.
        EXPECT_TRUE(codes.insert(option.code).second) << "two chains share " << option.code;
        if (option.underlying != underlying)
            continue;
        EXPECT_EQ(option.contract.tradingCode.substr(0, 7), option.contract.call ? "510180C" : "510180P");
        EXPECT_EQ(option.contract.tradingCode[11], 'M') << "no adjusted contracts";
        expiries.insert(option.contract.expiry);
        strikes.insert(option.contract.strike);
    }
    // The sets fold the repeats together, as calls and puts and both months share strikes: two
    // expiries and seven strikes are left.
    EXPECT_EQ(expiries.size(), 2u);
    EXPECT_EQ(strikes.size(), 7u);
}

// The series that expires on the market's date is listed anew each day: an expired contract leaves the list, and no
// code comes back within the month for another expiry. A month that expired makes way for the next quarter's.
TEST(PracticeMarket, ExpiredOptionsLeaveTheListAndTheirCodesAreNotUsedAgainInTheMonth)
{
    // Four whole markets are built below and only their options are looked at, so the smallest
    // number of stocks is enough.
    constexpr MarketSettings Tiny{.seed = 7, .stockCount = MarketSettings::FewestStocks};
    struct Roll {
        int before, after;
        std::set<int> standardExpiriesAfter;  // of the 50 ETF
    };
    // From 4 to 5 January no standard month ends, so the four expiries reach from January to June.
    // On the 28th January's contracts, which expired the day before, are gone and September's come
    // in at the far end.
    const Roll rolls[] = {
        {20270104, 20270105, {20270127, 20270224, 20270324, 20270623}},
        {20270127, 20270128, {20270224, 20270324, 20270623, 20270922}},
    };
    for (const Roll& roll : rolls) {
        const Market before(Tiny, roll.before), after(Tiny, roll.after);
        std::map<std::string, Contract> listedBefore;
        for (const Security& option : before.Securities())
            if (option.kind == Kind::Option)
                listedBefore[option.code] = option.contract;
        const int etf = after.Find(Exchange::Shanghai, "510050");
        std::set<int> standardExpiries;
        for (const Security& option : after.Securities()) {
            if (option.kind != Kind::Option)
                continue;
            // Equality is allowed: a contract that expires on the market's own date is still
            // listed that day.
            EXPECT_GE(option.contract.expiry, roll.after) << option.code;
            if (option.underlying == etf && option.contract.tradingCode[11] == 'M')
                standardExpiries.insert(option.contract.expiry);
            // A code in both lists must mean the same contract. One found only in the later list
            // is new, and there is nothing to compare it with.
            if (const auto was = listedBefore.find(option.code); was != listedBefore.end()) {
                EXPECT_EQ(was->second.expiry, option.contract.expiry) << option.code;
                EXPECT_EQ(was->second.strike, option.contract.strike) << option.code;
                EXPECT_EQ(was->second.call, option.contract.call) << option.code;
            }
        }
        EXPECT_EQ(standardExpiries, roll.standardExpiriesAfter) << roll.after;
    }
}

// A contract's day counts from the settlement price of the day before, the volume-weighted price on its tick, which is
// what the broker marks at. Figures by hand.
TEST(PracticeMarket, ContractsCountTheirLimitsAndChangesFromThePreviousSettlement)
{
    struct Settled {
        int volume;
        double amount;  // yuan
        int multiplier;
        Price tick;
        Price settlement;
    };
    // The expected price is amount / (volume * multiplier), rounded to the tick. In the second row
    // 300 * 12001.2 / (3 * 300) is 4000.4, or 40004000, which lies on the tick of 2000. In the
    // third, 0.12345 is 1234.5 and goes up to 1235. With no volume there is nothing to divide by
    // and the result is 0.
    const Settled settled[] = {
        {2, 2 * 300 * 4000.1, 300, 2000, 40002000},  // 4000.1 lies on no 0.2 tick: 4000.2
        {3, 300 * (4000.0 + 4000.2 + 4001.0), 300, 2000, 40004000},
        {10, 10 * 10220 * 0.12345, 10220, 1, 1235},  // an adjusted option, on 0.0001
        {0, 0, 300, 2000, 0},                        // nothing traded: no settlement
    };
    for (const Settled& day : settled) {
        // A bare security will do here; only the tick and the multiplier are set for the
        // settlement.
        Security contract;
        contract.tick = day.tick;
        contract.contract.multiplier = day.multiplier;
        const Bar bar{.volume = day.volume, .amount = day.amount};
        EXPECT_EQ(SettlementPrice(contract, bar), day.settlement) << day.amount;
    }

    // A market of its own and not const, because SettleToday below changes the plans of today.
    Market market(Small, Today);
    const int future = market.Find(Exchange::Futures, "IF2612"), etf = market.Find(Exchange::Shanghai, "510050");
    ASSERT_GE(future, 0);
    const std::vector<DayPlan> plans = market.Plans(future);
    // The last plan is today's, so the one before it is the day that was settled. Its bar must
    // lead to the same settlement that today's plan carries.
    EXPECT_EQ(market.Today(future).previousSettlement,
              SettlementPrice(market.Securities()[future], market.DayBar(future, plans.end()[-2])))
        << "the day before, as the market makes it up";
    // Hong Kong's futures settle at their close: a day's change counts from the close before.
    const int hongKong = market.Find(Exchange::HongKong, "HSIF01");
    ASSERT_GE(hongKong, 0);
    EXPECT_EQ(market.Today(hongKong).previousSettlement, market.Today(hongKong).previousClose);

    struct Limits {
        int id;
        Price previousSettlement, upper, lower;
    };
    const Price etfClose = market.Today(etf).previousClose;
    int option = -1;
    for (int id = 0; id < std::ssize(market.Securities()); ++id)
        if (market.Securities()[id].kind == Kind::Option && market.Securities()[id].underlying == etf)
            option = id;
    // An option's span comes from the ETF's price and not from its own. With an ETF at 30000 it
    // may move 3000 either way: from a settlement of 2000 the top is 5000, and the bottom, which
    // would fall below zero, is held at 1.
    const Limits limits[] = {
        {future, 40000000, 44000000, 36000000},  // 4000 ± 10%
        {future, 39998000, 43998000, 35998000},  // 3999.8 ± 399.98, on 0.2: 4399.8 and 3599.8
        // An option moves as far as its ETF may, around its settlement; never below the lowest price.
        {option, 2000, 2000 + etfClose / 10, 1},
    };
    for (const Limits& day : limits) {
        // The future is settled twice in a row, so the second call must work its limits out from
        // the new settlement and not from the limits left by the first.
        market.SettleToday(day.id, day.previousSettlement);
        const DayPlan& plan = market.Today(day.id);
        EXPECT_EQ(plan.previousSettlement, day.previousSettlement);
        EXPECT_EQ(plan.Reference(), day.previousSettlement);
        EXPECT_EQ(plan.upperLimit, day.upper) << day.previousSettlement;
        EXPECT_EQ(plan.lowerLimit, day.lower) << day.previousSettlement;
        // Moving the limits can leave the planned open and close outside them. Both must lie
        // within the new ones, or the day would be heading for a price at which it may not trade.
        EXPECT_EQ(plan.close, plan.Limited(plan.close));
        EXPECT_EQ(plan.open, plan.Limited(plan.open));
    }
}

TEST(PracticeMarket, EachBoardHasItsOwnPriceLimit)
{
    // Gives the upper limit as a whole percentage over the close before, from the first plan on or
    // after the date. Rounding is needed because a limit lies on the tick: from 10.03 a limit of
    // 11.03 is 9.97%, which counts as 10. A date after the last plan gives 0.
    const auto limitOn = [](std::string_view code, int date) {
        const int id = Id(code.starts_with('6') ? Exchange::Shanghai : Exchange::Shenzhen, code);
        for (const DayPlan& plan : TheMarket().Plans(id))
            if (TheMarket().Dates()[plan.day] >= date)
                return std::round(100.0 * (plan.upperLimit - plan.previousClose) / plan.previousClose);
        return 0.0;
    };
    EXPECT_EQ(limitOn("600000", Today), 10);
    EXPECT_EQ(limitOn("000001", Today), 10);
    EXPECT_EQ(limitOn("300001", Today), 20);
    EXPECT_EQ(limitOn("300001", 20200821), 10) << "before the reform";

    // A copy, so its name and code can be changed without touching the shared market. LimitOn goes
    // by both: *ST in the name gives 0.05 and a 688 code gives 0.2. The plain name is put back
    // before the code changes, so that the two rules are tried one at a time.
    Security security = TheMarket().Securities()[Id(Exchange::Shanghai, "600000")];
    security.name = "*ST华发";
    EXPECT_EQ(security.LimitOn(Today), 0.05);
    security.name = "华发股份";
    security.code = "688001";
    EXPECT_EQ(security.LimitOn(Today), 0.2);
}

TEST(PracticeMarket, TheYearsBringDistributionsSuspensionsLimitsAndReports)
{
    int suspended = 0, limitUp = 0, bonusIssues = 0;
    for (int id = 0; const Security& security : TheMarket().Securities()) {
        // A security that is no A-share gets an empty list here and is not skipped with continue,
        // because id is raised further down, in the call of Distributions. Leaving the body early
        // would pair all later securities with the wrong id.
        for (const DayPlan& plan : security.IsAShare() ? TheMarket().Plans(id) : std::vector<DayPlan>{}) {
            suspended += plan.Suspended();
            limitUp += plan.close == plan.upperLimit;
        }
        bonusIssues += static_cast<int>(
            std::ranges::count_if(TheMarket().Distributions(id++), [](const auto& d) { return d.bonusPerTen > 0; }));
    }
    EXPECT_TRUE(suspended > 100 && limitUp > 100 && bonusIssues > 20)
        << suspended << ' ' << limitUp << ' ' << bonusIssues;
    // In the middle of December the report for the third quarter is the newest one.
    EXPECT_EQ(Reports(TheMarket(), Id(Exchange::Shanghai, "600000")).back().date, 20260930);
    EXPECT_FALSE(Headlines(TheMarket()).empty());
}

TEST(PracticeMarket, OneEtfRunsToItsLimitNowAndThenAndTheFirstOptionUnderlyingsNever)
{
    const Market& market = TheMarket();
    // A day counts when its plan closes at a limit; touching one on the way is not enough.
    const auto limitDays = [&](std::string_view code) {
        std::vector<DayPlan> days;
        for (const DayPlan& plan : market.Plans(Id(Exchange::Shanghai, code)))
            if (plan.close == plan.upperLimit || plan.close == plan.lowerLimit)
                days.push_back(plan);
        return days;
    };
    EXPECT_TRUE(limitDays("510050").empty());
    EXPECT_TRUE(limitDays("510300").empty());

    const int etf = Id(Exchange::Shanghai, "510180");
    const std::vector<DayPlan> days = limitDays("510180");
    const std::size_t all = market.Plans(etf).size();
    // More than one day in twenty and fewer than one in five: of 1000 days, over 50 and under 200.
    EXPECT_TRUE(days.size() * 20 > all && days.size() * 5 < all) << days.size() << " of " << all;
    // Its ticks reach the limit and never pass it.
    const DayPlan& day = days.back();
    // Stays 0 unless a tick trades at the day's close, which for this day is one of its limits.
    Price reached = 0;
    for (Ticker ticker(market, etf, day); ticker.Step(At(15, 0));) {
        ASSERT_EQ(day.Limited(ticker.Last().price), ticker.Last().price);
        reached = ticker.Last().price == day.close ? day.close : reached;
    }
    EXPECT_EQ(reached, day.close);

    // On the market's own day the rush leaves the index's course behind, and the options stay listed.
    const Market onTheDay(Small, market.Dates()[day.day]);
    const int rushed = onTheDay.Find(Exchange::Shanghai, "510180");
    // Seen as today or as a day long past, the same day must have the same close.
    ASSERT_EQ(onTheDay.Today(rushed).close, day.close);
    Ticker ticker(onTheDay, rushed, onTheDay.Today(rushed));
    while (ticker.Step(At(14, 30)))
        ;
    EXPECT_EQ(ticker.Last().price, day.close) << "it stands at its limit in the afternoon";
    EXPECT_TRUE(std::ranges::any_of(onTheDay.Securities(), [&](const Security& option) {
        return option.kind == Kind::Option && option.underlying == rushed;
    }));
}

TEST(PracticeMarket, TheLargestHoldersMoveFromReportToReport)
{
    const int id = Id(Exchange::Shenzhen, "000001");
    const std::vector<Holding> holders = Holders(TheMarket(), id);
    const std::vector<Report> reports = Reports(TheMarket(), id);
    // Ten holders for each of four report dates. Had the same ten stayed throughout, the names
    // below would number just ten.
    ASSERT_EQ(holders.size(), 40u);
    std::set<int> dates;
    std::set<std::string> names;
    for (const Holding& holding : holders) {
        dates.insert(holding.date);
        names.insert(holding.name);
        const auto report = std::ranges::find(reports, holding.date, &Report::date);
        ASSERT_NE(report, reports.end());
        EXPECT_LT(holding.shares, report->shares);
    }
    EXPECT_EQ(dates.size(), 4u);
    // Someone came in or left: more names than ten.
    EXPECT_GT(names.size(), 10u);
    EXPECT_NE(ProfileText(TheMarket(), id).find("【公司概况】"), std::string::npos);

    // The holders of the circulating shares are the same holdings, without the parent's restricted ones.
    const std::vector<Holding> circulating = CirculatingHolders(TheMarket(), id);
    ASSERT_EQ(circulating.size(), 40u);
    for (const Holding& holding : circulating) {
        EXPECT_TRUE(holding.ofCirculating);
        EXPECT_NE(holding.shareKind, "限售A股");
        // A holder is matched by report date and name. One that is missing from the first list is
        // passed over, since others may move up where the restricted holdings are left out; one
        // found in both must hold the same number of shares.
        const auto same = std::ranges::find_if(
            holders, [&](const Holding& each) { return each.date == holding.date && each.name == holding.name; });
        if (same != holders.end()) {
            EXPECT_EQ(same->shares, holding.shares) << holding.name;
        }
    }
}

TEST(PracticeMarket, AFundHoldingAStockGoesByTheNameItIsListedBy)
{
    // The fund's own profile and list name it as it is listed; the companies' holders and funds must agree.
    const Market& market = TheMarket();
    const int listedFund = Id(Exchange::Shanghai, "500001");
    ASSERT_GE(listedFund, 0);
    const std::string& listedName = market.Securities()[listedFund].name;
    // Counts how often 500001 is held, so that the comparison of names can't pass without the fund
    // ever coming up.
    int seen = 0;
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        if (!market.Securities()[id].IsAShare())
            continue;
        for (const FundHolding& fund : FundHoldings(market, id)) {
            // Not every fund code needs to be listed in Shanghai. For one that is not, Find gives
            // -1 and there is no listed name to agree with.
            const int listed = market.Find(Exchange::Shanghai, fund.fundCode);
            if (listed >= 0) {
                ASSERT_EQ(fund.fundName, market.Securities()[listed].name) << fund.fundCode;
            }
            seen += fund.fundCode == "500001";
        }
        for (const Holding& holder : Holders(market, id))
            ASSERT_NE(holder.name, "基金开元") << market.Securities()[id].code;
    }
    EXPECT_GT(seen, 0) << listedName;
}

TEST(PracticeMarket, TheResearchNotesReviewTheLatestReportsAgainstTheYearBefore)
{
    const int id = Id(Exchange::Shenzhen, "000001");
    const std::vector<Report> reports = Reports(TheMarket(), id);
    ASSERT_GE(reports.size(), 5u);
    const std::string text = ResearchText(TheMarket(), id);
    // One note for each of the four newest reports, newest first, then the warning.
    std::vector<std::size_t> notes;
    // Each note is counted by the end of its heading. The search starts again one byte behind the
    // last hit, or it would find the same place forever.
    for (std::size_t at = text.find("点评】"); at != std::string::npos; at = text.find("点评】", at + 1))
        notes.push_back(at);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_LT(text.find(Format("报告期%d", reports.back().date)),
              text.find(Format("报告期%d", reports[reports.size() - 2].date)));
    const Report& newest = reports.back();
    // The fifth report from the end is four quarters before the newest, so it covers the same part
    // of the year before: 20250930 against 20260930. The check for at least five reports above
    // keeps the unsigned subtraction from wrapping.
    const Report& yearBefore = reports[reports.size() - 5];
    ASSERT_EQ(yearBefore.date, newest.date - 10000);
    const double growth = (newest.revenue - yearBefore.revenue) / yearBefore.revenue * 100;
    // The direction is told by the word and the number carries no sign, hence the abs: a growth of
    // -3.4 reads 下降3.4%.
    EXPECT_NE(text.find(Format("同比%s%.1f%%", growth >= 0 ? "增长" : "下降", std::abs(growth))), std::string::npos);
    EXPECT_NE(text.find("【风险提示】"), std::string::npos);
}

TEST(PracticeMarket, AnEtfBasketIsWorthItsIopv)
{
    const Market& market = TheMarket();
    constexpr int kTime = 103000;
    for (const auto& [exchange, code, crossMarket] :
         {std::tuple(Exchange::Shanghai, "510300", true), std::tuple(Exchange::Shanghai, "510050", false),
          std::tuple(Exchange::Shenzhen, "159919", true)}) {
        const int etf = Id(exchange, code);
        const auto basket = CreationBasketOf(market, etf);
        ASSERT_TRUE(basket) << code;
        std::set<Exchange> exchanges;
        // The basket's worth in yuan starts with its cash, and each component adds to it: a fixed
        // amount where it is settled in cash only, otherwise its shares at their price of 10:30.
        // 300 shares at 125000 add 300 * 125000 / 10000 = 3750.
        double value = basket->cash;
        for (const auto& component : basket->components) {
            exchanges.insert(market.Securities()[component.id].exchange);
            EXPECT_EQ(component.quantity % 100, 0) << code;
            value += component.cashOnly ? component.cashAmount
                                        : static_cast<double>(component.quantity) * PriceAt(component.id, kTime) / Yuan;
        }
        // Components from both exchanges must occur exactly when the fund is marked as crossing
        // markets; those of 510050 all come from one.
        EXPECT_EQ(exchanges.size() == 2, crossMarket) << code;
        const Security& fund = market.Securities()[etf];
        // The other way to the same worth: the index's level in the slot of 10:30 times the fund's
        // ratio, in yuan for one share. The basket makes a whole creation unit, so its value is
        // divided by the unit before the two are compared, to within 0.05%.
        const double iopv = market.IndexCourse(fund.underlying)[StockHours.SlotAt(kTime)].level * fund.ratio / Yuan;
        EXPECT_NEAR(value / static_cast<double>(basket->unit), iopv, iopv * 0.0005) << code;
    }
}

}  // namespace
}  // namespace tt::practice
