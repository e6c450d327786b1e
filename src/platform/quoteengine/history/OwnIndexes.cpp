// The indexes that are calculated here: block indexes, the user's own, and baskets.
#include "base/Chinese.h"
#include "base/Clock.h"
#include "base/Codec.h"
#include "base/Format.h"
#include "platform/quoteengine/history/BarSeries.h"

namespace tt {
using namespace engine;

namespace {

// Taken by `IndexCode` when a code brings no positive number of decimals.
constexpr int kIndexDecimals = 2;
// The level from which an index starts without a usable base value. `StartFromHistory` takes it as
// the previous close when no earlier day is stored, and `WriteSelfCombinedKData` when the basket's
// own base value is out of range.
constexpr double kDefaultBaseValue = 1000;

/// A stock whose capital is not known weighs as much as one of 10,000 shares, rather than nothing.
double WeightOf(const VQINDEX_CalcSet& set, double circulating, double total)
{
    // Only `TotalByFactor` weighs by total shares; every other kind weighs by the circulating
    // ones.
    const double shares = set.weight == VQINDEX_CalcSet::TotalByFactor ? total : circulating;
    // The factor is ignored for `Circulating` and counts as at least 1 elsewhere. With
    // `TotalByFactor`, a factor of 5 and unknown capital the weight is 1 * 5 = 5.
    return std::max(shares, 1.0) * (set.weight == VQINDEX_CalcSet::Circulating ? 1 : std::max(set.factor, 1));
}

/// The close against which an ex-rights day is measured. Bonus shares never move an index; cash and rights as set.
double ReferencePrice(double close, const VQINDEX_CalcSet& set, DividendPlan plan)
{
    // `plan` is a copy, so clearing its parts here leaves the stock's own events as they were for
    // the next index.
    if (!set.adjustDividends)
        plan.cash = 0;
    if (!set.adjustRights)
        plan.rights = 0;
    return ExRightsPrice(close, plan);
}

// Without periods every day counts. A period runs up to but not including `to`, except that one
// ending today or later has no end yet. From 10 to 20 with today at 30, day 19 is in and day 20 is
// out; with today at 20, day 20 is in as well.
bool IsSampled(std::span<const SamplePeriod> periods, int date, int today)
{
    return periods.empty() || std::ranges::any_of(periods, [&](const SamplePeriod& p) {
               return date >= p.from && (date < p.to || p.to >= today);
           });
}

// Adds one stock's bar to the sums of its day. `reference` is the previous close after ex-rights,
// and it is weighted exactly as the prices are, so that `closeValue / previousValue` gives the
// day's movement for the same set of members. The three capital values use the real share counts
// instead of the weight.
void AddMember(Mb1900_KDataIndex& day, const analysisdata& bar, double reference, double weight,
               const analysisdata_gb& capital)
{
    day.previousValue += weight * reference;
    day.openValue += weight * bar.open;
    day.highValue += weight * bar.high;
    day.lowValue += weight * bar.low;
    day.closeValue += weight * bar.close;
    day.circulatingValue += capital.circulatingShares * bar.close;
    day.issuedValue += capital.issuedShares * bar.close;
    day.totalValue += capital.totalShares * bar.close;
    day.volume += bar.volume;
    day.amount += bar.amount;
    day.buyVolume += bar.volume * bar.buyShare;
    day.sellVolume += bar.volume * (1 - bar.buyShare);
    // Added up as doubles, so that a sum too large for 32 bits is capped instead of overflowing.
    day.trades = Saturated<std::int32_t>(static_cast<double>(day.trades) + bar.tradeCount);
    ++day.members;
    // The conditional picks the counter itself, and the increment then applies to that one.
    ++(bar.close > reference ? day.advancers : bar.close < reference ? day.decliners : day.unchanged);
    day.closeSum += bar.close;
    day.traded = true;
}

/// An index that was given no code is filed under one made from its class.
VQStockCode_Packet IndexCode(VQStockCode_Packet code)
{
    // The made code depends only on class and position, so renaming the index does not change it.
    // A code that has been through here once is kept when it comes through again, as happens
    // between `InsertVQIndexCodeToTable` and `CreateHQDataFile`.
    if (code.code.empty())
        code.code = Format("%08X", Crc32(BytesOfAll(IndexKey(code.classId, code.classPosition))));
    if (code.initials.empty())
        code.initials = CreatePyCode(code.name);
    if (TypeOf(code.type) == 0)
        code.type |= SecurityType::OwnIndex;
    code.decimals = code.decimals > 0 ? code.decimals : kIndexDecimals;
    code.lotSize = 1;
    return code;
}

// The base value is not carried over: a caller that needs it in the code sets it afterwards.
VQStockCode_Packet IndexCode(const VQTradeData_RecordTable& index)
{
    return IndexCode({.code = index.indexCode,
                      .name = index.indexName,
                      .classId = index.classType.id,
                      .classPosition = index.classType.position});
}

// `StartFromHistory` searches the result by date, so it relies on the store returning the bars in
// ascending order.
Bars StoredDays(const HistoryStore& store, const VQStockCode_Packet& code)
{
    Bars days;
    for (const StoredBar& bar : store.ReadVQKData_Day(code.code, code.market))
        days.push_back(FromStoredBar(bar, code.type, Period::Day));
    return days;
}

/// Takes the previous close and the statistics from the stored bars. Returns that close.
double StartFromHistory(CVQTradeData& engine, Security security)
{
    if (!security)
        return 0;
    const Bars days = StoredDays(engine, security.Code());
    // Finds the first bar dated on or after the market's day; the one before it holds the previous
    // close. A bar already stored for the current day is therefore never taken as its own previous
    // close. When no bar is earlier, the base value stands in.
    const auto today = std::ranges::lower_bound(days, security.market->head.date, {}, &analysisdata::date);
    const double base = security.Code().baseValue > 0 ? security.Code().baseValue : kDefaultBaseValue;
    const double close = today != days.begin() ? std::prev(today)->close : base;
    security.RecordToChange()->previousClose = Saturated<std::int32_t>(close * kPriceScale);
    security.Publish();
    engine.SetHistoryStatistics(security.Code().position, days);
    return close;
}

// `days` must be the whole series, not just its new end, because it is stored with `ReplaceAll`.
// The bars are converted as those of an `OwnIndex`, whatever type the code itself has.
Status ReplaceDays(HistoryStore& store, const VQStockCode_Packet& code, const Bars& days)
{
    std::vector<StoredBar> bars;
    for (const analysisdata& day : days)
        bars.push_back(ToStoredBar(day, SecurityType::OwnIndex, Period::Day));
    return store._PutMb1900KData(code.code, code.market, Period::Day, bars, StoreMode::ReplaceAll);
}

/// Applies a value in points, with totals in hundreds.
void ApplyValues(CVQTradeData& engine, Security security, const BasketValues& values, double points)
{
    // Works on a copy: `security.Record()` keeps the old state until the update is handed to the
    // engine at the end, and the difference in amount below needs it.
    KrvDynamicData_Packet update = security.Record();
    update.time = values.time;
    // Keeps two decimals of the points: 1234.567 becomes 123457 after rounding, and then 12345700.
    update.last = Saturated<std::int32_t>(std::round(points * 100) * 100);
    // Zero points is how an index without any traded member arrives here; its record then stays
    // untouched.
    if (update.last <= 0 || values.time < 0)
        return;
    // The first value of the day becomes the open and stays so, while high and low only widen. A
    // low of 0 means none yet and must not go through `min`, which would keep it at 0.
    update.open = update.open > 0 ? update.open : update.last;
    update.high = std::max(update.high, update.last);
    update.low = update.low > 0 ? std::min(update.low, update.last) : update.last;
    update.volume = Saturated<std::int64_t>(values.volume);
    update.amount = Saturated<std::int64_t>(values.amount);
    update.buyVolume = Saturated<std::int64_t>(values.buyVolume);
    update.sellVolume = Saturated<std::int64_t>(values.sellVolume);
    // Holds the growth of the amount, not of the volume, since the last record. The sum can also
    // shrink, for instance when a member has left, and then counts as 0.
    update.lastVolume = Saturated<std::int32_t>(std::max<std::int64_t>(0, update.amount - security.Record().amount));
    update.trades = values.trades;
    update.breadth = values.breadth;
    std::ranges::transform(values.askVolumes, update.book.ask.volumes.begin(), Saturated<std::int64_t>);
    std::ranges::transform(values.bidVolumes, update.book.bid.volumes.begin(), Saturated<std::int64_t>);
    const auto extras = security.ExtrasToChange();
    extras->basketValue = values.marketValue;
    extras->basketFigures = values.fundamentals;
    engine.OnProcessorKrvDynamicData(security.Code().position, update);
}

// Sorts by falling change, then fills the leaders from the front and the laggers from the back,
// worst first. With fewer movers than places the same stocks appear in both: +5, +1, -2 gives
// leaders +5, +1, -2 and laggers -2, +1, +5. `laggers` must have at least as many places as
// `leaders`.
void SetMovers(IndexBreadth& breadth, std::vector<IndexMover>& movers)
{
    const auto count = static_cast<std::ptrdiff_t>(std::min(movers.size(), breadth.leaders.size()));
    std::ranges::stable_sort(movers, std::greater(), &IndexMover::change);
    std::copy_n(movers.begin(), count, breadth.leaders.begin());
    std::copy_n(movers.rbegin(), count, breadth.laggers.begin());
}

/// The members' quotes summed up; `index` is their value as a multiple of that at the previous close.
BasketValues SumMembers(State& state, const IndexDefinition& definition)
{
    BasketValues values;
    std::vector<IndexMover> movers;
    double value = 0;
    double previousValue = 0;
    double prices = 0;
    double previousPrices = 0;
    for (const SecurityKey& key : definition.members) {
        const Security member = state.Find(key.code, key.market);
        // A member without a previous close is left out of both sums; in only one of them it would
        // shift the ratio.
        if (!member || member.Record().previousClose <= 0)
            continue;
        const KrvDynamicData_Packet& r = member.Record();
        const BaseData_HZ* finance = member.Extras().finance;
        // Without a finance record the total is 0, which `WeightOf` raises to 1.
        const double weight =
            WeightOf(definition.calcSet, r.circulatingShares, finance ? (*finance)[Field::TotalShares] : 0);
        // A member that has not traded counts at its previous close, which holds the index back.
        // With equal weights, one stock going from 10 to 11 and another idle at 20 give 31 / 30 =
        // 1.0333.
        const double price = r.last > 0 ? r.last : r.previousClose;
        value += weight * price;
        previousValue += weight * r.previousClose;
        prices += price;
        previousPrices += r.previousClose;
        ++values.breadth.members;
        // Idle members are already in `breadth.members` but in none of the counts below, so
        // advancers, decliners and unchanged may add up to less.
        if (r.last <= 0)
            continue;
        values.time = std::max(values.time, r.time);
        values.volume += r.volume / 100.0;
        values.amount += r.amount / 100.0;
        values.buyVolume += r.buyVolume / 100.0;
        values.sellVolume += r.sellVolume / 100.0;
        values.trades = Saturated<std::int32_t>(static_cast<double>(values.trades) + r.trades);
        ++(r.last > r.previousClose   ? values.breadth.advancers
           : r.last < r.previousClose ? values.breadth.decliners
                                      : values.breadth.unchanged);
        // The change is kept in hundredths of a percent: a rise of 2.5% is stored as 250.
        movers.push_back({static_cast<std::uint8_t>(member.market->number), r.code,
                          Saturated<std::int32_t>(100 * Percent(price - r.previousClose, r.previousClose))});
    }
    // 0 while no member has traded, which makes `ApplyValues` return without a change.
    values.index = movers.empty() ? 0 : Ratio(value, previousValue);
    values.breadth.averagePrice = Saturated<std::int32_t>(Ratio(prices, values.breadth.members));
    values.breadth.previousAveragePrice = Saturated<std::int32_t>(Ratio(previousPrices, values.breadth.members));
    values.breadth.unweightedChange = Saturated<std::int32_t>(100 * Percent(prices - previousPrices, previousPrices));
    SetMovers(values.breadth, movers);
    return values;
}

/// Calculated markets trade on the mainland's days.
int CurrentDate(const CVQTradeData& engine)
{
    // The later of the two days, so the indexes move on as soon as either market does.
    const int date = std::max(engine.GetDataDate(Market::SH), engine.GetDataDate(Market::SZ));
    return date > 0 ? date : Clock::Today();
}

void FollowDate(CVQTradeData& engine, MarketData& market)
{
    if (market.head.date == CurrentDate(engine))
        return;
    // Copied out first, because `CreateHQDataFile` refills the table that these codes are read
    // from. That call also starts each index again from its stored history, so its previous close
    // moves on with the day.
    const std::vector codes(market.today.View().begin(), market.today.View().end());
    engine.CreateHQDataFile(market.number, codes);
}

}  // namespace

// Adds one stock to the days of an index; it is called once for each member, and a second call
// with the same stock would count it twice. Bars, events and `days` must all be in ascending order
// of date, as they are walked side by side, and `capital` runs parallel to `bars`.
void CalcVQMyIndexData(const Mb1900KDataPacket& stock, const VQINDEX_CalcSet& set, std::vector<Mb1900_KDataIndex>& days,
                       std::span<const SamplePeriod> periods)
{
    const std::span<const analysisdata> bars =
        stock.bars.first(std::clamp<std::ptrdiff_t>(stock.count, 0, stock.bars.size()));
    const int today = Clock::Today();
    std::vector<Mb1900_KDataIndex> merged;
    auto known = days.begin();
    auto event = stock.events.begin();
    // A stock joins on its second day: its first has no close to be measured against.
    for (std::size_t i = 1; i < bars.size(); ++i) {
        const analysisdata& bar = bars[i];
        double reference = bars[i - 1].close;
        // Runs before any bar is skipped, so that the events keep pace with the bars. Only events
        // after the previous bar adjust its close, each on top of the last. With bars on days 5
        // and 9, an event on day 7 adjusts the close of day 5, while one on day 3 is just passed
        // over.
        for (; event != stock.events.end() && event->date <= bar.date; ++event) {
            if (event->date > bars[i - 1].date)
                reference = ReferencePrice(reference, set, GetVQ_fpfa_from_FPFA(event->plan));
        }
        if (bar.date < set.startDate || reference <= 0 || !IsSampled(periods, bar.date, today))
            continue;
        // Brings over the known days up to this one. If the last of them has the bar's date the
        // stock is added to it, else a new day is put in. Known days 1 and 3 with bars on 2 and 3
        // give 1, a new 2, and a shared 3.
        for (; known != days.end() && known->date <= bar.date; ++known)
            merged.push_back(*known);
        if (merged.empty() || merged.back().date != bar.date)
            merged.push_back({.date = bar.date});
        // A bar without capital data adds nothing to the capital values and gets the smallest
        // weight.
        const analysisdata_gb capital = i < stock.capital.size() ? stock.capital[i] : analysisdata_gb{};
        AddMember(merged.back(), bar, reference, WeightOf(set, capital.circulatingShares, capital.totalShares),
                  capital);
    }
    // Known days after the stock's last counted bar would be lost without this.
    merged.insert(merged.end(), known, days.end());
    days = std::move(merged);
}

// Multiplies the level day by day by `closeValue / previousValue`. Each day is measured against
// its own members, so a stock joining or leaving causes no jump. Days of 100 to 110 and then 330
// to 297 give levels 1.1 and 0.99; with a base value of 1000 on the first day, the closes are 1000
// and 900.
std::vector<analysisdata> ChainIndexBars(std::span<const Mb1900_KDataIndex> days, double baseValue, int baseDate)
{
    Bars bars;
    double level = 1;
    double levelAtBase = 1;
    for (const Mb1900_KDataIndex& day : days) {
        // A day without usable sums gets no bar, and the level carries over to the next one.
        if (day.previousValue <= 0 || day.closeValue <= 0)
            continue;
        const double perValue = level / day.previousValue;
        bars.push_back({.date = day.date,
                        .time = kDayBarMinute * 60,
                        .open = day.openValue * perValue,
                        .high = day.highValue * perValue,
                        .low = day.lowValue * perValue,
                        .close = day.closeValue * perValue,
                        .previousClose = level,
                        .volume = day.volume,
                        .amount = day.amount * 100,
                        .tradeCount = day.trades,
                        .buyShare = static_cast<float>(Ratio(day.buyVolume, day.buyVolume + day.sellVolume)),
                        .memberCount = static_cast<std::uint16_t>(day.members),
                        .advancers = static_cast<std::uint16_t>(day.advancers),
                        .decliners = static_cast<std::uint16_t>(day.decliners),
                        .unchanged = static_cast<std::uint16_t>(day.unchanged),
                        .indexAverage = static_cast<float>(Ratio(day.closeSum, day.members))});
        level = bars.back().close;
        // Ends as the close of the last day on or before the base date. If all days are later it
        // stays 1, and the base value becomes the previous close of the first bar.
        if (day.date <= baseDate)
            levelAtBase = level;
    }
    // A second pass, since the level at the base date is known only after the chain is complete.
    // `indexAverage` is an average of member prices and is not scaled.
    for (analysisdata& bar : bars) {
        for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close, &bar.previousClose})
            *price *= baseValue / levelAtBase;
    }
    return bars;
}

