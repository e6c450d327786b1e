#pragma once

#include "base/Export.h"

namespace tt {

/// While one lives, a window asked to paint at once (`UpdateWindow`, `RedrawWindow`) only stays invalid; as the
/// outermost one ends, each invalid window paints once. For a change that would paint the same windows several times on
/// its way, such as a new security in a chart with its panes, axes and boards. Painting from a loop run inside it goes
/// on.
class TT_API PaintingHeld {
public:
    PaintingHeld();
    ~PaintingHeld();
    PaintingHeld(const PaintingHeld&) = delete;
    PaintingHeld& operator=(const PaintingHeld&) = delete;
};

}  // namespace tt
