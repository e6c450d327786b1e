#pragma once

// The long history jobs of the service: converting the day into history, deleting, backing up and restoring it,
// building past-day price lists and rebuilding minutes. They run one after another on the service's worker, tell a
// window how far they got, and end with WM_COMMAND to it, also when cancelled.

#include "base/Paths.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/History.h"
#include "frameworkapi/ui/Types.h"
#include "quotes/hub/api/DataCommands.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tt::quotes {

/// What a job has to show, written on the worker and read by its window.
class JobProgress {
public:
    struct State {
        std::string status;
        int done = 0;
        int total = 0;
        std::vector<int> removedRows;  ///< a restore's file rows whose files are done with, in order
        std::string failure;           ///< why the job could not do its work; empty when it could
    };

    void SetStatus(std::string text)
    {
        const std::scoped_lock lock(m_mutex);
        m_state.status = std::move(text);
    }
    void SetPos(int done, int total)
    {
        const std::scoped_lock lock(m_mutex);
        m_state.done = done;
        m_state.total = total;
    }
    void RemoveRow(int row)
    {
        const std::scoped_lock lock(m_mutex);
        m_state.removedRows.push_back(row);
    }
    void Fail(std::string reason)
    {
        const std::scoped_lock lock(m_mutex);
        m_state.failure = std::move(reason);
        m_state.status = m_state.failure;
    }
    State Get() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_state;
    }
    /// The state, and forgets the removed rows so that each is reported once.
    State Take()
    {
        const std::scoped_lock lock(m_mutex);
        State state = m_state;
        m_state.removedRows.clear();
        return state;
    }

private:
    mutable std::mutex m_mutex;
    State m_state;
};

/// Posted to the owner whenever the progress changed; the owner reads it with `Take()`.
inline constexpr UINT kJobProgressMessage = 0x400 + 2001;
/// The completion command that every window of the system gives.
inline constexpr UINT kJobDoneCommand = 2000;

/// Who hears of a job. The progress is shared, so a window may close while its job runs.
struct JobControl {
    HWND owner = 0;
    UINT command = kJobDoneCommand;
    std::shared_ptr<JobProgress> progress = std::make_shared<JobProgress>();
};

/// The kinds of history, as backup files number them.
enum class HistoryKind : std::int32_t { Day = 1, Minute30 = 2, Ticks = 3, Minutes = 4, Steps = 5, Queues = 6 };

/// Deletes history of the chosen markets and kinds between two dates.
struct VQDataThread_DeleteHistoryData_Set {
    bool days = false;
    bool minute30 = false;
    bool minutes = false;
    bool ticks = false;
    bool steps = false;
    bool queues = false;
    std::uint32_t markets = 0;  ///< bit m for market m
    int from = HistoryStore::kEarliest;
    int to = HistoryStore::kLatest;
};

/// Writes one kind of one market's history between two dates into a backup file.
struct VQDataThread_BackupHistoryData_Set {
    HistoryKind kind = HistoryKind::Day;
    int market = 0;
    int from = HistoryStore::kEarliest;
    int to = HistoryStore::kLatest;
    Path file;
};

/// A file to restore, and its row in the window's list.
struct RestoreFile {
    enum class Type : std::uint8_t { Backup = 0, TeleDays = 5, TeleMinute30 = 6 };
    int row = -1;
    Type type = Type::Backup;
    Path path;
};

/// Reads backup, day-view and tele-data files back into the history.
struct VQDataThread_RestoreHistoryData_Set {
    std::vector<RestoreFile> files;
    bool removeAfter = false;  ///< deletes each file, and its row, after it was restored
    StoreMode mode = StoreMode::Replace;
    bool deleteFirst = false;  ///< clears a security's saved days before a block of them is stored
};

/// Turns today's data of the chosen markets into history.
struct ConvertTodayJob {
    std::uint32_t markets = 0;
    HWND marketList = 0;  ///< hears `kMarketConverted` with the market number
};
/// Posted to the conversion's market list when a market is done.
inline constexpr UINT kMarketConverted = 0x400 + 2002;

/// Builds the past-day price lists of `table` for the markets in the mask, and of `further` more tables that differ
/// in their dates, for the same markets.
struct PriceListJob {
    std::uint32_t markets = 0;
    VQPriceListDateTable* table = nullptr;  ///< the caller's; it must outlive the job
    int further = 0;
};

/// Stores price lists for every day, week, month, quarter or year between two dates.
struct VQDataThread_CreateHistoryHQ_Set {
    std::uint32_t markets = 0;
    std::array<bool, 5> periods{};  ///< day, week, month, quarter, year
    int from = 0;
    int to = 0;
};

/// Rebuilds the minutes of every security of the markets from its ticks, or its 30-minute bars from its minutes.
struct VQDataThread_RepairData_Set {
    std::uint32_t markets = 0;
};
using VQDataThread_CreateXMinuteKData_Set = VQDataThread_RepairData_Set;

/// Every job is watched in the same way.
using VQDataThread_DeleteHistoryData_Ctrl = JobControl;
using VQDataThread_BackupHistoryData_Ctrl = JobControl;
using VQDataThread_RestoreHistoryData_Ctrl = JobControl;
using VQDataThread_CreateHistoryHQ_Ctrl = JobControl;
using VQDataThread_RepairData_Ctrl = JobControl;
using VQDataThread_CreateXMinuteKData_Ctrl = JobControl;

