#pragma once

#include "frameworkapi/ui/DC.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::platform {

/// A text that lies on a surface.
struct DrawnText {
    std::string text;
    CRect rect;
    COLORREF color = 0;
};

/// The pixels of a window, picture or page. Callers speak in logical pixels; the image has `Scale()` times as many
/// on each axis. A window that its children mostly cover may keep only the pixels of a frame within it, the part that
/// can be seen, or of a few such parts, each an image of its own, one of which is drawn on at a time; what lies
/// outside them is not drawn.
class TT_API Surface {
public:
    Surface(CSize size, double scale, bool transparent);
    /// Takes over a picture at its own pixel ratio.
    explicit Surface(const QImage& picture);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    /// The pixel ratio that new windows and pictures get.
    static double ScreenScale();
    /// Makes every surface remember the texts on it, for reading back.
    static void KeepTexts(bool keep);

    CSize Size() const { return m_size; }
    /// Where it can be drawn on: the whole, or the frame of the part chosen.
    CRect Bounds() const { return m_frame ? m_frame->Intersected(CRect::At({}, m_size)) : CRect::At({}, m_size); }
    double Scale() const { return m_scale; }
    /// Keeps the pixels that still fit, unless the scale changes.
    void Resize(CSize size, double scale);
    /// The image, whole, to read, to copy or to draw on with a painter of one's own; it is allocated on first use.
    /// The held painter ends first.
    QImage& Image();
    /// The image to write into pixel by pixel, which the held painter may be drawing on at the same time.
    QImage& Pixels();
    /// The painter that draws on the chosen part, begun at its first use. Each call gives it back with the pen, brush,
    /// smoothing and transform that it began with; its clip and raster operation are the last use's, to be set anew.
    /// A use that changes anything else puts it back.
    QPainter& Painter();
    /// Ends the painter, if one is drawing.
    void EndPainting();
    /// Whether the painter stays open after a use, while a `PainterHeld` lives.
    bool HoldsPainter() const { return m_painterHolds > 0; }
    /// Whether any part has pixels.
    bool HasImage() const
    {
        return !m_image.isNull() ||
               std::ranges::any_of(m_others, [](const Part& part) { return !part.image.isNull(); });
    }
    /// Gives the image back, for a window that nobody sees: the next use makes it anew, blank.
    void Release();
    /// Keeps only the pixels within `frame` from now on, or all of them again when it is the whole.
    void Confine(const CRect& frame) { Confine(std::span(&frame, 1)); }
    /// Keeps only the pixels within these parts, which do not overlap, each in an image of its own; the first is
    /// chosen.
    void Confine(std::span<const CRect> parts) { SetParts(parts, true); }
    /// Holds no pixels and, for a painting whose pixels go to the screen straight after, makes these parts, or the
    /// whole for none: what the screen shows elsewhere stays, and so do the texts on it.
    void PaintOnly(std::span<const CRect> parts)
    {
        Release();
        SetParts(parts, false);
    }
    /// The frames of the parts that it keeps: one, the whole, unless it was confined.
    std::vector<CRect> Parts() const;
    int PartCount() const { return static_cast<int>(m_others.size()) + 1; }
    /// The part that drawing goes to from now on.
    void ChoosePart(int index);
    int ChosenPart() const { return m_chosen; }
    /// Chooses the part that holds a point of the whole; false when none does.
    bool ChoosePartAt(CPoint point);
    /// Each part's frame and image, null where nothing was drawn yet.
    template <class Visit>
    void ForEachPart(Visit&& visit) const
    {
        for (int index = 0; index < PartCount(); ++index) {
            if (index == m_chosen)
                visit(Bounds(), m_image);
            else
                visit(m_others[index - (index > m_chosen)].frame, m_others[index - (index > m_chosen)].image);
        }
    }
    /// Where the image's first pixel lies, in device pixels of the whole.
    CPoint ImageOrigin() const { return {ToDevice(Bounds().left), ToDevice(Bounds().top)}; }
    /// The pixel at a point of the whole, in device pixels, which lies in the frame.
    QRgb* DevicePixel(int x, int y)
    {
        const CPoint origin = ImageOrigin();
        return reinterpret_cast<QRgb*>(Pixels().scanLine(y - origin.y)) + (x - origin.x);
    }
    /// A logical coordinate or rectangle in the image.
    int ToDevice(int value) const { return m_scale == 1 ? value : static_cast<int>(std::floor(value * m_scale + 0.5)); }
    CRect ToDevice(const CRect& r) const
    {
        return {ToDevice(r.left), ToDevice(r.top), ToDevice(r.right), ToDevice(r.bottom)};
    }
    /// Combines a colour with a rectangle, in device pixels of the whole, that lies inside the frame.
    void FillDevice(const CRect& rect, COLORREF color, int operation);
    /// The same for the band of a level line where its pen is down: `inked` tells it for each pixel along the band,
    /// which runs down the rows when `vertical`.
    void FillDeviceDashes(const CRect& band, std::span<const std::uint8_t> inked, bool vertical, COLORREF color,
                          int operation);
    /// Copies the first row of a rectangle, in device pixels of the whole that lie inside the frame, to its others.
    void RepeatFirstRow(const CRect& rect);

