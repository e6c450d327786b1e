/*
 * Turns compact stored bars, history packets, minute records, ticks and live quotes into working
 * bars, groups those into longer periods and adjusts their prices for dividends and rights issues.
 * Prices and totals reach a working bar first, and its average is derived from them afterwards.
 * Merging compares a bar's group number with that of the bar before it, so bars must come in time
 * order. PeriodMerge remembers the open group between calls, and KeptMinuteBars keeps that state
 * together with the bars merged so far, so a growing day is continued rather than merged again.
 * Price adjustment works in place and also relies on ascending dates.
 */
#include "platform/quoteengine/history/BarSeries.h"

#include "base/Calendar.h"

namespace tt {
using namespace engine;

namespace {

// dateWord holds three values: the date in its low 25 bits, bits 32 to 34 of the amount in the
// next three, and bits 32 to 35 of the volume in the top four. A date must therefore stay below
// 2^25 = 33,554,432.
constexpr int kAmountHighShift = 25;
constexpr int kVolumeHighShift = 28;
// Each size is the offset of the first field left out, so reordering the members of StoredBar
// changes the length of the records.
constexpr int kContractBarSize = offsetof(StoredBar, reserved);
constexpr int kFundBarSize = offsetof(StoredBar, settlement);

/// Day bars count their amount in tens.
int AmountUnit(int period)
{
    return period == Period::Day ? 10 : 1;
}

// Writers and Convert must both ask this with the same type and period. A bar written swapped but
// read straight would exchange the low words of its volume and amount.
bool SwapsQuantities(std::uint32_t type, int period)
{
    return IsIndex(type) && period == Period::Day;
}

// The high bits are merged in with OR, so dateWord must hold a bare date beforehand, and a second
// call on the same bar would mix two values. A volume of 5,000,000,000 is 1 * 2^32 + 705,032,704:
// the 1 goes to bit 28 and the rest to the low word.
void SetQuantities(StoredBar& bar, std::int64_t volume, std::int64_t amount, bool swapped)
{
    // The limits are the 36 and 35 bits that the layout offers. Without them, a larger volume
    // would lose its top bits and a larger amount would spill into the bits of the volume.
    volume = std::clamp<std::int64_t>(volume, 0, (std::int64_t{1} << 36) - 1);
    amount = std::clamp<std::int64_t>(amount, 0, (std::int64_t{1} << 35) - 1);
    bar.dateWord |= static_cast<std::uint32_t>(volume >> 32 << kVolumeHighShift | amount >> 32 << kAmountHighShift);
    // Swapping concerns the low words alone; the high bits keep their own places in dateWord.
    bar.volume = static_cast<std::uint32_t>(swapped ? amount : volume);
    bar.amount = static_cast<std::uint32_t>(swapped ? volume : amount);
}

// Reads volume, amount, high, low and close, so these must be set before the call. An amount of
// 1,000,000 over a volume of 100,000 gives 10.0, which is kept if it lies between low and high.
// Indices and bars without volume start from a quotient of 0.
inline void SetAverage(analysisdata& bar, std::uint32_t type)
{
    const bool hasAmount = !IsIndex(type) && bar.volume > 0;
    const double quotient = hasAmount ? bar.amount / bar.volume : 0;
    if (quotient >= bar.low && quotient <= bar.high)
        bar.average = quotient;
    else
        bar.average = AverageWithin(quotient, bar.low, bar.high, (bar.high + bar.low + bar.close) / 3);
}

// Replaces the whole bar, so whatever a caller wants to add, such as the previous close, must be
// set afterwards. The type decides how the tail of the record is read and must match the type it
// was written with.
inline void Convert(const StoredBar& stored, std::uint32_t type, int period, analysisdata& bar)
{
    const bool swapped = SwapsQuantities(type, period);
    const std::int64_t volume =
        std::int64_t{stored.dateWord >> kVolumeHighShift} << 32 | (swapped ? stored.amount : stored.volume);
    const std::int64_t amount =
        std::int64_t{stored.dateWord >> kAmountHighShift & 7} << 32 | (swapped ? stored.volume : stored.amount);
    const double close = PriceValue(stored.close);
    bar = {.date = stored.date(),
           .time = stored.minute * 60,
           .open = PriceValue(stored.open),
           .high = PriceValue(stored.high),
           .low = PriceValue(stored.low),
           .close = close,
           .valuationPrice = close,
           .volume = static_cast<double>(volume),
           .amount = static_cast<double>(amount * AmountUnit(period)),
           .tradeCount = stored.trades,
           .buyShare = stored.buyShare * 1e-4f};
    SetAverage(bar, type);
    // These branches follow SetAverage because a contract's settlement price, when positive,
    // overrides the average computed there.
    if (IsIndex(type)) {
        std::tie(bar.memberCount, bar.advancers, bar.decliners, bar.unchanged) = std::tuple_cat(stored.breadth);
        bar.indexAverage = static_cast<float>(PriceValue(stored.averagePrice));
        bar.advancersAmount = static_cast<float>(stored.advancersAmount);
        bar.declinersAmount = static_cast<float>(stored.declinersAmount);
    } else if (IsContract(type)) {
        bar.openInterest = stored.extra;
        // For contracts indexAverage carries the settlement price; ToStoredBar takes it back from
        // the same field.
        bar.indexAverage = static_cast<float>(PriceValue(stored.settlement));
        bar.average = stored.settlement > 0 ? PriceValue(stored.settlement) : bar.average;
    } else if (stored.extra != 0) {
        bar.netValue = static_cast<float>(PriceValue(stored.extra));
    }
}

void SetBreadth(analysisdata& bar, const IndexBreadth& breadth)
{
    bar.memberCount = static_cast<std::uint16_t>(breadth.members);
    bar.advancers = static_cast<std::uint16_t>(breadth.advancers);
    bar.decliners = static_cast<std::uint16_t>(breadth.decliners);
    bar.unchanged = static_cast<std::uint16_t>(breadth.unchanged);
    bar.indexAverage = static_cast<float>(PriceValue(breadth.averagePrice));
    bar.advancersAmount = static_cast<float>(breadth.advancersAmount);
    bar.declinersAmount = static_cast<float>(breadth.declinersAmount);
}

/// Gives a bar what was traded between two records that hold the day's totals.
template <class Record>
void SetTraded(analysisdata& bar, const Record& before, const Record& after, std::uint32_t type)
{
    bar.volume = std::max(0.0, after.volume - before.volume);
    bar.amount = std::max(0.0, after.amount - before.amount);
    bar.tradeCount = static_cast<std::int32_t>(Minus(after.trades, before.trades));
    bar.buyShare = static_cast<float>(
        std::clamp(Ratio(static_cast<double>(after.buyVolume) - before.buyVolume, bar.volume), 0.0, 1.0));
    bar.valuationPrice = bar.close;
    SetAverage(bar, type);
}

/// Bars of equal number fall into the same bar of the period.
struct Grouping {
    const datetypedef& period;
    const exchange_time& sessions;

