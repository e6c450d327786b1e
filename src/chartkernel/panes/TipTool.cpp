/*
 * Draws a row of small buttons under the mouse and turns presses on them into commands for a
 * target window. A press takes the focus and the mouse capture and sends its command at once; for
 * a repeating button it also starts a timer. Both the release of the mouse button and Escape give
 * up the capture, and the loss of capture is what ends the press and the timer. The button under
 * the mouse and the held one are tracked apart, so a hold can outlast the mouse leaving the row.
 */
#include "chartkernel/panes/TipTool.h"

#include "chartkernel/api/PaneCommands.h"
#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"

namespace tt::chartkernel {
namespace {

struct Button {
    UINT command;
    bool repeats;
    std::string_view tip;
    std::string_view glyph;  ///< strokes for `CBitmap::Sketch`
};

constexpr Button kChartButtons[] = {
    {ChartCmd::ScrollLeft, true, "左移", "*11,3 4,8 11,13"},
    {ChartCmd::ScrollRight, true, "右移", "*5,3 12,8 5,13"},
    {ChartCmd::ToggleExRights, false, "除权", "3,12 7,12 7,4 13,4"},
    {ChartCmd::MoreBars, false, "缩小", "3,8 13,8"},
    {ChartCmd::FewerBars, false, "放大", "3,8 13,8;8,3 8,13"},
};
constexpr Button kAxisButtons[] = {
    {ChartCmd::ShrinkScale, true, "坐标缩小", "*3,5 13,5 8,12"},
    {ChartCmd::StretchScale, true, "坐标放大", "*3,12 13,12 8,5"},
    {ChartCmd::ResetScale, false, "坐标还原", "o 8,8 4,4"},
    {PaneCommand::Maximize, false, "指标最大化", "3,4 13,4 13,13 3,13 3,4"},
};

constexpr CSize kButtonSize{12, 14};
constexpr UINT kRepeatTimer = 1;
constexpr int kFirstRepeatDelay = 300;
constexpr int kRepeatDelay = 10;

// Mode 0 gives the first table, and any other mode gives the second.
std::span<const Button> Buttons(int mode)
{
    return mode == 0 ? std::span<const Button>(kChartButtons) : kAxisButtons;
}

CRect ButtonRect(int button)
{
    // The one-pixel offset leaves room for the frame, so button 2 begins at x = 1 + 2 * 12 = 25.
    return CRect::At({1 + button * kButtonSize.cx, 1}, kButtonSize);
}

void FocusActiveView()
{
    if (CVQView* view = GetActiveVQView())
        view->SetFocus();
}

}  // namespace

void CVQWndChartTipTool::ShowAt(CPoint point, int mode, CWnd* target)
{
    m_mode = mode;
    m_target = target;
    // The extra two pixels are the frame on both sides: five buttons make a window of 62 by 16.
    MoveWindow(CRect::At(point, {static_cast<int>(Buttons(mode).size()) * kButtonSize.cx + 2, kButtonSize.cy + 2}));
    BringWindowToTop();
    ShowWindow();
    Invalidate();
}

void CVQWndChartTipTool::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), COLOR_BTNFACE);
    dc.FrameRect(GetClientRect(), COLOR_BTNSHADOW);
    for (int index = 0; const Button& button : Buttons(m_mode)) {
        const bool hot = index == m_hot;
        const CRect rect = ButtonRect(index++);
        if (hot)
            dc.FillSolidRect(rect, COLOR_HIGHLIGHT);
        dc.DrawBitmap(rect.Deflated(0, 1), CBitmap::Sketch(button.glyph, hot ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    }
}

int CVQWndChartTipTool::ButtonAt(CPoint point) const
{
    if (!GetClientRect().PtInRect(point))
        return -1;
    // The limit gives the last pixels on the right to the last button: with five buttons, x = 61
    // yields 5 and is cut to 4.
    return std::min<int>(point.x / kButtonSize.cx, Buttons(m_mode).size() - 1);
}

void CVQWndChartTipTool::OnMouseMove(UINT, CPoint point)
{
    const int button = ButtonAt(point);
    if (std::exchange(m_hot, button) != button)
        Invalidate();
    if (button >= 0)
        SetToolTipInfo(ButtonRect(button), GetVFCLanguageString(TextGroup::AnalysisMenu, Buttons(m_mode)[button].tip));
}

void CVQWndChartTipTool::OnMouseOut()
{
    // A held button keeps the row on the screen; OnLButtonUp calls this again if the release falls
    // outside.
    if (m_pressed >= 0)
        return;
    m_hot = -1;
    ShowWindow(false);
}

void CVQWndChartTipTool::OnLButtonDown(UINT, CPoint point)
{
    const int pressed = ButtonAt(point);
    if (pressed < 0 || !m_target)
        return;
    SetFocus();
    SetCapture();
    m_hot = m_pressed = pressed;
    const Button& button = Buttons(m_mode)[pressed];
    if (button.repeats)
        SetTimer(kRepeatTimer, kFirstRepeatDelay);
    m_target->SendCommand(button.command);
}

void CVQWndChartTipTool::OnTimer(UINT id)
{
    if (id != kRepeatTimer || m_pressed < 0)
        return;
    // Setting the same timer again replaces the first delay of 300 ms with the short one, so a
    // brief click sends its command just once.
    SetTimer(kRepeatTimer, kRepeatDelay);
    // Repeats pause while the mouse is off the held button and resume when it returns. They carry
    // the argument 1, which the first command does not.
    if (m_hot == m_pressed && m_target)
        m_target->SendCommand(Buttons(m_mode)[m_pressed].command, 1);
}

void CVQWndChartTipTool::OnLButtonUp(UINT, CPoint point)
{
    // Losing the capture clears m_pressed, which OnMouseOut needs below before it will hide the
    // row.
    if (GetCapture() == this)
        ReleaseCapture();
    FocusActiveView();
    if (ButtonAt(point) < 0)
        OnMouseOut();
}

bool CVQWndChartTipTool::PreTranslateMessage(MSG& message)
{
    // During a press the keyboard is swallowed whole; Escape also ends the press.
    if (m_pressed < 0 || !message.IsKey())
        return false;
    if (message.IsKeyDown(VK_ESCAPE))
        ReleaseCapture();
    return true;
}

void CVQWndChartTipTool::OnCaptureChanged()
{
    m_pressed = -1;
    KillTimer(kRepeatTimer);
}

}  // namespace tt::chartkernel
