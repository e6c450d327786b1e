// The fields that every security has.
#include "base/Calendar.h"
#include "platform/quoteengine/quote/QuoteSource.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tt::engine {
namespace {

constexpr int kMinuteSlots = 5;
/// Where the fields of bonds, funds, futures, options and warrants begin.
constexpr int kInstrumentFields = Field::OptionKind;
constexpr int kShownLevels = 5;
constexpr int kBreakoutPeriod = 2;

/// What a turnover is measured against: the shares of a lot and those in circulation, which a whole quote's twenty
/// turnovers share.
struct TurnoverBase {
    double sharesPerLot;
    double circulating;

    explicit TurnoverBase(const QuoteSource& q)
        : sharesPerLot(q.Scale().SharesPerLot()), circulating(q.Summary(Field::CirculatingShares) * 10000)
    {
    }
    double Of(double lots) const { return Percent(lots * sharesPerLot, circulating); }
};

double TurnoverOf(const QuoteSource& q, double lots)
{
    return TurnoverBase(q).Of(lots);
}

double UsualLots(const QuoteSource& q)
{
    return q.record.volumeRatioBase > 0 ? q.record.volumeRatioBase : q.history.averageVolume[0];
}

double ElapsedPart(const QuoteSource& q)
{
    if (!q.elapsedPart)
        q.elapsedPart = q.extras ? DayFraction(q.Sessions(), q.record.time) : 1;
    return *q.elapsedPart;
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

    Depth() = default;
    Depth(const BookSide& side, int from, int to) { Add(side, from, to); }

    /// Goes on to more levels: the sums are those of all the levels in one run.
    Depth& Add(const BookSide& side, int from, int to)
    {
        for (int level = from; level < to; ++level)
            *this += Level(side, level);
        return *this;
    }
    Depth& operator+=(const Depth& more)
    {
        volume += more.volume;
        amount += more.amount;
        orders += more.orders;
        return *this;
    }
    static Depth Level(const BookSide& side, int level) { return Level(side, level, PriceValue(side.prices[level])); }
    /// The same with the level's price in yuan.
    static Depth Level(const BookSide& side, int level, double price)
    {
        Depth one;
        one.volume = static_cast<double>(side.volumes[level]);
        one.amount = side.volumes[level] * price;
        one.orders = side.orders[level];
        return one;
    }

    /// From a level to the end of the exchange's book, which only Level-2 knows beyond the tenth.
    static Depth Beyond(const BookSide& side, int level)
    {
        return Beyond(side, Depth(side, level, kBookLevels), Depth(side, 0, level));
    }
    /// The same from the level's `rest` of the ten levels and the levels `before` it.
    static Depth Beyond(const BookSide& side, Depth rest, const Depth& before)
    {
        if (side.totalVolume > 0) {
            rest.volume = std::max(0.0, side.totalVolume - before.volume);
            rest.amount = std::max(0.0, side.totalVolume * PriceValue(side.averagePrice) - before.amount);
        }
        return rest;
    }

    double Price() const { return Ratio(amount, volume); }
};

/// A field of one level of a side of the book, by its offset among its family's prices, volumes and order counts of
/// five levels a side; `price()` gives the level's price.
[[gnu::always_inline]] inline double LevelValue(const BookSide& side, int offset, int level, const Units& units,
                                                const auto& price)
{
    if (offset < 10)
        return price();
    return offset < 20 ? units.Lots(side.volumes[level]) : side.orders[level];
}

/// `units` are the security's: a whole quote passes its own copy, which its stores of values cannot change, so that
/// the source's are not read again at each.
[[gnu::always_inline]] inline double BookLevelField(const QuoteSource& q, int offset, int firstLevel,
                                                    const Units& units)
{
    const BookSide& side = offset / 5 % 2 == 0 ? q.record.book.bid : q.record.book.ask;
    const int level = firstLevel + offset % 5;
    return LevelValue(side, offset, level, units, [&] { return PriceValue(side.prices[level]); });
}

/// The book's shown levels on each side.
Depth ShownBids(const QuoteSource& q)
{
    return {q.record.book.bid, 0, kShownLevels};
}
Depth ShownAsks(const QuoteSource& q)
{
    return {q.record.book.ask, 0, kShownLevels};
}

[[gnu::always_inline]] inline double BookTotalField(const QuoteSource& q, int field, const Depth& bids,
                                                    const Depth& asks)
{
    const Units& units = q.Scale();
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
constexpr int kDeepBookFirstLevels[] = {kShownLevels, kBookLevels, 0};
Depth DeepBookDepth(const QuoteSource& q, int offset)
{
    return Depth::Beyond(offset % 4 < 2 ? q.record.book.bid : q.record.book.ask, kDeepBookFirstLevels[offset / 4]);
}

/// The prices and depths of one side that a whole quote's book fields are made of, each worked out once.
struct SideDepths {
    const BookSide& side;
    std::array<double, kBookLevels> prices;
    Depth shown;
    Depth deeper;
    Depth all;

    explicit SideDepths(const BookSide& bookSide) : side(bookSide)
    {
        std::ranges::transform(side.prices, prices.begin(), [](std::int32_t price) { return PriceValue(price); });
        for (int level = 0; level < kShownLevels; ++level)
            shown += Depth::Level(side, level, prices[level]);
        all = shown;
        // Both sums take each deeper level, worked out once.
        for (int level = kShownLevels; level < kBookLevels; ++level) {
            const Depth one = Depth::Level(side, level, prices[level]);
            deeper += one;
            all += one;
        }
    }

    /// BookLevelField() of its side, from `firstLevel` on.
    double LevelField(int offset, int firstLevel, const Units& units) const
    {
        const int level = firstLevel + offset % 5;
        return LevelValue(side, offset, level, units, [&] { return prices[level]; });
    }

    /// Depth::Beyond() of a level that a whole quote shows: the fifth, the tenth or the first.
    Depth Beyond(int level) const
    {
        switch (level) {
        case 0: return Depth::Beyond(side, all, {});
        case kShownLevels: return Depth::Beyond(side, deeper, shown);
        default: return Depth::Beyond(side, {}, all);
        }
    }
};
double DeepBookField(int offset, const Depth& depth, const Units& units)
{
    return offset % 2 == 0 ? depth.Price() : units.Lots(depth.volume);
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
            .lots = q.Scale().Lots(r.lastVolume),
            .trades = r.lastVolume > 0 ? 1.0 : 0,
            .minutes = kTickMinutes};
}

bool HasStretch(const QuoteSource& q, int slot)
{
    return q.options.enabled[slot] && q.options.minutes[slot] < std::ssize(q.periods.ago) && q.record.last > 0;
}

/// What a stretch of minutes is measured from: the lots and the amount (in 10,000 yuan) traded today, worked out once
/// for all of a quote's stretches.
struct TradedToday {
    double lots;
    double amount;

