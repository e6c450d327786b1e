// What a chart paints itself, and the order in which its windows are painted.

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartRelated.h"
#include "chartkernel/axes/DateAxis.h"
#include "chartkernel/panes/DerivativeStrip.h"
#include "chartkernel/panes/FloatTitle.h"
#include "chartkernel/panes/StatisticBox.h"
#include "chartkernel/window/Summary.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

// The frames go on the chart's own surface, one pixel outside each window: a pane from 10 to 50
// gets a frame from 9 to 51. An axis can be null and a window hidden, so frame tests for both.
void DrawFrames(CDC& dc, const CVQWndPLXBaseChart& chart)
{
    const auto frame = [&](const CWnd* window) {
        if (window && window->GetStyle() & WS_VISIBLE)
            dc.FrameRect(window->GetRectInParent().Inflated(1, 1), chart.m_pParamete->m_colors.frame);
    };
    for (const CVQWndChartLine* pane : chart.Panes())
        frame(pane);
    for (const auto& axis : chart.m_pWndDTCoord)
        frame(axis.get());
}

// Expects m_pWndDerivate to exist; DrawKChartBox tests that before the call. ChartRect is relative
// to the pane and is moved by the pane's place: an area at 5, 20 in a pane at 0, 100 lands at 5,
// 120.
void PlaceDerivativeStrip(CVQWndPLXBaseChart& chart)
{
    chart.m_pWndDerivate->Attach(chart.m_pStockHQ);
    const CVQWndChartLine* pane = chart.m_pMainKLine ? chart.m_pMainKLine->Pane() : nullptr;
    chart.m_pWndDerivate->SetBox(pane ? pane->ChartRect().Moved(pane->GetRectInParent().TopLeft())
                                      : chart.GetClientRect());
}

// Each window is printed before its own children, so that they land on top of it. The origin adds
// up on the way down: a window at 10, 20 with a child at 5, 5 prints that child at 15, 25. A
// hidden or popup window is skipped together with everything below it.
void PrintChildren(CDC& dc, const CWnd& parent, CPoint origin)
{
    for (CWnd* child : parent.GetChildren()) {
        auto* window = dynamic_cast<CVQWnd*>(child);
        if (!window || !window->IsWindowVisible() || window->GetStyle() & WS_POPUP)
            continue;
        const CPoint place = origin + window->GetRectInParent().TopLeft();
        window->Print(dc, place);
        PrintChildren(dc, *window, place);
    }
}

}  // namespace

void CVQWndPLXBaseChart::OnDraw(CDC& dc)
{
    if (Panes().empty())
        SetWndKChartLinePos(true);
    if (!m_bHistoryMode)
        TimerReflash();
    dc.FillSolidRect(GetClientRect(), m_pParamete->m_colors.back.top);
    DrawKChartBox(dc);
}

void CVQWndPLXBaseChart::OnSetVirtualFocus()
{
    // Focus shows in the border colour that DrawKChartBox picks, so a chart without a border needs
    // no repaint.
    if (m_bBorder)
        Invalidate();
}

void CVQWndPLXBaseChart::OnKillVirtualFocus()
{
    if (m_bBorder)
        Invalidate();
}

void CVQWndPLXBaseChart::ReDraw()
{
    // Bars are read only when none are held; a caller that wants newer ones has to read them
    // itself.
    if (m_KChartCtrl.bars.empty())
        ReadKData();
    Reflash();
}

// Draws at once instead of waiting for a paint message, and does nothing before the main date axis
// exists. A single pane number limits which panes are redrawn, and the styles decide whether
// related windows and the data area still follow; the axes and the chart box are refreshed either
// way.
void CVQWndPLXBaseChart::Reflash(int pane)
{
    if (!m_pWndDTCoord[0])
        return;
    // The date axes lay the bars out, so they come first; the main one last, as its layout is the one that stays.
    if (HasExtraArea() && m_pWndIndexDTCoord)
        m_pWndIndexDTCoord->Refresh();
    if (m_bTwoColumns)
        m_pWndDTCoord[1]->Refresh();
    m_pWndDTCoord[0]->Refresh();

    GetKChartLine_K();
    CClientDC dc(*this);
    DrawKChartBox(dc);
    if (m_pWndFloatTitle) {
        m_pWndFloatTitle->Place();
        m_pWndFloatTitle->Invalidate();
        m_pWndDerivate->Invalidate();
    }
    for (CVQWndChartLine* window : Panes())
        if (pane == kAllPanes || pane == window->PaneNumber())
            window->Redraw();

    const bool wholeMainChart = pane == kAllPanes && HasStyle(CreateStyle::Main);
    if (wholeMainChart || HasStyle(CreateStyle::FeedsRelated))
        for (CVQWndChartRelated* window : RelatedWindows())
            window->OnReflash();
    if (pane == kAllPanes || HasStyle(CreateStyle::Summary))
        ReflashDataRect();
    OnSynchroChart();
    SynchroExternImportVQWnd();
}

void CVQWndPLXBaseChart::ReflashDataRect()
{
    // The object can outlive its window. Once it is dropped, DrawKChartBox draws the name itself
    // from its next run on, as long as m_rcDataRect is not empty.
    if (m_pWndDataRect && !m_pWndDataRect->GetSafeHwnd())
        m_pWndDataRect.reset();
    if (m_pWndDataRect)
        m_pWndDataRect->ReflashDataRect();
}

