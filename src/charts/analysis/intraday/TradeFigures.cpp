/*
 * Turns a growing list of ticks into trades, price levels and totals per side, and then sorts
 * trades into big and small. TradeTape::Extend is handed the whole list at each call but works
 * through just the ticks beyond tickCount, so the last tick, the price step and the amount at the
 * last trade live on between calls. Its levels stay sorted by rounded price, which lets AddToLevel
 * and LevelOf find a row by binary search. FindBigTrades measures a finished list of trades
 * against one threshold worked out beforehand.
 */
#include "charts/analysis/api/TradeFigures.h"

namespace tt::charts {
namespace {

constexpr int kIndexPriceStep = 1000;
constexpr double kTenThousand = 10000, kSharesPerLot = 100, kLeastAverageThreshold = 5000;

// The average kind divides by tradeCount, so the count must not be zero; FindBigTrades returns
// early for an empty list.
double Threshold(const stock_hq& quote, const BigTradeDefinition& definition, std::size_t tradeCount)
{
    const bool index = IsIndex(quote.type);
    switch (definition.kind) {
    case BigTradeDefinition::ByTurnover:
        // With 1 per mille and 5000 circulating shares in the quote's unit, the threshold is 0.001
        // * 5000 * 10000 = 50000. A negative share count is taken as 0.
        return definition.turnoverPerMille / 1000.0 * std::max(quote.price(Field::CirculatingShares), 0.0) *
               kTenThousand;
    case BigTradeDefinition::ByVolume:
        return definition.lots * (ClassOf(quote.type) == SecurityClass::Future ? 1 : kSharesPerLot);
    case BigTradeDefinition::ByAmount: return definition.amount * kTenThousand * (index ? 100 : 1);
    default:
        const double total = index ? quote[Field::Amount] * 100 : quote.rawVolume;
        const double times = definition.timesAverage * total / static_cast<double>(tradeCount);
        // Rounded to the nearest ten thousand, with a floor of 5000: 26000 becomes 30000, while
        // 4000 rounds to 0 and is lifted to 5000.
        return std::max(std::floor(times / kTenThousand + 0.5) * kTenThousand, kLeastAverageThreshold);
    }
}

void Add(SideTotal& total, std::int64_t volume)
{
    ++total.count;
    total.volume += static_cast<double>(volume);
}

}  // namespace

void TradeTape::Extend(const stock_hq& quote, std::span<const VQTickData_Packet> ticks)
{
    // A list shorter than what was already taken in must have started over, so everything is built
    // again from its first tick. The step is set here, before AddToLevel divides by it.
    if (tickCount == 0 || ticks.size() < tickCount) {
        *this = {};
        m_priceStep = IsIndex(quote.type) ? kIndexPriceStep : PriceStep(quote.decimals);
        // Gives the first trade of the day a base for its change in open interest.
        m_previous.book.openInterest = static_cast<std::int32_t>(quote[Field::PreviousOpenInterest]);
    }
    for (const VQTickData_Packet& tick : ticks.subspan(tickCount)) {
        if (tick.price > 0 || !levels.empty())
            AddToLevel(tick, IsIndex(quote.type));
        if (tick.lastVolume > 0) {
            // The amount is counted from the last trade, so money booked by ticks without volume
            // in between falls to this trade: running amounts of 1000 and then 1600 give 600. The
            // growth of volume, count and interest is taken from the tick just before.
            trades.push_back({.seconds = tick.seconds(),
                              .side = tick.isBuy()    ? 'B'
                                      : tick.isSell() ? 'S'
                                                      : '\0',
                              .price = tick.price,
                              .volume = tick.lastVolume,
                              .volumeGrowth = static_cast<std::int64_t>(tick.volume - m_previous.volume),
                              .amount = tick.amount - std::exchange(m_amountAtLastTrade, tick.amount),
                              .count = std::int64_t{tick.trades} - m_previous.trades,
                              .interestChange = tick.book.openInterest - m_previous.book.openInterest});
            if (trades.back().side) {
                Add(tick.isBuy() ? buys : sells, tick.lastVolume);
            } else {
                // A trade of unknown side gives half its volume to both sides and raises the count
                // of neither.
                buys.volume += tick.lastVolume / 2;
                sells.volume += tick.lastVolume / 2;
            }
        }
        m_previous = tick;
    }
    tickCount = ticks.size();
}

void TradeTape::AddToLevel(const VQTickData_Packet& tick, bool ofIndex)
{
    // Integer division drops the remainder: with a step of 10, 12347 falls into level 12340.
    // LevelOf must round the same way or it would miss the row.
    const int price = tick.price / m_priceStep * m_priceStep;
    auto level = std::ranges::lower_bound(levels, price, {}, &PRCVOL_ROW::price);
    if (level == levels.end() || level->price != price)
        level = levels.insert(level, {.price = price});

    // An index tick carries its buying share in ten-thousandths, so 6500 means 0.65 bought and
    // 0.35 sold.
    const double bought = ofIndex ? tick.buyShare / kTenThousand : tick.isBuy() ? 1 : tick.isSell() ? 0 : 0.5;
    level->volume += tick.lastVolume;
    level->buy += tick.lastVolume * bought;
    level->sell += tick.lastVolume * (1 - bought);
    ++level->trades;
    largestLevel = std::max(largestLevel, level->volume);
}

int TradeTape::LevelOf(int price) const
{
    price = price / m_priceStep * m_priceStep;
    const auto level = std::ranges::lower_bound(levels, price, {}, &PRCVOL_ROW::price);
    return level != levels.end() && level->price == price ? static_cast<int>(level - levels.begin()) : -1;
}

VolumeParts SplitTickVolume3(std::int64_t interestChange, std::int64_t volume)
{
    // Open less close equals the change in interest. Volume 100 with a change of +20 gives open
    // 40, close 20 and a rest of 40; with -20 it gives open 20, close 40 and again 40.
    const std::int64_t open = (volume + (interestChange >= 0 ? 3 : 1) * interestChange) / 4;
    const std::int64_t close = std::abs(interestChange - open);
    return {open, close, volume - open - close};
}

BigTrades FindBigTrades(std::span<const Trade> trades, const stock_hq& quote, const BigTradeDefinition& definition)
{
    if (trades.empty())
        return {};
    BigTrades found{.threshold = Threshold(quote, definition, trades.size())};
    const bool byAmount = definition.kind == BigTradeDefinition::ByAmount;
    for (int index = 0; index < std::ssize(trades); ++index) {
        const Trade& trade = trades[index];
        const std::int64_t size = HasPriceBias(quote.type) && !byAmount ? trade.count : trade.volume;
        // An amount must exceed the threshold, while a size need only reach it.
        const bool big = byAmount ? trade.amount > found.threshold : static_cast<double>(size) >= found.threshold;
        if (big)
            found.trades.push_back(index);
        // A big trade without a side is still listed in found.trades but enters none of the four
        // totals.
        if (trade.side == 'B')
            Add(big ? found.bigBuys : found.smallBuys, size);
        else if (trade.side == 'S')
            Add(big ? found.bigSells : found.smallSells, size);
    }
    return found;
}

}  // namespace tt::charts
