/*
 * Starts the chart on a blank quote for the first underlying, and SetCode swaps in the requested
 * security or falls back to that underlying.
 */
#include "trading/arbitrage/optionlab/PanelChart.h"

#include "trading/arbitrage/optionlab/api/CodeTable.h"
#include "trading/core/api/ShownQuote.h"

namespace tt::optionlab {

OptionIntradayChart::OptionIntradayChart() : CVQWnd_PanelChart(trading::BlankQuote(kFirstUnderlying, kOptionMarket)) {}

void OptionIntradayChart::SetCode(std::string_view code, std::string_view market)
{
    Show(trading::QuoteOrFallback(code, market, kFirstUnderlying, kOptionMarket));
}

}  // namespace tt::optionlab
