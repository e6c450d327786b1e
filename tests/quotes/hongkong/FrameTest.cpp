// The desk's frame in the terminal, on the practice market: its panes, the navigation, the keys of the main view, the
// history and the export.

#include "quotes/hongkong/Frame.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/ViewWindows.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/hongkong/IndexMonitor.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hongkong/Navigation.h"
#include "quotes/hongkong/Resource.h"
#include "quotes/hongkong/lists/BrokerWindows.h"
#include "quotes/hongkong/lists/QuoteLists.h"
#include "quotes/hongkong/lists/WarrantGuide.h"
#include "quotes/hongkong/panels/FloatMonitor.h"
#include "quotes/hongkong/panels/SecurityPage.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Upkeep.h"
#include "support/terminal/LiveTerminal.h"

#include <set>

namespace tt::quotes::hongkong {
namespace {

class FrameTest : public test::UiTest {
protected:
    void Open()
    {
        ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("00001", "HK").has_value(); }));
        frame = dynamic_cast<CHKChartFrame*>(ActiveVQView(DeskView::Frame));
        ASSERT_TRUE(frame);
        Pump();
        view = frame->MainView();
        ASSERT_TRUE(view && frame->Navigation() && frame->IndexMonitor() && frame->NewsMonitor());
        navigation = &frame->Navigation()->Window();
    }

    void ClickButton(int id)
    {
        const CRect button = navigation->ButtonRect(id);
        ASSERT_FALSE(button.IsRectEmpty()) << id;
        Click(*navigation, button.CenterPoint());
        Pump();
    }

    /// The desk is one of the plug-ins that the terminal loads for every test.
    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts"}, .ownPlugin = GetResourceClasses_DLL}};
    CHKChartFrame* frame = nullptr;
    CHKChartView* view = nullptr;
    CVQWndHKNavigation* navigation = nullptr;
};

TEST_F(FrameTest, TheFrameHasItsPanesAndTheNavigationOpensTheModes)
{
    Open();
    EXPECT_TRUE(frame->IndexMonitor()->IsWindowVisible());
    EXPECT_TRUE(navigation->IsWindowVisible());
    EXPECT_TRUE(Shows(*frame->IndexMonitor(), "恒生指数"));
    EXPECT_TRUE(Shows(*navigation, "经纪跟踪"));
    // The half buttons share their rows.
    EXPECT_EQ(navigation->ButtonRect(HKWnd::Forex).top, navigation->ButtonRect(HKWnd::Metals).top);
    EXPECT_EQ(navigation->ButtonRect(HKWnd::Forex).Width(), 40);
    EXPECT_EQ(navigation->ButtonRect(HKWnd::AShareH).Width(), 82);
    EXPECT_LT(navigation->ButtonRect(HKWnd::Forex).top, navigation->ButtonRect(HKWnd::BankRates).top);

    ClickButton(HKWnd::BrokerTracking);
    EXPECT_EQ(view->ShownMode(), HKWnd::BrokerTracking);
    EXPECT_EQ(navigation->Highlighted(), HKWnd::BrokerTracking);
    ClickButton(HKWnd::KLine);
    EXPECT_EQ(view->ShownMode(), HKWnd::KLine);
    EXPECT_EQ(navigation->Highlighted(), HKWnd::KLine);

    // The frame's entry commands count the table's rows, separators included.
    constexpr int kPageTextEntry = 15;
    EXPECT_TRUE(frame->OnVQProcessor(FrameCmd::FirstNavigationEntry + kPageTextEntry, 0));
    EXPECT_EQ(view->ShownMode(), HKWnd::PageText);
    EXPECT_EQ(navigation->Highlighted(), HKWnd::PageText);
    EXPECT_FALSE(navigation->OpenEntry(5));
    EXPECT_FALSE(navigation->OpenEntry(40));
    // The feed's notice for the Hong Kong market reaches the frame, which stays on its mode.
    EXPECT_EQ(GetResourceData(kResourceName, kFeedNotice, MarketBit(Market::HK)).As<int>(), 1);
    Pump();
    EXPECT_EQ(view->ShownMode(), HKWnd::PageText);
    EXPECT_EQ(navigation->Highlighted(), HKWnd::PageText);
}

