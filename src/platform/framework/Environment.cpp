/*
 * Answers questions about the program's surroundings: its folders, its settings file, the current
 * user and values shared by number. Settings go through IniFile at a path that follows the data
 * root, while the rest lives in memory for the length of the run. The maps and the user are
 * guarded by one mutex and handed out as copies, and the opened flag is atomic and needs no lock.
 */
#include "base/IniFile.h"
#include "base/Log.h"
#include "platform/framework/CurrentUser.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

namespace tt {
namespace {

constexpr std::string_view kUserSection = "UserDef";

// Guards the two maps and currentUser. It is not recursive, so no function that takes it may be
// called while it is held.
std::mutex valuesMutex;
std::map<int, std::string> applicationStrings;
std::map<int, int> applicationInts;
UserIdentity currentUser;
std::atomic<bool> userDocumentOpened = false;

/// The settings file of the data root in use, found once for each root.
Path SettingsPath()
{
    // A mutex of its own, as the remembered root and path must change together.
    static std::mutex mutex;
    static Path root, path;
    const std::lock_guard lock(mutex);
    // The empty path covers the first call; later the path is worked out again only when the data
    // root has changed.
    if (Path now = DataRoot(); path.empty() || now != root) {
        root = std::move(now);
        path = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    }
    return path;
}

}  // namespace

// Apart from the root's ".", the results are bare names relative to the data root, as SettingsPath
// shows by passing one to DataPath. A value outside the enumeration gives an empty string.
std::string GetVQKrvSystemInformation(SystemInformation place)
{
    switch (place) {
    case SYSINFO_ROOT_DIR: return ".";
    case SYSINFO_DOC_DIR: return "users";
    case SYSINFO_USER_DIR:
    case SYSINFO_OWN_DIR: return "userdata";
    case SYSINFO_SHARED_DIR: return "data";
    case SYSINFO_TEMPLATE_DIR: return "template";
    case SYSINFO_SYSTEM_DIR: return "system";
    case SYSINFO_SYSTEM_INI: return "TradeTerm.ini";
    }
    return {};
}

IniFile GetSettingsFile()
{
    return IniFile::Kept(SettingsPath());
}

void SetSettingsValueBehind(std::string_view section, std::string_view key, std::string_view value)
{
    // The caller gets no result: a write that fails is only logged.
    IniFile::UpdateBehind(SettingsPath(), section, key, value,
                          [](const Failure& failure) { LogWarning("设置未能保存：%s", failure.reason); });
}

int GetKrvOEM_Information()
{
    // The text is read as hexadecimal, so "1F" gives 31 and "10" gives 16. Text that does not
    // start with a number gives 0.
    return static_cast<int>(std::strtoul(GetSettingsFile().GetText(kApplicationName, "OEMID").c_str(), nullptr, 16));
}

std::array<int, 4> GetProgramVersion()
{
    return {1, 0, 0, 0};
}

int GetPrivateProfileInt_UserDef(std::string_view key, int fallback)
{
    return GetSettingsFile().GetInt(kUserSection, key, fallback);
}

std::string GetPrivateProfileString_UserDef(std::string_view key, std::string_view fallback)
{
    return GetSettingsFile().GetText(kUserSection, key, fallback);
}

std::string GetApplicationString(int id)
{
    const std::lock_guard lock(valuesMutex);
    // An unknown id yields an empty string, and the lookup also inserts it, so even this read
    // changes the map and needs the lock.
    return applicationStrings[id];
}

void SetApplicationString(int id, std::string_view text)
{
    const std::lock_guard lock(valuesMutex);
    applicationStrings[id] = text;
}

int GetApplicationInt(int id, int fallback)
{
    const std::lock_guard lock(valuesMutex);
    // Uses find and not [], so that a stored 0 can be told from an id that was never set, which
    // gets the fallback.
    const auto found = applicationInts.find(id);
    return found == applicationInts.end() ? fallback : found->second;
}

void SetApplicationInt(int id, int value)
{
    const std::lock_guard lock(valuesMutex);
    applicationInts[id] = value;
}

UserIdentity GetCurrentUser()
{
    const std::lock_guard lock(valuesMutex);
    return currentUser;
}

std::string GetUserDocumentPath()
{
    // Works on a copy, with the lock already released. A document name of "desk1" gives
    // "users\desk1", and an empty one gives "users\default".
    const std::string folder = GetCurrentUser().documentName;
    return GetVQKrvSystemInformation(SYSINFO_DOC_DIR) + "\\" + (folder.empty() ? "default" : folder);
}

bool IsUserDocumentOpened()
{
    return userDocumentOpened;
}

void platform::SetCurrentUser(UserIdentity user)
{
    const std::lock_guard lock(valuesMutex);
    currentUser = std::move(user);
}

void platform::SetUserDocumentOpened(bool opened)
{
    userDocumentOpened = opened;
}

}  // namespace tt
