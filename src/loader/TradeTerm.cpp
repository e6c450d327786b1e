#include "base/Chinese.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/ui/Application.h"
#include "launcher/loginclient/api/ExitDialogs.h"
#include "launcher/upgrade/api/UpgradeHandshake.h"
#include "loader/MainFrame.h"

#include <iostream>

namespace tt::loader {
namespace {

bool HasDisplay()
{
    return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                               [](const char* name) { return std::getenv(name) && *std::getenv(name); });
}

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
    // Own indexes and new listings need pinyin initials before the first screen shows.
    PrepareCreatePyCode();
    const auto onlyTerminal = NamedLock::Acquire(upgrade::TerminalMutex);
    CWinApp application(argc, argv);
    if (!onlyTerminal)
        return RefuseSecondStart();

    OpenLog(DataPath("log\\TradeTerm.log"));
    CMainFrame frame;
    return frame.Start() ? application.Run() : EXIT_FAILURE;
}

}  // namespace
}  // namespace tt::loader

int main(int argc, char** argv)
{
    return tt::loader::Run(argc, argv);
}
