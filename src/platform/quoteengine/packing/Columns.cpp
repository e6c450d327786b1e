/*
 * Lays down which column of 64-bit numbers each field of a record goes to, and turns records into
 * such rows and back. The same Describe() reads the fields when given IntoColumns and sets them
 * when given FromColumns, so its steps must make sense both ways: a field that others are told
 * against has to be carried before them. FillTickRow(), AddBookChanges() and TickOrderOf() know
 * the layout of ticks and books by position. A change to those two descriptions must therefore be
 * made in these functions and in the column counts as well.
 */
#include "platform/quoteengine/packing/Columns.h"

namespace tt::engine {
namespace {

// The four marks are bits 20 to 23 of a time word.
constexpr int kMarkShift = 20;

/// The four marks go below the seconds, so that the next tick differs by a small number.
template <class C>
void DescribeTimeWord(C& columns, std::uint32_t& timeWord)
{
    // Seconds 100 with marks 2 fold to 100 * 16 + 2 = 1602, and the next second with the same
    // marks to 1618, a difference of 16. Left in their place, a change of marks would move the
    // number by a million or more.
    std::uint32_t folded = (timeWord & TimeWord::Seconds) << 4 | (timeWord >> kMarkShift & 0xF);
    columns(folded);
    // Undoes the fold for a word that was just read. When writing, it gives the same seconds and
    // marks back, while other bits of the word are lost; FillRow() describes a copy, so the
    // caller's record keeps them.
    timeWord = (folded >> 4 & TimeWord::Seconds) | (folded & 0xF) << kMarkShift;
}

// The column holds the scaled whole number, as a plain float column would be rounded to a whole
// one and lose its decimals.
template <class C>
void DescribePrice(C& columns, float& price)
{
    std::int32_t scaled = ScaledPrice(price);
    columns(scaled);
    price = static_cast<float>(PriceValue(scaled));
}

}  // namespace

// Resizing may move the numbers, so the write position is kept as a count and both pointers are
// made again. An empty row gets 64 columns, a full one of 64 gets 128; the destructor cuts off
// what was not used.
void IntoColumns::Grow()
{
    const std::size_t written = m_write - m_row.data();
    m_row.resize(std::max<std::size_t>(2 * m_row.size(), 64));
    m_write = m_row.data() + written;
    m_end = m_row.data() + m_row.size();
}

// Takes 48 columns: 2 single ones, 4 for each of ten levels, and 3 totals for each side. Ask and
// bid alternate within a level, which AddBookChanges() counts on.
template <class C>
void Describe(C& columns, OrderBook& book)
{
    columns(book.settlement, book.openInterest);
    for (int level = 0; level < kBookLevels; ++level) {
        for (BookSide* side : {&book.ask, &book.bid}) {
            // The top price is told in full and each lower level against the one above: 1000,
            // 1001, 1003 become 1000, 1, 2. Reading works because the level above has been set by
            // then.
            columns.Relative(side->prices[level], level > 0 ? side->prices[level - 1] : 0);
            columns(side->volumes[level]);
        }
    }
    for (BookSide* side : {&book.ask, &book.bid})
        columns(side->averagePrice, side->totalVolume, side->cancelledOrders);
}

template <class C>
void Describe(C& columns, IndexBreadth& breadth)
{
    columns(breadth.members, breadth.advancers, breadth.decliners, breadth.unchanged, breadth.advancersAmount,
            breadth.declinersAmount, breadth.unweightedChange, breadth.averagePrice, breadth.previousAveragePrice);
    // Leaders come before laggers, and FillTickRow() keeps the same order.
    for (auto* movers : {&breadth.leaders, &breadth.laggers}) {
        for (IndexMover& mover : *movers) {
            columns(mover.market, mover.change);
            columns.Raw(mover.code);
        }
    }
}

template <class C>
void Describe(C& columns, OrderQueue& queue)
{
    columns(queue.time, queue.price, queue.orderCount, queue.volumes);
}

template <class C>
void Describe(C& columns, VQTickData_Packet& tick)
{
    DescribeTimeWord(columns, tick.timeWord);
    // With the time word, these seven make up the first eight columns, the kMatchColumns that a
    // trade record keeps. Nothing can be put among them without changing what such a record holds.
    columns(tick.price, tick.volume, tick.amount, tick.trades, tick.buyVolume, tick.book.openInterest, tick.lastVolume);

    // What was not bought is expected to be sold: volume 1000 with 600 bought gives 600 and 400 as
    // the base, and 390 sold is told as -10. Volume and buyVolume are already set when reading, so
    // both directions find the same base.
    columns.Relative(tick.sellVolume, Minus(std::llround(tick.volume), tick.buyVolume));
    DescribePrice(columns, tick.average);
    columns(tick.open, tick.high, tick.low, tick.buyShare, tick.extension, tick.underlyingPrice, tick.breadth);
    // The book repeats the open interest, and a trade record, which ends above, must not lose it to a 0.
    const std::int32_t openInterest = std::exchange(tick.book.openInterest, 0);
    columns(tick.book, tick.book.ask.orders, tick.book.bid.orders);
    // Reading the book has just overwritten the field with its own column, so the value from the
    // tick's column is put back.
    tick.book.openInterest = openInterest;
    // The kind has no column. It is worked out anew from the tick, and so comes after the fields
    // are in place.
    tick.kind = tick.isBuy() ? 'B' : tick.isSell() ? 'S' : 0;
}

namespace {

/// Writes a row's columns one after another.
class ColumnWriter {
public:
    // Unlike IntoColumns, this neither checks for room nor grows, so the row must have its full
    // size beforehand.
    explicit ColumnWriter(std::int64_t* row) : m_next(row) {}

