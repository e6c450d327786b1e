#pragma once

// Keeps the main window, with the frame that a window manager puts around it, on the screen.

#include "base/Export.h"

#include <QMargins>
#include <QRect>

class QWidget;

namespace tt::platform {

/// The inside of a window whose frame has `frame` around `inside`, made as small and moved as little as it takes for
/// the whole framed window to lie within `room`.
TT_API QRect FitInside(const QRect& inside, const QMargins& frame, const QRect& room);

/// What the window manager puts around the window; none before it is shown.
TT_API QMargins FrameOf(const QWidget& window);

/// Once the window manager has framed `window`, after it is first shown, fits it onto its screen's free room. A
/// maximised window is the window manager's to place.
void FitOnScreenWhenFramed(QWidget& window);

}  // namespace tt::platform
