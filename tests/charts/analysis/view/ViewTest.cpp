// The analysis screen against the practice market: its keys, its history, its saved state and its rules.

#include "NormalViewTest.h"
#include "base/Format.h"
#include "base/Text.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "chartkernel/api/SchemeRequest.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "charts/analysis/detail/market/MarketDynStatView.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/list/MultiList.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/ToolBoxes.h"
#include "charts/analysis/shell/documents/ChartFrame.h"
#include "charts/analysis/shell/menus/MainMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/view/AlarmTexts.h"
#include "charts/analysis/view/ClassicView.h"
#include "charts/analysis/view/ViewRules.h"
#include "charts/analysis/view/ViewSaving.h"
#include "charts/analysis/view/playback/PlaybackView.h"
#include "charts/analysis/wizard/KeyTables.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/NextPaint.h"
#include "quotes/hub/alarms/ServerAlarmList.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

#include <algorithm>

namespace tt::charts {
namespace {

/// Counts the reloads that the quote service announces to the windows of a view, as it does once its markets are
/// ready: a past day that the server gave before one is asked for again.
struct ReloadProbe : CVQWnd {
    bool OnVQProcessor(std::uint32_t command, CommandValue) override
    {
        reloads += command == quotes::DATA_NOTIFY_RELOAD;
        return false;
    }
    int reloads = 0;
};

class AnalysisView : public NormalViewTest {
protected:
    void SetUp() override { Open(); }

    void Open() { OpenNormalView(); }

    void Key(UINT key, UINT modifiers = Modifier::None)
    {
        Press(key, modifiers);
        Pump();
    }

    int Mode() const { return view->GetMainMode(); }
    /// A point of a date label where the strip finds it, in the list's coordinates. The labels are named only once
    /// the practice market has told its day, which may come after its first quotes.
    CPoint DateLabel(int index)
    {
        EXPECT_TRUE(WaitUntil([] { return quotes::GetMarketDate() > 0; }));
        Pump();
        const CDockViewTabCtrl& strip = view->DateLabelStrip();
        const int y = strip.GetItemRect(0).CenterPoint().y;
        for (CPoint point{0, y}; point.x < view->GetMainVQWnd()->GetClientRect().right; point.x += 4)
            if (strip.HitTest(point) == index)
                return point + CPoint{8, 0};
        return CPoint{-1, -1};
    }
    winInformation& List() const { return *view->GetVQData("获取图表设置").As<winInformation*>(); }
    const stock_hq& Quote() const { return *view->GetVQData("当前品种").As<const stock_hq*>(); }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(AnalysisView, EachKeyShowsItsScreenAndEnterCyclesTheMainOnes)
{
    EXPECT_EQ(Mode(), ViewMode::List);
    EXPECT_EQ(view->GetDockModeCount(), 7);
    const std::pair<UINT, int> keys[] = {
        {VK_F4, ViewMode::Intraday}, {VK_F6, ViewMode::KLine}, {VK_F12, ViewMode::Grid}, {VK_F2, ViewMode::List}};
    for (const auto& [key, mode] : keys) {
        Key(key);
        EXPECT_EQ(Mode(), mode) << key;
    }
    Key(VK_F6);
    Key(VK_ESCAPE);
    EXPECT_EQ(Mode(), ViewMode::List) << "escape";
    for (const int mode : {ViewMode::Intraday, ViewMode::KLine, ViewMode::List}) {
        Key(VK_RETURN);
        EXPECT_EQ(Mode(), mode);
    }
    Key(VK_F2, Modifier::Ctrl);
    EXPECT_EQ(Mode(), ViewMode::StarChart);
    Key(VK_F2);
    Key(VK_F2, Modifier::Alt);
    EXPECT_EQ(Mode(), ViewMode::MultiList);
    Key(VK_F2);
    EXPECT_EQ(Mode(), ViewMode::List);
    Key(VK_F3);
    EXPECT_EQ(List().order().mode, ListOrder::Ranked);
    EXPECT_EQ(List().order().field, Field::ChangePercent);
}

TEST_F(AnalysisView, TheTitleNamesTheScreen)
{
    const std::pair<UINT, std::string> screens[] = {
        {ViewKey::BulletinScreen, "成交回报"}, {ViewKey::MultiListScreen, "综合排行"}, {Screen::Grid, "综合浏览"}};
    for (const auto& [screen, title] : screens) {
        view->OnVQProcessor(screen, {});
        Pump();
        EXPECT_EQ(view->GetPLXChartViewTitle(), title);
    }
    Type("600000");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Mode() == ViewMode::Intraday; }));
    EXPECT_EQ(view->GetPLXChartViewTitle(), Format("走势图(600000%s)", Quote().name));
}

TEST_F(AnalysisView, BackspaceWalksSixteenStepsBackAndForward)
{
    for (int change = 0; change < 17; ++change)
        Key(change % 2 ? VK_F6 : VK_F4);
    ASSERT_EQ(Mode(), ViewMode::Intraday);
    std::vector<int> walked;
    for (int step = 0; step < 17; ++step) {
        Key(VK_BACK);
        walked.push_back(Mode());
    }
    // Sixteen steps back lead to the second screen; the first was dropped.
    EXPECT_EQ(walked[0], ViewMode::KLine);
    EXPECT_EQ(walked[15], ViewMode::Intraday);
    EXPECT_EQ(walked[16], walked[15]);
    Key(VK_BACK, Modifier::Shift);
    EXPECT_EQ(Mode(), ViewMode::KLine);
}

TEST_F(AnalysisView, GoingBackKeepsTheSecurityThatTheChartTurnedTo)
{
    Type("600000");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Mode() == ViewMode::Intraday; }));
    Key(VK_RETURN);
    ASSERT_EQ(Mode(), ViewMode::KLine);
    Key(VK_NEXT);
    const std::string turnedTo(Quote().code.view());
    ASSERT_NE(turnedTo, "600000");
    Key(VK_ESCAPE);
    EXPECT_EQ(Mode(), ViewMode::Intraday);
    EXPECT_EQ(Quote().code.view(), turnedTo);
    const auto* intraday = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(intraday);
    EXPECT_EQ(intraday->m_pStockHQ->code.view(), turnedTo);
}

TEST_F(AnalysisView, ALockedScreenKeepsItsModeAndALockedViewItsSecurity)
{
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::LockScreen, {}));
    Key(VK_F4);
    Key(VK_RETURN);
    EXPECT_EQ(Mode(), ViewMode::List);
    view->OnVQProcessor(ViewKey::LockScreen, {});

    Key(VK_F6);
    ASSERT_TRUE(view->SetChartStockCode("600000", "SH"));
    view->OnVQProcessor(ViewKey::LockStock, {});
    EXPECT_FALSE(view->SetChartStockCode("000001", "SZ"));
    EXPECT_EQ(Quote().code, "600000");
}

TEST_F(AnalysisView, TheGoToMenuIsGreyedWhileTheScreenIsLocked)
{
    SetSelfCodeStockFromRecord(nullptr);
    view->OnVQProcessor(ViewKey::LockScreen, {});
    CMenu menu;
    view->CreatePLXChartMainRMenu(menu);
    MenuItem* goTo = nullptr;
    for (MenuItem& item : menu.items)
        goTo = item.isPopup && item.text == "转到(&G)" ? &item : goTo;
    ASSERT_TRUE(goTo);
    EXPECT_FALSE(goTo->popup.Find(IntradayMenuCmd::Minutes)->enabled);
    EXPECT_TRUE(goTo->popup.Find(ViewKey::LockScreen)->enabled);
    EXPECT_TRUE(goTo->popup.Find(ViewKey::LockScreen)->checked);
    EXPECT_EQ(goTo->popup.Find(ViewKey::LockStock)->text, "锁定为:");
    EXPECT_FALSE(goTo->popup.Find(ViewKey::LockStock)->enabled);
    // The list is the screen shown.
    EXPECT_TRUE(goTo->popup.Find(MenuCmd::QuoteList) != nullptr);
}

TEST_F(AnalysisView, TheScreensToGoToHaveTheOneShownCheckedAndAreOfferedFromEveryMainWindow)
{
    struct Shown {
        UINT key, modifiers;
        UINT checked;  ///< 0 for a screen that the menu does not name
    };
    const Shown screens[] = {{VK_F2, Modifier::None, MenuCmd::QuoteList},
                             {VK_F3, Modifier::None, ViewKey::RankingScreen},
                             {VK_F4, Modifier::None, IntradayMenuCmd::Minutes},
                             {VK_F6, Modifier::None, KLineMenuCmd::Chart},
                             {VK_F12, Modifier::None, MenuCmd::HotLists},
                             {VK_F2, Modifier::Ctrl, 0},
                             {VK_F2, Modifier::Alt, 0}};
    const UINT offered[] = {MenuCmd::QuoteList,    ViewKey::RankingScreen, MenuCmd::HotLists,
                            MenuCmd::MultiList,    MenuCmd::StarChart,     IntradayMenuCmd::Minutes,
                            IntradayMenuCmd::Grid, KLineMenuCmd::Chart,    KLineMenuCmd::Grid};
    for (const auto& [key, modifiers, checked] : screens) {
        Key(key, modifiers);
        SetSelfCodeStockFromRecord(nullptr);
        CMenu menu;
        view->CreatePLXChartMainRMenu(menu);
        const auto goTo = std::ranges::find(menu.items, std::string("转到(&G)"), &MenuItem::text);
        ASSERT_NE(goTo, menu.items.end()) << key << " " << modifiers;
        for (const UINT screen : offered) {
            const MenuItem* item = goTo->popup.Find(screen);
            ASSERT_TRUE(item) << key << " " << modifiers << " " << screen;
            EXPECT_TRUE(item->enabled) << key << " " << modifiers << " " << screen;
            EXPECT_EQ(item->checked, screen == checked) << key << " " << modifiers << " " << screen;
        }
    }
}

TEST_F(AnalysisView, TheChartsMenusBeginWithTheViewsScreensAndLocks)
{
    for (const UINT key : {VK_F4, VK_F6}) {
        Key(key);
        CVQWnd* chart = view->GetMainVQWnd();
        ASSERT_TRUE(chart);
        LastMenu() = {};
        // Whatever a list picked last, the chart's own security is the one to add to a list.
        SetSelfCodeStockFromRecord(nullptr);
        RightClick(*chart, chart->GetClientRect().CenterPoint());
        Pump();
        ASSERT_FALSE(LastMenu().items.empty()) << key;
        const auto goTo = std::ranges::find(LastMenu().items, std::string("转到(&G)"), &MenuItem::text);
        ASSERT_NE(goTo, LastMenu().items.end()) << key;
        EXPECT_TRUE(goTo->popup.Find(ViewKey::LockScreen)) << key;
        const std::string addTo = Format("将《%s》加入(&A)", Quote().name.view());
        EXPECT_NE(std::ranges::find(LastMenu().items, addTo, &MenuItem::text), LastMenu().items.end()) << key;
    }
}

