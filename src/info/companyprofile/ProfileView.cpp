#include "info/companyprofile/ProfileView.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/login/KrvClient.h"
#include "frameworkapi/net/WebPage.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/CompanyLibraries.h"
#include "info/companyprofile/FundFilterDialog.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/HolderSearchView.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/LocalFiles.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::profile {

namespace {

constexpr int kTreeId = 1, kPageId = 2, kReportId = 3, kGraphId = 4, kHongKongTitleId = 5, kHongKongViewId = 6,
              kStatusId = 7;
/// The blocks that the user's document keeps for the view.
namespace Block {
enum : int {
    UserTables = 1,
    PageColors,
    ListFonts,
    ListColors,
    ListSet,
    GraphColors,
    GraphScale,
    UserSources,
    HongKong,
    TitleSwitches
};
}

/// The commands of the section tree's menu.
namespace TreeCmd {
enum : UINT {
    AddCrossSection = 17921,
    EditCrossSection = 17922,
    DeleteCrossSection = 17923,
    AddHistory = 17926,
    EditHistory = 17927,
    DeleteHistory = 17928,
    AddSource = 19232,
    EditSource = 19233,
    DeleteSource = 19234,
};
}
/// The menu of a page; its switches of the lists are the title bar's.
namespace PageCmd {
enum : UINT {
    Properties = 0x4500,
    SearchOtherHoldings = 0x4505,
    Copy = 0x4508,
};
}
/// The title bar's controls and the report type menu.
namespace TitleCmd {
enum : UINT {
    Back = 32771,
    Forward = 32772,
    PreviousSecurity = 32773,
    NextSecurity = 32774,
    AllHolders = 32783,
    Previous = 32784,
    History = 32785,
    ReportDates = 32786,
    FundType = 32789,
    ReportType = 32791,
    MoreData = 32824,
    CirculatingHolders = 32825,
    AllFunds = 19200,
    SystemFunds = 19201,
    ChosenFunds = 19202,
    FirstPeriod = 19216,
    EndPeriods = 19221,
};
}
/// The text sources: from 0 the installation's sources that come with the quotes, the system's text files, and from 10
/// on the information service's kinds.
constexpr int kSystemTextSource = 20, kFirstIndexSource = 10, kMostIndexSources = 10, kMostQuoteSources = 10;
/// Files that the server names lie below the data root, named from its parent.
constexpr std::string_view kServerPrefix = "..\\";
constexpr std::string_view kNoText = "没有正文内容...";

constexpr std::string_view kPeriodNames[] = {"全部", "年报", "三季报", "中报", "一季报"};
/// The month of the reports of each period; 0 takes every report.
constexpr int kPeriodMonths[] = {0, 12, 9, 6, 3};

constexpr int kMostRecords = 360;
/// The day bars that are read for the prices before the distributions.
constexpr int kMostBars = 6144;
/// The most of a text file that one item of its index shows.
constexpr std::size_t kMostTextPart = 1 << 20;
/// Twenty records a date over the 64 newest dates.
constexpr int kMostHolderRecords = 1280;
constexpr std::string_view kDefaultMarket = "SZ", kDefaultCode = "000001";
/// The type numbers of the code tables: funds are 0x20 to 0x2F.
constexpr int kTypeGroupMask = 0xF0, kFundTypes = 0x20;
/// What a fund's tree shows first, and what a stock's shows when the fund's section has no match.
constexpr int kFirstFundSection = SectionNo::FundSummary, kFirstStockSection = SectionNo::Summary,
              kFirstHongKongSection = SectionNo::HongKongPages;
/// The market of the Hong Kong companies, whose tree is their pages on the information service's site.
constexpr std::string_view kHongKongMarket = "HK";

/// The text inside "prefix...]" of an address, or nothing.
std::optional<std::string_view> LinkArgument(std::string_view address, std::string_view prefix)
{
    if (!address.starts_with(prefix) || !address.ends_with("]"))
        return std::nullopt;
    return address.substr(prefix.size(), address.size() - prefix.size() - 1);
}

/// The first line of the page that a paging link of an information list turns to, or nothing.
std::optional<int> PageLink(std::string_view address)
{
    for (const std::string_view link : {kFirstPageLink, kPageUpLink, kPageDownLink, kLastPageLink})
        if (const auto line = LinkArgument(address, link))
            return std::max(ToInt(*line), 0);
    return std::nullopt;
}

/// Undoes the escapes of a name that a page put into an address.
std::string Unescape(std::string_view text)
{
    std::string plain = ReplaceAll(text, "&lt;", "<");
    plain = ReplaceAll(plain, "&gt;", ">");
    plain = ReplaceAll(plain, "&quot;", "\"");
    return ReplaceAll(plain, "&amp;", "&");
}

/// A name "%n" stands for the name of the n-th group of the items: 0 the quote's, then the summaries' groups, so that
/// "%4", the first report slot, is "最新一期".
std::string SectionName(std::string_view name)
{
    if (!name.starts_with('%'))
        return std::string(name);
    const int group = ToInt(name.substr(1));
    if (group == 0)
        return "动态数据";
    const std::vector<BaseDataGradeDefine> grades = quotes::GetBaseGradeDefines(BaseLibrary::Summary);
    return group > 0 && group <= std::ssize(grades) ? grades[group - 1].name.str() : std::string(name);
}

/// Where an item of a table's column comes from.
constexpr int kFirstSummaryItem = 500, kFirstReportItem = 2000;

/// The names of a table's columns, as the item tables of the quote, the summaries and the reports give them. The
/// list numbers its lines itself.
std::vector<ReportColumn> ReportColumns(std::span<const int> items)
{
    std::vector<BaseDataFieldDefine> fields = quotes::GetBaseFieldDefines(BaseLibrary::Report);
    for (const int library : {BaseLibrary::Quote, BaseLibrary::Summary})
        std::ranges::move(quotes::GetBaseFieldDefines(library), std::back_inserter(fields));
    std::vector<ReportColumn> columns;
    for (const int item : items) {
        if (item == kRowNumberColumn)
            continue;
        const auto field = std::ranges::find(fields, item, &BaseDataFieldDefine::id);
        if (field == fields.end())
            columns.push_back({item, Format("%d", item)});
        else
            columns.push_back(
                {item,
                 field->unit.empty() ? field->name.str() : Format("%s(%s)", field->name.view(), field->unit.view()),
                 field->kind});
    }
    return columns;
}

constexpr int kReportDateItem = kFirstReportItem + ReportItem::Date;
/// The list's share of the pane; the diagram has the rest.
constexpr int kReportPercent = 65;
constexpr int kHongKongTabsHeight = 30;
/// The bar over the section tree, and its one button.
constexpr int kTreeBarHeight = 26;
constexpr UINT kCloseTree = 32782;

}  // namespace

void SectionTree::Select(int section)
{
    const HTREEITEM item = m_tree.FindItem([&](HTREEITEM each) {
        const int* number = m_tree.GetItemData<int>(each);
        return number && *number == section;
    });
    if (item)
        m_tree.SelectItem(item, false);
}

void SectionTree::Fill(std::span<const Section> sections)
{
    m_tree.DeleteAllItems();
    // A heading is followed by its items; an item by its sub-items.
    std::array<HTREEITEM, 3> parents{};
    for (const Section& section : sections) {
        const HTREEITEM parent = section.level > 0 ? parents[section.level - 1] : 0;
        const HTREEITEM item = m_tree.InsertItem(SectionName(section.name), parent, section.number);
        parents[section.level] = item;
    }
    for (const HTREEITEM top : m_tree.GetChildren())
        m_tree.Expand(top);
}

int SectionTree::OnCreate()
{
    if (!m_bar.Create(this) || !m_tree.Create(this))
        return -1;
    m_bar.AddButtons({{.id = kCloseTree, .caption = "关闭", .tip = "关闭此窗口"}});
    m_tree.onChange = [this] {
        if (const int* number = m_tree.GetSelectedData<int>(); number && onSection)
            onSection(*number);
    };
    return CVQWnd::OnCreate();
}

void SectionTree::OnSize(CSize size)
{
    m_bar.MoveWindow({0, 0, size.cx, kTreeBarHeight});
    m_tree.MoveWindow({0, kTreeBarHeight, size.cx, size.cy});
}

bool SectionTree::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command != kCloseTree)
        return CVQWnd::OnVQProcessor(command, argument);
    if (onClose)
        onClose();
    return true;
}

DropEffect DropPageView::OnDragDropOver(const DragData& data, CPoint)
{
    return data.source != GetSafeHwnd() && data.As<quotes::VQLPARAM_STOCKCODE>(quotes::kDragStock) ? DropEffect::Accept
                                                                                                   : DropEffect::None;
}

void DropPageView::OnDragDrop(const DragData& data, CPoint)
{
    if (const auto* security = data.As<quotes::VQLPARAM_STOCKCODE>(quotes::kDragStock); security && onDrop)
        onDrop(*security);
}