    int Minutes() const
    {
        // The table is indexed by the period's own value, so the enumerators from Minute2 to
        // Minute60 must stay consecutive and in this order.
        constexpr int kFixed[] = {0, 2, 5, 15, 30, 60};
        return period.period >= Period::Minute2 && period.period <= Period::Minute60 ? kFixed[period.period]
               : period.period == Period::NMinutes                                   ? Count()
                                                                                     : 0;
    }
    int Seconds() const
    {
        return period.period == Period::Second5    ? 5
               : period.period == Period::Second15 ? 15
               : period.period == Period::NSeconds ? Count()
                                                   : 0;
    }
    // The lower limit of 1 keeps the divisions by Count() in Number and EndTime defined for a
    // missing or negative count.
    int Count() const { return std::clamp(period.count, 1, SecondsPerDay); }

    /// The time at which the bar's intraday group ends.
    int EndTime(const analysisdata& bar) const
    {
        // Rounds up to a multiple of the step and leaves exact multiples alone: with a step of 5,
        // 61 becomes 65 and 60 stays 60.
        const auto roundUp = [](int value, int step) { return (value + step - 1) / step * step; };
        // Minutes are rounded as slots of the trading sessions, not as clock time: with 5 minutes,
        // slot 7 goes to slot 10, which is then turned back into a time. Slots below 1 count as
        // the first.
        if (Minutes() > 0)
            return SlotMinute(sessions, roundUp(std::max(MinuteSlot(sessions, bar.time), 1), Minutes())) * 60;
        return Seconds() > 0 ? roundUp(bar.time, Seconds()) : bar.time;
    }

