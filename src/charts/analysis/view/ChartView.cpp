// The life of an analysis view: its creation, the linking of its windows, its security and its titles.

#include "charts/analysis/api/ChartView.h"

#include "charts/analysis/api/ViewDefaults.h"

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartRelated.h"
#include "chartkernel/api/KeyTip.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/MatchList.h"
#include "charts/analysis/api/MoneyFlowChart.h"
#include "charts/analysis/api/Radar.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/list/MultiList.h"
#include "charts/analysis/news/NewsList.h"
#include "charts/analysis/shell/documents/ChartFrame.h"
#include "charts/analysis/star/StarChart.h"
#include "charts/analysis/wizard/GuideMenu.h"
#include "charts/analysis/wizard/KeyCommandView.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

// Passed to SetCursorMouseMoveWait for each chart that LinkWindow prepares, and set again on a
// K-line main window when a typed character opens the keyboard wizard.
constexpr int kMouseMoveWait = 25;

/// A system class of Shenzhen and Shanghai, with the kind of header that suits it.
constexpr VQTradeData_StockClassType OfBothMarkets(std::uint32_t group, int number, int headerKind = 0)
{
    // Both market fields get 3, the value that SetClassTypeAndExchID also falls back on for a
    // class that names no markets of its own.
    return {SystemClassId(group), SystemClassPosition(number), 3, 3, headerKind};
}

/// The indicators that a grid starts with, when what was stored is unusable.
constexpr std::array<std::int32_t, 10> kGridIndicators{33300, 33338, 33316, 33321, 33323,
                                                       33335, 33341, 33320, 33318, 33324};

}  // namespace

CVQPLXChartView::CVQPLXChartView()
{
    // There is a security from the start, because the windows get the address of m_StockHQ when
    // they are linked and the view's title prints its code and name.
    m_StockHQ.code = "000001";
    m_StockHQ.market = "SZ";
    m_WinInfo.classType = OfBothMarkets(1, 1);
    // One group of six classes. While it is the only group, CheckSettings can leave no other
    // current index than 0.
    m_LabelDefine.groups = {{"常用标签",
                             {OfBothMarkets(1, 1), OfBothMarkets(1, 50), OfBothMarkets(1, 51, 2),
                              OfBothMarkets(1, 10, 6), OfBothMarkets(2, 22), OfBothMarkets(2, 49)}}};
    m_SmallKSet.showHighLow = 0;
}

// Members are destroyed only after this body has run. Destroying the windows here means they are
// gone while records such as m_StockHQ, m_WinInfo and m_PanColor, whose addresses LinkWindow gave
// them, still exist.
CVQPLXChartView::~CVQPLXChartView()
{
    // The docked windows point into the members.
    DestroyWindow();
}

// The order matters: defaults are laid down first, the saved data is read over them, CheckSettings
// repairs the result, and only then does ChangePLXChart dock the windows that use these records.
// The timers come last, when there is something to refresh.
int CVQPLXChartView::OnCreate()
{
    RegisterKeys();
    AddTemplates();
    InitilizeSet();
    SetPresets();
    RegisterSettings();
    InitilizeOperateMode();
    // Set only around the read, so that code running during it can tell that the view is still
    // being made.
    m_creating = true;
    const bool read = ReadRegistSaveData();
    m_creating = false;
    m_nRefreshInterval = m_nTimerInterval = kRefreshInterval;
    m_nSelDateTable = std::max(m_nSelDateTable, 0);
    // A new view has its window information from its defaults, which no later read may replace.
    if (!read)
        m_winInfoSet = 1;
    CheckSettings(read);
    CreateHistoryInitDate();
    m_dateLabels.onReorder = [this](int from, int to) {
        AdjustDateListLabelOrder(from, to);
        // The labels are built anew.
        return false;
    };
    // The label is passed on by its item id instead of its tab index, because an index changes its
    // meaning when the labels are reordered.
    m_dateLabels.onSelect = [this](int index) { SelectDateLabel(m_dateLabels.GetTabItemID(index)); };
    m_dateLabels.onListButton = [this](CPoint corner) { PopupDateLabelList(corner); };
    // m_nMainMode counts over all dock modes, while HasModeWindow expects a number relative to
    // m_nModeBase, hence the subtraction. With a base of 7, a stored 9 is passed as 2 and looked
    // up as 9 again. A stored mode that no longer exists, or whose main window has no template,
    // gives way to the first mode of this view.
    if (m_nMainMode < 0 || m_nMainMode >= GetDockModeCount() || !HasModeWindow(m_nMainMode - m_nModeBase))
        m_nMainMode = m_nModeBase;
    ChangePLXChart(m_nMainMode);
    SetReflashTimer();
    SetTimer(kPageTimer, 1000);
    return 0;
}

