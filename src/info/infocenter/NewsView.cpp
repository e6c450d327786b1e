#include "info/infocenter/NewsView.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/ViewWindows.h"
#include "charts/analysis/api/WizardKeys.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/FittedColumns.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/MineStatus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <map>
#include <ranges>

namespace tt::info {

namespace {

enum WindowId { kListId = 1, kTabsId = 2, kContentId = 3, kSearchBarId = 4, kNavigationId = 11, kClassBoxId = 6024 };
constexpr std::string_view kAllClasses = "<所有信息>";
/// The title of the items' category column, which the class box keeps clear of.
constexpr std::string_view kCategoryTitle = "栏目";
/// The first command of each mode's tabs.
constexpr UINT kSecurityTab = 18560, kBranchTab = 18600, kMenuFileTab = 18640, kCategoryTab = 18710, kBrokerTab = 18770,
               kTopicTab = 18810;
constexpr int kClassBoxWidth = 90, kClassBoxHeight = 22, kClassBoxRight = 100;
/// Room for "<所有信息>" and the box's button.
constexpr int kLeastClassBoxWidth = 76;
/// The title gives up room down to this, so that the category and the class stay in sight on a small screen.
constexpr int kLeastTitleWidth = 200;
constexpr std::string_view kSecurityInfoTitle = "个股信息", kLatestOverviewTitle = "最新资讯总览";
/// The caption of a level of the information service's items.
constexpr std::string_view kServiceTitle = "资讯服务";

const std::vector<ListColumn<InfoItem>>& NewsColumns()
{
    static const std::vector<ListColumn<InfoItem>> columns{
        {"日期", 84, &InfoItem::date, {.format = ListFormat::Date}},
        // A menu file's texts have neither a date nor a time: their time stays as blank as their date.
        {"时间",
         64,
         &InfoItem::time,
         {.format = ListFormat::Time},
         [](const InfoItem& item, ListCell& cell) {
             if (item.date == 0)
                 cell.text.clear();
         }},
        {"标题", 450, [](const InfoItem& item) { return item.title.view(); }},
        {kCategoryTitle, 80, [](const InfoItem& item) { return item.Category(); }},
        {"分类", 80, [](const InfoItem& item) { return item.Show(); }},
        {"录入日期", 84, &InfoItem::stampDate, {.format = ListFormat::Date, .hidden = true}},
        {"文件", 60, [](const InfoItem& item) { return item.filePath.view(); }, {.hidden = true}},
        {"来源",
         60,
         [](const InfoItem& item) { return BoundedText(reinterpret_cast<const char*>(item.extra), sizeof item.extra); },
         {.hidden = true}},
    };
    return columns;
}

/// The items of a kind of the information service, of every security, newest first, to be shown by the service.
std::vector<InfoItem> LoadServiceKindItems(int kind)
{
    InfoSources& sources = CVQInfoCenterResource::Instance().Sources();
    const InfoKindRow& row = sources.Kinds()[kind];
    Result<std::vector<InfoItem>> items = sources.Client().QueryInfoIndexList(
        {.kindId = row.id, .type = row.subKinds.empty() ? row.id : row.subKinds.front().id.str()});
    if (!items) {
        LogError("%s", items.Reason());
        return {};
    }
    for (InfoItem& item : *items)
        item.kind = kServerItem;
    SortInfoItemsByTime(*items, false);
    return std::move(*items);
}

/// Where an entry of the news menu now lies: the menu is built again as its files arrive.
std::vector<InfoItem>::const_iterator FindEntry(const std::vector<InfoItem>& entries, const InfoItem& entry)
{
    return std::ranges::find_if(entries, [&](const InfoItem& item) {
        return item.kind == entry.kind && item.title.view() == entry.title.view() &&
               item.filePath.view() == entry.filePath.view();
    });
}

/// An item whose text is shown, where other items are entered.
bool IsDocument(const InfoItem& item)
{
    return item.kind == kTextDocument || item.kind == kIndexEntry || item.kind == kNewsEntry ||
           item.kind == kServerItem;
}

}  // namespace

int CVQInfoCenterSuperWnd::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    m_list.SetHeadDef(NewsColumns());
    if (!m_list.CreateDocked("新闻标题", *this, kListId) || !m_tabs.CreateDocked("分类", *this, kTabsId) ||
        !m_searchBar.CreateDocked("搜索", *this, kSearchBarId) || !m_content.CreateDocked("正文", *this, kContentId) ||
        !m_navigation.CreateDocked("信息导航", *this, kNavigationId))
        return -1;
    DockVQWnd(m_navigation, &m_list, DockSide::Left, 0.2f);
    DockVQWnd(m_tabs, &m_list, DockSide::Top, 0.1f);
    DockVQWnd(m_searchBar, &m_list, DockSide::Top, 0.1f);
    DockVQWnd(m_content, &m_list, DockSide::Bottom, 0.6f);
    m_searchBar.Show(false);
    m_content.Show(CVQInfoCenterResource::Instance().Settings().newsContentShown != 0);
    // The marks of a searched text are counted once the text is read.
    m_content.onTextShown = [this] { ShowMarkButtons(); };
    // The class box sits over the list's top right corner, shown for a category's list only.
    if (!m_classBox.Create(&m_list, {}, kClassBoxId))
        return -1;
    m_classBox.ShowWindow(false);
    m_classBox.onChange = [this] { SelectClass(m_classBox.GetCurSel()); };
    m_list.onResized = [this] {
        FitColumns();
        PlaceClassBox();
    };
    // Docked windows are shown as they are created; the strip and the navigation may be hidden by their looks.
    m_tabs.ApplyLook();
    m_navigation.ApplyLook();
    const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    m_list.SetListSet(settings.listFonts, settings.listColors, settings.listOptions);
    m_list.onSelect = [this](int line) { ShowCursorItem(line); };
    m_list.onActivate = [this](int line) { OpenItem(line); };
    m_tabs.onTab = [this](const NewsTab* tab) {
        if (!tab)
            ShowSearchResults();
        else
            OnTab(*tab);
    };
    m_searchBar.onSearch = [this] { StartSearch(m_searchBar.Text(), m_searchBar.Refines()); };
    m_searchBar.onPause = [this] { PauseOrResume(); };
    m_searchBar.onStop = [this] { StopSearch(); };
    m_searchBar.onNextMark = [this] { MoveMark(1); };
    m_searchBar.onPreviousMark = [this] { MoveMark(-1); };
    RegisterSaveDataAddress(1, m_history, kSearchHistory);
    RegisterAccelerator(VK_SPACE, Modifier::None, NewsCmd::ListMenuKey, "信息分类");
    RegisterAccelerator('S', Modifier::Alt, NewsCmd::SearchKey, "搜索");