TEST_F(AnalysisView, EachScreenOfTheGoToMenuOfTheListIsShown)
{
    const std::pair<UINT, int> items[] = {{IntradayMenuCmd::Minutes, ViewMode::Intraday},
                                          {KLineMenuCmd::Chart, ViewMode::KLine},
                                          {MenuCmd::HotLists, ViewMode::Grid},
                                          {KLineMenuCmd::Grid, ViewMode::Grid}};
    for (const auto& [command, mode] : items) {
        Key(VK_F2);
        ASSERT_EQ(Mode(), ViewMode::List);
        CVQWnd* list = view->GetMainVQWnd();
        ChooseMenu(command);
        RightClick(*list, list->GetClientRect().CenterPoint());
        Pump();
        EXPECT_EQ(Mode(), mode) << command;
    }
    const auto* grid = dynamic_cast<CVQWndMultiChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Mode(), GridMode::KLineCharts);
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(AnalysisView, TheGridMenusOpenTheGridOfTheirCharts)
{
    for (const auto& [command, title] :
         {std::pair{UINT{IntradayMenuCmd::Grid}, "多股走势"}, {KLineMenuCmd::Grid, "多股K线"}}) {
        Key(VK_F6);
        view->SetAppCommand(TranslateAppCommand(command, view->GetScreenState()), command);
        Pump();
        EXPECT_EQ(Mode(), ViewMode::Grid) << command;
        auto* grid = dynamic_cast<CVQWndMultiChart*>(view->GetMainVQWnd());
        ASSERT_TRUE(grid) << command;
        EXPECT_TRUE(Shows(*grid, title)) << command;
    }
}

TEST_F(AnalysisView, TheGridOpensAtTheChartsSecurityAndACellsMenuAddsItsOwnToTheSelfSelected)
{
    Key(VK_F6);
    auto* chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    const std::string shown(chart->m_pStockHQ->code.view());
    view->SetAppCommand(TranslateAppCommand(KLineMenuCmd::Grid, view->GetScreenState()), KLineMenuCmd::Grid);
    Pump();
    auto* grid = dynamic_cast<CVQWndMultiChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(grid);
    ASSERT_TRUE(WaitUntil([&] { return grid->CellWindow(grid->SelectedCell()) != nullptr; }));
    const auto& selected = static_cast<const CVQWndKChart_Mini&>(*grid->CellWindow(grid->SelectedCell()));
    EXPECT_EQ(selected.Quote().code.view(), shown);

    const int other = (grid->SelectedCell() + 1) % 4;
    ASSERT_TRUE(grid->CellWindow(other));
    const auto& cell = static_cast<const CVQWndKChart_Mini&>(*grid->CellWindow(other));
    RightClick(cell, cell.GetClientRect().CenterPoint());
    const auto adds = std::ranges::find_if(
        LastMenu().items, [](const MenuItem& item) { return item.isPopup && item.text.starts_with("将"); });
    ASSERT_NE(adds, LastMenu().items.end());
    EXPECT_NE(adds->text.find(cell.Quote().name.view()), std::string::npos) << ToUtf8(adds->text);
}

TEST_F(AnalysisView, TheMenuKeyOpensTheMenuOfTheGridsSelectedCellInEachOfItsModes)
{
    Key(VK_F12);
    ASSERT_EQ(Mode(), ViewMode::Grid);
    auto* grid = dynamic_cast<CVQWndMultiChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(grid);
    for (const UINT mode : {GridCmd::ShowHotLists, GridCmd::ShowIntradayCharts, GridCmd::ShowKLineCharts}) {
        grid->SendCommand(mode);
        Pump();
        LastMenu() = {};
        Type("/");
        EXPECT_FALSE(LastMenu().items.empty()) << mode;
    }
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(AnalysisView, ThePlusAndMinusKeysStepTheKLinePaneThroughTheUsersIndicators)
{
    Key(VK_F6);
    auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    for (const int kind : {formula::IndicatorKey::MACD, formula::IndicatorKey::RSI})
        chartkernel::CVQPLXBaseChart::Instance().AddMyLine({kind}, chartkernel::kKLineChartTag);
    const auto shown = [&] { return chart->m_KChartParamSet.paneLines[chart->m_KChartStatus.cursorPane].kind; };
    chart->SetFocus();
    Type("+");
    EXPECT_EQ(shown(), formula::IndicatorKey::MACD);
    Type("+");
    EXPECT_EQ(shown(), formula::IndicatorKey::RSI);
    Type("-");
    EXPECT_EQ(shown(), formula::IndicatorKey::MACD);
    // A screen without a chart has nothing to step.
    Key(VK_F7);
    Type("-");
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(AnalysisView, TheChartsMenuSwitchesRepeatedDrawingForTheModule)
{
    Key(VK_F6);
    CVQWnd* chart = view->GetMainVQWnd();
    ASSERT_TRUE(chart);
    const bool before = ModuleState().continuousDrawing;
    ChooseMenu(chartkernel::ChartCmd::RepeatDrawing);
    RightClick(*chart, chart->GetClientRect().CenterPoint());
    Pump();
    EXPECT_NE(ModuleState().continuousDrawing, before);
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(AnalysisView, TheListsMenuCopiesAndOffersTheSamplesOfAnIndex)
{
    // "深沪指数": the list's cursor, and so the view's security, is an index.
    Type(".87");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return IsIndex(Quote().type); }));
    SetSelfCodeStockFromRecord(&Quote());
    List().classTable.documentKind = quotes::ClassKind::SelfSelected;
    CMenu menu;
    view->CreatePLXChartMainRMenu(menu);
    EXPECT_TRUE(menu.Find(ViewKey::ShowIndexSamples));
    EXPECT_TRUE(menu.Find(ViewKey::CopyToClipboard));
    // Nothing here reads instruments from the clipboard.
    ASSERT_TRUE(menu.Find(ViewKey::PasteFromClipboard));
    EXPECT_FALSE(menu.Find(ViewKey::PasteFromClipboard)->enabled);

    Key(VK_F4);
    CMenu chart;
    view->CreatePLXChartMainRMenu(chart);
    EXPECT_FALSE(chart.Find(ViewKey::CopyToClipboard));
    EXPECT_FALSE(chart.Find(ViewKey::ShowIndexSamples));
}

TEST_F(AnalysisView, TheMainMenusCheckOnlyWhatIsOnAndOfferWhatWorks)
{
    CMenu menu;
    FillMainMenu("分类", menu);
    const MenuItem* manager = menu.Find(MenuCmd::IndexManager);
    ASSERT_TRUE(manager);
    EXPECT_FALSE(manager->checked);
    EXPECT_FALSE(menu.Find(MenuCmd::BlockInformation)->checked);

    // What the screens can do is offered.
    CMenu intraday;
    FillMainMenu("走势", intraday);
    ASSERT_TRUE(intraday.Find(IntradayMenuCmd::Playback));
    EXPECT_TRUE(intraday.Find(IntradayMenuCmd::Playback)->enabled);
}

TEST_F(AnalysisView, TheClassTypeMenuMarksTheListsClassAndChoosesAnother)
{
    CMenu menu;
    FillMainMenu("品种类型", menu);
    ASSERT_GT(menu.items.size(), 3u);
    const MenuItem& first = menu.items.front();
    EXPECT_TRUE(first.checked) << first.text;
    const MenuItem& second = *std::next(menu.items.begin());
    ASSERT_FALSE(second.IsSeparator());
    EXPECT_FALSE(second.checked);
    const VQTradeData_StockClassType before = List().classType;
    view->OnVQProcessor(second.id, {});
    Pump();
    EXPECT_NE(List().classType, before);
    EXPECT_EQ(quotes::FindClassName(List().classType), second.text);

    CMenu markets;
    FillMainMenu("市场", markets);
    EXPECT_FALSE(markets.items.empty());
}

TEST_F(AnalysisView, AltAndTheGroupsLetterShowAndHideItsWindows)
{
    CVQWnd* board = view->GetVQWnd(ViewWnd::Board);
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsWindowVisible());
    Key('H', Modifier::Alt);
    EXPECT_FALSE(board->IsWindowVisible());
    Key('H', Modifier::Alt);
    EXPECT_TRUE(board->IsWindowVisible());

    Key(VK_F6);
    EXPECT_FALSE(view->GetVQWnd(ViewWnd::Radar));
    Key('R', Modifier::Alt);
    ASSERT_TRUE(view->GetVQWnd(ViewWnd::Radar));
    EXPECT_TRUE(view->GetVQWnd(ViewWnd::Radar)->IsWindowVisible());
}

TEST_F(AnalysisView, F11StepsThroughTheMarketsOfTheClass)
{
    List().classType.markets = List().classType.selectedMarkets = 3;
    std::vector<std::uint32_t> markets;
    for (int step = 0; step < 3; ++step) {
        Key(VK_F11);
        markets.push_back(List().classType.selectedMarkets);
    }
    EXPECT_EQ(markets, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(AnalysisView, ATypedCodeReachesEveryDockedWindow)
{
    Type("600000");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Mode() == ViewMode::Intraday; }));
    EXPECT_EQ(Quote().code, "600000");
    for (CVQWnd* window : view->GetVQWnds())
        EXPECT_TRUE(Shows(*window, "600000") || !window->IsWindowVisible()) << window->GetWindowText();
}

TEST_F(AnalysisView, ScreenSecurityAndMarketsSurviveARestart)
{
    // A new view's list is its own from the start: reading it back must not reset its class.
    List().classType.selectedMarkets = 2;
    Type("600000");
    Key(VK_RETURN);
    Key(VK_F6);
    ASSERT_EQ(Mode(), ViewMode::KLine);

    terminal.Restart();
    Open();
    EXPECT_EQ(Mode(), ViewMode::KLine);
    EXPECT_EQ(Quote().code, "600000");
    EXPECT_EQ(List().classType.selectedMarkets, 2u);
    EXPECT_EQ(List().classType.position, SystemClassPosition(1));
}

