/*
 * Runs a candle chart window that acts as the main chart or as one of its synchronised followers,
 * depending on its window id. Commands and named data calls change the security, the panes or an
 * overlay; the bars are then read again and the panes laid out. When the chart synchronises, the
 * main window turns the bar under its cursor into a time range, passes it to the followers that
 * want it and refreshes the separate data window. The current quote, pane settings and cursor
 * status are shared by all these paths.
 */
#include "charts/analysis/api/KChart.h"

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ParamSaveSet.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/kline/PriceText.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/PaintingHeld.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

using namespace chartkernel;
using formula::IndicatorKey;

namespace {

constexpr int kLabelBlock = 5000, kTimeSyncBlock = 5002;
constexpr int kShortestPageTurn = 3;
constexpr std::int8_t kOverlaidCandles = 11;
// OverlaySecurity adds its line with the same kind and type, and deletion goes by this id, so the
// two have to stay in step.
constexpr VQPRICE_KCHARTLINEID kComparison{IndicatorKey::PriceComparison, {}, kOverlaidCandles, -1};

// A missing argument becomes an empty view, since a string_view must not be built from a null
// pointer. The view does not own its text, so copy what has to be kept.
std::string_view TextOf(CommandValue argument)
{
    return argument ? argument.As<const char*>() : "";
}

// A divisor of zero or less gives 0 instead of an infinite or sign-reversed result. ExtraFigure
// relies on this for losses and for a share count of zero.
double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

// The futures type is tested first and does not reach the class switch. In the default case a
// close of 10, a profit of 200 and 100 shares give 2 per share and so 5; with a loss the inner
// ratio is negative and the result is 0.
double ExtraFigure(const VQPRICE_KCHARTCTRL& data, int item)
{
    constexpr std::uint32_t kFuture = 0x70;
    const analysisdata& bar = data.Bar(item);
    const double profit = data.Report(item).netProfit;
    if (data.quote->type == kFuture)
        return bar.openInterest;
    switch (SecurityClassOf(*data.quote)) {
    case SecurityClass::Funds:
    case SecurityClass::Bonds: return bar.netValue;
    case SecurityClass::Indexes: return Ratio(data.Capital(item).marketValue, profit);
    default: return Ratio(bar.close, Ratio(profit, data.Capital(item).totalShares));
    }
}

// A cursor off the bars gives an empty CursorDay. The first bar has no predecessor, so its own
// open serves as the previous close.
CursorDay DayAtCursor(const VQPRICE_KCHARTCTRL& data)
{
    const int item = data.status->cursorItem;
    if (!data.HasBar(item))
        return {};
    const analysisdata& bar = data.Bar(item);
    return {.date = bar.date,
            .lastDate = data.Bar(data.LastItem()).date,
            .previousClose = item == 0 ? bar.open : data.Bar(item - 1).close,
            .close = bar.close,
            .volume = static_cast<std::int64_t>(bar.volume),
            .extra = ExtraFigure(data, item)};
}

}  // namespace

CVQWndKChart::CVQWndKChart()
{
    m_nSynFlags = SynFlag::Marker;
}

// Returns 0, or -1 when the base class fails. Style, template and saved settings are set before
// the base class runs, and the tab strips are touched only once it has succeeded.
int CVQWndKChart::OnCreate()
{
    if (IsMainChart()) {
        m_nCreateStyle = CreateStyle::Main | CreateStyle::Companions;
        m_strExternTemplate = "分析图表 - 技术指标";
        m_strImportName = "技术分析指标";
        RegisterSaveData(kLabelBlock, m_labelShown, SaveClass::Setting);
        SetStatBoxID(KChartWnd::Statistics);
    } else {
        m_labelShown = 0;
    }
    if (IsSynchronisedChart()) {
        m_nCreateStyle = CreateStyle::Synchronised;
        RegisterSaveData(kTimeSyncBlock, m_nSynFlags);
    }
    if (CVQWndPLXBaseChart::OnCreate() == -1)
        return -1;

    for (CDockViewTabCtrl* strip : {&m_myLineTabs, &m_operatorTabs}) {
        strip->SetTabStyle(TabStyle::Bottom);
        strip->SetToButtonTab(true);
        strip->SetTabItemHeight(3);
    }
    m_myLineTabs.onListButton = [this](CPoint point) { PopupZBLabelMenu(point); };
    if (IsMainChart())
        CreateOperatorLabel();
    return 0;
}

void CVQWndKChart::OnChangeLanguage()
{
    if (IsMainChart())
        CreateOperatorLabel();
    CVQWndPLXBaseChart::OnChangeLanguage();
}

