/*
 * Paints the shapes of a formula in two steps: areas first (bands, vertical lines and sticks),
 * then lines (part lines, polylines and segments). The steps are separate so that a caller can
 * draw other things between them. Both turn bars and prices from the formula's results into pixels
 * through the canvas. Bands, sticks and part lines reach one bar beyond the view, so that shapes
 * run on to the pane's edge instead of stopping at the last visible bar.
 */
#include "chartkernel/lines/painters/Canvas.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using namespace formula;

constexpr int kFirstHatchStyle = 20;
constexpr int kExtendRight = 1, kExtendLeft = 2;

// A thickness of zero or less becomes one pixel.
CPen PenOf(const DrawPen& pen)
{
    return {static_cast<COLORREF>(pen.color), std::max(pen.thickness, 1)};
}

/// A fill band at one column: the rows of its two series.
struct BandEdge {
    int x = 0;
    // The row of the cell's low value, with that of its high in `second`. The two may change
    // places from bar to bar, which is how a crossing is found.
    int first = 0;
    int second = 0;
};

/// Where one colour of a band gives way to the next: at the crossing of the two series, else half way.
BandEdge MeetingPoint(const BandEdge& a, const BandEdge& b)
{
    // If the rows go from 100 and 110 to 130 and 100, the gaps are -10 and 30 and the share is
    // 0.25. Both series then round to row 108, a quarter of the way along. Gaps of the same sign,
    // or a gap of zero, give the middle.
    const double gapA = a.first - a.second;
    const double gapB = b.first - b.second;
    const double share = gapA * gapB < 0 ? gapA / (gapA - gapB) : 0.5;
    const auto between = [share](int from, int to) { return ToPixel(std::round(std::lerp<double>(from, to, share))); };
    return {between(a.x, b.x), between(a.first, b.first), between(a.second, b.second)};
}

void FillBandPiece(Canvas& canvas, std::span<const BandEdge> edges, const FillCell& look)
{
    constexpr int operations[] = {R2_NOP,        R2_COPYPEN,     R2_MERGEPEN,    R2_NOTMERGEPEN, R2_MASKNOTPEN,
                                  R2_NOTCOPYPEN, R2_MASKPENNOT,  R2_XORPEN,      R2_NOTMASKPEN,  R2_MASKPEN,
                                  R2_NOTXORPEN,  R2_MERGENOTPEN, R2_MERGEPENNOT, R2_NOT};
    if (edges.size() < 2 || look.Color() == kNullColor)
        return;
    // The outline runs forwards along the first series and back along the second, which closes the
    // polygon without crossing itself at the ends.
    std::vector<CPoint> outline;
    for (const BandEdge& edge : edges)
        outline.push_back({edge.x, edge.first});
    for (const BandEdge& edge : edges | std::views::reverse)
        outline.push_back({edge.x, edge.second});

    // One number selects two things. Styles 0 to 13 pick a raster operation and fill solidly; 14
    // to 19 are a plain solid fill; from 20 on they are hatches, 22 being hatch 2, capped at
    // solid. The null pen keeps borders from showing between neighbouring pieces.
    const int style = look.Style();
    CDC dc = canvas.dc;
    dc.SelectObject(NULL_PEN);
    dc.SelectObject(
        CBrush{look.Color(), style >= kFirstHatchStyle ? std::min(style - kFirstHatchStyle, HS_SOLID) : HS_SOLID});
    dc.SetROP2(style < std::ssize(operations) ? operations[style] : R2_COPYPEN);
    dc.Polygon(outline);
}

void DrawFillBand(Canvas& canvas, std::span<const FillCell> cells)
{
    std::vector<BandEdge> piece;
    FillCell look;
    for (const int item : canvas.view.Widened(1).Within({0, static_cast<int>(cells.size()) - 1}).Items()) {
        const FillCell& cell = cells[item];
        const BandEdge edge{canvas.X(item), canvas.Y(cell.low), canvas.Y(cell.high)};
        const bool takesPart = cell.Filled() && IsDrawable(cell.low) && IsDrawable(cell.high);
        // A piece ends where the look changes or a bar takes no part. On a change of look both
        // pieces share the meeting point: it closes the old one, and is the single edge kept by
        // the erase to open the next. After a gap nothing is kept.
        if (!piece.empty() && (!takesPart || cell.colorAndStyle != look.colorAndStyle)) {
            if (takesPart)
                piece.push_back(MeetingPoint(piece.back(), edge));
            FillBandPiece(canvas, piece, look);
            piece.erase(piece.begin(), piece.end() - (takesPart ? 1 : 0));
        }
        if (takesPart) {
            piece.push_back(edge);
            look = cell;
        }
    }
    // The last piece has no change after it to close it, so it is filled here.
    FillBandPiece(canvas, piece, look);
}

/// Calls `draw(stick, rect)` with the sticks in view; a thin stick's rectangle is one pixel wide.
template <class Stick, class Draw>
void ForEachStick(const Canvas& canvas, const std::vector<Stick>& sticks, Draw draw)
{
    for (const Stick& stick : sticks) {
        if (!canvas.view.Widened(1).Contains(stick.bar) || !IsDrawable(stick.price1) || !IsDrawable(stick.price2))
            continue;
        const ItemSpan span = canvas.axis.Span(stick.bar);
        // The width counts twentieths of the bar on either side: width 10 on a bar 16 wide reaches
        // 8 pixels each way, about the whole bar. A width up to 1, or a reach under 0.8, falls
        // back to a single column.
        const double half = stick.width * span.width / 20;
        const int reach = stick.width <= 1 || half < 0.8 ? 0 : std::max(ToPixel(half), 1);
        // The braces matter: with a list `minmax` returns values, while with two temporaries it
        // would return references that dangle. Sorting lets the prices come in either order, and
        // the added pixel below keeps equal prices visible.
        const auto [top, bottom] = std::minmax({canvas.Y(stick.price1), canvas.Y(stick.price2)});
        draw(stick, CRect{span.center - reach, top, span.center + reach + 1, bottom + 1});
    }
}

