#pragma once

#include "charts/analysis/shell/documents/ChartFrame.h"

namespace tt::charts {

/// The window of a guide document, whose views are guide views.
class CVQGuideChartFrame : public CVQKrvChartFrame {
protected:
    int OnCreate() override;
};

}  // namespace tt::charts
