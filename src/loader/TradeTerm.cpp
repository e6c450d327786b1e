#include "base/Files.h"
#include "base/Log.h"
#include "base/Memory.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "launcher/loginclient/api/ExitDialogs.h"
#include "launcher/upgrade/api/UpgradeHandshake.h"
#include "loader/MainFrame.h"

#include <iostream>
#include <thread>

namespace tt::loader {
namespace {

bool HasDisplay()
{
    return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                               [](const char* name) { return std::getenv(name) && *std::getenv(name); });
}

/// Lies in the data root from the start to a proper end, so that the next start can tell that this one was cut short.
Path RunningMark()
{
    return DataPath("tmp\\TradeTerm.running");
}

constexpr std::string_view kCutShort = "上次运行没有正常结束，之后的改动未能保存；已恢复最后一次保存的状态。";

int RefuseSecondStart()
{
    login::CDialog_Exit notice;
    notice.SetProgramName(kApplicationName, PathText(DataRoot()));
    notice.DoModal();
    return EXIT_FAILURE;
}

int Run(int& argc, char** argv)
{
    if (!HasDisplay()) {
        std::cerr << "TradeTerm needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set.\n";
        return EXIT_FAILURE;
    }
    // Until the user's documents are open: the heaps that the start fills beside the libraries grow in large steps.
    std::optional<LargeHeapSteps> starting(std::in_place);
    const auto onlyTerminal = NamedLock::Acquire(upgrade::TerminalMutex, upgrade::TerminalEndingPatience);
    CWinApp application(argc, argv);
    if (!onlyTerminal)
        return RefuseSecondStart();

    // Its worker starts before the libraries' opening, which would hold it back.
    ReadyFirstScreenImages();

    OpenLog(DataPath("log\\TradeTerm.log"));
    // Only under the lock: no other terminal of this root is writing, and its own files are this process's, whose
    // writers, the workers that the libraries start included, are alive and so keep theirs. The walk through the
    // whole data root goes on beside the start, and is started before the libraries' opening, which holds back each
    // new thread.
    const std::jthread sweep([] {
        if (const std::uint64_t freed = RemoveAbandonedAsideFiles(DataRoot()))
            LogInfo("已删除中断的写入留下的临时文件（%llu 字节）", static_cast<unsigned long long>(freed));
    });
    // The plug-ins' libraries are opened on a worker from here on, while the rest of the start goes on. Not before the
    // application is made: opening a library holds the dynamic loader's lock, which each new thread and each thread's
    // first use of its own variables take too. Nor before the log, since what they start as they open may report.
    PreloadResourceLibrarys(CMainFrame::PluginList());
    const bool cutShort = FileExists(RunningMark());
    if (cutShort)
        LogWarning("%s", kCutShort);
    if (const Status marked = ReplaceFile(RunningMark(), {}, Durability::Unsynced); !marked)
        LogWarning("%s", marked.Reason());
    int exitCode = EXIT_FAILURE;
    {
        CMainFrame frame;
        const bool started = frame.Start();
        starting.reset();
        if (started) {
            if (cutShort)
                ShowSystemMessageInfo(kCutShort, "恢复");
            exitCode = application.Run();
            // What the frame frees as it goes, the day's streams above all, goes with the process.
            LeaveFreeingToTheEnd();
        }
    }
    // The plug-ins save the rest of the day as the frame goes; what was handed over to be written behind lands too.
    WriteBehind::Shared().Flush();
    if (const Status removed = RemoveFile(RunningMark()); !removed)
        LogWarning("%s", removed.Reason());
    return exitCode;
}

}  // namespace
}  // namespace tt::loader

int main(int argc, char** argv)
{
    return tt::loader::Run(argc, argv);
}
