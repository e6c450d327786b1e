// The engine's life, its settings file, and what it knows of each market.
#include "base/Calendar.h"
#include "base/Codec.h"
#include "base/IniFile.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "platform/quoteengine/State.h"
#include "platform/quoteengine/packing/PageFile.h"
#include "platform/quoteengine/store/CheckedFile.h"
#include "quotes/marketrules/api/TradeDataSet.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace tt {
using namespace engine;

namespace {

constexpr int kExchangeRateFigure = 5;

/// Whatever trades on the mainland shares one calendar, and Hong Kong's stocks and futures another. The other markets
/// keep no days shut beyond their stored ones.
std::optional<HolidayCalendar> CalendarOf(int market)
{
    if (!IsMarket(market))
        return std::nullopt;
    if (market <= Market::MI || market == Market::CF)
        return HolidayCalendar::Mainland;
    if (market == Market::HK || market == Market::HKF)
        return HolidayCalendar::HongKong;
    return std::nullopt;
}

/// The market whose store a calendar's days come from first.
int LeadingMarket(HolidayCalendar holidays)
{
    return holidays == HolidayCalendar::HongKong ? Market::HK : Market::SH;
}

/// The weekdays next to `date` in one direction that are holidays too, fixed or in `closed`.
int ClosedRunFrom(int date, int direction, std::span<const std::int32_t> closed, HolidayCalendar holidays)
{
    int run = 0;
    for (date = AddWeekdays(date, direction);
         IsFixedHoliday(date, holidays) || std::ranges::binary_search(closed, date);
         date = AddWeekdays(date, direction))
        run += IsFixedHoliday(date, holidays) ? 0 : 1;
    return run;
}

/// The weekday is no holiday that the calendar or `closed` already tells, and would not make one longer than any.
bool CouldHaveBeenShut(int date, std::span<const std::int32_t> calendar, std::span<const std::int32_t> closed,
                       HolidayCalendar holidays)
{
    if (!IsValidDate(date) || IsWeekend(date) || IsFixedHoliday(date, holidays))
        return false;
    if (calendar.empty() || date >= calendar.back() || std::ranges::binary_search(calendar, date))
        return false;
    if (std::ranges::binary_search(closed, date))
        return false;
    // A server that keeps no past lists at all must not shut the market for good.
    return ClosedRunFrom(date, -1, closed, holidays) + 1 + ClosedRunFrom(date, 1, closed, holidays) <= kLongestClosure;
}

void AddClosedDate(int date, std::vector<std::int32_t>& closed)
{
    closed.insert(std::ranges::lower_bound(closed, date), date);
}

/// The closed days of a calendar that the server told of, one yyyymmdd a line, so that a restart knows them at once.
/// The mainland's file keeps the name that it has always had.
Path ClosedDatesFile(const Path& root, HolidayCalendar holidays)
{
    return ResolvePath(root, holidays == HolidayCalendar::HongKong ? "vqconfig\\ClosedDatesHK.txt"
                                                                   : "vqconfig\\ClosedDates.txt")
        .value_or(Path());
}

/// What a file of closed days holds: its dates, and whether anything else was found in it.
struct KeptClosedDates {
    std::vector<std::int32_t> dates;
    bool spoilt = false;
};

KeptClosedDates ReadClosedDates(const Path& file)
{
    // Some twenty days a year: a file much larger than a lifetime's is no list of them.
    constexpr std::uintmax_t kLargest = 64 * 1024;
    if (!FileExists(file))
        return {};
    std::error_code error;
    if (const std::uintmax_t size = std::filesystem::file_size(file, error); error || size > kLargest) {
        LogWarning("休市日文件“%s”过大或不能读出, 不予采用", PathText(file));
        return {.spoilt = true};
    }
    const auto bytes = ReadFile(file);
    if (!bytes) {
        LogWarning("休市日文件不能读出: %s", bytes.Reason());
        return {.spoilt = true};
    }
    KeptClosedDates kept;
    for (const std::string_view line : Split(TextOf(*bytes), "\r\n")) {
        const std::string_view text = Trim(line);
        if (text.size() == 8 && IsDigits(text) && IsValidDate(ToInt(text)))
            kept.dates.push_back(ToInt(text));
        else
            kept.spoilt = true;
    }
    if (kept.spoilt)
        LogWarning("休市日文件“%s”有不是日期的行, 已略去", PathText(file));
    return kept;
}

/// On the program's writer: a day is learnt on whichever thread asked the server for it.
void SaveClosedDates(const Path& file, std::span<const std::int32_t> closed)
{
    std::string text;
    for (const std::int32_t date : closed)
        text += Format("%d\n", date);
    const ByteView bytes = BytesOfAll(text);
    WriteBehind::Shared().Write(file, Bytes(bytes.begin(), bytes.end()), Durability::Synced,
                                [](const Failure& failure) { LogWarning("休市日文件未能保存: %s", failure.reason); });
}

/// The settings file's content; under the engine's lock.
Bytes SettingsBytes(const engine::State& state)
{
    const VQKrvSystemSet_Head& head = state.settings;
    ByteWriter out;
    out.Write(head);
    for (const MarketData& market : state.markets) {
        const std::size_t offset = head.firstBlockOffset + static_cast<std::size_t>(market.number) * head.blockStride;
        out.WriteZeros(offset - out.Size());
        out.Write(market.settings);
    }
    return out.Take();
}

Path SettingsFile(const Path& root)
{
    return ResolvePath(root, "vqconfig\\VQKrvSet.set").value_or(Path());
}

/// Takes the settings over only when all 24 records are there.
bool ParseSettings(ByteView bytes, State& state)
{
    ByteReader in(bytes);
    const auto head = in.Read<VQKrvSystemSet_Head>();
    if (head.firstBlockOffset < int{sizeof head} || head.blockStride < int{sizeof(VQKrvSystemSet_SSE)})
        return false;
    std::vector<VQKrvSystemSet_SSE> records;
    for (std::size_t market = 0; market < kMarketCount; ++market) {
        in.Seek(head.firstBlockOffset + market * head.blockStride);
        records.push_back(in.Read<VQKrvSystemSet_SSE>());
    }
    if (!in.Ok())
        return false;

    state.settings = head;
    for (MarketData& market : state.markets) {
        if (!records[market.number].flag.empty())
            market.settings = records[market.number];
        std::ranges::fill(market.settings.tableSlots, 0);
    }
    state.PublishMarketsInUse();
    return true;
}

std::string NewsSetting(const Path& root, std::string_view section, int number)
{
    const Path file = ResolvePath(root, "vqconfig\\NewsSet.ini").value_or(Path());
    return IniFile::LoadOrEmpty(file).GetText(section, std::to_string(number));
}

const VQKrvSystemSet_StockType* FindType(const MarketData& market, std::uint32_t type)
{
    const auto row =
        std::ranges::find(market.tables.types, static_cast<int>(TypeOf(type)), &VQKrvSystemSet_StockType::type);
    return row != market.tables.types.end() ? &*row : nullptr;
}

}  // namespace

