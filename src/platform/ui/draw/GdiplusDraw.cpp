/*
 * Turns each shape into one polyline of vertices and hands it to Draw, which fills it, lays down a
 * shadow and strokes it as the style asks. A shape that ends on its first point counts as closed,
 * and Stroke leaves out the end decorations for it. Draw also keeps the vertices and the line
 * width, so that IsTouchLastDrawn can later test a point against what was drawn last.
 */
#include "frameworkapi/ui/GdiplusDraw.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/Outline.h"
#include "platform/ui/draw/Surface.h"

#include <array>

namespace tt {

using namespace platform;

namespace {

using Vertices = std::vector<CGdiplusDraw::Vertex>;

// Also part of the margin in Draw, so that the shifted shadow stays inside the area painted.
constexpr int kShadowOffset = 2;
constexpr int kShadowOpacity = 110;

QPolygonF ToPolygon(const auto& points)
{
    QPolygonF polygon;
    for (const auto& point : points)
        polygon << QPointF(point.x, point.y);
    return polygon;
}

Vertices ToVertices(const QPolygonF& polygon)
{
    Vertices vertices;
    for (const QPointF point : polygon)
        vertices.push_back({point.x(), point.y()});
    return vertices;
}

// Takes right and bottom as coordinates of the far corner, and swaps sides given in reverse: left
// 50 and right 10 become a box from 10 with width 40.
QRectF ThroughCorners(const CRect& rect)
{
    return QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)).normalized();
}

QColor Translucent(COLORREF color, int opacity)
{
    QColor result = ToQColor(color);
    result.setAlpha(opacity);
    return result;
}

/// A Catmull-Rom spline through the points.
QPolygonF CurveThrough(const QPolygonF& points)
{
    constexpr int steps = 12;
    // Empty input gives an empty curve; otherwise n points give 12(n - 1) + 1, so 4 points become
    // 37.
    QPolygonF curve = points.mid(0, 1);
    // The end points stand in for the neighbours that the first and last spans lack.
    const auto at = [&](qsizetype i) { return points[std::clamp<qsizetype>(i, 0, points.size() - 1)]; };
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        for (int step = 1; step <= steps; ++step) {
            const double t = static_cast<double>(step) / steps;
            // At t = 1 the terms sum to c, so the curve passes through each given point. Step 0 is
            // left out because it would repeat the end of the span before.
            curve << b + (c - a + (2 * a - 5 * b + 4 * c - d + (3 * (b - c) + d - a) * t) * t) * t / 2;
        }
    }
    return curve;
}

// Grows with both line width and cap size, but not below 3: width 10 with cap size 10 gives 100 /
// 20 + 2 = 7.
double CapRadius(const tagDRAWSTYLE& style)
{
    return std::max(3.0, style.width * style.capSize / 20.0 + 2);
}

/// The decoration at `tip` of a line that comes from `before`.
QPolygonF CapOutline(LineCap cap, QPointF before, QPointF tip, double radius)
{
    // The shapes are built around the origin for a line running to the right, then turned and
    // moved to the tip. A cap of another kind leaves the outline empty.
    const QRectF box(-radius, -radius, 2 * radius, 2 * radius);
    QPolygonF outline;
    if (cap == LineCap::Square)
        outline = box;
    else if (cap == LineCap::Round)
        outline = ArcOutline(box, 0, 360);
    else if (cap == LineCap::Arrow)
        outline = QList<QPointF>{{radius * 0.6, 0}, {-2 * radius, radius}, {-1.5 * radius, 0}, {-2 * radius, -radius}};
    // The point is turned first and moved second. QLineF measures angles counterclockwise while
    // the painter turns clockwise, hence the minus: a line straight down the screen has angle 270,
    // and turning by -270 points the arrow down.
    return QTransform().translate(tip.x(), tip.y()).rotate(-QLineF(before, tip).angle()).map(outline);
}