TEST_F(AnalysisView, ShiftF2TogglesTheDateLabelsAndALabelChoosesTheListsDay)
{
    const auto dates = view->GetDateTables();
    ASSERT_EQ(dates.size(), 18u);
    EXPECT_EQ(dates[0].kind, DateKind::Today);
    EXPECT_EQ(dates[17].kind, 503);
    ASSERT_TRUE(view->ShowsDateLabels());

    Key(VK_F2, Modifier::Shift);
    EXPECT_FALSE(view->ShowsDateLabels());
    Key(VK_F2, Modifier::Shift);
    EXPECT_TRUE(view->ShowsDateLabels());
    // Switched on, the labels show the last past day chosen.
    EXPECT_EQ(view->GetSelectedDateIndex(), 1);
    EXPECT_EQ(List().dateTable, &view->GetDateTables()[1]);

    view->SelectDateLabel(3);
    EXPECT_EQ(view->GetSelectDateTable()->kind, 104);
    view->OnVQProcessor(chartkernel::ChartCmd::Escape, {});
    EXPECT_EQ(view->GetSelectedDateIndex(), 0);
    // F2 is today's list.
    view->SelectDateLabel(3);
    view->OnVQProcessor(Screen::QuoteList, {});
    Pump();
    EXPECT_EQ(view->GetSelectedDateIndex(), 0);
    EXPECT_EQ(List().dateTable, &view->GetDateTables()[0]);
}

TEST_F(AnalysisView, ShiftF12ShowsTheGridOfRankingsOverThePastDayLastShown)
{
    Key(VK_F2, Modifier::Shift);
    ASSERT_FALSE(view->ShowsDateLabels());
    Key(VK_F12, Modifier::Shift);
    EXPECT_EQ(Mode(), ViewMode::Grid);
    auto* grid = dynamic_cast<CVQWndMultiChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(grid);
    EXPECT_TRUE(view->ShowsDateLabels());
    EXPECT_EQ(view->GetSelectedDateIndex(), 1);
    // Until the server's lists come, the grid says that it reads them.
    EXPECT_TRUE(Shows(*grid, view->GetDateTables()[1].caption + (view->AwaitsPastDay() ? "(正在读取...): " : ": ")));
    EXPECT_TRUE(Shows(*grid, "综合排行"));
    EXPECT_TRUE(Shows(*grid, view->GetDateTables()[1].caption)) << "the label of the day";
    // No list of the day has been read before: the grid asks the server for it, and every list ranks it.
    for (const int cell : {0, 1, 8}) {
        const auto* list = dynamic_cast<const CVQWndPriceList*>(grid->CellWindow(cell));
        ASSERT_TRUE(list) << cell;
        EXPECT_TRUE(WaitUntil([&] { return list->GetLineCount() > 0; }, 20000)) << cell;
    }
    ASSERT_TRUE(WaitUntil([&] { return !view->AwaitsPastDay(); }, 20000));

    // Another day: every cell names it at once, though the cells renew their rows in turn, and the grid's title says
    // that it is being read. Back on the day that came, nothing is read again, unless the service reloaded its data
    // meanwhile, as it does once its markets are ready, which may come late on a busy machine: then the round is
    // made once more.
    const auto cellsName = [&](const std::string& caption) {
        Pump();
        return std::ranges::all_of(std::array{0, 1, 8}, [&](int cell) {
            CVQWnd* list = grid->CellWindow(cell);
            list->UpdateWindow();
            return Shows(*list, "(" + caption + ")");
        });
    };
    ReloadProbe probe;
    ASSERT_TRUE(probe.Create("reloads", view, -1, {0, 0, 1, 1}));
    probe.ShowWindow();
    for (int round = 0;; ++round) {
        const int reloads = probe.reloads;
        ClickText(*grid, view->GetDateTables()[2].caption);
        ASSERT_EQ(view->GetSelectedDateIndex(), 2);
        EXPECT_TRUE(cellsName(view->GetDateTables()[2].caption)) << "at once";
        grid->UpdateWindow();
        EXPECT_EQ(Shows(*grid, view->GetDateTables()[2].caption + "(正在读取...): "), view->AwaitsPastDay());
        // When the day has come, every cell says so at once, not at its next renewal. A reload that comes by then has
        // the first cell ask for the day again, and the round is made once more.
        ASSERT_TRUE(WaitUntil([&] { return !view->AwaitsPastDay(); }, 20000));
        Pump();
        if (probe.reloads == reloads || round > 0) {
            for (const int cell : {0, 1, 8}) {
                CVQWnd* list = grid->CellWindow(cell);
                list->UpdateWindow();
                EXPECT_FALSE(Shows(*list, "(正在读取")) << cell;
            }
        }
        ClickText(*grid, view->GetDateTables()[1].caption);
        ASSERT_EQ(view->GetSelectedDateIndex(), 1);
        if (probe.reloads == reloads || round > 0)
            break;
        ASSERT_TRUE(WaitUntil([&] { return !view->AwaitsPastDay(); }, 20000));
    }
    probe.DestroyWindow();
    EXPECT_FALSE(view->AwaitsPastDay()) << "the day that came is not asked for again";
    EXPECT_TRUE(cellsName(view->GetDateTables()[1].caption));
    grid->UpdateWindow();
    EXPECT_TRUE(Shows(*grid, view->GetDateTables()[1].caption + ": "));

    // A past day already chosen is kept, from the K-line grid too. The day was built in a modal reading, after
    // which the test screen gives the focus back to no window: the user clicks the grid.
    grid->SetFocus();
    view->SelectDateLabel(3);
    grid->SendCommand(GridCmd::ShowKLineCharts);
    Pump();
    ASSERT_TRUE(Shows(*grid, "多股K线"));
    Key(VK_F12, Modifier::Shift);
    // The lists come back with the day's answer.
    EXPECT_TRUE(WaitUntil([&] {
        grid = dynamic_cast<CVQWndMultiChart*>(view->GetMainVQWnd());
        return grid && Shows(*grid, view->GetDateTables()[3].caption + ": ") && !Shows(*grid, "多股K线");
    }));
    EXPECT_EQ(view->GetSelectedDateIndex(), 3);
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(AnalysisView, TheGridsReloadReachesEveryCellWhicheverIsSelected)
{
    Key(VK_F12, Modifier::Shift);
    auto* grid = dynamic_cast<CVQWndMultiChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(grid);
    ASSERT_TRUE(WaitUntil([&] { return !view->AwaitsPastDay(); }, 20000));
    const auto list = [&](int cell) { return dynamic_cast<const CVQWndPriceList*>(grid->CellWindow(cell)); };
    ASSERT_TRUE(list(4));
    Click(*list(4), list(4)->GetClientRect().CenterPoint());
    ASSERT_EQ(grid->SelectedCell(), 4);

    // The service reloads its data as the feed does, to the view's windows; only the first cell asks the server for the
    // day, for them all. Between two connections nothing is asked: the reload comes again once one takes it.
    ASSERT_TRUE(WaitUntil([&] {
        grid->SendMessage(WM_VQPROCESSOR, quotes::DATA_NOTIFY_RELOAD);
        return view->AwaitsPastDay();
    })) << "the day is asked for again";
    ASSERT_TRUE(WaitUntil([&] { return !view->AwaitsPastDay(); }, 20000));
    const std::string caption = view->GetSelectDateTable()->caption;
    for (int cell = 0; cell < 9; ++cell) {
        ASSERT_TRUE(list(cell)) << cell;
        EXPECT_TRUE(WaitUntil([&] {
            Pump();
            CVQWnd* window = grid->CellWindow(cell);
            window->UpdateWindow();
            return list(cell)->GetLineCount() > 0 && Shows(*window, "(" + caption + ")") &&
                   !Shows(*window, "(正在读取");
        })) << cell;
    }
    EXPECT_EQ(grid->SelectedCell(), 4);
}

TEST_F(AnalysisView, ALabelIsChosenByAClickAndMovedByDraggingIt)
{
    std::vector<int> kinds;
    for (const VQPriceListDateTable& entry : view->GetDateTables())
        kinds.push_back(entry.kind);
    Pump();
    view->OnDateLabelMouse(WM_LBUTTONDOWN, MK_LBUTTON, DateLabel(3));
    EXPECT_EQ(view->GetSelectedDateIndex(), 3);
    view->OnDateLabelMouse(WM_MOUSEMOVE, MK_LBUTTON, DateLabel(2));
    const auto moved = view->GetDateTables();
    EXPECT_EQ(moved[2].kind, kinds[3]);
    EXPECT_EQ(moved[3].kind, kinds[2]);
    EXPECT_EQ(view->GetSelectedDateIndex(), 2);
}

TEST_F(AnalysisView, TheStripsListButtonOffersEveryLabelAndChoosesTheListsDay)
{
    ASSERT_GE(DateLabel(1).x, 0);
    const auto dates = view->GetDateTables();
    const std::string last = dates.back().caption;
    ASSERT_EQ(std::ranges::count(dates, last, &VQPriceListDateTable::caption), 1) << last;
    const CRect strip = view->DateLabelStrip().GetTabPos();
    const CPoint listButton{strip.right - 3, strip.CenterPoint().y};
    // The last label lies beyond the strip's arrows on a list of ordinary width; the list button still reaches it.
    ChooseMenu(last);
    view->OnDateLabelMouse(WM_LBUTTONDOWN, MK_LBUTTON, listButton);
    Pump();
    const int chosen = static_cast<int>(dates.size()) - 1;
    EXPECT_EQ(view->GetSelectedDateIndex(), chosen);
    EXPECT_EQ(List().dateTable, &view->GetDateTables()[chosen]);
    EXPECT_TRUE(view->ShowsDateLabels());
}

TEST_F(AnalysisView, TheRightButtonOrADoubleClickOnALabelSetsItsPeriod)
{
    Pump();
    constexpr std::string_view kPeriodDialog = "设置历史行情时间";
    // Shared with the answers, which outlive the test when a dialog fails to open.
    const auto shown = std::make_shared<std::vector<std::string>>();
    const std::vector<std::string>& dialogs = *shown;
    const auto answer = [&](int count) {
        for (int i = 0; i < count; ++i)
            AnswerModal([shown](CWnd& dialog) { shown->push_back(dialog.GetWindowText()); });
    };
    // While today's list is shown, the right button offers the menu of the label that it is pressed on.
    ASSERT_EQ(view->GetSelectedDateIndex(), 0);
    ChooseMenu("设置");
    answer(1);
    view->OnDateLabelMouse(WM_RBUTTONUP, 0, DateLabel(3));
    EXPECT_EQ(view->GetSelectedDateIndex(), 3);
    EXPECT_EQ(std::ranges::count(dialogs, kPeriodDialog), 1);
    answer(1);
    view->OnDateLabelMouse(WM_LBUTTONDOWN, MK_LBUTTON, DateLabel(2));
    view->OnDateLabelMouse(WM_LBUTTONDBLCLK, MK_LBUTTON, DateLabel(2));
    EXPECT_EQ(view->GetSelectedDateIndex(), 2);
    EXPECT_EQ(std::ranges::count(dialogs, kPeriodDialog), 2);
    // Today's label has no period to set.
    view->OnDateLabelMouse(WM_RBUTTONUP, 0, DateLabel(0));
    view->OnDateLabelMouse(WM_LBUTTONDBLCLK, MK_LBUTTON, DateLabel(0));
    EXPECT_EQ(std::ranges::count(dialogs, kPeriodDialog), 2);
}

TEST_F(AnalysisView, TheBlocksViewOpenedBeforeTheCursorMovesShowsTheListsSecurity)
{
    ASSERT_TRUE(WaitUntil([&] { return !List().cursorStock.code.empty(); }));
    const std::string code(List().cursorStock.code.view());
    CVQView* blocks = GetVQView(quotes::kBlockInfoViewId);
    ASSERT_TRUE(blocks);
    ActiveVQView(*blocks);
    Pump();
    const auto title = FindText(*blocks, "所属板块");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text.find(code), 0u) << title->text;
}

