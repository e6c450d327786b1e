// Where the bars stand along a chart's width.
#pragma once

#include "chartkernel/api/ChartCtrl.h"

namespace tt::chartkernel {

/// The pixels of a pane that are kept free of bars.
inline constexpr int kBarAreaMargin = 8;

/// Fits the view into a pane `width` pixels wide: writes the bars' width and gap and the end of the view, and mends a
/// first item or a count that cannot be shown.
void LayOutBars(VQPRICE_KCHARTCTRL& ctrl, int width, bool narrowGap);

/// The pixel columns of one bar.
struct BarExtent {
    int left = 0;
    int center = 0;
    int right = 0;
};

/// Where a bar stands in a pane whose left edge is at `areaLeft`.
BarExtent ExtentOfBar(const VQPRICE_KCHARTCTRL& ctrl, int areaLeft, int item);

/// The bar at x; 0 when there is none.
int BarAt(const VQPRICE_KCHARTCTRL& ctrl, int areaLeft, int x);

/// The distance from one bar to the next; above 0.
inline double BarPitch(const VQPRICE_KCHARTCTRL& ctrl)
{
    return std::max(static_cast<double>(ctrl.barWidth) + ctrl.barGap, 0.001);
}

}  // namespace tt::chartkernel