void CVQWndPLXBaseChart::DrawFlicker()
{
    for (CVQWndChartLine* pane : Panes())
        if (m_bFlicker && pane->IsWindowVisible())
            pane->DrawFlicker();
}

void CVQWndPLXBaseChart::OnSynchReDraw()
{
    SetWndKChartLinePos(true);
    for (CVQWndChartLine* pane : Panes())
        pane->OnSynchReDraw();
    SetScrollSet(m_pScrollColorSet);
}

void CVQWndPLXBaseChart::OnChangeLanguage()
{
    Invalidate();
}

void CVQWndPLXBaseChart::SetScrollSet(const VQFC_VQSCROLLCOLORSET* colors)
{
    // The pointer itself is kept and OnSynchReDraw reads through it again, so the colours must
    // stay alive until another set or null replaces them. Null leaves the axes with the colours
    // they have.
    m_pScrollColorSet = colors;
    for (const auto& axis : m_pWndDTCoord)
        if (axis && colors)
            axis->SetScrollSet(*colors);
}

void CVQWndPLXBaseChart::DrawKChartBox(CDC& dc)
{
    if (m_bEmbedded == Embedding::KChartList)
        m_KChartParamSet.period = m_nEmbeddedPeriod;
    m_szPeriodText = GetKChartDateTypeString();
    if (HasStyle(CreateStyle::Synchronised))
        SetWindowText(Format("%s %s", m_pStockHQ->name, m_szPeriodText));

    if (!m_pWndDataRect && !m_rcDataRect.IsRectEmpty())
        DrawStockName(dc);
    if (m_bKLineMode)
        DrawFrames(dc, *this);
    if (HasStyle(CreateStyle::Main | CreateStyle::ControlLabels) && !m_rcCtrlLabel.IsRectEmpty())
        OnCtrlLable_Draw(dc, m_rcCtrlLabel);
    if (m_pWndDerivate && !m_bHosted)
        PlaceDerivativeStrip(*this);
    if (IsVQPrinting())
        PrintChildren(dc, *this, {});
    // Comes last, so that nothing drawn above covers the border. Highlight or focus alone is
    // enough for red.
    if (m_bBorder)
        dc.FrameRect(GetClientRect(), m_bHighlighted || HasVirtualFocus() ? Color::Red : Color::Gray);
}

int CVQWndPLXBaseChart::DrawStockName(CDC& target)
{
    const VQPRICE_KCHARTCOLOR& colors = m_pParamete->m_colors;
    const stock_hq& quote = *m_pStockHQ;
    CDC dc = target.Clipped(m_rcDataRect);
    CVQDraw::draw_GradientFillWE(dc, m_rcDataRect, colors.titleBack.top, colors.titleBack.bottom);
    dc.SelectObject(m_pParamete->m_fonts.title.Font());
    dc.SetTextColor(colors.titleText);

    const CPoint corner = m_rcDataRect.TopLeft();
    const int y = corner.y + (m_rcDataRect.Height() - dc.TextHeight()) / 2;
    // Emptied first, so that no rectangle of an earlier draw stays behind when the mark is off.
    m_rcBlockMark = {};
    if (m_bShowBlockMark) {
        const int codeWidth = dc.TextOut(corner.x + 3, y, quote.code);
        // With the corner at 0, a code 40 wide and a name 50 wide, the mark runs from 42 to 104
        // and the name starts at 52. The mark is set even if the name equals the code and is not
        // drawn.
        m_rcBlockMark =
            CRect::At(corner + CPoint{codeWidth + 2, 0}, {dc.TextWidth(quote.name) + 12, dc.TextHeight() + 4});
        if (quote.code != quote.name)
            dc.TextOut(m_rcBlockMark.left + 10, y, quote.name);
    } else {
        dc.TextOut(corner.x + 3, y, SecurityText(quote));
    }
    return m_rcDataRect.right;
}

void CVQWndPLXBaseChart::SetStatisticsRange(int beginItem, int endItem)
{
    VQPRICE_KCHARTPARAMSET& set = m_KChartParamSet;
    // Both items are used as indexes at once, so they must be valid bars; ShowStatistics orders
    // and clamps them first, turning 80 to 20 into 20 to 80.
    const analysisdata& begin = m_KChartCtrl.Bar(set.statBeginItem = beginItem);
    const analysisdata& end = m_KChartCtrl.Bar(set.statEndItem = endItem);
    set.statBeginDate = begin.date;
    set.statBeginTime = begin.time;
    set.statEndDate = end.date;
    set.statEndTime = end.time;
}

void CVQWndPLXBaseChart::ShowStatistics(int from, int to)
{
    SetStatisticsRange(m_KChartCtrl.ClampItem(std::min(from, to)), m_KChartCtrl.ClampItem(std::max(from, to)));
    m_KChartParamSet.statActive = StatMode::Range;
    ReDrawStatisticsBox();
}

void CVQWndPLXBaseChart::ReDrawStatisticsBox()
{
    if (m_pStatisticBox)
        m_pStatisticBox->Redraw(true);
}

void CVQWndPLXBaseChart::DrawStatisticsBox()
{
    if (!m_pStatisticBox)
        return;
    m_pStatisticBox->Redraw(false);
    ReDraw();
}

}  // namespace tt::chartkernel
