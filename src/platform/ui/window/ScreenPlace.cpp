// Where a window stands on the screen, as the window system has it.

#include "platform/ui/window/ScreenPlace.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace tt::platform {
namespace {

/// Where the X server has a window's top left. Qt takes a window's place from the notices of the window manager, and a
/// manager that takes a restored window into its frame can report it at the screen's top left while it stays where it
/// was put: Qt then places the window's popups and questions from the wrong origin, and the window is saved there.
std::optional<QPoint> PlaceOnServer(const QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* handle = window.windowHandle();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !handle || !handle->handle())
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto id = static_cast<xcb_window_t>(handle->winId());
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint place(reply->dst_x, reply->dst_y);
    std::free(reply);
    return place / window.devicePixelRatio();
}

/// Tells Qt where the window really is, as the window manager itself would: by a notice sent to the window.
void TellPlace(const QWidget& window, QPoint place)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    const QSize size = window.size() * window.devicePixelRatio();
    place *= window.devicePixelRatio();
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = id;
    notice.window = id;
    notice.x = static_cast<std::int16_t>(place.x());
    notice.y = static_cast<std::int16_t>(place.y());
    notice.width = static_cast<std::uint16_t>(size.width());
    notice.height = static_cast<std::uint16_t>(size.height());
    xcb_send_event(x11->connection(), 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
    xcb_flush(x11->connection());
}

}  // namespace

ScreenPlaces& WindowSystemPlaces()
{
    static ScreenPlaces places{PlaceOnServer, TellPlace};
    return places;
}

void ConfirmPlace(QWidget& window)
{
    if (!window.isWindow() || window.windowType() == Qt::Popup || window.windowType() == Qt::ToolTip ||
        window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        return;
    const ScreenPlaces& places = WindowSystemPlaces();
    const std::optional<QPoint> place = places.read(window);
    if (place && *place != window.geometry().topLeft())
        places.tell(window, *place);
}

}  // namespace tt::platform
