#include "charts/analysis/api/KChart.h"

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartLook.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/PaneCommands.h"
#include "chartkernel/api/Periods.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/MoneyFlowChart.h"
#include "charts/analysis/api/PriceLabel.h"
#include "charts/analysis/api/Radar.h"
#include "charts/analysis/kline/companions/RangeFigures.h"
#include "charts/analysis/kline/companions/Statistics.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "formula/api/IndicatorDefinition.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"
#include "support/chart/AwaitBars.h"
#include "support/chart/HeldDisk.h"
#include "support/chart/ListedBars.h"
#include "support/chart/ShownGrid.h"
#include "support/ui/UiTest.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tt::charts {
namespace {

using namespace chartkernel;

/// A server that answers each request for the day's money flow at once.
struct FlowServer : CVQResource {
    // Dispatch goes through the table below, so a further command needs just another entry there.
    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(handlers, command); }

    // Bought amounts come first and sold ones second, in yuan and by order size. The expected
    // texts are their differences in ten thousands: 3e6 - 1e6 gives "200" for the second size, and
    // 9e6 - 1.23e6 gives "777" for the last.
    formula::server::MoneyFlow flow{{4e6, 3e6, 2e6, 9e6}, {5e6, 1e6, 6e6, 1.23e6}};
    // Counts the requests for the day's flow alone; those for a range leave it as it is and are
    // seen through range instead.
    int requests = 0;
    int released = 0;
    // Returned for a range request. It stays apart from the handles of the day's requests, which
    // count up from 1, as long as a test makes fewer than 1000 of those.
    static constexpr int kRangeHandle = 1000;
    std::optional<formula::server::MoneyFlowRequest> range;  ///< the last one asked for
    // The handlers capture this, so they work on the object in which the table was built. Release
    // counts handles of both kinds without telling them apart.
    const std::map<std::uint32_t, CommandHandler> handlers = {
        formula::server::RequestMoneyFlow.Serve([this](int, const formula::server::MoneyFlowRequest& request) {
            // The answer is delivered inside the call, before the caller has received the handle
            // that the next line returns.
            request.answer(flow);
            return ++requests;
        }),
        formula::server::RequestRangeFlow.Serve([this](int, const formula::server::MoneyFlowRequest& request) {
            range = request;
            request.answer(flow);
            return kRangeHandle;
        }),
        formula::server::Release.Serve([this](int) { ++released; })};
};

/// A formula store that knows one program of columns and records which one the user opens to edit.
struct OneProgramStore : CVQResource {
    static constexpr GUID kProgram{7, 7, 7, {7}};
    // Static because the tests never hold the store itself: it is registered by its class. The
    // value therefore outlives a test, and a test that reads it has to reset it first.
    static inline std::optional<GUID> edited;

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        using namespace formula::store;
        // The table can be rebuilt for each command, since its handlers capture nothing and keep
        // their one result in the static member.
        const std::map<std::uint32_t, CommandHandler> handlers = {
            DescribeColumns.Serve([](const GUID& id) {
                // An id other than kProgram yields no description, which is how the store says
                // that it does not know a program.
                return id == kProgram ? std::optional(ColumnsInfo{.name = "量比", .columns = {{.caption = "量比"}}})
                                      : std::nullopt;
            }),
            EditFormula.Serve([](const GUID& id) {
                edited = id;
                return true;
            }),
        };
        return ServeCommand(handlers, command);
    }
};

// Hosts the chart under test together with two companions. Its members are public so that a test
// can reach the windows directly, without looking them up by id.
struct KLineView : CVQView {
    int OnCreate() override
    {
        chart->m_nColorStyle = kLookDos;
        chart->CreateDocked("技术指标", *this, KChartWnd::Main);
        chart->SetKData(nullptr);
        Dock(*radar, KChartWnd::Radar, DockSide::Bottom);
        Dock(*statistics, KChartWnd::Statistics, DockSide::Right);
        return 0;
    }
    // Creates a companion under the given id, docks it at a quarter share on the given side and
    // then registers it with the chart as a related window.
    void Dock(CVQWndChartRelated& window, int id, DockSide side)
    {
        window.CreateDocked("辅助", *this, id);
        DockVQWnd(window, nullptr, side, 0.25f);
        chart->AddWndRelated(window);
    }

    // The chart is declared first and so destroyed last: both companions, which it was given as
    // related windows, go before it.
    OwnedWnd<CVQWndKChart> chart = MakeWnd<CVQWndKChart>();
    OwnedWnd<CVQWndKChartRadar> radar = MakeWnd<CVQWndKChartRadar>();
    OwnedWnd<CVQWndKChartStatistics> statistics = MakeWnd<CVQWndKChartStatistics>();
};

// Brings up the whole frame for each test, with the sample market in place before the view is
// created. Tests of the small chart and of the grid use the same market but put their windows on
// Host().
class KChart : public test::UiTest {
protected:
    void SetUp() override
    {
        constexpr int kViewId = 7000;
        ASSERT_TRUE(frame->InitilizeVQMainFrame("TradeTerm"));
        market = &test::ListedBars::Install(500);
        CVQPLXBaseChart::Instance();
        LoadDockView({kViewId, "图表", RuntimeClassOf<KLineView>(), DockPlace::Tab});
        StartResources();
        frame->MoveWindow({0, 0, 1400, 860});
        frame->ShowWindow();
        ASSERT_TRUE(frame->OpenUserDocument({"张三"}));
        // The cast is unchecked. It holds because kViewId was registered above with KLineView's
        // class, so the two have to change together.
        view = static_cast<KLineView*>(ActiveVQView(kViewId));
        chart = view->chart.get();
        Pump();
        // The security is chosen first and its bars awaited, and only then does the chart take the
        // focus, so that a test's key presses reach a chart with data.
        chart->SetKChartStockCode(market->Quote());
        test::AwaitBars(*this, *chart);
        chart->SetFocus();
        Pump();
    }
    // Takes the frame down when the test body has ended. Locals of that body are gone by then, so
    // a pointer to one of them must be withdrawn from the chart inside the test.
    void TearDown() override { frame.reset(); }

