#include "platform/quoteengine/packing/Columns.h"

namespace tt::engine {
namespace {

constexpr int kMarkShift = 20;

/// The four marks go below the seconds, so that the next tick differs by a small number.
void DescribeTimeWord(Columns& columns, std::uint32_t& timeWord)
{
    std::uint32_t folded = (timeWord & TimeWord::Seconds) << 4 | (timeWord >> kMarkShift & 0xF);
    columns(folded);
    timeWord = (folded >> 4 & TimeWord::Seconds) | (folded & 0xF) << kMarkShift;
}

void DescribePrice(Columns& columns, float& price)
{
    std::int32_t scaled = ScaledPrice(price);
    columns(scaled);
    price = static_cast<float>(PriceValue(scaled));
}

}  // namespace

Columns::Columns(Row* target, std::span<const std::int64_t> source) : m_target(target), m_source(source)
{
    if (!target)
        return;
    // What the row holds is written over without checks, and cut to what was written at the end: a row that is used
    // again for the same kind of record has just the room needed.
    m_write = target->data();
    m_end = m_write + target->size();
}

void Columns::Grow()
{
    const std::size_t written = m_write - m_target->data();
    m_target->resize(std::max<std::size_t>(2 * m_target->size(), 64));
    m_write = m_target->data() + written;
    m_end = m_target->data() + m_target->size();
}

void Describe(Columns& columns, OrderBook& book)
{
    columns(book.settlement, book.openInterest);
    for (int level = 0; level < kBookLevels; ++level) {
        for (BookSide* side : {&book.ask, &book.bid}) {
            columns.Relative(side->prices[level], level > 0 ? side->prices[level - 1] : 0);
            columns(side->volumes[level]);
        }
    }
    for (BookSide* side : {&book.ask, &book.bid})
        columns(side->averagePrice, side->totalVolume, side->cancelledOrders);
}

void Describe(Columns& columns, IndexBreadth& breadth)
{
    columns(breadth.members, breadth.advancers, breadth.decliners, breadth.unchanged, breadth.advancersAmount,
            breadth.declinersAmount, breadth.unweightedChange, breadth.averagePrice, breadth.previousAveragePrice);
    for (auto* movers : {&breadth.leaders, &breadth.laggers}) {
        for (IndexMover& mover : *movers) {
            columns(mover.market, mover.change);
            columns.Raw(mover.code);
        }
    }
}

void Describe(Columns& columns, OrderQueue& queue)
{
    columns(queue.time, queue.price, queue.orderCount, queue.volumes);
}

void Describe(Columns& columns, VQTickData_Packet& tick)
{
    DescribeTimeWord(columns, tick.timeWord);
    columns(tick.price, tick.volume, tick.amount, tick.trades, tick.buyVolume, tick.book.openInterest, tick.lastVolume);

    columns.Relative(tick.sellVolume, Minus(std::llround(tick.volume), tick.buyVolume));
    DescribePrice(columns, tick.average);
    columns(tick.open, tick.high, tick.low, tick.buyShare, tick.extension, tick.underlyingPrice, tick.breadth);
    // The book repeats the open interest, and a trade record, which ends above, must not lose it to a 0.
    const std::int32_t openInterest = std::exchange(tick.book.openInterest, 0);
    columns(tick.book, tick.book.ask.orders, tick.book.bid.orders);
    tick.book.openInterest = openInterest;
    tick.kind = tick.isBuy() ? 'B' : tick.isSell() ? 'S' : 0;
}

TickOrder TickOrderOf(std::span<const std::int64_t> row)
{
    // The first three columns of Describe(VQTickData_Packet).
    const auto column = [&](std::size_t n) { return n < row.size() ? row[n] : 0; };
    return {.seconds = column(0) >> 4 & TimeWord::Seconds, .price = column(1), .volume = column(2)};
}

void Describe(Columns& columns, VQOneMinuteData& minute)
{
    columns(minute.minute, minute.close, minute.volume, minute.amount);
    for (std::int32_t* price : {&minute.open, &minute.high, &minute.low})
        columns.Relative(*price, minute.close);
    columns(minute.buyVolume, minute.trades, minute.openInterest, minute.orderRatio, minute.advancers, minute.decliners,
            minute.extra);
}

void Describe(Columns& columns, VQStepData_Packet& step)
{
    columns(step.timeWord, step.price, step.volume, step.direction, step.kind, step.code, step.sellOrder,
            step.buyOrder);
}

void Describe(Columns& columns, VQAB50Data_Packet& queues)
{
    columns(queues.askTime, queues.bidTime, queues.queues.ask, queues.queues.bid);
}

void Describe(Columns& columns, VQOrderData_Packet& order)
{
    columns(order.timeWord, order.price, order.volume, order.sequence, order.kind, order.code);
}

void Describe(Columns& columns, StoredBar& bar)
{
    columns(bar.dateWord, bar.minute, bar.close);
    for (std::int32_t* price : {&bar.open, &bar.high, &bar.low})
        columns.Relative(*price, bar.close);
    columns(bar.volume, bar.amount, bar.trades, bar.buyShare, bar.extra, bar.settlement, bar.breadth, bar.averagePrice,
            bar.advancersAmount, bar.declinersAmount, bar.reserved, bar.reserved2);
}

void Describe(Columns& columns, RankedOrder& order)
{
    columns.Raw(order.code);
    columns(order.time, order.price, order.lastPrice, order.quantity, order.tradedVolume, order.tradedAmount);
}

void Describe(Columns& columns, RankedIndustry& industry)
{
    columns.Raw(industry.code);
    columns(industry.amount, industry.stocks);
}

void Describe(Columns& columns, VQStockCode_Receive& code)
{
    columns.Raw(code.code);
    columns.Raw(code.name);
    columns.Raw(code.secondName);
    columns(code.securityLevel, code.type, code.decimals, code.lotSize, code.previousClose, code.upperLimit,
            code.lowerLimit, code.volumeRatioBase);
    columns.Raw(code.contract);
}

void Describe(Columns& columns, KrvDynamicData_Packet& record)
{
    columns(record.time, record.date, record.status, record.tradingPhase, record.previousClose, record.open,
            record.high, record.low, record.last, record.upperLimit, record.lowerLimit, record.trades, record.volume,
            record.amount, record.buyVolume, record.sellVolume, record.lastVolume, record.largestTrade,
            record.indexByte, record.volumeRatioBase, record.extension, record.book, record.book.ask.orders,
            record.book.bid.orders, record.breadth, record.queues.ask, record.queues.bid, record.lastStep);
}

}  // namespace tt::engine
