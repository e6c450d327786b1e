#pragma once

#include "base/Result.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/hub/api/HistoryJobs.h"

#include <atomic>
#include <thread>

namespace tt::quotes::history {

/// Converts the files that the feed downloaded for one market and kind into history, on a thread of its own. The
/// job belongs to the conversion until it has ended: it marks each converted file and moves the job's first day on.
class CVQDataTranslateThread : public TeleConversion {
public:
    CVQDataTranslateThread(CVQTradeData& engine, TeleJob& job, VQDataThread_TranslateData_Ctrl control);
    /// Cancels the job and waits for it.
    ~CVQDataTranslateThread() override;

    void Cancel() override { m_cancel = true; }
    bool IsRunning() const override { return m_running; }
    bool IsCancelled() const { return m_cancel; }

private:
    void Run();
    void ConvertDays();
    void ConvertMinute30();
    void ConvertDayFiles(bool ticks);
    Path FileOf(const TeleFileEntry& entry, int folder) const;
    void Notify(int done, int total, std::string text);
    void MarkConverted(TeleFileEntry& entry);
    /// Reports a failed write; true when there was none.
    bool Stored(const tt::Status& status);

    CVQTradeData& m_engine;
    TeleJob& m_job;
    VQDataThread_TranslateData_Ctrl m_control;
    std::string m_market;
    std::atomic<bool> m_cancel = false;
    std::atomic<bool> m_running = true;
    std::jthread m_thread;
};

/// Takes out later entries that name a file already listed.
void RemoveDuplicateFiles(std::vector<TeleFileEntry>& files);

}  // namespace tt::quotes::history
