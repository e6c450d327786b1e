/*
 * Keeps the pixels that device contexts draw on, with what has changed and which texts were drawn.
 * The image is made at its first use, in device pixels, while sizes, parts and changed areas are
 * in logical units. Drawing goes either through one `QPainter`, which `ContextPainter` sets up for
 * a context and which may stay open between uses, or straight to the pixels, as `DCAccess::Fill`
 * does. A surface may be split into parts with an image each; one is chosen at a time, and the
 * pixel and painter methods work on that one. Whatever moves or replaces an image ends the painter
 * first.
 */
#include "platform/ui/draw/Surface.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/ImageReserve.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstring>

namespace tt::platform {
namespace {

constexpr int kLargestSide = 16384;
constexpr QRgb kOpaque = 0xFF000000;

// Shared by all surfaces. While it is off, `NoteText` records nothing.
bool keepTexts = false;

CSize Bounded(CSize size)
{
    return {std::clamp(size.cx, 0, kLargestSide), std::clamp(size.cy, 0, kLargestSide)};
}

QPainter::CompositionMode CompositionOf(int operation)
{
    using enum QPainter::CompositionMode;
    // The order is that of the operation numbers from `R2_BLACK` on, since the difference is the
    // index. `R2_COPYPEN` falls on `SourceOver`, so smoothed edges blend.
    static constexpr std::array modes{RasterOp_ClearDestination,        RasterOp_NotSourceAndNotDestination,
                                      RasterOp_NotSourceAndDestination, RasterOp_NotSource,
                                      RasterOp_SourceAndNotDestination, RasterOp_NotDestination,
                                      RasterOp_SourceXorDestination,    RasterOp_NotSourceOrNotDestination,
                                      RasterOp_SourceAndDestination,    RasterOp_NotSourceXorDestination,
                                      CompositionMode_Destination,      RasterOp_NotSourceOrDestination,
                                      CompositionMode_SourceOver,       RasterOp_SourceOrNotDestination,
                                      RasterOp_SourceOrDestination,     RasterOp_SetDestination};
    // The remainder keeps a number outside the sixteen operations within the table.
    return modes[static_cast<UINT>(operation - R2_BLACK) % modes.size()];
}

/// One store a pixel is what a plain loop compiles to: a few pixels, then copies that double what is filled.
void FillRow(std::span<QRgb> row, QRgb pixel)
{
    constexpr std::size_t kStoredOneByOne = 16;
    std::size_t filled = std::min(row.size(), kStoredOneByOne);
    std::fill_n(row.begin(), filled, pixel);
    while (filled < row.size()) {
        // Never more than is already filled, so source and target do not overlap. A row of 100
        // grows from 16 to 32, 64 and 100.
        const std::size_t copied = std::min(filled, row.size() - filled);
        std::memcpy(row.data() + filled, row.data(), copied * sizeof(QRgb));
        filled += copied;
    }
}

/// What a raster operation keeps of the pixels that are set and that are clear: its number, less one, is its truth
/// table over the pen's bit and the pixel's bit.
std::pair<QRgb, QRgb> OperationMasks(QRgb pen, int operation)
{
    // For `R2_XORPEN` the table is 0b0110: set pixels keep `~pen` and clear ones take `pen`, which
    // together is an exclusive or.
    const auto result = [&](int penSet, int penClear) {
        const int table = operation - R2_BLACK;
        return (table & penSet ? pen : 0) | (table & penClear ? ~pen : 0);
    };
    return {result(0b1000, 0b0010), result(0b0100, 0b0001)};
}

}  // namespace

Surface::Surface(CSize size, double scale, bool transparent)
    : m_size(Bounded(size)), m_scale(scale), m_transparent(transparent)
{
}

Surface::Surface(const QImage& picture)
    : Surface({static_cast<int>(picture.width() / picture.devicePixelRatio()),
               static_cast<int>(picture.height() / picture.devicePixelRatio())},
              picture.devicePixelRatio(), true)
{
    m_image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The ratio lives on in `m_scale` alone. Left on the image, it would make Qt scale the drawing
    // a second time.
    m_image.setDevicePixelRatio(1);
}

Surface::~Surface()
{
    EndPainting();
}

double Surface::ScreenScale()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1;
}

void Surface::KeepTexts(bool keep)
{
    keepTexts = keep;
}

