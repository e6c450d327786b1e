/*
 * Lays out the child windows of the pane and shows the set that fits the section on display. Each
 * Show method stores its mode and flags and then calls Arrange, which works out the place and
 * visibility of all the windows from them. A page is joined with the style sheet and handed to the
 * view before Arrange runs, because the height of a short page is measured from what the view
 * holds. The section lists and the history list are filled by the caller; here they are only
 * linked and placed.
 */
#include "info/companyprofile/PagePane.h"

#include <algorithm>

namespace tt::profile {

namespace {

/// The windows of the pane.
constexpr int kReportId = 3, kGraphId = 4, kHongKongTitleId = 5, kHongKongViewId = 6, kHistoryId = 7, kSpecListId = 8,
              kPrevListId = 9;

/// The list's share of the pane; the diagram has the rest.
constexpr int kReportPercent = 65;
/// The page's share of the pane over the history list, which keeps room for its band and a few lines.
constexpr int kPagePercent = 60, kLeastHistoryHeight = 150;
/// A short page over the list of the rest takes the height that it needs, up to this share of the pane.
constexpr int kMostShortPagePercent = 60;
/// A list over the page of its current line takes this share of the pane.
constexpr int kListOverPagePercent = 40;

}  // namespace

// The point is not looked at, so the answer is the same over the whole view.
DropEffect DropPageView::OnDragDropOver(const DragData& data, CPoint)
{
    return SecurityDropEffect(data, GetSafeHwnd());
}

void DropPageView::OnDragDrop(const DragData& data, CPoint)
{
    TakeDroppedSecurity(data, onDrop);
}

// The windows are created in one chain that stops at the first failure, and -1 is returned before
// anything is linked.
int PagePane::OnCreate()
{
    if (!m_view.Create(this) || !m_report.Create("报表", this, kReportId) ||
        !m_graph.Create("示意图", this, kGraphId) || !m_hongKongTitle.Create("港股标题", this, kHongKongTitleId) ||
        !m_hongKongView.Create(this, {}, kHongKongViewId) || !m_history.Create("历史列表", this, kHistoryId) ||
        !m_wndSpecList.Create("专项列表", this, kSpecListId) || !m_wndPrevList.Create("上期资料", this, kPrevListId))
        return -1;
    m_wndPrevList.SetPrevious(true);
    // The two lists point at each other and share one history list. All three are members of the
    // pane, so the plain pointers live as long as their users.
    m_wndSpecList.sibling = &m_wndPrevList;
    m_wndPrevList.sibling = &m_wndSpecList;
    m_wndSpecList.history = m_wndPrevList.history = &m_history;
    m_graph.SetSource(&m_report);
    m_report.onChartChange = [this] { m_graph.Invalidate(); };
    // Only the list of the chosen report redraws the diagram: the one of the report before is
    // never its source.
    m_wndSpecList.onChartChange = [this] { m_graph.Invalidate(); };
    Arrange();
    return CVQWnd::OnCreate();
}

void PagePane::OnSize(CSize)
{
    Arrange();
}

void PagePane::Arrange()
{
    const CRect client = GetClientRect();
    // Integer per cent of the height: a pane 600 high splits at 390.
    const int split = client.top + client.Height() * kReportPercent / 100;
    const int tabs = client.top + m_hongKongTitle.StripHeight();
    const bool history = ShowsHistory();
    // The history list keeps its least height in a low pane: 600 high gives min(360, 450) = 360
    // for the page, 300 high gives min(180, 150) = 150. Below 150 the result lies above the pane's
    // top, which is why later uses take the larger of it and the top.
    const int pageBottom =
        history ? std::min(client.top + client.Height() * kPagePercent / 100, client.bottom - kLeastHistoryHeight)
                : client.bottom;
    const bool overList = m_shows == Shows::PageAndList, underList = m_shows == Shows::ListAndPage;
    // Measuring moves the view, so it is done only in the mode that needs it.
    const int shortPageBottom = overList ? client.top + ShortPageHeight(client) : client.top;
    const int listOverPage = client.top + client.Height() * kListOverPagePercent / 100;
    m_view.MoveWindow(underList ? CRect{client.left, listOverPage, client.right, client.bottom}
                                : CRect{client.left, client.top, client.right,
                                        overList ? shortPageBottom : std::max(client.top, pageBottom)});
    // The list of the report before shares the room above the history with the list of the chosen one.
    const bool previous = ShowsPrevious();
    const int listTop = overList ? shortPageBottom : client.top;
    const int listBottom = underList ? listOverPage : std::max(listTop, pageBottom);
    const bool graphed = m_shows == Shows::List && m_withGraph;
    // The list before takes the lower half, else the diagram takes its share, else the list has
    // all the room. With the history in a pane 600 high, the two lists meet at 180.
    const int listSplit = previous ? listTop + (listBottom - listTop) / 2 : graphed ? split : listBottom;
    m_wndSpecList.MoveWindow({client.left, listTop, client.right, listSplit});
    m_wndPrevList.MoveWindow({client.left, listSplit, client.right, listBottom});
    m_wndSpecList.ShowWindow(m_shows == Shows::List || overList || underList);
    m_wndPrevList.ShowWindow(previous);
    m_history.MoveWindow({client.left, std::max(client.top, pageBottom), client.right, client.bottom});
    m_history.ShowWindow(history);
    m_report.MoveWindow({client.left, client.top, client.right, split});
    m_graph.MoveWindow({client.left, split, client.right, client.bottom});
    // The diagram is shared by the table and the list, so its source is set again on each layout.
    // The cast gives both branches a common pointer type.
    m_graph.SetSource(graphed ? static_cast<ChartSource*>(&m_wndSpecList) : &m_report);
    m_hongKongTitle.MoveWindow({client.left, client.top, client.right, tabs});
    m_hongKongView.MoveWindow({client.left, tabs, client.right, client.bottom});
    m_view.ShowWindow(m_shows == Shows::Page || overList || underList);
    m_report.ShowWindow(m_shows == Shows::Table);
    m_graph.ShowWindow(m_shows == Shows::Table || graphed);
    m_hongKongTitle.ShowWindow(m_shows == Shows::HongKong);
    m_hongKongView.ShowWindow(m_shows == Shows::HongKong);
}

// The view gets its width first and keeps its height, since the height that the content needs
// depends on the width. In a pane 500 high the limit is 300: a page needing 220 gets 220, one
// needing 900 gets 300.
int PagePane::ShortPageHeight(const CRect& client)
{
    // The page is as wide as the pane, whatever it shows.
    m_view.MoveWindow({client.left, client.top, client.right, client.top + m_view.GetClientRect().Height()});
    return std::min(m_view.GetContentHeight(), client.Height() * kMostShortPagePercent / 100);
}

void PagePane::ShowPage(const std::string& html, bool withHistory)
{
    m_html = html;
    m_withHistory = withHistory;
    SetViewPage();
    m_shows = Shows::Page;
    Arrange();
}

void PagePane::ShowPageOverList(const std::string& html)
{
    m_html = html;
    m_withHistory = m_withPrevious = false;
    // This has to come before Arrange, which would otherwise measure the page shown before.
    SetViewPage();
    m_shows = Shows::PageAndList;
    Arrange();
}

void PagePane::ShowListOverPage(const std::string& html)
{
    m_html = html;
    m_withHistory = m_withPrevious = m_withGraph = false;
    SetViewPage();
    m_shows = Shows::ListAndPage;
    Arrange();
}

void PagePane::ShowListOverGraph()
{
    m_withPrevious = m_withHistory = false;
    m_withGraph = true;
    m_shows = Shows::List;
    Arrange();
}

void PagePane::ShowList(bool withPrevious, bool withHistory)
{
    m_withPrevious = withPrevious;
    m_withHistory = withHistory;
    m_withGraph = false;
    m_shows = Shows::List;
    Arrange();
}

void PagePane::SetPageStyle(std::string style, const BrowserLooks& looks)
{
    m_style = std::move(style);
    m_view.SetPageColors(looks.text, looks.back, looks.link);
    // In the other modes the style is only kept; the next page shown picks it up through
    // SetViewPage.
    if (m_shows == Shows::Page || m_shows == Shows::PageAndList || m_shows == Shows::ListAndPage)
        SetViewPage();
}

void PagePane::SetViewPage()
{
    std::string page = WithStyle(m_html, m_style);
    if (page == m_viewPage)
        return;
    m_view.SetPage(page);
    m_viewPage = std::move(page);
}

// The strip's height sets where the Hong Kong page begins, so a new height needs a new layout.
void PagePane::SetTabLooks(const VQTABLELABEL_COLOR& colors, int height)
{
    m_hongKongTitle.SetStripLooks(colors, height);
    Arrange();
}

void PagePane::ShowHongKong()
{
    m_shows = Shows::HongKong;
    Arrange();
}

void PagePane::ShowTable(std::string title, ReportTable table)
{
    m_report.SetListTitle(std::move(title));
    m_report.ShowTable(std::move(table));
    m_shows = Shows::Table;
    Arrange();
}

bool PagePane::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == quotes::DATA_NOTIFY_RELOAD && onMarketsReady)
        onMarketsReady();
    // The notice is passed on to the base class whether or not a callback ran.
    return CVQWnd::OnVQProcessor(command, argument);
}

}  // namespace tt::profile
