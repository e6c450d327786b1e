#include "info/infocenter/hongkong/HongKongBase.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/WizardKeys.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::info {

namespace {

constexpr UINT kFirstShowTimer = 1000;
constexpr int kFirstShowDelay = 200, kActivationDelay = 300;
constexpr int kMostDays = 6144;
constexpr std::string_view kHongKong = "HK";

enum WindowId : int { PagesWindow = 1, TabWindow = 2, HtmlWindow = 1, DayWindow = 3 };

const ToolButton kRefreshButtons[] = {
    {},
    {.id = RefreshPages, .caption = "刷新(&F)", .tip = "刷新内容"},
};

const MenuRow kLanguageMenu[] = {
    {SimplifiedPages, "中文简体"},
    {SimplifiedPages + 1, "中文繁体"},
    {SimplifiedPages + 2, "English"},
};

std::optional<std::vector<HongKongSource>> ReadHongKongSources()
{
    const std::optional<std::string> text = ReadServerFile(kHongKongSourceFile);
    return text ? ParseHongKongSources(*text) : std::nullopt;
}

/// What the view shows of a site's page that the quote server keeps no copy of: nothing is fetched from the network,
/// so the address is offered to the desktop's browser.
std::string OutsidePage(const CompanyPage& page)
{
    return Format("<html><body><h3>%s</h3><p>此页由公司资料网站提供，请在浏览器中打开：</p>"
                  "<p><a href=\"%s\">%s</a></p></body></html>",
                  page.title, page.address, page.address);
}

}  // namespace

// The page view

int CVQHtmView_HKBase::OnCreate()
{
    if (!m_view.Create(this))
        return -1;
    const PageColors& colors = CVQInfoCenterResource::Instance().Settings().listPage;
    m_view.SetPageColors(colors.text, colors.back, colors.link);
    return CVQWnd::OnCreate();
}

void CVQHtmView_HKBase::OnSize(CSize size)
{
    m_view.MoveWindow({0, 0, size.cx, size.cy});
}

// The day list

int CVQList_HKBase::OnCreate()
{
    RegisterAccelerator(VK_RETURN, 0, ListCommand::Enter, "确认");
    return CVQSelectList::OnCreate();
}

void CVQList_HKBase::SetDayColumns(int decimals)
{
    const ListColumnOptions price{.decimals = decimals};
    SetHeadDef<analysisdata>({
        {"日期", 90, &analysisdata::date, {.format = ListFormat::Date}},
        {"开盘", 60, &analysisdata::open, price},
        {"最高", 60, &analysisdata::high, price},
        {"最低", 60, &analysisdata::low, price},
        {"收盘", 60, &analysisdata::close, price},
        {"均价", 60, &analysisdata::average, price},
        {"成交量", 110, &analysisdata::volume},
        {"金额", 110, &analysisdata::amount},
    });
    SetListItemOrder(true, 40);
    EnableSort(true);
    ClearListData();
}

void CVQList_HKBase::OnRButtonUp(UINT flags, CPoint point)
{
    CVQView* view = GetParentView();
    if (!view || GetHeadRect().PtInRect(point))
        return CVQSelectList::OnRButtonUp(flags, point);
    CMenu menu;
    menu.Add(RefreshDays, "刷新数据(&F)");
    menu.TrackPopupMenu(ClientToScreen(point), *view);
}

// The room below the tabs

int CVQWnd_HKBasePages::OnCreate()
{
    if (!m_html.Create("IE方式浏览", this, HtmlWindow) || !m_days.Create("Day List", this, DayWindow))
        return -1;
    ShowHistory(false);
    return CVQWnd::OnCreate();
}

void CVQWnd_HKBasePages::OnSize(CSize size)
{
    m_html.MoveWindow({0, 0, size.cx, size.cy});
    m_days.MoveWindow({0, 0, size.cx, size.cy});
}

void CVQWnd_HKBasePages::ShowHistory(bool history)
{
    m_history = history;
    m_html.ShowWindow(!history);
    m_days.ShowWindow(history);
}

// The view

