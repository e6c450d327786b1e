/*
 * Runs the time axis of a chart and, through it, the horizontal layout that the whole chart
 * shares. A layout pass fits the bars to the label band, builds ticks and labels, and leaves the
 * grid in the chart's control block; painting then uses these results. Dragging and the scroll bar
 * change the chart's view state and ask the chart to refresh, instead of painting here. The chart
 * pointer is set on creation, and nearly everything else depends on it.
 */
#include "chartkernel/axes/DateAxis.h"

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/axes/BarLayout.h"
#include "chartkernel/axes/CursorBox.h"
#include "chartkernel/panes/ViewNavigation.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/PopTip.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

/// The pop tip of the date axis: what dragging it does.
constexpr int kDateAxisTip = 601;

}  // namespace

CVQWndChartDTCoord::CVQWndChartDTCoord() : m_scrollBar(CVQScrollBar::Direction::Horizontal) {}

int CVQWndChartDTCoord::OnCreate()
{
    m_chart = dynamic_cast<CVQWndPLXBaseChart*>(GetParent());
    if (!m_chart || !m_scrollBar.Create(this))
        return -1;
    // The position is a bar index, because `LayOut` gives the scroll bar its range in bars.
    m_scrollBar.onScroll = [this](ScrollCode, int position) { ScrollTo(position); };
    return 0;
}

void CVQWndChartDTCoord::OnWindowPosChanged()
{
    PlaceScrollBar();
    LayOut();
    Invalidate();
}

// Reads the fonts, so the chart's `m_pParamete` must be set. With 800 pixels, margins of 60 and
// both scales shown, the band runs from 60 to 740.
CRect CVQWndChartDTCoord::LabelBand() const
{
    const auto& settings = m_chart->m_KChartParamSet;
    CRect band = GetClientRect().Deflated(settings.showLeftScale ? m_marginWidth : 0, 0,
                                          settings.showRightScale ? m_marginWidth : 0, 0);
    band.bottom = m_chart->m_pParamete->m_fonts.timeAxis.Font().Height() + 4;
    return band;
}

void CVQWndChartDTCoord::PlaceScrollBar()
{
    const bool shown = m_chart->m_KChartParamSet.showScrollBar && !m_plain;
    if (shown)
        m_scrollBar.MoveWindow(GetClientRect().CutBottom(GetScrollBarHeight()));
    m_scrollBar.ShowWindow(shown);
}

void CVQWndChartDTCoord::LayOut()
{
    auto& ctrl = m_chart->m_KChartCtrl;
    if (!m_chart->m_pParamete || GetClientRect().IsRectEmpty() || ctrl.bars.empty())
        return;
    const CVQChartParamete& store = *m_chart->m_pParamete;
    const CRect band = LabelBand();
    // Must come first: the time scale and the remembered cursor offset below depend on the view
    // that this call may correct.
    LayOutBars(ctrl, band.Width(), store.m_switches.candleStyle == CandleStyle::ThreeD);
    m_scale = BuildTimeScale(ctrl, band, store.m_fonts.timeAxis.Font().TextWidth("0"), m_chart->m_bKLineMode);
    ctrl.grid = m_scale.grid;
    RememberCursorDate();

    const auto& view = *ctrl.status;
    m_scrollBar.SetBackdrop(store.m_colors.axisBack.bottom);
    // Adds two fifths of a view as empty range after the last slot: 500 bars, no blank slots and
    // 100 shown give 540.
    m_scrollBar.SetScrollInfo(ctrl.count + view.rightBlank + view.showItems * 2 / 5, view.showItems, view.firstItem);
}

// Stores the cursor both as a distance from the view's right end and as a date and time: first
// item 400, 100 shown and cursor 480 give the offset 20. Without a bar under the cursor the former
// values stay.
void CVQWndChartDTCoord::RememberCursorDate() const
{
    auto& view = m_chart->m_KChartStatus;
    const auto& ctrl = m_chart->m_KChartCtrl;
    if (!ctrl.HasBar(view.cursorItem))
        return;
    view.cursorOffset = view.firstItem + view.showItems - view.cursorItem;
    view.lockedCursorDate = ctrl.Bar(view.cursorItem).date;
    view.lockedCursorTime = ctrl.Bar(view.cursorItem).time;
}

void CVQWndChartDTCoord::Refresh()
{
    // A hidden axis keeps the size of its last use, which must not decide the layout.
    if (!(GetStyle() & WS_VISIBLE))
        return;
    PlaceScrollBar();
    LayOut();
    RedrawWindow();
}

