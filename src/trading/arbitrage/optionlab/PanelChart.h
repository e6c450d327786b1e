#pragma once

// The intraday chart under the figures of the T-shaped board's panel: the chosen option, else its underlying.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/RealChart.h"

namespace tt::optionlab {

class CVQWnd_FSZS : public charts::CVQWndRealChart {
public:
    CVQWnd_FSZS();

    /// Shows this security; an empty code, or one without a quote, shows 510050.
    void SetCode(std::string_view code, std::string_view market);
    /// The code that the chart shows.
    std::string_view ShownCode() const { return m_quote.code.view(); }
    /// The colours of the figures in the chart's data strip, one entry per quote field.
    const charts::FieldColors& FieldColorTable() const { return m_fieldColors; }

protected:
    int OnCreate() override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool OnChartRect_LButtonDblClk(int pane, CWnd* source, UINT flags, CPoint point) override;
    /// The lines take their stored settings again for each new instrument: the panel's pens go over them.
    void OnResetAllLines(bool reload) override;

private:
    /// Builds the field colours from the chart module's catalogue; fields already coloured keep their colours.
    void MakeFieldColors();
    /// Gives the minute map and the volume bars the panel's pens.
    void StyleLines();
    void TellParentOfDoubleClick() const;

    stock_hq m_quote;
    charts::FieldColors m_fieldColors;
};

}  // namespace tt::optionlab
