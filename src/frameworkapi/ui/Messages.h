#pragma once

#include "frameworkapi/ui/Types.h"

namespace tt {

/// Window messages. `CWnd::WindowProc` turns each into a call of the handler of the same name.
inline constexpr UINT WM_NULL = 0x0, WM_CREATE = 0x1, WM_DESTROY = 0x2, WM_SIZE = 0x5, WM_ACTIVATE = 0x6,
                      WM_SETFOCUS = 0x7, WM_KILLFOCUS = 0x8, WM_CLOSE = 0x10, WM_SHOWWINDOW = 0x18,
                      WM_WINDOWPOSCHANGED = 0x47, WM_NOTIFY = 0x4E, WM_CONTEXTMENU = 0x7B, WM_COMMAND = 0x111,
                      WM_TIMER = 0x113, WM_CAPTURECHANGED = 0x215, WM_MOUSELEAVE = 0x2A3, WM_USER = 0x400,
                      WM_APP = 0x8000;
/// Key messages: wParam is a key code, or a character. The SYS forms come while Alt is held.
inline constexpr UINT WM_KEYDOWN = 0x100, WM_KEYUP = 0x101, WM_CHAR = 0x102, WM_SYSKEYDOWN = 0x104, WM_SYSKEYUP = 0x105,
                      WM_SYSCHAR = 0x106;
/// Mouse messages: wParam holds MK_ flags (and the wheel's turn in its high half), lParam the client point.
inline constexpr UINT WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202, WM_LBUTTONDBLCLK = 0x203,
                      WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205, WM_MBUTTONDOWN = 0x207, WM_MBUTTONUP = 0x208,
                      WM_MOUSEWHEEL = 0x20A;

/// The buttons and keys held during a mouse message.
inline constexpr UINT MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;
/// One notch of the wheel; positive is away from the user.
inline constexpr int WHEEL_DELTA = 120;

/// The modifier keys of an accelerator.
namespace Modifier {
inline constexpr UINT None = 0, Shift = 1, Ctrl = 2, Alt = 4;
}

/// Key codes. A letter or digit key has the code of its upper-case character.
inline constexpr UINT VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
                      VK_PAUSE = 19, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35,
                      VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45,
                      VK_DELETE = 46, VK_APPS = 93;
/// The numeric key pad.
inline constexpr UINT VK_NUMPAD0 = 96, VK_NUMPAD9 = 105, VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109,
                      VK_DECIMAL = 110, VK_DIVIDE = 111;
/// The function keys.
inline constexpr UINT VK_F1 = 112, VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116, VK_F6 = 117, VK_F7 = 118,
                      VK_F8 = 119, VK_F9 = 120, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123;
/// The punctuation keys.
inline constexpr UINT VK_SEMICOLON = 186, VK_EQUALS = 187, VK_COMMA = 188, VK_MINUS = 189, VK_PERIOD = 190,
                      VK_SLASH = 191, VK_BACKQUOTE = 192, VK_LBRACKET = 219, VK_BACKSLASH = 220, VK_RBRACKET = 221,
                      VK_QUOTE = 222;

/// The standard buttons of dialogs and message boxes.
inline constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

/// A key or mouse message on its way to a window.
struct MSG {
    HWND hwnd = 0;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;

    /// Whether this is the press of `key`, without Alt.
    constexpr bool IsKeyDown(UINT key) const { return message == WM_KEYDOWN && wParam == key; }
    /// Whether this is any key or character message.
    constexpr bool IsKey() const { return message >= WM_KEYDOWN && message <= WM_SYSCHAR; }
    /// The point of a mouse message, in the client coordinates of `hwnd`.
    constexpr CPoint Point() const { return UnpackPoint(lParam); }
};

}  // namespace tt
