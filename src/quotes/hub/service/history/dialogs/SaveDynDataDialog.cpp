#include "quotes/hub/service/history/dialogs/SaveDynDataDialog.h"

#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/HistoryService.h"
#include "quotes/hub/service/history/Jobs.h"

#include <limits>

namespace tt::quotes {

CDialog_SaveDynData::CDialog_SaveDynData(int market)
    : CVQDialog(GetVFCLanguageString(TextGroup::Data, "请稍候...")), m_market(market)
{
    RegisterLanguageKeyID(TextGroup::Data);
}

void CDialog_SaveDynData::OnInitDialog(Form& form)
{
    form.Row().Label(GetVFCLanguageString(TextGroup::Data, "正在保存动态数据，请稍候......"));
    form.Row().Window(m_progress, {320, 0});
    m_control.owner = GetSafeHwnd();
    History().Worker().Run([market = m_market](history::JobContext& job) { history::SaveTerminalBuffer(job, market); },
                           m_control);
}

bool CDialog_SaveDynData::ShowWhileWriting()
{
    ShowModeless();
    const WndRef<CDialog_SaveDynData> self = this;
    PumpMessagesUntil([&] { return m_written || !self.get(); }, std::numeric_limits<int>::max());
    if (self.get())
        DestroyWindow();
    return m_written;
}

bool CDialog_SaveDynData::OnCommand(UINT id, LPARAM argument)
{
    if (id != kJobDoneCommand)
        return CVQDialog::OnCommand(id, argument);
    m_written = true;
    return true;
}

LRESULT CDialog_SaveDynData::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kJobProgressMessage)
        return CVQDialog::OnMessage(message, wParam, lParam);
    const JobProgress::State state = m_control.progress->Take();
    m_progress.SetPos(state.done, std::max(state.total, 1));
    return 0;
}

}  // namespace tt::quotes
