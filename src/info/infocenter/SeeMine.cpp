/*
 * Serves three kinds of list in one window, chosen by `ViewMode`: a security's linked items,
 * today's broadcasts or the exchange's news. A load fills `m_items`, and `ShowItems` then hands
 * them to the list, places the cursor and gives the chosen item to the text pane. The link list is
 * read on a worker: the result is posted back to `TakeLinkItems`, which shows it before it
 * requests files, and each answer to those requests starts another read. While such a read is
 * awaited `m_linksRead` is not 0, and `m_keepAfterRead` carries the cursor's item across it.
 * Display choices live in the shared `CVQInfoCenterResource` settings, so a change is stored there
 * first and then applied to the window.
 */
#include "info/infocenter/SeeMine.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/WizardKeys.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/BroadcastSettings.h"
#include "info/infocenter/Broadcasts.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"

#include <set>
#include <tuple>

namespace tt::info {

namespace {

constexpr UINT kTodayTimer = 1001;
constexpr int kTodayPeriod = 60000;

const ToolButton kToolButtons[] = {
    {.id = CVQView_SeeMine::ToggleContent, .caption = "显隐正文", .tip = "正文同屏显示/隐藏", .checkable = true},
    {.id = CVQView_SeeMine::AutomaticButton, .caption = "自动显示", .tip = "按正文内容选择显示方式", .checkable = true},
    {.id = CVQView_SeeMine::TextButton, .caption = "文本方式", .tip = "以文本方式显示正文", .checkable = true},
    {.id = CVQView_SeeMine::HtmlButton, .caption = "IE方式", .tip = "以IE方式显示正文", .checkable = true},
    {.id = CVQView_SeeMine::SettingsButton, .caption = "属性(&A)", .tip = "属性设置"},
    {.id = CVQView_SeeMine::Refresh, .caption = "刷新(&F)", .tip = "刷新内容"},
};

/// The mode that each mode button stands for.
constexpr std::pair<UINT, ContentMode> kModeButtons[] = {
    {CVQView_SeeMine::AutomaticButton, ContentMode::Automatic},
    {CVQView_SeeMine::TextButton, ContentMode::Text},
    {CVQView_SeeMine::HtmlButton, ContentMode::Html},
};

}  // namespace

// The order of the buttons is part of their meaning: a button's id less `kFirstLanguageButton` is
// cast to `Big5Conversion`, so 32775 gives 0 and 32777 gives 2.
const std::vector<ToolButton>& HongKongLanguageButtons()
{
    static const std::vector<ToolButton> buttons = {
        {.id = kFirstLanguageButton, .caption = "简体", .tip = "以简体中文显示内容", .checkable = true},
        {.id = kFirstLanguageButton + 1, .caption = "繁体", .tip = "以繁体字显示内容", .checkable = true},
        {.id = kFirstLanguageButton + 2, .caption = "English", .tip = "Use English Code Display", .checkable = true},
    };
    return buttons;
}

// The file path takes no part, so two items of one date, time and title count as the same, and a
// search stops at the first of them.
bool SameListedItem(const InfoItem& left, const InfoItem& right)
{
    return left.date == right.date && left.time == right.time && left.title == right.title;
}

std::vector<InfoItem> LoadSecurityLinkItems(const NewsSecurity& security)
{
    // A stored path that resolves to no local file gives an empty list, so a security without
    // links or titles simply contributes nothing.
    const auto read = [](std::string_view stored) {
        const auto local = ResolveNewsPath(stored);
        return local ? LoadInfoItems(*local, stored) : std::vector<InfoItem>{};
    };
    std::vector<InfoItem> items = read(SecurityLinks(security));
    // An index item of a file that the links name already shows once, whatever the case of its path.
    std::unordered_set<std::string> linked;
    for (const InfoItem& item : items)
        linked.insert(ToUpper(item.filePath.view()));
    // Duplicates are judged by file against the links alone. `linked` does not grow here, so two
    // titles that name one file both stay, provided that the links do not name it.
    for (const InfoItem& item : read(SecurityInfoTitles(security))) {
        if (!linked.contains(ToUpper(item.filePath.view())))
            items.push_back(item);
    }
    for (InfoItem& item : items) {
        item.kind = kTextDocument;
        item.group = 2;
        // A mainland security's link to the exchange's news keeps the exchange's Big5 title.
        if (security.market != "HK" && ToUpper(item.filePath.view()).find(kHongKongNewsFolder) != std::string::npos)
            item.title = HongKongText(item.title.view());
    }
    return items;
}

SecurityItemsRead ReadSecurityItems(const NewsSecurity& security, const CVQInfoCenterResource::LinkInfoRead& position)
{
    SecurityItemsRead read{.items = LoadSecurityLinkItems(security)};
    // Without a reader `positionFiles` stays empty too, so `SecurityItemRequests::Ask` later
    // requests nothing for the position.
    if (!position)
        return read;
    // At the links' position the same link file gives the same texts: they are listed already.
    const auto textOf = [](const InfoItem& item) {
        // Offset and length belong to the key because one file can hold several texts: offsets 0
        // and 120 in the same file are two items, while two spellings of its path that differ in
        // case are one.
        return std::tuple(ToUpper(item.filePath.view()), +item.textOffset, +item.textLength);
    };
    std::set<std::tuple<std::string, int, int>> listed;
    for (const InfoItem& item : read.items)
        listed.insert(textOf(item));
    // The reader calls this for the files it names. They are just noted down, because this may run
    // on a worker, while the requests need the window and are made after the items have been
    // taken.
    const auto named = [&read](std::string_view path, bool titleFile) {
        read.positionFiles.emplace_back(path, titleFile);
    };
    for (const InfoItem& item : position(named)) {
        // `insert` reports true for a new key alone, so this also drops a text that the position
        // itself lists twice.
        if (listed.insert(textOf(item)).second)
            read.items.push_back(item);
    }
    return read;
}

// Runs after each finished read, so it has to be harmless when repeated: an answer causes a read,
// and that read ends here again.
void SecurityItemRequests::Ask(HWND window, const NewsSecurity& security, const SecurityItemsRead& read)
{
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    for (const auto& [path, titleFile] : read.positionFiles)
        resource.RequestLinkInfoFile(security, path, titleFile, window, position);
    if (resource.IsSharedDataMode())
        return;
    // A path equal to the one asked for last is skipped. For a new path P the first call requests
    // it and stores P; the answer's read comes back with P and requests nothing. An empty path
    // matches the initial empty string and is not requested either.
    const auto ask = [&](quotes::RequestId& request, std::string& asked, std::string path) {
        if (path != asked) {
            request = quotes::RequestTitleFile(window, request, path);
            // Before the connection nothing is asked: the next read asks again.
            asked = request >= 0 ? std::move(path) : std::string();
        }
    };
    ask(links, linksAsked, SecurityLinks(security));
    ask(titles, titlesAsked, SecurityInfoTitles(security));
}

void SecurityItemRequests::Release()
{
    quotes::ReleaseRequest(position);
    quotes::ReleaseRequest(links);
    quotes::ReleaseRequest(titles);
    // Without clearing these, the same paths would still compare equal in `Ask`, and a refresh
    // would not request the files that it has deleted.
    linksAsked.clear();
    titlesAsked.clear();
}

bool SecurityItemRequests::Answers(const quotes::AnswerNotice* notice) const
{
    // A negative id means that no request was made, as in `Ask`, so it is refused before the
    // members are compared.
    return notice && notice->request >= 0 &&
           (notice->request == position || notice->request == links || notice->request == titles);
}

CVQView_SeeMine::Mode CVQView_SeeMine::ViewMode() const
{
    switch (GetViewID()) {
    case kInfoLinkViewId: return Mode::Links;
    case kHongKongNewsViewId: return Mode::HongKongNews;
    default: return Mode::Today;
    }
}

void CVQView_SeeMine::AddToolButtons()
{
    CVQToolBar& bar = LoadToolBar();
    bar.AddButtons({std::begin(kToolButtons), std::end(kToolButtons)});
    if (ViewMode() == Mode::HongKongNews)
        bar.AddButtons(HongKongLanguageButtons());
    // In shared-data mode nothing is fetched, so nothing can be fetched again.
    bar.ShowButton(Refresh, !CVQInfoCenterResource::Instance().IsSharedDataMode());
}

// Brings the pane and the buttons into line with the stored settings. It changes no setting
// itself, so callers store the new value first.
void CVQView_SeeMine::ShowDisplayMode()
{
    const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    m_content.Show(settings.listContentShown != 0);
    m_content.ApplyDisplayMode(settings.listContentMode);
    CVQToolBar& bar = LoadToolBar();
    bar.SetButtonCheck(ToggleContent, settings.listContentShown != 0);
    for (const auto& [button, mode] : kModeButtons)
        bar.SetButtonCheck(button, mode == settings.listContentMode);
}

void CVQView_SeeMine::ShowConversion()
{
    if (ViewMode() != Mode::HongKongNews)
        return;
    const int conversion = CVQInfoCenterResource::Instance().Settings().hongKongConversion;
    // The button's offset from the first id is compared with the stored number: a conversion of 1
    // checks button 32776 and unchecks the other two. A number outside 0 to 2 leaves them all
    // unchecked.
    for (const ToolButton& button : HongKongLanguageButtons())
        LoadToolBar().SetButtonCheck(button.id, static_cast<int>(button.id - kFirstLanguageButton) == conversion);
}

void CVQView_SeeMine::SetConversion(Big5Conversion conversion)
{
    if (ViewMode() != Mode::HongKongNews)
        return;
    // Stored before the reload because the titles are converted while the items load, and
    // `HongKongText` is handed the text alone, not the conversion. Redrawing the old items would
    // still show the previous conversion.
    CVQInfoCenterResource::Instance().Settings().hongKongConversion = static_cast<std::int32_t>(conversion);
    ShowConversion();
    Reload(false);
    ShowItems(nullptr);
}

void CVQView_SeeMine::SetDisplayMode(ContentMode mode)
{
    CVQInfoCenterResource::Instance().Settings().listContentMode = mode;
    ShowDisplayMode();
}

void CVQView_SeeMine::ToggleContentShown()
{
    std::int32_t& shown = CVQInfoCenterResource::Instance().Settings().listContentShown;
    // Turns 0 into 1 and any other value into 0, so the setting is a plain flag afterwards.
    shown = !shown;
    ShowDisplayMode();
}

int CVQView_SeeMine::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    const Mode mode = ViewMode();
    // Hidden at first: where an item's text lies, when its title file took it in and its number.
    const ListColumn<InfoItem> source{
        "文件来源", 200, [](const InfoItem& item) { return item.filePath.view(); }, {.hidden = true}};
    const ListColumn<InfoItem> number{"索引号", 100, &InfoItem::ref, {.hidden = true}};
    // Today's list covers a single day and shows a time instead of a date; the other two lists can
    // span days.
    if (mode != Mode::Today) {
        m_list.SetHeadDef<InfoItem>({
            {"日期", 84, &InfoItem::date, {.format = ListFormat::Date}},
            {"标题", 420, [](const InfoItem& item) { return item.title.view(); }},
            {"栏目", 100, [](const InfoItem& item) { return item.Category(); }},
            source,
            {"录入日期", 84, &InfoItem::stampDate, {.format = ListFormat::Date, .hidden = true}},
            number,
        });
    } else {
        m_list.SetHeadDef<InfoItem>({
            {"时间", 64, &InfoItem::time, {.format = ListFormat::Time}},
            {"分类", 90, [](const InfoItem& item) { return std::string(item.Category()); }},
            {"标题", 420, [](const InfoItem& item) { return item.title.view(); }},
            source,
            number,
        });
    }
    // Indexed by the value of `Mode`, so the order must follow the enum: Links is 0, Today 1 and
    // HongKongNews 2. `kTitles` in `OnSetPropertyInfo` depends on the same order.
    constexpr std::string_view kListTitles[] = {"信息链接", "当日信息", "香港联交所信息"};
    // The list and the text pane must both exist before the docking and the settings below, which
    // use the list as the window that the others dock against.
    if (!m_list.CreateDocked(kListTitles[static_cast<int>(mode)], *this, 1) ||
        !m_content.CreateDocked("正文", *this, 2))
        return -1;
    AddToolButtons();
    // The information lists share the news list's look, which their settings page edits.
    const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    m_list.SetListSet(settings.listFonts, settings.listColors, settings.listOptions);
    m_list.SetVQScrollColorSet(settings.scrollColors);
    if (HasCategoryTabs()) {
        if (!m_categories.CreateDocked("标签", *this, 3))
            return -1;
        // Across the top of the view, above the list and the text.
        DockVQWnd(m_categories, &m_list, DockSide::Top, 0.2f);
        std::vector<std::string> titles;
        for (const HongKongNewsCategory& category : kHongKongNewsCategories)
            titles.emplace_back(category.title);
        m_categories.SetTabs(titles, CVQInfoCenterResource::Instance().Settings().hongKongNewsCategory);
    }
    DockVQWnd(m_content, &m_list, DockSide::Bottom, 0.6f);
    // The exchange publishes its Chinese texts in Big5.
    m_content.SetBig5Texts(mode == Mode::HongKongNews);
    ShowConversion();
    // A line without an item gives null: the pane is then told to show nothing, and the browse
    // view is left where it is.
    m_list.onSelect = [this](int line) {
        const InfoItem* item = m_list.GetItemData<InfoItem>(line);
        // A key pressed while the files are read again: the cursor stays where it took it.
        if (item && m_linksRead != 0)
            m_keepAfterRead = *item;
        m_content.ShowItem(item);
        if (item)
            FollowInBrowseView(*item, m_security);
    };
    // The chart's information keys close the view that they opened.
    RegisterAccelerator(VK_RETURN, Modifier::Ctrl, Hide, "退出");
    RegisterAccelerator(VK_QUOTE, Modifier::Ctrl, HideToo, "退出");
    m_security.name = quotes::GetCodeInfo(m_security.code.view(), m_security.market.view()).name;
    if (mode == Mode::Today)
        SetTimer(kTodayTimer, kTodayPeriod);
    ShowDisplayMode();
    // Comes last because the load may request files for this window and the result goes into the
    // list and pane set up above. The link list is still empty at this point, and its items follow
    // through `TakeLinkItems`.
    Reload(false);
    ShowItems(nullptr);
    return 0;
}