CVQTradeData::CVQTradeData(Path root) : CVQTradeData(root, std::make_unique<State>()) {}

CVQTradeData::CVQTradeData(const Path& root, std::unique_ptr<State> state)
    : HistoryStore(root,
                   [this] {
                       const auto lock = Lock();
                       return m_state->settings;
                   }),
      BaseDataStore(root), SideTables(root), m_state(std::move(state))
{
    m_state->root = root;
    // Opened here rather than by the first stream that moves into it, under the engine's lock.
    engine::PageFile::Instance();
    for (int number = 0; MarketData & market : m_state->markets) {
        market.number = number++;
        marketrules::CVQTradeDataSet::GetMarketDefine(market.settings, market.tables, market.number);
    }
    m_state->PublishMarketsInUse();
}

CVQTradeData::~CVQTradeData()
{
    StopMyDynIndexThread();
    // They read with the engine's own calls.
    m_state->lentReader = {};
    m_state->tradeReader = {};
}

std::unique_lock<std::recursive_mutex> CVQTradeData::Lock() const
{
    std::unique_lock lock(m_state->mutex, std::try_to_lock);
    if (!lock) {
        ++m_state->lockWaiters;
        m_state->SpinForReaderInTurns(lock);
        if (!lock)
            lock.lock();
        --m_state->lockWaiters;
    }
    return lock;
}

