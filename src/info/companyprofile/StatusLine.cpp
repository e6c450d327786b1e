/*
 * Paints a one-line strip of text over a left-to-right gradient, and hands one set of looks to
 * both that strip and a title bar. New text and looks are only stored and the strip invalidated,
 * so they show at the next OnDraw.
 */
#include "info/companyprofile/StatusLine.h"

#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::profile {

namespace {

constexpr int kTextIndent = 5, kLinePadding = 8;

}  // namespace

void CVQWnd_Status::SetNote(std::string note)
{
    m_note = std::move(note);
    Invalidate();
}

void CVQWnd_Status::OnSetVQWndDockSize()
{
    // The height follows the font: a size of 14 gives 14 + 8 = 22.
    SetDockSize(-1, m_font.size + kLinePadding);
}

void CVQWnd_Status::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    const FrameColors frame = GetFrameColor();
    dc.FillSolidRect(area, frame.face);
    dc.FrameRect(area, frame.gradientTop);
    // One pixel in on each side, so that the gradient does not cover the frame line just drawn.
    area = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    CVQDraw::draw_GradientFillWE(dc, area, m_leftBack, m_rightBack);
    dc.SelectObject(m_font.Font());
    // Moved only after the gradient is filled, so the indent shifts the text and not the
    // background.
    area.left += kTextIndent;
    dc.DrawText(ShownText(), area, DT_CELL_LEFT | DT_END_ELLIPSIS, m_textColor);
}

// A null title is skipped; the status strip must exist.
void ApplyBarLooks(const BarLooks& looks, CVQToolBar* title, CVQWnd_Status& status)
{
    if (title) {
        title->SetToolBarTitleSet(looks.titleFont, looks.title);
        title->SetToolBarColors(looks.other, looks.back1, looks.back2);
    }
    status.m_textColor = looks.statusText;
    status.m_leftBack = looks.statusBack1;
    status.m_rightBack = looks.statusBack2;
    status.m_font = looks.statusFont;
    status.Invalidate();
}

}  // namespace tt::profile