void CVQTradeData::CreateHQDataFile(int number, std::span<const VQStockCode_Packet> records)
{
    // `FollowDate` and `InsertVQIndexCodeToTable` come here with the lock already held, so it must
    // be one that the same thread can take again.
    const auto lock = Lock();
    MarketData* market = m_state->Market(number);
    if (!market)
        return;
    std::vector<VQStockCode_Packet> codes;
    std::vector<VQStockCode_Receive> listings;
    for (const VQStockCode_Packet& record : records) {
        const VQStockCode_Packet& code = codes.emplace_back(IndexCode(record));
        listings.push_back({.code = code.code,
                            .name = code.name,
                            .type = code.type,
                            .decimals = code.decimals,
                            .lotSize = code.lotSize});
    }
    // These tables are the user's definitions: an index that was removed leaves the history table too.
    market->historyLoaded = true;
    market->history.Clear(codes.size());
    // Set aside while the table is created and then put back, so that a change of day keeps the
    // members of each index.
    auto definitions = std::move(market->indexDefinitions);
    _CreateVQDynDataFromVQCode(number, CurrentDate(*this), listings);
    market->indexDefinitions = std::move(definitions);
    // Lets `SetVQIndexStockCodeRecordTable` accept this market, so the table has to be created
    // before the definitions are set.
    market->builtLocally = true;

    for (VQStockCode_Packet& code : codes) {
        code.market = market->settings.flag;
        // The listings lack initials, market flag and base value, so the full code is put in
        // afterwards. This must precede `StartFromHistory`, which finds the stored bars by code
        // and market and may need the base value.
        market->today.Put(number, code);
        market->history.Put(number, code);
        StartFromHistory(*this, market->Find(code.code));
    }
}