void CVQWndChartDTCoord::DrawCursor()
{
    RememberCursorDate();
    RedrawWindow();
}

void CVQWndChartDTCoord::DrawCursorAt(CPoint point)
{
    if (point != CPoint{-1, -1})
        m_chart->m_KChartStatus.cursorItem = GetItemFromX(point.x);
    DrawCursor();
}

// Returns a pixel column, not a text. It takes the same left edge as `GetItemFromX`, so that both
// directions agree.
int CVQWndChartDTCoord::GetItemText(int item, int* left, int* right) const
{
    const BarExtent extent = ExtentOfBar(m_chart->m_KChartCtrl, LabelBand().left, item);
    if (left)
        *left = extent.left;
    if (right)
        *right = extent.right;
    return extent.center;
}

int CVQWndChartDTCoord::GetItemFromX(int x) const
{
    return BarAt(m_chart->m_KChartCtrl, LabelBand().left, x);
}

void CVQWndChartDTCoord::OnDraw(CDC& dc)
{
    if (!m_chart->m_pParamete)
        return;
    const CVQChartParamete& store = *m_chart->m_pParamete;
    const CRect band = LabelBand();
    CVQDraw::draw_GradientFillNS(dc, GetClientRect(), store.m_colors.axisBack.top, store.m_colors.axisBack.bottom);
    PaintMargins(dc, band);
    // Labels are cut off at the band here, while the cursor's label comes last and unclipped, so
    // it covers them and may reach into the right margin.
    PaintScale(dc.Clipped(band));
    PaintCursorLabel(dc, band);
}

void CVQWndChartDTCoord::PaintScale(CDC dc) const
{
    const CVQChartParamete& store = *m_chart->m_pParamete;
    const CFont font = store.m_fonts.timeAxis.Font();
    const CFont majorFont = store.m_fonts.yearAxis.Font();
    for (const auto& tick : m_scale.ticks)
        dc.Line({tick.x, 0}, {tick.x, tick.length}, {store.m_colors.frame});
    for (const auto& label : m_scale.labels) {
        dc.SelectObject(label.major ? majorFont : font);
        dc.SetTextAlign(label.align);
        dc.TextOut(label.x, 3, label.text, label.major ? store.m_colors.yearText : store.m_colors.dateText);
    }
}

void CVQWndChartDTCoord::PaintMargins(CDC& dc, const CRect& band) const
{
    if (!m_chart->m_bKLineMode)
        return;
    const CVQChartParamete& store = *m_chart->m_pParamete;
    const CRect left{0, 0, band.left, band.bottom};
    const CRect right{band.right, 0, GetClientRect().right, band.bottom};
    // Without a left scale its box is empty and the line falls at x = -1, outside the window.
    for (const int x : {left.right - 1, right.left})
        dc.Line({x, 0}, {x, band.bottom}, {store.m_colors.frame});
    if (m_chart->m_nDataRectMode == 0) {
        dc.SelectObject(store.m_fonts.timeAxis.Font());
        dc.DrawText(m_chart->m_szPeriodText, (left.IsRectEmpty() ? right : left).Deflated(2, 0), DT_CELL_LEFT,
                    store.m_colors.dateText);
    }
}

void CVQWndChartDTCoord::PaintCursorLabel(CDC& dc, const CRect& band) const
{
    const auto& ctrl = m_chart->m_KChartCtrl;
    const int item = ctrl.status->cursorItem;
    const int x = GetItemText(item);
    // The date test also drops slots that hold no bar.
    if (m_plain || !ctrl.status->IsCursorShown() || ctrl.Bar(item).date <= 0 || x <= band.left || x >= band.right)
        return;
    const CVQChartParamete& store = *m_chart->m_pParamete;
    const std::string text = CursorDateText(ctrl.Bar(item), ctrl.paramSet->period);
    dc.SelectObject(store.m_fonts.cursorTime.Font());
    const CSize size{dc.TextWidth(text) + 4, dc.TextHeight() + 4};
    // Near the right end the label moves left to stay whole: in a window 800 wide, a label of 70
    // starts at 730 at most.
    const CRect box = CRect::At({std::min(x, GetClientRect().right - size.cx), 0}, size);
    PaintCursorBox(dc, box, store.m_colors);
    dc.TextOut(box.left + 2, box.top + 2, text, store.m_colors.cursorText);
}