void CVQTradeData::LetLockWaitersIn(std::unique_lock<std::recursive_mutex>& lock) const
{
    if (m_state->lockWaiters > 0)
        m_state->LetWaitersIn(lock);
}

ReaderInTurns CVQTradeData::ReadInTurns() const
{
    return ReaderInTurns(*m_state);
}

ReaderInTurns::ReaderInTurns(const engine::State& state) : m_state(state)
{
    ++m_state.readersInTurns;
}

ReaderInTurns::~ReaderInTurns()
{
    --m_state.readersInTurns;
}

void ReaderInTurns::Moved() const
{
    m_state.readersMoves.fetch_add(1, std::memory_order_relaxed);
}

const Path& CVQTradeData::Root() const
{
    return m_state->root;
}

Path CVQTradeData::GetMDFPath_Config() const
{
    return SettingsFile(Root()).parent_path();
}

Status CVQTradeData::ReadSystemSet()
{
    // The file is read, set aside and written without the engine's lock, which every reader of quotes waits for.
    if (const Path file = SettingsFile(Root()); FileExists(file)) {
        const auto bytes = ReadFile(file);
        if (!bytes)
            return Failure{bytes.Reason()};
        {
            const auto lock = Lock();
            if (ParseSettings(*bytes, *m_state))
                return {};
        }
        const auto aside = KeepAside(file);
        if (!aside)
            return Failure{aside.Reason()};
        ReportDamagedFile(Format("系统设置文件“%s”无法读取（不足24个市场的记录），%s，各市场的行情设置恢复为默认。",
                                 PathText(file.filename()), KeptAsideText(aside)));
    }
    // The defaults are there for every reader at once, and on the disk once the program's writer has been there: a
    // start, which reads them on the window thread when its settings changed, does not wait for the disk.
    const auto lock = Lock();
    WriteBehind::Shared().Write(SettingsFile(Root()), SettingsBytes(*m_state), Durability::Synced,
                                [](const Failure& failure) { LogError("%s", failure.reason); });
    return {};
}

Status CVQTradeData::_SaveSystemSet()
{
    auto lock = Lock();
    const Bytes settings = SettingsBytes(*m_state);
    const std::uint64_t place = m_state->settingsWrites.Take();
    // Quotes and their readers go on while the disk works.
    lock.unlock();
    return m_state->settingsWrites.Land(place, [&] { return ReplaceFile(SettingsFile(Root()), settings); });
}

void CVQTradeData::SaveSystemSetBehind(std::function<void(const Status&)> written)
{
    auto lock = Lock();
    Bytes settings = SettingsBytes(*m_state);
    const std::uint64_t place = m_state->settingsWrites.Take();
    lock.unlock();
    // Handed over in its place among the direct writes, so that the file still only goes forward: a later one
    // supersedes it, an earlier one that lands after it is dropped. Dropped itself, a newer content is on the disk.
    bool handedOver = false;
    static_cast<void>(m_state->settingsWrites.Land(place, [&] {
        handedOver = true;
        WriteBehind::Shared().Write(SettingsFile(Root()), std::move(settings), Durability::Synced, {}, written);
        return Status();
    }));
    if (!handedOver && written)
        written(Status());
}

VQKrvSystemSet_Head& CVQTradeData::SystemSet()
{
    return m_state->settings;
}

VQKrvSystemSet_SSE& CVQTradeData::MarketSet(int market)
{
    return m_state->markets.at(market).settings;
}

const VQKrvSystemSet_SSE& CVQTradeData::MarketSet(int market) const
{
    return m_state->markets.at(market).settings;
}

void CVQTradeData::ChangeSystemSet(const std::function<void(VQKrvSystemSet_Head&)>& change)
{
    const auto lock = Lock();
    change(m_state->settings);
}

