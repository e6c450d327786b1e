/*
 * Turns mouse messages on a pane into cursor moves, scrolling, range selection, splitter drags and
 * the day boundary drag of an intraday chart. The window's handlers at the end pass buttons and
 * moves to PaneMouse, which keeps the state of one press: where it began, what is dragged and
 * whether the release hides the cursor. A press sets that state and captures the mouse, moves
 * choose the kind of drag from buttons, modifiers and the waiting tool, and the release clears it.
 * Cursor, view and range live in the chart, so the other panes see each change.
 */
#include "chartkernel/panes/PaneMouse.h"

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/axes/BarLayout.h"
#include "chartkernel/panes/StatisticBox.h"
#include "chartkernel/panes/ViewNavigation.h"
#include "chartkernel/tools/ChartDrawings.h"
#include "chartkernel/tools/ToolIcons.h"
#include "frameworkapi/framework/View.h"

namespace tt::chartkernel {
namespace {

// Height in pixels of the strips along a pane's top and bottom edge that count as the splitter.
constexpr int kSplitterZone = 2;
/// A right button that moves less is a click.
constexpr int kRightDragDistance = 5;
/// To the chart's view: play the day up to a second.
constexpr UINT kPlayToTime = 32838;
/// To a chart whose owner wants its double clicks.
constexpr UINT kChartDoubleClicked = 35204;
/// A chart style: the cursor shows only while the button is held.
constexpr int kCursorWhilePressed = 0x10;

bool IsRightDrag(CPoint from, CPoint to)
{
    // The larger of the two distances counts: 4 across and 4 down is still a click, 5 across alone
    // is a drag.
    return std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) >= kRightDragDistance;
}

bool CursorFollowsMouse(const CVQWndPLXBaseChart& chart)
{
    return chart.m_pParamete->m_colors.cursor.shown;
}

}  // namespace

CVQWndPLXBaseChart& PaneMouse::Chart() const
{
    return m_pane.Chart();
}

bool PaneMouse::IsOnSplitter(CPoint point) const
{
    const int pane = m_pane.PaneNumber();
    const bool isLast = pane == Chart().m_KChartParamSet.chartLineCount - 1;
    // The first pane has no splitter at its top, and the last has one at its bottom only if the
    // chart has an extra area. In a pane 100 pixels high with neighbours on both sides, rows 0, 1
    // and 99 count.
    return (point.y < kSplitterZone && pane > 0) ||
           (point.y > m_pane.GetClientRect().bottom - kSplitterZone && (!isLast || Chart().HasExtraArea()));
}

bool PaneMouse::IsOnHistoryBoundary(CPoint point) const
{
    const int count = Chart().m_KChartCtrl.count;
    if (Chart().m_bKLineMode || !Chart().m_bHistoryMode || count < 1)
        return false;
    // Item count is the slot just after the last bar. The zone reaches further to the left than to
    // the right: a boundary at x 300 is caught from 294 to 301.
    const int boundary = m_pane.GetMainLine()->GetXFromItem(count);
    return point.x >= boundary - 6 && point.x < boundary + 2;
}

void PaneMouse::LeftDown(CPoint point)
{
    if (!m_pane.GetMainLine())
        return;
    // The order decides who gets the press: the boundary and the splitter come before a waiting
    // tool, and the cursor comes last. A boundary drag does without Press, so it neither moves the
    // cursor nor starts a range.
    if (IsOnHistoryBoundary(point)) {
        m_draggingBoundary = true;
        m_pane.SetCapture();
    } else if (IsOnSplitter(point)) {
        Chart().AdjustChartLineSplitter(m_pane.MapPoint(point, Chart()));
    } else if (Chart().Drawings().ToolPress(m_pane.PaneNumber(), point)) {
        Chart().SetFocus();
        Chart().m_KChartCtrl.pressedPane = m_pane.PaneNumber();
    } else {
        Press(point);
    }
}

void PaneMouse::RightDown(CPoint point)
{
    if (m_pane.GetMainLine())
        Press(point);
}

