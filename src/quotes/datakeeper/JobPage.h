#pragma once

// A page that runs one of the quote service's history jobs: it locks the sheet while the job runs, shows the job's
// own progress, and reports the job's own outcome when its end command arrives.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Form.h"
#include "quotes/hub/api/HistoryJobs.h"

namespace tt::datakeeper {

using quotes::JobControl;
using quotes::JobProgress;

/// The language texts of the data maintenance.
inline constexpr int kLanguageGroup = 4040;

class JobPage : public FormWnd {
public:
    /// `startText` is the start button's text while idle, e.g. "开始导出".
    /// `stopText` is the start button's caption while the job runs.
    explicit JobPage(std::string startText, std::string stopText = "中断");

    bool IsRunning() const { return m_running; }
    const std::string& StatusText() const { return m_status; }
    /// Presses the start button: starts the job when idle, interrupts it when running.
    void PressStart();

protected:
    /// Checks the inputs and starts the job through `Control()`; false when nothing was started.
    virtual bool StartJob() = 0;
    /// The status line once the job ended by itself without a failure.
    virtual std::string DoneText(const JobProgress::State& state) = 0;
    /// The status line once the job was interrupted.
    virtual std::string InterruptedText() const { return "已被中断！"; }
    /// The job has ended and the status line says how.
    virtual void OnJobEnded() {}

    /// A fresh control for the job about to start; the page locks the sheet.
    const JobControl& Control();
    /// The status line, the progress bar and the start button.
    void AddJobRows(Form& form);
    /// Enables a page's inputs while no job runs.
    std::function<bool()> Idle()
    {
        return [this] { return !m_running; };
    }
    void SetStatus(std::string text);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, LPARAM argument) override;

private:
    void LockSheet(bool locked);
    void OnJobDone();

    std::string m_startText;
    std::string m_stopText;
    CWnd* m_startButton = nullptr;
    std::string m_status;
    CVQProgress m_progress;
    JobControl m_control;
    bool m_running = false;
    bool m_interrupted = false;
};

}  // namespace tt::datakeeper
