#pragma once

// The look of the small intraday charts that trading panels embed beside their figures: a yellow average line and a
// grey price line over brown volume bars, and the figures of the data strip coloured field by field.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/RealChart.h"

namespace tt::charts {

/// A price pane over a volume pane.
inline constexpr int kPanelChartPanes = 2;

/// One entry per field of the chart module's catalogue, in its order and at most 512 of them. Fields that
/// `previous` colours keep their colours.
TT_API FieldColors PanelFieldColors(const FieldColors& previous = {});
/// Gives the minute map and the volume bars the panel's pens. A line that the chart lacks is left alone.
TT_API void StylePanelLines(CVQWndRealChart& chart);

/// Such a chart: its data strip coloured field by field, the panel's pens given again whenever the lines take their
/// stored settings, and a double click anywhere on it told to the window that holds it, which may enlarge it.
class TT_API CVQWnd_PanelChart : public CVQWndRealChart {
public:
    /// The colours of the figures in the chart's data strip, one entry per quote field.
    const FieldColors& FieldColorTable() const { return m_fieldColors; }
    /// The code that the chart shows.
    std::string_view ShownCode() const { return m_quote.code.view(); }

protected:
    /// `first` is shown from the moment the chart is created.
    explicit CVQWnd_PanelChart(const stock_hq& first) : m_quote(first) {}

    /// Shows this security's quote with the panel's pens.
    void Show(const stock_hq& quote);

    int OnCreate() override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool OnChartRect_LButtonDblClk(int pane, CWnd* source, UINT flags, CPoint point) override;
    /// The lines take their stored settings again for each new security: the panel's pens go over them.
    void OnResetAllLines(bool reload) override;

private:
    void TellHolderOfDoubleClick() const;

    stock_hq m_quote;
    FieldColors m_fieldColors;
};

}  // namespace tt::charts