    explicit TradedToday(const QuoteSource& q) : lots(q.Lots()), amount(q.Scale().TenThousands(q.record.amount)) {}
};

/// The prices of a security's price steps, each worked out once for a quote: its stretches mostly start and reach as
/// far as the same few marks, and each price is a division.
class StepPrices {
public:
    explicit StepPrices(const QuoteSource& q) : m_step(PriceStep(q.record.decimals)) {}

    double Of(std::int32_t level)
    {
        for (const auto& [known, price] : std::span(m_known).first(m_count)) {
            if (known == level)
                return price;
        }
        const double price = PriceValue(level * m_step);
        m_known[m_next] = {level, price};
        m_next = (m_next + 1) % std::ssize(m_known);
        m_count = std::max(m_count, m_next == 0 ? std::ssize(m_known) : m_next);
        return price;
    }

private:
    std::int64_t m_step;
    std::array<std::pair<std::int32_t, double>, 4> m_known{};
    std::ptrdiff_t m_count = 0;
    std::ptrdiff_t m_next = 0;
};

/// The stretch that starts at the mark `ago` minutes back, or at none with 0, and that reached `high` and `low`. The
/// feed gives only some of the marks: the oldest known one within a stretch stands for its start.
Stretch StretchFrom(const QuoteSource& q, const TradedToday& today, StepPrices& prices, int ago, double high,
                    double low)
{
    if (ago == 0)
        return {.high = high, .low = low};
    const PeriodMark& mark = q.periods.ago[ago];
    Stretch stretch{prices.Of(mark.level),
                    high,
                    low,
                    std::max(0.0, today.lots - mark.volume),
                    today.amount - mark.amount,
                    static_cast<double>(q.record.trades) - mark.trades,
                    static_cast<double>(ago)};
    // Level-1 marks have no amount.
    if (mark.amount == 0 && mark.volume > 0)
        stretch.amount *= Ratio(stretch.lots, today.lots);
    return stretch;
}

/// The known minute marks from the last minute back to some minutes ago: the highest and lowest of their prices, in the
/// security's price steps, and the oldest of them (0 while none is known). The marks are followed in steps, which a
/// price worked out at each mark would have cost a division each, and the prices are worked out once at the end:
/// the highest step gives the highest price.
struct KnownMarks {
    std::int32_t highest = 0;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    int oldest = 0;

