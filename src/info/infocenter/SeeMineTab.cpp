#include "info/infocenter/SeeMineTab.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Requests.h"

namespace tt::info {

namespace {

constexpr int kStripHeight = 26;

}  // namespace

int CVQWnd_SeeMineTab::OnCreate()
{
    m_tabs.SetTabFont(FontSetting{12});
    m_tabs.SetToButtonTab(true);
    return CVQWnd::OnCreate();
}

void CVQWnd_SeeMineTab::OnSetVQWndDockSize()
{
    SetDockSize(-1, kStripHeight);
}

void CVQWnd_SeeMineTab::SetTabs(const std::vector<std::string>& titles, int current)
{
    m_tabs.DelAllItem();
    for (int tab = 0; tab < std::ssize(titles); ++tab)
        m_tabs.AddTabItem({.text = titles[tab], .id = tab});
    m_tabs.SetCurSel(titles.empty() ? -1 : std::clamp(current, 0, static_cast<int>(titles.size()) - 1));
    Invalidate();
}

void CVQWnd_SeeMineTab::Select(int tab)
{
    m_tabs.SetCurSel(tab);
    m_clicked = tab;
    Invalidate();
}

void CVQWnd_SeeMineTab::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    const FrameColors colors = GetFrameColor();
    CVQDraw::draw_GradientFillNS(dc, area, colors.gradientTop, colors.gradientBottom);
    area.right += 1;
    m_tabs.SetTabPos(area);
    m_tabs.OnDraw(dc);
}

void CVQWnd_SeeMineTab::OnLButtonDown(UINT, CPoint point)
{
    const int tab = m_tabs.HitTest(point);
    // The current tab, clicked again, lists nothing new.
    if (tab < 0 || (tab == m_clicked && tab == m_tabs.GetCurSel()))
        return;
    Select(tab);
    if (CWnd* view = GetParentView())
        view->PostMessage(WM_VQPROCESSOR, m_command, tab);
}

void CVQWnd_SeeMineTab::OnRButtonUp(UINT flags, CPoint point)
{
    if (!onMenu)
        return CVQWnd::OnRButtonUp(flags, point);
    onMenu(ClientToScreen(point));
}

bool CVQWnd_SeeMineTab::OnVQProcessor(UINT command, CommandValue argument)
{
    return command == quotes::FEED_NOTICE_DONE || CVQWnd::OnVQProcessor(command, argument);
}

}  // namespace tt::info
