#pragma once

#include "chartkernel/api/ChartRelated.h"

namespace tt::charts {

/// The look of the small window, which its view saves.
struct SmallKChartSet {
    static constexpr int kDefaultBarWidth = 6, kMaxBarWidth = 72;

    std::uint8_t style = 0;  ///< a `chartkernel::CandleStyle`, up to `AveragePrice`
    std::uint8_t showHighLow = 1;
    std::uint8_t reserved[2] = {};
    std::int32_t barWidth = kDefaultBarWidth;
};

/// A miniature of a chart's bars, with the chart's view as a frame that the user drags and resizes. As
/// `KChartWnd::SmallWindow` it shows bars of a fixed width up to the cursor; otherwise all of them.
class CVQWndKChartRadar : public chartkernel::CVQWndChartRelated {
public:
    /// Names the look of the small window; it must outlive this window.
    void SetSmallKChartSet(SmallKChartSet& set) { m_set = &set; }
    /// The frame as last drawn; empty when there is none.
    const CRect& RangeFrame() const { return m_frame; }

    void OnReflash() override { Invalidate(); }
    void OnDrawCursor() override { Invalidate(); }
    void OnReset() override { Invalidate(); }
    void OnDraw(CDC& dc) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnContextMenu(CPoint screenPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    enum class Grip { None, LeftEdge, Inside, RightEdge };

    bool IsSmallWindow() const;
    Grip GripAt(CPoint point) const;

    SmallKChartSet m_ownSet;
    SmallKChartSet* m_set = &m_ownSet;
    CRect m_frame;
    double m_pitch = 1;
};

}  // namespace tt::charts
