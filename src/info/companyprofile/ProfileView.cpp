#include "info/companyprofile/ProfileView.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/WizardKeys.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/CompanyLibraries.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/HolderSearchView.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/InfoLists.h"
#include "info/companyprofile/LocalFiles.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/ViewParts.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <bit>

namespace tt::profile {

namespace {

/// The windows of the view.
constexpr int kTreeId = 1, kPageId = 2, kStatusId = 7;
/// How often the view looks whether its quote is still live, as no quote comes to say that it is not.
constexpr UINT kStandingTimer = 1;
constexpr int kStandingMilliseconds = 1000;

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
    Refresh = 17668,
};
}

/// The menu of a page; its switches of the lists are the title bar's.
namespace PageCmd {
enum : UINT {
    SearchOtherHoldings = 0x4505,
    Copy = 0x4508,
};
}

constexpr std::string_view kDefaultMarket = "SZ", kDefaultCode = "000001";
constexpr int kClassWatchMs = 500;

/// The type numbers of the code tables: funds are 0x20 to 0x2F.
constexpr int kTypeGroupMask = 0xF0, kFundTypes = 0x20;

/// What a fund's tree shows first, and what a stock's shows when the fund's section has no match.
constexpr int kFirstFundSection = SectionNo::FundSummary, kFirstStockSection = SectionNo::Summary,
              kFirstHongKongSection = SectionNo::HongKongPages;

/// The market of the Hong Kong companies, whose tree is their pages on the information service's site.
constexpr std::string_view kHongKongMarket = "HK";

/// Undoes the escapes of a name that a page put into an address.
std::string Unescape(std::string_view text)
{
    std::string plain = ReplaceAll(text, "&lt;", "<");
    plain = ReplaceAll(plain, "&gt;", ">");
    plain = ReplaceAll(plain, "&quot;", "\"");
    return ReplaceAll(plain, "&amp;", "&");
}

}  // namespace

std::optional<std::string_view> LinkArgument(std::string_view address, std::string_view prefix)
{
    if (!address.starts_with(prefix) || !address.ends_with("]"))
        return std::nullopt;
    return address.substr(prefix.size(), address.size() - prefix.size() - 1);
}

std::optional<int> PageLink(std::string_view address)
{
    for (const std::string_view link : {kFirstPageLink, kPageUpLink, kPageDownLink, kLastPageLink})
        if (const auto line = LinkArgument(address, link))
            return std::max(ToInt(*line), 0);
    return std::nullopt;
}

int CVQView_BaseView::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    if (!Pane().CreateDocked("资料", *this, kPageId) || !m_tree.CreateDocked("栏目", *this, kTreeId) ||
        !m_presenter.StatusLine().CreateDocked("状态", *this, kStatusId))
        return -1;
    DockVQWnd(m_presenter.StatusLine(), &Pane(), DockSide::Bottom, 0.01f);
    DockVQWnd(m_tree, &Pane(), DockSide::Left, 0.2f);
    RegisterSettings();
    ReadRegistSaveData();
    RegisterAccelerator(VK_ESCAPE, Modifier::None, ViewCmd::Escape, "退出");
    CreateTitleBar();
    ApplyLooks();
    RebuildSections();
    m_tree.onSection = [this](int section) { ShowSection(section); };
    m_tree.onClose = [this] { ShowTree(false); };
    m_tree.Show(m_choices.showTree != 0);
    m_tree.Tree().onContextMenu = [this](HTREEITEM item, CPoint screen) { OnSectionMenu(item, screen); };
    SetTimer(kStandingTimer, kStandingMilliseconds);
    Pane().onMarketsReady = [this] { OnMarketsReady(); };
    ConnectLists();
    Pane().View().onNavigate = [this](std::string_view address) { FollowLink(address); };
    Pane().View().onContextMenu = [this](CPoint screen) { OnPageMenu(screen); };
    Pane().History().onSearch = [this](const std::string& holder) { FollowLink(Format("%s%s]", kSearchLink, holder)); };
    Pane().HongKongView().onNavigate = [this](std::string_view link) { m_presenter.HongKong().FollowLink(link); };
    // A security dropped on a page is shown on the same section, where its tree has it.
    const auto showDropped = [this](const quotes::VQLPARAM_STOCKCODE& security) {
        if (!security.code.empty())
            ShowSecurity(security.market.view(), security.code.view());
    };
    Pane().View().onDrop = showDropped;
    Pane().HongKongView().onDrop = showDropped;
    Pane().SpecList().onDrop = Pane().PrevList().onDrop = showDropped;
    Pane().HongKongTitle().onKind = [this](int kind) {
        m_hongKong.kind = kind;
        SetDocumentModify();
        m_presenter.HongKong().Show();
    };
    Pane().HongKongTitle().onLanguage = [this](PageLanguage language) {
        m_hongKong.language = static_cast<std::int32_t>(language);
        SetDocumentModify();
        m_presenter.HongKong().Show();
    };
    // A view that kept no security opens on the first of Shenzhen.
    const bool kept = !m_keptCode.empty();
    ShowSecurity(kept ? std::string(m_keptMarket) : std::string(kDefaultMarket),
                 kept ? std::string(m_keptCode) : std::string(kDefaultCode), m_section);
    m_classWatch.Start(kClassWatchMs, [this] { WatchClasses(); });
    return 0;
}