TEST_F(FrameTest, KeysCycleTheMainWindowAndTheHistoryStepsBack)
{
    Open();
    const auto press = [&](UINT key) {
        view->GetMainVQWnd()->SetFocus();
        Press(key);
        Pump();
        return view->ShownMode();
    };
    EXPECT_EQ(press(VK_F4), HKWnd::TickList);
    EXPECT_EQ(press(VK_F2), HKWnd::SingleSecurity);
    EXPECT_EQ(press(VK_RETURN), HKWnd::TickList);
    EXPECT_EQ(press(VK_RETURN), HKWnd::KLine);
    EXPECT_EQ(press(VK_RETURN), HKWnd::SingleSecurity);
    EXPECT_EQ(press(VK_F6), HKWnd::KLine);
    // Esc and "后退" walk back through what was shown, "前进" forward again.
    EXPECT_EQ(press(VK_ESCAPE), HKWnd::SingleSecurity);
    EXPECT_EQ(press(VK_ESCAPE), HKWnd::KLine);
    view->OnVQProcessor(DeskCmd::Forward, 0);
    EXPECT_EQ(view->ShownMode(), HKWnd::SingleSecurity);
    // Enter in a mode that is not in the cycle is left to the window.
    ClickButton(HKWnd::BrokerTracking);
    EXPECT_FALSE(view->OnVQProcessor(DeskCmd::CycleMain, 0));
    EXPECT_EQ(view->ShownMode(), HKWnd::BrokerTracking);
}

TEST_F(FrameTest, TheDesksSecurityFollowsTheMarketWhateverTheModeShows)
{
    // The broker tables ask for nothing of the security: the view's own refresh keeps it current.
    Open();
    ClickButton(HKWnd::BrokerTracking);
    const std::int32_t time = view->CurrentQuote().time;
    EXPECT_TRUE(WaitUntil([&] { return view->CurrentQuote().time > time; }, 15000));
}

TEST_F(FrameTest, TheContextMenuKeyAndTheDrawingCommandsReachEveryMode)
{
    Open();
    // "/" and the keypad's divide key open the menu of the window shown, where it has one.
    struct ModeMenu {
        int mode;
        bool hasMenu;
    };
    for (const auto [mode, hasMenu] : std::initializer_list<ModeMenu>{{HKWnd::SingleSecurity, true},
                                                                      {HKWnd::MultiBoard, false},
                                                                      {HKWnd::TickList, false},
                                                                      {HKWnd::BrokerTracking, false},
                                                                      {HKWnd::QuickList, true},
                                                                      {HKWnd::PageText, false},
                                                                      {HKWnd::Futures, true},
                                                                      {HKWnd::Options, false},
                                                                      {HKWnd::Forex, true},
                                                                      {HKWnd::KLine, true}}) {
        view->OnVQProcessor(DeskCmd::ShowMode, mode);
        Pump();
        ASSERT_EQ(view->ShownMode(), mode);
        for (const bool typed : {true, false}) {
            view->GetMainVQWnd()->SetFocus();
            const std::size_t unhandled = UnhandledCommands().size();
            LastMenu() = {};
            if (typed)
                Type("/");
            else
                Press(VK_DIVIDE);
            Pump();
            EXPECT_EQ(UnhandledCommands().size(), unhandled) << mode;
            EXPECT_EQ(!LastMenu().items.empty(), hasMenu) << mode;
        }
    }
    // The panel's layouts share their numbers with the chart's drawing commands, which the other modes keep.
    const bool continuous = chartkernel::KeepsDrawingTool();
    EXPECT_TRUE(view->OnVQProcessor(chartkernel::ChartCmd::RepeatDrawing, 0));
    EXPECT_NE(chartkernel::KeepsDrawingTool(), continuous);
    EXPECT_TRUE(view->OnVQProcessor(chartkernel::ChartCmd::RepeatDrawing, 0));
    EXPECT_EQ(chartkernel::KeepsDrawingTool(), continuous);
}

