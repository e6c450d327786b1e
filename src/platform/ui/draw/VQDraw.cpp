/*
 * Draws gradients, shaded bars, arrows, triangles, balls and menu frames on a context, and tells
 * whether a point hits a rectangle, line or dot. Most shapes are built from the context's own
 * fills and lines. The level gradient also copies pixels within the surface under the context, and
 * the ball is drawn by Qt through a `ContextPainter`. The bars are two gradients set side by side,
 * and both kinds of triangle share one row-by-row fill. Nothing is kept from one call to the next.
 */
#include "frameworkapi/ui/VQDraw.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/Outline.h"
#include "platform/ui/draw/Surface.h"

namespace tt {

using namespace platform;

namespace {

void FillGradient(CDC& dc, const CRect& area, COLORREF first, COLORREF last, bool downwards)
{
    const CRect rect = area.Normalized(), visible = rect.Intersected(dc.GetClipBox());
    if (first == last || visible.IsRectEmpty()) {
        dc.FillSolidRect(visible, first);
        return;
    }
    // Now in the surface's coordinates and cut to the part chosen for drawing, which may hold
    // nothing of the clip box.
    const CRect covered = DCAccess::Visible(dc, visible);
    if (covered.IsRectEmpty())
        return;
    Surface& surface = *DCAccess::SurfaceOf(dc);
    surface.ForgetTexts(covered);
    // One less than the extent, so that the last pixel gets exactly `last`: 5 columns give shares
    // 0, 0.25, 0.5, 0.75 and 1. At least 1, as a single row or column would divide by zero.
    const double steps = std::max(1, (downwards ? rect.Height() : rect.Width()) - 1);
    // Across, every row is the same: the columns of the first one that the surface holds, then copies of it.
    const int firstRow = covered.top - DCAccess::Origin(dc).y;
    for (CRect rest = downwards ? visible : CRect{visible.left, firstRow, visible.right, firstRow + 1};
         !rest.IsRectEmpty();) {
        // Counted from the whole area's edge, not the visible one, so that a partial repaint meets
        // the colours already there.
        const int step = downwards ? rest.top - rect.top : rest.left - rect.left;
        dc.FillSolidRect(downwards ? rest.CutTop(1) : rest.CutLeft(1), CVQDraw::MixColors(first, last, step / steps));
    }
    if (!downwards) {
        // The copy works on device pixels, past the context, so the change is noted here for the
        // whole area.
        surface.RepeatFirstRow(surface.ToDevice(covered));
        surface.Touch(covered);
    }
}

/// Row by row, so that both flanks are alike.
void FillTriangle(CDC& dc, const CRect& box, COLORREF color, bool pointsUp)
{
    const int rows = box.Height(), deepestInset = (box.Width() - 1) / 2;
    for (int row = 0; row < rows; ++row) {
        // A single row has no slope and is filled at full width; this also avoids dividing by
        // zero.
        const int inset = rows > 1 ? deepestInset * (pointsUp ? rows - 1 - row : row) / (rows - 1) : 0;
        dc.FillRect({box.left + inset, box.top + row, box.right - inset, box.top + row + 1}, {color});
    }
}

void DrawArrow(CDC& dc, CRect box, COLORREF color, bool pointsUp)
{
    // The head takes at most half the height; cutting it off leaves the shaft in `box`.
    const int headHeight = std::min(box.Height() / 2, box.Width());
    FillTriangle(dc, pointsUp ? box.CutTop(headHeight) : box.CutBottom(headHeight), color, pointsUp);
    // About a third of the width remains: 9 pixels lose 3 on each side. The second limit keeps a
    // box 2 wide from losing its shaft.
    dc.FillRect(box.Deflated(std::min((box.Width() + 1) / 3, (box.Width() - 1) / 2), 0), {color});
}

}  // namespace

void CVQDraw::draw_GradientFillNS(CDC& dc, const CRect& rect, COLORREF top, COLORREF bottom)
{
    FillGradient(dc, rect, top, bottom, true);
}

void CVQDraw::draw_GradientFillWE(CDC& dc, const CRect& rect, COLORREF left, COLORREF right)
{
    FillGradient(dc, rect, left, right, false);
}

void CVQDraw::draw_3DBarWE(CDC& dc, const CRect& rect, int lightWidth, COLORREF edge, COLORREF light)
{
    // Normalized first, as `std::clamp` needs an upper bound that is not below 0. Both gradients
    // reach `light` at the seam, so the bar has no step there.
    CRect rest = rect.Normalized();
    draw_GradientFillWE(dc, rest.CutLeft(std::clamp(lightWidth, 0, rest.Width())), edge, light);
    draw_GradientFillWE(dc, rest, light, edge);
}

void CVQDraw::draw_3DBarNS(CDC& dc, const CRect& rect, int lightHeight, COLORREF edge, COLORREF light)
{
    CRect rest = rect.Normalized();
    draw_GradientFillNS(dc, rest.CutTop(std::clamp(lightHeight, 0, rest.Height())), edge, light);
    draw_GradientFillNS(dc, rest, light, edge);
}

void CVQDraw::draw_Rectangle(CDC& dc, const CRect& rect, COLORREF color)
{
    dc.FillRect(rect.Normalized(), {color});
}

void CVQDraw::draw_RectangleBorder(CDC& dc, const CRect& rect, COLORREF color, int width)
{
    CDC frame = dc;
    frame.SelectObject(CPen{color, width});
    frame.SelectObject(NULL_BRUSH);
    // One more to the right and below, since `Rectangle` leaves out those edges.
    frame.Rectangle(rect.Normalized().Deflated(0, 0, -1, -1));
}

void CVQDraw::draw_ArrowUp(CDC& dc, int x, int y, int width, int height, COLORREF color)
{
    DrawArrow(dc, CRect::At({x, y}, {width, height}), color, true);
}

void CVQDraw::draw_ArrowDown(CDC& dc, int x, int y, int width, int height, COLORREF color)
{
    DrawArrow(dc, CRect::At({x, y}, {width, height}), color, false);
}

void CVQDraw::draw_TriangleUp(CDC& dc, int x, int y, int size, COLORREF color)
{
    DrawSortTriangle(dc, x, y, size, color, true);
}

void CVQDraw::draw_TriangleDown(CDC& dc, int x, int y, int size, COLORREF color)
{
    DrawSortTriangle(dc, x, y, size, color, false);
}

void CVQDraw::DrawSortTriangle(CDC& dc, int x, int y, int size, COLORREF color, bool pointsUp)
{
    FillTriangle(dc, CRect::At({x, y}, {size, (size + 1) / 2}), color, pointsUp);
}

void CVQDraw::draw_Ball(CDC& dc, const CRect& rect, COLORREF color)
{
    if (!dc.RectVisible(rect))
        return;
    const QRectF box = ToQRect(rect);
    // The highlight lies up and left of the middle: a box of 60 by 60 at the origin has it at (20,
    // 20), with a radius of 42.
    QRadialGradient shading(box.center() - QPointF(box.width(), box.height()) / 6,
                            std::max(box.width(), box.height()) * 0.7);
    shading.setStops({{0, ToQColor(HLS_Transform(color, 75, 0))},
                      {0.5, ToQColor(color)},
                      {1, ToQColor(HLS_Transform(color, -45, 0))}});
    // Needs something visible, hence the check above. Pen, brush and smoothing need no restoring,
    // as the surface resets them at each use.
    const ContextPainter painter(dc, rect);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(shading);
    painter->drawEllipse(box);
}

void CVQDraw::draw_Mine(CDC& dc, int x, int y, int size, COLORREF color)
{
    // Three quarters on each axis make the slanted rays nearly as long as the straight ones: a
    // reach of 8 gives 6 and 6, about 8.5.
    const int reach = size / 2, slant = reach * 3 / 4;
    const CPoint center{x + reach, y + reach};
    for (const CPoint ray : {CPoint{reach, 0}, {0, reach}, {slant, slant}, {slant, -slant}}) {
        dc.Line(center, center + ray, {color});
        dc.Line(center, center - ray, {color});
    }
    dc.FillSolidRect(CRect::At(center, {1, 1}).Inflated(size / 8, size / 8), color);
}

void CVQDraw::DrawVQMenuFrame(CDC& dc, const CRect& rect, COLORREF face, COLORREF frame)
{
    dc.FillSolidRect(rect, face);
    dc.FrameRect(rect, frame);
}

void CVQDraw::DrawMenuBarShade(CDC& dc, const CRect& rect)
{
    constexpr int depth = 2, darkness = 70;
    CRect shade = rect.Moved(depth, depth);
    dc.BlendRect(shade.CutRight(depth), Color::Black, darkness);
    // Cut from what the right strip left over, so that the corner is not darkened twice.
    dc.BlendRect(shade.CutBottom(depth), Color::Black, darkness);
}

COLORREF CVQDraw::HLS_Transform(COLORREF color, int lightness, int saturation)
{
    const auto shifted = [](float value, int percent) {
        const float share = static_cast<float>(std::clamp(percent, -100, 100)) / 100;
        // A positive percentage goes that share of the way to 1, a negative one towards 0: from
        // 0.4, 75 gives 0.85 and -45 gives 0.22.
        return std::clamp(value + share * (percent > 0 ? 1 - value : value), 0.0F, 1.0F);
    };
    const QColor old = ToQColor(color);
    return FromQColor(QColor::fromHslF(old.hslHueF(), shifted(old.hslSaturationF(), saturation),
                                       shifted(old.lightnessF(), lightness)));
}

COLORREF CVQDraw::MixColors(COLORREF from, COLORREF to, double share)
{
    const auto mixed = [&](auto component) {
        return ToPixel(std::lerp(component(from), component(to), std::clamp(share, 0.0, 1.0)) + 0.5);
    };
    return RGB(mixed(GetRValue), mixed(GetGValue), mixed(GetBValue));
}

bool CVQDraw::isInRectangle(CPoint point, const CRect& rect, int tolerance)
{
    // `PtInRect` leaves out the right and bottom edges, so both move out by one: 10 to 20 with a
    // tolerance of 2 accepts 8 to 22.
    return rect.Normalized().Inflated(tolerance, tolerance).Deflated(0, 0, -1, -1).PtInRect(point);
}

bool CVQDraw::isOnLine(CPoint point, CPoint from, CPoint to, int tolerance)
{
    return DistanceToSegment(ToQPoint(point), ToQPoint(from), ToQPoint(to)) <= tolerance;
}

bool CVQDraw::isOnDot(CPoint point, CPoint dot, int tolerance)
{
    // An empty rectangle grown by the tolerance is a square, so a point 3 off on both axes still
    // hits at tolerance 3.
    return isInRectangle(point, CRect::At(dot, {}), tolerance);
}

}  // namespace tt
