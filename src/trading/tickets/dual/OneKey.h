#pragma once

// The confirmation of one-key ordering: once it is on, numeric-pad + and − (or Ctrl+F1 and Ctrl+F2) send a ticket's
// order with a single key.

#include "frameworkapi/controls/Dialog.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::dual {

/// The commands of the confirmation's buttons.
enum OneKeyCommand : UINT { IDC_ONEKEY_OK = 5645, IDC_ONEKEY_CANCEL = 5647 };

/// The warning, the keys of each ticket and the question, over "确定" and "取消". Enter answers with the button that
/// has the focus (anything else than "确定" cancels); Left and Right move between the two.
class CVQWnd_OneKeyAddBill : public CVQWnd_Base {
public:
    /// IDOK or IDCANCEL.
    std::function<void(int)> onResult = [](int) {};

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnShowWindow(bool shown) override;
    bool PreTranslateMessage(MSG& message) override;

    VQCtrlGroup_Item *m_warning = nullptr, *m_first = nullptr, *m_second = nullptr, *m_question = nullptr,
                     *m_ok = nullptr, *m_cancel = nullptr;
};

/// The modal dialog "一键下单" around it: IDOK once the user confirmed, IDCANCEL after "取消", Esc or closing.
class CVQWnd_OnceAddBill : public CVQDialog {
public:
    CVQWnd_OnceAddBill();

private:
    void OnInitDialog(Form& form) override;

    CVQWnd_OneKeyAddBill m_window;
};

}  // namespace tt::trading::dual
