/*
 * Puts marks over a finished chart: signal symbols at bars, arrows or framed values at highs and
 * lows, and letters at ex-rights and capital events. The signal functions pick the bars and a
 * glyph number, DrawAtBar finds the place and DrawSignalGlyph paints it. Both extreme functions
 * end in DrawValueLabel, or in a bare arrow. DrawExtremeLabels reads canvas.state.extremes, which
 * must be filled beforehand, while DrawExRightsMarks adds its rectangles to
 * canvas.state.exRightsMarks.
 */
#include "chartkernel/lines/LineHelpers.h"
#include "chartkernel/lines/SubSeries.h"
#include "chartkernel/lines/painters/Canvas.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using namespace formula;

// The order matters: the values index the letter table in DrawSignalGlyph, DrawAtBar tests the
// range ArrowDown to CapitalS, and DrawSeriesSignals steps between a small letter and its capital.
enum Glyph : int { None, ArrowUp, SmallB, CapitalB, ArrowDown, SmallS, CapitalS, ArrowWest, ArrowEast };

constexpr int kLeader = 5;
/// In this edition a change of capital is marked "g", not "b".
constexpr int kSecondEdition = 0x2000002;

/// The first signal symbol, above the bar's high or under its low as the symbol points.
void DrawAtBar(Canvas& canvas, int item, int glyph)
{
    const analysisdata& bar = canvas.data.Bar(item);
    // Numbers outside this group, even those past the enum, go under the low.
    const bool above = (glyph >= ArrowDown && glyph <= CapitalS) || glyph == ArrowEast;
    // A glyph hangs down from its point. The arrow is 14 pixels high, so starting 16 above the
    // high leaves a gap of 2, the same as under the low.
    const CPoint at = canvas.At(item, above ? bar.high : bar.low) + CPoint{0, above ? -16 : 2};
    DrawSignalGlyph(canvas, at, glyph, canvas.line.m_crSignal[0]);
}

/// An arrow from `tail` that ends at `tip`.
void DrawLabelArrow(Canvas& canvas, CPoint tail, CPoint tip, const CPen& pen)
{
    // Clamping keeps just the direction of the shaft, at most 2 pixels each way. A tail straight
    // below gives back (0, 2) and side (2, 0), so the barbs start at (2, 2) and (-2, 2) from the
    // tip. A slanted tail gives (2, 2), and the barbs start at (2, 0) and (0, 2).
    const CPoint back{std::clamp(tail.x - tip.x, -2, 2), std::clamp(tail.y - tip.y, -2, 2)};
    const bool slanted = back.x != 0 && back.y != 0;
    const CPoint side{back.y, back.x};
    canvas.dc.Line(tail, tip, pen);
    canvas.dc.Line(tip + (slanted ? CPoint{back.x, 0} : back + side), tip, pen);
    canvas.dc.Line(tip + (slanted ? CPoint{0, back.y} : back - side), tip, pen);
}

/// A framed value beside a point: above it for `side` -1, below for 1. It keeps inside the pane.
void DrawValueLabel(Canvas& canvas, int item, double value, int side, COLORREF text, COLORREF frame)
{
    const CPoint point = canvas.At(item, value) + CPoint{0, side};
    if (!canvas.HasColumn(point.x))
        return;
    canvas.dc.SelectObject(CFont());
    const std::string label = canvas.line.FormatValue(value);
    const CSize size{canvas.dc.TextWidth(label) + 4, canvas.dc.TextHeight() + 2};
    // Flips the label when it would reach the right edge: with the edge at 500, a point at 460 and
    // a width of 40, 460 + 40 + 5 is too far, so the box spans 415 to 455.
    const bool toLeft = point.x + size.cx + kLeader >= canvas.pane.right;
    CPoint tail = point + CPoint{toLeft ? -kLeader : kLeader, side * kLeader};
    CRect box = CRect::At({toLeft ? tail.x - size.cx : tail.x, side < 0 ? tail.y - size.cy : tail.y}, size);
    // The shift is positive for a box above the pane, negative for one below it and 0 for one that
    // fits. A moved box gets a level arrow, since the slanted leader no longer meets its corner.
    if (const int shift = std::max(canvas.pane.top - box.top, 0) + std::min(canvas.pane.bottom - box.bottom, 0)) {
        box = box.Moved(0, shift);
        tail.y = point.y;
    }
    DrawLabelArrow(canvas, tail, point, {frame});
    canvas.Box(box, {frame}, std::nullopt);
    canvas.dc.TextOut(box.left + 2, box.top + 1, label, text);
}

std::string_view ExRightsLetter(const BaseData_FP& event, ExRightsMode mode)
{
    if (IsExRights(event))
        return mode == ExRightsMode::Forward ? "q" : "h";
    return GetKrvOEM_Information() == kSecondEdition ? "g" : "b";
}

}  // namespace

// `at` is the top centre of the glyph. Both vertical arrows return early, so their table entries
// stay empty, and numbers past the table are drawn as "※".
void DrawSignalGlyph(Canvas& canvas, CPoint at, int glyph, COLORREF color)
{
    constexpr std::string_view letters[] = {"", "", "b", "B", "", "s", "S", "←", "→"};
    constexpr CSize arrow{12, 14};
    if (glyph == ArrowUp)
        return CVQDraw::draw_ArrowUp(canvas.dc, at.x - arrow.cx / 2, at.y, arrow.cx, arrow.cy, color);
    if (glyph == ArrowDown)
        return CVQDraw::draw_ArrowDown(canvas.dc, at.x - arrow.cx / 2, at.y, arrow.cx, arrow.cy, color);
    const std::string_view letter = glyph < std::ssize(letters) ? letters[glyph] : "※";
    canvas.dc.SelectObject(CFont());
    canvas.dc.TextOut(at.x - canvas.dc.TextWidth(letter) / 2, at.y, letter, color);
}

