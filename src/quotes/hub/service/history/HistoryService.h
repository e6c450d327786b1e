#pragma once

#include "quotes/hub/service/ServicePart.h"
#include "quotes/hub/service/history/DataThread.h"

namespace tt::quotes {

/// The history side of the data service: the worker of the long jobs, the conversion of the day, and the view
/// through which the user downloads past days.
class HistoryService : public ServicePart {
public:
    HistoryService();
    ~HistoryService() override;

    history::CVQDataThread& Worker() { return *m_worker; }

    // The jobs of the worker. Each takes its own copy of the settings and reports to the control's window.
    void DeleteData(const VQDataThread_DeleteHistoryData_Set& settings, const JobControl& control);
    void BackupData(const VQDataThread_BackupHistoryData_Set& settings, const JobControl& control);
    void RestoreData(const VQDataThread_RestoreHistoryData_Set& settings, const JobControl& control);
    void CreateHistoryHQ(const VQDataThread_CreateHistoryHQ_Set& settings, const JobControl& control);
    void RepairData(const VQDataThread_RepairData_Set& settings, const JobControl& control);
    void CreateXMinuteKData(const VQDataThread_CreateXMinuteKData_Set& settings, const JobControl& control);
    /// Stops the job that runs.
    void CancelDataThread() { m_worker->Cancel(); }
    /// Converts downloaded files on a thread of their own; the job is the thread's until it ends.
    std::shared_ptr<TeleConversion> TranslateDownLoadData(TeleJob& job, const VQDataThread_TranslateData_Ctrl& control);
    /// Stores bars that another module worked out, of Period::Day or Period::Minute30.
    bool WriteKData_Day(std::string_view code, std::string_view market, std::span<const analysisdata> bars, int period);
    /// Lets the user choose a price list's day or period; true when confirmed.
    bool SetHistoryHQ(VQPriceListDateTable& table);
    /// Fills the table's lists of the markets that it lacks: read when stored whole, else built. Returns the markets
    /// that were filled, as a mask: 0 when it lacks none.
    int ReadHistoryHQ(std::uint32_t markets, VQPriceListDateTable& table, int further = 0);
    /// The days that a downloaded minute or tick file holds, and the storing of those chosen (all when none are).
    std::vector<TeleFileIndexEntry> ReadTeleDataIndex(const Path& file) const;
    int ImportSaveDataFromTeleDataFile(const Path& file, std::span<const int> entries);
    /// Lets the user change the minute statistics, which the feed and the windows then follow; the dialog's result.
    int SetDynMinuteSet();
    /// Fetches today's ticks again for the securities of chosen classes; the dialog's result.
    int DownLoadDynTick();

    /// Starts a conversion of today's data into history, asking the user unless `automatic`. `kind` 5 converts the
    /// own indexes alone. Returns, for an automatic conversion of the other markets, the date converted, negated
    /// when the user cancelled; for the own indexes, the date converted; else 0.
    int TranslateData(bool automatic, int kind);

    void AddCommands(CommandTable& commands) override;
    void OnCreate() override;
    void OnCloseUserDocument() override;
    bool OnSaveMarket(int market) override;

private:
    int ConvertOwnIndexes(bool automatic, int today, int now);
    int ConvertAutomatically(int today, int now);
    /// Whether a market that is still trading holds the automatic conversion back.
    bool IsAnyMarketOpen(int now) const;
    /// Writes a day that has not changed since its last save on the worker, and returns once it has landed.
    void WriteUnchangedDay(int market);

    std::unique_ptr<history::CVQDataThread> m_worker;
    bool m_translating = false;
    int m_lastConversion = 0;
    int m_lastOwnIndexConversion = 0;
};

/// The history part of the service.
HistoryService& History();

/// The clock's time of day in minutes since midnight, as the conversion of the day counts it.
int MinutesNow();

}  // namespace tt::quotes