    /// Goes on back from `from` minutes ago to `to`.
    void Walk(const PeriodStatistics& periods, int from, int to)
    {
        // Four marks at a time where the processor can: one mark at a time, each a comparison on the one before, was
        // most of a quote's walk.
        int ago = from + 1;
#ifdef __SSE2__
        static_assert(sizeof(PeriodMark) == sizeof(__m128i) && offsetof(PeriodMark, level) == 0);
        __m128i highs = _mm_set1_epi32(highest);
        __m128i lows = _mm_set1_epi32(lowest);
        const __m128i unknown = _mm_setzero_si128();
        for (; ago + 3 <= to; ago += 4) {
            const auto* marks = reinterpret_cast<const __m128i*>(&periods.ago[ago]);
            const __m128i levels =
                _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_loadu_si128(marks), _mm_loadu_si128(marks + 1)),
                                   _mm_unpacklo_epi32(_mm_loadu_si128(marks + 2), _mm_loadu_si128(marks + 3)));
            const __m128i higher = _mm_cmpgt_epi32(levels, highs);
            highs = _mm_or_si128(_mm_and_si128(higher, levels), _mm_andnot_si128(higher, highs));
            const __m128i lower = _mm_and_si128(_mm_cmpgt_epi32(levels, unknown), _mm_cmplt_epi32(levels, lows));
            lows = _mm_or_si128(_mm_and_si128(lower, levels), _mm_andnot_si128(lower, lows));
        }
        alignas(__m128i) std::array<std::int32_t, 4> fourHighs, fourLows;
        _mm_store_si128(reinterpret_cast<__m128i*>(fourHighs.data()), highs);
        _mm_store_si128(reinterpret_cast<__m128i*>(fourLows.data()), lows);
        highest = std::ranges::max(fourHighs);
        lowest = std::ranges::min(fourLows);
#endif
        for (; ago <= to; ++ago) {
            // An unknown mark is 0, below every known one.
            const std::int32_t level = periods.ago[ago].level;
            highest = std::max(highest, level);
            lowest = level > 0 ? std::min(lowest, level) : lowest;
        }
        for (ago = to; ago > from; --ago) {
            if (periods.ago[ago].level > 0) {
                oldest = ago;
                break;
            }
        }
    }

    /// The stretch from the oldest of them, whose prices reach as far as the marks' and the last price.
    Stretch StretchOf(const QuoteSource& q, const TradedToday& today, StepPrices& prices) const
    {
        double high = q.Last();
        double low = q.Last();
        if (oldest > 0) {
            high = std::max(high, prices.Of(highest));
            low = std::min(low, prices.Of(lowest));
        }
        return StretchFrom(q, today, prices, oldest, high, low);
    }
};