/// Replaces what a damaged or foreign document holds that the windows cannot use.
void CVQPLXChartView::CheckSettings(bool read)
{
    // These two repairs concern stored values only; the checks further down run for a new view as
    // well.
    if (read) {
        // The index and the font change together, so that the highest permitted index, 1, has a
        // usable font behind it.
        if (m_PanSet.highlightFont > 1) {
            m_PanSet.highlightFont = 1;
            m_PanFont.highlight = {22, 1, 0, "Arial"};
        }
        auto& params = m_gridSet.kLineParams;
        // The grid counts as unusable when its first pane's indicator is below 33300 or the line
        // count is outside 1 to 10. A stored count of 12, for example, replaces all ten panes,
        // resets their other members to defaults and leaves one chart line.
        if (params.paneLines[0].kind < kGridIndicators[0] || params.chartLineCount < 1 ||
            params.chartLineCount > static_cast<int>(kGridIndicators.size())) {
            for (std::size_t pane = 0; pane < kGridIndicators.size(); ++pane)
                params.paneLines[pane] = {.kind = kGridIndicators[pane]};
            params.chartLineCount = 1;
        }
    }
    for (FontSetting* font : {&m_PanFont.title, &m_PanFont.caption, &m_PanFont.value, &m_PanFont.chartDigits,
                              &m_PanFont.highlight, &m_PanFont.spare})
        CheckPanFont(*font);
    using Arrangement = VQPRICE_PANSET::Arrangement;
    // A guide view accepts only two arrangements. This test precedes the range check, so a value
    // beyond OtherLevel2 ends as Classic in a guide view and as Standard in the other kinds.
    if (m_nViewKind == ViewKind::Guide && m_PanSet.arrangement != Arrangement::Classic &&
        m_PanSet.arrangement != Arrangement::OtherLevel2)
        m_PanSet.arrangement = Arrangement::Classic;
    if (m_PanSet.arrangement > Arrangement::OtherLevel2)
        m_PanSet.arrangement = Arrangement::Standard;
    // With no groups, size() - 1 wraps around as an unsigned number and becomes -1 as an int. The
    // inner max lifts that to 0, so clamp gets a valid range and the index becomes 0.
    m_LabelDefine.current =
        std::clamp<int>(m_LabelDefine.current, 0, std::max<int>(0, m_LabelDefine.groups.size() - 1));
}

void CVQPLXChartView::OnDestroy()
{
    KillTimer(kRefreshTimer);
    KillTimer(kPageTimer);
}

// Takes a mode relative to m_nModeBase: with a base of 4, mode 1 looks at entry 5. The bound comes
// from the dock mode count but the lookup is in m_modeMainWnds, so the two must stay equally long.
// AddViewMode keeps them so by adding to both.
bool CVQPLXChartView::HasModeWindow(int mode) const
{
    const int absolute = m_nModeBase + mode;
    if (absolute < 0 || absolute >= GetDockModeCount())
        return false;
    return m_templates.contains(m_modeMainWnds[absolute]);
}

bool CVQPLXChartView::CanShowScreen(int mode) const
{
    // A simple layout's first three modes are the list, the intraday chart and the K-line chart.
    return m_bSimpleLayout ? HasModeWindow(mode) : HasScreen(mode);
}

bool CVQPLXChartView::HasScreen(int mode) const
{
    // Indexed by ViewMode, so the order here has to follow that enumeration. An entry left out at
    // the end would be 0 and be compared as a window id.
    constexpr int kScreenWindows[ViewMode::Count] = {ViewWnd::QuoteList, ViewWnd::StarChart, ViewWnd::Intraday,
                                                     ViewWnd::KLine,     ViewWnd::Grid,      ViewWnd::MultiList,
                                                     ViewWnd::Bulletins};
    // The range test guards the index into kScreenWindows, and HasModeWindow guards the one into
    // m_modeMainWnds; neither can move behind the comparison.
    return mode >= 0 && mode < ViewMode::Count && HasModeWindow(mode) &&
           m_modeMainWnds[m_nModeBase + mode] == kScreenWindows[mode];
}