bool CVQTradeData::SetMarketInUse(int market, bool inUse)
{
    const auto lock = Lock();
    const bool was = std::exchange(MarketSet(market).inUse, inUse ? 1 : 0) != 0;
    m_state->PublishMarketsInUse();
    return was;
}

bool CVQTradeData::IsMarketInUse(int market) const
{
    return IsMarket(market) && (m_state->marketsInUse.load(std::memory_order_acquire) & MarketBit(market));
}

const MarketTables& CVQTradeData::GetMarketTables(int market) const
{
    return m_state->markets.at(market).tables;
}

std::uint32_t CVQTradeData::GetNetworkId() const
{
    return Crc32(BytesOfAll(Root().native()));
}

std::string CVQTradeData::GetNewFileSet(int number) const
{
    return NewsSetting(Root(), "News", number);
}

std::string CVQTradeData::GetMatchName(int number) const
{
    return NewsSetting(Root(), "Match", number);
}

std::string_view CVQTradeData::GetExchangeFileFlag(int market) const
{
    return IsMarket(market) ? MarketSet(market).flag.view() : "";
}

std::string_view CVQTradeData::GetExchangeName(int market) const
{
    return IsMarket(market) ? MarketSet(market).fullName.view() : "";
}

std::string_view CVQTradeData::GetExchangeName_JC(int market) const
{
    return IsMarket(market) ? MarketSet(market).shortName.view() : "";
}

int CVQTradeData::FindMarket(std::string_view text) const
{
    const auto lock = Lock();
    return m_state->FindMarket(text);
}

int CVQTradeData::GetDataLevel(int market) const
{
    const auto lock = Lock();
    return IsMarket(market) ? m_state->markets[market].level : 0;
}

QuoteStanding CVQTradeData::GetQuoteStanding(int market) const
{
    return IsMarket(market) ? m_standings[static_cast<std::size_t>(market)].load(std::memory_order_relaxed)
                            : QuoteStanding::Live;
}

void CVQTradeData::SetQuoteStanding(int market, QuoteStanding standing)
{
    if (IsMarket(market))
        m_standings[static_cast<std::size_t>(market)].store(standing, std::memory_order_relaxed);
}

void CVQTradeData::SetDataLevel(int number, int level)
{
    const auto lock = Lock();
    MarketData* market = m_state->Market(number);
    if (!market || market->level == std::max(level, 0))
        return;
    market->level = std::max(level, 0);
    market->hasDay = false;
    market->head = {};
    market->EmptyDay();
}

exchange_time CVQTradeData::GetExchTime(int market, const stock_hq* quote) const
{
    if (quote && quote->sessions.count > 0 && quote->sessions.count <= 4)
        return quote->sessions;
    const auto lock = Lock();
    // Block and own indexes have no hours of their own: they follow Shanghai.
    const auto hasHours = [&] { return MarketSet(market).sessions.count > 0 && MarketSet(market).sessions.count <= 4; };
    return MarketSet(IsMarket(market) && hasHours() ? market : Market::SH).sessions;
}

double CVQTradeData::GetVolRateTime(int market, const stock_hq* quote) const
{
    return DayFraction(GetExchTime(market, quote),
                       quote && quote->time > 0 ? quote->time : GetDynLastUpdateTime(market));
}

