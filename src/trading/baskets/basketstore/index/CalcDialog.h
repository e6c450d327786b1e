#pragma once

// "计算组合走势": runs the historical pass of all baskets or of one and follows it.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Application.h"
#include "trading/baskets/basketstore/index/IndexWorkers.h"

namespace tt::baskets {

class CDialog_Calc : public CVQDialog {
public:
    /// An empty code computes all baskets; `autoStart` starts the pass as soon as the dialog shows.
    CDialog_Calc(CVQCalcThreadMgr& workers, std::string code, bool autoStart);
    ~CDialog_Calc() override;

    /// "开始计算"; false when a pass runs already.
    bool Start();
    bool IsRunning() const { return m_progress && !m_progress->finished; }
    const std::string& Status() const { return m_status; }

protected:
    void OnInitDialog(Form& form) override;
    void OnShowWindow(bool shown) override;
    bool OnOK() override;
    bool OnCancel() override;

private:
    void Follow();

    CVQCalcThreadMgr& m_workers;
    std::string m_code;
    bool m_autoStart = false;
    std::shared_ptr<PassProgress> m_progress;
    std::string m_status;
    CVQProgress m_bar;
    Timer m_watch;
    Timer m_delayedStart;
};

}  // namespace tt::baskets
