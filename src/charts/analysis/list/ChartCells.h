#pragma once

#include "charts/analysis/kline/small/KChartMini.h"

namespace tt::charts {

/// The small K-line charts that stand in a quote list's cells: a window for each such cell on the screen.
class ChartCells {
public:
    /// Whether a field's cells are such windows.
    static bool IsChartField(int field);

    /// Around a full paint: the windows that it did not place are dropped at its end.
    void BeginPaint() { m_placed = 0; }
    void EndPaint() { m_cells.resize(m_placed); }
    /// Puts the next window over a cell.
    void Place(CWnd& list, const CRect& rect, int field, const stock_hq& quote);

    /// The look of all of them.
    MiniKChartSettings settings;

private:
    struct Cell {
        int field = 0;
        OwnedWnd<CVQWndKChart_Mini> chart;
    };

    std::vector<Cell> m_cells;
    std::size_t m_placed = 0;
};

}  // namespace tt::charts