inline constexpr DataCommand<void(const VQDataThread_BackupHistoryData_Set&, const JobControl&)> BackupHistory{
    DATA_JOB_BACKUP};
inline constexpr DataCommand<void(const VQDataThread_RestoreHistoryData_Set&, const JobControl&)> RestoreHistory{
    DATA_JOB_RESTORE};
inline constexpr DataCommand<void(const VQDataThread_DeleteHistoryData_Set&, const JobControl&)> DeleteHistory{
    DATA_JOB_DELETE};
/// Stops the job that runs; those queued behind it still run.
inline constexpr DataCommand<void()> CancelHistoryJob{DATA_JOB_FLAG};
inline constexpr DataCommand<void(const VQDataThread_CreateHistoryHQ_Set&, const JobControl&)> CreateHistoryHQ{
    DATA_JOB_CREATE_HISTORY};
inline constexpr DataCommand<void(const VQDataThread_RepairData_Set&, const JobControl&)> RebuildMinutesFromTicks{
    DATA_JOB_REPAIR};
inline constexpr DataCommand<void(const VQDataThread_CreateXMinuteKData_Set&, const JobControl&)>
    RebuildMinute30FromMinutes{DATA_JOB_X_MINUTE};

/// A file that the feed downloaded for a past day, as the download list records it.
struct TeleFileEntry {
    std::string name;  ///< lower case: market text, yymmdd, extension
    Path path;         ///< where it was stored; empty for the market's folder of downloaded files of its year
    int date = 0;
    std::int64_t size = 0;  ///< -1 once converted

    static constexpr std::int64_t kConverted = -1;
};

/// The downloaded files of one market and kind, waiting to become history.
struct TeleJob {
    enum class Kind : int { Days = 0, Minute30 = 1, Minutes = 2, Ticks = 3 };
    Kind kind = Kind::Days;
    int market = 0;
    int latestFrom = 0;  ///< the first day still to fetch; raised past each converted file
    std::vector<TeleFileEntry> files;
    bool removeFiles = false;  ///< deletes the day and 30-minute files once converted
};

/// What a conversion of downloaded files tells its window, besides its progress.
struct VQDataThread_TranslateData_Ctrl {
    HWND owner = 0;
    UINT doneCommand = 3000;  ///< WM_COMMAND at the end, unless cancelled; 0 for none
    UINT fileDone = 3002;     ///< posted after each minute or tick file of a job of several
    std::shared_ptr<JobProgress> progress = std::make_shared<JobProgress>();
};

/// A running conversion of downloaded files. Dropping it cancels it and waits for it.
class TeleConversion {
public:
    virtual ~TeleConversion() = default;
    virtual void Cancel() = 0;
    virtual bool IsRunning() const = 0;
};

/// Converts the files of the job, which belongs to the conversion until it ends.
inline constexpr DataCommand<std::shared_ptr<TeleConversion>(TeleJob&, const VQDataThread_TranslateData_Ctrl&)>
    TranslateDownloads{DATA_JOB_TRANSLATE};

/// Opens "第一次下载分析数据", which fetches the whole history of the markets security by security.
inline constexpr DataCommand<void()> ShowDownloadAllDialog{DATA_DOWNLOAD_ALL_DIALOG};
/// Opens "补齐动态走势数据", which fetches today's ticks again for the securities of chosen classes.
inline constexpr DataCommand<int()> ShowDownloadDynDialog{DATA_DOWNLOAD_DYN_TICKS};

/// One security's day in a downloaded minute or tick file.
struct TeleFileIndexEntry {
    std::string code;
    int date = 0;
    int records = 0;
};
/// What a downloaded minute or tick file holds; empty when it cannot be read.
inline constexpr DataCommand<std::vector<TeleFileIndexEntry>(const Path& file)> ReadTeleFileIndex{
    DATA_READ_TELE_FILE_INDEX};
/// Stores the chosen entries of such a file as history, all of them when none are chosen; returns how many went in.
inline constexpr DataCommand<int(const Path& file, std::span<const int> entries)> ImportTeleFile{DATA_IMPORT_TELE_FILE};

/// What the head of a backup file says of it.
struct BackupFileSummary {
    HistoryKind kind = HistoryKind::Day;
    std::string market;
    int firstDate = 0;
    int lastDate = 0;
    int blocks = 0;
};
/// The summary of a backup file of this system; nothing for any other file.
inline constexpr DataCommand<std::optional<BackupFileSummary>(const Path& file)> ReadBackupSummary{
    DATA_READ_BACKUP_SUMMARY};

/// Writes bars that another module worked out into the history, as day bars or 30-minute bars.
inline constexpr DataCommand<bool(Code, MarketText, std::span<const analysisdata>)> WriteDayBars{DATA_WRITE_DAY_KDATA},
    WriteMinute30Bars{DATA_WRITE_KDATA_4};
/// Stored bars of a security from one date to another, both included.
struct StoredBarDays {
    int period = 0;  ///< `Period::Day` or `Period::Minute30`
    int from = 0;
    int to = 0;
};
/// Deletes those bars.
inline constexpr DataCommand<bool(Code, MarketText, const StoredBarDays&)> DeleteStoredBars{DATA_DELETE_KDATA};

}  // namespace tt::quotes