void CVQView_SeeMine::OnShowWindow(bool shown)
{
    // A hidden view gives up its outstanding requests. The paths asked for are forgotten with
    // them, so the next read of the links asks again.
    if (!shown)
        ReleaseRequests();
    CVQView::OnShowWindow(shown);
    // Another link view may have changed how the texts show.
    if (shown) {
        ShowDisplayMode();
        ShowConversion();
    }
}

void CVQView_SeeMine::ReleaseRequests()
{
    m_requests.Release();
    quotes::ReleaseRequest(m_newsRequest);
    m_content.ReleaseRequest();
}

// Refills `m_items` without touching the list on screen, so callers follow it with `ShowItems`.
// The link items arrive later and are shown by `TakeLinkItems`. `refresh` has no effect on today's
// list.
void CVQView_SeeMine::Reload(bool refresh)
{
    switch (ViewMode()) {
    case Mode::Links: LoadLinkItems(refresh); break;
    case Mode::Today: LoadTodayItems(); break;
    case Mode::HongKongNews: LoadHkNewsItems(refresh); break;
    }
}

void CVQView_SeeMine::LoadHkNewsItems(bool refresh)
{
    // The stored category is used as an array index and is therefore forced into range: with three
    // categories, 7 becomes 2 and -1 becomes 0.
    const int category = std::clamp(CVQInfoCenterResource::Instance().Settings().hongKongNewsCategory, 0,
                                    static_cast<int>(std::size(kHongKongNewsCategories)) - 1);
    const std::string_view index = kHongKongNewsCategories[category].index;
    const auto local = ResolveNewsPath(index);
    if (local && refresh)
        (void)RemoveFile(*local);
    // After a refresh the list is empty even if the deletion failed. The arriving file leads
    // through `FileArrived` to a load with `refresh` false, which fills it again.
    m_items = local && !refresh ? LoadNewsIndex(*local, kTextDocument) : std::vector<InfoItem>{};
    for (InfoItem& item : m_items) {
        item.title = HongKongText(item.title.view());
        item.subText = HongKongText(item.subText.view());
    }
    m_title = std::string(kHongKongNewsCategories[category].title);
    // The index path is sent with a market prefix: category 1 asks for
    // "HK:..\news\hk\HKNEWS_C.hni".
    if (!CVQInfoCenterResource::Instance().IsSharedDataMode())
        m_newsRequest = quotes::RequestFileIfNewer(GetSafeHwnd(), m_newsRequest, Format("HK:%s", index));
}

