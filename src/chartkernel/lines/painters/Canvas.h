#pragma once

#include "chartkernel/lines/LineState.h"

// The steps of painting a line.
namespace tt::chartkernel {

/// All that one paint of a line works with.
struct Canvas {
    Canvas(const CDC& target, const CVQChartLine& painted);

    /// The centre of a bar.
    int X(int item) const { return axis.Span(item).center; }
    /// The row of a price.
    int Y(double value) const { return scale.Y(value); }
    /// Both.
    CPoint At(int item, double value) const { return {X(item), Y(value)}; }
    /// Whether a row or a column lies strictly inside the pane.
    bool HasRow(int y) const { return y > pane.top && y < pane.bottom; }
    bool HasColumn(int x) const { return x > pane.left && x < pane.right; }
    /// A line across the pane, or down it.
    void Across(int y, const CPen& pen) { dc.Line({pane.left + 1, y}, {pane.right - 1, y}, pen); }
    void Down(int x, const CPen& pen) { dc.Line({x, pane.top + 1}, {x, pane.bottom - 1}, pen); }
    /// A box with its corners in any order, at least a pixel wide and high; `fill` null leaves it hollow.
    void Box(CRect rect, const CPen& pen, std::optional<COLORREF> fill);
    /// A box that looks round.
    void RoundBox(const CRect& rect, COLORREF edge, COLORREF light);
    /// The pen of an output, solid.
    CPen OutputPen(int output) const;
    /// The pen of simulated bars, by `simulated_pen`.
    CPen SimulatedPen(int which) const;
    /// Whether a bar of the chart is simulated.
    bool IsSimulated(int item) const { return data.realCount > 0 && item >= data.realCount && item < data.count; }
    /// The candle colours in use.
    const CandleColors& Candles() const;

    CDC dc;
    const CVQChartLine& line;
    LineState& state;
    const VQPRICE_KCHARTCTRL& data;
    const formula::originalData& calc;
    const VQPRICE_KCHARTCOLOR& colors;
    const VQPRICE_KCHARTSWITCH& switches;
    const VQPRICE_KCHARTFONT& fonts;
    const CRect pane;
    const COLORREF background;
    const ValueScale scale;
    const ItemAxis axis;
    const ItemRange view;
};

/// Which way a bar went.
enum class Trend { Rise, Fall, Flat };

/// From one price to another.
constexpr Trend TrendOf(double from, double to)
{
    return to > from ? Trend::Rise : to < from ? Trend::Fall : Trend::Flat;
}

/// From a bar's open to its close; with `byPreviousClose` a doji goes by the bar before.
Trend TrendOfBar(std::span<const analysisdata> bars, int item, bool byPreviousClose);

/// The colours of the body and the stroke.
std::pair<COLORREF, COLORREF> ColorsOf(const CandleColors& colors, Trend trend);

// Behind the data
void DrawBackground(Canvas& canvas);
void DrawPaneGrid(Canvas& canvas);
void DrawSimulatedSeparator(Canvas& canvas);
void DrawPriceLines(Canvas& canvas);
void DrawReferenceLines(Canvas& canvas);

// The data
void DrawKLines(Canvas& canvas);
void DrawLineStyle(Canvas& canvas, int output);
void DrawMinuteMap(Canvas& canvas);
void DrawPointFigure(Canvas& canvas);
void DrawPriceVolumeLoop(Canvas& canvas);
void DrawProfileIndicator(Canvas& canvas);

// What a formula draws under its lines, and over them
void DrawFormulaAreas(Canvas& canvas);
void DrawFormulaLines(Canvas& canvas);
void DrawFormulaLabels(Canvas& canvas, bool flickerOnly);

// Over the data
void DrawTradeSignals(Canvas& canvas);
void DrawSeriesSignals(Canvas& canvas);
void DrawSignalGlyph(Canvas& canvas, CPoint at, int glyph, COLORREF color);
void DrawExtremeLabels(Canvas& canvas, int output);
void DrawPriceExtremeLabels(Canvas& canvas, int flags);
void DrawExRightsMarks(Canvas& canvas);
void DrawSynchronisedCursor(Canvas& canvas);

/// Where the parts of a formula's mark or an indicator's signal lie. A part that it lacks is empty.
struct MarkLayout {
    int slot = -1;  ///< of the line's signal settings; -1 for a plain mark
    CRect glyph;
    CRect icon;
    CRect text;
    CFont font;
};
MarkLayout LayOutMark(const Canvas& canvas, const formula::Signal& mark);

/// Whether a line's signals are drawn: a trading system always shows them.
bool ShowsSignals(const CVQChartLine& line);
/// Whether its outputs are: a trading system shows them on request.
bool ShowsOutputs(const CVQChartLine& line);

}  // namespace tt::chartkernel
