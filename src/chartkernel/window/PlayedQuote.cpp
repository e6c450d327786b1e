/*
 * Builds the quote a chart shows while a recorded day is replayed, from the ticks up to the one
 * reached. FillQuoteFromTick writes the trade values first, then lets the kind of security add or
 * overwrite its own, and finally has CalcLevelChanges compare the order book with earlier ones.
 * Fields such as the previous close, lot size and type must be in the quote beforehand. QueuesAt
 * stands apart and picks the order queues due at a time.
 */
#include "chartkernel/window/PlayedQuote.h"

#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"

namespace tt::chartkernel {
namespace {

using Ticks = std::span<const VQTickData_Packet>;

constexpr double kTenThousand = 10000;

double Ratio(double dividend, double divisor)
{
    // A missing or zero base gives 0 instead of a division by zero, which matters before the first
    // trade and for empty books.
    return divisor > 0 ? dividend / divisor : 0;
}

// The ticks of an index count hundreds already.
int LotOf(const stock_hq& quote)
{
    return IsIndex(quote.type) ? 1 : std::max(quote.lotSize, 1);
}

/// Resting orders.
struct Depth {
    double volume = 0;
    double amount = 0;

    static Depth OfLevels(const BookSide& side, int levels)
    {
        Depth depth;
        for (int level = 0; level < levels; ++level) {
            depth.volume += side.volumes[level];
            depth.amount += side.volumes[level] * PriceValue(side.prices[level]);
        }
        return depth;
    }