    m_security.tradingDate = quotes::GetMarketDate(m_security.market.view());
    if (m_security.tradingDate == 0)
        m_security.tradingDate = Clock::Today();
    m_content.ApplyDisplayMode(CVQInfoCenterResource::Instance().Settings().newsContentMode);

    const NewsMenu& menu = CVQInfoCenterResource::Instance().Menu();
    m_levels[0].items = menu.entries;
    // The first entry after the security's news and the news sets, as a start that shows something general.
    const int afterSets = static_cast<int>(menu.newsSets.size()) + 1;
    const int first = afterSets < std::ssize(menu.entries) ? afterSets : 0;
    ShowInfoPage(first);
    m_navigation.SelectEntry(first);
    return 0;
}

void CVQInfoCenterSuperWnd::OnDestroy()
{
    m_search.Stop();
    ReleaseViewRequests();
    CVQView::OnDestroy();
}

void CVQInfoCenterSuperWnd::OnShowWindow(bool shown)
{
    if (!shown)
        ReleaseViewRequests();
    CVQView::OnShowWindow(shown);
    // Hidden, the view gave up its requests: the text on show is asked for again.
    if (shown && !m_searchShown)
        ShowCursorItem(m_list.GetCursorLine());
}

void CVQInfoCenterSuperWnd::ReleaseViewRequests()
{
    for (auto& [path, request] : m_requests)
        quotes::ReleaseRequest(request);
    m_requests.clear();
    m_content.ReleaseRequest();
}

void CVQInfoCenterSuperWnd::RequestFile(std::string_view storedPath, bool titleFile)
{
    CVQWnd_MineStatus* status = CVQInfoCenterResource::Instance().Status();
    if (!status)
        return;
    auto [place, added] = m_requests.try_emplace(std::string(storedPath), quotes::kNoRequest);
    place->second = status->Request(GetSafeHwnd(), place->second, storedPath, titleFile);
}

std::string CVQInfoCenterSuperWnd::TabCaption() const
{
    const auto& entries = m_levels[0].items;
    const int entry = m_levels[0].selection;
    return entry >= 0 && entry < std::ssize(entries) ? entries[entry].title.str() : std::string();
}

void CVQInfoCenterSuperWnd::SetLevelItems(std::vector<InfoItem> items)
{
    ForgetLevelsFrom(m_level);
    m_levels[m_level].items = std::move(items);
}

void CVQInfoCenterSuperWnd::ForgetLevelsFrom(int level)
{
    for (int deeper = level; deeper < kLevels; ++deeper)
        m_levels[deeper] = {};
}

void CVQInfoCenterSuperWnd::ReadLevel(const InfoItem& node, int level, bool refresh, TakeItems take)
{
    // A file read waits for a busy disk for most of a second: the window goes on meanwhile.
    struct LevelRead {
        std::vector<InfoItem> items;
        std::vector<std::pair<std::string, bool>> files;  ///< the stored path, and whether it is a title file
    };
    static std::uint64_t reads = 0;
    m_levelRead = ++reads;
    if (!m_reader)
        m_reader = std::make_unique<ReadBehind>();
    const bool overview = CVQInfoCenterResource::Instance().Settings().overview == kLatestNewsOverview;
    m_reader->Run([view = WndRef(this), number = m_levelRead, node, security = m_security, level, refresh, overview,
                   take = std::move(take)] {
        auto read = std::make_shared<LevelRead>();
        read->items = LoadLevelItems(
            node, security, level, refresh,
            [&](std::string_view path, bool titleFile) { read->files.emplace_back(path, titleFile); }, overview);
        PostToUiThread([view, number, read, take] {
            if (!view)
                return;
            // Asked for also when the user has gone on: a refresh deleted the copy, and the read next time finds it.
            for (const auto& [path, titleFile] : read->files)
                view->RequestFile(path, titleFile);
            if (view->m_levelRead != number)
                return;
            view->m_levelRead = 0;
            take(std::move(read->items));
            if (std::exchange(view->m_reloadAfterRead, false))
                view->ReloadLevel();
        });
    });
}

void CVQInfoCenterSuperWnd::ReadCurrentLevel(bool refresh, TakeItems take)
{
    const LevelSlot& above = m_levels[m_level - 1];
    const bool service = m_level == 1 && m_serviceKind >= 0;
    if (!service && above.selection >= 0 && above.selection < std::ssize(above.items)) {
        ReadLevel(above.items[above.selection], m_level, refresh, std::move(take));
        return;
    }
    // The service's items come from the service itself; a level that no entry above it fills has none.
    (void)DropLevelRead();
    take(service ? LoadServiceKindItems(m_serviceKind) : std::vector<InfoItem>{});
}

void CVQInfoCenterSuperWnd::FitColumns()
{
    const int width = m_list.GetClientRect().Width();
    if (width <= 0 || width == m_fittedWidth)
        return;
    m_fittedWidth = width;
    m_list.SetHeadDef(FittedColumns(NewsColumns(), width, {{"标题", kLeastTitleWidth}}));
}

// The box names the class shown, over the header's top right corner. A narrow list brings the category's title under
// that corner: the box then starts after the title and gives up room, down to what shows its first entry.
void CVQInfoCenterSuperWnd::PlaceClassBox()
{
    const CRect list = m_list.GetClientRect();
    int left = list.right - kClassBoxRight, right = left + kClassBoxWidth;
    const std::span<VQLISTCTRL_HEAD> heads = m_list.GetHeads();
    const auto category = std::ranges::find(heads, kCategoryTitle, &VQLISTCTRL_HEAD::title);
    if (category != heads.end()) {
        m_list.CalcRect();
        const CRect title =
            m_list.GetItemRect(-1, m_list.GetListColumnOfHead(static_cast<int>(category - heads.begin())));
        if (!title.IsRectEmpty() && title.right > left) {
            left = std::min(title.right, list.right - kLeastClassBoxWidth);
            right = std::min(left + kClassBoxWidth, list.right);
        }
    }
    m_classBox.MoveWindow({left, list.top + 1, right, list.top + 1 + kClassBoxHeight});
}