Stretch StretchOf(const QuoteSource& q, int slot)
{
    if (slot == 0)
        return LastTick(q);
    if (!HasStretch(q, slot))
        return {};
    KnownMarks marks;
    marks.Walk(q.periods, 0, q.options.minutes[slot]);
    StepPrices prices(q);
    return marks.StretchOf(q, TradedToday(q), prices);
}

/// Each slot's StretchOf(), from one walk over the marks.
std::array<Stretch, kMinuteSlots + 1> AllStretches(const QuoteSource& q)
{
    std::array<Stretch, kMinuteSlots + 1> stretches{LastTick(q)};
    // The slots that have a stretch, by the minutes at which they end, nearest first: a table of the marks' length
    // that flagged them, cleared at each quote, took longer than the walk.
    std::array<int, kMinuteSlots> slots{};
    int count = 0;
    for (int slot = 1; slot <= kMinuteSlots; ++slot) {
        if (HasStretch(q, slot))
            slots[count++] = slot;
    }
    if (count == 0)
        return stretches;
    const auto endOf = [&](int slot) { return q.options.minutes[slot]; };
    std::ranges::sort(std::span(slots).first(count), {}, endOf);
    const TradedToday today(q);
    StepPrices prices(q);
    KnownMarks marks;
    int walked = -1;
    Stretch stretch;
    for (const int slot : std::span(slots).first(count)) {
        // Slots that end at the same minute share their stretch.
        if (endOf(slot) != walked) {
            marks.Walk(q.periods, std::max(walked, 0), endOf(slot));
            walked = endOf(slot);
            stretch = marks.StretchOf(q, today, prices);
        }
        stretches[slot] = stretch;
    }
    return stretches;
}

/// What the volume ratio of a stretch is measured against: the usual lots of a day, and the minutes that it trades.
struct UsualDay {
    double lots;
    int minutes;
};

UsualDay UsualDayOf(const QuoteSource& q)
{
    return {UsualLots(q), TradingMinutes(q.Sessions())};
}

/// By id from Field::PreviousTickPrice on, the slot whose amount or amplitude the id holds, or 0: the ids that the
/// families leave over.
constexpr auto SlotsOf(const int (&fields)[kMinuteSlots])
{
    std::array<std::uint8_t, Field::TickStrength + kMinuteSlots + 1 - Field::PreviousTickPrice> slots{};
    for (int slot = 1; slot <= kMinuteSlots; ++slot)
        slots[fields[slot - 1] - Field::PreviousTickPrice] = static_cast<std::uint8_t>(slot);
    return slots;
}
constexpr auto kAmountSlots = SlotsOf(kMinuteAmountFields);
constexpr auto kAmplitudeSlots = SlotsOf(kMinuteAmplitudeFields);

/// The volume ratio of a stretch: its lots against those of as many minutes of a usual day.
double VolumeRatioOf(const Stretch& stretch, const UsualDay& usual)
{
    return Ratio(stretch.lots, usual.lots * stretch.minutes / usual.minutes);
}

/// The figures of a slot's stretch that the minute fields are made of, for a field read alone: worked out as it asks.
struct StretchAlone {
    const QuoteSource& q;

    Stretch Of(int slot) const { return StretchOf(q, slot); }
    double Change(int, const Stretch& stretch) const { return q.ChangeFrom(stretch.startPrice); }
    double VolumeRatio(int, const Stretch& stretch) const { return VolumeRatioOf(stretch, UsualDayOf(q)); }
    double Turnover(double lots) const { return TurnoverOf(q, lots); }
};

