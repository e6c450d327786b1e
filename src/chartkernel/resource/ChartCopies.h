#pragma once

#include "chartkernel/tools/ToolLineRecord.h"
#include "frameworkapi/quoteengine/Bars.h"

#include <optional>
#include <vector>

namespace tt::chartkernel {

/// What the user copied in one chart to paste in any other. It is the user's: it goes when their document closes, so
/// that whoever logs in next, or a chart opened afterwards, finds nothing copied.
struct ChartCopies {
    std::vector<analysisdata> range;              ///< the bars of a statistics range, for simulated bars
    std::optional<VQKChartToolLine_Set> drawing;  ///< a line tool, mark or free pen, to repeat
};

}  // namespace tt::chartkernel
