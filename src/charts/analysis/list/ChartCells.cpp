#include "charts/analysis/list/ChartCells.h"

#include "charts/analysis/api/FieldCatalogue.h"

namespace tt::charts {

bool ChartCells::IsChartField(int field)
{
    constexpr int kPeriods = 8;
    return field >= FieldView::KChart && field < FieldView::KChart + kPeriods;
}

void ChartCells::Place(CWnd& list, const CRect& rect, int field, const stock_hq& quote)
{
    if (m_placed == m_cells.size()) {
        auto& chart = m_cells.emplace_back().chart = MakeWnd<CVQWndKChart_Mini>();
        chart->Create({}, &list);
        chart->SetShowMode(true);
    }
    Cell& cell = m_cells[m_placed++];
    CVQWndKChart_Mini& chart = *cell.chart;
    if (const CRect inner = rect.Deflated(1, 2, 1, 1); inner != chart.GetRectInParent())
        chart.MoveWindow(inner);
    const bool otherPeriod = std::exchange(cell.field, field) != field;
    if (otherPeriod)
        chart.SetKChartSet(field - FieldView::KChart + 1, settings);
    if (otherPeriod || chart.Quote().position != quote.position)
        chart.SetStockHQ(quote);
    chart.Show();
}

}  // namespace tt::charts
