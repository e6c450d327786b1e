#include "info/companyprofile/ProfileView.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/HolderSearchView.h"
#include "info/companyprofile/LocalFiles.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::profile {

namespace {

constexpr int kTreeId = 1, kPageId = 2, kReportId = 3, kGraphId = 4;
/// The blocks that the user's document keeps for the view.
namespace Block {
enum : int { UserTables = 1, PageColors, ListFonts, ListColors, ListSet, GraphColors, GraphScale };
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
};
}
constexpr int kMostRecords = 360;
/// Twenty records a date over the 64 newest dates.
constexpr int kMostHolderRecords = 1280;
constexpr std::string_view kDefaultMarket = "SZ", kDefaultCode = "000001";

/// The text inside "prefix...]" of an address, or nothing.
std::optional<std::string_view> LinkArgument(std::string_view address, std::string_view prefix)
{
    if (!address.starts_with(prefix) || !address.ends_with("]"))
        return std::nullopt;
    return address.substr(prefix.size(), address.size() - prefix.size() - 1);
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
    if (!m_tree.Create(this))
        return -1;
    m_tree.onChange = [this] {
        if (const int* number = m_tree.GetSelectedData<int>(); number && onSection)
            onSection(*number);
    };
    return CVQWnd::OnCreate();
}

void SectionTree::OnSize(CSize size)
{
    m_tree.MoveWindow({0, 0, size.cx, size.cy});
}

int PagePane::OnCreate()
{
    if (!m_view.Create(this) || !m_report.Create("报表", this, kReportId) || !m_graph.Create("示意图", this, kGraphId))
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
    m_view.MoveWindow(client);
    m_report.MoveWindow({client.left, client.top, client.right, split});
    m_graph.MoveWindow({client.left, split, client.right, client.bottom});
    m_view.ShowWindow(!m_showsTable);
    m_report.ShowWindow(m_showsTable);
    m_graph.ShowWindow(m_showsTable);
}

void PagePane::ShowPage(const std::string& html)
{
    m_view.SetPage(html);
    m_showsTable = false;
    Arrange();
}

void PagePane::ShowTable(std::string title, ReportTable table)
{
    m_report.SetListTitle(std::move(title));
    m_report.ShowTable(std::move(table));
    m_showsTable = true;
    Arrange();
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
    if (!m_page.CreateDocked("资料", *this, kPageId) || !m_tree.CreateDocked("栏目", *this, kTreeId))
        return -1;
    DockVQWnd(m_tree, &m_page, DockSide::Left, 0.2f);
    RegisterSettings();
    ReadRegistSaveData();
    m_page.Report().InitResoruce();
    ReadInfoClasses();
    RebuildSections();
    m_tree.onSection = [this](int section) { ShowSection(section); };
    m_tree.Tree().onContextMenu = [this](HTREEITEM item, CPoint screen) { OnSectionMenu(item, screen); };
    m_page.View().onNavigate = [this](std::string_view address) { FollowLink(address); };
    ShowSecurity(kDefaultMarket, kDefaultCode, m_section);
    return 0;
}

void CVQView_BaseView::OnDestroy()
{
    quotes::ReleaseRequest(m_textRequest);
    quotes::ReleaseRequest(m_holderRequest);
    quotes::ReleaseRequest(m_reportRequest);
    quotes::ReleaseRequest(m_profileRequest);
    quotes::ReleaseRequest(m_fundRequest);
    quotes::ReleaseRequest(m_infoRequest);
    CVQView::OnDestroy();
}

void CVQView_BaseView::ShowSecurity(std::string_view market, std::string_view code, int section)
{
    const quotes::VQLPARAM_STOCKCODE known = quotes::GetCodeInfo(code, market);
    m_security = {std::string(market), std::string(code), known.name.empty() ? std::string(code) : known.name.str()};
    SetWindowText(Format("基本分析 - %s(%s)", m_security.name, m_security.code));
    if (section != 0)
        m_section = section;
    m_holderDate = m_reportDate = 0;
    m_holder.clear();
    ReadFigures();
    RequestFiles();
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
    m_sections = WithUserTables(m_userTables, m_infoClasses);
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
    } else if (section && section->kind == SectionKind::History) {
        menu.Add(TreeCmd::AddHistory, "新增历年数据对比(&A)");
        menu.Add(TreeCmd::EditHistory, Format("修改[%s](&M)", name)).enabled = own;
        menu.Add(TreeCmd::DeleteHistory, Format("删除[%s](&D)", name)).enabled = own;
    } else {
        return;
    }
    menu.TrackPopupMenu(screen, *this);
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
    if (section >= 200 && section < 300) {
        info::ShowNews({info::NewsFunction::SecurityNews, m_security.market, m_security.code});
        return;
    }
    m_section = section;
    m_holder.clear();
    m_tree.Select(section);
    // What could not be asked for while the connection was down is asked for now.
    RequestFiles();
    Present();
}

