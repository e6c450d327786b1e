/*
 * Runs index calculations on a worker thread while a dialog shows their progress. Start hands the
 * jobs and a shared progress record to the worker, a timer copies that record to the screen, and
 * Interrupt only raises a flag in it. The end is posted back to the UI thread, where Finish joins
 * the worker and calls OnFinished. Both dialogs pause the live index calculation before Start and
 * start it again in OnFinished, whether or not the run completed.
 */
#include "quotes/hub/classes/views/indexes/DialogCalcIndex.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/classes/ClassResource.h"

namespace tt::quotes {
namespace {

constexpr int kWatchInterval = 100;
constexpr CSize kProgressSize{320, 20};

// The XOR sets or clears the bit correctly because it runs only when the stored bit differs from
// `live`; equal settings are not stored again. The live calculation is started in either case,
// since StartAll paused it.
void RestartLiveIndexes(bool live)
{
    ClassSettings settings = Classes().Settings();
    if (live != ((settings.dynIndexFlags & ClassSettings::CalculateLive) != 0)) {
        settings.dynIndexFlags ^= ClassSettings::CalculateLive;
        Classes().SetSettings(settings);
    }
    StartCustomIndex(settings.dynIndexInterval, 1, settings.dynIndexFlags);
}

}  // namespace

IndexCalcDialog::IndexCalcDialog(std::string caption) : CVQDialog(std::move(caption))
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
}

