#include "quotes/hub/service/history/dialogs/DownloadRunDialog.h"

#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

DownloadRunDialog::DownloadRunDialog(std::string_view caption) : CVQDialog(DataText(caption))
{
    RegisterLanguageKeyID(TextGroup::Data);
}

DownloadRunDialog::~DownloadRunDialog()
{
    ReleaseRequest(m_request);
}

void DownloadRunDialog::OnInitButtons(FormRow& row)
{
    row.Stretch();
    row.Button(DataText("开始下载"), [this] { Accept(); }).VisibleIf([this] { return !m_running; });
    row.Button(DataText("停止下载"), [this] { Accept(); }).VisibleIf([this] { return m_running; });
    row.Button(DataText("退出"), [this] { Reject(); }).EnabledIf([this] { return !m_running; });
}

void DownloadRunDialog::Stop()
{
    m_running = false;
    ReleaseRequest(m_request);
    UpdateData();
}

}  // namespace tt::quotes
