/*
 * Runs the history calculation from a dialog and shows how far it is. Start obtains a shared
 * progress object from the workers, and a timer polls it through Follow until the pass is finished
 * and the dialog closes itself. Cancelling a running pass asks first, then interrupts it.
 */
#include "trading/baskets/basketstore/index/CalcDialog.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::baskets {
namespace {

constexpr int kWatchInterval = 100;
constexpr int kAutoStartDelay = 200;
constexpr CSize kProgressSize{360, 20};

std::string Caption(std::string_view code)
{
    return code.empty() ? std::string("重新计算所有组合的K线和走势") : Format("重新计算%s的K线和走势", code);
}

}  // namespace

CDialog_Calc::CDialog_Calc(CVQCalcThreadMgr& workers, std::string code, bool autoStart)
    : CVQDialog("计算组合走势"), m_workers(workers), m_code(std::move(code)), m_autoStart(autoStart)
{
    // Cut before the caption is made, so the text shows the code that is calculated.
    m_code.resize(std::min<std::size_t>(m_code.size(), 8));
    m_status = Caption(m_code);
}

CDialog_Calc::~CDialog_Calc() = default;

void CDialog_Calc::OnInitDialog(Form& form)
{
    SetButtons("开始计算", "取消");
    form.Row().Label([this] { return m_status; }).Stretch();
    form.Row().Window(m_bar, kProgressSize);
}

void CDialog_Calc::OnShowWindow(bool shown)
{
    CVQDialog::OnShowWindow(shown);
    // The exchange clears the flag, so showing the dialog again does not start a second pass.
    if (shown && std::exchange(m_autoStart, false))
        m_delayedStart.Start(kAutoStartDelay, [this] {
            m_delayedStart.Stop();
            Start();
        });
}

bool CDialog_Calc::Start()
{
    if (IsRunning())
        return false;
    // Null means no pass was started; the dialog stays open with a notice.
    m_progress = m_workers.StartHisCalc(m_code);
    if (!m_progress) {
        m_status = "正在计算，请稍候。";
        UpdateData();
        return false;
    }
    m_watch.Start(kWatchInterval, [this] { Follow(); });
    return true;
}

void CDialog_Calc::Follow()
{
    // The total can still be 0 early on; 1 keeps the bar's range from being empty.
    const int total = std::max(m_progress->total.load(), 1);
    m_bar.SetPos(m_progress->done, total);
    if (const std::string status = m_progress->Status(); !status.empty())
        m_status = status;
    UpdateData();
    if (m_progress->finished) {
        m_watch.Stop();
        EndDialog(IDOK);
    }
}

bool CDialog_Calc::OnOK()
{
    Start();
    // False keeps the dialog open; Follow closes it at the end.
    return false;
}

bool CDialog_Calc::OnCancel()
{
    if (!IsRunning())
        return true;
    if (VQMessageBox(this, "确信中断计算吗?(Y/N)", "确认", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Stopped first, so Follow cannot end the dialog while the pass is being interrupted.
    m_watch.Stop();
    // Joined here: nothing of the pass writes to this dialog, and nothing of it is stored.
    m_workers.InterruptHisCalc();
    m_workers.StartDynCalc();
    return true;
}

}  // namespace tt::baskets