void CVQWndChartDTCoord::OnLButtonDown(UINT, CPoint point)
{
    const CRect band = LabelBand();
    if (point.y > band.bottom)
        return;
    const auto& ctrl = m_chart->m_KChartCtrl;
    // Keeps the state at the press, so that each move is measured from there and rounding does not
    // add up. At a pitch of 8, a press 400 pixels before the right edge records 50 items.
    m_drag = Drag{point.x, ctrl.status->firstItem, ToPixel((band.right - point.x) / BarPitch(ctrl))};
    m_chart->SelectThisChart();
    SetCapture();
}

void CVQWndChartDTCoord::OnLButtonUp(UINT, CPoint)
{
    m_drag.reset();
    if (GetCapture() == this)
        ReleaseCapture();
}

void CVQWndChartDTCoord::OnMouseMove(UINT flags, CPoint point)
{
    const CRect band = LabelBand();
    if (!(flags & (MK_LBUTTON | MK_RBUTTON)) && band.PtInRect(point))
        ShowVQPopTip(
            *this, ClientToScreen(point), band,
            {.id = kDateAxisTip,
             .text = GetVFCLanguageString(TextGroup::AnalysisMenu, "按住左键拖动: 缩放\n按住左右键拖动: 平移")});
    // Staying strictly left of `band.right` also keeps the divisor in `ZoomTo` above 0.
    if (!m_drag || !(flags & MK_LBUTTON) || point.x <= band.left || point.x >= band.right ||
        m_chart->m_KChartParamSet.period < 0)
        return;
    if (flags & MK_RBUTTON) {
        m_dragged = true;
        // Dragging right goes back in time: 40 pixels at a pitch of 8 turn first item 200 into
        // 195.
        ScrollTo(m_drag->firstItem - ToPixel((point.x - m_drag->x) / BarPitch(m_chart->m_KChartCtrl)));
    } else if (point.x != m_drag->x && m_chart->m_KChartParamSet.barSpacing != BarSpacing::Even) {
        ZoomTo(point.x);
    }
}

void CVQWndChartDTCoord::ScrollTo(int first)
{
    if (ScrollViewTo(m_chart->m_KChartStatus, m_chart->m_KChartCtrl.ClampItem(first)))
        ShowMovedView();
}

/// Keeps the right edge, and the bar that was pressed under the mouse.
void CVQWndChartDTCoord::ZoomTo(int x)
{
    auto& view = m_chart->m_KChartStatus;
    const CRect band = LabelBand();
    const int allBars = m_chart->m_KChartCtrl.count + view.rightBlank;
    // Solves for the count that leaves `itemsToEdge` bars between mouse and edge. In a band of 700
    // pixels with 50 items to the edge, a mouse 300 pixels from it gives 116 bars, and one 500
    // pixels away gives 70. The count cannot grow beyond all bars, unless more are shown already.
    const int count =
        std::min(band.Width() * m_drag->itemsToEdge / (band.right - x), std::max(allBars, view.showItems));
    // Fewer than 5 bars would make `LayOutBars` fall back to its default count, so the view would
    // jump.
    if (count == view.showItems || count <= 4)
        return;
    // Near the start of the data the first item stops at 0, and the right edge then moves.
    view.firstItem = std::max(view.firstItem + view.showItems - count, 0);
    view.showItems = count;
    ShowMovedView();
}

void CVQWndChartDTCoord::ShowMovedView()
{
    m_chart->m_bCursorPinned = true;
    m_chart->Reflash();
    m_chart->SetWinDate();
}

void CVQWndChartDTCoord::OnRButtonDown(UINT, CPoint)
{
    m_dragged = false;
}

void CVQWndChartDTCoord::OnRButtonUp(UINT flags, CPoint point)
{
    // Reads and clears the flag in one step, so a scroll with both buttons suppresses just the
    // menu of its own release.
    if (std::exchange(m_dragged, false))
        return;
    const CRect band = LabelBand();
    if (point.x >= band.left && point.x < band.right) {
        m_chart->OnPopupRMenu_TimeScale(this, flags, point);
        return;
    }
    // Beside the band, under the value axes, the menu offers the periods instead.
    CMenu periods;
    m_chart->CreatePopupMenu_SJZQ(periods);
    periods.TrackPopupMenu(ClientToScreen(point), *this);
}

DropEffect CVQWndChartDTCoord::OnDragDropOver(const DragData& data, CPoint point)
{
    // The chart decides about drops, so the point is converted to its coordinates first.
    return m_chart->OnDragDropOver(data, MapPoint(point, *m_chart));
}

void CVQWndChartDTCoord::OnDragDrop(const DragData& data, CPoint point)
{
    m_chart->OnDragDrop(data, MapPoint(point, *m_chart));
}

}  // namespace tt::chartkernel