int PagePane::OnCreate()
{
    if (!m_view.Create(this) || !m_report.Create("报表", this, kReportId) ||
        !m_graph.Create("示意图", this, kGraphId) || !m_hongKongTitle.Create("港股标题", this, kHongKongTitleId) ||
        !m_hongKongView.Create(this, {}, kHongKongViewId))
        return -1;
    m_graph.SetList(&m_report);
    m_report.onChartChange = [this] { m_graph.Invalidate(); };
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
    const int split = client.top + client.Height() * kReportPercent / 100;
    const int tabs = client.top + kHongKongTabsHeight;
    m_view.MoveWindow(client);
    m_report.MoveWindow({client.left, client.top, client.right, split});
    m_graph.MoveWindow({client.left, split, client.right, client.bottom});
    m_hongKongTitle.MoveWindow({client.left, client.top, client.right, tabs});
    m_hongKongView.MoveWindow({client.left, tabs, client.right, client.bottom});
    m_view.ShowWindow(m_shows == Shows::Page);
    m_report.ShowWindow(m_shows == Shows::Table);
    m_graph.ShowWindow(m_shows == Shows::Table);
    m_hongKongTitle.ShowWindow(m_shows == Shows::HongKong);
    m_hongKongView.ShowWindow(m_shows == Shows::HongKong);
}

void PagePane::ShowPage(const std::string& html)
{
    m_view.SetPage(html);
    m_shows = Shows::Page;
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

void VisitHistory::Add(Visit visit)
{
    if (m_position > 0 && m_visits[m_position - 1] == visit)
        return;
    m_visits.resize(m_position);
    if (m_visits.size() == kMostVisits)
        m_visits.erase(m_visits.begin());
    m_visits.push_back(std::move(visit));
    m_position = m_visits.size();
}

std::optional<VisitHistory::Visit> VisitHistory::Back()
{
    if (!CanGoBack())
        return std::nullopt;
    --m_position;
    return m_visits[m_position - 1];
}

std::optional<VisitHistory::Visit> VisitHistory::Forward()
{
    if (!CanGoForward())
        return std::nullopt;
    return m_visits[m_position++];
}

bool RequestThrottle::IsDue(std::string_view name, std::int64_t now)
{
    const auto asked = std::ranges::find(m_asked, name, &Asked::name);
    if (asked != m_asked.end()) {
        if (now >= asked->at && now - asked->at < kPeriod)
            return false;
        asked->at = now;
        return true;
    }
    if (m_asked.size() == kRemembered)
        m_asked.pop_front();
    m_asked.push_back({std::string(name), now});
    return true;
}

int CVQView_BaseView::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    if (!m_page.CreateDocked("资料", *this, kPageId) || !m_tree.CreateDocked("栏目", *this, kTreeId) ||
        !m_status.CreateDocked("状态", *this, kStatusId))
        return -1;
    DockVQWnd(m_status, &m_page, DockSide::Bottom, 0.01f);
    DockVQWnd(m_tree, &m_page, DockSide::Left, 0.2f);
    RegisterSettings();
    ReadRegistSaveData();
    CreateTitleBar();
    m_page.Report().InitResoruce();
    ReadInfoClasses();
    RebuildSections();
    m_tree.onSection = [this](int section) { ShowSection(section); };
    m_tree.onClose = [this] { ShowTree(false); };
    m_tree.Show(m_choices.showTree != 0);
    m_tree.Tree().onContextMenu = [this](HTREEITEM item, CPoint screen) { OnSectionMenu(item, screen); };
    m_page.View().onNavigate = [this](std::string_view address) { FollowLink(address); };
    m_page.View().onContextMenu = [this](CPoint screen) { OnPageMenu(screen); };
    m_page.HongKongView().onNavigate = [this](std::string_view link) { FollowHongKongLink(link); };
    // A security dropped on a page is shown on the same section, where its tree has it.
    const auto showDropped = [this](const quotes::VQLPARAM_STOCKCODE& security) {
        if (!security.code.empty())
            ShowSecurity(security.market.view(), security.code.view());
    };
    m_page.View().onDrop = showDropped;
    m_page.HongKongView().onDrop = showDropped;
    m_page.HongKongTitle().onKind = [this](int kind) {
        m_hongKong.kind = kind;
        SetDocumentModify();
        ShowHongKongPage();
    };
    m_page.HongKongTitle().onLanguage = [this](PageLanguage language) {
        m_hongKong.language = static_cast<std::int32_t>(language);
        SetDocumentModify();
        ShowHongKongPage();
    };
    ShowSecurity(kDefaultMarket, kDefaultCode, m_section);
    return 0;
}

void CVQView_BaseView::OnDestroy()
{
    quotes::ReleaseRequest(m_textRequest);
    quotes::ReleaseRequest(m_textIndexRequest);
    quotes::ReleaseRequest(m_holderRequest);
    quotes::ReleaseRequest(m_reportRequest);
    quotes::ReleaseRequest(m_dividendRequest);
    quotes::ReleaseRequest(m_profileRequest);
    quotes::ReleaseRequest(m_fundRequest);
    quotes::ReleaseRequest(m_infoRequest);
    for (quotes::RequestId& request : m_fundFileRequests)
        quotes::ReleaseRequest(request);
    CVQView::OnDestroy();
}

void CVQView_BaseView::ShowSecurity(std::string_view market, std::string_view code, int section)
{
    const quotes::VQLPARAM_STOCKCODE known = quotes::GetCodeInfo(code, market);
    m_security = {std::string(market), std::string(code), known.name.empty() ? std::string(code) : known.name.str()};
    SetWindowText(Format("基本分析 - %s(%s)", m_security.name, m_security.code));
    const bool fund = (quotes::GetStockType(code, market) & kTypeGroupMask) == kFundTypes;
    const bool hongKong = !fund && market == kHongKongMarket;
    if (section != 0)
        m_section = section;
    // A fund and a Hong Kong company have trees of their own.
    if (fund != IsFundSection(m_section) || hongKong != IsHongKongSection(m_section))
        m_section = fund ? kFirstFundSection : hongKong ? kFirstHongKongSection : kFirstStockSection;
    const bool treeChanges = fund != m_showsFund || hongKong != m_showsHongKong;
    m_showsFund = fund;
    m_showsHongKong = hongKong;
    m_holderDate = m_reportDate = m_textItem = 0;
    m_holder.clear();
    m_historyFund.clear();
    m_listFirst = 0;
    ReadFigures();
    RequestFiles();
    if (treeChanges)
        RebuildSections();
    m_tree.Select(m_section);
    Present();
}

void CVQView_BaseView::RegisterSettings()
{
    CVQList_Report& report = m_page.Report();
    CVQWnd_BaseGrap& graph = m_page.Graph();
    RegisterSaveDataAddress(Block::UserTables, m_userTables, kMostUserTables);
    RegisterSaveData(Block::PageColors, m_pageColors, SaveClass::Color);
    RegisterSaveData(Block::ListFonts, report.m_listFont, SaveClass::Font);
    RegisterSaveData(Block::ListColors, report.m_listColor, SaveClass::Color);
    RegisterSaveData(Block::ListSet, report.m_listSet, SaveClass::Setting);
    RegisterSaveData(Block::GraphColors, graph.m_colors, SaveClass::Color);
    RegisterSaveData(Block::GraphScale, graph.m_scale, SaveClass::Setting);
    RegisterSaveData(Block::UserSources, m_userSources, SaveClass::Setting);
    RegisterSaveData(Block::HongKong, m_hongKong, SaveClass::Setting);
    RegisterSaveData(Block::TitleSwitches, m_choices, SaveClass::Setting);
}

bool CVQView_BaseView::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.pages.clear();
    pages.title = "基本分析";
    PropertyGroup& page = pages.AddPage("IE页面").AddGroup("内容区");
    page.Row({prop::Text("报表背景"), prop::Color("标题", &m_pageColors.title),
              prop::Color("字段", &m_pageColors.field), prop::Color("内容", &m_pageColors.content),
              prop::Color("网格", &m_pageColors.grid)});
    CVQList_Report& report = m_page.Report();
    pages.AddPage("列表").AddGroup().ListRows(&report.m_listFont, &report.m_listColor, &report.m_listSet);
    GraphColors& colors = m_page.Graph().m_colors;
    PropertyGroup& graph = pages.AddPage("示意图").AddGroup();
    graph.Row({prop::Text("视图"), prop::Color("背景", &colors.back), prop::Color("坐标", &colors.axis),
               prop::Color("标注", &colors.label)});
    graph.Row({prop::Text("数据"), prop::Color("正数", &colors.rising), prop::Color("负数", &colors.falling),
               prop::Color("当前", &colors.current)});
    graph.Options("坐标", &m_page.Graph().m_scale, {{"标准坐标", 0}, {"对数坐标", 1}});
    // Empty: where the login service says that the pages lie. Only a web address is used.
    pages.AddPage("港股资料").AddGroup().Row({prop::Edit("网站地址", &m_hongKong.site)});
    return true;
}