void CVQTradeData::InsertVQIndexCodeToTable(int market, std::span<const VQTradeData_RecordTable> indexes)
{
    std::vector<VQStockCode_Packet> codes;
    for (const VQTradeData_RecordTable& index : indexes) {
        codes.push_back(IndexCode(index));
        codes.back().baseValue = index.calcSet.baseValue;
    }
    // Held over both calls, so that `CalcMyDynIndexes` cannot run between the new table and its
    // definitions.
    const auto lock = Lock();
    CreateHQDataFile(market, codes);
    SetVQIndexStockCodeRecordTable(market, indexes);
}

void CVQTradeData::SetVQIndexStockCodeRecordTable(int number, std::span<const VQTradeData_RecordTable> indexes)
{
    const auto lock = Lock();
    MarketData* market = m_state->Day(number);
    if (!market || (!market->builtLocally && !market->settings.local))
        return;
    market->indexDefinitions.clear();
    for (const VQTradeData_RecordTable& index : indexes) {
        // Goes through `IndexCode` so that an index without a code gets the same made one as in
        // the table, where `CalcMyDynIndexes` looks it up.
        IndexDefinition definition{IndexCode(index).code.str(), index.calcSet};
        // By code, since positions change with the next table.
        for (const StockPosition position : index.members[ListKind::Today]) {
            // Positions that lead to no security are dropped, and so are indexes and contracts.
            if (const Security member = m_state->At(position);
                member && !IsIndex(member.Code().type) && !IsContract(member.Code().type))
                definition.members.push_back({member.Code().market, member.Code().code});
        }
        market->indexDefinitions.push_back(std::move(definition));
    }
}