void PaneMouse::Press(CPoint point)
{
    auto& ctrl = Chart().m_KChartCtrl;
    if (m_pane.m_bFixedLines || !Chart().HasFocus())
        Chart().SetFocus();
    // Must run before m_ptPress is overwritten, because it compares this press with the previous
    // one.
    PlaceOrHideCursor(point);
    m_ptPress = m_ptLastMove = point;
    m_movesToSkip = 0;
    m_rangeStarted = false;
    ctrl.pressedPane = m_pane.PaneNumber();
    const int first = ctrl.status->firstItem;
    if (GetVQFocusObject())
        m_drag.reset();
    else
        m_drag = DragStart{first, ctrl.count, ctrl.Bar(first).date, ctrl.Bar(first).time};
    // With the capture, moves and the release reach this pane even when the mouse leaves it. Move
    // ignores a pressed button without it.
    m_pane.SetCapture();
    Chart().SelectThisChart();
}

void PaneMouse::PlaceOrHideCursor(CPoint point)
{
    const auto& view = Chart().m_KChartStatus;
    const bool shown = view.IsCursorShown();
    // Read before DrawCursor moves the cursor: a second press on the same point, with the cursor
    // still on that bar, marks the cursor to be hidden on release. If the cursor follows the
    // mouse, any press on a shown cursor does so.
    const bool again = point == m_ptPress && m_pane.GetMainLine()->GetItemFromX(point.x) == view.cursorItem;
    m_hideOnRelease = shown && (again || CursorFollowsMouse(Chart()));
    Chart().DrawCursor(m_pane.PaneNumber(), point);
    if (!shown)
        Chart().OnShowCursor(true);
}

void PaneMouse::HideCursor()
{
    Chart().DrawCursor(kHideCursor, {-1, -1});
    Chart().OnShowCursor(false);
}

void PaneMouse::Release()
{
    // Clears every kind of drag. The capture is given up only if this pane holds it, since another
    // window may have taken it by now.
    m_drag.reset();
    m_draggingBoundary = m_hideOnRelease = false;
    if (CWnd::GetCapture() == &m_pane)
        CWnd::ReleaseCapture();
}

void PaneMouse::LeftUp(CPoint point)
{
    const CVQChartLine* main = m_pane.GetMainLine();
    // Worked out before Release, which clears m_hideOnRelease. Press and release must lie on the
    // same bar, though not on the same pixel.
    const bool clicked = m_hideOnRelease && main && main->GetItemFromX(point.x) == main->GetItemFromX(m_ptPress.x);
    const bool transient =
        Chart().m_bEmbedded == Embedding::KChartList || (Chart().m_nChartStyle & kCursorWhilePressed);
    Release();
    // These two tools end with the release; others stay waiting, and then the tool's pointer stays
    // too.
    if (Chart().m_nPendingTool == PendingTool::Pick || Chart().m_nPendingTool == PendingTool::Eraser)
        Chart().m_nPendingTool = PendingTool::None;
    if (Chart().m_nPendingTool == PendingTool::None)
        m_pane.SetVQCursor(Cursor::Arrow);
    if ((clicked || transient) && Chart().m_KChartStatus.IsCursorShown())
        HideCursor();
    m_pane.Unlock();
}

bool PaneMouse::RightUp(CPoint point)
{
    Release();
    // True tells the caller that this was a click and that the menu may open.
    return !IsRightDrag(m_ptPress, point);
}

void PaneMouse::Move(UINT flags, CPoint point)
{
    auto& chart = Chart();
    // A mouse message can arrive without any movement, and such a one is dropped. The exchange
    // stands first in the condition, so the last point is recorded even when another test ends the
    // call.
    if (point == std::exchange(m_ptLastMove, point) || !m_pane.GetMainLine() || chart.m_KChartCtrl.count < 1)
        return;
    chart.m_nSelChartLine = m_pane.PaneNumber();
    const CVQChartStatisticBox* box = m_pane.GetStatisticBox();
    // The order of the branches sets the priority. A right drag waits until it has moved 5 pixels,
    // but once a range has started it goes on even back at the starting point. Right button,
    // Shift, Ctrl or the Pick tool select a range before scrolling is considered, and a grabbed
    // range box keeps the view from scrolling.
    if (!(flags & (MK_LBUTTON | MK_RBUTTON)))
        Hover(point);
    else if (CWnd::GetCapture() != &m_pane)
        return;
    else if (m_draggingBoundary)
        DragHistoryBoundary(point);
    else if ((flags & MK_RBUTTON) && !m_rangeStarted && !IsRightDrag(m_ptPress, point))
        return;
    else if ((flags & (MK_RBUTTON | MK_SHIFT | MK_CONTROL)) || chart.m_nPendingTool == PendingTool::Pick)
        DragRange(point, flags & MK_CONTROL);
    else if (m_drag && chart.m_nLinkOption[LinkOption::DragScrolls] && chart.m_bKLineMode && !(box && box->IsGrabbed()))
        DragView(point);
    else
        DragCursor(point);
}