void CVQView_BaseView::OnChangePropertyItemInfo(const PropertyChange&)
{
    m_page.Report().InitResoruce();
    m_page.Graph().Invalidate();
    Present();
    SetDocumentModify();
}

const profile::Section* CVQView_BaseView::Find(int number) const
{
    const auto found = std::ranges::find(m_sections, number, &profile::Section::number);
    return found != m_sections.end() ? &*found : nullptr;
}

void CVQView_BaseView::ReadInfoClasses()
{
    const auto file = ResolvePath(kInfoClassFile);
    m_infoClasses = file ? ReadLocalFile<info::InfoDefRecord>(*file) : std::vector<info::InfoDefRecord>();
}

void CVQView_BaseView::RebuildSections()
{
    // What the document held is used only as far as it fits.
    m_userTables = Sanitized(std::move(m_userTables));
    m_treeCategories = m_fundFigures.categories;
    if (m_showsHongKong) {
        m_sections.assign(HongKongSections().begin(), HongKongSections().end());
        m_tree.Fill(m_sections);
        m_tree.Select(m_section);
        return;
    }
    m_sections = m_showsFund ? FundSections(m_treeCategories) : WithUserTables(m_userTables, m_infoClasses);
    // The user's text sources lie under the texts of either tree.
    m_sourceCaptions.clear();
    for (int place = 0; place < std::ssize(m_userSources); ++place)
        m_sourceCaptions.push_back(m_userSources[place].inUse == 1 ? UserSourceCaption(place, m_userSources[place])
                                                                   : std::string());
    const int tree = m_showsFund ? SectionNo::FirstFund : 0;
    for (int place = 0; place < std::ssize(m_userSources); ++place)
        if (m_userSources[place].inUse == 1)
            m_sections.push_back({m_sourceCaptions[place], tree + kFirstUserSource + place, 1, SectionKind::Text});
    std::ranges::stable_sort(m_sections, {}, &profile::Section::number);
    m_tree.Fill(m_sections);
    m_tree.Select(m_section);
}

void CVQView_BaseView::OnSectionMenu(HTREEITEM item, CPoint screen)
{
    const int* number = m_tree.Tree().GetItemData<int>(item);
    if (!number)
        return;
    m_menuSection = *number;
    const profile::Section* section = Find(m_menuSection);
    const bool own = IsUserTable(m_menuSection);
    const std::string name = section ? SectionName(section->name) : std::string();
    CMenu menu;
    if (section && section->kind == SectionKind::CrossSection) {
        menu.Add(TreeCmd::AddCrossSection, "新增横向对比表(&A)");
        menu.Add(TreeCmd::EditCrossSection, Format("修改[%s](&M)", name)).enabled = own;
        menu.Add(TreeCmd::DeleteCrossSection, Format("删除[%s](&D)", name)).enabled = own;
    } else if (const int text = m_menuSection % SectionNo::FirstFund;
               text >= SectionNo::Text && text <= kFirstUserSource + static_cast<int>(kMostUserSources) - 1) {
        menu.Add(TreeCmd::AddSource, "增加[自设来源]信息(&A)");
        if (IsUserSource(m_menuSection)) {
            menu.Add(TreeCmd::EditSource, Format("修改[%s](&M)", name));
            menu.Add(TreeCmd::DeleteSource, Format("删除[%s](&D)", name));
        }
    } else if (section && section->kind == SectionKind::History) {
        menu.Add(TreeCmd::AddHistory, "新增历年数据对比(&A)");
        menu.Add(TreeCmd::EditHistory, Format("修改[%s](&M)", name)).enabled = own;
        menu.Add(TreeCmd::DeleteHistory, Format("删除[%s](&D)", name)).enabled = own;
    } else {
        return;
    }
    menu.TrackPopupMenu(screen, *this);
}

void CVQView_BaseView::OnPageMenu(CPoint screen)
{
    CMenu menu;
    quotes::BuildSelfMenu(menu.AddPopup(Format("将[%s]加入自选股", m_security.name)), quotes::SelfMenu::AddTo);
    menu.Add(PageCmd::Copy, "复制到剪贴板(&C)");
    menu.AddSeparator();
    // The holders' and the funds' pages show the lists beside the chosen one, and the holders' those of the
    // circulating shares.
    if (m_section == SectionNo::TopHolders || m_section == SectionNo::HoldingFunds) {
        const bool circulatingOnly = m_choices.holderList == 1;
        MenuItem& circulating =
            menu.Add(circulatingOnly ? TitleCmd::AllHolders : TitleCmd::CirculatingHolders, "只显示流通股东");
        circulating.enabled = m_section == SectionNo::TopHolders;
        circulating.checked = circulatingOnly;
        menu.Add(TitleCmd::Previous, "上期资料").checked = m_choices.previous != 0;
        menu.Add(TitleCmd::History, "历史持仓").checked = m_choices.history != 0;
        if (const std::string holder = MenuHolder(); m_section == SectionNo::TopHolders && !holder.empty())
            menu.Add(PageCmd::SearchOtherHoldings, Format("搜索[%s]历史其它持仓", holder));
        menu.AddSeparator();
    }
    menu.Add(PageCmd::Properties, "属性(&R)");
    menu.TrackPopupMenu(screen, *this);
}

std::string CVQView_BaseView::MenuHolder() const
{
    if (!m_holder.empty())
        return m_holder;
    // Else the largest at the date shown.
    const std::vector<int> dates = HolderDates(m_figures.holders, HolderListChoice());
    if (dates.empty())
        return {};
    const int date = std::ranges::find(dates, m_holderDate) != dates.end() ? m_holderDate : dates.front();
    const HolderTable table = HoldersAt(m_figures.holders, date, 0, HolderListChoice());
    return table.lines.empty() ? std::string() : table.lines.front().name;
}