TEST_F(AnalysisView, DateLabelsMoveButNeverBeforeToday)
{
    const std::vector<int> kinds = [&] {
        std::vector<int> all;
        for (const VQPriceListDateTable& entry : view->GetDateTables())
            all.push_back(entry.kind);
        return all;
    }();
    ASSERT_TRUE(view->AdjustDateListLabelOrder(3, 1));
    const auto moved = view->GetDateTables();
    EXPECT_EQ(moved[1].kind, kinds[3]);
    EXPECT_EQ(moved[2].kind, kinds[1]);
    EXPECT_EQ(moved[3].kind, kinds[2]);
    EXPECT_EQ(view->GetSelectedDateIndex(), 1);
    EXPECT_FALSE(view->AdjustDateListLabelOrder(2, 0));
    EXPECT_FALSE(view->AdjustDateListLabelOrder(40, 2));

    // "常用日期" changes the entry in place; deleting never takes today's.
    view->SelectDateLabel(1);
    EXPECT_TRUE(view->SetQuotationDate(MenuCmd::FirstPastDate + 1));
    EXPECT_EQ(view->GetDateTables()[1].kind, 103);
    EXPECT_EQ(view->GetDateTables().size(), kinds.size());
    view->SelectDateLabel(0);
    EXPECT_FALSE(view->DeleteHistoryHQDateTable());
    view->SelectDateLabel(2);
    EXPECT_TRUE(view->DeleteHistoryHQDateTable());
    EXPECT_EQ(view->GetDateTables().size(), kinds.size() - 1);
}

TEST_F(AnalysisView, ATypedDayHasALabelOfItsOwnUntilItIsKept)
{
    constexpr int day = 20261202;
    EXPECT_TRUE(view->SetToHistoryHQDate(day - 1));
    EXPECT_EQ(view->GetSelectedDateIndex(), -1);
    EXPECT_EQ(view->GetSelectDateTable()->date, day - 1);
    EXPECT_TRUE(view->SetSpecialItemToHQLabel());
    EXPECT_EQ(view->GetDateTables().back().date, day - 1);
    EXPECT_EQ(view->GetSelectedDateIndex(), static_cast<int>(view->GetDateTables().size()) - 1);
    // The same day again selects its label.
    view->SelectDateLabel(0);
    EXPECT_TRUE(view->SetToHistoryHQDate(day - 1));
    EXPECT_EQ(view->GetSelectedDateIndex(), static_cast<int>(view->GetDateTables().size()) - 1);
}

TEST_F(AnalysisView, APastDayThatTheServerDoesNotHaveSaysSoUntilItIsReadAgain)
{
    constexpr std::string_view kLacked = "(服务器无此行情)";
    ASSERT_TRUE(WaitUntil([] { return quotes::GetMarketDate() > 0; }));
    auto* list = dynamic_cast<CVQWndPriceList*>(view->GetMainVQWnd());
    ASSERT_NE(list, nullptr);
    // A weekday long before the practice market's first day: the server has no list of it, nor of the days before it
    // that the list takes for holidays. Choosing the day reads nothing by itself: the date box reads the list after it,
    // as here, and a reload of the quotes that the start brings may come before or after the choice.
    ASSERT_TRUE(view->SetToHistoryHQDate(20010105));
    view->ReflastHistoryHqList();
    EXPECT_TRUE(WaitUntil([&] {
        Pump();
        return Shows(*list, kLacked);
    }));
    // A day that it has, chosen by its label, says nothing of the kind.
    view->SelectDateLabel(1);
    list->ReadHistoryHQData();
    const VQPriceListDateTable& shown = *view->GetSelectDateTable();
    const int date = shown.date;
    const std::string day = shown.caption;
    ASSERT_GT(date, 20150101) << day;
    EXPECT_TRUE(WaitUntil([&] {
        Pump();
        return Shows(*list, day + ": ");
    })) << day;
    EXPECT_FALSE(Shows(*list, kLacked));
    // The answer for a day shown before, which may come late, is not this day's: the day stays, and nothing is said.
    quotes::AnswerNotice late{.text = "data\\sz\\save\\viewdata\\2000\\sz001226.ddv"};
    list->OnVQProcessor(quotes::FEED_NOTICE_NOT_FOUND, &late);
    Pump();
    EXPECT_EQ(view->GetSelectDateTable()->date, date);
    EXPECT_FALSE(Shows(*list, kLacked));

    // Nor does the week that is still running, whose list no server has: it is made here.
    const auto tables = view->GetDateTables();
    const auto week = std::ranges::find(tables, DateKind::Week + 1, &VQPriceListDateTable::kind);
    ASSERT_NE(week, tables.end());
    view->SelectDateLabel(static_cast<int>(week - tables.begin()));
    list->ReadHistoryHQData();
    quotes::AnswerNotice running{.text = "data\\sz\\save\\viewdata\\sz" + view->GetSelectDateTable()->fileName};
    list->OnVQProcessor(quotes::FEED_NOTICE_NOT_FOUND, &running);
    const std::string weekTitle = view->GetSelectDateTable()->caption + ": ";
    EXPECT_TRUE(WaitUntil([&] {
        Pump();
        return Shows(*list, weekTitle);
    })) << weekTitle;
    EXPECT_FALSE(Shows(*list, kLacked));
}

TEST_F(AnalysisView, AFinishedWeekSaysItIsBeingReadOnlyUntilTheServerAnswers)
{
    constexpr std::string_view kReading = "(正在读取...)";
    ASSERT_TRUE(WaitUntil([] { return quotes::GetMarketDate() > 0; }));
    auto* list = dynamic_cast<CVQWndPriceList*>(view->GetMainVQWnd());
    ASSERT_NE(list, nullptr);
    const auto tables = view->GetDateTables();
    const auto week = std::ranges::find_if(tables, [](const VQPriceListDateTable& table) {
        return table.kind / 100 * 100 == DateKind::Week && table.endDate < quotes::GetMarketDate();
    });
    ASSERT_NE(week, tables.end());
    view->SelectDateLabel(static_cast<int>(week - tables.begin()));
    const auto readingEnds = [&] {
        return WaitUntil([&] {
            Pump();
            list->UpdateWindow();
            return !Shows(*list, kReading);
        });
    };
    // Between two connections a read asks nothing, and awaits nothing; once one takes it, the title says so.
    ASSERT_TRUE(WaitUntil([&] {
        list->ReadHistoryHQData();
        list->UpdateWindow();
        return view->AwaitsPastDay() && Shows(*list, kReading);
    }));
    ASSERT_TRUE(readingEnds());
    const std::string weekTitle = view->GetSelectDateTable()->caption + ": ";
    EXPECT_TRUE(Shows(*list, weekTitle));

    // Read again, and after a reload, what is asked anew is answered: the title stops saying that it reads.
    constexpr int kReadAnew = 1;
    list->ReadHistoryHQData(kReadAnew);
    EXPECT_TRUE(readingEnds());
    list->SendMessage(WM_VQPROCESSOR, quotes::DATA_NOTIFY_RELOAD);
    EXPECT_TRUE(readingEnds());

    // A link that drops voids what was asked, and the title says why the figures did not come, until the day is read
    // again; one that drops with nothing awaited says nothing.
    constexpr std::string_view kLost = "(与服务器的连接已断开)";
    const auto askAnew = [&] {
        list->SendMessage(WM_VQPROCESSOR, quotes::DATA_NOTIFY_RELOAD);
        return view->AwaitsPastDay();
    };
    ASSERT_TRUE(WaitUntil(askAnew));
    // The wait ends by delivering what is posted, which may be the answer: ask again, with nothing delivered before the
    // drop, so that the drop finds the read still awaited.
    ASSERT_TRUE(askAnew());
    // Every request of the list hears of it. The title is read as the drop left it: the server's real answer may come
    // right after, and it is the day's figures (below).
    list->SendMessage(WM_VQPROCESSOR, quotes::FEED_NOTICE_CLOSED);
    list->SendMessage(WM_VQPROCESSOR, quotes::FEED_NOTICE_CLOSED);
    list->UpdateWindow();
    EXPECT_FALSE(ShowsNow(*list, kReading));
    EXPECT_TRUE(ShowsNow(*list, view->GetSelectDateTable()->caption + std::string(kLost)));
    list->ReadHistoryHQData();
    EXPECT_TRUE(readingEnds());
    list->UpdateWindow();
    EXPECT_FALSE(Shows(*list, kLost));
    list->SendMessage(WM_VQPROCESSOR, quotes::FEED_NOTICE_CLOSED);
    list->UpdateWindow();
    EXPECT_FALSE(Shows(*list, kLost));
    EXPECT_TRUE(Shows(*list, weekTitle));

    // The day's figures that come after a drop, as an answer already on its way does, are its figures: the title no
    // longer says that they did not come.
    ASSERT_TRUE(WaitUntil(askAnew));
    ASSERT_TRUE(askAnew());
    list->SendMessage(WM_VQPROCESSOR, quotes::FEED_NOTICE_CLOSED);
    list->UpdateWindow();
    ASSERT_TRUE(ShowsNow(*list, kLost));
    const quotes::AnswerNotice answer{.text = "SZ" + view->GetSelectDateTable()->fileName};
    list->OnVQProcessor(quotes::FEED_NOTICE_DONE, &answer);
    list->UpdateWindow();
    EXPECT_FALSE(Shows(*list, kLost));
}

