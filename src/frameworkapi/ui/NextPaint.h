#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

#include <functional>

namespace tt {

/// Runs `then` on the window thread once the window's pixels have next been put on the screen, after what it drew
/// into them, ahead of what was queued for the window thread meanwhile; never when the window dies first. On the window
/// thread only.
TT_API void AfterNextPaint(HWND window, std::function<void()> then);

/// For the pane that a program's start waits for, before its first screen has been painted: the other windows that
/// wait to paint, but for those that it lies in and that lie in it, wait for the program's first paint, and paint on
/// the window thread's next turn after it, or after the user's first key or click where that comes first. A pane that
/// is hidden or destroyed holds nothing. Once a window has painted it does nothing.
TT_API void PaintBeforeTheRest(HWND window);

}  // namespace tt
