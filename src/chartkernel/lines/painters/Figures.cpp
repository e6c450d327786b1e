/*
 * Paints point-and-figure columns and the price-volume loop with its volume axis, and moves a
 * cursor mark along that loop. The paints read figure steps, volume extremes and output series
 * that must be ready beforehand, and draw what falls in view. The loop, its end marks and the
 * cursor mark take their positions from one shared function, so they stay on each other. The
 * cursor mark is kept in the line's state between calls, because it is erased by drawing it again
 * at the same point.
 */
#include "base/Format.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/painters/Canvas.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

constexpr int kVolumeTickPitch = 90, kLoopMargin = 5, kLeaderLength = 10, kCursorMarkSize = 12;

// The column comes from the line's own item mapping, not from the bar axis behind `canvas.X`. The
// item must be an index of the Price series, since nothing checks it here.
CPoint LoopPoint(const Canvas& canvas, int item)
{
    return {canvas.line.GetXFromItem(item), canvas.Y(canvas.calc.series[price_volume::Price].values[item])};
}

void DrawVolumeAxis(Canvas& canvas)
{
    const Extremes& volumes = canvas.state.volumes;
    CRect strip = canvas.pane;
    strip.top = canvas.line.ValueRect().bottom + 3;
    canvas.dc.FillSolidRect(strip, canvas.colors.axisBack.top);
    canvas.Across(strip.top, {canvas.colors.frame});
    canvas.dc.SelectObject(canvas.fonts.valueAxis.Font());
    canvas.dc.SetTextColor(canvas.colors.axisText);

    int divisor = 1;
    // Shortens the labels: a high of 2500000 is divided by 1000, so labels stay below 10000 and
    // "x1000" is written at the left. The divisor stops at 100000, so still larger volumes get
    // longer labels.
    while (volumes.high / divisor >= 10000 && divisor < 100000)
        divisor *= 10;
    if (divisor > 1)
        canvas.dc.TextOut(strip.left + 2, strip.top + 3, Format("x%d", divisor));
    // With a strip 410 wide, 400 pixels lie between the margins; volumes from 0 to 800 then give 2
    // per pixel, and the first tick, at offset 90, reads 180. The lower bound of 1 avoids a
    // division by zero in a very narrow pane.
    const double perPixel = (volumes.high - volumes.low) / std::max(strip.Width() - 2 * kLoopMargin, 1);
    for (int offset = kVolumeTickPitch; strip.left + kLoopMargin + offset < strip.right; offset += kVolumeTickPitch) {
        const int x = strip.left + kLoopMargin + offset;
        canvas.dc.Line({x, strip.top}, {x, strip.top + 3}, {canvas.colors.frame});
        if (canvas.switches.gridLines && canvas.colors.timeGrid.shown)
            canvas.dc.Line({x, canvas.line.ValueRect().top}, {x, strip.top - 1}, canvas.colors.timeGrid.Pen());
        canvas.dc.TextOut(x, strip.top + 3, Format("%2.0f", (volumes.low + offset * perPixel) / divisor));
    }
}

void DrawEndMark(Canvas& canvas, CPoint at, std::string_view letter)
{
    canvas.dc.SelectObject(canvas.fonts.lineData.Font());
    const CSize size = canvas.dc.GetTextExtent(letter);
    // The mark hangs below its point unless the letter would pass the bottom of the value area. At
    // row 100 with a letter 12 high it needs row 122; if the area ends at 120, leader and letter
    // go above instead.
    const int side = at.y + kLeaderLength + size.cy > canvas.line.ValueRect().bottom ? -1 : 1;
    const CPoint end{at.x, at.y + side * kLeaderLength};
    canvas.dc.SelectObject(CPen{canvas.colors.text});
    canvas.dc.Line(end, at);
    canvas.dc.Polyline({{at.x - 3, at.y + side * 3}, at, {at.x + 4, at.y + side * 4}});
    canvas.dc.TextOut(at.x - size.cx / 2, side > 0 ? end.y : end.y - size.cy, letter, canvas.colors.text);
}

}  // namespace

