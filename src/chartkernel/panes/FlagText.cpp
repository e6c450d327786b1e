/*
 * Shows a text in one reused popup whose arrow points at an anchor on the screen. ShowText stores
 * the balloon, picks the side for the arrow and cuts the window to the outline; OnPaint later
 * draws from the stored balloon. Moving the mouse over the popup hides it.
 */
#include "chartkernel/panes/FlagText.h"

#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

constexpr int kArrow = 6;
constexpr int kOpacity = 160;

std::vector<CPoint> Outline(CSize size, bool arrowOnRight)
{
    const int middle = size.cy / 2;
    std::vector<CPoint> outline{{kArrow, 0},
                                {size.cx, 0},
                                {size.cx, size.cy},
                                {kArrow, size.cy},
                                {kArrow, middle + kArrow},
                                {0, middle},
                                {kArrow, middle - kArrow}};
    if (arrowOnRight) {
        // Mirrors the points about the width: at 60 wide the tip goes from 0 to 60 and the body's
        // edge from 6 to 54.
        for (CPoint& point : outline)
            point.x = size.cx - point.x;
    }
    return outline;
}

}  // namespace

void CVQWndChartFlagText::ShowText(CWnd& owner, Balloon balloon)
{
    if (!GetSafeHwnd()) {
        if (!Create(&owner, {}, WS_POPUP | WS_NOACTIVATE))
            return;
        SetWindowTranslucence(kOpacity);
    }
    m_balloon = std::move(balloon);
    CDC measure;
    measure.SelectObject(m_balloon.font);
    const CSize text = measure.MeasureText(m_balloon.text);
    const CSize size{text.cx + 10, text.cy + 4};
    const CPoint anchor = m_balloon.anchor;
    // A box 100 wide at anchor 1850 would need 1960; with the screen ending at 1920 it goes left
    // of the anchor, from 1750 to 1850.
    m_arrowOnRight = GetVirtualScreen().right < anchor.x + size.cx + 10;
    MoveWindow(CRect::At({m_arrowOnRight ? anchor.x - size.cx : anchor.x, anchor.y - size.cy / 2 - 3}, size));
    SetWindowRgn(Outline(size, m_arrowOnRight));
    ShowWindow();
    Invalidate();
}

void CVQWndChartFlagText::OnPaint(CDC& dc)
{
    const CRect client = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, client, m_balloon.topColor, m_balloon.bottomColor);
    dc.SelectObject(m_balloon.font);
    // The side with the arrow gives up the arrow's 6 pixels as well, so the text is centred in the
    // body.
    dc.DrawText(m_balloon.text, client.Deflated(m_arrowOnRight ? 2 : kArrow + 2, 2, m_arrowOnRight ? kArrow + 2 : 2, 2),
                DT_CENTER | DT_WORDBREAK, m_balloon.textColor);
}

void CVQWndChartFlagText::OnMouseMove(UINT, CPoint)
{
    ShowWindow(false);
}

}  // namespace tt::chartkernel
