/*
 * Turns the ticks of a quote into display rows, and rebuilds the quote board as it stood at one
 * chosen row. `DynTickRows::Update` subtracts the running totals of successive ticks, so ticks
 * must come in time order, and its members carry the totals from one call to the next.
 * `BuildBoardSnapshot` starts from a copy of the given quote, overwrites it from the row and has
 * `CalcLevelChanges` compare the order book with those of earlier rows. The quote's group (index,
 * contract or anything else) decides which fields both of them fill. `QueuesAt` stands apart and
 * picks the queue records that hold at a given second.
 */
#include "charts/analysis/api/DynTickList.h"

#include "charts/analysis/api/TradeFigures.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"

#include <cmath>

namespace tt::charts {
namespace {

// The values of a type once masked with 0xF0: 0x70, 0x78 and 0x79 all fall into the contract
// group, and a type whose bits 4 to 7 are zero into the index group.
constexpr std::uint32_t kIndexGroup = 0, kContractGroup = 0x70;
constexpr int kShownLevels = 5;

std::uint32_t GroupOf(const stock_hq& quote)
{
    return quote.type & 0xF0;
}

int UnitOf(const stock_hq& quote)
{
    return ShownLot(quote.market, quote.lotSize);
}

/// Contracts whose open interest splits their volume three ways.
bool SplitsThreeWays(std::uint32_t type)
{
    // The whole low byte counts here, not just the group: 0x71 is a contract to `GroupOf` but gets
    // the two-way split in `Update`.
    const std::uint32_t kind = type & 0xFF;
    return kind == 0x70 || kind == 0x78 || kind == 0x79;
}

/// The reference of the colours and directions: the previous close in the units of the price.
std::int32_t Reference(const stock_hq& quote)
{
    return ScaledPrice(quote[Field::PreviousClose]);
}

}  // namespace

DynTickMode DynTickModeOf(const stock_hq& quote)
{
    switch (GroupOf(quote)) {
    case kIndexGroup: return DynTickMode::Index;
    case kContractGroup: return DynTickMode::Contract;
    default: return DynTickMode::Security;
    }
}

// Trading time elapsed at `seconds`, a time of day in seconds, while the session bounds are in
// minutes. With a first session from 570 to 690 and a second from 780, 34500 gives 300 + 60 = 360,
// 42000 lies in the break and gives 120 * 60 = 7200, and 47100 gives 7200 + 300 = 7500.
int TradingSecondsAt(int seconds, const exchange_time& sessions)
{
    // Without sessions, or up to the first start, one minute is the least time returned; `Update`
    // divides by a value made from this result.
    if (sessions.count <= 0)
        return 60;
    const int firstStart = sessions.starts[0] * 60;
    if (seconds <= firstStart)
        return 60;
    if (seconds <= (sessions.ends[0] + 1) * 60)
        return seconds - firstStart + 60;
    int elapsed = (sessions.ends[0] - sessions.starts[0]) * 60;
    // At most four sessions are read, whatever the count says. The minute added to `end` keeps a
    // time within the closing minute inside its session.
    for (int session = 1; session < std::min<int>(sessions.count, 4); ++session) {
        const int start = sessions.starts[session] * 60, end = (sessions.ends[session] + 1) * 60;
        // Between two sessions the time stands still.
        if (seconds < start)
            break;
        if (seconds <= end)
            return elapsed + seconds - start;
        elapsed += (sessions.ends[session] - sessions.starts[session]) * 60;
    }
    return std::max(elapsed, 60);
}

// Appends a row per tick, going on from the totals kept by the last call. Without `reset`, `ticks`
// must therefore hold only newer ticks: one passed twice would give a second row with a volume of
// zero.
void DynTickRows::Update(const stock_hq& quote, std::span<const VQTickData_Packet> ticks, bool reset,
                         int tradingMinutes)
{
    if (reset) {
        m_rows.clear();
        m_started = false;
        m_volume = m_amount = 0;
        m_trades = 0;
        // The first contract row measures its change of open interest from the previous day's
        // figure, not from zero.
        m_openInterest = static_cast<std::int64_t>(quote[Field::PreviousOpenInterest]);
    }
    const std::uint32_t group = GroupOf(quote);
    const int unit = UnitOf(quote);
    const double ratioBase = quote[Field::VolumeRatioBase];
    for (const VQTickData_Packet& tick : ticks) {
        DynTickRow row{.tick = tick};
        const double volume = tick.volume, amount = tick.amount;
        // The total is in shown lots, or for an index in hundreds of its amount, while
        // `row.volume` below stays in the tick's own unit.
        row.totalVolume = static_cast<std::int64_t>(group == kIndexGroup ? amount / 100 : volume / unit);
        // Ticks carry totals since the open, so a row is the difference from the tick before:
        // totals of 5000 and then 5300 give a row of 300.
        row.volume = static_cast<std::int64_t>(volume - m_volume);
        row.amount = static_cast<std::int64_t>(amount - m_amount);
        row.trades = static_cast<std::int64_t>(tick.trades) - m_trades;
        if (tick.trades > 0)
            row.lotsPerTrade = volume / 100 / tick.trades;
        // The ratio compares the volume so far with what the base would give by this time. With a
        // base of 24000, 240 trading minutes and 7200 seconds elapsed, `share` is 12000; a volume
        // of 1800000 in units of 100 then gives 1.5.
        if (ratioBase > 0 && tradingMinutes > 0) {
            const double share = TradingSecondsAt(tick.seconds(), quote.sessions) * ratioBase / (tradingMinutes * 60.0);
            row.volumeRatio = group == kIndexGroup ? amount / share / 100 : volume / share / unit;
        }
        // The totals move on before the contract branch may skip the tick, so the next difference
        // always starts from the tick just read.
        m_volume = volume;
        m_amount = amount;
        m_trades = tick.trades;

        if (group == kContractGroup) {
            // Before the first trade a contract has nothing to show.
            if (!m_started && quote.market != "HK" && row.totalVolume <= 0)
                continue;
            row.settlement = PriceValue(tick.book.settlement);
            // For a contract `row.amount` no longer holds money but the change of open interest.
            // Both splits below read it, so it must be replaced before them, and `m_openInterest`
            // may move on only afterwards.
            row.amount = tick.book.openInterest - m_openInterest;
            if (SplitsThreeWays(quote.type)) {
                const VolumeParts parts = SplitTickVolume3(row.amount, row.volume);
                row.opened = parts.open;
                row.closed = parts.close;
                row.swapped = parts.exchange;
            } else if (row.volume >= std::abs(row.amount)) {
                // Each lot either opens or closes: the two add up to the volume and differ by the
                // change of interest. A volume of 10 with a change of 4 gives 7 opened and 3
                // closed. A change larger than the volume can't be split this way, and both fields
                // keep their defaults.
                row.opened = (row.volume + row.amount) / 2;
                row.closed = (row.volume - row.amount) / 2;
            }
            m_openInterest = tick.book.openInterest;
        } else if (group == kIndexGroup) {
            // An index takes its ratio from the tick, in ten-thousandths: 5500 becomes 0.55. The
            // other groups work it out from their buy and sell volumes below.
            row.buyRatio = tick.buyShare / 10000.0;
        } else {
            for (int level = 0; level < kShownLevels; ++level) {
                const auto bid = tick.book.bid.volumes[level], ask = tick.book.ask.volumes[level];
                row.bidVolume5 += bid;
                row.askVolume5 += ask;
                row.bidValue5 += PriceValue(tick.book.bid.prices[level]) * static_cast<double>(bid);
                row.askValue5 += PriceValue(tick.book.ask.prices[level]) * static_cast<double>(ask);
            }
            row.bookBalance = row.bidVolume5 - row.askVolume5;
        }
        if (group != kIndexGroup) {
            const std::int64_t sides = tick.buyVolume + tick.sellVolume;
            row.buyRatio = sides != 0 ? static_cast<double>(tick.buyVolume) / static_cast<double>(sides) : 0;
        }
        // Once one row is in, later contract ticks are kept even if their total is zero.
        m_started = true;
        m_rows.push_back(row);
    }
}

// Fills the board's changes per level, in lots, by comparing the book at `position` with the
// nearest earlier one that differs. It reads `bookLevels` and `lotSize` from `board`, so these
// must be set before the call. Changes stay zero if the position is out of range or no earlier
// book differs.
void CalcLevelChanges(std::span<const DynTickRow> rows, std::size_t position, stock_hq& board)
{
    board.askChanges.fill(0);
    board.bidChanges.fill(0);
    if (position >= rows.size())
        return;
    const int levels = std::clamp<int>(board.bookLevels > 0 ? board.bookLevels : kShownLevels, 1, kBookLevels);
    const std::int64_t unit = board.lotSize > 0 ? board.lotSize : 1;
    const OrderBook& now = rows[position].tick.book;
    const auto sameBook = [&](const OrderBook& other) {
        for (int level = 0; level < levels; ++level) {
            if (other.ask.prices[level] != now.ask.prices[level] || other.bid.prices[level] != now.bid.prices[level] ||
                other.ask.volumes[level] != now.ask.volumes[level] ||
                other.bid.volumes[level] != now.bid.volumes[level])
                return false;
        }
        return true;
    };
    // Ticks often repeat the same book, and comparing with such a copy would show no change at
    // all. The walk goes back past equal books; `before` ends at zero if they reach the first row.
    std::size_t before = position;
    while (before > 0 && sameBook(rows[before - 1].tick.book))
        --before;
    if (before == 0)
        return;
    const std::size_t previous = before - 1;

    // `Better(a, b)`: a lies nearer the other side than b.
    const auto side = [&](bool ask, std::array<std::int32_t, kBookLevels>& changes) {
        const auto better = [ask](std::int32_t a, std::int32_t b) { return ask ? a < b : a > b; };
        const BookSide& current = ask ? now.ask : now.bid;
        const BookSide& last = ask ? rows[previous].tick.book.ask : rows[previous].tick.book.bid;
        int k = 0, j = 0;
        // Both sides are sorted from the best price outwards and a price of zero ends them, so one
        // pass over the two lists pairs equal prices. Take asks of 1001 with 300 and 1002 with 500
        // against earlier asks of 1001 with 200 and 1003 with 400, in lots of 100: the first
        // changes by 1, the second is new and counts in full as 5.
        while (k < levels && current.prices[k] != 0 && j < levels && last.prices[j] != 0) {
            if (current.prices[k] == last.prices[j]) {
                changes[k] = static_cast<std::int32_t>((current.volumes[k] - last.volumes[j]) / unit);
                ++k;
                ++j;
            } else if (better(last.prices[j], current.prices[k])) {
                ++j;  // that level has gone
            } else {
                changes[k] = static_cast<std::int32_t>(current.volumes[k] / unit);
                ++k;
            }
        }
        if (k >= levels || current.prices[k] == 0)
            return;
        // The levels beyond the previous book are new to it; older books may have known them.
        for (int rest = k; rest < levels && current.prices[rest] != 0; ++rest)
            changes[rest] = static_cast<std::int32_t>(current.volumes[rest] / unit);
        // Levels past the end of the previous book may merely have been out of sight, so older
        // books are searched for their price, newest first. A match replaces the full volume by
        // the difference. A level whose price an older book skips over keeps its full volume and
        // isn't looked up again, as `k` only moves forward.
        for (std::size_t older = previous; older-- > 0 && k < levels && current.prices[k] != 0;) {
            const BookSide& old = ask ? rows[older].tick.book.ask : rows[older].tick.book.bid;
            for (int o = 0; o < levels && old.prices[o] != 0 && k < levels && current.prices[k] != 0;) {
                if (current.prices[k] == old.prices[o]) {
                    changes[k] = static_cast<std::int32_t>((current.volumes[k] - old.volumes[o]) / unit);
                    ++k;
                    ++o;
                } else if (better(current.prices[k], old.prices[o])) {
                    ++k;
                } else {
                    ++o;
                }
            }
        }
    };
    side(true, board.askChanges);
    side(false, board.bidChanges);
}

// The board as it stood at the row: fields not written here keep the quote's values, and a
// position out of range returns the quote unchanged.
stock_hq BuildBoardSnapshot(const stock_hq& quote, std::span<const DynTickRow> rows, std::size_t position, bool level2)
{
    stock_hq board = quote;
    if (position >= rows.size())
        return board;
    const DynTickRow& row = rows[position];
    const VQTickData_Packet& tick = row.tick;
    const int unit = std::max(quote.lotSize, 1);
    // The first row has no row before it, so its direction is measured from the previous close,
    // scaled like the tick's price.
    const std::int32_t previousPrice = position > 0 ? rows[position - 1].tick.price : Reference(quote);
    board.time = tick.seconds();
    board[Field::Last] = PriceValue(tick.price);
    board.trend = tick.price > previousPrice ? 'u' : tick.price < previousPrice ? 'd' : ' ';
    board[Field::LastVolume] =
        unit > 1 && quote.market != "HK" ? static_cast<double>(row.volume) / unit : static_cast<double>(row.volume);
    board.side = tick.isBuy() ? 'B' : tick.isSell() ? 'S' : ' ';

    const std::uint32_t group = GroupOf(quote);
    if (group == kIndexGroup) {
        const auto mover = [](const IndexMover& from, QuoteMover& to) {
            // The slot is cleared first, so an empty code leaves no mover from the copied quote
            // behind.
            to = {};
            if (from.code.empty())
                return;
            to.market = quotes::GetMarketFlag(from.market);
            to.code = from.code.view();
            to.change = static_cast<float>(from.change) / 100;
            const auto record = to.market.empty() ? std::nullopt : quotes::SearchHistoryCode(to.code, to.market);
            // Without a history record the code stands in for the name, but only if the market is
            // known; otherwise the name stays empty.
            to.name = record ? record->name.view() : to.market.empty() ? std::string_view() : to.code.view();
        };
        for (std::size_t k = 0; k < 5; ++k) {
            mover(tick.breadth.leaders[k], board.leaders[k]);
            mover(tick.breadth.laggers[k], board.laggers[k]);
        }
        board[Field::Members] = tick.breadth.members;
        board[Field::Advancers] = tick.breadth.advancers;
        board[Field::Decliners] = tick.breadth.decliners;
        board[Field::Unchanged] = tick.breadth.unchanged;
        return board;
    }

    board.book = tick.book;
    const int levels = group == kContractGroup ? kShownLevels : kBookLevels;
    double bids = 0, asks = 0, bidValue = 0, askValue = 0, bids5 = 0, asks5 = 0, bidValue5 = 0, askValue5 = 0;
    for (int level = 0; level < kBookLevels; ++level) {
        // Contracts show five levels; the deeper ones of the copied book are zeroed, which also
        // marks the end of the side.
        if (level >= levels) {
            board.book.bid.prices[level] = board.book.ask.prices[level] = 0;
            board.book.bid.volumes[level] = board.book.ask.volumes[level] = 0;
            continue;
        }
        const BookSide& bid = tick.book.bid;
        const BookSide& ask = tick.book.ask;
        board[BidPriceField(level)] = PriceValue(bid.prices[level]);
        board[AskPriceField(level)] = PriceValue(ask.prices[level]);
        board[BidVolumeField(level)] = static_cast<double>(bid.volumes[level]) / unit;
        board[AskVolumeField(level)] = static_cast<double>(ask.volumes[level]) / unit;
        if (group != kContractGroup) {
            board[BidOrdersField(level)] = bid.orders[level];
            board[AskOrdersField(level)] = ask.orders[level];
        }
        const double bidVolume = static_cast<double>(bid.volumes[level]);
        const double askVolume = static_cast<double>(ask.volumes[level]);
        bids += bidVolume;
        asks += askVolume;
        bidValue += PriceValue(bid.prices[level]) * bidVolume;
        askValue += PriceValue(ask.prices[level]) * askVolume;
        // These sums stop at the fifth level while the others run on, because the figures beyond
        // five and beyond ten levels each need their own base.
        if (level < kShownLevels) {
            bids5 = bids;
            asks5 = asks;
            bidValue5 = bidValue;
            askValue5 = askValue;
        }
    }
    CalcLevelChanges(rows, position, board);
    if (group == kContractGroup) {
        // The last change is taken from the row before, the other from the previous day; for the
        // first row the two are equal.
        const double previousInterest =
            position > 0 ? rows[position - 1].tick.book.openInterest : quote[Field::PreviousOpenInterest];
        board[Field::LastInterestChange] = tick.book.openInterest - previousInterest;
        board[Field::InterestChange] = tick.book.openInterest - quote[Field::PreviousOpenInterest];
        board[Field::TotalBidVolume] = bids;
        board[Field::TotalAskVolume] = asks;
    } else {
        board[Field::AverageBid] = PriceValue(tick.book.bid.averagePrice);
        board[Field::AverageAsk] = PriceValue(tick.book.ask.averagePrice);
        // What lies beyond the shown levels, from the book's totals.
        const auto beyond = [&](const BookSide& side, double& count, double& value, double count5, double value5,
                                int field5, int field10, int allField) {
            const double total = static_cast<double>(side.totalVolume);
            const double average = PriceValue(side.averagePrice);
            if (!level2 || total == 0)
                return;
            if (average > 0 && total > count) {
                board[field10] = (average * total - value) / (total - count);
                board[field10 + 1] = (total - count) / unit;
            }
            if (average > 0 && total > count5) {
                board[field5] = (average * total - value5) / (total - count5);
                board[field5 + 1] = (total - count5) / unit;
            }
            board[allField] = average;
            board[allField + 1] = total / unit;
            // From here the caller's sums stand for the whole book, not the visible levels. This
            // comes last because the prices above still need the visible sums. Without `level2`,
            // or with a total of zero, the visible sums remain.
            count = total;
            value = average * total;
        };
        beyond(tick.book.ask, asks, askValue, asks5, askValue5, Field::AskBeyond5Price, Field::AskBeyond10Price,
               Field::AllAsksPrice);
        beyond(tick.book.bid, bids, bidValue, bids5, bidValue5, Field::BidBeyond5Price, Field::BidBeyond10Price,
               Field::AllBidsPrice);
        board[Field::TotalBidAmount] = bidValue / 10000;
        board[Field::TotalAskAmount] = askValue / 10000;
        board[Field::TotalBidVolume] = bids / unit;
        board[Field::TotalAskVolume] = asks / unit;
    }
    // Read back from the board, since contracts store raw sums and securities store lots. Totals
    // of 300 and 100 give a ratio of 0.75 and a difference of 200; an empty book gives a ratio of
    // 0.
    const double bidTotal = board[Field::TotalBidVolume], askTotal = board[Field::TotalAskVolume];
    board[Field::OrderRatio] = bidTotal + askTotal != 0 ? bidTotal / (bidTotal + askTotal) : 0;
    board[Field::OrderDifference] = bidTotal - askTotal;
    return board;
}

// The two sides are looked up separately, so they may come from different records. `queues` must
// run from oldest to newest, and a side without a match keeps its default.
KrvDynamicData_AB200data QueuesAt(std::span<const VQAB50Data_Packet> queues, int seconds)
{
    KrvDynamicData_AB200data block;
    const auto latest = [&](auto timeOf) -> const VQAB50Data_Packet* {
        for (auto record = queues.rbegin(); record != queues.rend(); ++record) {
            const std::int32_t time = timeOf(*record);
            // A time of zero means the record has nothing for this side. The mask leaves only the
            // seconds of the time word for the comparison.
            if (time != 0 && static_cast<int>(time & TimeWord::Seconds) <= seconds)
                return &*record;
        }
        return nullptr;
    };
    if (const auto* ask = latest([](const VQAB50Data_Packet& record) { return record.askTime; }))
        block.ask = ask->queues.ask;
    if (const auto* bid = latest([](const VQAB50Data_Packet& record) { return record.bidTime; }))
        block.bid = bid->queues.bid;
    return block;
}

}  // namespace tt::charts