/// `figures` gives the Stretch of a slot and the figures that its fields share, as StretchAlone does.
[[gnu::always_inline]] inline double MinuteField(int field, const auto& figures)
{
    if (const int slot = kAmountSlots[field - Field::PreviousTickPrice]; slot > 0)
        return figures.Of(slot).amount;
    if (const int slot = kAmplitudeSlots[field - Field::PreviousTickPrice]; slot > 0) {
        const Stretch& stretch = figures.Of(slot);
        return Percent(stretch.high - stretch.low, stretch.startPrice);
    }
    constexpr int kFamilySize = Field::TickVolume - Field::PreviousTickPrice;
    const int slot = (field - Field::PreviousTickPrice) % kFamilySize;
    if (slot > kMinuteSlots)
        return 0;
    const Stretch& stretch = figures.Of(slot);
    switch (field - slot) {
    case Field::PreviousTickPrice: return stretch.startPrice;
    case Field::TickVolume: return stretch.lots;
    case Field::TickVolumeRatio: return figures.VolumeRatio(slot, stretch);
    case Field::TickTurnover: return figures.Turnover(stretch.lots);
    case Field::TickChange: return figures.Change(slot, stretch);
    case Field::TickTrades: return stretch.trades;
    default: return Strength(figures.Change(slot, stretch), figures.VolumeRatio(slot, stretch));
    }
}

/// What the N-day periods of a quote take of today, worked out once for all of them.
struct Today {
    double lots;
    double current;
    TurnoverBase turnover;

    explicit Today(const QuoteSource& q) : lots(q.Lots()), current(q.Current()), turnover(q) {}
};

/// The families of ten ids whose last digit is the N-day period: what the fields of one period share.
struct DayPeriod {
    const QuoteSource& q;
    /// A copy, which the values written meanwhile cannot change, so that it is not read again at each.
    const Today today;
    int period;
    double days;
    double lots;
    /// With today, the first of the N days drops out.
    double lotsWithToday;
    double firstClose;
    double base;
    double average;

    DayPeriod(const QuoteSource& source, int n, const Today& figures)
        : q(source), today(figures), period(n), days(q.history.days[n]), lots(days * q.history.averageVolume[n]),
          lotsWithToday(std::max(0.0, days - 1) * q.history.averageVolume[n] + today.lots),
          firstClose(PriceValue(q.history.firstClose[n])), base(PriceValue(q.history.baseClose[n])),
          average(PriceValue(q.history.average[n]))
    {
    }

    /// `elapsed` gives ElapsedPart().
    double Value(int family, const auto& elapsed) const
    {
        const HistoryStatistics& h = q.history;
        const auto change = [&] { return firstClose > 0 ? Percent(today.current - firstClose, firstClose) : 0; };
        const auto volumeRatio = [&] { return Ratio(today.lots, h.averageVolume[period] * elapsed()); };
        switch (family) {
        case Field::DaysChange: return change();
        case Field::DaysTurnover: return today.turnover.Of(lotsWithToday);
        case Field::DaysAverage: return Ratio(average * days - firstClose + today.current, days);
        case Field::DaysTrades: return Ratio(h.trades[period], days) * (days - 1) + q.record.trades;
        case Field::DaysVolumeRatio: return volumeRatio();
        case Field::DaysStrength: return Strength(change(), volumeRatio());
        case Field::PastHigh: return PriceValue(h.high[period]);
        case Field::PastLow: return PriceValue(h.low[period]);
        case Field::PastAverage: return average;
        case Field::PastAverageVolume: return h.averageVolume[period];
        case Field::PastLargestVolume: return h.largestVolume[period];
        case Field::PastSmallestVolume: return h.smallestVolume[period];
        case Field::PastRisingDays: return h.risingDays[period];
        case Field::PastFallingDays: return h.fallingDays[period];
        case Field::PastChange: return Percent(PriceValue(q.record.previousClose) - base, base);
        case Field::PastAmplitude: return Percent(PriceValue(h.high[period]) - PriceValue(h.low[period]), base);
        case Field::PastTurnover: return today.turnover.Of(lots);
        case Field::PastTrades: return h.trades[period];
        default: return 0;
        }
    }
};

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