    std::unique_ptr<CVQMainFrame> frame = std::make_unique<CVQMainFrame>();
    // The three pointers below own nothing and are set anew in SetUp.
    test::SampleBars* market = nullptr;
    KLineView* view = nullptr;
    CVQWndKChart* chart = nullptr;
};

TEST_F(KChart, OperatorTabsDriveTheChart)
{
    EXPECT_EQ(chart->OperatorTabs().GetItemCount(), 10);
    // The starting count is remembered instead of being written as a number, so the test asks only
    // that zooming out shows more bars, whatever the chart began with.
    const int shown = chart->m_KChartStatus.showItems;
    ClickText(*chart, "缩小");
    EXPECT_GT(chart->m_KChartStatus.showItems, shown);
    const int rights = chart->m_KChartParamSet.exRights;
    ClickText(*chart, "除权");
    EXPECT_NE(chart->m_KChartParamSet.exRights, rights);
}

TEST_F(KChart, MenuChangesThePeriodAndHidesTheTabs)
{
    // The choice is made before the menu exists: it waits for the next menu, which the following
    // line opens. In the other order the menu would come up with nothing to choose.
    ChooseMenu(CommandOfPeriod(Period::Week));
    chart->OnPopupRMenu_Chart(chart, 0, {});
    // The new period's bars are asked for on a refresh, so a refresh period has to pass before
    // there is anything to wait for.
    StepTimers(CVQWnd::kReflashPeriod);
    test::AwaitBars(*this, *chart);
    EXPECT_EQ(market->lastPeriod.period, Period::Week);

    ChooseMenu("自用指标标签");
    chart->OnPopupRMenu_Chart(chart, 0, {});
    Pump();
    EXPECT_FALSE(Shows(*chart, "放大"));
}

TEST_F(KChart, TheMenuKeyOpensTheWholeMenuOfTheChartOverThePressedPane)
{
    // Pane 7 does not exist in this chart. The menu key has to fall back to pane 0, and a menu
    // opened for the missing pane would lack the chart's own items.
    chart->m_KChartCtrl.pressedPane = 7;
    chart->SendCommand(ChartCmd::ContextMenu);
    EXPECT_TRUE(LastMenu().Find(KChartCmd::Properties)) << "the chart's menu, not only the pane's";
    EXPECT_TRUE(LastMenu().Find(ChartCmd::ShowLineTabs));
    EXPECT_EQ(chart->m_KChartCtrl.pressedPane, 0) << "a pane that the chart does not have";
}

TEST_F(KChart, TheLineMenuNamesItsIndicatorInChinese)
{
    formula::analysis_LineProperty kdj;
    kdj.key = formula::IndicatorKey::KD;
    kdj.title = "ＫＤ线";
    kdj.name = "KDJ";
    chart->OnPopupRMenu_ChartLine(chart, 0, {}, &kdj, false, 0);
    ASSERT_TRUE(LastMenu().Find(ChartCmd::Properties));
    // The text quotes the title of the line and not its name, "KDJ", which is why the two are set
    // differently above.
    EXPECT_EQ(LastMenu().Find(ChartCmd::Properties)->text, "修改“ＫＤ线”参数");
}

