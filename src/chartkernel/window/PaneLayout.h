#pragma once

#include "chartkernel/api/ChartRecords.h"

namespace tt::chartkernel {

/// Divides an area among panes by a row of proportions, in one column or two.
class PaneLayout {
public:
    /// The least height that dragging a splitter leaves a pane.
    static constexpr int kMinPaneHeight = 16;

    /// `gap` is the room for the frame between two panes.
    PaneLayout(const CRect& area, const VQPRICE_KCHARTPARAMSET::Proportions& row, int count, int gap, bool twoColumns);

    /// Whether the boundaries of so many panes ascend between 0 and 1.
    static bool IsValidRow(const VQPRICE_KCHARTPARAMSET::Proportions& row, int count);

    /// The rectangle of a pane.
    CRect Pane(int pane) const;
    /// The full-height rectangle of a column; with one column, that is the left one.
    CRect Column(bool right) const;
    /// The pane whose lower splitter lies at a point, or -1.
    int SplitterAt(CPoint point) const;
    /// The proportion that puts a pane's lower splitter as near to `y` as its neighbours allow.
    float ProportionAt(int pane, int y) const;

private:
    bool IsRight(int pane) const { return pane >= m_leftCount; }
    bool IsFirstOfColumn(int pane) const { return pane == 0 || pane == m_leftCount; }
    bool IsLastOfColumn(int pane) const { return pane == m_count - 1 || pane == m_leftCount - 1; }
    std::pair<float, float> ShareOfColumn(int pane) const;
    int Bottom(int pane) const;

    CRect m_area;
    VQPRICE_KCHARTPARAMSET::Proportions m_row;
    int m_count;
    int m_gap;
    bool m_twoColumns;
    int m_leftCount;
};

}  // namespace tt::chartkernel