QImage Surface::NewImage() const
{
    const CRect device = ToDevice(Bounds());
    // At least one pixel each way: an image of no size is null, which `Pixels` takes for one not
    // yet made.
    const QSize size(std::max(1, device.Width()), std::max(1, device.Height()));
    const QImage::Format format = m_transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QRgb empty = m_transparent ? 0 : kOpaque;
    // An image from the reserve already holds `empty` throughout.
    if (std::optional<QImage> reserved = TakeReservedImage(size, format, empty))
        return *std::move(reserved);
    QImage image(size, format);
    if (image.isNull())
        throw std::bad_alloc();
    image.fill(empty);
    return image;
}

// For a caller that opens a painter of its own: an image takes one active painter at a time.
// `Pixels` leaves the surface's painter open.
QImage& Surface::Image()
{
    EndPainting();
    return Pixels();
}

QImage& Surface::Pixels()
{
    // `m_inFirstUse` stops the callback from starting itself again when it draws on this same
    // surface. The exchange stands last, so the flag is set only when the callback will run.
    if ((m_image.isNull() || m_waiting) && !m_painting && onFirstUse && !std::exchange(m_inFirstUse, true)) {
        onFirstUse();
        m_inFirstUse = false;
    }
    // Looked at again after the callback, which may have made the image by drawing.
    if (m_image.isNull())
        m_image = NewImage();
    return m_image;
}

QPainter& Surface::Painter()
{
    // A painter that has just begun has its default state, which is remembered here for later
    // uses.
    if (!m_painter.isActive()) {
        m_painter.begin(&Pixels());
        m_freshPen = m_painter.pen();
        m_freshBrush = m_painter.brush();
        m_freshHints = m_painter.renderHints();
        return m_painter;
    }
    // What a use may change is put back as it began; each of these costs little when it is unchanged.
    m_painter.setPen(m_freshPen);
    m_painter.setBrush(m_freshBrush);
    if (m_painter.renderHints() != m_freshHints) {
        // Setting hints only adds to them, so those that a use has switched on are cleared first.
        m_painter.setRenderHints(~m_freshHints, false);
        m_painter.setRenderHints(m_freshHints);
    }
    // The clip and the composition mode are not put back here; `ContextPainter` sets both each
    // time.
    m_painter.resetTransform();
    return m_painter;
}

void Surface::EndPainting()
{
    if (m_painter.isActive())
        m_painter.end();
}

// Frees the pixels but keeps the size, the parts and the noted texts; the next use makes an image
// anew.
void Surface::Release()
{
    EndPainting();
    m_image = {};
    for (Part& part : m_others)
        part.image = {};
    m_dirty = {};
    m_waiting = false;
}

std::vector<CRect> Surface::Parts() const
{
    std::vector<CRect> parts;
    ForEachPart([&](const CRect& frame, const QImage&) { parts.push_back(frame); });
    return parts;
}

void Surface::ChoosePart(int index)
{
    if (index == m_chosen || index < 0 || index >= PartCount())
        return;
    // The painter draws on `m_image`, which is about to move.
    EndPainting();
    // The chosen part goes back to its place among the others, and the new one leaves it.
    m_others.insert(m_others.begin() + m_chosen, {Bounds(), std::move(m_image)});
    // For this moment `m_others` holds all parts in order, so `index` fits it directly. With B
    // chosen of A, B and C, the others are A and C; choosing 2 puts B back between them and takes
    // C, leaving A and B.
    Part chosen = std::move(m_others[index]);
    m_others.erase(m_others.begin() + index);
    m_frame = chosen.frame;
    m_image = std::move(chosen.image);
    m_chosen = index;
}

// Where parts overlap, the first one wins. A point outside all of them leaves the choice as it
// was.
bool Surface::ChoosePartAt(CPoint point)
{
    const std::vector<CRect> parts = Parts();
    const auto holding = std::ranges::find_if(parts, [&](const CRect& part) { return part.PtInRect(point); });
    if (holding == parts.end())
        return false;
    ChoosePart(static_cast<int>(holding - parts.begin()));
    return true;
}