bool CVQWndKChart::IsMainChart() const
{
    return GetVQWndID() == KChartWnd::Main;
}

bool CVQWndKChart::IsSynchronisedChart() const
{
    return GetVQWndID() >= KChartWnd::FirstSynchronised && GetVQWndID() <= KChartWnd::LastSynchronised;
}

CVQWnd* CVQWndKChart::Sibling(int id) const
{
    return GetMiniDockCtrl() ? GetMiniDockCtrl()->GetVQWnd(id) : nullptr;
}

bool CVQWndKChart::IsSiblingShown(int id) const
{
    const CVQWnd* window = Sibling(id);
    return window && window->IsWindowVisible();
}

bool CVQWndKChart::IsAnySynchronisedShown() const
{
    for (int id = KChartWnd::FirstSynchronised; id <= KChartWnd::LastSynchronised; ++id)
        if (IsSiblingShown(id))
            return true;
    return IsSiblingShown(KChartWnd::SynchronisedTicks) || IsSiblingShown(KChartWnd::HistoryIntraday);
}

void CVQWndKChart::SetWinInformation(winInformation* list)
{
    m_list = list;
    m_link.SetChartWinInformation(list);
}

// A null window brings the data panel back inside the chart. A real one gets the addresses of the
// chart's own font, colours and settings, so both work on the same data. Recording m_panelInside
// here spares OnSynchroChart a second layout.
void CVQWndKChart::SetKData(CVQWndChartDataRect* window)
{
    m_dataWindow = window;
    m_panelInside = !window;
    if (window) {
        window->SetWndChart(this);
        window->SetKDataSet(&m_KDataFont, &m_KDataColor, &m_KDataSet);
    }
    ShowDataRect(m_panelInside);
    SetWndKChartLinePos(true);
}

bool CVQWndKChart::OnVQProcessor(UINT command, CommandValue argument)
{
    CVQMiniDockCtrl* dock = GetMiniDockCtrl();
    switch (command) {
    case ChartCmd::Escape: return Escape() || CVQWndPLXBaseChart::OnVQProcessor(command, argument);
    case ChartCmd::PreviousStock:
    case ChartCmd::NextStock: return StepStock(command == ChartCmd::NextStock);
    case KChartCmd::Properties:
    case ChartCmd::ScaleProperties:
        m_nToolOperation = 0;
        ActivePropertyPage();
        return true;
    case ChartCmd::MyLinesChanged: Invalidate(); return true;
    case ChartCmd::ShowLineTabs:
        m_labelShown = !m_labelShown;
        SetWndKChartLinePos(true);
        return true;
    case KLineMenuCmd::DataFixed:
    case KLineMenuCmd::DataDockable:
        // Anything that is not a CVQWndChartDataRect, null included, becomes null in the cast, and
        // SetKData then shows the panel inside. Without a dock nothing happens, yet the command
        // counts as handled.
        if (dock) {
            const Showing showing = command == KLineMenuCmd::DataDockable ? Showing::Show : Showing::Hide;
            SetKData(dynamic_cast<CVQWndChartDataRect*>(dock->ShowAssistVQWnd(KChartWnd::KData, showing)));
        }
        return true;
    case KLineMenuCmd::RollOff: SetPageTurns(0); return true;
    case ChartCmd::ContextMenu: PopupMenuOfPressedPane(); return true;
    default: break;
    }
    // Both ends are excluded. The first command after RollOff gives 3 + 0 = 3 seconds, the next 4,
    // and RollCustom goes to the base class.
    if (command > KLineMenuCmd::RollOff && command < KLineMenuCmd::RollCustom) {
        SetPageTurns(kShortestPageTurn + static_cast<int>(command - KLineMenuCmd::RollOff - 1));
        return true;
    }
    return CVQWndPLXBaseChart::OnVQProcessor(command, argument);
}

// One press undoes one thing: the statistics window first, then the cursor. With neither shown,
// false lets the base class have the key.
bool CVQWndKChart::Escape()
{
    if (IsSiblingShown(KChartWnd::Statistics)) {
        Sibling(KChartWnd::Statistics)->OnVQProcessor(KChartCmd::Close, {});
        return true;
    }
    if (!m_KChartStatus.IsCursorShown())
        return false;
    DrawCursor(kHideCursor);
    return true;
}

