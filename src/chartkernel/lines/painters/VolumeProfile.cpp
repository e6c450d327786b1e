/*
 * Draws how much was traded at each price level as horizontal bars or an outline growing from the
 * right edge. RowSums spreads the quantity of the bars over pixel rows, and ProfilePainter scales
 * these sums and paints them in XOR. DrawProfileIndicator combines up to three such profiles on
 * one scale, while DrawVolumeProfile paints a single one over a given area and range of bars.
 */
#include "chartkernel/lines/painters/Canvas.h"

namespace tt::chartkernel {
namespace {

constexpr int kDefaultWidthPercent = 40;
// Indexes into the line's shown flags, colours and styles. AllBars has no curve of its own: its
// flag widens the sums from the visible bars to all of them.
enum Output : int { Whole, BeforeCursor, FromCursor, AllBars = 5 };
enum Parameter : int { Decay, WidthPercent };

/// The volume traded at each row of the pane. Every `decay` bars back from `newest` it counts half.
std::vector<double> RowSums(const Canvas& canvas, ItemRange items, int newest, int decay)
{
    const auto quantity = IsIndex(SecurityTypeOf(canvas.line)) ? &analysisdata::amount : &analysisdata::volume;
    // Indexed by the y coordinate itself, not counted from pane.top, so Draw can use a screen row
    // directly.
    std::vector<double> rows(std::max(canvas.pane.bottom, 0));
    for (const int item : items.Within(AllOf(canvas.data.Bars())).Items()) {
        const analysisdata& bar = canvas.data.Bar(item);
        // On a reversed scale the high has the larger y, so the two are sorted. A bar with high
        // equal to low still gets one row, which also avoids dividing by zero.
        const auto [top, bottom] = std::minmax({canvas.Y(bar.high), canvas.Y(bar.low)});
        const int height = std::max(bottom - top, 1);
        // With a decay of 10, the newest bar and the one before count in full, 2 to 11 bars back
        // count half and 12 back a quarter. A decay of 1 gives -1 for the newest bar, so the
        // result is held at 0 or more below.
        const int halvings = decay > 0 ? (newest - item + decay - 2) / decay : 0;
        const double share = std::ldexp(bar.*quantity / height, -std::max(halvings, 0));
        // The share was divided by the full height before this cut, so volume outside the pane is
        // lost and not squeezed into the visible rows.
        for (const int row : ItemRange{top, top + height - 1}.Within({0, canvas.pane.bottom - 1}).Items())
            rows[row] += share;
    }
    return rows;
}

/// Drawn in XOR, from the right edge of an area.
class ProfilePainter {
public:
    ProfilePainter(Canvas& canvas, const CRect& area, std::span<const double> whole, int percent)
        : m_dc(canvas.dc), m_area(area.Intersected(canvas.pane))
    {
        // The scale comes from `whole`, not from the rows drawn later, so partial profiles stay in
        // proportion to it. With a width of 500, 40 percent and a largest row of 1000, the longest
        // bar is 200 pixels and the scale 0.2.
        const double largest = whole.empty() ? 0 : std::ranges::max(whole);
        const double longest =
            m_area.Width() * (percent > 0 && percent <= 100 ? percent : kDefaultWidthPercent) / 100.0;
        m_scale = largest > 0 ? longest / largest : 0;
        // The pen colour is combined with the pixels beneath, so callers pass the wanted colour
        // XOR the one already there. Drawing the same shape twice restores the picture.
        m_dc.SetROP2(R2_XORPEN);
    }

    void Draw(std::span<const double> rows, COLORREF xorColor, bool filled)
    {
        const int right = m_area.right - 1;
        m_dc.SelectObject(CPen{xorColor});
        std::vector<CPoint> outline;
        for (int row = std::max(m_area.top, 0) + 1; row < m_area.bottom; ++row) {
            const CPoint tip{right - ToPixel(rows[row] * m_scale), row};
            // Rows too small for a pixel are left out, so the outline joins the rows around them
            // directly.
            if (tip.x >= right)
                continue;
            if (filled)
                m_dc.Line(tip, {right, row});
            else
                outline.push_back(tip);
        }
        if (!outline.empty()) {
            // Two extra points tie the ends of the outline to the right edge.
            outline.insert(outline.begin(), {right, outline.front().y});
            outline.push_back({right, outline.back().y});
            m_dc.Polyline(outline);
        }
    }

private:
    CDC m_dc;
    CRect m_area;
    double m_scale;
};

}  // namespace

void DrawProfileIndicator(Canvas& canvas)
{
    const CVQChartLine& line = canvas.line;
    const ItemRange all = AllOf(canvas.data.Bars());
    const ItemRange items = line.m_cLineShown[AllBars] ? all : canvas.view.Within(all);
    const auto sums = [&](ItemRange part) {
        // The decay runs from items.last even for a part, so a bar has the same weight in the
        // whole and in its part.
        return RowSums(canvas, part.Within(items), items.last, line.m_Param[Decay].Int());
    };
    const auto filled = [&](int output) { return line.m_nLineStyle[output] != 0; };

    const std::vector<double> whole = sums(items);
    ProfilePainter painter(canvas, canvas.pane, whole, line.m_Param[WidthPercent].Int());
    if (line.m_cLineShown[Whole])
        painter.Draw(whole, line.m_crLine[Whole] ^ canvas.background, filled(Whole));
    // The parts lie within the whole profile. If that is filled, its colour is what the XOR meets,
    // so it must be drawn first and replaces the background in the colour sum.
    const COLORREF below = line.m_cLineShown[Whole] && filled(Whole) ? line.m_crLine[Whole] : canvas.background;
    // The bar under the cursor belongs to FromCursor, so no bar is counted in both parts.
    const int cursor = canvas.data.status->cursorItem;
    if (line.m_cLineShown[BeforeCursor])
        painter.Draw(sums({0, cursor - 1}), line.m_crLine[BeforeCursor] ^ below, filled(BeforeCursor));
    if (line.m_cLineShown[FromCursor])
        painter.Draw(sums({cursor, all.last}), line.m_crLine[FromCursor] ^ below, filled(FromCursor));
}

void CVQChartLine::DrawVolumeProfile(CDC& dc, const CRect& area, int firstBar, int lastBar, COLORREF xorColor) const
{
    Canvas canvas(dc, *this);
    // A decay of 0 lets all bars count in full.
    const std::vector<double> rows = RowSums(canvas, {firstBar, lastBar}, lastBar, 0);
    ProfilePainter(canvas, area, rows, kDefaultWidthPercent).Draw(rows, xorColor, true);
}

bool CVQChartLine::FollowsCursor() const
{
    // True when a part that is split at the cursor is shown, as its picture then depends on the
    // cursor position.
    return Kind() == formula::IndicatorKey::PAV && (m_cLineShown[BeforeCursor] || m_cLineShown[FromCursor]);
}

}  // namespace tt::chartkernel