void CVQView_SeeMine::ShowCategory(int category)
{
    if (category < 0 || category >= std::ssize(kHongKongNewsCategories))
        return;
    CVQInfoCenterResource::Instance().Settings().hongKongNewsCategory = category;
    // Views without category tabs never create that window, hence the test of its handle. Tabs
    // that already stand on the category are left alone, as when the command came from them.
    if (m_categories.GetSafeHwnd() && m_categories.Current() != category)
        m_categories.Select(category);
    quotes::ReleaseRequest(m_newsRequest);
    LoadHkNewsItems(false);
    ShowItems(nullptr);
}

void CVQView_SeeMine::LoadLinkItems(bool refresh)
{
    m_security.tradingDate = quotes::GetMarketDate(m_security.market.view());
    m_title = Format("%s %s 信息链接", m_security.code.view(), m_security.name.view());
    SetVQViewTitle(m_title);
    // The list stays empty until the files come again, and they are asked for anew once read.
    if (refresh) {
        m_items.clear();
        m_requests.Release();
        m_removal.Ask({SecurityLinks(m_security), SecurityInfoTitles(m_security)});
    }
    static std::uint64_t reads = 0;
    // The counter is shared by all link views and incremented before use, so no read gets the
    // number 0, which means that none is awaited. If read 5 is still running when read 6 starts,
    // the answer of 5 no longer matches and is dropped.
    m_linksRead = ++reads;
    if (!m_reader)
        m_reader = std::make_unique<ReadBehind>();
    // The worker gets copies of the security, the pending removal and the position's reader, and
    // so uses no member of the view. The view reference is tested on the UI thread, where the
    // window may be gone by then.
    m_reader->Run([view = WndRef(this), number = m_linksRead, security = m_security, removal = m_removal.Carried(),
                   position = CVQInfoCenterResource::Instance().LinkInfoReader(m_security, {}, true)] {
        // The deletion must come before the read, or a refresh would list the old local files
        // again.
        if (removal)
            removal->Make();
        auto read = std::make_shared<SecurityItemsRead>(ReadSecurityItems(security, position));
        SortInfoItemsByTime(read->items, false);
        PostToUiThread([view, number, read] {
            if (view && view->m_linksRead == number)
                view->TakeLinkItems(std::move(*read));
        });
    });
}