void CVQView_BaseView::WatchClasses()
{
    const std::uint32_t updates = quotes::GetUpdateCount();
    if (updates == m_seenUpdates)
        return;
    m_seenUpdates = updates;
    if (ClassesOfSecurity() != m_shownClasses)
        Present();
}

void CVQView_BaseView::OnMarketsReady()
{
    // A security shown before its code table came is shown anew, now with its name, its kind and its files; of
    // another the files are asked for again.
    if (m_security.name == m_security.code) {
        ShowSecurity(m_security.market, m_security.code, m_section);
        return;
    }
    RequestFiles();
    ReadFigures();
    Present();
}

void CVQView_BaseView::OnDestroy()
{
    m_classWatch.Stop();
    m_files.ReleaseOnClose();
    CVQView::OnDestroy();
}

bool CVQView_BaseView::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN)
        if (CWnd* focus = GetFocus(); focus && focus != this && IsChild(focus))
            m_keyboardPane = focus;
    if (charts::PassKeyToWizard(message))
        return true;
    return CVQView::PreTranslateMessage(message);
}

void CVQView_BaseView::OnSetFocus(CWnd* previous)
{
    // A code typed into a list opens the keyboard wizard, which hands the keyboard back to the view when it shows the
    // security: the list keeps it for the next key.
    if (CWnd* pane = m_keyboardPane.get(); pane && IsChild(pane) && pane->IsWindowVisible())
        pane->SetFocus();
    else
        CVQView::OnSetFocus(previous);
}

void CVQView_BaseView::ShowSecurity(std::string_view market, std::string_view code, int section)
{
    const quotes::VQLPARAM_STOCKCODE known = quotes::GetCodeInfo(code, market);
    m_security = {std::string(market), std::string(code), known.name.empty() ? std::string(code) : known.name.str()};
    if (m_keptMarket != m_security.market || m_keptCode != m_security.code) {
        m_keptMarket = m_security.market;
        m_keptCode = m_security.code;
        SetDocumentModify();
    }
    Pane().Report().SetShownSecurity(m_security.market, m_security.code, m_browserLooks.currentBack);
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
    m_presenter.Picks() = {};
    // The information list keeps its place; it is clamped to the new security's items.
    TextPicks& texts = m_presenter.Texts().Picks();
    texts.item = texts.firstLine = 0;
    ReadFigures();
    RequestFiles();
    if (treeChanges)
        RebuildSections();
    m_tree.Select(m_section);
    Present();
}

const profile::Section* CVQView_BaseView::Find(int number) const
{
    const auto found = std::ranges::find(m_sections, number, &profile::Section::number);
    return found != m_sections.end() ? &*found : nullptr;
}

void CVQView_BaseView::RebuildSections()
{
    // What the document held is used only as far as it fits.
    m_userTables = Sanitized(std::move(m_userTables));
    m_treeCategories = m_fundFigures.categories;
    if (m_showsHongKong) {
        m_sections.assign(HongKongSections().begin(), HongKongSections().end());
        m_tree.Fill(m_sections, m_section);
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
    if (!m_showsFund)
        AddKindSections();
    std::ranges::stable_sort(m_sections, {}, &profile::Section::number);
    m_tree.Fill(m_sections, m_section);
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
        // The user's own sources are files here, which nothing fetches.
        if (text < kFirstUserSource) {
            menu.AddSeparator();
            menu.Add(TreeCmd::Refresh, "刷新信息");
        }
    } else if (section && section->kind == SectionKind::History) {
        menu.Add(TreeCmd::AddHistory, "新增历年数据对比(&A)");
        menu.Add(TreeCmd::EditHistory, Format("修改[%s](&M)", name)).enabled = own;
        menu.Add(TreeCmd::DeleteHistory, Format("删除[%s](&D)", name)).enabled = own;
    } else {
        menu.Add(TreeCmd::Refresh, "刷新信息");
    }
    if (!menu.items.empty())
        menu.AddSeparator();
    menu.Add(SettingsCmd::Tree, "属性(&R)");
    menu.TrackPopupMenu(screen, *this);
}