    /// Notes that pixels have changed.
    void Touch(const CRect& rect);
    /// What has changed since the last call.
    CRect TakeDirty() { return std::exchange(m_dirty, {}); }
    /// Called at the first change after `TakeDirty`.
    std::function<void()> onDirty;
    /// Called as the chosen part is first drawn on or read, before its image is made, and at each use while what it
    /// holds waits to be shown, outside a painting: its window may take its pixels whole first.
    std::function<void()> onFirstUse;
    /// While its window paints on it, or draws on it as if it painted.
    void SetPainting(bool painting) { m_painting = painting; }
    /// Whether what it holds waits to be shown, until it gives its images back.
    void SetWaiting(bool waiting) { m_waiting = waiting; }
    /// Adds to `touched` what each change covers from now on; null ends it.
    void NoteTouches(QRegion* touched) { m_touched = touched; }

    /// The texts that have not been painted over.
    const std::vector<DrawnText>& Texts() const { return m_texts; }
    void NoteText(std::string_view text, const CRect& rect, COLORREF color);
    /// Forgets the texts whose middle lies in `covered`.
    void ForgetTexts(const CRect& covered);
    /// Forgets the texts whose middle lies in none of these parts.
    void ForgetTextsOutside(std::span<const CRect> parts);

private:
    struct Part {
        CRect frame;
        QImage image;
    };

    QImage NewImage() const;
    /// Makes the parts, with what each held before where `keepDrawn`.
    void SetParts(std::span<const CRect> parts, bool keepDrawn);
    /// The parts that hold pixels, each with a copy of them.
    std::vector<Part> DrawnParts() const;

    CSize m_size;
    double m_scale;
    bool m_transparent;
    /// The part chosen; the others, in their order less the chosen one, wait in `m_others`.
    QImage m_image;
    std::optional<CRect> m_frame;
    std::vector<Part> m_others;
    int m_chosen = 0;
    CRect m_dirty;
    QRegion* m_touched = nullptr;
    bool m_inFirstUse = false;
    bool m_painting = false;
    bool m_waiting = false;
    std::vector<DrawnText> m_texts;
    friend class PainterHeld;

    /// Declared after the images, which it may be drawing on.
    QPainter m_painter;
    int m_painterHolds = 0;
    QPen m_freshPen;
    QBrush m_freshBrush;
    QPainter::RenderHints m_freshHints;
};

/// A colour as an opaque pixel of the image.
constexpr QRgb ToPixelValue(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

/// Combines a colour with single pixels of a surface through a raster operation, the image's memory found once: for
/// the pixels of a thin line, which a rectangle each would make dear.
class PixelWriter {
public:
    PixelWriter(Surface& surface, COLORREF color, int operation);

    /// A pixel in device pixels of the whole, which lies in the frame.
    void Put(int x, int y)
    {
        QRgb& pixel = m_pixels[(y - m_origin.y) * m_stride + (x - m_origin.x)];
        pixel = m_copies ? m_pen : (pixel & m_whereSet) | (~pixel & m_whereClear) | 0xFF000000;
    }

private:
    QRgb* m_pixels;
    qsizetype m_stride;
    CPoint m_origin;
    QRgb m_pen;
    bool m_copies;
    QRgb m_whereSet = 0, m_whereClear = 0;
};

/// While one lives, the surface's painter stays open from one use to the next, until the image is taken whole, another
/// part is chosen or the pixels go: the many shapes of a window's paint are drawn by one painter.
class PainterHeld {
public:
    explicit PainterHeld(Surface& surface) : m_surface(surface) { ++m_surface.m_painterHolds; }
    ~PainterHeld()
    {
        if (--m_surface.m_painterHolds == 0)
            m_surface.EndPainting();
    }
    PainterHeld(const PainterHeld&) = delete;
    PainterHeld& operator=(const PainterHeld&) = delete;

private:
    Surface& m_surface;
};

/// The surface's painter, set to the coordinates, clip and raster operation of a context that has something visible,
/// for a few calls. One at a time on a surface: the next gives the same painter another state.
class ContextPainter {
public:
    /// Whether Qt cuts what is drawn to the visible part of the reach, or it lies there already, as a shape cut to the
    /// context's clip box does.
    enum class Cut { ToReach, None };

    /// `reach` is the area that will be drawn on.
    ContextPainter(const CDC& dc, const CRect& reach, int operation = R2_COPYPEN, Cut cut = Cut::ToReach);
    /// Ends the painter unless it is held.
    ~ContextPainter();
    ContextPainter(const ContextPainter&) = delete;
    ContextPainter& operator=(const ContextPainter&) = delete;

    QPainter* operator->() const { return &m_painter; }
    QPainter& operator*() const { return m_painter; }

private:
    Surface& m_surface;
    QPainter& m_painter;
};

}  // namespace tt::platform

namespace tt {

/// The platform layer's way into a context.
struct DCAccess {
    static const std::shared_ptr<platform::Surface>& SurfaceOf(const CDC& dc) { return dc.m_surface; }
    static CPoint Origin(const CDC& dc) { return dc.m_origin; }
    static int Operation(const CDC& dc) { return dc.m_operation; }
    /// The part of `rect` that can be drawn on, in the surface's coordinates.
    static CRect Visible(const CDC& dc, const CRect& rect)
    {
        return dc.m_surface ? rect.Moved(dc.m_origin).Intersected(dc.m_clip).Intersected(dc.m_surface->Bounds())
                            : CRect{};
    }
    /// Fills a rectangle through a raster operation.
    static void Fill(const CDC& dc, const CRect& rect, COLORREF color, int operation);
};

}  // namespace tt