    /// Counted on the calendar, so that merging again changes nothing and a new day moves no older bar.
    std::int64_t Number(const analysisdata& bar) const
    {
        // Twice the seconds of a day leaves room for end times rounded past midnight. With steps
        // of 50,000 seconds, 60,000 becomes 100,000, still below the 172,800 by which the next
        // day's numbers are higher.
        if (!IsDayBased(period.period))
            return std::int64_t{bar.date} * 2 * SecondsPerDay + EndTime(bar);
        // Months are counted through the years, so quarters, half-years and years follow by
        // division. May 2024 is 2024 * 12 + 4 = 24,292; divided by 3 this is 8,097, the second
        // quarter of 2024.
        const int month = YearOf(bar.date) * 12 + MonthOf(bar.date) - 1;
        // 1970-01-01 was a Thursday.
        const auto sinceMonday = [&] { return DateToDays(bar.date) + 3; };
        switch (period.period) {
        case Period::Week: return sinceMonday() / 7;
        case Period::NWeeks: return sinceMonday() / 7 / Count();
        case Period::Month: return month;
        case Period::NMonths: return month / Count();
        case Period::Quarter: return month / 3;
        case Period::HalfYear: return month / 6;
        case Period::Year: return month / 12;
        // Counts five days a week, with Saturday and Sunday falling on Friday's number. Monday
        // 1970-01-05 is number 5 and that Friday is 9, so groups of three put Tuesday to Thursday
        // (6 to 8) together. Holidays still count, so a group may hold fewer bars than its length.
        case Period::NDays: return (sinceMonday() / 7 * 5 + std::min(sinceMonday() % 7, 4)) / Count();
        default: return bar.date;
        }
    }
};

/// States such as the open interest are the later bar's.
analysisdata Joined(const analysisdata& first, analysisdata later)
{
    if (first.slot < 0)
        return later;
    const double volume = first.volume + later.volume;
    // Averages are weighted by volume: 300 at 10.00 and 100 at 10.40 give a share of 0.25 and an
    // average of 10.10. If neither bar has volume, the share of 1 takes the later bar's values.
    const double share = volume > 0 ? later.volume / volume : 1;
    later.open = first.open;
    later.high = std::max(first.high, later.high);
    later.low = std::min(first.low, later.low);
    later.previousClose = first.previousClose;
    later.average = std::lerp(first.average, later.average, share);
    later.buyShare = std::lerp(first.buyShare, later.buyShare, static_cast<float>(share));
    later.volume = volume;
    later.amount += first.amount;
    // The sum is formed in double so that it cannot overflow before it is saturated.
    later.tradeCount = Saturated<std::int32_t>(static_cast<double>(first.tradeCount) + later.tradeCount);
    later.slot = first.slot;
    return later;
}

// A missing word and a negative number both yield 0, so callers can add or compare the results
// without further checks.
double NumberAfter(std::string_view text, std::string_view word)
{
    const std::size_t at = FindText(text, word);
    return at == std::string_view::npos ? 0 : std::max(0.0, ToDouble(text.substr(at + word.size())));
}

// Returns exactly `count` items or none, which lets MergeBars test for an empty span and then
// index it like the bars.
template <class T>
std::span<T> FirstOrNone(std::span<T> items, std::size_t count)
{
    return items.size() >= count ? items.first(count) : std::span<T>();
}

}  // namespace

// Average and previous close are not stored: Convert derives the former, ConvertStoredBars the
// latter. Day amounts are rounded to tens, so 12,345,678 is stored as 1,234,568 and comes back as
// 12,345,680.
StoredBar ToStoredBar(const analysisdata& bar, std::uint32_t type, int period)
{
    StoredBar stored{.dateWord = static_cast<std::uint32_t>(bar.date),
                     .open = ScaledPrice(bar.open),
                     .high = ScaledPrice(bar.high),
                     .low = ScaledPrice(bar.low),
                     .close = ScaledPrice(bar.close),
                     .trades = bar.tradeCount,
                     .minute = static_cast<std::int16_t>(period == Period::Day ? kDayBarMinute : bar.time / 60),
                     .buyShare = Saturated<std::uint16_t>(bar.buyShare * 10000)};
    SetQuantities(stored, std::llround(bar.volume), std::llround(bar.amount / AmountUnit(period)),
                  SwapsQuantities(type, period));
    if (IsIndex(type)) {
        stored.breadth = {bar.memberCount, bar.advancers, bar.decliners, bar.unchanged};
        stored.averagePrice = ScaledPrice(bar.indexAverage);
        stored.advancersAmount = Saturated<std::uint32_t>(bar.advancersAmount);
        stored.declinersAmount = Saturated<std::uint32_t>(bar.declinersAmount);
    } else if (IsContract(type)) {
        stored.extra = bar.openInterest;
        stored.settlement = ScaledPrice(bar.indexAverage);
    } else {
        stored.extra = ScaledPrice(bar.netValue);
    }
    return stored;
}

analysisdata FromStoredBar(const StoredBar& stored, std::uint32_t type, int period)
{
    analysisdata bar;
    Convert(stored, type, period, bar);
    return bar;
}

// The packet's prices are copied unscaled, since they already are integers in the scale of
// StoredBar. Only the amount has to be brought to the unit of day bars.
StoredBar ToStoredBar(const VQHQHistory_Packet& record)
{
    StoredBar bar{.dateWord = static_cast<std::uint32_t>(record.date),
                  .open = record.open,
                  .high = record.high,
                  .low = record.low,
                  .close = record.close,
                  .trades = record.trades,
                  .minute = kDayBarMinute,
                  .buyShare = record.buyShare};
    SetQuantities(bar, record.volume(), record.amount() / AmountUnit(Period::Day),
                  SwapsQuantities(record.type, Period::Day));
    if (IsIndex(record.type)) {
        bar.breadth = record.breadth;
    } else if (IsContract(record.type)) {
        bar.extra = record.openInterest;
        bar.settlement = record.extraPrice();
    } else {
        bar.extra = record.extraPrice();
    }
    return bar;
}

int GetKDataItemSizeFromType(std::uint32_t type)
{
    if (IsIndex(type))
        return sizeof(StoredBar);
    if (IsContract(type))
        return kContractBarSize;
    return ClassOf(type) == SecurityClass::Fund || ClassOf(type) == SecurityClass::Bond ? kFundBarSize
                                                                                        : kMinStoredBarSize;
}

Bytes PackBars(std::span<const StoredBar> bars, int recordSize)
{
    ByteWriter out;
    for (const StoredBar& bar : bars)
        out.WriteBytes(BytesOf(bar).first(std::clamp<int>(recordSize, kMinStoredBarSize, sizeof bar)));
    return out.Take();
}

// A size outside the limits of StoredBar yields no bars, and an incomplete record at the end is
// dropped by the division. Fields beyond a short record keep their initial values.
std::vector<StoredBar> UnpackBars(ByteView bytes, int recordSize)
{
    if (recordSize < kMinStoredBarSize || recordSize > int{sizeof(StoredBar)})
        return {};
    std::vector<StoredBar> bars(bytes.size() / recordSize);
    for (ByteReader in(bytes); StoredBar & bar : bars)
        std::ranges::copy(in.ReadBytes(recordSize), WritableBytesOf(bar).begin());
    return bars;
}

// `records` must hold bars.size() records of recordSize bytes, and recordSize must lie between
// kMinStoredBarSize and sizeof(StoredBar). The bars must be in time order for the previous closes
// to be right.
void engine::ConvertStoredBars(ByteView records, std::size_t recordSize, std::uint32_t type, int period,
                               std::span<analysisdata> bars)
{
    StoredBar stored;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::uint8_t* record = &records[i * recordSize];
        // The part common to the record sizes is copied with a constant length; longer records are
        // then copied whole over it.
        std::memcpy(static_cast<void*>(&stored), record, kMinStoredBarSize);
        if (recordSize > kMinStoredBarSize)
            std::memcpy(static_cast<void*>(&stored), record, recordSize);
        Convert(stored, type, period, bars[i]);
        // Must follow Convert, which overwrites the bar. The first bar has no predecessor and
        // takes its own open.
        bars[i].previousClose = i > 0 ? bars[i - 1].close : bars[i].open;
    }
}