// The security page's intraday chart turns the drawing tools on from its own menu: they leave with the desk, for
// another tab or a notice that came up, and come back with it.
TEST_F(FrameTest, TheDrawingToolsOfTheSecurityPagesChartComeBackWithTheDesk)
{
    Open();
    view->OnVQProcessor(DeskCmd::ShowMode, HKWnd::SingleSecurity);
    Pump();
    auto* page = dynamic_cast<CVQWndHKHLS*>(view->GetMainVQWnd());
    ASSERT_TRUE(page && page->Chart() && page->Chart()->IsWindowVisible());
    CVQToolBar* bar = chartkernel::CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame();
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->IsWindowVisible());
    page->Chart()->SendCommand(chartkernel::ChartCmd::DrawingToolBar);
    ASSERT_TRUE(bar->IsWindowVisible());
    view->OnActivateVQView(false);
    EXPECT_FALSE(bar->IsWindowVisible());
    view->OnActivateVQView(true);
    EXPECT_TRUE(bar->IsWindowVisible());

    CVQView* analysis = GetActiveVQDocumentView(charts::kChartDocuments);
    ASSERT_TRUE(analysis);
    ActiveVQView(*analysis);
    Pump();
    EXPECT_FALSE(bar->IsWindowVisible()) << "over the analysis view's tab";
    ActiveVQView(*frame);
    Pump();
    EXPECT_TRUE(bar->IsWindowVisible()) << "back on the desk's tab";
}

TEST_F(FrameTest, TheScreensToGoToAreThoseOfTheAnalysisViewWhichTheDeskHasNone)
{
    Open();
    // The desk's own modes stand where the analysis view has its screens: none of them may be offered as one.
    for (const int mode : {HKWnd::SingleSecurity, HKWnd::PageText, HKWnd::KLine}) {
        view->OnVQProcessor(DeskCmd::ShowMode, mode);
        Pump();
        ASSERT_EQ(view->ShownMode(), mode);
        CMenu menu;
        view->CreatePLXChartMainRMenu(menu);
        const auto goTo = std::ranges::find(menu.items, std::string("转到(&G)"), &MenuItem::text);
        ASSERT_NE(goTo, menu.items.end()) << mode;
        for (const MenuItem& item : goTo->popup.items) {
            // The lock to a security is offered as the security selected allows.
            if (item.id == 0 || item.id == charts::ViewKey::LockStock)
                continue;
            // The desk's chart is the analysis view's K-line chart, which the item names though it cannot show it.
            EXPECT_EQ(item.checked, mode == HKWnd::KLine && item.id == charts::KLineMenuCmd::Chart)
                << mode << " " << item.text;
            EXPECT_EQ(item.enabled, item.id == charts::ViewKey::LockScreen) << mode << " " << item.text;
        }
        EXPECT_FALSE(goTo->popup.Find(charts::Screen::Bulletins)) << mode;
    }
}

TEST_F(FrameTest, TheKeysAndCommandsOfTheAnalysisScreensLeaveTheDesksModeAlone)
{
    Open();
    // F3, F12, Alt+F2 and Ctrl+F2 of the main frame: their screens are greyed in "转到", and the desk's own modes in
    // those places (the second is "多盈穗市") are not theirs to show.
    const std::pair<UINT, UINT> keys[] = {
        {VK_F3, Modifier::None}, {VK_F12, Modifier::None}, {VK_F2, Modifier::Alt}, {VK_F2, Modifier::Ctrl}};
    const UINT commands[] = {charts::Screen::StarChart,        charts::Screen::MultiList,
                             charts::Screen::Ranking,          charts::Screen::Grid,
                             charts::Screen::Bulletins,        charts::ViewKey::StarScreen,
                             charts::ViewKey::MultiListScreen, charts::ViewKey::RankingScreen,
                             charts::ViewKey::IntradayScreen,  charts::ViewKey::KLineScreen,
                             charts::MenuCmd::HotLists,        charts::MenuCmd::MultiList,
                             charts::MenuCmd::StarChart,       charts::IntradayMenuCmd::Grid,
                             charts::KLineMenuCmd::Grid};
    for (const int mode : {HKWnd::SingleSecurity, HKWnd::PageText}) {
        view->OnVQProcessor(DeskCmd::ShowMode, mode);
        Pump();
        ASSERT_EQ(view->ShownMode(), mode);
        for (const auto& [key, modifiers] : keys) {
            view->GetMainVQWnd()->SetFocus();
            Press(key, modifiers);
            Pump();
            EXPECT_EQ(view->ShownMode(), mode) << "key " << key << " with " << modifiers;
        }
        for (const UINT command : commands) {
            view->OnVQProcessor(command, 0);
            Pump();
            EXPECT_EQ(view->ShownMode(), mode) << "command " << command;
        }
    }
    // The desk's own keys still switch its modes.
    view->GetMainVQWnd()->SetFocus();
    Press(VK_F6);
    Pump();
    EXPECT_EQ(view->ShownMode(), HKWnd::KLine);
}

