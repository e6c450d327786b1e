#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Messages.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class CBitmap;
class CWnd;

/// The buttons of a message box.
inline constexpr UINT MB_OK = 0, MB_OKCANCEL = 1, MB_YESNOCANCEL = 3, MB_YESNO = 4;
/// Its picture.
inline constexpr UINT MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
/// Makes Enter press the second button.
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
/// The answer of the first button with a text of the caller's; the others count up from it.
inline constexpr int IDCUSTOM = 1001;

/// Asks or tells the user and returns the button: IDOK, IDCANCEL, IDYES or IDNO. With `buttons`, those replace the
/// standard ones, and closing the box answers IDCANCEL. So does a box whose parent has died meanwhile.
TT_API int VQMessageBox(const CWnd* parent, std::string_view text, std::string_view caption = "信息",
                        UINT flags = MB_OK | MB_ICONINFORMATION, const std::vector<std::string>& buttons = {});
/// A question with Yes and No; true for Yes.
TT_API bool AskYesNo(const CWnd* parent, std::string_view text, std::string_view caption = "信息");
/// How long the notice of a file that cannot be read stays: longer than the passing notices of a start, which would
/// otherwise make room for themselves by taking it away.
inline constexpr int kFileErrorNoticeMilliseconds = 30000;
/// Shows a notice in the corner of the main window for a while, without taking the keyboard. Any thread may call.
/// When the corner is full, the notice that would go first makes room.
TT_API void ShowSystemMessageInfo(std::string_view text, std::string_view title = {}, int milliseconds = 5000);
/// The same with a button that runs `open` on the window thread and closes the notice.
TT_API void ShowSystemMessageInfo(std::string_view text, std::string_view title, int milliseconds,
                                  std::string_view button, std::function<void()> open);

/// Puts text on the clipboard.
TT_API void CopyTextToSysClipboard(std::string_view text);
/// The text on the clipboard, else empty.
TT_API std::string GetTextFromSysClipboard();
/// Puts bytes on the clipboard under a format name of our own, beside a text for other programs.
TT_API void CopyDataToClipboard(std::string_view format, std::span<const std::uint8_t> data,
                                std::string_view text = {});
/// The bytes of that format, else none. Any program may have written them.
TT_API std::vector<std::uint8_t> GetDataFromClipboard(std::string_view format);

/// The `Modifier` keys that were held at the last key or mouse message.
TT_API UINT GetModifiers();
inline bool IsShiftDown()
{
    return GetModifiers() & Modifier::Shift;
}
inline bool IsCtrlDown()
{
    return GetModifiers() & Modifier::Ctrl;
}
inline bool IsAltDown()
{
    return GetModifiers() & Modifier::Alt;
}
/// Where the pointer is on the screen.
TT_API CPoint GetCursorPos();
/// Moves the pointer, where the desktop allows that.
TT_API void SetCursorPos(CPoint screenPoint);
/// The part of the screen at that point which windows may use.
TT_API CRect GetWorkArea(CPoint screenPoint = {});
/// The rectangle around all screens.
TT_API CRect GetVirtualScreen();

/// Shows the busy pointer while it lives.
class TT_API CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

/// The desktop's warning sound. Any thread may call.
TT_API void MessageBeep();
/// Sounds a tone of `frequency` Hz for `milliseconds`, without waiting for it to end, through the sound output; where
/// there is none, the desktop's warning sound. Any thread may call.
TT_API void Beep(int frequency, int milliseconds);
/// Starts playing a sound file; beeps and returns false when the file or a player is missing. Any thread may call.
TT_API bool PlaySoundFile(const std::filesystem::path& file);
/// Opens a web or mail address in the user's browser. False for any other kind of address.
TT_API bool RunIE(std::string_view address);
/// Opens a file of the data root in the desktop's program for its kind; false for anything else or without one.
TT_API bool OpenWithDesktop(const std::filesystem::path& file);

}  // namespace tt
