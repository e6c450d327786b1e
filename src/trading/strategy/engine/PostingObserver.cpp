/*
 * Posts an event to each window that Observers() returns and gives back their number, whether or
 * not a post succeeded.
 */
#include "trading/strategy/engine/api/PostingObserver.h"

#include "trading/core/api/AcctInfo.h"

namespace tt::strategy {

int PostingObserver::NotifyObservers(WPARAM event, LPARAM value) const
{
    const std::vector<HWND> windows = Observers();
    for (const HWND window : windows)
        PostMessage(window, trading::WM_TRADE_NOTIFY, event, value);
    return static_cast<int>(windows.size());
}

}  // namespace tt::strategy