int CVQView_HKBase::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    LoadToolBar().AddButtons(HongKongLanguageButtons());
    LoadToolBar().AddButtons({std::begin(kRefreshButtons), std::end(kRefreshButtons)});
    if (!m_pagesArea.CreateDocked("Pages", *this, PagesWindow) || !m_tabs.CreateDocked("Tab", *this, TabWindow))
        return -1;
    DockVQWnd(m_tabs, &m_pagesArea, DockSide::Top, 0.2f);
    DayList().SetDayColumns(m_decimals);
    m_tabs.onMenu = [this](CPoint screenPoint) { OnTabMenu(screenPoint); };
    Browser().onNavigate = [this](std::string_view address) { OnLocalPage(address); };
    SetTimer(kFirstShowTimer, kFirstShowDelay);
    return 0;
}

void CVQView_HKBase::OnDestroy()
{
    quotes::ReleaseRequest(m_dayRequest);
    quotes::ReleaseRequest(m_pageRequest);
    CVQView::OnDestroy();
}

void CVQView_HKBase::OnTimer(UINT id)
{
    if (id != kFirstShowTimer)
        return CVQView::OnTimer(id);
    KillTimer(kFirstShowTimer);
    if (std::exchange(m_pagesPending, false))
        BuildPages();
}

void CVQView_HKBase::OnActivateVQView(bool active)
{
    if (active && m_pagesPending)
        SetTimer(kFirstShowTimer, kActivationDelay);
}

void CVQView_HKBase::OnTabMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(kLanguageMenu);
    menu.CheckMenuRadioItem(SimplifiedPages + static_cast<int>(Language()));
    if (quotes::CanRefresh()) {
        menu.AddSeparator();
        menu.Add(RefreshPages, "刷新数据(&F)");
    }
    menu.TrackPopupMenu(screenPoint, *this);
}

PageLanguage CVQView_HKBase::Language() const
{
    return static_cast<PageLanguage>(std::clamp(CVQInfoCenterResource::Instance().Settings().hongKongLanguage, 0, 2));
}

void CVQView_HKBase::SetLanguage(int language)
{
    CVQInfoCenterResource::Instance().Settings().hongKongLanguage = language;
    BuildPages();
}

void CVQView_HKBase::CheckLanguageButton()
{
    for (int language = 0; language < 3; ++language)
        LoadToolBar().SetButtonCheck(SimplifiedButton + language, language == static_cast<int>(Language()));
}

void CVQView_HKBase::BuildPages()
{
    const int current = m_tabs.Current();
    const std::optional<std::string> site = CompanySite(ReadHongKongSources());
    m_pages = site ? BuildCompanyPages(*site, m_code, Language(), Clock::Today()) : std::vector<CompanyPage>{};
    const int shown = current >= 0 && current < std::ssize(m_pages) ? current : 0;
    std::vector<std::string> titles;
    for (const CompanyPage& page : m_pages)
        titles.push_back(page.title);
    m_tabs.SetTabs(titles, shown);
    SetVQViewTitle(Format("%s %s", m_code, m_name));
    CheckLanguageButton();
    if (!m_pages.empty())
        ShowPage(shown);
}

void CVQView_HKBase::ShowPage(int tab)
{
    if (tab < 0 || tab >= std::ssize(m_pages))
        return;
    if (m_tabs.Current() != tab)
        m_tabs.Select(tab);
    const CompanyPage& page = m_pages[tab];
    if (page.kind == CompanyPage::Kind::History)
        ShowHistory();
    else
        ShowWebPage(page);
}

void CVQView_HKBase::ShowWebPage(const CompanyPage& page)
{
    m_pagesArea.ShowHistory(false);
    m_shownPage = page.localCopy;
    if (const std::optional<std::string> copy = ReadServerFile(page.localCopy)) {
        Browser().SetPage(*copy);
        return;
    }
    Browser().SetPage(OutsidePage(page));
    m_shownPage.clear();
    if (!page.localCopy.empty() && !CVQInfoCenterResource::Instance().IsSharedDataMode())
        m_pageRequest = quotes::RequestFileIfNewer(GetSafeHwnd(), m_pageRequest, "HK:" + page.localCopy);
}