void CVQView_SeeMine::TakeLinkItems(SecurityItemsRead read)
{
    // Cleared before `ShowItems`, which would otherwise take the read for unfinished and store a
    // cursor item for a result that has already come.
    m_linksRead = 0;
    m_items = std::move(read.items);
    // Taken out and emptied in one step, so that a later read does not inherit this cursor item.
    // If the item is no longer listed, `ShowItems` falls back to the first one.
    const std::optional<InfoItem> keep = std::exchange(m_keepAfterRead, std::nullopt);
    ShowItems(keep ? &*keep : nullptr);
    // Once the files are in memory: a request looks its file up and reads it where it is made.
    m_requests.Ask(GetSafeHwnd(), m_security, read);
}

void CVQView_SeeMine::LoadTodayItems()
{
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    // Noted before the broadcasts are read: a packet that arrives after this makes the counts
    // differ, and the next timer tick loads again.
    m_packetsSeen = resource.PacketCount();
    // Returns null while the day is not available; the list is then empty until the callback loads
    // and shows it. The callback checks that the window still exists.
    const auto day = resource.TodaysBroadcasts([view = WndRef(this)] {
        if (view && view->ViewMode() == Mode::Today) {
            view->LoadTodayItems();
            view->ShowItems(nullptr);
        }
    });
    // Copied, so that the reversal and the changes below leave the resource's own items as they
    // are. Reversed, the last broadcast stands first, at the end where `ShowBroadcast` inserts a
    // missing one.
    m_items = day ? day->items : std::vector<InfoItem>{};
    std::ranges::reverse(m_items);
    for (InfoItem& item : m_items) {
        item.kind = kTextDocument;
        item.group = 2;
    }
}

