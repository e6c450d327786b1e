#pragma once

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::chartkernel {

class CVQWndChartLine;

/// The tool tip of a pane: the figures of the candle under the mouse, or the values of the indicator there.
class PaneTip {
public:
    explicit PaneTip(CVQWndChartLine& pane) : m_pane(pane) {}

    /// Finds what lies at a point.
    TipHit HitTest(CPoint point);
    /// Draws the tip of that in a box of `size`, and sets `size` to what it needs; false when there is none.
    bool Draw(CDC& dc, CSize& size) const;
    /// The text of the mark that was hit, else empty.
    const std::string& MarkText() const { return m_markText; }

private:
    CVQWndChartLine& m_pane;
    int m_line = -1;
    int m_item = -1;
    std::string m_signalText;
    std::string m_markText;
};

}  // namespace tt::chartkernel
