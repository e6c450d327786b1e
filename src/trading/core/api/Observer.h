#pragma once

#include "base/Export.h"
#include "trading/core/api/ObserverList.h"

namespace tt::trading {

/// A list of windows that are told of something with WM_TRADE_NOTIFY, sent: each has handled it when this returns.
class TT_API Observer : public ObserverList {
public:
    virtual ~Observer() = default;

    /// Sends the notice to each window, in the order in which they were added.
    void NotifyObservers(WPARAM wParam, LPARAM lParam) const;
};

}  // namespace tt::trading