/// The ids that are worked out by range, in the order in which their ranges are looked at.
enum class Range : std::uint8_t {
    Other,
    BookLevel,
    DeepBookLevel,
    BookTotal,
    BeyondLevels,
    Minutes,
    PastPeriod,
    Movers,
    PastAverageAmount,
    DayPeriod,
};

constexpr Range RangeOf(int field)
{
    const auto within = [field](int first, int last) { return field >= first && field <= last; };
    const int lastDigit = field % 10;
    if (within(Field::BidPrice1, AskOrdersField(4)))
        return Range::BookLevel;
    if (within(Field::BidPrice6, AskOrdersField(9)))
        return Range::DeepBookLevel;
    if (within(Field::OrderCountDifference, Field::OrderDifference))
        return Range::BookTotal;
    if (within(Field::BidBeyond5Price, Field::AllAsksVolume))
        return Range::BeyondLevels;
    if (within(Field::PreviousTickPrice, Field::TickStrength + kMinuteSlots))
        return Range::Minutes;
    if (field == Field::TradingDays || within(Field::HighestClose, Field::LargestFall))
        return Range::PastPeriod;
    if (within(Field::Leader1, Field::Lagger1 + 4))
        return Range::Movers;
    if (within(Field::PastAverageAmount, Field::PastAverageAmount + 60) && lastDigit == Field::PastAverageAmount % 10)
        return Range::PastAverageAmount;
    if (lastDigit < kDayPeriodCount &&
        (within(Field::DaysChange, Field::DaysVolumeRatio + 9) || within(Field::PastHigh, Field::DaysStrength + 9)))
        return Range::DayPeriod;
    return Range::Other;
}

/// A quote's own ids, looked up rather than tried range by range: a whole quote asks for each of them.
constexpr auto kRanges = [] {
    std::array<Range, kQuoteFieldCount> ranges{};
    for (int field = 0; field < kQuoteFieldCount; ++field)
        ranges[field] = RangeOf(field);
    return ranges;
}();

/// Inlined where a whole quote names the id, so that only its own case is left there.
[[gnu::always_inline]] inline double RangedField(const QuoteSource& q, int field)
{
    const int lastDigit = field % 10;
    switch (field >= 0 && field < kQuoteFieldCount ? kRanges[field] : RangeOf(field)) {
    case Range::BookLevel: return BookLevelField(q, field - Field::BidPrice1, 0, q.Scale());
    case Range::DeepBookLevel: return BookLevelField(q, field - Field::BidPrice6, 5, q.Scale());
    case Range::BookTotal: return BookTotalField(q, field, ShownBids(q), ShownAsks(q));
    case Range::BeyondLevels:
        return DeepBookField(field - Field::BidBeyond5Price, DeepBookDepth(q, field - Field::BidBeyond5Price),
                             q.Scale());
    case Range::Minutes: return MinuteField(field, StretchAlone{q});
    case Range::PastPeriod: return PastPeriodField(q, field);
    case Range::Movers: {
        const auto& movers = field < Field::Lagger1 ? q.record.breadth.leaders : q.record.breadth.laggers;
        return movers[(field - Field::Leader1) % 5].change / 100.0;
    }
    case Range::PastAverageAmount: return q.history.averageAmount[(field - Field::PastAverageAmount) / 10];
    case Range::DayPeriod:
        return DayPeriod(q, lastDigit, Today(q)).Value(field - lastDigit, [&] { return ElapsedPart(q); });
    case Range::Other: break;
    }
    const BaseData_HZ* finance = field >= kFirstBaseField ? q.Finance() : nullptr;
    return finance ? BaseFieldValue(*finance, field, q.Current()) : 0;
}