void DrawPointFigure(Canvas& canvas)
{
    const CVQChartLine& line = canvas.line;
    const std::vector<FigureStep>& steps = canvas.state.figures;
    // A cell below 1 gives no usable box size, so a request to change the parameters takes the
    // place of the figure.
    if (canvas.state.figureCell < 1) {
        canvas.dc.DrawText(GetVFCLanguageString(TextGroup::Words, "请修改ＯＸ参数!"), canvas.pane, DT_CELL_CENTER,
                           canvas.colors.text);
        return;
    }
    const FigureSettings settings(line.m_Param[0].Int(), line.m_Param[1].Int(), canvas.data.decimals);
    canvas.dc.SelectObject(NULL_BRUSH);
    for (const int item : canvas.view.Within({0, static_cast<int>(steps.size()) - 1}).Items()) {
        const auto [level, boxes, column] = steps[item];
        const ItemSpan span = line.GetItemSpan(item);
        canvas.dc.SelectObject(canvas.OutputPen(boxes < 0 ? 0 : 1));
        for (int k = 0; k < std::abs(boxes); ++k) {
            // The sign of `boxes` gives the direction. From level 50, three boxes up have their
            // lows at 50, 51 and 52; three down have them at 49, 48 and 47.
            const int low = boxes < 0 ? level - k - 1 : level + k;
            const CRect cell =
                CRect{span.left, canvas.Y(settings.Price(low + 1)), span.right, canvas.Y(settings.Price(low))}
                    .Normalized();
            // A column one pixel wide has no room for a circle or a cross, so a dot in the pen's
            // colour stands for the box.
            if (cell.Width() == 1) {
                canvas.dc.SetPixel(cell.TopLeft(), canvas.dc.GetPen().color);
            } else if (boxes < 0) {
                canvas.dc.Ellipse(cell);
            } else {
                canvas.dc.Line(cell.TopLeft(), cell.BottomRight());
                canvas.dc.Line({cell.right - 1, cell.top}, {cell.left - 1, cell.bottom});
            }
        }
    }
}

void DrawPriceVolumeLoop(Canvas& canvas)
{
    const formula::OutputSeries& moves = canvas.calc.series[price_volume::Move];
    const ItemRange path = canvas.view.Within(ValidItems(moves));
    if (path.last < path.first)
        return;
    DrawVolumeAxis(canvas);
    // Each segment ends at its item and takes the pen numbered by that item's Move value. The
    // first item in view has no segment, so the loop starts there and not at a bar out of view.
    for (const int item : ItemRange{path.first + 1, path.last}.Items())
        canvas.dc.Line(LoopPoint(canvas, item - 1), LoopPoint(canvas, item),
                       canvas.OutputPen(static_cast<int>(moves.values[item])));
    DrawEndMark(canvas, LoopPoint(canvas, path.first), "S");
    DrawEndMark(canvas, LoopPoint(canvas, path.last), "E");
}

// Erases the old mark, finds the new point and draws it, in that order. XOR makes the same drawing
// restore what was below, so the stored point must match what is on the screen. An item off the
// path, or a line of another kind, just removes the mark.
void CVQChartLine::DrawCursorMark(CDC& dc, int item)
{
    Canvas canvas(dc, *this);
    canvas.dc.SetROP2(R2_XORPEN);
    std::optional<CPoint>& mark = m_state->cursorMark;
    const auto toggle = [&] {
        if (mark)
            CVQDraw::draw_TriangleUp(canvas.dc, mark->x - kCursorMarkSize / 2, mark->y + 1, kCursorMarkSize,
                                     m_crLine[0] ^ canvas.background);
    };
    toggle();
    const bool onPath = Kind() == formula::IndicatorKey::PriceVolume &&
                        ValidItems(canvas.calc.series[price_volume::Price]).Contains(item);
    mark = onPath ? std::optional(LoopPoint(canvas, item)) : std::nullopt;
    toggle();
}

}  // namespace tt::chartkernel