TEST_F(AnalysisView, TheWhiteDocumentHasTheLightStyle)
{
    CVQDocument* white = CreateProjectVQDocument(".ctwEx", "白底");
    ASSERT_TRUE(white);
    Pump();
    auto* frame = dynamic_cast<CVQSuperFrameWnd*>(white->GetView());
    ASSERT_TRUE(frame);
    auto* light = dynamic_cast<CVQVQMeView*>(frame->GetCurrentSplitView());
    ASSERT_TRUE(light);
    EXPECT_EQ(light->GetViewKind(), ViewKind::Light);
    EXPECT_EQ(view->GetViewKind(), ViewKind::Dark);
    VQLISTSET_FONT fonts;
    VQLISTSET_COLOR colors;
    VQLISTSET_SET set;
    light->FillListSettings(fonts, colors, set);
    EXPECT_EQ(colors.row.back1, 0xFFFFFFu);
    EXPECT_EQ(fonts.title.size, VQLISTSET_FONT().title.size);
    // The chosen tick of its boards is as light as the list's cursor, under the same dark figures.
    for (const bool dark : {false, true}) {
        VQPRICE_PANFONT boardFonts;
        VQPRICE_PANCOLOR boardColors;
        VQPRICE_PANSET boardSet;
        SetBoardDefaults(boardFonts, boardColors, boardSet, dark);
        EXPECT_EQ(boardColors.tickCursor1 == colors.cursor.back1, !dark);
    }
}

TEST_F(AnalysisView, SynchronisedViewsOfAFrameFollowEachOther)
{
    auto* frame = dynamic_cast<CVQKrvChartFrame*>(view->GetParentFrame());
    ASSERT_TRUE(frame);
    auto* second = dynamic_cast<CVQVQMeView*>(frame->SplitView(DockSide::Right));
    ASSERT_TRUE(second);
    Pump();
    second->OnVQProcessor(Screen::KLine, {});
    // The first view's list settles on its own cursor first.
    StepTimers(1000);
    const auto stock = quotes::GetCodeInfo("600000", "SH");
    second->OnVQProcessor(ViewCmd::ShowStock, &stock);
    EXPECT_EQ(Quote().code, "000001");

    view->m_nWndSync = second->m_nWndSync = 1;
    ASSERT_EQ(frame->GetCurrentSplitView(), second);
    const auto other = quotes::GetCodeInfo("000002", "SZ");
    second->OnVQProcessor(ViewCmd::ShowStock, &other);
    Pump();
    EXPECT_EQ(second->GetVQData("当前品种").As<const stock_hq*>()->code, "000002");
    EXPECT_EQ(Quote().code, "000002");
}

TEST_F(AnalysisView, AReplayAsksForTheDayUnderTheCursor)
{
    Key(VK_F6);
    ASSERT_TRUE(view->SetChartStockCode("600000", "SH"));
    // Asked quietly, a hidden playback view stays as it was.
    view->OnVQProcessor(ViewKey::PlaybackQuietly, std::intptr_t{20261201});
    auto* playback = dynamic_cast<CVQHistoryRChartView*>(GetVQView(kPlaybackViewId));
    ASSERT_TRUE(playback);
    EXPECT_FALSE(playback->IsWindowVisible());
    EXPECT_NE(playback->Position().date, 20261201);

    // Asked aloud, it shows the day under the K-line cursor.
    view->OnVQProcessor(ViewKey::Playback, {});
    Pump();
    EXPECT_TRUE(playback->IsWindowVisible());
    EXPECT_GT(playback->Position().date, 20200101);
    auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(playback->GetMainVQWnd());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->m_pStockHQ->code.view(), "600000");
}

TEST_F(AnalysisView, TheDrawingToolsFollowTheCharts)
{
    Key(VK_F6);
    CVQToolBar* bar = chartkernel::CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame();
    ASSERT_TRUE(bar);
    // The command turns the bar over, and the view remembers how it was left.
    if (bar->IsWindowVisible())
        view->OnVQProcessor(chartkernel::ChartCmd::DrawingToolBar, {});
    ASSERT_FALSE(bar->IsWindowVisible());
    view->OnVQProcessor(chartkernel::ChartCmd::DrawingToolBar, {});
    EXPECT_TRUE(bar->IsWindowVisible());
    Key(VK_F2);
    EXPECT_EQ(Mode(), ViewMode::List);
    EXPECT_FALSE(bar->IsWindowVisible());
    Key(VK_F4);
    EXPECT_TRUE(bar->IsWindowVisible());
    view->OnActivateVQView(false);
    EXPECT_FALSE(bar->IsWindowVisible()) << "over another tab";
    view->OnActivateVQView(true);
    EXPECT_TRUE(bar->IsWindowVisible());

    // Shown from the chart's own menu, the bar still leaves with the view and comes back with it.
    view->OnVQProcessor(chartkernel::ChartCmd::DrawingToolBar, {});
    ASSERT_FALSE(bar->IsWindowVisible());
    auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    chart->SendCommand(chartkernel::ChartCmd::DrawingToolBar);
    ASSERT_TRUE(bar->IsWindowVisible());
    // It stays while the user goes from chart to chart, whose windows the view makes anew.
    for (const UINT screen : {Screen::Intraday, Screen::KLine}) {
        view->OnVQProcessor(screen, {});
        Pump();
        EXPECT_TRUE(bar->IsWindowVisible()) << "on screen " << screen;
    }
    view->OnActivateVQView(false);
    EXPECT_FALSE(bar->IsWindowVisible()) << "over another tab";
    view->OnActivateVQView(true);
    EXPECT_TRUE(bar->IsWindowVisible());
}

TEST_F(AnalysisView, TheToolBarButtonsDropTheirMenusAndTheChoiceReachesTheChart)
{
    constexpr UINT kLines = 36110, kRay = 36112, kPeriods = 36032, kPanes = 36033;
    Key(VK_F6);
    auto* chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    ChooseMenu(kRay);
    EXPECT_TRUE(view->OnVQProcessor(kLines, {}));
    Pump();
    EXPECT_EQ(LastMenu().items.size(), 8u);
    EXPECT_EQ(chart->m_nPendingTool, static_cast<int>(kRay - chartkernel::ChartCmd::ToolFirst));

    const auto texts = [&] {
        std::vector<std::string> shown;
        for (const MenuItem& item : LastMenu().items)
            shown.push_back(item.text);
        return shown;
    };
    EXPECT_TRUE(view->OnVQProcessor(kPanes, {}));
    EXPECT_THAT(texts(), testing::Contains("三个指标\tShift+3"));
    EXPECT_TRUE(view->OnVQProcessor(kPeriods, {}));
    EXPECT_THAT(texts(), testing::Contains("Tick"));
    // Without a K-line chart the period and pane menus have nothing to act on.
    Key(VK_F2);
    LastMenu() = {};
    EXPECT_TRUE(view->OnVQProcessor(kPanes, {}));
    EXPECT_TRUE(LastMenu().items.empty());
}

TEST_F(AnalysisView, TheToolBoxOpensOnTheClassPageWithEveryPageFilled)
{
    CVQArchivesView* archives = GetArchivesView();
    ASSERT_TRUE(archives);
    archives->ShowWindow();
    Pump();
    const auto classes = FindText(*archives, "分类");
    const auto indicators = FindText(*archives, "指标");
    ASSERT_TRUE(classes && indicators);
    EXPECT_LT(classes->rect.left, indicators->rect.left);
    EXPECT_TRUE(Shows(*archives, "基本分类"));
    EXPECT_TRUE(archives->GetArchivesWnd(kFieldPageId));
}

// What the first screen does not show is made once it has been drawn: a key in the moment before finds it all the same.
TEST_F(AnalysisView, AKeyBeforeTheFirstScreenIsDrawnFindsTheClassManagerMade)
{
    const UserIdentity user = GetCurrentUser();
    terminal.Frame().CloseUserDocument();
    ASSERT_TRUE(terminal.Frame().OpenUserDocument(user));
    EXPECT_FALSE(FindVQView(quotes::kIndexManagerViewId)) << "made before the first screen";
    Press(VK_F10);
    EXPECT_TRUE(FindVQView(quotes::kIndexManagerViewId));
}

// Naming a date label looks for every market's stored list of its days: a reopened view names the chosen one and
// shows the others with the captions that they were kept with until its first screen has been drawn. A key in the
// moment before finds them all named.
TEST_F(AnalysisView, TheDateLabelsAreNamedBehindTheFirstScreenAndBeforeTheFirstKey)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetMarketDate() > 0; }));
    // The labels of this start are named behind its first screen too, which a loaded machine may not have reached.
    const auto named = [&] {
        return std::ranges::none_of(view->GetDateTables(),
                                    [](const VQPriceListDateTable& entry) { return entry.caption.empty(); });
    };
    ASSERT_TRUE(WaitUntil(named));
    std::vector<std::string> captions;
    for (const VQPriceListDateTable& entry : view->GetDateTables())
        captions.push_back(entry.caption);
    const UserIdentity user = GetCurrentUser();
    terminal.Frame().CloseUserDocument();
    ASSERT_TRUE(terminal.Frame().OpenUserDocument(user));
    view = dynamic_cast<CVQVQMeView*>(FindActiveChart(true));
    ASSERT_TRUE(view);
    const int chosen = view->GetSelectedDateIndex();
    ASSERT_EQ(view->GetDateTables().size(), captions.size());
    for (int index = 0; index < static_cast<int>(captions.size()); ++index) {
        const VQPriceListDateTable& entry = view->GetDateTables()[index];
        EXPECT_EQ(entry.caption, captions[index]);
        EXPECT_EQ(entry.fileName.empty(), index != chosen) << "label " << index << " named before the first screen";
    }
    Press(VK_ESCAPE);
    for (int index = 0; index < static_cast<int>(captions.size()); ++index) {
        const VQPriceListDateTable& entry = view->GetDateTables()[index];
        EXPECT_EQ(entry.caption, captions[index]);
        EXPECT_FALSE(entry.fileName.empty()) << "label " << index;
    }
}

