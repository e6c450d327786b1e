/*
 * Builds a modal form whose rows depend on the mode, binds its edits to the public name and
 * address fields, and cuts both after OK.
 */
#include "info/infocenter/LinkDialog.h"

#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Messages.h"

namespace tt::info {

bool CIELinkSetDlg::DoModal(CWnd* owner)
{
    CVQDialog dialog(m_title, [this](Form& form) {
        switch (m_mode) {
        case Mode::Link:
            form.Row("名称:").Edit(&m_name, kMostName);
            form.Row("链接:").Edit(&m_address, kMostAddress);
            break;
        case Mode::Search: form.Row("    搜索:").Edit(&m_name, kMostName); break;
        case Mode::DiaryImport:
            form.Row("  日志名:").Edit(&m_name, kMostName).EnabledIf([] { return false; });
            form.Row("　导入为:").Edit(&m_address, kMostAddress);
            break;
        }
    });
    if (dialog.DoModal(owner) != IDOK)
        return false;
    // Both fields are cut in each mode, so a preset value that the form did not offer for editing
    // is shortened too.
    m_name = CutText(m_name, kMostName);
    m_address = CutText(m_address, kMostAddress);
    return true;
}

}  // namespace tt::info
