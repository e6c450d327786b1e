#pragma once

// How the launcher, the terminal and the updater agree on an upgrade: through "upgrade\upgrade.ini", which is opened
// anew for each key, and through named locks.

#include "base/Paths.h"

#include <chrono>

namespace tt::upgrade {

/// Held by the terminal while it runs.
constexpr std::string_view TerminalMutex = "TradeTerm";
/// How long a start waits for a terminal that is still ending, as one killed a moment ago is, before it refuses.
constexpr std::chrono::milliseconds TerminalEndingPatience{3000};
TT_API Path TerminalProgram();
/// Set by the terminal when it wants the updater.
TT_API std::string UpdaterWantedEvent();

struct Key {
    std::string_view section;
    std::string_view name;
};

constexpr Key IsRepair{"UpgradeRecordInfo", "IsRepair"};
constexpr Key UpgradeStatus{"UpgradeRecordInfo", "Status"};
constexpr Key CompelUpgrade{"UpgradeInfo", "CompelUpgrade"};
constexpr Key IsLoginSuccess{"UpgradeInfo", "IsLoginSuccess"};
constexpr Key LocalUpgradeServer{"Servers", "LocalUpgradeServer"};
constexpr Key RemoteUpgradeServer{"Servers", "RemoteUpgradeServer"};
constexpr Key UpdateCheckCount{"LandInfo", "UpdateCheckCount"};

/// Values of UpgradeStatus.
constexpr int Idle = 0;
constexpr int CopyingFiles = 1;

/// The folder belongs to the installation. Without it nothing is written and every key reads 0.
TT_API int Read(Key key);
TT_API void Write(Key key, int value);

enum class DefaultsResult { Failed = -1, AlreadyThere, Written };
TT_API DefaultsResult WriteDefaults();

/// What the login service says about upgrades.
struct UpgradeRecord {
    bool compulsory = false;
    std::optional<std::string> localServer;
    std::optional<std::string> remoteServer;
};

/// Tells the launcher that the user has logged in, and the updater what the service said.
TT_API void WriteUpgradeIni(const UpgradeRecord& record);

struct UpdateNotice {
    std::string version;
    bool compulsory = false;
};

enum class UpdateAdvice { None, ShowNotice, Compel };
/// Counts the checks that saw another version; from the third on the user is to be told.
TT_API UpdateAdvice CheckUpdateNotice(const std::optional<UpdateNotice>& notice, std::string_view runningVersion);

}  // namespace tt::upgrade
