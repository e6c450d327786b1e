#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/api/HistoryJobs.h"

namespace tt::quotes {

/// "请稍候...": shown while the worker writes one market's day, when the program closes or the user saves the day.
class CDialog_SaveDynData : public CVQDialog {
public:
    explicit CDialog_SaveDynData(int market);

    /// Shows the dialog until the day is written, and then goes. The window thread goes on painting meanwhile, so that
    /// the progress moves, but takes no input. It waits also while the program ends, when a modal loop would end at
    /// once: the day must land before the process goes. Whether the worker has written it: the dialog may be closed
    /// before.
    bool ShowWhileWriting();

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow&) override {}
    bool OnCommand(UINT id, LPARAM argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_market;
    JobControl m_control;
    bool m_written = false;
    CVQProgress m_progress;
};

}  // namespace tt::quotes
