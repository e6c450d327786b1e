// The fields that every security has.
#include "base/Calendar.h"
#include "platform/quoteengine/quote/QuoteSource.h"

namespace tt::engine {
namespace {

constexpr int kMinuteSlots = 5;
constexpr int kShownLevels = 5;
constexpr int kBreakoutPeriod = 2;

double TurnoverOf(const QuoteSource& q, double lots)
{
    return Percent(lots * Units(q.record).SharesPerLot(), q.Summary(Field::CirculatingShares) * 10000);
}

double UsualLots(const QuoteSource& q)
{
    return q.record.volumeRatioBase > 0 ? q.record.volumeRatioBase : q.history.averageVolume[0];
}

double ElapsedPart(const QuoteSource& q)
{
    return q.extras ? DayFraction(q.Sessions(), q.record.time) : 1;
}

double VolumeRatio(const QuoteSource& q)
{
    return Ratio(q.Lots(), UsualLots(q) * ElapsedPart(q));
}

/// A move counts as much as the volume behind it.
double Strength(double changePercent, double volumeRatio)
{
    return changePercent * volumeRatio;
}

/// The resting orders of some levels of one side.
struct Depth {
    double volume = 0;
    double amount = 0;
    double orders = 0;

    Depth(const BookSide& side, int from, int to)
    {
        for (int level = from; level < to; ++level) {
            volume += side.volumes[level];
            amount += side.volumes[level] * PriceValue(side.prices[level]);
            orders += side.orders[level];
        }
    }

    /// From a level to the end of the exchange's book, which only Level-2 knows beyond the tenth.
    static Depth Beyond(const BookSide& side, int level)
    {
        Depth rest(side, level, kBookLevels);
        if (side.totalVolume > 0) {
            const Depth before(side, 0, level);
            rest.volume = std::max(0.0, side.totalVolume - before.volume);
            rest.amount = std::max(0.0, side.totalVolume * PriceValue(side.averagePrice) - before.amount);
        }
        return rest;
    }

