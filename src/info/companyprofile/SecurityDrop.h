#pragma once

// A security dragged onto a page or a list of the browser, which then shows the same section for that security.

#include "frameworkapi/ui/Wnd.h"
#include "quotes/hub/api/Codes.h"

#include <functional>

namespace tt::profile {

using SecurityDropped = std::function<void(const quotes::VQLPARAM_STOCKCODE& security)>;

/// Accepts a security dragged from another window; one dragged from the target itself is no move.
DropEffect SecurityDropEffect(const DragData& data, HWND target);
/// Hands the dragged security, if the drag carries one, to `onDrop`.
void TakeDroppedSecurity(const DragData& data, const SecurityDropped& onDrop);

}  // namespace tt::profile
