#pragma once

#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::platform {

/// Stands in for the user wherever the window system would wait for one.
struct UserScript {
    /// Gives a tracking loop its next input; false when there is none, which ends the loop.
    std::function<bool()> playNext;
    /// Acts in a modal window, which is closed afterwards if it is still open.
    std::function<void(CWnd&)> actInModal;
    /// The item chosen from a popup menu, or null.
    std::function<const MenuItem*(const CMenu&)> chooseFromMenu;
    /// The button pressed in a message box.
    std::function<int(std::string_view text, std::string_view caption, UINT flags)> answerBox;
    /// Is told of each passing notice.
    std::function<void(std::string_view text)> readNotice;
    /// Is told of each command from a menu item or an accelerator that no window handled.
    std::function<void(UINT id)> sawUnhandledCommand;
};

/// Installs a script, or with null returns to the real user. Either way a request to quit is forgotten.
TT_API void SetUserScript(const UserScript* script);
/// The installed script, else null.
TT_API const UserScript* ActiveUserScript();

/// Tells the script, if any, that nothing handled the command of a menu item or accelerator.
TT_API void ReportUnhandledCommand(UINT id);

/// How many tones `Beep` was asked for since the program started, so that a test can hear the bells.
TT_API int TonesAsked();

/// Stops or restarts the time that timers run by.
TT_API void FreezeTimers(bool frozen);
/// Moves that time on, firing each timer when it is due. `passing` is told of every stretch before its timers fire.
TT_API void AdvanceTimers(int milliseconds, const std::function<void(int)>& passing);
/// Whether posted messages or painting are waiting.
TT_API bool HasPostedWork();
/// The tool tip that is showing, else null.
TT_API CWnd* VisibleToolTip();

}  // namespace tt::platform
