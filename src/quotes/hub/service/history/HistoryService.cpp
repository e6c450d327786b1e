/*
 * Connects the program's history commands with the code that carries them out: long jobs go to one
 * worker thread, downloaded files to a thread of their own, and short reads and writes straight to
 * the engine. It also decides when the day is turned into history, by menu or automatically, and
 * remembers the last dates so that an automatic caller does not repeat a conversion. Saving a
 * terminal's day goes through the same worker, while the calling thread waits and keeps handling
 * messages.
 */
#include "quotes/hub/service/history/HistoryService.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "formula/api/KData.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/BackupFile.h"
#include "quotes/hub/service/history/Jobs.h"
#include "quotes/hub/service/history/TranslateThread.h"
#include "quotes/hub/service/history/dialogs/DownloadAllDialog.h"
#include "quotes/hub/service/history/dialogs/DownloadDynDialog.h"
#include "quotes/hub/service/history/dialogs/PriceListDialogs.h"
#include "quotes/hub/service/history/dialogs/SaveDynDataDialog.h"
#include "quotes/hub/service/history/dialogs/TranslateDialog.h"
#include "quotes/hub/service/history/views/DataTeleView.h"

#include <atomic>
#include <limits>
#include <memory>

namespace tt::quotes {
namespace {

// Set by the constructor and cleared by the destructor. History() dereferences it untested, so it
// may be called only while a service exists.
HistoryService* theHistory = nullptr;

/// The own indexes are converted on their own from this minute on.
constexpr int kOwnIndexConversion = 15 * 60 + 15;
/// From this minute on the automatic conversion no longer waits for the engine's time.
constexpr int kLatestConversion = 16 * 60 + 30;

/// The data-update view belongs to the roles that fetch their own data: a terminal, a data server, or a program that
/// only updates. A relay, and a terminal whose markets another program on the network keeps, have nothing to update.
bool OffersDataUpdate(const ServiceSetup& setup)
{
    if (setup.lanReceive)
        return false;
    return setup.mode == DataMode::Terminal || setup.mode == DataMode::DataServer ||
           setup.mode == DataMode::UpdateViewOnly;
}

// The market counts as open while the time is below `minute`, so the minute itself is already past
// the close. 17 * 60 + 15 gives 1035: at 1034 the rule still holds, at 1035 no longer.
struct MarketClose {
    int market;
    int minute;
    int level = 0;  ///< the rule holds from this data level on
};
/// Markets whose day ends later than the others'.
constexpr MarketClose kLateMarkets[] = {
    {Market::CF, 15 * 60 + 35}, {Market::HK, 17 * 60 + 15}, {Market::SH, 16 * 60 + 15, 2}};

// Looks only at the mark in the head, not at its date, so a day left over from earlier counts as
// well. A true result also means that the head exists, which ConvertAutomatically() relies on.
bool HasUnconvertedDay(int market)
{
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    return Engine().MarketSet(market).inUse == 1 && head && head->converted == 0;
}

}  // namespace

int MinutesNow()
{
    // The division drops the seconds: 15:15:59 gives 915, the same as 15:15:00.
    return TimeToSeconds(Clock::TimeOfDay()) / 60;
}

HistoryService& History()
{
    return *theHistory;
}

HistoryService::HistoryService() : m_worker(std::make_unique<history::CVQDataThread>(Engine()))
{
    theHistory = this;
}

HistoryService::~HistoryService()
{
    // The worker goes first, so a job that is still stopping does so while History() can be
    // called.
    m_worker.reset();
    theHistory = nullptr;
}

// Most entries capture `this`, so the table must not be used once the service is gone. The entries
// for long jobs return as soon as the job is queued; the others do their work, or show their
// dialog, within the call.
void HistoryService::AddCommands(CommandTable& commands)
{
    commands.insert({
        BackupHistory.Serve([this](const auto& settings, const auto& control) { BackupData(settings, control); }),
        RestoreHistory.Serve([this](const auto& settings, const auto& control) { RestoreData(settings, control); }),
        DeleteHistory.Serve([this](const auto& settings, const auto& control) { DeleteData(settings, control); }),
        CancelHistoryJob.Serve([this] { CancelDataThread(); }),
        quotes::CreateHistoryHQ.Serve(
            [this](const auto& settings, const auto& control) { CreateHistoryHQ(settings, control); }),
        RebuildMinutesFromTicks.Serve(
            [this](const auto& settings, const auto& control) { RepairData(settings, control); }),
        RebuildMinuteBarsFromMinutes.Serve(
            [this](const auto& settings, const auto& control) { CreateXMinuteKData(settings, control); }),
        TranslateDownloads.Serve([this](TeleJob& job, const VQDataThread_TranslateData_Ctrl& control) {
            return TranslateDownLoadData(job, control);
        }),
        WriteDayBars.Serve([this](Code code, MarketText market, std::span<const analysisdata> bars) {
            return WriteKData_Day(code, market, bars, Period::Day);
        }),
        WriteMinute30Bars.Serve([this](Code code, MarketText market, std::span<const analysisdata> bars) {
            return WriteKData_Day(code, market, bars, Period::Minute30);
        }),
        DeleteStoredBars.Serve([](Code code, MarketText market, const StoredBarDays& days) {
            // Every period other than Minute30 deletes day bars.
            const Status deleted = days.period == Period::Minute30
                                       ? Engine().DeleteVQKData_Minute30(code, market, days.from, days.to)
                                       : Engine().DeleteVQKData_Day(code, market, days.from, days.to);
            // The buffer is reset whether or not the deletion succeeded, so that bars already
            // loaded are not kept in place of what is now stored.
            formula::reset_KData_DataBuffer(code, market, days.period);
            return static_cast<bool>(deleted);
        }),
        TranslateToHistory.Serve([this](bool automatic, int kind) { return TranslateData(automatic, kind); }),
        ReadHistoryPriceLists.Serve([this](std::uint32_t markets, int, VQPriceListDateTable& table, int further) {
            return ReadHistoryHQ(markets, table, further);
        }),
        EditHistoryPriceList.Serve([this](VQPriceListDateTable& table) { return SetHistoryHQ(table); }),
        EditMinuteOptions.Serve([this] { return SetDynMinuteSet() == IDOK; }),
        ShowDownloadAllDialog.Serve([] { CDialog_DownLoadAll().DoModal(); }),
        ShowDownloadDynDialog.Serve([this] { return DownLoadDynTick(); }),
        ReadTeleFileIndex.Serve([this](const Path& file) { return ReadTeleDataIndex(file); }),
        ReadBackupSummary.Serve(history::ReadBackupSummary),
        ImportTeleFile.Serve([this](const Path& file, std::span<const int> entries) {
            return ImportSaveDataFromTeleDataFile(file, entries);
        }),
    });
    // -1 stands for no single market; only Market::MI is treated apart in TranslateData().
    commands[static_cast<std::uint32_t>(DataMenu::Translate)] = [this](const ResourceCommand&) {
        return TranslateData(false, -1);
    };
}

void HistoryService::DeleteData(const VQDataThread_DeleteHistoryData_Set& settings, const JobControl& control)
{
    // The settings are captured by value because the job may start long after this call has
    // returned, when the caller's own are gone. The other jobs below do the same.
    m_worker->Run([settings](history::JobContext& job) { history::DeleteHistoryData(job, settings); }, control);
}

void HistoryService::BackupData(const VQDataThread_BackupHistoryData_Set& settings, const JobControl& control)
{
    m_worker->Run([settings](history::JobContext& job) { history::BackupHistoryData(job, settings); }, control);
}

void HistoryService::RestoreData(const VQDataThread_RestoreHistoryData_Set& settings, const JobControl& control)
{
    m_worker->Run([settings](history::JobContext& job) { history::RestoreHistoryData(job, settings); }, control);
}

void HistoryService::CreateHistoryHQ(const VQDataThread_CreateHistoryHQ_Set& settings, const JobControl& control)
{
    // The date is taken when the job begins on the worker, not when it is queued, so a job that
    // waits past midnight gets the new day.
    m_worker->Run(
        [settings](history::JobContext& job) { history::CreateHistoryPriceLists(job, settings, Clock::Today()); },
        control);
}

void HistoryService::RepairData(const VQDataThread_RepairData_Set& settings, const JobControl& control)
{
    m_worker->Run([settings](history::JobContext& job) { history::RebuildMinutes(job, settings); }, control);
}

void HistoryService::CreateXMinuteKData(const VQDataThread_CreateXMinuteKData_Set& settings, const JobControl& control)
{
    m_worker->Run([settings](history::JobContext& job) { history::RebuildMinuteBars(job, settings); }, control);
}

// This thread is separate from m_worker: it does not wait for the queued jobs, and
// CancelDataThread() does not reach it.
std::shared_ptr<TeleConversion> HistoryService::TranslateDownLoadData(TeleJob& job,
                                                                      const VQDataThread_TranslateData_Ctrl& control)
{
    return std::make_shared<history::CVQDataTranslateThread>(Engine(), job, control);
}

// Despite its name it stores bars of the given period, and the type is looked up once because all
// bars belong to one security. An empty span is still passed to the engine. The buffer is reset
// even after a failed write.
bool HistoryService::WriteKData_Day(std::string_view code, std::string_view market, std::span<const analysisdata> bars,
                                    int period)
{
    const std::uint32_t type = Engine().GetStockType(code, market);
    std::vector<StoredBar> stored;
    stored.reserve(bars.size());
    for (const analysisdata& bar : bars)
        stored.push_back(ToStoredBar(bar, type, period));
    const bool written = static_cast<bool>(Engine()._PutMb1900KData(code, market, period, stored, StoreMode::Replace));
    formula::reset_KData_DataBuffer(code, market, period);
    return written;
}

// Entries keep the order of the file's blocks, so an entry's place in the result is the number
// that ImportSaveDataFromTeleDataFile() expects. A file that cannot be read or parsed gives an
// empty list.
std::vector<TeleFileIndexEntry> HistoryService::ReadTeleDataIndex(const Path& file) const
{
    const auto bytes = ReadFile(file);
    const auto content = bytes ? history::ReadBackup(*bytes, history::BlockWalk::Tele) : std::nullopt;
    std::vector<TeleFileIndexEntry> index;
    for (const history::BackupBlock& block : content ? content->blocks : std::vector<history::BackupBlock>{})
        index.push_back({block.code, block.date, block.count});
    return index;
}

// Returns the number of blocks stored, and 0 for an unreadable file or one that holds neither
// minutes nor ticks. A block that fails is passed over and the rest are still tried, so the result
// may be smaller than the number chosen.
int HistoryService::ImportSaveDataFromTeleDataFile(const Path& file, std::span<const int> entries)
{
    const auto bytes = ReadFile(file);
    const auto content = bytes ? history::ReadBackup(*bytes, history::BlockWalk::Tele) : std::nullopt;
    if (!content || (content->head.kind != HistoryKind::Minutes && content->head.kind != HistoryKind::Ticks))
        return 0;
    const SaveKind kind = content->head.kind == HistoryKind::Ticks ? SaveKind::Ticks : SaveKind::Minutes;
    const std::string market = content->head.market.str();
    int stored = 0;
    for (int n = 0; n < std::ssize(content->blocks); ++n) {
        // With entries {0, 2} and three blocks, block 1 is skipped. Since the loop walks the
        // blocks, a number given twice stores its block once, and one beyond the end matches
        // nothing.
        if (!entries.empty() && std::ranges::find(entries, n) == entries.end())
            continue;
        const history::BackupBlock& block = content->blocks[n];
        if (!Engine().SaveVQSaveData(block.code, market, kind, block.date, block.data, StoreMode::Replace))
            continue;
        // Ticks also yield the day's one-minute data, made only after the ticks themselves are
        // stored. Its result is ignored, so the block counts even if this step fails.
        if (kind == SaveKind::Ticks)
            static_cast<void>(Engine().SaveVQ1MinuteFromeSaveTick(block.code, market, block.date, block.data));
        ++stored;
    }
    return stored;
}

int HistoryService::SetDynMinuteSet()
{
    // The dialog edits a local copy, so cancelling leaves the service's options as they were.
    MinuteOptions options = DataService().GetMinutePeriods();
    const int result = CDialog_SetDynMinute(options).DoModal();
    if (result == IDOK)
        DataService().SetMinutePeriods(options, true);
    return result;
}

int HistoryService::DownLoadDynTick()
{
    return CDialog_DownLoadDyn().DoModal();
}

bool HistoryService::SetHistoryHQ(VQPriceListDateTable& table)
{
    return CDialog_SetHistoryHQ(table).DoModal() == IDOK;
}

// Takes one of three ways: returns 0 if no chosen market lacks records, lets the engine read a
// stored list, or has the dialog build the lists before returning. Only the last way computes the
// mask here.
int HistoryService::ReadHistoryHQ(std::uint32_t markets, VQPriceListDateTable& table, int further)
{
    Engine().GetVQHistoryHQFileName(table, GetMarketDate());
    const bool lacking = std::ranges::any_of(std::views::iota(0, kMarketCount), [&](int market) {
        return (markets & MarketBit(market)) && table.records[market].empty();
    });
    if (!lacking)
        return 0;
    if (table.stored)
        return static_cast<int>(Engine().ReadHistoryHQ(markets, table));
    CDialog_ReadHistoryHQ(markets, table, further).DoModal();
    // A market that had no bars to build from is still to be read, from the server's list.
    std::uint32_t built = 0;
    // Counts every chosen market that now has records, including one that had them before the
    // call. With markets 0 and 1 chosen and no bars for 1, the result is the bit of market 0
    // alone.
    for (int market = 0; market < kMarketCount; ++market) {
        if ((markets & MarketBit(market)) && !table.records[market].empty())
            built |= MarketBit(market);
    }
    return static_cast<int>(built);
}

void HistoryService::OnCreate()
{
    // The view is registered for every role; OffersDataUpdate() decides only whether it is listed.
    LoadDockView({.id = kDataTeleViewId,
                  .title = "数据自动更新",
                  .viewClass = RuntimeClassOf<CVQDataTeleView>(),
                  .place = DockPlace::Right,
                  .size = {480, 360},  // the server page's four columns and its scroll bar
                  .listed = OffersDataUpdate(DataService().Setup())});
    // The same as the menu command: a manual conversion of all markets.
    SetMainFramePopupMenu("文件", "转换历史数据...", [this] { TranslateData(false, -1); });
}

void HistoryService::OnCloseUserDocument()
{
    // Reaches only the oldest job that has not ended; jobs queued behind it still run.
    m_worker->Cancel();
}

// False leaves the writing to the caller, as happens without a main frame or outside terminal
// mode.
bool HistoryService::OnSaveMarket(int market)
{
    // In the terminal the day is written on the worker, and the service writes only what is left. The user sees the
    // dialog only for a day with unsaved data; an unchanged one is written for its code table, out of sight.
    if (!GetVQMainFrame() || DataService().Setup().mode != DataMode::Terminal)
        return false;
    if (Engine().HasDynDataInTerminalBuffer(market))
        return CDialog_SaveDynData(market).ShowWhileWriting();
    WriteUnchangedDay(market);
    return true;
}

void HistoryService::WriteUnchangedDay(int market)
{
    // The window thread goes on handling its messages meanwhile, and the day lands before the program goes on.
    const auto written = std::make_shared<std::atomic<bool>>(false);
    // The worker runs one job at a time, so the wait also covers jobs queued earlier. The flag is
    // shared by pointer so that it lives as long as either the job or the wait needs it. It is set
    // after a failed write too, since SaveTerminalBuffer() returns no result, and so the wait
    // still ends.
    m_worker->Run(
        [market, written](history::JobContext& job) {
            history::SaveTerminalBuffer(job, market);
            *written = true;
        },
        {});
    PumpMessagesUntil([&] { return written->load(); }, std::numeric_limits<int>::max());
}

// Picks one of three ways: the own indexes, a manual conversion, or an automatic one. Market::MI
// is tested first, so it applies to both manual and automatic calls.
int HistoryService::TranslateData(bool automatic, int kind)
{
    // The dialogs below handle messages while they are open, so a menu command or timer can call
    // in again. Such a call returns 0 instead of opening a second dialog.
    if (m_translating || !IsUserDocumentOpened())
        return 0;
    m_translating = true;
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(Market::SZ);
    // The day is the one in the head of Market::SZ, which on a weekend can still be the last
    // trading day. The clock's date serves only when there is no head or its date is 0.
    const int today = head && head->date ? head->date : Clock::Today();
    const int now = MinutesNow();
    int result = 0;
    if (kind == Market::MI) {
        result = ConvertOwnIndexes(automatic, today, now);
    } else if (!automatic) {
        if (CDialog_TranslateData(false, -1).DoModal() == IDOK) {
            m_lastConversion = Clock::Today();
            // The first market that has a head supplies the date, and the clock's date stays if
            // none has one. Recording it keeps ConvertAutomatically() from converting the same day
            // again.
            for (int market = 0; market < kMarketCount; ++market) {
                if (const VQHQDynamic_Head* first = Engine().GetDynDataHead(market)) {
                    m_lastConversion = first->date;
                    break;
                }
            }
            result = m_lastConversion;
        }
    } else {
        result = ConvertAutomatically(today, now);
    }
    // The branches set `result` instead of returning, so each of them passes here and the flag is
    // cleared.
    m_translating = false;
    return result;
}

int HistoryService::ConvertOwnIndexes(bool automatic, int today, int now)
{
    // These limits bind automatic calls only. A time of 915 still returns 0 and 916 goes on. The
    // weekend test uses the clock because `today` may be an earlier trading day.
    if (automatic && (today == m_lastOwnIndexConversion || now <= kOwnIndexConversion || IsWeekend(Clock::Today())))
        return 0;
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(Market::MI);
    // Returns without recording the date, so a later automatic call looks again.
    if (automatic && !(head && (head->date != today || head->converted == 0)))
        return 0;
    // Recorded before the dialog opens, so an automatic call does not ask again for this date even
    // if the user cancels. A manual conversion records it too.
    m_lastOwnIndexConversion = today;
    // The date tells an automatic caller that it need not ask again today.
    return CDialog_TranslateData(true, Market::MI).DoModal() == IDOK ? today : 0;
}

bool HistoryService::IsAnyMarketOpen(int now) const
{
    return std::ranges::any_of(kLateMarkets, [now](const MarketClose& late) {
        // At 16:10, which is 970, an unconverted Market::SH holds the conversion back at level 2
        // but not at level 1. A market that is not in use or already converted holds nothing back.
        return HasUnconvertedDay(late.market) && Engine().GetDataLevel(late.market) >= late.level && now < late.minute;
    });
}

int HistoryService::ConvertAutomatically(int today, int now)
{
    const ServiceSetup& setup = DataService().Setup();
    const VQKrvSystemSet_Head& settings = Engine().SystemSet();
    // 0 allows every day and 1 every day but the weekend; any other value turns the automatic
    // conversion off.
    const bool allowedToday =
        settings.autoConvertDays == 0 || (settings.autoConvertDays == 1 && !IsWeekend(Clock::Today()));
    // With autoConvertTime at 1020 the time test already passes at 991, through kLatestConversion.
    // An open market still holds it back after that: an unconverted Market::HK does so until 1035.
    if ((setup.lanReceive && setup.mode != DataMode::MemoryService) || today == m_lastConversion ||
        !(now > settings.autoConvertTime || now > kLatestConversion) || !allowedToday || IsAnyMarketOpen(now))
        return 0;
    for (int market = 0; market < kMarketCount; ++market) {
        if (!HasUnconvertedDay(market))
            continue;
        // The date is recorded before the dialog, so a cancelled conversion is not offered again
        // for that day. Cancelling on 20240105 returns -20240105. One dialog serves all markets,
        // so the loop ends at the first unconverted one.
        m_lastConversion = Engine().GetDynDataHead(market)->date;
        return CDialog_TranslateData(true, -1).DoModal() == IDOK ? m_lastConversion : -m_lastConversion;
    }
    // No market had an unconverted day; nothing is recorded, so a later call tries again.
    return 0;
}

}  // namespace tt::quotes
