/*
 * Routes the input of a ticket that has a code field: a taken code counts as Enter, feed notices
 * go to OnQuotesPushed, and a pressed key is offered to OnKey before the control group. Ctrl+L
 * flips the quantity lock.
 */
#include "trading/tickets/common/api/CodeTicket.h"

#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Requests.h"

namespace tt::trading {

bool CodeTicket::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == charts::CODE_EDIT_TAKEN)
        OnKey(VK_RETURN);
    else if (command == quotes::FEED_NOTICE_PARTIAL || command == quotes::FEED_NOTICE_DONE)
        OnQuotesPushed();
    else
        return CVQWnd_Base::OnVQProcessor(command, argument);
    return true;
}

bool CodeTicket::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    const auto key = static_cast<UINT>(message.wParam);
    // L is never typed into a field: with Ctrl it locks or frees the quantity.
    if (key == 'L') {
        if (IsCtrlDown()) {
            m_quantityLocked = !m_quantityLocked;
            // Shows the flipped flag in the controls before OnLockChanged runs.
            m_group.UpdateData(false);
            OnLockChanged();
        }
        return true;
    }
    return OnKey(key) || m_group.PreTranslateMessage(message);
}

}  // namespace tt::trading
