#include "platform/ui/window/KeyCodes.h"

#include "platform/ui/QtBridge.h"

#include <cctype>

namespace tt::platform {
namespace {

/// A key that types no visible character; some give a control character.
struct NamedKey {
    UINT code;
    Qt::Key key;
    bool typesItsCode = false;
};

constexpr NamedKey kNamedKeys[] = {{VK_BACK, Qt::Key_Backspace, true},
                                   {VK_TAB, Qt::Key_Tab, true},
                                   {VK_TAB, Qt::Key_Backtab},
                                   {VK_RETURN, Qt::Key_Return, true},
                                   {VK_RETURN, Qt::Key_Enter},
                                   {VK_ESCAPE, Qt::Key_Escape, true},
                                   {VK_SPACE, Qt::Key_Space, true},
                                   {VK_SHIFT, Qt::Key_Shift},
                                   {VK_CONTROL, Qt::Key_Control},
                                   {VK_MENU, Qt::Key_Alt},
                                   {VK_PAUSE, Qt::Key_Pause},
                                   {VK_PRIOR, Qt::Key_PageUp},
                                   {VK_NEXT, Qt::Key_PageDown},
                                   {VK_END, Qt::Key_End},
                                   {VK_HOME, Qt::Key_Home},
                                   {VK_LEFT, Qt::Key_Left},
                                   {VK_UP, Qt::Key_Up},
                                   {VK_RIGHT, Qt::Key_Right},
                                   {VK_DOWN, Qt::Key_Down},
                                   {VK_INSERT, Qt::Key_Insert},
                                   {VK_DELETE, Qt::Key_Delete},
                                   {VK_APPS, Qt::Key_Menu}};

/// A run of keys with consecutive codes, and what they type without and with Shift.
struct KeyRun {
    UINT firstCode;
    std::string_view plain;
    std::string_view shifted;
    bool keypad = false;
};

constexpr KeyRun kKeyRuns[] = {{'A', "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                               {'0', "0123456789", ")!@#$%^&*("},
                               {VK_SEMICOLON, ";=,-./`", ":+<_>?~"},
                               {VK_LBRACKET, "[\\]'", "{|}\""},
                               {VK_NUMPAD0, "0123456789*+,-./", "0123456789*+,-./", true}};

constexpr std::pair<UINT, Qt::KeyboardModifier> kModifiers[] = {
    {Modifier::Shift, Qt::ShiftModifier}, {Modifier::Ctrl, Qt::ControlModifier}, {Modifier::Alt, Qt::AltModifier}};

}  // namespace

UINT KeyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + (key - Qt::Key_F1);
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key)
            return named.code;
    for (const KeyRun& run : kKeyRuns) {
        if (key > '~' || run.keypad != event.modifiers().testFlag(Qt::KeypadModifier))
            continue;
        const std::size_t at =
            std::min(run.plain.find(static_cast<char>(key)), run.shifted.find(static_cast<char>(key)));
        if (at != std::string_view::npos)
            return run.firstCode + static_cast<UINT>(at);
    }
    return 0;
}

UINT FromQtModifiers(Qt::KeyboardModifiers modifiers)
{
    UINT result = Modifier::None;
    for (const auto& [ours, theirs] : kModifiers)
        result |= modifiers.testFlag(theirs) ? ours : 0;
    return result;
}

Qt::KeyboardModifiers ToQtModifiers(UINT modifiers)
{
    Qt::KeyboardModifiers result;
    for (const auto& [ours, theirs] : kModifiers)
        result.setFlag(theirs, modifiers & ours);
    return result;
}

std::unique_ptr<QKeyEvent> MakeKeyEvent(QEvent::Type type, UINT key, UINT modifiers)
{
    const auto make = [&](int qtKey, UINT character, bool keypad) {
        const bool types = character != 0 && !(modifiers & Modifier::Ctrl);
        return std::make_unique<QKeyEvent>(type, qtKey, ToQtModifiers(modifiers).setFlag(Qt::KeypadModifier, keypad),
                                           types ? QString(QChar(character)) : QString());
    };
    for (const NamedKey& named : kNamedKeys)
        if (named.code == key)
            return make(named.key, named.typesItsCode ? key : 0, false);
    for (const KeyRun& run : kKeyRuns) {
        if (key - run.firstCode < run.plain.size()) {
            const char character = (modifiers & Modifier::Shift ? run.shifted : run.plain)[key - run.firstCode];
            return make(std::toupper(character), character, run.keypad);
        }
    }
    return make(key >= VK_F1 && key <= VK_F12 ? static_cast<int>(Qt::Key_F1 + key - VK_F1) : Qt::Key_unknown, 0, false);
}

std::unique_ptr<QKeyEvent> MakeCharEvent(QEvent::Type type, UINT character)
{
    if (character < ' ')
        return MakeKeyEvent(type, character == '\n' ? VK_RETURN : character, Modifier::None);
    const bool wide = character > 0xFF;
    const char bytes[] = {static_cast<char>(character >> 8), static_cast<char>(character)};
    return std::make_unique<QKeyEvent>(type, wide ? Qt::Key_unknown : std::toupper(static_cast<int>(character)),
                                       Qt::NoModifier, ToQString(std::string_view(bytes, 2).substr(wide ? 0 : 1)));
}

}  // namespace tt::platform