// Windows without a template are dropped from the groups before docking. The main window's id is
// stored unchecked; HasModeWindow tests it when the mode is asked for.
void CVQPLXChartView::AddViewMode(VQVIEW_MODEDEFINE mode)
{
    for (VQVIEW_DOCKGROUP& group : mode.groups)
        std::erase_if(group.windows, [this](const VQVIEW_DOCKWND& window) { return !m_templates.contains(window.id); });
    // Read before the definition is moved away in the next statement.
    m_modeMainWnds.push_back(mode.mainWndId);
    AddVQWndDockMode(std::move(mode));
    m_nModeCount = static_cast<int>(m_modeMainWnds.size());
}

// Takes a mode counted over all dock modes, as OnCreate passes it. The date table is stored first
// because the windows of the new mode read m_WinInfo through the pointer that LinkWindow gives
// them.
void CVQPLXChartView::ChangePLXChart(int mode)
{
    m_WinInfo.dateTable = GetSelectDateTable();
    SetVQWndDockMode(mode);
}

// Connects freshly docked windows to the view: colours and the locked security are settled first,
// then every window is linked, then a pending scheme change is passed on, and at last the view is
// refreshed and the drawing tools follow the new main window.
void CVQPLXChartView::OnDynVQWndCreateAfter()
{
    m_nLastPosition = -1;
    m_nLastQuote[0] = 0;
    if (m_fieldColors.groups.empty())
        SetPriceFieldColor();
    // With the lock on, SetChartStockCode ignores its arguments, puts the locked security back
    // into m_StockHQ and returns without refreshing. Doing it before the linking lets a list
    // search for the right security at once; the refresh comes further down.
    if (m_bLockStock &&
        (m_szLockCode.view() != m_StockHQ.code.view() || m_szLockMarket.view() != m_StockHQ.market.view()))
        SetChartStockCode(m_szLockCode.view(), m_szLockMarket.view());
    // LinkWindow fills these two through references as the loop goes on, so what a related window
    // follows depends on the order in which GetVQWnds lists the windows.
    CVQWnd* chart = nullptr;
    CVQWnd* intraday = nullptr;
    for (CVQWnd* window : GetVQWnds())
        LinkWindow(*window, chart, intraday);
    auto* kLine = dynamic_cast<CVQWndKChart*>(chart);
    // Both must exist. The chart and the data panel then know each other, one call for each
    // direction.
    if (auto* panel = dynamic_cast<CVQWndChartDataRect*>(GetVQWnd(ViewWnd::KData)); kLine && panel) {
        kLine->SetKData(panel);
        panel->SetWndChart(kLine);
    }
    // The flag is cleared as it is read, so that one scheme change reaches the windows once and
    // not at every later docking.
    if (std::exchange(m_bSchemeChanged, 0)) {
        for (CVQWnd* window : GetVQWnds()) {
            if (auto* list = dynamic_cast<CVQWndPriceList*>(window))
                list->OnChangeScheme();
            else if (auto* anyChart = dynamic_cast<CVQWndPLXBaseChart*>(window))
                anyChart->OnChangeScheme();
        }
    }
    m_nSameCount = 0;
    m_updateKnown = false;
    ReflashView(-1);
    ShowDrawingTools(true);
}

/// Whether a chart that the drawing tools work on is in front: the main window, or one that it shows, as a desk shows
/// its intraday chart. The view itself may be on its way in or out of sight, as its tab changes.
bool CVQPLXChartView::ShowsChart() const
{
    // A std::function captured by reference, because a lambda held in an auto variable cannot call
    // itself by name.
    const std::function<bool(const CWnd&)> isOrHoldsChart = [&](const CWnd& window) {
        return dynamic_cast<const CVQWndPLXBaseChart*>(&window) ||
               std::ranges::any_of(window.GetChildren(), [&](const CWnd* child) {
                   // Tests the child's own visible style. IsWindowVisible would also be false
                   // while a parent is hidden, which is the case when the view's tab is changing.
                   return (child->GetStyle() & WS_VISIBLE) && isOrHoldsChart(*child);
               });
    };
    const CVQWnd* main = GetMainVQWnd();
    return main && isOrHoldsChart(*main);
}