// The drawing tools' bar, which a list hides, is made with the tool boxes once the first screen of the documents has
// been drawn: a key in the moment before finds it made, and a chart then shows it as the user left it.
TEST_F(AnalysisView, TheDrawingToolsBarIsMadeBehindTheFirstScreenAndBeforeTheFirstKey)
{
    using chartkernel::CVQWndPLXBaseChart;
    Key(VK_F6);
    CVQToolBar* bar = CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame();
    ASSERT_TRUE(bar);
    if (!bar->IsWindowVisible())
        view->OnVQProcessor(chartkernel::ChartCmd::DrawingToolBar, {});
    ASSERT_TRUE(bar->IsWindowVisible());
    Key(VK_F2);
    ASSERT_EQ(Mode(), ViewMode::List);
    // As at a start: the frame has no such bar before the documents open.
    DestroyFrameBar(bar->GetDlgCtrlID());
    ASSERT_FALSE(CVQWndPLXBaseChart::ChartToolLineToolBarIfMade());

    const UserIdentity user = GetCurrentUser();
    terminal.Frame().CloseUserDocument();
    ASSERT_TRUE(terminal.Frame().OpenUserDocument(user));
    EXPECT_FALSE(CVQWndPLXBaseChart::ChartToolLineToolBarIfMade()) << "made before the first screen";
    Press(VK_ESCAPE);
    bar = CVQWndPLXBaseChart::ChartToolLineToolBarIfMade();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->IsWindowVisible());
    view = dynamic_cast<CVQVQMeView*>(FindActiveChart(true));
    ASSERT_TRUE(view);
    Key(VK_F6);
    EXPECT_TRUE(bar->IsWindowVisible());
    constexpr UINT kLines = 36110;
    EXPECT_FALSE(bar->GetButtonRect(kLines).IsRectEmpty()) << "with its buttons";
}

// The quote board beside a reopened list reads the day's trades once the first screen of the documents has been
// drawn: a key in the moment before finds them on the board.
TEST_F(AnalysisView, TheBoardsTradesAreReadBehindTheFirstScreenAndBeforeTheFirstKey)
{
    constexpr int kAt = 9 * 3600 + 31 * 60;
    const auto board = [&] {
        CVQWndCombinedPan* found = nullptr;
        for (CVQWnd* window : view->GetVQWnds())
            found = found ? found : dynamic_cast<CVQWndCombinedPan*>(window);
        return found;
    };
    ASSERT_TRUE(board());
    ASSERT_TRUE(WaitUntil([&] {
        board()->SetCursorTime(kAt);
        return Shows(*board(), " 9:31");
    })) << "the board shows the day's trades";

    const UserIdentity user = GetCurrentUser();
    terminal.Frame().CloseUserDocument();
    ASSERT_TRUE(terminal.Frame().OpenUserDocument(user));
    view = dynamic_cast<CVQVQMeView*>(FindActiveChart(true));
    ASSERT_TRUE(view && board());
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] {
        board()->SetCursorTime(kAt);
        return Shows(*board(), " 9:31");
    }));
}

// The servers' alarm band under the views is made with the documents and filled behind the first screen: a band
// that came after it would shrink the list that had just been drawn taller. The main window is shown once the
// documents are open, as at a start.
TEST_F(AnalysisView, TheServersAlarmBandIsInTheFirstScreenOfTheDocuments)
{
    const UserIdentity user = GetCurrentUser();
    CVQMainFrame& frame = terminal.Frame();
    frame.ShowWindow(false);
    frame.CloseUserDocument();
    ASSERT_TRUE(frame.OpenUserDocument(user));
    std::optional<bool> atTheFirstScreen;
    AfterNextPaint(frame.GetSafeHwnd(),
                   [&] { atTheFirstScreen = IsFrameBarShown(quotes::alarms::CVQSvrSystemAlarmInRebar::kBarId); });
    frame.ShowWindow();
    ASSERT_TRUE(WaitUntil([&] { return atTheFirstScreen.has_value(); }));
    EXPECT_TRUE(*atTheFirstScreen);
}

TEST_F(AnalysisView, TheMenuItemOfTheRangeFiguresShowsThemOverAMarkedRangeEveryOtherTime)
{
    Key(VK_F6);
    auto* chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart && WaitUntil([&] { return chart->GetLoadedBars().size() > 10; }));
    for (const bool shown : {true, false, true}) {
        chart->SendCommand(chartkernel::ChartCmd::AssistStatistics);
        Pump();
        const CWnd* statistics = view->GetVQWnd(ViewWnd::Statistics);
        EXPECT_EQ(statistics && statistics->IsWindowVisible(), shown);
        EXPECT_EQ(chart->m_KChartParamSet.statActive, chartkernel::StatMode::Range) << "the range stays marked";
    }
}

TEST_F(AnalysisView, AProgramForTheMarkedRangeIsChosenOnTheIndicatorPage)
{
    Key(VK_F6);
    auto* chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart && WaitUntil([&] { return chart->GetLoadedBars().size() > 10; }));
    chart->ShowStatistics(3, 8);
    Pump();
    CWnd* statistics = view->GetVQWnd(ViewWnd::Statistics);
    CVQArchivesView* archives = GetArchivesView();
    ASSERT_TRUE(statistics && statistics->IsWindowVisible() && archives);
    // The box opens on the class page; the programs are on another.
    ChooseMenu("选择扩展统计栏目");
    RightClick(*statistics, statistics->GetClientRect().CenterPoint());
    EXPECT_EQ(GetActiveVQView(), archives);
    EXPECT_TRUE(archives->GetArchivesWnd(chartkernel::kIndicatorPageId)->IsWindowVisible());
}

TEST_F(AnalysisView, TheDrawingToolBoxWorksOnlyWhileAnAnalysisViewIsActive)
{
    Key(VK_F6);
    auto* chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    CVQArchivesView* archives = GetArchivesView();
    ASSERT_TRUE(archives);
    archives->ShowWindow();
    ActiveVQView(*view);
    ClickText(*archives, "工具");
    CWnd* tools = nullptr;
    for (CWnd* page : archives->GetChildren())
        tools = page->IsWindowVisible() && Shows(*page, "删除划线") ? page : tools;
    ASSERT_TRUE(tools);
    // A press on the box makes it the active view; the tools still act on the chart.
    ActiveVQView(*archives);
    Pump();
    EXPECT_TRUE(tools->IsWindowEnabled());
    constexpr UINT kSegment = 36113;
    ClickText(*tools, "线段");
    EXPECT_EQ(chart->m_nPendingTool, static_cast<int>(kSegment - chartkernel::ChartCmd::ToolFirst));

    ActiveVQView(kProfitCalculatorViewId);
    Pump();
    EXPECT_FALSE(tools->IsWindowEnabled());
    ActiveVQView(*view);
    Pump();
    EXPECT_TRUE(tools->IsWindowEnabled());
}

TEST_F(AnalysisView, ThePastDaysChartBesideTheKLineChartTakesTheDarkLook)
{
    ASSERT_TRUE(view->IsDark());
    Key(VK_F6);
    ASSERT_TRUE(view->ShowAssistVQWnds(1, Showing::Show));
    Pump();
    CWnd* history = view->GetVQWnd(ViewWnd::HistoryIntraday);
    ASSERT_TRUE(history && history->IsWindowVisible());
    const CRect area = history->GetClientRect();
    EXPECT_GT(CountPixels(*history, 0, area), area.Width() * area.Height() / 2);
}

TEST_F(AnalysisView, TheSuperRankingTakesTheViewsColoursAndClassLabels)
{
    ASSERT_TRUE(view->IsDark());
    Key(VK_F2, Modifier::Alt);
    auto* rankings = dynamic_cast<CVQWndMultiList*>(view->GetMainVQWnd());
    ASSERT_NE(rankings, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        rankings->TimerReflash();
        return rankings->ListCount() > 0 && rankings->List(0)->GetStockHQData(0);
    }));
    Pump();
    // The light table's names would be all but invisible on the dark lists.
    const auto nameColor = [](const FieldColors& colors) {
        return std::ranges::find(colors.groups, Field::Name, &VQPRICE_FIELDCOLOR::nFieldID)->crFore[0];
    };
    const COLORREF darkName = nameColor(DefaultFieldColors(view->GetViewKind()));
    ASSERT_NE(darkName, nameColor(CopyDataItemTable()));
    // The ranking sorts again as the quotes move: the first row's name is read from the row that was drawn last. Once
    // the options have moved, they lead it, and their long names are drawn cut short.
    const auto drawnName = [&](std::string_view name) -> std::optional<test::ShownText> {
        constexpr std::string_view cut = "…";
        for (test::ShownText& shown : Texts(*rankings->List(0))) {
            const std::string_view text = shown.text;
            const std::string_view kept = text.substr(0, text.size() - (text.ends_with(cut) ? cut.size() : 0));
            if (text == name || (kept.size() < text.size() && !kept.empty() && name.starts_with(kept)))
                return std::move(shown);
        }
        return std::nullopt;
    };
    std::optional<test::ShownText> name;
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        name = drawnName(rankings->List(0)->GetStockHQData(0)->name.view());
        return name.has_value();
    }));
    EXPECT_EQ(name->color, darkName);
    EXPECT_TRUE(Shows(*rankings, "中小板"));
}

/// Over a past day the super ranking's lists rank that day, whichever definition is shown: their rows have the past
/// day's tint, which today's have not.
TEST_F(AnalysisView, TheSuperRankingRanksTheViewsDayInEveryDefinition)
{
    Key(VK_F2, Modifier::Alt);
    auto* rankings = dynamic_cast<CVQWndMultiList*>(view->GetMainVQWnd());
    ASSERT_NE(rankings, nullptr);
    const auto shown = [&] {
        return WaitUntil([&] {
            rankings->TimerReflash();
            Pump();
            return rankings->ListCount() > 1 && rankings->List(1)->GetStockHQData(3);
        });
    };
    ASSERT_TRUE(shown());
    const auto rowBack = [&](int slot) {
        CVQWndPriceList& list = *rankings->List(slot);
        list.UpdateWindow();
        return Pixel(list, list.GetItemRect(3, 0).TopLeft() + CPoint{3, 3});
    };
    const COLORREF today = rowBack(1);
    view->SelectDateLabel(2);
    ASSERT_TRUE(shown());
    EXPECT_NE(rowBack(1), today) << "the first definition";
    rankings->SetFocus();
    Key(VK_RIGHT, Modifier::Ctrl);
    ASSERT_TRUE(shown());
    EXPECT_NE(rowBack(1), today) << "the multi-day definition";
    Key(VK_LEFT, Modifier::Ctrl);
    ASSERT_TRUE(shown());
    EXPECT_NE(rowBack(1), today) << "the first definition again";
}

