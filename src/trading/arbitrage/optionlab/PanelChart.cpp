#include "trading/arbitrage/optionlab/PanelChart.h"

#include "charts/analysis/api/PanelLook.h"
#include "trading/arbitrage/optionlab/api/CodeTable.h"
#include "trading/core/api/ShownQuote.h"

namespace tt::optionlab {

CVQWnd_FSZS::CVQWnd_FSZS() : m_quote(trading::BlankQuote(kFirstUnderlying, kOptionMarket)) {}

int CVQWnd_FSZS::OnCreate()
{
    if (CVQWndRealChart::OnCreate() < 0)
        return -1;
    SetChartLineNumber(charts::kPanelChartPanes);
    MakeFieldColors();
    ShowDataRect(true);
    return 0;
}

void CVQWnd_FSZS::MakeFieldColors()
{
    charts::FieldColors made = charts::PanelFieldColors(m_fieldColors);
    if (made.groups.empty())
        return;
    m_fieldColors = std::move(made);
    SetSetInfo(&m_fieldColors, nullptr, nullptr);
}

void CVQWnd_FSZS::SetCode(std::string_view code, std::string_view market)
{
    m_quote = trading::QuoteOrFallback(code, market, kFirstUnderlying, kOptionMarket);
    SetStockHQ(&m_quote);
    StyleLines();
}

void CVQWnd_FSZS::OnResetAllLines(bool reload)
{
    CVQWndRealChart::OnResetAllLines(reload);
    if (reload)
        StyleLines();
}

void CVQWnd_FSZS::StyleLines()
{
    charts::StylePanelLines(*this);
}

void CVQWnd_FSZS::TellParentOfDoubleClick() const
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
}

void CVQWnd_FSZS::OnLButtonDblClk(UINT flags, CPoint point)
{
    TellParentOfDoubleClick();
    CVQWndRealChart::OnLButtonDblClk(flags, point);
}

bool CVQWnd_FSZS::OnChartRect_LButtonDblClk(int pane, CWnd* source, UINT flags, CPoint point)
{
    TellParentOfDoubleClick();
    return CVQWndRealChart::OnChartRect_LButtonDblClk(pane, source, flags, point);
}

}  // namespace tt::optionlab