void CVQView_BaseView::Refresh()
{
    if (IsInfoListSection(m_section)) {
        RefreshInfoList();
        return;
    }
    // Every file of the section is asked for again at once, and the service's items of the security too.
    m_files.AskAllAgain();
    m_presenter.Texts().AskItemsAgain();
    ForgetPageFiles();
    RequestFiles();
    Present();
}

void CVQView_BaseView::ShowSection(int section)
{
    // A fund's section shows a fund, and a stock's a stock, when the other kind is shown.
    if (IsFundSection(section) != m_showsFund && !IsHongKongSection(section)) {
        const std::optional<ShownSecurity> other =
            m_showsFund ? std::optional(ShownSecurity{std::string(kDefaultMarket), std::string(kDefaultCode)})
                        : AnyFund();
        if (other)
            ShowSecurity(other->market, other->code, section);
        return;
    }
    const profile::Section* known = Find(section);
    if (!known)
        return;
    // Another section reads its files anew: the user may have changed their own.
    if (section != m_section) {
        m_presenter.Texts().Picks() = {};
        ForgetPageFiles();
    }
    m_section = section;
    m_presenter.Picks().holder.clear();
    m_tree.Select(section);
    // What could not be asked for while the connection was down is asked for now.
    RequestFiles();
    Present();
}

void CVQView_BaseView::Escape()
{
    // Without the tree, Esc goes back to the texts first; from there, or with the tree, it puts the view away.
    const int texts = m_showsHongKong ? SectionNo::HongKongText
                      : m_showsFund   ? SectionNo::FirstFund + SectionNo::Text
                                      : SectionNo::Text;
    if (m_choices.showTree == 0 && m_section != texts)
        ShowSection(texts);
    else
        HideVQView(*this);
}

std::optional<ShownSecurity> CVQView_BaseView::AnyFund() const
{
    const int shown = quotes::GetCodeInfo(m_security.code, m_security.market).marketNumber;
    for (const int market : {shown, 0, 1}) {
        const std::string flag = quotes::GetMarketFlag(market);
        for (const VQStockCode_Packet& code : quotes::GetDynCodes(market))
            if ((quotes::GetStockType(code.code.view(), flag) & kTypeGroupMask) == kFundTypes)
                return ShownSecurity{flag, code.code.str(), code.name.str()};
    }
    return std::nullopt;
}

