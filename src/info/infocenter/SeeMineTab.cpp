/*
 * Shows a strip of tabs numbered by their place from 0, and posts the view a command with that
 * number when a click chooses another tab.
 */
#include "info/infocenter/SeeMineTab.h"

#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Requests.h"

namespace tt::info {

void CVQWnd_SeeMineTab::SetTabs(const std::vector<std::string>& titles, int current)
{
    m_tabs.DelAllItem();
    for (int tab = 0; tab < std::ssize(titles); ++tab)
        m_tabs.AddTabItem({.text = titles[tab], .id = tab});
    // With no titles the clamp's upper bound would be -1, below its lower one, so that case is
    // taken first. With three titles, a `current` of 7 chooses tab 2.
    m_tabs.SetCurSel(titles.empty() ? -1 : std::clamp(current, 0, static_cast<int>(titles.size()) - 1));
    Invalidate();
}

void CVQWnd_SeeMineTab::Select(int tab)
{
    m_tabs.SetCurSel(tab);
    // SetTabs leaves this alone, so a first click on the tab it chose still posts.
    m_clicked = tab;
    Invalidate();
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
