#pragma once

#include "frameworkapi/framework/FocusObject.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt::chartkernel {

class CVQChartLine;
class CVQWndPLXBaseChart;

/// The box around the stretch of bars that the chart's settings name for statistics. It keeps the view's statistics
/// window open while it is shown.
class CVQChartStatisticBox : public CVQFocusObject {
public:
    /// Binds the box to the pane it is drawn in and the line it measures; two nulls unbind it.
    void Attach(CVQWnd* window, CVQChartLine* line);
    /// Names the chart that owns the box.
    void SetChart(CVQWndPLXBaseChart* chart) { m_pChart = chart; }
    /// The line it measures, or null.
    CVQChartLine* Line() const { return m_pLine; }
    /// Finds the stretch's bars again from its dates, after the bars have changed.
    void ResolveItems();
    /// Moves the box to the stretch, or without `show` takes it away. With `keepDates` the stretch is found from its
    /// dates; otherwise they follow its bars.
    void Redraw(bool show, bool keepDates = false);

private:
    CVQWndPLXBaseChart* m_pChart = nullptr;
    CVQChartLine* m_pLine = nullptr;
};

}  // namespace tt::chartkernel