/// FieldValue(), inlined where a whole quote names the id: a call for each id would jump to another case each time,
/// which the processor guesses wrong, and that cost most of the id's time.
[[gnu::always_inline]] inline double OwnFieldValue(const QuoteSource& q, int field)
{
    const KrvDynamicData_Packet& r = q.record;
    const auto lots = [&](double volume) { return q.Scale().Lots(volume); };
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
    case Field::LastAmount: return q.Scale().TenThousands(r.lastVolume * (IsIndex(r.type) ? 1 : q.Last()));
    case Field::Trades: return r.trades;
    case Field::BuyVolume: return lots(r.buyVolume);
    case Field::SellVolume: return lots(r.sellVolume);
    case Field::BuyRatio: return Percent(r.buyVolume, Plus(r.buyVolume, r.sellVolume));
    case Field::Flow: return Percent(Minus(r.buyVolume, r.sellVolume), r.volume);
    case Field::VolumePerTrade: return Ratio(q.Lots(), r.trades);
    case Field::AmountPerTrade: return Ratio(r.amount * q.Scale().hundreds, r.trades);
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

}  // namespace

double FieldValue(const QuoteSource& q, int field)
{
    return OwnFieldValue(q, field);
}

namespace {

// The ids below kInstrumentFields that a whole quote writes by family, each figure that a family shares worked out
// once.
constexpr auto kBook = std::pair(Field::BidPrice1, AskOrdersField(4));
constexpr auto kBookTotals = std::pair(Field::OrderCountDifference, Field::OrderDifference);
constexpr auto kMinutes = std::pair(Field::PreviousTickPrice, Field::TickStrength + kMinuteSlots);
constexpr auto kDays = std::pair(Field::DaysChange, Field::DaysVolumeRatio + 9);
constexpr auto kPastDays = std::pair(Field::PastHigh, Field::DaysStrength + 9);

constexpr bool Within(int field, std::pair<int, int> family)
{
    return field >= family.first && field <= family.second;
}

/// The figures of every slot's stretch for a whole quote, each worked out once: a slot's change and volume ratio are
/// each two of its fields' and its turnover base all of theirs.
struct StretchFigures {
    std::array<Stretch, kMinuteSlots + 1> stretches;
    std::array<double, kMinuteSlots + 1> changes;
    std::array<double, kMinuteSlots + 1> volumeRatios;
    TurnoverBase turnover;

    StretchFigures(const QuoteSource& q, const TurnoverBase& base) : stretches(AllStretches(q)), turnover(base)
    {
        const UsualDay usual = UsualDayOf(q);
        for (int slot = 0; slot <= kMinuteSlots; ++slot) {
            changes[slot] = q.ChangeFrom(stretches[slot].startPrice);
            volumeRatios[slot] = VolumeRatioOf(stretches[slot], usual);
        }
    }

    const Stretch& Of(int slot) const { return stretches[slot]; }
    double Change(int slot, const Stretch&) const { return changes[slot]; }
    double VolumeRatio(int slot, const Stretch&) const { return volumeRatios[slot]; }
    double Turnover(double lots) const { return turnover.Of(lots); }
};

/// Writes `value(id)` to each id from `kFirst` to `kLast`, with the id known where it is written (see OwnFieldValue()).
template <int kFirst, int kLast>
void WriteEach(std::span<double, kQuoteFieldCount> values, const auto& value)
{
    [&]<int... kOffset>(std::integer_sequence<int, kOffset...>)
    {
        ((values[kFirst + kOffset] = value(std::integral_constant<int, kFirst + kOffset>())), ...);
    }
    (std::make_integer_sequence<int, kLast - kFirst + 1>());
}

/// The first ids of the N-day families, each followed by its periods.
constexpr int kRecentFamilies = (kDays.second - kDays.first) / 10 + 1;
constexpr int kPastFamilies = (kPastDays.second - kPastDays.first) / 10 + 1;
constexpr auto kDayFamilies = [] {
    std::array<int, kRecentFamilies + kPastFamilies> families{};
    for (int n = 0; n < kRecentFamilies; ++n)
        families[n] = kDays.first + 10 * n;
    for (int n = 0; n < kPastFamilies; ++n)
        families[kRecentFamilies + n] = kPastDays.first + 10 * n;
    return families;
}();

/// The others, each written as it is read alone.
constexpr bool WrittenAlone(int field)
{
    const bool dayPeriod = field % 10 < kDayPeriodCount && (Within(field, kDays) || Within(field, kPastDays));
    return !dayPeriod && !Within(field, kBook) && !Within(field, kBookTotals) && !Within(field, kMinutes);
}
constexpr auto kWrittenAlone = [] {
    std::array<int, std::ranges::count_if(std::views::iota(0, kInstrumentFields), WrittenAlone)> alone{};
    std::ranges::copy_if(std::views::iota(0, kInstrumentFields), alone.begin(), WrittenAlone);
    return alone;
}();

}  // namespace

