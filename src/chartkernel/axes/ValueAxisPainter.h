#pragma once

#include "frameworkapi/ui/DC.h"

#include <string>
#include <vector>

namespace tt::chartkernel {

class CVQChartLine;
class CVQWndChartLine;

/// The side of its pane on which a value axis stands.
enum class AxisSide { Left, Right };

/// The places of a painted axis that answer to the mouse.
struct AxisSpots {
    struct Tag {
        CRect rect;
        std::string tip;
    };

    CRect baseDateBox;
    std::vector<Tag> tags;
};

/// Paints a value axis of the pane: ticks, labels, price tags and the cursor's label.
AxisSpots PaintValueAxis(CDC& dc, const CRect& rect, const CVQWndChartLine& pane, AxisSide side);

/// Whether the line is an intraday price, whose range the user cannot drag.
bool HasMinuteScale(const CVQChartLine& line);

/// "12.50" as "12.5", and "12.00" as "12".
std::string TrimTrailingZeros(std::string text);

}  // namespace tt::chartkernel
