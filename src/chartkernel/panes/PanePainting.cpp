// How a pane lays itself out, and paints its lines and the cross-hair.
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/axes/ValueAxis.h"
#include "chartkernel/lists/KDataViews.h"
#include "chartkernel/panes/StatisticBox.h"
#include "chartkernel/tools/ChartDrawings.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/ui/VQDraw.h"

#include <ranges>

namespace tt::chartkernel {
namespace {

// Two lines share one vertical range when both hold prices, or when they are the same kind of
// indicator with the same guid. The answer can change during a line's first calculation, so
// CalculateLines asks again afterwards.
bool SharesRange(const CVQChartLine& line, const CVQChartLine& main)
{
    return (line.IsPriceLine() && main.IsPriceLine()) ||
           (line.Kind() == main.Kind() && line.m_id.guid == main.m_id.guid);
}

// What one unit of the main line is in an overlay's. Over a minute map, another security shares its previous close.
double UnitRatio(const CVQChartLine& line, const CVQChartLine& main)
{
    const bool byClose = line.Kind() == formula::IndicatorKey::PriceComparison &&
                         main.Kind() == formula::IndicatorKey::MinuteMap && !main.IsPercentScale();
    // With a base of 20 for the overlay and 10 for the main line the ratio is 2: an overlay value
    // of 22 stands level with 11 on the main line. Without two positive bases the ratio is 1,
    // which also rules out a division by zero.
    const double own = line.GetValueRange().base, mains = main.GetValueRange().base;
    return byClose && own > 0 && mains > 0 ? own / mains : 1;
}

bool HasCandleOption(const CVQChartLine& line, std::uint8_t option)
{
    return line.Definition().placement == formula::Placement::ChartType && (line.m_cPriceBasis & option);
}

void PlaceAxis(CWnd& axis, bool shown, const CRect& rect)
{
    // LayOut runs on every draw, so the axis is moved only when its place really differs. A hidden
    // axis keeps its old rectangle.
    if (shown && axis.GetRectInParent() != rect)
        axis.MoveWindow(rect);
    axis.ShowWindow(shown);
}

/// The widths of the frame lines along the top and the bottom of an intraday pane.
std::pair<int, int> FrameWidths(const CVQWndPLXBaseChart& chart, int pane)
{
    // The width is 1 or 2. At 2, a middle pane gets 1 above and 1 below, and only the outer edges
    // of the first and last pane get 2. At 1, a middle pane gets 1 above and 0 below, so
    // neighbours do not double the line between them.
    const int width = chart.m_pParamete->m_colors.frameWidth > 1 ? 2 : 1;
    const bool isFirst = pane == 0 || pane == kFirstExtraPane;
    const bool isLast = pane == chart.m_KChartParamSet.chartLineCount - 1 || pane == kMaxPanes - 1 ||
                        (pane == 1 && chart.m_nMaxChartLine >= 0);
    return {isFirst ? width : 1, isLast ? width : width - 1};
}

}  // namespace

void CVQWndChartLine::OnWindowPosChanged()
{
    LayOut();
    InvalidateAll();
}

void CVQWndChartLine::LayOut()
{
    const auto& settings = m_pChart->m_KChartParamSet;
    CRect area = GetClientRect();
    // Each cut takes a strip off `area` for an axis and leaves the rest. A hidden axis cuts a
    // strip of width 0, so the chart gets its room.
    PlaceAxis(*m_wndLeftScale, settings.showLeftScale, area.CutLeft(settings.showLeftScale ? m_nScaleWidth : 0));
    PlaceAxis(*m_wndRightScale, settings.showRightScale, area.CutRight(settings.showRightScale ? m_nScaleWidth : 0));
    // Intraday panes keep the frame lines out of m_rcChart. The lines are clipped to that
    // rectangle and so cannot paint over the frames.
    if (!m_pChart->m_bKLineMode) {
        const auto [top, bottom] = FrameWidths(*m_pChart, m_nPane);
        area = area.Deflated(0, top, 0, bottom);
    }
    m_rcChart = area;
}

void CVQWndChartLine::Redraw()
{
    m_lockedPicture = {};
    RedrawWindow();
}

void CVQWndChartLine::InvalidateAll()
{
    m_lockedPicture = {};
    Invalidate();
}

void CVQWndChartLine::Lock()
{
    // While the pane is locked, the first draw saves its picture and later draws copy it instead
    // of calculating again. Redraw drops any older picture first, so the saved one is fresh.
    m_locked = true;
    Redraw();
}

void CVQWndChartLine::Unlock()
{
    // Unlocking a pane that is not locked does nothing and costs no repaint.
    if (std::exchange(m_locked, false))
        InvalidateAll();
}

void CVQWndChartLine::OnDraw(CDC& dc)
{
    if (!IsVQPrinting()) {
        // All of it, whatever is invalid: the cross-hair must not be left half drawn.
        CClientDC whole(*this);
        Draw(whole);
        return;
    }
    // A printout has neither cross-hair nor statistic box, and the axes are printed into the same
    // device context at their own places.
    PaintPicture(dc);
    m_pChart->Drawings().Draw(m_nPane, dc, true);
    for (CVQWndChartValCoord* axis : {m_wndLeftScale.get(), m_wndRightScale.get()}) {
        if (axis->IsWindowVisible())
            axis->Print(dc, axis->GetRectInParent().TopLeft());
    }
}

void CVQWndChartLine::Draw(CDC& dc)
{
    LayOut();
    // The picture painted next covers the old cross-hair. If its position were kept, MoveCrossHair
    // would flip lines that are no longer there, and so draw them instead of erasing them.
    m_crossHair = {};
    if (m_lockedPicture.IsNull())
        PaintPicture(dc);
    else
        dc.DrawBitmap(CPoint{}, m_lockedPicture);
    // The snapshot is taken before the statistic box, the top drawings and the cross-hair, so
    // these are drawn anew over the saved picture each time.
    if (m_locked && m_lockedPicture.IsNull())
        m_lockedPicture = dc.Snapshot(GetClientRect());

    if (!m_lines.empty() && !m_pChart->m_KChartCtrl.bars.empty()) {
        if (CVQChartStatisticBox* box = GetStatisticBox())
            box->Draw(dc);
        m_pChart->Drawings().Draw(m_nPane, dc, true);
        m_pChart->Drawings().ShowTexts();
        m_pChart->DrawExternData(*this, dc);
        MoveCrossHair(dc, false);
        for (const auto& line : m_lines)
            line->ShowLineData(true);
    }
    m_wndLeftScale->RedrawWindow();
    m_wndRightScale->RedrawWindow();
}

// Works in passes: the main line finds its own range, each overlay is calculated and may widen
// that range, and the final range is then handed to the overlays that share it. Needs at least one
// line, which PaintPicture checks.
void CVQWndChartLine::CalculateLines()
{
    CVQChartLine& main = *GetMainLine();
    ValueRange mainRange;
    main.SetDrawRect(m_rcChart);
    main.Calculate(mainRange);
    // Overlays may not widen a range that was adjusted, or one that the main line keeps to itself.
    const bool widens = !main.m_bRangeAdjusted && !HasCandleOption(main, price_basis::OwnRangeOnly);
    const auto overlays = m_lines | std::views::drop(1);
    for (const auto& line : overlays) {
        ValueRange range;
        const auto calculate = [&] {
            line->SynScaleFromMainLine(SharesRange(*line, main), main);
            line->SetDrawRect(m_rcChart);
            range = main.GetValueRange();
            return line->Calculate(range);
        };
        // A formula says only in its first run whether its values are prices.
        const bool shared = SharesRange(*line, main);
        bool hasValues = calculate();
        // If the first run changed the answer, the line was scaled under the wrong assumption and
        // has to be calculated once more.
        if (shared != SharesRange(*line, main))
            hasValues = calculate();
        if (hasValues && widens && SharesRange(*line, main)) {
            // Read afresh for each overlay, because an earlier one may have widened it. With a
            // ratio of 2, an overlay top of 22 counts as 11 and lifts a main top of 10.5 to 11.
            ValueRange widened = main.GetValueRange();
            widened.top = std::max(widened.top, range.top / UnitRatio(*line, main));
            widened.bottom = std::min(widened.bottom, range.bottom / UnitRatio(*line, main));
            main.SetValueRange(widened);
        }
    }
    // A separate loop, because a later overlay can still widen the range after an earlier one was
    // calculated. In the example above the main top of 11 becomes 22 for the overlay.
    for (const auto& line : overlays) {
        if (!SharesRange(*line, main))
            continue;
        ValueRange range = main.GetValueRange();
        range.top *= UnitRatio(*line, main);
        range.bottom *= UnitRatio(*line, main);
        line->SetValueRange(range);
    }
}

void CVQWndChartLine::PaintPicture(CDC& dc)
{
    if (m_lines.empty() || m_pChart->m_KChartCtrl.bars.empty() || m_rcChart.IsRectEmpty()) {
        PaintBackground(dc);
        return;
    }
    // Must come before the background, which asks the main line where a bar lies and so needs the
    // drawing rectangle set here.
    CalculateLines();
    PaintBackground(dc);

    CVQChartLine& main = *GetMainLine();
    const auto paint = [&](CVQChartLine& line) {
        CDC inside = dc.Clipped(m_rcChart);
        line.Draw(inside);
    };
    for (const auto& line : m_lines)
        paint(*line);
    if (m_pChart->m_pFocusObject && &main == m_pChart->m_pMainKLine) {
        m_pChart->m_pFocusObject->SetDrawRect(m_rcChart);
        paint(*m_pChart->m_pFocusObject);
    }
    for (const auto& line : m_pastedLines) {
        line->SetDrawRect(m_rcChart);
        paint(*line);
        // The marks go to the unclipped context, so they may reach beyond the chart rectangle.
        if (line->IsFocus())
            line->DrawFocusMarks(dc);
    }
    if (m_lines.size() > 1 && HasCandleOption(main, price_basis::InFront)) {
        // As an overlay, which leaves background and grid alone.
        main.m_nLineNo = 1;
        paint(main);
        // Back to 0, or the next paint would still treat the main line as an overlay and leave out
        // background and grid.
        main.m_nLineNo = 0;
    }

    const VQPRICE_KCHARTCOLOR& colors = m_pChart->m_pParamete->m_colors;
    if (!m_pChart->m_bKLineMode)
        PaintFrames(dc);
    if (m_nPane == 0)
        m_pChart->OnDrawMainChart(dc, m_rcChart, colors.text);
    m_pChart->OnDrawInsideEx(m_nPane, dc, m_rcChart, colors);
    // Drawings painted with `false` become part of the picture that a locked pane saves; those
    // painted with `true` in Draw lie above it.
    m_pChart->Drawings().Draw(m_nPane, dc, false);
}

void CVQWndChartLine::PaintBackground(CDC& dc) const
{
    const VQPRICE_KCHARTCOLOR& colors = m_pChart->m_pParamete->m_colors;
    const auto& ctrl = m_pChart->m_KChartCtrl;
    const CRect area{m_rcChart.left, 0, m_rcChart.right, GetClientRect().bottom};
    if (m_pChart->m_bKLineMode || !m_pChart->m_bHistoryMode || ctrl.count < 1 || m_lines.empty()) {
        CVQDraw::draw_GradientFillNS(dc, area, colors.back.top, colors.back.bottom);
        return;
    }
    // The boundary is the left edge of item `count`, one past item count - 1. It is held at the
    // right border when that item lies beyond the view.
    const int played = std::min(GetMainLine()->GetItemSpan(ctrl.count).left, area.right);
    dc.FillSolidRect(area, colors.back.top);
    dc.FillSolidRect({played, area.top, area.right, area.bottom}, colors.back.bottom);
    dc.Line({played, area.top}, {played, area.bottom}, {colors.historyBoundary, 2});
}

void CVQWndChartLine::PaintFrames(CDC& dc) const
{
    const COLORREF color = m_pChart->m_pParamete->m_colors.frame;
    const auto [top, bottom] = FrameWidths(*m_pChart, m_nPane);
    dc.FillSolidRect(GetClientRect().CutTop(top), color);
    dc.FillSolidRect(GetClientRect().CutBottom(bottom), color);
}

// The cross-hair is flipped off, the flicker drawn and the cross-hair flipped on again. Drawing
// over it directly would leave remains at its next move.
void CVQWndChartLine::DrawFlicker()
{
    CDC dc = CClientDC(*this).Clipped(m_rcChart);
    FlipCrossHair(dc);
    for (const auto& line : m_lines)
        line->DrawFlicker(dc);
    FlipCrossHair(dc);
}

// Exclusive-or drawing undoes itself: a second call with the same m_crossHair restores the pixels.
// Each change of m_crossHair therefore has to be framed by two calls.
void CVQWndChartLine::FlipCrossHair(CDC& dc) const
{
    CDC flipping = dc;
    flipping.SetROP2(R2_XORPEN);
    if (const auto x = m_crossHair.x)
        flipping.Line({*x, m_rcChart.top}, {*x, m_rcChart.bottom}, m_crossHair.pen);
    if (const auto y = m_crossHair.y)
        flipping.Line({m_rcChart.left, *y}, {m_rcChart.right, *y}, m_crossHair.pen);
}

/// With `takeBarValue`, or after the view has moved, the horizontal line goes to the bar's own value.
void CVQWndChartLine::MoveCrossHair(CDC& dc, bool takeBarValue)
{
    auto& view = m_pChart->m_KChartStatus;
    const VQPRICE_KCHARTCOLOR& colors = m_pChart->m_pParamete->m_colors;
    CVQChartLine& main = *GetMainLine();
    FlipCrossHair(dc);
    m_crossHair = {.pen = colors.cursor.Pen()};
    // Flipping over the background must give the cursor's colour. For one colour byte, cursor 0xFF
    // and background 0x30 give a pen of 0xCF, and 0x30 ^ 0xCF is 0xFF again.
    m_crossHair.pen.color ^= colors.back.top;

    const bool isCursorPane = view.IsCursorShown() && view.cursorPane == m_nPane;
    // The exchange stands first so that the flag is cleared even when takeBarValue is set. Other
    // panes do not reach it and leave it for the cursor's pane.
    if (isCursorPane && (std::exchange(m_pChart->m_KChartCtrl.repositioned, false) || takeBarValue)) {
        // A bar without a value leaves the horizontal line where it was.
        view.cursorValue = static_cast<float>(main.GetItemValue(view.cursorItem).value_or(view.cursorValue));
        m_pChart->m_bCursorFollowsLast = true;
    }
    const int x = main.GetXFromItem(view.cursorItem);
    // A cursor on or beyond the chart's border shows no line at all. The vertical line does not
    // depend on the cursor's pane, the horizontal one does.
    if (view.IsCursorShown() && x > m_rcChart.left && x < m_rcChart.right) {
        m_crossHair.x = x;
        if (isCursorPane)
            m_crossHair.y = main.GetYFromValue(view.cursorValue);
    }
    // Drawn between the two flips, so the mark never mixes with the cross-hair. Item -1 stands for
    // no cursor.
    if (main.Kind() == formula::IndicatorKey::PriceVolume)
        main.DrawCursorMark(dc, m_crossHair.x ? view.cursorItem : -1);
    FlipCrossHair(dc);
    for (const auto& line : m_lines) {
        if (m_crossHair.x)
            line->ShowFlagText(x);
        else
            line->HideFlagText();
    }
}

void CVQWndChartLine::RefreshCursorParts(bool takeBarValue)
{
    if (m_lines.empty() || m_pChart->m_KChartCtrl.bars.empty() || !IsWindowVisible())
        return;
    CClientDC dc(*this);
    MoveCrossHair(dc, takeBarValue);
    // A line whose picture depends on the cursor needs the whole pane painted again, which also
    // covers the axes. Otherwise the data texts and cursor labels are enough.
    if (std::ranges::any_of(m_lines, &CVQChartLine::FollowsCursor)) {
        Redraw();
        return;
    }
    for (const auto& line : m_lines)
        line->RefreshLineDataWnd();
    m_wndLeftScale->RedrawCursorLabel();
    m_wndRightScale->RedrawCursorLabel();
}

/// The value at a row's very edge could be rounded into the row above.
double CVQWndChartLine::ValueInsideRow(int y) const
{
    // If row 100 is worth 10.00 and row 101 is worth 9.96, the result for row 100 is 9.99, a
    // quarter of the way down.
    return std::lerp(GetMainLine()->GetValueFromY(y), GetMainLine()->GetValueFromY(y + 1), 0.25);
}

void CVQWndChartLine::DrawCursorLine(int cursorPane)
{
    // A negative pane number leaves the cursor in its present pane.
    if (cursorPane >= 0)
        m_pChart->m_KChartStatus.cursorPane = cursorPane;
    RefreshCursorParts(true);
}

void CVQWndChartLine::DrawCursorValue(int cursorPane, CPoint point)
{
    auto& view = m_pChart->m_KChartStatus;
    if (m_lines.empty())
        return;
    view.cursorPane = cursorPane;
    // The point (-1, -1) hides the cursor.
    view.cursorShown = point == CPoint{-1, -1} ? CursorState::Hidden : CursorState::Shown;
    if (view.IsCursorShown()) {
        view.cursorItem = GetMainLine()->GetItemFromX(point.x);
        if (cursorPane == m_nPane) {
            view.cursorValue = static_cast<float>(ValueInsideRow(point.y));
            // With `repositioned` still set, MoveCrossHair would replace the value under the mouse
            // with the bar's own.
            m_pChart->m_bCursorFollowsLast = m_pChart->m_KChartCtrl.repositioned = false;
        }
    }
    RefreshCursorParts(false);
}

void CVQWndChartLine::ShowKDataView(bool activate)
{
    if (activate)
        ActiveVQView(CVQKDataView::kViewId);
    const auto& ctrl = m_pChart->m_KChartCtrl;
    // The cursor's item is clamped, so a cursor beyond the bars shows the nearest one.
    const analysisdata& bar = ctrl.Bar(ctrl.ClampItem(ctrl.status->cursorItem));
    if (CVQKDataView* view = CVQKDataView::Visible())
        view->ShowChartData(m_pChart, bar.date, bar.time);
}

}  // namespace tt::chartkernel