TEST_F(FrameTest, TheToolBarShowsWhatTheModeUses)
{
    Open();
    CVQToolBar& bar = *view->ToolBar();
    const auto shown = [&](UINT id) { return !bar.GetButtonRect(id).IsRectEmpty(); };
    ClickButton(HKWnd::KLine);
    EXPECT_TRUE(shown(Selector::Stock));
    EXPECT_TRUE(shown(Selector::Index));
    EXPECT_TRUE(shown(DeskCmd::Export));
    ClickButton(HKWnd::MultiBoard);
    EXPECT_TRUE(shown(DeskCmd::LayoutMenu));
    EXPECT_FALSE(shown(DeskCmd::Export));
    EXPECT_FALSE(shown(Selector::Stock));
    ClickButton(HKWnd::Futures);
    EXPECT_TRUE(shown(Selector::Futures));
    EXPECT_TRUE(shown(DeskCmd::Back));
}

TEST_F(FrameTest, TheSingleSecurityOpensOnTheDesksSecurityAndTakesACodeTypedIntoTheSelector)
{
    Open();
    ASSERT_EQ(view->ShownMode(), HKWnd::SingleSecurity);
    auto* page = dynamic_cast<CVQWndHKHLS*>(view->GetMainVQWnd());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Shown().market.view(), "HK");
    EXPECT_EQ(page->Shown().code.view(), view->CurrentQuote().code.view());
    CComboBox& stocks = view->Selectors().Box(Selector::Stock);
    EXPECT_TRUE(stocks.GetWindowText().starts_with(Format("%d ", ToInt(view->CurrentQuote().code.view()))))
        << "the selector shows the security from the start";

    // The code as the exchange writes it, with its zeros, picks the line that shows it as a number.
    const auto typeCode = [&](std::string_view code) {
        stocks.SetFocus();
        stocks.SetWindowText("");
        Type(code);
        Press(VK_RETURN);
        Pump();
    };
    ASSERT_GT(stocks.GetCount(), 1);
    const std::string line = stocks.GetLBText(1);
    const std::string code = Format("%05d", ToInt(line));
    ASSERT_NE(code, view->CurrentQuote().code.view());
    typeCode(code);
    EXPECT_EQ(view->CurrentQuote().code.view(), code);
    EXPECT_EQ(page->Shown().code.view(), code);
    EXPECT_EQ(stocks.GetWindowText(), line);
    // An unknown code leaves the security, and the selector shows it again.
    typeCode("99999");
    EXPECT_EQ(page->Shown().code.view(), code);
    EXPECT_EQ(stocks.GetWindowText(), line);
}

TEST_F(FrameTest, ThePagesOfAShareKeepItWhenAFutureWasPickedElsewhere)
{
    Open();
    CComboBox& stocks = view->Selectors().Box(Selector::Stock);
    const std::string share(view->CurrentQuote().code.view());
    for (const int mode : {HKWnd::CompanyData, HKWnd::TickList, HKWnd::SingleSecurity}) {
        // A future picked in the futures list has no company: the pages keep the share that they showed.
        ClickButton(HKWnd::FuturesQuotes);
        view->SetCurrentSecurity("HSIF01", "HKF");
        ClickButton(mode);
        EXPECT_EQ(view->CurrentQuote().code.view(), share) << mode;
        ASSERT_EQ(view->ShownMode(), mode);
        EXPECT_TRUE(stocks.GetWindowText().starts_with(Format("%d ", ToInt(view->CurrentQuote().code.view()))))
            << mode << ": " << stocks.GetWindowText();
    }
    // The chart shows futures too.
    ClickButton(HKWnd::FuturesQuotes);
    ClickButton(HKWnd::KLine);
    EXPECT_EQ(view->CurrentQuote().market.view(), "HKF");
}

