/*
 * A text mark on the chart that can be dragged, edited in place and given a menu, reporting to its
 * owner through callbacks. SetMark only stores the look and repaints; the owner sizes the window
 * by GetPreferredSize. A double click lays an edit box over the mark, whose changes go straight
 * into the look, until Escape or loss of focus ends it.
 */
#include "chartkernel/panes/MarkText.h"

namespace tt::chartkernel {
namespace {

constexpr int kMargin = 3;
/// What the edit box needs beyond its text.
constexpr CSize kEditRoom{36, 14};

}  // namespace

int CVQWndChartMarkText::OnCreate()
{
    m_edit.Create(this);
    m_edit.ShowWindow(false);
    m_edit.onChange = [this] {
        m_look.text = m_edit.GetWindowText();
        FitEdit();
        if (onEdited)
            onEdited(m_look.text);
    };
    m_edit.onFocus = [this](bool focused) {
        if (!focused)
            EndEdit();
    };
    return 0;
}

void CVQWndChartMarkText::SetMark(Look look)
{
    m_look = std::move(look);
    Invalidate();
}

CSize CVQWndChartMarkText::GetPreferredSize() const
{
    CDC measure;
    measure.SelectObject(m_look.font);
    const CSize text = measure.MeasureText(m_look.text);
    // The font's height is the least, so an empty mark keeps one line.
    return {text.cx + 2 * kMargin, std::max(text.cy, m_look.font.Height()) + 2 * kMargin};
}

void CVQWndChartMarkText::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, m_look.backColor);
    if (m_edit.IsWindowVisible()) {
        dc.Draw3dRect(client, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
        return;
    }
    dc.FrameRect(client, m_look.lineColor);
    dc.SelectObject(m_look.font);
    dc.DrawText(m_look.text, client.Deflated(kMargin, kMargin), DT_LEFT, m_look.textColor);
}

void CVQWndChartMarkText::OnLButtonDown(UINT, CPoint)
{
    const WndRef<CVQWndChartMarkText> alive = this;
    const CRect before = GetRectInParent();
    m_moving = true;
    if (onPress)
        onPress();
    TrackMoveWindow(m_look.bounds);
    m_moving = false;
    // A click without movement leaves the rectangle as it was and is not reported as a move.
    if (alive && onMoved && GetRectInParent() != before)
        onMoved();
}

void CVQWndChartMarkText::OnLButtonDblClk(UINT, CPoint)
{
    if (!m_look.editable)
        return;
    m_edit.SetControlFont(m_look.font);
    m_edit.SetWindowText(m_look.text);
    m_edit.ShowWindow();
    FitEdit();
    m_edit.SetFocus();
}

void CVQWndChartMarkText::FitEdit()
{
    const CSize size = GetPreferredSize();
    // A text of 50 by 16 prefers 56 by 22 and gets 92 by 36 while edited. The corner stays in
    // place.
    MoveWindow(CRect::At(GetRectInParent().TopLeft(), {size.cx + kEditRoom.cx, size.cy + kEditRoom.cy}));
    // Leaves one pixel round the edit box for the border that OnDraw paints.
    m_edit.MoveWindow(GetClientRect().Deflated(1, 1));
    Invalidate();
}

void CVQWndChartMarkText::EndEdit()
{
    // Losing the focus leads here too, possibly after Escape has already hidden the box; such a
    // second call stops here.
    if (!m_edit.IsWindowVisible())
        return;
    // Read before hiding, which can itself move the focus. The parent gets it only if it was here,
    // so a click into another window is not undone.
    const bool hadFocus = HasFocus();
    m_edit.ShowWindow(false);
    MoveWindow(CRect::At(GetRectInParent().TopLeft(), GetPreferredSize()));
    Invalidate();
    if (hadFocus)
        GetParent()->SetFocus();
}

bool CVQWndChartMarkText::PreTranslateMessage(MSG& message)
{
    if (!message.IsKeyDown(VK_ESCAPE) || !m_edit.IsWindowVisible())
        return false;
    // Escape closes the box but keeps the text, because onChange has already stored it.
    EndEdit();
    return true;
}

void CVQWndChartMarkText::OnRButtonUp(UINT, CPoint point)
{
    if (onPress)
        onPress();
    if (onMenu)
        onMenu(ClientToScreen(point));
}

}  // namespace tt::chartkernel