void CVQView_BaseView::FollowLink(std::string_view address)
{
    // A security that a page names is shown on the same section.
    if (const auto security = LinkArgument(address, kSecurityLink)) {
        if (const std::size_t colon = security->find(':'); colon != std::string_view::npos)
            ShowSecurity(security->substr(0, colon), security->substr(colon + 1));
        return;
    }
    TextPresenter& texts = m_presenter.Texts();
    if (IsInfoListSection(m_section)) {
        texts.FollowInfoListLink(address);
        return;
    }
    if (const auto item = LinkArgument(address, kTextItemLink); item && IsKindListSection(m_section)) {
        // An item of a kind's list opens in the information browse view, as one of the summary's does.
        texts.OpenKindItem(ToInt(*item));
        return;
    }
    if (const auto item = LinkArgument(address, kTextItemLink)) {
        // Elsewhere than on the texts and the documents, such as on the summary, an item of the information opens in
        // the information browse view; the system's text files are shown on the texts.
        if (m_section % SectionNo::FirstFund != SectionNo::Text && !IsUserSource(m_section) &&
            m_section != SectionNo::CompanyDocuments) {
            if (texts.TextSources().chosen != kSystemTextSource) {
                texts.OpenSourceItem(ToInt(*item));
                return;
            }
            ShowSection(ShowsFund() ? SectionNo::FirstFund + SectionNo::Text : SectionNo::Text);
        }
        texts.Picks().item = ToInt(*item);
        Present();
    } else if (const auto name = LinkArgument(address, kHolderLink)) {
        // A holder's name shows that holder's holdings, date by date, in the list under the page.
        m_presenter.Picks().holder = Unescape(*name);
        m_choices.history = 1;
        SetDocumentModify();
        Present();
    } else if (const auto page = PageLink(address)) {
        texts.Picks().firstLine = *page;
        Present();
    } else if (const auto source = LinkArgument(address, kTextSourceLink)) {
        m_choices.textSource = ToInt(*source);
        texts.Picks().item = texts.Picks().firstLine = 0;
        SetDocumentModify();
        Present();
    } else if (const auto fund = LinkArgument(address, kFundLink)) {
        // A fund's code shows its holdings, date by date.
        m_presenter.Picks().historyFund = Unescape(*fund);
        m_choices.history = 1;
        SetDocumentModify();
        Present();
    } else if (const auto searched = LinkArgument(address, kSearchLink)) {
        if (auto* search = dynamic_cast<CVQView_10Holder*>(ActiveVQView(kHolderSearchViewId)))
            search->Search(Unescape(*searched));
    } else if (const auto report = LinkArgument(address, kReportLink)) {
        m_presenter.Picks().reportDate = ToInt(*report);
        Present();
    } else if (const auto date = LinkArgument(address, kDateLink)) {
        m_presenter.Picks().holder.clear();
        if (const int chosen = ToInt(*date); chosen != 0)
            m_presenter.Picks().holderDate = chosen;
        Present();
    }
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
        if (const std::string holder = m_presenter.MenuHolder(); m_section == SectionNo::TopHolders && !holder.empty())
            menu.Add(PageCmd::SearchOtherHoldings, Format("搜索[%s]历史其它持仓", holder));
        menu.AddSeparator();
    }
    menu.Add(SettingsCmd::Pages, "属性(&R)");
    menu.TrackPopupMenu(screen, *this);
}

SecurityClasses CVQView_BaseView::ClassesOfSecurity() const
{
    SecurityKey key;
    key.market = m_security.market;
    key.code = m_security.code;
    SecurityClasses classes;
    int industryDepth = -1;
    for (const quotes::BelongingClass& each : quotes::GetBelongingClasses(std::span(&key, 1))) {
        // A whole document names no class of its own.
        if (each.code.empty() && each.name == each.documentName)
            continue;
        if (each.documentKind == quotes::ClassKind::Industry) {
            // The deepest level says the most; of equals, the first.
            const int depth = std::popcount(each.treeCode);
            if (depth > industryDepth) {
                industryDepth = depth;
                classes.industryCode = each.code;
                classes.industry = each.name;
            }
        } else if (each.documentKind == quotes::ClassKind::Region) {
            classes.regions.push_back(each.name);
        } else if (each.documentKind == quotes::ClassKind::Block) {
            classes.blocks.push_back(each.name);
        }
    }
    return classes;
}

void CVQView_BaseView::OnTimer(UINT id)
{
    if (id != kStandingTimer)
        return CVQView::OnTimer(id);
    // The page's figures of the quote say that they are the last known while they are.
    const QuoteStanding standing = quotes::GetQuoteStanding(m_security.market);
    if (std::exchange(m_quoteStanding, standing) != standing && m_figuresRead == 0)
        PresentPage(true);
}

FigureSource CVQView_BaseView::Source()
{
    // A page is built with the quote of the moment: its last price and the ratios of it move with the market.
    TakeQuote();
    const auto data = quotes::GetStockInterface(m_security.code, m_security.market);
    FigureSource source{.quote = m_quote ? &*m_quote : nullptr, .summary = data ? data->summary : nullptr};
    source.colors = m_pageColors;
    source.quoteItem = [quote = source.quote](int item) { return quotes::GetBaseItem(quote, item, false); };
    m_quoteStanding = quotes::GetQuoteStanding(m_security.market);
    source.staleMark = quotes::StaleQuoteMark(m_quoteStanding);
    source.summaryItem = [summary = source.summary](int item) { return quotes::GetBaseItem(summary, item, false); };
    // The report is the page's choice.
    source.reportItem = [](const BaseData_BB& report, int item) { return quotes::GetBaseItem(&report, item, false); };
    for (const BaseDataGradeDefine& grade : quotes::GetBaseGradeDefines(BaseLibrary::Summary))
        source.gradeNames.push_back(grade.name.str());
    source.classes = m_shownClasses;
    source.templates = m_pageFiles.Templates();
    return source;
}

