// The keys and the mouse of a ticket: focus order, Enter, the step keys and the quick codes.

#include "trading/tickets/dual/Tickets.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/OrderPanel.h"
#include "trading/tickets/dual/Desk.h"
#include "trading/tickets/dual/Pages.h"
#include "trading/tickets/dual/Settings.h"

#include <numeric>

namespace tt::trading::dual {

// --- Keys ---

void CVQWnd_BaseTrade::MakeActiveArea()
{
    if (m_desk.GetFocusArea() != m_side)
        m_desk.SetFocusArea(m_side);
}

void CVQWnd_BaseTrade::OnLButtonDown(UINT flags, CPoint point)
{
    MakeActiveArea();
    if (m_arrow.PtInRect(point))
        OpenPriceTypeMenu();
    else
        CVQWnd_Base::OnLButtonDown(flags, point);
}

bool CVQWnd_BaseTrade::PreTranslateMessage(MSG& message)
{
    // A click into one of the ticket's boxes makes it the ticket worked in, as a click beside them does: the code
    // typed there is taken only by the ticket of the focus area. A box clicked takes the keys, also when the click
    // first brings the window to the front; a click on the book, which takes none, puts them into the code.
    if (message.message == WM_LBUTTONDOWN && message.hwnd != GetSafeHwnd() && m_desk.GetFocusArea() != m_side) {
        auto* box = dynamic_cast<CControl*>(CWnd::FromHandle(message.hwnd));
        m_desk.SetFocusArea(m_side, box == nullptr);
        if (box)
            box->SetFocus();
    }
    if (m_services.Settings().priceFromTheRight && m_group.GetFocusItem() == m_priceItem &&
        !m_rightToLeft.PointTyped() && m_rightToLeft.OnPriceKey(message, m_priceItem->Control<CNumberEdit>())) {
        if (message.message == WM_KEYDOWN) {
            m_pendingDefault = false;
            SetPriceType(GetDefaultPriceType(m_account.Type(), m_priceType), false);
        }
        return true;
    }
    if (message.message != WM_KEYDOWN)
        return false;
    const auto key = static_cast<UINT>(message.wParam);
    VQCtrlGroup_Item* focused = m_group.GetFocusItem();
    const bool typingPrice =
        focused == m_priceItem && ((key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) ||
                                   key == 190 || key == VK_DECIMAL || key == VK_BACK || key == VK_DELETE);
    if (typingPrice) {
        m_pendingDefault = false;
        SetPriceType(GetDefaultPriceType(m_account.Type(), m_priceType), false);
    }
    m_typedQuantity = ToDouble(m_quantityItem->GetText());
    const bool ctrl = IsCtrlDown();
    switch (key) {
    case VK_ADD:
    case VK_SUBTRACT:
        // With one-key ordering on, the pad's + and − send the tickets: the panel takes them.
        return !m_services.flags.oneKey && OnStepKey(key == VK_ADD);
    case VK_RIGHT:
    case 187: return OnStepKey(true);
    case VK_LEFT:
    case 189: return OnStepKey(false);
    case VK_UP:
    case VK_DOWN: return m_focusSwitch.Move(key == VK_DOWN) != nullptr;
    case VK_RETURN: return OnEnter();
    case 'F':
        if (!ctrl)
            return false;
        m_group.UpdateData(true);
        // Written back at once: without a code nothing else writes the group before the way is read again.
        if (const int ways = m_modeItem->Control<CComboBox>().GetCount(); ways > 0)
            m_mode = (m_mode + 1) % ways;
        m_group.UpdateData(false);
        LoadSecurity(true);
        OnQueryQty();
        return true;
    case 'P':
        if (!ctrl)
            return false;
        m_group.UpdateData(true);
        SetPriceType(NextPriceType(m_account.Type(), m_priceType), true);
        return true;
    default: return false;
    }
}

bool CVQWnd_BaseTrade::OnEnter()
{
    m_restoreFocus = nullptr;
    VQCtrlGroup_Item* focused = m_group.GetFocusItem();
    const auto last = m_focusOrder.end() - 2;
    if (focused == m_sendItem || (focused == *last && m_services.Settings().enterConfirms)) {
        if (focused != m_sendItem)
            m_group.SetFocusItem(m_sendItem);
        if (focused == m_codeItem)
            LoadSecurityFromEdit();
        OnCtrlGroupCommand(IDC_ORDER_SEND);
        m_restoreFocus = m_focusOrder[1];
    }
    if (focused == m_codeItem)
        LoadSecurityFromEdit();
    if (m_restoreFocus && GetSafeHwnd()) {
        m_group.SetFocusItem(std::exchange(m_restoreFocus, nullptr));
        return true;
    }
    return m_focusSwitch.Move(true) != nullptr;
}

bool CVQWnd_BaseTrade::OnStepKey(bool up)
{
    VQCtrlGroup_Item* focused = m_group.GetFocusItem();
    if (focused == m_codeItem && m_account.Type() != ACCT_TYPE_OPTION)
        CycleQuickCode(up);
    else if (focused == m_quantityItem)
        AdjustQty(up);
    else if (focused == m_priceItem) {
        AdjustPrice(up);
        SetPriceType(GetDefaultPriceType(m_account.Type(), m_priceType), false);
    } else
        return false;
    return true;
}

void CVQWnd_BaseTrade::AdjustQty(bool up)
{
    // An option is ordered by the contract, a stock by the lot.
    const double step = GetQuantityStep(m_typedQuantity, up, m_account.Type() == ACCT_TYPE_OPTION ? 1 : kLot);
    m_quantity = std::clamp(m_typedQuantity + (up ? step : -step), 0.0, kLargestEntry);
    m_typedQuantity = m_quantity;
    m_group.UpdateData(false);
}

void CVQWnd_BaseTrade::CycleQuickCode(bool up)
{
    const auto& varieties = m_services.Settings().quickVarieties;
    const int count = static_cast<int>(varieties.size());
    int index = std::max(m_quickIndex, 0);
    for (int tried = 0; tried < count; ++tried) {
        index = (index + (up ? 1 : count - 1)) % count;
        if (!varieties[index].code.empty()) {
            m_quickIndex = index;
            SetCode(varieties[index].code);
            FocusCode();
            return;
        }
    }
}

void CVQWnd_BaseTrade::OnSetFocusItem(VQCtrlGroup_Item& item)
{
    if (&item == m_codeItem)
        m_lastCode = m_code.Text();
    else if (&item == m_priceItem)
        OnPriceFocused();
}

/// Entered from the right, the price is typed with the caret at its end; else it is typed over.
void CVQWnd_BaseTrade::OnPriceFocused()
{
    m_rightToLeft.Restart();
    if (!m_services.Settings().priceFromTheRight) {
        m_priceItem->Control<CNumberEdit>().SelectAll();
        return;
    }
    // Once the box has taken the focus, which puts a caret of its own.
    Post([this] {
        auto& price = m_priceItem->Control<CNumberEdit>();
        if (m_group.GetFocusItem() == m_priceItem)
            price.SetCaret(static_cast<int>(price.GetText().size()));
    });
}

void CVQWnd_BaseTrade::OnKillFocusItem(VQCtrlGroup_Item& item)
{
    if (&item == m_codeItem)
        LoadSecurityFromEdit();
    // The option ticket's button names how much of the quantity closes and how much opens.
    else if (&item == m_priceItem || &item == m_quantityItem)
        OnQueryQty();
}

void CVQWnd_BaseTrade::OnItemValueChanged(VQCtrlGroup_Item& item)
{
    // A typed quantity is the one that the next step starts from.
    if (&item == m_quantityItem)
        m_typedQuantity = m_quantity;
}

LRESULT CVQWnd_BaseTrade::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MINIQUOTE_PRICE)
        return CVQWnd_Base::OnMessage(message, wParam, lParam);
    OnPriceClicked(*reinterpret_cast<const stock_hq*>(wParam), static_cast<int>(lParam));
    return 1;
}

}  // namespace tt::trading::dual
