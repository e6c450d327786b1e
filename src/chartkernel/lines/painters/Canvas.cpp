#include "chartkernel/lines/painters/Canvas.h"

#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

void DrawOutputs(Canvas& canvas)
{
    const CVQChartLine& line = canvas.line;
    for (int output = 0; output < OutputCount(line) && ShowsOutputs(line); ++output) {
        if (output == 0 && line.Definition().placement == Placement::FormulaOverlay) {
            DrawSeriesSignals(canvas);
        } else if (IsOutputDrawn(line, output)) {
            DrawLineStyle(canvas, output);
            DrawExtremeLabels(canvas, output);
        }
    }
}

void DrawIndicator(Canvas& canvas)
{
    const CVQChartLine& line = canvas.line;
    if (DrawsBars(line)) {
        DrawKLines(canvas);
        DrawTradeSignals(canvas);
    } else {
        DrawFormulaAreas(canvas);
        DrawOutputs(canvas);
    }
    DrawFormulaLines(canvas);
    DrawFormulaLabels(canvas, false);

    const bool isPriceChart = line.m_nLineNo == 0 && FollowsBars(line) && !IsComparison(line);
    const bool labelsExtremes = isPriceChart && canvas.switches.extremeLabels;
    DrawPriceExtremeLabels(canvas, labelsExtremes ? kMarkHighest | kMarkLowest : canvas.calc.markFlags);
    if (isPriceChart)
        DrawExRightsMarks(canvas);
}

void DrawByKind(Canvas& canvas)
{
    switch (canvas.line.Kind()) {
    case K::PointAndFigure: return DrawPointFigure(canvas);
    case K::PriceVolume: return DrawPriceVolumeLoop(canvas);
    case K::PAV: return DrawProfileIndicator(canvas);
    case K::MinuteMap: return DrawMinuteMap(canvas);
    default:
        if (canvas.line.m_bMinuteSubPane && IsMinuteScale(canvas.line))
            return DrawMinuteMap(canvas);
        return DrawIndicator(canvas);
    }
}

}  // namespace

Canvas::Canvas(const CDC& target, const CVQChartLine& painted)
    : dc(target.Clipped(painted.DrawRect().Inflated(0, 1))), line(painted), state(painted.State()), data(state.data),
      calc(state.calc), colors(line.Store().m_colors), switches(line.Store().m_switches), fonts(line.Store().m_fonts),
      pane(state.rect), background(colors.back.top), scale(ScaleOf(line)), axis(data, pane), view(VisibleItems(line))
{
    dc.SetROP2(R2_COPYPEN);
    dc.SetTextAlign(TA_LEFT);
    dc.SelectObject(fonts.lineData.Font());
}

void Canvas::Box(CRect rect, const CPen& pen, std::optional<COLORREF> fill)
{
    rect = rect.Normalized();
    rect.right = std::max(rect.right, rect.left + 1);
    rect.bottom = std::max(rect.bottom, rect.top + 1);
    if (pen.width == 1 && (fill == pen.color || rect.Width() <= 2 || rect.Height() <= 2))
        return dc.FillSolidRect(rect, pen.color);
    dc.SelectObject(pen);
    dc.SelectObject(CBrush{fill.value_or(background)});
    dc.Rectangle(rect);
}

void Canvas::RoundBox(const CRect& rect, COLORREF edge, COLORREF light)
{
    if (rect.Width() > 3)
        CVQDraw::draw_3DBarWE(dc, rect.Normalized(), rect.Width() / 2, edge, light);
    else
        CVQDraw::draw_GradientFillWE(dc, rect.Normalized(), edge, light);
}

CPen Canvas::OutputPen(int output) const
{
    return {line.m_crLine[output], std::max<int>(line.m_nLineWidth[output], 1)};
}

CPen Canvas::SimulatedPen(int which) const
{
    return {colors.simulated[which], std::max<int>(switches.simulatedWidths[which], 1)};
}

const CandleColors& Canvas::Candles() const
{
    return switches.candleStyle == CandleStyle::ThreeD ? colors.candles3D : colors.candles;
}

Trend TrendOfBar(std::span<const analysisdata> bars, int item, bool byPreviousClose)
{
    const Trend own = TrendOf(bars[item].open, bars[item].close);
    return own == Trend::Flat && byPreviousClose && item > 0 ? TrendOf(bars[item - 1].close, bars[item].close) : own;
}

std::pair<COLORREF, COLORREF> ColorsOf(const CandleColors& colors, Trend trend)
{
    if (trend == Trend::Flat)
        return {colors.flat, colors.flatStroke};
    return trend == Trend::Rise ? std::pair(colors.rise, colors.riseStroke) : std::pair(colors.fall, colors.fallStroke);
}

bool ShowsSignals(const CVQChartLine& line)
{
    return line.m_id.type != 0 || line.m_cTextOutputs;
}

bool ShowsOutputs(const CVQChartLine& line)
{
    return line.m_id.type == 0 || line.m_cTextOutputs;
}

void CVQChartLine::Draw(CDC& dc)
{
    m_state->exRightsMarks.clear();
    m_state->cursorMark.reset();
    m_state->grid = {};
    if (!IsFit() || DrawRect().IsRectEmpty() || (m_state->data.Bars().empty() && Kind() != K::MinuteMap))
        return;
    Canvas canvas(dc, *this);
    if (m_state->foreign.kind != ForeignBars::Kind::None)
        return DrawKLines(canvas);

    m_state->grid = ComputeGrid(*this);
    const bool isMain = m_nLineNo == 0;
    if (isMain) {
        DrawBackground(canvas);
        DrawPaneGrid(canvas);
        DrawPriceLines(canvas);
    }
    DrawReferenceLines(canvas);
    DrawByKind(canvas);
    for (const auto& related : m_state->related) {
        related->SetValueRange(GetValueRange());
        related->Draw(dc);
    }
    if (isMain)
        DrawSynchronisedCursor(canvas);
}

void CVQChartLine::DrawFlicker(CDC& dc)
{
    ++m_state->flicker;
    if (!IsFit() || !m_state->computed)
        return;
    Canvas canvas(dc, *this);
    DrawFormulaLabels(canvas, true);
}

}  // namespace tt::chartkernel