const std::vector<InfoItem>& CVQInfoCenterSuperWnd::ShownItems() const
{
    return m_classChosen ? m_classItems : m_levels[m_level].items;
}

void CVQInfoCenterSuperWnd::ShowClasses(const std::vector<std::string>& classes, int chosen)
{
    std::vector<std::string> entries{std::string(kAllClasses)};
    entries.insert(entries.end(), classes.begin(), classes.end());
    m_classBox.SetItems(entries);
    PlaceClassBox();
    m_classBox.ShowWindow(true);
    SelectClass(std::clamp(chosen, 0, static_cast<int>(classes.size())));
}

void CVQInfoCenterSuperWnd::SelectClass(int entry)
{
    if (entry < 0 || entry >= m_classBox.GetCount() || m_level != 1)
        return;
    m_classBox.SetCurSel(entry);
    m_classChosen = entry > 0;
    // A class's list is titled by the class, the whole list by its category.
    m_title = m_classChosen ? m_classBox.GetLBText(entry) : TabCaption();
    SetVQViewTitle(m_title);
    FillClassItems();
    m_list.SetListDataPointer(ShownItems());
    m_list.SetCursorLine(0);
    ShowCursorItem(m_list.GetCursorLine());
}

void CVQInfoCenterSuperWnd::FillClassItems()
{
    m_classItems.clear();
    if (!m_classChosen)
        return;
    // A category's items name their class in the first half of their second text.
    const std::string chosen = m_classBox.GetLBText(m_classBox.GetCurSel());
    std::ranges::copy_if(m_levels[1].items, std::back_inserter(m_classItems),
                         [&](const InfoItem& item) { return item.Show() == chosen; });
}

void CVQInfoCenterSuperWnd::ShowNothing(std::string title, std::string_view text)
{
    (void)DropLevelRead();
    m_level = 1;
    m_levels[1] = {};
    m_title = std::move(title);
    ShowLevel(0);
    m_content.ShowText(text);
}

void CVQInfoCenterSuperWnd::ShowLevel(int cursor, bool onEntry)
{
    m_searchShown = false;
    // The keyboard stays in the view: a level that comes while the user types in the search field or chooses a
    // class hands it to the list.
    if (CWnd* focus = CWnd::GetFocus(); focus && (m_searchBar.IsChild(focus) || focus == &m_classBox))
        m_list.SetFocus();
    m_searchBar.Show(false);
    m_classBox.ShowWindow(false);
    m_classChosen = false;
    m_classItems.clear();
    m_levels[m_level].title = m_title;
    m_list.SetListDataPointer(m_levels[m_level].items);
    // An entry's line is that of the list as it now shows the level.
    if (onEntry)
        cursor = m_list.GetListRecord(cursor);
    m_list.SetCursorLine(std::clamp(cursor, 0, std::max(0, m_list.GetRecordCount() - 1)));
    SetVQViewTitle(m_title);
    ShowCursorItem(m_list.GetCursorLine());
}

void CVQInfoCenterSuperWnd::ShowServiceKind(int kind)
{
    const std::vector<InfoKindRow>& kinds = CVQInfoCenterResource::Instance().Sources().Kinds();
    if (kind < 0 || kind >= std::ssize(kinds))
        return;
    m_serviceKind = kind;
    m_levels[0].items = CVQInfoCenterResource::Instance().Menu().entries;
    m_levels[0].selection = -1;
    m_level = 1;
    (void)DropLevelRead();
    SetLevelItems(LoadServiceKindItems(kind));
    m_title = Format("%s-%s", kServiceTitle, kinds[kind].name);
    // The search's results give way to the list, also on the strip.
    m_searchShown = false;
    RebuildCategoryTabs();
    ShowLevel(0);
}

void CVQInfoCenterSuperWnd::KeepMenuSelection(const std::vector<InfoItem>& entries)
{
    auto& top = m_levels[0];
    const int selection = top.selection;
    const bool selected = selection >= 0 && selection < std::ssize(top.items);
    const InfoItem shown = selected ? top.items[selection] : InfoItem{};
    top.items = entries;
    if (!selected)
        return;
    const auto same = FindEntry(top.items, shown);
    // An entry that went leaves the choice where it was, as far as the menu reaches.
    top.selection = same != top.items.end() ? static_cast<int>(same - top.items.begin())
                                            : std::min(selection, static_cast<int>(top.items.size()) - 1);
    if (same != top.items.end())
        m_navigation.SelectEntry(top.selection);
}

void CVQInfoCenterSuperWnd::ShowInfoPage(int entry, std::function<void()> then)
{
    const std::vector<InfoItem>& entries = CVQInfoCenterResource::Instance().Menu().entries;
    if (entry < 0 || entry >= std::ssize(entries))
        return;
    // The list shows what it showed until the entry's items come.
    const InfoItem& node = entries[entry];
    ReadLevel(node, 1, false, [this, node, then = std::move(then)](std::vector<InfoItem> items) {
        m_serviceKind = -1;
        auto& top = m_levels[0];
        top.items = CVQInfoCenterResource::Instance().Menu().entries;
        const auto place = FindEntry(top.items, node);
        if (place == top.items.end())
            return;
        top.selection = static_cast<int>(place - top.items.begin());
        m_level = 1;
        SetLevelItems(std::move(items));
        ShowInfoPageItems();
        if (then)
            then();
    });
}

void CVQInfoCenterSuperWnd::ShowInfoPageItems()
{
    auto& top = m_levels[0];
    const int entry = top.selection;
    // The security that the view starts on came with no name: the quotes give it.
    if (m_security.name.empty())
        if (const auto quote = quotes::GetQuoteByCode(m_security.code.view(), m_security.market.view()))
            m_security.name = quote->name.view();
    // The overview of the latest news is of all securities, not of the one chosen.
    const bool overview = CVQInfoCenterResource::Instance().Settings().overview == kLatestNewsOverview;
    m_title = top.items[entry].kind != kSecurityInfo ? TabCaption()
              : overview                             ? std::string(kLatestOverviewTitle)
                         : Format("[%s %s]%s", m_security.code.view(), m_security.name.view(), kSecurityInfoTitle);
    m_searchShown = false;
    RebuildCategoryTabs();
    ShowLevel(0);
}