TEST_F(FrameTest, ATabOfTheQuickListMovesTheCategorySelector)
{
    Open();
    ClickButton(HKWnd::QuickList);
    auto* list = dynamic_cast<CVQWndHKAList*>(view->GetMainVQWnd());
    ASSERT_TRUE(list);
    CComboBox& categories = view->Selectors().Box(Selector::Category);
    for (const std::string_view tab : {"创业板", "认沽证", "红筹", "股票"}) {
        const auto tabs = list->ClassTabs();
        const auto found = std::ranges::find(tabs, tab, [](const HKQuoteTab& one) { return one.name.view(); });
        ASSERT_NE(found, tabs.end()) << tab;
        list->SelectClassTab(static_cast<int>(found - tabs.begin()));
        EXPECT_EQ(categories.GetWindowText(), tab);
    }
}

TEST_F(FrameTest, TheQuoteColoursOfTheSettingsColourThePricesOfEveryWindow)
{
    Open();
    DeskChoices choices = view->Choices();
    choices.colors = {.rise = 0x123456, .fall = 0x234567, .flat = 0x345678};
    view->SetChoices(choices);
    const charts::FieldColors& colors = *view->Settings().fieldColors;
    const charts::VQPRICE_FIELDCOLOR& change = colors.Of(Field::Change);
    EXPECT_EQ(change.crFore[0], 0x123456u);
    EXPECT_EQ(change.crFore[1], 0x234567u);
    EXPECT_EQ(change.crFore[2], 0x345678u);
    EXPECT_NE(colors.Of(Field::Code).crFore[0], 0x123456u) << "a code is no price";
    // The single security colours its board with them.
    ClickButton(HKWnd::SingleSecurity);
    auto* page = dynamic_cast<CVQWndHKHLS*>(view->GetMainVQWnd());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Look().fieldColors->Of(Field::Change).crFore[0], 0x123456u);
    // Its first settings page edits them beside the board.
    PropertyPages pages;
    ASSERT_TRUE(page->OnSetPropertyInfo(pages));
    ASSERT_FALSE(pages.pages.empty());
    const auto& groups = pages.pages.front().groups;
    EXPECT_TRUE(std::ranges::any_of(groups, [](const PropertyGroup& group) { return group.caption == "报价颜色"; }));
}

TEST_F(FrameTest, DigitsTypedIntoTheBrokerTableFindASeatRatherThanOpenTheKeyboardWizard)
{
    Open();
    ClickButton(HKWnd::BrokerTracking);
    auto* tracking = dynamic_cast<CVQWndHKBrokerDebug*>(view->GetMainVQWnd());
    ASSERT_TRUE(tracking);
    CVQWndHKBrokerList& table = tracking->BrokerTable();
    ASSERT_TRUE(WaitUntil([&] {
        table.LoadTable();
        return table.Seats().size() > 1;
    }));
    const std::string seat(table.Seats().back().code.view());
    table.SetFocus();
    Type(seat);
    Pump();
    EXPECT_TRUE(CWnd::GetFocus() == &table || table.IsChild(CWnd::GetFocus())) << "no wizard took the keys";
    const HKBrokerRow* chosen = table.GetSelectedData<HKBrokerRow>();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code.view(), seat);
}

TEST_F(FrameTest, TheMyStocksCommandEditsTheFirstSelfSelectedList)
{
    Open();
    std::string title;
    AnswerModal([&](CWnd& dialog) {
        title = dialog.GetWindowText();
        Press(VK_ESCAPE);
    });
    EXPECT_TRUE(view->OnVQProcessor(DeskCmd::EditMyStocks, 0));
    EXPECT_FALSE(title.empty()) << "the member editor of the list opened";
}

TEST_F(FrameTest, TheFloatingMonitorFloatsClearOfTheNavigationAndTheButtons)
{
    Open();
    ASSERT_TRUE(WaitUntil([] { return Desk().floatingMonitor && Desk().floatingMonitor->IsWindowVisible(); }));
    CWnd& monitor = *Desk().floatingMonitor;
    EXPECT_EQ(monitor.GetRectInParent(), monitor.GetWindowRect()) << "a window of its own, placed on the screen";
    const CRect place = monitor.GetWindowRect();
    EXPECT_FALSE(place.Intersects(frame->Navigation()->GetWindowRect()));
    CVQToolBar& bar = *view->ToolBar();
    for (const UINT button :
         std::initializer_list<UINT>{DeskCmd::ToggleNavigation, DeskCmd::Back, DeskCmd::Forward,
                                     DeskCmd::FloatingMonitor, DeskCmd::UpdateTime, Selector::Stock}) {
        const CRect shown = bar.GetButtonRect(button);
        const CRect onScreen = CRect::At(bar.ClientToScreen(shown.TopLeft()), shown.Size());
        EXPECT_FALSE(place.Intersects(onScreen)) << button;
    }
    // "浮动" hides it and shows it again where it was.
    view->OnVQProcessor(DeskCmd::FloatingMonitor, 0);
    EXPECT_FALSE(monitor.IsWindowVisible());
    view->OnVQProcessor(DeskCmd::FloatingMonitor, 0);
    EXPECT_TRUE(monitor.IsWindowVisible());
    EXPECT_EQ(monitor.GetWindowRect(), place);
}