void CVQView_BaseView::Present(bool again)
{
    FollowKinds();
    if (!m_revisiting)
        m_visits.Add({m_section, m_security.market, m_security.code});
    // Shown once the figures read meanwhile have come. Until then the view shows what it showed, under its own title,
    // and the pane that has the keyboard keeps it: another security's page comes in one go, as it is shown again for
    // a file that came.
    if (m_figuresRead != 0) {
        m_presentHeld = true;
        m_heldForUser = m_heldForUser || !again;
        return;
    }
    PresentPage(again);
}

void CVQView_BaseView::PresentPage(bool again)
{
    const bool sameSecurity = m_pageSecurity.market == m_security.market && m_pageSecurity.code == m_security.code;
    m_shownClasses = ClassesOfSecurity();
    const SectionPresenter::LayOut layOut = m_presenter.Compose(m_section, again && sameSecurity);
    if (!layOut) {
        // Shown once the files that it lacks have been read; until then the view shows what it showed, as for the
        // figures. One read at a time: what the user asks for meanwhile is read next, in one go, and what was asked
        // for in between is never read.
        m_presentHeld = true;
        m_heldForUser = m_heldForUser || !again;
        if (m_pageFilesRead == 0)
            ReadPageFiles();
        return;
    }
    m_presentHeld = m_heldForUser = false;
    m_pageSecurity = m_security;
    SetWindowText(Format("基本分析 - %s(%s)", m_security.name, m_security.code));
    UpdateTitleBar();
    m_presenter.ShowNote(m_section);
    layOut();
}

void CVQView_BaseView::ConnectLists()
{
    Pane().Report().onEditColumns = [this] { EditTable(m_section); };
    for (CVQSeleList_SpecBB* list : {&Pane().SpecList(), &Pane().PrevList()}) {
        list->figures = &m_figures;
        list->fundFigures = &m_fundFigures;
        list->looks = &Pane().Report().m_looks;
        list->menuState = [this] {
            return CVQSeleList_SpecBB::MenuState{.circulatingOnly = m_choices.holderList == 1,
                                                 .previous = m_choices.previous != 0,
                                                 .history = m_choices.history != 0,
                                                 .period = m_choices.reportPeriod,
                                                 .showsFund = m_showsFund};
        };
        list->shownSecurity = [this] {
            quotes::VQLPARAM_STOCKCODE shown;
            shown.market = m_security.market;
            shown.code = m_security.code;
            shown.name = m_security.name;
            return shown;
        };
        list->onChosen = [this](const std::string& key) {
            if (m_section == SectionNo::TopHolders)
                m_presenter.Picks().holder = key;
            else if (m_section == SectionNo::HoldingFunds)
                m_presenter.Picks().historyFund = key;
        };
        list->onOpenFund = [this](const FundHoldingRecord& fund) { OpenHoldingFund(fund); };
        list->onOpenListedFund = [this](std::string_view code) {
            ShowSecurity(code.starts_with('5') ? "SH" : "SZ", code, SectionNo::FundSummary);
        };
        list->onChosenItem = [this](int item) { m_presenter.Texts().ShowInfoItem(item); };
        list->onOpenItem = [this](const info::InfoItem& item) { m_presenter.Texts().OpenItem(item); };
        list->canRefreshInfo = [this] { return !AsksForInfoList(); };
        list->onChosenListedFund = [this](std::string_view code) { TakeListedFund(code); };
        list->onChosenCompany = [this](const FundCompanyRecord& company) {
            Pane().ShowPageOverList(FundCompanyPage(m_fundFigures, company));
        };
        list->passToView = [this, list](UINT command, CommandValue argument) {
            if (quotes::IsClassMenuCommand(command)) {
                const quotes::VQLPARAM_STOCKCODE shown = list->shownSecurity();
                return quotes::RunClassMenuCommand(command, std::span(&shown, 1)).handled;
            }
            return OnVQProcessor(command, argument);
        };
    }
    // The history list names the holder the menu searches for.
    Pane().History().security = &m_security;
    Pane().History().figures = &m_figures;
}

