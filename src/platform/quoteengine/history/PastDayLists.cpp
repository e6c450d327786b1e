// The price lists of past days and periods, and their ".ddv" files.
#include "base/Calendar.h"
#include "base/Codec.h"
#include "base/Files.h"
#include "base/Text.h"
#include "platform/quoteengine/history/BarSeries.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <cstdio>

namespace tt {
using namespace engine;

namespace {

struct DayViewHead {
    FixedText<16> title{".历史行情数据."};
    std::array<std::uint32_t, 4> identity = kFileIdentity;
    FixedText<4> market;
    std::uint8_t reserved[12] = {};
    std::int32_t firstDate = 0;
    std::int32_t lastDate = 0;
    std::uint8_t reserved2[16] = {};
    std::uint32_t count = 0;
    std::uint32_t checksum = 0;
    std::uint8_t reserved3[8] = {};
};
static_assert(sizeof(DayViewHead) == 88 && offsetof(DayViewHead, firstDate) == 48 &&
              offsetof(DayViewHead, count) == 72);

/// A kind of calendar period.
struct PeriodKind {
    int kind;
    char letter;
    int months;  ///< 0 for the week
    const char* name;
};

constexpr PeriodKind kPeriodKinds[] = {{DateKind::Week, 'W', 0, "周"},
                                       {DateKind::Month, 'M', 1, "月"},
                                       {DateKind::Quarter, 'S', 3, "季"},
                                       {DateKind::Year, 'Y', 12, "年"}};

/// The first and last day of the period that lies `back` periods before the one around `date`.
std::pair<int, int> PeriodAround(int date, const PeriodKind& kind, int back)
{
    if (kind.months == 0) {
        const int monday = AddDays(date, -((DayOfWeek(date) + 6) % 7) - 7 * back);
        return {monday, AddDays(monday, 4)};
    }
    const int first =
        AddMonths(MakeDate(YearOf(date), (MonthOf(date) - 1) / kind.months * kind.months + 1, 1), -back * kind.months);
    return {first, AddDays(AddMonths(first, kind.months), -1)};
}

/// The days that a market traded, by its stored calendar, and those that it is known to have been shut beyond it.
struct MarketDays {
    std::vector<std::int32_t> calendar, closed;
    HolidayCalendar holidays = HolidayCalendar::Mainland;
};

/// The market whose days the lists follow: Shanghai's, or Hong Kong's where only Hong Kong has its day.
int ListedMarket(const CVQTradeData& engine)
{
    const bool hongKongOnly = std::max(engine.GetDataDate(Market::SH), engine.GetDataDate(Market::SZ)) <= 0 &&
                              engine.GetDataDate(Market::HK) > 0;
    return hongKongOnly ? Market::HK : Market::SH;
}

HolidayCalendar HolidaysOf(int market)
{
    return market == Market::HK ? HolidayCalendar::HongKong : HolidayCalendar::Mainland;
}

/// Whether nothing traded in the week from `monday`, by the calendar where it reaches and past it by the days known
/// to have been shut.
bool WeekWasShut(int monday, const MarketDays& days)
{
    const int friday = AddDays(monday, 4);
    const std::span<const std::int32_t> calendar = days.calendar;
    const auto next = std::ranges::lower_bound(calendar, monday);
    if (next == calendar.begin() || next == calendar.end()) {
        for (int date = monday; date <= friday; date = NextWeekday(date)) {
            if (!IsFixedHoliday(date, days.holidays) && !std::ranges::binary_search(days.closed, date))
                return false;
        }
        return true;
    }
    if (*next <= friday)
        return false;
    // More weekdays left out than any holiday shuts are days that were never stored.
    int weekdays = 0;
    for (int date = NextWeekday(*std::prev(next)); date < *next; date = NextWeekday(date))
        ++weekdays;
    return weekdays <= kLongestClosure;
}

/// How many weeks before the one around `date` the `back`-th that traded lies.
int WeeksBack(int date, int back, const MarketDays& days)
{
    const int monday = AddDays(date, -((DayOfWeek(date) + 6) % 7));
    int weeks = 0;
    for (int traded = 0; traded < back;)
        traded += WeekWasShut(AddDays(monday, -7 * ++weeks), days) ? 0 : 1;
    return weeks;
}

/// `days` is not empty.
VQHQHistory_Packet RecordOf(const stock_hq& quote, std::span<const analysisdata> days, double usualLots)
{
    const analysisdata& last = days.back();
    VQHQHistory_Packet record{.shortCode = CutText(quote.code, 6),
                              .type = static_cast<std::uint8_t>(quote.type),
                              .decimals = static_cast<std::int8_t>(quote.decimals),
                              .tradingDays = Saturated<std::uint16_t>(days.size()),
                              .date = last.date,
                              .previousClose = ScaledPrice(days.front().previousClose),
                              .open = ScaledPrice(days.front().open),
                              .high = ScaledPrice(std::ranges::max(days, {}, &analysisdata::high).high),
                              .low = ScaledPrice(std::ranges::min(days, {}, &analysisdata::low).low),
                              .close = ScaledPrice(last.close),
                              .highestClose = ScaledPrice(std::ranges::max(days, {}, &analysisdata::close).close),
                              .lowestClose = ScaledPrice(std::ranges::min(days, {}, &analysisdata::close).close),
                              .circulatingShares = Saturated<std::uint32_t>(quote.price(Field::CirculatingShares)),
                              .code = quote.code,
                              .volumeRatioBase = Saturated<std::uint32_t>(usualLots * days.size()),
                              .openInterest = last.openInterest};
    double volume = 0;
    double amount = 0;
    double bought = 0;
    double trades = 0;
    for (const analysisdata& day : days) {
        volume += day.volume;
        amount += day.amount;
        bought += day.volume * day.buyShare;
        trades += day.tradeCount;
    }
    const auto split = [](double value) {
        const auto whole = std::min(Saturated<std::uint64_t>(value), (std::uint64_t{1} << 40) - 1);
        return std::pair(static_cast<std::uint8_t>(whole >> 32), static_cast<std::uint32_t>(whole));
    };
    std::tie(record.volumeHigh, record.volumeLow) = split(volume);
    std::tie(record.amountHigh, record.amountLow) = split(amount / 10);
    record.buyShare = Saturated<std::uint16_t>(10000 * Ratio(bought, volume));
    record.trades = Saturated<std::int32_t>(trades);

    const std::int32_t extra = ScaledPrice(IsContract(quote.type) ? last.indexAverage : last.netValue);
    if (IsIndex(quote.type))
        record.breadth = {last.memberCount, last.advancers, last.decliners, last.unchanged};
    else
        record.breadth = {static_cast<std::uint16_t>(extra), static_cast<std::uint16_t>(extra >> 16)};
    return record;
}

}  // namespace

// Both names are made for every market of every day tab as a list is opened, so they are put together directly.

std::string DayViewFileName(std::string_view flag, int firstDate, int lastDate)
{
    const auto sixDigits = [](std::string& text, int date) {
        char digits[16];
        text.append(digits, static_cast<std::size_t>(std::snprintf(digits, sizeof digits, "%06d", date % 1000000)));
    };
    std::string name(flag);
    sixDigits(name, lastDate);
    if (firstDate != lastDate) {
        name += '-';
        sixDigits(name, firstDate);
    }
    return name += ".ddv";
}

std::string DayViewServerPath(std::string_view flag, int market, int level, int firstDate, int lastDate)
{
    std::string path = market == Market::HK ? "hk:..\\data" : "..\\data";
    if (level > 1)
        path += std::to_string(level);
    path.append("\\viewdata\\").append(flag).append("\\").append(flag).append(std::to_string(YearOf(lastDate)));
    path.append("\\").append(DayViewFileName(flag, firstDate, lastDate));
    return ToLower(path);
}

Bytes PackDayView(const DayView& view)
{
    std::vector<VQHQHistory_Packet> records = view.records;
    std::ranges::stable_sort(records, {}, &VQHQHistory_Packet::fullCode);
    ByteWriter out;
    out.Write(DayViewHead{.market = view.market,
                          .firstDate = view.firstDate,
                          .lastDate = view.lastDate,
                          .count = static_cast<std::uint32_t>(records.size()),
                          .checksum = Crc32(BytesOfAll(records))});
    out.WriteArray(records);
    return out.Take();
}

std::optional<DayView> UnpackDayView(ByteView bytes)
{
    ByteReader in(bytes);
    const auto head = in.Read<DayViewHead>();
    DayView view{head.market, head.firstDate, head.lastDate, in.ReadArray<VQHQHistory_Packet>(head.count)};
    if (!in.Ok() || head.title != DayViewHead{}.title || head.identity != kFileIdentity ||
        head.checksum != Crc32(BytesOfAll(view.records)))
        return std::nullopt;
    return view;
}

std::optional<DayView> ReadDayViewData(const Path& file)
{
    const auto bytes = ReadFile(file);
    return bytes ? UnpackDayView(*bytes) : std::nullopt;
}

std::optional<DayViewSummary> ReadDayViewSummary(const Path& file)
{
    const auto bytes = ReadFileRange(file, 0, sizeof(DayViewHead));
    if (!bytes || bytes->size() != sizeof(DayViewHead))
        return std::nullopt;
    const auto head = ByteReader(*bytes).Read<DayViewHead>();
    // A market flag has two letters at most: the third byte of its field is always 0.
    if (head.title != DayViewHead{}.title || head.identity != kFileIdentity || head.market.view().size() > 2 ||
        head.count < 1)
        return std::nullopt;
    return DayViewSummary{.market = head.market.str(),
                          .firstDate = head.firstDate,
                          .lastDate = head.lastDate,
                          .count = static_cast<int>(std::min<std::uint32_t>(head.count, INT32_MAX))};
}

std::optional<VQHQHistory_Packet> CalcHistoryHQ(const Mb1900KDataPacket& packet, const VQPriceListDateTable& table)
{
    const std::span<const analysisdata> bars =
        packet.bars.first(std::clamp<std::ptrdiff_t>(packet.count, 0, packet.bars.size()));
    const auto first = std::ranges::lower_bound(bars, table.date, {}, &analysisdata::date);
    const auto end = std::ranges::upper_bound(bars, std::max(table.date, table.endDate), {}, &analysisdata::date);
    if (!packet.quote || first >= end)
        return std::nullopt;
    const std::span before(first - std::min<std::ptrdiff_t>(first - bars.begin(), kVolumeRatioDays), first);
    const double volume = std::accumulate(before.begin(), before.end(), 0.0,
                                          [](double sum, const analysisdata& day) { return sum + day.volume; });
    return RecordOf(*packet.quote, {first, end}, Units(*packet.quote).Lots(Ratio(volume, before.size())));
}

void CVQTradeData::GetVQHistoryHQFileName(VQPriceListDateTable& table, int today) const
{
    const int step = table.kind % 100;
    const int chosen = IsValidDate(table.date) && (step == 0 || table.kind >= DateKind::Range) ? table.date : today;
    if (!IsValidDate(chosen))
        return;
    const auto period = std::ranges::find(kPeriodKinds, table.kind - step, &PeriodKind::kind);
    table.periodLetter = period != std::end(kPeriodKinds) ? period->letter : 0;
    table.date = chosen;
    if (period != std::end(kPeriodKinds)) {
        // A week of holidays has no list: the weeks back are those that traded.
        int back = std::max(step - 1, 0);
        if (period->months == 0 && back > 0) {
            const int market = ListedMarket(*this);
            back = WeeksBack(chosen, back, {GetExchangeDateTable(market), GetClosedDates(market), HolidaysOf(market)});
        }
        std::tie(table.date, table.endDate) = PeriodAround(chosen, *period, back);
    } else if (table.kind >= DateKind::Range) {
        table.endDate = IsValidDate(table.endDate) ? std::max(table.endDate, chosen) : chosen;
    } else {
        // The calendar is merged from the stores' dates each time: only a list of some days back needs it, and
        // every list of the first screen is named before that screen is drawn. A chosen day that turned out shut is
        // shown as the day that traded before it.
        const int market = ListedMarket(*this);
        const std::vector<std::int32_t> closed = GetClosedDates(market);
        const int daysBack = std::ranges::binary_search(closed, table.date) ? 1 : std::max(step - 1, 0);
        if (daysBack > 0) {
            const std::vector<std::int32_t> calendar = GetExchangeDateTable(market);
            for (int back = 0; back < daysBack; ++back)
                table.date = TradingDayBefore(table.date, calendar, closed, HolidaysOf(market));
        }
        table.endDate = table.date;
    }
    table.periodFirstDate = table.date;
    table.periodLastDate = table.endDate;
    // A period that is still running changes daily, so its list is stored under the day reached.
    if (IsValidDate(today) && today >= table.date)
        table.endDate = std::min(table.endDate, today);

    const std::string dates = table.date == table.endDate
                                  ? DateText(table.date, '.')
                                  : DateText(table.date, '.') + "-" + DateText(table.endDate, '.');
    table.caption = Format("%s行情(%s)",
                           period != std::end(kPeriodKinds) ? period->name
                           : table.kind >= DateKind::Range  ? "阶段"
                                                            : "日",
                           dates);
    table.fileName = PathText(DayViewFile("", table.date, table.endDate).filename());
    table.stored = false;
    // The list of a period that is still running is made again at every read: what was stored of it shows the
    // session as it stood then.
    const bool ended = !IsValidDate(today) || table.endDate < today;
    for (int market = 0; market < kMarketCount; ++market) {
        const std::string_view flag = GetExchangeFileFlag(market);
        table.marketFiles[market] = DayViewServerPath(flag, market, GetDataLevel(market), table.date, table.endDate);
        // Each day tab of a chart is named as it opens: a market's file is looked for only while none is found.
        table.stored = table.stored || (ended && HasDayView(flag, table.date, table.endDate));
    }
}

std::uint32_t CVQTradeData::ReadHistoryHQ(std::uint32_t markets, VQPriceListDateTable& table) const
{
    std::uint32_t found = 0;
    for (int market = 0; market < kMarketCount; ++market) {
        const Path file = DayViewFile(GetExchangeFileFlag(market), table.date, std::max(table.date, table.endDate));
        const auto bytes = markets & MarketBit(market) ? ReadFile(file) : Failure{};
        if (!bytes)
            continue;
        if (auto view = UnpackDayView(*bytes)) {
            table.records[market] = std::move(view->records);
            table.states[market] = 1;
            found |= MarketBit(market);
        } else {
            SetAside(file);
        }
    }
    return found;
}

Status CVQTradeData::CalcHistoryHQ_Everyday(int market)
{
    const int date = GetDataDate(market);
    if (date <= 0)
        return {};
    VQPriceListDateTable table{.kind = DateKind::Day, .date = date, .endDate = date};
    stock_hq quote;
    for (int row = 0; row < GetStockItems(market); ++row) {
        const StockPosition position = GetVQStockDynData(quote, MakePosition(market, row + kFirstStockIndex));
        if (const auto record = GetDynRecord(position); record && record->last > 0) {
            const analysisdata day = DayBar(*record, date);
            table.records[market].push_back(RecordOf(quote, {&day, 1}, quote[Field::VolumeRatioBase]));
        }
    }
    return WriteHistoryHQ(table, market, GetExchangeFileFlag(market));
}

}  // namespace tt
