#pragma once

#include "base/Export.h"

namespace tt {

/// While one lives, a window asked to paint at once (`UpdateWindow`, `RedrawWindow`) only stays invalid; once the
/// outermost one ends, each invalid window paints once, on the window thread's next turn, as after `Invalidate`. For a
/// change that would paint the same windows several times on its way, such as a new security in a chart with its panes,
/// axes and boards. The painting of a loop run inside it, such as a message box's, is not held.
class TT_API PaintingHeld {
public:
    PaintingHeld();
    ~PaintingHeld();
    PaintingHeld(const PaintingHeld&) = delete;
    PaintingHeld& operator=(const PaintingHeld&) = delete;
};

}  // namespace tt