void CVQView_BaseView::AddTable(bool history)
{
    StoredTable table{.id = m_userTables.size() < kMostUserTables ? FirstFreeId(m_userTables, history) : 0};
    if (table.id == 0) {
        VQMessageBox(this, "数量太多，请先删除某一报表...", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    if (EditTableDialog(this, table, history, history ? "新增历史数据报表" : "新增横向对比报表"))
        KeepTable(table);
}

void CVQView_BaseView::EditSource(bool add)
{
    int place = UserSourceOf(m_menuSection);
    if (add) {
        const auto free = std::ranges::find(m_userSources, 0, &UserSource::inUse);
        if (free == m_userSources.end()) {
            VQMessageBox(this, "自设太多，请先删除一自设信息再增加...", "提示", MB_OK | MB_ICONWARNING);
            return;
        }
        place = static_cast<int>(free - m_userSources.begin());
    } else if (!IsUserSource(m_menuSection)) {
        return;
    }
    UserSource source = add ? UserSource{} : m_userSources[place];
    if (add)
        for (const int market : {0, 1, 2})
            source.markets[market].extension = "TXT";
    if (!EditUserSourceDialog(this, source))
        return;
    KeepSource(place, source);
}

void CVQView_BaseView::KeepSource(int place, const UserSource& source)
{
    if (place < 0 || place >= std::ssize(m_userSources))
        return;
    m_userSources[place] = source;
    m_userSources[place].inUse = 1;
    RebuildSections();
    SaveRegistSaveData();
    SetDocumentModify();
    ShowSection((m_showsFund ? SectionNo::FirstFund : 0) + kFirstUserSource + place);
}

void CVQView_BaseView::ConfirmDeleteSource()
{
    const profile::Section* section = Find(m_menuSection);
    if (!section || !IsUserSource(m_menuSection) ||
        !AskYesNo(this, Format("自设信息:%s\n是否删除此信息,请确认?", section->name), "提示"))
        return;
    // Both trees lose it.
    m_userSources[UserSourceOf(m_menuSection)] = UserSource{};
    const bool shown = m_section == m_menuSection;
    RebuildSections();
    SaveRegistSaveData();
    SetDocumentModify();
    if (shown)
        ShowSection(m_showsFund ? SectionNo::FirstFund + SectionNo::Text : SectionNo::Text);
}

void CVQView_BaseView::EditTable(int id)
{
    const auto found = std::ranges::find(m_userTables, id, &StoredTable::id);
    if (found == m_userTables.end())
        return;
    StoredTable table = *found;
    const bool history = Find(id) && Find(id)->kind == SectionKind::History;
    if (EditTableDialog(this, table, history, history ? "修改历史数据报表" : "修改横向对比报表"))
        KeepTable(table);
}

void CVQView_BaseView::ConfirmDeleteTable(int id)
{
    const profile::Section* section = Find(id);
    if (section && IsUserTable(id) && AskYesNo(this, Format("报表:%s\n是否删除此报表,请确认?", section->name), "提示"))
        DeleteTable(id);
}

void CVQView_BaseView::KeepTable(const StoredTable& table)
{
    if (const auto found = std::ranges::find(m_userTables, table.id, &StoredTable::id); found != m_userTables.end())
        *found = table;
    else
        m_userTables.push_back(table);
    RebuildSections();
    SaveRegistSaveData();
    SetDocumentModify();
    ShowSection(table.id);
}

void CVQView_BaseView::DeleteTable(int id)
{
    const profile::Section* section = Find(id);
    const int group =
        section && section->kind == SectionKind::History ? SectionNo::FirstHistory : SectionNo::FirstCrossSection;
    std::erase_if(m_userTables, [id](const StoredTable& table) { return table.id == id; });
    RebuildSections();
    SaveRegistSaveData();
    SetDocumentModify();
    if (m_section == id)
        ShowSection(group + 1);
}

void CVQView_BaseView::ShowSection(int section)
{
    const profile::Section* known = Find(section);
    if (!known)
        return;
    // The announcements are the information module's: its view opens on the security.
    if (const int shown = section % SectionNo::FirstFund; shown >= 200 && shown < 300) {
        info::ShowNews({info::NewsFunction::SecurityNews, m_security.market, m_security.code});
        return;
    }
    if (section != m_section)
        m_textItem = m_listFirst = 0;
    m_section = section;
    m_holder.clear();
    m_tree.Select(section);
    // What could not be asked for while the connection was down is asked for now.
    RequestFiles();
    Present();
}

void CVQView_BaseView::FollowLink(std::string_view address)
{
    if (const auto item = LinkArgument(address, kTextItemLink)) {
        // Elsewhere than on the texts, such as on the summary, an item of the information opens in the information
        // browse view; the system's text files are shown on the texts.
        if (m_section % SectionNo::FirstFund != SectionNo::Text && !IsUserSource(m_section)) {
            if (TextSources().chosen == kSystemTextSource) {
                ShowSection(ShowsFund() ? SectionNo::FirstFund + SectionNo::Text : SectionNo::Text);
            } else {
                const std::vector<info::InfoItem> items = SourceItems();
                if (const int n = ToInt(*item); n >= 0 && n < std::ssize(items))
                    info::ShowInfoItem({items[n], m_security.market, m_security.code});
                return;
            }
        }
        m_textItem = ToInt(*item);
        Present();
    } else if (const auto name = LinkArgument(address, kHolderLink)) {
        m_holder = Unescape(*name);
        Present();
    } else if (const auto page = PageLink(address)) {
        m_listFirst = *page;
        Present();
    } else if (const auto source = LinkArgument(address, kTextSourceLink)) {
        m_choices.textSource = ToInt(*source);
        m_textItem = m_listFirst = 0;
        SetDocumentModify();
        Present();
    } else if (const auto fund = LinkArgument(address, kFundLink)) {
        // A fund's code shows its holdings, date by date.
        m_historyFund = Unescape(*fund);
        m_choices.history = 1;
        SetDocumentModify();
        Present();
    } else if (const auto searched = LinkArgument(address, kSearchLink)) {
        if (auto* search = dynamic_cast<CVQView_10Holder*>(ActiveVQView(kHolderSearchViewId)))
            search->Search(Unescape(*searched));
    } else if (const auto report = LinkArgument(address, kReportLink)) {
        m_reportDate = ToInt(*report);
        Present();
    } else if (const auto date = LinkArgument(address, kDateLink)) {
        m_holder.clear();
        if (const int chosen = ToInt(*date); chosen != 0)
            m_holderDate = chosen;
        Present();
    }
}

void CVQView_BaseView::ReadFundFigures()
{
    const auto read = [](std::string_view name, auto& into) {
        using Record = typename std::remove_reference_t<decltype(into)>::value_type;
        const auto path = ResolvePath(name);
        into = path ? ReadLocalFile<Record>(*path) : std::vector<Record>();
    };
    FundFigures& fund = m_fundFigures;
    read(kFundProfileFile, fund.funds);
    read(kFundCompanyFile, fund.companies);
    read(kFundCategoryFile, fund.categories);
    read(kFundTableFile, fund.table);
    if (fund.categories.size() > kMostFundCategories)
        fund.categories.resize(kMostFundCategories);
    // A listed fund is found by its trading code; its files are named by its system code.
    const auto found = std::ranges::find(fund.funds, std::string_view(m_security.code),
                                         [](const FundProfileRecord& each) { return each.tradingCode.view(); });
    fund.profile = found == fund.funds.end() ? std::nullopt : std::optional(*found);
    fund.values.clear();
    fund.portfolio.clear();
    if (fund.profile && IsSafeFileName(fund.profile->systemCode.view())) {
        read(FundValueFile(fund.profile->systemCode.view()), fund.values);
        read(FundPortfolioFile(fund.profile->systemCode.view()), fund.portfolio);
    }
}

void CVQView_BaseView::RequestFundFiles()
{
    auto& [profiles, companies, categories, table, values, portfolio] = m_fundFileRequests;
    Request(profiles, std::string(kFundProfileFile));
    Request(companies, std::string(kFundCompanyFile));
    Request(categories, std::string(kFundCategoryFile));
    Request(table, std::string(kFundTableFile));
    if (m_fundFigures.profile && IsSafeFileName(m_fundFigures.profile->systemCode.view())) {
        Request(values, FundValueFile(m_fundFigures.profile->systemCode.view()));
        Request(portfolio, FundPortfolioFile(m_fundFigures.profile->systemCode.view()));
    }
}

void CVQView_BaseView::ReadFigures()
{
    m_textItems = IsSafeFileName(m_security.code) && IsSafeFileName(m_security.market)
                      ? info::ReadInfoFile('\0', "..\\" + TextIndexFile())
                      : std::vector<info::InfoItem>();
    if (m_showsFund) {
        // A fund's distributions are the quote service's, as a company's are.
        m_figures = {.dividends = quotes::ReadDividends(m_security.code, m_security.market, kMostRecords)};
        ReadFundFigures();
        m_quote = quotes::GetQuoteByCode(m_security.code, m_security.market);
        return;
    }
    m_fundFigures = {};
    const std::string_view code = m_security.code, market = m_security.market;
    // Until the company's files come, its libraries of the history download stand in.
    m_figures = {.reports = ReportsOf(code, market, kMostRecords),
                 .dividends = DividendsOf(code, market, kMostRecords),
                 .holders = HoldersOf(code, market, kMostHolderRecords),
                 .company = quotes::GetCompany(code, market)};
    if (IsSafeFileName(m_security.code) && IsSafeFileName(m_security.market))
        if (const auto funds = ResolvePath(FundHoldingFile(market, code)))
            m_figures.funds = ReadLocalFile<FundHoldingRecord>(*funds);
    m_quote = quotes::GetQuoteByCode(code, market);
    if (m_quote)
        m_figures.lastPrice = m_quote->currentPrice();
}

std::string CVQView_BaseView::TextFile() const
{
    return Format("basedata\\%stxt\\%s.txt", m_security.market, m_security.code);
}

std::string CVQView_BaseView::TextIndexFile() const
{
    return Format("basedata\\%stxt\\%s.F10", m_security.market, m_security.code);
}

void CVQView_BaseView::Request(quotes::RequestId& request, const std::string& stored)
{
    if (stored.empty() || !m_throttle.IsDue(stored, Clock::Ticks()))
        return;
    request = quotes::RequestFileIfNewer(GetSafeHwnd(), request, "..\\" + stored);
    if (request < 0)
        m_throttle.Forget(stored);
}

void CVQView_BaseView::RequestDayBars()
{
    // The distributions' ex-rights prices come from the closes before them.
    if (m_section != SectionNo::Dividends && m_section != SectionNo::FundDividends)
        return;
    const std::string key = Format("day:%s%s", m_security.market, m_security.code);
    if (!m_throttle.IsDue(key, Clock::Ticks()))
        return;
    const auto code = quotes::SearchCode(m_security.code, m_security.market);
    const quotes::RequestId request =
        code ? quotes::RequestKDataList(GetSafeHwnd(), m_barsRequest, *code, Period::Day) : quotes::kNoRequest;
    if (request == quotes::kNoRequest)
        m_throttle.Forget(key);
    else if (request != quotes::kNothingToRequest)
        m_barsRequest = request;
}

void CVQView_BaseView::RequestFiles()
{
    // Codes and markets come from the code table, yet they make a file name: refuse what would leave its folder.
    if (!IsSafeFileName(m_security.code) || !IsSafeFileName(m_security.market))
        return;
    Request(m_textRequest, TextFile());
    Request(m_textIndexRequest, TextIndexFile());
    // A Hong Kong company's other pages are the site's.
    if (m_showsHongKong)
        return;
    RequestDayBars();
    if (m_showsFund) {
        RequestFundFiles();
        return;
    }
    const quotes::CompanyFileNames company = quotes::GetCompanyFileNames(m_security.code, m_security.market);
    if (!company.holders.empty())
        Request(m_holderRequest, "basedata\\" + company.holders);
    if (!company.reports.empty())
        Request(m_reportRequest, "basedata\\" + company.reports);
    if (!company.dividends.empty())
        Request(m_dividendRequest, "basedata\\" + company.dividends);
    Request(m_fundRequest, FundHoldingFile(m_security.market, m_security.code));
    Request(m_infoRequest, std::string(kInfoClassFile));
    // The company's profile lies beside its reports, under the same name.
    if (const std::size_t extension = company.reports.rfind('.'); extension != std::string::npos)
        Request(m_profileRequest, "basedata\\" + company.reports.substr(0, extension) + ".pro");
}

std::optional<std::string> CVQView_BaseView::ReadText() const
{
    if (!IsSafeFileName(m_security.code) || !IsSafeFileName(m_security.market))
        return std::nullopt;
    if (!m_textItems.empty())
        return ReadTextItem(m_textItems[std::clamp<std::size_t>(m_textItem, 0, m_textItems.size() - 1)]);
    info::InfoItem whole{.textOffset = -1};
    whole.filePath = "..\\" + TextFile();
    return ReadTextItem(whole);
}

std::optional<std::string> CVQView_BaseView::ReadTextItem(const info::InfoItem& item) const
{
    // An item is a part of a file that the server names below the data root.
    const std::string_view named = item.filePath.view();
    const auto path = named.starts_with(kServerPrefix) ? ResolvePath(named.substr(kServerPrefix.size())) : std::nullopt;
    if (!path)
        return std::nullopt;
    const std::uint64_t offset = item.WholeFile() ? 0 : static_cast<std::uint64_t>(std::max(item.textOffset, 0));
    const std::size_t length =
        item.WholeFile() ? kMostTextPart : std::min<std::size_t>(std::max(item.textLength, 0), kMostTextPart);
    const Result<Bytes> content = ReadFileRange(*path, offset, length);
    if (!content)
        return std::nullopt;
    return std::string(content->begin(), content->end());
}

std::vector<info::InfoItem> CVQView_BaseView::UserSourceItems(int place, std::string& path) const
{
    const UserSource& source = m_userSources[place];
    const int market = quotes::GetCodeInfo(m_security.code, m_security.market).marketNumber;
    path = UserSourcePath(source, market, m_security.code);
    if (path.empty() || !ReadsIndex(source, path))
        return {};
    return info::ReadInfoFile(static_cast<char>(source.readerKind), "..\\" + path);
}

std::string CVQView_BaseView::TextSectionPage(std::span<const info::InfoItem> items, const std::string& wholeFile,
                                              const TextSourceTabs& tabs) const
{
    if (items.empty()) {
        if (wholeFile.empty())
            return EmptyPage(m_security, "文本资料", "本栏目暂无资料。");
        info::InfoItem whole{.textOffset = -1};
        whole.filePath = "..\\" + wholeFile;
        return TextPage(m_security, ReadTextItem(whole), tabs);
    }
    std::vector<std::string> titles;
    for (const info::InfoItem& item : items)
        titles.push_back(item.title.str());
    const int chosen = std::clamp<int>(m_textItem, 0, std::ssize(titles) - 1);
    return TextIndexPage(m_security, titles, chosen, ReadTextItem(items[chosen]), tabs);
}

std::vector<info::InfoItem> CVQView_BaseView::QuoteSourceItems(int place, std::string& path) const
{
    path.clear();
    if (place < 0 || place >= std::ssize(m_quoteSources))
        return {};
    const info::InfoSourceRecord& source = m_quoteSources[place];
    const int market = quotes::GetCodeInfo(m_security.code, m_security.market).marketNumber;
    path = QuoteSourcePath(source, market, m_security.code);
    if (path.empty() || !IsIndexFile(path))
        return {};
    // The newest first, as the other sources list them.
    std::vector<info::InfoItem> items = info::ReadInfoFile(source.kind, path);
    std::ranges::stable_sort(items, std::greater{},
                             [](const info::InfoItem& item) { return std::pair(item.date, item.time); });
    return items;
}

std::string CVQView_BaseView::QuoteSourcePage(const TextSourceTabs& tabs) const
{
    std::string path;
    const std::vector<info::InfoItem> items = QuoteSourceItems(tabs.chosen, path);
    if (!items.empty())
        return TextSectionPage(items, {}, tabs);
    if (path.empty())
        return TextPage(m_security, std::string("本栏目暂无资料。"), tabs);
    info::InfoItem whole{.textOffset = -1};
    whole.filePath = path;
    return TextPage(m_security, ReadTextItem(whole), tabs);
}

void CVQView_BaseView::RequestTextFiles()
{
    const int source = TextSources().chosen;
    if (source >= kFirstIndexSource)
        return;
    std::string path;
    const std::vector<info::InfoItem> items = QuoteSourceItems(source, path);
    if (path.starts_with(kServerPrefix))
        Request(m_sourceRequest, path.substr(kServerPrefix.size()));
    // The chosen item's text may lie in a file of its own, which comes only when it is asked for.
    if (items.empty())
        return;
    const std::string_view text = items[std::clamp<std::size_t>(m_textItem, 0, items.size() - 1)].filePath.view();
    if (text.starts_with(kServerPrefix) && text != path)
        if (const auto local = ResolvePath(text.substr(kServerPrefix.size())); local && !FileExists(*local))
            Request(m_sourceTextRequest, std::string(text.substr(kServerPrefix.size())));
}

TextSourceTabs CVQView_BaseView::TextSources() const
{
    TextSourceTabs tabs{{}, kSystemTextSource};
    for (int place = 0; place < std::ssize(m_quoteSources); ++place)
        tabs.sources.emplace_back(place, m_quoteSources[place].name.str());
    tabs.sources.emplace_back(kSystemTextSource, "系统资料");
    for (int kind = 0; kind < std::ssize(m_infoKinds); ++kind)
        tabs.sources.emplace_back(kFirstIndexSource + kind, m_infoKinds[kind].name);
    if (std::ranges::find(tabs.sources, m_choices.textSource, &std::pair<int, std::string>::first) !=
        tabs.sources.end())
        tabs.chosen = m_choices.textSource;
    return tabs;
}

void CVQView_BaseView::ReadIndexSource()
{
    // The installation's sources come with a file of the quotes, which may come at any time.
    m_quoteSources = info::GetInfoSources();
    if (m_quoteSources.size() > static_cast<std::size_t>(kMostQuoteSources))
        m_quoteSources.resize(kMostQuoteSources);
    // The service's kinds are taken once they have come; until then they are asked for again.
    if (!m_kindsAsked && info::IsServerMode()) {
        m_infoKinds = info::GetInfoKinds();
        m_kindsAsked = !m_infoKinds.empty();
        if (m_infoKinds.size() > static_cast<std::size_t>(kMostIndexSources))
            m_infoKinds.resize(kMostIndexSources);
    }
    const int source = TextSources().chosen;
    if (source < kFirstIndexSource || source == kSystemTextSource) {
        RequestTextFiles();
        return;
    }
    const info::InfoKindRow& kind = m_infoKinds[source - kFirstIndexSource];
    if (const std::string key = Format("%s|%s|%s", kind.id, m_security.market, m_security.code); key != m_indexKey) {
        // Each of the kind's sub-kinds is asked for; an item that two of them list is kept once.
        m_indexKey = key;
        m_indexItems.clear();
        for (std::size_t sub = 0; sub < kind.subKinds.size(); ++sub)
            for (const info::InfoItem& item : info::QueryKindItems(
                     {.kind = kind, .subKind = sub, .market = m_security.market, .code = m_security.code}))
                if (std::ranges::none_of(m_indexItems,
                                         [&](const info::InfoItem& held) { return held.ref == item.ref; }))
                    m_indexItems.push_back(item);
        std::ranges::stable_sort(m_indexItems, std::greater{},
                                 [](const info::InfoItem& item) { return std::pair(item.date, item.time); });
        m_indexTextId.clear();
    }
    if (m_indexItems.empty())
        return;
    const info::InfoItem& chosen = m_indexItems[std::clamp<std::size_t>(m_textItem, 0, m_indexItems.size() - 1)];
    const std::string infoId(chosen.InfoId());
    if (infoId != m_indexTextId) {
        m_indexTextId = infoId;
        // The service's pictures come along, each as the copy that the information module keeps.
        m_indexText = ServiceTextHtml(info::QueryInfoPage(kind.id, infoId), LocalPictureAddress);
    }
}

std::vector<info::InfoItem> CVQView_BaseView::SourceItems() const
{
    const int source = TextSources().chosen;
    std::string path;
    if (source < kFirstIndexSource)
        return QuoteSourceItems(source, path);
    if (source == kSystemTextSource)
        return m_textItems;
    // A kind's items are those last asked for, which may be another security's.
    return m_indexKey.ends_with(Format("|%s|%s", m_security.market, m_security.code)) ? m_indexItems
                                                                                      : std::vector<info::InfoItem>();
}

std::vector<InfoLine> CVQView_BaseView::SourceItemLines() const
{
    const TextSourceTabs tabs = TextSources();
    const auto source = std::ranges::find(tabs.sources, tabs.chosen, &std::pair<int, std::string>::first);
    std::vector<InfoLine> lines;
    for (const info::InfoItem& item : SourceItems())
        lines.push_back(
            {item.date, item.title.str(), source != tabs.sources.end() ? source->second : "", m_security.market});
    return lines;
}

std::string CVQView_BaseView::IndexSourcePage(const TextSourceTabs& tabs) const
{
    if (m_indexItems.empty())
        return TextPage(m_security, std::string(kNoText), tabs);
    const auto source = std::ranges::find(tabs.sources, tabs.chosen, &std::pair<int, std::string>::first);
    std::vector<InfoLine> lines;
    for (const info::InfoItem& item : m_indexItems)
        lines.push_back({item.date, item.title.str(), source->second, m_security.market});
    const int current = std::clamp<int>(m_textItem, 0, std::ssize(lines) - 1);
    return InfoListPage(m_security, lines, m_listFirst, current,
                        m_indexText.empty() ? TextToHtml(kNoText) : m_indexText, tabs);
}

std::string CVQView_BaseView::SectionPage() const
{
    using namespace SectionNo;
    const profile::Section* section = Find(m_section);
    if (IsUserSource(m_section)) {
        std::string path;
        const std::vector<info::InfoItem> items = UserSourceItems(UserSourceOf(m_section), path);
        return TextSectionPage(items, path);
    }
    if (m_section >= FirstFundCategory && m_section < EndFundCategories && section) {
        const int place = m_section - FirstFundCategory;
        const int part =
            place < std::ssize(m_fundFigures.categories) ? m_fundFigures.categories[place].part : place + 1;
        return FundPortfolioPage(m_security, m_fundFigures, part, section->name, m_holderDate);
    }
    switch (m_section) {
    case Text:
    case FirstFund + Text:
    case HongKongText: {
        const TextSourceTabs tabs = TextSources();
        if (tabs.chosen < kFirstIndexSource)
            return QuoteSourcePage(tabs);
        if (tabs.chosen != kSystemTextSource)
            return IndexSourcePage(tabs);
        if (m_textItems.empty())
            return TextPage(m_security, ReadText(), tabs);
        return TextSectionPage(m_textItems, {}, tabs);
    }
    case FundSummary: return FundSummaryPage(m_security, m_fundFigures);
    case FundProfile: return FundProfilePage(m_security, m_fundFigures);
    case FundValues: return FundValuesPage(m_security, m_fundFigures);
    case FundInvestment: return FundInvestmentPage(m_security, m_fundFigures);
    case FundDividends: return DividendsPage(m_security, Distributions(), true);
    case FundTableValues:
    case FundTableStocks:
        return FundTablePage(m_fundFigures, m_section == FundTableStocks, section ? section->name : "", m_fundFilter);
    case FundProfiles: return FundProfilesPage(m_fundFigures, "基金概况", m_fundFilter);
    case FundCompanies: return FundCompaniesPage(m_fundFigures);
    case Summary: return SummaryPage(m_security, m_figures, Source(), SourceItemLines());
    case TopHolders:
        if (m_choices.history == 0 && !m_holder.empty())
            return HolderHistoryPage(m_security, m_figures, m_holder, HolderListChoice());
        return HoldersPage(m_security, m_figures, m_holderDate,
                           {m_choices.previous != 0, m_choices.history != 0, m_holder, HolderListChoice()});
    case HoldingFunds:
        return FundHoldersPage(m_security, m_figures.funds, m_holderDate,
                               {m_choices.previous != 0, m_choices.history != 0, m_historyFund});
    case Dividends: return DividendsPage(m_security, Distributions());
    case Statements:
    case Income:
    case Balance:
    case CashFlow: return StatementPage(m_security, m_figures, Source(), m_section, m_reportDate);
    case ShareCapital: return ShareCapitalPage(m_security, m_figures, Source(), m_reportDate);
    case CompanyBrief: return CompanyBriefPage(m_security, m_figures);
    default: break;
    }
    return EmptyPage(m_security, section ? section->name : "", "本栏目暂无资料。");
}

std::vector<DividendLine> CVQView_BaseView::Distributions() const
{
    return DividendLines(m_figures.dividends, quotes::ReadDayBars(m_security.code, m_security.market, kMostBars));
}

FigureSource CVQView_BaseView::Source() const
{
    const auto data = quotes::GetStockInterface(m_security.code, m_security.market);
    FigureSource source{.quote = m_quote ? &*m_quote : nullptr, .summary = data ? data->summary : nullptr};
    source.colors = m_pageColors;
    source.quoteItem = [quote = source.quote](int item) { return quotes::GetBaseItem(quote, item, false); };
    source.summaryItem = [summary = source.summary](int item) { return quotes::GetBaseItem(summary, item, false); };
    // The report is the page's choice.
    source.reportItem = [](const BaseData_BB& report, int item) { return quotes::GetBaseItem(&report, item, false); };
    for (const BaseDataGradeDefine& grade : quotes::GetBaseGradeDefines(BaseLibrary::Summary))
        source.gradeNames.push_back(grade.name.str());
    return source;
}

std::vector<ReportLine> CVQView_BaseView::HistoryLines(const std::vector<ReportColumn>& columns) const
{
    std::vector<ReportLine> lines;
    const int month = kPeriodMonths[std::clamp<std::size_t>(m_choices.reportPeriod, 0, std::size(kPeriodMonths) - 1)];
    for (const BaseData_BB& report : m_figures.reports | std::views::reverse) {
        if (month != 0 && report.date / 100 % 100 != month)
            continue;
        ReportLine& line = lines.emplace_back();
        line.date = quotes::GetBaseItem(&report, kReportDateItem, true);
        for (const ReportColumn& column : columns)
            line.texts.push_back(quotes::GetBaseItem(&report, column.item, true));
    }
    return lines;
}

std::vector<ReportLine> CVQView_BaseView::CrossSectionLines(const std::vector<ReportColumn>& columns) const
{
    // Every security of the same kind in the shown one's market.
    const quotes::VQLPARAM_STOCKCODE shown = quotes::GetCodeInfo(m_security.code, m_security.market);
    const int kind = quotes::GetStockType(m_security.code, m_security.market);
    std::vector<ReportLine> lines;
    for (const VQStockCode_Packet& code : quotes::GetDynCodes(shown.marketNumber)) {
        if (quotes::GetStockType(code.code.view(), m_security.market) != kind)
            continue;
        const auto quote = quotes::GetQuoteByCode(code.code.view(), m_security.market);
        const auto data = quotes::GetStockInterface(code.code.view(), m_security.market);
        if (!quote)
            continue;
        ReportLine& line = lines.emplace_back(
            ReportLine{.market = m_security.market, .code = code.code.str(), .name = code.name.str()});
        for (const ReportColumn& column : columns) {
            if (column.item < kFirstSummaryItem)
                line.texts.push_back(quotes::GetBaseItem(&*quote, column.item, true));
            else if (column.item < kFirstReportItem && data && data->summary)
                line.texts.push_back(quotes::GetBaseItem(data->summary, column.item, true));
            else
                line.texts.emplace_back();
        }
    }
    return lines;
}

std::string CVQView_BaseView::HongKongSite()
{
    if (IsWebAddress(m_hongKong.site.view()))
        return m_hongKong.site.str();
    if (m_namedSite.empty()) {
        CClntRequest request{.name = "Service!QueryList", .body = CKrvNode("Business")};
        request.body.AddNode("Service").SetValue("Type", kHongKongPageService);
        std::string error;
        if (krv::SendRequest(request, error) >= 0 && request.answer && request.answer->succeeded)
            for (const CKrvNode* service : request.answer->node.SelectNodes("Services/Service"))
                if (const std::string url = service->GetValue("Url"); IsWebAddress(url)) {
                    m_namedSite = url;
                    break;
                }
    }
    return m_namedSite;
}

void CVQView_BaseView::ShowHongKongPage()
{
    const PageLanguage language = ToPageLanguage(m_hongKong.language);
    const int kind = std::clamp(m_hongKong.kind, 0, kHongKongPageKinds - 1);
    CVQWnd_HkTitle& title = m_page.HongKongTitle();
    title.SetTabLanguage(language);
    title.SetKind(kind);
    m_page.ShowHongKong();
    const std::string site = HongKongSite();
    const std::optional<std::string> address = HongKongPageAddress(site, kind, language, m_security.code);
    if (site.empty() || !address) {
        ++m_hongKongFetch;
        m_hongKongAddress.clear();
        m_page.HongKongView().SetPage(EmptyPage(m_security, HongKongPageCaption(kind, language),
                                                site.empty() ? "没有港股资料网站。" : "本栏目暂无资料。"));
        return;
    }
    FetchHongKongPage(*address);
}

void CVQView_BaseView::FetchHongKongPage(const std::string& address)
{
    m_hongKongAddress = address;
    const int fetch = ++m_hongKongFetch;
    m_page.HongKongView().SetPage(EmptyPage(m_security, "港股资料", "正在打开网页..."));
    // The view may have moved on to another page by the time that this one comes.
    FetchWebPage(address, GetSafeHwnd(), [this, fetch](Result<WebPage> page) {
        if (fetch != m_hongKongFetch)
            return;
        if (!page) {
            m_page.HongKongView().SetPage(EmptyPage(m_security, "港股资料", "无法打开网页：" + page.Reason()));
            return;
        }
        m_hongKongAddress = page->address;
        m_page.HongKongView().SetPage(page->html);
    });
}

void CVQView_BaseView::FollowHongKongLink(std::string_view link)
{
    // Only the site's own pages open here; the view shows no other address.
    const std::string address = ResolveWebLink(m_hongKongAddress, link);
    const std::string site = HongKongSite();
    if (!site.empty() && address.starts_with(site + "/"))
        FetchHongKongPage(address);
}

void CVQView_BaseView::Present()
{
    if (!m_revisiting)
        m_visits.Add({m_section, m_security.market, m_security.code});
    UpdateTitleBar();
    // The texts tell where the user's own sources are set; other sections carry the disclaimer.
    const bool texts = m_section % SectionNo::FirstFund == SectionNo::Text;
    m_status.SetNote(texts ? "说明：点右键可进行自设来源资料的设置..." : "");
    // The summary lists the items of the texts' source too.
    if (texts || m_section == SectionNo::Summary)
        ReadIndexSource();
    if (m_section == SectionNo::HongKongPages) {
        ShowHongKongPage();
        return;
    }
    const profile::Section* section = Find(m_section);
    const bool history = section && section->kind == SectionKind::History;
    if (!history && !(section && section->kind == SectionKind::CrossSection)) {
        m_page.ShowPage(SectionPage());
        return;
    }
    std::vector<ReportColumn> columns = ReportColumns(section->columns);
    std::vector<ReportLine> lines = history ? HistoryLines(columns) : CrossSectionLines(columns);
    ReportTable table = MakeReportTable(std::move(columns), std::move(lines), history);
    table.lockedColumns = section->lockedColumns;
    m_page.ShowTable(Format("%s(%s) %s", m_security.name, m_security.code, SectionName(section->name)),
                     std::move(table));
}

bool CVQView_BaseView::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case PROFILE_SHOW_STOCK:
        if (const auto* stock = argument.As<const quotes::VQLPARAM_STOCKCODE*>())
            ShowSecurity(stock->market.view(), stock->code.view());
        return true;
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_NOT_FOUND: {
        const auto* notice = quotes::AnswerNotice::From(argument);
        // The files that are only read again when they come.
        const std::array<quotes::RequestId*, 10> plain{
            &m_textRequest,    &m_textIndexRequest, &m_holderRequest, &m_reportRequest, &m_dividendRequest,
            &m_profileRequest, &m_fundRequest,      &m_barsRequest,   &m_sourceRequest, &m_sourceTextRequest};
        const auto answeredFile = std::ranges::find_if(
            plain, [&](const quotes::RequestId* each) { return notice && notice->request == *each; });
        if (answeredFile != plain.end())
            quotes::ReleaseRequest(**answeredFile);
        else if (notice && notice->request == m_infoRequest) {
            quotes::ReleaseRequest(m_infoRequest);
            ReadInfoClasses();
            RebuildSections();
        } else if (const auto answered =
                       notice ? std::ranges::find(m_fundFileRequests, notice->request) : m_fundFileRequests.end();
                   answered != m_fundFileRequests.end()) {
            quotes::ReleaseRequest(*answered);
            // The profile names the fund's own files, and the categories its tree.
            const bool first = answered == m_fundFileRequests.begin(),
                       categories = answered - m_fundFileRequests.begin() == 2;
            ReadFigures();
            if (first)
                RequestFundFiles();
            if (categories)
                RebuildSections();
        }
        ReadFigures();
        Present();
        return true;
    }
    case TitleCmd::AllHolders:
    case TitleCmd::CirculatingHolders:
        m_choices.holderList = command == TitleCmd::CirculatingHolders ? 1 : 0;
        // The other list has dates of its own, and its own holders.
        m_holderDate = 0;
        m_holder.clear();
        SetDocumentModify();
        Present();
        return true;
    case PageCmd::Copy: CopyTextToSysClipboard(ShownText()); return true;
    case PageCmd::SearchOtherHoldings:
        if (const std::string holder = MenuHolder(); !holder.empty())
            FollowLink(Format("%s%s]", kSearchLink, holder));
        return true;
    case PageCmd::Properties: ActivePropertyPage(); return true;
    case TitleCmd::Previous:
    case TitleCmd::History: {
        // From the bar or from a page's menu: the bar's buttons show the choice again.
        std::int32_t& choice = command == TitleCmd::Previous ? m_choices.previous : m_choices.history;
        choice = choice == 0 ? 1 : 0;
        SetDocumentModify();
        Present();
        return true;
    }
    case TitleCmd::ReportType: PopupReportTypeMenu(); return true;
    case TitleCmd::FundType: PopupFundTypeMenu(); return true;
    case TitleCmd::MoreData: ShowTree(true); return true;
    case TitleCmd::AllFunds:
        m_fundFilter = {};
        Present();
        return true;
    case TitleCmd::SystemFunds:
        if (ChooseFundClass())
            Present();
        return true;
    case TitleCmd::ChosenFunds:
        if (EditFundFilterDialog(this, m_fundFigures.companies, m_fundFilter))
            Present();
        return true;
    case TitleCmd::Back: Revisit(m_visits.Back()); return true;
    case TitleCmd::Forward: Revisit(m_visits.Forward()); return true;
    case TitleCmd::PreviousSecurity:
    case TitleCmd::NextSecurity: StepSecurity(command == TitleCmd::PreviousSecurity ? -1 : 1); return true;
    case TreeCmd::AddCrossSection:
    case TreeCmd::AddHistory: AddTable(command == TreeCmd::AddHistory); return true;
    case TreeCmd::EditCrossSection:
    case TreeCmd::EditHistory: EditTable(m_menuSection); return true;
    case TreeCmd::DeleteCrossSection:
    case TreeCmd::DeleteHistory: ConfirmDeleteTable(m_menuSection); return true;
    case TreeCmd::AddSource:
    case TreeCmd::EditSource: EditSource(command == TreeCmd::AddSource); return true;
    case TreeCmd::DeleteSource: ConfirmDeleteSource(); return true;
    default:
        if (command >= TitleCmd::FirstPeriod && command < TitleCmd::EndPeriods) {
            m_choices.reportPeriod = static_cast<std::int32_t>(command - TitleCmd::FirstPeriod);
            SetDocumentModify();
            Present();
            return true;
        }
        // The page's menu adds the shown security to a self-selected list.
        if (quotes::IsClassMenuCommand(command)) {
            const quotes::VQLPARAM_STOCKCODE security = quotes::GetCodeInfo(m_security.code, m_security.market);
            return quotes::RunClassMenuCommand(command, std::vector{security}).handled;
        }
        return CVQView::OnVQProcessor(command, argument);
    }
}

