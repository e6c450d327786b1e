#pragma once

// The intraday chart under the figures of the T-shaped board's panel: the chosen option, else its underlying.

#include "charts/analysis/api/RealChart.h"

namespace tt::optionlab {

class CVQWnd_FSZS : public charts::CVQWndRealChart {
public:
    CVQWnd_FSZS();

    /// Shows this security; an empty code, or one without a quote, shows 510050.
    void SetCode(std::string_view code, std::string_view market);
    /// The code that the chart shows.
    std::string_view ShownCode() const { return m_quote.code.view(); }

protected:
    int OnCreate() override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool OnChartRect_LButtonDblClk(int pane, CWnd* source, UINT flags, CPoint point) override;

private:
    void TellParentOfDoubleClick() const;

    stock_hq m_quote;
};

}  // namespace tt::optionlab
