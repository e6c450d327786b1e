/*
 * Passes a trade notice to the observing windows one after another; SendMessage returns only once
 * a window has handled it, so lParam may point to a caller's local.
 */
#include "trading/core/api/Observer.h"

#include "trading/core/api/AcctInfo.h"

namespace tt::trading {

void Observer::NotifyObservers(WPARAM wParam, LPARAM lParam) const
{
    for (const HWND window : Observers())
        SendMessage(window, WM_TRADE_NOTIFY, wParam, lParam);
}

}  // namespace tt::trading
