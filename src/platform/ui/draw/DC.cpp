#include "frameworkapi/ui/DC.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/Outline.h"
#include "platform/ui/draw/Surface.h"
#include "platform/ui/window/Window.h"

#include <array>
#include <optional>

namespace tt {

using namespace platform;

namespace {

/// Where the pen is down along a line of a style, one character a pen's width.
std::string_view DashPattern(int style)
{
    static constexpr std::array<std::string_view, 5> patterns{"#", "######...", "#..", "######..##..",
                                                              "######..##..##.."};
    return patterns[static_cast<UINT>(style) % patterns.size()];
}

/// Whether the pen is down `step` pixels into a line.
bool IsInked(int style, std::int64_t step)
{
    const std::string_view pattern = DashPattern(style);
    return pattern[static_cast<std::uint64_t>(step) % pattern.size()] == '#';
}

/// std::llround of the distance, without the call.
std::int64_t RoundedDistance(double travelled)
{
    const double distance = std::abs(travelled);
    const auto whole = static_cast<std::int64_t>(distance);
    return whole + (distance - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

CRect Transposed(const CRect& rect)
{
    return {rect.top, rect.left, rect.bottom, rect.right};
}

/// Walks a line along its longer axis and fills one span across it at each step. Spans never overlap, which raster
/// operations need, and only the steps inside the clip are visited, however long the line is. A dash pattern
/// starts `phase` pixels in.
void StrokeLine(Surface& surface, CRect clip, QPointF from, QPointF to, const CPen& pen, int operation,
                std::int64_t phase = 0)
{
    const double scale = surface.Scale();
    clip = surface.ToDevice(clip);
    const bool steep = std::abs(to.y() - from.y()) > std::abs(to.x() - from.x());
    if (steep) {
        from = from.transposed();
        to = to.transposed();
        clip = Transposed(clip);
    }
    const int width = std::clamp(pen.width, 1, 1000);
    const double slope = (to.y() - from.y()) / (to.x() - from.x());
    const int thickness = std::max(1, qRound(width * scale * (width > 1 ? std::hypot(1, slope) : 1)));
    const double middle = from.y() + (width % 2 ? 0.5 : 0);
    const bool forward = to.x() > from.x();
    const auto edge = [&](double x) {
        return static_cast<int>(std::clamp<double>(std::floor(x * scale + 0.5), clip.left, clip.right));
    };

    // The top of the span at a step, where the pen is down. A division by 1 changes nothing, and costs the most.
    const auto topAt = [&](int x) -> std::optional<int> {
        const double travelled = (scale == 1 ? x + 0.5 : (x + 0.5) / scale) - 0.5 - from.x();
        if (pen.style != PS_SOLID && !IsInked(pen.style, (phase + std::llround(std::abs(travelled))) / width))
            return std::nullopt;
        return ToPixel(std::floor((middle + travelled * slope) * scale - thickness / 2.0 + 0.5));
    };
    const int start = edge(forward ? from.x() : to.x() + 1), end = edge(forward ? to.x() : from.x() + 1);
    if (start >= end)
        return;
    if (thickness == 1) {
        PixelWriter pixels(surface, pen.color, operation);
        for (int x = start; x < end; ++x) {
            if (const std::optional<int> top = topAt(x); top && *top >= clip.top && *top < clip.bottom)
                steep ? pixels.Put(*top, x) : pixels.Put(x, *top);
        }
        return;
    }

    // Neighbouring spans that lie level, as along a level line or a dash, are filled as one.
    CRect run;
    const auto fillRun = [&] {
        surface.FillDevice(steep ? Transposed(run) : run, pen.color, operation);
        run = {};
    };
    for (int x = start; x < end; ++x) {
        const std::optional<int> top = topAt(x);
        if (!top)
            continue;
        const CRect span = CRect{x, *top, x + 1, *top + thickness}.Intersected(clip);
        if (!run.IsRectEmpty() && run.right == span.left && run.top == span.top && run.bottom == span.bottom) {
            run.right = span.right;
        } else {
            fillRun();
            run = span;
        }
    }
    fillRun();
}

/// The same for a level line with a dash pattern: the line's band is filled where the pen is down, in one pass,
/// with the pixels that StrokeLine gives it step by step.
void StrokeLevelDashes(Surface& surface, CRect clip, QPointF from, QPointF to, const CPen& pen, int operation)
{
    const double scale = surface.Scale();
    clip = surface.ToDevice(clip);
    const bool vertical = from.x() == to.x();
    if (vertical) {
        from = from.transposed();
        to = to.transposed();
        clip = Transposed(clip);
    }
    const int width = std::clamp(pen.width, 1, 1000);
    const int thickness = std::max(1, qRound(width * scale));
    const double middle = from.y() + (width % 2 ? 0.5 : 0);
    const bool forward = to.x() > from.x();
    const auto edge = [&](double x) {
        return static_cast<int>(std::clamp<double>(std::floor(x * scale + 0.5), clip.left, clip.right));
    };
    const int top = ToPixel(std::floor(middle * scale - thickness / 2.0 + 0.5));
    const CRect band =
        CRect{edge(forward ? from.x() : to.x() + 1), top, edge(forward ? to.x() : from.x() + 1), top + thickness}
            .Intersected(clip);
    if (band.IsRectEmpty())
        return;
    const std::string_view pattern = DashPattern(pen.style);
    std::vector<std::uint8_t> inked(band.Width());
    for (int x = band.left; x < band.right; ++x) {
        const double travelled = (x + 0.5) / scale - 0.5 - from.x();
        inked[x - band.left] = pattern[RoundedDistance(travelled) / width % pattern.size()] == '#';
    }
    surface.FillDeviceDashes(vertical ? Transposed(band) : band, inked, vertical, pen.color, operation);
}

QBrush ToQBrush(const CBrush& brush)
{
    static constexpr std::array styles{Qt::HorPattern,   Qt::VerPattern,       Qt::FDiagPattern, Qt::BDiagPattern,
                                       Qt::CrossPattern, Qt::DiagCrossPattern, Qt::SolidPattern, Qt::NoBrush};
    return {ToQColor(brush.color),
            static_cast<UINT>(brush.pattern) < styles.size() ? styles[brush.pattern] : Qt::SolidPattern};
}

void FillPolygon(const CDC& dc, const QPolygonF& outline, const CBrush& brush, int operation)
{
    if (brush.pattern == HS_NULL)
        return;
    const QPolygonF visible = ClipPolygon(outline, dc.GetClipBox());
    const CRect reach = FromQRect(visible.boundingRect().toAlignedRect());
    if (!dc.RectVisible(reach))
        return;
    // Cut to the clip box already, the polygon needs no clip of Qt's.
    const ContextPainter painter(dc, reach, operation, ContextPainter::Cut::None);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQBrush(brush));
    painter->drawPolygon(visible, Qt::OddEvenFill);
}

/// Strokes a curve through the screen's own pixels. On a screen of one pixel a point, a curve through whole points is
/// the same; above that, a small circle (an option button) would come out as a polygon of whole points.
void StrokeCurve(const CDC& dc, const QPolygonF& outline, int operation)
{
    const std::shared_ptr<Surface>& surface = DCAccess::SurfaceOf(dc);
    const CRect visible = DCAccess::Visible(dc, dc.GetClipBox());
    if (dc.GetPen().style == PS_NULL || visible.IsRectEmpty())
        return;
    const double scale = surface->Scale();
    const QPointF origin = ToQPoint(DCAccess::Origin(dc));
    const auto onPixel = [&](QPointF point) {
        return origin + QPointF(std::round(point.x() * scale), std::round(point.y() * scale)) / scale;
    };
    std::int64_t phase = 0;
    for (qsizetype i = 1; i < outline.size(); ++i) {
        const QPointF from = onPixel(outline[i - 1]), to = onPixel(outline[i]);
        if (from != to)
            StrokeLine(*surface, visible, from, to, dc.GetPen(), operation, phase);
        phase += std::llround(std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    }
    surface->Touch(visible);
}

/// Fills and outlines a closed curve that runs through the middles of pixels.
void DrawRounded(CDC& dc, const QPolygonF& outline, int operation)
{
    FillPolygon(dc, outline.translated(0.5, 0.5), dc.GetBrush(), operation);
    const std::shared_ptr<Surface>& surface = DCAccess::SurfaceOf(dc);
    if (surface && surface->Scale() > 1) {
        StrokeCurve(dc, outline, operation);
        return;
    }
    std::vector<CPoint> points;
    for (const QPointF point : outline)
        points.push_back({ToPixel(std::round(point.x())), ToPixel(std::round(point.y()))});
    dc.Polyline(points);
}

QRectF ThroughOuterPixels(const CRect& rect)
{
    return QRectF(ToQRect(rect.Normalized())).adjusted(0, 0, -1, -1);
}

}  // namespace

CDC::CDC(const CWnd& window)
{
    Window* state = FindWindow(window.GetSafeHwnd());
    if (!state)
        return;
    // Parts that wait for the screen must not bound what is drawn or read outside the painting.
    const std::shared_ptr<Surface>& surface = state->surface;
    if (!state->painting && ShowsPixelsOnly(*state) && surface->HasImage() &&
        surface->Bounds() != CRect::At({}, state->rect.Size()))
        KeepPixels(state->handle);
    m_surface = state->surface;
}

CDC::CDC(const CBitmap& bitmap) : m_surface(bitmap.Pixels()) {}

CDC CDC::Clipped(const CRect& rect) const
{
    CDC copy = *this;
    copy.IntersectClipRect(rect);
    return copy;
}

CRect CDC::GetClipBox() const
{
    return m_surface ? m_clip.Intersected(m_surface->Bounds()).Moved(-m_origin) : CRect{};
}

void CDC::Line(CPoint from, CPoint to, const CPen& pen)
{
    if (pen.style == PS_NULL || from == to)
        return;
    // Ends at the limits of an int must not overflow when the pen's width and the origin are added.
    const auto bounded = [](CPoint point) { return CPoint{ToPixel(point.x), ToPixel(point.y)}; };
    const CRect box = CRect::Between(bounded(from), bounded(to));
    const int width = std::clamp(pen.width, 1, 1000), before = width / 2;
    if (pen.style == PS_SOLID && (from.x == to.x || from.y == to.y)) {
        const int backward = to.x < from.x || to.y < from.y;
        const CRect band = from.y == to.y ? CRect::At({box.left + backward, box.top - before}, {box.Width(), width})
                                          : CRect::At({box.left - before, box.top + backward}, {width, box.Height()});
        DCAccess::Fill(*this, band, pen.color, m_operation);
        return;
    }
    const CRect visible = DCAccess::Visible(*this, box.Inflated(width, width));
    if (visible.IsRectEmpty())
        return;
    const QPointF origin = ToQPoint(m_origin);
    if (from.x == to.x || from.y == to.y)
        StrokeLevelDashes(*m_surface, visible, origin + ToQPoint(from), origin + ToQPoint(to), pen, m_operation);
    else
        StrokeLine(*m_surface, visible, origin + ToQPoint(from), origin + ToQPoint(to), pen, m_operation);
    m_surface->Touch(visible);
}

void CDC::Polyline(std::span<const CPoint> points)
{
    if (m_pen.style == PS_SOLID || m_pen.style == PS_NULL) {
        for (std::size_t i = 1; i < points.size(); ++i)
            Line(points[i - 1], points[i]);
        return;
    }
    // The dashes run on round the corners: a curve of short pieces would otherwise look solid.
    const CRect visible = DCAccess::Visible(*this, GetClipBox());
    if (visible.IsRectEmpty())
        return;
    std::int64_t phase = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF from = ToQPoint(m_origin) + QPointF(ToQPoint(points[i - 1]));
        const QPointF to = ToQPoint(m_origin) + QPointF(ToQPoint(points[i]));
        if (points[i - 1] != points[i])
            StrokeLine(*m_surface, visible, from, to, m_pen, m_operation, phase);
        phase += std::llround(std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    }
    m_surface->Touch(visible);
}

void CDC::SetPixel(CPoint point, COLORREF color)
{
    DCAccess::Fill(*this, CRect::At(point, {1, 1}), color, m_operation);
}

COLORREF CDC::GetPixel(CPoint point) const
{
    point = point + m_origin;
    if (!m_surface)
        return Color::Black;
    // The part that is being drawn on stays chosen.
    const int drawnOn = m_surface->ChosenPart();
    if (!m_surface->ChoosePartAt(point))
        return Color::Black;
    const COLORREF color =
        FromQColor(*m_surface->DevicePixel(m_surface->ToDevice(point.x), m_surface->ToDevice(point.y)));
    m_surface->ChoosePart(drawnOn);
    return color;
}

void CDC::Rectangle(const CRect& rect)
{
    const CRect outer = rect.Normalized();
    if (outer.IsRectEmpty())
        return;
    if (m_pen.style == PS_NULL) {
        FillRect(outer, m_brush);
        return;
    }
    const int width = std::max(1, m_pen.width);
    CRect inside = outer.Inflated((width - 1) / 2, (width - 1) / 2);
    if (m_pen.style != PS_SOLID) {
        const int right = outer.right - 1, bottom = outer.bottom - 1;
        FillRect(outer.Deflated(1, 1), m_brush);
        Polyline({outer.TopLeft(), {right, outer.top}, {right, bottom}, {outer.left, bottom}, outer.TopLeft()});
    } else if (inside.Deflated(width, width).IsRectEmpty()) {
        FillRect(inside, {m_pen.color});
    } else {
        for (const CRect& side :
             {inside.CutTop(width), inside.CutBottom(width), inside.CutLeft(width), inside.CutRight(width)})
            FillRect(side, {m_pen.color});
        FillRect(inside, m_brush);
    }
}

void CDC::Ellipse(const CRect& rect)
{
    if (!rect.Normalized().IsRectEmpty())
        DrawRounded(*this, ArcOutline(ThroughOuterPixels(rect), 0, 360), m_operation);
}

void CDC::Polygon(std::span<const CPoint> points)
{
    if (points.empty())
        return;
    QPolygonF outline;
    outline.reserve(std::ssize(points));
    for (const CPoint point : points)
        outline << ToQPoint(point);
    FillPolygon(*this, outline, m_brush, m_operation);
    Polyline(points);
    Line(points.back(), points.front());
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    DCAccess::Fill(*this, rect.Normalized(), color, R2_COPYPEN);
}

void CDC::FillRect(const CRect& rect, const CBrush& brush)
{
    if (brush.pattern == HS_SOLID)
        DCAccess::Fill(*this, rect, brush.color, m_operation);
    else if (brush.pattern != HS_NULL && RectVisible(rect))
        ContextPainter(*this, rect, m_operation)->fillRect(ToQRect(rect.Intersected(GetClipBox())), ToQBrush(brush));
}

void CDC::BlendRect(const CRect& rect, COLORREF color, int alpha)
{
    if (!RectVisible(rect))
        return;
    QColor tint = ToQColor(color);
    tint.setAlpha(std::clamp(alpha, 0, 255));
    ContextPainter(*this, rect)->fillRect(ToQRect(rect.Intersected(GetClipBox())), tint);
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect.IsRectEmpty())
        return;
    CRect rest = rect;
    for (const CRect& side : {rest.CutBottom(1), rest.CutRight(1)})
        DCAccess::Fill(*this, side, bottomRight, R2_COPYPEN);
    for (const CRect& side : {rest.CutTop(1), rest.CutLeft(1)})
        DCAccess::Fill(*this, side.Intersected(rect), topLeft, R2_COPYPEN);
}

void CDC::InvertRect(const CRect& rect)
{
    DCAccess::Fill(*this, rect, Color::Black, R2_NOT);
}

void CDC::DrawBitmap(const CRect& target, const CBitmap& bitmap, const CRect& source)
{
    if (bitmap.IsNull() || !RectVisible(target))
        return;
    Surface& picture = *bitmap.Pixels();
    const CRect part = source.IsRectEmpty() ? picture.Bounds() : source;
    {
        // A second handle, taken before painting starts, keeps the old pixels when a surface is copied onto itself.
        const QImage image = picture.Image();
        const ContextPainter painter(*this, target);
        painter->setRenderHint(QPainter::SmoothPixmapTransform,
                               part.Size() != target.Size() || picture.Scale() != m_surface->Scale());
        painter->drawImage(ToQRect(target), image,
                           ToQRect(picture.ToDevice(part)).translated(-ToQPoint(picture.ImageOrigin())));
    }

    const std::vector<DrawnText> texts = picture.Texts();
    m_surface->ForgetTexts(DCAccess::Visible(*this, target));
    for (const DrawnText& drawn : texts) {
        const CRect moved = drawn.rect.Intersected(part).Moved(target.TopLeft() - part.TopLeft());
        m_surface->NoteText(drawn.text, DCAccess::Visible(*this, moved), drawn.color);
    }
}

void CDC::BitBlt(const CRect& target, const CDC& source, CPoint sourceTopLeft)
{
    DrawBitmap(target, CBitmap(source.m_surface), CRect::At(sourceTopLeft + source.m_origin, target.Size()));
}

CBitmap CDC::Snapshot(const CRect& rect) const
{
    const CBitmap copy(std::make_shared<Surface>(rect.Size(), m_surface ? m_surface->Scale() : 1, true));
    CDC(copy).BitBlt(CRect::At({}, rect.Size()), *this, rect.TopLeft());
    return copy;
}

}  // namespace tt