Status CVQTradeData::WriteVQMyIndexKData(const VQStockCode_Packet& index)
{
    if (!index.extension)
        return Failure{"自设指数没有计算结果"};
    // Only the flag of `HZ` leads there; any other market, or none, is filed under `MI`.
    const int number = index.market == GetExchangeFileFlag(Market::HZ) ? Market::HZ : Market::MI;
    VQStockCode_Packet code = IndexCode(index);
    code.market = GetExchangeFileFlag(number);
    // Tests the caller's code, since `code` has already been given a made one. The search by class
    // key may find the index under the code it is filed with.
    if (index.code.empty())
        SearchStockCodeLS(IndexKey(index.classId, index.classPosition), code.market.str(), &code);
    const VQINDEX_CalcSet& set = index.extension->table.calcSet;
    Status written = ReplaceDays(*this, code, ChainIndexBars(index.extension->days, set.baseValue, set.baseDate));

    const auto lock = Lock();
    MarketData& market = m_state->markets[number];
    LoadHistoryCodes(market, *this);
    if (!market.history.Find(code.code))
        market.history.Put(number, code);
    // Has to follow the write, as it reads the previous close back from the bars just stored. It
    // is 0 if the index cannot be found.
    index.extension->previousClose = StartFromHistory(*this, m_state->Find(code.code, code.market));
    return written;
}

