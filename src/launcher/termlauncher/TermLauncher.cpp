// The user's way into the terminal. It first copies itself, so that the updater can replace its file; the copy then
// starts the terminal and, once that has logged in, asked for it or ended, the updater.

#include "base/Files.h"
#include "base/Format.h"
#include "base/NamedLock.h"
#include "base/Process.h"
#include "base/Text.h"
#include "launcher/upgrade/api/UpgradeHandshake.h"

#include <fstream>
#include <iostream>

namespace tt::launcher {
namespace {

using namespace std::chrono_literals;
using Arguments = std::vector<std::string>;

constexpr std::string_view AdministratorCopy = ".RUN1";
constexpr std::string_view UserCopy = ".RUN2";

void Log(std::string_view line)
{
    static std::ofstream file(DataPath("log\\TradeTermLoader.log"));
    file << line << std::endl;
}

/// For what ends the launcher with no terminal to show for it.
void LogAndTell(std::string_view line)
{
    Log(line);
    std::cout << ToUtf8(line) << std::endl;
}

Path Updater()
{
    return ProgramFolder() / "VelmoUpdate";
}

/// The first argument that is not the launcher's own name.
Arguments PassThrough(std::span<char*> commandLine)
{
    for (const char* argument : commandLine.subspan(1)) {
        if (Path(argument).filename() != ProgramFile().filename())
            return {argument};
    }
    return {};
}

void StartOwnCopy(const Arguments& arguments)
{
    Log("启动拷贝自身的过程！");
    const auto onlyLauncher = NamedLock::Acquire("TradeTerm_Update_Mutex");
    if (!onlyLauncher) {
        LogAndTell("引导程序已经在运行，直接退出！");
        return;
    }
    const Path copy =
        DataPath("tmp") / ProgramFile().filename().concat(IsAdministrator() ? AdministratorCopy : UserCopy);
    Log("源文件：" + PathText(ProgramFile()));
    Log("目标文件：" + PathText(copy));
    if (const std::error_code error = CopyProgram(ProgramFile(), copy))
        LogAndTell(Format("拷贝失败！原因：%d", error.value()));
    else if (const auto started = Process::Start(copy, {arguments, {LibrarySearchEntry()}}); !started)
        LogAndTell(started.Reason());
}

void PrepareSettings()
{
    switch (upgrade::WriteDefaults()) {
    case upgrade::DefaultsResult::Written: Log("生成升级配置文件成功！"); break;
    case upgrade::DefaultsResult::AlreadyThere: Log("升级配置文件已存在！"); break;
    case upgrade::DefaultsResult::Failed: Log("升级配置文件路径错误！"); break;
    }
    upgrade::Write(upgrade::IsLoginSuccess, 0);
}

bool UpgradeIsCopying()
{
    return upgrade::Read(upgrade::UpgradeStatus) == upgrade::CopyingFiles;
}

void LetUpgradeFinish()
{
    Log("程序处于复制状态，启动升级程序！");
    const Path copy = DataPath("tmp\\VelmoUpdate.RUN");
    if (CopyProgram(Updater(), copy))
        return;
    Log("拷贝升级程序成功！");
    auto updater = Process::Start(copy);
    Log(updater ? "开启升级程序成功，正在等待升级程序退出！" : "开启升级程序失败了！");
    if (updater)
        updater->Wait(30s);
}

void AwaitReasonToUpdate(Result<Process>& terminal)
{
    while (!NamedLock::IsHeld(upgrade::UpdaterWantedEvent()) && terminal && terminal->IsRunning()) {
        if (upgrade::Read(upgrade::IsRepair) > 0) {
            Log("客户端请求强制升级，退出客户端，开始启动升级程序！");
            upgrade::Write(upgrade::UpgradeStatus, upgrade::Idle);
            upgrade::Write(upgrade::CompelUpgrade, 1);
            return;
        }
        if (upgrade::Read(upgrade::IsLoginSuccess) > 0) {
            Log("客户端已经登陆成功，开始启动升级程序！");
            return;
        }
        terminal->Wait(100ms);
    }
    Log("客户端发来信号或已经退出！");
}

/// The launcher has no window of its own: the terminal that it would have started says that one runs already, in its
/// notice, and ends. The launcher does not wait for it, and no updater follows.
void TellTerminalRuns(const Arguments& arguments)
{
    if (const auto notice = Process::Start(upgrade::TerminalProgram(), {arguments}); !notice)
        LogAndTell(notice.Reason());
}

void Supervise(const Arguments& arguments)
{
    PrepareSettings();
    if (UpgradeIsCopying())
        LetUpgradeFinish();
    else
        Log("程序不处于复制状态，开始启动客户端！");

    if (!NamedLock::IsFreeWithin(upgrade::TerminalMutex, upgrade::TerminalEndingPatience)) {
        LogAndTell("客户端已经在运行，直接退出了！");
        TellTerminalRuns(arguments);
        return;
    }
    auto terminal = Process::Start(upgrade::TerminalProgram(), {arguments});
    if (!terminal)
        LogAndTell(terminal.Reason());

    if (UpgradeIsCopying()) {
        Log("客户端启动了，但升级程序处于复制状态，不能启动！");
    } else {
        Log("客户端已经启动，等待启动升级程序！");
        AwaitReasonToUpdate(terminal);
        if (!Process::Start(Updater()))
            Log("启动升级程序失败了！");
    }
    upgrade::Write(upgrade::IsLoginSuccess, 0);
    Log("退出引导程序！");
}

bool IsWorkingCopy()
{
    const std::string extension = ProgramFile().extension();
    return extension == AdministratorCopy || extension == UserCopy;
}

}  // namespace
}  // namespace tt::launcher

int main(int argc, char** argv)
{
    using namespace tt::launcher;
    Log("启动引导程序！");
    const Arguments arguments = PassThrough({argv, argv + argc});
    if (IsWorkingCopy())
        Supervise(arguments);
    else
        StartOwnCopy(arguments);
}