namespace {

/// The bar of the day's minute at `i`, which counts what was traded since the minute before.
analysisdata MinuteBar(const DayRecords<VQOneMinuteData>& day, std::size_t i, std::uint32_t type)
{
    const VQOneMinuteData& minute = day.records[i];
    // Before the first minute the day's totals are zero and the last price is the previous day's
    // close, so that minute keeps its full totals as its trade.
    const VQOneMinuteData before = i > 0 ? day.records[i - 1] : VQOneMinuteData{.close = day.previousClose};
    analysisdata bar{.date = day.date,
                     .time = minute.minute * 60,
                     .open = PriceValue(minute.open),
                     .high = PriceValue(minute.high),
                     .low = PriceValue(minute.low),
                     .close = PriceValue(minute.close),
                     .previousClose = PriceValue(before.close),
                     .openInterest = minute.openInterest,
                     .advancers = static_cast<std::uint16_t>(minute.advancers),
                     .decliners = static_cast<std::uint16_t>(minute.decliners),
                     .netValue = IsIndex(type) || IsContract(type) ? 0 : static_cast<float>(PriceValue(minute.extra)),
                     .orderRatio = static_cast<float>(minute.orderRatio) / 100};
    SetTraded(bar, before, minute, type);
    return bar;
}

bool SameDay(const DayRecords<VQOneMinuteData>& a, const DayRecords<VQOneMinuteData>& b)
{
    return a.date == b.date && a.previousClose == b.previousClose && a.volumeRatioBase == b.volumeRatioBase;
}

}  // namespace

