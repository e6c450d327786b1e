#pragma once

#include "frameworkapi/ui/Wnd.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tt::trading {

/// The windows that an observer tells of something, safe on any thread. How they are told, and what the telling
/// returns, is the observer's own. A window that has been destroyed need not be removed: it is forgotten when another
/// comes, as a window's handle is never given again.
class ObserverList {
public:
    /// Adds a window, unless it is there already (false then), and forgets those that have been destroyed.
    bool RegObserver(HWND window)
    {
        const std::scoped_lock lock(m_lock);
        std::erase_if(m_windows, [](HWND listed) { return !IsWindow(listed); });
        if (std::ranges::find(m_windows, window) != m_windows.end())
            return false;
        m_windows.push_back(window);
        return true;
    }

    /// Removes a window, false when it was not there; it may do so while it is being told.
    bool UnRegObserver(HWND window)
    {
        const std::scoped_lock lock(m_lock);
        return std::erase(m_windows, window) > 0;
    }

    /// A copy, in the order in which they were added: a window that is told may change the list, or end its owner.
    std::vector<HWND> Observers() const
    {
        const std::scoped_lock lock(m_lock);
        return m_windows;
    }

private:
    mutable std::mutex m_lock;
    std::vector<HWND> m_windows;
};

}  // namespace tt::trading
