#pragma once

// The base of every engine object that tells windows of changes. Notices are posted, never sent: a worker that
// notifies does not wait for the window thread, and the window reads a copy of the state when the notice comes.

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

#include <mutex>
#include <vector>

namespace tt::strategy {

class TT_API Observer {
public:
    virtual ~Observer() = default;

    /// Adds a window, unless it is there already, and forgets those that have been destroyed.
    void RegObserver(HWND window);
    void UnRegObserver(HWND window);
    /// Posts WM_TRADE_NOTIFY (wParam the event, lParam the value) to every window in the order they came; the
    /// number of windows told.
    int NotifyObservers(WPARAM event, LPARAM value) const;

private:
    mutable std::mutex m_lock;
    std::vector<HWND> m_windows;
};

}  // namespace tt::strategy
