#pragma once

#include "frameworkapi/controls/SelectList.h"

namespace tt::chartkernel {

class CVQChartLine;
class CVQWndChartLine;

/// The strip in a pane that names one line and shows its values at the cursor. The user can drag it about; for a line
/// with signals it unfolds into their list. The line owns it (`OwnedWnd`); the pane shows it and keeps it up to date.
class CVQWndChartLineData : public CVQSelectList {
public:
    /// Binds the strip to its line.
    void SetLine(CVQChartLine* line) { m_line = line; }
    /// Creates the window in `pane` if need be, then measures, places and paints it, or hides it.
    void ShowIn(CVQWndChartLine& pane);
    /// Has it painted again; with `resetPosition`, at the place that the chart's settings hold.
    void Refresh(bool resetPosition = false);
    /// Fills the list of signals again, if it is open.
    void FillMarks();

private:
    CVQChartLine* m_line = nullptr;
};

}  // namespace tt::chartkernel