Status CVQTradeData::WriteSelfCombinedKData(const VQStockCode_Packet& basket, std::span<const Mb1900_KDataIndex> days)
{
    VQStockCode_Packet code = IndexCode(basket);
    code.market = GetExchangeFileFlag(Market::SL);
    // Prices reach to 214,748: a basket worth more is shown in points.
    constexpr int kLargestBaseValue = 20'000;
    // A basket worth 25,000 starts at 1000 instead. At the limit of 20,000 there is still room to
    // grow about tenfold.
    const double base = code.baseValue > 0 && code.baseValue <= kLargestBaseValue ? code.baseValue : kDefaultBaseValue;
    Status written = ReplaceDays(*this, code, ChainIndexBars(days, base, code.baseDate));

    const auto lock = Lock();
    if (MarketData* market = m_state->Day(Market::SL))
        FollowDate(*this, *market);
    // Looked up only after `FollowDate`, which may have rebuilt the table. A basket not listed
    // today still has its days written.
    const Security security = m_state->Find(code.code, code.market);
    if (!security)
        return written;
    const auto record = security.RecordToChange();
    security.Code().type = record->type = code.type;
    security.Code().baseValue = static_cast<std::int32_t>(base);
    security.market->history.Put(Market::SL, security.Code());
    security.ClearTrades();
    // Sets the previous close before the slots are applied, since each of them is scaled by it.
    const double previousClose = StartFromHistory(*this, security);
    if (!basket.extension)
        return written;
    basket.extension->previousClose = previousClose;

    // The slots are market values, like the days.
    const auto today = std::ranges::lower_bound(days, security.market->head.date, {}, &Mb1900_KDataIndex::date);
    // The market value that matches the previous close: that of the first day from the market's
    // date on, else the close of the last day before it. With 500,000 here, a slot of 510,000 and
    // a previous close of 1020, the points are 1020 * 1.02 = 1040.4.
    const double previousValue = today != days.end() && today->previousValue > 0 ? today->previousValue
                                 : today != days.begin()                         ? std::prev(today)->closeValue
                                                                                 : 0;
    for (const BasketValues& slot : basket.extension->slots)
        ApplyValues(*this, security, slot, previousClose * Ratio(slot.index, previousValue));
    return written;
}