TEST_F(AnalysisView, TheSuperRankingShowsTheViewsDayLabelsAndAClickOnOneChoosesThatDay)
{
    Key(VK_F2, Modifier::Alt);
    auto* rankings = dynamic_cast<CVQWndMultiList*>(view->GetMainVQWnd());
    ASSERT_NE(rankings, nullptr);
    ASSERT_TRUE(view->ShowsDateLabels());
    view->SelectDateLabel(1);
    rankings->Invalidate();
    Pump();
    const std::string third = view->GetDateTables()[3].caption;
    ASSERT_TRUE(Shows(*rankings, third));
    const CRect list = rankings->List(0)->GetRectInParent();
    ClickText(*rankings, third);
    EXPECT_EQ(view->GetSelectedDateIndex(), 3);
    Pump();
    EXPECT_EQ(rankings->List(0)->GetRectInParent().top, list.top) << "the lists stay below the labels";
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(AnalysisView, TheCursorOfTheSuperRankingsActiveListIsTheSecurityOfTheBoard)
{
    Key(VK_F2, Modifier::Alt);
    auto* rankings = dynamic_cast<CVQWndMultiList*>(view->GetMainVQWnd());
    ASSERT_NE(rankings, nullptr);
    // Each list is ranked apart: both must hold the lines that the keys below reach.
    ASSERT_TRUE(WaitUntil([&] {
        rankings->TimerReflash();
        return rankings->ListCount() > 1 && rankings->List(0)->GetStockHQData(2) &&
               rankings->List(1)->GetStockHQData(3);
    }));
    CVQWnd* board = view->GetVQWnd(ViewWnd::Board);
    ASSERT_TRUE(board && board->IsWindowVisible());
    // Down in the active list and on to the next list: the view, and the board with it, follow each cursor.
    for (const UINT key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN}) {
        Key(key);
        CVQWndPriceList& active = *rankings->List(rankings->ActiveList());
        const stock_hq* cursor = active.CursorQuote();
        ASSERT_TRUE(cursor);
        EXPECT_EQ(Quote().code.view(), cursor->code.view()) << key;
        board->TimerReflash();
        Pump();
        EXPECT_TRUE(Shows(*board, cursor->code.view())) << key << " " << cursor->code.view();
    }
    EXPECT_EQ(rankings->ActiveList(), 1);
}

TEST_F(AnalysisView, TheSuperRankingsViewFollowsTheSecurityThatANewOrderPutsUnderTheCursor)
{
    Key(VK_F2, Modifier::Alt);
    auto* rankings = dynamic_cast<CVQWndMultiList*>(view->GetMainVQWnd());
    ASSERT_NE(rankings, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        rankings->TimerReflash();
        return rankings->ListCount() > 0 && rankings->List(0)->GetStockHQData(2);
    }));
    ASSERT_EQ(rankings->ActiveList(), 0);
    Key(VK_DOWN);
    CVQWndPriceList& active = *rankings->List(0);
    const std::string before(active.CursorQuote()->code.view());
    ASSERT_EQ(Quote().code.view(), before);
    // Ranked the other way round, as the market's moves rank it anew: the cursor stays on its line, over another.
    const VQMULTILIST_DEFINE& definition = *rankings->Current();
    active.SetRanking({.mode = ListOrder::Ranked,
                       .direction = static_cast<std::int8_t>(definition.directions[0] < 0 ? 1 : -1),
                       .field = definition.fields[0],
                       .fieldId = definition.ids[0]});
    ASSERT_TRUE(WaitUntil([&] {
        const stock_hq* cursor = active.CursorQuote();
        return cursor && cursor->code.view() != before;
    }));
    EXPECT_EQ(active.GetCursorLine(), 1);
    EXPECT_EQ(Quote().code.view(), active.CursorQuote()->code.view());
}

TEST_F(AnalysisView, ThePastDaysChartShowsTheViewsQuoteFields)
{
    Key(VK_F6);
    ASSERT_TRUE(view->ShowAssistVQWnds(1, Showing::Show));
    auto* history = dynamic_cast<CVQWndRealChart_Mini*>(view->GetVQWnd(ViewWnd::HistoryIntraday));
    ASSERT_TRUE(history && history->IsWindowVisible());
    history->ChartSet().showQuotes = history->ChartSet().showQuoteCaptions = 1;
    history->InvalidateRChart();
    Pump();
    for (const char* caption : {"成交", "总量", "叫买"})
        EXPECT_TRUE(Shows(*history, caption)) << caption;
}

TEST_F(AnalysisView, ThePeriodButtonsReachTheKLineChart)
{
    Key(VK_F6);
    auto* chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    EXPECT_TRUE(view->OnVQProcessor(33024, {}));
    EXPECT_EQ(chart->m_KChartParamSet.period, Period::Minute30);
    EXPECT_TRUE(view->OnVQProcessor(33021, {}));
    EXPECT_EQ(chart->m_KChartParamSet.period, Period::Minute5);
}

TEST_F(AnalysisView, TheZoomButtonsReachOnlyAKLineChart)
{
    EXPECT_FALSE(view->OnVQProcessor(ViewKey::ZoomIn, {}));
    Key(VK_F6);
    auto* chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(WaitUntil([&] { return chart->GetLoadedBars().size() > 40; }));
    const int shown = chart->m_KChartStatus.showItems;
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::ZoomIn, {}));
    const int zoomed = chart->m_KChartStatus.showItems;
    EXPECT_LT(zoomed, shown);
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::ZoomOut, {}));
    EXPECT_GT(chart->m_KChartStatus.showItems, zoomed);
}

TEST_F(AnalysisView, TheMarkedRangeOfTheKLineChartRanksTheMarketOverIt)
{
    Key(VK_F6);
    auto* chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(WaitUntil([&] { return chart->GetLoadedBars().size() > 10; }));
    const std::vector<int> dates = [&] {
        std::vector<int> all;
        for (const analysisdata& bar : chart->GetLoadedBars())
            all.push_back(bar.date);
        return all;
    }();
    const std::size_t entries = view->GetDateTables().size();
    // Marked from right to left: the earlier day is the start.
    chart->ShowStatistics(8, 3);
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::ListFromKLine, {}));
    Pump();
    EXPECT_EQ(Mode(), ViewMode::List);
    ASSERT_EQ(view->GetDateTables().size(), entries + 1);
    const VQPriceListDateTable* range = view->GetSelectDateTable();
    EXPECT_EQ(range, &view->GetDateTables().back());
    EXPECT_EQ(range->kind, DateKind::Range + 1);
    EXPECT_EQ(range->date, dates[3]);
    EXPECT_EQ(range->endDate, dates[8]);
    EXPECT_EQ(List().listKind, ListKind::PastDay);
    EXPECT_EQ(List().order().field, Field::ChangePercent);
    EXPECT_EQ(List().order().direction, 1);

    // The same range again takes its entry; one day gets a caption of its own.
    Key(VK_F6);
    view->OnVQProcessor(ViewKey::ListFromKLine, {});
    Pump();
    EXPECT_EQ(view->GetDateTables().size(), entries + 1);
    Key(VK_F6);
    chart = dynamic_cast<CVQWndKChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart && WaitUntil([&] { return chart->GetLoadedBars().size() > 10; }));
    const int day = chart->GetLoadedBars()[5].date;
    chart->ShowStatistics(5, 5);
    view->OnVQProcessor(ViewKey::ListFromKLine, {});
    Pump();
    ASSERT_EQ(view->GetDateTables().size(), entries + 2);
    EXPECT_EQ(view->GetSelectDateTable()->kind, DateKind::Day);
    EXPECT_EQ(view->GetSelectDateTable()->caption,
              Format("区域: %02d/%02d/%02d", day / 10000 % 100, day / 100 % 100, day % 100));

    // A locked screen stays.
    Key(VK_F6);
    view->OnVQProcessor(ViewKey::LockScreen, {});
    view->OnVQProcessor(ViewKey::ListFromKLine, {});
    Pump();
    EXPECT_EQ(Mode(), ViewMode::KLine);
}

TEST_F(AnalysisView, ASchemeGoesToTheChartItsDataNeeds)
{
    chartkernel::VQLPARAM_KCHARTSCHEMES request{
        .kind = chartkernel::SchemeKind::ToolLine, .code = "000001", .market = "SZ", .period = -1};
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::ChartScheme, &request));
    Pump();
    EXPECT_EQ(Mode(), ViewMode::Intraday);
    EXPECT_EQ(Quote().code.view(), "000001");
    request.period = std::nullopt;
    request.kind = chartkernel::SchemeKind::Parameters;
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::ChartScheme, &request));
    Pump();
    EXPECT_EQ(Mode(), ViewMode::KLine);
    // Without a request the chart shows the changed schemes.
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::ChartScheme, {}));
    Key(VK_F2);
    EXPECT_FALSE(view->OnVQProcessor(ViewKey::ChartScheme, {}));
}

TEST_F(AnalysisView, WizardRowsOpenTheirIndexAndTheUsersOwnLists)
{
    KeyTables tables;
    const auto row = [&](std::string_view key) {
        for (const auto list :
             {tables.GetKeyCommandFunctionList_FirstStep(), tables.GetKeyCommandFunctionList_CompatibleOperate()})
            for (const VQKeyTipMatchStruct& each : list)
                if (each.key == key)
                    return each;
        ADD_FAILURE() << key;
        return VQKeyTipMatchStruct{};
    };
    const auto choose = [&](const VQKeyTipMatchStruct& chosen) {
        EXPECT_TRUE(view->OnVQProcessor(chosen.command, &chosen)) << chosen.key;
        Pump();
    };
    for (const std::string_view key : {"!03", ".91"}) {
        Key(VK_F2);
        choose(row(key));
        EXPECT_EQ(Mode(), ViewMode::Intraday) << key;
        EXPECT_EQ(Quote().code.view(), "999999") << key;
        EXPECT_EQ(Quote().market.view(), "SH") << key;
    }
    // Each own-list row shows the list of its name; "!52" is a row of the other hot-key mode.
    VQKeyTipMatchStruct mine = row("!062");
    mine.key = "!52";
    const std::tuple<std::string_view, VQKeyTipMatchStruct, std::string_view> lists[] = {
        {"!062", row("!062"), "自选股2"}, {"!06", row("!06"), "自选股"}, {"!52", mine, "我的股票2"}};
    for (const auto& [key, chosen, name] : lists) {
        Key(VK_F6);
        choose(chosen);
        EXPECT_EQ(Mode(), ViewMode::List) << key;
        EXPECT_EQ(quotes::FindClassName(List().classType).value_or(""), name) << key;
    }

    // A depth row names the security by its code alone, and may ask for the leading line.
    VQKeyTipMatchStruct depth = row("!03");
    depth.security = {std::string_view{"$DEEP"}, "600000"};
    depth.detail = 1;
    Key(VK_F2);
    choose(depth);
    ASSERT_EQ(Mode(), ViewMode::Intraday);
    EXPECT_EQ(Quote().code.view(), "600000");
    EXPECT_EQ(dynamic_cast<CVQWndRealChart&>(*view->GetMainVQWnd()).m_RChartSet.showLead, 1);
}