void CVQInfoCenterSuperWnd::RebuildCategoryTabs()
{
    const NewsMenu& menu = CVQInfoCenterResource::Instance().Menu();
    const auto& entries = m_levels[0].items;
    const int selection = m_serviceKind >= 0 ? -1 : m_levels[0].selection;
    const int kind = selection >= 0 && selection < std::ssize(entries) ? entries[selection].kind : -1;
    // By the kind of the chosen entry; any other keeps every entry of the menu as a tab.
    TabMode mode = TabMode::Entries;
    switch (kind) {
    case kSecurityInfo: mode = TabMode::Security; break;
    case kNewsSet: mode = TabMode::Branch; break;
    case kMenuFile:
    case kIndexMenuFile: mode = TabMode::MenuFile; break;
    case kCategoryIndex: mode = TabMode::Categories; break;
    case kTopicIndex: mode = TabMode::Topics; break;
    case kTransferIndex: mode = TabMode::Brokers; break;
    default: break;
    }
    if (mode != m_tabMode) {
        m_tabMode = mode;
        std::vector<NewsTab> tabs;
        const auto add = [&](std::string text, UINT command, int node, NewsMenu::Part part, int index) {
            tabs.push_back({std::move(text), command, node, menu.Place(part, index)});
        };
        using Part = NewsMenu::Part;
        switch (mode) {
        case TabMode::Security:
            add("个股信息检索", kSecurityTab, NodeId::SecuritySearch, Part::SecurityNews, 0);
            add(std::string(kLatestOverviewTitle), kSecurityTab + 1, NodeId::LatestOverview, Part::SecurityNews, 0);
            break;
        case TabMode::Branch:
            for (int g = 0; g < std::ssize(menu.newsSets); ++g)
                add(menu.newsSets[g].title.str(), kBranchTab + g, NodeId::FirstBranchItem + g, Part::NewsSet, g);
            break;
        case TabMode::MenuFile:
            for (int i = 0; i < std::ssize(menu.menuFileEntries); ++i)
                add(menu.menuFileEntries[i].title.str(), kMenuFileTab + i, NodeId::FirstRecord + i, Part::MenuFile, i);
            break;
        case TabMode::Categories: {
            const auto categories = menu.KindsOf(InfoDefRecord::kCategory);
            for (int k = 0; k < std::ssize(categories); ++k)
                add(categories[k].caption.str() + "频道", kCategoryTab + k, NodeId::FirstCategory + k, Part::Category,
                    k);
            break;
        }
        case TabMode::Topics: {
            const auto topics = menu.KindsOf(InfoDefRecord::kTopic);
            for (int j = 0; j < std::ssize(topics); ++j)
                add(topics[j].caption.str() + "专题", kTopicTab + j, NodeId::FirstTopic + j, Part::Topic, j);
            break;
        }
        case TabMode::Brokers: {
            // A broker's tab opens its first list and stays chosen over all of them.
            int first = 0;
            for (int b = 0; b < std::min<int>(kMostNewsChannels, std::ssize(menu.transfers)); ++b) {
                const int lists = static_cast<int>(menu.transfers[b].items.size());
                tabs.push_back({BrokerTitle(menu.transfers[b].code), kBrokerTab + b, NodeId::FirstNewsChannel + b,
                                menu.Place(Part::Transfer, first), lists});
                first += lists;
            }
            break;
        }
        default:
            for (int entry = 0; entry < std::ssize(entries); ++entry)
                tabs.push_back({entries[entry].title.str(), NewsCmd::FirstTab + entry, -1, entry});
            break;
        }
        m_tabs.SetTabs(std::move(tabs));
    }
    const int overviewNode =
        CVQInfoCenterResource::Instance().Settings().overview == kLatestNewsOverview ? NodeId::LatestOverview : -1;
    m_tabs.SelectEntry(m_searchShown ? -1 : selection, mode == TabMode::Security ? overviewNode : -1);
    if (m_searchShown)
        m_tabs.SelectSearch();
}

void CVQInfoCenterSuperWnd::OnTab(const NewsTab& tab)
{
    // A tab of a node picks it in the navigation, which shows its entry.
    if (tab.node >= 0 && m_navigation.Find(tab.node)) {
        m_navigation.Tree().SelectItem(m_navigation.Find(tab.node), false);
        m_navigation.Open(tab.node);
    } else {
        ShowInfoPage(tab.entry);
    }
}

void CVQInfoCenterSuperWnd::ShowCursorItem(int line)
{
    const InfoItem* item = m_list.GetItemData<InfoItem>(line);
    // A result of the search shows the searched text marked.
    m_content.SetMark(m_searchShown ? m_searchText : std::string());
    m_content.ShowItem(item && (IsDocument(*item) || m_searchShown) ? item : nullptr);
    ShowMarkButtons();
    if (item && IsDocument(*item))
        FollowInBrowseView(*item, m_security);
}

namespace {

/// Whether two readings of a list name the same item: the flags that mark new items may differ.
bool IsSameItem(const InfoItem* one, const InfoItem* other)
{
    if (!one || !other)
        return one == other;
    return one->title == other->title && one->filePath == other->filePath && one->date == other->date &&
           one->time == other->time && one->textOffset == other->textOffset && one->textLength == other->textLength &&
           one->InfoId() == other->InfoId();
}

}  // namespace

void CVQInfoCenterSuperWnd::ReloadLevel()
{
    // Not while the search's results show: they stay.
    if (m_searchShown || m_level < 1)
        return;
    // A read under way may have begun before the file came: the level is read again once its answer is taken.
    if (m_levelRead != 0) {
        m_reloadAfterRead = true;
        return;
    }
    ReadCurrentLevel(false, [this](std::vector<InfoItem> items) { ShowReloadedLevel(std::move(items)); });
}

