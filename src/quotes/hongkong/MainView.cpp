// The main view: its modes, keys, tool bar and commands. What it hands to its windows is in MainViewLinks.cpp.

#include "quotes/hongkong/MainView.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/DockLayouts.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/KeyTable.h"
#include "quotes/hongkong/Frame.h"
#include "quotes/hongkong/lists/BrokerWindows.h"
#include "quotes/hongkong/panels/PageText.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Upkeep.h"

namespace tt::quotes::hongkong {
namespace {

using charts::Docked, charts::Group;

struct ModeRow {
    int id;
    std::string_view caption;
};
/// The modes in the order of their table; each shows the template of its id.
constexpr ModeRow kModes[] = {
    {HKWnd::SingleSecurity, "盈穗市"},
    {HKWnd::MultiBoard, "多盈穗市"},
    {HKWnd::TickList, "成交明细"},
    {HKWnd::CompanyData, "公司资料"},
    {HKWnd::ExchangeNews, "新闻"},
    {HKWnd::TodayNews, "最新消息"},
    {HKWnd::BrokerTracking, "经纪跟踪"},
    {HKWnd::HotBrokers, "活跃经纪"},
    {HKWnd::PageText, "交易所页"},
    {HKWnd::MyStocks, "我的股票"},
    {HKWnd::QuickList, "报价快"},
    {HKWnd::HotStocks, "活跃股票"},
    {HKWnd::SpecialStats, "特别统计"},
    {HKWnd::WarrantGuide, "涡轮指南针"},
    {HKWnd::MarketIndex, "市场指数"},
    {HKWnd::Futures, "期货指南针"},
    {HKWnd::FuturesQuotes, "期货报价快"},
    {HKWnd::Options, "期权"},
    {HKWnd::AShareH, "A+H"},
    {HKWnd::Forex, "外汇"},
    {HKWnd::Metals, "贵金属"},
    {HKWnd::BankRates, "银行利率"},
    {HKWnd::USStocks, "美国股票"},
    {HKWnd::KLine, "技术分析"},
};
constexpr auto kModeIds = [] {
    std::array<int, std::size(kModes)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = kModes[i].id;
    return ids;
}();

/// The assist windows of the K-line chart, each a group of its own along the bottom.
std::vector<VQVIEW_DOCKGROUP> KLineAssistGroups()
{
    namespace ViewWnd = charts::ViewWnd;
    const auto below = [](int id) { return std::vector{Docked(id, ViewWnd::KLine, DockSide::Bottom, 0.1f)}; };
    return {Group(0, "K线雷达", 0, below(ViewWnd::Radar)), Group(1, "K线小视窗", 0, below(ViewWnd::SmallKLine)),
            Group(2, "K线数据", 0, below(ViewWnd::KData)), Group(3, "区域统计", 0, below(ViewWnd::Statistics))};
}

constexpr KeyRow kKeys[] = {
    {VK_RETURN, Modifier::None, DeskCmd::CycleMain, "盈穗市/Tick/分析"},
    {VK_F2, Modifier::None, DeskCmd::ShowSingle, "动态行情列表"},
    {VK_F4, Modifier::None, DeskCmd::ShowTicks, "分时走势图"},
    {VK_F6, Modifier::None, DeskCmd::ShowChart, "技术指标分析"},
    {VK_ESCAPE, Modifier::None, DeskCmd::Escape, "返回"},
};

struct ButtonRow {
    UINT id;
    std::string_view caption;
    std::string_view tip;
};
constexpr ButtonRow kButtons[] = {
    {DeskCmd::ToggleNavigation, "向导", "显示/隐藏向导"},
    {DeskCmd::Back, "后退", "返回上一画面"},
    {DeskCmd::Forward, "前进", "前进到下一画面"},
    {DeskCmd::FloatingMonitor, "浮动", "浮动视窗"},
    {DeskCmd::Export, "输出", "将数据输出到Excel"},
    {DeskCmd::LayoutMenu, "版面", "多盈穗市的版面"},
    {DeskCmd::AddStock, "增加", ""},
    {DeskCmd::DeleteStock, "删除", ""},
    {DeskCmd::EditStock, "修改", ""},
    {DeskCmd::UpdateTime, "更新时间", "最后更新时间"},
};

// Indexed by resolution less one, so the order has to follow DeskChoices from Small to Large.
constexpr std::string_view kResolutionTexts[] = {"800x600", "1024x768", "1280x1024"};
// Parts of file names, not captions: their spelling has to match the scheme files, and the third
// one serves DeskChoices::Olive.
constexpr std::string_view kSchemeTexts[] = {"Blue", "Sliver", "Green"};

/// Whether the window of the mode shows the financial market's quotes.
bool ShowsFinancialMarket(int mode)
{
    constexpr int kFinancialModes[] = {HKWnd::Forex, HKWnd::Metals, HKWnd::BankRates, HKWnd::USStocks};
    return std::ranges::find(kFinancialModes, mode) != std::end(kFinancialModes);
}

}  // namespace

// Only the height counts: 1366x768 gives Medium, 1920x1080 gives Large and 1280x720 gives Small.
std::int32_t ResolutionForScreen(CSize screen)
{
    if (screen.cy >= 1024)
        return DeskChoices::Large;
    return screen.cy >= 768 ? DeskChoices::Medium : DeskChoices::Small;
}

std::string SchemeFileName(std::int32_t scheme, std::int32_t resolution)
{
    // Both numbers are clamped because they come from saved settings and index the text tables.
    // Medium and Blue give "HKLumo1024x768Blue.set".
    const auto sized = std::clamp(resolution, static_cast<std::int32_t>(DeskChoices::Small),
                                  static_cast<std::int32_t>(DeskChoices::Large));
    const auto colored =
        std::clamp(scheme, static_cast<std::int32_t>(DeskChoices::Blue), static_cast<std::int32_t>(DeskChoices::Olive));
    return "HKLumo" + std::string(kResolutionTexts[sized - 1]) + std::string(kSchemeTexts[colored]) + ".set";
}

CHKChartView::CHKChartView()
{
    m_StockHQ.code = "00001";
    m_StockHQ.market = "HK";
}

CHKChartView::~CHKChartView() = default;

// Null when the view sits in some other kind of frame, or in none; callers then act on the view
// alone or do nothing.
CHKChartFrame* CHKChartView::Frame() const
{
    return dynamic_cast<CHKChartFrame*>(GetParentFrame());
}

// A mode's id is also the id of its window template, so the main window's id tells the mode. 0
// means that there is no main window.
int CHKChartView::ShownMode() const
{
    const CVQWnd* main = GetMainVQWnd();
    return main ? main->GetVQWndID() : 0;
}

// Shows a mode without writing history, which is the frame's part. The table position found here
// must equal the index of the view mode, which holds because InitilizeOperateMode adds the modes
// in the same order. An unknown id or a mode without a window leaves the view as it is.
bool CHKChartView::ShowDeskMode(int mode)
{
    const auto row = std::ranges::find(kModeIds, mode);
    if (row == kModeIds.end())
        return false;
    const int index = static_cast<int>(row - kModeIds.begin());
    if (!HasModeWindow(index))
        return false;
    ApplyMode(index);
    return ShownMode() == mode;
}

// Defaults are set before the variables are registered, so a setting with no saved value keeps its
// default.
void CHKChartView::InitilizeSet()
{
    charts::SetBoardDefaults(m_PanFont, m_PanColor, m_PanSet, false);
    charts::SetListDefaults(&m_listFonts, &m_listColors, &m_listSet, false);
    RegisterDeskSettings();
}

// Every setting has a number of its own, and a new one needs a number that is not yet taken here.
// The order of trades is missing from the list because it is kept in m_PanSet, from where Choices
// reads it.
void CHKChartView::RegisterDeskSettings()
{
    RegisterSaveData(5000, m_listFonts);
    RegisterSaveData(5001, m_listColors);
    RegisterSaveData(5002, m_listSet);
    RegisterSaveData(5010, m_choices.brokerNames);
    RegisterSaveData(5011, m_floatingMonitorShown);
    RegisterSaveData(5100, m_choices.scheme);
    RegisterSaveData(5101, m_choices.resolution);
    RegisterSaveData(5102, m_choices.colors.rise);
    RegisterSaveData(5103, m_choices.colors.fall);
    RegisterSaveData(5104, m_choices.colors.flat);
    RegisterSaveData(5105, m_screenWidth);
    RegisterSaveData(5106, m_screenHeight);
}

void CHKChartView::InitilizeOperateMode()
{
    // Templates come first, since each mode names the template that it shows by id.
    for (const DeskWindowTemplate& row : DeskWindowTemplates())
        AddWindowTemplate(row.id, DeskText(row.caption), row.windowClass);
    for (const ModeRow& row : kModes) {
        AddViewMode({DeskText(row.caption), row.id,
                     row.id == HKWnd::KLine ? KLineAssistGroups() : std::vector<VQVIEW_DOCKGROUP>{}});
    }
}

int CHKChartView::OnCreate()
{
    if (CVQPLXChartView::OnCreate() == -1)
        return -1;
    // The analysis view binds these keys to the same commands under texts of its own.
    for (const KeyRow& row : kKeys)
        UnregisterAccelerator(row.command);
    RegisterKeyTable(*this, kKeys, DeskText);
    CreateToolBar();
    m_selectors.Fill();
    BuildLayoutMenu();
    // The code and market may be all that is known so far; a quote found fills in the rest, and
    // without one they stay as they are.
    if (auto quote = GetQuoteByCode(m_StockHQ.code.view(), m_StockHQ.market.view()))
        m_StockHQ = *quote;
    m_selectors.RestoreStock();
    m_selectors.RestoreIndex();
    const CSize screen = GetVirtualScreen().Size();
    // The scheme is reloaded only when the screen differs from the remembered one, so a later
    // start on the same screen keeps the settings as they were saved. Coming from 1024x768 to
    // 1280x1024, automatic resolution moves from Medium to Large. A fixed resolution does not
    // reload here.
    if (m_choices.resolution == DeskChoices::Automatic && (screen.cx != m_screenWidth || screen.cy != m_screenHeight))
        LoadColorScheme();
    // Remembered even when the load failed, so it is not tried again here until the screen
    // changes.
    m_screenWidth = screen.cx;
    m_screenHeight = screen.cy;
    m_created = true;
    // The first mode's window was made before the view was whole: it gets its settings now.
    LinkDeskWindows();
    SetDocumentModify();
    // Posted and not called, so that the monitor is made after this creation has ended. With no
    // monitor yet, the command creates one and sets the flag to 1 instead of flipping the saved 1
    // to 0.
    if (m_floatingMonitorShown && Desk().floatingMonitorClass)
        PostMessage(WM_VQPROCESSOR, DeskCmd::FloatingMonitor);
    SetTimer(kClockTimer, 1000);
    ShowModeButtons(ShownMode());
    return 0;
}

void CHKChartView::CreateToolBar()
{
    CVQToolBar& bar = LoadToolBar();
    m_toolBar = &bar;
    std::vector<ToolButton> buttons;
    for (const ButtonRow& row : kButtons)
        buttons.push_back({.id = row.id, .caption = DeskText(row.caption), .tip = DeskText(row.tip)});
    bar.AddButtons(buttons);
    m_selectors.Create(bar);
}

void CHKChartView::BuildLayoutMenu()
{
    const auto text = [](std::string_view caption) { return GetVFCLanguageString(kMenuLanguageKey, caption); };
    m_layoutMenu = CMenu();
    m_layoutMenu.Add(DeskCmd::TwoSideBySide, text("两个股票(左右)"));
    m_layoutMenu.Add(DeskCmd::TwoAbove, text("两个股票(上下)"));
    m_layoutMenu.Add(DeskCmd::FourBoards, text("四个股票"));
    m_layoutMenu.Add(DeskCmd::NineBoards, text("九个股票"));
    m_layoutMenu.AddSeparator();
    m_layoutMenu.Add(DeskCmd::TwoColumns, text("两列"));
    m_layoutMenu.Add(DeskCmd::ThreeColumns, text("三列"));
    m_layoutMenu.AddSeparator();
    m_layoutMenu.Add(DeskCmd::TwoRows, text("两行"));
    m_layoutMenu.Add(DeskCmd::ThreeRows, text("三行"));
}

// Opens only in the multi-board mode, whose grid the menu describes; in other modes the button
// does nothing.
void CHKChartView::PopupLayoutMenu()
{
    const auto* boards = dynamic_cast<const DeskWindow*>(GetMainVQWnd());
    if (!boards || ShownMode() != HKWnd::MultiBoard || !m_toolBar)
        return;
    // The items that describe the panel's grid are checked.
    const CSize grid = boards->BoardGrid();
    for (const UINT item : {DeskCmd::FourBoards, DeskCmd::NineBoards, DeskCmd::TwoColumns, DeskCmd::ThreeColumns,
                            DeskCmd::TwoRows, DeskCmd::ThreeRows})
        m_layoutMenu.CheckMenuItem(item, false);
    if (grid.cx == 2 && grid.cy == 2)
        m_layoutMenu.CheckMenuItem(DeskCmd::FourBoards);
    if (grid.cx == 3 && grid.cy == 3)
        m_layoutMenu.CheckMenuItem(DeskCmd::NineBoards);
    // The arithmetic needs ThreeColumns to follow TwoColumns directly, and likewise for the rows.
    // A grid 3 wide and 2 high checks three columns and two rows; one of 2 by 2 checks four
    // boards, two columns and two rows.
    if (grid.cx == 2 || grid.cx == 3)
        m_layoutMenu.CheckMenuItem(DeskCmd::TwoColumns + (grid.cx - 2));
    if (grid.cy == 2 || grid.cy == 3)
        m_layoutMenu.CheckMenuItem(DeskCmd::TwoRows + (grid.cy - 2));
    m_toolBar->PopupVQToolBarMenu(*this, DeskCmd::LayoutMenu, m_layoutMenu);
}

// The quote is copied into the view before the switch, so the new window can start with that
// security. Going through the frame records the mode in the history; without a frame it is only
// shown. The command counts as handled even if the mode could not be shown.
bool CHKChartView::ShowModeWithQuote(int mode, CommandValue argument)
{
    // 0 and -1 are arguments without a quote; -1 is not a null pointer, so it has to be caught
    // before the copy.
    if (const auto* quote = argument.As<const stock_hq*>();
        quote && argument.As<std::intptr_t>() != -1 && argument.As<std::intptr_t>() != 0)
        m_StockHQ = *quote;
    if (CHKChartFrame* frame = Frame())
        frame->SwitchMode(mode);
    else
        ShowDeskMode(mode);
    return true;
}

bool CHKChartView::OnVQProcessor(UINT command, CommandValue argument)
{
    CHKChartFrame* frame = Frame();
    switch (command) {
    // Goes round from the single security to the ticks, to the chart and back. In other modes the
    // answer is false, so the caller learns that the command went unhandled.
    case DeskCmd::CycleMain:
        switch (ShownMode()) {
        case HKWnd::SingleSecurity: return ShowModeWithQuote(HKWnd::TickList, argument);
        case HKWnd::TickList: return ShowModeWithQuote(HKWnd::KLine, argument);
        case HKWnd::KLine: return ShowModeWithQuote(HKWnd::SingleSecurity, argument);
        default: return false;
        }
    case DeskCmd::ShowSingle: return ShowModeWithQuote(HKWnd::SingleSecurity, argument);
    case DeskCmd::ShowTicks: return ShowModeWithQuote(HKWnd::TickList, argument);
    case DeskCmd::ShowChart: return ShowModeWithQuote(HKWnd::KLine, argument);
    // Here the argument is the mode's number. Passed on, it would be taken for a quote's address,
    // so an empty one goes instead.
    case DeskCmd::ShowMode: return ShowModeWithQuote(argument.As<int>(), {});
    case DeskCmd::Escape:
    case DeskCmd::Back:
        if (frame)
            frame->StepBack();
        return true;
    case DeskCmd::Forward:
        if (frame)
            frame->StepForward();
        return true;
    case DeskCmd::LayoutMenu: PopupLayoutMenu(); return true;
    case DeskCmd::TwoSideBySide:
    case DeskCmd::TwoAbove:
    case DeskCmd::FourBoards:
    case DeskCmd::NineBoards:
    case DeskCmd::TwoColumns:
    case DeskCmd::ThreeColumns:
    case DeskCmd::TwoRows:
    case DeskCmd::ThreeRows:
    case DeskCmd::PreviousBoards:
    case DeskCmd::NextBoards:
        // The panel's layouts share their numbers with the chart's drawing commands, which the other modes keep.
        if (ShownMode() == HKWnd::MultiBoard)
            return RelayToMainWindow(command, argument);
        return CVQPLXChartView::OnVQProcessor(command, argument);
    case chartkernel::ChartCmd::ContextMenu: return RelayToMainWindow(command, argument) || PopupMenuOfFocus();
    case DeskCmd::Export: ExportMainWindow(); return true;
    case DeskCmd::ToggleNavigation:
        if (frame)
            frame->ToggleNavigation();
        return true;
    case DeskCmd::FloatingMonitor: ToggleFloatingMonitor(); return true;
    case DeskCmd::EditMyStocks: EditFirstSelfSelected(); return true;
    default: return CVQPLXChartView::OnVQProcessor(command, argument);
    }
}

// Finds a menu for the keyboard in steps: pick a target window, offer the command to it and its
// parents up to the main window, and at last imitate a right click. The answer is false only
// without a main window, and true even if the click opened nothing.
bool CHKChartView::PopupMenuOfFocus()
{
    CWnd* main = GetMainVQWnd();
    if (!main)
        return false;
    // The focus, or else the window in the main one's upper left corner, where a menu of the keyboard opens.
    constexpr CPoint kMenuPoint{36, 36};
    CWnd* target = CWnd::GetFocus();
    if (!target || !main->IsChild(target)) {
        // The focus may lie in another pane; then the window at the corner is taken, or the main
        // window itself if that spot belongs to something foreign.
        CWnd* corner = CWnd::WindowFromPoint(main->ClientToScreen(kMenuPoint));
        target = corner && main->IsChild(corner) ? corner : main;
    }
    // A window inside the main one may know the command, as the lists of a desk window do.
    for (CWnd* window = target; window && window != main; window = window->GetParent())
        if (auto* channel = dynamic_cast<CVQWnd*>(window);
            channel && channel->OnVQProcessor(chartkernel::ChartCmd::ContextMenu, {}))
            return true;
    // Else what a right click there opens, on a list's cursor row.
    CPoint point = target->ScreenToClient(main->ClientToScreen(kMenuPoint));
    if (const auto* list = dynamic_cast<const CVQListCtrl*>(target); list && list->GetCursorLine() >= 0)
        point = list->GetItemRect(list->GetCursorLine()).CenterPoint();
    target->OnRButtonDown(0, point);
    target->OnRButtonUp(0, point);
    return true;
}

void CHKChartView::EditFirstSelfSelected()
{
    if (!Desk().classes)
        return;
    const auto first = GetMyFirstStocks({}, 0, false);
    if (!first)
        return;
    SetSelfSel2(*first, true);
    // The lists read their members again.
    m_nLastPosition = -1;
}

void CHKChartView::OnSize(CSize size)
{
    // The base lays out the tool bar first, as the monitor's place is worked out from it.
    charts::CVQPLXChartView::OnSize(size);
    // The monitor floats above the tool bar, which has moved with the view: it would now cover the boards.
    if (auto* floating = dynamic_cast<DeskFloatingMonitor*>(Desk().floatingMonitor.get()))
        floating->FollowDesk(FloatingMonitorFirstPlace());
}

// The first command makes the monitor and sets the flag; later ones only flip the flag, and the
// window stays alive while hidden. The flag is the user's wish and is saved; whether the window is
// visible also depends on the desk.
void CHKChartView::ToggleFloatingMonitor()
{
    DeskModule& desk = Desk();
    if (!desk.floatingMonitorClass)
        return;
    if (desk.floatingMonitor) {
        m_floatingMonitorShown = !m_floatingMonitorShown;
    } else {
        desk.floatingMonitor = OwnedWnd<CVQWnd>(desk.floatingMonitorClass.CreateObject().release());
        auto* floating = dynamic_cast<DeskFloatingMonitor*>(desk.floatingMonitor.get());
        if (!floating || !floating->CreateFloat(GetVQMainFrame(), FloatingMonitorFirstPlace())) {
            // A half-made monitor is dropped, so the next command starts over, and the flag and
            // the button keep their old state.
            desk.floatingMonitor.reset();
            return;
        }
        if (auto* monitor = dynamic_cast<DeskWindow*>(desk.floatingMonitor.get()))
            monitor->TakeDeskSettings(Settings());
        m_floatingMonitorShown = 1;
    }
    // The desk may be made in a tab that is not shown: the monitor waits for it.
    ShowFloatingMonitorWithDesk(IsWindowVisible());
    if (m_toolBar)
        m_toolBar->SetButtonCheck(DeskCmd::FloatingMonitor, m_floatingMonitorShown != 0);
    SetDocumentModify();
}

void CHKChartView::ShowFloatingMonitorWithDesk(bool deskShown)
{
    // Hiding the desk leaves the flag alone, so the monitor can return with the desk.
    if (CVQWnd* floating = Desk().floatingMonitor.get(); floating && floating->GetSafeHwnd())
        floating->ShowWindow(deskShown && m_floatingMonitorShown != 0);
}

// The first time, the monitor sits at the right end of the tool bar, where it covers none of the desk's controls.
CPoint CHKChartView::FloatingMonitorFirstPlace() const
{
    if (!m_toolBar || !m_toolBar->GetSafeHwnd())
        return {};
    const CRect bar = m_toolBar->GetWindowRect();
    // Right-aligned with 8 pixels to spare, but not left of the bar's own start when the bar is
    // narrower than the monitor.
    return {std::max(bar.left, bar.right - kFloatingMonitorWidth - 8), bar.top};
}

// When the code is refused nothing is refreshed. Otherwise the lists are told to read again before
// the windows get the new security and the view is refreshed.
void CHKChartView::SetCurrentSecurity(std::string_view code, std::string_view market)
{
    if (!SetChartStockCode(code, market))
        return;
    m_nLastPosition = -1;
    LinkDeskWindows();
    ReflashView(0);
}

void CHKChartView::OnActivateVQView(bool active)
{
    // The analysis view takes over the security that another view showed last; the desk keeps to Hong Kong's.
    const stock_hq kept = m_StockHQ;
    CVQPLXChartView::OnActivateVQView(active);
    const auto ours = [](const stock_hq& quote) { return quote.market.view() == "HK" || quote.market.view() == "HKF"; };
    // Only a foreign security that replaced a Hong Kong one is undone: if the kept one was foreign
    // as well, the base's choice stands.
    if (!ours(m_StockHQ) && ours(kept)) {
        m_StockHQ = kept;
        ReflashView();
    }
}

void CHKChartView::OnTimer(UINT id)
{
    if (id != kClockTimer) {
        CVQPLXChartView::OnTimer(id);
        return;
    }
    ShowUpdateTime();
    m_selectors.RefillOptions();
}

void CHKChartView::ShowUpdateTime()
{
    if (!Desk().quoteData || !m_toolBar)
        return;
    // Before the market's first update there is no time to show. While the market's quotes are not live, the button
    // says so for every window of the view, with or without a time. The rates, metals and New York shares are those
    // of the financial market, which a server may serve or not apart from the exchange's.
    const int market = ShowsFinancialMarket(ShownMode()) ? +Market::KF : +Market::HK;
    // A negative time counts as none. The button's text depends on the time and the standing
    // alone, so while neither changes it is left untouched, though the timer calls each second.
    const int seconds = std::max(GetLastUpdateTime(market), 0);
    const QuoteStanding standing = GetQuoteStanding(market == Market::KF ? "KF" : "HK");
    if (seconds == m_lastUpdate && standing == m_shownStanding)
        return;
    m_lastUpdate = seconds;
    m_shownStanding = standing;
    const std::string mark = standing == QuoteStanding::Live ? std::string() : DeskText(StaleQuoteMark(standing));
    // 34205 seconds give 9 hours, 570 % 60 = 30 minutes and 5 seconds, hence ":09:30:05".
    const std::string time =
        seconds > 0 ? Format(":%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60) : std::string();
    m_toolBar->SetButtonText(DeskCmd::UpdateTime, DeskText("更新时间") + time + mark);
}

// The selectors come first. A key they use is turned into WM_NULL, so that whoever still receives
// it finds nothing to do. A key that belongs to the focus skips the base's handling, and false
// lets it travel on to its window.
bool CHKChartView::PreTranslateMessage(MSG& message)
{
    if (m_selectors.OnKey(message)) {
        message.message = WM_NULL;
        return true;
    }
    if (KeysStayWithFocus(message))
        return false;
    return CVQPLXChartView::PreTranslateMessage(message);
}

// The broker table finds a seat by the digits typed into it, and the page list a page: the keyboard wizard, which the
// analysis view opens on any typed character, would take them first.
bool CHKChartView::KeysStayWithFocus(const MSG& message) const
{
    if (message.message != WM_KEYDOWN && message.message != WM_CHAR)
        return false;
    const CWnd* focus = CWnd::GetFocus();
    for (const CWnd* window = focus; window; window = window->GetParent()) {
        if (dynamic_cast<const CVQWndHKBrokerList*>(window) || dynamic_cast<const CVQWndHKPageTextList*>(window))
            return true;
    }
    return false;
}

// The order of trades has its home in m_PanSet, so the copy in m_choices is replaced on the way
// out; SetChoices writes both.
DeskChoices CHKChartView::Choices() const
{
    DeskChoices choices = m_choices;
    choices.newestTradeFirst = m_PanSet.ticksUpward != 0;
    return choices;
}

void CHKChartView::SetChoices(const DeskChoices& choices)
{
    m_choices = choices;
    m_PanSet.ticksUpward = choices.newestTradeFirst ? 1 : 0;
    SetPriceFieldColor_Price(choices.colors.rise, choices.colors.fall, choices.colors.flat);
    LinkDeskWindows();
    SetDocumentModify();
}

// Any failure along the way returns false before the windows are refreshed or the document is
// marked. Automatic is resolved to a size here, since the file names know only the three sizes.
bool CHKChartView::LoadColorScheme()
{
    const CSize screen = GetVirtualScreen().Size();
    const std::int32_t resolution =
        m_choices.resolution == DeskChoices::Automatic ? ResolutionForScreen(screen) : m_choices.resolution;
    const std::string stored = GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\template\\vqlumo\\Schemes\\" +
                               SchemeFileName(m_choices.scheme, resolution);
    const auto file = ResolvePath(stored);
    if (!file || !FileExists(*file) || !ReadSchemeData(*file))
        return false;
    m_nLastPosition = -1;
    if (CVQWnd* main = GetMainVQWnd()) {
        main->TimerReflash();
        main->Invalidate();
    }
    SetDocumentModify();
    return true;
}

void CHKChartView::ShowSchemeInFrame() const
{
    // By `DeskChoices::Scheme`.
    constexpr UINT kFrameCommands[] = {MainFrameCmd::BlueScheme, MainFrameCmd::SilverScheme, MainFrameCmd::OliveScheme};
    CWnd* main = GetMainWnd();
    // The scheme indexes the array, so an unknown number sends nothing, where SchemeFileName
    // clamps it to the nearest scheme.
    if (main && m_choices.scheme >= 0 && m_choices.scheme < std::ssize(kFrameCommands))
        main->SendCommand(kFrameCommands[m_choices.scheme]);
}

// The caller gets copies: changing them does not change the view's own settings.
void CHKChartView::FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set)
{
    fonts = m_listFonts;
    colors = m_listColors;
    set = m_listSet;
}

}  // namespace tt::quotes::hongkong
