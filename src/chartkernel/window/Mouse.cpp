// The mouse outside the panes and axes, and dragging instruments from and onto a chart.

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/panes/TipTool.h"
#include "chartkernel/window/Layout.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

// Routes mouse input on the chart window itself to the label strip, the title or a splitter, and
// handles instruments dragged out of and onto the chart. The rectangles tested are those of the
// last layout, and the title counts only while the data rectangle is set inside. A drag starts
// from the title with the chart's instrument as payload. A drop replaces the quote behind
// m_pStockHQ and then triggers a refresh.
bool IsOnTitle(const CVQWndPLXBaseChart& chart, CPoint point)
{
    return chart.m_KChartParamSet.dataRectInside && chart.m_rcTitle.PtInRect(point);
}

}  // namespace

// The chart is selected first, whatever was hit. The label strip takes precedence over a splitter.
void CVQWndPLXBaseChart::OnLButtonDown(UINT flags, CPoint point)
{
    SelectThisChart();
    if (m_rcCtrlLabel.PtInRect(point))
        OnCtrlLable_LButtonDown(this, flags, point);
    else
        AdjustChartLineSplitter(point);
}

void CVQWndPLXBaseChart::OnMouseMove(UINT flags, CPoint point)
{
    // Asks the same SplitterAt that starts a drag, so the cursor announces what a press would
    // catch.
    SetVQCursor(SplitterAt(*this, point) >= 0 ? Cursor::SplitRows : Cursor::Default);
    if (m_rcCtrlLabel.PtInRect(point))
        OnCtrlLable_MouseMove(this, flags, point);
    m_ptLastMouse = point;
    if (m_pWndTipTool)
        m_pWndTipTool->ShowWindow(false);
}

void CVQWndPLXBaseChart::OnLButtonDblClk(UINT, CPoint point)
{
    if (CVQView* view = GetParentView(); view && IsOnTitle(*this, point))
        view->OnVQProcessor(ChartCmd::SwitchChart, -1);
}

void CVQWndPLXBaseChart::OnMButtonUp(UINT flags, CPoint)
{
    OnVQProcessor(flags & MK_SHIFT ? ChartCmd::PreviousStock : ChartCmd::NextStock, 0);
}

void CVQWndPLXBaseChart::OnRButtonUp(UINT flags, CPoint point)
{
    // A locked period turns off all the right-button menus of this window.
    if (m_nPeriodLock)
        return;
    if (m_rcCtrlLabel.PtInRect(point)) {
        OnCtrlLable_RButtonUp(this, flags, point);
    } else if (!IsOnTitle(*this, point)) {
        // Right of the block mark opens the popup menu; elsewhere on the title the instrument menu
        // appears, provided the code is found.
        return;
    } else if (!m_rcBlockMark.IsRectEmpty() && point.x > m_rcBlockMark.right) {
        CMenu menu;
        CreatePopupMenu_SJZQ(menu);
        menu.TrackPopupMenu(ClientToScreen({m_rcBlockMark.right, m_rcTitle.bottom}), *this);
    } else if (const auto code = quotes::SearchHistoryCode(m_pStockHQ->code, m_pStockHQ->market)) {
        ShowInstrumentMenu(CRect::At(ClientToScreen(point), {}), *code);
    }
}

// Goes by where the button was pressed, not by where the mouse is now.
void CVQWndPLXBaseChart::OnDrag(CPoint pressPoint)
{
    if (IsOnTitle(*this, pressPoint))
        DragDropEnter(ChartCmd::DragStock, Format("%s %s", m_pStockHQ->code, m_pStockHQ->name),
                      quotes::GetCodeInfo(m_pStockHQ->code, m_pStockHQ->market));
}

DropEffect CVQWndPLXBaseChart::OnDragDropOver(const DragData& data, CPoint)
{
    const CWnd* source = FromHandle(data.source);
    // Home is the whole view if there is one, otherwise the chart. Drags from home or its child
    // windows are refused.
    const CWnd* home = GetParentView() ? static_cast<CWnd*>(GetParentView()) : this;
    const bool fromHome = source == home || home->IsChild(source);
    const bool wanted = data.kind == ChartCmd::DragStock && !(m_nChartStyle & ChartStyle::NoDrop);
    return wanted && !fromHome ? DropEffect::Accept : DropEffect::None;
}

void CVQWndPLXBaseChart::OnDragDrop(const DragData& data, CPoint)
{
    // Any other kind of drag that carries a UINT is run as a command and changes no instrument.
    if (const auto* command = std::any_cast<UINT>(&data.payload); command && data.kind != ChartCmd::DragStock) {
        OnVQProcessor(*command, 0);
        return;
    }
    const auto* stock = data.As<quotes::VQLPARAM_STOCKCODE>(ChartCmd::DragStock);
    if (!stock || m_nChartStyle & ChartStyle::NoDrop || data.source == GetSafeHwnd())
        return;
    // Market MI is looked up by a key formed from class and position, other markets by the plain
    // code. If no quote is found, the chart keeps its instrument.
    const auto quote = quotes::GetQuoteByCode(
        stock->market == "MI" ? FormatIndexKey(stock->classId, stock->classPosition) : stock->code.str(),
        stock->market);
    if (!quote)
        return;
    *m_pStockHQ = *quote;
    m_bQuoteChanged = true;
    if (m_bNoLineParamSave)
        ShowFixedLine();
    else
        TimerReflash();
}

}  // namespace tt::chartkernel