void CVQView_SeeMine::ShowItems(const InfoItem* keep)
{
    // Copied first: `keep` may be a row of the list.
    const std::optional<InfoItem> kept = keep ? std::optional(*keep) : std::nullopt;
    m_list.SetListDataPointer(m_items);
    const auto found =
        kept ? std::ranges::find_if(m_items, [&](const InfoItem& item) { return SameListedItem(item, *kept); })
             : m_items.end();
    // An item that is not found, or no item at all, means record 0. The index is one into
    // `m_items` and `GetListRecord` turns it into a line; a negative result, as for a record
    // without a line, is raised to 0.
    const int record = found == m_items.end() ? 0 : static_cast<int>(found - m_items.begin());
    m_list.SetCursorLine(std::max(0, m_list.GetListRecord(record)));
    m_content.ShowItem(m_list.GetSelectedData<InfoItem>());
    // The read under way puts the cursor there too, unless the user moves it meanwhile.
    if (m_linksRead != 0)
        m_keepAfterRead = kept;
}

void CVQView_SeeMine::ShowBroadcast(const InfoItem& item)
{
    LoadTodayItems();
    if (std::ranges::none_of(m_items, [&](const InfoItem& each) { return SameListedItem(each, item); }))
        m_items.insert(m_items.begin(), item);
    ShowItems(&item);
}