void Stroke(QPainter& painter, const tagDRAWSTYLE& style, const QPolygonF& outline, const QColor& color,
            const CRect& bounds)
{
    // Indexed by the style's dash number; a number past the table draws solid. The last entry
    // hides the line itself, but the caps below are still filled.
    static constexpr std::array dashes{Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                       Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    painter.setPen(QPen(color, std::max<int>(1, style.width),
                        style.dash < dashes.size() ? dashes[style.dash] : Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    for (const QPolygonF& piece : ClipPolyline(outline, bounds))
        painter.drawPolyline(piece);
    // A closed outline has no ends to decorate. An open one must have at least two points for the
    // indexing below, which Draw ensures.
    if (outline.isClosed())
        return;

    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const qsizetype last = outline.size() - 1;
    painter.drawPolygon(ClipPolygon(CapOutline(style.startCap, outline[1], outline[0], CapRadius(style)), bounds));
    painter.drawPolygon(
        ClipPolygon(CapOutline(style.endCap, outline[last - 1], outline[last], CapRadius(style)), bounds));
}

}  // namespace

void CGdiplusDraw::Draw(CDC& dc, const tagDRAWSTYLE& style, Vertices outline)
{
    // Stored before the early returns, so the hit test also works for an outline that was clipped
    // away and never reached the painter.
    m_outline = std::move(outline);
    m_width = style.width;
    if (m_outline.size() < 2 || dc.GetClipBox().IsRectEmpty())
        return;

    const QPolygonF figure = ToPolygon(m_outline);
    // Room for all that may stick out of the bare figure. The farthest part of a cap is an arrow's
    // barb, about 2.24 radii from the tip, which 3 radii cover.
    const int margin = style.width + kShadowOffset + ToPixel(3 * CapRadius(style));
    // Geometry is cut at the widened box and not at the clip box itself, so that the cut edges
    // fall outside what is seen.
    const CRect bounds = dc.GetClipBox().Inflated(margin, margin);
    const QRectF box = figure.boundingRect();
    const CRect reach =
        CRect{ToPixel(box.left()), ToPixel(box.top()), ToPixel(box.right()), ToPixel(box.bottom())}.Inflated(margin,
                                                                                                             margin);
    if (!dc.RectVisible(reach))
        return;

    const ContextPainter context(dc, reach);
    QPainter& painter = *context;
    painter.setRenderHint(QPainter::Antialiasing, style.smooth);
    // Moves whole coordinates to pixel centres; without it an antialiased line of width 1 would
    // smear over two rows of pixels.
    painter.translate(0.5, 0.5);
    // The order sets the layers: the fill lies lowest, the shadow falls on it, and the line covers
    // both. An open outline is filled too, as if its ends were joined.
    if (style.fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Translucent(style.fillColor, style.fillOpacity));
        painter.drawPolygon(ClipPolygon(figure, bounds));
    }
    // The shadow fades with the line: opacity 200 gives 110 * 200 / 255 = 86.
    if (style.shadow)
        Stroke(painter, style, figure.translated(kShadowOffset, kShadowOffset),
               Translucent(Color::Gray, kShadowOpacity * style.opacity / 255), bounds);
    Stroke(painter, style, figure, Translucent(style.color, style.opacity), bounds);
}

void CGdiplusDraw::DrawLine(CDC& dc, const tagDRAWSTYLE& style, CPoint from, CPoint to)
{
    DrawLines(dc, style, std::array{from, to});
}

void CGdiplusDraw::DrawLines(CDC& dc, const tagDRAWSTYLE& style, std::span<const CPoint> points)
{
    Draw(dc, style, ToVertices(ToPolygon(points)));
}

// The spline's own vertices go to Draw, so the hit test follows the curve and not the straight
// lines between the given points.
void CGdiplusDraw::DrawCurve(CDC& dc, const tagDRAWSTYLE& style, std::span<const CPoint> points)
{
    Draw(dc, style, ToVertices(CurveThrough(ToPolygon(points))));
}

// Repeats the first point at the end, so that three corners become four vertices and the outline
// counts as closed.
void CGdiplusDraw::DrawPolygon(CDC& dc, const tagDRAWSTYLE& style, std::span<const CPoint> points)
{
    const QPolygonF open = ToPolygon(points);
    Draw(dc, style, ToVertices(open + open.mid(0, 1)));
}

// QPolygonF makes five points of a rectangle, the last equal to the first, so it is closed
// already.
void CGdiplusDraw::DrawRectangle(CDC& dc, const tagDRAWSTYLE& style, const CRect& rect)
{
    Draw(dc, style, ToVertices(ThroughCorners(rect)));
}

void CGdiplusDraw::DrawRoundRect(CDC& dc, const tagDRAWSTYLE& style, const CRect& rect)
{
    Draw(dc, style, ToVertices(RoundRectOutline(ThroughCorners(rect), QSizeF(style.cornerSize, style.cornerSize))));
}

void CGdiplusDraw::DrawEllipse(CDC& dc, const tagDRAWSTYLE& style, const CRect& rect)
{
    QPolygonF outline = ArcOutline(ThroughCorners(rect), 0, 360);
    // Rounding may leave the arc's last point slightly off the first; making them equal ensures
    // that Stroke sees a closed outline.
    outline.back() = outline.front();
    Draw(dc, style, ToVertices(outline));
}

// Tests the segments of the last outline, not its filled inside or its caps. A line of width 4 is
// touched up to 2.5 from its centre. With fewer than two vertices there is no pair to test, and
// the answer is false.
bool CGdiplusDraw::IsTouchLastDrawn(CPoint point) const
{
    const double reach = m_width / 2.0 + 0.5;
    const auto touches = [&](const Vertex& from, const Vertex& to) {
        return DistanceToSegment(ToQPoint(point), {from.x, from.y}, {to.x, to.y}) <= reach;
    };
    return std::ranges::adjacent_find(m_outline, touches) != m_outline.end();
}

}  // namespace tt
