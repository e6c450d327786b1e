/*
 * Carries out the commands that change what a chart shows: cursor, visible bars, locator and
 * statistics range. OnViewCommand() serves the ones it knows and passes the others to the pane
 * last pressed. When that pane has handled a command, the chart's status from before it is used to
 * start, extend or close the statistics range. The state is kept in the chart's status and
 * parameter set, so the functions here hold none of their own and redraw after changing it.
 */
#include "chartkernel/window/ViewCommands.h"

#include "base/Calendar.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/lists/Localizer.h"
#include "chartkernel/panes/StatisticBox.h"

namespace tt::chartkernel {
namespace {

using namespace ChartCmd;
using Chart = CVQWndPLXBaseChart;

// Offered by the locator when the chart has no positive bar count of its own.
constexpr int kDefaultLockBars = 120;

// One press undoes one thing: a pending tool first, and the cursor only on the next press. False
// means that there was neither.
bool OnEscape(Chart& chart)
{
    if (chart.m_nPendingTool != PendingTool::None) {
        chart.m_nPendingTool = PendingTool::None;
        for (CVQWndChartLine* pane : chart.Panes())
            pane->SetVQCursor(Cursor::Arrow);
        return true;
    }
    if (!chart.m_KChartStatus.IsCursorShown())
        return false;
    chart.DrawCursor(kHideCursor);
    chart.OnShowCursor(false);
    return true;
}

void OpenLocator(Chart& chart, bool activate)
{
    const VQPRICE_KCHARTCTRL& ctrl = chart.m_KChartCtrl;
    const VQPRICE_KCHARTSTATUS& status = chart.m_KChartStatus;
    auto* view = dynamic_cast<CVQViewKLocalizer*>(GetVQView(CVQViewKLocalizer::kViewId));
    if (!chart.m_bKLineMode || !view || ctrl.count == 0)
        return;

    // A cursor that is not on a bar is replaced by the last bar. One exists, because an empty
    // chart has returned above.
    const analysisdata& cursor = ctrl.Bar(ctrl.HasBar(status.cursorItem) ? status.cursorItem : ctrl.LastItem());
    KChartLocateData data{
        .period = chart.m_KChartParamSet.period, .cursorDate = cursor.date, .cursorTime = cursor.time};
    data.cursorFollowsMouse = chart.m_pParamete->m_colors.cursor.shown;
    // Both ends are clamped because the view can reach past the last bar into the blank at the
    // right, where there is no date to read.
    data.beginDate = ctrl.Bar(ctrl.ClampItem(status.firstItem)).date;
    data.endDate = ctrl.Bar(ctrl.ClampItem(status.endItem)).date;
    data.lockMode = chart.m_KChartParamSet.lockMode;
    data.lockBars = chart.m_KChartParamSet.lockBars > 0 ? chart.m_KChartParamSet.lockBars : kDefaultLockBars;
    data.rightBlank = status.rightBlank;
    data.rangeLock = status.rangeLock;
    // A range that was never set, or is no valid date, starts out as the interval now visible.
    data.rangeBeginDate = IsValidDate(status.rangeBeginDate) ? status.rangeBeginDate : data.beginDate;
    data.rangeEndDate = IsValidDate(status.rangeEndDate) ? status.rangeEndDate : data.endDate;
    data.linkOption = chart.m_nLinkOption;
    view->SetLocateData(chart.GetSafeHwnd(), data);
    if (activate)
        ActiveVQView(*view);
}

void ApplyInitialScreen(Chart& chart, const KChartLocateData& data)
{
    VQPRICE_KCHARTSTATUS& status = chart.m_KChartStatus;
    status.rangeLock = data.rangeLock;
    status.rightBlank = std::clamp(data.rightBlank, 0, VQPRICE_KCHARTSTATUS::kMaxRightBlank);
    // At least one bar is shown. The same number goes to the status for this view and to the
    // parameter set, from which OpenLocator() reads it again.
    status.showItems = chart.m_KChartParamSet.lockBars = std::max(data.lockBars, 1);
    // The blank counts as part of the screen: 1000 bars, a blank of 10 and 120 items start at 890.
    // With only 50 bars the result would be negative, so the view starts at 0.
    status.firstItem = std::max(chart.m_KChartCtrl.count + status.rightBlank - status.showItems, 0);
    chart.m_KChartParamSet.lockMode = data.lockMode;
    // Leaves the stored range dates and the visible interval alone when only the screen settings
    // were asked for.
    if (data.screenOnly)
        return;
    status.rangeBeginDate = data.rangeBeginDate;
    status.rangeEndDate = data.rangeEndDate;
    chart.ShowDateRange(data.rangeBeginDate, data.rangeEndDate);
}

void Locate(Chart& chart, const KChartLocateData& data)
{
    switch (data.page) {
    case KChartLocateData::Page::Cursor:
        chart.m_nLinkOption = data.linkOption;
        // A drag that scrolls cannot also lead the cursor.
        chart.m_pParamete->m_colors.cursor.shown = data.cursorFollowsMouse || data.linkOption[LinkOption::DragScrolls];
        chart.SetCursorPos(data.cursorDate);
        // The cursor page leaves here and skips the repaint that the other two pages share.
        return;
    case KChartLocateData::Page::Interval: chart.ShowDateRange(data.beginDate, data.endDate); break;
    case KChartLocateData::Page::Screen: ApplyInitialScreen(chart, data); break;
    }
    chart.Reflash();
}

void SelectVisibleBars(Chart& chart, std::uint8_t mode)
{
    const int first = chart.m_KChartCtrl.ClampItem(chart.m_KChartStatus.firstItem);
    // The end is kept from falling before the first bar, so the range has at least one bar. The
    // mode is written after the range has been set.
    chart.SetStatisticsRange(first, std::max(chart.m_KChartCtrl.ClampItem(chart.m_KChartStatus.endItem), first));
    chart.m_KChartParamSet.statActive = mode;
}

void CloseStatistics(Chart& chart)
{
    // The exchange clears the mode before the box redraws and tells whether it was on. Closing
    // twice does not redraw the box again, but the synchronisation below runs each time.
    if (std::exchange(chart.m_KChartParamSet.statActive, StatMode::None) != StatMode::None && chart.m_pStatisticBox)
        chart.m_pStatisticBox->Redraw(false);
    chart.SynchroExternImportVQWnd();
}

void ToggleStatistics(Chart& chart, std::uint8_t mode)
{
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    const CVQChartLine* line = chart.m_pStatisticBox ? chart.m_pStatisticBox->Line() : nullptr;
    if (!line)
        return;
    // The same mode again switches the statistics off. The other mode takes over directly and
    // starts afresh from the visible bars.
    if (set.statActive == mode) {
        CloseStatistics(chart);
        return;
    }
    SelectVisibleBars(chart, mode);
    if (mode == StatMode::ValueBox) {
        // The value box begins with the top and bottom of the line's value area, so it covers the
        // full height at first.
        set.statValue1 = static_cast<float>(line->GetValueFromY(line->ValueRect().top));
        set.statValue2 = static_cast<float>(line->GetValueFromY(line->ValueRect().bottom));
    }
    chart.ReDrawStatisticsBox();
}

// With Shift the cursor keys drag the statistics range from where the cursor was.
void FollowWithStatistics(Chart& chart, UINT command, const VQPRICE_KCHARTSTATUS& before)
{
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    switch (command) {
    case CursorLeft:
    case CursorRight: CloseStatistics(chart); return;
    case StatUp:
    case StatUpFast:
    case StatDown:
    case StatDownFast:
        // A plain range has no value limits, so the vertical keys leave it as it is.
        if (set.statActive == StatMode::Range)
            return;
        // The first vertical step opens the box over the visible bars and pins one limit to the
        // value before the step. Later steps move only the other limit.
        if (set.statActive == StatMode::None) {
            SelectVisibleBars(chart, StatMode::ValueBox);
            set.statValue1 = before.cursorValue;
        }
        set.statValue2 = chart.m_KChartStatus.cursorValue;
        break;
    case StatLeft:
    case StatLeftFast:
    case StatRight:
    case StatRightFast:
    case StatToDataBegin:
    case StatToViewBegin:
    case StatToDataEnd:
    case StatToViewEnd:
        // The first step pins the beginning to the bar where the cursor was: going from item 50 to
        // 49 sets the range from 50 to 49. The order of the two ends is thus not fixed here. An
        // open value box keeps its mode and gets new bars only.
        if (set.statActive == StatMode::None) {
            set.statActive = StatMode::Range;
            set.statBeginItem = chart.m_KChartCtrl.ClampItem(before.cursorItem);
        }
        chart.SetStatisticsRange(set.statBeginItem, chart.m_KChartCtrl.ClampItem(chart.m_KChartStatus.cursorItem));
        break;
    default: return;
    }
    chart.ReDrawStatisticsBox();
}

/// The pane last pressed takes the commands that the chart leaves to a pane: one of the panes counted, or of the
/// extra area while it is there.
bool PassToPane(Chart& chart, UINT command, CommandValue argument)
{
    // A reference into the chart, so the fallback to pane 0 below is remembered for later commands
    // and moves the cursor's pane too.
    int& pressed = chart.m_KChartCtrl.pressedPane;
    const bool isExtra = chart.HasExtraArea() && pressed >= kFirstExtraPane && chart.Pane(pressed);
    if (!isExtra && (pressed < 0 || pressed >= chart.m_KChartParamSet.chartLineCount || !chart.Pane(pressed)))
        pressed = chart.m_KChartStatus.cursorPane = 0;
    // A pane that had no room to be made does nothing with it.
    if (!chart.Pane(pressed))
        return true;
    // The command may destroy the chart, so `alive` is tested before the chart is touched again.
    // The status is copied by value, since the pane changes the original while it moves the
    // cursor.
    const WndRef alive(&chart);
    const VQPRICE_KCHARTSTATUS before = chart.m_KChartStatus;
    const bool handled = chart.Pane(pressed)->OnVQProcessor(command, argument);
    if (handled && alive)
        FollowWithStatistics(chart, command, before);
    return handled;
}

}  // namespace

bool OnViewCommand(Chart& chart, UINT command, CommandValue argument)
{
    switch (command) {
    case Escape: return OnEscape(chart);
    case GoToDate: chart.Go_Cursor(); break;
    // Without an argument the locator is also brought to the front; with one it only gets new
    // data.
    case ShowLocator: OpenLocator(chart, !argument); break;
    case ApplyLocator:
        // Without bars on show or without data nothing is applied, yet the command still counts as
        // served.
        if (chart.m_bKLineMode && argument)
            Locate(chart, *argument.As<const KChartLocateData*>());
        break;
    case ToggleStatRange: ToggleStatistics(chart, StatMode::Range); break;
    case ToggleStatValueBox: ToggleStatistics(chart, StatMode::ValueBox); break;
    case LayOutFixedLine:
        chart.SetWndKChartLinePos();
        chart.ReadToolLines();
        chart.Reflash();
        chart.UpdatePropertyInfo();
        break;
    // The wait is set before the pane gets the command, as the pane may open its menu within that
    // call.
    case ContextMenu: chart.SetCursorMouseMoveWait(kMouseMoveWait); [[fallthrough]];
    default: return PassToPane(chart, command, argument);
    }
    return true;
}

}  // namespace tt::chartkernel
