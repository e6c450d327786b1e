/*
 * Turns a row of rising proportions into pane rectangles, and a dragged splitter position back
 * into a proportion. Bottom finds the lower edge of a pane, Pane starts the next one a gap below
 * it, and ProportionAt runs the same sum backwards. The rectangles are worked out anew at each
 * call from the members set in the constructor.
 */
#include "chartkernel/window/PaneLayout.h"

namespace tt::chartkernel {
namespace {

// By pane count.
constexpr int kLeftColumnPanes[kMaxPanes + 1] = {0, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 0};
constexpr int kSplitterReach = 3;

}  // namespace

// The count is clamped before it indexes the table. Eight panes in two columns, for example, put
// three on the left and five on the right.
PaneLayout::PaneLayout(const CRect& area, const VQPRICE_KCHARTPARAMSET::Proportions& row, int count, int gap,
                       bool twoColumns)
    : m_area(area), m_row(row), m_count(std::clamp(count, 0, kMaxPanes)), m_gap(gap), m_twoColumns(twoColumns),
      m_leftCount(twoColumns ? kLeftColumnPanes[m_count] : m_count)
{
}

bool PaneLayout::IsValidRow(const VQPRICE_KCHARTPARAMSET::Proportions& row, int count)
{
    // So many panes have one boundary fewer; none or one pane has no boundary, and any row passes.
    const auto boundaries = std::span(row).first(std::clamp(count - 1, 0, kMaxPanes - 1));
    return std::ranges::is_sorted(boundaries) &&
           std::ranges::all_of(boundaries, [](float share) { return share > 0 && share < 1; });
}

CRect PaneLayout::Pane(int pane) const
{
    CRect rect = Column(IsRight(pane));
    if (!IsFirstOfColumn(pane))
        rect.top = Bottom(pane - 1) + m_gap;
    rect.bottom = Bottom(pane);
    return rect;
}

CRect PaneLayout::Column(bool right) const
{
    if (!m_twoColumns)
        return m_area;
    // An area from 0 to 101 gives 0 to 50 and 51 to 101, with one pixel between the columns.
    const int middle = (m_area.left - 1 + m_area.right) / 2;
    return {right ? middle + 1 : m_area.left, m_area.top, right ? m_area.right : middle, m_area.bottom};
}

int PaneLayout::SplitterAt(CPoint point) const
{
    for (int pane = 0; pane < m_count; ++pane) {
        const CRect rect = Pane(pane);
        const CRect splitter{rect.left, rect.bottom - kSplitterReach, rect.right, rect.bottom + kSplitterReach};
        if (!IsLastOfColumn(pane) && splitter.PtInRect(point))
            return pane;
    }
    return -1;
}

float PaneLayout::ProportionAt(int pane, int y) const
{
    // The pane must not be the last of its column, as the one below sets the lower limit. If the
    // two have no room for twice the least height, the proportion stays as it is.
    const int highest = (IsFirstOfColumn(pane) ? m_area.top : Bottom(pane - 1)) + kMinPaneHeight;
    const int lowest = Bottom(pane + 1) - kMinPaneHeight;
    if (lowest < highest)
        return m_row[pane];
    // The middle of the pixel, so that rounding cannot move the splitter.
    const float place = (std::clamp(y, highest, lowest) - m_area.top + 0.5f) / m_area.Height();
    const auto [from, to] = ShareOfColumn(pane);
    return from + place * (to - from);
}

// Each column stretches its part of the single-column layout over the whole height.
std::pair<float, float> PaneLayout::ShareOfColumn(int pane) const
{
    if (!m_twoColumns || m_leftCount == 0)
        return {0.f, 1.f};
    const float split = m_row[m_leftCount - 1];
    return IsRight(pane) ? std::pair(split, 1.f) : std::pair(0.f, split);
}

int PaneLayout::Bottom(int pane) const
{
    if (IsLastOfColumn(pane))
        return m_area.bottom;
    // With a split at 0.6, a left pane at 0.3 and a height of 200, the edge lies 100 below the
    // top.
    const auto [from, to] = ShareOfColumn(pane);
    return m_area.top + ToPixel((m_row[pane] - from) / (to - from) * static_cast<float>(m_area.Height()));
}

}  // namespace tt::chartkernel
