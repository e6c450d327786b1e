#include "tools/logbook/LogShow.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Application.h"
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
/// How often a usage point shown looks whether its view is still the active one.
constexpr UINT kUsageTimer = 430;
constexpr int kUsageInterval = 250;

HWND ActiveViewHandle()
{
    const CVQView* view = GetActiveVQView();
    return view ? view->GetSafeHwnd() : HWND{};
}

}  // namespace

int CVQWnd_LogShow::OnCreate()
{
    SetVQCursor(Cursor::Hand);
    SetTimer(kFlushTimer, kFlushInterval);
    return 0;
}

void CVQWnd_LogShow::ShowLine(std::string_view text, bool alert, bool usage)
{
    m_text = text;
    m_alert = alert;
    m_usageView.reset();
    KillTimer(kUsageTimer);
    if (usage) {
        // The view that the command opens becomes active only after the command has logged its use.
        PostToUiThread([popup = GetSafeHwnd(), text = m_text] {
            auto* window = dynamic_cast<CVQWnd_LogShow*>(CWnd::FromHandle(popup));
            if (!window || window->m_text != text)
                return;
            window->m_usageView = ActiveViewHandle();
            window->SetTimer(kUsageTimer, kUsageInterval);
        });
    }
    Invalidate();
}

void CVQWnd_LogShow::OnDraw(CDC& dc)
{
    // The status line is dark, so an ordinary line takes the frame's text colour rather than black.
    const FrameColors colors = GetFrameColor();
    const CRect area = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, area, colors.gradientTop, colors.gradientBottom);
    dc.SelectObject(CFont(13, FontStyle::Regular, "宋体"));
    dc.DrawText(m_text, area.Deflated(5, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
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

void CVQWnd_LogShow::OnTimer(UINT id)
{
    if (id == kFlushTimer)
        CLog::Instance().Flush(true);
    if (id == kUsageTimer && m_usageView && *m_usageView != ActiveViewHandle())
        ShowLine({}, false);
}

}  // namespace tt::logbook
