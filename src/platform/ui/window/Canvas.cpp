// How a window's pixels are painted and reach the screen.

#include "platform/ui/window/Canvas.h"

#include "platform/ui/draw/Surface.h"

#include <QPaintEvent>

#include <set>

namespace tt::platform {
namespace {

/// In order of creation, so that a parent paints before its children.
std::set<HWND> invalidWindows;
bool paintingScheduled = false;

void PaintInvalidWindows()
{
    paintingScheduled = false;
    for (const HWND handle : std::set(invalidWindows)) {
        if (CWnd* window = CWnd::FromHandle(handle))
            window->UpdateWindow();
        else
            invalidWindows.erase(handle);
    }
}

void ShowChangedPixels(HWND handle)
{
    // One pixel more, for rounding at fractional scales.
    if (const Window* window = FindWindow(handle))
        window->widget->update(ToQRect(window->surface->TakeDirty().Inflated(1, 1)));
}

}  // namespace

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
    const Window* window = FindWindow(this);
    if (!window || !window->object)
        return;
    Surface& surface = *window->surface;
    QPainter painter(this);
    // Pixels are made at the first drawing, and they start black.
    if (surface.HasImage())
        painter.drawImage(QRectF({}, QSizeF(surface.Image().size()) / surface.Scale()), surface.Image());
    else
        painter.fillRect(rect(), Qt::black);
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
    if (!window || window->painting || !window->created || window->destroying || !IsWindowVisible())
        return;
    invalidWindows.erase(m_hWnd);
    CDC dc = CDC(*this).Clipped(std::exchange(window->invalid, {}));
    if (dc.GetClipBox().IsRectEmpty())
        return;
    const DispatchScope scope;
    window->painting = true;
    OnPaint(dc);
    window->painting = false;
    if (!window->invalid.IsRectEmpty())
        SchedulePainting();
}

void CWnd::RedrawWindow()
{
    Invalidate();
    UpdateWindow();
}

}  // namespace tt
