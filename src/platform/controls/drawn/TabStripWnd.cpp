/*
 * Hosts a tab strip in a window of its own, fits it to the client area at each drawing and paints
 * the frame's gradient behind it.
 */
#include "frameworkapi/controls/TabStripWnd.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt {

namespace {

constexpr int kTabFontSize = 12;

}  // namespace

void CVQWnd_TabStrip::SetStripLooks(const VQTABLELABEL_COLOR& colors, int height)
{
    m_tabs.SetTabColor(colors);
    // A height of zero or less keeps the present one. The dock size is set again only when the
    // height really changes.
    if (height > 0 && height != m_height) {
        m_height = height;
        OnSetVQWndDockSize();
    }
    Invalidate();
}

int CVQWnd_TabStrip::OnCreate()
{
    m_tabs.SetTabFont(FontSetting{kTabFontSize});
    m_tabs.SetToButtonTab(true);
    return CVQWnd::OnCreate();
}

void CVQWnd_TabStrip::OnSetVQWndDockSize()
{
    SetDockSize(-1, m_height);
}

void CVQWnd_TabStrip::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    const FrameColors colors = GetFrameColor();
    CVQDraw::draw_GradientFillNS(dc, area, colors.gradientTop, colors.gradientBottom);
    // The last tab's right edge lies on the window's.
    area.right += 1;
    m_tabs.SetTabPos(area);
    m_tabs.OnDraw(dc);
}

}  // namespace tt
