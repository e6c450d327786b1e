/*
 * Turns the engine's records in memory into the fixed layouts of BridgeRecords.h. Most fields are
 * copied straight across in the initialiser lists. Where a field's meaning depends on the kind of
 * security, the constructor's body runs afterwards and overwrites the plain copy, so the body has
 * to stay last in effect. Wide values are cut to the width of the wire by plain casts, without a
 * range check or rounding to a limit.
 */
#include "quotes/hub/service/bridge/BridgeRecords.h"

#include "base/Bytes.h"

namespace tt::quotes {
namespace {

/// The first values of an array, cut to the width of the wire.
template <class Target>
Target Narrowed(const auto& values)
{
    // The target's size decides how many values are read, so `values` needs at least that many;
    // further ones are left out. A value wider than the target's element keeps its low bits.
    Target target;
    for (std::size_t at = 0; at < target.size(); ++at)
        target[at] = static_cast<typename Target::value_type>(values[at]);
    return target;
}

// Packs two counts into one word, `high` in the upper 16 bits: Halves(300, 120) gives 0x0078012C.
// The mask keeps the sign bits of a negative `low` out of the upper half.
std::int32_t Halves(int low, int high)
{
    return high << 16 | (low & 0xFFFF);
}

}  // namespace

// The time comes from the caller's `seconds`, not from the record.
BridgeCode::BridgeCode(const VQStockCode_Packet& record, int seconds)
    : position(record.position), code(record.code), name(record.name), initials(record.initials), type(record.type),
      decimals(record.decimals), lotSize(record.lotSize), classId(record.classId), classPosition(record.classPosition),
      market(record.market), flags(record.flags), time(seconds)
{
}

BridgeQuote::BridgeQuote(const stock_hq& quote)
    : time(quote.time), position(quote.position), positionAgain(quote.position), type(quote.type), code(quote.code),
      name(quote.name), market(quote.market), decimals(quote.decimals), lotSize(quote.lotSize),
      classPosition(quote.classPosition), classId(quote.classId), initials(quote.initials),
      bookLevels(quote.bookLevels), date(quote.date),
      linkedCount(quote.linkedCount), streamCounts{quote.tickCount, quote.minuteCount, quote.matchCount,
                                                   quote.stepCount, quote.queueCount,  quote.orderCount},
      trend(quote.trend), side(quote.side), dataLevel(quote.dataLevel), statusText(quote.statusText),
      values(quote.values), askPrices(quote.book.ask.prices), bidPrices(quote.book.bid.prices),
      askVolumes(quote.book.ask.volumes), bidVolumes(quote.book.bid.volumes), askChanges(quote.askChanges),
      bidChanges(quote.bidChanges), sessions(quote.sessions), rawVolume(quote.rawVolume), rawAmount(quote.rawAmount)
{
}

// The security's type comes in separately because it decides what `totals` and the first ask
// prices hold.
BridgeTick::BridgeTick(const VQTickData_Packet& tick, std::uint32_t type)
    : timeWord(tick.timeWord), price(tick.price), volume(tick.volume), amount(tick.amount), trades(tick.trades),
      kind(tick.kind), open(tick.open), high(tick.high), low(tick.low),
      buyVolume(static_cast<std::uint32_t>(tick.buyVolume)), sellVolume(static_cast<std::uint32_t>(tick.sellVolume)),
      lastVolume(tick.lastVolume), average(tick.average), buyShare(tick.buyShare),
      unweightedChange(static_cast<std::int16_t>(tick.breadth.unweightedChange)), askPrices(tick.book.ask.prices),
      bidPrices(tick.book.bid.prices)
{
    // The volume and order arrays and `totals` have no initialisers in the header, so this body
    // must set each of them on every path.
    const OrderBook& book = tick.book;
    askVolumes = Narrowed<BridgeLevels>(book.ask.volumes);
    bidVolumes = Narrowed<BridgeLevels>(book.bid.volumes);
    askOrders = Narrowed<decltype(askOrders)>(book.ask.orders);
    bidOrders = Narrowed<decltype(bidOrders)>(book.bid.orders);
    // Contracts put settlement before open interest here, while BridgeLiveRecord::future has them
    // the other way round. For other securities the total volumes are cut to 32 bits.
    if (IsContract(type))
        totals = {book.settlement, book.openInterest, tick.extension[0], tick.extension[1]};
    else
        totals = {book.ask.averagePrice, book.bid.averagePrice, static_cast<std::int32_t>(book.ask.totalVolume),
                  static_cast<std::int32_t>(book.bid.totalVolume)};
    // Assigning a two-element list replaces the whole array, so the ask prices copied above are
    // gone and the remaining levels are zero. With 50 members and 30 advancers the first word is
    // 30 << 16 | 50 = 1966130.
    if (IsIndex(type))
        askPrices = {Halves(tick.breadth.members, tick.breadth.advancers),
                     Halves(tick.breadth.decliners, tick.breadth.unchanged)};
}

// The order ratio is divided by 100 in floating point, so 1250 becomes 12.5 and the fraction is
// kept.
BridgeMinute::BridgeMinute(const VQOneMinuteData& data)
    : minute(data.minute), price(static_cast<float>(PriceValue(data.close))), volume(data.volume), amount(data.amount),
      trades(data.trades), openInterest(data.openInterest), buyVolume(data.buyVolume),
      orderRatio(data.orderRatio / 100.0f), advancers(data.advancers), decliners(data.decliners)
{
}

// Both counts travel in 16 bits and come through unchanged only up to 65535.
BridgeMarketHead::BridgeMarketHead(const VQHQDynamic_Head& head, std::size_t records, std::uint32_t updateCount)
    : market(head.market), date(head.date), count(static_cast<std::uint16_t>(records)), dayPeriods(head.dayPeriods),
      updates(static_cast<std::uint16_t>(updateCount))
{
}

// The position is the caller's `stock`. The lot size goes into a single byte, and only the first
// five levels of the book are taken.
BridgeLiveRecord::BridgeLiveRecord(const KrvDynamicData_Packet& record, StockPosition stock)
    : position(stock), type(record.type), code(record.code), name(record.name), decimals(record.decimals),
      lotSize(static_cast<std::uint8_t>(record.lotSize)), status(record.status), time(record.time),
      lastVolume(record.lastVolume), previousTickPrice(record.previousTickPrice), largestTrade(record.largestTrade),
      previousClose(record.previousClose), open(record.open), high(record.high), low(record.low), last(record.last),
      volume(record.volume), amount(record.amount), volumeRatioBase(record.volumeRatioBase), trades(record.trades),
      upperLimit(record.upperLimit), lowerLimit(record.lowerLimit), buyVolume(record.buyVolume),
      sellVolume(record.sellVolume), extension{record.extension[0], record.extension[1]},
      askPrices(Narrowed<Levels>(record.book.ask.prices)), bidPrices(Narrowed<Levels>(record.book.bid.prices)),
      askVolumes(Narrowed<Levels>(record.book.ask.volumes)), bidVolumes(Narrowed<Levels>(record.book.bid.volumes))
{
    // Reads this object's `extension`, which the initialiser list has already filled. Other
    // securities keep the zeros that `future` starts with.
    if (ClassOf(type) == SecurityClass::Future)
        future = {record.book.openInterest, record.book.settlement, extension[Extension::PreviousOpenInterest],
                  extension[Extension::PreviousSettlement]};
    if (IsIndex(type)) {
        // The breadth takes the place of the five ask prices: two packed pairs of counts, the
        // unweighted change, and two amounts cut to 32 bits.
        const IndexBreadth& breadth = record.breadth;
        askPrices = {Halves(breadth.members, breadth.advancers), Halves(breadth.decliners, breadth.unchanged),
                     breadth.unweightedChange, static_cast<std::int32_t>(breadth.advancersAmount),
                     static_cast<std::int32_t>(breadth.declinersAmount)};
        // The three levels not named here become zero.
        bidPrices = {breadth.averagePrice, breadth.previousAveragePrice};
    }
}

// The position is not used; the parameter gives this constructor the same form as
// BridgeLiveRecord's.
BridgeStatistics::BridgeStatistics(const KrvDynamicData_Packet& record, StockPosition)
    : code(record.code), identity(record.identity), circulatingShares(record.circulatingShares),
      minute(static_cast<std::uint16_t>(record.periods.minute))
{
    // Copies the leading bytes of the statistics as they lie in memory, so the layout of
    // `HistoryStatistics` is part of the wire format.
    history = Narrowed<decltype(history)>(BytesOf(record.history));
    // Entry 0 of `ago` is not sent: slot 0 takes ago[1] and slot 59 takes ago[60], so `ago` needs
    // at least 61 entries.
    for (std::size_t back = 0; back < kMinutes; ++back) {
        const PeriodMark& mark = record.periods.ago[back + 1];
        // Only the first three bytes of the level, in memory order, are kept.
        levels[back] = Narrowed<std::array<std::uint8_t, 3>>(BytesOf(mark.level));
        volumes[back] = mark.volume;
        trades[back] = mark.trades;
    }
}

}  // namespace tt::quotes
