#include "quotes/hub/feed/servers/WndHQServerList.h"

#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/servers/DialogSetHqConnect.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr UINT kRefreshTimer = 1000;
constexpr int kRefreshPeriod = 100;
constexpr int kStripHeight = 30, kButtonGap = 6, kHideWidth = 64, kBestSiteWidth = 86;
constexpr COLORREF kGreen = RGB(0, 160, 60), kAmber = RGB(230, 150, 0);

constexpr MenuRow kModes[] = {{CVQWndHQServerList::kAutomatic, "自动"},
                              {CVQWndHQServerList::kManual, "手工"},
                              {CVQWndHQServerList::kDisabled, "禁止"}};
constexpr MenuRow kModesOfAll[] = {{CVQWndHQServerList::kAllAutomatic, "全部自动"},
                                   {CVQWndHQServerList::kAllManual, "全部手工"},
                                   {CVQWndHQServerList::kAllDisabled, "全部禁止"}};

/// The list, while the user may change it.
ServerList* OpenList()
{
    ServerList* list = Feed().GetServerList();
    return list && !list->IsLocked() && !list->IsTesting() ? list : nullptr;
}

}  // namespace

int CVQWndHQServerList::OnCreate()
{
    m_headingIcon = StockIcon::Folder;
    m_activeIcon = CBitmap::Sketch("*o 8,8 5,5", kGreen);
    m_connectingIcon = CBitmap::Sketch("*o 8,8 5,5", kAmber);
    m_clearingIcon = StockIcon::Clock;
    m_modeIcons = {CBitmap::Sketch("o 8,8 5,5", kGreen), CBitmap::Sketch("o 8,8 5,5", Color::Gray),
                   CBitmap::Sketch("o 8,8 5,5;5,5 11,11", Color::Gray)};
    m_bestSite.Create(this);
    m_bestSite.onChange = [this] { AskForSpeedTest(); };
    m_hide.Create(this);
    m_hide.onChange = [this] { HideVQView(*this); };
    SetListStyle(ListStyle::Head | ListStyle::FillWidth);
    EnableSort(false);
    OnChangeLanguage();
    SetTimer(kRefreshTimer, kRefreshPeriod);
    return 0;
}

void CVQWndHQServerList::OnChangeLanguage()
{
    m_bestSite.SetWindowText(FeedText("最优站点"));
    m_hide.SetWindowText(FeedText("隐藏(&H)"));
    SetListHead();
    Refresh();
}

void CVQWndHQServerList::SetListHead()
{
    const auto colored = [](const Row& row, ListCell& cell) { cell.textColor = row.color.value_or(cell.textColor); };
    const auto withIcon = [colored](const Row& row, ListCell& cell) {
        colored(row, cell);
        cell.icon = row.icon;
    };
    SetHeadDef<Row>({
        {FeedText("服务器"), 186, &Row::name, {}, withIcon},
        {FeedText("状态"), 126, &Row::status, {}, colored},
        {FeedText("接收"), 60, &Row::received, {.align = ListAlign::Right}, colored},
        {FeedText("发送"), 54, &Row::sent, {.align = ListAlign::Right}, colored},
    });
}

const CBitmap* CVQWndHQServerList::IconOf(const CVQHqServerEntry& entry) const
{
    using enum CVQHqServerEntry::State;
    switch (entry.GetState()) {
    case Waiting:
    case Connecting: return &m_connectingIcon;
    case Clearing:
    case NewCodeTables: return &m_clearingIcon;
    default: return entry.Client() ? &m_activeIcon : &m_modeIcons[static_cast<int>(entry.site.loginMode)];
    }
}

void CVQWndHQServerList::Refresh()
{
    const ServerList* list = Feed().GetServerList();
    std::vector<Row> rows;
    for (int n = 0; list && n < std::ssize(list->Entries()); ++n) {
        const CVQHqServerEntry& entry = *list->Entries()[n];
        if (n == 0 || list->Entries()[n - 1]->Group() != entry.Group())
            rows.push_back({.name = FeedText(kMarketGroups[entry.Group()].heading), .icon = &m_headingIcon});
        Row& row = rows.emplace_back(
            Row{.entry = n, .name = entry.site.name.str(), .status = entry.StatusText(), .icon = IconOf(entry)});
        if (const HQClient* client = entry.Client()) {
            row.received = std::to_string(client->GetTraffic().received);
            row.sent = std::to_string(client->GetTraffic().sent);
        }
        if (list->IsLocked() || list->IsPreferred(entry))
            row.color = list->IsLocked() ? Color::Gray : Color::Red;
    }
    m_bestSite.EnableWindow(OpenList() != nullptr);

    // While the lines stay the same they are changed in place, which keeps the user's folds.
    if (std::ranges::equal(rows, m_rows, {}, &Row::entry, &Row::entry)) {
        if (rows != m_rows)
            Invalidate();
        std::ranges::move(rows, m_rows.begin());
        return;
    }
    ClearListData();
    m_rows = std::move(rows);
    SetListDataPointer(m_rows);
    std::vector<VQLISTCTRL_TREERELATION> tree;
    for (const Row& row : m_rows)
        tree.push_back({.level = row.entry < 0 ? 0 : 1});
    SetTreeRelation(std::move(tree));
}

