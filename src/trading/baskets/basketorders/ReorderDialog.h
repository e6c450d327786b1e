#pragma once

// "补单": what the unfinished legs of a combination order still lack, ticked, priced by the open rules and sent as a
// new batch of the order's group.

#include "frameworkapi/ui/Wnd.h"

#include <cstdint>

namespace tt::trading::basketorders {

/// Opens the window for an order; false when the order is gone or nothing is left to order.
bool OpenReorder(CWnd* owner, std::int64_t orderId);

}  // namespace tt::trading::basketorders