void DrawTradeSignals(Canvas& canvas)
{
    if (canvas.line.Kind() == IndicatorKey::Tower)
        return;
    const std::vector<std::uint8_t>& marks = canvas.calc.patternMarks;
    // Cutting the view to the length of the list keeps marks[item] in bounds when there are fewer
    // marks than bars.
    for (const int item : canvas.view.Within({0, static_cast<int>(marks.size()) - 1}).Items()) {
        if (marks[item])
            DrawAtBar(canvas, item, canvas.line.m_cSignalGlyph[0]);
    }
}

void DrawSeriesSignals(Canvas& canvas)
{
    // The list of choices of such a line has the capital letters first.
    int glyph = canvas.line.m_cSignalGlyph[0];
    // Small and capital letters are neighbours in Glyph, so SmallB 2 becomes CapitalB 3 and the
    // reverse. Arrows pass unchanged.
    if (glyph == SmallB || glyph == SmallS)
        ++glyph;
    else if (glyph == CapitalB || glyph == CapitalS)
        --glyph;
    const OutputSeries& series = canvas.calc.series[0];
    for (const int item : canvas.view.Within(ValidItems(series)).Items()) {
        if (canvas.line.m_cLineShown[0] && series.values[item] != 0 && IsDrawable(series.values[item]))
            DrawAtBar(canvas, item, glyph);
    }
}

void DrawExtremeLabels(Canvas& canvas, int output)
{
    const CVQChartLine& line = canvas.line;
    const Extremes& extremes = canvas.state.extremes[output];
    // StylePainter places the sub-scale line by a conversion of its own, so canvas.At would not
    // hit its points.
    if (!extremes.Found() || output == line.SubScaleLine())
        return;
    // The marks point at an indicator's extremes from inside its range, where there is room.
    const auto mark = [&](std::uint8_t mask, int item, double value, int side) {
        // Output 0 owns the top bit: for output 2 the test is against 0x80 >> 2, which is 0x20.
        if (!(mask & 0x80 >> output))
            return;
        const CPoint point = canvas.At(item, value);
        if (line.m_cPriceBasis & price_basis::ArrowsOnly)
            DrawLabelArrow(canvas, point + CPoint{0, 9 * side}, point + CPoint{0, side}, canvas.OutputPen(output));
        else
            DrawValueLabel(canvas, item, value, side, line.m_crLine[output], canvas.colors.frame);
    };
    // `side` counts in screen direction, so a reversed scale has to flip it. The high is marked
    // from below and the low from above.
    const int down = line.IsReversed() ? -1 : 1;
    mark(line.m_cMaxLabelMask, extremes.highItem, extremes.high, down);
    mark(line.m_cMinLabelMask, extremes.lowItem, extremes.low, -down);
}

void DrawPriceExtremeLabels(Canvas& canvas, int flags)
{
    // Without flags the search through the visible bars is saved, and the empty Extremes ends the
    // function.
    const Extremes extremes = flags ? BarExtremes(canvas.data.Bars(), canvas.view) : Extremes{};
    if (!extremes.Found())
        return;
    // The signs are the opposite of those in DrawExtremeLabels: bar extremes are labelled from
    // outside, above the high and below the low.
    const int down = canvas.line.IsReversed() ? -1 : 1;
    if (flags & kMarkHighest)
        DrawValueLabel(canvas, extremes.highItem, extremes.high, -down, canvas.colors.text, canvas.Candles().flat);
    if (flags & kMarkLowest)
        DrawValueLabel(canvas, extremes.lowItem, extremes.low, down, canvas.colors.text, canvas.Candles().flat);
}

void DrawExRightsMarks(Canvas& canvas)
{
    const VQPRICE_KCHARTCTRL& data = canvas.data;
    const auto mode = static_cast<ExRightsMode>(data.paramSet->exRights);
    if (mode == ExRightsMode::None || mode == ExRightsMode::Manual)
        return;
    canvas.dc.SelectObject(canvas.fonts.lineData.Font());
    const int size = canvas.dc.TextHeight();
    for (int index = 0; index < std::ssize(data.events); ++index) {
        const BaseData_FP& event = data.events[index];
        const int item = FirstBarFrom(data.Bars(), event.date);
        // In FixedPoint mode an event on the fixed date itself does not count, just later ones.
        const bool counts = mode != ExRightsMode::FixedPoint || event.date > data.paramSet->exRightsDate;
        // HasBar has to come before the reads of bar data. The last test drops events older than
        // the first bar, which would otherwise be marked at a bar they do not belong to.
        if (!counts || !data.HasBar(item) || !canvas.view.Contains(item) || event.date < data.Bar(0).date)
            continue;
        const CPoint high = canvas.At(item, data.Bar(item).high);
        // A square as high as the text, centred on the bar: with size 12 it runs from 16 to 4
        // pixels above the high. On a reversed scale the high points down, so it starts 4 pixels
        // below.
        const CRect rect = CRect::At(high + CPoint{-size / 2, canvas.line.IsReversed() ? 4 : -size - 4}, {size, size});
        canvas.dc.DrawText(ExRightsLetter(event, mode), rect, DT_CELL_CENTER | DT_NOCLIP, canvas.colors.text);
        // The index refers to data.events, so the entry is valid as long as that list keeps its
        // order. Entries are appended here without clearing earlier ones.
        canvas.state.exRightsMarks.push_back({index, rect});
    }
}

}  // namespace tt::chartkernel