    double Price() const { return Ratio(amount, volume); }
};

double BookLevelField(const QuoteSource& q, int offset, int firstLevel)
{
    const BookSide& side = offset / 5 % 2 == 0 ? q.record.book.bid : q.record.book.ask;
    const int level = firstLevel + offset % 5;
    if (offset < 10)
        return PriceValue(side.prices[level]);
    return offset < 20 ? Units(q.record).Lots(side.volumes[level]) : side.orders[level];
}

double BookTotalField(const QuoteSource& q, int field)
{
    const Units units(q.record);
    const Depth bids(q.record.book.bid, 0, kShownLevels);
    const Depth asks(q.record.book.ask, 0, kShownLevels);
    switch (field) {
    case Field::OrderCountDifference: return bids.orders - asks.orders;
    case Field::AskPerOrder: return Ratio(units.Lots(asks.volume), asks.orders);
    case Field::BidPerOrder: return Ratio(units.Lots(bids.volume), bids.orders);
    case Field::TotalAskAmount: return asks.amount / 10000;
    case Field::TotalBidAmount: return bids.amount / 10000;
    case Field::TotalAskVolume: return units.Lots(asks.volume);
    case Field::TotalBidVolume: return units.Lots(bids.volume);
    case Field::OrderRatio: return Percent(bids.volume - asks.volume, bids.volume + asks.volume);
    default: return units.Lots(bids.volume - asks.volume);
    }
}

/// In fours: the bids' price and volume, then the asks'; beyond five levels, beyond ten, and of all.
double DeepBookField(const QuoteSource& q, int offset)
{
    constexpr int kFirstLevels[] = {kShownLevels, kBookLevels, 0};
    const Depth depth = Depth::Beyond(offset % 4 < 2 ? q.record.book.bid : q.record.book.ask, kFirstLevels[offset / 4]);
    return offset % 2 == 0 ? depth.Price() : Units(q.record).Lots(depth.volume);
}

/// What happened over the last tick (slot 0) or the minutes of a slot.
struct Stretch {
    double startPrice = 0;
    double high = 0;
    double low = 0;
    double lots = 0;
    double amount = 0;
    double trades = 0;
    double minutes = 0;
};

Stretch LastTick(const QuoteSource& q)
{
    // Exchanges send a quote about every three seconds.
    constexpr double kTickMinutes = 3.0 / 60;
    const KrvDynamicData_Packet& r = q.record;
    const double start = r.previousTickPrice > 0 ? PriceValue(r.previousTickPrice) : q.Reference();
    return {.startPrice = start,
            .lots = Units(r).Lots(r.lastVolume),
            .trades = r.lastVolume > 0 ? 1.0 : 0,
            .minutes = kTickMinutes};
}

Stretch StretchOf(const QuoteSource& q, int slot)
{
    if (slot == 0)
        return LastTick(q);
    const int minutes = q.options.minutes[slot];
    if (!q.options.enabled[slot] || minutes >= std::ssize(q.periods.ago) || q.record.last <= 0)
        return {};
    // The feed gives only some of the marks: the oldest known one within the stretch stands for its start.
    Stretch stretch{.high = q.Last(), .low = q.Last()};
    const Units units(q.record);
    for (int ago = 1; ago <= minutes; ++ago) {
        const PeriodMark& mark = q.periods.ago[ago];
        if (mark.level <= 0)
            continue;
        const double price = PriceValue(std::int64_t{mark.level} * PriceStep(q.record.decimals));
        stretch = {price,
                   std::max(stretch.high, price),
                   std::min(stretch.low, price),
                   std::max(0.0, q.Lots() - mark.volume),
                   units.TenThousands(q.record.amount) - mark.amount,
                   static_cast<double>(q.record.trades) - mark.trades,
                   static_cast<double>(ago)};
        // Level-1 marks have no amount.
        if (mark.amount == 0 && mark.volume > 0)
            stretch.amount *= Ratio(stretch.lots, q.Lots());
    }
    return stretch;
}

double MinuteField(const QuoteSource& q, int field)
{
    for (int slot = 1; slot <= kMinuteSlots; ++slot) {
        if (field == kMinuteAmountFields[slot - 1])
            return StretchOf(q, slot).amount;
        if (field == kMinuteAmplitudeFields[slot - 1]) {
            const Stretch stretch = StretchOf(q, slot);
            return Percent(stretch.high - stretch.low, stretch.startPrice);
        }
    }
    constexpr int kFamilySize = Field::TickVolume - Field::PreviousTickPrice;
    const int slot = (field - Field::PreviousTickPrice) % kFamilySize;
    if (slot > kMinuteSlots)
        return 0;
    const Stretch stretch = StretchOf(q, slot);
    const auto volumeRatio = [&] {
        return Ratio(stretch.lots, UsualLots(q) * stretch.minutes / TradingMinutes(q.Sessions()));
    };
    switch (field - slot) {
    case Field::PreviousTickPrice: return stretch.startPrice;
    case Field::TickVolume: return stretch.lots;
    case Field::TickVolumeRatio: return volumeRatio();
    case Field::TickTurnover: return TurnoverOf(q, stretch.lots);
    case Field::TickChange: return q.ChangeFrom(stretch.startPrice);
    case Field::TickTrades: return stretch.trades;
    default: return Strength(q.ChangeFrom(stretch.startPrice), volumeRatio());
    }
}

/// The families of ten ids whose last digit is the N-day period.
double DayPeriodField(const QuoteSource& q, int family, int period)
{
    const HistoryStatistics& h = q.history;
    const double days = h.days[period];
    const double lots = days * h.averageVolume[period];
    // With today, the first of the N days drops out.
    const double lotsWithToday = std::max(0.0, days - 1) * h.averageVolume[period] + q.Lots();
    const double firstClose = PriceValue(h.firstClose[period]);
    const auto change = [&] { return firstClose > 0 ? Percent(q.Current() - firstClose, firstClose) : 0; };
    const auto volumeRatio = [&] { return Ratio(q.Lots(), h.averageVolume[period] * ElapsedPart(q)); };
    const double base = PriceValue(h.baseClose[period]);
    switch (family) {
    case Field::DaysChange: return change();
    case Field::DaysTurnover: return TurnoverOf(q, lotsWithToday);
    case Field::DaysAverage: return Ratio(PriceValue(h.average[period]) * days - firstClose + q.Current(), days);
    case Field::DaysTrades: return Ratio(h.trades[period], days) * (days - 1) + q.record.trades;
    case Field::DaysVolumeRatio: return volumeRatio();
    case Field::DaysStrength: return Strength(change(), volumeRatio());
    case Field::PastHigh: return PriceValue(h.high[period]);
    case Field::PastLow: return PriceValue(h.low[period]);
    case Field::PastAverage: return PriceValue(h.average[period]);
    case Field::PastAverageVolume: return h.averageVolume[period];
    case Field::PastLargestVolume: return h.largestVolume[period];
    case Field::PastSmallestVolume: return h.smallestVolume[period];
    case Field::PastRisingDays: return h.risingDays[period];
    case Field::PastFallingDays: return h.fallingDays[period];
    case Field::PastChange: return Percent(PriceValue(q.record.previousClose) - base, base);
    case Field::PastAmplitude: return Percent(PriceValue(h.high[period]) - PriceValue(h.low[period]), base);
    case Field::PastTurnover: return TurnoverOf(q, lots);
    case Field::PastTrades: return h.trades[period];
    default: return 0;
    }
}

double Streak(const QuoteSource& q)
{
    const int today = q.record.last > 0 ? (q.Last() > q.Reference()) - (q.Last() < q.Reference()) : 0;
    return today * q.history.streak >= 0 ? q.history.streak + today : today;
}

/// Against the latest report's earnings, scaled to a year.
double DynamicPriceEarnings(const QuoteSource& q)
{
    const int months = MonthOf(Saturated<std::int32_t>(q.Summary(Field::ReportDate)));
    return std::max(0.0, Ratio(q.Current(), q.Summary(Field::LatestEarnings) * Ratio(12, months)));
}

/// The points by which a stock moved its market's first index, taken as weighted by market value.
double IndexContribution(const QuoteSource& q)
{
    if (!q.extras || ClassOf(q.record.type) != SecurityClass::Stock || q.record.last <= 0 ||
        q.market.previousValue <= 0)
        return 0;
    const KrvDynamicData_Packet& index = q.market.records[kFirstStockIndex];
    const double moved = (q.Last() - q.Reference()) * q.Summary(Field::TotalShares);
    return IsIndex(index.type) ? PriceValue(index.previousClose) * moved / q.market.previousValue : 0;
}

double PastPeriodField(const QuoteSource& q, int field)
{
    if (!q.pastPeriod)
        return 0;
    const VQHQHistory_Packet& p = *q.pastPeriod;
    const double base = p.previousClose;
    switch (field) {
    case Field::TradingDays: return p.tradingDays;
    case Field::HighestClose: return PriceValue(p.highestClose);
    case Field::LowestClose: return PriceValue(p.lowestClose);
    case Field::LargestRise: return Percent(p.high - base, base);
    default: return Percent(p.low - base, base);
    }
}

double RangedField(const QuoteSource& q, int field)
{
    const auto within = [field](int first, int last) { return field >= first && field <= last; };
    if (within(Field::BidPrice1, AskOrdersField(4)))
        return BookLevelField(q, field - Field::BidPrice1, 0);
    if (within(Field::BidPrice6, AskOrdersField(9)))
        return BookLevelField(q, field - Field::BidPrice6, 5);
    if (within(Field::OrderCountDifference, Field::OrderDifference))
        return BookTotalField(q, field);
    if (within(Field::BidBeyond5Price, Field::AllAsksVolume))
        return DeepBookField(q, field - Field::BidBeyond5Price);
    if (within(Field::PreviousTickPrice, Field::TickStrength + kMinuteSlots))
        return MinuteField(q, field);
    if (field == Field::TradingDays || within(Field::HighestClose, Field::LargestFall))
        return PastPeriodField(q, field);
    if (within(Field::Leader1, Field::Lagger1 + 4)) {
        const auto& movers = field < Field::Lagger1 ? q.record.breadth.leaders : q.record.breadth.laggers;
        return movers[(field - Field::Leader1) % 5].change / 100.0;
    }
    const int lastDigit = field % 10;
    if (within(Field::PastAverageAmount, Field::PastAverageAmount + 60) && lastDigit == Field::PastAverageAmount % 10)
        return q.history.averageAmount[(field - Field::PastAverageAmount) / 10];
    if (lastDigit < kDayPeriodCount &&
        (within(Field::DaysChange, Field::DaysVolumeRatio + 9) || within(Field::PastHigh, Field::DaysStrength + 9)))
        return DayPeriodField(q, field - lastDigit, lastDigit);
    const BaseData_HZ* finance = field >= kFirstBaseField ? q.Finance() : nullptr;
    return finance ? BaseFieldValue(*finance, field, q.Current()) : 0;
}

}  // namespace

double FieldValue(const QuoteSource& q, int field)
{
    const KrvDynamicData_Packet& r = q.record;
    const auto lots = [&](double volume) { return Units(r).Lots(volume); };
    const auto aboveReference = [&](std::int32_t price) { return price > 0 ? PriceValue(price) - q.Reference() : 0; };
    switch (field) {
    case Field::PreviousClose:
    case Field::Open:
    case Field::High:
    case Field::Low:
    case Field::Last:
    case Field::Change:
    case Field::ChangePercent:
    case Field::Volume:
    case Field::Amount: {
        double value = 0;
        ListFieldValue(q, field, value);
        return value;
    }
    case Field::Side: return TextValue(r.status & TradeStatus::Buy ? "B" : r.status & TradeStatus::Sell ? "S" : "");
    case Field::Date: return q.Date();
    case Field::Time: return r.time;
    case Field::Code: return TextValue(r.code);
    case Field::Name: return TextValue(r.name);
    case Field::UpperLimit: return PriceValue(r.upperLimit);
    case Field::LowerLimit: return PriceValue(r.lowerLimit);
    case Field::HighChange: return aboveReference(r.high);
    case Field::LowChange: return aboveReference(r.low);
    case Field::AuctionChange:
        return Percent(aboveReference(r.open > 0 ? r.open : r.book.bid.prices[0]), q.Reference());
    case Field::Amplitude: return Percent(PriceValue(r.high) - PriceValue(r.low), q.Reference());
    case Field::Average: return AveragePrice(r);

    case Field::LastVolume: return lots(r.lastVolume);
    case Field::LastAmount: return Units(r).TenThousands(r.lastVolume * (IsIndex(r.type) ? 1 : q.Last()));
    case Field::Trades: return r.trades;
    case Field::BuyVolume: return lots(r.buyVolume);
    case Field::SellVolume: return lots(r.sellVolume);
    case Field::BuyRatio: return Percent(r.buyVolume, Plus(r.buyVolume, r.sellVolume));
    case Field::Flow: return Percent(Minus(r.buyVolume, r.sellVolume), r.volume);
    case Field::VolumePerTrade: return Ratio(q.Lots(), r.trades);
    case Field::AmountPerTrade: return Ratio(r.amount * Units(r).hundreds, r.trades);
    case Field::Turnover: return TurnoverOf(q, q.Lots());
    case Field::VolumeRatio: return VolumeRatio(q);
    case Field::VolumeRatioBase: return UsualLots(q);
    case Field::Strength: return Strength(q.ChangeFrom(q.Reference()), VolumeRatio(q));
    case Field::Unit: return r.lotSize;
    case Field::LargestTrade: return lots(r.largestTrade);
    case Field::LargestTradeTurnover: return TurnoverOf(q, lots(r.largestTrade));
    case Field::LargeTradeCount: return r.largeTradeCount;
    case Field::LargestJump: return r.tradeFigures[TradeFigure::LargestJump] / 100.0;
    case Field::TradeSamples: return r.stream(StreamKind::Ticks).held.records;
    case Field::AverageBid: return Depth::Beyond(r.book.bid, 0).Price();
    case Field::AverageAsk: return Depth::Beyond(r.book.ask, 0).Price();

    case Field::PriceEarnings:
        // A basket has no summary of its own: its members' figures give its ratio.
        if (q.extras && q.extras->basketFigures.priceEarnings > 0)
            return q.extras->basketFigures.priceEarnings;
        return std::max(0.0, Ratio(q.Current(), q.Summary(Field::AnnualEarnings)));
    case Field::DynamicPriceEarnings: return DynamicPriceEarnings(q);
    case Field::IndexContribution: return IndexContribution(q);
    case Field::AllTimeHigh: return PriceValue(q.history.allTimeHigh);
    case Field::AllTimeLow: return PriceValue(q.history.allTimeLow);
    case Field::AllTimeVolume: return q.history.allTimeVolume;
    case Field::Streak: return Streak(q);
    case Field::Breakout: return q.ChangeFrom(PriceValue(q.history.high[kBreakoutPeriod]));
    case Field::Volatility: return q.history.volatility / 100.0;

    case Field::Members: return r.breadth.members;
    case Field::Advancers: return r.breadth.advancers;
    case Field::Decliners: return r.breadth.decliners;
    case Field::Unchanged: return r.breadth.unchanged;
    case Field::AdvancersAmount: return r.breadth.advancersAmount;
    case Field::DeclinersAmount: return r.breadth.declinersAmount;
    case Field::UnweightedChange: return r.breadth.unweightedChange / 100.0;
    case Field::ArithmeticAverage: return PriceValue(r.breadth.averagePrice);
    case Field::MeanValue:
        return r.breadth.members > 0 ? q.Reference() * (1 + r.breadth.unweightedChange / 10000.0) : 0;
    case Field::BasketValue: return q.extras ? q.extras->basketValue : 0;
    default: return RangedField(q, field);
    }
}

}  // namespace tt::engine
