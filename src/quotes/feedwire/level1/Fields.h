/*
 * Fixes the layout of Level-1 blocks for both directions, as templates over a coder that either
 * emits fields or stores them. A field's bit number and its turn in the walk are both part of the
 * format, because the value bytes follow one another without tags. Which fields are walked depends
 * on the security's type, the market and the book depth, so both ends must agree on these
 * beforehand. Many values travel as changes from others, which makes the order of the walk binding
 * for the reader.
 */
#pragma once

// The fields of Level-1 blocks in their order on the wire. The writer and the reader walk the same lists, each with
// its own coder.

#include "quotes/feedwire/level2/Blocks.h"

namespace tt::feed::level1 {

/// The low three bits of a block's head byte.
enum class Kind : std::uint8_t { Quote, PeriodPrices, PriceStatistics, VolumeStatistics, Streaks, ExtraData, HongKong };

// From the low end the head byte has three bits of kind, one for a four-byte reference, two that a
// quote sets, and two that index PriceScales. So 0xF0 is a quote with a two-byte reference and
// scale code 3, a unit of 1.
constexpr unsigned KindBits = 0x07, WideReference = 0x08, QuoteMark = 0x30, ScaleShift = 6;
constexpr unsigned FirstMaskBytes = 5, SecondMaskBytes = 1;
constexpr int Periods[] = {2, 5, 10, 15, 20, 30, 60};
constexpr std::size_t SecondValuesItem = 7;

template <class Coder>
void WalkIndex(Coder& coder, VQHQDynamic_Packet& record)
{
    IndexBreadth& breadth = record.breadth;
    coder.Scaled(19, breadth.members);
    coder.Scaled(20, breadth.advancers);
    coder.Scaled(21, breadth.decliners);
    coder.Scaled(22, breadth.advancersAmount);
    coder.Scaled(23, breadth.declinersAmount);
    coder.Price(24, breadth.averagePrice);
    coder.Price(25, breadth.previousAveragePrice);
    coder.Scaled(26, breadth.unweightedChange);
    coder.Scaled(27, breadth.unchanged);
    coder.Scaled(28, record.largeTradeCount);
    std::size_t bit = 29;
    for (auto* movers : {&breadth.leaders, &breadth.laggers})
        for (IndexMover& mover : *movers)
            coder.Mover(bit++, mover);
}

template <class Coder>
void WalkForeignIndex(Coder& coder, VQHQDynamic_Packet& record)
{
    std::int32_t unused = 0;
    coder.Scaled(19, record.book.ask.prices[0]);
    coder.Scaled(20, record.book.ask.prices[1]);
    coder.Scaled(21, record.sessions.market);
    // The times have no bit of their own and go only when the count does; SessionTimes loops over
    // the count, so that must be set first.
    if (coder.Scaled(22, record.sessions.count))
        coder.SessionTimes(record.sessions);
    coder.Scaled(23, unused);
}

template <class Coder>
void WalkContract(Coder& coder, VQHQDynamic_Packet& record)
{
    OrderBook& book = record.book;
    // The writer's Present sets the bit and returns true, so the sessions go with each quote block
    // of a contract, while the reader's asks the mask. The raw fields inside have no bits and rest
    // on their order alone.
    if (coder.Present(19)) {
        coder.template Raw<std::uint8_t>(record.sessions.market);
        coder.template Raw<std::uint8_t>(record.sessions.count);
        coder.SessionTimes(record.sessions);
        if (ClassOf(record.type) == SecurityClass::Future)
            coder.template Raw<std::int32_t>(record.expiryDate);
    }
    coder.Price(20, book.settlement);
    coder.Price(21, record.extension[Extension::PreviousSettlement]);
    coder.Scaled(24, book.openInterest);
    // Told against the current open interest, which therefore has to be walked first; without bit
    // 24 the reader uses the figure it already holds.
    coder.Delta(25, record.extension[Extension::PreviousOpenInterest], book.openInterest, 1);
    coder.Price(26, book.ask.prices[0]);
    coder.Price(27, book.bid.prices[0]);
    coder.Scaled(28, book.ask.volumes[0]);
    coder.Scaled(29, book.bid.volumes[0]);
}

// Ask prices take bits 19 to 23, bid prices 24 to 28, ask volumes 29 to 33 and bid volumes 34 to
// 38. A smaller depth leaves gaps and moves nothing: the third bid price is at 26 whenever it is
// walked. Each deeper price is told against the level before it.
template <class Coder>
void WalkBook(Coder& coder, OrderBook& book, std::size_t depth)
{
    constexpr std::size_t Levels = 5;
    std::size_t first = 19;
    for (BookSide* side : {&book.ask, &book.bid}) {
        for (std::size_t level = 0; level < std::min(depth, Levels); ++level)
            coder.Delta(first + level, side->prices[level],
                        level ? side->prices[level - 1] / coder.scale : coder.reference, coder.scale);
        first += Levels;
    }
    for (BookSide* side : {&book.ask, &book.bid}) {
        for (std::size_t level = 0; level < std::min(depth, Levels); ++level)
            coder.Scaled(first + level, side->volumes[level]);
        first += Levels;
    }
}

/// The first part of a quote block.
template <class Coder>
void WalkQuote(Coder& coder, VQHQDynamic_Packet& record, HistoryStatistics& history, std::size_t depth)
{
    std::int32_t unused = 0;
    std::size_t bit = 0;
    // The last price is not among these: it travels as the block's reference, from which these
    // prices are told.
    for (std::int32_t* price :
         {&record.previousClose, &record.open, &record.high, &record.low, &record.previousTickPrice})
        coder.Price(bit++, *price);
    // The comma fold runs from left to right, so the fourteen fields below get bits 5 to 18 and
    // the branches after them begin at 19.
    const auto scaled = [&](auto&... fields) { (coder.Scaled(bit++, fields), ...); };
    scaled(record.volumeLow, record.amountLow, record.trades, unused, record.buyVolume, record.sellVolume,
           record.lastVolume, record.largestTrade, record.extension[0], record.extension[1], record.volumeRatioBase,
           history.allTimeHigh, history.allTimeLow, history.allTimeVolume);

    if (TypeOf(record.type) == SecurityType::AsianIndex || TypeOf(record.type) == SecurityType::WorldIndex)
        WalkForeignIndex(coder, record);
    else if (IsIndex(record.type))
        WalkIndex(coder, record);
    else if (IsContract(record.type))
        WalkContract(coder, record);
    else if (ClassOf(record.type) == SecurityClass::Forex)
        scaled(record.book.ask.prices[0], unused, record.book.ask.prices[1]);
    else
        WalkBook(coder, record.book, depth);
}

/// The second part, which has a mask of its own.
template <class Coder>
void WalkSecondPart(Coder& coder, VQHQDynamic_Packet& record, int market)
{
    coder.UnlessZero(0, record.largeTradeCount);
    for (std::size_t bit = 1; std::uint16_t & figure : record.tradeFigures)
        coder.UnlessZero(bit++, figure);
    coder.Price(5, record.upperLimit);
    coder.Price(6, record.lowerLimit);
    // Present must stay last in this condition: in the writer it sets the bit, which would
    // announce counts that do not follow.
    if (market == Market::HK && !IsIndex(record.type) && !IsContract(record.type) && coder.Present(7))
        coder.OrderCounts(record.book);
}

/// The Hong Kong order counts in their order.
inline std::array<std::int32_t*, 10> OrderCountsOf(OrderBook& book)
{
    // Bids come first here, unlike in WalkBook. The pointers lead into the book and must not
    // outlive it.
    std::array<std::int32_t*, 10> counts;
    for (std::size_t n = 0; n < counts.size(); ++n)
        counts[n] = &(n < 5 ? book.bid : book.ask).orders[n % 5];
    return counts;
}
/// Their two-bit codes; the other two say that one or two bytes follow.
enum OrderCountCode : unsigned { NoOrders = 0, OneByte = 1, OneOrder = 2, TwoBytes = 3 };

/// The four statistics blocks. `coder.Chained(field, running, unit)` moves a value as its change from the running one.
template <class Coder>
void WalkStatistics(Coder& coder, Kind kind, const VQHQDynamic_Packet& record, VQHQStatistic_Packet& statistics,
                    int market, std::int32_t scale)
{
    HistoryStatistics& past = statistics.history;
    const auto absolute = [&](std::int32_t& value) {
        std::int32_t zero = 0;
        coder.Chained(value, zero, 1);
    };
    // One running value passes through both arrays: days of 5 and a share of 52 travel as 5 and
    // 47, and the next days value is told against 52.
    const auto inTurns = [&](auto& first, auto& second) {
        std::int32_t running = 0;
        for (std::size_t n = 0; n < first.size(); ++n) {
            coder.Chained(first[n], running, 1);
            coder.Chained(second[n], running, 1);
        }
    };

    if (kind == Kind::PriceStatistics) {
        const bool exactAverages = market == Market::HK || market == Market::FE || market == Market::KF;
        // Each row starts again from the previous close as held, undivided; after the first price
        // the running value is in scale units. With scale 10, a close of 12340 and prices 12500
        // and 12600, the row sends 1250 against 12340, then 1260 against 1250.
        for (auto* row : {&past.high, &past.low, &past.baseClose, &past.average, &past.firstClose, &past.highestClose})
            for (std::int32_t running = record.previousClose; std::int32_t & price : *row)
                coder.Chained(price, running, row == &past.average && exactAverages ? 1 : scale);
        if (IsIndex(record.type))
            for (const std::size_t n : {3, 4, 5, 6, 7, 8, 9, 0, 2, 1})
                absolute(statistics.indexFigures[n]);
    } else if (kind == Kind::VolumeStatistics) {
        // Here the running value carries on from row to row, unlike in the price rows.
        auto running = static_cast<std::int32_t>(record.volumeRatioBase);
        for (auto* row : {&past.averageVolume, &past.largestVolume, &past.smallestVolume})
            for (std::int32_t& volume : *row)
                coder.Chained(volume, running, 1);
        inTurns(past.days, past.buyShare);
        inTurns(past.trades, past.averageAmount);
    } else if (kind == Kind::Streaks) {
        coder.template Raw<std::int16_t>(past.streak);
        coder.template Raw<std::uint16_t>(past.volatility);
        for (std::size_t n = 0; n < past.risingDays.size(); ++n) {
            coder.template Raw<std::uint8_t>(past.risingDays[n]);
            coder.template Raw<std::uint8_t>(past.fallingDays[n]);
        }
    } else {
        std::ranges::for_each(statistics.hongKong, absolute);
    }
}

/// What the first of the period prices is told against.
inline PeriodMark PeriodBase(const VQHQDynamic_Packet& record, std::int32_t scale)
{
    // The level is in scale units, as the period marks are. Both ends must hold the same quote, or
    // all later marks shift.
    return {.level = record.previousClose / scale,
            .volume = static_cast<std::int32_t>(IsIndex(record.type) ? record.amountLow : record.volumeLow),
            .trades = static_cast<std::int32_t>(record.trades)};
}

#pragma pack(push, 1)
/// One entry of a summary block.
struct SummaryEntry {
    // Packed to eleven bytes, since entries are written and read as they lie in memory; natural
    // alignment would add a padding byte after the kind.
    std::uint8_t kind;
    std::array<std::int16_t, 3> counts;
    std::int32_t amount;
};
#pragma pack(pop)

}  // namespace tt::feed::level1
