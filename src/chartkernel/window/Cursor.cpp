// The cursor and the stretch of bars in view.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartDialogs.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartRelated.h"
#include "chartkernel/api/ExternDraw.h"
#include "chartkernel/axes/DateAxis.h"
#include "chartkernel/lists/KDataViews.h"
#include "chartkernel/panes/StatisticBox.h"
#include "chartkernel/panes/TipTool.h"
#include "chartkernel/window/BarSearch.h"
#include "formula/api/IndicatorKeys.h"

namespace tt::chartkernel {
namespace {

// Dates up to this one mean "none".
constexpr int kNoDate = 19700101;
// With fewer bars the view is not worth keeping.
constexpr int kBarsForWinDate = 60;

// Hands a missing pane on as a missing line, so the coordinate functions below can feed it the
// result of Pane() directly and test one pointer.
const CVQChartLine* MainLineOf(const CVQWndChartLine* pane)
{
    return pane ? pane->GetMainLine() : nullptr;
}

// Leaves out axes that were not created as well as those without WS_VISIBLE. The style bit belongs
// to the axis window itself, so an axis inside a hidden parent still counts as shown.
std::vector<CVQWndChartDTCoord*> ShownAxes(const CVQWndPLXBaseChart& chart)
{
    std::vector<CVQWndChartDTCoord*> axes;
    for (auto* axis : {chart.m_pWndDTCoord[0].get(), chart.m_pWndDTCoord[1].get(), chart.m_pWndIndexDTCoord.get()})
        if (axis && axis->GetStyle() & WS_VISIBLE)
            axes.push_back(axis);
    return axes;
}

// The chart's own extra line may depend on the cursor.
void RecalculateCursorLines(CVQWndPLXBaseChart& chart)
{
    for (CVQWndChartLine* pane : chart.Panes()) {
        for (const auto& line : pane->GetLineList()) {
            if (line->Kind() != formula::IndicatorKey::ChartOwned)
                continue;
            formula::originalData data = line->Results();
            // The chart is given the line's present results and answers whether the cursor changes
            // them. Only then is the line marked and its pane invalidated, so a cursor move that
            // affects nothing costs no repaint.
            if (chart.CalcLineInsideExData(pane->PaneNumber(), line->m_id, data, true)) {
                line->MarkForRecalculation();
                pane->Invalidate();
            }
        }
    }
}

}  // namespace

// Places the view so that it ends after the last bar plus the blank. showItems has to be final
// before the call, because firstItem is counted back from the end by it; the cursor is left alone.
// With 200 bars, a blank of 5 and showItems 100, endItem is 205 and firstItem 105. With 20 bars
// the subtraction gives -75 and firstItem becomes 0.
void CVQWndPLXBaseChart::SetFirstItemAtEnd()
{
    VQPRICE_KCHARTSTATUS& status = m_KChartStatus;
    // A blank outside the range falls back to the default; it is not cut to the nearest limit.
    if (status.rightBlank < 0 || status.rightBlank > VQPRICE_KCHARTSTATUS::kMaxRightBlank)
        status.rightBlank = VQPRICE_KCHARTSTATUS::kDefaultRightBlank;
    status.endItem = m_KChartCtrl.count + status.rightBlank;
    status.firstItem = std::max(status.endItem - status.showItems, 0);
}

void CVQWndPLXBaseChart::MoveToEnd()
{
    SetFirstItemAtEnd();
    m_KChartStatus.cursorItem = m_KChartCtrl.LastItem();
    m_KChartCtrl.repositioned = true;
}

// Takes the dates in either order. A date with no bar at or before it counts as item 0. For items
// 40 and 99 with a blank of 5, the view runs from 40 to 99 and showItems is 5 + 59 + 1 = 65.
void CVQWndPLXBaseChart::ShowDateRange(int beginDate, int endDate)
{
    const BarSearch search(m_KChartCtrl);
    const int begin = std::max(search.LastNotAfter(beginDate), 0);
    const int end = std::max(search.LastNotAfter(endDate), 0);
    m_KChartStatus.firstItem = std::min(begin, end);
    m_KChartStatus.endItem = std::max(begin, end);
    m_KChartStatus.showItems = m_KChartStatus.rightBlank + std::abs(end - begin) + 1;
}

// Moves the cursor to the first bar at or after the given moment and scrolls only if that bar is
// out of view. On NotFound the cursor and the view stay as they were, but a range has by then
// already reached the statistic box.
CursorPlacement CVQWndPLXBaseChart::SetKChartCursor(int date, int time, const std::optional<DateTimeRange>& range)
{
    VQPRICE_KCHARTSTATUS& status = m_KChartStatus;
    const bool withBox = range && m_pStatisticBox;
    if (withBox) {
        VQPRICE_KCHARTPARAMSET& set = m_KChartParamSet;
        // ResolveItems takes no arguments, so the range has to be in the parameter set before it
        // is called.
        set.statBeginDate = range->beginDate;
        set.statBeginTime = range->beginTime;
        set.statEndDate = range->endDate;
        set.statEndTime = range->endTime;
        set.statActive = StatMode::Range;
        set.statByDate = true;
        m_pStatisticBox->ResolveItems();
    }
    int item = BarSearch(m_KChartCtrl).FirstNotBefore(date, time);
    // With a range the nearest existing bar will do. Without one, an item outside the bars is
    // reported as NotFound.
    if (range)
        item = m_KChartCtrl.ClampItem(item);
    if (!m_KChartCtrl.HasBar(item))
        return CursorPlacement::NotFound;
    // A call with a range goes on even when the cursor already stands on the bar, so that the
    // chart is redrawn with the new range.
    if (status.IsCursorShown() && item == status.cursorItem && !range)
        return CursorPlacement::AlreadyThere;

    status.cursorShown = CursorState::Shown;
    status.cursorItem = item;
    if (item < status.firstItem || item >= status.endItem) {
        // With the box the bar lands at the right edge, otherwise in the middle. For item 300 and
        // showItems 100, firstItem becomes 201 or 250. lastFirst keeps the view from running past
        // the blank after the last bar, and the outer max covers charts with fewer bars than
        // showItems.
        const int before = withBox ? status.showItems - 1 : status.showItems / 2;
        const int lastFirst = m_KChartCtrl.count + status.rightBlank - status.showItems;
        status.firstItem = std::max(std::min(item - before, lastFirst), 0);
    }
    m_KChartCtrl.repositioned = m_bCursorPinned = true;
    // Has to follow the scrolling, since it stores the date of the bar at firstItem.
    SetWinDate();
    Reflash();
    SetCursorMouseMoveWait(kMouseMoveWait);
    return CursorPlacement::Placed;
}

// A date outside the data puts the cursor on the nearest end, so unlike SetKChartCursor this
// reports no failure.
void CVQWndPLXBaseChart::SetCursorPos(int date)
{
    constexpr int margin = 3;
    VQPRICE_KCHARTSTATUS& status = m_KChartStatus;
    const int item = m_KChartCtrl.ClampItem(BarSearch(m_KChartCtrl).FirstNotBefore(date));
    if (item < status.firstItem || item >= status.endItem) {
        // Near the end the bar is put three places in from the right edge, elsewhere in the
        // middle. With 500 bars and showItems 100 the limit is 403: item 410 gives firstItem 313,
        // item 300 gives 250.
        const bool nearEnd = item > m_KChartCtrl.count - status.showItems + margin;
        status.firstItem = std::max(item - (nearEnd ? status.showItems - margin : status.showItems / 2), 0);
    }
    status.cursorItem = item;
    status.cursorShown = CursorState::Shown;
    m_KChartCtrl.repositioned = true;
    Reflash();
}

void CVQWndPLXBaseChart::Go_Cursor()
{
    // The modal dialog runs its own message loop, in which this chart may be destroyed. The
    // reference is therefore tested after DoModal returns and before any member is touched.
    const WndRef self(this);
    CDialog_SetCursorDate dialog;
    if (dialog.DoModal(this) == IDOK && self)
        SetCursorPos(dialog.Date());
}

// Remembers the moment of the first bar in view, from which KeepViewDates finds the same stretch
// again once the bars have changed.
void CVQWndPLXBaseChart::SetWinDate()
{
    // With 60 bars or fewer, or with firstItem on no bar, the moment stored earlier stays in
    // force.
    if (m_KChartCtrl.count <= kBarsForWinDate || !m_KChartCtrl.HasBar(m_KChartStatus.firstItem))
        return;
    m_nFirstBarDate = m_KChartCtrl.Bar(m_KChartStatus.firstItem).date;
    m_nFirstBarTime = m_KChartCtrl.Bar(m_KChartStatus.firstItem).time;
}

// Sets the view by the chart's lock mode; the first case that fits wins. LastBars under
// ReadMode::TradingDays matches none of the lock cases and so reaches the last one, which keeps
// the dates in view for periods above Tick.
void CVQWndPLXBaseChart::SetLockDate(bool lockCursor)
{
    const VQPRICE_KCHARTPARAMSET& set = m_KChartParamSet;
    if (m_KChartCtrl.count == 0)
        return;
    // Comes before the cases because SetFirstItemAtEnd counts firstItem back by showItems.
    if (set.lockMode == LockMode::FixedCount && set.lockBars > 0)
        m_KChartStatus.showItems = set.lockBars;

    if (!IsMainVQWnd()) {
        SetFirstItemAtEnd();
        // The false keeps SetLockCursorDateTime from calling back into this method.
        SetLockCursorDateTime(false);
    } else if (set.lockMode == LockMode::LastBars && m_nLastStockKey != ReadMode::TradingDays) {
        MoveToEnd();
        m_bCursorPinned = true;
    } else if (set.lockMode == LockMode::FixedCount) {
        SetFirstItemAtEnd();
    } else if (set.lockMode == LockMode::FixedRange) {
        ShowDateRange(set.lockBeginDate, set.lockEndDate);
    } else if (set.period > Period::Tick) {
        KeepViewDates(lockCursor);
    }
}

// Finds the old view again by date, since item numbers shift when bars are added or replaced. A
// locked range goes before the remembered first bar.
void CVQWndPLXBaseChart::KeepViewDates(bool lockCursor)
{
    VQPRICE_KCHARTSTATUS& status = m_KChartStatus;
    const BarSearch search(m_KChartCtrl);
    const int cursor = std::max(search.LastNotAfter(status.cursorDate, status.cursorTime), 0);
    int first = 0;
    int end = 0;
    if (status.rangeLock) {
        first = std::max(search.LastNotAfter(status.rangeBeginDate, status.rangeBeginTime), 0);
        // Left unclamped on purpose of the test below: a negative end fails first < end, and the
        // view then stays as it is.
        end = search.LastNotAfter(status.rangeEndDate, status.rangeEndTime);
    } else if (m_nFirstBarDate > kNoDate) {
        // The 2 taken off here is added again to showItems below, so repeated calls do not change
        // the width. For showItems 100 and first 300, end is 398 and showItems is again 398 - 300
        // + 2 = 100.
        const int span = status.showItems - 2;
        first = std::max(search.LastNotAfter(m_nFirstBarDate, m_nFirstBarTime), 0);
        // Moves the view right, never left, until the cursor fits. With span 98 and the cursor on
        // 420, first becomes at least 322.
        if (m_nLastStockKey > 0)
            first = std::max(first, cursor - span);
        end = first + span;
    }
    if (first < end) {
        status.firstItem = first;
        status.endItem = end;
        status.showItems = end - first + 2;
        if (lockCursor && (status.dateLockSet || status.rangeLock))
            status.cursorItem = cursor;
    } else if (lockCursor && status.dateLockSet) {
        status.cursorItem = m_KChartCtrl.LastItem();
    }
    // Set after the tests above, so without a locked range it is a later call, not the one that
    // first sets the flag, that may move the cursor.
    status.dateLockSet = true;
}

// Brings the cursor back to its locked moment and arranges the view around it, or goes to the end
// when there is no moment to return to.
void CVQWndPLXBaseChart::SetLockCursorDateTime(bool relockDates)
{
    VQPRICE_KCHARTSTATUS& status = m_KChartStatus;
    const int count = m_KChartCtrl.count;
    const bool synchronised = m_nSynFlags & SynFlag::Time;
    const bool idle = !synchronised && !status.IsCursorShown() && !status.dateLockSet && !status.rangeLock;
    const int cursor = status.lockedCursorDate > kNoDate
                           ? BarSearch(m_KChartCtrl).LastNotAfter(status.lockedCursorDate, status.lockedCursorTime)
                           : -1;
    // Hong Kong history comes in large pieces, which leave nothing of the old view.
    const bool refilled = count > m_nLastCount + 100 && m_pStockHQ->market == "HK";

    // Any one of these sends the view to the end: nothing holds the cursor, its date has no bar,
    // there are fewer than two bars, the history was refilled, or synchronising lacks a begin
    // date.
    if ((idle && !m_bCursorPinned) || cursor < 0 || count < 2 || refilled ||
        (synchronised && m_synRange.beginDate <= kNoDate)) {
        MoveToEnd();
    } else if (synchronised) {
        const SynRange range = GetSynDateTimeData();
        status.cursorItem = cursor;
        // A range that fits ends at the right edge; a longer one starts at the left. With
        // showItems 100, the range 200 to 249 gives firstItem 150, and 200 to 349 gives 200.
        status.firstItem = std::max(std::min(range.last - status.showItems + 1, range.first), 0);
    } else {
        if (status.cursorOffset < 0 || status.cursorOffset > status.showItems)
            status.cursorOffset = status.rightBlank;
        status.cursorItem = cursor;
        // Keeps the cursor's distance from the right edge. Cursor 300, offset 20 and showItems 100
        // give firstItem 220, so the view ends at 320.
        status.firstItem = std::max(cursor + status.cursorOffset - status.showItems, 0);
    }
    // SetLockDate may call this method again, but with relockDates false, so the exchange ends
    // after one round.
    if (relockDates && m_bCursorPinned)
        SetLockDate(false);
}

void CVQWndPLXBaseChart::SetSynDateTime(int startDate, int startTime, int endDate, int endTime)
{
    m_KChartStatus.lockedCursorDate = startDate;
    m_KChartStatus.lockedCursorTime = startTime;
    m_synRange = {startDate, startTime, endDate, endTime};
    SetLockCursorDateTime();
    // Cleared only now, because SetLockCursorDateTime reads the flag both when it chooses the view
    // and when it decides on relocking.
    m_bCursorPinned = false;
    m_KChartCtrl.repositioned = true;
    Reflash();
}

// The end moment is exclusive: if it is found at item 60, last is 59. last never falls below
// first, so a range narrower than a bar still covers one.
SynRange CVQWndPLXBaseChart::GetSynDateTimeData() const
{
    if (m_KChartCtrl.count == 0)
        return {};
    const BarSearch search(m_KChartCtrl);
    SynRange range{.first = search.FirstNotBefore(m_synRange.beginDate, m_synRange.beginTime)};
    range.last = std::max(search.FirstNotBefore(m_synRange.endDate, m_synRange.endTime) - 1, range.first);
    // Without a first bar there is nothing to measure, and high and low keep their initial values.
    if (!m_KChartCtrl.HasBar(range.first))
        return range;
    const auto bars = m_KChartCtrl.Bars().subspan(range.first, range.last - range.first + 1);
    range.high = std::ranges::max(bars | std::views::transform(&analysisdata::high));
    range.low = std::ranges::min(bars | std::views::transform(&analysisdata::low));
    return range;
}

void CVQWndPLXBaseChart::DrawCursor(int mode)
{
    // Stored before any drawing, as the axes are told nothing about the mode. A mode other than
    // the two named ones shows the cursor.
    m_KChartStatus.cursorShown = mode == kHideCursor    ? CursorState::Hidden
                                 : mode == kEraseCursor ? CursorState::Erased
                                                        : CursorState::Shown;
    for (CVQWndChartDTCoord* axis : ShownAxes(*this))
        axis->DrawCursor();
    for (CVQWndChartLine* pane : Panes())
        pane->DrawCursorLine(mode);
    AfterCursorDrawn();
}

// The pane under the pointer draws the cursor with its value; the others get only the line. Both
// forms of DrawCursor end in AfterCursorDrawn.
void CVQWndPLXBaseChart::DrawCursor(int pane, CPoint point)
{
    if (pane == kHideCursor)
        m_KChartStatus.cursorShown = CursorState::Hidden;
    else if (Pane(pane))
        Pane(pane)->DrawCursorValue(pane, point);
    for (CVQWndChartDTCoord* axis : ShownAxes(*this)) {
        if (pane == kHideCursor)
            axis->DrawCursorAt(point);
        else
            axis->DrawCursor();
    }
    // Runs before the other panes draw. A hidden cursor leaves the lines as they were last
    // calculated.
    if (m_KChartStatus.IsCursorShown())
        RecalculateCursorLines(*this);
    for (CVQWndChartLine* other : Panes())
        if (other != Pane(pane))
            other->DrawCursorLine(pane);
    m_bCursorPinned = true;
    AfterCursorDrawn();
}

// Passes a drawn cursor on to everything that follows it: related windows, the data rectangle,
// synchronised charts, windows of the same view, the overlay and the bar tables.
void CVQWndPLXBaseChart::AfterCursorDrawn()
{
    for (CVQWndChartRelated* window : RelatedWindows())
        window->OnDrawCursor();
    ReflashDataRect();
    m_nLastCursorState = m_KChartStatus.cursorShown;
    OnSynchroChart();
    SynchroExternImportVQWnd();
    if (CVQExternDraw* overlay = ExternDraw())
        TellExternCursor(*overlay);
    SetKDataListCursor();
}

// Keeps what the overlay was last told, so that DrawExternData can see when the cursor has moved
// without being drawn.
void CVQWndPLXBaseChart::TellExternCursor(CVQExternDraw& overlay)
{
    m_externCursor = {m_KChartStatus.cursorItem, m_KChartStatus.IsCursorShown()};
    overlay.ExternDraw_CursorAt(m_externCursor.first, m_externCursor.second);
}

void CVQWndPLXBaseChart::SetKDataListCursor()
{
    // The simulation table opened on its own takes the chart that the user works with, as the bar table does.
    CVQKDataSimulateView* simulation =
        HasStyle(CreateStyle::Main | CreateStyle::Simulates) ? CVQKDataSimulateView::Visible() : nullptr;
    if (simulation && !simulation->ShowsChart() && m_KChartCtrl.count > 0 && IsInWorkedView(*this))
        SetKDataSimulateList(false);

    // The list itself ignores a chart that is not the one it shows.
    CVQKDataView* list = HasStyle(CreateStyle::Main | CreateStyle::FeedsKDataView) ? CVQKDataView::Visible() : nullptr;
    if (!list)
        return;
    const analysisdata& bar = m_KChartCtrl.Bar(m_KChartStatus.cursorItem);
    // A table opened on its own lists the chart that the user works with.
    if (!list->ShowsChart() && m_KChartCtrl.count > 0 && IsInWorkedView(*this))
        list->ShowChartData(this, bar.date, bar.time);
    else
        list->SetCursorItem(this, bar.date, bar.time);
}

void CVQWndPLXBaseChart::SetCursorMouseMoveWait(int count)
{
    for (CVQWndChartLine* pane : Panes())
        pane->SetMouseMoveWait(count);
}

void CVQWndPLXBaseChart::ShowKChartTipTool(CPoint point, int mode, CWnd* window)
{
    if (m_pWndTipTool)
        m_pWndTipTool->ShowAt(point, mode, window);
}

// Answers with an x coordinate on the main line of pane 0, or -1 when there is no such line.
int CVQWndPLXBaseChart::GetScaleYFromItem(int item) const
{
    const CVQChartLine* line = MainLineOf(Pane(0));
    return line ? line->GetXFromItem(item) : -1;
}

int CVQWndPLXBaseChart::GetDataItemFromPoint(int pane, CPoint point) const
{
    const CVQChartLine* line = MainLineOf(Pane(pane));
    return line ? line->GetItemFromX(point.x) : -1;
}

// Answers with a y coordinate. The -1 for a missing line can also be a coordinate above the
// window's top edge, so callers cannot tell the two apart by value alone.
int CVQWndPLXBaseChart::GetScaleXFromValue(int pane, double value) const
{
    const CVQChartLine* line = MainLineOf(Pane(pane));
    return line ? line->GetYFromValue(value) : -1;
}

// The window is only compared by address, so one that is not a pane of this chart locks nothing.
void CVQWndPLXBaseChart::LockKChart(const CWnd* window)
{
    for (CVQWndChartLine* pane : Panes())
        if (pane == window)
            pane->Lock();
}

// Unlocks every pane, so the caller need not remember which one was locked.
void CVQWndPLXBaseChart::UnLockKChart()
{
    for (CVQWndChartLine* pane : Panes())
        pane->Unlock();
}

}  // namespace tt::chartkernel