/// The drawing tools follow the charts: shown with an intraday or K-line chart as the user left them, else hidden.
void CVQPLXChartView::ShowDrawingTools(bool viewActive)
{
    // A bar not yet made is a hidden one. A view that would hide it does not make it: the list of a first screen leaves
    // it to the tool boxes, which make it once that screen has been drawn.
    CVQToolBar* bar = CVQWndPLXBaseChart::ChartToolLineToolBarIfMade();
    // While the view is or was in front with a chart, the bar is the user's to turn over, from the chart's own menu or
    // the frame's list of bars as well as from the view: how they left it is what it comes back as.
    const bool charted = ShowsChart();
    // Visibility is read as the user's choice only if the bar was with a chart until now, or the
    // view is leaving a chart. Suppose the user hides it over a K-line chart and goes to a list:
    // false is stored. On the way back m_toolBarWithChart is false and the view is active, so
    // nothing is read and the bar stays hidden. Reading it in every case would take the hiding
    // done for the list as the user's wish.
    if (m_toolBarWithChart || (charted && !viewActive))
        m_toolBarShown = bar && bar->IsWindowVisible();
    m_toolBarWithChart = viewActive && charted;
    const bool shown = m_toolBarShown && m_toolBarWithChart;
    // The bar is made only at the moment it has to be shown.
    if (shown && !bar)
        bar = CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame();
    if (bar)
        bar->ShowWindow(shown);
}

