/*
 * Fits small chart windows, K-line or intraday, over the cells of a quote list. Place hands out
 * the windows of m_cells in call order, counted by m_placed, so a window belongs to a place in the
 * painting order and not to a security. A window is given its field or quote again only when one
 * of them differs from what it had. The intraday charts share intradaySettings, and a change that
 * one reports is passed on to the others.
 */
#include "charts/analysis/api/ChartCells.h"

#include "charts/analysis/api/FieldCatalogue.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::charts {
namespace {

bool IsIntradayField(int field)
{
    return field == FieldView::MinuteChart || field == FieldView::TickChart;
}

}  // namespace

ChartCells::ChartCells()
{
    InitilizeRealChartSet(&intradaySettings.fonts, &intradaySettings.colors, &intradaySettings.set);
}

bool ChartCells::IsChartField(int field)
{
    // The field also gives the period: KChart + 0 becomes 1 in PlaceKLine and KChart + 7 becomes
    // 8.
    constexpr int kPeriods = 8;
    return IsIntradayField(field) || (field >= FieldView::KChart && field < FieldView::KChart + kPeriods);
}

void ChartCells::Place(CWnd& list, const CRect& rect, int field, const stock_hq& quote)
{
    if (m_placed == m_cells.size())
        m_cells.emplace_back();
    Cell& cell = m_cells[m_placed++];
    // The new field is stored here because the functions below read it from the cell.
    const bool otherField = std::exchange(cell.field, field) != field;
    CVQWnd& chart = IsIntradayField(field) ? PlaceIntraday(cell, list, otherField, quote)
                                           : PlaceKLine(cell, list, otherField, settings, quote);
    if (const CRect inner = rect.Deflated(1, 2, 1, 1); inner != chart.GetRectInParent())
        chart.MoveWindow(inner);
    chart.Show();
}

CVQWnd& ChartCells::PlaceKLine(Cell& cell, CWnd& list, bool otherField, const MiniKChartSettings& settings,
                               const stock_hq& quote)
{
    // A cell holds one kind of chart at a time, so the other kind's window goes first.
    cell.intraday.reset();
    if (!cell.kline) {
        cell.kline = MakeWnd<CVQWndKChart_Mini>();
        cell.kline->Create({}, &list);
        cell.kline->SetShowMode(true);
    }
    CVQWndKChart_Mini& chart = *cell.kline;
    if (otherField)
        chart.SetKChartSet(cell.field - FieldView::KChart + 1, settings);
    if (otherField || chart.Quote().position != quote.position)
        chart.SetStockHQ(quote);
    return chart;
}

CVQWnd& ChartCells::PlaceIntraday(Cell& cell, CWnd& list, bool otherField, const stock_hq& quote)
{
    cell.kline.reset();
    if (!cell.intraday) {
        cell.intraday = MakeWnd<CVQWndRealChart_Mini>();
        cell.intraday->Create({}, &list);
    }
    CVQWndRealChart_Mini& chart = *cell.intraday;
    if (otherField)
        SetUpRow(cell);
    if (otherField || chart.Quote().position != quote.position)
        chart.SetRChartStockCode(quote);
    return chart;
}

void ChartCells::SetUpRow(Cell& cell)
{
    cell.intraday->SetToRChartList(cell.field - FieldView::MinuteChart, intradaySettings,
                                   [this](const MiniRChartSettings& changed) { OnChangeRChartListSet(changed); });
}

void ChartCells::OnChangeRChartListSet(const MiniRChartSettings& changed)
{
    // Stored before the loop, because SetUpRow hands intradaySettings to each row.
    intradaySettings = changed;
    for (Cell& cell : m_cells) {
        if (cell.intraday) {
            SetUpRow(cell);
            cell.intraday->InvalidateRChart();
        }
    }
}

void ChartCells::Reload(CommandValue notice)
{
    for (Cell& cell : m_cells) {
        if (cell.intraday)
            cell.intraday->OnVQProcessor(quotes::DATA_NOTIFY_RELOAD, notice);
        if (cell.kline)
            cell.kline->OnVQProcessor(quotes::DATA_NOTIFY_RELOAD, notice);
    }
}

void ChartCells::TimerReflash()
{
    // Cells from m_placed on have not been placed in the present paint, so they are passed over.
    for (Cell& cell : m_cells | std::views::take(m_placed))
        if (cell.intraday)
            cell.intraday->TimerReflash();
}

}  // namespace tt::charts