void DrawPolyStick(Canvas& canvas, const PolyStickGroup& group, int blocks, CRect rect)
{
    // Fewer than two blocks means a smooth gradient.
    if (blocks < 2)
        return CVQDraw::draw_GradientFillNS(canvas.dc, rect, group.color1, group.color2);
    blocks = std::min(blocks, canvas.pane.Height());
    for (int block = 0; block < blocks; ++block) {
        // Each block takes its share of the height that is left, which spreads the rounding: 10
        // rows in 4 blocks become 2, 2, 3 and 3. The first block has exactly the first colour, the
        // last the second.
        canvas.dc.FillSolidRect(rect.CutTop(rect.Height() / (blocks - block)),
                                CVQDraw::MixColors(group.color1, group.color2, block / (blocks - 1.0)));
    }
}

void DrawSegment(Canvas& canvas, const DrawLineSegment& segment)
{
    if (!IsDrawable(segment.startPrice) || !IsDrawable(segment.endPrice))
        return;
    const CPen pen = PenOf(segment.pen);
    const CPoint start = canvas.At(segment.startBar, segment.startPrice);
    const CPoint end = canvas.At(segment.endBar, segment.endPrice);
    for (const CPoint point : {start, end})
        canvas.Box(CRect::At(point, {}).Inflated(2, 2), {pen.color}, pen.color);
    // A vertical segment ends here, since the slope below would divide by zero. It is not
    // extended.
    if (start.x == end.x)
        return canvas.dc.Line(start, end, pen);

    // Straight on the screen, and so in logarithms on a logarithmic scale.
    const auto pointAt = [&](int x) {
        // Columns beyond the ends continue the same line: from (100, 50) to (200, 80), column 300
        // gives row 110.
        return CPoint{x, ToPixel(std::lerp<double>(start.y, end.y, 1.0 * (x - start.x) / (end.x - start.x)))};
    };
    // Copied into plain integers, because `minmax` returns const references and the ends are moved
    // below. The two extension bits are independent, so 3 extends both ways.
    auto [left, right] = std::pair<int, int>(std::minmax(start.x, end.x));
    if (segment.expand & kExtendLeft)
        left = std::min(left, canvas.pane.left);
    if (segment.expand & kExtendRight)
        right = std::max(right, canvas.pane.right);
    canvas.dc.Line(pointAt(left), pointAt(right), pen);
}

void DrawPath(Canvas& canvas, std::span<const PolylineItem::Vertex> vertices, const DrawPen& pen)
{
    std::vector<CPoint> points;
    for (const auto& [bar, price] : vertices) {
        // A vertex that cannot be drawn is left out without breaking the path: its neighbours are
        // joined directly.
        if (bar >= 0 && IsDrawable(price))
            points.push_back(canvas.At(bar, price));
    }
    canvas.dc.SelectObject(PenOf(pen));
    canvas.dc.Polyline(points);
}

}  // namespace

void DrawFormulaAreas(Canvas& canvas)
{
    const originalData& calc = canvas.calc;
    for (const std::vector<FillCell>& band : calc.fillBands)
        DrawFillBand(canvas, band);
    for (const VertLineItem& line : calc.vertLines) {
        if (canvas.view.Contains(line.bar))
            canvas.Down(canvas.X(line.bar), PenOf(line.pen));
    }
    for (const StickGroup& group : calc.stickLines) {
        const auto color = static_cast<COLORREF>(group.color);
        ForEachStick(canvas, group.sticks, [&](const StickItem&, const CRect& rect) {
            canvas.Box(rect, {color}, group.empty == 1 ? std::nullopt : std::optional(color));
        });
    }
    for (const StickBarGroup& group : calc.stickBars)
        ForEachStick(canvas, group.sticks,
                     [&](const StickItem&, const CRect& rect) { canvas.RoundBox(rect, group.color1, group.color2); });
    for (const PolyStickGroup& group : calc.polySticks)
        ForEachStick(canvas, group.sticks, [&](const PolyStickItem& stick, const CRect& rect) {
            DrawPolyStick(canvas, group, stick.segments, rect);
        });
}

void DrawFormulaLines(Canvas& canvas)
{
    for (const PartLineItem& part : canvas.calc.partLines) {
        // Prices are stored from `firstBar` on, hence the subtraction when reading them. An empty
        // list gives a last bar before the first.
        const ItemRange bars{part.firstBar, part.firstBar + static_cast<int>(part.prices.size()) - 1};
        std::vector<PolylineItem::Vertex> vertices;
        for (const int bar : bars.Within(canvas.view.Widened(1)).Items())
            vertices.push_back({bar, part.prices[bar - part.firstBar]});
        DrawPath(canvas, vertices, part.pen);
    }
    // Polylines are passed whole, since a side between two vertices out of view can still cross
    // the pane.
    for (const PolylineItem& polyline : canvas.calc.polyLines)
        DrawPath(canvas, polyline.vertices, polyline.pen);
    for (const DrawLineSegment& segment : canvas.calc.segments)
        DrawSegment(canvas, segment);
}

}  // namespace tt::chartkernel