Bars engine::MinuteBars(const DayRecords<VQOneMinuteData>& day, std::uint32_t type)
{
    Bars bars;
    bars.reserve(day.records.size());
    for (std::size_t i = 0; i < day.records.size(); ++i)
        bars.push_back(MinuteBar(day, i, type));
    return bars;
}

// The last minute may still change, so it is merged into a copy and the minutes before it into
// `kept`. After a call with 10 minutes nine are kept; a call with 11 adds the tenth to them and
// the eleventh to the copy.
Bars engine::MergedMinuteBars(const DayRecords<VQOneMinuteData>& day, std::uint32_t type, const datetypedef& period,
                              const exchange_time& sessions, KeptMinuteBars& kept)
{
    const std::span<const VQOneMinuteData> minutes = day.records;
    const std::size_t settled = minutes.empty() ? 0 : minutes.size() - 1;
    const std::span<const VQOneMinuteData> merged = kept.merged.records;
    // The kept state is continued if type, period, sessions and day agree and the minutes taken so
    // far still equal the start of the new ones. A corrected earlier minute thus causes a fresh
    // start.
    const bool leadsOn = kept.type == type && kept.merge.Merges(period, sessions) && SameDay(kept.merged, day) &&
                         merged.size() <= settled && std::ranges::equal(merged, minutes.first(merged.size()));
    // This also empties the kept bars and replaces the records that `merged` views, so `merged`
    // must not be used below.
    if (!leadsOn)
        kept = {.type = type,
                .merged = {day.date, day.previousClose, day.volumeRatioBase, {}},
                .merge = PeriodMerge(period, sessions)};
    std::vector<VQOneMinuteData>& taken = kept.merged.records;
    for (std::size_t i = taken.size(); i < settled; ++i) {
        kept.merge.Add(kept.bars, MinuteBar(day, i, type));
        // Records and bars must advance together, since the next call judges by the records which
        // minutes the bars contain.
        taken.push_back(minutes[i]);
    }

    // The merge state is copied along with the bars because it knows the group of their last bar.
    // Adding to the kept one would make the unsettled minute permanent.
    Bars bars = kept.bars;
    PeriodMerge merge = kept.merge;
    for (std::size_t i = settled; i < minutes.size(); ++i)
        merge.Add(bars, MinuteBar(day, i, type));
    return bars;
}

