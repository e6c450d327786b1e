// The news view's two bars: the tabs over its list and the search bar.

#include "frameworkapi/ui/DC.h"
#include "info/infocenter/NewsView.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace tt::info {

// The tabs

int NewsTabs::OnCreate()
{
    // Both fields are registered before the read, and ApplyLook runs after it, so the bar starts
    // with the stored colours and visibility.
    RegisterSaveData(1, colors, SaveClass::Color);
    RegisterSaveData(2, shown, SaveClass::Setting);
    ReadRegistSaveDataFromFrame();
    ApplyLook();
    // The search tab stands behind the tabs of m_shown, so its index is past their end and the
    // handler gets a null pointer: with five tabs, index 5 means the search.
    m_tabs.onSelect = [this](int index) {
        if (onTab)
            onTab(index >= 0 && index < std::ssize(m_shown) ? &m_shown[static_cast<std::size_t>(index)] : nullptr);
    };
    return CVQWnd::OnCreate();
}

// Keeps m_shown and the control's tabs at the same indices, with the search tab added last; the
// index tests in this class depend on that. Pointers given to onTab point into m_shown and are
// invalid after the next call. No tab is left selected.
void NewsTabs::SetTabs(std::vector<NewsTab> tabs)
{
    m_shown = std::move(tabs);
    m_tabs.DelAllItem();
    for (const NewsTab& tab : m_shown)
        m_tabs.AddTabItem({.text = tab.text, .id = static_cast<int>(tab.command)});
    m_tabs.AddTabItem({.text = "搜索", .id = NewsCmd::SearchTab});
    m_tabs.SetCurSel(-1);
    Invalidate();
}

void NewsTabs::SelectEntry(int entry, int node)
{
    const auto holds = [&](const NewsTab& tab) { return entry >= tab.entry && entry < tab.entry + tab.entries; };
    const auto shows = [&](const NewsTab& tab) { return holds(tab) && (node < 0 || tab.node == node); };
    // A tab covers the entries from its first up to, not including, first plus count: entry 10
    // with 3 entries holds 10 to 12. When several tabs hold the entry, the one with the wanted
    // node wins; without such a tab the first holder is taken.
    auto found = std::ranges::find_if(m_shown, shows);
    if (found == m_shown.end())
        found = std::ranges::find_if(m_shown, holds);
    m_tabs.SetCurSel(entry < 0 || found == m_shown.end() ? -1 : static_cast<int>(found - m_shown.begin()));
    Invalidate();
}

void NewsTabs::SelectSearch()
{
    m_tabs.SetCurSelTo(NewsCmd::SearchTab);
    Invalidate();
}

void NewsTabs::Cycle(int step)
{
    const int count = m_tabs.GetItemCount();
    if (count == 0)
        return;
    const int current = m_tabs.GetCurSel();
    // Adding count before the second remainder keeps a backward step in range: of 6 tabs, from 0
    // by -1 gives (-1 + 6) % 6 = 5. With nothing selected, a forward step starts at the first tab
    // and a backward one at the last.
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : ((current + step) % count + count) % count;
    m_tabs.SetCurSel(next);
    Invalidate();
    if (onTab)
        onTab(next < std::ssize(m_shown) ? &m_shown[static_cast<std::size_t>(next)] : nullptr);
}

std::string NewsTabs::CurrentText() const
{
    return m_tabs.GetTabItemText(m_tabs.GetCurSel());
}

// The new text lasts until SetTabs, which builds the search tab again with its standard title.
void NewsTabs::SetSearchText(std::string_view text)
{
    if (TabItem* tab = m_tabs.GetTabItem(m_tabs.FindTabItem(NewsCmd::SearchTab)))
        tab->text = text;
    Invalidate();
}

void NewsTabs::OnSetVQWndDockSize()
{
    SetDockSize(-1, shown ? m_tabs.GetTabHeight() + 2 : 0);
}

void NewsTabs::ApplyLook()
{
    m_tabs.SetTabColor(colors);
    Show(shown != 0);
    Invalidate();
}

void NewsTabs::OnDraw(CDC& dc)
{
    const CRect area = GetClientRect();
    dc.FillSolidRect(area, COLOR_BTNFACE);
    m_tabs.SetTabPos(area);
    m_tabs.OnDraw(dc);
}

void NewsTabs::OnLButtonDown(UINT, CPoint point)
{
    m_tabs.OnLButtonDown(point);
    Invalidate();
}

// The search bar

int SearchBar::OnCreate()
{
    if (!m_text.Create(this) || !m_search.Create(this, "搜索") || !m_pause.Create(this, "暂停搜索") ||
        !m_stop.Create(this, "停止搜索") || !m_next.Create(this, "下一个") || !m_previous.Create(this, "上一个") ||
        !m_refine.Create(this, "搜索上一次结果"))
        return -1;
    m_text.SetTip("搜索指定内容");
    m_refine.SetTip("在原结果上重新搜索");
    m_next.SetTip("下一定位搜索串");
    m_previous.SetTip("上一定位搜索串");
    // The table holds the addresses of the callbacks, not copies, so a handler set or replaced
    // after creation still takes effect; an empty one is tested for at the click.
    const std::pair<CButton*, std::function<void()>*> actions[] = {
        {&m_search, &onSearch}, {&m_pause, &onPause},           {&m_stop, &onStop},
        {&m_next, &onNextMark}, {&m_previous, &onPreviousMark},
    };
    for (const auto& [button, action] : actions)
        button->onChange = [action] {
            if (*action)
                (*action)();
        };
    EnableRunning(false);
    EnableMarks(false, false);
    return CVQWnd::OnCreate();
}

void SearchBar::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), COLOR_BTNFACE);
}

void SearchBar::OnSize(CSize size)
{
    constexpr int kButton = 80, kSmallButton = 60, kCheck = 130, kGap = 4;
    // The field takes what the fixed controls and seven gaps leave: 800 - 518 = 282. Below a width
    // of 618 it stays at 100 and the last controls run past the right edge.
    const int fieldWidth = std::max(100, size.cx - 3 * kButton - 2 * kSmallButton - kCheck - 7 * kGap);
    int x = kGap;
    const auto place = [&](CWnd& window, int width) {
        window.MoveWindow({x, 3, x + width, size.cy - 3});
        x += width + kGap;
    };
    place(m_text, fieldWidth);
    place(m_search, kButton);
    place(m_pause, kButton);
    place(m_stop, kButton);
    place(m_next, kSmallButton);
    place(m_previous, kSmallButton);
    place(m_refine, kCheck);
}

}  // namespace tt::info
