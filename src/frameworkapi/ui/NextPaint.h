#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

#include <functional>

namespace tt {

/// Runs `then` on the window thread once the window's pixels have next been put on the screen, after what it drew
/// into them, ahead of what was queued for the window thread meanwhile; never when the window dies first. On the window
/// thread only.
TT_API void AfterNextPaint(HWND window, std::function<void()> then);

}  // namespace tt
