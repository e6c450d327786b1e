#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/api/HistoryJobs.h"

namespace tt::quotes {

/// "请稍候...": writes one market's day on the worker while the program closes, and goes when it is written. Closing
/// it early only hides it: the day is written all the same.
class CDialog_SaveDynData : public CVQDialog {
public:
    explicit CDialog_SaveDynData(int market);

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow&) override {}
    bool OnCommand(UINT id, LPARAM argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_market;
    JobControl m_control;
    CVQProgress m_progress;
};

}  // namespace tt::quotes