void FillFieldValues(std::span<double, kQuoteFieldCount> values, const QuoteSource& q)
{
    [&]<std::size_t... kAlone>(std::index_sequence<kAlone...>)
    {
        ((values[kWrittenAlone[kAlone]] = OwnFieldValue(q, kWrittenAlone[kAlone])), ...);
    }
    (std::make_index_sequence<kWrittenAlone.size()>());

    const Units units = q.Scale();
    const SideDepths bids(q.record.book.bid);
    const SideDepths asks(q.record.book.ask);
    const auto levelField = [&](int offset, int firstLevel) {
        return (offset / 5 % 2 == 0 ? bids : asks).LevelField(offset, firstLevel, units);
    };
    WriteEach<kBook.first, kBook.second>(values, [&](auto field) { return levelField(field - kBook.first, 0); });
    WriteEach<kBookTotals.first, kBookTotals.second>(
        values, [&](auto field) { return BookTotalField(q, field, bids.shown, asks.shown); });

    const Today today(q);
    const StretchFigures stretches(q, today.turnover);
    WriteEach<kMinutes.first, kMinutes.second>(values, [&](auto field) { return MinuteField(field, stretches); });

    const double elapsed = ElapsedPart(q);
    const auto elapsedPart = [elapsed] { return elapsed; };
    // Family by family in the code, so that each family's formula is picked once, not at every period.
    [&]<std::size_t... kFamily>(std::index_sequence<kFamily...>)
    {
        for (int period = 0; period < kDayPeriodCount; ++period) {
            const DayPeriod figures(q, period, today);
            ((values[kDayFamilies[kFamily] + period] = figures.Value(kDayFamilies[kFamily], elapsedPart)), ...);
        }
    }
    (std::make_index_sequence<kDayFamilies.size()>());

    // From here on the ids have no value of their own but a past period's, the book's beyond the first five levels,
    // and the fields that FillInstrumentFields() writes for the securities that have them.
    std::fill(values.begin() + kInstrumentFields, values.end(), 0.0);
    for (int field = Field::HighestClose; field <= Field::LargestFall; ++field)
        values[field] = PastPeriodField(q, field);
    WriteEach<Field::BidPrice6, AskOrdersField(9)>(values,
                                                   [&](auto field) { return levelField(field - Field::BidPrice6, 5); });
    values[Field::AverageBid] = bids.Beyond(0).Price();
    values[Field::AverageAsk] = asks.Beyond(0).Price();
    for (int offset = 0; offset <= Field::AllAsksVolume - Field::BidBeyond5Price; offset += 2) {
        const Depth depth = (offset % 4 < 2 ? bids : asks).Beyond(kDeepBookFirstLevels[offset / 4]);
        values[Field::BidBeyond5Price + offset] = DeepBookField(offset, depth, units);
        values[Field::BidBeyond5Price + offset + 1] = DeepBookField(offset + 1, depth, units);
    }
}

}  // namespace tt::engine
