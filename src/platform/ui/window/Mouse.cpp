// The capture and the route of a mouse event.

#include "platform/ui/window/Input.h"
#include "platform/ui/window/KeyCodes.h"

#include <QApplication>

namespace tt::platform {
namespace {

/// A left press that may become a drag.
struct Press {
    // 0 when no drag can start: after a release, after another button or a wheel turn, and once
    // OnDrag has been called.
    HWND window = 0;
    // In the window's client coordinates, like the points of the moves it is compared with.
    CPoint point;
};

/// The last event that was left to Qt, which may offer it again to each enclosing widget.
struct PassedEvent {
    QPointer<QWidget> receiver;
    HWND window = 0;
    UINT message = WM_NULL;
    quint64 time = 0;
};

// The window that got the last move and is still owed a WM_MOUSELEAVE.
HWND hovered = 0;
Press press;
PassedEvent passed;
int wheelRemainder = 0;

UINT MessageOf(const QSinglePointEvent& event)
{
    if (event.type() == QEvent::Wheel)
        return WM_MOUSEWHEEL;
    if (event.type() == QEvent::MouseMove)
        return WM_MOUSEMOVE;
    const bool up = event.type() == QEvent::MouseButtonRelease;
    // Only the left button has a double-click message; a second quick press of the right or middle
    // one is an ordinary press. Other buttons give WM_NULL, which RouteMouse leaves to Qt.
    switch (event.button()) {
    case Qt::LeftButton:
        return up ? WM_LBUTTONUP : event.type() == QEvent::MouseButtonDblClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    case Qt::RightButton: return up ? WM_RBUTTONUP : WM_RBUTTONDOWN;
    case Qt::MiddleButton: return up ? WM_MBUTTONUP : WM_MBUTTONDOWN;
    default: return WM_NULL;
    }
}

void NoteState(const QSinglePointEvent& event)
{
    const auto flag = [](bool held, UINT value) { return held ? value : 0; };
    input.modifiers = FromQtModifiers(event.modifiers());
    input.pointer = FromQPoint(event.globalPosition().toPoint());
    input.mouseFlags =
        flag(event.buttons() & Qt::LeftButton, MK_LBUTTON) | flag(event.buttons() & Qt::RightButton, MK_RBUTTON) |
        flag(event.buttons() & Qt::MiddleButton, MK_MBUTTON) | flag(input.modifiers & Modifier::Shift, MK_SHIFT) |
        flag(input.modifiers & Modifier::Ctrl, MK_CONTROL);
}

/// Touch pads turn the wheel in small steps, which are gathered into whole notches.
int WholeNotches(const QWheelEvent& event)
{
    // With a WHEEL_DELTA of 120, three steps of 50 give 0, 0 and 120, and 30 stays for the next
    // turn. Division rounds toward zero, so turning back works alike.
    wheelRemainder += event.angleDelta().y();
    const int whole = wheelRemainder / WHEEL_DELTA * WHEEL_DELTA;
    wheelRemainder -= whole;
    return whole;
}

void SetHovered(HWND window)
{
    if (const HWND left = std::exchange(hovered, window); left != window) {
        CWnd::HideToolTip();
        SendMessage(left, WM_MOUSELEAVE);
    }
}

void NoticeDrag(const MSG& move)
{
    if (press.window != move.hwnd || !(move.wParam & MK_LBUTTON))
        return;
    if (ToQPoint(move.Point() - press.point).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the call, so a press starts one drag at most, even if moves arrive while
    // OnDrag runs.
    if (CWnd* window = CWnd::FromHandle(std::exchange(press.window, 0)))
        window->OnDrag(press.point);
}

/// False when the message was taken on its way.
bool Deliver(MSG message)
{
    if (message.message != WM_MOUSEMOVE) {
        CWnd::HideToolTip();
        // Any message but a move replaces the pending press, and only WM_LBUTTONDOWN sets a new
        // one.
        press = {message.message == WM_LBUTTONDOWN ? message.hwnd : 0, message.Point()};
    }
    if (DeliverToTracker(message))
        return false;
    if (message.message == WM_MOUSEMOVE) {
        SetHovered(message.hwnd);
        UpdateToolTip(message.hwnd, message.Point());
    }
    if (PreTranslate(message))
        return false;
    SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
    // Comes after the window has handled the move, and not at all if the tracker or PreTranslate
    // took it.
    if (message.message == WM_MOUSEMOVE)
        NoticeDrag(message);
    return true;
}

}  // namespace

bool RouteMouse(QWidget& receiver, QSinglePointEvent& event)
{
    NoteState(event);
    const bool captured = IsWindow(input.capture);
    // While captured, the target is the capturing window wherever the pointer is, so its client
    // coordinates may be negative or beyond its size.
    const CWnd* target = captured ? CWnd::GetCapture() : WindowOf(&receiver);
    const UINT kind = MessageOf(event);
    if (!target || kind == WM_NULL || !target->IsWindowEnabled() || QApplication::activePopupWidget())
        return false;

    MSG message{target->GetSafeHwnd(), kind, input.mouseFlags, PackPoint(target->ScreenToClient(input.pointer))};
    const Window* own = FindWindow(&receiver);
    // For these events Qt's own handling is not wanted, even when the window did nothing with
    // them.
    const bool oursAlone = captured || (own && !own->IsControl());
    // Qt offers an ignored event to the parent widget with the same timestamp. Without this test
    // the window would get one click twice, first through an inner widget and then through the
    // widget around it.
    if (passed.window == message.hwnd && passed.message == kind && passed.time == event.timestamp() &&
        passed.receiver != &receiver && receiver.isAncestorOf(passed.receiver))
        return oursAlone;
    if (kind == WM_MOUSEWHEEL) {
        // Qt passes on a turn that the control has no use for.
        if (!oursAlone)
            return false;
        const int turn = WholeNotches(static_cast<QWheelEvent&>(event));
        // The step was gathered but makes no whole notch yet, so it is used up without a message.
        if (turn == 0)
            return true;
        message.wParam = MAKELPARAM(static_cast<int>(input.mouseFlags), turn);
    }

    passed = {&receiver, message.hwnd, kind, event.timestamp()};
    // A window destroyed by its handler counts as taken, so the event is not left to Qt for it.
    const bool taken = !Deliver(message) || oursAlone || !IsWindow(message.hwnd);
    if (taken)
        event.accept();
    return taken;
}

void RouteLeave(const QWidget& widget)
{
    // During a capture the hovered window is settled by the captured moves, so leaving a widget
    // changes nothing.
    if (const Window* window = FindWindow(&widget); window && window->handle == hovered && input.capture == 0)
        SetHovered(0);
}

}  // namespace tt::platform

namespace tt {

using namespace platform;

void CWnd::SetCapture()
{
    // The new owner is stored first, so the previous one already sees it while handling
    // WM_CAPTURECHANGED. Capturing again for the same window sends nothing.
    if (const HWND previous = std::exchange(input.capture, m_hWnd); previous != m_hWnd)
        tt::SendMessage(previous, WM_CAPTURECHANGED);
}

void CWnd::ReleaseCapture()
{
    tt::SendMessage(std::exchange(input.capture, 0), WM_CAPTURECHANGED);
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(input.capture);
}

}  // namespace tt