void CVQWndHQServerList::OnTimer(UINT id)
{
    if (id != kRefreshTimer)
        CVQSelectList::OnTimer(id);
    else if (IsWindowVisible())
        Refresh();
}

void CVQWndHQServerList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    CRect strip = rect.CutBottom(kStripHeight);
    dc.FillSolidRect(strip, COLOR_BTNFACE);
    strip = strip.Deflated(0, 3);
    for (const auto& [button, width] : {std::pair{&m_hide, kHideWidth}, {&m_bestSite, kBestSiteWidth}}) {
        strip.CutRight(kButtonGap);
        button->MoveWindow(strip.CutRight(width));
    }
}

CVQHqServerEntry* CVQWndHQServerList::SelectedEntry() const
{
    const ServerList* list = OpenList();
    const Row* row = GetSelectedData<Row>();
    return list && row && row->entry >= 0 && row->entry < std::ssize(list->Entries())
               ? list->Entries()[row->entry].get()
               : nullptr;
}

bool CVQWndHQServerList::OnVQProcessor(UINT command, CommandValue argument)
{
    ServerList* list = Feed().GetServerList();
    if (command < kStart || command > kUnlock || !list)
        return CVQSelectList::OnVQProcessor(command, argument);

    CVQHqServerEntry* selected = SelectedEntry();
    if (command == kStart && selected) {
        list->Start(*selected);
    } else if (command == kStop && selected) {
        selected->Disconnect();
    } else if (command >= kAutomatic && command <= kDisabled && selected) {
        selected->site.loginMode = static_cast<LoginMode>(command - kAutomatic);
        list->Save();
    } else if (command >= kAllAutomatic && command <= kAllDisabled) {
        for (const auto& entry : list->Entries())
            entry->site.loginMode = static_cast<LoginMode>(command - kAllAutomatic);
        list->Save();
    } else if (command == kSettings) {
        EditEntrySettings();
    } else if (command == kFindBestSite) {
        AskForSpeedTest();
    } else if (command == kLock && argument) {
        list->Lock();
    } else if (command == kUnlock) {
        list->Unlock();
    }
    Refresh();
    return true;
}

void CVQWndHQServerList::EditEntrySettings()
{
    if (!SelectedEntry())
        return;
    // A copy is edited: the list may be loaded anew while the dialog is open.
    HQSITE_RECORD site = SelectedEntry()->site;
    const bool confirmed = CDialog_SetHqConnect(site).DoModal(this) == IDOK;
    if (CVQHqServerEntry* entry = SelectedEntry(); confirmed && entry && entry->site.key == site.key) {
        entry->site = site;
        OpenList()->Save();
    }
    SetFocus();
}

void CVQWndHQServerList::AskForSpeedTest()
{
    const std::string_view question =
        Feed().IsConnected() ? "检测速度之前会自动断开所有连接, 并且会消耗一定时间,\n\n  确信现在检测吗？(Y/N)"
                             : "检测速度会消耗一点时间,\n\n  确信现在检测吗？(Y/N)";
    if (OpenList() && AskYesNo(this, FeedText(question), FeedText("确认")) && OpenList())
        OpenList()->TestSpeed(true);
}

void CVQWndHQServerList::OnLButtonDblClkOnListRecord(int)
{
    EditEntrySettings();
}

void CVQWndHQServerList::OnRButtonUp(UINT flags, CPoint point)
{
    if (GetRecordFromPoint(point) < 0)
        return CVQSelectList::OnRButtonUp(flags, point);
    const CVQHqServerEntry* entry = SelectedEntry();
    if (!entry)
        return;
    CMenu menu;
    menu.Add(kStart, "启动")
        .Image(m_activeIcon)
        .Enable(!OpenList()->ActiveOf(entry->Group()) && entry->site.loginMode != LoginMode::Disabled);
    menu.Add(kStop, "停止").Image(StockIcon::Remove).Enable(entry->IsActive());
    menu.AddSeparator();
    menu.Add(kModes).CheckMenuRadioItem(kAutomatic + static_cast<UINT>(entry->site.loginMode));
    menu.AddSeparator();
    menu.Add(kSettings, "修改设置").Image(StockIcon::Properties);
    menu.AddSeparator();
    menu.AddPopup("批量设置").Add(kModesOfAll);
    menu.Add(kFindBestSite, "选择最优站点");
    menu.MapTexts(FeedText);
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

}  // namespace tt::quotes