void Surface::SetParts(std::span<const CRect> parts, bool keepDrawn)
{
    const CRect whole = CRect::At({}, m_size);
    std::vector<CRect> wanted;
    for (const CRect& part : parts)
        wanted.push_back(part.Intersected(whole));
    // One part that is the whole keeps the whole, as does none at all.
    const bool keepsWhole = wanted.empty() || (wanted.size() == 1 && wanted.front() == whole);
    // The same parts as before keep their images untouched.
    if (keepsWhole ? !m_frame && m_others.empty() : wanted == Parts())
        return;
    EndPainting();
    // These copies keep the old pixels alive while the members are cleared.
    const std::vector<Part> old = DrawnParts();
    m_image = {};
    m_others.clear();
    m_chosen = 0;
    m_frame = keepsWhole ? std::nullopt : std::optional(wanted.front());
    if (!keepsWhole) {
        for (const CRect& part : std::span(wanted).subspan(1))
            m_others.push_back({part, {}});
    }
    if (!keepDrawn)
        return;
    // What each part held before is copied into the new ones that overlap it.
    for (int index = PartCount() - 1; index >= 0; --index) {
        // Counting down leaves the first part chosen at the end.
        ChoosePart(index);
        // A part that nothing overlaps is skipped, so no image is made for it yet.
        const bool overlaps =
            std::ranges::any_of(old, [&](const Part& was) { return !was.frame.Intersected(Bounds()).IsRectEmpty(); });
        if (!overlaps)
            continue;
        // Ends with each round of the loop, before `ChoosePart` moves the image it draws on.
        QPainter painter(&Image());
        for (const Part& was : old)
            painter.drawImage(ToQPoint(CPoint{ToDevice(was.frame.left), ToDevice(was.frame.top)} - ImageOrigin()),
                              was.image);
    }
    ForgetTextsOutside(Parts());
}

// A text belongs where its centre lies, so one that crosses an edge is kept or dropped whole.
void Surface::ForgetTextsOutside(std::span<const CRect> parts)
{
    std::erase_if(m_texts, [&](const DrawnText& drawn) {
        return std::ranges::none_of(parts, [&](const CRect& part) { return part.PtInRect(drawn.rect.CenterPoint()); });
    });
}

std::vector<Surface::Part> Surface::DrawnParts() const
{
    std::vector<Part> drawn;
    ForEachPart([&](const CRect& frame, const QImage& image) {
        if (!image.isNull())
            drawn.push_back({frame, image});
    });
    return drawn;
}

void Surface::Resize(CSize size, double scale)
{
    EndPainting();
    const std::vector<Part> old = DrawnParts();
    m_image = {};
    m_others.clear();
    m_chosen = 0;
    m_size = Bounded(size);
    // The window's painting chooses its frame again.
    m_frame.reset();
    // The exchange stands first so that the new scale is stored in any case. Pixels drawn at
    // another scale would not fit and are dropped.
    if (std::exchange(m_scale, scale) == scale && !old.empty()) {
        QPainter painter(&Image());
        for (const Part& was : old)
            painter.drawImage(ToQPoint(CPoint{ToDevice(was.frame.left), ToDevice(was.frame.top)}), was.image);
    }
    std::erase_if(m_texts, [&](const DrawnText& drawn) { return !Bounds().PtInRect(drawn.rect.CenterPoint()); });
}

// The rectangle is in device pixels and must already be cut to the chosen part. Marking the change
// and forgetting covered texts is left to the caller.
void Surface::FillDevice(const CRect& rect, COLORREF color, int operation)
{
    if (rect.IsRectEmpty())
        return;
    const QRgb pen = ToPixelValue(color);
    QRgb* const top = DevicePixel(rect.left, rect.top);
    if (operation == R2_COPYPEN) {
        FillRow(std::span(top, rect.Width()), pen);
        if (rect.Height() > 1)
            RepeatFirstRow(rect);
        return;
    }
    const auto [whereSet, whereClear] = OperationMasks(pen, operation);
    // A row of 32-bit pixels has no padding, so the width serves as the step from row to row.
    const qsizetype stride = Pixels().width();
    for (int y = 0; y < rect.Height(); ++y) {
        // The operation works on the alpha bits too: an exclusive or of two opaque pixels would
        // leave them transparent, so they are set again.
        for (QRgb& pixel : std::span(top + y * stride, rect.Width()))
            pixel = (pixel & whereSet) | (~pixel & whereClear) | kOpaque;
    }
}

// `inked` has an entry for each pixel along the line, counted from the start of `band`: by row
// when vertical, by column otherwise. It must be at least that long.
void Surface::FillDeviceDashes(const CRect& band, std::span<const std::uint8_t> inked, bool vertical, COLORREF color,
                               int operation)
{
    if (band.IsRectEmpty())
        return;
    const auto [whereSet, whereClear] = OperationMasks(ToPixelValue(color), operation);
    const qsizetype stride = Pixels().width();
    QRgb* const top = DevicePixel(band.left, band.top);
    for (int y = 0; y < band.Height(); ++y) {
        const std::span row(top + y * stride, band.Width());
        for (int x = 0; x < band.Width(); ++x) {
            if (inked[vertical ? y : x])
                row[x] = (row[x] & whereSet) | (~row[x] & whereClear) | kOpaque;
        }
    }
}

