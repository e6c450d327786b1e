// The focus, accelerators and the route of a key.

#include "platform/ui/QtBridge.h"
#include "platform/ui/UserScript.h"
#include "platform/ui/window/Input.h"
#include "platform/ui/window/KeyCodes.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace tt::platform {

// Turns Qt key events into key and character messages and keeps track of which window has the
// focus. RouteKey offers each message to the tracker, then through PreTranslate to the target and
// its enclosing windows, and last to the target itself. A handler that ends in OnKeyDown,
// OnSysKeyDown or OnChar may give the key back to Qt through DefaultKeyAction, and RouteKey lets
// that copy pass. The focus lives in `input.focus`, which MoveFocus and LetGoOfInput change. The
// state is plain globals, so all of this belongs on Qt's GUI thread.
InputState input;

namespace {

/// The key press whose messages are being handled.
struct KeyPress {
    HWND window = 0;
    // Emptied once the event has gone to Qt, so that one press is not acted on twice. It also
    // becomes null by itself if a handler deletes the widget.
    QPointer<QWidget> receiver;
    // Borrowed from RouteKey's caller and valid only while RouteKey runs. SetFocus also reads it,
    // as the sign that a press is under way.
    const QKeyEvent* event = nullptr;
};

KeyPress currentPress;
/// An event that we hand to Qt, and must not route again.
const QEvent* handedOver = nullptr;
// Counts the real changes made by MoveFocus. SetFocus compares it before and after a call to see
// whether Qt reported one.
std::uint64_t focusChanges = 0;
QPointer<QWidget> awaitingActivation;

// A window counts as inside itself, while 0 is inside nothing, so callers may pass an unset focus
// or capture.
bool IsInside(HWND inner, HWND outer)
{
    while (inner != 0 && inner != outer)
        inner = EnclosingWindow(inner);
    return inner != 0;
}

/// The GBK character that a key types, else 0.
UINT CharacterOf(const QKeyEvent& event)
{
    // Qt can give Delete the text 0x7F, which would otherwise go out as a visible character.
    if (event.key() == Qt::Key_Delete)
        return 0;
    UINT character = 0;
    // The first byte ends up higher: the bytes D6 D0 give 0xD6D0, and "a" gives 0x61. Without the
    // cast a byte above 0x7F could be sign-extended and spoil the bits above it.
    for (const char byte : FromQString(event.text().left(1)))
        character = character << 8 | static_cast<std::uint8_t>(byte);
    return character;
}

/// Whether a control that has the focus needs this key for typing or editing.
bool IsEditingKey(const MSG& message)
{
    if (message.message == WM_SYSKEYDOWN)
        return false;
    // FindAccelerator lets only WM_CHAR get this far, so a character typed into a control is not
    // taken by an enclosing window's accelerator.
    if (message.message != WM_KEYDOWN)
        return true;
    const WPARAM key = message.wParam;
    // With Ctrl only these letters and the two arrows stay with the control; Ctrl+S, for one, may
    // still run an accelerator of an enclosing window.
    if (input.modifiers & Modifier::Ctrl)
        return std::ranges::count(std::string_view("ACVXYZ"), key) > 0 || key == VK_LEFT || key == VK_RIGHT;
    // F1 to F12 are free for the enclosing windows. Enter and Esc are not, so their accelerators
    // there rest while a control is the target.
    return key < VK_F1 || key > VK_F12;
}

const Accelerator* FindAccelerator(const Window& window, const MSG& message)
{
    // Mouse messages come here too, by way of PreTranslate; like key releases, they match nothing.
    const bool isCharacter = message.message == WM_CHAR;
    if (!isCharacter && message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return nullptr;
    // A control holds back editing keys only from the windows around it. Its own accelerators are
    // searched for every key.
    const Window* target = FindWindow(message.hwnd);
    if (target && target != &window && target->IsControl() && IsEditingKey(message))
        return nullptr;
    // The first matching row wins. Modifiers must be equal, so a Ctrl+S row ignores Ctrl+Shift+S;
    // a character row skips that test, since Shift has already shaped the character.
    const auto found = std::ranges::find_if(window.accelerators, [&](const Accelerator& row) {
        return row.key != 0 && row.key == message.wParam && row.isCharacter == isCharacter &&
               (isCharacter || row.modifiers == input.modifiers);
    });
    return found == window.accelerators.end() ? nullptr : &*found;
}

// Only looks and runs nothing, which is what RouteKey needs before the press itself arrives.
bool IsAccelerator(const MSG& message)
{
    for (const Window* window = FindWindow(message.hwnd); window; window = FindWindow(EnclosingWindow(window->handle)))
        if (FindAccelerator(*window, message))
            return true;
    return false;
}

/// False when the message was taken on its way.
bool Deliver(MSG message)
{
    // `message` is a copy that PreTranslate takes by reference, so a change made to it there is
    // what the window receives.
    if (DeliverToTracker(message) || PreTranslate(message))
        return false;
    SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
    return true;
}

void HandToQt(QWidget* receiver, const QKeyEvent& event)
{
    if (!receiver)
        return;
    // RouteKey knows the copy by its address. The guard is declared after the copy and so is
    // undone first, before that address can be reused by another event.
    const std::unique_ptr<QKeyEvent> copy(event.clone());
    const QScopedValueRollback<const QEvent*> guard(handedOver, copy.get());
    QCoreApplication::sendEvent(receiver, copy.get());
}

/// Lets Qt act on the key being handled, or on a made-up one when the message was sent by code. One Qt event stands
/// for both the key and its character, so it is handed over with the character when that is visible.
void DefaultKeyAction(const Window& window, UINT code, bool isCharacter)
{
    if (currentPress.window == window.handle) {
        // "a" types 0x61, so it waits for the character message; Enter types 13, below the space,
        // and goes with the key message, as do Alt combinations. The exchange makes a second call
        // for the same press do nothing.
        if (isCharacter == (CharacterOf(*currentPress.event) >= ' ' && !(input.modifiers & Modifier::Alt)))
            HandToQt(std::exchange(currentPress.receiver, nullptr), *currentPress.event);
    } else if (window.IsControl()) {
        // Here the message did not come from a press on this window. A key message for a letter
        // makes an event with visible text and is held back, so code that wants to type must send
        // the character message.
        const auto event =
            isCharacter ? MakeCharEvent(QEvent::KeyPress, code) : MakeKeyEvent(QEvent::KeyPress, code, input.modifiers);
        if (isCharacter == (CharacterOf(*event) >= ' '))
            HandToQt(window.widget->focusProxy() ? window.widget->focusProxy() : window.widget.data(), *event);
    }
}

}  // namespace

bool PreTranslate(MSG& message)
{
    // Each window tries PreTranslateMessage and then its accelerators before the next one outward
    // is asked. A window destroyed by its own PreTranslateMessage counts as having taken the
    // message, and nothing more is asked of it.
    for (HWND handle = message.hwnd; CWnd* window = CWnd::FromHandle(handle); handle = EnclosingWindow(handle))
        if (window->PreTranslateMessage(message) || !IsWindow(handle) || window->TranslateAccelerator(message))
            return true;
    return false;
}

bool RouteKey(QWidget& receiver, QKeyEvent& event)
{
    // This is the copy from HandToQt. Routing it again would lead back to DefaultKeyAction without
    // end.
    if (&event == handedOver)
        return false;
    // Set before anything is looked up, because FindAccelerator and IsEditingKey read the
    // modifiers from here and not from the message.
    input.modifiers = FromQtModifiers(event.modifiers());
    const CWnd* target = WindowOf(&receiver);
    if (!target || !receiver.isEnabled())
        return false;

    const HWND handle = target->GetSafeHwnd();
    const bool alt = input.modifiers & Modifier::Alt;
    const UINT key = KeyCodeOf(event);
    const MSG down{handle, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key};
    if (event.type() == QEvent::ShortcutOverride) {
        // Accepting it keeps the key from Qt's shortcuts and menu bar, and brings it here as a press.
        const bool ours = input.tracker || IsAccelerator(down);
        if (ours)
            event.accept();
        return ours;
    }

    // Qt offers an ignored key event to the parent widget, which would route the same key a second
    // time.
    event.accept();
    const QPointer<QWidget> widget = &receiver;
    if (event.type() == QEvent::KeyRelease) {
        if (Deliver({handle, alt ? WM_SYSKEYUP : WM_KEYUP, key}))
            HandToQt(widget, event);
        return true;
    }
    CWnd::HideToolTip();
    // Put back on return, so a press handled in a nested event loop, such as a dialog's, does not
    // lose the outer one.
    const QScopedValueRollback guard(currentPress, KeyPress{handle, widget, &event});
    // A key that was taken sends no character, or one press could run two commands. A key without
    // a code skips this and goes on to its character.
    if (key != 0 && !Deliver(down))
        return true;
    // Pressing A without Shift gives WM_KEYDOWN with 0x41, then WM_CHAR with 0x61. Only a key with
    // neither code nor character goes straight to Qt.
    if (const UINT character = CharacterOf(event))
        Deliver({handle, alt ? WM_SYSCHAR : WM_CHAR, character});
    else if (key == 0)
        HandToQt(widget, event);
    return true;
}

std::function<void(HWND)>& FocusWatcher()
{
    static std::function<void(HWND)> watcher;
    return watcher;
}

void MoveFocus(HWND target)
{
    // Stored before the messages go out, so a handler that calls GetFocus already sees the new
    // window.
    const HWND previous = std::exchange(input.focus, target);
    if (previous == target)
        return;
    ++focusChanges;
    SendMessage(previous, WM_KILLFOCUS, target);
    // The handler of WM_KILLFOCUS may itself move the focus. If A passes it to C while it was
    // going to B, the inner call has reported C, and B must not be told that it has the focus.
    if (input.focus == target)
        SendMessage(target, WM_SETFOCUS, previous);
    if (FocusWatcher() && input.focus == target)
        FocusWatcher()(target);
}

// There is one watcher: a new one replaces the old, and an empty function ends the watching.
void SetFocusWatcher(std::function<void(HWND focus)> watcher)
{
    FocusWatcher() = std::move(watcher);
}

bool KeysFollowQtFocus(const QWidget& widget)
{
    const QWidget* awaited = awaitingActivation;
    // While a visible window awaits its activation, Qt's focus elsewhere does not count, unless a
    // modal dialog is open. The dialog then gets its keys and the wait goes on.
    if (awaited && awaited->isVisible() && widget.window() != awaited && !QApplication::activeModalWidget())
        return false;
    // The awaited window has been activated, or is gone.
    if (!awaited || !awaited->isVisible() || widget.window() == awaited)
        awaitingActivation = nullptr;
    return true;
}

// A window starts the wait and null ends it. Ending it catches up with a focus that Qt has settled
// in another active window, which KeysFollowQtFocus may have held back meanwhile.
void AwaitActivation(QWidget* window)
{
    const QPointer<QWidget> awaited = std::exchange(awaitingActivation, window);
    if (window || !awaited)
        return;
    // As the awaited window is activated, Qt still has the focus in the window that was active before: it moves on.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == QApplication::activeWindow() && focus->window() != awaited) {
        const CWnd* keys = WindowOf(focus);
        MoveFocus(keys ? keys->GetSafeHwnd() : 0);
    }
}

