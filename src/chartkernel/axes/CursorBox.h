#pragma once

#include "chartkernel/api/ChartLook.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {

/// The background of the cursor's label on either axis: a gradient, or a framed box when that has one colour.
inline void PaintCursorBox(CDC& dc, const CRect& box, const VQPRICE_KCHARTCOLOR& colors)
{
    CVQDraw::draw_GradientFillNS(dc, box, colors.cursorBack, colors.cursorBack2);
    if (colors.cursorBack == colors.cursorBack2)
        dc.FrameRect(box, colors.cursorText);
}

}  // namespace tt::chartkernel
