// The settings of the view "基本分析": what the user's document keeps of it, and the settings pages that edit the
// looks of its panes and its text sources.

#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/companyprofile/ProfileView.h"
#include "info/companyprofile/ViewParts.h"
#include "quotes/hub/api/Markets.h"

#include <cstring>

namespace tt::profile {

namespace {

/// The blocks that the user's document keeps for the view.
namespace Block {
enum : int {
    UserTables = 1,
    PageColors,
    ListFonts,
    ListColors,
    ListSet,
    GraphColors,  ///< of an earlier layout, no longer read
    GraphScale,
    UserSources,
    HongKong,
    TitleSwitches,
    TextLooks,
    BrowserLooks,
    ListLooks,
    GraphLooks,
    TreeLooks,
    BarLooks,
    ScrollColors,
    KeptMarket,
    KeptCode,
    // Added later: a document without them keeps the history list's defaults.
    HistoryListFonts,
    HistoryListColors,
    HistoryListSet,
    HolderHistoryWidths,
    FundHistoryWidths,
    // The widths of the section lists' column groups, one block each.
    FirstSpecialWidths,
};
}

/// The settings pages, in their order.
constexpr std::string_view kSettingsPages[] = {"文本页面", "IE页面", "列表",        "历史列表", "示意图",   "资料来源",
                                               "标签样式", "导航区", "标题/状态栏", "滚动条",   "港股资料", "界面方案"};
/// The files of the view's looks, which another user's view can read.
constexpr std::string_view kSchemeFilter = "基本分析界面方案(*.aim)|*.aim";
constexpr std::string_view kSchemeFile = "F10.aim";

/// The column shares of the pages' rows: colours, and a user source's folders.
const std::vector<double> kColorShares{0.2, 0.2, 0.2, 0.2, 0.2};
const std::vector<double> kFolderShares{0.2, 0.7, 0.1};
const std::vector<double> kSourceShares{0.2, 0.2, 0.1, 0.3, 0.1, 0.1};

/// The markets that have data, with their names: only they are offered a folder.
std::vector<std::pair<int, std::string>> MarketsWithData()
{
    std::vector<std::pair<int, std::string>> markets;
    for (int market = 0; market < static_cast<int>(UserSource::kMarkets); ++market) {
        const std::string name = quotes::GetMarketName(market, quotes::MarketNameKind::Full);
        const std::string flag = quotes::GetMarketFlag(market);
        if (!name.empty() && !flag.empty() && quotes::FindMarketDate(flag, market) > 0)
            markets.emplace_back(market, name);
    }
    return markets;
}

/// "文本页面": the texts' pages.
void AddTextPage(PropertyPages& pages, TextLooks& looks)
{
    PropertyGroup& text = pages.AddPage("文本页面").AddGroup("内容区");
    text.Split(kColorShares);
    text.Row({prop::Text("标题颜色"), prop::Color("前景", &looks.titleText), prop::Color("选中", &looks.titleChosen)});
    text.Row({prop::Text(""), prop::Color("背景", &looks.titleBack), prop::Color("网格", &looks.titleGrid)});
    text.Row({prop::Text("正文颜色"), prop::Color("前景", &looks.body.text), prop::Color("背景", &looks.body.back)});
    text.Separator();
    text.FontHeading();
    text.FontRow("标题", &looks.titleFont);
    text.FontRow("正文", &looks.bodyFont);
    text.Row({prop::Text("行间距:"), prop::Number("行距(1-100)", &looks.lineSpacing, {1, 100})});
}

/// "IE页面": every other page, and the report colours of the templates.
void AddBrowserPage(PropertyPages& pages, BrowserLooks& looks, PageColors& reportColors)
{
    PropertyGroup& page = pages.AddPage("IE页面").AddGroup("内容区");
    page.Split(kColorShares);
    page.ColorRow("信息标题", &looks.heading);
    page.Row({prop::Text("页面颜色"), prop::Color("文字", &looks.text), prop::Color("背景", &looks.back),
              prop::Color("链接①", &looks.link), prop::Color("链接②", &looks.chosenLink)});
    page.Row({prop::Text("当前股票"), prop::Color("背景", &looks.currentBack)});
    page.Row({prop::Text("报表背景"), prop::Color("标题", &reportColors.title),
              prop::Color("字段", &reportColors.field), prop::Color("内容", &reportColors.content),
              prop::Color("网格", &reportColors.grid)});
    page.Separator();
    page.FontHeading();
    page.FontRow("标题", &looks.headingFont);
    page.FontRow("正文", &looks.bodyFont);
}

/// "列表": the tables.
void AddListPage(PropertyPages& pages, CVQList_Report& report)
{
    ListLooks& list = report.m_looks;
    PropertyGroup& table = pages.AddPage("列表").AddGroup("内容区");
    table.ListRows(&report.m_listFont, &report.m_listColor, &report.m_listSet);
    table.Split(kColorShares);
    table.Row({prop::Check("显示列光标", &list.columnCursor)});
    table.Row({prop::Text("锁定项颜色"), prop::Check("启用", &list.lockedOn), prop::Color("前景", &list.locked)});
    table.Row({prop::Text("负数显示颜色"), prop::Check("启用", &list.negativeOn), prop::Color("前景", &list.negative)});
    table.Row({prop::Text("历史报表颜色"), prop::Check("启用前景", &list.periodTextOn),
               prop::Check("启用背景", &list.periodBackOn)});
    for (const auto& [caption, colors] :
         {std::pair{"年报显示颜色", &list.annual}, std::pair{"中报显示颜色", &list.interim},
          std::pair{"三季报显示颜色", &list.thirdQuarter}, std::pair{"一季报显示颜色", &list.firstQuarter}})
        table.Row({prop::Text(caption), prop::Color("前景", &colors->text), prop::Color("背景", &colors->back)});
}

/// "历史列表": the list under the holders' and the funds' pages.
void AddHistoryListPage(PropertyPages& pages, CVQSeleList_SpecBB0& history)
{
    pages.AddPage("历史列表")
        .AddGroup("内容区")
        .ListRows(&history.m_listFont, &history.m_listColor, &history.m_listSet);
}

/// "示意图": the diagram under the tables.
void AddGraphPage(PropertyPages& pages, CVQWnd_BaseGrap& window)
{
    GraphLooks& graph = window.m_looks;
    PropertyGroup& diagram = pages.AddPage("示意图").AddGroup("内容区");
    diagram.Split(kColorShares);
    diagram.Row({prop::Text("视图"), prop::Color("背景①", &graph.back1), prop::Color("背景②", &graph.back2)});
    diagram.Row({prop::Text("坐标轴"), prop::Color("横坐标", &graph.horizontalAxis),
                 prop::Color("纵坐标", &graph.verticalAxis), prop::Color("分界线", &graph.divider)});
    for (const auto& [caption, colors] : {std::pair{"向上示图", &graph.rising}, std::pair{"向下示图", &graph.falling},
                                          std::pair{"当前示图", &graph.current}})
        diagram.Row({prop::Text(caption), prop::Color("颜色①", &colors->top), prop::Color("颜色②", &colors->bottom)});
    diagram.Row({prop::Text("图形样式"), prop::Option("柱线图", &graph.style, GraphStyle::Bars),
                 prop::Option("连线图", &graph.style, GraphStyle::Line)});
    diagram.Row({prop::Text("坐标类型"), prop::Option("标准坐标", &window.m_scale, 0),
                 prop::Option("对数坐标", &window.m_scale, 1)});
    diagram.Row({prop::Text("标注"), prop::Color("数值", &graph.label),
                 prop::Option("不显示", &graph.labels, GraphLabels::None),
                 prop::Option("只显示光标栏", &graph.labels, GraphLabels::Cursor),
                 prop::Option("全部显示", &graph.labels, GraphLabels::All)});
    diagram.Row({prop::Text("背景渐变方式"), prop::Option("上下式", &graph.gradient, GraphGradient::TopDown),
                 prop::Option("左右式", &graph.gradient, GraphGradient::LeftRight)});
    diagram.Separator();
    diagram.FontHeading();
    diagram.FontRow("示图名称", &graph.titleFont);
    diagram.FontRow("数值标注", &graph.labelFont);
}

/// "标签样式" and "导航区".
void AddTreePages(PropertyPages& pages, TreeLooks& looks)
{
    // The only tabs of the browser are those over a Hong Kong company's pages.
    PropertyGroup& tabs = pages.AddPage("标签样式").AddGroup("内容区");
    tabs.TabRows(&looks.tabs);
    tabs.Row({prop::Text("标签高度:"), prop::Number("标签高度(0-60)", &looks.tabHeight, {0, 60})});

    PropertyGroup& tree = pages.AddPage("导航区").AddGroup("导航区");
    tree.FontHeading();
    tree.FontRow("栏目", &looks.font);
    tree.Separator();
    tree.Split(kColorShares);
    tree.Row({prop::Text("分类树"), prop::Color("前景", &looks.colors.text), prop::Color("背景", &looks.colors.back)});
    tree.Row({prop::Text("分隔模式"), prop::Option("不固定", &looks.fixedWidth, 0),
              prop::Option("固定", &looks.fixedWidth, 1)});
    tree.Row({prop::Text("导航行距:"), prop::Number("行距(8-60)", &looks.lineSpacing, {8, 60})});
}

/// "标题/状态栏".
void AddBarPage(PropertyPages& pages, BarLooks& looks)
{
    PropertyGroup& bars = pages.AddPage("标题/状态栏").AddGroup("其它");
    bars.Split(kColorShares);
    bars.Row({prop::Text("标题颜色"), prop::Color("标题", &looks.title), prop::Color("其它", &looks.other),
              prop::Color("背景①", &looks.back1), prop::Color("背景②", &looks.back2)});
    bars.Row({prop::Text("状态栏颜色"), prop::Color("文字", &looks.statusText),
              prop::Color("背景①", &looks.statusBack1), prop::Color("背景②", &looks.statusBack2)});
    bars.Separator();
    bars.FontHeading();
    bars.FontRow("标题", &looks.titleFont);
    bars.FontRow("状态栏", &looks.statusFont);
}

}  // namespace

void CVQView_BaseView::RegisterSettings()
{
    CVQList_Report& report = Pane().Report();
    CVQWnd_BaseGrap& graph = Pane().Graph();
    RegisterSaveDataAddress(Block::UserTables, m_userTables, kMostUserTables);
    RegisterSaveData(Block::PageColors, m_pageColors, SaveClass::Color);
    RegisterSaveData(Block::ListFonts, report.m_listFont, SaveClass::Font);
    RegisterSaveData(Block::ListColors, report.m_listColor, SaveClass::Color);
    RegisterSaveData(Block::ListSet, report.m_listSet, SaveClass::Setting);
    RegisterSaveData(Block::GraphScale, graph.m_scale, SaveClass::Setting);
    RegisterSaveData(Block::UserSources, m_userSources, SaveClass::Setting);
    RegisterSaveData(Block::HongKong, m_hongKong, SaveClass::Setting);
    RegisterSaveData(Block::TitleSwitches, m_choices, SaveClass::Setting);
    RegisterSaveData(Block::TextLooks, m_textLooks, SaveClass::Color);
    RegisterSaveData(Block::BrowserLooks, m_browserLooks, SaveClass::Color);
    RegisterSaveData(Block::ListLooks, report.m_looks, SaveClass::Color);
    RegisterSaveData(Block::GraphLooks, graph.m_looks, SaveClass::Color);
    RegisterSaveData(Block::TreeLooks, m_treeLooks, SaveClass::Color);
    RegisterSaveData(Block::BarLooks, m_barLooks, SaveClass::Color);
    RegisterSaveData(Block::ScrollColors, m_scrollColors, SaveClass::Color);
    RegisterSaveData(Block::KeptMarket, m_keptMarket, SaveClass::Setting);
    RegisterSaveData(Block::KeptCode, m_keptCode, SaveClass::Setting);
    CVQSeleList_SpecBB0& history = Pane().History();
    RegisterSaveData(Block::HistoryListFonts, history.m_listFont, SaveClass::Font);
    RegisterSaveData(Block::HistoryListColors, history.m_listColor, SaveClass::Color);
    RegisterSaveData(Block::HistoryListSet, history.m_listSet, SaveClass::Setting);
    RegisterSaveData(Block::HolderHistoryWidths, history.m_holderWidths, SaveClass::Setting);
    RegisterSaveData(Block::FundHistoryWidths, history.m_fundWidths, SaveClass::Setting);
    CVQSeleList_SpecBB& list = Pane().SpecList();
    for (std::size_t group = 0; group < CVQSeleList_SpecBB::kWidthGroups; ++group)
        RegisterSaveData(Block::FirstSpecialWidths + static_cast<int>(group), list.m_widths[group], SaveClass::Setting);
}

void CVQView_BaseView::OpenSettings(std::string_view page)
{
    const auto* found = std::ranges::find(kSettingsPages, page);
    ActivePropertyPage(found != std::end(kSettingsPages) ? static_cast<int>(found - std::begin(kSettingsPages)) : 0);
}

void CVQView_BaseView::ApplyLooks()
{
    Pane().SetPageStyle(PageStyle(m_browserLooks, m_textLooks), m_browserLooks);
    Pane().SetTabLooks(m_treeLooks.tabs, m_treeLooks.tabHeight);
    CVQList_Report& report = Pane().Report();
    report.InitResoruce();
    report.m_listLayout.columnCursor = report.m_looks.columnCursor;
    report.SetVQScrollColorSet(m_scrollColors);
    report.SetShownSecurity(m_security.market, m_security.code, m_browserLooks.currentBack);
    report.Invalidate();
    CVQSeleList_SpecBB0& history = Pane().History();
    history.InitResoruce();
    history.SetVQScrollColorSet(m_scrollColors);
    // The widths read back are taken by the columns as they are installed again.
    history.SetReportKind(history.ReportKind());
    // The section lists look like the report list, whose settings pages they share.
    for (CVQSeleList_SpecBB* list : {&Pane().SpecList(), &Pane().PrevList()}) {
        list->m_listFont = report.m_listFont;
        list->m_listColor = report.m_listColor;
        list->m_listSet.rowSpacing = report.m_listSet.rowSpacing;
        list->InitResoruce();
        list->SetVQScrollColorSet(m_scrollColors);
    }
    Pane().PrevList().m_widths = Pane().SpecList().m_widths;
    Pane().SpecList().SetReportKind(Pane().SpecList().ReportKind());
    if (Pane().Showing() == PagePane::Shows::List)
        m_presenter.PresentList();
    Pane().Graph().Invalidate();
    m_tree.ApplyLooks(m_treeLooks);
    // A fixed tree keeps the width that it has when the view is sized; else it keeps its share. One not laid out yet
    // has no width to keep.
    const int width = m_tree.GetClientRect().Width();
    m_tree.SetDockSize(m_treeLooks.fixedWidth && width > 0 ? width : -1, -1);
    ApplyBarLooks(m_barLooks, m_titleBar.Bar(), m_presenter.StatusLine());
}

bool CVQView_BaseView::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.pages.clear();
    pages.title = "基本分析";
    // The user's sources are edited in a copy, which is taken only when its folders lie below the data root.
    m_editedSources = m_userSources;
    AddTextPage(pages, m_textLooks);
    AddBrowserPage(pages, m_browserLooks, m_pageColors);
    AddListPage(pages, Pane().Report());
    AddHistoryListPage(pages, Pane().History());
    AddGraphPage(pages, Pane().Graph());
    AddSourcePage(pages);
    AddTreePages(pages, m_treeLooks);
    AddBarPage(pages, m_barLooks);
    pages.AddPage("滚动条").AddGroup("其它").ScrollBarRows(&m_scrollColors);

