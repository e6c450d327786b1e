// What the keys and menu items of an intraday chart do.

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/ChartWinLink.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/RealChartList.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "formula/api/IndicatorKeys.h"

namespace tt::charts {
namespace {

using namespace chartkernel;
using formula::IndicatorKey;
namespace Menu = IntradayMenuCmd;

// The lines of `SetMinuteMapTagLine`.
enum : int { kAverageLine = 0, kNetValueLine = 1, kLeadingLine = 3 };

constexpr std::uint32_t kWheelStepsSecurities = 1;
constexpr std::uint8_t kLowerBoardPages[] = {10, 11, 12, 13, 15, 16, 17};

// What the main menu calls commands of the base chart.
constexpr std::pair<UINT, UINT> kAliases[] = {
    {Menu::EvenAxis, ChartCmd::AxisKindFirst},    {Menu::PercentAxis, ChartCmd::AxisKindFirst + 3},
    {Menu::ReverseScale, ChartCmd::ReverseScale}, {Menu::LeftScale, ChartCmd::LeftScale},
    {Menu::RightScale, ChartCmd::RightScale},
};

template <class T>
bool Toggle(T& flag)
{
    return (flag = !flag) != 0;
}

bool Within(UINT command, UINT first, UINT last)
{
    return command >= first && command <= last;
}

SubChart NextSubChart(SubChart shown, std::uint32_t type)
{
    using enum SubChart;
    constexpr auto openInterest = static_cast<SubChart>(IntradayCmd::OpenInterest - UINT{Menu::Volume});
    std::vector cycle = {Volume, VolumePerTrade, VolumeRatio, BuyRatio, OrderRatio};
    if (IsIndex(type))
        cycle = {Volume, VolumeRatio, BuyRatio, InterestOrBreadth, RiseRatio};
    else if (ClassOf(type) == SecurityClass::Future)
        cycle.push_back(openInterest);
    const auto next = std::ranges::upper_bound(cycle, shown);
    return next == cycle.end() ? Volume : *next;
}

}  // namespace

bool CVQWndRealChart::OnVQProcessor(UINT command, CommandValue argument)
{
    if (Within(command, ChartCmd::WheelUp, ChartCmd::WheelDown) && ModuleState().flags & kWheelStepsSecurities)
        command = command == ChartCmd::WheelUp ? ChartCmd::PreviousStock : ChartCmd::NextStock;
    if (command == ChartCmd::PreviousStock || command == ChartCmd::NextStock)
        return StepSecurity(command == ChartCmd::NextStock);
    if (ShowsList() && m_pTradeList && m_pTradeList->OnVQProcessor(command, argument))
        return true;

    switch (command) {
    case ChartCmd::CursorUp:
    case ChartCmd::CursorDown:
    case ChartCmd::DataBegin:
    case ChartCmd::DataEnd: return OnCursorKey(command, argument);
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_PARTIAL:
        if (const auto* notice = quotes::AnswerNotice::From(argument);
            notice && notice->code == Quote().code.view() && notice->market == Quote().market.view())
            OnFeedNotice(command);
        break;
    case quotes::FEED_NOTICE_TODAY_STREAMS:
        if (const auto* notice = quotes::AnswerNotice::From(argument); notice && notice->code == Quote().code.view() &&
                                                                       notice->market == Quote().market.view() &&
                                                                       !m_bHistoryMode && ShowsList())
            ReadRChartData();
        break;
    case quotes::FEED_NOTICE_CLOSED:
    case quotes::DATA_NOTIFY_RELOAD: OnFeedNotice(command); break;
    case ChartCmd::AddMyLine:
    case ChartCmd::RemoveMyLine: Invalidate(); break;
    default: break;
    }
    if (OnModeCommand(command) || OnLineCommand(command) || OnCompanionCommand(command) || OnOtherCommand(command))
        return true;
    const auto* alias = std::ranges::find(kAliases, command, &std::pair<UINT, UINT>::first);
    return CVQWndPLXBaseChart::OnVQProcessor(alias != std::end(kAliases) ? alias->second : command, argument);
}

bool CVQWndRealChart::StepSecurity(bool forward)
{
    if (!m_Link)
        return false;
    const CVQView* view = GetParentView();
    const bool stepped = m_nPendingTool == PendingTool::None && m_Link->StepStock(*m_pStockHQ, forward) >= 0;
    if (stepped) {
        SetStockHQ(m_pStockHQ);
        if (m_bHistoryMode && view) {
            const auto security = quotes::GetCodeInfo(Quote().code, Quote().market);
            view->SendMessage(WM_VQPROCESSOR, ViewCmd::FollowStock, CommandValue(&security).As<LPARAM>());
        } else {
            TimerReflash();
        }
    }
    // The view brings the windows beside the chart to the new security, unless it has just followed it.
    CWnd* const follow = stepped && !m_bHistoryMode ? this : nullptr;
    if (view)
        view->SendMessage(WM_VQPROCESSOR, IntradayCmd::SecurityStepped, CommandValue(follow).As<LPARAM>());
    return true;
}

bool CVQWndRealChart::OnCursorKey(UINT command, CommandValue argument)
{
    const bool keysChangeDays = m_pPanSet && (m_pPanSet->arrangement == VQPRICE_PANSET::Classic ||
                                              m_pPanSet->arrangement == VQPRICE_PANSET::OtherLevel2);
    if (keysChangeDays && (command == ChartCmd::CursorUp || command == ChartCmd::CursorDown)) {
        const int step = command == ChartCmd::CursorUp ? -1 : 1;
        SetDays(std::clamp(m_KChartParamSet.intradayDays + step, 0, kMaxMapDays - 1));
        return true;
    }
    // The key moves the trade list beside the chart, and the cursor when it is shown; either has taken it.
    CVQWnd* list = Companion(IntradayWnd::TickList);
    const bool listed = (list || (list = Companion(IntradayWnd::OrderQueue))) && list->OnVQProcessor(command, argument);
    if ((m_KChartStatus.IsCursorShown() && CVQWndPLXBaseChart::OnVQProcessor(command, argument)) || listed)
        return true;
    // With neither, Up and Down move the selection of the list that the chart follows, as they do in that list.
    if (command == ChartCmd::CursorUp || command == ChartCmd::CursorDown)
        return StepSecurity(command == ChartCmd::CursorDown);
    return false;
}

bool CVQWndRealChart::OnEscape()
{
    if (IsCompanionShown(IntradayWnd::RangeStatistics))
        Companion(IntradayWnd::RangeStatistics)->OnVQProcessor(IntradayCmd::CloseWindow, {});
    else if (m_KChartStatus.IsCursorShown() && !ShowsList())
        DrawCursor(kHideCursor);
    else if (Mode() != IntradayMode::Minutes)
        SetMode(IntradayMode::Minutes);
    else
        return false;
    return true;
}

void CVQWndRealChart::SetDays(int earlierDays)
{
    m_KChartParamSet.intradayDays = static_cast<std::int16_t>(earlierDays);
    m_RChartSet.earlierDays = static_cast<std::uint8_t>(std::min(earlierDays, kMaxMapDays - 1));
    Reread();
    Invalidate();
}

bool CVQWndRealChart::OnModeCommand(UINT command)
{
    using enum IntradayMode;
    const auto step = [&](int by) {
        if (IsMainIntraday())
            SetMode(static_cast<IntradayMode>((m_RChartSet.mode + by + kIntradayModes) % kIntradayModes));
    };
    switch (command) {
    case ChartCmd::Escape: return OnEscape();
    case IntradayCmd::ToggleTrades:
    case IntradayCmd::ToggleBigTrades: {
        if (Mode() == Ticks)  // there the key zooms
            return false;
        const IntradayMode wanted = command == IntradayCmd::ToggleTrades ? Trades : BigTrades;
        SetMode(Mode() == wanted ? Minutes : wanted);
        break;
    }
    case IntradayCmd::NextMode:
    case ChartCmd::NextPeriod: step(1); break;
    case ChartCmd::PreviousPeriod: step(-1); break;
    case Menu::Minutes: SetMode(Minutes); break;
    case Menu::Ticks: SetMode(Ticks); break;
    case Menu::Trades: SetMode(Trades); break;
    case Menu::BigTrades: SetMode(BigTrades); break;
    case Menu::PriceVolume: SetMode(PriceVolume); break;
    case IntradayCmd::ElevenDays: SetDays(kMaxMapDays); break;
    case ChartCmd::TemplateKey0: SetDays(kMaxMapDays - 1); break;
    default:
        if (Within(command, Menu::OneDay, Menu::OneDay + kMaxMapDays - 1))
            SetDays(static_cast<int>(command - Menu::OneDay));
        else if (Within(command, ChartCmd::TemplateKey1, ChartCmd::TemplateKey9))
            SetDays(static_cast<int>((command - ChartCmd::TemplateKey1) / kTemplateKeyStep));
        else
            return false;
    }
    return true;
}

bool CVQWndRealChart::OnLineCommand(UINT command)
{
    VQPRICE_RCHARTSET& set = m_RChartSet;
    // The minute map's own parameters hold these switches too, and may have been edited.
    const auto toggleLine = [&](int line, std::uint8_t& shown) {
        if (!SetMinuteMapTagLine(line, Toggle(shown)))
            SetMinuteMapTagLine(line, Toggle(shown));
    };
    const auto overlay = [&](int kind, bool on) {
        DeleteTagChartLine(0, {.kind = kind, .instance = -1});
        if (on)
            TagChartLine(0, {kind});
    };
    switch (command) {
    case Menu::AverageLine: toggleLine(kAverageLine, set.showAverage); break;
    case Menu::NetValue: toggleLine(kNetValueLine, set.showNetValue); break;
    case Menu::Leading: toggleLine(kLeadingLine, set.showLead); break;
    case Menu::MovingAverage: overlay(IndicatorKey::EMA, Toggle(set.showMovingAverage)); break;
    case Menu::VolumeProfile: overlay(IndicatorKey::PAV, Toggle(set.priceVolumeMap.shown)); break;
    case Menu::ShowOverlays: Toggle(m_bOverlay); break;
    case Menu::OverlayDerived:
    case ChartCmd::ShowDerived: Toggle(set.overlayDerivative); break;
    case Menu::OverlayUnderlying:
    case ChartCmd::ShowUnderlying: Toggle(set.overlayUnderlying); break;
    case IntradayCmd::OverlayRelated:
    case ChartCmd::ShowRelated: Toggle(set.overlayRelated); break;
    case IntradayCmd::ToggleComparison:
        if (Mode() != IntradayMode::Minutes || m_bHistoryMode)
            return Mode() != IntradayMode::Ticks;
        [[fallthrough]];
    case IntradayCmd::ShowComparison:
        Toggle(m_bCompare);
        CalcWinPos();
        break;
    case IntradayCmd::NextSubChart:
        if (Mode() == IntradayMode::Minutes)
            set.subChart = NextSubChart(set.subChart, Quote().type);
        ApplySubChart();
        break;
    default:
        if (Within(command, Menu::Volume, IntradayCmd::OpenInterest)) {
            set.subChart = static_cast<SubChart>(command - Menu::Volume);
            ApplySubChart();
        } else if (Within(command, IntradayCmd::FirstLineTab, IntradayCmd::LastLineTab)) {
            if (const std::size_t index = command - IntradayCmd::FirstLineTab; index < GetMyLine().size())
                SetChartLine_AutoSet(GetMyLine()[index].Id());
        } else {
            return false;
        }
    }
    SetTagChartLine();
    SetModifyFlag(true);
    Invalidate();
    return true;
}

bool CVQWndRealChart::OnCompanionCommand(UINT command)
{
    const auto toggle = [&](int id) {
        if (CVQView* view = GetParentView())
            view->ShowAssistVQWnd(id, Showing::Toggle);
    };
    const auto toggleChoice = [&](std::uint8_t& choice) {
        Toggle(choice);
        ShowHKAccWnd();
    };
    switch (command) {
    case Menu::BookDetail: toggle(IntradayWnd::TickList); break;
    case Menu::Board: toggle(IntradayWnd::Board); break;
    case Menu::OrderQueue:
    case ChartCmd::ShowExtremes: toggleChoice(m_AssistFlags.askBidList); break;
    case IntradayCmd::CancelList: toggleChoice(m_AssistFlags.cancelList); break;
    case IntradayCmd::DeepAnalysis: toggleChoice(m_AssistFlags.deepAnalysis); break;
    case IntradayCmd::Level2Windows: toggleChoice(m_RChartSet.level2WindowsShown); break;
    case IntradayCmd::LinkedSecurities: toggleChoice(m_RChartSet.marketStatisticsShown); break;
    default:
        if (!Within(command, IntradayCmd::FirstTradePage, IntradayCmd::LastLowerPage))
            return false;
        if (m_pPanSet && command < IntradayCmd::FirstLowerPage)
            m_pPanSet->tickTab = static_cast<std::uint8_t>(command - IntradayCmd::FirstTradePage);
        else if (m_pPanSet)
            m_pPanSet->lowerTab = kLowerBoardPages[command - IntradayCmd::FirstLowerPage];
        if (CVQWnd* board = Companion(IntradayWnd::Board))
            board->Invalidate();
    }
    Invalidate();
    return true;
}

bool CVQWndRealChart::OnOtherCommand(UINT command)
{
    switch (command) {
    case ChartCmd::ContextMenu: OnPopupRMenu_Chart(this, 0, {72, 36}); return true;
    case Menu::Properties:
    case IntradayCmd::Properties: ShowPropertyGroup(ShowsList() ? "成交明细表" : ""); return true;
    case Menu::ChooseOverlays: ShowPropertyGroup("走势图选项"); return true;
    case Menu::ShowTitle: Toggle(m_RChartSet.showTitle); break;
    case Menu::ShowBuySell: Toggle(m_RChartSet.showBuySellStrip); break;
    case Menu::ShowQuote: Toggle(m_RChartSet.showQuotes); break;
    case Menu::ShowLabels: Toggle(m_RChartSet.showTabs); break;
    case ChartCmd::ShowLineTabs: Toggle(m_bShowCtrlLabel); break;
    default: return false;
    }
    CalcWinPos();
    SetModifyFlag(true);
    return true;
}

}  // namespace tt::charts