std::vector<std::int32_t> CVQTradeData::GetExchangeDateTable(int market) const
{
    if (!IsMarket(market))
        return {};
    // The mainland's calendar is as full as any of their stores makes it; Hong Kong's futures follow its stocks'.
    std::vector<int> sources{market};
    if (CalendarOf(market) == HolidayCalendar::Mainland)
        sources = market == Market::SZ || market == Market::SH ? std::vector{+Market::SZ, +Market::SH}
                                                               : std::vector{+Market::SZ, +Market::SH, market};
    else if (market == Market::HKF)
        sources = {+Market::HK, +Market::HKF};
    // The stores keep their dates in order, so the calendars are merged rather than sorted: each day tab of a list
    // asks for the calendar.
    std::vector<std::int32_t> dates;
    for (const int source : sources) {
        std::vector<std::int32_t> own = StoredTradingDates(GetExchangeFileFlag(source));
        own.push_back(GetDataDate(source));
        if (!std::ranges::is_sorted(own))
            std::ranges::sort(own);
        std::vector<std::int32_t> merged;
        merged.reserve(dates.size() + own.size());
        std::ranges::set_union(dates, own, std::back_inserter(merged));
        dates = std::move(merged);
    }
    std::erase(dates, 0);
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

void CVQTradeData::NoteClosedDate(int market, int date)
{
    const auto holidays = CalendarOf(market);
    if (!holidays)
        return;
    RecallClosedDates(market);
    const std::vector<std::int32_t> calendar = GetExchangeDateTable(market);
    State::ClosedDates& known = m_state->closedDates[static_cast<std::size_t>(*holidays)];
    const std::scoped_lock lock(known.mutex);
    if (!CouldHaveBeenShut(date, calendar, known.dates, *holidays))
        return;
    AddClosedDate(date, known.dates);
    // Until the kept days are taken in, keeping the list would lose them.
    if (known.recalled)
        SaveClosedDates(ClosedDatesFile(Root(), *holidays), known.dates);
}

std::vector<std::int32_t> CVQTradeData::GetClosedDates(int market) const
{
    const auto holidays = CalendarOf(market);
    if (!holidays)
        return {};
    RecallClosedDates(market);
    State::ClosedDates& known = m_state->closedDates[static_cast<std::size_t>(*holidays)];
    const std::scoped_lock lock(known.mutex);
    return known.dates;
}

void CVQTradeData::RecallClosedDates(int market) const
{
    const HolidayCalendar holidays = CalendarOf(market).value();
    State::ClosedDates& known = m_state->closedDates[static_cast<std::size_t>(holidays)];
    const int leading = LeadingMarket(holidays);
    const int dataDate = holidays == HolidayCalendar::Mainland
                             ? std::max(GetDataDate(Market::SH), GetDataDate(Market::SZ))
                             : GetDataDate(leading);
    if (known.recalled || dataDate <= 0)
        return;
    const Path file = ClosedDatesFile(Root(), holidays);
    const std::vector<std::int32_t> calendar = GetExchangeDateTable(leading);
    const std::scoped_lock lock(known.mutex);
    if (known.recalled)
        return;
    const KeptClosedDates kept = ReadClosedDates(file);
    std::vector<std::int32_t>& closed = known.dates;
    const std::size_t learnt = closed.size();
    const auto refused = std::ranges::count_if(kept.dates, [&](std::int32_t date) {
        if (!CouldHaveBeenShut(date, calendar, closed, holidays))
            return true;
        AddClosedDate(date, closed);
        return false;
    });
    if (refused > 0)
        LogWarning("休市日文件“%s”有%d天与行情日历不符, 不予采用", PathText(file), refused);
    // A spoilt file is kept for a look; the days taken from it are kept anew.
    if (kept.spoilt)
        ReportDamagedFile(Format("休市日文件“%s”无法全部读取，%s，读出的日子照常采用。", PathText(file.filename()),
                                 KeptAsideText(KeepAside(file))));
    if (learnt > 0 || refused > 0 || kept.spoilt)
        SaveClosedDates(file, closed);
    known.recalled = true;
}

double CVQTradeData::GetCerExchangeRate(std::uint32_t type, int market) const
{
    const VQKrvSystemSet_StockType* row = IsMarket(market) ? FindType(m_state->markets[market], type) : nullptr;
    return row && row->figures[kExchangeRateFigure] > 0 ? row->figures[kExchangeRateFigure] : 1;
}

std::string CVQTradeData::GetStockClassName(std::uint32_t type) const
{
    for (const MarketData& market : m_state->markets) {
        if (const VQKrvSystemSet_StockType* row = FindType(market, type))
            return row->name.str();
    }
    return IsIndex(type) ? "指数" : "";
}

}  // namespace tt