    /// Only Level-2 ticks know of the orders beyond the tenth level.
    static Depth OfAll(const BookSide& side)
    {
        // The total comes with an average price, so the amount is their product. Without a total,
        // the listed levels are added up instead.
        const auto total = static_cast<double>(side.totalVolume);
        return total > 0 ? Depth{total, total * PriceValue(side.averagePrice)} : OfLevels(side, kBookLevels);
    }
};

void FillTrade(const VQTickData_Packet& tick, stock_hq& quote)
{
    const int lot = LotOf(quote);
    // A tick without an opening price leaves the value already in the quote.
    if (tick.open != 0)
        quote[Field::Open] = PriceValue(tick.open);
    const double high = quote[Field::High] = PriceValue(tick.high);
    const double low = quote[Field::Low] = PriceValue(tick.low);
    const double last = quote[Field::Last] = PriceValue(tick.price);
    // Before any trade the price may say nothing, so change and amplitude are held at 0. Otherwise
    // a price of 0 against a previous close of 10 would show as a change of -10.
    const bool traded = tick.volume > 0;
    quote[Field::Average] = Ratio(tick.amount, tick.volume);
    quote[Field::Change] = traded ? last - quote[Field::PreviousClose] : 0;
    quote[Field::ChangePercent] = Ratio(quote[Field::Change] * 100, quote[Field::PreviousClose]);
    quote[Field::Amplitude] = traded ? Ratio((high - low) * 100, low) : 0;

    quote.rawVolume = tick.volume;
    quote.rawAmount = tick.amount;
    quote[Field::Volume] = tick.volume / lot;
    quote[Field::Amount] = tick.amount / kTenThousand;
    quote[Field::Trades] = tick.trades;
    quote[Field::BuyVolume] = static_cast<double>(tick.buyVolume / lot);
    quote[Field::SellVolume] = static_cast<double>(tick.sellVolume / lot);
    quote[Field::VolumePerTrade] = Ratio(quote[Field::Volume], tick.trades);
    // FillQuoteFromTick puts in the real turnover afterwards for indexes and for securities other
    // than futures; futures keep this 0.
    quote[Field::Turnover] = 0;
    quote.side = tick.isBuy() ? 'B' : tick.isSell() ? 'S' : 0;
}

void FillLevels(const OrderBook& book, stock_hq& quote)
{
    const double lot = LotOf(quote);
    quote.book = book;
    for (int level = 0; level < kBookLevels; ++level) {
        quote[BidPriceField(level)] = PriceValue(book.bid.prices[level]);
        quote[AskPriceField(level)] = PriceValue(book.ask.prices[level]);
        quote[BidVolumeField(level)] = book.bid.volumes[level] / lot;
        quote[AskVolumeField(level)] = book.ask.volumes[level] / lot;
        quote[BidOrdersField(level)] = book.bid.orders[level];
        quote[AskOrdersField(level)] = book.ask.orders[level];
    }
}

void FillOrderTotals(const OrderBook& book, stock_hq& quote)
{
    const double lot = LotOf(quote);
    // Gives the orders left after the first levels are taken away; 0 levels takes away none. With
    // 1000 for 10000 in all and 600 for 6060 shown, 400 remain at an average of 9.85. The volume
    // field must directly follow its price field.
    const auto fillBeyond = [&](const BookSide& side, int levels, int priceField) {
        const Depth all = Depth::OfAll(side), shown = Depth::OfLevels(side, levels);
        quote[priceField] = Ratio(all.amount - shown.amount, all.volume - shown.volume);
        quote[priceField + 1] = std::max(all.volume - shown.volume, 0.0) / lot;
    };
    fillBeyond(book.bid, 0, Field::AllBidsPrice);
    fillBeyond(book.ask, 0, Field::AllAsksPrice);
    fillBeyond(book.bid, 5, Field::BidBeyond5Price);
    fillBeyond(book.ask, 5, Field::AskBeyond5Price);
    fillBeyond(book.bid, kBookLevels, Field::BidBeyond10Price);
    fillBeyond(book.ask, kBookLevels, Field::AskBeyond10Price);

    const Depth bids = Depth::OfAll(book.bid), asks = Depth::OfAll(book.ask);
    // Copies what fillBeyond has just written, so it has to stay below those calls.
    quote[Field::AverageBid] = quote[Field::AllBidsPrice];
    quote[Field::AverageAsk] = quote[Field::AllAsksPrice];
    quote[Field::TotalBidAmount] = bids.amount / kTenThousand;
    quote[Field::TotalAskAmount] = asks.amount / kTenThousand;
    quote[Field::TotalBidVolume] = bids.volume / lot;
    quote[Field::TotalAskVolume] = asks.volume / lot;
    quote[Field::OrderDifference] = (bids.volume - asks.volume) / lot;
    // Runs from -100 to 100: bids of 300 against asks of 100 give 50.
    quote[Field::OrderRatio] = Ratio((bids.volume - asks.volume) * 100, bids.volume + asks.volume);
}

void FillFuture(const VQTickData_Packet& tick, stock_hq& quote)
{
    const auto [previousSettlement, previousInterest] = tick.extension;
    quote[Field::OpenInterest] = tick.book.openInterest;
    quote[Field::PreviousOpenInterest] = previousInterest;
    quote[Field::Settlement] = PriceValue(tick.book.settlement);
    quote[Field::PreviousSettlement] =
        previousSettlement ? PriceValue(previousSettlement) : quote[Field::PreviousClose];
    // Each contract has two sides, so volume plus change is twice what was opened. A volume of 100
    // with interest up by 20 gives 60 opened and 40 closed. A change larger than the volume cannot
    // be split this way, and both fields then stay as they were.
    const double change = quote[Field::OpenInterest] - previousInterest;
    if (tick.volume > 0 && std::abs(change) <= tick.volume) {
        quote[Field::TotalOpened] = (tick.volume + change) / 2;
        quote[Field::TotalClosed] = (tick.volume - change) / 2;
    }
}

QuoteMover Named(const IndexMover& mover)
{
    const std::string market = quotes::GetMarketFlag(mover.market);
    const auto code = mover.code.empty() ? std::nullopt : quotes::SearchHistoryCode(mover.code, market);
    // The change is stored in hundredths, so 250 becomes 2.5. An empty or unknown code gives an
    // empty entry.
    return code ? QuoteMover{market, mover.code, code->name, mover.change / 100.f} : QuoteMover{};
}

void FillIndex(const VQHistoryTickData_Head& day, const VQTickData_Packet& tick, stock_hq& quote)
{
    const IndexBreadth& breadth = tick.breadth;
    // Replaces the amount that FillTrade wrote with another divisor; the average it wrote is
    // reused below as the mean value.
    quote[Field::Amount] = tick.amount / 100;
    quote[Field::Turnover] = Ratio(tick.volume, day.shareBase);
    quote[Field::TotalAskAmount] = quote[Field::TotalBidAmount] = 0;
    quote[Field::Advancers] = breadth.advancers;
    quote[Field::Decliners] = breadth.decliners;
    quote[Field::Unchanged] = breadth.unchanged;
    quote[Field::AdvancersAmount] = breadth.advancersAmount;
    quote[Field::DeclinersAmount] = breadth.declinersAmount;
    quote[Field::UnweightedChange] = breadth.unweightedChange / 100.0;
    quote[Field::ArithmeticAverage] = PriceValue(breadth.averagePrice);
    quote[Field::MeanValue] = quote[Field::Average];
    std::ranges::transform(breadth.leaders, quote.leaders.begin(), Named);
    std::ranges::transform(breadth.laggers, quote.laggers.begin(), Named);
}

// The volume that last waited at a price. A book that reached beyond the price without listing it had none there; one
// that ended before it does not tell, so an older one is asked.
std::int64_t EarlierVolume(Ticks earlier, BookSide OrderBook::*side, int levels, std::int32_t price)
{
    // Goes from the newest tick back to the oldest, so the first book that can answer decides.
    for (const VQTickData_Packet& tick : earlier | std::views::reverse) {
        const BookSide& book = tick.book.*side;
        for (int level = 0; level < levels && book.prices[level] != 0; ++level) {
            if (book.prices[level] == price)
                return book.volumes[level];
            // Asks rise and bids fall from level to level, so this is true once the book has
            // passed the price. An ask book listing 10.04 and then 10.06 had nothing at 10.05.
            if ((book.prices[level] > price) == (side == &OrderBook::ask))
                return 0;
        }
    }
    return 0;
}

}  // namespace

// The index must be at least 1 and lie within the day's ticks, because the tick before it is read
// for the trend. CalcHistoryStockHQ calls this only for an index above 0.
void FillQuoteFromTick(const VQHistoryTickData_Head& day, int index, double dayShare, stock_hq& quote)
{
    const Ticks played = Ticks(day.ticks).first(index + 1);
    const VQTickData_Packet& tick = played.back();
    quote.tickCount = quote.matchCount = index + 1;
    quote.trend = tick.price > played[index - 1].price ? 'u' : ' ';
    FillTrade(tick, quote);

    if (IsIndex(quote.type)) {
        FillIndex(day, tick, quote);
    } else if (ClassOf(quote.type) == SecurityClass::Future) {
        FillLevels(tick.book, quote);
        FillFuture(tick, quote);
    } else {
        FillLevels(tick.book, quote);
        FillOrderTotals(tick.book, quote);
        quote[Field::Turnover] = Ratio(tick.volume / 100, day.shareBase);
    }
    // Reads the volume in lots from FillTrade. A base or day share of 0 gives a ratio of 0.
    quote[Field::VolumeRatio] = Ratio(quote[Field::Volume], day.volumeRatioBase * dayShare);

    // Goes back over ticks that brought only a new book. The first tick is where the search stops,
    // and its volume is not shown as a last trade.
    int lastTrade = index;
    while (lastTrade > 0 && played[lastTrade].lastVolume <= 0)
        --lastTrade;
    quote[Field::LastVolume] = lastTrade > 0 ? played[lastTrade].lastVolume / LotOf(quote) : 0;
    CalcLevelChanges(played.first(lastTrade + 1), quote);
}

void CalcLevelChanges(Ticks ticks, stock_hq& quote)
{
    quote.askChanges = quote.bidChanges = {};
    const int levels = std::min<int>(quote.bookLevels, kBookLevels);
    if (ticks.empty() || levels <= 0)
        return;
    const OrderBook& book = ticks.back().book;
    const auto same = [levels](const BookSide& a, const BookSide& b) {
        return std::equal(a.prices.begin(), a.prices.begin() + levels, b.prices.begin()) &&
               std::equal(a.volumes.begin(), a.volumes.begin() + levels, b.volumes.begin());
    };
    // Drops the run of ticks at the end whose book equals the newest one, as comparing with those
    // would show no change. If books A, B, B were recorded, only A is left to compare with. The
    // reference to the newest book stays valid, since only the view shrinks and not the ticks.
    while (!ticks.empty() && same(ticks.back().book.ask, book.ask) && same(ticks.back().book.bid, book.bid))
        ticks = ticks.first(ticks.size() - 1);
    if (ticks.empty())
        return;

    const std::int64_t lot = std::max(quote.lotSize, 1);
    const auto fill = [&](BookSide OrderBook::*side, auto& changes) {
        const BookSide& now = book.*side;
        // A price of 0 ends the listed levels. A volume of 1500 now against 900 earlier, with lots
        // of 100, gives a change of 6.
        for (int level = 0; level < levels && now.prices[level] != 0; ++level)
            changes[level] = static_cast<std::int32_t>((static_cast<std::int64_t>(now.volumes[level]) -
                                                        EarlierVolume(ticks, side, levels, now.prices[level])) /
                                                       lot);
    };
    fill(&OrderBook::ask, quote.askChanges);
    fill(&OrderBook::bid, quote.bidChanges);
}

// Searches from the end, so the packets must be in order of time. A packet counts only when both
// its ask and its bid time are set and reached, so one with just one side due is passed over for
// an older one. If none is due, the queues come back empty.
KrvDynamicData_AB200data QueuesAt(std::span<const VQAB50Data_Packet> packets, int time)
{
    const auto isDue = [time](std::int32_t word) {
        return word != 0 && static_cast<int>(word & TimeWord::Seconds) <= time;
    };
    for (const VQAB50Data_Packet& packet : packets | std::views::reverse)
        if (isDue(packet.askTime) && isDue(packet.bidTime))
            return packet.queues;
    return {};
}

}  // namespace tt::chartkernel