void CVQView_HKBase::ShowHistory()
{
    m_pagesArea.ShowHistory(true);
    DayList().SetDayColumns(m_decimals);
    ReadDays();
    if (CVQInfoCenterResource::Instance().IsSharedDataMode())
        return;
    VQStockCode_Packet security;
    security.code = m_code;
    security.market = m_market;
    security.decimals = m_decimals;
    const quotes::RequestId asked = quotes::RequestKDataList(GetSafeHwnd(), m_dayRequest, security, Period::Day);
    if (asked != quotes::kNothingToRequest)
        m_dayRequest = asked;
}

void CVQView_HKBase::ReadDays()
{
    m_dayRows = quotes::ReadDayBars(m_code, m_market, kMostDays);
    std::ranges::reverse(m_dayRows);
    DayList().SetListData(m_dayRows);
}

bool CVQView_HKBase::ChangeSecurity(std::string_view market, std::string_view code, std::string_view name)
{
    if (market != kHongKong) {
        ShowSystemMessageInfo("只应用于港股!");
        return false;
    }
    m_code = CutText(code, 8);
    m_market = market;
    m_name = CutText(name, 16);
    m_decimals = 4;
    if (const auto quote = quotes::GetQuoteByCode(m_code, m_market)) {
        m_decimals = quote->decimals;
        m_name = CutText(quote->name.view(), 16);
    }
    quotes::ReleaseRequest(m_dayRequest);
    BuildPages();
    return true;
}

void CVQView_HKBase::OnLocalPage(std::string_view address)
{
    // The kept pages link each other by their bare names.
    std::string page(address);
    if (page.find_first_of("\\/") == std::string::npos && !m_shownPage.empty())
        page = std::string(DirOfPath(m_shownPage)) + page;
    const std::optional<int> tab = LocalPageTab(page, m_code);
    if (!tab)
        return;
    if (*tab != m_tabs.Current()) {
        m_tabs.Select(*tab);
        PostMessage(WM_VQPROCESSOR, ShowPageTab, *tab);
        return;
    }
    if (const std::optional<std::string> text = ReadServerFile(page)) {
        m_shownPage = page;
        Browser().SetPage(*text);
    }
}

bool CVQView_HKBase::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case SimplifiedPages:
    case SimplifiedPages + 1:
    case SimplifiedPages + 2: SetLanguage(static_cast<int>(command - SimplifiedPages)); return true;
    case SimplifiedButton:
    case SimplifiedButton + 1:
    case SimplifiedButton + 2: SetLanguage(static_cast<int>(command - SimplifiedButton)); return true;
    case RefreshPages: BuildPages(); return true;
    case ShowPageTab: ShowPage(argument.Int()); return true;
    case RefreshDays:
        if (const auto file = LocalFile(Format(kHistoryFile, m_code)))
            (void)RemoveFile(*file);
        quotes::ReleaseRequest(m_dayRequest);
        ShowPage(m_tabs.Current());
        return true;
    case charts::ViewCmd::ShowStock:
    case charts::ViewCmd::FollowStock:
        if (const auto* stock = argument.As<const quotes::VQLPARAM_STOCKCODE*>();
            stock && !stock->code.empty() && (stock->code != m_code || stock->market != m_market))
            ChangeSecurity(stock->market.view(), stock->code.view(), stock->name.view());
        return true;
    case quotes::FEED_NOTICE_DONE:
        if (const auto* notice = quotes::AnswerNotice::From(argument)) {
            if (notice->request == m_pageRequest)
                ShowPage(m_tabs.Current());
            else if (ShowsHistory())
                ReadDays();
        }
        return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

CommandValue CVQView_HKBase::GetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    if (name == "KDataList")
        return static_cast<CVQSelectList*>(&DayList());
    return CVQView::GetVQData(name, first, second);
}

bool CVQView_HKBase::PreTranslateMessage(MSG& message)
{
    if (charts::PassKeyToWizard(message))
        return true;
    return CVQView::PreTranslateMessage(message);
}

}  // namespace tt::info