IndexCalcDialog::~IndexCalcDialog()
{
    // The worker takes no stop token, so this flag is what ends it early. The join below then
    // waits for it.
    if (m_state)
        m_state->stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

bool IndexCalcDialog::IsBusy()
{
    return IsCalculatingOwnIndexes();
}

void IndexCalcDialog::Start(std::vector<OwnIndexJob> jobs)
{
    if (IsRunning())
        return;
    m_interrupted = false;
    m_state = std::make_shared<IndexCalcProgress>();
    // The worker owns the jobs and a share of the progress, and captures the window handle instead
    // of `this`. The dialog is looked up again on the UI thread, and a result whose handle leads
    // to no such dialog is dropped.
    m_worker = std::jthread([state = m_state, jobs = std::move(jobs), handle = GetSafeHwnd()] {
        const bool stored = CalculateOwnIndexes(jobs, *state);
        PostToUiThread([handle, stored] {
            if (auto* dialog = dynamic_cast<IndexCalcDialog*>(CWnd::FromHandle(handle)))
                dialog->Finish(stored);
        });
    });
    m_watch.Start(kWatchInterval, [this] {
        // A total still at 0 would give the bar an empty range, hence at least 1.
        m_progress.SetPos(m_state->done, std::max(m_state->total.load(), 1));
        m_status = Format("%s %d/%d", ClassText("正在计算"), m_state->done.load(), m_state->total.load());
        UpdateData();
    });
    UpdateData();
}

void IndexCalcDialog::Interrupt()
{
    if (m_state && IsRunning()) {
        m_state->stop = true;
        m_interrupted = true;
    }
}

void IndexCalcDialog::Finish(bool stored)
{
    m_watch.Stop();
    // The message can arrive while the thread is still returning, so it is joined first. That also
    // turns IsRunning false before OnFinished, which lets the dialog be cancelled or a new run
    // start.
    if (m_worker.joinable())
        m_worker.join();
    m_progress.SetPos(m_state->done, std::max(m_state->total.load(), 1));
    m_interrupted = m_interrupted || !stored;
    OnFinished(stored);
    UpdateData();
}

CDialog_CalcHZ::CDialog_CalcHZ() : IndexCalcDialog(ClassText("计算板块分析指数"))
{
    const ClassSettings settings = Classes().Settings();
    m_dynamic = (settings.dynIndexFlags & ClassSettings::CalculateLive) != 0;
    // Live calculation that is already on can't be switched off here: the box is then ticked and
    // disabled.
    m_dynamicFixed = m_dynamic != 0;
    m_status = IsBusy() ? ClassText("正在计算所有板块分析指数...") : ClassText("准备计算...");
}

void CDialog_CalcHZ::OnInitDialog(Form& form)
{
    form.Row().Label([this] { return m_status; });
    form.Row().Window(m_progress, kProgressSize);
    form.Row().Check(ClassText("计算动态指数行情"), &m_dynamic).EnabledIf([this] { return !m_dynamicFixed; });
}

void CDialog_CalcHZ::OnInitButtons(FormRow& row)
{
    row.Stretch();
    row.Button(ClassText("开始计算"), [this] { StartAll(); }).EnabledIf([this] { return !IsRunning() && !IsBusy(); });
    row.Button(ClassText("中断计算"), [this] { AskToInterrupt(); }).EnabledIf([this] {
        return IsRunning() && !WasInterrupted();
    });
    row.Button(ClassText("取消"), [this] { Reject(); }).EnabledIf([this] { return !IsRunning(); });
}

void CDialog_CalcHZ::StartAll()
{
    PauseCustomIndex();
    OpenCustomIndexData(Market::MI, 1);
    Start(BlockAnalysisJobs(*Catalogue()));
}

void CDialog_CalcHZ::AskToInterrupt()
{
    if (AskYesNo(this, ClassText("确信中断计算吗?(Y/N)"), ClassText("中断计算")))
        Interrupt();
}

void CDialog_CalcHZ::OnFinished(bool stored)
{
    RestartLiveIndexes(m_dynamic != 0);
    // An interrupted run leaves the dialog open for another start; only a stored one closes it.
    if (!stored) {
        m_status = ClassText("计算已中断。");
        return;
    }
    m_status = ClassText("计算完毕!");
    MessageBeep();
    EndDialog(IDOK);
}

CDialog_CalcVQIndex::CDialog_CalcVQIndex(OwnIndexJob job)
    : IndexCalcDialog(ClassText("正在计算用户指数")), m_job(std::move(job))
{
}

void CDialog_CalcVQIndex::OnInitDialog(Form& form)
{
    form.Row(ClassText("指数名称:")).Edit(&m_job.name).ReadOnly();
    form.Row().Label([this] { return m_status; });
    form.Row().Window(m_progress, kProgressSize);
}

void CDialog_CalcVQIndex::OnInitButtons(FormRow& row)
{
    row.Stretch();
    row.Button(ClassText("中断计算"), [this] { Interrupt(); }).EnabledIf([this] { return IsRunning(); });
}

void CDialog_CalcVQIndex::OnShowWindow(bool shown)
{
    IndexCalcDialog::OnShowWindow(shown);
    // The window may be shown more than once, but the exchange lets only the first time start a
    // run.
    if (shown && !std::exchange(m_started, true)) {
        PauseCustomIndex();
        OpenCustomIndexData(Market::MI, 1);
        Start({m_job});
    }
}

void CDialog_CalcVQIndex::OnFinished(bool stored)
{
    const ClassSettings settings = Classes().Settings();
    StartCustomIndex(settings.dynIndexInterval, 1, settings.dynIndexFlags);
    MessageBeep();
    EndDialog(stored ? IDOK : IDCANCEL);
}

OwnIndexJob ClassIndexJob(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table)
{
    if (IsSampleKind(info.kind))
        return SampleIndexJob(table, Clock::Today());
    OwnIndexJob job{table.type, table.name, table.calcSet, {}};
    // Members whose history record can't be found are left out, so the job may have fewer samples
    // than the class has members.
    for (const StockPosition position : table.members->members[ListKind::PastDay]) {
        if (const auto record = GetHistoryCodeRecord(MarketOf(position), RowOf(position)))
            job.samples.push_back({{record->code.view(), record->market.view()}, {}});
    }
    return job;
}

}  // namespace tt::quotes