    // Empty: where the login service says that the pages lie. Only a web address is used.
    pages.AddPage("港股资料").AddGroup("其它").Row({prop::Edit("网站地址", &m_hongKong.site)});

    // The fonts, colours and settings of every page above, as one file.
    PropertyGroup& scheme = pages.AddPage("界面方案").AddGroup("其它");
    scheme.Row({prop::Button("保存界面方案...", [this] { SaveScheme(); }),
                prop::Button("读取界面方案...", [this] { LoadScheme(); })});
    return true;
}

bool CVQView_BaseView::SaveScheme()
{
    const auto file = ChooseFileToSave(this, kSchemeFilter, PathFromText(kSchemeFile));
    return file && SaveSchemeData(*file);
}

bool CVQView_BaseView::LoadScheme()
{
    const auto file = ChooseFileToOpen(this, kSchemeFilter);
    if (!file || !ReadSchemeData(*file))
        return false;
    SetDocumentModify();
    return true;
}

void CVQView_BaseView::OnAfterReadRegistSaveData(bool partial)
{
    // A scheme read over the open view; what the view reads when it opens is applied as it is created.
    if (!partial)
        return;
    ApplyLooks();
    RebuildSections();
    Present();
}

void CVQView_BaseView::AddSourcePage(PropertyPages& pages)
{
    TextPresenter& texts = m_presenter.Texts();
    texts.AskInfoKinds();
    PropertyGroup& sources = pages.AddPage("资料来源").AddGroup("内容区");
    // The installation's sources that come with the quotes, by their places; then the system's texts and the
    // information service's kinds, as the tabs over the texts have them.
    sources.Heading({"行情源提供:"});
    for (int place = 0; place < std::ssize(texts.QuoteSources()); ++place)
        sources.Row({prop::Option(texts.QuoteSources()[place].name.str(), &m_choices.textSource, place)});
    sources.Heading({"其它文本资料:"});
    sources.Row({prop::Option("系统文本资料", &m_choices.textSource, kSystemTextSource)});
    for (int kind = 0; kind < std::ssize(texts.InfoKinds()); ++kind)
        sources.Row({prop::Option(texts.InfoKinds()[kind].name, &m_choices.textSource, kFirstIndexSource + kind)});
    sources.Heading({"自设来源资料:"});
    const std::vector<std::pair<int, std::string>> markets = MarketsWithData();
    for (int place = 0; place < std::ssize(m_editedSources); ++place) {
        UserSource& source = m_editedSources[place];
        if (source.inUse != 1)
            continue;
        // "来源①" to "来源⑩", then "来源11" to "来源20".
        sources.Heading({UserSourceCaption(place, UserSource{})});
        sources.Split(kSourceShares);
        sources.Row({prop::Text("信息名:"), prop::Edit("信息名", &source.name), prop::Text(""),
                     prop::Option("文本格式", &source.format, kTextFiles),
                     prop::Option("索引格式", &source.format, kIndexFiles)});
        sources.Split(kFolderShares);
        sources.Heading({"市场", "文件路径", "后缀名"});
        for (const auto& [market, name] : markets)
            sources.Row(
                {prop::Text(name),
                 prop::Edit("路径", &source.markets[market].folder).Tip("信息文件的所在目录,如“basedata\\sztxt”"),
                 prop::Edit("后缀名", &source.markets[market].extension).Tip("信息文件的后缀，如[F10/TXT]等")});
        sources.Split({});
    }
}

void CVQView_BaseView::TakeEditedSources()
{
    for (int place = 0; place < std::ssize(m_editedSources); ++place) {
        UserSource& source = m_editedSources[place];
        for (int market = 0; market < static_cast<int>(UserSource::kMarkets); ++market) {
            if (source.markets[market].folder.view().empty() || !UserSourcePath(source, market, "000001").empty())
                continue;
            VQMessageBox(this,
                         Format("%s的文件目录须在数据目录之下，后缀须是文件名。",
                                quotes::GetMarketName(market, quotes::MarketNameKind::Full)),
                         "提示");
            source.markets[market] = m_userSources[place].markets[market];
        }
    }
    if (std::memcmp(&m_editedSources, &m_userSources, sizeof(UserSources)) == 0)
        return;
    m_userSources = m_editedSources;
    RebuildSections();
}

void CVQView_BaseView::OnChangePropertyItemInfo(const PropertyChange&)
{
    TakeEditedSources();
    ApplyLooks();
    Present();
    SetDocumentModify();
}

}  // namespace tt::profile