    // The cast cuts off decimals where IntoColumns rounds them, so floating-point fields must come
    // here through llround() or ScaledPrice().
    template <class... Numbers>
    void operator()(Numbers... numbers)
    {
        ((*m_next++ = static_cast<std::int64_t>(numbers)), ...);
    }
    void All(const auto& numbers) { m_next = std::ranges::copy(numbers, m_next).out; }
    void Code(const auto& code)
    {
        // Rounds up to whole words, so 12 bytes take two. The zeros fill the unused bytes of the
        // last word, as in Raw(), so equal codes give equal columns.
        std::array<std::int64_t, (sizeof code + 7) / 8> words{};
        std::memcpy(words.data(), &code, sizeof code);
        for (const std::int64_t word : words)
            *m_next++ = word;
    }

private:
    std::int64_t* m_next;
};

}  // namespace

// Must put the same numbers in the same order as Describe() for a tick, since rows made here are
// read back by that description. A row that already has kTickColumns is filled in place.
void FillTickRow(Row& row, const VQTickData_Packet& tick)
{
    row.resize(kTickColumns);
    ColumnWriter put(row.data());
    const std::int64_t volume = std::llround(tick.volume);
    put((tick.timeWord & TimeWord::Seconds) << 4 | (tick.timeWord >> kMarkShift & 0xF), tick.price, volume,
        std::llround(tick.amount), tick.trades, tick.buyVolume, tick.book.openInterest, tick.lastVolume,
        Minus(tick.sellVolume, Minus(volume, tick.buyVolume)), ScaledPrice(tick.average), tick.open, tick.high,
        tick.low, tick.buyShare, tick.extension[0], tick.extension[1], tick.underlyingPrice);

    const IndexBreadth& breadth = tick.breadth;
    put(breadth.members, breadth.advancers, breadth.decliners, breadth.unchanged, breadth.advancersAmount,
        breadth.declinersAmount, breadth.unweightedChange, breadth.averagePrice, breadth.previousAveragePrice);
    for (const IndexMover& mover : breadth.leaders) {
        put(mover.market, mover.change);
        put.Code(mover.code);
    }
    for (const IndexMover& mover : breadth.laggers) {
        put(mover.market, mover.change);
        put.Code(mover.code);
    }

    // The book's open interest is the tick's.
    const BookSide& ask = tick.book.ask;
    const BookSide& bid = tick.book.bid;
    // The 0 stands in the book's second column, where the description also writes 0 for the open
    // interest.
    put(tick.book.settlement, 0, ask.prices[0], ask.volumes[0], bid.prices[0], bid.volumes[0]);
    for (int level = 1; level < kBookLevels; ++level)
        put(Minus(ask.prices[level], ask.prices[level - 1]), ask.volumes[level],
            Minus(bid.prices[level], bid.prices[level - 1]), bid.volumes[level]);
    put(ask.averagePrice, ask.totalVolume, ask.cancelledOrders, bid.averagePrice, bid.totalVolume, bid.cancelledOrders);
    put.All(ask.orders);
    put.All(bid.orders);
}

// Adds changes straight to the fields, without making the book's row first. Order counts are not
// among the 48 columns and stay as they are.
void AddBookChanges(std::span<const std::int64_t, kBookColumns> changes, OrderBook& book)
{
    const auto add = [&]<class T>(T& field, std::size_t column) {
        field = static_cast<T>(Plus(field, changes[column]));
    };
    add(book.settlement, 0);
    add(book.openInterest, 1);
    // Each price is told against the one above it, so a change carries on to the levels below.
    constexpr std::size_t kFirstLevel = 2, kLevelColumns = 4, kTotals = kFirstLevel + kLevelColumns * kBookLevels;
    // `number` is 0 for ask and 1 for bid, and picks the side's columns.
    for (std::size_t number = 0; BookSide * side : {&book.ask, &book.bid}) {
        std::int64_t shift = 0;
        for (std::size_t level = 0; level < kBookLevels; ++level) {
            // The bid of level 1 has its price in column 2 + 4 + 2 = 8 and its volume in 9.
            const std::size_t column = kFirstLevel + kLevelColumns * level + 2 * number;
            // With prices 1000, 1001, 1003 and changes 2, -1, 0 the shift runs 2, 1, 1 and the
            // prices become 1002, 1002, 1004. Adding each change to its own level alone would give
            // 1002, 1000, 1003.
            shift = Plus(shift, changes[column]);
            side->prices[level] = static_cast<std::int32_t>(Plus(side->prices[level], shift));
            add(side->volumes[level], column + 1);
        }
        // The totals begin at column 42 for ask and 45 for bid. The side number may go up only
        // here, after the levels have used it.
        const std::size_t totals = kTotals + 3 * number++;
        add(side->averagePrice, totals);
        add(side->totalVolume, totals + 1);
        add(side->cancelledOrders, totals + 2);
    }
}

// Shifting by 4 drops the marks from the folded time word, so 1602 gives seconds 100. A row too
// short for a column counts as 0 there.
TickOrder TickOrderOf(std::span<const std::int64_t> row)
{
    // The first three columns of Describe(VQTickData_Packet).
    const auto column = [&](std::size_t n) { return n < row.size() ? row[n] : 0; };
    return {.seconds = column(0) >> 4 & TimeWord::Seconds, .price = column(1), .volume = column(2)};
}

template <class C>
void Describe(C& columns, VQOneMinuteData& minute)
{
    columns(minute.minute, minute.close, minute.volume, minute.amount);
    // Close is carried first because these three are told against it: close 1000 and open 998 give
    // -2.
    for (std::int32_t* price : {&minute.open, &minute.high, &minute.low})
        columns.Relative(*price, minute.close);
    columns(minute.buyVolume, minute.trades, minute.openInterest, minute.orderRatio, minute.advancers, minute.decliners,
            minute.extra);
}

template <class C>
void Describe(C& columns, VQStepData_Packet& step)
{
    columns(step.timeWord, step.price, step.volume, step.direction, step.kind, step.code, step.sellOrder,
            step.buyOrder);
}

template <class C>
void Describe(C& columns, VQAB50Data_Packet& queues)
{
    columns(queues.askTime, queues.bidTime, queues.queues.ask, queues.queues.bid);
}

template <class C>
void Describe(C& columns, VQOrderData_Packet& order)
{
    columns(order.timeWord, order.price, order.volume, order.sequence, order.kind, order.code);
}

template <class C>
void Describe(C& columns, StoredBar& bar)
{
    columns(bar.dateWord, bar.minute, bar.close);
    // As with the minute, close must be known before the other prices can be read back.
    for (std::int32_t* price : {&bar.open, &bar.high, &bar.low})
        columns.Relative(*price, bar.close);
    columns(bar.volume, bar.amount, bar.trades, bar.buyShare, bar.extra, bar.settlement, bar.breadth, bar.averagePrice,
            bar.advancersAmount, bar.declinersAmount, bar.reserved, bar.reserved2);
}

template <class C>
void Describe(C& columns, RankedOrder& order)
{
    columns.Raw(order.code);
    columns(order.time, order.price, order.lastPrice, order.quantity, order.tradedVolume, order.tradedAmount);
}

template <class C>
void Describe(C& columns, RankedIndustry& industry)
{
    columns.Raw(industry.code);
    columns(industry.amount, industry.stocks);
}

template <class C>
void Describe(C& columns, VQStockCode_Receive& code)
{
    // Raw() takes the text fields bytewise, eight to a column, so an unchanged text leaves
    // differences of 0.
    columns.Raw(code.code);
    columns.Raw(code.name);
    columns.Raw(code.secondName);
    columns(code.securityLevel, code.type, code.decimals, code.lotSize, code.previousClose, code.upperLimit,
            code.lowerLimit, code.volumeRatioBase);
    columns.Raw(code.contract);
}

template <class C>
void Describe(C& columns, KrvDynamicData_Packet& record)
{
    // The book's open interest has no second column here, unlike in a tick, so it travels with the
    // book. The order counts follow separately because the book's description leaves them out.
    columns(record.time, record.date, record.status, record.tradingPhase, record.previousClose, record.open,
            record.high, record.low, record.last, record.upperLimit, record.lowerLimit, record.trades, record.volume,
            record.amount, record.buyVolume, record.sellVolume, record.lastVolume, record.largestTrade,
            record.indexByte, record.volumeRatioBase, record.extension, record.book, record.book.ask.orders,
            record.book.bid.orders, record.breadth, record.queues.ask, record.queues.bid, record.lastStep);
}

// The templates are defined in this file and only declared in the header, so other files can link
// just what is instantiated here. A new record needs both lines, one for each direction.
template void Describe(IntoColumns&, OrderBook&);
template void Describe(FromColumns&, OrderBook&);
template void Describe(IntoColumns&, IndexBreadth&);
template void Describe(FromColumns&, IndexBreadth&);
template void Describe(IntoColumns&, OrderQueue&);
template void Describe(FromColumns&, OrderQueue&);
template void Describe(IntoColumns&, VQTickData_Packet&);
template void Describe(FromColumns&, VQTickData_Packet&);
template void Describe(IntoColumns&, VQOneMinuteData&);
template void Describe(FromColumns&, VQOneMinuteData&);
template void Describe(IntoColumns&, VQStepData_Packet&);
template void Describe(FromColumns&, VQStepData_Packet&);
template void Describe(IntoColumns&, VQAB50Data_Packet&);
template void Describe(FromColumns&, VQAB50Data_Packet&);
template void Describe(IntoColumns&, VQOrderData_Packet&);
template void Describe(FromColumns&, VQOrderData_Packet&);
template void Describe(IntoColumns&, StoredBar&);
template void Describe(FromColumns&, StoredBar&);
template void Describe(IntoColumns&, RankedOrder&);
template void Describe(FromColumns&, RankedOrder&);
template void Describe(IntoColumns&, RankedIndustry&);
template void Describe(FromColumns&, RankedIndustry&);
template void Describe(IntoColumns&, VQStockCode_Receive&);
template void Describe(FromColumns&, VQStockCode_Receive&);
template void Describe(IntoColumns&, KrvDynamicData_Packet&);
template void Describe(FromColumns&, KrvDynamicData_Packet&);

}  // namespace tt::engine