void PaneMouse::Hover(CPoint point)
{
    auto& chart = Chart();
    const bool toolPending = chart.m_nPendingTool != PendingTool::None;
    CVQChartStatisticBox* box = m_pane.GetStatisticBox();
    const bool onEdge = IsOnHistoryBoundary(point) || IsOnSplitter(point);
    if (toolPending && !onEdge) {
        // The picture is set only when the tool differs from the one shown last, not on each move.
        // The other branch resets m_toolCursor, so the picture returns after the pointer has been
        // over an edge.
        if (std::exchange(m_toolCursor, chart.m_nPendingTool) != chart.m_nPendingTool) {
            const ToolCursor cursor = ToolCursorOf(chart.m_nPendingTool);
            m_pane.SetVQCursor(cursor.picture, cursor.hotSpot);
        }
    } else {
        m_toolCursor = PendingTool::None;
        m_pane.SetVQCursor(IsOnHistoryBoundary(point) ? Cursor::Move
                           : IsOnSplitter(point)      ? Cursor::SplitRows
                                                      : Cursor::Arrow);
    }
    if (box && !toolPending)
        box->OnFocusMouseMove(0, point);
    // A cursor that has only left with the mouse comes back with it.
    const bool follows = chart.m_KChartStatus.cursorShown != CursorState::Hidden && CursorFollowsMouse(chart);
    // While m_movesToSkip is above 0, a following cursor stays put and each hover takes one off:
    // with 2, the third move is the first to draw it. A waiting tool draws the cursor regardless.
    if (toolPending || (follows && m_movesToSkip == 0))
        chart.DrawCursor(m_pane.PaneNumber(), point);
    m_movesToSkip = std::max(m_movesToSkip - 1, 0);
    if (!toolPending)
        m_pane.GetMainLine()->ShowExRightsTip(point);
}

void PaneMouse::DragCursor(CPoint point)
{
    CVQChartStatisticBox* box = m_pane.GetStatisticBox();
    if (box && box->IsGrabbed()) {
        Chart().DrawCursor(m_pane.PaneNumber(), point);
        box->DragToCursor();
        return;
    }
    // The capture sends every move to this pane, so the pane under the mouse is searched for and
    // the point converted to its coordinates. Between panes or outside the chart, this pane
    // remains the target.
    CVQWndChartLine* under = &m_pane;
    for (CVQWndChartLine* pane : Chart().Panes()) {
        if (pane->IsWindowVisible() && pane->GetClientRect().PtInRect(m_pane.MapPoint(point, *pane)))
            under = pane;
    }
    Chart().DrawCursor(under->PaneNumber(), m_pane.MapPoint(point, *under));
}

void PaneMouse::DragView(CPoint point)
{
    auto& ctrl = Chart().m_KChartCtrl;
    // Bars loaded during the drag shift the item numbers, so the first bar is looked up again by
    // its date and time: with 500 older bars put in front, item 100 becomes 600. The binary search
    // needs the bars in ascending order of time.
    if (std::exchange(m_drag->barCount, ctrl.count) != ctrl.count) {
        const auto bars = ctrl.Bars();
        const auto isEarlier = [&](const analysisdata& bar) {
            return std::pair(bar.date, bar.time) < std::pair(m_drag->date, m_drag->time);
        };
        m_drag->firstItem = static_cast<int>(std::ranges::partition_point(bars, isEarlier) - bars.begin());
    }
    // Counted from the press and not from the last move, so rounding does not add up. At a pitch
    // of 8 pixels, 24 pixels to the right is 3 bars, and the view begins at item 97 instead of
    // 100.
    const int moved = ToPixel(std::round((point.x - m_ptPress.x) / BarPitch(ctrl)));
    if (!ScrollViewTo(*ctrl.status, ctrl.ClampItem(m_drag->firstItem - moved)))
        return;
    // Reached only when the view really moved, so a press that scrolled nothing can still hide the
    // cursor on release.
    m_hideOnRelease = false;
    Chart().m_bCursorPinned = true;
    Chart().Reflash();
    Chart().SetWinDate();
}

