/*
 * Converts the files of one job into history on a thread of its own. The constructor drops
 * duplicate entries and starts Run, which picks the conversion by the job's kind. Day and
 * 30-minute files are first gathered into bars per security and then written security by security,
 * while minute and tick files are written block by block. A file is marked as converted only after
 * its writes reported no failure, so a cancelled or failed one stays pending. The thread changes
 * the job in place, and the destructor cancels and joins it, so the job must outlive this object.
 */
#include "quotes/hub/service/history/TranslateThread.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "formula/api/KData.h"
#include "frameworkapi/ui/WinThread.h"
#include "frameworkapi/ui/Wnd.h"
#include "quotes/hub/service/history/BackupFile.h"
#include "quotes/hub/service/history/TeleFiles.h"

#include <map>

namespace tt::quotes::history {
namespace {

constexpr std::int64_t kSmallestBarFile = 104, kSmallestTickFile = 124;
constexpr std::size_t kMinute30Batch = 100;
constexpr std::int64_t kNoticePeriod = 300, kDayNoticePeriod = 500;
constexpr std::size_t kSameFileLength = 12;

// The size doubles as the state of the entry: kConverted replaces it once the file is done. The
// limit itself does not pass, only sizes above it.
bool IsPending(const TeleFileEntry& entry, std::int64_t smallest)
{
    return entry.size != TeleFileEntry::kConverted && entry.size > smallest;
}

/// The bars of each security, in the order in which the securities came.
class BarGatherer {
public:
    // Gives the bars of a code, adding the security on first sight. The bar size counts only then;
    // a later call with another size does not change it. The reference holds only until the next
    // new code, because adding one may move the vector's elements.
    std::vector<StoredBar>& Of(const std::string& code, int barSize)
    {
        const auto [place, added] = m_index.try_emplace(code, m_securities.size());
        if (added)
            m_securities.push_back({code, barSize, {}});
        return m_securities[place->second].bars;
    }