TEST_F(FrameTest, TheFloatingMonitorKeepsToTheToolBarWhenTheDeskGetsSmaller)
{
    Open();
    ASSERT_TRUE(WaitUntil([] { return Desk().floatingMonitor && Desk().floatingMonitor->IsWindowVisible(); }));
    const CWnd& monitor = *Desk().floatingMonitor;
    // As on a smaller screen: the view loses a third of its width.
    const CRect was = view->GetRectInParent();
    view->MoveWindow(CRect::At(was.TopLeft(), {was.Width() * 2 / 3, was.Height()}));
    const CRect bar = view->ToolBar()->GetWindowRect();
    const CRect place = monitor.GetWindowRect();
    EXPECT_EQ(place.top, bar.top);
    EXPECT_LE(place.right, bar.right) << "it would stand over the boards right of the bar";
}

TEST_F(FrameTest, TheExchangeNewsSaysWhenTheInformationModuleIsMissing)
{
    Open();
    ClickButton(HKWnd::ExchangeNews);
    ASSERT_EQ(view->ShownMode(), HKWnd::ExchangeNews);
    EXPECT_EQ(navigation->Highlighted(), HKWnd::ExchangeNews);
    EXPECT_TRUE(
        WaitUntil([&] { return Shows(*view->GetMainVQWnd(), "此窗口的内容由资讯模块提供，该模块尚未安装。"); }));
}

TEST_F(FrameTest, TheGuideButtonNarrowsTheNavigationAndWidensItBack)
{
    Open();
    const int wide = frame->Navigation()->GetClientRect().Width();
    EXPECT_GE(wide, 84);
    view->OnVQProcessor(DeskCmd::ToggleNavigation, 0);
    Pump();
    EXPECT_TRUE(frame->IsNavigationNarrow());
    EXPECT_LT(frame->Navigation()->GetClientRect().Width(), 8);
    view->OnVQProcessor(DeskCmd::ToggleNavigation, 0);
    Pump();
    EXPECT_FALSE(frame->IsNavigationNarrow());
    EXPECT_NEAR(frame->Navigation()->GetClientRect().Width(), wide, 3);
}

TEST_F(FrameTest, TheSingleSecurityExportsItsTicks)
{
    Open();
    view->SetCurrentSecurity("00001", "HK");
    ClickButton(HKWnd::SingleSecurity);
    ASSERT_EQ(view->ShownMode(), HKWnd::SingleSecurity);
    ASSERT_TRUE(WaitUntil([&] { return view->MainWindowRows().has_value(); }));
    const auto rows = view->MainWindowRows();
    EXPECT_EQ(rows->fileName, "HK00001_Tick");
    EXPECT_TRUE(rows->text.starts_with("Order\tTime\tPrice\tVolume\tFlag"));
}

TEST_F(FrameTest, AWindowWithoutRowsExportsNothing)
{
    Open();
    ClickButton(HKWnd::MultiBoard);
    CopyTextToSysClipboard("what the user copied before");
    EXPECT_FALSE(view->MainWindowRows());
    AnswerBox(IDOK);
    view->OnVQProcessor(DeskCmd::Export, 0);
    // No file was offered, and the clipboard keeps what the user had.
    EXPECT_EQ(GetTextFromSysClipboard(), "what the user copied before");
}

