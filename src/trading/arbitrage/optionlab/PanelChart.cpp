#include "trading/arbitrage/optionlab/PanelChart.h"

#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/optionlab/CodeTable.h"

namespace tt::optionlab {
namespace {

/// A price pane over a volume pane.
constexpr int kPanes = 2;

stock_hq DefaultQuote()
{
    stock_hq quote{};
    quote.code = kFirstUnderlying;
    quote.market = kOptionMarket;
    return quote;
}

}  // namespace

CVQWnd_FSZS::CVQWnd_FSZS() : m_quote(DefaultQuote()) {}

int CVQWnd_FSZS::OnCreate()
{
    if (CVQWndRealChart::OnCreate() < 0)
        return -1;
    SetChartLineNumber(kPanes);
    ShowDataRect(true);
    return 0;
}

void CVQWnd_FSZS::SetCode(std::string_view code, std::string_view market)
{
    const auto quote = code.empty() ? std::nullopt : quotes::GetQuoteByCode(code, market);
    m_quote = quote.value_or(quotes::GetQuoteByCode(kFirstUnderlying, kOptionMarket).value_or(DefaultQuote()));
    SetStockHQ(&m_quote);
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
