// Watching the practice market through the real plug-ins, with keys and mouse.

#include "ChartJourney.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/RealChartMini.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Markets.h"
#include "support/terminal/LiveTerminal.h"

#include <filesystem>

namespace tt {
namespace {

// Drives a running terminal by keys, clicks, drags and commands, then reads the chart and list
// windows directly to see what they hold. A fixture owns its terminal, and a test begins by
// waiting until "000002" is on the screen, since the input after it needs a filled list. Results
// that arrive with data or timers are polled with WaitUntil. The two minute-chart tests count the
// traded minutes, restart with ForgetToday removing the day's files, and wait until the counts are
// at least as high as before.
class Watch : public test::ChartJourney {
protected:
    static bool ShowsFormula()
    {
        // Chart() is dereferenced unchecked, so this may run only once a chart is open; its
        // callers assert HasBars first.
        return std::ranges::any_of(Chart()->Panes(), [](const chartkernel::CVQWndChartLine* pane) {
            return pane->GetMainLine()->Kind() == formula::IndicatorKey::UserFormula &&
                   pane->GetMainLine()->HasOutput();
        });
    }

    // Chart() is asked afresh at each poll, so the chart may appear while this waits. The null
    // test must stay first, and eleven bars are the fewest that pass.
    [[nodiscard]] bool HasBars(bool kLine)
    {
        return WaitUntil([&] { return Chart() && Chart()->m_bKLineMode == kLine && Chart()->m_KChartCtrl.count > 10; });
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"}}};
};

TEST_F(Watch, FromTheListToAChartThatIsStillThereAfterARestart)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    ClickText(terminal.Frame(), "000002");
    Type("600000");
    Press(VK_RETURN);
    ASSERT_TRUE(HasBars(false));
    EXPECT_EQ(Chart()->m_pStockHQ->code, "600000");

    Press(VK_RETURN);
    // The same key does two jobs here: the first Enter opened the typed security in minute mode,
    // and this one switches that chart to K-line mode.
    ASSERT_TRUE(HasBars(true));
    Type("dnz");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil(ShowsFormula));
    Type(".zx");
    Press(VK_RETURN);
    ASSERT_TRUE(terminal.Sees("周线"));
    constexpr UINT kTimeSpaceRuler = 36204;
    // The command has to come before the drag, which then draws the ruler whose "%" label is
    // looked for here and again after the restart.
    Chart()->SendCommand(kTimeSpaceRuler);
    Drag(*Chart()->Pane(0), {400, 250}, {700, 100});
    ASSERT_TRUE(Shows(*Chart()->Pane(0), "%"));

    terminal.Restart();
    ASSERT_TRUE(HasBars(true));
    EXPECT_EQ(Chart()->m_pStockHQ->code, "600000");
    EXPECT_EQ(Chart()->m_KChartParamSet.period, Period::Week);
    EXPECT_TRUE(Shows(*Chart()->Pane(0), "%"));
    EXPECT_TRUE(WaitUntil(ShowsFormula));
}

TEST_F(Watch, EachScreenHasItsKeyAndBackspaceRetraces)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    ClickText(terminal.Frame(), "000002");
    Press(VK_F6);
    ASSERT_TRUE(HasBars(true));
    EXPECT_EQ(Chart()->m_pStockHQ->code, "000002");
    Press(VK_NEXT);
    EXPECT_EQ(Chart()->m_pStockHQ->code, "000003");
    Press(VK_F12);
    // Shows that F12 really left the chart; otherwise the wait after Backspace could pass on a
    // chart that had never gone.
    EXPECT_FALSE(Chart());
    Press(VK_BACK);
    ASSERT_TRUE(HasBars(true));
    Press(VK_F2);
    EXPECT_TRUE(terminal.Sees("叫买价"));
}

/// Leaves the data root as a start on a day that the terminal has kept nothing of finds it, as every morning.
void ForgetToday()
{
    // remove() returns false for a file that isn't there, so this also fails if the run before the
    // restart left no today.dyn for either market.
    for (const std::string_view market : {"sz", "sh"})
        EXPECT_TRUE(std::filesystem::remove(DataPath(std::string("data\\") + std::string(market) + "\\today.dyn")))
            << market;
}

/// The windows of a type at any depth below `window`.
template <class Wanted>
std::vector<Wanted*> WindowsBelow(const CWnd& window)
{
    std::vector<Wanted*> found;
    for (CWnd* child : window.GetChildren()) {
        if (auto* wanted = dynamic_cast<Wanted*>(child))
            found.push_back(wanted);
        // A match is searched as well, so windows nested in one another are both found, the outer
        // first. `window` itself is never in the result.
        std::ranges::copy(WindowsBelow<Wanted>(*child), std::back_inserter(found));
    }
    return found;
}

/// How many of today's minutes traded in the small chart of each security of the list: a chart without the day's
/// minutes draws a flat line at the previous close up to the trades that it saw come.
std::map<StockPosition, int> TradedMinutesShown(const CWnd& frame)
{
    std::map<StockPosition, int> shown;
    for (const auto* chart : WindowsBelow<charts::CVQWndRealChart_Mini>(frame)) {
        if (!chart->IsWindowVisible())
            continue;
        double volume = 0;
        // The entry is made before any minute is counted, so a chart without trades is listed with
        // 0 instead of being left out. Two visible charts of one security add up.
        int& traded = shown[chart->Quote().position];
        // Volume in these rows is a running total, so a minute traded only if it exceeds the row
        // before: 0, 500, 500, 800 gives 2.
        for (const VQMINUTEMAP_ITEM& minute : chart->MinuteMap().rows)
            traded += std::exchange(volume, minute.volume) < minute.volume;
    }
    return shown;
}