void Surface::RepeatFirstRow(const CRect& rect)
{
    const qsizetype stride = Pixels().width();
    const std::size_t bytes = static_cast<std::size_t>(rect.Width()) * sizeof(QRgb);
    QRgb* const first = DevicePixel(rect.left, rect.top);
    for (int y = 1; y < rect.Height(); ++y)
        std::memcpy(first + y * stride, first, bytes);
}

void Surface::Touch(const CRect& rect)
{
    // Collects the exact region, where `m_dirty` grows to one rectangle around everything.
    if (m_touched)
        *m_touched += ToQRect(rect);
    const bool wasClean = m_dirty.IsRectEmpty();
    m_dirty = m_dirty.United(rect);
    // Called only as the surface turns from clean to changed; further drawing adds to `m_dirty`
    // silently until that is emptied.
    if (wasClean && !m_dirty.IsRectEmpty() && onDirty)
        onDirty();
}

void Surface::NoteText(std::string_view text, const CRect& rect, COLORREF color)
{
    if (!keepTexts || rect.IsRectEmpty())
        return;
    // Drawing the same text again in the same place replaces its note instead of adding one at
    // each repaint.
    std::erase_if(m_texts, [&](const DrawnText& drawn) { return drawn.rect == rect && drawn.text == text; });
    m_texts.push_back({std::string(text), rect, color});
}

void Surface::ForgetTexts(const CRect& covered)
{
    // Rules and cursor lines cross a text without hiding it.
    constexpr int thinnestCover = 4;
    // The thinner side decides: a cover of 200 by 3 forgets nothing, one of 200 by 4 does.
    if (!m_texts.empty() && std::min(covered.Width(), covered.Height()) >= thinnestCover)
        std::erase_if(m_texts, [&](const DrawnText& drawn) { return covered.PtInRect(drawn.rect.CenterPoint()); });
}

ContextPainter::ContextPainter(const CDC& dc, const CRect& reach, int operation, Cut cut)
    : m_surface(*DCAccess::SurfaceOf(dc)), m_painter(m_surface.Painter())
{
    Surface& surface = m_surface;
    const CRect visible = DCAccess::Visible(dc, reach);
    surface.Touch(visible);
    const QPoint origin = ToQPoint(surface.ImageOrigin());
    // The clip is in device pixels, so it has to be set before the transform below, while the
    // painter still has none.
    if (cut == Cut::ToReach)
        m_painter.setClipRect(ToQRect(surface.ToDevice(visible)).translated(-origin));
    else
        m_painter.setClipping(false);
    m_painter.setCompositionMode(CompositionOf(operation));
    const double scale = surface.Scale();
    // With a scale of 1.5, a context origin of 10,20 and an image origin of 0,6, the shift is
    // 15,24.
    const QPointF shift = QPointF(ToQPoint(DCAccess::Origin(dc))) * scale - QPointF(origin);
    m_painter.setTransform({scale, 0, 0, scale, shift.x(), shift.y()});
}

// Takes a bare pointer into the chosen part's image, so it must not outlive a `Resize`, `Release`
// or change of part.
PixelWriter::PixelWriter(Surface& surface, COLORREF color, int operation)
    : m_pixels(reinterpret_cast<QRgb*>(surface.Pixels().bits())), m_stride(surface.Pixels().width()),
      m_origin(surface.ImageOrigin()), m_pen(ToPixelValue(color)), m_copies(operation == R2_COPYPEN)
{
    std::tie(m_whereSet, m_whereClear) = OperationMasks(m_pen, operation);
}

ContextPainter::~ContextPainter()
{
    // A surface that holds its painter keeps it open for the next use, which saves beginning anew.
    if (!m_surface.HoldsPainter())
        m_surface.EndPainting();
}

}  // namespace tt::platform

namespace tt {

void DCAccess::Fill(const CDC& dc, const CRect& rect, COLORREF color, int operation)
{
    const CRect visible = Visible(dc, rect);
    if (visible.IsRectEmpty())
        return;
    dc.m_surface->FillDevice(dc.m_surface->ToDevice(visible), color, operation);
    dc.m_surface->Touch(visible);
    // The other operations mix with what is there, so a text below may still be readable.
    if (operation == R2_COPYPEN)
        dc.m_surface->ForgetTexts(visible);
}

}  // namespace tt
