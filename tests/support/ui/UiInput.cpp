// The driver's keyboard and mouse.

#include "base/Text.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/window/KeyCodes.h"
#include "support/ui/UiTest.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace tt::test {

using namespace platform;

namespace {

using Step = std::function<void()>;

/// Like the real mouse, ours stays with the widget that it was pressed on.
QPointer<QWidget> pressedWidget;
// Shared by the mouse steps of all drivers and kept from one call to the next, so a button pressed
// by `MouseDown` stays held for the `MoveMouse` calls that follow it.
Qt::MouseButtons heldButtons;
// Those of the press: a release is given none of its own and reports these, so a click with Ctrl
// ends with Ctrl.
Qt::KeyboardModifiers pressModifiers;

void Send(QWidget* receiver, QEvent& event)
{
    // Rises by one with each input event, whatever the real time between them, so that no two
    // share a timestamp.
    static quint64 time = 0;
    if (event.isInputEvent())
        static_cast<QInputEvent&>(event).setTimestamp(++time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    // `notify` is called directly because `sendEvent` would clear the spontaneous mark, by which
    // widgets tell the window system's events from a program's own.
    if (receiver)
        qApp->notify(receiver, &event);
}

// A modal dialog comes before the window with the focus, as it blocks the others. Each key event
// asks anew, so when a key press opens or closes a dialog, its release goes to the widget that has
// the focus by then.
QWidget* KeyReceiver()
{
    QWidget* focus = WidgetOf(CWnd::GetFocus());
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = focus ? focus->window() : QApplication::activeWindow();
    return top && top->focusWidget() ? top->focusWidget() : top;
}

// The innermost child under the point, or the window's own widget where no child lies there.
QWidget* WidgetAt(HWND handle, CPoint point)
{
    QWidget* widget = WidgetOf(CWnd::FromHandle(handle));
    QWidget* child = widget ? widget->childAt(ToQPoint(point)) : nullptr;
    return child ? child : widget;
}

// The place on the screen is fixed when the step is made, the widget only when it runs. The step
// keeps the handle and not the window, which an earlier step may have closed.
Step Mouse(QEvent::Type type, Qt::MouseButton button, const CWnd& window, CPoint point, UINT modifiers = Modifier::None)
{
    return [=, handle = window.GetSafeHwnd(), onScreen = QPointF(ToQPoint(window.ClientToScreen(point)))] {
        const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        // A press picks its widget anew. A move or a release does so only when no button is held
        // or the pressed widget has been destroyed; otherwise it goes to the pressed widget,
        // wherever the pointer is.
        if (down || !heldButtons || !pressedWidget) {
            pressedWidget = WidgetAt(handle, point);
            pressModifiers = ToQtModifiers(modifiers);
        }
        // Set before the event is made, as Qt reports buttons after the change: a press includes
        // its own button, a release has none left.
        if (type != QEvent::MouseMove)
            heldButtons = down ? button : Qt::NoButton;
        if (!pressedWidget)
            return;
        QMouseEvent event(type, pressedWidget->mapFromGlobal(onScreen), onScreen, button, heldButtons, pressModifiers);
        Send(pressedWidget, event);
    };
}

Step Move(const CWnd& window, CPoint point)
{
    return Mouse(QEvent::MouseMove, Qt::NoButton, window, point);
}

std::vector<Step> ClickSteps(Qt::MouseButton button, const CWnd& window, CPoint point, UINT modifiers = Modifier::None)
{
    // Runs as the steps are made, before the first is played: a button left down by an earlier
    // press would otherwise draw this move to the old widget.
    heldButtons = {};
    return {Move(window, point), Mouse(QEvent::MouseButtonPress, button, window, point, modifiers),
            Mouse(QEvent::MouseButtonRelease, button, window, point)};
}

void Enter(std::string_view character)
{
    // A character of several bytes has no key of its own, so it arrives as committed text, as from
    // an input method, without key events.
    if (character.size() > 1) {
        QInputMethodEvent event;
        event.setCommitString(ToQString(character));
        Send(KeyReceiver(), event);
        return;
    }
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        Send(KeyReceiver(), *MakeCharEvent(type, static_cast<std::uint8_t>(character.front())));
}

}  // namespace

void UiDriver::Press(UINT key, UINT modifiers)
{
    // The modifiers go up together with the key.
    Play({[=] { Send(KeyReceiver(), *MakeKeyEvent(QEvent::KeyPress, key, modifiers)); },
          [=] { Send(KeyReceiver(), *MakeKeyEvent(QEvent::KeyRelease, key, Modifier::None)); }});
}

void UiDriver::Type(std::string_view text)
{
    std::vector<Step> steps;
    // The steps hold views into `text`, so they have to run before this call returns.
    for (const std::string_view character : Characters(text))
        steps.emplace_back([character] { Enter(character); });
    Play(std::move(steps));
}

void UiDriver::Click(const CWnd& window, CPoint point, UINT modifiers)
{
    Play(ClickSteps(Qt::LeftButton, window, point, modifiers));
}

void UiDriver::RightClick(const CWnd& window, CPoint point)
{
    Play(ClickSteps(Qt::RightButton, window, point));
}

void UiDriver::MiddleClick(const CWnd& window, CPoint point)
{
    Play(ClickSteps(Qt::MiddleButton, window, point));
}

void UiDriver::DoubleClick(const CWnd& window, CPoint point)
{
    // Qt's order for a double click is press, release, double click, release. The events skip the
    // window system's queue, where Qt would turn a second press into a double click, so it is sent
    // outright.
    std::vector<Step> steps = ClickSteps(Qt::LeftButton, window, point);
    for (const QEvent::Type type : {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        steps.push_back(Mouse(type, Qt::LeftButton, window, point));
    Play(std::move(steps));
}

// Only forgets the press: no release is sent, and the widget is not told.
void UiDriver::LetGoOfTheMouse()
{
    heldButtons = {};
    pressedWidget = nullptr;
}

void UiDriver::MoveMouse(const CWnd& window, CPoint point)
{
    Play({Move(window, point)});
}

void UiDriver::MouseDown(const CWnd& window, CPoint point, UINT modifiers)
{
    Play({Mouse(QEvent::MouseButtonPress, Qt::LeftButton, window, point, modifiers)});
}

// While the button is held, `window` and `point` only say where the pointer is; the release goes
// to the widget that took the press.
void UiDriver::MouseUp(const CWnd& window, CPoint point)
{
    Play({Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, window, point)});
}

// Goes to the widget under the point even while a button is held elsewhere. Positive notches turn
// the wheel away from the user: -2 gives an angle of -2 * `WHEEL_DELTA`.
void UiDriver::Wheel(const CWnd& window, CPoint point, int notches, UINT modifiers)
{
    Play({[&] {
        QWidget* receiver = WidgetAt(window.GetSafeHwnd(), point);
        const QPointF onScreen = ToQPoint(window.ClientToScreen(point));
        QWheelEvent event(receiver->mapFromGlobal(onScreen), onScreen, {}, {0, notches * WHEEL_DELTA}, Qt::NoButton,
                          ToQtModifiers(modifiers), Qt::NoScrollPhase, false);
        Send(receiver, event);
    }});
}

void UiDriver::Drag(const CWnd& source, CPoint from, const CWnd& target, CPoint to)
{
    constexpr int moves = 4;
    // The whole way in the source's coordinates, since the moves are given relative to the source.
    const CPoint way = target.MapPoint(to, source) - from;
    heldButtons = {};
    std::vector<Step> steps{Move(source, from), Mouse(QEvent::MouseButtonPress, Qt::LeftButton, source, from)};
    // Multiplying before dividing makes the last move land exactly on the target: a way of 10
    // gives 2, 5, 7 and 10.
    for (int i = 1; i <= moves; ++i)
        steps.push_back(Move(source, from + CPoint{way.x * i / moves, way.y * i / moves}));
    steps.push_back(Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, target, to));
    Play(std::move(steps));
}

void UiDriver::ClickText(const CWnd& window, std::string_view text, std::function<void()> asPressed)
{
    ASSERT_TRUE(FindText(window, text)) << "the window does not show " << text;
    // What is posted between the steps of the click may move the text, as a list that is filled anew moves its rows:
    // the mouse goes to where the text is at that moment, as the user's eye follows it, and is let go where it went
    // down.
    const HWND handle = window.GetSafeHwnd();
    // Shared, because the steps are separate copies: the press writes the point and `letGo` reads
    // it. It stays empty if the press did not find the text.
    const auto pressed = std::make_shared<std::optional<CPoint>>();
    const auto toText = [handle, pressed, asPressed, wanted = std::string(text)](QEvent::Type type) -> Step {
        return [=] {
            const CWnd* shownIn = CWnd::FromHandle(handle);
            // Looks without pumping, so that nothing posted can move the text between finding it
            // and sending the event.
            const auto shown = shownIn ? FindTextNow(*shownIn, wanted) : std::nullopt;
            if (!shown) {
                ADD_FAILURE() << "the window no longer shows " << wanted;
                return;
            }
            if (type == QEvent::MouseButtonPress) {
                *pressed = shown->rect.CenterPoint();
                // Runs when the point is already chosen but the press not yet sent.
                if (asPressed)
                    asPressed();
            }
            Mouse(type, Qt::LeftButton, *shownIn, shown->rect.CenterPoint())();
        };
    };
    const Step letGo = [handle, pressed] {
        if (const CWnd* shownIn = CWnd::FromHandle(handle); shownIn && *pressed)
            Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, *shownIn, **pressed)();
    };
    heldButtons = {};
    Play({toText(QEvent::MouseMove), toText(QEvent::MouseButtonPress), letGo});
}

// Starts in the field 20 to the right of the label, level with its middle. Each Enter goes to
// whatever has the focus, so the window itself has to carry the focus on to the field for the next
// text.
void UiDriver::TypeFromField(const CWnd& window, std::string_view label, std::initializer_list<std::string_view> texts)
{
    const auto shown = FindText(window, label);
    ASSERT_TRUE(shown) << "the window does not show " << label;
    DoubleClick(window, {shown->rect.right + 20, shown->rect.CenterPoint().y});
    for (const std::string_view text : texts) {
        Type(text);
        Press(VK_RETURN);
    }
}

}  // namespace tt::test
