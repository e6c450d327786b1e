/*
 * Drives one history job from a single button. `PressStart` calls the derived page's `StartJob`,
 * which takes a handle from `Control`, and that call marks the page as running and locks the
 * sheet. Progress messages and the end command come back to this window, where `OnJobDone` unlocks
 * the sheet and chooses the final text. `m_running` decides whether those notices count.
 */
#include "quotes/datakeeper/JobPage.h"

#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/DataSheet.h"

namespace tt::datakeeper {

JobPage::JobPage(std::string startText, std::string stopText)
    : m_startText(std::move(startText)), m_stopText(std::move(stopText))
{
    RegisterLanguageKeyID(kLanguageGroup);
}

void JobPage::AddJobRows(Form& form)
{
    form.Row().Label([this] { return m_status; }).Width(460);
    form.Row().Window(m_progress);
    form.Row().Stretch().Button(m_startText, [this] { PressStart(); }).Keep(m_startButton);
}

void JobPage::PressStart()
{
    if (m_running) {
        // The job stops at its next security; its end command gives the controls back.
        m_interrupted = true;
        quotes::CancelHistoryJob();
        m_progress.SetPos(0, 0);
        SetStatus({});
        return;
    }
    m_interrupted = false;
    if (!StartJob()) {
        // `StartJob` may fail after it has called `Control`; only then is there a lock to take
        // back.
        if (m_running)
            LockSheet(false);
        m_running = false;
    }
    UpdateData();
}

const JobControl& JobPage::Control()
{
    m_control = {.owner = GetSafeHwnd()};
    // Set before the service receives the control, because `OnCommand` ignores an end command
    // while the page is not running.
    m_running = true;
    m_progress.SetPos(0, 0);
    SetStatus({});
    LockSheet(true);
    return m_control;
}

void JobPage::LockSheet(bool locked)
{
    if (m_startButton)
        m_startButton->SetWindowText(locked ? m_stopText : m_startText);
    if (auto* sheet = FindAncestor<CVQPropertySheet>())
        sheet->SendCommand(locked ? ID_SHEET_LOCK : ID_SHEET_UNLOCK);
}

void JobPage::SetStatus(std::string text)
{
    m_status = std::move(text);
    UpdateData();
}

void JobPage::OnJobDone()
{
    const JobProgress::State state = m_control.progress->Take();
    m_running = false;
    LockSheet(false);
    // A failure is reported even when the user also interrupted the job.
    if (!state.failure.empty())
        SetStatus(state.failure);
    else if (m_interrupted)
        SetStatus(InterruptedText());
    else
        SetStatus(DoneText(state));
    OnJobEnded();
    MessageBeep();
}

LRESULT JobPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != quotes::kJobProgressMessage)
        return FormWnd::OnMessage(message, wParam, lParam);
    const JobProgress::State state = m_control.progress->Get();
    // A progress message that arrives after the end must not overwrite the final status.
    if (m_running) {
        m_progress.SetPos(state.done, state.total);
        SetStatus(state.status);
    }
    return 0;
}

bool JobPage::OnCommand(UINT id, LPARAM argument)
{
    if (id != quotes::kJobDoneCommand || !m_running)
        return FormWnd::OnCommand(id, argument);
    OnJobDone();
    return true;
}

}  // namespace tt::datakeeper