void CVQInfoCenterSuperWnd::ShowReloadedLevel(std::vector<InfoItem> items)
{
    // Where the cursor is as the items come: the user may have moved it meanwhile.
    const int cursor = m_list.GetCursorLine();
    const auto* before = m_list.GetItemData<InfoItem>(cursor);
    const std::optional<InfoItem> shown = before ? std::optional(*before) : std::nullopt;
    // Read again in place, as a file comes, which may be one that an entry shown before asked for: the level keeps
    // its title, and forward the entry that back came out of, wherever it now lies.
    LevelSlot& here = m_levels[m_level];
    const bool entered = here.selection >= 0 && here.selection < std::ssize(here.items);
    const std::optional<InfoItem> forward = entered ? std::optional(here.items[here.selection]) : std::nullopt;
    here.items = std::move(items);
    const auto kept =
        forward ? std::ranges::find_if(here.items, [&](const InfoItem& item) { return IsSameItem(&item, &*forward); })
                : here.items.end();
    if (kept != here.items.end()) {
        here.selection = static_cast<int>(kept - here.items.begin());
    } else {
        // That entry went: forward enters the first, as at a level just read.
        here.selection = 0;
        ForgetLevelsFrom(m_level + 1);
    }
    FillClassItems();
    m_list.SetListDataPointer(ShownItems());
    // A newer item may have come in above it: the cursor follows the item, whose text the pane shows.
    for (int line = 0; shown && line < m_list.GetRecordCount(); ++line)
        if (IsSameItem(m_list.GetItemData<InfoItem>(line), &*shown)) {
            m_list.SetCursorLine(line);
            m_content.ShowMissingText();
            return;
        }
    m_list.SetCursorLine(std::clamp(cursor, 0, std::max(0, m_list.GetRecordCount() - 1)));
    if (const auto* now = m_list.GetItemData<InfoItem>(m_list.GetCursorLine());
        !IsSameItem(now, shown ? &*shown : nullptr))
        ShowCursorItem(m_list.GetCursorLine());
}

void CVQInfoCenterSuperWnd::OpenItem(int line)
{
    const InfoItem* item = m_list.GetItemData<InfoItem>(line);
    if (!item)
        return;
    if (IsDocument(*item) || m_searchShown) {
        m_content.ShowItem(item);
        m_content.SetFocus();
        return;
    }
    EnterLine(line, {});
}

void CVQInfoCenterSuperWnd::EnterLine(int line, std::function<void()> then)
{
    const InfoItem* item = m_list.GetItemData<InfoItem>(line);
    if (!item || m_level + 1 >= kLevels)
        return;
    // The level stays as it is until the entry's items come: a move meanwhile takes the place of this one.
    ReadLevel(*item, m_level + 1, false,
              [this, record = m_list.GetDataBufferRecord(line), title = item->title.str(),
               then = std::move(then)](std::vector<InfoItem> items) {
                  m_levels[m_level].selection = record;
                  ++m_level;
                  SetLevelItems(std::move(items));
                  m_title = Format("%s-%s", TabCaption(), title);
                  ShowLevel(0);
                  if (then)
                      then();
              });
}

void CVQInfoCenterSuperWnd::Back()
{
    // The level that a read under way was for is left; the one shown is read again for a file that came meanwhile.
    const bool fileCame = DropLevelRead();
    if (m_searchShown) {
        ShowLevel(m_levels[m_level].selection);
    } else if (m_level <= 1) {
        HideVQView(*this);
        return;
    } else {
        --m_level;
        // The title that the level had: an entry's title may hold a hyphen itself.
        m_title = m_levels[m_level].title;
        ShowLevel(m_levels[m_level].selection, true);
    }
    if (fileCame)
        ReloadLevel();
}

int CVQInfoCenterSuperWnd::ForwardLine() const
{
    if (m_searchShown || m_level < 1 || m_level + 1 >= kLevels)
        return -1;
    const LevelSlot& here = m_levels[m_level];
    if (here.selection < 0 || here.selection >= std::ssize(here.items) || IsDocument(here.items[here.selection]))
        return -1;
    return m_list.GetListRecord(here.selection);
}

void CVQInfoCenterSuperWnd::Forward()
{
    const int line = ForwardLine();
    if (line < 0)
        return;
    // The levels below keep the entries that back came out of, so that forward goes on where it was.
    std::array<int, kLevels> entered{};
    std::ranges::transform(m_levels, entered.begin(), &LevelSlot::selection);
    EnterLine(line, [this, entered] {
        for (int deeper = m_level; deeper < kLevels; ++deeper)
            m_levels[deeper].selection = entered[deeper];
        if (const LevelSlot& here = m_levels[m_level]; here.selection > 0 && here.selection < std::ssize(here.items))
            ShowLevel(here.selection, true);
    });
}

void CVQInfoCenterSuperWnd::ShowSecurity(std::string_view market, std::string_view code, std::string_view name)
{
    m_security.market = market;
    m_security.code = code;
    m_security.name = name;
    m_security.tradingDate = quotes::GetMarketDate(m_security.market.view());
    if (m_security.tradingDate == 0)
        m_security.tradingDate = Clock::Today();
    ShowInfoPage(0);
}

void CVQInfoCenterSuperWnd::OnNewsFunction(const NewsRequest& request)
{
    if (request.function >= NewsFunction::FirstNavigation && request.function <= NewsFunction::LastNavigation)
        m_navigation.SelectByFunctionCode(static_cast<std::uint32_t>(request.function));
    if (request.function == NewsFunction::SecurityNews && !request.code.empty()) {
        const auto stock = quotes::GetCodeInfo(request.code.view(), request.market.view());
        ShowSecurity(request.market.view(), request.code.view(), stock.name.view());
    }
    ActiveVQView(*this);
}

// The search

void CVQInfoCenterSuperWnd::StartSearch(std::string text, bool refine)
{
    text = std::string(Trim(text));
    if (text.empty())
        return;
    std::erase(m_history, FixedText<64>(text));
    m_history.insert(m_history.begin(), FixedText<64>(text));
    if (m_history.size() > kSearchHistory)
        m_history.resize(kSearchHistory);
    m_searchText = text;
    ReleaseSearchTexts();
    std::optional<std::vector<InfoItem>> within;
    if (refine)
        within = std::move(m_results);
    m_results.clear();
    ShowSearchResults();
    m_searchBar.SetPauseText("暂停搜索");
    m_searchBar.EnableRunning(true);
    m_searching = true;
    const NewsMenu& menu = CVQInfoCenterResource::Instance().Menu();
    const WndRef<CVQInfoCenterSuperWnd> self(this);
    m_search.Start(text, ListSearchUnits(menu, CVQInfoCenterResource::Instance().InfoSourceTable()), std::move(within),
                   {.onFile =
                        [self](std::string path) {
                            if (self)
                                self->OnSearchFile(std::move(path));
                        },
                    .onFound =
                        [self](InfoItem item) {
                            if (self)
                                self->OnSearchFound(item);
                        },
                    .onTextsMissing =
                        [self](std::vector<InfoItem> items) {
                            if (self)
                                self->FetchSearchTexts(items);
                        },
                    .onDone =
                        [self] {
                            if (self)
                                self->OnSearchDone();
                        }});
}

