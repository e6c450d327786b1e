#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

namespace tt {

/// The window leaves unpainted what its visible child windows cover, whose own pixels are all that is seen there, and
/// keeps the pixels of only what they leave uncovered where that is less than half of it: a window built of panes and
/// tickets would otherwise keep an image of its whole size that nobody sees. What it draws under a child is dropped.
TT_API void PaintAroundChildren(HWND window);

}  // namespace tt
