/*
 * Shows the registry's three ETF groups as tabbed lists inside a panel that a side bar can
 * collapse. Each list takes a copy of its group from the registry when it is created, when its
 * page is shown, and on a notice that arrives while it is visible. Menu commands change the
 * registry, and its notice brings the result back to the lists. Bar presses and double-clicks go
 * up to the panel as posted messages, and the panel passes them on to its host. The panel counts
 * as one user of the registry from the end of its creation until its window is destroyed.
 */
#include "trading/core/fundgroups/GroupWnd.h"

#include "base/Format.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/DataCommands.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/ListClipboard.h"

namespace tt::trading::fundgroups {
namespace {

constexpr int kBarSize = 30, kTabHeight = 30;
// A tab's id is this plus its ETF_GROUP_TYPE, so 4000, 4001 and 4002 stand for groups 0, 1 and 2.
constexpr int kFirstTabId = 4000;
constexpr double kTiny = 0.000001;
// Milliseconds between refreshes. A hidden panel is still refreshed, ten times less often.
constexpr std::uint32_t kShownPeriod = 2000, kHiddenPeriod = 20000;

using Column = ListColumn<struFundGroups>;

/// A signed figure in red above zero and green below; a blank near zero.
void SignedCell(double value, std::string_view format, double scale, ListCell& cell)
{
    // The test is made on the raw value, before scaling: a ratio of 0.0123 becomes "1.23%", while
    // 0.00001 passes the test and shows as a red "0.00%".
    if (value > -kTiny && value < kTiny) {
        cell.text = " ";
        return;
    }
    cell.text = Format(format, value * scale);
    cell.textColor = value > 0 ? TradeColor::Red : TradeColor::Green;
}

std::vector<Column> GroupColumns()
{
    // Makes a cell painter for any fraction field. The member pointer is captured by value because
    // the columns use the painter after this function has returned.
    const auto percent = [](double struFundGroups::*field) {
        return [field](const struFundGroups& row, ListCell& cell) { SignedCell(row.*field, "%.2f%%", 100, cell); };
    };
    return {
        {"代码", 56, &struFundGroups::code},
        {"名称", 72, &struFundGroups::name},
        {"溢价率", 64, &struFundGroups::premiumRate, {}, percent(&struFundGroups::premiumRate)},
        {"最新价",
         56,
         &struFundGroups::last,
         {.decimals = 3},
         [](const struFundGroups& row, ListCell& cell) {
             cell.text = Format("%.3f", row.last);
             // The colour depends on the previous close, not on the sign; when both are equal, as
             // in a new record where both are 0, the cell is neither red nor green.
             cell.textColor = row.previousClose < row.last   ? TradeColor::Red
                              : row.previousClose > row.last ? TradeColor::Green
                                                             : 0;
         }},
        {"IOPV",
         64,
         &struFundGroups::iopv,
         {.decimals = 4},
         [](const struFundGroups& row, ListCell& cell) { SignedCell(row.iopv, "%.4f", 1, cell); }},
        {"升跌",
         48,
         &struFundGroups::change,
         {.decimals = 3},
         [](const struFundGroups& row, ListCell& cell) { SignedCell(row.change, "%.3f", 1, cell); }},
        {"涨幅", 56, &struFundGroups::changeRatio, {}, percent(&struFundGroups::changeRatio)},
        {"成交量",
         80,
         &struFundGroups::volume,
         {},
         [](const struFundGroups& row, ListCell& cell) {
             cell.text = row.volume > 0 ? Format("%d", row.volume) : " ";
             cell.textColor = 0;
         }},
    };
}

/// What the right button offers in each group.
struct FundGroupMenuEntry {
    UINT command;
    std::string_view text;
    bool inAll, inOwn;
};
// Serves both the popup and OnVQProcessor: a command without a row here would go to the base class
// and never reach RunCommand.
constexpr FundGroupMenuEntry kMenu[] = {
    {CVQList_FundGroup::kAddToFirst, "加入自选一", true, false},
    {CVQList_FundGroup::kAddToSecond, "加入自选二", true, false},
    {CVQList_FundGroup::kDelete, "删除", false, true},
    {CVQList_FundGroup::kCopy, "复制至剪贴板", true, true},
};

// The reference stays good after ReleaseInstance, which empties the manager but does not destroy
// it.
CFundGroupsMgr& Registry()
{
    return *CFundGroupsMgr::GetInstance();
}

}  // namespace

int CVQList_FundGroup::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    SetListItemOrder(true, 32);
    SetHeadDef(GroupColumns());
    EnableSort(true);
    EnableCheck(true);
    // Nothing undoes this when the list goes, since the registry allows a destroyed window to stay
    // registered.
    Registry().RegObjectWnd(GetSafeHwnd());
    Reload();
    return 0;
}

