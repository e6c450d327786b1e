#pragma once

#include "chartkernel/api/BaseChart.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/SelectList.h"

namespace tt::chartkernel {

/// What the two tables of a chart's bars share: the chart, its title, and a row of controls under the lines.
class ChartBarList : public CVQSelectList {
public:
    /// Whether it lists a chart's bars.
    bool ShowsChart() const { return m_chart.get() != nullptr; }

protected:
    static constexpr int kFootHeight = 28;
    static constexpr int kButtonWidth = 64;

    /// "000001 平安银行 日线"; empty without a chart.
    std::string ChartTitle() const;
    /// Takes the row of controls off the list's rectangle, paints it and returns the room inside it.
    static CRect CutFoot(CDC& dc, CRect& rect);
    /// Moves a control unless it is there already.
    static void Place(CWnd& control, const CRect& rect);
    /// Creates a button that sends `command`, which Alt and `key` send too.
    void CreateButton(CButton& button, const std::string& text, UINT key, UINT command);

    WndRef<CVQWndPLXBaseChart> m_chart;
};

}  // namespace tt::chartkernel