Bars engine::TickBars(const DayRecords<VQTickData_Packet>& day, std::uint32_t type)
{
    Bars bars;
    const VQTickData_Packet start{.price = day.previousClose};
    const VQTickData_Packet* before = &start;
    for (const VQTickData_Packet& tick : day.records) {
        // A tick without a price gets no bar, and `before` stays at the last one used, so its
        // trades pass to the next bar. With totals of 100, 150 (no price) and 180, the last bar
        // has a volume of 80.
        if (tick.price <= 0)
            continue;
        const double price = PriceValue(tick.price);
        analysisdata bar{.date = day.date,
                         .time = tick.seconds(),
                         .open = price,
                         .high = price,
                         .low = price,
                         .close = price,
                         .previousClose = PriceValue(before->price),
                         .openInterest = tick.book.openInterest};
        // The exchange hands over the earlier tick while moving `before` on; the previous close
        // above has to be read before that.
        SetTraded(bar, *std::exchange(before, &tick), tick, type);
        SetBreadth(bar, tick.breadth);
        bars.push_back(bar);
    }
    return bars;
}

analysisdata engine::DayBar(const KrvDynamicData_Packet& r, int date)
{
    const double close = PriceValue(r.last);
    // Before the first trade a quote may lack open, high or low; prices that are not positive are
    // replaced by the last price.
    const auto orClose = [close](std::int32_t price) { return price > 0 ? PriceValue(price) : close; };
    analysisdata bar{.date = date,
                     .time = kDayBarMinute * 60,
                     .open = orClose(r.open),
                     .high = orClose(r.high),
                     .low = orClose(r.low),
                     .close = close,
                     .previousClose = PriceValue(r.previousClose),
                     .valuationPrice = close,
                     .volume = static_cast<double>(r.volume),
                     .amount = static_cast<double>(r.amount),
                     .tradeCount = r.trades,
                     .openInterest = r.book.openInterest,
                     .buyShare = static_cast<float>(Ratio(r.buyVolume, Plus(r.buyVolume, r.sellVolume)))};
    SetAverage(bar, r.type);
    if (IsIndex(r.type))
        SetBreadth(bar, r.breadth);
    else if (IsContract(r.type))
        bar.indexAverage = static_cast<float>(r.book.settlement > 0 ? PriceValue(r.book.settlement) : bar.average);
    else
        bar.netValue = static_cast<float>(PriceValue(r.extension[Extension::NetValue]));
    return bar;
}

// Volume, amount, valuation price and net value stay unscaled, so an average recomputed from
// amount and volume would no longer fit the scaled prices.
void engine::Scale(std::span<analysisdata> bars, double factor)
{
    if (factor == 1)
        return;
    for (analysisdata& bar : bars) {
        bar.open *= factor;
        bar.high *= factor;
        bar.low *= factor;
        bar.close *= factor;
        bar.average *= factor;
        bar.previousClose *= factor;
    }
}