TEST_F(KChart, ALinePickedInItsPaneServesTheItemsOfItsMenu)
{
    const VQPRICE_KCHARTLINEID comparison{.kind = formula::IndicatorKey::PriceComparison, .type = 11};
    // Adds a second security as an overlay, so that pane 0 holds two lines. The newest stands at
    // the back of the list, which is where the test picks it up.
    chart->SetVQData("TAG_KXT", "000001", "SZ");
    Pump();
    CVQWndChartLine& pane = *chart->Pane(0);
    ASSERT_EQ(pane.GetLineList().size(), 2U);
    CVQChartLine& overlay = *pane.GetLineList().back();
    const int panes = chart->m_KChartParamSet.chartLineCount;
    // Picked in the pane, the line is the one that its menu acts on; the menu's owner is the pane.
    const auto choose = [&](UINT command) {
        // Three steps in a fixed order: focus the line, arrange the choice, then release the right
        // button, which opens the menu and carries the choice out.
        overlay.SetVQFocusObject();
        ChooseMenu(command);
        overlay.OnFocusRButtonUp(0, {20, 20});
        Pump();
    };

    // A harmless toggle goes first, because opening the menu for it also lets the test read how
    // the delete item is worded for an overlay.
    choose(ChartCmd::ToggleLineSignals);
    EXPECT_TRUE(overlay.m_cTextOutputs);
    ASSERT_TRUE(LastMenu().Find(ChartCmd::DeletePane));
    EXPECT_EQ(LastMenu().Find(ChartCmd::DeletePane)->text, "取消叠加(&D)");
    choose(ChartCmd::DeletePane);
    // The same command that deletes a pane removes just the overlay when the picked line is one.
    // The number of panes is compared with the one taken before.
    EXPECT_FALSE(chart->IsKChartLineShow(2, comparison));
    EXPECT_EQ(chart->m_KChartParamSet.chartLineCount, panes) << "the overlay alone goes";
    EXPECT_TRUE(Boxes().empty());
    // The commands start in a pane but belong partly to the chart. An empty list shows that each
    // found a handler on its way.
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(KChart, TheLineMenuOffersToEditOnlyTheProgramsOfTheUser)
{
    using formula::IndicatorKey;
    const std::pair<int, const char*> kinds[] = {{IndicatorKey::UserFormula, "修改指标程序"},
                                                 {IndicatorKey::FormulaCondition, "修改筛选条件"},
                                                 {IndicatorKey::ConditionGroup, "修改筛选方案"},
                                                 {IndicatorKey::RSI, "修改指标程序"}};
    for (const auto& [kind, text] : kinds) {
        formula::analysis_LineProperty line;
        line.key = kind;
        // With four kinds this makes eight menus. The item is present and worded by kind in all of
        // them, but enabled in three: the first three kinds with a program. RSI stays disabled
        // even when hasProgram is true.
        for (const bool hasProgram : {true, false}) {
            chart->OnPopupRMenu_ChartLine(chart, 0, {}, &line, hasProgram, 0);
            const MenuItem* edit = LastMenu().Find(ChartCmd::EditLineProgram);
            ASSERT_TRUE(edit) << kind;
            EXPECT_EQ(edit->text, text);
            EXPECT_EQ(edit->enabled, hasProgram && kind != IndicatorKey::RSI) << kind;
        }
    }
}

TEST_F(KChart, ACopiedRangeIsOfferedAsAPatternOnlyOverTheCandles)
{
    // Opens the menu as if the given pane had been pressed and tells whether the paste item is
    // there at all, not whether it is enabled.
    const auto offered = [&](int pane) {
        chart->m_KChartCtrl.pressedPane = pane;
        chart->OnPopupRMenu_Chart(chart, 0, {});
        return LastMenu().Find(PaneCommand::PastePattern) != nullptr;
    };
    // The range has to be set and the statistics mode switched to it before the copy command,
    // which takes no range of its own.
    chart->SetStatisticsRange(400, 409);
    chart->m_KChartParamSet.statActive = StatMode::Range;
    chart->SendCommand(ChartCmd::CopyRange);
    EXPECT_TRUE(offered(0));
    EXPECT_FALSE(offered(1)) << "the volumes";
}

TEST_F(KChart, TextCommandsChooseSecurityAndIndicators)
{
    EXPECT_TRUE(chart->SetVQData("SET_KXT", "000001", "SH"));
    test::AwaitBars(*this, *chart);
    EXPECT_EQ(market->lastMarket, "SH");
    EXPECT_EQ(chart->GetChartLine(0, 0)->kind, formula::IndicatorKey::CloseLine);

    const VQPRICE_KCHARTLINEID rsi{.kind = formula::IndicatorKey::RSI};
    // The return value tells whether the pane number was accepted: 12 is refused, while 1 is taken
    // and its first line becomes the RSI.
    EXPECT_FALSE(chart->SetVQData("SET_KXT_LINE", 12, &rsi));
    EXPECT_TRUE(chart->SetVQData("SET_KXT_LINE", 1, &rsi));
    EXPECT_EQ(chart->GetChartLine(1, 0)->kind, rsi.kind);

    const VQPRICE_KCHARTLINEID overlay{.kind = formula::IndicatorKey::PriceComparison, .type = 11};
    chart->SetVQData("TAG_KXT", "000001", "SZ");
    EXPECT_TRUE(chart->IsKChartLineShow(2, overlay));
    // Takes no code: it removes the overlay that TAG_KXT added, without being told which security
    // that was.
    chart->SetVQData("NOTAG_KXT");
    EXPECT_FALSE(chart->IsKChartLineShow(2, overlay));
}

TEST_F(KChart, OwnIndicatorsBecomeTabs)
{
    using formula::IndicatorKey;
    // The indicator has to be on screen first, since the menu that adds it to the own tabs is
    // opened by a right click on its label.
    chart->ChangeChartLine(1, {.kind = IndicatorKey::RSI});
    ChooseMenu(ChartCmd::AddMyLine);
    RightClick(*chart, FindText(*chart, "RSI").value().rect.CenterPoint());
    // Replaces the RSI by the volumes, so that the click on the tab has something to change. The
    // tab must then show as checked.
    chart->ChangeChartLine(1, {.kind = IndicatorKey::Volume});
    chart->RedrawWindow();
    CDockViewTabCtrl& tabs = chart->MyLineTabs();
    ASSERT_EQ(tabs.GetItemCount(), 1);
    Click(*chart, tabs.GetItemRect(0).CenterPoint());
    EXPECT_TRUE(tabs.GetTabItem(0)->checked);
    ChooseMenu("从标签中删除");
    // This click lands on the tab itself and not on a line's label, so another menu opens, the one
    // with the item that deletes the tab.
    RightClick(*chart, tabs.GetItemRect(0).CenterPoint());
    EXPECT_EQ(tabs.GetItemCount(), 0);
}

TEST_F(KChart, CursorDrivesSynchronisedCharts)
{
    const auto follower = MakeWnd<CVQWndKChart>();
    follower->CreateDocked("同步分析①", *view, KChartWnd::FirstSynchronised);
    view->DockVQWnd(*follower, nullptr, DockSide::Top, 0.3f);
    // Only charts with this flag follow the time of others, so it has to be set before the cursor
    // moves.
    follower->m_nSynFlags |= SynFlag::Time;
    Pump();
    // The keys must go to the leading chart and not to the follower that has just been docked.
    chart->SetFocus();
    Press(VK_LEFT);
    Press(VK_LEFT);
    // The cursor's item number is turned into a date through the sample's own bars, so the check
    // does not depend on which bar the cursor started from.
    EXPECT_EQ(follower->m_synRange.beginDate, market->bars[chart->m_KChartStatus.cursorItem].date);
}

TEST_F(KChart, TheTitleStripOfAFloatingChartSwitchesTimeSynchronisation)
{
    const auto follower = MakeWnd<CVQWndKChart>();
    follower->CreateDocked("同步分析①", *view, KChartWnd::FirstSynchronised);
    view->DockVQWnd(*follower, nullptr, DockSide::Floating, 0);
    follower->SetKChartStockCode(market->Quote());
    test::AwaitBars(*this, *follower);
    // Starts with all synchronisation off, so that a flag found later can only come from the menu.
    follower->m_nSynFlags = 0;
    Pump();
    const CRect rect = follower->GetRectInParent();
    // The strip lies outside the chart's own rectangle, so the point is taken in the parent's
    // coordinates and the click goes to the view. For a chart at left 100 and top 50 it is (130,
    // 42).
    const CPoint strip{rect.left + 30, rect.top - 8};
    ChooseMenu("时间同步");
    RightClick(*view, strip);
    ASSERT_TRUE(follower->m_nSynFlags & SynFlag::Time);
    ChooseMenu("时间同步标记");
    RightClick(*view, strip);
    Pump();
    EXPECT_TRUE(follower->m_nSynFlags & SynFlag::Marker);
    // The second menu was opened with time synchronisation already on, so its item has to carry
    // the check mark.
    EXPECT_TRUE(LastMenu().Find(ChartCmd::TimeSync)->checked);
}

TEST_F(KChart, RadarFrameMovesTheViewButNotBeforeTheFirstBar)
{
    const CPoint grip = view->radar->RangeFrame().CenterPoint();
    const int first = chart->m_KChartStatus.firstItem;
    // Dragging the frame by its centre 100 pixels to the left brings earlier bars into the chart.
    Drag(*view->radar, grip, grip - CPoint{100, 0});
    EXPECT_LT(chart->m_KChartStatus.firstItem, first);
    // The frame has moved, so its centre is read again. The target at the far left would lie
    // before the first bar, and the view has to stop at item 0.
    Drag(*view->radar, view->radar->RangeFrame().CenterPoint(), {1, grip.y});
    EXPECT_EQ(chart->m_KChartStatus.firstItem, 0);
}

TEST_F(KChart, MarkedRangeShowsItsFiguresUntilEscape)
{
    // Both ends belong to the range: 460 to 479 are 20 bars.
    chart->ShowStatistics(460, 479);
    chart->Reflash();
    Pump();
    EXPECT_TRUE(Shows(*view->statistics, "共:20"));
    // The spins are found by their place among the children: the first moves the range's
    // beginning, the second its end. Creating the controls in another order would break this. A
    // click near the left edge moves the beginning back to 459, which makes 21 bars.
    CWnd& firstSpin = *view->statistics->GetChildren()[0];
    Click(firstSpin, {3, 5});
    EXPECT_TRUE(Shows(*view->statistics, "共:21"));

    // Neither end moves past the last bar.
    const int last = chart->m_KChartCtrl.count - 1;
    chart->ShowStatistics(last - 5, last);
    Pump();
    CWnd& lastSpin = *view->statistics->GetChildren()[1];
    const CRect spin = lastSpin.GetClientRect();
    // Near its right edge the spin moves the end forward, near its left edge back. The first two
    // clicks push against the last bar, the third steps away from it and the fourth returns. The
    // larger of both ends is compared, so it does not matter which of them is the later.
    for (const int x : {spin.right - 3, spin.right - 3, spin.left + 3, spin.right - 3}) {
        Click(lastSpin, {x, spin.Height() / 2});
        EXPECT_LE(std::max(chart->m_KChartParamSet.statBeginItem, chart->m_KChartParamSet.statEndItem), last);
    }
    // Escape ends the range altogether: the window is hidden and the mode goes back to none.
    chart->SendCommand(ChartCmd::Escape);
    EXPECT_FALSE(view->statistics->IsWindowVisible());
    EXPECT_EQ(chart->m_KChartParamSet.statActive, StatMode::None);
}

TEST_F(KChart, TheRangeFiguresEditTheirProgramOnlyWhenOneIsOpen)
{
    RegistVQExtResource({0, std::string(formula::store::kResourceName), "", RuntimeClassOf<OneProgramStore>()});
    // The member is static, so a value left by an earlier run in the same process would spoil the
    // check that nothing was edited.
    OneProgramStore::edited.reset();
    chart->ShowStatistics(460, 479);
    Pump();
    CVQWndKChartStatistics& statistics = *view->statistics;
    // Used twice, first with the item disabled and then enabled. It returns the item as the menu
    // held it, or null if it was missing, which the assertions check before they use it.
    const auto edit = [&] {
        TryMenu("修改");
        RightClick(statistics, {20, 20});
        Pump();
        return LastMenu().Find(CVQWndKChartStatistics::EditProgram);
    };
    ASSERT_TRUE(edit());
    // Without an open program the item is still shown but disabled, and trying it must not reach
    // the store.
    EXPECT_FALSE(LastMenu().Find(CVQWndKChartStatistics::EditProgram)->enabled);
    EXPECT_FALSE(OneProgramStore::edited);

    // Once a program is open the same menu item works, and the store receives the id of just that
    // program.
    statistics.OpenEzProgram(OneProgramStore::kProgram);
    ASSERT_TRUE(edit());
    EXPECT_EQ(OneProgramStore::edited, OneProgramStore::kProgram);
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(KChart, AMarkedRangeAsksForTheMoneyFlowAfterTheBarBeforeItUpToItsLastOnEveryPeriod)
{
    // The registered resource is cast back to the class named in its registration, which gives the
    // test the very server that the windows will ask.
    auto& server = static_cast<FlowServer&>(
        *RegistVQExtResource({101, std::string(formula::server::kResourceName), "", RuntimeClassOf<FlowServer>()}));
    // The sample's bars of every period close at 15:00; a day-based one stands for its whole day.
    for (const auto& [period, time] :
         {std::pair{Period::Day, SecondsPerDay}, {Period::Minute60, TimeToSeconds(150000)}}) {
        SCOPED_TRACE(period);
        ChooseMenu(CommandOfPeriod(period));
        chart->OnPopupRMenu_Chart(chart, 0, {});
        StepTimers(CVQWnd::kReflashPeriod);
        // Forgets the request of the previous period, so that the assertion below cannot be met by
        // an old one.
        server.range.reset();
        chart->ShowStatistics(460, 479);
        chart->Reflash();
        // The request is not made at once when the range is marked; the timers have to run on
        // before it reaches the server.
        StepTimers(1500);
        ASSERT_TRUE(server.range);
        // The span is open at its start and closed at its end. For items 460 to 479 it begins
        // after the close of bar 459, so nothing of that bar is counted, and runs up to the close
        // of bar 479.
        EXPECT_EQ(server.range->firstDate, chart->m_KChartCtrl.Bar(459).date);
        EXPECT_EQ(server.range->afterTime, time);
        EXPECT_EQ(server.range->lastDate, chart->m_KChartCtrl.Bar(479).date);
        EXPECT_EQ(server.range->untilTime, time);
        // Medium orders: 3,000,000 bought and 1,000,000 sold.
        EXPECT_TRUE(Shows(*view->statistics, "200"));
    }
}

TEST_F(KChart, PageDownStepsThroughTheList)
{
    winInformation list;
    // The chart is handed the address of a local list, which is why the test ends by withdrawing
    // it: the chart lives on until TearDown.
    chart->SetWinInformation(&list);
    chart->SetKChartStockCode(*quotes::GetQuoteByIndex(MakePosition(Market::SH, kFirstStockIndex + 10)));
    Press(VK_NEXT);
    EXPECT_EQ(chart->m_pStockHQ->code.view(), "600000");
    chart->SetWinInformation(nullptr);
}

TEST_F(KChart, SmallWindowReadsOnlyWhatChangedAndReleasesWhenHidden)
{
    const auto small = MakeWnd<CVQWndKChart_Mini>();
    small->Create("K线", &Host(), 1, {0, 0, 400, 300});
    small->ShowWindow();
    small->SetStockHQ(market->Quote());
    Pump();
    EXPECT_TRUE(Shows(*small, "000001 平安银行"));
    const int reads = market->reads;
    // The same security given again must cost no read, so the counter is compared with its value
    // from just before.
    small->SetStockHQ(market->Quote());
    EXPECT_EQ(market->reads, reads);
    small->SetStockHQ(market->Quote("SH"));
    // The bars of the other security are read behind the window, so the market's record is looked
    // at only after that read has ended.
    ASSERT_TRUE(WaitUntil([&] { return !small->IsReadingBehind(); }));
    EXPECT_EQ(market->lastMarket, "SH");

    small->SendCommand(CommandOfPeriod(Period::Month));
    // The texts form the order of the periods after the month, one per command, so a period
    // inserted or moved in that order has to be changed here too.
    for (const char* name : {"季线", "半年线", "年线", "120分钟", "3日线", "3周线", "3月线", "Tick"}) {
        small->SendCommand(ChartCmd::NextPeriod);
        EXPECT_EQ(small->GetPeriodText(), name);
    }
    // Cleared right before the window is hidden, so that the two entries counted below stem from
    // hiding alone.
    market->released.clear();
    small->ShowWindow(false);
    EXPECT_EQ(market->released.size(), 2u);
}

TEST_F(KChart, SmallWindowReadsBarsOfTodaysStreamThatLiesOnDiskBehindTheWindowWhichShowsTheBarsItShowed)
{
    const auto small = MakeWnd<CVQWndKChart_Mini>();
    small->Create("K线", &Host(), 1, {0, 0, 400, 300});
    small->ShowWindow();
    small->SetStockHQ(market->Quote());
    // Waits for the read behind the window to end and then pumps, so that its result is also taken
    // over by the window.
    const auto settle = [&] {
        EXPECT_TRUE(WaitUntil([&] { return !small->IsReadingBehind(); }));
        Pump();
    };
    // The view follows the newest bar.
    const auto lastBar = [&] {
        return std::pair(small->Settings().status.cursorItem, small->Settings().status.endItem);
    };
    // Ticks are made from today's ticks and minutes from its trades; a day's bar is the quote's.
    for (const auto& [period, behind] :
         {std::pair(Period::Tick, true), std::pair(Period::Minute5, true), std::pair(Period::Day, false)}) {
        // Each period starts from a settled window, holds the disk, adds one bar and gives the
        // quote again. While the disk is held, ticks and minutes must still show the old last bar,
        // whereas the day's chart has moved on by one. After the release all three have.
        SCOPED_TRACE(GetPeriodName(period));
        small->SendCommand(CommandOfPeriod(period));
        settle();
        const auto shown = lastBar();
        // Lives for one pass of the loop, so its counts begin afresh for each period.
        test::HeldDisk disk(*market);
        disk.Hold(true);
        market->streamsOnDisk = true;
        market->AddBar();
        small->SetStockHQ(market->Quote());
        // The first count is that of reads on the window thread: none for the two periods that
        // read behind, one for the day.
        EXPECT_EQ(disk.HereAndBehind().first, behind ? 0 : 1) << "where today's stream was read";
        EXPECT_EQ(lastBar(), behind ? shown : std::pair(shown.first + 1, shown.second + 1));
        market->streamsOnDisk = false;
        // Until this line a read behind the window cannot finish. Waiting for it any earlier would
        // fail.
        disk.Hold(false);
        settle();
        EXPECT_EQ(lastBar(), std::pair(shown.first + 1, shown.second + 1));
    }
}

TEST_F(KChart, SmallWindowReadsAnotherSecurityBehindTheWindowAndShowsOnlyTheLastOnesBars)
{
    const auto small = MakeWnd<CVQWndKChart_Mini>();
    small->Create("K线", &Host(), 1, {0, 0, 400, 300});
    small->ShowWindow();
    // Default settings, used just for their colours. The pixel counts work as long as the small
    // chart draws its candles in those.
    const MiniKChartSettings settings;
    // What the window shows, as one value that can be compared: the first, last and cursor items,
    // then the pixels of rising and of falling candles. Index 3, used below, is the rising ones.
    const auto shown = [&] {
        const VQPRICE_KCHARTSTATUS& status = small->Settings().status;
        return std::tuple(status.firstItem, status.endItem, status.cursorItem,
                          CountPixels(*small, settings.colors.candles.rise),
                          CountPixels(*small, settings.colors.candles.fall));
    };
    const auto settle = [&] {
        EXPECT_TRUE(WaitUntil([&] { return !small->IsReadingBehind(); }));
        Pump();
    };
    small->SetStockHQ(market->Quote());
    settle();
    const auto asRead = shown();
    EXPECT_GT(std::get<3>(asRead), 100);

    // The index's file is held by the disk, and it has few bars; a read on the window thread is only counted.
    const std::thread::id window = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable released;
    bool held = true;
    int readsHere = 0;
    // Runs on whichever thread reads. The counter is touched on the window thread alone, so it
    // needs no lock, while held is shared and guarded by the mutex.
    market->onRead = [&](Mb1900KDataPacket& packet) {
        if (packet.quote->market == "SH")
            packet.count = 20;
        // A read on this thread must not wait: it is the thread that lifts the hold further down,
        // so it would block until the time limit.
        if (std::this_thread::get_id() == window) {
            ++readsHere;
            return;
        }
        std::unique_lock lock(mutex);
        // The limit of five seconds lets the reading thread go on even if a failing test never
        // lifts the hold.
        released.wait_for(lock, std::chrono::seconds(5), [&] { return !held; });
    };
    small->SetStockHQ(market->Quote("SH"));
    EXPECT_EQ(readsHere, 0) << "the index read on the window thread";
    Pump();
    EXPECT_TRUE(small->IsReadingBehind());
    EXPECT_EQ(std::get<3>(shown()), 0) << "none of the bank's bars under the index's name";
    // Back to the bank before the index's answer: that answer is not shown, and the bank is as read at once.
    small->SetStockHQ(market->Quote());
    {
        const std::lock_guard lock(mutex);
        held = false;
        released.notify_all();
    }
    settle();
    // The callback refers to locals of this test, so it is removed before they go, and only after
    // settling, when no read is inside it any more.
    market->onRead = {};
    EXPECT_EQ(readsHere, 0);
    // All five values must match those of the first reading. Had the index's late answer been
    // shown, its 20 bars would have changed them.
    EXPECT_EQ(shown(), asRead);
}

TEST_F(KChart, GridPagesAroundAndSharesSettings)
{
    winInformation list;
    stock_hq current;
    const auto grid = test::ShowGrid(Host(), {.list = list, .current = &current, .mode = GridMode::KLineCharts});
    // Sent to the grid, not to a cell. The last of the nine cells is checked to show that the
    // setting has spread to the others.
    grid->SendCommand(CVQWndKChart_Mini::ShowVolume);
    Pump();
    EXPECT_EQ(static_cast<CVQWndKChart_Mini*>(grid->CellWindow(8))->Settings().paramSet.chartLineCount, 2);

    // A step back from the first security goes round to the last, 600008, and a step forward from
    // there returns to 600000.
    grid->SendCommand(ChartCmd::CursorLeft);
    EXPECT_EQ(current.code.view(), "600008");
    grid->SendCommand(GridCmd::Grid2x2);
    // The selected security is kept when the grid changes size: item 8 with four cells to a page
    // is on page 8 / 4 = 2, in cell 8 % 4 = 0. The last cell of that page has nothing to show.
    EXPECT_EQ(std::pair(grid->Page(), grid->SelectedCell()), std::pair(2, 0));
    EXPECT_EQ(grid->CellWindow(3), nullptr);
    grid->SendCommand(ChartCmd::NextStock);
    EXPECT_EQ(current.code.view(), "600000");
}

TEST_F(KChart, GridFramesEveryCellButThoseOfItsKLineCharts)
{
    winInformation list;
    stock_hq current;
    const auto grid = test::ShowGrid(Host(), {.list = list, .current = &current});
    const COLORREF frame = VQPRICE_MCHARTCOLOR{}.cellFrame;
    // Nine cells of some 330 x 220 pixels, each framed all round, against the single frame of the selected cell.
    constexpr int kFramed = 9 * 2 * (330 + 220) * 2 / 3;
    for (const auto& [mode, framed] :
         {std::pair{GridCmd::ShowHotLists, true}, std::pair{GridCmd::ShowIntradayCharts, true},
          std::pair{GridCmd::ShowKLineCharts, false}}) {
        grid->SendCommand(mode);
        StepTimers(CVQWnd::kReflashPeriod);
        // The threshold comes to 6600, two thirds of the 9900 pixels of nine full frames, which
        // leaves room for parts drawn over. The selected cell's single frame has about 1100 and
        // stays far below it.
        EXPECT_EQ(CountPixels(*grid, frame) > kFramed, framed) << mode;
    }
}

TEST_F(KChart, TheMainMenuShowsTheSettingsOfTheGridsIntradayCharts)
{
    winInformation list;
    stock_hq current;
    const auto grid = test::ShowGrid(Host(), {.list = list, .current = &current});
    grid->SendCommand(GridCmd::ShowIntradayCharts);
    StepTimers(CVQWnd::kReflashPeriod);
    // Builds a new menu for each look, so the check mark comes from the grid's present settings
    // and not from an earlier call.
    const auto checked = [&] {
        CMenu menu;
        menu.Add(IntradayMenuCmd::ShowBuySell, "显示买卖指示器");
        grid->SetAppCommandMenuStatus(menu);
        return menu.Find(IntradayMenuCmd::ShowBuySell)->checked;
    };
    // The item acts on the selected chart, and every cell takes its settings.
    for (const bool shown : {true, false}) {
        ASSERT_TRUE(grid->SendCommand(IntradayMenuCmd::ShowBuySell));
        EXPECT_EQ(checked(), shown);
    }
}

TEST_F(KChart, GridPagesToTheCurrentSecurityByItsCode)
{
    winInformation list;
    // A quote that keeps the place that it had in a table read before today's: it is found by its code.
    stock_hq current = quotes::GetQuoteByCode("600007", "SH").value();
    // The place now points to 600002 while the code says 600007. Going by the place would lead to
    // page 0, cell 2; going by the code leads to item 7, which is page 1, cell 3.
    current.position = quotes::GetQuoteByCode("600002", "SH").value().position;
    const auto grid = test::ShowGrid(Host(), {.list = list, .current = &current, .mode = GridMode::KLineCharts});
    grid->SendCommand(GridCmd::Grid2x2);
    StepTimers(CVQWnd::kReflashPeriod);
    EXPECT_EQ(std::pair(grid->Page(), grid->SelectedCell()), std::pair(1, 3));
    EXPECT_EQ(current.code.view(), "600007");
}

TEST_F(KChart, AGridOpenedOverItsRankingsPagesItsChartsToTheViewsSecurity)
{
    // As the view opens it: the grid shows its rankings, is given the records, and then the mode that was asked for.
    winInformation list;
    stock_hq current = quotes::GetQuoteByCode("600007", "SH").value();
    const auto grid = test::ShowGrid(Host(), {.list = list, .current = &current});
    // Gives the rankings time to fill. A ranking that then selected its own first row would
    // overwrite the current security.
    StepTimers(CVQWnd::kReflashPeriod);
    EXPECT_EQ(current.code.view(), "600007") << "no ranking's first row takes its place";
    grid->SendCommand(GridCmd::ShowKLineCharts);
    StepTimers(CVQWnd::kReflashPeriod);
    // The dynamic cast also checks the mode: it gives null if the selected cell does not hold a
    // small candlestick chart.
    const auto* selected = dynamic_cast<const CVQWndKChart_Mini*>(grid->CellWindow(grid->SelectedCell()));
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Quote().code.view(), "600007");
}

TEST_F(KChart, GridKeepsItsSelectionAndMarketsInBounds)
{
    winInformation list;
    list.classType.selectedMarkets = 2;
    stock_hq current;
    const auto grid = test::ShowGrid(Host(), {.list = list, .current = &current, .mode = GridMode::KLineCharts});
    // The size commands are consecutive, and this one gives sixteen cells. Stepping left from the
    // first goes to cell 15, which can be selected although no window stands in it.
    grid->SendCommand(GridCmd::Grid2x2 + 2);
    Pump();
    grid->SendCommand(ChartCmd::CursorLeft);
    ASSERT_EQ(grid->SelectedCell(), 15);
    ASSERT_EQ(grid->CellWindow(15), nullptr);

    // A locked grid puts the security into the empty cell after the last item.
    grid->SendCommand(GridCmd::ToggleLock);
    grid->ChangedStock("000001", "SZ");
    // Both the cell number and its window are read while the grid is still locked, since unlocking
    // may lay the cells out anew. Afterwards the pointer is merely compared with null.
    const int placed = grid->SelectedCell();
    StepTimers(CVQWnd::kReflashPeriod);
    const CVQWnd* cell = grid->CellWindow(placed);
    grid->SendCommand(GridCmd::ToggleLock);
    EXPECT_LT(placed, 15);
    EXPECT_NE(cell, nullptr);

    grid->SendCommand(GridCmd::Grid2x2);
    Pump();
    // Cell numbers of the larger grid may not exist in the smaller one, so the selection has to
    // come down to 0 to 3.
    EXPECT_LT(grid->SelectedCell(), 4);

    APPMENUCOMMAND_HQ command{.windowKind = APPMENUCOMMAND_HQ::KLineCharts, .classType = list.classType};
    // The command carries its own copy of the class. No market chosen, 0, leaves the list's 2 in
    // force, while the 1 set further down replaces it.
    command.classType->selectedMarkets = 0;
    grid->SetAppCommand(command);
    EXPECT_EQ(list.classType.selectedMarkets, 2u);
    command.classType->selectedMarkets = 1;
    grid->SetAppCommand(command);
    EXPECT_EQ(list.classType.selectedMarkets, 1u);
}

TEST_F(KChart, GridShowsRankingsUntilItsTabIsClicked)
{
    winInformation list;
    VQPRICELISTLABEL_DEFINE labels;
    const auto grid = test::ShowGrid(Host(), {.list = list, .labels = &labels});
    StepTimers(CVQWnd::kReflashPeriod);
    EXPECT_TRUE(Shows(*grid->CellWindow(4), "平安银行"));
    Click(*grid->CellWindow(4), {50, 60});
    EXPECT_EQ(grid->SelectedCell(), 4);
    ClickText(*grid, "K线");
    // With nine cells to a page, cell 4 holds the fifth security, 600004, once the rankings have
    // given way to charts.
    EXPECT_TRUE(Shows(*grid->CellWindow(4), "600004 平安银行"));
}

TEST_F(KChart, GridOffersTheKeysOfPricesAndPeriodsOnlyToItsKLineCharts)
{
    winInformation list;
    stock_hq current;
    const auto grid = test::ShowGrid(Host(), {.list = list, .current = &current});
    // Compares whole descriptions in the list of keys that the grid offers at this moment, so it
    // has to be called again after each change of mode.
    const auto offers = [&](std::string_view text) {
        return std::ranges::any_of(grid->GetKeyDescriptions(),
                                   [&](const KeyDescription& key) { return key.text == text; });
    };
    EXPECT_FALSE(offers("后一个分析周期"));

    grid->SendCommand(GridCmd::ShowKLineCharts);
    Pump();
    EXPECT_TRUE(offers("后一个分析周期"));
    EXPECT_TRUE(offers("除权数据"));
    EXPECT_FALSE(offers("布林格带"));
    const auto* cell = static_cast<CVQWndKChart_Mini*>(grid->CellWindow(grid->SelectedCell()));
    ASSERT_NE(cell, nullptr);
    const auto period = cell->Settings().paramSet.period;
    grid->SetFocus();
    // The key is typed with the focus on the grid, and the selected cell's chart has to change its
    // period.
    Type("'");
    EXPECT_NE(cell->Settings().paramSet.period, period);
    EXPECT_TRUE(UnhandledCommands().empty());

    grid->SendCommand(GridCmd::ShowIntradayCharts);
    Pump();
    EXPECT_FALSE(offers("后一个分析周期"));
}

TEST_F(KChart, MoneyFlowPollsOnlyWhileVisible)
{
    auto& server = static_cast<FlowServer&>(
        *RegistVQExtResource({101, std::string(formula::server::kResourceName), "", RuntimeClassOf<FlowServer>()}));
    const stock_hq quote = market->Quote();
    const auto board = MakeWnd<CVQWnd_ColumnChart>();
    board->Create("资金流向", &Host(), KChartWnd::MoneyFlow, {0, 0, 320, 180});
    board->ShowWindow();
    board->SetStockHQ(&quote);
    // Giving the same security twice makes one request, and the timer's poll a second, hence the 2
    // below.
    board->SetStockHQ(&quote);
    StepTimers(3000);
    EXPECT_EQ(server.requests, 2);
    EXPECT_TRUE(Shows(*board, "777"));
    // The same code in another market is another security.
    const stock_hq other = market->Quote("SH");
    // A change of security asks at once, without waiting for the timer.
    board->SetStockHQ(&other);
    EXPECT_EQ(server.requests, 3);
    // While hidden the board lets the timer pass without asking: the count stays at 3, and one
    // handle has been released.
    board->ShowWindow(false);
    StepTimers(3000);
    EXPECT_EQ(std::pair(server.requests, server.released), std::pair(3, 1));
}

TEST_F(KChart, MoneyFlowFitsANarrowBoardAndWritesNoNegativeZero)
{
    auto& server = static_cast<FlowServer&>(
        *RegistVQExtResource({101, std::string(formula::server::kResourceName), "", RuntimeClassOf<FlowServer>()}));
    // Small orders sold 3,000 yuan more than they bought: 0.3 ten thousands.
    server.flow.sold[0] = server.flow.bought[0] + 3000;
    // The sold amount is changed above before the board gets its quote, because the server answers
    // at once with what it holds then. The net is -3000 / 10000 = -0.3, which rounds to zero and
    // must appear without a sign.
    stock_hq quote = market->Quote();
    quote.name = "示例银行";
    const auto board = MakeWnd<CVQWnd_ColumnChart>();
    board->Create("资金流向", &Host(), KChartWnd::MoneyFlow, {0, 0, 200, 400});
    board->ShowWindow();
    board->SetStockHQ(&quote);
    // As narrow as beside an intraday chart on a small screen, and as narrow as its share beside the Level-2 lists.
    for (const int width : {150, 120, 80}) {
        board->MoveWindow({0, 0, width, 400});
        Pump();
        const auto texts = Texts(*board);
        // Looks for a text that is exactly the value, so a "0" inside a longer number does not
        // count.
        const auto writes = [&](std::string_view value) {
            return std::ranges::find(texts, value, &test::ShownText::text) != texts.end();
        };
        EXPECT_TRUE(writes("0")) << width;
        EXPECT_FALSE(writes("-0")) << width;
        for (const std::string_view title : {"资金流向", "成交解析", "净流入", "(万元)"})
            EXPECT_TRUE(Shows(*board, title)) << width << " " << title;
        EXPECT_TRUE(Overlaps(*board).empty()) << width;
        for (const test::ShownText& text : texts) {
            // A text drawn at its full width has a rectangle as wide as the font measures it. A
            // narrower one would mean that the end was cut off.
            EXPECT_EQ(text.rect.Width(), CFont().TextWidth(text.text)) << width << " " << text.text << " is cut";
            EXPECT_LT(text.rect.right, width) << text.text;
        }
    }
}

TEST(SmallKChart, RoundsItsScale)
{
    // The scale widens to round ends whose step suits the size of the prices: whole units for
    // 12.34 to 15.67, tenths for 0.62 to 0.78.
    EXPECT_EQ(RoundPriceScale(12.34, 15.67), std::pair(12.0, 16.0));
    EXPECT_EQ(RoundPriceScale(0.62, 0.78), std::pair(0.6, 0.8));
    EXPECT_EQ(RoundPriceScale(0.231, 0.488), std::pair(0.2, 0.45));
}

TEST(RangeFigures, CountBarsAndBands)
{
    const analysisdata bars[] = {{.open = 10, .high = 12, .low = 8, .close = 11, .average = 10, .volume = 100},
                                 {.open = 11, .high = 11, .low = 11, .close = 11, .average = 11, .volume = 300}};
    // The average is weighted by volume: (10 * 100 + 11 * 300) / 400 = 10.75. The first bar rises
    // and the second closes unchanged at 11.
    const RangeFigures range = CalcRangeFigures(bars, {}, 0, 1);
    EXPECT_EQ(std::tuple(range.reference, range.average, range.rises, range.unchanged), std::tuple(10, 10.75, 1, 1));
    // A bar's volume is spread evenly from its low to its high. The first bar spans 8 to 12, so
    // the band 9 to 10 takes a quarter of its 100; the second lies wholly at 11, outside the band.
    EXPECT_DOUBLE_EQ(CalcBandTotals(bars, {}, 0, 1, 9, 10).volume, 25);
    // Here the band covers 10 to 12 of the first bar, half of it or 50, and the whole 300 of the
    // second, which has no height to divide by.
    EXPECT_DOUBLE_EQ(CalcBandTotals(bars, {}, 0, 1, 10, 13).volume, 350);
    // A fall too small for two decimals keeps its minus sign here, unlike the money flow board,
    // which writes a plain zero.
    EXPECT_EQ(ChangeText(9.995, 10, 2), "-0.00");
    EXPECT_EQ(ChangeText(11.2345, 10, 2), "1.23");
    EXPECT_EQ(UnitText(123450000), "123.45M");
}

}  // namespace
}  // namespace tt::charts
