#include "trading/core/api/Observer.h"

#include "frameworkapi/ui/Wnd.h"
#include "trading/core/api/AcctInfo.h"

namespace tt::trading {

void Observer::RegObserver(HWND window)
{
    const std::scoped_lock lock(m_windowsMutex);
    std::erase_if(m_windows, [](HWND listed) { return !IsWindow(listed); });
    if (std::ranges::find(m_windows, window) == m_windows.end())
        m_windows.push_back(window);
}

void Observer::UnRegObserver(HWND window)
{
    const std::scoped_lock lock(m_windowsMutex);
    std::erase(m_windows, window);
}

void Observer::NotifyObservers(WPARAM wParam, LPARAM lParam) const
{
    // Copied first: a handler may change the list, or end this object.
    std::unique_lock lock(m_windowsMutex);
    const std::vector<HWND> windows = m_windows;
    lock.unlock();
    for (const HWND window : windows)
        SendMessage(window, WM_TRADE_NOTIFY, wParam, lParam);
}

}  // namespace tt::trading