HolderList CVQView_BaseView::HolderListChoice() const
{
    return m_choices.holderList == 1 ? HolderList::CirculatingShares : HolderList::AllShares;
}

void CVQView_BaseView::CreateTitleBar()
{
    m_bar = &LoadToolBar();
    m_bar->AddButtons({{.id = TitleCmd::Back, .caption = "后退", .tip = "后退到上次操作"},
                       {.id = TitleCmd::Forward, .caption = "前进", .tip = "前进"},
                       {.id = TitleCmd::PreviousSecurity, .caption = "前一股票", .tip = "前一股票/基金"},
                       {.id = TitleCmd::NextSecurity, .caption = "后一股票", .tip = "后一股票/基金"},
                       {},
                       {.id = TitleCmd::AllHolders, .caption = "十大股东", .checkable = true},
                       {.id = TitleCmd::CirculatingHolders, .caption = "十大流通股东", .checkable = true},
                       {.id = TitleCmd::Previous, .caption = "上期资料", .checkable = true},
                       {.id = TitleCmd::History, .caption = "历史持仓", .checkable = true},
                       {.id = TitleCmd::ReportType, .caption = "报表类型:[全部]", .tip = "报表类型"},
                       {.id = TitleCmd::FundType, .caption = "基金类型:[全部品种]", .tip = "基金类型"},
                       {.id = TitleCmd::MoreData, .caption = "更多资料", .tip = "显示更多资料"}});
    m_bar->InsertControl(TitleCmd::ReportDates, m_dates, "报表日期:", 110);
    m_dates.onChange = [this] {
        if (const int index = m_dates.GetCurSel(); index >= 0)
            ChooseDate(static_cast<int>(m_dates.GetItemData(index)));
    };
}

