/*
 * Gives a band its drag handle and tells an X desktop how to treat the band's window. The grip
 * turns press, move and release into calls of one callback in screen coordinates, and keeps quiet
 * until the pointer has really moved. The desktop functions set window properties through Qt's own
 * X connection and do nothing when there is none.
 */
#include "platform/framework/DesktopBand.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <xcb/xcb.h>

namespace tt::platform {
namespace {

// Counted as horizontal plus vertical distance, so 2 across and 2 down is enough.
constexpr int kDragThreshold = 4;

/// The X connection, when the desktop is X's.
xcb_connection_t* X11()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    // The 0 asks the server to make the atom if it does not exist yet.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // The reply is allocated with malloc and belongs to the caller; freeing null after a failure
    // does no harm.
    std::free(reply);
    return atom;
}

template <std::size_t N>
void SetProperty(QWidget& window, std::string_view name, xcb_atom_t type, const std::array<std::uint32_t, N>& values)
{
    xcb_connection_t* connection = X11();
    if (!connection)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        Atom(connection, name), type, 32, N, values.data());
    // Requests wait in a buffer on the client's side until flushed.
    xcb_flush(connection);
}

}  // namespace

BandGrip::BandGrip(Dragged dragged) : m_dragged(std::move(dragged))
{
    setCursor(Qt::SizeAllCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void BandGrip::paintEvent(QPaintEvent*)
{
    // Two columns of dots, as a rebar's grip.
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
    for (int y = 3; y + 2 < height(); y += 3) {
        for (const int x : {1, 4}) {
            painter.fillRect(x, y, 1, 1, light);
            painter.fillRect(x + 1, y + 1, 1, 1, dark);
        }
    }
}

void BandGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = event->globalPosition().toPoint();
    // The press measured from the parent's corner: pressed at 105, 52 with the parent at 100, 50
    // gives 5, 2. The grip therefore needs a parent widget.
    m_offset = *m_pressed - parentWidget()->mapToGlobal(QPoint());
    m_moved = false;
}

void BandGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint pointer = event->globalPosition().toPoint();
    // Stays true once set, so dragging back to the start is still a drag and not a click.
    m_moved = m_moved || (pointer - *m_pressed).manhattanLength() >= kDragThreshold;
    if (m_moved)
        m_dragged(pointer, m_offset, false);
}

void BandGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    // Cleared before the callback, so the drag is over by the time the drop is handled. A press
    // without movement ends here with no call.
    m_pressed.reset();
    if (m_moved)
        m_dragged(event->globalPosition().toPoint(), m_offset, true);
}

void ReserveTopEdge(QWidget& window)
{
    // In the root window's pixels: left, right, top, bottom, then the start and end of each edge's reserve.
    const qreal ratio = window.devicePixelRatioF();
    const QRect place = window.geometry();
    // The properties hold unsigned numbers, so a coordinate left of or above the screen's origin
    // becomes 0.
    const auto device = [ratio](int value) { return static_cast<std::uint32_t>(std::max(0.0, value * ratio)); };
    // QRect's bottom is its last row, hence the 1: a window at the top, 30 high, at a ratio of 1.5
    // reserves 45 pixels.
    const std::array<std::uint32_t, 12> partial{
        0, 0, device(place.bottom() + 1), 0, 0, 0, 0, 0, device(place.left()), device(place.right()), 0, 0};
    SetProperty(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, partial);
    // The older form with four values, for window managers that do not read the partial one.
    SetProperty(window, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, std::array<std::uint32_t, 4>{0, 0, partial[2], 0});
}

void MarkAsDesktopBand(QWidget& window)
{
    // Checked here too, because Atom below needs a connection before SetProperty makes its own
    // check.
    xcb_connection_t* connection = X11();
    if (!connection)
        return;
    SetProperty(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                std::array<std::uint32_t, 1>{Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK")});
}

}  // namespace tt::platform
