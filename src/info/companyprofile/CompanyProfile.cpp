/*
 * Connects the company pages, the shareholder search and the fund statistics to the program: it
 * registers their views and an application menu, and carries out the menu's commands.
 * OnInitResource loads the views and announces the menu. GetResourceAppStudioMenu gathers the
 * current switches into a state from which BuildStudioMenu makes the menu, and
 * DoResourceAppStudioMenu sends a chosen command on. The command number is the link between
 * building and handling, so ids, ranges and row tables must agree. Commands for news, diary, links
 * and marks are passed to the information module.
 */
#include "info/companyprofile/CompanyProfile.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/Editions.h"
#include "info/companyprofile/FundHoldView.h"
#include "info/companyprofile/HolderSearchView.h"
#include "info/companyprofile/ProfileView.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/api/FundFiles.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "info/infocenter/api/InfoCommands.h"
#include "info/landingpage/api/StartPage.h"

namespace tt::profile {

namespace {

constexpr int kResourceId = 4011;
constexpr std::string_view kStudio = "资讯";

constexpr MenuRow kStockRows[] = {
    {kSectionCommandBase + SectionNo::Summary, "最新摘要"},
    {kSectionCommandBase + SectionNo::TopHolders, "十大股东"},
    {kSectionCommandBase + SectionNo::HoldingFunds, "持仓基金"},
    {kSectionCommandBase + SectionNo::Dividends, "分配和变更"},
    {},
    {kSectionCommandBase + SectionNo::FirstHistory, "历年数据对比"},
    {kSectionCommandBase + SectionNo::FirstCrossSection, "横向对比"},
};

// The last two rows use the number before the first fund category and the one that ends them.
// DoResourceAppStudioMenu accepts the ids in this table as well as known sections, so these are
// passed on instead of becoming 0.
constexpr MenuRow kFundRows[] = {
    {kSectionCommandBase + SectionNo::FundSummary, "最新摘要"},
    {kSectionCommandBase + SectionNo::FundDividends, "分配和变更"},
    {kSectionCommandBase + SectionNo::FundProfile, "品种简况"},
    {},
    {kSectionCommandBase + SectionNo::FirstFundCategory - 1, "基金投资组合"},
    {kSectionCommandBase + SectionNo::EndFundCategories, "横向对比"},
};

// The kinds keep their distance from FundHoldingStatistics, so the menu ids run in the order of
// the kinds and must stay below EndFundRanking to be handled as rankings.
constexpr UINT FundRankingCommand(int kind)
{
    return MenuId::FirstFundRanking + static_cast<UINT>(kind - FundHoldingStatistics);
}

constexpr MenuRow kFundRankingRows[] = {
    {FundRankingCommand(HeaviestHoldings), "基金重仓排行"},
    {FundRankingCommand(FundsBuying), "基金买入排行"},
    {FundRankingCommand(FundsSelling), "基金卖出排行"},
    {FundRankingCommand(IndustryHoldings), "持仓行业统计"},
};

constexpr MenuRow kInfoMarkRows[] = {
    {MenuId::BroadcastSettings, "信息播报设置"},         {},
    {MenuId::FirstInfoMark, "Ｋ线图上链接公告信息"},     {MenuId::FirstInfoMark + 1, "Ｋ线图上链接第三方资讯"},
    {MenuId::FirstInfoMark + 2, "Ｋ线图上链接股海日志"}, {},
    {MenuId::FirstInfoMark + 3, "走势图上链接公告信息"}, {MenuId::FirstInfoMark + 4, "走线图上链接第三方资讯"},
    {MenuId::FirstInfoMark + 5, "走势图上链接股海日志"}, {},
    {MenuId::KeyEnter, "用[回车]键浏览链接信息"},        {MenuId::KeyCtrlEnter, "用[Ctrl+回车]键浏览链接信息"},
};
/// The same keys as the tracking edition names them.
constexpr MenuRow kEnglishKeyRows[] = {
    {MenuId::KeyEnter, "用[Enter]键浏览链接信息"},
    {MenuId::KeyCtrlEnter, "用[Ctrl+Enter]键浏览链接信息"},
};
// The number of mark ids counted from FirstInfoMark, which must run without gaps: the check marks
// are set and the commands recognised by this count.
constexpr int kInfoMarks = 6;

constexpr UINT LinkCommand(int position)
{
    return MenuId::FirstInfoLink + static_cast<UINT>(position);
}

void AddLinkChoices(CMenu& links, const std::vector<info::InfoLinkChoice>& choices, int current)
{
    links.Add(LinkCommand(0), "不链接其它资讯");
    links.AddSeparator();
    // Position 0 belongs to the entry for no link, and an id past LastInfoLink would not reach the
    // handler's link branch. A position of -1 wraps to the id just below FirstInfoLink and is left
    // out too.
    for (const info::InfoLinkChoice& choice : choices)
        if (LinkCommand(choice.position) > LinkCommand(0) && LinkCommand(choice.position) <= MenuId::LastInfoLink)
            links.Add(LinkCommand(choice.position), choice.name);
    links.CheckMenuRadioItem(LinkCommand(current));
}

/// Whether a home page runs the program, which then shows what the monitor strip would.
bool HasHomePage()
{
    int edition = 0;
    startpage::GetMode(&edition, nullptr, nullptr);
    return edition != 0;
}

/// Activates a view of the information module and, once it is there, hands it the command.
void ShowInfoView(int viewId, const std::function<void()>& command)
{
    if (ActiveVQView(viewId))
        command();
}

}  // namespace

CMenu BuildStudioMenu(const InfoMenuState& info)
{
    // Of the shortcuts only F9 and F10 are keys of the charts: the other items name none.
    CMenu menu;
    menu.Add(MenuId::News, "新闻资讯\tF9");
    menu.Add(MenuId::Profile, "基本分析\tF10");
    menu.Add(MenuId::Diary, "股海日志");
    menu.AddSeparator();
    menu.Add(MenuId::TodayInfo, "当日信息播报");
    menu.AddSeparator();
    menu.AddPopup("股票基本分析").Add(kStockRows);
    menu.AddSeparator();
    menu.AddPopup("基金基本分析").Add(kFundRows);
    menu.AddPopup("基金持股统计").Add(kFundRankingRows);
    menu.AddSeparator();
    menu.Add(MenuId::HolderSearch, "十大股东搜索");
    menu.Add(MenuId::SecurityTexts, "个股资料");
    menu.Add(MenuId::SecuritySearch, "个股信息检索");
    menu.AddSeparator();
    CMenu& settings = menu.AddPopup("信息设置");
    settings.Add(kInfoMarkRows);
    // The rows are already in the menu and only their text is replaced, found by id, so each key
    // id used here must also stand in kInfoMarkRows.
    if (info.edition == kTrackingEdition)
        for (const MenuRow& key : kEnglishKeyRows)
            settings.Find(key.id)->text = key.text;
    // Bit 0 belongs to the first mark: flags of 5, binary 101, check the first and the third. The
    // handler gives ToggleViewFlag a number counted from 1, so the mark of bit 2 is number 3
    // there.
    for (int mark = 0; mark < kInfoMarks; ++mark)
        settings.CheckMenuItem(MenuId::FirstInfoMark + mark, (info.viewFlags >> mark & 1) != 0);
    // Any key mode other than 1 shows as the Enter key.
    settings.CheckMenuRadioItem(info.keyMode == 1 ? MenuId::KeyCtrlEnter : MenuId::KeyEnter);
    if (!info.links.empty()) {
        settings.AddSeparator();
        AddLinkChoices(settings.AddPopup("其它资讯链接"), info.links, info.currentLink);
    }
    if (info.withMonitor)
        menu.Add(MenuId::Monitor, "资讯监视").checked = info.monitorShown;
    return menu;
}

void OpenProfile(int section, std::string_view market, std::string_view code)
{
    auto* view = dynamic_cast<CVQView_BaseView*>(ActiveVQView(kProfileViewId));
    // Without a code the browser keeps its security: a section other than 0 is shown, and 0 only
    // activates the view. With a code the section is handed on even when it is 0.
    if (view && !code.empty())
        view->ShowSecurity(market, code, section);
    else if (view && section != 0)
        view->ShowSection(section);
}

void OpenSecurityTexts()
{
    // The texts head the sections of each kind of security: a stock's, a fund's and a Hong Kong company's.
    auto* view = dynamic_cast<CVQView_BaseView*>(ActiveVQView(kProfileViewId));
    if (!view)
        return;
    // The sections come from the view itself, so the first text section among them is opened;
    // where there is none the view is only activated.
    const std::span<const Section> sections = view->Sections();
    if (const auto texts = std::ranges::find(sections, SectionKind::Text, &Section::kind); texts != sections.end())
        view->ShowSection(texts->number);
}

void OpenFundRanking(std::uint32_t command)
{
    if (auto* view = dynamic_cast<CVQView_FundHoldView*>(ActiveVQView(kFundHoldViewId)))
        view->OnMenuReportKind(command);
}

void CVQResource_CompanyProfile::OnInitResource()
{
    // The ids given here are the ones ActiveVQView is later called with, so a view must be loaded
    // under the id that the commands use.
    LoadDockView({.id = kProfileViewId,
                  .title = "基本分析",
                  .viewClass = RuntimeClassOf<CVQView_BaseView>(),
                  .place = DockPlace::Tab,
                  .size = {900, 620}});
    LoadDockView({.id = kHolderSearchViewId,
                  .title = "十大股东搜索",
                  .viewClass = RuntimeClassOf<CVQView_10Holder>(),
                  .place = DockPlace::Bottom,
                  .size = {900, 300}});
    LoadDockView({.id = kFundHoldViewId,
                  .title = "基金持股统计",
                  .viewClass = RuntimeClassOf<CVQView_FundHoldView>(),
                  .place = DockPlace::Tab,
                  .size = {900, 620}});
    // GetResourceAppStudioMenu compares the name it is given with this one and leaves the menu
    // alone for any other.
    AddResourceAppStudioMenu(kResourceName, kStudio);
}

void CVQResource_CompanyProfile::GetResourceAppStudioMenu(std::string_view name, CMenu& menu)
{
    if (name != kStudio)
        return;
    // Without the information module its switches read as off.
    InfoMenuState state{.withMonitor = !HasHomePage(), .edition = GetKrvOEM_Information()};
    // The module's state is asked for only when its resource class is found; whether there is a
    // monitor row depends on the home page alone.
    if (GetResourceClass(info::kResourceName)) {
        state.viewFlags = info::GetViewFlags();
        state.keyMode = info::GetOptionValue();
        state.links = info::GetInfoLinkChoices();
        state.currentLink = info::GetCurrentKind();
        state.monitorShown = info::IsMonitorVisible();
    }
    menu = BuildStudioMenu(state);
}

void CVQResource_CompanyProfile::DoResourceAppStudioMenu(std::uint32_t command)
{
    if (command < MenuId::First || command > MenuId::Last)
        return;
    // Computed before the range is known, and used only in the branch that has checked the command
    // against kSectionCommandBase.
    const int section = static_cast<int>(command - kSectionCommandBase);
    // The first matching branch wins, and whatever remains between First and Last goes to the news
    // view as a node of its navigation. A new command therefore needs its own branch before the
    // last else.
    if (command == MenuId::Profile)
        OpenProfile(0);
    else if (command == MenuId::SecurityTexts)
        OpenSecurityTexts();
    else if (command >= MenuId::FirstFundRanking && command < MenuId::EndFundRanking)
        OpenFundRanking(command);
    else if (command >= kSectionCommandBase && command < MenuId::FirstFundRanking) {
        // A number that names no section opens the browser where it is.
        const bool known =
            FindSection(section) || std::ranges::find(kFundRows, command, &MenuRow::id) != std::end(kFundRows);
        OpenProfile(known ? section : 0);
    } else if (command == MenuId::InfoLinks || command == MenuId::LinkSettings)
        ShowInfoView(info::kInfoLinkViewId, [command] { info::ShowInfoLink(info::InfoViewFunction{command}); });
    else if (command == MenuId::Diary || (command >= MenuId::FirstDiaryCommand && command <= MenuId::LastDiaryCommand))
        ShowInfoView(info::kDiaryViewId, [command] { info::DiaryViewCommand(info::InfoViewFunction{command}); });
    else if (command == MenuId::TodayInfo)
        ActiveVQView(info::kTodayInfoViewId);
    else if (command == MenuId::BroadcastSettings)
        info::MemInfoSettings();
    else if (command == MenuId::HolderSearch)
        ActiveVQView(kHolderSearchViewId);
    else if (command >= MenuId::FirstInfoMark && command < MenuId::FirstInfoMark + kInfoMarks)
        info::ToggleViewFlag(static_cast<int>(command - MenuId::FirstInfoMark) + 1);
    else if (command == MenuId::KeyEnter || command == MenuId::KeyCtrlEnter)
        info::SetOptionValue(command == MenuId::KeyCtrlEnter ? 1 : 0);
    else if (command >= MenuId::FirstInfoLink && command <= MenuId::LastInfoLink)
        info::SetCurrentKind(static_cast<int>(command - MenuId::FirstInfoLink));
    else if (command == MenuId::Monitor)
        info::ToggleMonitor();
    else
        ShowInfoView(info::kNewsViewId, [command] {
            // The news itself, or the node of its navigation that the command names.
            info::ShowNews(
                {.function = command == MenuId::News ? info::NewsFunction::News : info::NewsFunction{command}});
        });
}

}  // namespace tt::profile

// Stands outside the namespace, hence the full names. The resource name is the same constant that
// OnInitResource passes with the menu, so the two stay in step.
TT_EXTENSION_PLUGIN({tt::profile::kResourceId, std::string(tt::profile::kResourceName), "基本分析",
                     tt::RuntimeClassOf<tt::profile::CVQResource_CompanyProfile>()})