void CVQView_BaseView::UpdateTitleBar()
{
    using namespace SectionNo;
    const profile::Section* section = Find(m_section);
    const std::string caption = section ? SectionName(section->name) : std::string();
    // A Hong Kong company's sections carry its code and name: the site's pages may name it in English only.
    m_bar->SetToolBarTitle(m_showsHongKong ? Format("%s  %s  %s", m_security.code, m_security.name, caption) : caption);
    m_bar->EnableButton(TitleCmd::Back, m_visits.CanGoBack());
    m_bar->EnableButton(TitleCmd::Forward, m_visits.CanGoForward());
    const std::string_view kind = m_showsFund ? "基金" : "股票";
    const std::vector<ShownSecurity> securities = StepSecurities();
    for (const auto& [button, step, word] :
         {std::tuple{TitleCmd::PreviousSecurity, -1, "前一"}, std::tuple{TitleCmd::NextSecurity, 1, "后一"}}) {
        const std::optional<ShownSecurity> neighbour = Neighbour(securities, step);
        m_bar->EnableButton(button, neighbour.has_value());
        m_bar->SetButtonText(button, neighbour ? Format("%s%s:%s%s", word, kind, neighbour->code, neighbour->name)
                                               : Format("%s%s", word, kind));
    }
    const bool holdings = m_section == TopHolders || m_section == HoldingFunds;
    const bool reports = m_section == ShareCapital || (m_section >= Statements && m_section <= CashFlow);
    const bool history = section && section->kind == SectionKind::History;
    for (const auto& [button, list] : {std::pair{TitleCmd::AllHolders, HolderList::AllShares},
                                       std::pair{TitleCmd::CirculatingHolders, HolderList::CirculatingShares}}) {
        m_bar->ShowButton(button, m_section == TopHolders);
        m_bar->SetButtonCheck(button, HolderListChoice() == list);
    }
    m_bar->ShowButton(TitleCmd::Previous, holdings);
    m_bar->ShowButton(TitleCmd::History, holdings);
    m_bar->SetButtonCheck(TitleCmd::Previous, m_choices.previous != 0);
    m_bar->SetButtonCheck(TitleCmd::History, m_choices.history != 0);
    const std::size_t period = std::clamp<std::size_t>(m_choices.reportPeriod, 0, std::size(kPeriodNames) - 1);
    m_bar->ShowButton(TitleCmd::ReportType, history);
    m_bar->SetButtonText(TitleCmd::ReportType, Format("报表类型:[%s]", kPeriodNames[period]));
    m_bar->ShowButton(TitleCmd::ReportDates, holdings || reports);
    const bool fundTables = m_section == FundTableValues || m_section == FundTableStocks || m_section == FundProfiles;
    m_bar->ShowButton(TitleCmd::FundType, fundTables);
    m_bar->ShowButton(TitleCmd::MoreData, m_choices.showTree == 0);
    m_bar->SetButtonText(TitleCmd::FundType, m_fundFilter.systemClass
                                                 ? Format("基金类型:[%s]", *m_fundFilter.systemClass)
                                             : m_fundFilter.IsEmpty() ? "基金类型:[全部品种]"
                                                                      : "基金类型:[自定义分类]");
    // The dates of what the section shows, newest first, the shown one chosen.
    std::vector<int> dates;
    if (m_section == TopHolders)
        dates = HolderDates(m_figures.holders, HolderListChoice());
    else if (m_section == HoldingFunds)
        dates = FundHoldingDates(m_figures.funds);
    else if (reports)
        for (const BaseData_BB& report : m_figures.reports | std::views::reverse)
            dates.push_back(report.date);
    const int shown = holdings ? m_holderDate : m_reportDate;
    m_dates.SetItems({});
    int chosen = dates.empty() ? -1 : 0;
    for (const int date : dates) {
        const int index = m_dates.AddString(Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100), date);
        if (date == shown)
            chosen = index;
    }
    m_dates.SetCurSel(chosen);
}

