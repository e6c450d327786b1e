#pragma once

#include "chartkernel/api/BaseChart.h"

namespace tt::chartkernel {

/// The splitter at a point of the chart, as the index of its proportion; -1 when there is none.
int SplitterAt(CVQWndPLXBaseChart& chart, CPoint point);
/// The quote window of the chart's view, or null.
CVQWnd* FindQuoteWindow(const CVQWndPLXBaseChart& chart);

}  // namespace tt::chartkernel
