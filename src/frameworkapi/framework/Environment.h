#pragma once

// Where things lie, who is logged in, and the installation's settings. All of it may be read on any thread.

#include "base/IniFile.h"

#include <array>
#include <string>
#include <string_view>

namespace tt {

/// The places that `GetVQKrvSystemInformation` knows.
enum SystemInformation {
    SYSINFO_ROOT_DIR = 1,       ///< the data root itself: "."
    SYSINFO_DOC_DIR = 4,        ///< holds one folder of documents for each user
    SYSINFO_USER_DIR = 8,       ///< data that the plug-ins keep for the users of this installation
    SYSINFO_SHARED_DIR = 13,    ///< market data that could be shared between installations
    SYSINFO_TEMPLATE_DIR = 16,  ///< templates of documents and screens
    SYSINFO_OWN_DIR = 17,       ///< market data that the user made
    SYSINFO_SYSTEM_DIR = 21,    ///< the terminal's own data: accounts, sounds
    SYSINFO_SYSTEM_INI = 22,    ///< the settings file
};

/// The stored path (see base/Paths.h) of a place, without a closing backslash. It need not exist yet.
TT_API std::string GetVQKrvSystemInformation(SystemInformation place);

/// The settings file's section for the program itself.
inline constexpr std::string_view kApplicationName = "TradeTerm";

/// The edition code of this installation ("OEMID", hexadecimal, in the program's section); 0 is the standard one.
TT_API int GetKrvOEM_Information();
/// The program's version, most significant first.
TT_API std::array<int, 4> GetProgramVersion();

/// The settings file, read once and kept (see `IniFile::Kept`): what this process changes in it is seen at once.
TT_API IniFile GetSettingsFile();
/// Changes one value of the settings file for every reader at once, and on the disk later, by the program's writer
/// (see `IniFile::UpdateBehind`), so that the window thread never waits for the disk. A failure is logged.
TT_API void SetSettingsValueBehind(std::string_view section, std::string_view key, std::string_view value);

/// The user's own settings: section "UserDef" of the settings file.
TT_API int GetPrivateProfileInt_UserDef(std::string_view key, int fallback = 0);
TT_API std::string GetPrivateProfileString_UserDef(std::string_view key, std::string_view fallback = {});

/// Numbered values that the loader and the plug-ins share for this run; empty or `fallback` until set.
TT_API std::string GetApplicationString(int id);
TT_API void SetApplicationString(int id, std::string_view text);
TT_API int GetApplicationInt(int id, int fallback = 0);
TT_API void SetApplicationInt(int id, int value);

/// A user of the terminal.
struct UserIdentity {
    std::string name;  ///< as typed at login
    std::string nickName = {};
    std::string documentName = {};  ///< of the user's folder; the name when empty
    std::string krvId = {};         ///< the service's network node
};

/// The user whose document is open or being opened; all empty when there is none.
TT_API UserIdentity GetCurrentUser();
/// The stored path of that user's folder; without a user, a folder for nobody in particular.
TT_API std::string GetUserDocumentPath();
/// True from `OnAfterOpenUserDocument` until the documents begin to close.
TT_API bool IsUserDocumentOpened();

}  // namespace tt
