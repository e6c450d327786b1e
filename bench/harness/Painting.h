#pragma once

// What the benchmarks of windows share.

#include "frameworkapi/ui/Wnd.h"

namespace tt::bench {

/// Paints what is invalid in a window and in each window below it, as the idle window thread would.
inline void PaintWhatIsDue(CWnd& window)
{
    window.UpdateWindow();
    for (CWnd* child : window.GetChildren())
        PaintWhatIsDue(*child);
}

}  // namespace tt::bench
