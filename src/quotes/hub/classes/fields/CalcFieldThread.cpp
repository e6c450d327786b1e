/*
 * Computes a formula's columns for the entries of a quote list on a worker thread. `CalcFieldData`
 * accepts a job and posts it; the worker runs `Compute`, then `Finish`, then tells the job's
 * window. `m_mutex` guards `m_job`, which is set from acceptance until `Finish`, and the job's own
 * lock guards its results while the worker stores them. Closing the user's document stops the
 * thread and releases a job left over.
 */
#include "quotes/hub/classes/fields/CalcFieldThread.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "formula/api/OriginalData.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/ui/Wnd.h"
#include "quotes/hub/api/Codes.h"

namespace tt::quotes {
namespace {

std::vector<std::optional<double>> ColumnsOf(const VQPRICELIST_FIELDCALC& job,
                                             const VQPRICELIST_FIELDCALC::Entry& entry)
{
    formula::originalData block;
    block.code = entry.code;
    block.market = entry.market;
    block.securityName = entry.name;
    // For a code without a record, type and decimals keep the defaults of `originalData`.
    if (const auto record = SearchHistoryCode(entry.code, entry.market)) {
        block.securityType = static_cast<std::uint8_t>(TypeOf(record->type));
        block.priceDecimals = static_cast<std::uint8_t>(record->decimals);
    }
    return formula::store::CalcColumns(job.formulaId, block, {.lastDate = job.date});
}

}  // namespace

CVQCalcFieldThread::~CVQCalcFieldThread()
{
    // The thread uses `m_mutex` and `m_job`, so it has to end before they are destroyed.
    CloseThread();
}

void CVQCalcFieldThread::AddCommands(CommandTable& commands)
{
    commands.insert({
        CalcField.Serve([this](const Job& job) { CalcFieldData(job); }),
        GetCalcFieldState.Serve([this] {
            const std::scoped_lock lock(m_mutex);
            return m_job.get();
        }),
    });
}

void CVQCalcFieldThread::OnCloseUserDocument()
{
    CloseThread();
    // A job that the thread had not begun.
    if (const Job dropped = m_job)
        Finish(*dropped);
}

void CVQCalcFieldThread::CalcFieldData(const Job& job)
{
    const std::scoped_lock lock(m_mutex);
    // A request made while another job is held is dropped, not queued, as is one without columns.
    if (m_job || !job || !job->description || job->description->columns.empty())
        return;
    m_job = job;
    job->stopRequest = false;
    job->progress = 0;
    job->running = true;
    CreateThread();
    Post([this, job] {
        Compute(*job);
        const HWND window = job->window;
        // `Finish` comes before the message, so whoever handles it can ask for the next job at
        // once.
        Finish(*job);
        PostMessage(window, WM_VQPROCESSOR, kFieldCalculated);
    });
}

void CVQCalcFieldThread::Compute(VQPRICELIST_FIELDCALC& job)
{
    const std::string& name = job.description->name;
    // With nothing left to compute the job still gets a new tick, and its window is still told.
    if (std::ranges::none_of(job.entries, &VQPRICELIST_FIELDCALC::Entry::toCompute)) {
        LogInfo("数据已经计算: %s", name);
        job.requestTick = Clock::Ticks();
        return;
    }
    LogInfo("开始计算ruv字段: %s", name);
    const std::int64_t started = Clock::Ticks();
    for (VQPRICELIST_FIELDCALC::Entry& entry : job.entries) {
        // A stopped job keeps the values it has, and the remaining entries stay marked, so a later
        // run computes just those. `requestTick` is not renewed.
        if (job.stopRequest || IsStopping())
            return;
        if (!entry.toCompute)
            continue;
        // The calculation runs outside the lock, which is then held only to store the values and
        // advance the progress.
        auto values = ColumnsOf(job, entry);
        const std::scoped_lock lock(job.resultsLock);
        entry.values = std::move(values);
        entry.toCompute = false;
        ++job.progress;
    }
    job.requestTick = Clock::Ticks();
    LogInfo("计算OKruv字段: %s (%4.2f秒)", name, static_cast<double>(job.requestTick - started) / 1000);
}

void CVQCalcFieldThread::Finish(VQPRICELIST_FIELDCALC& job)
{
    const std::scoped_lock lock(m_mutex);
    job.running = false;
    m_job = nullptr;
}

}  // namespace tt::quotes
