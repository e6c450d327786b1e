#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

#include <mutex>
#include <vector>

namespace tt::trading {

/// A list of windows that are told of something with WM_TRADE_NOTIFY. Safe on any thread; a window that has been
/// destroyed need not be removed.
class TT_API Observer {
public:
    virtual ~Observer() = default;

    /// Adds a window, unless it is there already.
    void RegObserver(HWND window);
    /// Removes a window; it may do so while it is being notified.
    void UnRegObserver(HWND window);
    /// Sends the notice to each window, in the order in which they were added.
    void NotifyObservers(WPARAM wParam, LPARAM lParam) const;

private:
    mutable std::mutex m_windowsMutex;
    std::vector<HWND> m_windows;
};

}  // namespace tt::trading
