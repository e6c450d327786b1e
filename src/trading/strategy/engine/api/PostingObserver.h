#pragma once

// The base of every engine object that tells windows of changes. Notices are posted, never sent: a worker that
// notifies does not wait for the window thread, and the window reads a copy of the state when the notice comes.

#include "base/Export.h"
#include "trading/core/api/ObserverList.h"

namespace tt::strategy {

class TT_API PostingObserver : public trading::ObserverList {
public:
    virtual ~PostingObserver() = default;

    /// Posts WM_TRADE_NOTIFY (wParam the event, lParam the value) to every window in the order they came; the
    /// number of windows told.
    int NotifyObservers(WPARAM event, LPARAM value) const;
};

}  // namespace tt::strategy
