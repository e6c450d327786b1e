// How the plot of the star chart is painted.

#include "base/Format.h"
#include "charts/analysis/star/StarWnd.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Stamp.h"

namespace tt::charts {
namespace {

// The fourth value is the height kept free under the plot, on top of which kPlotMargin comes off
// as well. A client area of 800 by 600 with a SideWidth of 200 and no zoom bars gives a plot from
// 70, 10 to 590, 560.
constexpr int kPlotLeft = 70, kPlotTop = 10, kPlotMargin = 10, kBottomBand = 30;
// The marked radius is also how far outside the plot a star's centre may lie before DrawStar skips
// it.
constexpr int kStarRadius = 3, kMarkedRadius = 7;
constexpr int kFrameWidth = 1;

// The saved width is a byte that can hold 0, so it is raised to at least one pixel. Whether the
// pen is shown at all is for the caller to test.
CPen PenOf(const StarPen& pen, COLORREF color)
{
    return {color, std::max<int>(1, pen.width), pen.style};
}

// The circle fills a box of twice the radius on each side: radius 3 at 100, 100 gives the box 97,
// 97 to 103, 103. Pen and brush share the colour, so the rim does not stand out.
void FillCircle(CDC& dc, CPoint centre, int radius, COLORREF color)
{
    CDC local = dc;
    local.SelectObject(CPen{color});
    local.SelectObject(CBrush{color});
    local.Ellipse({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
}

/// A star's dot: a plot of a whole market has thousands, each the same few runs of pixels.
const CStamp& StarDot()
{
    // Built on the first call and then shared by all star charts. The radius is fixed in the
    // stamp, while the colour comes with each Print, so one stamp serves every state of a star.
    static const CStamp dot([](CDC& dc, CPoint at, COLORREF color) { FillCircle(dc, at, kStarRadius, color); },
                            kStarRadius);
    return dot;
}

/// Where a name of this length starts along one axis: centred on the star; beside it where the plot's edge would cut
/// it, so that neither the star nor the frame covers its first letters; inside the plot where neither side has room.
int NameStart(int centre, int length, int low, int high)
{
    // One pixel more than the dot's radius, so that a name set beside its star starts clear of it.
    constexpr int kGap = kStarRadius + 1;
    // With low 71, high 589 and a length of 40, a star at 100 gives 80, centred. At 80 the centred
    // start of 60 is too low, so the name goes after the star, at 84. At 580 it would end at 600,
    // so it goes before the star, at 536.
    int start = centre - length / 2;
    if (start < low)
        start = centre + kGap;
    else if (start + length > high)
        start = centre - kGap - length;
    // A name longer than the plot starts at low and runs over the far end. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    return std::clamp(start, low, std::max(low, high - length));
}

}  // namespace

// Inside the plot's frame, which would otherwise cross the first row of a name at the top or run through one at the
// side.
StarNames::StarNames(const CRect& plot, int rowHeight)
    : m_plot(plot.Deflated(kFrameWidth, kFrameWidth)), m_rowHeight(std::max(1, rowHeight))
{
    // The plot is divided into bands of one text height, each with the boxes that touch it. The
    // two extra bands take the remainder of the division and keep the list from being empty when
    // the plot has no height: 550 pixels at 12 per row give 47.
    m_rows.resize(static_cast<std::size_t>(std::max(0, plot.Height()) / m_rowHeight + 2));
}

// Finds a free box for a name and claims it in the same call, so the order of calls decides which
// of two crowded names is shown. Only boxes in the same bands are compared, which is enough
// because each box is listed in every band it touches.
std::optional<CRect> StarNames::Place(CPoint centre, CSize size)
{
    const CRect box = CRect::At({NameStart(centre.x, size.cx, m_plot.left, m_plot.right),
                                 NameStart(centre.y, size.cy, m_plot.top, m_plot.bottom)},
                                size);
    const int first = std::max(0, (box.top - m_plot.top) / m_rowHeight);
    // The last pixel row is bottom - 1. Without the subtraction a box of exactly one band would
    // also count for the next one.
    const int last = std::min<int>(static_cast<int>(m_rows.size()) - 1, (box.bottom - 1 - m_plot.top) / m_rowHeight);
    for (int row = first; row <= last; ++row) {
        if (std::ranges::any_of(m_rows[row], [&](const CRect& taken) { return taken.Intersects(box); }))
            return std::nullopt;
    }
    // Reached only when all the bands are free, so a refused name claims nothing and does not push
    // out later ones.
    Reserve(box);
    return box;
}

// Claims a box without testing it against those already there. OnDraw does this for the line
// labels before the first Place, since a name that has been placed is not moved again.
void StarNames::Reserve(const CRect& box)
{
    const int first = std::max(0, (box.top - m_plot.top) / m_rowHeight);
    const int last = std::min<int>(static_cast<int>(m_rows.size()) - 1, (box.bottom - 1 - m_plot.top) / m_rowHeight);
    for (int row = first; row <= last; ++row)
        m_rows[row].push_back(box);
}

// Builds in order: the plot's rectangle, the axes that map onto it, then the ticks that need the
// axes. It reads m_define and m_settings without a test, so the caller has to check them first.
void CVQWndStar::PlaceScales()
{
    const CRect client = GetClientRect();
    int bottom = client.bottom - kBottomBand, right = client.right - SideWidth();
    if (m_zoomBars) {
        bottom -= 16;
        right -= 16;
    }
    m_plot = {client.left + kPlotLeft, client.top + kPlotTop, right - kPlotMargin, bottom - kPlotMargin};
    const bool xLog = m_define->xLogarithmic, yLog = m_define->yLogarithmic;
    m_xAxis = StarAxis::Make(m_xMin, m_xMax, xLog, m_plot.left, m_plot.right, false);
    const int valueHeight = m_settings->fonts.axisValues.Font().Height();
    // The argument is the gap in pixels that the ticks aim at. It grows with the font: a height of
    // 12 gives 96 between values side by side, and 48 between values above each other.
    m_xView.ticks = CalcAxisTicks(m_xAxis, valueHeight / 2 * 16);
    m_yAxis = StarAxis::Make(m_yMin, m_yMax, yLog, m_plot.top, m_plot.bottom, true);
    m_yView.ticks = CalcAxisTicks(m_yAxis, valueHeight * 4);
}

// Paints from back to front, so the order of the calls decides what covers what. The axes are
// worked out anew on each paint, before anything that turns a value into a pixel.
void CVQWndStar::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    if (!m_define || !m_settings || client.IsRectEmpty())
        return;
    const VQSTAR_COLOR& colors = m_settings->colors;
    dc.FillSolidRect(client, m_pastDay ? colors.pastBack : colors.back);
    const bool bars = m_state->zoom.active;
    if (bars != m_zoomBars) {
        // Has to precede PlaceScales, which takes 16 pixels off the right and bottom when this
        // flag is set.
        m_zoomBars = bars;
        RecalcLayout();
    }
    PlaceScales();
    if (m_zoomBars)
        UpdateScrollBars();

    dc.Line({m_plot.left - 10, m_plot.top - 10}, {m_plot.right + 9, m_plot.top - 10}, {colors.scaleLine});
    dc.Line({m_plot.right + 9, m_plot.top - 10}, {m_plot.right + 9, m_plot.bottom + 10}, {colors.scaleLine});
    DrawGrids(dc);
    DrawReferenceLines(dc);
    const COLORREF frame = m_pastDay ? colors.pastFrame : colors.frame;
    dc.Draw3dRect(m_plot, frame, frame);

    // A zoomed plot shows only the stars of its ranges.
    CDC stars = dc.Clipped(m_plot);
    stars.SelectObject(m_settings->fonts.names.Font());
    stars.SetTextAlign(TA_LEFT);
    // The names' font must be selected by now, because its height becomes the height of the bands.
    StarNames names(m_plot, stars.TextHeight());
    // The labels of the reference lines stand above the stars, and no name covers them.
    CDC labels = dc;
    // ReferenceLabels measures with this font and the labels are drawn with it further down, so
    // the reserved boxes fit the text.
    labels.SelectObject(m_settings->fonts.areaMarks.Font());
    labels.SetTextAlign(TA_LEFT);
    const std::vector<LineLabel> lineLabels = ReferenceLabels(labels);
    for (const LineLabel& label : lineLabels)
        names.Reserve(label.box);
    for (const VQSTAR_ITEM& star : m_stars)
        DrawStar(stars, star, false, &names);
    // Marked stars come after the ordinary ones and so lie on top of them. They get no name.
    for (const VQSTAR_ITEM& star : m_state->marks.marked)
        DrawStar(stars, star, true, nullptr);
    for (const LineLabel& label : lineLabels) {
        // On the plot's background, so that a crowd of stars does not hide the label.
        labels.FillSolidRect(label.box.Inflated(1, 0), m_pastDay ? colors.pastBack : colors.back);
        labels.TextOut(label.box.left, label.box.top, label.text, label.color);
    }
    DrawArea(dc);
    // A position of -1, -1 means that there is no cross hair. It goes over the finished plot,
    // because DrawCrossHair later removes it by drawing the same lines again.
    if (m_crossHair != CPoint{-1, -1})
        XorCrossHair(dc, m_crossHair);
    m_xCoord.Invalidate();
    m_yCoord.Invalidate();
    if (IsVQPrinting()) {
        // A printout has a single target, so the child windows are drawn into it at their places
        // in this window.
        for (CVQWnd* child :
             std::initializer_list<CVQWnd*>{&m_xCoord, &m_yCoord, &m_infoList, &m_stockList, &m_areaWnd})
            child->Print(dc, child->GetRectInParent().TopLeft());
    }
}

// The lines use the tick pixels that PlaceScales computed, so they meet the ticks exactly. They
// run 10 pixels past the plot on both sides.
void CVQWndStar::DrawGrids(CDC& dc)
{
    const VQSTAR_COLOR& colors = m_settings->colors;
    if (colors.yGrid.shown) {
        for (int tick = 0; tick < m_yView.ticks.count; ++tick) {
            const int y = m_yView.ticks.pixels[tick];
            dc.Line({m_plot.left - 10, y}, {m_plot.right + 10, y}, PenOf(colors.yGrid, colors.yGridColor));
        }
    }
    if (colors.xGrid.shown) {
        for (int tick = 0; tick < m_xView.ticks.count; ++tick) {
            const int x = m_xView.ticks.pixels[tick];
            dc.Line({x, m_plot.top - 10}, {x, m_plot.bottom + 10}, PenOf(colors.xGrid, colors.xGridColor));
        }
    }
}

// A line beyond the shown range is left out, with its label: it would stand on the margins and the axes.
bool CVQWndStar::ShowsYLine(int line) const
{
    const int y = YToPixel(m_define->yValues[line]);
    // The test is made in pixels, after the same rounding as the drawing. The bottom pixel itself
    // no longer counts as inside.
    return m_define->yPens[line].pen.shown && y >= m_plot.top && y < m_plot.bottom;
}

bool CVQWndStar::ShowsXLine(int line) const
{
    const int x = XToPixel(m_define->xValues[line]);
    return m_define->xPens[line].pen.shown && x >= m_plot.left && x < m_plot.right;
}

void CVQWndStar::DrawReferenceLines(CDC& dc)
{
    // Slot by slot, a horizontal and a vertical line are handled together, but neither depends on
    // the other.
    for (int line = 0; line < StarReferenceLines::kLines; ++line) {
        if (ShowsYLine(line)) {
            const StarLinePen& pen = m_define->yPens[line];
            const int y = YToPixel(m_define->yValues[line]);
            dc.Line({m_plot.left, y}, {m_plot.right, y}, PenOf(pen.pen, pen.color));
        }
        if (ShowsXLine(line)) {
            const StarLinePen& pen = m_define->xPens[line];
            const int x = XToPixel(m_define->xValues[line]);
            dc.Line({x, m_plot.top}, {x, m_plot.bottom}, PenOf(pen.pen, pen.color));
        }
    }
}

// Only measures and places; OnDraw paints the result after the stars. The label font has to be
// selected in the given dc beforehand.
std::vector<CVQWndStar::LineLabel> CVQWndStar::ReferenceLabels(const CDC& dc) const
{
    const int height = dc.TextHeight();
    std::vector<LineLabel> labels;
    const auto add = [&](std::string_view text, CPoint at, bool alignRight, COLORREF color) {
        const int width = dc.TextWidth(text);
        // With alignRight the x given is the right end of the text: a width of 40 at 200 makes a
        // box from 160 to 200.
        labels.push_back({CRect::At({alignRight ? at.x - width : at.x, at.y}, {width, height}), text, color});
    };
    for (int line = 0; line < StarReferenceLines::kLines; ++line) {
        const StarLinePen& yPen = m_define->yPens[line];
        if (ShowsYLine(line) && !m_define->yLabels[line].empty()) {
            // With a text height of 12 and a plot bottom of 560, a line at 550 would need room
            // down to 564. Its label therefore starts at 537 and ends just above the line.
            const int y = YToPixel(m_define->yValues[line]);
            const bool right = m_define->yLabelsRight;
            // Under its line, unless that would take it out of the plot.
            const int top = y + 2 + height <= m_plot.bottom ? y + 2 : y - height - 1;
            add(m_define->yLabels[line].view(), {right ? m_plot.right - 2 : m_plot.left + 2, top}, right, yPen.color);
        }
        const StarLinePen& xPen = m_define->xPens[line];
        if (ShowsXLine(line) && !m_define->xLabels[line].empty()) {
            const int x = XToPixel(m_define->xValues[line]);
            // The label stands to the left of its vertical line and ends two pixels before it.
            add(m_define->xLabels[line].view(),
                {x - 2, m_define->xLabelsTop ? m_plot.top + 2 : m_plot.bottom - height - 2}, true, xPen.color);
        }
    }
    return labels;
}

void CVQWndStar::DrawStar(CDC& dc, const VQSTAR_ITEM& star, bool marked, StarNames* names)
{
    const VQSTAR_COLOR& colors = m_settings->colors;
    const CPoint centre{XToPixel(star.x), YToPixel(star.y)};
    // A star whose centre is just outside still shows part of its dot. The clipped dc cuts off the
    // rest.
    if (!m_plot.Inflated(kMarkedRadius, kMarkedRadius).PtInRect(centre))
        return;
    const bool blinkNow = m_blinking && star.blinkMember && m_blinkPhase % 2 == 0;
    // A marked star is only a large circle, and none at all while it is switched off.
    if (marked) {
        if (star.checked)
            FillCircle(dc, centre, kMarkedRadius, blinkNow ? colors.blinking : colors.marked);
        return;
    }
    if (m_settings->showNames && names) {
        // Where stars crowd, only the first name of a spot is drawn, so that each stays readable.
        const std::string_view name = star.name.view();
        // A name without room is dropped, but its star is still drawn below.
        if (const auto box = names->Place(centre, {dc.TextWidth(name), dc.TextHeight()}))
            dc.TextOut(box->left, box->top, name, colors.names);
    }
    // Blinking wins over the price colours. Otherwise a star without a position, or with a last
    // price equal to the previous close, keeps the level colour.
    COLORREF color = colors.level;
    if (blinkNow)
        color = colors.blinking;
    else if (star.position > 0 && star.previousClose < star.last)
        color = colors.rising;
    else if (star.position > 0 && star.previousClose > star.last)
        color = colors.falling;
    StarDot().Print(dc, centre, color);
}

// The area is kept in axis values, so its pixels follow each zoom and resize. An inactive area
// gives an empty rectangle, which DrawArea takes as none.
CRect CVQWndStar::AreaRect() const
{
    const StarArea& area = m_state->area;
    if (!area.active)
        return {};
    return CRect::Between({XToPixel(area.x1), YToPixel(area.y1)}, {XToPixel(area.x2), YToPixel(area.y2)});
}

void CVQWndStar::DrawArea(CDC& dc)
{
    m_areaPixels = AreaRect();
    if (m_areaPixels.Width() == 0 && m_areaPixels.Height() == 0) {
        // Without an area the list of its stars is emptied, not left showing the last one.
        if (!m_selected.empty()) {
            // Emptied before the notice, so that the list reads the new state. The test above
            // keeps later paints from repeating the notice.
            m_selected.clear();
            m_stockList.OnVQProcessor(StarNotice::StockListReread, {});
        }
        return;
    }
    const VQSTAR_COLOR& colors = m_settings->colors;
    CDC local = dc;
    local.SetROP2(R2_XORPEN);
    local.SelectObject(CPen{colors.areaFrame});
    // XOR over the background yields the fill colour: fill 0x000080 and back 0x202020 make a brush
    // of 0x2020A0, which turns 0x202020 into 0x000080. With the default black for both the brush
    // is 0 and changes nothing.
    local.SelectObject(CBrush{colors.areaFill ^ colors.back});
    local.Rectangle(m_areaPixels);
    m_insideCount = CountStarsInArea();
    if (m_insideCount > 0 && !m_stars.empty()) {
        local.SelectObject(m_settings->fonts.areaMarks.Font());
        // The count stands on the plot's background, so one in that colour takes the frame's.
        const COLORREF back = m_pastDay ? colors.pastBack : colors.back;
        // The default count colour and today's default background are both 0x000000, so the count
        // then appears in the frame's 0x00FFFF.
        const COLORREF count = colors.areaCount != back ? colors.areaCount : colors.areaFrame;
        local.TextOut(m_areaPixels.right, m_areaPixels.bottom,
                      Format("%d/%d", m_insideCount, static_cast<int>(m_stars.size())), count);
    }
    m_stockList.OnVQProcessor(StarNotice::StockListReread, {});
}

// Drawing the same lines twice restores the pixels. That holds only while the plot, the pen and
// the pixels underneath stay as they were between the two calls.
void CVQWndStar::XorCrossHair(CDC& dc, CPoint point)
{
    const VQSTAR_COLOR& colors = m_settings->colors;
    CDC local = dc;
    local.SetROP2(R2_XORPEN);
    const CPen pen = PenOf(colors.crossHair, colors.crossHairColor);
    local.Line({m_plot.left, point.y}, {m_plot.right, point.y}, pen);
    local.Line({point.x, m_plot.top}, {point.x, m_plot.bottom}, pen);
}

void CVQWndStar::DrawCrossHair(CPoint point)
{
    if (!m_define)
        return;
    CClientDC dc(*this);
    // The old lines must go before m_crossHair is overwritten, as nothing else remembers where
    // they were.
    if (m_crossHair.x != -1 && m_crossHair.y != -1)
        XorCrossHair(dc, m_crossHair);
    m_crossHair = point;
    if (point == CPoint{-1, -1}) {
        // Without a cross hair both cursors are moved outside the pixels of the plot.
        m_xView.cursor = m_yView.cursor = -100;
    } else {
        XorCrossHair(dc, point);
        m_xView.cursor = point.x;
        // Divided like the tick labels, so that both read in the same unit: 2500000 with a divisor
        // of 100 shows as 25000 in kind 0.
        m_xView.cursorText = FormatStarValue(m_xKind, PixelToX(point.x) / m_xView.ticks.divisor);
        m_yView.cursor = point.y;
        m_yView.cursorText = FormatStarValue(m_yKind, PixelToY(point.y) / m_yView.ticks.divisor);
    }
    m_xCoord.Invalidate();
    m_yCoord.Invalidate();
}

}  // namespace tt::charts