// Compacts in place and returns the number of bars left; entries behind that are leftovers. The
// write position never passes the read position, so no bar is overwritten before it is read.
// Capital and reports must be empty or at least as long as the bars.
std::size_t engine::MergeBars(std::span<analysisdata> bars, std::span<analysisdata_gb> capital,
                              std::span<analysisdata_bb> reports, const datetypedef& period,
                              const exchange_time& sessions)
{
    if (period.period <= Period::Tick)
        return bars.size();
    const Grouping grouping{period, sessions};
    std::size_t count = 0;
    std::int64_t openGroup = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::int64_t group = grouping.Number(bars[i]);
        const bool joins = count > 0 && group == openGroup;
        const std::size_t into = joins ? count - 1 : count++;
        openGroup = group;
        bars[into] = joins ? Joined(bars[into], bars[i]) : bars[i];
        bars[into].time = grouping.EndTime(bars[into]);
        if (!capital.empty()) {
            // The group's turnover has to be saved before the later entry overwrites it; the sum
            // then covers the whole group while the other values are the latest.
            const float turnover = joins ? capital[into].turnoverBase : 0;
            capital[into] = capital[i];
            capital[into].turnoverBase += turnover;
        }
        if (!reports.empty())
            reports[into] = reports[i];
    }
    return count;
}

void PeriodMerge::Add(Bars& merged, const analysisdata& bar)
{
    merged.push_back(bar);
    AddFrom(merged, merged.size() - 1);
}

// Bars before `from` are taken as merged already, and m_openGroup must belong to the last of them.
// One PeriodMerge therefore goes with one list of bars. In an empty list the first bar opens a
// group whatever the remembered number is.
void PeriodMerge::AddFrom(Bars& bars, std::size_t from)
{
    if (m_period.period <= Period::Tick)
        return;
    const Grouping grouping{m_period, m_sessions};
    std::size_t count = from;
    for (std::size_t i = from; i < bars.size(); ++i) {
        const analysisdata bar = bars[i];
        const std::int64_t group = grouping.Number(bar);
        if (count > 0 && group == m_openGroup)
            bars[count - 1] = Joined(bars[count - 1], bar);
        else
            bars[count++] = bar;
        m_openGroup = group;
        bars[count - 1].time = grouping.EndTime(bars[count - 1]);
    }
    bars.resize(count);
}

// Shrinks packet.count to the merged number and returns it. Side arrays shorter than the bars are
// left unmerged.
int TranslateAnalysisDataCyc(Mb1900KDataPacket& packet)
{
    const std::size_t count = std::clamp<std::ptrdiff_t>(packet.count, 0, packet.bars.size());
    return packet.count = static_cast<int>(MergeBars(packet.bars.first(count), FirstOrNone(packet.capital, count),
                                                     FirstOrNone(packet.reports, count), packet.period,
                                                     packet.quote ? packet.quote->sessions : exchange_time{}));
}

// Amounts are stated per number of shares at the start of the text: "10送3转增2派1.5" gives a bonus of
// 0.5 and cash of 0.15 per share. The negated comparison also rejects a NaN.
DividendPlan GetVQ_fpfa_from_FPFA(std::string_view text)
{
    const double per = ToDouble(text);
    if (!(per > 0))
        return {};
    DividendPlan plan{
        .cash = NumberAfter(text, "派") / per,
        .bonus = (NumberAfter(text, "送") + std::max(NumberAfter(text, "转增"), NumberAfter(text, "转"))) / per};
    if (const std::size_t rights = FindText(text, "配"); rights != std::string_view::npos) {
        const std::string_view rest = text.substr(rights);
        plan.rightsPrice = std::max(NumberAfter(rest, "("), NumberAfter(rest, "配股价"));
        // Rights without a price are ignored, as they would otherwise count as free shares in
        // ExRightsPrice.
        plan.rights = plan.rightsPrice > 0 ? NumberAfter(rest, "配") / per : 0;
    }
    return plan;
}