void CVQWndKChart::PopupMenuOfPressedPane()
{
    // The menu key opens the whole menu of the chart, as a right click does, not only the pane's.
    constexpr CPoint kMenuCorner{72, 36};
    SetCursorMouseMoveWait(kMouseMoveWait);
    int& pane = m_KChartCtrl.pressedPane;
    if (pane < 0 || pane >= m_KChartParamSet.chartLineCount)
        pane = m_KChartStatus.cursorPane = 0;
    if (CVQWndChartLine* window = Pane(pane))
        OnPopupRMenu_Chart(window, 0, kMenuCorner);
}

// Zero or less switches the turning off and leaves the last interval as it was. The host hands out
// pointers to the fields, so they are written directly.
void CVQWndKChart::SetPageTurns(int seconds)
{
    auto* host = FindAncestor<KChartHost>();
    if (!host)
        return;
    const PageTurns turns = host->GetPageTurns();
    *turns.enabled = seconds > 0;
    if (seconds > 0)
        *turns.seconds = static_cast<std::int16_t>(seconds);
}

// False only means that there is no list. With a tool pending, in history mode or with the stock
// locked nothing steps, but the command still counts as handled.
bool CVQWndKChart::StepStock(bool forward)
{
    if (!m_list)
        return false;
    const auto* host = FindAncestor<KChartHost>();
    const bool busy = m_nPendingTool != PendingTool::None || m_bHistoryMode || (host && host->IsStockLocked());
    const bool stepped = !busy && m_link.StepStock(*m_pStockHQ, forward) >= 0;
    if (stepped) {
        // Its panes, axes and followers read and lay out again, some more than once: each paints once, afterwards.
        const PaintingHeld held;
        TimerReflash();
    }
    if (CVQView* view = GetParentView())
        view->OnVQProcessor(KChartCmd::RestartPageTurns, stepped ? static_cast<CWnd*>(this) : nullptr);
    return true;
}

void CVQWndKChart::OnSetSynStockCode(std::string_view code, std::string_view market)
{
    if (auto* host = FindAncestor<KChartHost>())
        host->SetSynStockCode(code, market);
}

void CVQWndKChart::OnSynchroChart()
{
    if (IsMainVQWnd())
        SynchroniseWithCursor();

    if (m_dataWindow) {
        m_dataWindow->SynchReflash();
        m_dataWindow->Invalidate();
    }
    const bool inside = !m_dataWindow;
    // Acts only when the panel has moved in or out since the last time. The layout is posted, so
    // it runs after the present call.
    if (std::exchange(m_panelInside, inside) != inside) {
        ShowDataRect(inside);
        Post([this] { SetWndKChartLinePos(true); });
    }
}

void CVQWndKChart::SynchroniseWithCursor()
{
    const int item = m_KChartStatus.cursorItem;
    const bool onBar = m_KChartStatus.IsCursorShown() && m_KChartCtrl.HasBar(item);
    auto* host = FindAncestor<KChartHost>();
    // The history window has to exist, not to be visible. A shown cursor that is off the bars
    // still sends a day, an empty one.
    if (host && m_KChartStatus.IsCursorShown() && Sibling(KChartWnd::HistoryIntraday))
        host->ShowCursorDay(*m_pStockHQ, DayAtCursor(m_KChartCtrl));

    if (onBar) {
        // After the last bar comes the first dated slot; without one the range is open.
        constexpr int kNoEnd = 99999999;
        const analysisdata& bar = m_KChartCtrl.Bar(item);
        const analysisdata& next = m_KChartCtrl.Bar(item + 1);
        const bool days = IsDayBased(m_KChartParamSet.period);
        // The range ends where the next bar begins: Friday's day bar ends at Monday's date.
        // Day-based periods carry -1 in place of a time.
        m_synRange = {bar.date, days ? -1 : bar.time, next.date > 0 ? next.date : kNoEnd, days ? -1 : next.time};
    }
    for (int id = KChartWnd::FirstSynchronised; id <= KChartWnd::LastSynchronised; ++id) {
        auto* chart = dynamic_cast<CVQWndPLXBaseChart*>(Sibling(id));
        if (!chart || chart == this)
            continue;
        if (onBar && (chart->m_nSynFlags & SynFlag::Time)) {
            // A follower whose quote was not changed takes over this chart's security. It reads
            // its bars before the range is set, so that the range applies to the new data.
            if (!chart->m_bQuoteChanged) {
                chart->SetKChartStockCode(*m_pStockHQ);
                chart->ReadKData();
            }
            chart->SetSynDateTime(m_synRange.beginDate, m_synRange.beginTime, m_synRange.endDate, m_synRange.endTime);
        }
        chart->ReflashDataRect();
    }
}