void CVQList_FundGroup::Reload()
{
    auto records = Registry().GetFundGroupsData(m_group);
    // An all group that has not loaded yet leaves the list as it was.
    if (records.empty() && m_group == ETF_GROUP_ALL)
        return Invalidate();
    // One of the user's groups is set even when empty, so that deleting its last ETF clears the
    // list.
    SetListData(std::move(records));
    Invalidate();
}

void CVQList_FundGroup::OnTradeNotify(WPARAM notice, LPARAM)
{
    // The notice does not say which group changed. Removals are of no interest to the list of all
    // ETFs, because RunCommand never deletes from that group.
    const bool wanted =
        notice == FUNDGROUP_DATA_CHANGED || (notice == FUNDGROUP_DATA_REMOVED && m_group != ETF_GROUP_ALL);
    // A hidden list skips the notice without harm: ShowPage reloads it on a change of tab, and
    // showing the whole panel starts a refresh that ends in a new notice.
    if (wanted && IsWindowVisible())
        Reload();
}

void CVQList_FundGroup::OnRButtonUp(UINT flags, CPoint point)
{
    // The left-button handling comes first so that the menu acts on the row under the pointer, not
    // on an earlier selection.
    CVQSelectList::OnLButtonDown(flags, point);
    if (!GetListRect().PtInRect(point) || !GetSelectedData<struFundGroups>())
        return CVQSelectList::OnRButtonUp(flags, point);
    CMenu menu;
    for (const FundGroupMenuEntry& entry : kMenu)
        if (m_group == ETF_GROUP_ALL ? entry.inAll : entry.inOwn)
            menu.Add(entry.command, entry.text);
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQList_FundGroup::OnVQProcessor(UINT command, CommandValue argument)
{
    const bool ours =
        std::ranges::any_of(kMenu, [&](const FundGroupMenuEntry& entry) { return entry.command == command; });
    if (!ours)
        return CVQList_Base::OnVQProcessor(command, argument);
    RunCommand(command);
    return true;
}

void CVQList_FundGroup::RunCommand(UINT command)
{
    // Copying works on the shown lines, so it comes before the check for a selected row.
    if (command == kCopy) {
        CopyShownLines(*this);
        return;
    }
    const struFundGroups* cursor = GetSelectedData<struFundGroups>();
    if (!cursor)
        return;
    // Copied: the change renews this very list.
    const struFundGroups record = *cursor;
    // OnVQProcessor accepts every menu id in every group, so the group is tested again here before
    // a deletion, although the menu of the full list does not offer it.
    if (command == kAddToFirst || command == kAddToSecond)
        Registry().AddETFDataToGroup(command == kAddToFirst ? ETF_GROUP_FIRST : ETF_GROUP_SECOND, {&record, 1});
    else if (command == kDelete && m_group != ETF_GROUP_ALL)
        Registry().DelDataFromGroup(m_group, {&record, 1});
}

void CVQList_FundGroup::OnLButtonDblClk(UINT flags, CPoint point)
{
    CVQList_Base::OnLButtonDblClk(flags, point);
    const struFundGroups* record = GetSelectedData<struFundGroups>();
    // The parent is the tab window and its parent is the panel; another window level between them
    // would send the pick to the wrong place.
    CWnd* panel = GetParent() ? GetParent()->GetParent() : nullptr;
    WPARAM code = 0;
    LPARAM market = 0;
    if (record && panel && EtfPick::ToMessage(*record, code, market))
        panel->PostMessage(WM_FUNDGROUPS_PICK_ETF, code, market);
}

// The order must follow ETF_GROUP_TYPE, because List and ShowPage use the group as an index into
// the array.
CVQWnd_FundGroups::CVQWnd_FundGroups()
    : m_lists{CVQList_FundGroup(ETF_GROUP_ALL), CVQList_FundGroup(ETF_GROUP_FIRST), CVQList_FundGroup(ETF_GROUP_SECOND)}
{
}

void CVQWnd_FundGroups::CreateCtrl()
{
    constexpr std::string_view kTabs[] = {"全部ETF", "自选一", "自选二"};
    for (int n = 0; n < 3; ++n) {
        m_tabBar.AddTabItem({.text = std::string(kTabs[n]), .id = kFirstTabId + n});
        m_lists[n].Create("", this, n);
    }
    m_tabBar.SetCurSel(0);
    ShowPage(kFirstTabId);
}

void CVQWnd_FundGroups::ResetCtrlPos(const CRect& area)
{
    m_tabBar.SetTabPos({area.left, 2, area.right - 2, kTabHeight});
    // All three lists share one rectangle; visibility alone decides which is seen.
    for (CVQList_FundGroup& list : m_lists)
        list.MoveWindow({area.left, area.top + kTabHeight, area.right, area.bottom});
}

void CVQWnd_FundGroups::ShowPage(int page)
{
    // Page 4001 gives group 1, the first of the user's own; an id outside the three tabs changes
    // nothing.
    const int group = page - kFirstTabId;
    if (group < 0 || group > 2)
        return;
    // The worker refreshes just the current group, so it has to follow the tab.
    Registry().SetCurETFType(static_cast<ETF_GROUP_TYPE>(group));
    for (int n = 0; n < 3; ++n)
        m_lists[n].Show(n == group);
    // The list ignored the notices that came while it was hidden, so it is brought up to date
    // here.
    m_lists[group].Reload();
}

void CVQWnd_FundGroups::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    // A pass at once, then every two seconds while the user looks.
    Registry().SetThreadWaitTime(shown ? kShownPeriod : kHiddenPeriod);
}