void LetGoOfInput(const Window& window)
{
    if (IsInside(input.capture, window.handle))
        CWnd::ReleaseCapture();
    if (!IsInside(input.focus, window.handle))
        return;
    // Without OnSetFocus: a parent usually answers that by passing the focus to the very child that is going.
    const Window* heir = FindWindow(EnclosingWindow(window.handle));
    // Stored before the widget's setFocus, so that a MoveFocus for the same window finds nothing
    // changed and sends no WM_SETFOCUS. `previous` may be a child of the window that is going.
    const HWND previous = std::exchange(input.focus, heir && !heir->destroying ? heir->handle : 0);
    if (input.focus != 0)
        heir->widget->setFocus();
    if (!window.destroying)
        SendMessage(previous, WM_KILLFOCUS, input.focus);
    if (FocusWatcher())
        FocusWatcher()(input.focus);
}

}  // namespace tt::platform

namespace tt {

using namespace platform;

std::string KeyName(const KeyDescription& key)
{
    if (key.key == 0)
        return {};
    if (key.isCharacter)
        return std::string(1, static_cast<char>(key.key));
    std::string name;
    for (const auto& [flag, text] :
         {std::pair{Modifier::Ctrl, "Ctrl+"}, {Modifier::Alt, "Alt+"}, {Modifier::Shift, "Shift+"}})
        if (key.modifiers & flag)
            name += text;
    // Looked up before the printable range, because the codes overlap with ASCII: VK_LEFT is 0x25,
    // which is also "%".
    static constexpr std::pair<UINT, const char*> kNamed[] = {
        {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},       {VK_RETURN, "Enter"},  {VK_ESCAPE, "Esc"},
        {VK_SPACE, "Space"},    {VK_PRIOR, "PageUp"},  {VK_NEXT, "PageDown"}, {VK_END, "End"},
        {VK_HOME, "Home"},      {VK_LEFT, "Left"},     {VK_UP, "Up"},         {VK_RIGHT, "Right"},
        {VK_DOWN, "Down"},      {VK_INSERT, "Insert"}, {VK_DELETE, "Delete"}, {VK_MULTIPLY, "Num*"},
        {VK_ADD, "Num+"},       {VK_SUBTRACT, "Num-"}, {VK_DECIMAL, "Num."},  {VK_DIVIDE, "Num/"},
    };
    if (const auto* named = std::ranges::find(kNamed, key.key, &std::pair<UINT, const char*>::first);
        named != std::end(kNamed))
        return name + named->second;
    // The keypad's codes are those of letters.
    if (key.key >= VK_NUMPAD0 && key.key <= VK_NUMPAD9)
        return name + "Num" + std::to_string(key.key - VK_NUMPAD0);
    // 0x7B gives 0x7B - 0x70 + 1 = 12, so "F12". This too must come before the printable test, as
    // 0x70 is also "p".
    if (key.key >= 0x70 && key.key < 0x70 + 24)
        return name + "F" + std::to_string(key.key - 0x70 + 1);
    if (key.key > ' ' && key.key < 0x7F)
        return name + static_cast<char>(key.key);
    // A code without a name still gives a distinct text: 0xBA becomes "#186".
    return name + "#" + std::to_string(key.key);
}

void CWnd::SetFocus()
{
    const Window* window = FindWindow(m_hWnd);
    if (!window || window->destroying)
        return;
    const DispatchScope scope;
    QWidget* top = window->widget->window();
    // If the count stands still after Qt's setFocus, no change was reported and MoveFocus is
    // called directly; it does nothing if the window already has the focus.
    const std::uint64_t before = focusChanges;
    window->widget->setFocus();
    // Qt reports the change only in the active window.
    if (focusChanges == before)
        MoveFocus(window->handle);
    const bool mayActivate =
        top->isVisible() && !top->testAttribute(Qt::WA_ShowWithoutActivating) && !QApplication::activeModalWidget();
    // A window of ours is active, or the user is typing into one: Qt can lose track of the active window when the one
    // that had the keyboard goes, although the desktop has handed the keyboard on to another of ours.
    const bool ours = QApplication::activeWindow() || currentPress.event;
    if (mayActivate && ours && QApplication::activeWindow() != top)
        top->activateWindow();
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(input.focus);
}

// Also true when a window inside this one has the focus, unlike a comparison with GetFocus.
bool CWnd::HasFocus() const
{
    return IsInside(input.focus, m_hWnd);
}

void CWnd::RegisterAccelerator(UINT key, UINT modifiers, UINT command)
{
    RegisterAccelerator(key, modifiers, command, {});
}

void CWnd::RegisterAccelerator(UINT key, UINT modifiers, UINT command, std::string_view description)
{
    // Other bits are dropped because FindAccelerator compares modifiers for equality. Duplicates
    // are not refused; the earlier row wins.
    if (Window* window = FindWindow(m_hWnd))
        window->accelerators.push_back({key, modifiers & (Modifier::Shift | Modifier::Ctrl | Modifier::Alt), false,
                                        command, std::string(description)});
}

void CWnd::RegisterCharAccelerator(char character, UINT command)
{
    RegisterCharAccelerator(character, command, {});
}

void CWnd::RegisterCharAccelerator(char character, UINT command, std::string_view description)
{
    // The cast keeps a character above 0x7F a positive byte value, as CharacterOf gives it.
    if (Window* window = FindWindow(m_hWnd))
        window->accelerators.push_back(
            {static_cast<std::uint8_t>(character), Modifier::None, true, command, std::string(description)});
}

std::vector<KeyDescription> CWnd::GetKeyDescriptions() const
{
    std::vector<KeyDescription> keys;
    // The nearest window's rows come first, in the order in which PreTranslate asks the windows.
    // Rows without a description are left out.
    for (const Window* window = FindWindow(m_hWnd); window; window = FindWindow(EnclosingWindow(window->handle)))
        for (const Accelerator& row : window->accelerators)
            if (!row.description.empty())
                keys.push_back({row.key, row.modifiers, row.isCharacter, row.command, row.description});
    return keys;
}

// Removes every row with this command, keys and characters alike.
void CWnd::UnregisterAccelerator(UINT command)
{
    if (Window* window = FindWindow(m_hWnd))
        std::erase_if(window->accelerators, [&](const Accelerator& row) { return row.command == command; });
}

// True as soon as a row matches, even if the command finds no handler, so the key is used up
// either way.
bool CWnd::TranslateAccelerator(const MSG& message)
{
    const Window* window = FindWindow(m_hWnd);
    const Accelerator* accelerator = window ? FindAccelerator(*window, message) : nullptr;
    if (accelerator && !SendCommand(accelerator->command))
        platform::ReportUnhandledCommand(accelerator->command);
    return accelerator != nullptr;
}

void CWnd::OnKeyDown(UINT key)
{
    const Window* window = FindWindow(m_hWnd);
    if (!window)
        return;
    // Qt gets Enter and Esc from windows that are not controls too, but Tab only with WS_TABSTOP.
    // For such windows DefaultKeyAction acts only on a press routed to them.
    const bool servesDialog = key == VK_RETURN || key == VK_ESCAPE || (key == VK_TAB && window->style & WS_TABSTOP);
    if (window->IsControl() || servesDialog)
        DefaultKeyAction(*window, key, false);
    else if (key == VK_APPS)
        SendMessage(WM_CONTEXTMENU, 0, PackPoint(GetWindowRect().CenterPoint()));
}

void CWnd::OnSysKeyDown(UINT key)
{
    if (const Window* window = FindWindow(m_hWnd); window && window->IsControl())
        DefaultKeyAction(*window, key, false);
}

// Visible characters reach a control's Qt widget here, having been held back in OnKeyDown.
void CWnd::OnChar(UINT character)
{
    if (const Window* window = FindWindow(m_hWnd); window && window->IsControl())
        DefaultKeyAction(*window, character, true);
}

}  // namespace tt
