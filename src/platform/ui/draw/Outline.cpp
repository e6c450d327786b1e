/*
 * Cuts shapes to a rectangle and turns curves into points. Both clippers rest on `Depths`: its
 * sign tells on which side of an edge a point lies, and the ratio of two depths gives the
 * crossing. `RoundRectOutline` joins four arcs of `ArcOutline`. The functions keep no state.
 */
#include "platform/ui/draw/Outline.h"

#include <QtMath>

#include <array>

namespace tt::platform {
namespace {

/// How far a point lies inside the left, top, right and bottom edge.
std::array<double, 4> Depths(QPointF point, const CRect& bounds)
{
    return {point.x() - bounds.left, point.y() - bounds.top, bounds.right - point.x(), bounds.bottom - point.y()};
}

}  // namespace

QPolygonF ClipPolygon(QPolygonF polygon, const CRect& bounds)
{
    // Most shapes lie inside: they are given back as they are.
    if (QRectF(bounds.left, bounds.top, bounds.Width(), bounds.Height()).contains(polygon.boundingRect()))
        return polygon;
    for (int edge = 0; edge < 4 && !polygon.isEmpty(); ++edge) {
        QPolygonF kept;
        kept.reserve(polygon.size() + 1);
        // Starting from the last point cuts the closing side of the polygon too.
        QPointF from = polygon.back();
        for (const QPointF to : std::as_const(polygon)) {
            const double start = Depths(from, bounds)[edge], end = Depths(to, bounds)[edge];
            // The signs differ, so the divisor is not zero: depths of -2 and 6 cross at -2 / -8, a
            // quarter of the way.
            if ((start < 0) != (end < 0))
                kept << from + (to - from) * (start / (start - end));
            if (end >= 0)
                kept << to;
            from = to;
        }
        polygon = kept;
    }
    return polygon;
}

QList<QPolygonF> ClipPolyline(const QPolygonF& line, const CRect& bounds)
{
    QList<QPolygonF> pieces;
    bool connected = false;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF from = line[i - 1], along = line[i] - from;
        const auto start = Depths(from, bounds), end = Depths(line[i], bounds);
        double enter = 0, leave = 1;
        // `enter` and `leave` are shares of the segment. Within 0 to 10, a line from x -5 to 15
        // enters at 0.25 and leaves at 0.75. A segment wholly beyond one edge gets a `leave` of
        // -1, which `enter` never goes under.
        for (int edge = 0; edge < 4; ++edge) {
            if (start[edge] < 0 && end[edge] < 0)
                leave = -1;
            else if (start[edge] < 0)
                enter = std::max(enter, start[edge] / (start[edge] - end[edge]));
            else if (end[edge] < 0)
                leave = std::min(leave, start[edge] / (start[edge] - end[edge]));
        }
        if (enter <= leave) {
            if (!connected)
                pieces.emplace_back() << from + along * enter;
            pieces.back() << from + along * leave;
        }
        // Exactly 1 means that no edge cut the end, so the next segment continues this piece
        // instead of starting another.
        connected = leave == 1;
    }
    return pieces;
}

QPolygonF ArcOutline(const QRectF& box, double startAngle, double sweepAngle)
{
    // With this many steps a chord strays from the ellipse by about a tenth of a pixel.
    const double stepsPerTurn = std::clamp(5 * std::sqrt(std::max(box.width(), box.height())), 16.0, 4096.0);
    // A box 144 wide and high gives 60 steps a turn, so a quarter takes 15.
    const int steps = std::max(2, ToPixel(stepsPerTurn * std::min(1.0, std::abs(sweepAngle) / 360)));
    QPolygonF outline;
    for (int i = 0; i <= steps; ++i) {
        const double angle = qDegreesToRadians(startAngle + sweepAngle * i / steps);
        outline << box.center() + QPointF(std::cos(angle) * box.width() / 2, std::sin(angle) * box.height() / 2);
    }
    return outline;
}

QPolygonF RoundRectOutline(const QRectF& box, QSizeF corner)
{
    corner = corner.boundedTo(box.size()).expandedTo({0, 0});
    const double right = box.right() - corner.width(), bottom = box.bottom() - corner.height();
    // In the order of the angles 0, 90, 180 and 270, clockwise from the right; in another order
    // the arcs would not join up.
    const std::array<QPointF, 4> corners{{{right, bottom}, {box.left(), bottom}, box.topLeft(), {right, box.top()}}};
    QPolygonF outline;
    for (int quarter = 0; quarter < 4; ++quarter)
        outline << ArcOutline({corners[quarter], corner}, quarter * 90, 90);
    return outline << QPointF(outline.front());
}

double DistanceToSegment(QPointF point, QPointF from, QPointF to)
{
    const QPointF along = to - from;
    const double squaredLength = QPointF::dotProduct(along, along);
    // Equal ends would divide by zero; a share of 0 measures to `from`.
    const double share = squaredLength > 0 ? QPointF::dotProduct(point - from, along) / squaredLength : 0;
    const QPointF gap = point - (from + along * std::clamp(share, 0.0, 1.0));
    return std::hypot(gap.x(), gap.y());
}

}  // namespace tt::platform