void CVQInfoCenterSuperWnd::PauseOrResume()
{
    if (!m_search.IsRunning())
        return;
    if (m_search.IsPaused()) {
        m_search.Resume();
        m_searchBar.SetPauseText("暂停搜索");
    } else {
        m_search.Pause();
        m_searchBar.SetPauseText("继续搜索");
    }
}

void CVQInfoCenterSuperWnd::DeleteCursorItem()
{
    const InfoItem* item = m_list.GetSelectedData<InfoItem>();
    if (!item)
        return;
    if (VQMessageBox(this, Format("%s'%s'?", "删除", item->title.view()), "警告", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The service's items name their kind by the path and themselves by the extra field.
    const Status deleted = CVQInfoCenterResource::Instance().Sources().Client().DeleteInfo(
        item->filePath.view(), BoundedText(reinterpret_cast<const char*>(item->extra), sizeof item->extra));
    if (deleted)
        VQMessageBox(this, "删除成功!请重新读取资料", "提示", MB_OK);
    else
        VQMessageBox(this, deleted.Reason(), "提示", MB_OK | MB_ICONWARNING);
}

void CVQInfoCenterSuperWnd::StopSearch()
{
    if (!m_searching)
        return;
    m_search.Stop();
    OnSearchDone();
}

void CVQInfoCenterSuperWnd::MoveMark(int step)
{
    m_content.MoveMark(step);
    ShowMarkButtons();
}

void CVQInfoCenterSuperWnd::ShowMarkButtons()
{
    const int current = m_content.CurrentMark();
    m_searchBar.EnableMarks(current + 1 < m_content.MarkCount(), current > 0);
}

void CVQInfoCenterSuperWnd::ShowSearchResults()
{
    // The level that a read under way was for is left for the results.
    (void)DropLevelRead();
    m_searchShown = true;
    m_tabs.SelectSearch();
    m_searchBar.Show(true);
    // The results are no category's: its class box goes.
    m_classBox.ShowWindow(false);
    m_list.SetListDataPointer(m_results);
    ShowCursorItem(m_list.GetCursorLine());
    m_searchBar.FocusText();
}

void CVQInfoCenterSuperWnd::OnSearchFile(std::string path)
{
    m_tabs.SetSearchText(Format("正在搜索\"%s\"", path));
}

void CVQInfoCenterSuperWnd::OnSearchFound(const InfoItem& item)
{
    // The same text is listed by several files (the latest news, its kind's and its security's titles): it is one
    // result.
    const auto same = [&](const InfoItem& found) {
        return found.title == item.title && found.date == item.date && found.time == item.time &&
               found.textOffset == item.textOffset && found.textLength == item.textLength;
    };
    if (std::ranges::any_of(m_results, same))
        return;
    const bool first = m_results.empty();
    m_results.push_back(item);
    if (!m_searchShown)
        return;
    const int cursor = m_list.GetCursorLine();
    m_list.SetListDataPointer(m_results);
    m_list.SetCursorLine(first ? 0 : cursor);
    if (first)
        ShowCursorItem(0);
}

void CVQInfoCenterSuperWnd::FetchSearchTexts(const std::vector<InfoItem>& items)
{
    ReleaseSearchTexts();
    // The texts of one file lie one after another: one range from the first to the end of the last asks for them all.
    struct Wanted {
        std::string path;  ///< as the first of its items names it
        int offset = INT_MAX, end = 0;
        bool whole = false;
    };
    std::map<std::string, Wanted> files;  ///< by the path in capitals, which the items may spell differently
    for (const InfoItem& item : items) {
        Wanted& file = files[ToUpper(item.filePath.view())];
        if (file.path.empty())
            file.path = item.filePath.str();
        file.whole = file.whole || item.WholeFile();
        file.offset = std::min(file.offset, item.textOffset);
        file.end = std::max(file.end, item.textOffset + item.textLength);
    }
    if (!CVQInfoCenterResource::Instance().IsSharedDataMode()) {
        for (const Wanted& file : files | std::views::values) {
            const quotes::RequestId request =
                file.whole
                    ? quotes::RequestFileIfNewer(GetSafeHwnd(), quotes::kNoRequest, file.path)
                    : quotes::RequestMarketFile(GetSafeHwnd(), quotes::kNoRequest, {file.path, file.offset, file.end});
            if (request >= 0)
                m_searchTexts.insert(request);
        }
    }
    // Without a connection nothing comes: the search reads what there is.
    if (m_searchTexts.empty())
        m_search.TextsCame();
}

bool CVQInfoCenterSuperWnd::OnSearchTextNotice(UINT command, CommandValue argument)
{
    if (m_searchTexts.empty())
        return false;
    if (command == quotes::FEED_NOTICE_CLOSED) {
        m_searchTexts.clear();
        m_search.TextsCame();
        return false;  // the view's own requests are void too
    }
    const bool fileNotice = command == quotes::FEED_NOTICE_DONE || command == quotes::FEED_NOTICE_NOT_FOUND ||
                            command == quotes::FEED_NOTICE_PARTIAL;
    const quotes::AnswerNotice* notice = fileNotice ? quotes::AnswerNotice::From(argument) : nullptr;
    if (!notice || !m_searchTexts.contains(notice->request))
        return false;
    const bool ended =
        command == quotes::FEED_NOTICE_NOT_FOUND || (command == quotes::FEED_NOTICE_DONE && notice->complete);
    if (ended && m_searchTexts.erase(notice->request) > 0 && m_searchTexts.empty())
        m_search.TextsCame();
    return true;
}

void CVQInfoCenterSuperWnd::ReleaseSearchTexts()
{
    for (quotes::RequestId request : std::exchange(m_searchTexts, {}))
        quotes::ReleaseRequest(request);
}

void CVQInfoCenterSuperWnd::OnSearchDone()
{
    ReleaseSearchTexts();
    m_searching = false;
    m_tabs.SetSearchText(Format("搜索结果:\"%s\" 共有%d项", m_searchText, m_results.size()));
    m_searchBar.SetPauseText("暂停搜索");
    m_searchBar.EnableRunning(false);
}

// Keys and commands

bool CVQInfoCenterSuperWnd::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && !IsCtrlDown() && !IsAltDown()) {
        // Typing in the search field stays there.
        const bool typing = m_searchShown && m_searchBar.IsChild(CWnd::GetFocus());
        // Enter in the search field searches, as its button does.
        if (message.wParam == VK_RETURN && typing && m_searchBar.IsTyping()) {
            StartSearch(m_searchBar.Text(), m_searchBar.Refines());
            return true;
        }
        // Backspace goes back a level, with Shift forward again, as in the charts.
        if (message.wParam == VK_BACK && !typing) {
            if (IsShiftDown())
                Forward();
            else
                Back();
            return true;
        }
        // Left and right in the list go through the tabs, as the strip's own clicks do.
        if ((message.wParam == VK_LEFT || message.wParam == VK_RIGHT) && !IsShiftDown() && m_list.HasFocus()) {
            m_tabs.Cycle(message.wParam == VK_RIGHT ? 1 : -1);
            return true;
        }
        if (message.wParam == VK_F9) {
            ShowInfoPage(m_levels[0].selection);
            return true;
        }
        if (message.wParam == VK_TAB && !IsShiftDown() && MoveFocusOn())
            return true;
        if (!typing && charts::PassKeyToWizard(message))
            return true;
    }
    return CVQView::PreTranslateMessage(message);
}