void CVQView_SeeMine::ShowSecurity(std::string_view market, std::string_view code, std::string_view name)
{
    const bool same = m_security.code == code && m_security.market == market;
    // Asking for the security already shown does nothing while it has items or is being read. With
    // an empty list and no read under way, the same call tries the files again.
    if (code.empty() || (same && (!m_items.empty() || m_linksRead != 0)))
        return;
    // Another security's items do not stand under this one's title while its files are read.
    if (!same)
        m_items.clear();
    m_security.market = market;
    m_security.code = code;
    m_security.name = name;
    LoadLinkItems(false);
    ShowItems(nullptr);
}

void CVQView_SeeMine::OpenItem(std::string_view market, std::string_view code, std::string_view name,
                               const InfoItem& item)
{
    // This usually only starts a read, so the item may not be listed yet. The following
    // `ShowItems` then finds nothing, but it stores the item in `m_keepAfterRead`, and
    // `TakeLinkItems` puts the cursor on it once the items arrive.
    ShowSecurity(market, code, name);
    ShowItems(&item);
}

void CVQView_SeeMine::SelectItemByTitle(std::string_view code)
{
    // Today's and the exchange's lists follow no security: they only find the first item that names it.
    const auto found = std::ranges::find_if(
        m_items, [&](const InfoItem& item) { return FindText(item.title.view(), code) != std::string_view::npos; });
    // The cursor and the text stay as they are when no title contains the code.
    if (found == m_items.end())
        return;
    m_list.SetCursorLine(std::max(0, m_list.GetListRecord(static_cast<int>(found - m_items.begin()))));
    m_content.ShowItem(m_list.GetSelectedData<InfoItem>());
}