TEST_F(Watch, TheListsMinuteChartsAreWholeWhenTheTerminalStartsOnThem)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    const auto lists = WindowsBelow<charts::CVQWndPriceList>(terminal.Frame());
    ASSERT_FALSE(lists.empty());
    // The column is inserted only once, so after the restart the charts appear only if the list
    // has kept it.
    lists.front()->SetPriceListHeadItem(
        3, {.kind = chartkernel::EntryKind::QuoteField, .column = charts::FieldView::MinuteChart},
        charts::CVQWndPriceList::Placement::Insert);
    const auto shownWhole = [&](const std::map<StockPosition, int>& before) {
        return WaitUntil(
            [&] {
                const auto shown = TradedMinutesShown(terminal.Frame());
                // The size test is needed because all_of is true for an empty map. A security
                // counted before must reach its old number, say 57 of 57; one not counted before
                // needs 10.
                return shown.size() >= 3 && std::ranges::all_of(shown, [&](const auto& chart) {
                           const auto earlier = before.find(chart.first);
                           return chart.second >= (earlier != before.end() ? earlier->second : 10);
                       });
            },
            30000);
    };
    ASSERT_TRUE(shownWhole({}));
    const auto before = TradedMinutesShown(terminal.Frame());

    // Each chart asks the server for its day, and the list is on the screen before the server is connected.
    terminal.Restart(ForgetToday);
    EXPECT_TRUE(shownWhole(before)) << "a chart that asked before the connection is left with the trades since";
}

// Like Watch, but with the WatchBoard plug-in in place of FormulaStore.
class WatchBoard : public test::ChartJourney {
protected:
    static constexpr int kWatchBoardView = 4650;  // "多股看盘"

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "WatchBoard"}}};
};

TEST_F(WatchBoard, ItsMinuteChartIsWholeWhenTheTerminalStartsOnIt)
{
    // Gives -1 while the view, its chart or the bars are absent, which no wait below accepts. The
    // type is spelt out because both returns must agree with what count_if yields.
    const auto tradedMinutes = [] {
        const CVQView* board = FindVQView(kWatchBoardView);
        const auto charts =
            board ? WindowsBelow<charts::CVQWndRealChart>(*board) : std::vector<charts::CVQWndRealChart*>{};
        if (charts.empty() || charts.front()->GetLoadedBars().empty())
            return std::ptrdiff_t{-1};
        // Of today: the chart may show the day before while today's data are awaited.
        const auto bars = charts.front()->GetLoadedBars();
        const int today = quotes::GetMarketDate("SZ");
        // Here a minute's volume is its own, not a running total as in the small charts, so being
        // above zero is enough.
        return std::ranges::count_if(
            bars, [today](const analysisdata& minute) { return minute.date == today && minute.volume > 0; });
    };
    ASSERT_TRUE(terminal.Sees("000002"));
    ASSERT_TRUE(ActiveVQView(kWatchBoardView));
    ASSERT_TRUE(WaitUntil([&] { return tradedMinutes() >= 10; }, 30000));
    const auto before = tradedMinutes();

    terminal.Restart(ForgetToday);
    EXPECT_TRUE(WaitUntil([&] { return tradedMinutes() >= before; }, 30000))
        << tradedMinutes() << " of " << before << ": a flat line at the previous close up to the trades since";
}

// Appends to `commands` without clearing it, which lets the recursion gather nested popups into
// one list, in menu order. A popup is entered whether enabled or not and its own id is not taken;
// disabled entries and those with id 0 are left out.
void Collect(const CMenu& menu, std::vector<UINT>& commands)
{
    for (const MenuItem& item : menu.items) {
        if (item.isPopup)
            Collect(item.popup, commands);
        else if (item.enabled && item.id != 0)
            commands.push_back(item.id);
    }
}

TEST_F(Watch, TheScreenSurvivesEveryCommandOfItsMenus)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    CVQResource& module = *GetResourceClass(charts::kResourceName);
    for (const auto& [name, screen] : {std::pair{"报价", charts::Screen::QuoteList},
                                       {"走势", charts::Screen::Intraday},
                                       {"分析", charts::Screen::KLine}}) {
        GetActiveVQDocumentView(charts::kChartDocuments)->OnVQProcessor(screen, {});
        Pump();
        CMenu menu;
        module.GetResourceAppStudioMenu(name, menu);
        std::vector<UINT> commands;
        Collect(menu, commands);
        // Guards against a menu that comes back empty or nearly so, for which the loop below would
        // pass without trying much.
        EXPECT_GT(commands.size(), 20u) << name;
        // The commands were gathered before the first one ran, and the screen is not reset between
        // them, so each acts on whatever state the earlier ones left. Stepping the timers lets
        // delayed work run before the next.
        for (const UINT command : commands) {
            module.DoResourceAppStudioMenu(command);
            StepTimers(300);
        }
    }
    // The last command may have left another screen up, so the quote list is opened again before
    // its heading is looked for.
    GetActiveVQDocumentView(charts::kChartDocuments)->OnVQProcessor(charts::Screen::QuoteList, {});
    EXPECT_TRUE(terminal.Sees("代码"));
}

}  // namespace
}  // namespace tt