void CVQView_BaseView::Revisit(const std::optional<VisitHistory::Visit>& visit)
{
    if (!visit)
        return;
    m_revisiting = true;
    if (visit->market != m_security.market || visit->code != m_security.code)
        ShowSecurity(visit->market, visit->code, visit->section);
    else
        ShowSection(visit->section);
    m_revisiting = false;
    UpdateTitleBar();
}

std::vector<ShownSecurity> CVQView_BaseView::StepSecurities() const
{
    std::vector<ShownSecurity> securities;
    if (m_showsFund) {
        // The funds in the order of the table of every fund, those that trade under a code.
        for (const FundProfileRecord& fund : m_fundFigures.funds)
            if (const std::string_view code = fund.tradingCode.view(); !code.empty())
                securities.push_back({code.starts_with('5') ? "SH" : "SZ", std::string(code), fund.name.str()});
        return securities;
    }
    const int market = quotes::GetCodeInfo(m_security.code, m_security.market).marketNumber;
    const int kind = quotes::GetStockType(m_security.code, m_security.market);
    for (const VQStockCode_Packet& code : quotes::GetDynCodes(market))
        if (quotes::GetStockType(code.code.view(), m_security.market) == kind)
            securities.push_back({m_security.market, code.code.str(), code.name.str()});
    return securities;
}