void CVQView_SeeMine::RefreshItems()
{
    Reload(true);
    ShowItems(nullptr);
}

void CVQView_SeeMine::OnTimer(UINT id)
{
    // A hidden view skips its ticks but keeps its old packet count, so the first tick after it is
    // shown again still notices what came in meanwhile.
    if (id == kTodayTimer && IsWindowVisible() && m_packetsSeen != CVQInfoCenterResource::Instance().PacketCount()) {
        // A copy, not the pointer, because `LoadTodayItems` replaces the items that the pointer
        // may lead to.
        const auto keep =
            m_list.GetSelectedData<InfoItem>() ? std::optional(*m_list.GetSelectedData<InfoItem>()) : std::nullopt;
        LoadTodayItems();
        ShowItems(keep ? &*keep : nullptr);
    }
}

bool CVQView_SeeMine::PreTranslateMessage(MSG& message)
{
    // The wizard gets each key first in the link view, so an Escape that it takes does not close
    // this view.
    if (IsLinkView() && charts::PassKeyToWizard(message))
        return true;
    if (message.IsKeyDown(VK_ESCAPE)) {
        HideVQView(*this);
        return true;
    }
    return CVQView::PreTranslateMessage(message);
}

bool CVQView_SeeMine::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case charts::ViewCmd::ShowStock:
    case charts::ViewCmd::FollowStock:
        // The link view changes to the security, while the other lists merely move their cursor. A
        // null argument is ignored, though the command still counts as handled.
        if (const auto* stock = argument.As<const quotes::VQLPARAM_STOCKCODE*>(); stock && IsLinkView())
            ShowSecurity(stock->market.view(), stock->code.view(), stock->name.view());
        else if (stock && !stock->code.empty())
            SelectItemByTitle(stock->code.view());
        return true;
    case Refresh: RefreshItems(); return true;
    case ToggleContent:
    case ToggleContentToo: ToggleContentShown(); return true;
    case FirstModeCommand:
    case FirstModeCommand + 1:
    // These commands follow the order of `ContentMode`, so a subtraction gives the mode: 17449
    // gives 2. The buttons' ids run in another order and go through `kModeButtons` instead.
    case FirstModeCommand + 2: SetDisplayMode(static_cast<ContentMode>(command - FirstModeCommand)); return true;
    case AutomaticButton:
    case TextButton:
    case HtmlButton:
        // The search result is dereferenced unchecked, which holds because the three case labels
        // are exactly the ids in `kModeButtons`. A button added here needs its row there as well.
        SetDisplayMode(std::ranges::find(kModeButtons, command, &std::pair<UINT, ContentMode>::first)->second);
        return true;
    case CVQWnd_SeeMineTab::kShowCategory: ShowCategory(argument.Int()); return true;
    case FirstConversion:
    case FirstConversion + 1:
    case FirstConversion + 2: SetConversion(static_cast<Big5Conversion>(command - FirstConversion)); return true;
    case kFirstLanguageButton:
    case kFirstLanguageButton + 1:
    case kFirstLanguageButton + 2:
        SetConversion(static_cast<Big5Conversion>(command - kFirstLanguageButton));
        return true;
    case SettingsButton:
    case kSettingsCommand: ActivePropertyPage(); return true;
    case BroadcastSettings: {
        CVQDialog_UserSetMemInfo dialog;
        dialog.DoModal(this);
        return true;
    }
    case Hide:
    case HideToo: HideVQView(*this); return true;
    case quotes::FEED_NOTICE_DONE: FileArrived(quotes::AnswerNotice::From(argument)); return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

