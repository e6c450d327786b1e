#pragma once

// Ties our windows and values to Qt's, for the rest of the platform layer.

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Wnd.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>

class QMenu;
class QWidget;

namespace tt {
class CMenu;
}

namespace tt::platform {

/// Makes `window` with a Qt widget as its body, in place of `CWnd::Create`, and takes over the widget.
///
/// The widget is put into the parent's widget, and may be moved on into any layout: place, size and visibility follow
/// it. An empty `rect` leaves its geometry alone. A widget that is a window of its own (a dialog, a main window) stays
/// one. Keys pass `PreTranslateMessage`, the accelerators and the key handlers before the widget gets them; mouse
/// handlers are told first and the widget gets the event as well. A close request becomes `OnClose`. When Qt deletes
/// the widget, the window is destroyed.
TT_API bool AttachWidget(CWnd& window, QWidget* widget, CWnd* parent, const CRect& rect = {},
                         UINT style = WS_CHILD | WS_VISIBLE, int id = 0);
/// Destroys a window made by `AttachWidget` and hands its widget back, hidden, alive and without a parent, for a
/// widget that serves one window after another.
TT_API void ReleaseWidget(CWnd& window);
/// The widget of a window; null when there is no window.
TT_API QWidget* WidgetOf(const CWnd* window);
/// The window whose widget is or holds `widget`, else null.
TT_API CWnd* WindowOf(const QWidget* widget);
/// The top-level widget that a dialog of `window` belongs to: its own, else the active one, else the main window.
TT_API QWidget* DialogParent(const CWnd* window);
/// Calls `watcher` with the window that has just got the keyboard focus (0 for none), after both ends were told.
TT_API void SetFocusWatcher(std::function<void(HWND focus)> watcher);
/// The window that the user asked for and the desktop has yet to activate, whose widget with the keyboard gets what is
/// typed meanwhile (the workspace hands it on): Qt's focus moving in another window, as when the desktop activates the
/// window behind late, leaves the keyboard where it is. Null ends the wait; the keyboard is then where Qt has it in the
/// active window, as after a click there.
TT_API void AwaitActivation(QWidget* window);

/// While one lives, destroyed windows keep their widgets and `OwnedWnd`s their objects. Message dispatch holds one;
/// hold one too around a call from a Qt signal into the product.
class TT_API DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

/// Adds the items to a Qt menu. A chosen item's command is posted to `owner`.
TT_API void FillMenu(QMenu& target, const CMenu& menu, HWND owner);

/// GBK text as Qt's, and back.
TT_API QString ToQString(std::string_view text);
TT_API std::string FromQString(const QString& text);
/// A real file name as Qt's.
TT_API QString PathToQString(const std::filesystem::path& path);
/// The Qt font that stands in for ours.
TT_API QFont ToQFont(const CFont& font);
/// A picture as Qt's, and back.
TT_API QImage ToQImage(const CBitmap& bitmap);
TT_API QIcon ToQIcon(const CBitmap& bitmap);
TT_API CBitmap FromQImage(const QImage& image);

inline QColor ToQColor(COLORREF color)
{
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

/// A colour as a style sheet writes it.
inline QString CssColor(COLORREF color)
{
    return QString::asprintf("#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
}
inline COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
inline QPoint ToQPoint(CPoint point)
{
    return {point.x, point.y};
}
inline CPoint FromQPoint(QPoint point)
{
    return {point.x(), point.y()};
}
inline QRect ToQRect(const CRect& rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}
inline CRect FromQRect(const QRect& rect)
{
    return CRect::At({rect.x(), rect.y()}, {rect.width(), rect.height()});
}

}  // namespace tt::platform