void CVQView_BaseView::OpenHoldingFund(const FundHoldingRecord& fund)
{
    const std::vector<FundProfileRecord>& profiles = m_presenter.KnownFundProfiles();
    const auto found = std::ranges::find_if(profiles, [&](const FundProfileRecord& profile) {
        return Trim(profile.systemCode.view()) == Trim(fund.fundCode.view());
    });
    // A fund that is not listed has no code to show it by.
    if (found == profiles.end() || Trim(found->tradingCode.view()).empty())
        return;
    const std::string_view code = Trim(found->tradingCode.view());
    ShowSecurity(code.starts_with('5') ? "SH" : "SZ", code, SectionNo::FundSummary);
}

void CVQView_BaseView::TakeListedFund(std::string_view code)
{
    const std::string market = code.starts_with('5') ? "SH" : "SZ";
    if (code == m_security.code && market == m_security.market)
        return;
    // The list stays as it is: the tables are every fund's, and only the fund that the other sections show changes.
    // So the page shown is as much the new fund's, and is not blanked while that fund's figures are read.
    const quotes::VQLPARAM_STOCKCODE known = quotes::GetCodeInfo(code, market);
    m_security = {market, std::string(code), known.name.empty() ? std::string(code) : known.name.str()};
    m_pageSecurity = m_security;
    m_keptMarket = m_security.market;
    m_keptCode = m_security.code;
    SetDocumentModify();
    SetWindowText(Format("基本分析 - %s(%s)", m_security.name, m_security.code));
    ReadFigures();
    RequestFundFiles();
}

bool CVQView_BaseView::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case SettingsCmd::List:
    case SettingsCmd::Pages: OpenSettings("列表"); return true;
    case SettingsCmd::Graph: OpenSettings("示意图"); return true;
    case SettingsCmd::History: OpenSettings("历史列表"); return true;
    case SettingsCmd::Tree: OpenSettings("导航区"); return true;
    case PROFILE_SHOW_STOCK:
    // A security picked elsewhere, as the keyboard wizard sends it.
    case quotes::kDragStock: ShowPicked(argument); return true;
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_NOT_FOUND: TakeFileAnswer(argument, command == quotes::FEED_NOTICE_DONE); return true;
    case TitleCmd::AllHolders:
    case TitleCmd::CirculatingHolders: ChooseHolderList(command == TitleCmd::CirculatingHolders); return true;
    case PageCmd::Copy: CopyTextToSysClipboard(ShownText()); return true;
    case ViewCmd::Escape: Escape(); return true;
    case ViewCmd::KindsChanged: TakeNewKinds(); return true;
    case PageCmd::SearchOtherHoldings: SearchOtherHoldings(); return true;
    // From the bar or from a page's menu: the bar's buttons show the choice again.
    case TitleCmd::Previous: ToggleChoice(m_choices.previous); return true;
    case TitleCmd::History: ToggleChoice(m_choices.history); return true;
    case TitleCmd::ReportType: PopupReportTypeMenu(); return true;
    case TitleCmd::FundType: PopupFundTypeMenu(); return true;
    case TitleCmd::StockClass:
    case TitleCmd::FundClass: PopupClassMenu(static_cast<UINT>(command)); return true;
    case TitleCmd::MoreClasses: ChooseMoreClasses(); return true;
    case TitleCmd::MoreData: ShowTree(true); return true;
    case TitleCmd::AllFunds: ShowAllFunds(); return true;
    case TitleCmd::SystemFunds: ChooseSystemFunds(); return true;
    case TitleCmd::ChosenFunds: ChooseFunds(); return true;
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
    case TreeCmd::Refresh: Refresh(); return true;
    default: break;
    }
    // The title's class menu shows a class; the page's menu adds the shown security to a self-selected list.
    if (quotes::IsClassMenuCommand(command)) {
        RunClassMenuCommand(command);
        return true;
    }
    if (command >= TitleCmd::FirstPeriod && command < TitleCmd::EndPeriods) {
        ChoosePeriod(static_cast<std::int32_t>(command - TitleCmd::FirstPeriod));
        return true;
    }
    return CVQView::OnVQProcessor(command, argument);
}

void CVQView_BaseView::ShowPicked(CommandValue argument)
{
    if (const auto* stock = argument.As<const quotes::VQLPARAM_STOCKCODE*>())
        ShowSecurity(stock->market.view(), stock->code.view());
}

void CVQView_BaseView::SearchOtherHoldings()
{
    if (const std::string holder = m_presenter.MenuHolder(); !holder.empty())
        FollowLink(Format("%s%s]", kSearchLink, holder));
}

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

}  // namespace tt::profile
