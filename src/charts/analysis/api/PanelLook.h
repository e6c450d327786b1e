#pragma once

// The look of the small intraday charts that trading panels embed beside their figures: a yellow average line and a
// grey price line over brown volume bars, and the figures of the data strip coloured field by field.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/RealChart.h"

namespace tt::charts {

/// A price pane over a volume pane.
inline constexpr int kPanelChartPanes = 2;

/// One entry per field of the chart module's catalogue, in its order and at most 512 of them. Fields that
/// `previous` colours keep their colours.
TT_API FieldColors PanelFieldColors(const FieldColors& previous = {});
/// Gives the minute map and the volume bars the panel's pens. A line that the chart lacks is left alone.
TT_API void StylePanelLines(CVQWndRealChart& chart);

}  // namespace tt::charts
