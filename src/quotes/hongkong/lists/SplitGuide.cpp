/*
 * Stacks an upper part, a draggable edge, a tab strip and the remaining room, and shares the mouse
 * between strip and splitter. A drag changes m_upperHeight, from which SplitClientArea works out
 * the parts.
 */
#include "quotes/hongkong/lists/SplitGuide.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/VQDraw.h"

#include <algorithm>

namespace tt::quotes::hongkong {

CVQWndHKSplitGuide::Parts CVQWndHKSplitGuide::SplitClientArea()
{
    CRect rest = GetClientRect();
    // With a height of 300, m_upperHeight 120 and tabs 20 high, the edge takes 120 to 123, the
    // tabs end at 143 and 157 remain. A window lower than m_upperHeight goes wholly to the upper
    // part.
    const CRect upper = rest.CutTop(std::min(m_upperHeight, rest.Height()));
    rest.CutTop(RowSplitter::kThickness);
    m_tabs.SetTabPos(rest.CutTop(m_tabs.GetTabHeight()));
    return {upper, rest};
}

void CVQWndHKSplitGuide::DrawTabBand(CDC& dc, const CRect& tabs)
{
    const FrameColors frame = GetFrameColor();
    const CRect edge{tabs.left, tabs.top - RowSplitter::kThickness, tabs.right, tabs.top};
    CVQDraw::draw_GradientFillNS(dc, edge, frame.gradientTop, frame.gradientBottom);
    dc.FillSolidRect(tabs, frame.face);
    m_tabs.OnDraw(dc);
}

bool CVQWndHKSplitGuide::RefreshFromDesk(const DeskSettings&)
{
    TimerReflash();
    return false;
}

void CVQWndHKSplitGuide::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    PlaceParts();
}

void CVQWndHKSplitGuide::OnLButtonDown(UINT flags, CPoint point)
{
    // The tabs come first; a drag can start only from a press they did not take.
    if (m_tabs.OnLButtonDown(point) || m_splitter.Press(*this, point))
        return;
    CVQWnd::OnLButtonDown(flags, point);
}

void CVQWndHKSplitGuide::OnMouseMove(UINT flags, CPoint point)
{
    m_tabs.OnMouseMove(flags, point);
    if (m_splitter.Move(*this, point)) {
        PlaceParts();
        Invalidate();
        SetDocumentModify();
    }
    CVQWnd::OnMouseMove(flags, point);
}

void CVQWndHKSplitGuide::OnLButtonUp(UINT flags, CPoint point)
{
    m_splitter.Release();
    CVQWnd::OnLButtonUp(flags, point);
}

}  // namespace tt::quotes::hongkong
