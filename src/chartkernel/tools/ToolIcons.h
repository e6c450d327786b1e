#pragma once

#include "frameworkapi/ui/Bitmap.h"
#include "frameworkapi/ui/Types.h"

#include <span>

namespace tt::chartkernel {

/// The 16 x 16 picture of a tool-bar command: a drawing tool, a tool group or one of the chart's own buttons. Null
/// for a command without one.
CBitmap ToolIcon(UINT command);

/// The mouse pointer while a tool of that kind waits to be drawn, and the point of it that aims.
struct ToolCursor {
    CBitmap picture;
    CPoint hotSpot;
};
ToolCursor ToolCursorOf(int kind);

/// The buttons of the drawing-tool bar, in order; 0 is a separator.
std::span<const UINT> ToolBarCommands();

}  // namespace tt::chartkernel