TEST_F(AnalysisView, AnOwnListTellsItsChangesAndLosesTheOperatedInstruments)
{
    KeyTables tables;
    const auto own = std::ranges::find(tables.GetKeyCommandFunctionList_FirstStep(), "!06", &VQKeyTipMatchStruct::key);
    view->OnVQProcessor(own->command, &*own);
    Pump();
    const VQTradeData_StockClassType list = List().classType;
    ASSERT_EQ(quotes::FindClassName(list).value_or(""), "自选股");
    const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo("600000", "SH");
    ASSERT_TRUE(quotes::AddToSelfSel(std::span(&stock, 1), list, true));
    view->ReflashView();
    EXPECT_FALSE(view->IsSelfSelectStockCodeChanged());
    const quotes::VQLPARAM_STOCKCODE other = quotes::GetCodeInfo("000001", "SZ");
    ASSERT_TRUE(quotes::AddToSelfSel(std::span(&other, 1), list, true));
    EXPECT_TRUE(view->IsSelfSelectStockCodeChanged());
    EXPECT_FALSE(view->IsSelfSelectStockCodeChanged());

    const stock_hq operated = *quotes::GetQuoteByCode("600000", "SH");
    SetSelfCodeStockFromRecord(&operated);
    const auto removeItem = [&]() -> std::string {
        CMenu menu;
        view->CreatePLXChartMainRMenu(menu);
        const MenuItem* item = menu.Find(ViewKey::DeleteSelfStocks);
        return item ? item->text : "";
    };
    EXPECT_EQ(removeItem(), "从“自选股”中删除(&D)");
    List().tradedOnly = true;
    CMenu menu;
    view->CreatePLXChartMainRMenu(menu);
    EXPECT_TRUE(menu.Find(PriceListCmd::TradedOnly)->checked);
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::DeleteSelfStocks, {}));
    VQTradeData_RecordTable members;
    ASSERT_NE(quotes::GetClassCodes(list, members), 0);
    EXPECT_EQ(members.members[ListKind::Today].size(), 1u);
    // A system class offers nothing to remove.
    const auto shares =
        std::ranges::find(tables.GetKeyCommandFunctionList_FirstStep(), "!1", &VQKeyTipMatchStruct::key);
    view->OnVQProcessor(shares->command, &*shares);
    Pump();
    ASSERT_NE(List().classType, list);
    EXPECT_EQ(removeItem(), "");
}

TEST_F(AnalysisView, AStoredHeaderKeepsAtMostItsColumns)
{
    VQPRICELIST_FIELDDEF header;
    header.name = "自定义";
    header.count = VQPRICELIST_FIELDDEF::kMostColumns;
    header.lockedCount = 200;
    for (int column = 0; column < header.count; ++column)
        header.columns[column] = InitListFieldDef(column + 1, 40);
    {
        CVQDataChannelCtrl channel("headers.set");
        std::vector<VQPRICELIST_FIELDDEF> headers{header, header};
        channel.RegisterSaveDataStruct(33, headers, kMostGroupFieldDefs, DescribeGroupFieldDef);
        ASSERT_TRUE(channel.SaveRegistSaveData());
    }
    CVQDataChannelCtrl channel("headers.set");
    std::vector<VQPRICELIST_FIELDDEF> read;
    channel.RegisterSaveDataStruct(33, read, 1, DescribeGroupFieldDef);
    ASSERT_TRUE(channel.ReadRegistSaveData());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "自定义");
    EXPECT_EQ(read[0].Columns().size(), header.Columns().size());
    EXPECT_EQ(read[0].columns[63].id, 64);
    EXPECT_EQ(read[0].columns[63].pixelWidth, 40);
    EXPECT_EQ(read[0].lockedCount, header.count);
}

TEST_F(AnalysisView, AnOlderWindowDescriptionWithItsRetiredFlagStillLoads)
{
    {
        // Item 6 was a one-byte flag, between the orders and the traded-only switch.
        std::int32_t initialised = 1;
        std::uint8_t retiredFlag = 1, toolBarShown = 1;
        winInformation old;
        old.listKind = ListKind::PastDay;
        old.orders[ListKind::PastDay].field = Field::ChangePercent;
        old.tradedOnly = true;
        old.cursorStock = {.market = "SH", .code = "600000"};
        CVQDataChannelCtrl channel("view.set");
        channel.RegisterSaveDataStruct(40, old, [&](SaveItems& items, winInformation& info) {
            items.Item(1, initialised);
            items.Item(3, info.listKind);
            items.Item(5, info.orders);
            items.Item(6, retiredFlag);
            items.Item(7, info.tradedOnly);
            items.Item(9, toolBarShown);
            items.Item(14, info.cursorStock);
        });
        ASSERT_TRUE(channel.SaveRegistSaveData());
    }
    std::int32_t initialised = 0;
    std::uint8_t toolBarShown = 0;
    winInformation read;
    CVQDataChannelCtrl channel("view.set");
    channel.RegisterSaveDataStruct(40, read, [&](SaveItems& items, winInformation& info) {
        DescribeWinInfo(items, info, initialised, toolBarShown);
    });
    ASSERT_TRUE(channel.ReadRegistSaveData());
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(read.listKind, ListKind::PastDay);
    EXPECT_EQ(read.orders[ListKind::PastDay].field, Field::ChangePercent);
    EXPECT_TRUE(read.tradedOnly);
    EXPECT_EQ(toolBarShown, 1);
    EXPECT_EQ(read.cursorStock.code, "600000");
}

TEST(AnalysisViewRules, F11CyclesAllMarketsThenEachOne)
{
    struct Case {
        std::uint32_t mask, subset, next;
    };
    const Case cases[] = {{0b11, 0b11, 0b01}, {0b11, 0, 0b01},       {0b11, 0b01, 0b10},   {0b11, 0b10, 0b11},
                          {0b01, 0b01, 0b01}, {0b101, 0b100, 0b101}, {0b101, 0b010, 0b010}};
    for (const Case& test : cases)
        EXPECT_EQ(NextMarketSubset(test.mask, test.subset), test.next) << test.mask << " " << test.subset;
}

TEST(AnalysisViewRules, PrintedPagesOverlapByARowAndNeverDivideByZero)
{
    EXPECT_EQ(PrintPageCount(100, 21), 5);
    EXPECT_EQ(PrintPageCount(100, 1), 100);
    EXPECT_EQ(PrintPageCount(0, 21), 1);
}

TEST(AnalysisViewRules, BothWhiteExtensionsGiveTheLightStyle)
{
    EXPECT_TRUE(IsLightDocument("ctwEx"));
    EXPECT_TRUE(IsLightDocument("ctw2"));
    EXPECT_FALSE(IsLightDocument("CTW2"));
    EXPECT_FALSE(IsLightDocument("ctbEx"));
}

TEST(AnalysisViewRules, AlarmTextsShowTheirValueAsTheSecurityQuotesIt)
{
    using enum ShortAlarmKind;
    const std::pair<ShortAlarmItem, std::string_view> cases[] = {
        {{BreaksAbove, 2, 0, 123456}, "上破12.34"},
        {{BreaksAbove, 0, 0, 123456}, "上破12."},
        {{BreaksBelow, 4, 0, 123456}, "下破12.3456"},
        {{BreaksAbove, 3, 0, 5}, "上破0.000"},
        {{BreaksAbove, 3, 0, 12345}, "上破1.234"},
        {{BreaksAbove, 1, 0, 123456}, "上破12.3456"},  // one decimal writes all four
        {{BreaksBelow, 2, 0, -5000}, "下破-0.50"},     // below one yuan the sign was lost
        {{MinuteRise, 4, 5, 32100}, "5分钟涨幅3.21%"},
        {{MinuteFallAgain, 4, 3, 10000}, "3分钟跌幅1.00%"},
        {{Volume, 4, 0, 1200}, "成交量1200"},
        {{NewHigh, 4, 0, 0}, "创新高"},
        {{Reserved16, 4, 0, 7}, ""},
    };
    for (const auto& [item, text] : cases)
        EXPECT_EQ(FormatShortAlarmText(item), text) << static_cast<int>(item.kind);
}

/// The first trading day after the National Day week, in a data folder that holds no day of it.
class AfterAHoliday : public NormalViewTest {
protected:
    void SetUp() override { OpenNormalView(); }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub"},
                                 .ownPlugin = GetResourceClasses_DLL,
                                 .marketOptions = "--stocks 200 --start 20271008103000"}};
};

TEST_F(AfterAHoliday, YesterdaysListIsTheLastDayThatTradedAndTheLabelsNameOnlyDaysThatTraded)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetMarketDate() == 20271008; }));
    Pump();
    // Told nothing of the holiday, the labels take the 7th for the day before.
    view->DateLabelStrip();
    EXPECT_EQ(view->GetDateTables()[1].caption, "日行情(2027.10.07)");
    view->SelectDateLabel(1);
    view->ReflastHistoryHqList();
    auto* list = dynamic_cast<CVQWndPriceList*>(view->GetMainVQWnd());
    ASSERT_TRUE(list);
    // The server has no list of the 7th, nor of the three weekdays before it: the list steps back to the 30th.
    EXPECT_TRUE(WaitUntil(
        [&] {
            Pump();
            return view->GetSelectDateTable()->date == 20270930 && list->Rows().size() > 20;
        },
        30000));
    EXPECT_EQ(view->GetSelectDateTable()->caption, "日行情(2027.09.30)");
    EXPECT_EQ(view->GetVQData("获取图表设置").As<winInformation*>()->dateTable, view->GetSelectDateTable());
    std::vector<int> days;
    for (const VQPriceListDateTable& entry : view->GetDateTables().subspan(1, 5))
        days.push_back(entry.date);
    EXPECT_THAT(days, testing::ElementsAre(20270930, 20270929, 20270928, 20270927, 20270924));
}

}  // namespace
}  // namespace tt::charts