bool CVQInfoCenterSuperWnd::MoveFocusOn()
{
    // Tab goes round: from the navigation to the list, from the text to the navigation (or the list without it).
    CWnd* focus = CWnd::GetFocus();
    const auto inside = [focus](const CWnd& pane) { return focus && (focus == &pane || pane.IsChild(focus)); };
    if (inside(m_navigation) && m_list.IsWindowVisible()) {
        m_list.SetFocus();
        return true;
    }
    if (inside(m_content)) {
        if (m_navigation.IsWindowVisible())
            m_navigation.Tree().SetFocus();
        else
            m_list.SetFocus();
        return true;
    }
    return false;
}

bool CVQInfoCenterSuperWnd::OnVQProcessor(UINT command, CommandValue argument)
{
    if (OnSearchTextNotice(command, argument))
        return true;
    switch (command) {
    case charts::ViewCmd::ShowStock:
        if (const auto* stock = argument.As<const quotes::VQLPARAM_STOCKCODE*>())
            ShowSecurity(stock->market.view(), stock->code.view(), stock->name.view());
        return true;
    case NewsCmd::Back:
    case charts::ViewKey::Back: Back(); return true;
    case NewsCmd::Forward:
    case charts::ViewKey::Forward: Forward(); return true;
    case NewsCmd::ToggleContent: ToggleContentShown(); return true;
    case NewsCmd::ListMenuKey: ShowListMenu(); return true;
    case NewsCmd::SearchKey:
        if (m_searchShown)
            m_searchBar.FocusText();
        return true;
    case NewsCmd::DeleteInformation: DeleteCursorItem(); return true;
    case NewsCmd::DeleteIndexEntry:
        if (InfoSources& sources = CVQInfoCenterResource::Instance().Sources(); sources.IsServerMode())
            if (const Status deleted = sources.Client().DeleteInfoIndex(IndexKey::Id, argument.Int(), {}, {}); !deleted)
                LogError("%s", deleted.Reason());
        return true;
    case kSettingsCommand: ActivePropertyPage(); return true;
    case NewsCmd::Refresh:
        if (m_level >= 1)
            ReadCurrentLevel(true, [this](std::vector<InfoItem> items) {
                SetLevelItems(std::move(items));
                ShowLevel(0);
            });
        return true;
    case NewsCmd::AutomaticContent:
    case NewsCmd::HtmlContent:
    case NewsCmd::TextContent: {
        const auto mode = static_cast<ContentMode>(command - NewsCmd::AutomaticContent);
        CVQInfoCenterResource::Instance().Settings().newsContentMode = mode;
        m_content.ApplyDisplayMode(mode);
        return true;
    }
    case kReloadInformation:
        // The menu may have changed: its entries are the tabs, and the shown entry keeps its place among them.
        KeepMenuSelection(CVQInfoCenterResource::Instance().Menu().entries);
        m_tabMode = TabMode::None;
        RebuildCategoryTabs();
        [[fallthrough]];
    case quotes::FEED_NOTICE_DONE: ReloadLevel(); return true;
    case quotes::FEED_NOTICE_NOT_FOUND:
        if (FindsCopyCurrent(quotes::AnswerNotice::From(argument)))
            ReloadLevel();
        return true;
    default:
        if (command >= NewsCmd::FirstNodeMenu && command < NewsCmd::FirstNodeMenu + m_menuNodes.size()) {
            const int node = m_menuNodes[command - NewsCmd::FirstNodeMenu];
            if (const HTREEITEM item = m_navigation.Find(node))
                m_navigation.Tree().SelectItem(item, false);
            m_navigation.Open(node);
            return true;
        }
        if (command >= NewsCmd::FirstMenuEntry && command <= NewsCmd::LastMenuEntry) {
            ShowInfoPage(static_cast<int>(command - NewsCmd::FirstMenuEntry));
            return true;
        }
        return CVQView::OnVQProcessor(command, argument);
    }
}

bool CVQInfoCenterSuperWnd::OnSetPropertyInfo(PropertyPages& pages)
{
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    pages.title = "F9信息";
    PropertyPage& page = pages.AddPage(pages.title);
    AddNavigationRows(page);
    PropertyGroup& list = page.AddGroup("列表区");
    list.ListRows(&settings.listFonts, &settings.listColors, &settings.listOptions);
    PropertyGroup& content = page.AddGroup("内容区");
    content.Split({0.2, 0.2, 0.2, 0.2, 0.2});
    content.Row({"页面", prop::Color("前景", &settings.newsPage.text), prop::Color("背景", &settings.newsPage.back),
                 prop::Color("链接①", &settings.newsPage.link), prop::Color("链接②", &settings.newsPage.visited)});
    content.Row({"标注颜色", prop::Color("背景", &settings.securityLink)});
    content.FontHeading();
    content.FontRow("页面", &settings.newsFont);
    AddTextPaneRows(page);
    PropertyGroup& others = page.AddGroup("其它");
    others.Row({"标签样式"});
    others.TabRows(&m_tabs.colors);
    others.Options("显示控制", &m_tabs.shown, {{"隐藏", 0}, {"显示", 1}}, 2);
    page.AddGroup("选项").ScrollBarRows(&settings.scrollColors);
    return true;
}

