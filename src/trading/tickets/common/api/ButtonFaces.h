#pragma once

// The large picture buttons of the arbitrage desks, such as "开仓" and "平仓", and the marks of their legs' orders.

#include "base/Export.h"
#include "frameworkapi/ui/Bitmap.h"

#include <string_view>

namespace tt::trading {

/// One face of an order button, and how many the strip stacks.
inline constexpr CSize kOrderButtonFace{143, 66};
inline constexpr int kOrderButtonFaceCount = 8;

/// The strip of an order button, 143 × 528: its word in `color` on a raised face, then the same greyed (disabled),
/// lit (focused) and pressed; the last four repeat the first four, for the states that a strip of eight has.
/// Give it to `CButton::SetFaces`.
TT_API CBitmap OrderButtonFaces(std::string_view word, COLORREF color);

/// Where an order button stands at the bottom right of a pane's `area`: its whole face where there is room, else the
/// room between `above`, the bottom of the controls over it, and the area's bottom, which shows its word in the middle.
TT_API CRect OrderButtonPlace(const CRect& area, int above);
/// A leg whose order went out and has no report yet: a small orange clock, 16 × 16.
TT_API const CBitmap& UnansweredOrderIcon();
/// A leg whose order was refused: a red exclamation mark in a ring, 16 × 16.
TT_API const CBitmap& RefusedOrderIcon();

}  // namespace tt::trading