void CVQTradeData::ProcessVQIndexData(const VQStockCode_Packet& basket)
{
    const auto lock = Lock();
    MarketData* market = m_state->Day(Market::SL);
    if (!market || !basket.extension)
        return;
    FollowDate(*this, *market);
    // Here `live.index` is already in points, unlike the market values in the slots and the
    // multiple returned by `SumMembers`.
    if (const Security security = market->Find(basket.code))
        ApplyValues(*this, security, basket.extension->live, basket.extension->live.index);
}

void CVQTradeData::CalcMyDynIndexes()
{
    for (const int number : {Market::HZ, Market::MI}) {
        // One index at a time, so that windows wait for no more than that.
        for (std::size_t i = 0;; ++i) {
            // The lock is released between indexes, so the definitions may change meanwhile;
            // market and size are therefore read anew at each pass. The `break` ends this market
            // only.
            const auto lock = Lock();
            MarketData* market = m_state->Day(number);
            if (!market || i >= market->indexDefinitions.size() || IsClearingData())
                break;
            FollowDate(*this, *market);
            const IndexDefinition& definition = market->indexDefinitions[i];
            const BasketValues values = SumMembers(*m_state, definition);
            // The multiple is applied to the previous close: 1000 at 1.0333 gives 1033.3 points.
            if (const Security index = market->Find(definition.code))
                ApplyValues(*this, index, values, PriceValue(index.Record().previousClose) * values.index);
        }
    }
}

