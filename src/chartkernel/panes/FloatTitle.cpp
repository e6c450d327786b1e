/*
 * Draws code, name and period as one draggable label and opens a different menu for each part on a
 * right click. Place measures the text and records where the period begins, which OnRButtonUp uses
 * to tell the parts apart, so it has to run again when the text or font changes. A drag stores the
 * corner in the chart and marks the chart modified; Place reads it back.
 */
#include "chartkernel/panes/FloatTitle.h"

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartParamete.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Codes.h"

namespace tt::chartkernel {
namespace {

constexpr int kMargin = 3;

CVQWndPLXBaseChart& ChartOf(const CWnd& title)
{
    return *title.FindAncestor<CVQWndPLXBaseChart>();
}

std::string SecurityText(const CVQWndPLXBaseChart& chart)
{
    return Format("%s %s ", chart.m_pStockHQ->code, chart.m_pStockHQ->name);
}

}  // namespace

void CVQWndChartFloatTitle::Place()
{
    const CVQWndPLXBaseChart& chart = ChartOf(*this);
    const CFont font = chart.m_pParamete->m_fonts.title.Font();
    const CRect bounds = chart.GetClientRect();
    // OnDraw writes both parts as one string starting at kMargin, so this is also the x at which
    // the period is painted.
    m_periodLeft = kMargin + font.TextWidth(SecurityText(chart));
    const CSize size{m_periodLeft + font.TextWidth(chart.m_szPeriodText) + kMargin, font.Height() + 2 * kMargin};
    // In a client 400 wide, a label of 150 with a saved left of 300 is put at 250; zero wins if
    // the label is wider than the chart.
    MoveWindow(CRect::At({std::max(std::min(chart.m_nSaveBlock11, bounds.right - size.cx), 0),
                          std::max(std::min(chart.m_nSaveBlock12, bounds.bottom - size.cy), 0)},
                         size));
    ShowWindow(chart.m_bSaveBlock10);
    Invalidate();
}

void CVQWndChartFloatTitle::OnDraw(CDC& dc)
{
    const CVQWndPLXBaseChart& chart = ChartOf(*this);
    const VQPRICE_KCHARTCOLOR& colors = chart.m_pParamete->m_colors;
    CVQDraw::draw_GradientFillWE(dc, GetClientRect(), colors.titleBack.top, colors.titleBack.bottom);
    if (m_hover)
        dc.FrameRect(GetClientRect(), colors.titleText);
    dc.SelectObject(chart.m_pParamete->m_fonts.title.Font());
    dc.TextOut(kMargin, kMargin, SecurityText(chart) + chart.m_szPeriodText, colors.titleText);
}

void CVQWndChartFloatTitle::OnLButtonDown(UINT, CPoint)
{
    TrackMoveWindow(ChartOf(*this).GetClientRect());
}

void CVQWndChartFloatTitle::OnTrackWindowMove()
{
    CVQWndPLXBaseChart& chart = ChartOf(*this);
    chart.m_nSaveBlock11 = GetRectInParent().left;
    chart.m_nSaveBlock12 = GetRectInParent().top;
    chart.SetModifyFlag(true);
}

void CVQWndChartFloatTitle::OnMouseMove(UINT, CPoint)
{
    if (!std::exchange(m_hover, true))
        Invalidate();
}

void CVQWndChartFloatTitle::OnMouseOut()
{
    m_hover = false;
    Invalidate();
}

void CVQWndChartFloatTitle::OnRButtonUp(UINT, CPoint point)
{
    CVQWndPLXBaseChart& chart = ChartOf(*this);
    if (point.x >= m_periodLeft) {
        CMenu periods;
        chart.CreatePopupMenu_SJZQ(periods);
        // The menu hangs from the left end of the period text, wherever in that text the click
        // was.
        periods.TrackPopupMenu(ClientToScreen({m_periodLeft, GetClientRect().bottom}), *this);
    } else if (const auto record = quotes::SearchHistoryCode(chart.m_pStockHQ->code, chart.m_pStockHQ->market)) {
        // Reached only when the code and market are found; otherwise a click on the name does
        // nothing.
        ShowInstrumentMenu(CRect::At(ClientToScreen(point), {}), *record);
    }
}

}  // namespace tt::chartkernel