void PaneMouse::DragRange(CPoint point, bool withValues)
{
    auto& settings = Chart().m_KChartParamSet;
    const auto& view = Chart().m_KChartStatus;
    CVQChartStatisticBox* box = m_pane.GetStatisticBox();
    m_hideOnRelease = false;
    // The beginning is taken once, before DrawCursor moves the cursor away from where the press
    // put it. The end is read after DrawCursor on each move and may lie to the left of the
    // beginning.
    if (box && !std::exchange(m_rangeStarted, true)) {
        settings.statBeginItem = view.cursorItem;
        settings.statValue1 = view.cursorValue;
    }
    Chart().DrawCursor(m_pane.PaneNumber(), point);
    if (!box)
        return;
    settings.statEndItem = view.cursorItem;
    settings.statValue2 = view.cursorValue;
    settings.statActive = withValues ? StatMode::ValueBox : StatMode::Range;
    box->Redraw(true);
}

void PaneMouse::DragHistoryBoundary(CPoint point)
{
    const analysisdata& slot = Chart().m_KChartCtrl.Bar(m_pane.GetMainLine()->GetItemFromX(point.x));
    // A slot without a date holds no bar to play to and is passed over.
    if (const CVQView* view = m_pane.GetParentView(); view && slot.date > 0)
        view->PostMessage(WM_VQPROCESSOR, kPlayToTime, slot.time);
}

void CVQWndChartLine::SetMouseMoveWait(int moves)
{
    m_mouse->Wait(moves);
}

void CVQWndChartLine::OnLButtonDown(UINT, CPoint point)
{
    m_mouse->LeftDown(point);
}

void CVQWndChartLine::OnLButtonUp(UINT, CPoint point)
{
    m_mouse->LeftUp(point);
}

void CVQWndChartLine::OnRButtonDown(UINT, CPoint point)
{
    m_mouse->RightDown(point);
}

void CVQWndChartLine::OnRButtonUp(UINT flags, CPoint point)
{
    CVQWndPLXBaseChart::SetOperateStockCode(m_pChart->m_pStockHQ);
    if (m_mouse->RightUp(point))
        m_pChart->OnPopupRMenu_Chart(this, flags, point);
}

void CVQWndChartLine::OnMouseMove(UINT flags, CPoint point)
{
    m_mouse->Move(flags, point);
    // The chart's own handling comes first. An overlay that returns false for the move is then
    // asked for a tip, and an empty tip leaves the present one alone.
    if (CVQExternDraw* overlay = m_pChart->ExternDraw(); overlay && !overlay->ExternDraw_MouseMove(m_nPane, point)) {
        const auto [tip, area] = overlay->ExternDraw_TipAt(m_nPane, point);
        if (!tip.empty())
            SetToolTipInfo(area, tip);
    }
}

void CVQWndChartLine::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (CVQExternDraw* overlay = m_pChart->ExternDraw(); overlay && overlay->ExternDraw_DoubleClick(m_nPane, point))
        return;
    if (m_pChart->OnChartRect_LButtonDblClk(m_nPane, this, flags, point))
        return;
    // Reached when neither the overlay nor the chart has claimed the double click. A chart with
    // this style reports it instead of maximizing, and the pane of the main K line reacts only if
    // it is the one in m_nMaxChartLine.
    if (m_pChart->m_nChartStyle & ChartStyle::ReportsDoubleClick)
        m_pChart->PostMessage(WM_VQPROCESSOR, kChartDoubleClicked);
    else if (GetMainLine() != m_pChart->m_pMainKLine || m_pChart->m_nMaxChartLine == m_nPane)
        m_pChart->MaxKChartLine(m_nPane);
}

void CVQWndChartLine::OnMButtonUp(UINT flags, CPoint)
{
    m_pChart->SendCommand(flags & MK_SHIFT ? ChartCmd::PreviousStock : ChartCmd::NextStock);
}

bool CVQWndChartLine::OnMouseWheel(UINT flags, int delta, CPoint)
{
    return m_pChart->SendCommand(delta > 0 ? ChartCmd::WheelUp : ChartCmd::WheelDown, flags);
}

void CVQWndChartLine::OnMouseOut()
{
    // The cursor is erased and not hidden, because Hover brings back a following cursor only while
    // its state is not Hidden.
    if (CursorFollowsMouse(*m_pChart) && m_pChart->m_KChartStatus.IsCursorShown() && IsWindowVisible())
        m_pChart->DrawCursor(kEraseCursor);
}

}  // namespace tt::chartkernel
