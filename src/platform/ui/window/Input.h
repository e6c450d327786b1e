#pragma once

#include "platform/ui/window/Window.h"

class QKeyEvent;
class QSinglePointEvent;

namespace tt::platform {

/// A running `CWnd::TrackInput`.
struct Tracker {
    HWND window = 0;
    const std::function<bool(const MSG&)>& step;
    bool finished = false;
};

/// Where the keyboard and the mouse stand.
struct InputState {
    HWND focus = 0;
    HWND capture = 0;
    Tracker* tracker = nullptr;
    UINT modifiers = 0;
    UINT mouseFlags = 0;
    CPoint pointer;  ///< on the screen, at the last mouse event
};
extern InputState input;

/// Hands a key or mouse message to the tracking loop. False when none is running.
bool DeliverToTracker(MSG message);
/// Offers a message to `PreTranslateMessage` and the accelerators, from its window upwards. True when one took it.
bool PreTranslate(MSG& message);
/// Turn Qt's events into messages. True when Qt is not to handle the event itself.
bool RouteKey(QWidget& receiver, QKeyEvent& event);
bool RouteMouse(QWidget& receiver, QSinglePointEvent& event);
/// The mouse has left a widget.
void RouteLeave(const QWidget& widget);
/// Gives the focus to a window, or to none, and tells both ends.
void MoveFocus(HWND target);
/// Whether the keyboard follows Qt's focus to `widget`: not into another window while one awaits its activation.
bool KeysFollowQtFocus(const QWidget& widget);
/// Takes the focus and the capture out of a window that is being hidden or destroyed.
void LetGoOfInput(const Window& window);
/// Shows, moves or hides the tool tip for a mouse move.
void UpdateToolTip(HWND window, CPoint point);

}  // namespace tt::platform
