/*
 * Queues history jobs on one worker thread and gives each a context for its reports, failures and
 * cancel test. Run() numbers a job and posts it; the worker runs it, notes whether it was
 * cancelled, lets Finish() tell the owner and then counts it as ended. The atomic counters link
 * the calling thread with the worker.
 */
#include "quotes/hub/service/history/DataThread.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::quotes::history {
namespace {

constexpr std::int64_t kTextPeriod = 300;

}  // namespace

JobContext::JobContext(CVQTradeData& engine, std::function<bool()> cancelled, JobControl control)
    : engine(engine), m_cancelled(std::move(cancelled)), m_control(std::move(control))
{
}

void JobContext::Status(std::string text)
{
    m_lastText = Clock::Ticks();
    m_control.progress->SetStatus(std::move(text));
    Notify();
}

void JobContext::ThrottledStatus(std::string text)
{
    // A text that comes too early is dropped, not kept for later: after one at tick 1000, 1200 is
    // skipped and 1300 is shown.
    if (m_lastText < 0 || Clock::Ticks() - m_lastText >= kTextPeriod)
        Status(std::move(text));
}

void JobContext::Progress(int done, int total)
{
    m_control.progress->SetPos(done, total);
    Notify();
}

void JobContext::Fail(std::string reason)
{
    m_control.progress->Fail(std::move(reason));
    Notify();
}

void JobContext::RemoveRow(int row)
{
    m_control.progress->RemoveRow(row);
    Notify();
}

void JobContext::Notify() const
{
    if (m_control.owner)
        PostMessage(m_control.owner, kJobProgressMessage);
}

bool JobContext::Check(const tt::Status& status)
{
    if (status)
        return true;
    if (m_failures++ == 0)
        m_firstFailure = status.Reason();
    return false;
}

void JobContext::Finish()
{
    // A reason that the job gave itself through Fail() takes precedence over the counted failures.
    if (m_failures > 0 && m_control.progress->Get().failure.empty())
        Fail(Format("%d次写入失败: %s", m_failures, m_firstFailure));
    if (m_control.owner)
        PostMessage(m_control.owner, WM_COMMAND, m_control.command);
}

CVQDataThread::CVQDataThread(CVQTradeData& engine) : m_engine(engine)
{
    CreateThread();
}

CVQDataThread::~CVQDataThread()
{
    // The running job stops at its next test, and those waiting are dropped, before the engine can go.
    m_closing = true;
    CloseThread();
}

void CVQDataThread::Run(HistoryJob job, JobControl control)
{
    // Counted before posting, so IsBusy() is true as soon as Run() returns.
    const int number = m_given++;
    Post([this, number, job = std::move(job), control = std::move(control)] {
        const auto cancelled = [this, number] { return m_closing || m_cancelled == number; };
        JobContext context(m_engine, cancelled, control);
        job(context);
        // Set before Finish() posts the command, so the owner can ask IsCancelled() when it
        // arrives.
        m_endedCancelled = cancelled();
        context.Finish();
        ++m_ended;
    });
}

// With 3 jobs given and 1 ended, number 1 is cancelled and number 2 still runs.
void CVQDataThread::Cancel()
{
    // The oldest job that has not ended; should it end meanwhile, its number stays unused.
    if (const int oldest = m_ended; oldest < m_given)
        m_cancelled = oldest;
}

}  // namespace tt::quotes::history
