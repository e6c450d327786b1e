#include "launcher/upgrade/api/UpgradeHandshake.h"

#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Log.h"

namespace tt::upgrade {
namespace {

constexpr std::string_view Defaults = R"([UpgradeRecordInfo]
IsRepair=0
Status=0
FailedReferenceNum=0
FailedCounts=0
FailedDay=0
[UpgradeInfo]
IsNotUpgrade=0
IsUpgrade=1
CompelUpgrade=0
IsLoginSuccess=0
[Servers]
RemoteUpgradeServer=127.0.0.1
LocalUpgradeServer=
UpdateStatusServer=127.0.0.1:8006
[AppInfo]
RunImageName=RUNIMAGE.Q7
MainAppName_EX=TradeTerm.exe
MainApp_RUNParams=
MainApp_ClassName=TPrimeView
[LandInfo]
IsLandSuccessed=1
)";

constexpr int SilentChecks = 2;

Path SettingsFile()
{
    return DataPath("upgrade\\upgrade.ini");
}

bool FolderExists()
{
    return FileExists(SettingsFile().parent_path());
}

void WriteText(Key key, std::string_view value)
{
    if (!FolderExists())
        return;
    // Behind the caller, the terminal's window thread as it logs in; the launcher reads the file once it has landed.
    IniFile::UpdateBehind(SettingsFile(), key.section, key.name, value,
                          [](const Failure& failure) { LogError("%s", failure.reason); });
}

}  // namespace

Path TerminalProgram()
{
    return ProgramFolder() / "TradeTerm";
}

std::string UpdaterWantedEvent()
{
    return PathText(TerminalProgram());
}

int Read(Key key)
{
    return IniFile::LoadOrEmpty(SettingsFile()).GetInt(key.section, key.name);
}

void Write(Key key, int value)
{
    WriteText(key, std::to_string(value));
}

DefaultsResult WriteDefaults()
{
    if (FileExists(SettingsFile()))
        return DefaultsResult::AlreadyThere;
    return FolderExists() && IniFile(Defaults).Save(SettingsFile()) ? DefaultsResult::Written : DefaultsResult::Failed;
}

void WriteUpgradeIni(const UpgradeRecord& record)
{
    if (record.compulsory)
        Write(UpgradeStatus, Idle);
    Write(CompelUpgrade, record.compulsory);
    if (record.localServer)
        WriteText(LocalUpgradeServer, *record.localServer);
    if (record.remoteServer)
        WriteText(RemoteUpgradeServer, *record.remoteServer);
    // Last, because the launcher starts the updater as soon as it sees this.
    Write(IsLoginSuccess, 1);
}

UpdateAdvice CheckUpdateNotice(const std::optional<UpdateNotice>& notice, std::string_view runningVersion)
{
    if (!notice || Read(UpgradeStatus) > Idle)
        return UpdateAdvice::None;
    const int count = Read(UpdateCheckCount);
    if (notice->version == runningVersion || count < SilentChecks) {
        Write(UpdateCheckCount, notice->version == runningVersion ? 0 : count + 1);
        return UpdateAdvice::None;
    }
    return notice->compulsory ? UpdateAdvice::Compel : UpdateAdvice::ShowNotice;
}

}  // namespace tt::upgrade
