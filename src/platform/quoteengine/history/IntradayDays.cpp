// The ticks and minutes of any day, the intraday chart's map, and turning today into history.
#include "base/Format.h"
#include "platform/quoteengine/State.h"
#include "platform/quoteengine/history/BarSeries.h"

namespace tt {
using namespace engine;

namespace {

/// The earlier days whose minutes are kept unpacked: those of four intraday charts on screen at once, each showing
/// its most days, which they read again at every refresh. The minute bars of a longer span keep their own, merged into
/// their period, so that what they read passes through without being read again.
constexpr int kKeptSavedDays = 4 * kMaxMapDays;

/// Today's references for a date of 0 or the market's own; the date is 0 for any other day.
template <class Record>
DayRecords<Record> TodayOf(const CVQTradeData& engine, StockPosition position, int date)
{
    const auto record = engine.GetDynRecord(position);
    const int today = engine.GetDataDate(MarketOf(position));
    if (!record || (date > 0 && date != today))
        return {};
    const std::int32_t settlement = IsContract(record->type) ? record->extension[Extension::PreviousSettlement] : 0;
    const std::uint32_t usual =
        record->volumeRatioBase > 0 ? record->volumeRatioBase : record->history.averageVolume[0];
    return {today, settlement > 0 ? settlement : record->previousClose, usual};
}

/// Today's records come from `readLive`; a day that has been cleared since it was saved comes from its file, whose
/// bytes `unpack` reads.
template <class Record>
DayRecords<Record> ReadDay(const CVQTradeData& engine, std::string_view code, std::string_view market, SaveKind kind,
                           int date, const auto& readLive, const auto& unpack, DayReading reading = DayReading::Again)
{
    const StockPosition position = engine.SearchStockCode(code, market);
    DayRecords<Record> day = TodayOf<Record>(engine, position, date);
    if (day.date != 0)
        day.records = readLive(position);
    date = std::max(date, day.date);
    if (const auto saved =
            day.records.empty() ? engine.ReadVQSaveData(code, market, kind, date, reading) : std::nullopt)
        day = unpack(ByteView(saved->bytes)).value_or(day);
    day.date = date;
    return day;
}

template <class Record>
DayRecords<Record> ReadDay(const CVQTradeData& engine, std::string_view code, std::string_view market, SaveKind kind,
                           int date, const auto& readLive, DayReading reading = DayReading::Again)
{
    return ReadDay<Record>(
        engine, code, market, kind, date, readLive, [](ByteView saved) { return UnpackSavedDay<Record>(saved); },
        reading);
}

DayRecords<VQOneMinuteData> MinutesOf(const DayRecords<VQTickData_Packet>& ticks, const exchange_time& sessions)
{
    return {ticks.date, ticks.previousClose, ticks.volumeRatioBase, TranslateRTTickTo1Minute(ticks.records, sessions)};
}

exchange_time SessionsOf(const CVQTradeData& engine, const KrvDynamicData_Packet& record)
{
    return record.sessions.count > 0 ? record.sessions : engine.GetExchTime(engine.FindMarket(record.market.view()));
}

exchange_time SessionsOf(const CVQTradeData& engine, std::string_view code, std::string_view market)
{
    const auto record = engine.GetDynRecord(engine.SearchStockCode(code, market));
    return record ? SessionsOf(engine, *record) : engine.GetExchTime(engine.FindMarket(market));
}

/// The streams that today's ticks, and today's minutes, are made of: the server's minutes are carried on by the trades,
/// which come as ticks or as trade-by-trade records.
constexpr StreamKind kTickSources[] = {StreamKind::Ticks};
constexpr StreamKind kMinuteSources[] = {StreamKind::Minutes, StreamKind::Ticks, StreamKind::Matches};

/// Whether today's minutes reach back to the open: some of what they are made of came from the server, or the quotes
/// that made them were seen from the open on. The first quote seen of a security sums up its day until then in one
/// tick, so minutes made of quotes alone that begin in mid-day have all that went before lumped into the first.
bool ReachesTheOpen(std::span<const VQOneMinuteData> minutes, const KrvDynamicData_Packet& record,
                    const exchange_time& sessions, std::span<const StreamKind> sources)
{
    constexpr int kOpeningMinutes = 5;
    const bool downloaded =
        std::ranges::any_of(sources, [&](StreamKind kind) { return record.stream(kind).confirmed.records > 0; });
    return !minutes.empty() && (downloaded || MinuteSlot(sessions, minutes.front().minute * 60) <= kOpeningMinutes);
}

/// The own indexes and baskets are worked out here from their members' quotes: no server sends their day, which begins
/// with the first value worked out.
bool IsWorkedOutHere(int market)
{
    return market == Market::HZ || market == Market::MI || market == Market::SL;
}

/// Whether today's minutes are the whole day so far: they reach back to the open and on to the quote. Those that fall
/// short of its volume are still being received.
bool IsWholeDay(std::span<const VQOneMinuteData> minutes, const KrvDynamicData_Packet& record,
                const exchange_time& sessions, std::span<const StreamKind> sources)
{
    return ReachesTheOpen(minutes, record, sessions, sources) && minutes.back().volume >= record.volume;
}

/// A day's bars of each period that the store keeps, appended to those of earlier days.
/// A day's minutes for a pass over every saved day, which keeps neither the files nor what they unpack to.
DayRecords<VQOneMinuteData> MinutesInPassing(const CVQTradeData& engine, std::string_view code, std::string_view market,
                                             int date)
{
    auto day = ReadDay<VQOneMinuteData>(
        engine, code, market, SaveKind::Minutes, date,
        [&engine](StockPosition at) { return engine.GetVQDynMinuteData(at); }, DayReading::Once);
    if (!day.records.empty())
        return day;
    const auto ticks = ReadDay<VQTickData_Packet>(
        engine, code, market, SaveKind::Ticks, date,
        [&engine](StockPosition at) { return engine.GetVQDynTickData(at); }, DayReading::Once);
    return MinutesOf(ticks, SessionsOf(engine, code, market));
}

void AddMinutePeriodBars(const HistoryStore& store, const DayRecords<VQOneMinuteData>& day, std::uint32_t type,
                         const exchange_time& sessions, std::map<int, std::vector<StoredBar>>& bars)
{
    const Bars minutes = MinuteBars(day, type);
    for (const StoredMinutePeriod& stored : kStoredMinutePeriods) {
        if (!store.KeepsBarsOf(stored.period))
            continue;
        Bars merged = minutes;
        merged.resize(MergeBars(merged, {}, {}, {stored.period}, sessions));
        std::vector<StoredBar>& kept = bars[stored.period];
        for (const analysisdata& bar : merged)
            kept.push_back(ToStoredBar(bar, type, stored.period));
    }
}

Status PutMinutePeriodBars(HistoryStore& store, std::string_view code, std::string_view market,
                           const std::map<int, std::vector<StoredBar>>& bars)
{
    for (const auto& [period, kept] : bars) {
        if (Status stored = store._PutMb1900KData(code, market, period, kept); !stored)
            return stored;
    }
    return {};
}

/// Today's minutes reach the time of the map, or, while they are not whole (only the server's are there, or some of
/// the day's trades are still to come), their own last: the minutes after it are not known yet, and would otherwise be
/// drawn at its price.
int TodayLastSlot(const DayRecords<VQOneMinuteData>& day, const exchange_time& sessions, int time, bool whole)
{
    const int now = MinuteSlot(sessions, time);
    if (whole)
        return now;
    return day.records.empty() ? -1 : std::min(now, MinuteSlot(sessions, day.records.back().minute * 60));
}

/// Lays one day's minutes into the map.
void PutDay(VQONEMINUTEMAP_DATA& map, int number, const DayRecords<VQOneMinuteData>& day, int lastSlot)
{
    const exchange_time& sessions = map.quote.sessions;
    const std::size_t start = static_cast<std::size_t>(number) * map.rowsPerDay;
    const auto previousClose = static_cast<float>(PriceValue(day.previousClose));
    map.rows.resize(start);
    map.dates[number] = day.records.empty() ? -1 : day.date;
    map.previousCloses[number] = previousClose;
    map.volumeRatioBases[number] = day.volumeRatioBase;
    for (int ahead = map.callAuction && !day.records.empty() ? kAuctionMinutes : 0; ahead > 0; --ahead) {
        const auto price = static_cast<float>(PriceValue(day.records.front().open));
        map.rows.push_back({.minute = SlotMinute(sessions, 0) - ahead, .price = price, .average = price});
    }

    const std::uint32_t type = map.quote.type;
    std::int32_t trades = 0;
    for (const VQOneMinuteData& minute : EveryMinute(day, sessions, lastSlot)) {
        map.rows.push_back(
            {.minute = minute.minute,
             .price = static_cast<float>(PriceValue(minute.close)),
             .volume = minute.volume,
             .amount = minute.amount,
             .trades = IsContract(type) ? minute.openInterest : static_cast<std::int32_t>(Minus(minute.trades, trades)),
             .buyVolume = minute.buyVolume,
             .orderRatio = static_cast<float>(minute.orderRatio) / 100,
             .advancers = minute.advancers,
             .decliners = minute.decliners,
             .extra = static_cast<float>(IsIndex(type) ? minute.extra / 100.0 : PriceValue(minute.extra))});
        trades = minute.trades;
    }
    map.rowCounts[number] = static_cast<std::int32_t>(map.rows.size() - start);
}

/// The average line, and the extremes that scale the chart.
void Summarise(VQONEMINUTEMAP_DATA& map)
{
    const bool isIndex = IsIndex(map.quote.type);
    const int multiplier = map.quote.contract ? map.quote.contract->contractUnit : 1;
    map.previousClose = map.high = map.low = 0;
    map.largestVolume = 0;
    VQMINUTEMAP_ITEM carried;
    for (int day = 0; day <= map.earlierDays; ++day) {
        if (map.rowCounts[day] > 0 && map.previousClose == 0)
            map.previousClose = map.previousCloses[day];
        VQMINUTEMAP_ITEM before;
        for (VQMINUTEMAP_ITEM& row :
             std::span(map.rows).subspan(static_cast<std::size_t>(day) * map.rowsPerDay, map.rowCounts[day])) {
            map.high = std::max(map.high, row.price);
            map.low = map.low > 0 ? std::min(map.low, row.price) : row.price;
            map.largestVolume =
                std::max(map.largestVolume, isIndex ? row.amount - before.amount : row.volume - before.volume);
            // Trades between the minutes' closes may lie outside their range.
            const double perUnit = Ratio(carried.amount + row.amount, carried.volume + row.volume);
            row.average =
                isIndex
                    ? map.previousCloses[day] * (1 + row.extra / 100)
                    : static_cast<float>(AverageWithin(perUnit, map.low * 0.8, map.high * 1.2, row.price, multiplier));
            before = row;
        }
        if (!map.dailyAverage) {
            carried.volume += before.volume;
            carried.amount += before.amount;
        }
    }
    if (map.previousClose == 0)
        map.previousClose = map.previousCloses[map.earlierDays];
}

void Prepare(VQONEMINUTEMAP_DATA& map)
{
    map.earlierDays = std::clamp(map.earlierDays, 0, kMaxMapDays - 1);
    map.rowsPerDay = TradingMinutes(map.quote.sessions) + 1 + (map.callAuction ? kAuctionMinutes : 0);
}

template <class Record>
Status SaveDay(CVQTradeData& engine, const KrvDynamicData_Packet& security, SaveKind kind,
               const DayRecords<Record>& day)
{
    return day.records.empty()
               ? Status()
               : engine.SaveVQSaveData(security.code, security.market, kind, day.date, PackSavedDay(day).bytes);
}

}  // namespace

std::vector<VQOneMinuteData> engine::EveryMinute(const DayRecords<VQOneMinuteData>& day, const exchange_time& sessions,
                                                 int lastSlot)
{
    if (day.records.empty())
        return {};
    const auto slotOf = [&](const VQOneMinuteData& minute) { return MinuteSlot(sessions, minute.minute * 60); };
    std::vector<VQOneMinuteData> minutes;
    VQOneMinuteData current{.close = day.previousClose > 0 ? day.previousClose : day.records.front().open};
    auto next = day.records.begin();
    for (int slot = 0; slot <= std::max(lastSlot, slotOf(day.records.back())); ++slot) {
        current.open = current.high = current.low = current.close;
        for (; next != day.records.end() && slotOf(*next) <= slot; ++next)
            current = *next;
        current.minute = static_cast<std::int16_t>(SlotMinute(sessions, slot));
        minutes.push_back(current);
    }
    return minutes;
}

std::vector<std::int32_t> engine::IntradayDates(const CVQTradeData& engine, const stock_hq& quote, int lastDate)
{
    std::set<std::int32_t> dates{engine.GetDataDate(engine.FindMarket(quote.market))};
    for (const SaveKind kind : {SaveKind::Ticks, SaveKind::Minutes}) {
        const auto saved = engine.GetVQSaveData_DateTable(quote.code, quote.market, kind);
        dates.insert(saved.begin(), saved.end());
    }
    return {dates.upper_bound(0), dates.upper_bound(std::max(lastDate, 0))};
}

DayRecords<VQTickData_Packet> CVQTradeData::ReadVQTickData(std::string_view code, std::string_view market,
                                                           int date) const
{
    return ReadDay<VQTickData_Packet>(*this, code, market, SaveKind::Ticks, date,
                                      [this](StockPosition at) { return GetVQDynTickData(at); });
}

DayRecords<VQOneMinuteData> CVQTradeData::GetVQOneMinuteData(std::string_view code, std::string_view market,
                                                             int date) const
{
    return ReadOneMinuteData(code, market, date, nullptr);
}

DayRecords<VQOneMinuteData> CVQTradeData::GetVQOneMinuteDataAtOnce(std::string_view code, std::string_view market,
                                                                   int date, bool& whole) const
{
    return ReadOneMinuteData(code, market, date, &whole);
}

DayRecords<VQOneMinuteData> CVQTradeData::ReadOneMinuteData(std::string_view code, std::string_view market, int date,
                                                            bool* whole) const
{
    if (whole)
        *whole = true;
    // A chart of minute bars reads its earlier days at every refresh: each is unpacked once while its bytes stay.
    const auto unpack = [this](ByteView saved) {
        const std::lock_guard keeping(m_state->savedMinutesMutex);
        auto& kept = m_state->savedMinutes;
        auto found = std::ranges::find_if(kept, [&](const auto& day) { return std::ranges::equal(day.first, saved); });
        if (found == kept.end()) {
            if (std::ssize(kept) == kKeptSavedDays)
                kept.erase(kept.begin());
            found = kept.insert(kept.end(), {ToBytes(saved), UnpackSavedDay<VQOneMinuteData>(saved)});
        } else {
            found = std::rotate(found, found + 1, kept.end());
        }
        return found->second;
    };
    // Today's minutes of quotes alone are not the day's: its trades are still to come from the server, and until then
    // the morning would be drawn as if nothing had traded. Those that do not reach the quote yet are not whole.
    bool onlyQuotes = false;
    const auto readLive = [&](StockPosition at) {
        // The record first, so that minutes read after it reach its volume unless some trades are still to come.
        const auto record = GetDynRecord(at);
        auto minutes = whole ? GetVQDynMinuteDataAtOnce(at, *whole) : GetVQDynMinuteData(at);
        if (!record || minutes.empty() || IsWorkedOutHere(MarketOf(at)))
            return minutes;
        const exchange_time sessions = SessionsOf(*this, *record);
        if (!ReachesTheOpen(minutes, *record, sessions, kMinuteSources)) {
            onlyQuotes = true;
            minutes.clear();
        } else if (whole && !IsWholeDay(minutes, *record, sessions, kMinuteSources)) {
            *whole = false;
        }
        return minutes;
    };
    auto day = ReadDay<VQOneMinuteData>(*this, code, market, SaveKind::Minutes, date, readLive, unpack);
    // While the trades are being read, so would the ticks be; and today's ticks are the same quotes.
    if (!day.records.empty() || onlyQuotes || (whole && !*whole))
        return day;
    return MinutesOf(ReadVQTickData(code, market, date), SessionsOf(*this, code, market));
}

DayRecords<VQStepData_Packet> CVQTradeData::GetVQHistoryStepData(std::string_view code, std::string_view market,
                                                                 int date) const
{
    return ReadDay<VQStepData_Packet>(*this, code, market, SaveKind::Steps, date,
                                      [this](StockPosition at) { return GetVQDynStepData(at); });
}

DayRecords<VQAB50Data_Packet> CVQTradeData::GetVQHistoryAB50Data(std::string_view code, std::string_view market,
                                                                 int date) const
{
    return ReadDay<VQAB50Data_Packet>(*this, code, market, SaveKind::Queues, date,
                                      [this](StockPosition at) { return GetVQDynAB50Data(at); });
}

DayRecords<VQOrderData_Packet> CVQTradeData::GetVQHistoryOrderData(std::string_view code, std::string_view market,
                                                                   int date) const
{
    return ReadDay<VQOrderData_Packet>(*this, code, market, SaveKind::Orders, date,
                                       [this](StockPosition at) { return GetVQDynOrderData(at); });
}

bool CVQTradeData::ReadVQMinuteMapData(VQONEMINUTEMAP_DATA& map, int date) const
{
    stock_hq& quote = map.quote;
    const SecurityKey key{quote.market, quote.code};
    if (GetVQStockDynData(quote, SearchStockCode(key.code, key.market)) == kNoPosition)
        GetVQStockHistoryStockHQ(quote, SearchStockCodeLS(key.code, key.market), nullptr);
    const int market = FindMarket(quote.market);
    const int today = GetDataDate(market);
    date = date > 0 ? date : today;
    Prepare(map);

    // A trading day whose data has not come yet keeps its place, so that the chart can ask for it.
    const std::vector<std::int32_t> held = IntradayDates(*this, quote, date);
    std::set<std::int32_t> dates(held.begin(), held.end());
    std::ranges::copy_if(GetExchangeDateTable(market), std::inserter(dates, dates.end()),
                         [&](int day) { return day < date; });
    dates.insert(date);
    std::vector<std::int32_t> shown(map.earlierDays + 1, -1);
    std::copy_n(dates.rbegin(), std::min(dates.size(), shown.size()), shown.rbegin());

    map.dates.fill(-1);
    map.rowCounts = {};
    const int wholeDay = TradingMinutes(quote.sessions);
    map.time =
        date == today ? std::max(quote.time, GetDynLastUpdateTime(market)) : SlotMinute(quote.sessions, wholeDay) * 60;
    for (int number = 0; number <= map.earlierDays; ++number) {
        bool whole = true;
        const auto day = shown[number] > 0 ? GetVQOneMinuteDataAtOnce(quote.code, quote.market, shown[number], whole)
                                           : DayRecords<VQOneMinuteData>();
        PutDay(map, number, day,
               shown[number] == today ? TodayLastSlot(day, quote.sessions, map.time, whole) : wholeDay);
    }
    Summarise(map);
    map.ticks =
        map.chartMode != 0 ? ReadVQTickData(quote.code, quote.market, date).records : std::vector<VQTickData_Packet>();
    return std::ranges::any_of(map.rowCounts, std::identity());
}

void CVQTradeData::TranslateTickDataToOneMinuteData(std::span<const VQTickData_Packet> ticks,
                                                    VQONEMINUTEMAP_DATA& map) const
{
    const stock_hq& quote = map.quote;
    map.quote.sessions = GetExchTime(FindMarket(quote.market), &quote);
    Prepare(map);
    // The ticks may be the map's own.
    DayRecords<VQTickData_Packet> day{quote.date,
                                      ScaledPrice(quote[Field::PreviousClose]),
                                      Saturated<std::uint32_t>(quote[Field::VolumeRatioBase]),
                                      {ticks.begin(), ticks.end()}};
    PutDay(map, map.earlierDays, MinutesOf(day, quote.sessions), 0);
    Summarise(map);
    map.time = day.records.empty() ? 0 : day.records.back().seconds();
    map.ticks = std::move(day.records);
}

Status CVQTradeData::TranslateDynDataToVQKData(StockPosition position)
{
    const auto record = GetDynRecord(position);
    const int date = GetDataDate(MarketOf(position));
    if (!record || record->last <= 0 || date <= 0)
        return {};
    const StoredBar bar = ToStoredBar(DayBar(*record, date), record->type, Period::Day);
    if (Status stored = _PutMb1900KData(record->code, record->market, Period::Day, {&bar, 1}); !stored)
        return stored;
    const exchange_time sessions = SessionsOf(*this, *record);
    const auto minutes = GetVQOneMinuteData(record->code, record->market, date);
    if (!IsWholeDay(minutes.records, *record, sessions, kMinuteSources))
        return {};
    std::map<int, std::vector<StoredBar>> bars;
    AddMinutePeriodBars(*this, minutes, record->type, sessions, bars);
    return PutMinutePeriodBars(*this, record->code, record->market, bars);
}

Status CVQTradeData::TranslateDynDataToVQSaveData(StockPosition position)
{
    const auto record = GetDynRecord(position);
    if (!record || GetDataDate(MarketOf(position)) <= 0)
        return {};
    const exchange_time sessions = SessionsOf(*this, *record);
    auto ticks = ReadVQTickData(record->code, record->market, 0);
    auto minutes = GetVQOneMinuteData(record->code, record->market, 0);
    // A saved day is never asked of the server again, so the scraps of a stock glanced at must not pass for one: nor
    // do the ticks of quotes alone where only the server's minutes came.
    if (!IsWholeDay(TranslateRTTickTo1Minute(ticks.records, sessions), *record, sessions, kTickSources))
        ticks.records.clear();
    if (!IsWholeDay(minutes.records, *record, sessions, kMinuteSources))
        minutes.records.clear();

    for (const Status& saved :
         {SaveDay(*this, *record, SaveKind::Ticks, ticks), SaveDay(*this, *record, SaveKind::Minutes, minutes),
          SaveDay(*this, *record, SaveKind::Steps, GetVQHistoryStepData(record->code, record->market, 0)),
          SaveDay(*this, *record, SaveKind::Queues, GetVQHistoryAB50Data(record->code, record->market, 0)),
          SaveDay(*this, *record, SaveKind::Orders, GetVQHistoryOrderData(record->code, record->market, 0))}) {
        if (!saved)
            return saved;
    }
    return {};
}

Status CVQTradeData::SaveVQ1MinuteFromeSaveTick(std::string_view code, std::string_view market, int date,
                                                ByteView savedTicks)
{
    const auto ticks = UnpackSavedDay<VQTickData_Packet>(savedTicks);
    if (!ticks)
        return Failure{Format("%s%s在%d的Tick数据有误", market, code, date)};
    return SaveVQSaveData(code, market, SaveKind::Minutes, date,
                          PackSavedDay(MinutesOf(*ticks, SessionsOf(*this, code, market))).bytes);
}

Status CVQTradeData::Create1MinuteDataFromTick(std::string_view code, std::string_view market)
{
    for (const int date : GetVQSaveData_DateTable(code, market, SaveKind::Ticks)) {
        const auto ticks = ReadVQSaveData(code, market, SaveKind::Ticks, date, DayReading::Once);
        if (Status saved = ticks ? SaveVQ1MinuteFromeSaveTick(code, market, date, ticks->bytes) : Status(); !saved)
            return saved;
    }
    return {};
}

Status CVQTradeData::CreateXMinuteDataFrom1Minute(std::string_view code, std::string_view market)
{
    const std::uint32_t type = GetStockType(code, market);
    const exchange_time sessions = SessionsOf(*this, code, market);
    // A shorter period whose count is 0 is no longer built, and what was built of it goes.
    for (const StoredMinutePeriod& stored : kStoredMinutePeriods) {
        if (Status deleted = KeepsBarsOf(stored.period) ? Status() : DeleteVQKData(code, market, stored.period);
            !deleted)
            return deleted;
    }
    std::map<int, std::vector<StoredBar>> bars;
    for (const int date : GetVQSaveData_DateTable(code, market, SaveKind::Minutes))
        AddMinutePeriodBars(*this, MinutesInPassing(*this, code, market, date), type, sessions, bars);
    return PutMinutePeriodBars(*this, code, market, bars);
}

}  // namespace tt