void CVQWnd_Show::CreateCtrl()
{
    m_collapse = &m_group.AddButton("<<", kCollapse).OnChange([this] { Press(kCollapse); });
    m_expand = &m_group.AddButton(">>", kExpand).OnChange([this] { Press(kExpand); });
    // The line breaks make the caption vertical. It shares the id of ">>", so a click on either
    // expands the panel.
    m_caption = &m_group.AddButton("E\n\nT\n\nF\n\n列\n\n表\n\n", kExpand).OnChange([this] { Press(kExpand); });
    m_collapse->Show(!m_collapsed);
    m_expand->Show(m_collapsed);
    m_caption->Show(m_collapsed);
}

void CVQWnd_Show::ResetCtrlPos(const CRect& area)
{
    // The buttons exist only after CreateCtrl; a layout that comes earlier has nothing to place.
    if (!m_collapse)
        return;
    if (m_collapsed) {
        m_expand->Place({area.left, area.top, area.right, area.top + kBarSize});
        m_caption->Place({area.left, area.top + kBarSize, area.right, area.bottom});
    } else {
        m_collapse->Place(area);
    }
}

void CVQWnd_Show::Press(UINT id)
{
    if (id == kCollapse || id == kExpand) {
        SetCollapsed(id == kCollapse);
        // Posted, so the click is finished before the panel lays itself out. The panel answers
        // with SetCollapsed, which posts nothing, so the two cannot call each other without end.
        tt::PostMessage(m_owner, WM_FUNDGROUPS_COLLAPSE, m_collapsed ? 1 : 0);
    }
    Invalidate();
}