void CVQInfoCenterSuperWnd::AddNavigationRows(PropertyPage& page)
{
    NavigationLook& look = m_navigation.Look();
    PropertyGroup& group = page.AddGroup("导航区");
    group.Split({0.2, 0.2, 0.2, 0.2, 0.2});
    group.Row({"信息导航"});
    group.FontHeading();
    group.FontRow("栏目", &look.font);
    group.Row({"分类导航", prop::Color("背景", &look.back), prop::Color("前景", &look.text)});
    group.Options("分隔模式", &look.docking,
                  {{"不固定", NavigationLook::FreeWidth}, {"固定", NavigationLook::FixedWidth}}, 2);
    group.Options("显示控制", &look.shown, {{"隐藏", 0}, {"显示", 1}}, 2);
    group.Row({prop::Number("导航行距:", &look.rowHeight, {NavigationLook::kLowestRow, NavigationLook::kHighestRow})
                   .Tip("行距(8-60)")});
}

void CVQInfoCenterSuperWnd::OnChangePropertyItemInfo(const PropertyChange&)
{
    const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    m_list.SetListSet(settings.listFonts, settings.listColors, settings.listOptions);
    m_list.SetVQScrollColorSet(settings.scrollColors);
    m_content.ApplyLook();
    m_navigation.ApplyLook(true);
    m_tabs.ApplyLook();
    Reflash();
    SetDocumentModify();
}

void CVQInfoCenterSuperWnd::OnContextMenu(CPoint point)
{
    const NewsMenu& menu = CVQInfoCenterResource::Instance().Menu();
    m_menuNodes.clear();
    const auto addNode = [&](CMenu& into, std::string_view text, int node) {
        const UINT command = NewsCmd::FirstNodeMenu + static_cast<UINT>(m_menuNodes.size());
        if (command > NewsCmd::LastNodeMenu)
            return;
        into.Add(command, text);
        m_menuNodes.push_back(node);
    };
    CMenu popup;
    if (m_level > 1)
        popup.Add(NewsCmd::Back, "返回上一级");
    if (ForwardLine() >= 0)
        popup.Add(NewsCmd::Forward, "前进");
    if (m_level > 1 || ForwardLine() >= 0)
        popup.AddSeparator();
    addNode(popup, "个股信息检索", NodeId::SecuritySearch);
    popup.AddSeparator();
    if (m_navigation.Find(NodeId::Branch) && !menu.newsSets.empty()) {
        CMenu& branch = popup.AddPopup("营业部信息");
        for (int k = 0; k < std::ssize(menu.newsSets); ++k)
            addNode(branch, menu.newsSets[k].title.view(), NodeId::FirstBranchItem + k);
    }
    const int brokers = std::min<int>(kMostNewsChannels, std::ssize(menu.transfers));
    for (int c = 0; c < brokers; ++c) {
        const BrokerTransfer& broker = menu.transfers[c];
        CMenu& lists = popup.AddPopup(BrokerTitle(broker.code));
        for (int j = 0; j < std::min<int>(kMostChannelItems, std::ssize(broker.items)); ++j)
            if (IsListedTransfer(broker.items[j]))
                addNode(lists, broker.items[j].title.view(), NodeId::FirstChannelItem + kMostChannelItems * c + j);
    }
    if (brokers > 0)
        popup.AddSeparator();
    if (m_navigation.Find(NodeId::Channels)) {
        CMenu& channels = popup.AddPopup("资讯频道");
        addNode(channels, kLatestOverviewTitle, NodeId::LatestOverview);
        if (m_navigation.Find(NodeId::Topics))
            addNode(channels, "专题检索", NodeId::Topics);
        channels.AddSeparator();
        const auto categories = menu.KindsOf(InfoDefRecord::kCategory);
        for (int n = 0; n < std::min<int>(kMostClasses, std::ssize(categories)); ++n)
            addNode(channels, categories[n].caption.view(), NodeId::FirstCategory + n);
    }
    if (!menu.menuFileEntries.empty()) {
        CMenu& records = popup.AddPopup("资讯信息");
        for (int i = 0; i < std::ssize(menu.menuFileEntries); ++i)
            addNode(records, menu.menuFileEntries[i].title.view(), NodeId::FirstRecord + i);
    }
    CMenu& modes = popup.AddPopup("正文显示方式");
    const ContentMode mode = m_content.Mode();
    modes.Add(NewsCmd::AutomaticContent, "自动显示").Check(mode == ContentMode::Automatic);
    modes.Add(NewsCmd::HtmlContent, "IE方式").Check(mode == ContentMode::Html);
    modes.Add(NewsCmd::TextContent, "文本方式").Check(mode == ContentMode::Text);
    // Every entry of the news menu stays at hand, whichever tabs its kind shows.
    CMenu& entries = popup.AddPopup("新闻资讯");
    const auto& top = m_levels[0].items;
    for (int entry = 0; entry < std::ssize(top) && NewsCmd::FirstMenuEntry + entry <= NewsCmd::LastMenuEntry; ++entry)
        entries.Add(NewsCmd::FirstMenuEntry + entry, top[entry].title.view())
            .Check(entry == m_levels[0].selection && m_serviceKind < 0);
    popup.Add(NewsCmd::ToggleContent, "正文同屏显示")
        .Check(CVQInfoCenterResource::Instance().Settings().newsContentShown != 0);
    popup.Add(NewsCmd::Refresh, "刷新");
    popup.AddSeparator();
    popup.Add(kSettingsCommand, "属性(&R)");
    popup.TrackPopupMenu(point, *this);
}

void CVQInfoCenterSuperWnd::ShowListMenu()
{
    m_list.SetFocus();
    OnContextMenu(m_list.GetWindowRect().CenterPoint());
}

void CVQInfoCenterSuperWnd::ToggleContentShown()
{
    std::int32_t& shown = CVQInfoCenterResource::Instance().Settings().newsContentShown;
    shown = !shown;
    m_content.Show(shown != 0);
    if (shown)
        m_content.ApplyDisplayMode(m_content.Mode());
}

}  // namespace tt::info
