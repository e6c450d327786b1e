// How a window's pixels are painted and reach the screen.

#include "platform/ui/window/Canvas.h"

#include "frameworkapi/ui/PaintingHeld.h"
#include "platform/ui/draw/Surface.h"

#include <QPaintEvent>

#include <set>

namespace tt::platform {
namespace {

/// In order of creation, so that a parent paints before its children.
std::set<HWND> invalidWindows;
bool paintingScheduled = false;
/// How many `PaintingHeld` live, and whether the windows are painting what they held back meanwhile.
int paintingHolds = 0;
bool paintingInvalid = false;

void PaintInvalidWindows()
{
    paintingScheduled = false;
    const bool wasPainting = std::exchange(paintingInvalid, true);
    for (const HWND handle : std::set(invalidWindows)) {
        if (CWnd* window = CWnd::FromHandle(handle))
            window->UpdateWindow();
        else
            invalidWindows.erase(handle);
    }
    paintingInvalid = wasPainting;
}

void ShowChangedPixels(HWND handle)
{
    // One pixel more, for rounding at fractional scales.
    if (const Window* window = FindWindow(handle))
        window->widget->update(ToQRect(window->surface->TakeDirty().Inflated(1, 1)));
}

/// A window that paints around its children keeps the pixels of the part that they leave uncovered, where that is
/// less than half of it: a view whose windows fill it but for the lines between them would otherwise keep an image of
/// its whole size that nobody sees.
void FrameUncovered(Window& window)
{
    CRect uncovered;
    for (const CRect& part : UncoveredParts(window))
        uncovered = uncovered.United(part);
    const CRect whole = CRect::At({}, window.rect.Size());
    const auto area = [](const CRect& rect) { return static_cast<std::int64_t>(rect.Width()) * rect.Height(); };
    const CRect frame = 2 * area(uncovered) < area(whole) ? uncovered : whole;
    const CRect was = window.surface->Bounds();
    window.surface->Confine(frame);
    // What the frame takes in anew was not kept.
    if (!was.Contains(frame))
        window.invalid = window.invalid.United(frame);
}

}  // namespace

void GiveBackPixels(Window& window)
{
    // A painter may still be drawing on the image.
    if (window.surface && window.surface->HasImage() && !window.painting && window.object) {
        window.surface->Release();
        window.pixelsGivenBack = true;
        // All of it is painted again before it is seen.
        window.invalid = CRect::At({}, window.rect.Size());
        invalidWindows.insert(window.handle);
    }
    for (const HWND handle : window.children) {
        Window* child = FindWindow(handle);
        if (child && child->widget && !child->IsTopLevel())
            GiveBackPixels(*child);
    }
}

void PaintShownAgain(Window& window)
{
    // Its record stays readable should the painting end it.
    const DispatchScope scope;
    if (window.pixelsGivenBack && window.object)
        window.object->UpdateWindow();
    if (!window.object)
        return;
    for (const HWND handle : std::vector(window.children)) {
        Window* child = FindWindow(handle);
        if (child && child->widget && !child->IsTopLevel() && child->style & WS_VISIBLE)
            PaintShownAgain(*child);
    }
}

void SchedulePainting()
{
    if (!invalidWindows.empty() && !std::exchange(paintingScheduled, true))
        PostToUiThread(PaintInvalidWindows);
}

Canvas::Canvas()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    // Else it would inherit whatever shape its parent last set.
    setCursor(Qt::ArrowCursor);
}

void Canvas::Serve(Window& window)
{
    window.surface = std::make_shared<Surface>(window.rect.Size(), Surface::ScreenScale(), false);
    window.surface->onDirty = [handle = window.handle] { PostToUiThread([handle] { ShowChangedPixels(handle); }); };
    window.object->Invalidate();
    setFocusPolicy(window.style & WS_TABSTOP ? Qt::StrongFocus : Qt::NoFocus);
    if (window.style & WS_CAPTION && !(window.style & WS_THICKFRAME))
        setFixedSize(size());
}

void Canvas::paintEvent(QPaintEvent*)
{
    // Nothing of the window's own runs here: a loop that its painting ran would make Qt paint inside its painting.
    const Window* window = FindWindow(this);
    if (!window || !window->object)
        return;
    Surface& surface = *window->surface;
    QPainter painter(this);
    // Pixels are made at the first drawing, and they start black, as does what lies outside a frame.
    const QRect frame = ToQRect(surface.Bounds());
    if (!surface.HasImage()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        if (frame != rect()) {
            painter.setClipRegion(QRegion(rect()).subtracted(frame));
            painter.fillRect(rect(), Qt::black);
            painter.setClipping(false);
        }
        painter.drawImage(QRectF(frame.topLeft(), QSizeF(surface.Image().size()) / surface.Scale()), surface.Image());
    }
    if (window->style & WS_BORDER) {
        painter.setPen(ToQColor(COLOR_3DDKSHADOW));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (surface.Scale() != devicePixelRatioF()) {
        // The window has moved to a screen with another pixel ratio.
        surface.Resize(surface.Size(), devicePixelRatioF());
        window->object->Invalidate();
    }
}

}  // namespace tt::platform

namespace tt {

using namespace platform;

void CWnd::Invalidate()
{
    InvalidateRect(GetClientRect());
}

void CWnd::InvalidateRect(const CRect& rect)
{
    Window* window = FindWindow(m_hWnd);
    if (!window)
        return;
    if (window->IsControl()) {
        window->widget->update(ToQRect(rect));
        return;
    }
    window->invalid = window->invalid.United(rect.Intersected(GetClientRect()));
    if (window->invalid.IsRectEmpty())
        return;
    invalidWindows.insert(m_hWnd);
    SchedulePainting();
}

void CWnd::UpdateWindow()
{
    Window* window = FindWindow(m_hWnd);
    if (!window || window->painting || !window->created || window->destroying)
        return;
    if (!IsWindowVisible()) {
        // What was drawn on it straight since it was hidden is drawn again when it is shown.
        if (window->pixelsGivenBack)
            window->surface->Release();
        return;
    }
    if (paintingHolds > 0 && !paintingInvalid) {
        if (!window->invalid.IsRectEmpty())
            invalidWindows.insert(m_hWnd);
        return;
    }
    invalidWindows.erase(m_hWnd);
    if (window->paintsAroundChildren)
        FrameUncovered(*window);
    CDC dc = CDC(*this).Clipped(std::exchange(window->invalid, {}));
    if (dc.GetClipBox().IsRectEmpty())
        return;
    const DispatchScope scope;
    window->painting = true;
    OnPaint(dc);
    window->painting = false;
    window->pixelsGivenBack = false;
    if (!window->invalid.IsRectEmpty())
        SchedulePainting();
}

void CWnd::RedrawWindow()
{
    Invalidate();
    UpdateWindow();
}

PaintingHeld::PaintingHeld()
{
    ++paintingHolds;
}

PaintingHeld::~PaintingHeld()
{
    if (--paintingHolds == 0)
        SchedulePainting();
}

}  // namespace tt