void CVQView_BaseView::FollowLink(std::string_view address)
{
    if (const auto name = LinkArgument(address, kHolderLink)) {
        m_holder = Unescape(*name);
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

void CVQView_BaseView::ReadFigures()
{
    const std::string_view code = m_security.code, market = m_security.market;
    m_figures = {.reports = quotes::ReadBaseReports(code, market, kMostRecords),
                 .dividends = quotes::ReadDividends(code, market, kMostRecords),
                 .holders = quotes::ReadTop10Holders(code, market, kMostHolderRecords),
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

void CVQView_BaseView::Request(quotes::RequestId& request, const std::string& stored)
{
    if (stored.empty() || !m_throttle.IsDue(stored, Clock::Ticks()))
        return;
    request = quotes::RequestFileIfNewer(GetSafeHwnd(), request, "..\\" + stored);
    if (request < 0)
        m_throttle.Forget(stored);
}

void CVQView_BaseView::RequestFiles()
{
    // Codes and markets come from the code table, yet they make a file name: refuse what would leave its folder.
    if (!IsSafeFileName(m_security.code) || !IsSafeFileName(m_security.market))
        return;
    Request(m_textRequest, TextFile());
    const quotes::CompanyFileNames company = quotes::GetCompanyFileNames(m_security.code, m_security.market);
    if (!company.holders.empty())
        Request(m_holderRequest, "basedata\\" + company.holders);
    if (!company.reports.empty())
        Request(m_reportRequest, "basedata\\" + company.reports);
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
    const auto path = ResolvePath(TextFile());
    if (!path)
        return std::nullopt;
    Result<Bytes> content = ReadFile(*path);
    if (!content)
        return std::nullopt;
    return std::string(content->begin(), content->end());
}

std::string CVQView_BaseView::SectionPage() const
{
    using namespace SectionNo;
    switch (m_section) {
    case Text: return TextPage(m_security, ReadText());
    case Summary: return SummaryPage(m_security, m_figures, Source());
    case TopHolders:
        return m_holder.empty() ? HoldersPage(m_security, m_figures, m_holderDate)
                                : HolderHistoryPage(m_security, m_figures, m_holder);
    case HoldingFunds: return FundHoldersPage(m_security, m_figures.funds, m_holderDate);
    case Dividends: return DividendsPage(m_security, m_figures);
    case Statements:
    case Income:
    case Balance:
    case CashFlow: return StatementPage(m_security, m_figures, Source(), m_section, m_reportDate);
    case ShareCapital: return ShareCapitalPage(m_security, m_figures, Source(), m_reportDate);
    case CompanyBrief: return CompanyBriefPage(m_security, m_figures);
    default: break;
    }
    const profile::Section* section = Find(m_section);
    return EmptyPage(m_security, section ? section->name : "", "本栏目暂无资料。");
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
    for (const BaseData_BB& report : m_figures.reports | std::views::reverse) {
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

void CVQView_BaseView::Present()
{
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
        if (notice && notice->request == m_textRequest)
            quotes::ReleaseRequest(m_textRequest);
        else if (notice && notice->request == m_holderRequest)
            quotes::ReleaseRequest(m_holderRequest);
        else if (notice && notice->request == m_reportRequest)
            quotes::ReleaseRequest(m_reportRequest);
        else if (notice && notice->request == m_profileRequest)
            quotes::ReleaseRequest(m_profileRequest);
        else if (notice && notice->request == m_fundRequest)
            quotes::ReleaseRequest(m_fundRequest);
        else if (notice && notice->request == m_infoRequest) {
            quotes::ReleaseRequest(m_infoRequest);
            ReadInfoClasses();
            RebuildSections();
        }
        ReadFigures();
        Present();
        return true;
    }
    case TreeCmd::AddCrossSection:
    case TreeCmd::AddHistory: AddTable(command == TreeCmd::AddHistory); return true;
    case TreeCmd::EditCrossSection:
    case TreeCmd::EditHistory: EditTable(m_menuSection); return true;
    case TreeCmd::DeleteCrossSection:
    case TreeCmd::DeleteHistory: ConfirmDeleteTable(m_menuSection); return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::profile
