/*
 * Asks the user to confirm one-key ordering, with a window of warning labels and two buttons set
 * inside a modal dialog. A click or a key ends in OnCtrlGroupCommand, which turns it into IDOK or
 * IDCANCEL and calls onResult. The dialog points that callback at EndDialog, so the inner window
 * needs no knowledge of its host.
 */
#include "trading/tickets/dual/OneKey.h"

#include "frameworkapi/ui/Desktop.h"

namespace tt::trading::dual {
namespace {

constexpr CSize kWindowSize{460, 160};
constexpr int kLineHeight = 20, kLineGap = 10, kButtonWidth = 50;
// COLORREF keeps red in the lowest byte, so 0x0000FF is red and 0x39C641 is a green.
constexpr COLORREF kTicketOneColor = 0x0000FF, kTicketTwoColor = 0x39C641;

}  // namespace

void CVQWnd_OneKeyAddBill::CreateCtrl()
{
    m_warning = &m_group.AddLabel("勾选“一键下单后”，将一键发送交易区上的委托单，请小心使用！");
    m_first = &m_group.AddLabel("委托一:[Ctrl+F1],或小键盘上的加号[+]键").SetTextColor(kTicketOneColor);
    m_second = &m_group.AddLabel("委托二:[Ctrl+F2],或小键盘上的减号[-]键").SetTextColor(kTicketTwoColor);
    m_question = &m_group.AddLabel("是否启用“一键下单”功能？");
    m_ok = &m_group.AddButton("确定", IDC_ONEKEY_OK);
    m_cancel = &m_group.AddButton("取消", IDC_ONEKEY_CANCEL);
}

void CVQWnd_OneKeyAddBill::ResetCtrlPos(const CRect& area)
{
    int top = area.top + 15;
    // Each call moves top down by 30. From an area top of 0 the lines start at 15, 45, 75 and 105,
    // and the buttons take 135 to 155, which just fits the window's 160.
    const auto line = [&](VQCtrlGroup_Item* item, int left, int right) {
        item->Place({left, top, right, top + kLineHeight});
        top += kLineHeight + kLineGap;
    };
    line(m_warning, area.left + 20, area.right - 10);
    line(m_first, area.left + 60, area.right - 20);
    line(m_second, area.left + 60, area.right - 20);
    line(m_question, area.left + 20, area.right - 10);
    const int okLeft = area.right - 150;
    m_ok->Place({okLeft, top, okLeft + kButtonWidth, top + kLineHeight});
    m_cancel->Place({okLeft + kButtonWidth + 10, top, okLeft + 2 * kButtonWidth + 10, top + kLineHeight});
}

void CVQWnd_OneKeyAddBill::OnShowWindow(bool shown)
{
    // After the dialog has given its first focus.
    if (shown)
        Post([this] { m_group.SetFocusItem(m_ok); });
}

void CVQWnd_OneKeyAddBill::OnCtrlGroupCommand(UINT id)
{
    if (id == IDC_ONEKEY_OK || id == IDC_ONEKEY_CANCEL)
        onResult(id == IDC_ONEKEY_OK ? IDOK : IDCANCEL);
}

bool CVQWnd_OneKeyAddBill::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    switch (static_cast<UINT>(message.wParam)) {
    // Enter goes through the same path as a click, and true stops the key from being handled
    // again.
    case VK_RETURN: OnCtrlGroupCommand(m_group.GetFocusItem() == m_ok ? IDC_ONEKEY_OK : IDC_ONEKEY_CANCEL); return true;
    case VK_LEFT: m_group.SetFocusItem(m_ok); return true;
    case VK_RIGHT: m_group.SetFocusItem(m_cancel); return true;
    default: return m_group.PreTranslateMessage(message);
    }
}

CVQWnd_OnceAddBill::CVQWnd_OnceAddBill() : CVQDialog("一键下单")
{
    // The window's own buttons answer.
    SetButtons({}, {});
    // The captured this stays valid because m_window is a member of the dialog.
    m_window.onResult = [this](int result) { EndDialog(result); };
}

void CVQWnd_OnceAddBill::OnInitDialog(Form& form)
{
    form.Row().Window(m_window, kWindowSize).Focus();
}

}  // namespace tt::trading::dual
