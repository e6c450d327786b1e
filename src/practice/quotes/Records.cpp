/*
 * Translates the practice market's securities, day plans, tickers and bars into the records of the
 * quote engine and the terminal. Most functions only compute a record from what they are given;
 * `RecordTick` writes into the engine, passing on a finished quote and then, for Level-2 markets,
 * the orders, trades and queues behind it. The unit helpers at the top are shared, so that codes,
 * quotes, bars and period marks count volumes alike. Figures drawn with dice depend on the
 * security and on a price or date, so repeated calls agree.
 */
#include "practice/quotes/Records.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "practice/market/Company.h"

namespace tt::practice {

namespace {

// Serves several scales: ratios in hundredths of a percent, amounts and share counts in ten
// thousands, and the number of warrants that an entitlement is stated for.
constexpr std::int64_t TenThousand = 10000;

/// An index counts its volume and its amount in hundreds.
std::int64_t UnitOf(const Security& security)
{
    return security.kind == Kind::Index ? 100 : 1;
}

std::string_view FlagOf(const Security& security)
{
    switch (security.exchange) {
    case Exchange::Shenzhen: return "SZ";
    case Exchange::Shanghai: return "SH";
    case Exchange::HongKong: return "HK";
    case Exchange::Futures: return security.IsShanghaiCommodity() ? "SHF" : "CF";
    }
    return "SH";
}

/// The shares in one unit of the volumes that the terminal shows and compares: a hundred for an index, else a lot,
/// but a single share in Hong Kong, whose lots differ from one security to the next.
std::int64_t ShownUnitOf(const Security& security)
{
    return security.kind == Kind::Index ? UnitOf(security) : ShownLot(FlagOf(security), security.lot);
}

/// A commodity future has no `underlying`.
OPTION_CONTRACT_INFO ToContract(const Security& security, const Security* underlying)
{
    // Fills in as much as the kind has: a commodity future gets its unit and expiry, another
    // future also the codes of its underlying, and an option all its terms.
    const Contract& terms = security.contract;
    OPTION_CONTRACT_INFO contract{.contractUnit = terms.multiplier, .expiryDate = terms.expiry};
    if (!underlying)
        return contract;
    contract.underlyingCode = underlying->code;
    if (security.kind == Kind::Future) {
        contract.tradeCode = Format("%s%s", FlagOf(*underlying), underlying->code);
        return contract;
    }
    contract.tradeCode = terms.tradingCode;
    contract.marginClass = 1;
    contract.exerciseStyle = terms.exerciseStyle;
    contract.callOrPut = terms.call ? 'C' : 'P';
    contract.strike = terms.strike;
    // Without a first exercise date of its own, an option can be exercised only on the day it
    // expires.
    contract.firstExerciseDate = terms.firstExercise ? terms.firstExercise : terms.expiry;
    contract.exerciseDate = terms.expiry;
    // Delivery falls on the trading day after expiry, by the calendar of the option's own market.
    contract.deliveryDate = NextTradingDate(terms.expiry, security.TradingCalendar());
    return contract;
}

/// A Hong Kong warrant's or contract's terms as its code carries them: the strike, the shares that 10,000 of them
/// give the right to, the side and the expiry of the issue that trades on the date.
OPTION_CONTRACT_INFO ToWarrantContract(const Security& warrant, const Security& stock, int date)
{
    const WarrantTerms& terms = warrant.warrant;
    const int expiry = WarrantExpiry(warrant, date);
    // Call warrants and bull contracts gain when the stock rises and count as calls; whatever else
    // is passed in counts as a put.
    const bool upward = warrant.kind == Kind::CallWarrant || warrant.kind == Kind::BullContract;
    // With ten warrants to a share the contract unit is 10,000 / 10 = 1,000 shares. `perShare`
    // must not be zero.
    return {.tradeCode = Format("%s%s", FlagOf(stock), stock.code),
            .underlyingCode = stock.code,
            .exerciseStyle = 'E',
            .callOrPut = upward ? 'C' : 'P',
            .contractUnit = static_cast<std::int32_t>(TenThousand / terms.perShare),
            .strike = terms.strike,
            .firstExerciseDate = expiry,
            .expiryDate = expiry,
            .exerciseDate = expiry,
            .deliveryDate = NextTradingDate(expiry, warrant.TradingCalendar())};
}

// Only the first `depth` levels are listed, but the total and the average price cover all of them.
// For 100 shares at 1000 and 300 at 1004 with a depth of 1, the side lists 1000 alone, yet totals
// 400 at an average of 401,200 / 400 = 1003. The depth must fit the side's arrays.
BookSide ToSide(std::span<const BookLevel> levels, int depth)
{
    BookSide side;
    double value = 0;
    for (int n = 0; const BookLevel& level : levels) {
        if (n < depth) {
            side.prices[n] = level.price;
            side.volumes[n] = level.volume;
            side.orders[n] = level.orders;
        }
        side.totalVolume += level.volume;
        value += static_cast<double>(level.volume) * level.price;
        ++n;
    }
    // An empty side has the average 0, and a fraction of a price unit is cut off.
    side.averagePrice = side.totalVolume ? static_cast<std::int32_t>(value / static_cast<double>(side.totalVolume)) : 0;
    return side;
}

/// Today's index at the time of a tick; of a past day only the close is known.
IndexPoint PointOf(const Market& market, int index, const Ticker& ticker)
{
    const DayPlan& plan = ticker.Plan();
    // Before the opening call no member has moved yet.
    if (ticker.Day().date == market.Date() && ticker.Last().slot < 0)
        return {.members = plan.members};
    // The index is read at the slot of the given ticker, which may belong to another security, as
    // when a fund asks for the index it follows.
    if (ticker.Day().date == market.Date())
        return market.IndexCourse(index)[ticker.Last().slot];
    // The level is left unset here, so only the counts and the change can be used for a past day.
    // A close of 3030 after 3000 gives 0.01; the factor 1.0 keeps the division from being done in
    // integers.
    return {.rising = plan.rising,
            .falling = plan.falling,
            .members = plan.members,
            .meanChange = 1.0 * ticker.Day().close / plan.previousClose - 1};
}

IndexBreadth ToBreadth(const IndexPoint& point)
{
    // The unchanged members are what remains, so the three counts add up to the members. A mean
    // change of 0.0123 is sent as 123.
    return {.members = point.members,
            .advancers = point.rising,
            .decliners = point.falling,
            .unchanged = point.members - point.rising - point.falling,
            .unweightedChange = static_cast<std::int32_t>(std::lround(point.meanChange * TenThousand))};
}

void AddDerivedValues(KrvDynamicData_Packet& quote, const Market& market, const Ticker& ticker)
{
    const Security& security = ticker.Listed();
    const Bar& day = ticker.Day();
    // An expiry date marks futures and options. For them the plan's `shares` hold the open
    // interest with which the day began.
    if (security.contract.expiry) {
        quote.extension[Extension::PreviousSettlement] = ticker.Plan().Reference();
        quote.extension[Extension::PreviousOpenInterest] = static_cast<std::int32_t>(ticker.Plan().shares);
        quote.book.openInterest = static_cast<std::int32_t>(ticker.OpenInterest());
        quote.book.settlement = SettlementPrice(security, day);
    } else if (security.kind == Kind::Etf && day.date == market.Date() && day.volume > 0) {
        // The fund's values follow its index through a fixed ratio: the net value from the index's
        // previous close, the running estimate from its present level. `PointOf` knows that level
        // only for today, hence the test of the date.
        quote.extension[Extension::NetValue] =
            static_cast<Price>(market.Today(security.underlying).previousClose * security.ratio);
        quote.extension[Extension::Iopv] =
            static_cast<Price>(PointOf(market, security.underlying, ticker).level * security.ratio);
    }
}

/// What the issuer of a Hong Kong warrant or contract publishes beside its price: the units that investors hold, a
/// share of the issue that drifts from day to day, and a contract's call level, a little inside its strike, at which
/// the issuer would call it.
void AddIssuerValues(KrvDynamicData_Packet& quote, const Market& market, const Security& warrant)
{
    constexpr double CallMargin = 0.02;
    // These dice do not depend on the date, so the size of the issue and the basic part held stay
    // the same from day to day; only the second dice, seeded with the date, move the result, by up
    // to five percent. The size is drawn first and the part second, and swapping the draws would
    // change both.
    Dice issue = warrant.dice.For("issue");
    const double issued = issue.Between(20e6, 300e6);
    Dice day = warrant.dice.For("held").For(static_cast<std::uint64_t>(market.Date()));
    const double held = issue.Between(0.15, 0.7) * day.Between(0.95, 1.05);
    quote.extended[HkStatistic::StreetVolume] = static_cast<std::int32_t>(issued * held);
    // Needs a warrant or contract with a stock behind it; `ToQuote` checks `writtenOn` before it
    // calls.
    const Security& stock = market.Securities()[warrant.writtenOn];
    const double strike = static_cast<double>(warrant.warrant.strike);
    // A bull contract is called when the stock falls, so its level lies above the strike: 20,400
    // for a strike of 20,000. A bear contract's lies below, at 19,600. Both are set on the stock's
    // own price ticks, and plain warrants get none.
    if (warrant.kind == Kind::BullContract)
        quote.extended[HkStatistic::CallLevel] = stock.OnTick(strike * (1 + CallMargin));
    else if (warrant.kind == Kind::BearContract)
        quote.extended[HkStatistic::CallLevel] = stock.OnTick(strike * (1 - CallMargin));
}

/// A Hong Kong share's feed carries its earnings and its dividend per share beside its price, from the reports and the
/// distributions that the company pages show.
void AddCompanyValues(KrvDynamicData_Packet& quote, const Market& market, int id)
{
    const auto price = [](double money) { return static_cast<std::int32_t>(std::lround(money * Yuan)); };
    quote.extended[HkStatistic::Earnings] = price(AnnualEarnings(market, id));
    quote.extended[HkStatistic::Dividend] = price(YearDividend(market, id));
}

OrderQueue ToQueue(const Ticker& ticker, const BookLevel& level)
{
    OrderQueue queue{ticker.Last().time, level.price, level.orders};
    const std::vector<std::int64_t> volumes = ticker.Queue(level);
    // Orders beyond the room in the record are left out, though the level's order count is passed
    // on in full.
    std::copy_n(volumes.begin(), std::min(volumes.size(), queue.volumes.size()), queue.volumes.begin());
    return queue;
}

void RecordTrades(CVQTradeData& engine, StockPosition position, const Ticker& ticker)
{
    const Tick& tick = ticker.Last();
    const auto time = static_cast<std::uint32_t>(tick.time);
    // One order takes the tick's whole volume from orders that were waiting; even numbers take, odd ones wait.
    std::int32_t waiting = 2 * (ticker.Day().trades - tick.trades) + 1;
    // Suppose that a tick of 3 trades brings the day to 10: the waiting orders are 15, 17 and 19,
    // and the taker is 20. A next tick of 2 trades uses 21 and 23, then 24. No number comes twice
    // in a day as long as `LastTrades` gives as many volumes as the tick counts trades.
    const std::int32_t taking = 2 * ticker.Day().trades;
    engine.OnWriteKrvDynOrderData(
        position, {time, tick.price, static_cast<std::uint32_t>(tick.volume), taking, '0', tick.bought ? 'B' : 'S'});
    for (const std::int64_t volume : ticker.LastTrades()) {
        // On a bought tick the taker is the buyer and the waiting orders are the sellers; on a
        // sold tick the two change places.
        engine.OnWriteKrvDynStepData(position, {.timeWord = time,
                                                .price = tick.price,
                                                .volume = static_cast<std::uint32_t>(volume),
                                                .direction = static_cast<std::uint8_t>(tick.bought ? 1 : 2),
                                                .sellOrder = tick.bought ? waiting : taking,
                                                .buyOrder = tick.bought ? taking : waiting});
        waiting += 2;
    }
}

// Writes one flat list in which brokers, flagged by a mark bit, alternate with plain numbers
// telling how many levels away from the best the next brokers stand.
BrokerQueueSide ToBrokerSide(const Ticker& ticker, std::span<const BookLevel> levels)
{
    constexpr int MostPerLevel = 9;
    BrokerQueueSide side{ticker.Last().time};
    const auto add = [&](int entry) {
        // Once the list is full, further entries are dropped quietly, so the levels farthest from
        // the best price are the first to go.
        if (side.count < std::ssize(side.entries))
            side.entries[side.count++] = static_cast<std::uint16_t>(entry);
    };
    for (int away = 0; const BookLevel& level : levels) {
        // The best level has no number in front; the second level writes 1, the third 2.
        if (away++ > 0)
            add(away - 1);
        // Seeding by price keeps the same brokers at a level while the best price moves around it;
        // a change in its order count only lengthens or shortens the row.
        Dice dice = ticker.Listed().dice.For(level.price);
        for (int n = 0; n < std::min(level.orders, MostPerLevel); ++n)
            add(BrokerQueueSide::kBrokerMark | ToInt(Brokers()[dice.Below(static_cast<int>(Brokers().size()))].code));
    }
    return side;
}

}  // namespace

// The order of the tests matters: an H share is reported as such before its kind is looked at.
std::uint32_t TypeWord(const Security& security)
{
    if (security.kind == Kind::Index)
        return SecurityType::Index;
    if (security.kind == Kind::Option)
        return security.contract.call ? SecurityType::StockCall : SecurityType::StockPut;
    if (security.hongKongGroups & HongKongGroup::HShare)
        return SecurityType::HShare;
    // The remaining kinds go out by their own numbers, so the values of `Kind` must stay equal to
    // the type words that clients expect.
    return static_cast<std::uint32_t>(security.kind);
}

Level2CodeTable EmptyCodeTable(const CVQTradeData& engine, int market, int date)
{
    const VQKrvSystemSet_SSE& settings = engine.MarketSet(market);
    // Level-2 markets show the full number of book levels, except CF, which stays at five like the
    // rest.
    const bool deep = engine.GetDataLevel(market) == 2 && market != tt::Market::CF;
    // The vendors' rates and New York's shares are quoted through the stock exchange's day, whose sessions they keep.
    const int hours = market == tt::Market::KF ? +tt::Market::HK : market;
    return {.date = date,
            .kind = deep ? std::uint8_t{kBookLevels} : std::uint8_t{5},
            .marketFlags = settings.marketFlags,
            .sessions = engine.MarketSet(hours).sessions};
}

VQStockCode_Receive ToCode(const Market& market, int id, const DayPlan& plan)
{
    const Security& security = market.Securities()[id];
    // The contract terms depend on what the security has: an expiry date leads to futures and
    // options, a stock it is written on to Hong Kong warrants, and anything else gets empty terms.
    // A negative `underlying` is passed on as null, which `ToContract` takes for a commodity.
    return {.code = security.code,
            .name = security.name,
            .secondName = security.englishName,
            .type = TypeWord(security),
            .decimals = security.decimals,
            .lotSize = security.lot,
            .previousClose = plan.previousClose,
            .upperLimit = plan.upperLimit,
            .lowerLimit = plan.lowerLimit,
            .volumeRatioBase = static_cast<std::uint32_t>(plan.usualVolume / ShownUnitOf(security)),
            .contract = security.contract.expiry
                            ? ToContract(security,
                                         security.underlying >= 0 ? &market.Securities()[security.underlying] : nullptr)
                        : security.writtenOn >= 0
                            ? ToWarrantContract(security, market.Securities()[security.writtenOn], market.Date())
                            : OPTION_CONTRACT_INFO{}};
}

KrvDynamicData_Packet ToQuote(const Market& market, const Ticker& ticker, int depth)
{
    const Security& security = ticker.Listed();
    const DayPlan& plan = ticker.Plan();
    const Tick& tick = ticker.Last();
    const Bar& day = ticker.Day();
    const std::int64_t unit = UnitOf(security);

    KrvDynamicData_Packet quote;
    quote.type = TypeWord(security);
    quote.date = day.date;
    quote.time = tick.time;
    quote.status = tick.bought ? TradeStatus::Buy : TradeStatus::Sell;
    // The direction is added to the buy or sell flag; after a tick that left the price alone
    // neither is set.
    if (ticker.LastMove() != 0)
        quote.status |= ticker.LastMove() > 0 ? TradeStatus::Up : TradeStatus::Down;
    quote.previousClose = plan.previousClose;
    quote.upperLimit = plan.upperLimit;
    quote.lowerLimit = plan.lowerLimit;
    // Must be worked out as in `ToCode`, or the volume ratio would differ between the code table
    // and the quote.
    quote.volumeRatioBase = static_cast<std::uint32_t>(plan.usualVolume / ShownUnitOf(security));
    quote.open = day.open;
    quote.high = day.high;
    quote.low = day.low;
    quote.last = day.close;
    quote.trades = day.trades;
    quote.volume = day.volume / unit;
    quote.amount = std::llround(day.amount) / unit;
    quote.buyVolume = day.boughtVolume / unit;
    // Subtracting after the division keeps both sides adding up to the volume. For an index with
    // 1,100 shares, 550 of them bought, the volume is 11, bought 5 and sold 6; dividing each side
    // alone would lose one.
    quote.sellVolume = quote.volume - quote.buyVolume;

    if (security.kind == Kind::Index) {
        // For an index this field carries the tick's money in hundreds, not its volume.
        quote.lastVolume = static_cast<std::int32_t>(std::llround(tick.amount) / unit);
        quote.indexByte = tick.bought ? 60 : 40;
        quote.breadth = ToBreadth(PointOf(market, ticker.Id(), ticker));
    } else {
        quote.lastVolume = static_cast<std::int32_t>(tick.volume);
        quote.largestTrade = static_cast<std::int32_t>(ticker.LargestTick());
        const Book book = ticker.CurrentBook();
        // This replaces the whole book, so it has to come before `AddDerivedValues`, which writes
        // the open interest and the settlement price into it.
        quote.book = {.ask = ToSide(book.asks, depth), .bid = ToSide(book.bids, depth)};
        AddDerivedValues(quote, market, ticker);
        if (security.writtenOn >= 0)
            AddIssuerValues(quote, market, security);
        else if (security.exchange == Exchange::HongKong && security.IsStock())
            AddCompanyValues(quote, market, ticker.Id());
    }
    return quote;
}

PeriodMark ToPeriodMark(const Ticker& ticker)
{
    const Bar& day = ticker.Day();
    // Before the first trade the close is zero, and the previous close stands in for it. Prices
    // are counted in the smallest step that the security's decimals show, amounts in ten
    // thousands.
    return {(day.close ? day.close : ticker.Plan().previousClose) / PriceStep(ticker.Listed().decimals),
            static_cast<std::int32_t>(day.volume / ShownUnitOf(ticker.Listed())),
            static_cast<std::int32_t>(day.amount / TenThousand), day.trades};
}

analysisdata ToBar(const Security& security, const DayPlan& plan, const Bar& bar)
{
    const std::int64_t unit = UnitOf(security);
    const auto count = [](int members) { return static_cast<std::uint16_t>(members); };
    // The member counts come from the day's plan, so bars of the same day carry the same ones. A
    // bar without volume divides by 1 and gets a buy share of 0 instead of an undefined one.
    return {.date = bar.date,
            .time = bar.time,
            .open = PriceValue(bar.open),
            .high = PriceValue(bar.high),
            .low = PriceValue(bar.low),
            .close = PriceValue(bar.close),
            .previousClose = PriceValue(plan.previousClose),
            .volume = static_cast<double>(bar.volume / unit),
            .amount = static_cast<double>(std::llround(bar.amount) / unit),
            .tradeCount = bar.trades,
            .openInterest = security.contract.expiry ? static_cast<std::int32_t>(plan.shares) : 0,
            .buyShare =
                static_cast<float>(bar.boughtVolume) / static_cast<float>(std::max<std::int64_t>(bar.volume, 1)),
            .memberCount = count(plan.members),
            .advancers = count(plan.rising),
            .decliners = count(plan.falling),
            .unchanged = count(plan.members - plan.rising - plan.falling),
            .indexAverage = static_cast<float>(PriceValue(security.contract.expiry ? bar.close : plan.memberPrice))};
}

std::vector<BaseData_FP> ToDividends(const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    std::vector<BaseData_FP> events;
    for (const Distribution& distribution : market.Distributions(id)) {
        // Share counts are kept in ten thousands, and the circulating part below is taken from
        // this already shortened number.
        const auto shares = static_cast<std::int32_t>(distribution.sharesAfter / TenThousand);
        // The record date is the last trading day before the distribution: for one on a Monday,
        // the Friday before if that was a trading day. A cash payment of 2.5 with a bonus of 3
        // reads "10派2.5送3"; without a bonus the text ends after the cash.
        events.push_back({.key = ToInt(stock.code),
                          .date = distribution.date,
                          .recordDate = LatestTradingDate(AddDays(distribution.date, -1), stock.TradingCalendar()),
                          .totalShares = shares,
                          .issuedShares = shares,
                          .circulatingShares = static_cast<std::int32_t>(shares * stock.floatPart),
                          .plan = Format("10派%g", distribution.cashPerTen) +
                                  (distribution.bonusPerTen > 0 ? Format("送%g", distribution.bonusPerTen) : "")});
    }
    return events;
}

void RecordTick(CVQTradeData& engine, StockPosition position, const Ticker& ticker, const KrvDynamicData_Packet& quote)
{
    engine.OnProcessorKrvDynamicData(position, quote);
    // An index has no orders of its own, and markets below Level-2 receive the quote alone.
    if (engine.GetDataLevel(MarketOf(position)) < 2 || ticker.Listed().kind == Kind::Index)
        return;
    RecordTrades(engine, position, ticker);
    const Book book = ticker.CurrentBook();
    // Needs a book with at least one level on each side; the asks go first.
    engine.OnWriteKrvDynOrderQueueDataAB50(position, {ToQueue(ticker, book.asks[0]), ToQueue(ticker, book.bids[0])});
}

std::span<const HKBroker> Brokers()
{
    /// A broker and its seats at the exchange, numbered on from its first. The large houses hold many.
    struct Firm {
        int firstSeat;
        int seats;
        std::string_view name;
    };
    static constexpr Firm Firms[] = {{1021, 6, "澜海证券"}, {1388, 4, "岳峰国际"},  {2046, 12, "枫桥证券"},
                                     {2710, 3, "晟达融资"}, {3159, 8, "琪林证券"},  {4402, 16, "昊远亚洲"},
                                     {5273, 2, "瀚洲证券"}, {6838, 10, "骏石资本"}, {7215, 5, "沁川证券"},
                                     {8120, 3, "朗屹金融"}, {8461, 7, "霁岩证券"},  {9032, 4, "溯源资本"}};
    // Built once, at the first call, and kept until the program ends, so the returned span stays
    // valid. A firm of {1021, 6} yields the seats "1021" to "1026". `ToBrokerSide` picks by
    // position, so adding or moving a firm changes which brokers appear in the queues.
    static const std::vector<HKBroker> seats = [] {
        std::vector<HKBroker> all;
        for (const Firm& firm : Firms)
            for (int seat = firm.firstSeat; seat < firm.firstSeat + firm.seats; ++seat)
                all.push_back({Format("%04d", seat), firm.name});
        return all;
    }();
    return seats;
}

HKSecDetailQueue_Information ToBrokerQueue(const Ticker& ticker)
{
    // Both sides come from one copy of the book, with all its levels rather than the depth that a
    // quote is limited to.
    const Book book = ticker.CurrentBook();
    return {ToBrokerSide(ticker, book.asks), ToBrokerSide(ticker, book.bids)};
}

}  // namespace tt::practice
