// How keys and the mouse move a chart's cursor and its view. These functions change the status and paint nothing.
#pragma once

#include "chartkernel/api/ChartCtrl.h"

#include <optional>

namespace tt::chartkernel {

/// What has to be painted after a step.
enum class Moved { Cursor, View };

/// Carries out a `ChartCmd` that moves the cursor's bar or the view; nothing for any other. `keys` are MK_ flags.
std::optional<Moved> Navigate(VQPRICE_KCHARTCTRL& ctrl, UINT command, UINT keys);

/// Moves the view so that it begins at `first`, or at 0; false when it stays.
bool ScrollViewTo(VQPRICE_KCHARTSTATUS& view, int first);

/// Shows more bars in a pane `width` pixels wide, keeping the cursor's bar in its place.
void ZoomViewOut(VQPRICE_KCHARTCTRL& ctrl, int width);

/// Shows fewer, likewise.
void ZoomViewIn(VQPRICE_KCHARTCTRL& ctrl, int width);

}  // namespace tt::chartkernel
