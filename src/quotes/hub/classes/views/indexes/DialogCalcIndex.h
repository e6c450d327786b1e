#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/classes/model/IndexCalculation.h"

#include <thread>

namespace tt::quotes {

/// A dialog that works out own indexes on a worker, shows how far it has come and can interrupt it.
class IndexCalcDialog : public CVQDialog {
public:
    ~IndexCalcDialog() override;

    /// Whether a calculation runs in any such dialog.
    static bool IsBusy();
    bool IsRunning() const { return m_worker.joinable(); }
    /// Whether the last run was interrupted.
    bool WasInterrupted() const { return m_interrupted; }

protected:
    explicit IndexCalcDialog(std::string caption);

    /// Starts the worker on these indexes.
    void Start(std::vector<OwnIndexJob> jobs);
    /// Asks the worker to stop; it reports when it has.
    void Interrupt();
    /// The worker has finished: `stored` unless interrupted.
    virtual void OnFinished(bool stored) = 0;

    bool OnCancel() override { return !IsRunning(); }

    std::string m_status;
    CVQProgress m_progress;

private:
    void Finish(bool stored);

    std::shared_ptr<IndexCalcProgress> m_state;
    std::jthread m_worker;
    Timer m_watch;
    bool m_interrupted = false;
};

/// "计算板块分析指数": all of the user's block analysis indexes at once.
class CDialog_CalcHZ : public IndexCalcDialog {
public:
    CDialog_CalcHZ();

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    void OnFinished(bool stored) override;

private:
    void StartAll();
    void AskToInterrupt();

    int m_dynamic = 0;
    bool m_dynamicFixed = false;
};

/// "正在计算用户指数": the index over one class, which starts at once and closes when done.
class CDialog_CalcVQIndex : public IndexCalcDialog {
public:
    explicit CDialog_CalcVQIndex(OwnIndexJob job);

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    void OnShowWindow(bool shown) override;
    void OnFinished(bool stored) override;

private:
    OwnIndexJob m_job;
    bool m_started = false;
};

/// The index job over a class of the user's: dated samples for a sample index, else its members every day.
OwnIndexJob ClassIndexJob(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table);

}  // namespace tt::quotes