// The name fixes the types behind both arguments. The result is 1 for a known name, 0 when its
// arguments are refused or no parameters are found, and the base class's answer for other names.
CommandValue CVQWndKChart::SetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    if (name == "SET_KXT") {
        ApplySetup({std::string(TextOf(first)),
                    std::string(TextOf(second)),
                    {{.kind = IndicatorKey::CloseLine}, m_KChartParamSet.paneLines[1]}});
    } else if (name == "SET_KXT_EXT") {
        if (first)
            ApplySetup(*first.As<const KChartSetup*>());
    } else if (name == "FLASH_KXT") {
        TimerReflash();
    } else if (name == "TAG_KXT") {
        if (first && second)
            OverlaySecurity(TextOf(first), TextOf(second));
    } else if (name == "NOTAG_KXT") {
        DeleteTagChartLine(0, kComparison);
    } else if (name == "SET_KXT_LINE") {
        const int pane = first.Int();
        if (!second || pane < 0 || pane >= std::min(m_KChartParamSet.chartLineCount, kMaxPanes))
            return 0;
        ChangeChartLine(pane, *second.As<const VQPRICE_KCHARTLINEID*>());
    } else if (name == "GET_KXT_LINEPARAM") {
        m_bNoLineParamSave = true;
        if (!first || !second)
            return 0;
        const auto set = GetKChartLineParam(*first.As<const VQPRICE_KCHARTLINEID*>(), m_KChartParamSet.period);
        if (!set)
            return 0;
        *second.As<VQKChartParam_SaveSet*>() = *set;
    } else if (name == "SET_KXT_LINEPARAM" || name == "SET_KXT_LINEPARAM_CODE") {
        m_bNoLineParamSave = true;
        if (!second)
            return 0;
        PutKChartLineParam(*second.As<const VQKChartParam_SaveSet*>());
        // The plain name only stores the set; this one also resets the lines and reads again, so
        // that the chart shows it.
        if (name == "SET_KXT_LINEPARAM_CODE") {
            OnResetAllLines(true);
            Reread();
            SetWndKChartLinePos(true);
        }
    } else {
        return CVQWndPLXBaseChart::SetVQData(name, first, second);
    }
    return 1;
}

void CVQWndKChart::ApplySetup(const KChartSetup& setup)
{
    static constexpr UINT kScales[] = {
        ChartCmd::StandardScale,     ChartCmd::LogScale,          ChartCmd::AxisKindFirst, ChartCmd::AxisKindFirst + 1,
        ChartCmd::AxisKindFirst + 2, ChartCmd::AxisKindFirst + 3, ChartCmd::AxisKindLast};
    const int given = static_cast<int>(setup.panes.size());
    // A count outside 1 to kMaxPanes falls back to one pane: an empty list leaves that pane's line
    // alone, and a list that is too long uses only its first entry.
    const int count = given >= 1 && given <= kMaxPanes ? given : 1;
    SetChartLineNumber(count);
    for (int pane = 0; pane < std::min(count, given); ++pane)
        SetChartLine(pane, setup.panes[pane]);

    // An index into kScales; the default 2 is AxisKindFirst. Outside 0 to 6 the command is 0 and
    // ShowSecurity posts nothing.
    const int scale = setup.scale.value_or(2);
    ShowSecurity(setup.code, setup.market, scale >= 0 && scale < std::ssize(kScales) ? kScales[scale] : 0);
}

void CVQWndKChart::ShowSecurity(std::string_view code, std::string_view market, UINT scaleCommand)
{
    quotes::FillQuoteByCode(code, market, &m_StockHQ);
    SetStockHQ(&m_StockHQ);
    m_KChartParamSet.showLeftScale = m_KChartParamSet.showRightScale = m_KChartParamSet.dataRectInside = 1;
    Reread();
    SetWndKChartLinePos(true);
    m_nSelChartLine = m_KChartCtrl.pressedPane = 0;
    // Posted, so that the panes have their lines by then.
    if (scaleCommand)
        PostMessage(WM_VQPROCESSOR, scaleCommand);
}

void CVQWndKChart::OverlaySecurity(std::string_view code, std::string_view market)
{
    DeleteTagChartLine(0, kComparison, false);
    const VQPRICE_KCHARTLINEID line{.kind = IndicatorKey::PriceComparison, .type = kOverlaidCandles};
    // At most two characters of the market go in front of the code: "ABC" and "123" make "AB123".
    // The former overlay is deleted first, so repeated calls do not pile up lines.
    TagChartLine(0, line, nullptr, std::string(market.substr(0, 2)) + std::string(code));
    TimerReflash();
}

}  // namespace tt::charts