void CVQView_SeeMine::FileArrived(const quotes::AnswerNotice* notice)
{
    const InfoItem* cursor = m_list.GetSelectedData<InfoItem>();
    // The other lists reload on any finished request without looking at the notice. The cursor's
    // item is copied first, because the reload replaces `m_items`.
    if (ViewMode() != Mode::Links) {
        const auto keep = cursor ? std::optional(*cursor) : std::nullopt;
        Reload(false);
        ShowItems(keep ? &*keep : nullptr);
        return;
    }
    // Only the answers to the list's own requests: one to a request that it gave up tells nothing new of its files.
    if (!m_requests.Answers(notice))
        return;
    // Read again behind the window, the cursor on its item: also where a key moves it meanwhile.
    if (m_linksRead == 0)
        m_keepAfterRead = cursor ? std::optional(*cursor) : std::nullopt;
    // Without a refresh the old items stay on screen until the new ones replace them.
    LoadLinkItems(false);
}

void CVQView_SeeMine::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    if (!IsLinkView()) {
        menu.Add(BroadcastSettings, "信息播报设置");
        menu.AddSeparator();
    }
    menu.Add(kSettingsCommand, "属性(&R)");
    menu.AddSeparator();
    menu.Add(Refresh, "刷新(&F)");
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQView_SeeMine::OnSetPropertyInfo(PropertyPages& pages)
{
    constexpr std::string_view kTitles[] = {"信息链接", "当日播报信息", "香港联交所信息"};
    // The rows below are given pointers into these shared settings, not copies, so the reference
    // must be to the resource's own object.
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    pages.title = kTitles[static_cast<int>(ViewMode())];
    if (ViewMode() == Mode::Links) {
        // Which of the security's information the charts mark, by its source.
        PropertyGroup& sources = pages.AddPage("信息来源").AddGroup("信息来源");
        sources.Split({0.4, 0.3, 0.3});
        sources.Heading({"公告信息 ", "Ｋ线图 ", "走势图"});
        const struct {
            const char* source;
            ChartMark kLine, intraday;
        } kMarks[] = {{"系统信息", KLineNotices, IntradayNotices},
                      {"第三方资讯", KLineOtherInfo, IntradayOtherInfo},
                      {"股海日志", KLineDiary, IntradayDiary}};
        for (const auto& mark : kMarks)
            sources.Row({mark.source, prop::Check("Ｋ线图标示", &settings.chartMarks[mark.kLine]),
                         prop::Check("走势图标示", &settings.chartMarks[mark.intraday])});
        sources.Row({"除权分配", prop::Check("Ｋ线图标示", &settings.showExRights)});
        const auto& table = CVQInfoCenterResource::Instance().InfoSourceTable();
        if (!table.empty()) {
            // The choice to link nothing comes first, so each source stands one place later than
            // in the table: table entry 0 is choice 1.
            std::vector<std::string> choices{"不链接其它信息"};
            for (const InfoSourceRecord& source : table)
                choices.push_back(source.name.str());
            sources.Row({"其它信息", prop::Choice(std::move(choices), &settings.currentKind)});
        }
    }
    PropertyPage& content = pages.AddPage("内容区");
    content.AddGroup("列表").ListRows(&settings.listFonts, &settings.listColors, &settings.listOptions);
    PropertyGroup& pagesLook = content.AddGroup("IE浏览");
    pagesLook.Split({0.2, 0.2, 0.2, 0.2, 0.2});
    pagesLook.Row({"页面", prop::Color("前景", &settings.newsPage.text), prop::Color("背景", &settings.newsPage.back),
                   prop::Color("链接①", &settings.newsPage.link), prop::Color("链接②", &settings.newsPage.visited)});
    pagesLook.FontHeading();
    pagesLook.FontRow("页面", &settings.newsFont);
    AddTextPaneRows(content);
    pages.AddPage("其它设置").AddGroup("滚动条").ScrollBarRows(&settings.scrollColors);
    return true;
}

// Applies the whole look again whichever property changed. The list calls repeat those in
// `OnCreate`, so a look setting added to one belongs in the other too.
void CVQView_SeeMine::OnChangePropertyItemInfo(const PropertyChange&)
{
    const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    m_list.SetListSet(settings.listFonts, settings.listColors, settings.listOptions);
    m_list.SetVQScrollColorSet(settings.scrollColors);
    m_content.ApplyLook();
    Invalidate();
    SetDocumentModify();
}

}  // namespace tt::info