/// Hands a window the records that it shares with the view. Related windows follow the K-line main window met before
/// them, else the intraday chart.
void CVQPLXChartView::LinkWindow(CVQWnd& window, CVQWnd*& chart, CVQWnd*& intraday)
{
    // The relations from an earlier linking are dropped first; related windows met later in the
    // same pass are added again at the end of LinkWindow.
    const auto linkChart = [&](CVQWndPLXBaseChart& base) {
        base.RemoveAllWndRelated();
        base.EnableCursor(true);
        base.SetScrollSet(&m_PanColor.scroll);
        base.SetCursorMouseMoveWait(kMouseMoveWait);
    };
    // The first cast that succeeds decides, so a class derived from another one tested in this
    // chain has to stand before its base.
    if (auto* list = dynamic_cast<CVQWndPriceList*>(&window)) {
        list->SetPriceListFlags(CVQWndPriceList::kHeaderTabs | CVQWndPriceList::kClassLabels);
        list->SetPriceListLabelDefine(&m_LabelDefine);
        list->SetPriceFieldGroupDefine(&m_GroupFieldDef);
        list->SetPriceListSet(&m_WinInfo, &m_fieldColors, &m_PanColor);
        list->SetStockHQ(&m_StockHQ);
        // A list not yet shown reads its rows and finds the view's security as it is shown.
        if (list->GetStyle() & WS_VISIBLE) {
            // Taken before GetPriceListTable, since the list holds the address of m_StockHQ and
            // OnListCursorChanged writes to that record.
            const SecurityKey current{m_StockHQ.market, m_StockHQ.code};
            list->GetPriceListTable();
            list->SearchStock(current.code, current.market);
        }
    } else if (auto* board = dynamic_cast<CVQWndCombinedPan*>(&window)) {
        board->SetSetInfo({&m_PanFont, &m_PanColor, &m_PanSet, &m_fieldColors}, &m_PanSetEx, m_fieldSet);
        for (int kind = 0; kind < static_cast<int>(m_panDefs[BoardRow::Statistics].size()); ++kind) {
            // An empty definition is not handed over, so the board keeps what it has for that
            // kind.
            if (!m_panDefs[BoardRow::Statistics][kind].empty())
                board->SetPanDef_Sta(m_panDefs[BoardRow::Statistics][kind], kind, 2);
        }
        board->SetStockHQ(&m_StockHQ);
    } else if (auto* queue = dynamic_cast<CVQWndAB50*>(&window)) {
        queue->SetAB50Set(&m_queueSet, &m_queueFont, &m_queueColor, &m_fieldColors);
        queue->SetStockHQ(&m_StockHQ);
    } else if (auto* steps = dynamic_cast<CVQWndStepList*>(&window)) {
        steps->SetToHistoryPan(m_bSimpleLayout);
        steps->SetListSet(m_stepFont, m_stepColor, m_stepSet);
        steps->SetSetInfo(&m_PanColor, &m_fieldColors);
        steps->SetStepListSet(&m_stepListSet);
        steps->SetVQScrollColorSet(m_PanColor.scroll);
        steps->SetStockHQ(&m_StockHQ);
    } else if (auto* detail = dynamic_cast<CVQWndDynTickList*>(&window)) {
        detail->SetShowMode(m_bSimpleLayout);
        // Qualified because the window's own SetListSet hides the one of its base list. Both are
        // needed: this one for the look of the list, the other for the records shared with the
        // view.
        detail->CVQListCtrl::SetListSet(m_detailFont, m_detailColor, m_detailSet);
        detail->SetListSet({&m_PanFont, &m_PanColor, &m_PanSet, &m_fieldColors});
        detail->SetOwners(&m_queueSet, &m_queueFont, &m_queueColor);
        detail->SetVQScrollColorSet(m_PanColor.scroll);
        detail->SetListData(&m_StockHQ);
    } else if (auto* book = dynamic_cast<CVQWndAskBidList*>(&window)) {
        book->CVQListCtrl::SetListSet(m_detailFont, m_detailColor, m_detailSet);
        book->SetListSet(&m_askBidColors);
        book->SetVQScrollColorSet(m_PanColor.scroll);
        book->SetListData(&m_StockHQ);
    } else if (auto* orders = dynamic_cast<CVQWndOrderList*>(&window)) {
        orders->SetVQScrollColorSet(m_PanColor.scroll);
        orders->SetStockHQ(&m_StockHQ);
    } else if (auto* cancels = dynamic_cast<CVQWndCancelList*>(&window)) {
        cancels->SetCancelStat(&m_StockHQ);
        cancels->CVQListCtrl::SetListSet(m_detailFont, m_detailColor, m_detailSet);
        cancels->SetListSet(&m_PanColor, &m_cancelColors);
        cancels->SetVQScrollColorSet(m_PanColor.scroll);
        cancels->SetRChartWnd(GetMainVQWnd());
    } else if (auto* brokers = dynamic_cast<CVQWndHKSecDetailQueue*>(&window)) {
        // A window that has never been saved takes the colours of its kind.
        if (!brokers->hostFlag)
            brokers->InitilizeSet();
        brokers->SetStockHQ(&m_StockHQ);
    } else if (auto* links = dynamic_cast<CVQWndHKLinkSecurity*>(&window)) {
        links->SetSetInfo({&m_PanFont, &m_PanColor, &m_PanSet, &m_fieldColors});
        // Only an intraday main window has these colours to give; beside another main window the
        // call is left out. This local chart hides the parameter of the same name.
        if (const auto* chart = dynamic_cast<const CVQWndRealChart*>(GetMainVQWnd()))
            links->SetRChartSet(chart->m_RChartColor);
        links->SetStockHQ(&m_StockHQ);
    } else if (auto* market = dynamic_cast<CVQWndLevel2MarketDynStat*>(&window)) {
        market->SetListSet(&m_statFont, &m_statColor, &m_statSet, &m_marketStatSet);
        market->SetLinksInfoSet(nullptr, &m_fieldColors, &m_PanColor);
        for (CVQWndLevel2MarketDynStat_List* side : {&market->AskList(), &market->BidList()})
            side->SetVQScrollColorSet(m_PanColor.scroll);
        market->SetStockHQ(&m_StockHQ);
    } else if (auto* history = dynamic_cast<CVQWndRealChart_Mini*>(&window)) {
        history->SetSetInfo(&m_fieldColors, &m_PanColor, CVQWndRealChart_Mini::HostKind::Board, m_fieldSet);
        // The past day's chart looks like the grid's intraday charts, dark in a dark view.
        history->SetToRChartPan(nullptr, &m_gridColor.intraday, nullptr);
        history->SetStockHQ(&m_StockHQ);
    } else if (auto* rankings = dynamic_cast<CVQWndMultiList*>(&window)) {
        rankings->SetLabelDefine(&m_LabelDefine);
        rankings->SetFieldColors(&m_fieldColors);
    } else if (auto* star = dynamic_cast<CVQWndStarChart*>(&window)) {
        star->SetLabelDefine(&m_LabelDefine);
        star->SetChartInformation(&m_WinInfo);
        // Last of the three, so that the definition is applied with the labels and the window
        // information already in place.
        star->ApplyCurrentDefine();
    } else if (auto* guide = dynamic_cast<CVQWndABCMenu*>(&window)) {
        guide->SetOwners(&m_WinInfo, &m_StockHQ);
    } else if (auto* flow = dynamic_cast<CVQWnd_ColumnChart*>(&window)) {
        flow->SetStockHQ(&m_StockHQ);
        flow->SetOwners(&m_moneyFlowSet, &m_moneyFlowColors);
    } else if (auto* realChart = dynamic_cast<CVQWndRealChart*>(&window)) {
        linkChart(*realChart);
        realChart->SetStockHQ(&m_StockHQ);
        realChart->SetSetInfo(&m_fieldColors, &m_PanColor, &m_PanSet);
        realChart->SetWinInformation(&m_WinInfo);
        realChart->SetStatBoxID(ViewWnd::Statistics);
        realChart->ShowDataRect(true);
        // The first intraday chart met stays the one that related windows fall back on.
        if (!intraday)
            intraday = realChart;
    } else if (auto* kLine = dynamic_cast<CVQWndKChart*>(&window)) {
        linkChart(*kLine);
        kLine->SetStockHQ(&m_StockHQ);
        // The control id tells the main K-line chart from the synchronised ones, which are of the
        // same class. Only the main one shares m_WinInfo, has the statistics box and can be
        // followed by related windows.
        if (window.GetDlgCtrlID() == ViewWnd::KLine) {
            kLine->SetWinInformation(&m_WinInfo);
            kLine->ShowDataRect(true);
            kLine->SetStatBoxID(ViewWnd::Statistics);
            if (!chart)
                chart = kLine;
        } else {
            // The synchronised charts show no quote panel of their own.
            kLine->ShowDataRect(false);
        }
    } else if (auto* grid = dynamic_cast<CVQWndMultiChart*>(&window)) {
        grid->SetMChartSet(m_gridFont, m_gridColor, m_gridSet);
        grid->SetPriceListLabelDefine(m_LabelDefine);
        grid->SetPriceListSet(m_WinInfo, &m_fieldColors, &m_PanColor);
        grid->SetStockHQ(&m_StockHQ);
    } else if (auto* related = dynamic_cast<CVQWndChartRelated*>(&window)) {
        // The small chart's settings go only to the window with that id; other windows of the
        // class keep their own.
        if (auto* small = dynamic_cast<CVQWndKChartRadar*>(related);
            small && window.GetDlgCtrlID() == ViewWnd::SmallKLine)
            small->SetSmallKChartSet(m_SmallKSet);
        // The K-line chart is preferred to the intraday one. If neither has been met yet, the cast
        // of a null pointer gives null and the window stays unrelated.
        if (auto* followed = dynamic_cast<CVQWndPLXBaseChart*>(chart ? chart : intraday))
            followed->AddWndRelated(*related);
    }
}

