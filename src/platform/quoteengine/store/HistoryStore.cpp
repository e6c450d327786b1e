/*
 * Keeps a market's bars, its saved intraday days, its trading calendar and its day views as files
 * under one folder per market. Calls first turn market, code and period into a path, then read or
 * replace the whole file there; bars are merged in memory and written back complete. m_writeMutex
 * spans each read, change and write of bars and saved days, while m_stateMutex guards the user
 * folder and the cached calendars and is taken inside the former. The limits callback is asked
 * before m_writeMutex is taken, and stored day bars feed the calendar on their way out.
 */
#include "base/Calendar.h"
#include "frameworkapi/quoteengine/History.h"
#include "platform/quoteengine/store/CheckedFile.h"

namespace tt {
using namespace engine;

namespace {

/// `base / name`, put together as one text: each join splits the path into its parts again, and a chart's day tabs ask
/// for the folders of every market as the chart opens.
Path Joined(const Path& base, std::string_view name)
{
    // Unlike the / operator, a name that starts with a slash is appended and does not replace the
    // base. "/a" and "b" give "/a/b", "/a/" and "b" the same, and an empty base gives "b" alone.
    std::string text = base.native();
    if (!text.empty() && !text.ends_with('/'))
        text += '/';
    return Path(text.append(name));
}

// Indexed by the number of the SaveKind, which SaveFolder() casts: a change of order here sends
// reads and writes to another kind's folder.
constexpr const char* kSaveFolders[] = {"tick", "minute", "step", "queue", "order"};
// A plain layout number, unlike that of a bar file, whose layout is the size of its bars.
constexpr std::uint32_t kSavedDayLayout = 1;
/// How many days a server is asked for where the settings keep everything.
constexpr int kDefaultDaysKept = 250;

/// The bytes up to the last one that any bar uses.
int SizeNeeded(std::span<const StoredBar> bars)
{
    // The size only grows from bar to bar, so each bar is scanned from its end down to the size
    // already needed. A last used byte at offset 41 gives end 42 and, rounded up to four, size 44,
    // which also ends the scan of that bar.
    std::size_t size = kMinStoredBarSize;
    for (const StoredBar& bar : bars) {
        for (std::size_t end = sizeof bar; end > size; --end) {
            if (BytesOf(bar)[end - 1] != 0)
                size = (end + 3) / 4 * 4;
        }
    }
    return static_cast<int>(size);
}

// The layout number is the size each bar was packed with, so files with short and long bars are
// read alike. A missing file is no failure and has layout 0; one that cannot be read is, and
// writers must pass that on so as not to write over bars they never saw.
Result<std::vector<StoredBar>> ReadBars(const Path& file)
{
    const auto content = ReadCheckedFile(file);
    if (!content)
        return Failure{content.Reason()};
    return UnpackBars(content->View(), static_cast<int>(content->layout));
}

// For readers only: a failure looks like an empty file here, and a writer that merged into that
// would lose what is stored.
std::vector<StoredBar> BarsOrNone(const Path& file)
{
    auto bars = ReadBars(file);
    return bars ? std::move(*bars) : std::vector<StoredBar>();
}

// No bars means no file, so that deleting the last bar of a code also removes its file.
Status WriteBars(const Path& file, std::span<const StoredBar> bars)
{
    const int size = SizeNeeded(bars);
    return bars.empty() ? RemoveFile(file) : WriteCheckedFile(file, size, PackBars(bars, size));
}

Path DayFile(const Path& folder, int date)
{
    // A chart of minute bars asks for each of its days at every read.
    return Path(folder.native() + '/' + std::to_string(date) + ".sav");
}

// The dates keep the order of the files, and the pruning in SaveVQSaveData() counts on the oldest
// coming first.
std::vector<std::int32_t> DatesOf(std::span<const Path> dayFiles)
{
    std::vector<std::int32_t> dates;
    for (const Path& file : dayFiles)
        dates.push_back(ToInt(file.stem().string()));
    return dates;
}

std::vector<std::int32_t> DatesIn(const Path& folder)
{
    return DatesOf(ListFiles(folder, ".sav"));
}

// Every kind but Minutes shares the tick limit. 0 or less sets no limit.
int DaysKept(const VQKrvSystemSet_Head& limits, SaveKind kind)
{
    return kind == SaveKind::Minutes ? limits.minuteDaysKept : limits.tickDaysKept;
}

// Null for a period without an entry in the table; callers choose their own answer to that.
const StoredMinutePeriod* StoredMinutePeriodOf(int period)
{
    const auto found = std::ranges::find(kStoredMinutePeriods, period, &StoredMinutePeriod::period);
    return found == kStoredMinutePeriods.end() ? nullptr : &*found;
}

}  // namespace

HistoryStore::HistoryStore(Path root, std::function<VQKrvSystemSet_Head()> limits)
    : m_root(std::move(root)), m_limits(std::move(limits)), m_userFolder(m_root / "data")
{
}

void HistoryStore::SetUserIndexDataPath(Path folder)
{
    const std::scoped_lock lock(m_stateMutex);
    m_userFolder = std::move(folder);
}

Path HistoryStore::GetMDFPath_TSDB(std::string_view market) const
{
    // Upper case first, so that "mi" and "MI" lead to the same folder. Only MI and SL follow the
    // user's folder, which is the common data folder until SetUserIndexDataPath() moves it.
    const std::string flag = ToUpper(market);
    const std::scoped_lock lock(m_stateMutex);
    return flag == "MI" || flag == "SL" ? Joined(m_userFolder, FileNameOf(flag))
                                        : Joined(m_root, "data/" + FileNameOf(flag));
}

Path HistoryStore::GetMDFPath_Day(std::string_view market) const
{
    return GetMDFPath_TSDB(market) / "day";
}

Path HistoryStore::GetMDFPath_Minutes(std::string_view market, int period) const
{
    // A period without an entry falls back to the folder of the 30-minute bars, so whoever deletes
    // must check the period first.
    const StoredMinutePeriod* stored = StoredMinutePeriodOf(period);
    return GetMDFPath_TSDB(market) / (stored ? stored->folder : "min30");
}

Path HistoryStore::GetMDFPath_SaveData(std::string_view market, int year, int folder) const
{
    const Path tsdb = GetMDFPath_TSDB(market);
    // The year matters for these two folders alone; the others ignore it, which is why
    // SaveFolder() passes 0. A number outside the list gives the save folder itself.
    if (folder == kDayViewFolder || folder == kTeleDataFolder)
        return Joined(tsdb, (folder == kDayViewFolder ? "save/viewdata/" : "save/teledata/") + std::to_string(year));
    return Joined(tsdb, folder >= 0 && folder < std::ssize(kSaveFolders) ? "save/" + std::string(kSaveFolders[folder])
                                                                         : std::string("save"));
}

Path HistoryStore::BarFile(std::string_view code, std::string_view market, int period) const
{
    return (period == Period::Day ? GetMDFPath_Day(market) : GetMDFPath_Minutes(market, period)) /
           (FileNameOf(code) + ".bar");
}

Path HistoryStore::SaveFolder(std::string_view code, std::string_view market, SaveKind kind) const
{
    return GetMDFPath_SaveData(market, 0, static_cast<int>(kind)) / FileNameOf(code);
}

Path HistoryStore::SavedDayFile(const Path& folder, int date)
{
    return DayFile(folder, date);
}

Path HistoryStore::DayViewFile(std::string_view market, int firstDate, int lastDate) const
{
    // The year is that of the last date: a view from 20231229 to 20240102 lies in the folder for
    // 2024.
    const std::string name = CleanFileName(DayViewFileName(market, firstDate, lastDate));
    const Path folder = GetMDFPath_SaveData(market, YearOf(lastDate), kDayViewFolder);
    // Lists also come from the server, in whatever case it names them. Most markets have no folder for the year, and
    // each day tab asks for every market's file.
    if (!FileExists(folder))
        return folder / name;
    return ResolvePath(folder, name).value_or(folder / name);
}

bool HistoryStore::HasDayView(std::string_view market, int firstDate, int lastDate) const
{
    const Path folder = GetMDFPath_SaveData(market, YearOf(lastDate), kDayViewFolder);
    if (!FileExists(folder))
        return false;
    const std::string name = CleanFileName(DayViewFileName(market, firstDate, lastDate));
    return FileExists(ResolvePath(folder, name).value_or(folder / name));
}

std::vector<StoredBar> HistoryStore::ReadVQKData_Day(std::string_view code, std::string_view market) const
{
    return BarsOrNone(BarFile(code, market, Period::Day));
}

std::vector<StoredBar> HistoryStore::ReadVQKData_Minute30(std::string_view code, std::string_view market) const
{
    return BarsOrNone(BarFile(code, market, Period::Minute30));
}

std::vector<StoredBar> HistoryStore::ReadVQKData(std::string_view code, std::string_view market, int period) const
{
    // A period whose limit has been set to 0 reads as empty even if an earlier file is still on
    // the disk.
    return KeepsBarsOf(period) ? BarsOrNone(BarFile(code, market, period)) : std::vector<StoredBar>();
}

bool HistoryStore::KeepsBarsOf(int period) const
{
    const StoredMinutePeriod* stored = StoredMinutePeriodOf(period);
    // Day and 30-minute bars are kept whatever the limits say, and a limit of 0 only leaves them
    // uncut. For other periods 0 means that nothing is stored. This asks for the limits, so it
    // must not be called under m_writeMutex.
    return period == Period::Day || period == Period::Minute30 || (stored && m_limits().*stored->kept > 0);
}

Status HistoryStore::_PutMb1900KData(std::string_view code, std::string_view market, int period,
                                     std::span<const StoredBar> bars, StoreMode mode)
{
    if (!KeepsBarsOf(period))
        return Failure{Format("不能保存周期为%d的K线", period)};
    // Read before the store's own lock: the limits take the engine's.
    const VQKrvSystemSet_Head limits = m_limits();
    const std::scoped_lock lock(m_writeMutex);
    const Path file = BarFile(code, market, period);
    auto stored = ReadBars(file);
    if (!stored)
        return Failure{stored.Reason()};

    // Of two bars with the same key the first survives.
    std::vector<StoredBar>& all = *stored;
    if (mode == StoreMode::ReplaceAll)
        all.clear();
    // New bars go in front to win over stored ones, or behind to lose. They go in backwards so
    // that the later of two new ones wins: with A stored and B, C arriving for the same key,
    // Replace gives C, B, A and keeps C, while KeepExisting gives A, C, B and keeps A.
    all.insert(mode == StoreMode::Replace ? all.begin() : all.end(), bars.rbegin(), bars.rend());
    std::erase_if(all, [](const StoredBar& bar) { return !IsValidDate(bar.date()); });
    // A day has one bar whatever its minute field holds; other periods need the minute to tell
    // bars of one date apart.
    const auto key = [period](const StoredBar& bar) {
        return std::pair(bar.date(), period == Period::Day ? 0 : bar.minute);
    };
    // The sort must be stable: it keeps the order set up above among equal keys, and unique()
    // keeps the first of them.
    std::ranges::stable_sort(all, {}, key);
    all.erase(std::ranges::unique(all, {}, key).begin(), all.end());

    // Each period but the day that KeepsBarsOf() lets through needs an entry in the table, 30
    // minutes included, as the pointer is used unchecked.
    const int kept = period == Period::Day ? limits.dayBarsKept : limits.*StoredMinutePeriodOf(period)->kept;
    // Sorted by now, so the oldest go: with 5 bars and a limit of 3, the first 2.
    if (kept > 0 && std::ssize(all) > kept)
        all.erase(all.begin(), all.end() - kept);
    if (Status written = WriteBars(file, all); !written || period != Period::Day)
        return written;
    return NoteTradingDates(market, all);
}

Status HistoryStore::DeleteBars(const Path& file, int from, int to)
{
    const std::scoped_lock lock(m_writeMutex);
    auto bars = ReadBars(file);
    if (!bars)
        return Failure{bars.Reason()};
    // Both ends belong to the range. The file is written again only if a bar went, and the
    // calendar keeps the dates of deleted bars.
    const auto erased =
        std::erase_if(*bars, [&](const StoredBar& bar) { return bar.date() >= from && bar.date() <= to; });
    return erased > 0 ? WriteBars(file, *bars) : Status();
}

Status HistoryStore::DeleteVQKData_Day(std::string_view code, std::string_view market, int from, int to)
{
    return DeleteBars(BarFile(code, market, Period::Day), from, to);
}

Status HistoryStore::DeleteVQKData_Minute30(std::string_view code, std::string_view market, int from, int to)
{
    return DeleteBars(BarFile(code, market, Period::Minute30), from, to);
}

Status HistoryStore::DeleteVQKData(std::string_view code, std::string_view market, int period, int from, int to)
{
    // Without this check an unknown period would fall back to the 30-minute folder and delete bars
    // there.
    if (period != Period::Day && !StoredMinutePeriodOf(period))
        return {};
    return DeleteBars(BarFile(code, market, period), from, to);
}

std::vector<std::int32_t> HistoryStore::GetKData_DateTable(std::string_view code, std::string_view market,
                                                           int period) const
{
    std::vector<std::int32_t> dates;
    for (const StoredBar& bar : BarsOrNone(BarFile(code, market, period))) {
        // Comparing with the last date is enough because bars are stored sorted by date.
        if (dates.empty() || dates.back() != bar.date())
            dates.push_back(bar.date());
    }
    return dates;
}

std::vector<std::int32_t> HistoryStore::StoredTradingDates(std::string_view market) const
{
    // The path comes before the lock, since GetMDFPath_TSDB() takes m_stateMutex itself.
    const Path file = GetMDFPath_TSDB(market) / "calendar.dat";
    const std::scoped_lock lock(m_stateMutex);
    // Each calendar is read once and kept by its path, so a moved user folder gets an entry of its
    // own. A missing file is remembered as empty.
    const auto [dates, isNew] = m_tradingDates.try_emplace(file.string());
    if (isNew)
        dates->second = ReadRecordFile<std::int32_t>(file);
    return dates->second;
}

Status HistoryStore::NoteTradingDates(std::string_view market, std::span<const StoredBar> bars)
{
    const std::vector<std::int32_t> known = StoredTradingDates(market);
    std::vector<std::int32_t> all;
    // Both sides must be ascending; the caller's day bars are, with one per date. Known 20240102,
    // 20240103 and bars of 20240103, 20240104 give three dates. The union never drops a known
    // date, so an equal size means that nothing is new.
    std::ranges::set_union(known, bars | std::views::transform(&StoredBar::date), std::back_inserter(all));
    if (all.size() == known.size())
        return {};
    const Path file = GetMDFPath_TSDB(market) / "calendar.dat";
    Status written = WriteRecordFile(file, all);
    const std::scoped_lock lock(m_stateMutex);
    m_tradingDates[file.string()] = std::move(all);
    return written;
}

std::optional<PackedStream> HistoryStore::ReadVQSaveData(std::string_view code, std::string_view market, SaveKind kind,
                                                         int date, DayReading reading) const
{
    const auto content = ReadCheckedFile(DayFile(SaveFolder(code, market, kind), date),
                                         reading == DayReading::Again ? Reading::Kept : Reading::Fresh);
    // A missing file has layout 0 and ends here too.
    if (!content || content->layout != kSavedDayLayout)
        return std::nullopt;
    ByteReader in(content->View());
    // Braces evaluate from left to right, so the record count is taken off before Rest() gives the
    // packed records.
    return PackedStream{in.Read<std::int32_t>(), ToBytes(in.Rest())};
}

Status HistoryStore::SaveVQSaveData(std::string_view code, std::string_view market, SaveKind kind, int date,
                                    ByteView saved, StoreMode mode)
{
    // The count is checked before anything is written, then stored ahead of the data for
    // ReadVQSaveData().
    const std::int32_t records = GetVQSaveDataItems(kind, saved);
    if (records < 0 || !IsValidDate(date))
        return Failure{Format("%s%s在%d的分时数据有误", market, code, date)};
    const int kept = DaysKept(m_limits(), kind);
    const std::scoped_lock lock(m_writeMutex);
    const Path folder = SaveFolder(code, market, kind);
    if (mode == StoreMode::KeepExisting && FileExists(DayFile(folder, date)))
        return {};

    ByteWriter out;
    out.Write(records);
    out.WriteBytes(saved);
    if (Status written = WriteCheckedFile(DayFile(folder, date), kSavedDayLayout, out.View()); !written)
        return written;

    // An old day that the user asked for stays until a newer one is saved.
    const std::vector<std::int32_t> dates = DatesIn(folder);
    // With a limit of 2 and 20240102, 20240103 and 20240104 on the disk, saving the last removes
    // the first. A file that cannot be removed is only logged, as the day itself has been saved.
    for (std::ptrdiff_t i = 0; kept > 0 && i < std::ssize(dates) - kept && dates.back() == date; ++i)
        LogFailure(RemoveFile(DayFile(folder, dates[i])));
    return {};
}

int HistoryStore::DeleteVQSaveData(std::string_view code, std::string_view market, SaveKind kind, int from, int to)
{
    const std::scoped_lock lock(m_writeMutex);
    const Path folder = SaveFolder(code, market, kind);
    int removed = 0;
    // Counts only the files that were really removed; both ends belong to the range.
    for (const int date : DatesIn(folder))
        removed += date >= from && date <= to && RemoveFile(DayFile(folder, date));
    return removed;
}

std::vector<std::int32_t> HistoryStore::GetVQSaveData_DateTable(std::string_view code, std::string_view market,
                                                                SaveKind kind) const
{
    // A chart asks at every refresh.
    return DatesOf(ListKeptFiles(SaveFolder(code, market, kind), ".sav"));
}

int HistoryStore::GetMaxSaveDateItems(SaveKind kind) const
{
    const int kept = DaysKept(m_limits(), kind);
    return kept > 0 ? kept : kDefaultDaysKept;
}

Status HistoryStore::WriteHistoryHQ(const VQPriceListDateTable& table, int market, std::string_view flag)
{
    // The market is checked before it serves as an index. Nothing to write counts as success and
    // leaves an existing view alone.
    if (!IsMarket(market) || table.records[market].empty())
        return {};
    // An end date of 0, or one before the start, gives a view of the single day: 20240105 and 0
    // become 20240105 to 20240105.
    const int lastDate = std::max(table.date, table.endDate);
    const DayView view{flag, table.date, lastDate, table.records[market]};
    return ReplaceFile(DayViewFile(flag, table.date, lastDate), PackDayView(view), Durability::Unsynced);
}

}  // namespace tt
