#include "chartkernel/axes/ValueAxis.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/axes/BaseDateDialog.h"

namespace tt::chartkernel {
namespace {

constexpr int kTipToolHeight = 16;
constexpr int kTipToolWidth = 50;
constexpr int kAxisTipToolMode = 1;

}  // namespace

void CVQWndChartValCoord::OnDraw(CDC& dc)
{
    m_spots = PaintValueAxis(dc, GetClientRect(), m_pane, m_side);
    m_wasCursorPane = m_pane.Chart().m_KChartStatus.cursorPane == m_pane.PaneNumber();
}

void CVQWndChartValCoord::RedrawCursorLabel()
{
    if (m_wasCursorPane || m_pane.Chart().m_KChartStatus.cursorPane == m_pane.PaneNumber())
        RedrawWindow();
}

void CVQWndChartValCoord::OnLButtonDown(UINT, CPoint point)
{
    auto& chart = m_pane.Chart();
    chart.DrawCursor(m_pane.PaneNumber(), {-1, -1});
    chart.m_KChartCtrl.pressedPane = m_pane.PaneNumber();
    chart.SelectThisChart();
    m_dragY = point.y;
    SetCapture();
}

void CVQWndChartValCoord::OnLButtonUp(UINT, CPoint)
{
    m_dragY.reset();
    if (GetCapture() == this)
        ReleaseCapture();
}

void CVQWndChartValCoord::OnMouseMove(UINT flags, CPoint point)
{
    CVQChartLine* line = m_pane.GetMainLine();
    if (!line)
        return;
    if (!m_dragY || !(flags & MK_LBUTTON)) {
        m_rightDragged = m_rightDragged && (flags & MK_RBUTTON);
        ShowTips(point);
        return;
    }
    if (HasMinuteScale(*line))
        return;
    const int y = std::clamp(point.y, 0, GetClientRect().bottom);
    const int dy = *std::exchange(m_dragY, y) - y;
    if (flags & MK_RBUTTON) {
        m_rightDragged = true;
        line->ScrollValueRange(dy);
    } else {
        line->ScaleValueRange(dy, true);
    }
}

const AxisSpots::Tag* CVQWndChartValCoord::TagAt(CPoint point) const
{
    const auto found = std::ranges::find_if(m_spots.tags, [&](const auto& tag) { return tag.rect.PtInRect(point); });
    return found != m_spots.tags.end() ? &*found : nullptr;
}

void CVQWndChartValCoord::ShowTips(CPoint point)
{
    const int tipToolTop = GetClientRect().bottom - kTipToolHeight;
    if (m_spots.baseDateBox.PtInRect(point)) {
        const int date = m_pane.GetMainLine()->GetValueRange().baseDate;
        SetToolTipInfo(m_spots.baseDateBox, Format("基准日期: %d年%02d月%02d日\n *双击此处修改基期", YearOf(date),
                                                   MonthOf(date), DayOf(date)));
    } else if (const auto* tag = TagAt(point)) {
        SetToolTipInfo(tag->rect, tag->tip);
    } else if (point.y > tipToolTop && point.x < kTipToolWidth) {
        m_pane.Chart().ShowKChartTipTool(MapPoint({0, tipToolTop}, m_pane.Chart()), kAxisTipToolMode, this);
    }
}

void CVQWndChartValCoord::OnRButtonUp(UINT flags, CPoint point)
{
    if (std::exchange(m_rightDragged, false))
        return;
    m_pane.Chart().m_KChartCtrl.pressedPane = m_pane.PaneNumber();
    m_pane.Chart().OnPopupRMenu_DataScale(this, flags, point);
}

void CVQWndChartValCoord::OnLButtonDblClk(UINT, CPoint point)
{
    CVQChartLine* line = m_pane.GetMainLine();
    if (!line || HasMinuteScale(*line))
        return;
    if (m_spots.baseDateBox.PtInRect(point)) {
        EditBaseDate(*line);
    } else if (!line->IsPriceLine()) {
        SendCommand(PaneCommand::Maximize);
    } else if (TagAt(point)) {
        HideToolTip();
        m_pane.Chart().ActivePropertyPage(2, 1);
    } else {
        SendCommand(ChartCmd::NextAxisKind);
    }
}

void CVQWndChartValCoord::EditBaseDate(CVQChartLine& line)
{
    const WndRef<CVQWndChartLine> pane = &m_pane;
    CDialog_SetBaseDate dialog(line.m_ScaleSet);
    if (dialog.DoModal(this) != IDOK || !pane || pane->GetMainLine() != &line)
        return;
    line.m_ScaleSet = dialog.Scale();
    line.m_ScaleSet.m_cCoordMode = CoordMode::Percentage;
    line.m_bParamChanged = true;
    line.SaveParameters();
    pane->ResetValueRanges();
}

DropEffect CVQWndChartValCoord::OnDragDropOver(const DragData& data, CPoint point)
{
    return m_pane.OnDragDropOver(data, MapPoint(point, m_pane));
}

void CVQWndChartValCoord::OnDragDrop(const DragData& data, CPoint point)
{
    m_pane.OnDragDrop(data, MapPoint(point, m_pane));
}

}  // namespace tt::chartkernel