// Does nothing when the current mode has no past day's chart docked.
void CVQPLXChartView::ShowCursorDay(const stock_hq& quote, const CursorDay& day)
{
    if (auto* history = dynamic_cast<CVQWndRealChart_Mini*>(GetVQWnd(KChartWnd::HistoryIntraday)))
        history->SetTickDate(day.date, quote, {day.lastDate, day.previousClose, day.close, day.volume, day.extra});
}

void CVQPLXChartView::OnBeforeShowAssistVQWnd(int id, bool show)
{
    if (auto* chart = MainWindow<CVQWndPLXBaseChart>())
        chart->OnBeforeShowAssistVQWnd(id, show);
}

void CVQPLXChartView::OnSetFocus(CWnd*)
{
    if (CVQWnd* main = GetMainVQWnd())
        main->SetFocus();
}

/// What is typed into any of its windows, except an edit box, opens the keyboard wizard.
bool CVQPLXChartView::PreTranslateMessage(MSG& message)
{
    // The limit of 0x80 comes before isalnum, which is undefined for values outside the range of
    // unsigned char. The digit 6 (0x36) opens the wizard; a Chinese character such as 0x4E2D does
    // not.
    const bool starts = message.message == WM_CHAR && message.wParam < 0x80 &&
                        (message.wParam == '.' || std::isalnum(static_cast<int>(message.wParam)));
    // An edit box is not a CVQWnd, so the cast fails and the character goes on to the box.
    if (!starts || !dynamic_cast<CVQWnd*>(FromHandle(message.hwnd)))
        return false;
    if (auto* kLine = MainWindow<CVQWndKChart>())
        kLine->SetCursorMouseMoveWait(kMouseMoveWait);
    StartKeyboardWizard(static_cast<UINT>(message.wParam));
    // Reports the character as handled, since the wizard has already received it as its first
    // input.
    return true;
}