// The value of the old share after the event, spread over the shares it becomes. A close of 10
// with cash 0.5, bonus 0.3 and rights of 0.2 at 5 gives (10 - 0.5 + 1) / 1.5 = 7. An empty plan
// leaves the close as it is.
double engine::ExRightsPrice(double close, const DividendPlan& plan)
{
    return (close - plan.cash + plan.rights * plan.rightsPrice) / (1 + plan.bonus + plan.rights);
}

// Gathers the price gaps first, then scales the stretches between them so that the anchor's
// stretch keeps its prices. The result is the factor of the last stretch, 1 if nothing was
// adjusted.
double engine::AdjustForRights(std::span<analysisdata> bars, std::span<const BaseData_FP> events, ExRightsMode mode,
                               int anchorDate)
{
    if (mode == ExRightsMode::None || bars.empty())
        return 1;
    const auto firstFrom = [&](int date) {
        return static_cast<std::size_t>(std::ranges::lower_bound(bars, date, {}, &analysisdata::date) - bars.begin());
    };

    // By the first bar after each gap: the factor that brings the prices before it down to its level.
    std::map<std::size_t, double> gaps;
    if (mode == ExRightsMode::Manual) {
        if (const std::size_t at = firstFrom(anchorDate);
            at > 0 && at < bars.size() && bars[at].open > 0 && bars[at - 1].close > 0)
            gaps[at] = bars[at].open / bars[at - 1].close;
    } else {
        for (const BaseData_FP& event : events) {
            const std::size_t at = firstFrom(event.date);
            // An event needs a bar on both sides; otherwise there is no gap to close.
            if (at == 0 || at == bars.size() || bars[at - 1].close <= 0)
                continue;
            // A halted stock may go through several events between two bars.
            double& factor = gaps.try_emplace(at, 1).first->second;
            // The close already reduced by earlier events goes in, while the division below uses
            // the raw close, so the factor covers the events at this gap together. An unusable
            // price leaves it unchanged.
            const double price = ExRightsPrice(bars[at - 1].close * factor, GetVQ_fpfa_from_FPFA(event.plan));
            if (price > 0 && std::isfinite(price))
                factor = price / bars[at - 1].close;
        }
    }

    const std::size_t anchor = mode == ExRightsMode::Backward     ? 0
                               : mode == ExRightsMode::FixedPoint ? firstFrom(anchorDate)
                                                                  : bars.size();
    // The product of the gaps up to the anchor is the factor of the oldest stretch. Gaps of 0.5 at
    // bar 100 and 0.8 at bar 200 give 0.4, 0.8 and 1 when the newest prices stay, and 1, 2 and 2.5
    // in Backward mode.
    double factor = 1;
    std::size_t anchorGap = 0;
    for (const auto& [at, step] : gaps) {
        if (at <= anchor) {
            factor *= step;
            anchorGap = at;
        }
    }

    std::size_t from = 0;
    for (const auto& [at, step] : gaps) {
        // Must precede Scale, while the close before the gap is still raw. The next stretch's
        // factor is this one divided by step, so the previous close ends up equal to the scaled
        // close before it.
        bars[at].previousClose = bars[at - 1].close * step;
        Scale(bars.subspan(from, at - from), factor);
        // The prices at the anchor stay exactly as they were.
        factor = at == anchorGap ? 1 : factor / step;
        from = at;
    }
    Scale(bars.subspan(from), factor);
    return factor;
}

// Adjusts the packet's bars in place; a count outside the array is clamped, and the returned
// factor is not passed on.
void VQ_KDataQProcess(Mb1900KDataPacket& packet)
{
    AdjustForRights(packet.bars.first(std::clamp<std::ptrdiff_t>(packet.count, 0, packet.bars.size())), packet.events,
                    packet.exRights, packet.exRightsDate);
}

}  // namespace tt
