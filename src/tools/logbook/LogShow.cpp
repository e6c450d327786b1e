#include "tools/logbook/LogShow.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/VQDraw.h"
#include "tools/logbook/LogStore.h"
#include "tools/logbook/LogWindow.h"

namespace tt::logbook {
namespace {

constexpr UINT kFlushTimer = 429;
/// Pending lines reach the trade log file at the latest after this long, whether the log view is open or not.
constexpr int kFlushInterval = 3 * 60 * 1000;
constexpr COLORREF kAlertColor = 0x0000FF;

}  // namespace

int CVQWnd_LogShow::OnCreate()
{
    SetVQCursor(Cursor::Hand);
    SetTimer(kFlushTimer, kFlushInterval);
    return 0;
}

void CVQWnd_LogShow::ShowLine(std::string_view text, bool alert)
{
    m_text = text;
    m_alert = alert;
    Invalidate();
}

void CVQWnd_LogShow::OnDraw(CDC& dc)
{
    // The status line is dark, so an ordinary line takes the frame's text colour rather than black.
    const FrameColors colors = GetFrameColor();
    const CRect area = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, area, colors.gradientTop, colors.gradientBottom);
    dc.SelectObject(CFont(13, FontStyle::Regular, "宋体"));
    const CRect textArea = area.Deflated(5, 0);
    m_cut = dc.GetTextExtent(m_text).cx > textArea.Width();
    dc.DrawText(m_text, textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                m_alert ? kAlertColor : colors.text);
}

void CVQWnd_LogShow::OnLButtonDown(UINT, CPoint)
{
    ActiveVQView(kLogViewId);
}

void CVQWnd_LogShow::OnLButtonDblClk(UINT, CPoint)
{
    ActiveVQView(kLogViewId);
}

void CVQWnd_LogShow::OnMouseMove(UINT, CPoint)
{
    SetToolTipInfo(GetClientRect(), m_cut ? std::string_view(m_text) : std::string_view());
}

void CVQWnd_LogShow::OnTimer(UINT id)
{
    if (id == kFlushTimer)
        CLog::Instance().Flush(true);
}

}  // namespace tt::logbook
