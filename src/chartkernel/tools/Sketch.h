#pragma once

#include "chartkernel/api/ChartCtrl.h"
#include "chartkernel/tools/ToolLineRecord.h"

namespace tt::chartkernel {

class CVQChartLine;

/// A point of a drawing among a chart's bars.
struct Anchor {
    int item = 0;
    double value = 0;

    bool operator==(const Anchor&) const = default;
};

/// The bar that holds a date and time, or past the last bar the first slot not before them.
int GetItemFromDateTime(const VQPRICE_KCHARTCTRL& ctrl, int date, int time);

/// The coordinates that an indicator line gives to the drawings on it.
class DrawingSpace {
public:
    explicit DrawingSpace(const CVQChartLine& line);

    /// The line.
    const CVQChartLine& Indicator() const { return m_line; }
    /// Its chart's bars.
    const VQPRICE_KCHARTCTRL& Ctrl() const { return m_ctrl; }
    /// Its area in the pane.
    const CRect& Area() const;

    int X(int item) const;
    int Y(double value) const;
    CPoint At(Anchor anchor) const { return {X(anchor.item), Y(anchor.value)}; }
    /// The bar and the value under a point.
    Anchor From(CPoint point) const;
    /// A stored point among these bars.
    Anchor Find(const PenPoint& point) const;
    /// The stored form of an anchor, kept within the dated slots.
    PenPoint Store(Anchor anchor) const;
    /// The price or output that a `Snap` names at a bar; nothing for a free anchor or past the bars.
    std::optional<double> Snapped(int item, int snap) const;

    /// The value that lies `share` of the way between two others on the screen.
    double Between(double from, double to, double share) const;
    /// `value` moved on the screen by `times` the distance between two others.
    double Shifted(double value, double from, double to, double times = 1) const;
    /// The point at `item` of the line through two anchors.
    Anchor Along(Anchor from, Anchor to, int item) const;

private:
    const CVQChartLine& m_line;
    const VQPRICE_KCHARTCTRL& m_ctrl;
};

/// What a drawing draws on: a pane, or nothing while it finds out whether its figures touch a point.
class Sketch : public DrawingSpace {
public:
    /// Paints inside the line's area.
    Sketch(const CVQChartLine& line, const CDC& dc);
    /// Paints nothing, and watches `probe`.
    Sketch(const CVQChartLine& line, CPoint probe);

    /// Whether a figure has touched the probe.
    bool Touched() const { return m_touched; }
    /// The context; it only measures text in a hit test.
    CDC& DC() { return m_dc; }

    void Line(const tagDRAWSTYLE& style, CPoint from, CPoint to) { Figure(&CGdiplusDraw::DrawLine, style, from, to); }
    void Lines(const tagDRAWSTYLE& style, std::span<const CPoint> points, bool curve = false)
    {
        Figure(curve ? &CGdiplusDraw::DrawCurve : &CGdiplusDraw::DrawLines, style, points);
    }
    void Polygon(const tagDRAWSTYLE& style, std::span<const CPoint> points)
    {
        Figure(&CGdiplusDraw::DrawPolygon, style, points);
    }
    void Rectangle(const tagDRAWSTYLE& style, CPoint corner, CPoint opposite, bool rounded = false)
    {
        Figure(rounded ? &CGdiplusDraw::DrawRoundRect : &CGdiplusDraw::DrawRectangle, style,
               CRect{corner.x, corner.y, opposite.x, opposite.y});
    }
    void Ellipse(const tagDRAWSTYLE& style, CPoint centre, CSize radii);
    /// Writes a label with the TA_ point `align` at `at`, and returns its width.
    int Text(CPoint at, std::string_view text, COLORREF color, UINT align = TA_LEFT | TA_BOTTOM);
    /// The square by which the user grabs a point.
    void Handle(CPoint at);

private:
    static constexpr std::uint8_t kTouchWidth = 4;

    template <class Draw, class... Arguments>
    void Figure(Draw draw, tagDRAWSTYLE style, const Arguments&... arguments)
    {
        if (m_probe)
            style.width = std::max(style.width, kTouchWidth);
        (m_painter.*draw)(m_dc, style, arguments...);
        m_touched |= m_probe && m_painter.IsTouchLastDrawn(*m_probe);
    }

    CDC m_dc;
    CGdiplusDraw m_painter;
    std::optional<CPoint> m_probe;
    bool m_touched = false;
};

/// The style of one of a drawing's further lines, with the effects that all of them share.
tagDRAWSTYLE WithEffects(tagDRAWSTYLE style, const tagDRAWSTYLE& shared);

}  // namespace tt::chartkernel
