/*
 * Draws a button as a picture or as text on a gradient, follows the mouse through window capture,
 * and on a click hands a strategy number to a target resource before bringing up the option lab
 * view. SetTarget supplies the number and the resource; until it has given a target, a click shows
 * only a notice.
 */
#include "trading/arbitrage/optionarbitrage/api/StrategyButton.h"

#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/arbitrage/optionlab/api/OptionLab.h"

namespace tt::trading::optionarbitrage {
namespace {

constexpr COLORREF kHoverFrame = RGB(216, 216, 152);
constexpr COLORREF kPictureGround = RGB(250, 253, 253);
constexpr COLORREF kTextTop = RGB(233, 242, 255), kTextBottom = RGB(224, 236, 255);
constexpr COLORREF kTextFrame = RGB(182, 192, 207);

}  // namespace

bool CStrategyBtn::Create(CWnd* parent, const STRATEGYBTNINFO& info)
{
    m_info = info;
    // The window starts as a square at the origin; SetRect then puts it in place, so later moves
    // take the same path.
    if (!CWnd::Create(parent, {0, 0, kSide, kSide}))
        return false;
    SetRect(info.rect);
    return true;
}

void CStrategyBtn::SetRect(const CRect& rect)
{
    m_info.rect = rect;
    MoveWindow(rect);
}

void CStrategyBtn::SetTarget(int strategy, CVQResource* target)
{
    m_strategy = strategy;
    m_target = target;
}

void CStrategyBtn::OnPaint(CDC& dc)
{
    const CRect client = GetClientRect();
    // A bitmap takes precedence: the text is drawn only when there is none.
    if (m_info.bitmap) {
        if (m_hover)
            dc.Draw3dRect(client, kHoverFrame, kHoverFrame);
        else
            dc.FillSolidRect(client, kPictureGround);
        dc.DrawBitmap({1, 1, client.Width(), client.Height() - 1}, *m_info.bitmap);
        return;
    }
    // A text button shows no hover frame.
    CVQDraw::draw_GradientFillNS(dc, client, kTextTop, kTextBottom);
    dc.Draw3dRect(client, kTextFrame, kTextFrame);
    dc.DrawText(m_info.text, client, DT_CELL_CENTER);
}

void CStrategyBtn::OnMouseMove(UINT, CPoint point)
{
    // Capture doubles as the mark that the mouse is inside. The first move takes it, and later
    // moves then arrive even from outside the client area, which is how leaving is noticed;
    // without capture the highlight would stay on.
    if (GetCapture() != this) {
        m_hover = true;
        SetCapture();
    } else if (!GetClientRect().PtInRect(point)) {
        m_hover = false;
        ReleaseCapture();
    }
    Invalidate();
}

void CStrategyBtn::OnLButtonUp(UINT, CPoint)
{
    if (!m_target) {
        VQMessageBox(nullptr, "功能正在开发中，敬请期待！", "友情提示", MB_OK);
        return;
    }
    // The strategy is delivered before the view is activated.
    m_target->ResourceData({.id = optionlab::OPTIONLAB_OPEN_KIND, .wParam = m_strategy});
    ActiveVQView(optionlab::kOptionLabViewId);
}

}  // namespace tt::trading::optionarbitrage
