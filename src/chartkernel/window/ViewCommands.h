#pragma once

#include "chartkernel/api/BaseChart.h"

namespace tt::chartkernel {

/// Serves the commands that move the cursor, the view or the statistics range, and offers any other to the pane of
/// the last press. False when that does not know it either.
bool OnViewCommand(CVQWndPLXBaseChart& chart, UINT command, CommandValue argument);

}  // namespace tt::chartkernel
