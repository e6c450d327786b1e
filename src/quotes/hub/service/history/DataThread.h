#pragma once

#include "base/Result.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "frameworkapi/ui/WinThread.h"
#include "quotes/hub/api/HistoryJobs.h"

#include <atomic>
#include <functional>

namespace tt::quotes::history {

/// What a running job may use: the engine, the cancel flag, and the window it reports to.
class JobContext {
public:
    JobContext(CVQTradeData& engine, std::function<bool()> cancelled, JobControl control);

    CVQTradeData& engine;

    /// Whether the job is to stop; what it wrote stays written.
    bool Cancelled() const { return m_cancelled(); }
    /// Shows a text at once.
    void Status(std::string text);
    /// Shows a text unless one was shown less than 300 ms ago.
    void ThrottledStatus(std::string text);
    void Progress(int done, int total);
    /// Says why the job could not do its work.
    void Fail(std::string reason);
    /// A restored file's row is done with.
    void RemoveRow(int row);
    /// Keeps the first failure of the engine, which the job reports when it ends; true when there was none.
    bool Check(const tt::Status& status);
    /// Tells the owner that the job has ended.
    void Finish();

private:
    void Notify() const;

    std::function<bool()> m_cancelled;
    JobControl m_control;
    std::int64_t m_lastText = -1;
    int m_failures = 0;
    std::string m_firstFailure;
};

/// A job: it runs on the worker and reads its own copy of the settings.
using HistoryJob = std::function<void(JobContext&)>;

/// The worker of the long history jobs. They run one at a time in the order given, each ending with the owner's
/// command, also when cancelled. Cancelling stops only the job that runs, or the next one while the worker has not
/// begun it yet: to its owner that job is already running.
class CVQDataThread : public CVQWinThread {
public:
    explicit CVQDataThread(CVQTradeData& engine);
    ~CVQDataThread() override;

    void Run(HistoryJob job, JobControl control);
    void Cancel();
    /// Whether the job that ended last was asked to stop.
    bool IsCancelled() const { return m_endedCancelled; }
    /// Whether a job runs or waits.
    bool IsBusy() const { return m_ended < m_given; }

private:
    CVQTradeData& m_engine;
    std::atomic<bool> m_closing = false;
    /// Jobs are numbered from 0 in the order given.
    std::atomic<int> m_given = 0;
    std::atomic<int> m_ended = 0;
    std::atomic<int> m_cancelled = -1;
    std::atomic<bool> m_endedCancelled = false;
};

}  // namespace tt::quotes::history