TEST_F(FrameTest, TheTickListExportsItsRowsUnderTheDesksName)
{
    Open();
    view->SetCurrentSecurity("00001", "HK");
    EXPECT_EQ(view->CurrentQuote().code.view(), "00001");
    ClickButton(HKWnd::TickList);
    EXPECT_EQ(view->CurrentQuote().code.view(), "00001");
    ASSERT_TRUE(WaitUntil([&] {
        const auto rows = view->MainWindowRows();
        return rows && Split(rows->text, "\n").size() > 2;
    }));
    const auto rows = view->MainWindowRows();
    EXPECT_EQ(rows->fileName, "HK00001_Tick");
    AnswerModal([&](CWnd&) {
        Type("ticks");
        Press(VK_RETURN);
    });
    view->OnVQProcessor(DeskCmd::Export, 0);
    const auto files = ListFiles(DataPath(GetUserDocumentPath()), ".csv");
    ASSERT_EQ(files.size(), 1u);
    const auto bytes = ReadFile(files[0]);
    ASSERT_TRUE(bytes);
    std::string heading(Split(rows->text, "\r\n")[0]);
    std::ranges::replace(heading, '\t', ',');
    EXPECT_TRUE(TextOf(*bytes).starts_with(heading));
    EXPECT_EQ(TextOf(*bytes).find('\t'), std::string_view::npos);
}

TEST_F(FrameTest, TheIndexMonitorSwitchesAllFuturesToTheNextMonth)
{
    Open();
    CVQHKIndexMonitorView& monitor = *frame->IndexMonitor();
    EXPECT_EQ(monitor.ShownCodes(),
              (std::vector<std::string>{"299001", "HSIF01", "299008", "HHIF01", "299009", "MHIF01"}));
    Click(monitor, {5, 10});
    EXPECT_EQ(monitor.ShownCodes(),
              (std::vector<std::string>{"299001", "HSIF02", "299008", "HHIF02", "299009", "MHIF02"}));
    EXPECT_TRUE(Shows(monitor, "恒期下月"));
    Click(monitor, {5, 10});
    EXPECT_TRUE(monitor.ShowsCurrentMonth());
}

// A server may serve the Hong Kong shares and not their futures, or lose both: the monitor's rows of a market that is
// not live say so, and the main view's update time says so for every window under it.
TEST_F(FrameTest, TheMonitorAndTheUpdateTimeSayWhichQuotesAreNotLive)
{
    Open();
    CVQHKIndexMonitorView& monitor = *frame->IndexMonitor();
    const auto updateTime = [&] {
        const auto texts = Texts(*view->ToolBar());
        const auto time =
            std::ranges::find_if(texts, [](const auto& shown) { return shown.text.starts_with("更新时间:"); });
        return time == texts.end() ? std::string() : time->text;
    };
    const auto marked = [&](CWnd& window, int count) {
        const auto texts = Texts(window);
        return std::ranges::count(texts, std::string("(行情未更新)"), &test::ShownText::text) == count;
    };
    ASSERT_TRUE(WaitUntil([&] { return !updateTime().empty(); }));
    EXPECT_TRUE(marked(monitor, 0));
    EXPECT_FALSE(updateTime().ends_with("(行情未更新)"));

    // As the feed sets it when the server stops serving the market; the monitor and the clock read it each second.
    const auto standOld = [&](int market) { GetEngine()->SetQuoteStanding(market, QuoteStanding::LinkLost); };
    standOld(Market::HKF);
    ASSERT_TRUE(WaitUntil([&] { return marked(monitor, 1); }));
    const CRect futuresMark = FindText(monitor, "(行情未更新)")->rect;
    EXPECT_GT(futuresMark.top, FindText(monitor, "恒生指数")->rect.bottom) << "on the futures' row";
    EXPECT_FALSE(updateTime().ends_with("(行情未更新)")) << "the shares are live";
    standOld(Market::HK);
    EXPECT_TRUE(WaitUntil([&] { return marked(monitor, 2) && updateTime().ends_with("(行情未更新)"); }));
    // The rates, metals and New York shares are the financial market's, which is served apart from the exchange's.
    ASSERT_TRUE(view->ShowDeskMode(HKWnd::Forex));
    EXPECT_TRUE(WaitUntil([&] { return !updateTime().empty() && !updateTime().ends_with("(行情未更新)"); }))
        << updateTime();
    standOld(Market::KF);
    EXPECT_TRUE(WaitUntil([&] { return updateTime().ends_with("(行情未更新)"); })) << updateTime();
    for (const int market : {Market::HK, Market::HKF, Market::KF})
        GetEngine()->SetQuoteStanding(market, QuoteStanding::Live);
}

