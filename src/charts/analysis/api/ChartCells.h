#pragma once

#include "charts/analysis/api/KChartMini.h"
#include "charts/analysis/api/RealChartMini.h"

namespace tt::charts {

/// The small intraday and K-line charts that stand in a quote list's cells: a window for each such cell on the screen.
class ChartCells {
public:
    ChartCells();

    /// Whether a field's cells are such windows.
    static bool IsChartField(int field);

    /// Around a full paint: the windows that it did not place are dropped at its end.
    void BeginPaint() { m_placed = 0; }
    void EndPaint() { m_cells.resize(m_placed); }
    /// Puts the next window over a cell.
    void Place(CWnd& list, const CRect& rect, int field, const stock_hq& quote);
    /// Brings the intraday charts up to date; the K-line charts follow their data themselves.
    void TimerReflash();
    /// Has every chart ask for its data again once the servers are there, as the views' own windows are told to: a
    /// chart that asked before the connection was made got no answer, and would show only the trades that came since.
    void Reload(CommandValue notice);
    /// Gives every intraday chart the settings that the user has edited in one of them.
    void OnChangeRChartListSet(const MiniRChartSettings& changed);

    /// The look of all of them.
    MiniKChartSettings settings;
    MiniRChartSettings intradaySettings;

private:
    struct Cell {
        int field = 0;
        OwnedWnd<CVQWndKChart_Mini> kline;
        OwnedWnd<CVQWndRealChart_Mini> intraday;
    };

    static CVQWnd& PlaceKLine(Cell& cell, CWnd& list, bool otherField, const MiniKChartSettings& settings,
                              const stock_hq& quote);
    CVQWnd& PlaceIntraday(Cell& cell, CWnd& list, bool otherField, const stock_hq& quote);
    void SetUpRow(Cell& cell);

    std::vector<Cell> m_cells;
    std::size_t m_placed = 0;
};

}  // namespace tt::charts