// True means that the view changed to the requested security. False means that it is locked,
// whatever was asked for, or that the security was found neither among the quotes nor in the
// history.
bool CVQPLXChartView::SetChartStockCode(std::string_view code, std::string_view market)
{
    if (m_bLockStock) {
        quotes::FillQuoteByCode(m_szLockCode.view(), m_szLockMarket.view(), &m_StockHQ);
        // Written after the fill, so that the record names the locked security even if no quote
        // was found for it.
        m_StockHQ.code = m_szLockCode.view();
        m_StockHQ.market = m_szLockMarket.view();
        return false;
    }
    if (GetStockHQPriceData(code, market) < 0)
        return false;
    FollowDroppedSecurity(m_StockHQ);
    ReflashView();
    return true;
}

// Returns the security's position, or -1 when it is unknown, in which case m_StockHQ is left as it
// was. With today's list the live quotes are tried first and the history second; with a past day's
// list only the history counts. `current` turns false only when today's list had to fall back on
// the history. It is still true when -1 is returned, so look at the result first.
int CVQPLXChartView::GetStockHQPriceData(std::string_view code, std::string_view market, bool* current)
{
    if (current)
        *current = true;
    stock_hq quote;
    if (m_WinInfo.listKind == ListKind::Today) {
        const StockPosition position = quotes::FillQuoteByCode(code, market, &quote);
        if (position != kNoPosition) {
            quote.fromHistory = false;
            m_StockHQ = quote;
            return static_cast<int>(position);
        }
    }
    const auto found = quotes::SearchHistoryCode(code, market);
    if (!found)
        return -1;
    if (m_WinInfo.listKind == ListKind::Today && current)
        *current = false;
    // The result is not tested, because the history already knows the security. Code and market
    // are set afterwards and hold even without a quote.
    quotes::FillQuoteByCode(code, market, &quote);
    quote.code = code;
    quote.market = market;
    quote.fromHistory = true;
    m_StockHQ = quote;
    return static_cast<int>(m_StockHQ.position);
}

void CVQPLXChartView::FollowDroppedSecurity(const stock_hq& quote)
{
    // The arguments are copied into strings because `quote` may be m_StockHQ itself, as in
    // SetChartStockCode, and a list whose cursor moves can lead to OnListCursorChanged, which
    // overwrites that record.
    if (auto* list = MainWindow<CVQWndPriceList>())
        list->SearchStock(std::string(quote.code), std::string(quote.market));
    else if (auto* grid = MainWindow<CVQWndMultiChart>())
        grid->ChangedStock(std::string(quote.code), std::string(quote.market));
}

void CVQPLXChartView::OnListCursorChanged(const stock_hq& quote)
{
    // The lists of a super ranking write their own records, not the view's.
    m_StockHQ = quote;
    // A visible board is refreshed at once instead of waiting for the timer; the windows linked to
    // m_StockHQ already point at the new content.
    if (CVQWnd* board = GetVQWnd(ViewWnd::Board); board && board->IsWindowVisible())
        board->TimerReflash();
    SetSynStockCode(quote.code, quote.market);
}

void CVQPLXChartView::SetSynStockCode(std::string_view code, std::string_view market)
{
    // Only the view that the user works in leads, so that two cannot follow each other for ever.
    if (!m_nWndSync || m_bSyncHold)
        return;
    // Nothing happens when the view is not inside a CVQKrvChartFrame. The view passes itself along
    // so that the frame knows where the change came from.
    if (auto* frame = dynamic_cast<CVQKrvChartFrame*>(GetParentFrame()); frame && frame->GetCurrentSplitView() == this)
        frame->SyncStockCode(code, market, *this);
}

