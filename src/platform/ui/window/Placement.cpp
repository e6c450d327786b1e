// A window's place, visibility and look.

#include "frameworkapi/ui/Desktop.h"
#include "platform/ui/draw/Surface.h"
#include "platform/ui/window/Input.h"

#include <QApplication>
#include <algorithm>

namespace tt {

using namespace platform;

namespace {

/// What of `part` lies outside `cover`: the bands above and below it, and those beside it.
void AddUncovered(const CRect& part, const CRect& cover, std::vector<CRect>& parts)
{
    const CRect overlap = part.Intersected(cover);
    // Nothing is covered, so the part stays whole.
    if (overlap.IsRectEmpty()) {
        parts.push_back(part);
        return;
    }
    // A part (0, 0, 10, 10) under a cover (2, 3, 6, 8) leaves (0, 0, 10, 3), (0, 8, 10, 10), (0,
    // 3, 2, 8) and (6, 3, 10, 8). The side bands span only the height of the overlap, so the bands
    // never share a pixel; those along a flush edge are empty and dropped.
    const CRect bands[] = {{part.left, part.top, part.right, overlap.top},
                           {part.left, overlap.bottom, part.right, part.bottom},
                           {part.left, overlap.top, overlap.left, overlap.bottom},
                           {overlap.right, overlap.top, part.right, overlap.bottom}};
    for (const CRect& band : bands) {
        if (!band.IsRectEmpty())
            parts.push_back(band);
    }
}

bool CoversParent(const Window& child)
{
    // Reads the current WS_VISIBLE bit, so a child that is being hidden must be asked about before
    // the bit changes.
    return child.object && !child.destroying && !child.IsControl() && child.widget && !child.IsTopLevel() &&
           (child.style & WS_VISIBLE);
}

}  // namespace

std::vector<CRect> platform::UncoveredParts(const Window& window)
{
    // Starts as the whole client area at the origin, the coordinates that the children's `rect`
    // uses too. Each child cuts pieces from what the earlier ones left; a fully covered window
    // ends with an empty list.
    std::vector<CRect> parts{CRect::At({}, window.rect.Size())};
    for (const HWND handle : window.children) {
        const Window* child = FindWindow(handle);
        if (!child || !CoversParent(*child))
            continue;
        std::vector<CRect> left;
        for (const CRect& part : parts)
            AddUncovered(part, child->rect, left);
        parts = std::move(left);
    }
    return parts;
}

// `was` is the child's former place in the parent's coordinates. The child must still count as
// covering when this is called.
void platform::UncoverInParent(const Window& child, const CRect& was)
{
    const Window* parent = FindWindow(child.parent);
    // A parent shown straight after its painting has not put on the screen what its children cover.
    if (parent && (parent->paintsAroundChildren || ShowsPixelsOnly(*parent)) && parent->object && !parent->destroying &&
        CoversParent(child))
        parent->object->InvalidateRect(was);
}

void platform::SetGeometry(Window& window, const CRect& rect)
{
    const CRect old = std::exchange(window.rect, rect);
    // MoveWindow and Qt may both report the same geometry. The second report ends here, without a
    // message.
    if (old == rect)
        return;
    const DispatchScope scope;
    UncoverInParent(window, old);
    if (old.Size() != rect.Size()) {
        if (window.surface && window.object) {
            // The surface has its new size before WM_SIZE goes out, so a handler that draws finds
            // it fitting.
            window.surface->Resize(rect.Size(), window.surface->Scale());
            window.object->Invalidate();
        }
        SendMessage(window.handle, WM_SIZE);
    } else if (window.object && ShowsPixelsOnly(window)) {
        // What the backing store holds at its new place may be another widget's.
        window.object->Invalidate();
    }
    // Sent for a move and for a change of size, in the latter case after WM_SIZE.
    SendMessage(window.handle, WM_WINDOWPOSCHANGED);
}

void platform::SetShown(Window& window, bool shown)
{
    if (shown == static_cast<bool>(window.style & WS_VISIBLE))
        return;
    const DispatchScope scope;
    // Must come before the bit is cleared: CoversParent would then say no, and the parent would
    // not repaint the place that is laid bare.
    if (!shown)
        UncoverInParent(window, window.rect);
    // Toggling is right only because the test above has made sure that the bit differs from
    // `shown`.
    window.style ^= WS_VISIBLE;
    if (!shown)
        GiveBackPixels(window);
    SchedulePainting();
    SendMessage(window.handle, WM_SHOWWINDOW, shown);
    // Now that it knows it is seen, rather than show black until the painting's turn comes.
    if (shown && window.object)
        PaintShownAgain(window);
}

CRect CWnd::GetRectInParent() const
{
    const Window* window = FindWindow(m_hWnd);
    return window ? window->rect : CRect{};
}

CRect CWnd::GetClientRect() const
{
    return CRect::At({}, GetRectInParent().Size());
}

CRect CWnd::GetWindowRect() const
{
    // The client area moved to its place on the screen; a title bar or frame drawn by the desktop
    // is not included.
    return GetClientRect().Moved(ClientToScreen({}));
}

void CWnd::MoveWindow(const CRect& rect)
{
    Window* window = FindWindow(m_hWnd);
    if (!window)
        return;
    const DispatchScope scope;
    QWidget& widget = *window->widget;
    // A rectangle with its edges swapped gives a negative size, which becomes 0 here.
    const QSize size = ToQRect(rect).size().expandedTo({0, 0});
    // A captioned window without WS_THICKFRAME cannot be resized by the user. The fixed size is
    // renewed before setGeometry, which would otherwise be held to the old one.
    if (!window->IsControl() && window->style & WS_CAPTION && !(window->style & WS_THICKFRAME))
        widget.setFixedSize(size);
    // Qt may limit the size, so SetGeometry is given what the widget reports afterwards and not
    // the `rect` asked for.
    widget.setGeometry({ToQPoint(rect.TopLeft()), size});
    // Qt tells a hidden widget of its new geometry only when it is shown.
    SetGeometry(*window, FromQRect(widget.geometry()));
}

void CWnd::CenterWindow()
{
    const QWidget* owner = DialogParent(GetParent());
    // Without an owner, or when the owner found is this very window, the work area at the mouse
    // pointer serves instead.
    const CPoint center =
        (owner && owner != WidgetOf(this) ? FromQRect(owner->geometry()) : GetWorkArea(GetCursorPos())).CenterPoint();
    const CRect centred = GetClientRect().Moved(center - GetClientRect().CenterPoint());
    // Over a small owner near an edge of the screen, a floating strip say, the window would hang off it: it is moved
    // as little as it takes to lie on the screen, its top left kept on it where it is the larger.
    const CRect work = GetWorkArea(center);
    const auto inside = [](int start, int length, int low, int high) {
        // On a work area from 0 to 1000, a length of 300 at 850 moves to 700. A length of 1200
        // gives min(start, -200) and then 0, so the near edge wins.
        return std::max(low, std::min(start, high - length));
    };
    MoveWindow(CRect::At({inside(centred.left, centred.Width(), work.left, work.right),
                          inside(centred.top, centred.Height(), work.top, work.bottom)},
                         centred.Size()));
}

void CWnd::BringWindowToTop()
{
    if (QWidget* widget = WidgetOf(this))
        widget->raise();
}

CPoint CWnd::ClientToScreen(CPoint point) const
{
    const QWidget* widget = WidgetOf(this);
    return widget ? FromQPoint(widget->mapToGlobal(ToQPoint(point))) : point;
}

CPoint CWnd::ScreenToClient(CPoint point) const
{
    // Subtracts the screen position of the client origin. Without a widget ClientToScreen returns
    // its argument, so the point comes back unchanged.
    return point - ClientToScreen({});
}

CPoint CWnd::MapPoint(CPoint point, const CWnd& other) const
{
    return other.ScreenToClient(ClientToScreen(point));
}

CWnd* CWnd::WindowFromPoint(CPoint screenPoint)
{
    return WindowOf(QApplication::widgetAt(ToQPoint(screenPoint)));
}

void CWnd::ShowWindow(bool show)
{
    Window* window = FindWindow(m_hWnd);
    if (!window)
        return;
    const DispatchScope scope;
    // Done while the window is still shown, so that focus and capture go where LetGoOfInput puts
    // them before Qt hides the widget.
    if (!show && window->style & WS_VISIBLE)
        LetGoOfInput(*window);
    if (!window->object)
        return;
    window->widget->setVisible(show);
    // isHidden tells of the widget's own state, not its parents': a child shown inside a hidden
    // parent gets WS_VISIBLE, and IsWindowVisible checks the enclosing windows.
    SetShown(*window, !window->widget->isHidden());
}

bool CWnd::IsWindowVisible() const
{
    for (HWND handle = m_hWnd; handle; handle = EnclosingWindow(handle)) {
        const Window* window = FindWindow(handle);
        if (!window || !(window->style & WS_VISIBLE))
            return false;
    }
    // A CWnd without a window never enters the loop and must not count as visible.
    return m_hWnd != 0;
}

void CWnd::EnableWindow(bool enable)
{
    if (QWidget* widget = WidgetOf(this))
        widget->setEnabled(enable);
}

bool CWnd::IsWindowEnabled() const
{
    const QWidget* widget = WidgetOf(this);
    // Qt also reports a widget as disabled while its parent is, so this can be false after
    // EnableWindow(true).
    return widget && widget->isEnabled();
}

UINT CWnd::GetStyle() const
{
    const Window* window = FindWindow(m_hWnd);
    return window ? window->style : 0;
}

void CWnd::SetBorder(bool border)
{
    if (Window* window = FindWindow(m_hWnd)) {
        window->style = border ? window->style | WS_BORDER : window->style & ~WS_BORDER;
        window->widget->update();
    }
}

void CWnd::SetWindowText(std::string_view text)
{
    if (QWidget* widget = WidgetOf(this))
        widget->setWindowTitle(ToQString(text));
}

std::string CWnd::GetWindowText() const
{
    const QWidget* widget = WidgetOf(this);
    return widget ? FromQString(widget->windowTitle()) : std::string();
}

// The points are in the widget's own coordinates, and the outline closes itself from the last
// point to the first.
void CWnd::SetWindowRgn(const std::vector<CPoint>& outline)
{
    QPolygon polygon;
    for (const CPoint point : outline)
        polygon << ToQPoint(point);
    if (QWidget* widget = WidgetOf(this))
        widget->setMask(QRegion(polygon));
}

void CWnd::SetWindowTranslucence(int alpha)
{
    if (QWidget* widget = WidgetOf(this))
        widget->setWindowOpacity(alpha / 255.0);
}

void CWnd::SetVQCursor(Cursor cursor)
{
    static const std::map<Cursor, Qt::CursorShape> shapes{
        {Cursor::Wait, Qt::WaitCursor},           {Cursor::Cross, Qt::CrossCursor},
        {Cursor::Text, Qt::IBeamCursor},          {Cursor::Hand, Qt::PointingHandCursor},
        {Cursor::Forbidden, Qt::ForbiddenCursor}, {Cursor::SizeNWSE, Qt::SizeFDiagCursor},
        {Cursor::SizeNESW, Qt::SizeBDiagCursor},  {Cursor::SplitColumns, Qt::SplitHCursor},
        {Cursor::SplitRows, Qt::SplitVCursor},    {Cursor::SizeWE, Qt::SizeHorCursor},
        {Cursor::SizeNS, Qt::SizeVerCursor},      {Cursor::Move, Qt::SizeAllCursor}};
    // A cursor without an entry becomes the arrow.
    const Qt::CursorShape shape = shapes.contains(cursor) ? shapes.at(cursor) : Qt::ArrowCursor;
    // Setting the same shape again is skipped. A picture cursor reports a shape of its own, so
    // going back from it to a standard one still works.
    if (QWidget* widget = WidgetOf(this); widget && widget->cursor().shape() != shape)
        widget->setCursor(shape);
}

void CWnd::SetVQCursor(const CBitmap& picture, CPoint hotSpot)
{
    if (QWidget* widget = WidgetOf(this))
        widget->setCursor(QCursor(QPixmap::fromImage(ToQImage(picture)), hotSpot.x, hotSpot.y));
}

}  // namespace tt