std::optional<ShownSecurity> CVQView_BaseView::Neighbour(std::span<const ShownSecurity> securities, int step) const
{
    const auto shown = std::ranges::find_if(securities, [&](const ShownSecurity& each) {
        return each.code == m_security.code && each.market == m_security.market;
    });
    if (shown == securities.end() || securities.size() < 2)
        return std::nullopt;
    const auto count = static_cast<std::ptrdiff_t>(securities.size());
    return securities[static_cast<std::size_t>(((shown - securities.begin()) + step + count) % count)];
}

void CVQView_BaseView::StepSecurity(int step)
{
    if (const std::optional<ShownSecurity> neighbour = Neighbour(StepSecurities(), step))
        ShowSecurity(neighbour->market, neighbour->code);
}

void CVQView_BaseView::ShowTree(bool show)
{
    m_choices.showTree = show ? 1 : 0;
    m_tree.Show(show);
    SetDocumentModify();
    UpdateTitleBar();
}

void CVQView_BaseView::PopupFundTypeMenu()
{
    CMenu menu;
    menu.Add(TitleCmd::AllFunds, "全部品种").checked = m_fundFilter.IsEmpty();
    menu.Add(TitleCmd::SystemFunds, "系统分类").checked = m_fundFilter.systemClass.has_value();
    menu.Add(TitleCmd::ChosenFunds, "自定义分类").checked = !m_fundFilter.IsEmpty() && !m_fundFilter.systemClass;
    m_bar->PopupVQToolBarMenu(*this, TitleCmd::FundType, menu);
}

bool CVQView_BaseView::ChooseFundClass()
{
    const std::optional<VQTradeData_StockClassType> chosen =
        quotes::SelectClassTypeDialog(m_fundClass ? &*m_fundClass : nullptr, "选择类型", 0);
    if (!chosen)
        return false;
    m_fundClass = chosen;
    FundFilter filter{.systemClass = quotes::FindClassName(*chosen).value_or("系统分类")};
    for (const StockPosition member : quotes::GetClassKeys(*chosen))
        if (const std::optional<stock_hq> quote = quotes::GetQuoteByIndex(member))
            filter.members.push_back(quote->code.str());
    m_fundFilter = std::move(filter);
    return true;
}

void CVQView_BaseView::PopupReportTypeMenu()
{
    CMenu menu;
    for (int period = 0; period < std::ssize(kPeriodNames); ++period)
        menu.Add(TitleCmd::FirstPeriod + period, kPeriodNames[period]).checked = period == m_choices.reportPeriod;
    m_bar->PopupVQToolBarMenu(*this, TitleCmd::ReportType, menu);
}

void CVQView_BaseView::ChooseDate(int date)
{
    using namespace SectionNo;
    if (m_section == TopHolders || m_section == HoldingFunds) {
        if (date == m_holderDate)
            return;
        m_holderDate = date;
        m_holder.clear();
    } else {
        if (date == m_reportDate)
            return;
        m_reportDate = date;
    }
    Present();
}

}  // namespace tt::profile