void CVQTradeData::StartMyDynIndexThread(int interval, std::function<void()> updated)
{
    // Intervals 0 to 4 give pauses of 10 to 50 seconds; values outside are clamped.
    const std::chrono::seconds pause((std::clamp(interval, 0, 4) + 1) * 10);
    const std::scoped_lock lock(m_state->indexThreadMutex);
    // Assigning an empty thread asks the old one to stop and joins it, so two never run together.
    // The caller must not hold the engine's lock, which the old thread may be waiting for, and
    // `updated` must not start or stop the thread, as it runs on it.
    m_state->indexThread = {};
    m_state->indexesPaused = false;
    m_state->indexThread = std::jthread([this, pause, updated = std::move(updated)](std::stop_token stop) {
        // The mutex is local because the wait needs one; nothing else locks it. The stop token
        // ends the wait early.
        std::mutex mutex;
        std::condition_variable_any stopped;
        std::unique_lock waiting(mutex);
        do {
            // In a `do` loop `continue` goes to the condition, so a paused thread still waits its
            // full turn and still notices a stop.
            if (m_state->indexesPaused)
                continue;
            CalcMyDynIndexes();
            if (updated)
                updated();
        } while (!stopped.wait_for(waiting, stop, pause, [&] { return stop.stop_requested(); }));
    });
}

void CVQTradeData::StopMyDynIndexThread()
{
    // Returns only when a calculation under way has finished, so the engine's lock must not be
    // held here either.
    const std::scoped_lock lock(m_state->indexThreadMutex);
    m_state->indexThread = {};
}

void CVQTradeData::PasueMyDynIndexThread()
{
    // Returns at once: a round already begun runs to its end, and the thread stays alive.
    m_state->indexesPaused = true;
}

void CVQTradeData::ContinueMyDynIndexThread()
{
    // Does not wake the thread; the next calculation comes when its current wait is over, up to 50
    // seconds later.
    m_state->indexesPaused = false;
}

}  // namespace tt