// Takes over the class picked in the keyboard wizard; a match without a class, or with a null id,
// changes nothing.
void CVQPLXChartView::SetClassTypeAndExchID(const VQKeyTipMatchStruct& match)
{
    if (match.classType && !match.classType->id.IsNull()) {
        // Kept because the next statement overwrites them. If the new class names no markets, an
        // old `markets` of 0 with 1 selected gives 1, and any other old `markets` gives 3, with 3
        // selected both times. A class that names its markets, say 2 with 2 selected, replaces
        // both values.
        const std::uint32_t markets = m_WinInfo.classType.markets, chosen = m_WinInfo.classType.selectedMarkets;
        m_WinInfo.classType = *match.classType;
        m_WinInfo.classType.markets = markets ? 3 : chosen;
        m_WinInfo.classType.selectedMarkets = 3;
        if (match.classType->markets) {
            m_WinInfo.classType.markets = match.classType->markets;
            m_WinInfo.classType.selectedMarkets = match.classType->selectedMarkets;
        }
    }
}

// `gridMode` is written only when the grid is in front; otherwise it keeps the caller's value.
// Main windows not tested here, such as the star chart, give 0.
UINT CVQPLXChartView::GetCurrentChartMode(int* gridMode)
{
    if (MainWindow<CVQWndPriceList>())
        return m_WinInfo.listKind == ListKind::Today ? Screen::QuoteList : Screen::PastDayList;
    if (MainWindow<CVQWndRealChart>())
        return Screen::Intraday;
    if (MainWindow<CVQWndKChart>())
        return Screen::KLine;
    if (MainWindow<CVQWndMultiChart>()) {
        if (gridMode)
            *gridMode = static_cast<int>(m_gridSet.mode);
        return Screen::Grid;
    }
    return 0;
}

void CVQPLXChartView::SetPriceFieldColor()
{
    m_fieldColors = DefaultFieldColors(m_nViewKind, m_fieldColors);
}

void CVQPLXChartView::SetPriceFieldColor_Price(COLORREF rise, COLORREF fall, COLORREF level)
{
    // The entries before the ordinary fields are the masters and the fixed columns, which keep their own colours.
    constexpr std::size_t kFirstOrdinaryField = 13;
    const auto fields = GetPriceFieldTable();
    // With 13 entries or fewer the loop does not run.
    for (std::size_t index = kFirstOrdinaryField; index < m_fieldColors.groups.size(); ++index) {
        VQPRICE_FIELDCOLOR& entry = m_fieldColors.groups[index];
        const auto field = std::ranges::find(fields, entry.nFieldID, &VQPRICEFIELD_ITEM::id);
        // Fields missing from the table and fields not coloured by rise and fall keep their
        // colours.
        if (field == fields.end() || field->style != FieldStyle::RiseFall)
            continue;
        entry.crFore[0] = rise;
        entry.crFore[1] = fall;
        entry.crFore[2] = level;
    }
}

// The title depends on the class of the main window. Lists and the star chart supply their own
// text, with a fixed one for a list that has none yet; the charts add code and name joined without
// a space. An unrecognised main window gives an empty title.
std::string CVQPLXChartView::GetPLXChartViewTitle()
{
    CVQWnd* main = GetMainVQWnd();
    const std::string security = Format("%s%s", m_StockHQ.code, m_StockHQ.name);
    if (MainWindow<CVQWndPriceList>())
        return main->GetWindowText().empty() ? Tr("行情报价列表") : main->GetWindowText();
    if (MainWindow<CVQWndStarChart>())
        return main->GetWindowText();
    if (MainWindow<CVQWndRealChart>())
        return Format(Tr("走势图(%s)"), security);
    if (MainWindow<CVQWndKChart>())
        return Format(Tr("K线图(%s)"), security);
    if (MainWindow<CVQWndMultiChart>())
        return Tr("综合浏览");
    if (MainWindow<CVQWndNewsList>())
        return Tr("新闻信息");
    if (MainWindow<CVQWndMatchList>())
        return Tr("成交回报");
    if (MainWindow<CVQWndMultiList>())
        return Tr("综合排行");
    return {};
}

ScreenState CVQPLXChartView::GetScreenState()
{
    const int mode = GetMainMode();
    // The range is tested before m_bAutoPage is read. A mode outside it, or one that does not turn
    // its pages, reports 0 seconds.
    const bool turns = mode >= 0 && mode < static_cast<int>(m_bAutoPage.size()) && m_bAutoPage[mode];
    // `list` points at the view's own m_WinInfo, so the result follows later changes and must not
    // outlive the view.
    return {.screen = GetCurrentChartMode(),
            .gridKind = static_cast<int>(m_gridSet.mode),
            .list = &m_WinInfo,
            .rollSeconds = turns ? m_nAutoPageSeconds[mode] : 0};
}

}  // namespace tt::charts