TEST_F(FrameTest, TheUserSettingsChangeTheViewOnlyAfterOk)
{
    Open();
    const DeskChoices before = view->Choices();
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "银色");
        ClickText(dialog, "显示经纪的中文名称");
        ClickText(dialog, "取消");
    });
    ClickButton(NavigationId::UserSettings);
    EXPECT_EQ(view->Choices(), before);

    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "橄榄色");
        ClickText(dialog, "显示成交记录由新至旧");
        ClickText(dialog, "1024 x 768");
        ClickText(dialog, "确定");
    });
    ClickButton(NavigationId::UserSettings);
    const DeskChoices after = view->Choices();
    EXPECT_EQ(after.scheme, DeskChoices::Olive);
    EXPECT_EQ(after.resolution, DeskChoices::Medium);
    EXPECT_NE(after.newestTradeFirst, before.newestTradeFirst);
    EXPECT_EQ(after.brokerNames, before.brokerNames);
}

/// Stands in for the information module's news line.
struct Marquee : CVQWnd {
    void OnDraw(CDC& dc) override { dc.TextOut(2, 2, "新闻一则", 0); }
};

// Last: the news line's template stays registered for the rest of the process.
TEST_F(FrameTest, TheNewsLineLiesUnderABandAlongTheBottom)
{
    RegistVQWndTemplate("CVFNewsMarquee", RuntimeClassOf<Marquee>());
    Open();
    CVQHKNewsMonitorView& news = *frame->NewsMonitor();
    ASSERT_TRUE(news.HasNewsLine());
    EXPECT_TRUE(WaitUntil([&] { return news.IsWindowVisible() && Shows(news, "新闻一则"); }));
    const CWnd& line = *news.Monitor().NewsLine();
    EXPECT_EQ(line.GetRectInParent().top, CVQWndHKTodayNewsMonitor::kBandHeight);
    EXPECT_EQ(line.GetRectInParent().bottom, news.Monitor().GetClientRect().bottom);
    EXPECT_GT(news.GetWindowRect().top, view->GetWindowRect().top) << "below the main view";
}

TEST_F(FrameTest, TheWarrantGuideListsTheWarrantsOfItsStockAlone)
{
    Open();
    ClickButton(HKWnd::WarrantGuide);
    auto* guide = dynamic_cast<CVQWndHKWarrant*>(view->GetMainVQWnd());
    ASSERT_TRUE(guide);
    std::set<StockPosition> listed;
    ASSERT_TRUE(WaitUntil([&] {
        guide->TimerReflash();
        Pump();
        listed.clear();
        for (const VQLPARAM_STOCKCODE& code : guide->Listed())
            listed.insert(FillQuoteByCode(code.code.view(), "HK", nullptr));
        return !listed.empty();
    }));
    // The view links the lists of its windows to its own class; the guide's lower list keeps its own table.
    std::set<StockPosition> shown;
    for (const sort_Table& row : guide->Warrants().Rows())
        shown.insert(row.position);
    EXPECT_EQ(shown, listed);

    // An index has no warrants: the guide must not keep the stock's, also when the index was shown before.
    for (int round = 0; round < 2; ++round) {
        view->SetCurrentSecurity("299001", "HK");
        guide->TimerReflash();
        Pump();
        EXPECT_TRUE(guide->Listed().empty()) << round;
        EXPECT_TRUE(guide->Warrants().Rows().empty()) << round;
        // The underlyings' answer that comes after the change reads their rows again, the stock's still under the
        // cursor: the index stays without warrants.
        guide->Underlyings().OnVQProcessor(FEED_NOTICE_DONE, {});
        guide->TimerReflash();
        Pump();
        EXPECT_TRUE(guide->Listed().empty()) << round << ": the late answer";
        EXPECT_TRUE(guide->Warrants().Rows().empty()) << round << ": the late answer";
        view->SetCurrentSecurity("00001", "HK");
        ASSERT_TRUE(WaitUntil([&] {
            guide->TimerReflash();
            Pump();
            return !guide->Listed().empty();
        }));
    }
}

}  // namespace
}  // namespace tt::quotes::hongkong