    struct Security {
        std::string code;
        int barSize = kMinStoredBarSize;
        std::vector<StoredBar> bars;
    };
    std::vector<Security>& Securities() { return m_securities; }

private:
    std::map<std::string, std::size_t> m_index;
    std::vector<Security> m_securities;
};

/// Adds the records of a day view to the bars, as bars of `date`. A security takes `most` bars at the most, and the
/// type of a listed one comes from the history's code table.
void GatherDayView(const CVQTradeData& engine, const std::string& market, const DayView& view, int date, int most,
                   BarGatherer& gathered)
{
    // Taken by value, since the type and date are changed below before the record becomes a bar.
    for (VQHQHistory_Packet record : view.records) {
        const std::string code = record.shortCode.str();
        if (!IsValidTeleCode(code, market))
            continue;
        VQStockCode_Packet known;
        // The type from the code table wins over the one in the view, because it decides the bar
        // size on the next step. A code that the table lacks keeps the view's type.
        if (engine.SearchStockCodeLS(code, market, &known) != kNoPosition)
            record.type = static_cast<std::uint8_t>(known.type);
        auto& bars = gathered.Of(code, GetKDataItemSizeFromType(record.type));
        // Bars already gathered from day files count too. ConvertDays passes the number of files
        // in the job, so with 5 files a security that has 5 bars takes no more from a view.
        if (std::ssize(bars) >= most)
            continue;
        // The bar takes the date of the file, whatever date the record carried.
        record.date = date;
        bars.push_back(ToStoredBar(record));
    }
}

}  // namespace

// The first entry of a name stays and the order is kept. Names are the same when their first 12
// characters agree, so a difference from the 13th on does not count.
void RemoveDuplicateFiles(std::vector<TeleFileEntry>& files)
{
    for (std::size_t n = 0; n < files.size(); ++n) {
        // The view stays valid through the erase, which moves only the entries behind n.
        const std::string_view name = std::string_view(files[n].name).substr(0, kSameFileLength);
        const auto later = std::remove_if(files.begin() + static_cast<std::ptrdiff_t>(n) + 1, files.end(),
                                          [&](const TeleFileEntry& other) {
                                              return std::string_view(other.name).substr(0, kSameFileLength) == name;
                                          });
        files.erase(later, files.end());
    }
}

CVQDataTranslateThread::CVQDataTranslateThread(CVQTradeData& engine, TeleJob& job,
                                               VQDataThread_TranslateData_Ctrl control)
    : m_engine(engine), m_job(job), m_control(std::move(control)), m_market(engine.GetExchangeFileFlag(job.market))
{
    // Must come before the thread starts: the conversions walk this list and keep pointers to its
    // entries, so it may not change size while they run.
    RemoveDuplicateFiles(m_job.files);
    m_thread = std::jthread([this] { Run(); });
}

CVQDataTranslateThread::~CVQDataTranslateThread()
{
    // Set before the join, so that the loops, which test it between files, securities and blocks,
    // end early instead of finishing the job.
    m_cancel = true;
    StopAndJoin(m_thread);
}

void CVQDataTranslateThread::Run()
{
    switch (m_job.kind) {
    case TeleJob::Kind::Days: ConvertDays(); break;
    case TeleJob::Kind::Minute30: ConvertMinute30(); break;
    case TeleJob::Kind::Minutes: ConvertDayFiles(false); break;
    case TeleJob::Kind::Ticks: ConvertDayFiles(true); break;
    }
    // Cleared before the message is posted, so that a window handling the command already finds
    // the conversion ended. A cancelled job posts no command.
    m_running = false;
    if (!m_cancel && m_control.doneCommand && m_control.owner)
        PostMessage(m_control.owner, WM_COMMAND, m_control.doneCommand);
}

Path CVQDataTranslateThread::FileOf(const TeleFileEntry& entry, int folder) const
{
    // A path given in the entry wins. Otherwise the file is looked for in the folder of its market
    // and year, under its name in lower case.
    if (!entry.path.empty())
        return entry.path;
    return m_engine.GetMDFPath_SaveData(m_market, YearOf(entry.date), folder) / ToLower(entry.name);
}

void CVQDataTranslateThread::Notify(int done, int total, std::string text)
{
    // The progress object is used without a check, so the control must carry one; the owner window
    // may be missing. The message is posted rather than sent, so this thread does not wait for the
    // window.
    m_control.progress->SetStatus(std::move(text));
    m_control.progress->SetPos(done, total);
    if (m_control.owner)
        PostMessage(m_control.owner, kJobProgressMessage);
}

bool CVQDataTranslateThread::Stored(const tt::Status& status)
{
    // The reason goes to the progress here, so callers need only combine the results.
    if (!status)
        m_control.progress->Fail(status.Reason());
    return static_cast<bool>(status);
}

void CVQDataTranslateThread::MarkConverted(TeleFileEntry& entry)
{
    entry.size = TeleFileEntry::kConverted;
    // An entry older than the job's first day leaves that day alone: with latestFrom 20240105, a
    // file of 20240104 changes nothing.
    if (entry.date >= m_job.latestFrom)
        m_job.latestFrom = NextWeekday(entry.date);
}

void CVQDataTranslateThread::ConvertDays()
{
    // Bars of all files are gathered first, so that each security is written once with all its
    // days instead of once per file.
    BarGatherer gathered;
    std::vector<TeleFileEntry*> opened;
    const int entries = static_cast<int>(m_job.files.size());
    for (int n = 0; n < entries && !m_cancel; ++n) {
        TeleFileEntry& entry = m_job.files[n];
        // IsPending wants a size above the limit, so the -1 lets a day file of exactly 104 bytes
        // through. The other conversions pass their limits as they are.
        if (!IsPending(entry, kSmallestBarFile - 1))
            continue;
        if (entry.name.ends_with(".ddv")) {
            const auto view = ReadDayViewData(FileOf(entry, kDayViewFolder));
            // A file that cannot be read does not get into the opened list and so stays pending.
            if (!view)
                continue;
            opened.push_back(&entry);
            Notify(n, entries, Format("准备日线数据:%s%d", m_market, entry.date));
            GatherDayView(m_engine, m_market, *view, entry.date, entries, gathered);
            continue;
        }
        const Path path = FileOf(entry, kTeleDataFolder);
        const auto bytes = ReadFile(path);
        const auto file = bytes ? ReadTeleDayFile(*bytes) : std::nullopt;
        if (!file)
            continue;
        opened.push_back(&entry);
        Notify(n, entries, Format("准备日线数据:%s%d", m_market, entry.date));
        // A day file without a usable security is deleted even if the job keeps its files. It is
        // already in the opened list and is marked like the others.
        if (file->securities.empty())
            static_cast<void>(RemoveFile(path));
        for (const TeleBars& security : file->securities)
            std::ranges::copy(security.bars, std::back_inserter(gathered.Of(security.code, file->barSize)));
    }

    const bool mainland = m_market == "SZ" || m_market == "SH";
    bool stored = true;
    std::int64_t lastNotice = -1;
    auto& securities = gathered.Securities();
    for (int n = 0; n < std::ssize(securities) && !m_cancel; ++n) {
        auto& [code, barSize, bars] = securities[n];
        // The first security is reported at once, later ones only after 500 clock ticks, so that
        // thousands of securities do not flood the window with messages.
        if (lastNotice < 0 || Clock::Ticks() - lastNotice >= kDayNoticePeriod) {
            lastNotice = Clock::Ticks();
            Notify(n, static_cast<int>(securities.size()), Format("转换日线:%s%s", m_market, code));
        }
        // Bars that a day file carries lack what an index's bars hold beyond the prices.
        if (mainland && barSize <= kMinStoredBarSize && IsIndex(m_engine.GetStockType(code, m_market)))
            continue;
        // The bars were appended in the order of the job's files, which need not be the order of
        // their dates.
        std::ranges::sort(bars, {}, &StoredBar::date);
        // The write comes first and its result is added to stored, so one failure is remembered
        // but does not keep the other securities from being written.
        stored &= Stored(m_engine._PutMb1900KData(code, m_market, Period::Day, bars, StoreMode::Replace));
        formula::reset_KData_DataBuffer(code, m_market, Period::Day);
        // Swapping with an empty vector gives the memory back at once, which clear() need not do;
        // the bars of all securities are held together here.
        std::vector<StoredBar>().swap(bars);
    }
    // Files whose bars did not all reach the history stay pending for the next run.
    if (m_cancel || !stored)
        return;
    for (TeleFileEntry* entry : opened) {
        MarkConverted(*entry);
        // Day views are marked but not deleted; removeFiles concerns only the ".tld" files here.
        if (m_job.removeFiles && entry->name.ends_with(".tld"))
            static_cast<void>(RemoveFile(FileOf(*entry, kTeleDataFolder)));
    }
}

void CVQDataTranslateThread::ConvertMinute30()
{
    const std::size_t entries = m_job.files.size();
    // Each batch is gathered, written and marked by itself, which bounds the memory in use. 250
    // files make batches of 100, 100 and 50, and a cancel in the third leaves the first two
    // converted.
    for (std::size_t batch = 0; batch < entries && !m_cancel; batch += kMinute30Batch) {
        BarGatherer gathered;
        std::vector<TeleFileEntry*> opened;
        for (std::size_t n = batch; n < std::min(entries, batch + kMinute30Batch) && !m_cancel; ++n) {
            TeleFileEntry& entry = m_job.files[n];
            if (!IsPending(entry, kSmallestBarFile))
                continue;
            const auto bytes = ReadFile(FileOf(entry, kTeleDataFolder));
            const auto file = bytes ? ReadTeleMinute30File(*bytes) : std::nullopt;
            if (!file)
                continue;
            opened.push_back(&entry);
            Notify(static_cast<int>(n), static_cast<int>(entries), Format("准备30分钟数据:%s%d", m_market, entry.date));
            for (const TeleBars& security : file->securities)
                std::ranges::copy(security.bars, std::back_inserter(gathered.Of(security.code, kMinStoredBarSize)));
        }
        auto& securities = gathered.Securities();
        bool stored = true;
        for (int n = 0; n < std::ssize(securities) && !m_cancel; ++n) {
            auto& [code, barSize, bars] = securities[n];
            Notify(n, static_cast<int>(securities.size()), Format("转换30分钟数据:%s%s", m_market, code));
            stored &= Stored(m_engine._PutMb1900KData(code, m_market, Period::Minute30, bars, StoreMode::Replace));
            formula::reset_KData_DataBuffer(code, m_market, Period::Minute30);
        }
        // Some securities of this batch may not be written yet, so none of its files may be
        // marked.
        if (m_cancel)
            return;
        for (TeleFileEntry* entry : opened) {
            // A security's bars come from many files of the batch, so a failed write cannot be
            // laid to one file and the whole batch stays pending.
            if (!stored)
                break;
            MarkConverted(*entry);
            if (m_job.removeFiles)
                static_cast<void>(RemoveFile(FileOf(*entry, kTeleDataFolder)));
        }
    }
}

void CVQDataTranslateThread::ConvertDayFiles(bool ticks)
{
    const std::string_view what = ticks ? "Tick数据" : "1分钟数据";
    const int entries = static_cast<int>(m_job.files.size());
    const int marketNumber = m_engine.FindMarket(m_market);
    for (int n = 0; n < entries && !m_cancel; ++n) {
        TeleFileEntry& entry = m_job.files[n];
        if (!IsValidDate(entry.date) || !IsPending(entry, ticks ? kSmallestTickFile : kSmallestBarFile))
            continue;
        const auto bytes = ReadFile(FileOf(entry, kTeleDataFolder));
        if (!bytes)
            continue;  // left for the next run
        Notify(n, entries, Format("准备转换%s:%s%d", what, m_market, entry.date));
        const int today = m_engine.GetDataDate(marketNumber);
        const auto content = ReadBackup(*bytes, BlockWalk::Tele);
        // An unreadable file or one without blocks is passed over unmarked.
        if (!content || content->head.blockCount <= 0)
            continue;
        std::int64_t lastNotice = -1;
        std::size_t walked = 0;
        bool stored = true;
        for (const BackupBlock& block : content->blocks) {
            // Blocks written so far remain in the history. The file stays pending, and the next
            // run writes them again in replace mode.
            if (m_cancel)
                return;
            // Counts the block's head as well as its data, to measure the way through the file
            // against dataLength.
            walked += sizeof(BackupBlockHead) + block.data.size();
            if (lastNotice < 0 || Clock::Ticks() - lastNotice >= kNoticePeriod) {
                lastNotice = Clock::Ticks();
                Notify(static_cast<int>(walked), static_cast<int>(content->head.dataLength),
                       Format("转换%s%s%d(%s)", what, m_market, entry.date, block.code));
            }
            // The block's own date comes first; a block with date 0 in a file of 20240105 is
            // stored under 20240105.
            const int date = block.date > 0 ? block.date : entry.date;
            if (!ticks) {
                stored &= Stored(m_engine.SaveVQSaveData(block.code, m_market, SaveKind::Minutes, date, block.data,
                                                         StoreMode::Replace));
                continue;
            }
            stored &= Stored(
                m_engine.SaveVQSaveData(block.code, m_market, SaveKind::Ticks, date, block.data, StoreMode::Replace));
            // The same tick block also supplies the one-minute data, and a failure here keeps the
            // file pending just as a failed tick write does.
            stored &= Stored(m_engine.SaveVQ1MinuteFromeSaveTick(block.code, m_market, date, block.data));
            // Blocks of the engine's current data date also go into the live data, if the security
            // is known there. These calls do not affect whether the file counts as converted.
            if (date == today) {
                if (const StockPosition position = m_engine.SearchStockCode(block.code, m_market);
                    position != kNoPosition) {
                    m_engine.SaveDynVQTickData(StreamKind::Ticks, position, {}, block.count,
                                               LiveStreamOfSavedDay(block.data));
                    // Gets only the position and no ticks, so it has to follow the call that hands
                    // over the ticks.
                    m_engine.SaveDynMinuteAndMatchData(position);
                }
            }
        }
        // Only this file stays pending; the loop goes on with the next one.
        if (!stored)
            continue;
        MarkConverted(entry);
        // Posted only in jobs of several files; with a single file the command at the end of Run
        // tells the owner enough.
        if (entries > 1 && m_control.owner && m_control.fileDone)
            PostMessage(m_control.owner, m_control.fileDone);
    }
}

}  // namespace tt::quotes::history