void CVQWnd_Show::SetCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    // Before creation only the state is kept, and CreateCtrl then shows the buttons that match it.
    if (!m_collapse)
        return;
    m_collapse->Show(!m_collapsed);
    m_expand->Show(m_collapsed);
    m_caption->Show(m_collapsed);
    ResetCtrlPos(GetClientRect().Deflated(1, 1));
    Invalidate();
}

// The public header only forward-declares the two child classes, so the constructor and destructor
// have to be defined here, where both are complete.
CVQWnd_FundGroupsMgr::CVQWnd_FundGroupsMgr()
    : m_bar(std::make_unique<CVQWnd_Show>()), m_groups(std::make_unique<CVQWnd_FundGroups>())
{
}

CVQWnd_FundGroupsMgr::~CVQWnd_FundGroupsMgr()
{
    // Done while this object is still whole: in the base destructor the children would be gone and
    // this class's OnDestroy could no longer be reached, leaving the registry one user too many.
    DestroyWindow();
}

void CVQWnd_FundGroupsMgr::CreateCtrl()
{
    m_bar->SetOwnerHandle(GetSafeHwnd());
    m_bar->Create("", this, 1);
    m_bar->Show();
    m_groups->Create("", this, 2);
    m_groups->Show(!m_bar->IsCollapsed());
    // Comes last, so that the lists are already registered when the first user's load sends its
    // notice.
    m_registered = CFundGroupsMgr::GetInstance()->Initialize();
}

// The flag is cleared as it is read, so a panel gives up its place once at most, and one that
// never registered takes nothing from the count.
void CVQWnd_FundGroupsMgr::OnDestroy()
{
    // One user fewer: the others (another view, another plug-in) keep the groups and their refresh.
    if (std::exchange(m_registered, false))
        CFundGroupsMgr::GetInstance()->UnInitialize();
    CVQWnd_Base::OnDestroy();
}

bool CVQWnd_FundGroupsMgr::IsCollapsed() const
{
    return m_bar->IsCollapsed();
}

void CVQWnd_FundGroupsMgr::ResetCtrlPos(const CRect& area)
{
    // Collapsed, the bar is a strip 30 wide at the left and the hidden lists are not moved. Open,
    // in an area 300 high from 0, the bar takes 0 to 30 and the lists 30 to 300.
    if (m_bar->IsCollapsed()) {
        m_bar->MoveWindow({area.left, area.top, area.left + kBarSize, area.bottom});
    } else {
        m_bar->MoveWindow({area.left, area.top, area.right, area.top + kBarSize});
        m_groups->MoveWindow({area.left, area.top + kBarSize, area.right, area.bottom});
    }
}

void CVQWnd_FundGroupsMgr::OnSetWndShow(WPARAM collapsed)
{
    tt::PostMessage(m_parent, WM_FUNDGROUPS_COLLAPSE, collapsed);
    // 1 collapses and 0 expands; a larger value is still passed to the host but leaves the state
    // alone.
    if (collapsed <= 1) {
        m_bar->SetCollapsed(collapsed == 1);
        m_groups->Show(collapsed == 0);
    }
    ResetCtrlPos(GetClientRect().Deflated(1, 1));
    Invalidate();
}

LRESULT CVQWnd_FundGroupsMgr::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FUNDGROUPS_COLLAPSE) {
        OnSetWndShow(wParam);
        return 0;
    }
    // Comes from a list and goes on to the host with both words unchanged.
    if (message == WM_FUNDGROUPS_PICK_ETF) {
        tt::PostMessage(m_parent, WM_FUNDGROUPS_PICK_ETF, wParam, lParam);
        return 0;
    }
    return CVQWnd_Base::OnMessage(message, wParam, lParam);
}

bool CVQWnd_FundGroupsMgr::OnVQProcessor(UINT command, CommandValue argument)
{
    // The registry subscribes again with the codes kept from its last load; with none kept it does
    // nothing.
    if (command == quotes::DATA_NOTIFY_RELOAD) {
        CFundGroupsMgr::GetInstance()->ReUpLoadStock();
        return true;
    }
    return CVQWnd_Base::OnVQProcessor(command, argument);
}

}  // namespace tt::trading::fundgroups
