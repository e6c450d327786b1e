#pragma once

#include "frameworkapi/ui/Types.h"

#include <QPolygonF>

namespace tt::platform {

/// A polygon cut down to `bounds`. Inside them it looks the same, but Qt never meets a huge coordinate.
QPolygonF ClipPolygon(QPolygonF polygon, const CRect& bounds);
/// The pieces of a polyline that lie inside `bounds`.
QList<QPolygonF> ClipPolyline(const QPolygonF& line, const CRect& bounds);
/// Points along part of an ellipse; angles are in degrees, clockwise from three o'clock.
QPolygonF ArcOutline(const QRectF& box, double startAngle, double sweepAngle);
/// The closed outline of a rectangle whose corners are quarters of an ellipse of size `corner`.
QPolygonF RoundRectOutline(const QRectF& box, QSizeF corner);
/// The distance from a point to a segment.
double DistanceToSegment(QPointF point, QPointF from, QPointF to);

}  // namespace tt::platform
