#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/service/history/views/WndDownloadList.h"

namespace tt::quotes {

/// "设置下载时间": whether a row of the download list fetches the newest days or a range of its own.
class CDialog_SetDate : public CVQDialog {
public:
    /// Edits `row` in place; "取消" leaves it as it was.
    explicit CDialog_SetDate(CVQWndDownloadList::DownloadItem& row);

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    CVQWndDownloadList::DownloadItem& m_row;
    int m_latest = 1;
    int m_from = 0;
    int m_to = 0;
};

}  // namespace tt::quotes
