/*
 * Keeps a list of window handles under a lock and posts trade events to them, so listing and
 * notifying may happen on different threads.
 */
#include "trading/strategy/engine/api/Observer.h"

#include "frameworkapi/ui/Wnd.h"
#include "trading/core/api/AcctInfo.h"

#include <algorithm>

namespace tt::strategy {

void Observer::RegObserver(HWND window)
{
    const std::scoped_lock lock(m_lock);
    // Views that went without saying so are forgotten, as a window's handle is never given again.
    std::erase_if(m_windows, [](HWND listed) { return !IsWindow(listed); });
    if (std::ranges::find(m_windows, window) == m_windows.end())
        m_windows.push_back(window);
}

void Observer::UnRegObserver(HWND window)
{
    const std::scoped_lock lock(m_lock);
    std::erase(m_windows, window);
}

int Observer::NotifyObservers(WPARAM event, LPARAM value) const
{
    std::vector<HWND> windows;
    {
        const std::scoped_lock lock(m_lock);
        // The posts work on a copy, so the lock is not held while they go out.
        windows = m_windows;
    }
    for (const HWND window : windows)
        PostMessage(window, trading::WM_TRADE_NOTIFY, event, value);
    // Counts the windows listed, whether or not a post succeeded.
    return static_cast<int>(windows.size());
}

}  // namespace tt::strategy
